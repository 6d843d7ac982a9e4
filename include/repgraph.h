// The report chart window: the window class through which the report engine draws
// its graphs, the messages it answers, and the fields of its settings record that
// the engine reads and writes. The engine keeps one hidden window of the class per
// engine window (a child of it, control id GRE_CHART_WINDOW_ID), feeds it a packed
// graph data block (greproto.h) and takes the rendered chart back as an embedded
// object.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr char GRE_CHART_CLASS[] = "Velmora:RepGraphClass";
constexpr int GRE_CHART_WINDOW_ID = 9999;
// The class-specific style bit that the engine's chart window is made with.
constexpr DWORD GRE_CHART_STYLE_HIDDEN = 0x1;

// Messages. A message that needs a chart answers 0 while the window has none.
constexpr UINT WM_CHART_SET_TITLE = WM_USER + 100;         // wParam 0 main, 1 left, 2 bottom; lParam text (empty: none)
constexpr UINT WM_CHART_SET_LABEL = WM_USER + 102;         // wParam point; lParam text -> 1, 0 beyond the labels
constexpr UINT WM_CHART_SET_LEGEND = WM_USER + 104;        // wParam set; lParam text -> 1, 0 beyond the legends
constexpr UINT WM_CHART_SET_POINTS_AND_SETS = WM_USER + 106;  // lParam points in the low word, sets in the high word
constexpr UINT WM_CHART_SET_DATA_VALUE = WM_USER + 108;    // wParam set x points + point; lParam const double* -> 1 or 0
constexpr UINT WM_CHART_SET_BOUND = WM_USER + 117;         // wParam 1 or 0 -> 1 when the flag was clear before
constexpr UINT WM_CHART_RENDER_PICTURE = WM_USER + 131;    // wParam engine window; lParam object client -> new object or 0
constexpr UINT WM_CHART_SAVE_TO_MEMORY = WM_USER + 135;    // -> new global block: settings and definition
constexpr UINT WM_CHART_LOAD_FROM_MEMORY = WM_USER + 136;  // wParam such a block (the caller frees it) -> non-zero taken
constexpr UINT WM_CHART_SET_DATA_SOURCE = WM_USER + 139;   // wParam data-source word, 0 none -> the previous word

// Title numbers of WM_CHART_SET_TITLE.
enum GreChartTitle : WPARAM { GRE_CHART_TITLE_MAIN = 0, GRE_CHART_TITLE_LEFT = 1, GRE_CHART_TITLE_BOTTOM = 2 };

// The chart settings record (GRE_CHART_SETTINGS_SIZE bytes): opaque but for these.
constexpr uint32_t GRE_CHART_VERSION_AT = 4;  // 16-bit, 2
constexpr uint16_t GRE_CHART_VERSION = 2;
constexpr uint32_t GRE_CHART_BOTTOM_TITLE_AT = 94;  // title formula texts, GRE_FORMULA_TEXT_SIZE bytes each
constexpr uint32_t GRE_CHART_MAIN_TITLE_AT = 742;
constexpr uint32_t GRE_CHART_LEFT_TITLE_AT = 1358;
constexpr uint32_t GRE_CHART_SCREEN_WORD_AT = 358;  // 32-bit; the printed chart takes the word at 1554 here
constexpr uint32_t GRE_CHART_PRINT_WORD_AT = 1554;
constexpr uint32_t GRE_CHART_BORDER_STYLE_AT = 3036;    // 16-bit
constexpr uint32_t GRE_CHART_BORDER_OPTION_AT = 3038;   // 32-bit
constexpr uint32_t GRE_CHART_BORDER_SETTING_AT = 3042;  // 12 bytes
