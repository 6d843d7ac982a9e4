// Graph windows: a report chart window per graph of a block, made over the graph's
// packed settings, told when it is selected, and answering the chart's requests and
// mouse through the graph callback.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "itemwnd.h"
#include "plxexpr.h"
#include "repgraph.h"

namespace {

constexpr int kGutter = 4;  // the block's left gutter, as for the other item windows
constexpr UINT IDS_REPORT_SOURCE = 1075;
constexpr UINT IDS_CROSSTAB_SUFFIX = 1076;

// A missing string leaves the zeroed buffer empty, and a longer one is cut to the 63 characters
// that fit. FillSources and CurrentSource must load the same two strings through here, because one
// builds the list entries that the other compares and trims.
std::string LoadText(HINSTANCE module, UINT id) {
    char text[64] = {};
    LoadStringA(module, id, text, sizeof text);
    return text;
}

// Answers false when the engine returns 0 for the graph. The record is zeroed beforehand, so
// callers may pass an uninitialised one.
bool ReadGraphInfo(const DesignerInstance* inst, uint32_t graph, GreGraphInfoOut* info) {
    *info = {};
    return SendItemMessage(inst, WM_GRE_GRAPH_GET_INFO, graph, info) != 0;
}

// The graph's settings stored with it, the block freed.
void StoreSettings(const DesignerInstance* inst, uint32_t graph, HGLOBAL block) {
    // The chart may hand back no block; nothing is sent then, and the engine keeps the settings it
    // already holds.
    if (!block) return;
    GreObjectBlock ob = {};
    ob.object = graph;
    ob.value = reinterpret_cast<uintptr_t>(block);
    SendEngine(inst, WM_GRE_GRAPH_SET_DATA, 0, reinterpret_cast<LPARAM>(&ob));
    // The handle travels to the engine as a plain number, so it must stay valid until SendEngine
    // returns. The function takes the block over: callers must not touch it afterwards.
    GlobalFree(block);
}

// The user value is the address of the vector local to FillSources, so it is good only while that
// enumeration request runs.
BOOL CALLBACK CollectCrosstab(HWND, uint32_t object, uint32_t, uintptr_t user) {
    reinterpret_cast<std::vector<uint32_t>*>(user)->push_back(object);
    return TRUE;
}

// The chart's sources: "[Report]" first, then every crosstab that is not hidden.
void FillSources(const DesignerInstance* inst, HWND chart) {
    SendMessageA(chart, WM_RG_CLEAR_SOURCES, 0, 0);
    const std::string report = LoadText(inst->module, IDS_REPORT_SOURCE);
    SendMessageA(chart, WM_RG_ADD_SOURCE, 0, reinterpret_cast<LPARAM>(report.c_str()));
    // The ids are gathered first and queried after the enumeration has returned, so the hidden and
    // name requests below are not sent from inside the engine's callback.
    std::vector<uint32_t> crosstabs;
    GreEnumObjectsRequest request = {};
    request.kindMask = GRE_KIND_CROSSTAB;
    request.callback = CollectCrosstab;
    request.user = reinterpret_cast<uintptr_t>(&crosstabs);
    SendEngine(inst, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    const std::string suffix = LoadText(inst->module, IDS_CROSSTAB_SUFFIX);
    for (uint32_t crosstab : crosstabs) {
        if (SendEngine(inst, WM_GRE_CROSSTAB_IS_HIDDEN, 0, crosstab)) continue;
        char name[REPGRAPH_TEXT_SIZE] = {};
        GreObjectBlock ob = {};
        ob.object = crosstab;
        ob.pointer = name;
        SendEngine(inst, WM_GRE_CROSSTAB_GET_NAME, 0, reinterpret_cast<LPARAM>(&ob));
        // The last byte is closed by hand, so building the string stops inside the buffer even if
        // the engine fills all of it.
        name[sizeof name - 1] = '\0';
        const std::string entry = std::string(name) + suffix;
        SendMessageA(chart, WM_RG_ADD_SOURCE, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
}

// The chart's current source: the report, a crosstab, or a crosstab no longer found.
struct Source {
    // The two fields are read together: report true is the whole report, a nonzero crosstab names
    // one, and false with 0 means the name was not found. In that last case the fill functions
    // return 0 before clearing a list, so the chart keeps what it shows.
    bool report = false;
    uint32_t crosstab = 0;
};

Source CurrentSource(const DesignerInstance* inst, HWND chart) {
    char caption[REPGRAPH_TEXT_SIZE] = {};
    SendMessageA(chart, WM_RG_GET_SOURCE, 1, reinterpret_cast<LPARAM>(caption));
    caption[sizeof caption - 1] = '\0';
    std::string name = caption;
    // A chart without a source name counts as the report, the same default that CreateGraphWindow
    // writes into bound settings whose caption is empty.
    if (name.empty() || name == LoadText(inst->module, IDS_REPORT_SOURCE)) return Source{true, 0};
    // The chart keeps a crosstab's raw name, its list the display form "name (Crosstab)":
    // only that exact ending is dropped (a name may hold blanks of its own).
    const std::string suffix = LoadText(inst->module, IDS_CROSSTAB_SUFFIX);
    // If the suffix is " (Crosstab)", 11 characters, then "Sales (Crosstab)" with 16 keeps its
    // first 5, "Sales". The strict size test leaves a name made of nothing but the suffix whole
    // instead of emptying it.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return Source{false, static_cast<uint32_t>(SendEngine(inst, WM_GRE_FIND_CROSSTAB, 0,
                                                          reinterpret_cast<LPARAM>(name.c_str())))};
}

// A formula as the chart lists it: its display text, cut to the chart's text size.
std::string ChartText(HEC context, HEXP expression) {
    std::string text = GetExpressionDisplayText(context, expression);
    // One byte of the chart's text size is kept back for the terminating zero.
    if (text.size() > REPGRAPH_TEXT_SIZE - 1) text.resize(REPGRAPH_TEXT_SIZE - 1);
    return text;
}

// The add message chooses the chart list; the formula's data type goes in wParam and its text in
// lParam. A null expression or an empty text adds nothing, so callers need not check the
// expressions they look up.
void AddFormula(HWND chart, UINT add, HEC context, HEXP expression) {
    const std::string text = expression ? ChartText(context, expression) : std::string();
    if (text.empty()) return;
    SendMessageA(chart, add, static_cast<WPARAM>(GEEGetExpressionDataType(context, expression)),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

// The report's expressions for a chart list (plain inputs of sub-class 2 left out),
// only the number-typed ones when asked.
void AddReportFormulas(HWND chart, UINT add, HEC context, bool numbersOnly) {
    // Without an expression context the count is 0 and the list simply stays empty. Ordinals run
    // from 0 to count - 1.
    const LONG count = context ? GEEGetExpressionCount(context) : 0;
    for (LONG i = 0; i < count; ++i) {
        HEXP expression = GEEHEXPFromOrdinal(context, i);
        if (!expression || IsSimpleInputSubclass2(context, expression)) continue;
        if (numbersOnly && GEEGetExpressionDataType(context, expression) != GEE_TYPE_NUMBER) continue;
        AddFormula(chart, add, context, expression);
    }
}

// Codes 2 and 3: the row or column formulas of the source.
int32_t FillAxis(const DesignerInstance* inst, HWND chart, bool rows) {
    const Source source = CurrentSource(inst, chart);
    if (!source.report && !source.crosstab) return 0;
    const UINT add = rows ? WM_RG_ADD_ROW_FIELD : WM_RG_ADD_SERIES_FIELD;
    // The old entries go only once the source is known to exist; the new ones are then added for
    // the same list that was cleared.
    SendMessageA(chart, rows ? WM_RG_CLEAR_ROW_FIELDS : WM_RG_CLEAR_SERIES_FIELDS, 0, 0);
    HEC context = ExpressionContext(inst);
    if (source.report) {
        AddReportFormulas(chart, add, context, false);
        return 1;
    }
    uint32_t formulas[GRE_AXIS_LEVELS] = {};
    GreObjectBlock ob = {};
    ob.object = source.crosstab;
    ob.pointer = formulas;
    const LRESULT count = SendEngine(inst, rows ? WM_GRE_CROSSTAB_GET_ROW_FORMULAS : WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS,
                                     0, reinterpret_cast<LPARAM>(&ob));
    // The engine writes into a fixed array and is given no size, so the loop stops at
    // GRE_AXIS_LEVELS even when the returned count is larger. A zero or negative count adds
    // nothing, and the notice is still answered with 1.
    for (LRESULT i = 0; i < count && i < static_cast<LRESULT>(GRE_AXIS_LEVELS); ++i)
        AddFormula(chart, add, context, ExpressionOf(formulas[i]));
    return 1;
}

// Code 4: the values: the crosstab's own, or every number of the report.
int32_t FillValues(const DesignerInstance* inst, HWND chart) {
    const Source source = CurrentSource(inst, chart);
    if (!source.report && !source.crosstab) return 0;
    SendMessageA(chart, WM_RG_CLEAR_VALUE_FIELDS, 0, 0);
    HEC context = ExpressionContext(inst);
    if (source.report) {
        AddReportFormulas(chart, WM_RG_ADD_VALUE_FIELD, context, true);
    } else {
        // The answer is used as the expression to list as the crosstab's single value; 0 leaves
        // the cleared list empty.
        const auto value = static_cast<uint32_t>(SendEngine(inst, WM_GRE_CROSSTAB_GET_SERIES_OPTION, 0, source.crosstab));
        if (value) AddFormula(chart, WM_RG_ADD_VALUE_FIELD, context, ExpressionOf(value));
    }
    return 1;
}

// Code 5: statistics 1 to 12 by their titles; for a crosstab only those it shows.
int32_t FillStatistics(const DesignerInstance* inst, HWND chart) {
    const Source source = CurrentSource(inst, chart);
    if (!source.report && !source.crosstab) return 0;
    SendMessageA(chart, WM_RG_CLEAR_STATS, 0, 0);
    for (WPARAM statistic = 1; statistic <= 12; ++statistic) {
        // For the report source.crosstab is 0, so this filter is skipped and a statistic is
        // dropped only when the engine gives no title for it. The same number asks for the title
        // and is passed to the chart with it.
        if (source.crosstab && !SendEngine(inst, WM_GRE_CROSSTAB_GET_STAT_SHOWN, statistic, source.crosstab)) continue;
        char title[64] = {};
        if (!SendEngine(inst, WM_GRE_AGGREGATE_GET_TITLE, statistic, reinterpret_cast<LPARAM>(title))) continue;
        title[sizeof title - 1] = '\0';
        SendMessageA(chart, WM_RG_ADD_STAT, statistic, reinterpret_cast<LPARAM>(title));
    }
    return 1;
}

// Codes 6 and 7: the format pictures of numbers (list 1) or dates (list 0), through a
// hidden list box that the engine fills.
int32_t FillLabelPictures(const DesignerInstance* inst, HWND chart, bool numbers) {
    const WPARAM list = numbers ? 1 : 0;
    SendMessageA(chart, WM_RG_CLEAR_LABELS, list, 0);
    // The box is created without WS_VISIBLE and with no size, so it never shows. It serves as a
    // container whose handle the engine can fill, and it must be destroyed before returning.
    HWND box = CreateWindowExA(0, "LISTBOX", nullptr, WS_CHILD, 0, 0, 0, 0, inst->design, nullptr, inst->module, nullptr);
    if (!box) return 0;
    SendEngine(inst, WM_GRE_FILL_FORMAT_LIST, reinterpret_cast<WPARAM>(box), numbers ? GEE_TYPE_NUMBER : GEE_TYPE_DATETIME);
    const auto count = static_cast<int>(SendMessageA(box, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = SendMessageA(box, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // This passes over empty entries and also the negative LB_ERR.
        if (length <= 0) continue;
        // LB_GETTEXTLEN does not count the terminating zero that LB_GETTEXT writes, hence one byte
        // more; the resize after the read drops it again.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        if (!text.empty()) SendMessageA(chart, WM_RG_ADD_LABEL, list, reinterpret_cast<LPARAM>(text.c_str()));
    }
    DestroyWindow(box);
    return 1;
}

// The chart calls this with its own window and a notice code. The block record comes from the
// parent window and the graph's id from the control id, which CreateGraphWindow sets at creation.
// The answer is 1 for a notice that was handled and 0 for one refused or unknown, except that the
// mouse notices return what ItemMouse returns.
int32_t CALLBACK GraphItemProc(HWND chart, uint16_t code) {
    HWND block = GetParent(chart);
    BlockWindowRecord* r = BlockRecordOf(block);
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    if (!inst) return 0;
    const auto graph = static_cast<uint32_t>(GetDlgCtrlID(chart));
    const auto mouse = [&](UINT message) {
        int16_t keys = 0;
        // The notice itself carries no position, so the chart is asked for it. The answer has the
        // layout of a mouse message's lParam, x in the low word and y in the high word, as
        // ItemMouse unpacks it, and the key state comes back through the pointer.
        const auto at = static_cast<DWORD>(SendMessageA(chart, WM_RG_GET_MOUSE, 0, reinterpret_cast<LPARAM>(&keys)));
        return static_cast<int32_t>(
            ItemMouse(chart, graph, GRE_KIND_GRAPH, message, static_cast<uint16_t>(keys), static_cast<LPARAM>(at)));
    };
    const auto editorLetsGo = [&] { return SendMessageA(r->design, WM_DSN_SETEDITOR, 0, 0) != 0; };
    switch (code) {
    case RG_NOTIFY_SHEET_OPENING: FillSources(inst, chart); return 1;
    case RG_NOTIFY_SOURCE_CHOSEN: {
        const Source source = CurrentSource(inst, chart);
        if (!source.report && !source.crosstab) return 0;
        // A crosstab's packed definition is passed on to the chart; for the report the chart gets
        // 0, which replaces any definition of a crosstab chosen earlier.
        const LRESULT packed = source.crosstab ? SendEngine(inst, WM_GRE_CROSSTAB_PACK_DATA, 0, source.crosstab) : 0;
        SendMessageA(chart, WM_RG_SET_SOURCE_DEFINITION, 0, packed);
        return 1;
    }
    case RG_NOTIFY_FILL_ROWS: return FillAxis(inst, chart, true);
    case RG_NOTIFY_FILL_SERIES: return FillAxis(inst, chart, false);
    case RG_NOTIFY_FILL_VALUES: return FillValues(inst, chart);
    case RG_NOTIFY_FILL_STATS: return FillStatistics(inst, chart);
    case RG_NOTIFY_FILL_NUMBER_PICTURES: return FillLabelPictures(inst, chart, true);
    case RG_NOTIFY_FILL_DATE_PICTURES: return FillLabelPictures(inst, chart, false);
    case RG_NOTIFY_HELP: {
        const auto topic = static_cast<DWORD>(SendMessageA(chart, WM_RG_GET_HELP_ID, 0, 0));
        if (!topic || !inst->helpProc) return 0;
        inst->helpProc(1, topic);
        return 1;
    }
    case RG_NOTIFY_CALLBACK_SET:
        SendMessageA(chart, WM_RG_SET_CONTEXT, 0, static_cast<LPARAM>(inst->expressions));
        return 1;
    case 12: return 1;
    case RG_NOTIFY_CHANGED:
        // The chart produces a fresh block of its settings here and StoreSettings frees it, so
        // nothing is left to release.
        StoreSettings(inst, graph, reinterpret_cast<HGLOBAL>(SendMessageA(chart, WM_RG_SAVE_BLOCK, 0, 0)));
        return 1;
    case RG_NOTIFY_LEFT_DOWN:
        // An open editor may refuse to close, and then the press must not start a move or a
        // sizing.
        if (!editorLetsGo()) return 0;
        return mouse(WM_LBUTTONDOWN);
    case RG_NOTIFY_LEFT_UP: return mouse(WM_LBUTTONUP);
    case RG_NOTIFY_MOUSE_MOVE: return mouse(WM_MOUSEMOVE);
    case RG_NOTIFY_RIGHT_DOWN: {
        // A right press during a running gesture is ignored, because changing the tool midway
        // would disturb it.
        if (r->moving || r->sizing) return 0;
        int16_t keys = 0;
        SendMessageA(chart, WM_RG_GET_MOUSE, 0, reinterpret_cast<LPARAM>(&keys));
        if (keys & MK_CONTROL) SendMessageA(r->design, WM_DSN_SELECTTOOL, DSN_TOOL_GRAPH, 0);
        else SendMessageA(r->design, WM_DSN_SELECTTOOL, static_cast<WPARAM>(-1), static_cast<uint16_t>(keys));
        return 1;
    }
    case RG_NOTIFY_DOUBLE_CLICK:
        if (editorLetsGo()) SendMessageA(r->design, WM_DSN_FORMATGRAPH, 0, 0);
        return 1;
    default: return 0;
    }
}

}  // namespace

// The class name is compared without regard to case. A window that no longer exists gives an empty
// name and so answers false.
bool IsGraphWindow(HWND window) {
    char name[40] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpiA(name, GRE_CHART_CLASS) == 0;
}

HWND CreateGraphWindow(BlockWindowRecord* r, uint32_t graph) {
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    GreGraphInfoOut info;
    if (!inst || !ReadGraphInfo(inst, graph, &info)) return nullptr;
    WNDCLASSA chartClass = {};
    // The class may be registered for all modules or for this one alone, so both places are tried
    // before the engine is asked to pack anything.
    if (!GetClassInfoA(nullptr, GRE_CHART_CLASS, &chartClass) &&
        !GetClassInfoA(inst->module, GRE_CHART_CLASS, &chartClass))
        return nullptr;  // no chart window can be made: the graph stays without one
    // This function owns the packed block. It has to outlive CreateWindowExA, which passes it to
    // the chart through the creation record, and it is freed right after, whether or not a window
    // was made.
    auto packed = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(SendEngine(inst, WM_GRE_GRAPH_PACK_DATA, 0, graph)));
    // A block of another version than the chart's own is taken as bound to data.
    bool bound = false;
    // The version takes two bytes, so the block must reach past the second of them: at an offset
    // of 10, for example, at least 12 bytes are needed. The value is copied out with memcpy
    // because the offset need not be aligned.
    if (packed && GlobalSize(packed) > GRE_CHART_VERSION_AT + 1) {
        if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(packed))) {
            uint16_t version = 0;
            std::memcpy(&version, bytes + GRE_CHART_VERSION_AT, sizeof version);
            bound = version != GRE_CHART_VERSION;
            GlobalUnlock(packed);
        }
    }
    RepGraphBlockRef ref = {packed ? 1 : 0, packed};
    RepGraphCreate create = {0, bound ? RG_CREATE_BOUND : 0u, &ref};
    // The window starts hidden, shifted right by the gutter and down by one pixel. The graph's id
    // becomes the control id, from which GraphItemProc recovers it.
    HWND window = CreateWindowExA(0, GRE_CHART_CLASS, nullptr, WS_CHILD | WS_CLIPSIBLINGS | REPGRAPH_STYLE_CREATE_RECORD,
                                  ToPixels(inst, info.left, false) + kGutter, ToPixels(inst, info.top, true) + 1,
                                  ToPixels(inst, info.width, false), ToPixels(inst, info.height, true), r->window,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(graph)), inst->module, &create);
    if (packed) GlobalFree(packed);
    if (!window) return nullptr;
    if (bound) {
        SendMessageA(window, WM_RG_SET_BOUND, 1, 0);
        if (HGLOBAL settings = reinterpret_cast<HGLOBAL>(SendMessageA(window, WM_RG_SAVE_BLOCK, 0, 0))) {
            // The source caption lies at the end of the record; a block too short for it
            // has none.
            bool empty = false;
            if (GlobalSize(settings) > GRE_CHART_DEFINITION_AT)
                if (const auto* bytes = static_cast<const char*>(GlobalLock(settings))) {
                    empty = bytes[GRE_CHART_DEFINITION_AT] == '\0';
                    GlobalUnlock(settings);
                }
            // The saved block predates the new name, so it is freed and the chart is asked for
            // another one, and that second block is what gets stored.
            if (empty) {
                const std::string report = LoadText(inst->module, IDS_REPORT_SOURCE);
                SendMessageA(window, WM_RG_SET_SOURCE_NAME, 0, reinterpret_cast<LPARAM>(report.c_str()));
                GlobalFree(settings);
                settings = reinterpret_cast<HGLOBAL>(SendMessageA(window, WM_RG_SAVE_BLOCK, 0, 0));
            }
            StoreSettings(inst, graph, settings);
        }
    }
    // The callback is installed after the bound settings have been exchanged and stored, so the
    // steps above do not depend on GraphItemProc.
    SendMessageA(window, WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(GraphItemProc));
    if (IsObjectSelected(inst, graph) || inst->selectNew) SendMessageA(window, WM_RG_SET_SELECTED, 1, 0);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The graph was just put on top of its siblings; this lifts the field windows back above it
    // before anything is shown.
    RaiseItemWindows(r->window);
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    return window;
}

// Answers 0 when the engine does not know the graph. CreateMissingObjectWindows compares the
// result with the block it is filling.
uint32_t GraphBlockOf(const DesignerInstance* inst, uint32_t graph) {
    GreGraphInfoOut info;
    return ReadGraphInfo(inst, graph, &info) ? info.block : 0;
}
