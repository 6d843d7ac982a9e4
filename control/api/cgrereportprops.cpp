// The report object's properties and item lists: one engine message each, its reply
// converted as the API states.
#include <cstring>

#include "cgrereport.h"
#include "gregdi.h"

namespace {

// Each object of the kind asked for that the enumeration visits goes to the end of the list.
struct Collecting {
    // Only borrowed: the caller owns the list, and entries it already holds stay in front of the
    // new ones.
    CPtrList* list;
    uint32_t kind;
};

// The kind is compared again here, so a visited object of another kind is passed over. TRUE goes
// back for those too, so a mismatch never asks the enumeration to stop.
BOOL CALLBACK collectObject(HWND, uint32_t object, uint32_t kind, uintptr_t user) {
    const auto* c = reinterpret_cast<const Collecting*>(user);
    // The list holds the object's 32-bit number widened to pointer size, not an address. A reader
    // casts it back to uint32_t and must never dereference or delete it.
    if (kind == c->kind) c->list->AddTail(reinterpret_cast<void*>(static_cast<uintptr_t>(object)));
    return TRUE;
}

// The printer names are at most this long in the engine.
constexpr int kPrinterNameSize = 256;

// A setting handed to the engine by pointer: 0 without one, else the engine's reply.
int setByPointer(CGREReport& report, UINT message, const void* value, WPARAM wParam = 0) {
    // A null value is answered here with no message sent. The caller cannot tell this 0 from a 0
    // the engine replies.
    if (!value) return 0;
    return Low16(report.SendEngineMessage(message, wParam, reinterpret_cast<LPARAM>(value)));
}

// The report's objects of one kind (fields, crosstabs or inputs, in the report's order)
// added to the list.
void collectObjects(CGREReport& report, uint16_t kind, CPtrList& list) {
    // Zeroed first, so that a request field not set below reaches the engine as 0 and not as stack
    // contents.
    GreEnumObjectsRequest request{};
    request.kindMask = kind;
    request.callback = collectObject;
    // This record lives on the stack and the engine gets its address, so the enumeration must be
    // over when SendEngineMessage returns.
    Collecting collecting{&list, kind};
    request.user = reinterpret_cast<uintptr_t>(&collecting);
    report.SendEngineMessage(WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
}

}  // namespace

// Both numbers travel in one parameter, the position in the high word and the group type in the
// low word: position 1 with group type 1 goes as 0x00010001. The range test comes first because a
// larger group type would spill into the position's half. A negative number passed in becomes a
// huge unsigned one and is refused as well.
uint32_t CGREReport::GetBlock(uint32_t groupType, uint32_t position) {
    if (groupType > GRE_GROUP_PAGE || position > GRE_SLOT_FOOTER) return 0;
    return static_cast<uint32_t>(SendEngineMessage(WM_GRE_GET_BLOCK, 0, static_cast<LPARAM>(position << 16 | groupType)));
}

int CGREReport::CheckPrinter() { return Low16(SendEngineMessage(WM_GRE_CHECK_PRINTER, 0, 0)); }

int CGREReport::GetColumns() { return Low16(SendEngineMessage(WM_GRE_REPORT_GET_COLUMNS, 0, 0)); }

int CGREReport::GetColumnsGutter() { return Low16(SendEngineMessage(WM_GRE_REPORT_GET_GUTTER, 0, 0)); }

// The reply to the columns message carries two values, and this takes the high word where
// GetColumns takes the low one. A reply of 0x00C80003 means 3 columns of width 200. The cast to 32
// bits comes before the shift, so a sign bit is not dragged down into the result.
int CGREReport::GetColumnWidth() {
    return static_cast<uint16_t>(static_cast<uint32_t>(SendEngineMessage(WM_GRE_REPORT_GET_COLUMNS, 0, 0)) >> 16);
}

// Asks with a zero length and no buffer, so only the record's own fields can come back. If the
// engine fills nothing in, length and type read as 0.
GreReportData CGREReport::dataHeader() {
    GreReportData data{};
    SendEngineMessage(WM_GRE_REPORT_GET_DATA_HEADER, 0, reinterpret_cast<LPARAM>(&data));
    return data;
}

LONG CGREReport::GetDataHeaderLength() { return dataHeader().length; }

int CGREReport::GetDataHeaderType() { return dataHeader().type; }

// Uses the same message as dataHeader, but with a buffer. On the way in, length tells the engine
// how much room there is, so size must not exceed what the buffer really holds.
int CGREReport::GetDataHeaderValue(LONG size, void* buffer) {
    if (!buffer || size < 0) return 0;
    GreReportData data{};
    data.length = size;
    data.bytes = buffer;
    return Low16(SendEngineMessage(WM_GRE_REPORT_GET_DATA_HEADER, 0, reinterpret_cast<LPARAM>(&data)));
}

int CGREReport::GetDefaultAdjust() { return Low16(SendEngineMessage(WM_GRE_GET_DEFAULT_ADJUST, 0, 0)); }

// The engine's reply is not looked at: 1 says only that a font record was given.
int CGREReport::GetDefaultFont(LOGFONTA* font) {
    if (!font) return 0;
    SendEngineMessage(WM_GRE_GET_DEFAULT_FONT, 0, reinterpret_cast<LPARAM>(font));
    return 1;
}

// The buffer has two bytes more than maximum, while the engine is told of one more. For a maximum
// of 10, 12 bytes are zeroed and the engine hears 11, so the last byte stays 0 whatever it copies.
// A negative maximum leaves the text as it was; any other call replaces it, with an empty string
// if nothing is copied.
int CGREReport::GetDescription(CString& text, int maximum) {
    if (maximum < 0) return 0;
    char* buffer = text.GetBuffer(maximum + 2);
    std::memset(buffer, 0, static_cast<size_t>(maximum) + 2);
    const LRESULT copied =
        SendEngineMessage(WM_GRE_REPORT_GET_TEXT, static_cast<WPARAM>(maximum + 1), reinterpret_cast<LPARAM>(buffer));
    // Called without a length, ReleaseBuffer measures the text up to its first zero byte, which is
    // why the whole buffer was zeroed beforehand.
    text.ReleaseBuffer();
    return Low16(copied) ? 1 : 0;
}

int CGREReport::GetDraft() { return Low16(SendEngineMessage(WM_GRE_GET_DRAFT, 0, 0)); }

// Adds to the list without emptying it, so a second call with the same list doubles the entries.
// The answer is 1 even when there are no fields.
int CGREReport::GetFields(CPtrList& list) {
    collectObjects(*this, GRE_KIND_FIELD, list);
    return 1;
}

// The grid reply packs the switch in the low word and the step in the high word: 0x00080001 is a
// grid that is on, with step 8. GetGridUnits reads the other half.
int CGREReport::GetGrid() { return static_cast<uint16_t>(SendEngineMessage(WM_GRE_GET_GRID, 0, 0)); }

int CGREReport::GetGridUnits() {
    return static_cast<uint16_t>(static_cast<uint32_t>(SendEngineMessage(WM_GRE_GET_GRID, 0, 0)) >> 16);
}

uint32_t CGREReport::GetGroup(uint32_t groupType) {
    if (groupType > GRE_GROUP_PAGE) return 0;
    return static_cast<uint32_t>(SendEngineMessage(WM_GRE_GET_GROUP, 0, static_cast<LPARAM>(groupType & 0xFFFF)));
}

// One request serves the margins, page size, expressions and run state. The reply is not checked
// here: fields the engine leaves alone read as 0, and callers get no sign of it.
GrePageInfo CGREReport::pageInfo() {
    GrePageInfo info{};
    SendPointer(WM_GRE_REPORT_GET_PAGE_INFO, &info);
    return info;
}

// Both the report handle and the engine window are needed; lacking either, the answer is null and
// nothing is sent.
HEC CGREReport::GetFormulas() {
    if (!m_handle || !GetEngineWindow()) return nullptr;
    return ToHec(pageInfo().expressions);
}

// The engine looks the name up itself: a layout that finds each of n inputs by name
// asks n questions, not n lists of n.
uint32_t CGREReport::FindInput(const char* name) {
    if (!name) return 0;
    return static_cast<uint32_t>(SendEngineMessage(WM_GRE_FIND_INPUT, 0, reinterpret_cast<LPARAM>(name)));
}

// One walk of the input list, in the inputs' order.
int CGREReport::GetInputs(CPtrList& list) {
    collectObjects(*this, GRE_KIND_INPUT, list);
    return 1;
}

// Without a report there can be no run, so the engine is not asked. PrintDialog uses the answer to
// decide whether a selection can be offered.
int CGREReport::IsRunOpen() {
    if (!m_handle) return 0;
    return pageInfo().runOpen ? 1 : 0;
}

int CGREReport::GetOrientation() { return Low16(SendEngineMessage(WM_GRE_GET_ORIENTATION, 0, 0)); }

// Answers 1 for a non-null pointer whatever the engine did, so a 1 does not prove that the margins
// were read.
int CGREReport::GetPageMargins(GreMargins* margins) {
    if (!margins) return 0;
    const GrePageInfo info = pageInfo();
    *margins = GreMargins{info.left, info.top, info.right, info.bottom};
    return 1;
}

int CGREReport::GetPageSize(GrePageSize* size) {
    if (!size) return 0;
    const GrePageInfo info = pageInfo();
    *size = GrePageSize{info.pageWidth, info.pageHeight};
    return 1;
}

int CGREReport::GetPaletteShown() { return Low16(SendEngineMessage(WM_GRE_GET_PALETTE_SHOWN_1, 0, 0)); }

// The message gets the address of a 32-bit value to fill in beside the context it returns; that
// value is dropped here.
HDC CGREReport::GetPrinterIC() {
    uint32_t selected = 0;
    return reinterpret_cast<HDC>(SendEngineMessage(WM_GRE_GET_PRINTER_IC, 0, reinterpret_cast<LPARAM>(&selected)));
}

namespace {
// Shared by the device, driver and port getters. On a zero reply the caller's string keeps its old
// contents. The last byte is set to 0 before the copy, so a name that fills the buffer is cut to
// 255 characters and not read past its end.
int printerName(CGREReport& report, UINT message, CString& name) {
    char buffer[kPrinterNameSize] = {};
    if (!Low16(report.SendEngineMessage(message, sizeof buffer, reinterpret_cast<LPARAM>(buffer)))) return 0;
    buffer[sizeof buffer - 1] = '\0';
    name = buffer;
    return 1;
}
}  // namespace

int CGREReport::GetPrinterDevice(CString& name) { return printerName(*this, WM_GRE_GET_PRINTER_DEVICE, name); }

// The returned handle belongs to the caller, who frees it with GlobalFree. Null means there were
// no settings or the copy could not be made.
HGLOBAL CGREReport::GetDeviceMode() {
    // The engine answers a block of its own allocator; callers hand the settings to the
    // platform's dialogs, which take movable global memory. The engine's block goes back
    // to the engine's allocator here.
    void* settings = reinterpret_cast<void*>(SendEngineMessage(WM_GRE_GET_DEVICE_MODE, 0, 0));
    if (!settings) return nullptr;
    const auto size = static_cast<SIZE_T>(SendEngineMessage(WM_GRE_MEM_SIZE, 0, reinterpret_cast<LPARAM>(settings)));
    // A block of size 0 gives no copy, but the code still runs on to hand the engine's block back.
    HGLOBAL copy = size ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    if (void* to = copy ? GlobalLock(copy) : nullptr) {
        std::memcpy(to, settings, size);
        GlobalUnlock(copy);
    } else if (copy) {
        // The memory was allocated but could not be locked, so nothing was copied: it is freed and
        // null is answered in place of a block without contents.
        GlobalFree(copy);
        copy = nullptr;
    }
    // Every path with a settings block ends here, and only after the memcpy, which still reads
    // from it.
    SendEngineMessage(WM_GRE_MEM_FREE, 0, reinterpret_cast<LPARAM>(settings));
    return copy;
}

int CGREReport::GetPrinterDriver(CString& name) { return printerName(*this, WM_GRE_GET_PRINTER_DRIVER, name); }

int CGREReport::GetPrinterPort(CString& name) { return printerName(*this, WM_GRE_GET_PRINTER_PORT, name); }

int CGREReport::FillFontList(HWND list) {
    return Low16(SendEngineMessage(WM_GRE_FILL_FONT_LIST, reinterpret_cast<WPARAM>(list), 0));
}

int CGREReport::GetReportMode() { return Low16(SendEngineMessage(WM_GRE_GET_REPORT_MODE, 0, 0)); }

// This and PixelsToInches send no message, so they work without an engine window or an open
// report.
int32_t CGREReport::InchesToPixels(int32_t value, int32_t direction) { return GreGetScreenPixels(value, direction); }

int32_t CGREReport::PixelsToInches(int32_t value, int32_t direction) { return GreGetScreenInches(value, direction); }

int CGREReport::GetUseDefaultPrinter() { return Low16(SendEngineMessage(WM_GRE_GET_USE_DEFAULT_PRINTER, 0, 0)); }

uint32_t CGREReport::FindVariable(const char* name) {
    if (!name) return 0;
    return static_cast<uint32_t>(SendEngineMessage(WM_GRE_FIND_VARIABLE, 0, reinterpret_cast<LPARAM>(name)));
}

// Variables are asked for one by one, counting from 1, until the engine answers 0. Three variables
// take four messages, with indexes 1 to 4. As with the object lists, entries are numbers cast to
// pointers and go after what the list already holds.
int CGREReport::GetVariables(CPtrList& list) {
    for (uint32_t index = 1;; ++index) {
        const auto variable = static_cast<uint32_t>(SendEngineMessage(WM_GRE_VARIABLE_FROM_INDEX, index, 0));
        if (!variable) break;
        list.AddTail(reinterpret_cast<void*>(static_cast<uintptr_t>(variable)));
    }
    return 1;
}

uint32_t CGREReport::FindCrosstab(const char* name) {
    if (!name) return 0;
    return static_cast<uint32_t>(SendEngineMessage(WM_GRE_FIND_CROSSTAB, 0, reinterpret_cast<LPARAM>(name)));
}

int CGREReport::GetCrosstabs(CPtrList& list) {
    collectObjects(*this, GRE_KIND_CROSSTAB, list);
    return 1;
}

int CGREReport::IsModified() { return AsBool(SendEngineMessage(WM_GRE_GET_MODIFIED, 0, 0)); }

int CGREReport::LoadReportFile(const char* path) {
    if (!path) return 0;
    // A refused load (a report is open) must not lose the open report.
    return adoptReport(
        static_cast<uint32_t>(SendEngineMessage(WM_GRE_REPORT_LOAD_FILE, 0, reinterpret_cast<LPARAM>(path))));
}

int CGREReport::SetColumns(uint32_t columns) {
    return Low16(SendEngineMessage(WM_GRE_REPORT_SET_COLUMNS, columns, 0));
}

int CGREReport::SetColumnsGutter(uint32_t gutter) {
    return Low16(SendEngineMessage(WM_GRE_REPORT_SET_GUTTER, gutter, 0));
}

// An empty header may come with a null pointer, but a length above 0 needs data, and a negative
// length is refused.
int CGREReport::SetDataHeader(uint16_t type, LONG length, const void* data) {
    if ((length != 0 && !data) || length < 0) return 0;
    GreReportData record{};
    record.type = type;
    record.length = length;
    // The same record type is used for reading the header, so its pointer is not const and the
    // qualifier has to be cast away here.
    record.bytes = const_cast<void*>(data);
    return Low16(SendEngineMessage(WM_GRE_REPORT_SET_DATA_HEADER, 0, reinterpret_cast<LPARAM>(&record)));
}

int CGREReport::SetDefaultAdjust(uint32_t adjust) {
    return AsBool(SendEngineMessage(WM_GRE_SET_DEFAULT_ADJUST, adjust, 0));
}

int CGREReport::SetDefaultFont(const LOGFONTA* font) { return setByPointer(*this, WM_GRE_SET_DEFAULT_FONT, font); }

int CGREReport::SetDescription(const char* text) { return setByPointer(*this, WM_GRE_REPORT_SET_TEXT, text); }

int CGREReport::SetDraft(int flag) {
    SendEngineMessage(WM_GRE_SET_DRAFT, flag ? 1 : 0, 0);
    return 1;
}

// Switch and step are set by one message, so the current word is read first and its high half
// kept. With 0x00080000 stored, switching on sends 0x00080001. Only the low 16 bits of the
// argument count.
int CGREReport::SetGrid(uint32_t on) {
    const auto grid = static_cast<uint32_t>(SendEngineMessage(WM_GRE_GET_GRID, 0, 0));
    return Low16(SendEngineMessage(WM_GRE_SET_GRID, 0, static_cast<LPARAM>((grid & 0xFFFF0000u) | (on & 0xFFFF))));
}

// The mirror of SetGrid: the low half is kept and the step replaced. Step 16 on 0x00080001 sends
// 0x00100001.
int CGREReport::SetGridUnits(uint32_t step) {
    const auto grid = static_cast<uint32_t>(SendEngineMessage(WM_GRE_GET_GRID, 0, 0));
    return Low16(SendEngineMessage(WM_GRE_SET_GRID, 0, static_cast<LPARAM>((step & 0xFFFF) << 16 | (grid & 0xFFFF))));
}

int CGREReport::SetHelpFile(HINSTANCE instance, const char* name) {
    if (!name) return 0;
    SendEngineMessage(WM_GRE_FORMULA_HELP, reinterpret_cast<WPARAM>(instance), reinterpret_cast<LPARAM>(name));
    return 1;
}

void CGREReport::SetModified(int flag) { SendEngineMessage(WM_GRE_SET_MODIFIED, flag ? 1 : 0, 0); }

int CGREReport::SetOrientation(uint32_t orientation) {
    return Low16(SendEngineMessage(WM_GRE_SET_ORIENTATION, orientation, 0)) ? 1 : 0;
}

int CGREReport::SetPageMargins(const GreMargins* margins) { return setByPointer(*this, WM_GRE_REPORT_SET_MARGINS, margins); }

int CGREReport::SetPageSize(const GrePageSize* size) { return setByPointer(*this, WM_GRE_REPORT_SET_PAGE_SIZE, size); }

int CGREReport::SetPaletteShown(int flag) {
    return Low16(SendEngineMessage(WM_GRE_SET_PALETTE_SHOWN_1, flag ? 1 : 0, 0));
}

int CGREReport::SetPrintJobText(const char* text) { return setByPointer(*this, WM_GRE_SET_PRINT_TEXT_1, text); }

// Texts 1 and 2 share one message and are told apart by the number in wParam; SetPrintJobText has
// a message of its own.
int CGREReport::SetPrintJobText1(const char* text) { return setByPointer(*this, WM_GRE_SET_PRINT_TEXT_N, text, 1); }

int CGREReport::SetPrintJobText2(const char* text) { return setByPointer(*this, WM_GRE_SET_PRINT_TEXT_N, text, 2); }

// The three names go as one string in the order device, driver, port, with a tab between them, so
// "Laser", "winspool" and "LPT1:" become "Laser\twinspool\tLPT1:". A null name is refused, but an
// empty one is sent on and just leaves its place between the tabs empty.
int CGREReport::SetPrinter(const char* device, const char* driver, const char* port) {
    if (!device || !driver || !port) return 0;
    CString text(device);
    text += "\t";
    text += driver;
    text += "\t";
    text += port;
    return Low16(SendEngineMessage(WM_GRE_SET_PRINTER, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(text))));
}

int CGREReport::SetReportMode(uint32_t mode) {
    SendEngineMessage(WM_GRE_SET_REPORT_MODE, mode, 0);
    return 1;
}

int CGREReport::SetUseDefaultPrinter(int flag) {
    SendEngineMessage(WM_GRE_SET_USE_DEFAULT_PRINTER, flag ? 1 : 0, 0);
    return 1;
}
