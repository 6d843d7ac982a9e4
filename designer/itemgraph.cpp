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

std::string LoadText(HINSTANCE module, UINT id) {
    char text[64] = {};
    LoadStringA(module, id, text, sizeof text);
    return text;
}

bool ReadGraphInfo(const DesignerInstance* inst, uint32_t graph, GreGraphInfoOut* info) {
    *info = {};
    return SendItemMessage(inst, WM_GRE_GRAPH_GET_INFO, graph, info) != 0;
}

// The graph's settings stored with it, the block freed.
void StoreSettings(const DesignerInstance* inst, uint32_t graph, HGLOBAL block) {
    if (!block) return;
    GreObjectBlock ob = {};
    ob.object = graph;
    ob.value = reinterpret_cast<uintptr_t>(block);
    SendEngine(inst, WM_GRE_GRAPH_SET_DATA, 0, reinterpret_cast<LPARAM>(&ob));
    GlobalFree(block);
}

BOOL CALLBACK CollectCrosstab(HWND, uint32_t object, uint32_t, uintptr_t user) {
    reinterpret_cast<std::vector<uint32_t>*>(user)->push_back(object);
    return TRUE;
}

// The chart's sources: "[Report]" first, then every crosstab that is not hidden.
void FillSources(const DesignerInstance* inst, HWND chart) {
    SendMessageA(chart, WM_RG_CLEAR_SOURCES, 0, 0);
    const std::string report = LoadText(inst->module, IDS_REPORT_SOURCE);
    SendMessageA(chart, WM_RG_ADD_SOURCE, 0, reinterpret_cast<LPARAM>(report.c_str()));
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
        name[sizeof name - 1] = '\0';
        const std::string entry = std::string(name) + suffix;
        SendMessageA(chart, WM_RG_ADD_SOURCE, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
}

int32_t CALLBACK GraphItemProc(HWND chart, uint16_t code) {
    HWND block = GetParent(chart);
    BlockWindowRecord* r = BlockRecordOf(block);
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    if (!inst) return 0;
    const auto graph = static_cast<uint32_t>(GetDlgCtrlID(chart));
    const auto mouse = [&](UINT message) {
        int16_t keys = 0;
        const auto at = static_cast<DWORD>(SendMessageA(chart, WM_RG_GET_MOUSE, 0, reinterpret_cast<LPARAM>(&keys)));
        return static_cast<int32_t>(
            ItemMouse(chart, graph, GRE_KIND_GRAPH, message, static_cast<uint16_t>(keys), static_cast<LPARAM>(at)));
    };
    const auto editorLetsGo = [&] { return SendMessageA(r->design, WM_DSN_SETEDITOR, 0, 0) != 0; };
    switch (code) {
    case RG_NOTIFY_SHEET_OPENING: FillSources(inst, chart); return 1;
    case RG_NOTIFY_CALLBACK_SET:
        SendMessageA(chart, WM_RG_SET_CONTEXT, 0, static_cast<LPARAM>(inst->expressions));
        return 1;
    case 12: return 1;
    case RG_NOTIFY_CHANGED:
        StoreSettings(inst, graph, reinterpret_cast<HGLOBAL>(SendMessageA(chart, WM_RG_SAVE_BLOCK, 0, 0)));
        return 1;
    case RG_NOTIFY_LEFT_DOWN:
        if (!editorLetsGo()) return 0;
        return mouse(WM_LBUTTONDOWN);
    case RG_NOTIFY_LEFT_UP: return mouse(WM_LBUTTONUP);
    case RG_NOTIFY_MOUSE_MOVE: return mouse(WM_MOUSEMOVE);
    case RG_NOTIFY_RIGHT_DOWN: {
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
    if (!GetClassInfoA(nullptr, GRE_CHART_CLASS, &chartClass) &&
        !GetClassInfoA(inst->module, GRE_CHART_CLASS, &chartClass))
        return nullptr;  // no chart window can be made: the graph stays without one
    auto packed = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(SendEngine(inst, WM_GRE_GRAPH_PACK_DATA, 0, graph)));
    // A block of another version than the chart's own is taken as bound to data.
    bool bound = false;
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
            if (empty) {
                const std::string report = LoadText(inst->module, IDS_REPORT_SOURCE);
                SendMessageA(window, WM_RG_SET_SOURCE_NAME, 0, reinterpret_cast<LPARAM>(report.c_str()));
                GlobalFree(settings);
                settings = reinterpret_cast<HGLOBAL>(SendMessageA(window, WM_RG_SAVE_BLOCK, 0, 0));
            }
            StoreSettings(inst, graph, settings);
        }
    }
    SendMessageA(window, WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(GraphItemProc));
    if (IsObjectSelected(inst, graph) || inst->selectNew) SendMessageA(window, WM_RG_SET_SELECTED, 1, 0);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RaiseItemWindows(r->window);
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    return window;
}

uint32_t GraphBlockOf(const DesignerInstance* inst, uint32_t graph) {
    GreGraphInfoOut info;
    return ReadGraphInfo(inst, graph, &info) ? info.block : 0;
}
