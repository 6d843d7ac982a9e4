#include "chart_stand_in.h"

#include "engine_fixture.h"

#include <cstring>

#include "repgraph.h"

namespace {

ChartStandIn* g_current = nullptr;
std::vector<ChartCall> g_calls;

LRESULT CALLBACK ChartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RG_GET_LOAD_NOTE && g_current) {
        const std::string& note = g_current->loadNote;
        // The size in wParam must leave room for the terminator: a note of 5 characters needs 6.
        // Otherwise the buffer stays untouched and the answer is 0. This query returns before the
        // log, so take() never shows it.
        if (note.empty() || !lParam || wParam <= note.size()) return 0;
        std::memcpy(reinterpret_cast<char*>(lParam), note.c_str(), note.size() + 1);
        return static_cast<LRESULT>(note.size());
    }
    if (message < WM_USER + 100 || message > WM_USER + 143 || !g_current)
        return DefWindowProcA(window, message, wParam, lParam);
    // Text, value and block bytes are copied while the message is handled, because the sender may
    // free them before the test calls take().
    ChartCall call{message, wParam, lParam, {}, {}, 0};
    switch (message) {
    case WM_RG_SET_TITLE:
    case WM_RG_SET_POINT_LABEL:
    case WM_RG_SET_LEGEND_TEXT:
        call.text = reinterpret_cast<const char*>(lParam);
        break;
    case WM_RG_SET_VALUE:
        if (lParam) call.value = *reinterpret_cast<const double*>(lParam);
        break;
    case WM_RG_LOAD_BLOCK: {
        HGLOBAL block = reinterpret_cast<HGLOBAL>(wParam);
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        if (bytes) call.bytes.assign(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
        break;
    }
    default:
        break;
    }
    g_calls.push_back(call);
    if (message == WM_RG_LOAD_BLOCK) return g_current->loadAnswer;
    if (message == WM_RG_RENDER_PICTURE) return g_current->renderAnswer;
    if (message == WM_RG_SAVE_BLOCK) {
        if (g_current->saved.empty()) return 0;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, g_current->saved.size());
        if (void* bytes = block ? GlobalLock(block) : nullptr) {
            std::memcpy(bytes, g_current->saved.data(), g_current->saved.size());
            GlobalUnlock(block);
        }
        return reinterpret_cast<LRESULT>(block);
    }
    return 1;
}

}  // namespace

LibraryChartClassAside::LibraryChartClassAside() {
    HMODULE library = Parvane();
    if (library && GetClassInfoA(library, GRE_CHART_CLASS, &kept_)) {
        // GetClassInfoA leaves the instance and the class name for the caller to fill in, and the
        // destructor's RegisterClassA needs both.
        kept_.style |= CS_GLOBALCLASS;
        kept_.hInstance = library;
        kept_.lpszClassName = GRE_CHART_CLASS;
        aside_ = UnregisterClassA(GRE_CHART_CLASS, library) != 0;
    }
}

LibraryChartClassAside::~LibraryChartClassAside() {
    if (aside_) RegisterClassA(&kept_);
}

ChartStandIn::ChartStandIn() {
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ChartProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = GRE_CHART_CLASS;
    registered_ = RegisterClassA(&wc) != 0;
    g_current = this;
    g_calls.clear();
}

ChartStandIn::~ChartStandIn() {
    g_current = nullptr;
    g_calls.clear();
    if (registered_) UnregisterClassA(GRE_CHART_CLASS, GetModuleHandleA(nullptr));
}

std::vector<ChartCall> ChartStandIn::take() {
    std::vector<ChartCall> out;
    out.swap(g_calls);
    return out;
}
