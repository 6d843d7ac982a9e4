// The report chart window ("Velmora:RepGraphClass"): the window through which the
// engine turns a report's graph into a page picture and the designer shows a chart
// item. It is driven by the messages below; it tells its creator of events through a
// notification callback or, without one, as WM_COMMAND to its parent. The engine keeps
// one hidden window of the class per engine window (a child of it, control id
// GRE_CHART_WINDOW_ID); the designer makes a visible one per chart item.
//
// A report chart block is one global-memory block: the 3055-byte settings record,
// then, from its last byte on, the binding definition (a 104-byte header and 164-byte
// field records).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr char GRE_CHART_CLASS[] = "Velmora:RepGraphClass";
constexpr int GRE_CHART_WINDOW_ID = 9999;
// The class-specific style bit that the engine's chart window is made with.
constexpr DWORD GRE_CHART_STYLE_HIDDEN = 0x1;
// With this style bit, the creation parameter is a RepGraphCreate record.
constexpr DWORD REPGRAPH_STYLE_CREATE_RECORD = 0x4;
// The chart child window inside the report chart window.
constexpr int REPGRAPH_CHART_ID = 100;

// Texts handed back by the GET messages: at most this many bytes, the NUL included.
constexpr size_t REPGRAPH_TEXT_SIZE = 80;

// Messages (sent, never posted). A message that needs the chart answers 0 while the
// window has none.
constexpr UINT WM_RG_SET_TITLE = WM_USER + 100;          // wParam 0 main, 1 left, 2 bottom; lParam text -> new length, -1 other number
constexpr UINT WM_RG_GET_TITLE = WM_USER + 101;          // wParam title; lParam buffer -> length, 0 other number
constexpr UINT WM_RG_SET_POINT_LABEL = WM_USER + 102;    // wParam point; lParam text -> 1, 0 beyond the labels
constexpr UINT WM_RG_GET_LABEL = WM_USER + 103;          // wParam point; lParam buffer -> 1 or 0
constexpr UINT WM_RG_SET_LEGEND_TEXT = WM_USER + 104;    // wParam set; lParam text -> 1, 0 beyond the legends
constexpr UINT WM_RG_GET_LEGEND = WM_USER + 105;         // wParam set; lParam buffer -> 1 or 0
constexpr UINT WM_RG_SET_SIZE = WM_USER + 106;           // lParam points low word, sets high word -> old size
constexpr UINT WM_RG_GET_SIZE = WM_USER + 107;           // -> (sets << 16) | points
constexpr UINT WM_RG_SET_VALUE = WM_USER + 108;          // wParam set x points + point; lParam const double* -> 1 or 0
constexpr UINT WM_RG_GET_VALUE = WM_USER + 109;          // wParam as above; lParam double* -> 1 or 0
constexpr UINT WM_RG_ADD_ROW_FIELD = WM_USER + 110;      // wParam data type; lParam name -> 1
constexpr UINT WM_RG_CLEAR_ROW_FIELDS = WM_USER + 111;
constexpr UINT WM_RG_ADD_SERIES_FIELD = WM_USER + 112;
constexpr UINT WM_RG_CLEAR_SERIES_FIELDS = WM_USER + 113;
constexpr UINT WM_RG_GET_SELECTED = WM_USER + 114;
constexpr UINT WM_RG_SET_SELECTED = WM_USER + 115;       // wParam new value -> old value
constexpr UINT WM_RG_GET_BOUND = WM_USER + 116;
constexpr UINT WM_RG_SET_BOUND = WM_USER + 117;          // wParam new value -> 1 when it was 0 before
constexpr UINT WM_RG_ADD_SOURCE = WM_USER + 119;         // lParam text -> 1
constexpr UINT WM_RG_CLEAR_SOURCES = WM_USER + 120;
constexpr UINT WM_RG_SET_SOURCE_NAME = WM_USER + 121;    // lParam text -> 1, 0 for null
constexpr UINT WM_RG_GET_SOURCE_NAME = WM_USER + 122;    // lParam buffer -> 1
constexpr UINT WM_RG_ADD_VALUE_FIELD = WM_USER + 123;
constexpr UINT WM_RG_CLEAR_VALUE_FIELDS = WM_USER + 124;
constexpr UINT WM_RG_SET_NOTIFY = WM_USER + 125;         // lParam RepGraphNotifyProc -> the previous one
constexpr UINT WM_RG_GET_SOURCE = WM_USER + 126;         // wParam 1 fall back to the list; lParam buffer -> 1 or 0
constexpr UINT WM_RG_ADD_STAT = WM_USER + 128;
constexpr UINT WM_RG_CLEAR_STATS = WM_USER + 129;
constexpr UINT WM_RG_RENDER_PICTURE = WM_USER + 131;     // lParam embedded-object client -> the pasted object, 0
constexpr UINT WM_RG_REDRAW = WM_USER + 132;
constexpr UINT WM_RG_GET_GRAPH_TYPE = WM_USER + 133;
constexpr UINT WM_RG_SET_GRAPH_TYPE = WM_USER + 134;     // wParam type -> old type
constexpr UINT WM_RG_SAVE_BLOCK = WM_USER + 135;         // -> new report chart block (the caller frees it), 0
constexpr UINT WM_RG_LOAD_BLOCK = WM_USER + 136;         // wParam report chart block (the caller keeps it) -> 1 or 0
constexpr UINT WM_RG_GET_MOUSE = WM_USER + 137;          // lParam int16_t* keys -> x low word, y high word
constexpr UINT WM_RG_SET_SOURCE_DEFINITION = WM_USER + 138;  // lParam definition block or 0, freed -> 1
constexpr UINT WM_RG_SET_HAS_DATA = WM_USER + 139;       // wParam new value -> old value
constexpr UINT WM_RG_CLEAR_LABELS = WM_USER + 140;       // wParam 1 number pictures, 0 date pictures
constexpr UINT WM_RG_ADD_LABEL = WM_USER + 141;          // wParam as above; lParam text
constexpr UINT WM_RG_SET_CONTEXT = WM_USER + 142;        // lParam expression context -> 1
constexpr UINT WM_RG_GET_HELP_ID = WM_USER + 143;
// What the last settings record loaded (a block or the creation record) held that the
// chart cannot take, and read within its ranges, as the user is told it: wParam the
// buffer's size; lParam buffer -> the text's length, 0 when the record was read as it
// stands.
constexpr UINT WM_RG_GET_LOAD_NOTE = WM_USER + 144;

// Title numbers of WM_RG_SET_TITLE and WM_RG_GET_TITLE.
enum RepGraphTitle : WPARAM { RG_TITLE_MAIN = 0, RG_TITLE_LEFT = 1, RG_TITLE_BOTTOM = 2 };

// Notification codes, delivered as callback(window, code) or as WM_COMMAND to the
// parent with (code << 16) | control id and the window.
enum RepGraphNotification : uint16_t {
    RG_NOTIFY_SHEET_OPENING = 0, RG_NOTIFY_SOURCE_CHOSEN = 1, RG_NOTIFY_FILL_ROWS = 2, RG_NOTIFY_FILL_SERIES = 3,
    RG_NOTIFY_FILL_VALUES = 4, RG_NOTIFY_FILL_STATS = 5, RG_NOTIFY_FILL_NUMBER_PICTURES = 6,
    RG_NOTIFY_FILL_DATE_PICTURES = 7, RG_NOTIFY_HELP = 8, RG_NOTIFY_CALLBACK_SET = 9, RG_NOTIFY_CHANGED = 15,
    RG_NOTIFY_LEFT_DOWN = 16, RG_NOTIFY_LEFT_UP = 17, RG_NOTIFY_RIGHT_DOWN = 18, RG_NOTIFY_RIGHT_UP = 19,
    RG_NOTIFY_MOUSE_MOVE = 20, RG_NOTIFY_DOUBLE_CLICK = 21, RG_NOTIFY_CHILD_CLICK = 22, RG_NOTIFY_DESTROYING = 23
};

using RepGraphNotifyProc = int32_t(CALLBACK*)(HWND window, uint16_t code);

// The creation record (style bit REPGRAPH_STYLE_CREATE_RECORD).
struct RepGraphBlockRef {
    int32_t present;
    HGLOBAL block;  // a report chart block, kept by the caller
};
struct RepGraphCreate {
    int32_t value;   // not read
    uint32_t flags;  // RG_CREATE_BOUND
    RepGraphBlockRef* block;
};
constexpr uint32_t RG_CREATE_BOUND = 0x1;

#if defined(__i386__)
static_assert(sizeof(RepGraphBlockRef) == 8 && sizeof(RepGraphCreate) == 12);
#else
static_assert(sizeof(RepGraphBlockRef) == 16 && sizeof(RepGraphCreate) == 16);
#endif

// Registers the window class; the registration's result.
ATOM WINAPI RegisterRepGraphClass();
// Unregisters it and frees its background brush.
void UnregisterRepGraphClass();

// The settings record: its size, version and the fields the engine reads and writes.
constexpr uint32_t GRE_CHART_VERSION_AT = 4;  // 16-bit, 2
constexpr uint16_t GRE_CHART_VERSION = 2;
constexpr uint32_t GRE_CHART_BOTTOM_TITLE_AT = 94;  // title formula texts, GRE_FORMULA_TEXT_SIZE bytes each
constexpr uint32_t GRE_CHART_MAIN_TITLE_AT = 742;
constexpr uint32_t GRE_CHART_LEFT_TITLE_AT = 1358;
constexpr uint32_t GRE_CHART_GRAPH_TYPE_AT = 822;   // 32-bit
constexpr uint32_t GRE_CHART_SCREEN_WORD_AT = 358;  // 32-bit; the printed chart takes the word at 1554 here
constexpr uint32_t GRE_CHART_PRINT_WORD_AT = 1554;
constexpr uint32_t GRE_CHART_BORDER_STYLE_AT = 3036;    // 16-bit: 0 none, 1 single, 2 double
constexpr uint32_t GRE_CHART_BORDER_OPTION_AT = 3038;   // 32-bit: the brush below is defined
constexpr uint32_t GRE_CHART_BORDER_SETTING_AT = 3042;  // 12 bytes: style, colour, hatch
// The binding definition begins on the record's last byte.
constexpr uint32_t GRE_CHART_DEFINITION_AT = 3054;
constexpr uint32_t GRE_CHART_DEFINITION_HEAD = 104;
constexpr uint32_t GRE_CHART_DEFINITION_ENTRY = 164;
// The smallest report chart block: the record and an empty definition.
constexpr uint32_t GRE_CHART_BLOCK_MIN = 3055 + 105;
