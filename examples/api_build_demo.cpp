// A host program that builds a small report entirely through the object-model API of
// parvane.dll (loaded by name, its exports found with GetProcAddress): inputs, a break
// group with its header and footer, lines and fields with their formulas and formats.
// It saves the report, runs it over rows of its own that it hands over through its row
// and value callbacks, tells each event it hears, moves through the pages and prints
// them on the PDF printer.
//
// Usage: api_build_demo built.hvl
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "cgreapi.h"

namespace {

HMODULE g_parvane = nullptr;
HMODULE g_diclave = nullptr;
bool g_missing = false;

FARPROC entry(HMODULE module, const char* name) {
    FARPROC proc = module ? GetProcAddress(module, name) : nullptr;
    if (!proc) {
        std::printf("missing export %s\n", name);
        g_missing = true;
    }
    return proc;
}
#define API(name) (reinterpret_cast<decltype(&name)>(reinterpret_cast<void*>(entry(g_parvane, #name))))

using NumLtn = int32_t(__stdcall*)(unsigned char*, int32_t);

// The host's rows: region, product, amount in whole units.
struct Sale {
    const char* region;
    const char* product;
    int32_t amount;
};
const Sale kSales[] = {
    {"North", "Anchors", 120}, {"North", "Buoys", 45}, {"North", "Cleats", 80},
    {"South", "Anchors", 210}, {"South", "Davits", 15},
};
constexpr int kSaleCount = sizeof kSales / sizeof kSales[0];
int g_row = 0;

BOOL CALLBACK nextRow(HGREREPORT, LONG mode, LPARAM) {
    g_row = mode == CGRE_ROW_FIRST ? 0 : g_row + 1;
    return g_row < kSaleCount;
}

BOOL CALLBACK valueOf(HGREREPORT, DWORD, LONG index, CGREValue* value, LPARAM user) {
    const Sale& sale = kSales[g_row];
    switch (index) {
    case 0: value->text = sale.region; return TRUE;
    case 1: value->text = sale.product; return TRUE;
    default: {
        auto numltn = reinterpret_cast<NumLtn>(reinterpret_cast<void*>(user));
        value->number[0] = static_cast<BYTE>(numltn(value->number + 1, sale.amount));
        return TRUE;
    }
    }
}

const char* eventName(WORD code) {
    switch (code) {
    case CGRE_EVENT_RUN_OPENED: return "run opened";
    case CGRE_EVENT_RUN_CLOSED: return "run closed";
    case CGRE_EVENT_PAGE: return "page";
    case CGRE_EVENT_PRINT_BEGIN: return "printing begins";
    case CGRE_EVENT_PRINT_END: return "printing ends";
    case CGRE_EVENT_DATA_ENDED_EARLY: return "the data ended early";
    default: break;
    }
    static const char* const blocks[] = {"page header", "page footer", "report header", "report footer",
                                         "break header", "break footer", "detail"};
    for (WORD phase : {WORD{CGRE_EVENT_BLOCK_PHASE0}, WORD{CGRE_EVENT_BLOCK_PHASE1}, WORD{CGRE_EVENT_BLOCK_PHASE2}})
        if (code >= phase && code <= phase + CGRE_BLOCK_DETAIL) return blocks[code - phase];
    return "other";
}

void CALLBACK heard(HGREEVENT event, LPARAM) {
    const WORD code = API(CGRE_EventGetEvent)(event);
    const WORD level = API(CGRE_EventGetBreakGroup)(event);
    // Block output is told in three phases; the first of each is enough to follow it.
    if (code >= CGRE_EVENT_BLOCK_PHASE1 && code <= CGRE_EVENT_BLOCK_PHASE2 + CGRE_BLOCK_DETAIL) return;
    if (level)
        std::printf("  event %u: %s, level %u\n", code, eventName(code), level);
    else
        std::printf("  event %u: %s\n", code, eventName(code));
}

// A field of the line showing a formula, at a left position, with a picture.
DWORD showField(HGREREPORT report, DWORD line, HGEECONTEXT formulas, const char* name, const char* text, WORD left,
                const char* picture) {
    const DWORD field = API(CGRE_LineCreateField)(report, line);
    const HGEEFORMULA formula = API(CGEE_FormulasCreateFormula)(formulas, name, text);
    if (!field || !formula || !API(CGRE_FieldSetDataFormula)(report, field, formulas, formula)) {
        std::printf("the field for %s could not be made\n", text);
        return 0;
    }
    API(CGRE_FieldSetLeft)(report, field, left);
    if (picture) API(CGRE_FieldSetPicture)(report, field, picture);
    return field;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: api_build_demo built.hvl\n");
        return 2;
    }
    g_parvane = LoadLibraryA("parvane.dll");
    g_diclave = LoadLibraryA("diclave.dll");
    const auto numltn = reinterpret_cast<NumLtn>(reinterpret_cast<void*>(entry(g_diclave, "numltn")));
    if (!g_parvane || g_missing) return 1;

    // The report and its parts.
    const HGREREPORT report = API(CGRE_ReportOpenReportNew)();
    if (!report) return 1;
    const DWORD region = API(CGRE_ReportCreateInput)(report, "Region", CGRE_TYPE_STRING, -1);
    API(CGRE_ReportCreateInput)(report, "Product", CGRE_TYPE_STRING, -1);
    API(CGRE_ReportCreateInput)(report, "Amount", CGRE_TYPE_NUMBER, -1);
    const DWORD byRegion = API(CGRE_ReportCreateGroup)(report, 1, region);
    const DWORD header = API(CGRE_GroupCreateBlock)(report, byRegion, 0);
    const DWORD footer = API(CGRE_GroupCreateBlock)(report, byRegion, 2);
    const DWORD detail = API(CGRE_GroupAttachBlock)(report, API(CGRE_ReportAttachGroup)(report, 0), 1);
    const HGEECONTEXT formulas = API(CGRE_ReportAttachFormulas)(report);
    if (g_missing || !byRegion || !header || !footer || !detail || !formulas) {
        std::printf("the report's parts could not be made\n");
        return 1;
    }
    const DWORD headerLine = API(CGRE_BlockCreateLine)(report, header, -1);
    const DWORD regionField = showField(report, headerLine, formulas, "RegionTitle", "'Region ' + Region", 0, nullptr);
    API(CGRE_FieldSetFont)(report, regionField, "Arial", 1200, 1, 0, 0, 0);
    const DWORD detailLine = API(CGRE_BlockAttachLine)(report, detail, 0);
    showField(report, detailLine, formulas, "ProductShown", "Product", 250, nullptr);
    const DWORD amountField = showField(report, detailLine, formulas, "AmountShown", "Amount", 3000, "#,##0.00");
    API(CGRE_FieldSetWidth)(report, amountField, 1250);
    API(CGRE_FieldSetAdjust)(report, amountField, 2);
    const DWORD footerLine = API(CGRE_BlockCreateLine)(report, footer, -1);
    showField(report, footerLine, formulas, "RegionSum", "'Total ' + Text(Sum(Amount))", 250, nullptr);
    std::printf("built a report of %u inputs, a break group on Region and %ld formulas\n",
                API(CGRE_ReportGetInputCount)(report), API(CGEE_FormulasGetFormulaCount)(formulas));
    const bool saved = API(CGRE_ReportSaveToFile)(report, argv[1]) != 0;
    std::printf("saved as %s: %s\n", argv[1], saved ? "done" : "failed");

    // The run over the host's rows, with its events.
    API(CGRE_ReportSetDataCallbacks)(report, nextRow, valueOf, reinterpret_cast<LPARAM>(numltn));
    API(CGRE_ReportAddEventCallback)(report, heard, 0);
    std::printf("running over %d rows of the host:\n", kSaleCount);
    if (!API(CGRE_ReportOpenRun)(report)) {
        std::printf("the run did not open\n");
        return 1;
    }
    if (API(CGRE_ReportFirstPage)(report)) {
        API(CGRE_ReportLastPage)(report);
        std::printf("pages made: %ld\n", API(CGRE_ReportGetPageNumber)(report));
        // The pages go to the PDF printer, named as the report knows it.
        LONG code = 0;
        const LONG printed =
            API(CGRE_ReportPrint)(report, nullptr, 1, 0, 0, 1, 0, "PDF", "wineps.drv", "CUPS:PDF", &code);
        std::printf("printed on PDF: %s (result %ld)\n", printed ? "done" : "failed", code);
    } else {
        std::printf("pages are not made by this build yet: the print step waits for them\n");
    }
    API(CGRE_ReportCloseRun)(report);
    API(CGRE_ReportClose)(report);
    return saved ? 0 : 1;
}
