/*
 * Plays the host around a report control: a form, an outline with the control's item, and the
 * item's stored record and design. The item is filled before the window is created, so the control
 * can find its data while it starts. The first control is then subclassed, and its procedure
 * records notifications and answers row requests from the rows of the ControlHost, found through a
 * map from window to object. Other helpers build the records, designs, rows and data sources that
 * tests feed in.
 */
#include "control_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "api_fixture.h"
#include "cgrereport.h"
#include "hoststring.h"

namespace {

constexpr char kTestClass[] = "cHalvernTest";
constexpr int kChildId = 300;
// A window procedure gets just the window handle, so hostProc finds its object here. The
// constructor adds the entry and the destructor removes it.
std::map<HWND, ControlHost*> g_hosts;

// Registers both classes once, at the first call. The control's test class is registered here too,
// so a form has to be made before any control of that class.
const char* formClass() {
    static const char* name = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        wc.lpszClassName = "ControlTestForm";
        RegisterClassA(&wc);
        // The control as this program's own copy, so that its object can be looked at
        // (the library's "cHalvern" is a global class of parvane.dll).
        WNDCLASSA own = {};
        own.lpfnWndProc = ReportCtlWndProc;
        own.hInstance = GetModuleHandleA(nullptr);
        own.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        own.lpszClassName = kTestClass;
        RegisterClassA(&own);
        return "ControlTestForm";
    }();
    return name;
}

}  // namespace

// Fields are copied bytewise to their offsets, so alignment does not matter. The record starts as
// zeros and each text is copied to at most one byte less than its field, so a longer text is cut
// and still ends in a zero.
std::vector<uint8_t> PropRecord101(uint32_t options, uint32_t buttons, const char* source, const char* file,
                                   int32_t form, int32_t dataMode) {
    std::vector<uint8_t> r(ReportProp101::size, 0);
    const uint16_t version = 101;
    std::memcpy(&r[ReportProp101::version], &version, 2);
    std::memcpy(&r[ReportProp101::form], &form, 4);
    std::memcpy(&r[ReportProp101::dataMode], &dataMode, 4);
    std::strncpy(reinterpret_cast<char*>(&r[ReportProp101::source]), source, ReportProp101::sourceSize - 1);
    std::strncpy(reinterpret_cast<char*>(&r[ReportProp101::file]), file, ReportProp101::fileSize - 1);
    std::memcpy(&r[ReportProp101::buttons], &buttons, 4);
    std::memcpy(&r[ReportProp101::options], &options, 4);
    return r;
}

// Turns Amount into a string input, since the hosted rows deliver both columns as texts. The type
// is changed first and the formula made afterwards, so that it is parsed against the new type; the
// field is then pointed at it.
std::vector<uint8_t> HostReportDesign() {
    ApiReport made;
    API(CGRE_InputSetDataType)(made.report, made.amount, CGRE_TYPE_STRING);
    // The field's formula is made again, now over a text.
    const HGEEFORMULA amount = API(CGEE_FormulasCreateFormula)(made.formulas, "AmountText", "Amount");
    EXPECT_NE(amount, 0u);
    API(CGRE_FieldSetDataFormula)(made.report, made.amountField, made.formulas, amount);
    return SavedDesignOf(made.report);
}

// Returns the saved image as plain bytes, sized by the block that the save leaves behind.
std::vector<uint8_t> SavedDesignOf(HGREREPORT report) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
    EXPECT_TRUE(API(CGRE_ReportSaveToMemory)(report, &block));
    std::vector<uint8_t> bytes(GlobalSize(block));
    std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
    GlobalFree(block);
    return bytes;
}

// Loads the design into this program's own report object, lets change edit it there and saves it
// again. This reaches operations that the exports need not offer.
std::vector<uint8_t> HostReportDesignWith(const std::function<void(CGREReport&)>& change) {
    const std::vector<uint8_t> bytes = HostReportDesign();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    CGREReport report;
    EXPECT_EQ(report.OpenFromMemory(block), 1);
    GlobalFree(block);
    change(report);
    HGLOBAL saved = GlobalAlloc(GMEM_MOVEABLE, 1);
    EXPECT_EQ(report.SaveToMemory(&saved), 1);
    std::vector<uint8_t> design(GlobalSize(saved));
    std::memcpy(design.data(), GlobalLock(saved), design.size());
    GlobalUnlock(saved);
    GlobalFree(saved);
    return design;
}

std::vector<std::pair<std::string, std::string>> HostRowsOf(int count) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 1; i <= count; ++i) {
        char name[16], amount[16];
        // Five rows share a name: rows 1 to 5 are Row001 and row 6 starts Row002, so a group on
        // Name breaks every five rows. The amounts are multiples of seven: 7.00, 14.00, 21.00.
        std::snprintf(name, sizeof name, "Row%03d", (i - 1) / 5 + 1);
        std::snprintf(amount, sizeof amount, "%d.00", i * 7);
        rows.emplace_back(name, amount);
    }
    return rows;
}

// Makes the form, the outline and the item in that order, as placing the control needs all three.
// Subclassing comes last, so messages sent while the window is created go to the control's own
// procedure and are not recorded.
ControlHost::ControlHost(bool runMode, const std::vector<uint8_t>& record, const std::vector<uint8_t>& design,
                         bool creationData, const char* className) {
    form = CreateWindowExA(0, formClass(), "host form", WS_POPUP | WS_VISIBLE, 0, 0, 700, 520, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    outline = BastrelHostOutlineNew();
    item = BastrelHostItemNew(outline, "report1");
    window = placeControl(item, kChildId, runMode, record, design, {10, 10, 670, 490}, creationData, className);
    // Entered before the procedure is swapped: hostProc answers 0 for a window that it does not
    // find here, and the control would miss those messages.
    g_hosts[window] = this;
    controlProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlHost::hostProc)));
}

// Adds a further control on the same form and outline. It is not subclassed, so its notifications
// and row requests are not handled by hostProc.
HWND ControlHost::AddControl(const char* itemName, int childId, bool runMode, const std::vector<uint8_t>& record,
                             const std::vector<uint8_t>& design, const RECT& at) {
    return placeControl(BastrelHostItemNew(outline, itemName), childId, runMode, record, design, at, true, nullptr);
}

HWND ControlHost::placeControl(HostItem placed, int childId, bool runMode, const std::vector<uint8_t>& record,
                               const std::vector<uint8_t>& design, const RECT& at, bool creationData,
                               const char* className) {
    EXPECT_TRUE(BastrelHostControlPlace(form, childId, outline, placed));
    // An empty record or design is not stored at all, which lets a test start a control whose item
    // lacks it.
    if (!record.empty()) {
        EXPECT_TRUE(BastrelItemSetData(outline, placed, "ReportProp", record.data(), static_cast<LONG>(record.size())));
    }
    if (!design.empty()) {
        EXPECT_TRUE(BastrelDocumentPutData(outline, placed, "", design.data(), static_cast<LONG>(design.size())));
    }
    // Done after the data is put, so that setting up the item does not itself count as a change.
    BastrelItemSetModified(outline, placed, 0, 0, 0);
    // The second word carries the run mode, 1 for run and 0 for design. The control gets a pointer
    // to these words at creation, or null when creationData is false.
    DWORD data[2] = {0, runMode ? 1u : 0u};
    HWND made = CreateWindowExA(0, className ? className : kTestClass, "", WS_CHILD | WS_VISIBLE, at.left, at.top,
                                at.right - at.left, at.bottom - at.top, form,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)), GetModuleHandleA(nullptr),
                                creationData ? data : nullptr);
    EXPECT_NE(made, nullptr);
    return made;
}

// The form goes first and takes its child controls with it, while the map entry still lets their
// last messages through to the control. The outline is closed last, since the controls are placed
// on it. A test may have destroyed the form already.
ControlHost::~ControlHost() {
    if (IsWindow(form)) DestroyWindow(form);
    g_hosts.erase(window);
    BastrelOutlineClose(outline);
}

std::vector<uint8_t> ControlHost::storedRecord() const {
    HostString data = 0;
    if (!BastrelItemGetData(outline, item, "ReportProp", &data)) return {};
    // The length comes from the string, not from a terminator, because the record holds zero
    // bytes. An item without a record gives an empty vector.
    LONG size = 0;
    const char* bytes = BastrelStringLock(data, &size);
    std::vector<uint8_t> record(bytes, bytes + size);
    BastrelStringFree(data);
    return record;
}

// Notifications and row requests are answered here and do not reach the control; other messages
// pass on to its former procedure.
LRESULT CALLBACK ControlHost::hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlHost* host = g_hosts.count(window) ? g_hosts[window] : nullptr;
    if (!host) return 0;
    switch (message) {
        case WM_HVCTL_PROPCHANGED: host->messages.push_back(message); return 0;
        case WM_HVCTL_EVENT:
            host->messages.push_back(message);
            host->eventCodes.push_back(wParam);
            return 0;
        case WM_HVCTL_FETCHROW: {
            host->messages.push_back(message);
            // A wParam of 1 asks for the first row and starts over, so the same rows serve
            // repeated runs. The reply is 1 for a row delivered and 0 when none is left.
            if (wParam == 1) host->nextRow = 0;
            if (host->nextRow >= host->rows.size()) return 0;
            const auto& row = host->rows[host->nextRow++];
            for (WORD input = 0; input < 2; ++input) {
                // Input 0 gets the name and input 1 the amount. The string made for the call is
                // freed here once it has been handed over.
                HostString text = CHostString(input == 0 ? row.first.c_str() : row.second.c_str()).ToNewHandle();
                EXPECT_EQ(HV_SetDataString(window, input, text), 1);
                BastrelStringFree(text);
            }
            return 1;
        }
        default: return CallWindowProcA(host->controlProc_, window, message, wParam, lParam);
    }
}

// Adds a data source named "Orders" with one string array per column, whatever the column's type.
// Returns 0 as soon as the source or a column cannot be made.
HostItem AddOrdersSource(const ControlHost& host, const std::vector<SourceColumn>& columns) {
    const HostItem source = BastrelHostDataSourceNew(host.outline, "Orders");
    EXPECT_NE(source, 0u);
    if (!source) return 0;
    for (const SourceColumn& c : columns) {
        const DWORD part = BastrelHostColumnNew(source, c.name, c.type);
        EXPECT_NE(part, 0u);
        if (!part) return 0;
        const HostArray values = BastrelArrayCreate(BASTREL_ARRAY_STRING);
        // The put is written before "&& put" in the loop, so an early failure is remembered while
        // the later values are still stored.
        bool put = true;
        // The array takes each string over.
        for (size_t i = 0; i < c.values.size(); ++i)
            put = BastrelArrayPutString(values, CHostString(c.values[i].c_str()).ToNewHandle(), static_cast<LONG>(i), 1) &&
                  put;
        EXPECT_TRUE(put);
        EXPECT_TRUE(BastrelHostColumnSetValues(part, values));
        // The array is freed here after the column has been given its values.
        BastrelArrayFree(values);
    }
    return source;
}

// The message chooses which label is read; the engine writes it into the buffer named in the
// block. The buffer is zeroed and one byte longer than the text size, so the text stays
// terminated, and it is empty if nothing is written.
std::string CrosstabTotalLabel(CGREReport& report, uint32_t crosstab, UINT message) {
    char label[GRE_XTAB_TEXT_SIZE + 1] = {};
    GreObjectBlock block{};
    block.object = crosstab;
    block.pointer = label;
    report.SendEngineMessage(message, 0, LPARAM(&block));
    return label;
}
