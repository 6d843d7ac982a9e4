// A host program that builds a small report entirely through the object-model API of
// parvane.dll (loaded by name, its exports found with GetProcAddress): inputs, a break
// group with its header and footer, lines and fields with their formulas and formats.
// It saves the report, places it as the design of a report control on a form of its
// own, writes its rows whenever the control asks for one, tells each event that the
// control passes on, moves to the last page and prints the pages on the PDF printer.
//
// Usage: api_build_demo built.hvl
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "cgreapi.h"
#include "control_host.h"
#include "output_folder.h"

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
NumLtn g_numltn = nullptr;
const control_host::Calls* g_calls = nullptr;
WNDPROC g_controlProc = nullptr;
int g_row = 0;

// Hands one of the host's texts to the control, which takes the text; the emptied
// handle stays the host's to free.
void putText(HWND control, WORD input, const char* text) {
    const HostString string = control_host::newText(*g_calls, text);
    g_calls->HV_SetDataString(control, input, string);
    g_calls->BastrelStringFree(string);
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

void heard(HGREEVENT event) {
    const WORD code = API(CGRE_EventGetEvent)(event);
    const WORD level = API(CGRE_EventGetBreakGroup)(event);
    // Block output is told in three phases; the first of each is enough to follow it.
    if (code >= CGRE_EVENT_BLOCK_PHASE1 && code <= CGRE_EVENT_BLOCK_PHASE2 + CGRE_BLOCK_DETAIL) return;
    if (level)
        std::printf("  event %u: %s, level %u\n", code, eventName(code), level);
    else
        std::printf("  event %u: %s\n", code, eventName(code));
}

// The host's handling of the control's messages: its events, and its rows on request.
LRESULT CALLBACK controlMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HVCTL_EVENT: heard(reinterpret_cast<HGREEVENT>(lParam)); return 0;
        case WM_HVCTL_FETCHROW: {
            g_row = wParam == 1 ? 0 : g_row + 1;
            if (g_row >= kSaleCount) return 0;
            const Sale& sale = kSales[g_row];
            putText(window, 0, sale.region);
            putText(window, 1, sale.product);
            BYTE amount[13] = {};
            amount[0] = static_cast<BYTE>(g_numltn(amount + 1, sale.amount));
            g_calls->HV_SetDataNumber(window, 2, amount);
            return 1;
        }
        default: return CallWindowProcA(g_controlProc, window, message, wParam, lParam);
    }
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
    if (!demo::OutputFolderOf(argv[1])) return 1;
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

    // The report as the design of a report control on the host's form: the control asks
    // for the rows, passes on the events, pages and prints.
    control_host::Calls calls;
    g_calls = &calls;
    g_numltn = numltn;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
    std::vector<uint8_t> design;
    if (calls.ready() && API(CGRE_ReportSaveToMemory)(report, &block)) {
        design.resize(GlobalSize(block));
        std::memcpy(design.data(), GlobalLock(block), design.size());
        GlobalUnlock(block);
    }
    GlobalFree(block);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ApiBuildDemoForm";
    RegisterClassA(&wc);
    HWND form = CreateWindowA("ApiBuildDemoForm", "Sales", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    HWND control = nullptr;
    if (!design.empty() &&
        control_host::placeControl(calls, calls.BastrelHostOutlineNew(), form, 1, design, false))
        control = control_host::makeRunControl(form, 1, 640, 480);
    if (!control) {
        std::printf("the report control could not be placed\n");
        return 1;
    }
    g_controlProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&controlMessages)));
    std::printf("previewed in a report control over %d rows of the host:\n", kSaleCount);
    calls.HV_PreviewReport(control, 1);
    calls.HV_DoCommand(control, HVCMD_LASTPAGE);
    // The pages go to the PDF printer, named as the report knows it.
    WORD code = 0;
    const LONG printed = calls.HV_ReportPrint(control, form, 1, 0, 0, 0, 0, 1, "PDF", "wineps.drv", "CUPS:PDF",
                                              GRE_PRINT_QUIET | GRE_PRINT_NO_FAILURE_BOX, "Sales", "", "", &code);
    std::printf("printed on PDF: %s (result %u)\n", printed ? "done" : "failed", code);
    DestroyWindow(form);
    API(CGRE_ReportClose)(report);
    return saved ? 0 : 1;
}
