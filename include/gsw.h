// The charting engine: two libraries that draw business charts on pages that belong
// to windows. gswdll32.dll holds the session, the pages and their settings, text and
// output; gswag32.dll holds the chart definition and its data. Both export by name and
// by the fixed ordinals below; callers bind by ordinal. What every code and flag bit
// means is written in platform/gsw/README.md.
//
// Page units: a page measures its window's client area at creation; one unit is the
// size that GswQueryWindowScale answers (1/1000 inch on a 96 dpi screen at most), so
// charts keep their look on any device. Colours are palette indices, -1 none.
#pragma once
#include <windows.h>

#include <cstdint>

#ifndef GSW_API
#define GSW_API __declspec(dllimport)
#endif

// Every export: ordinal, library (0 gswdll32, 1 gswag32), result, name, parameters.
// The chart binds its table from this one list; the .def files carry the same ordinals.
#define GSW_FUNCTIONS(X)                                                                                   \
    X(1, 0, int, GswOpenSession, (const char* server, const char* mode))                                  \
    X(2, 0, int, GswCloseSession, ())                                                                      \
    X(3, 0, int, GswGetVersion, (int which))                                                               \
    X(4, 0, double, GswQueryWindowScale, (HWND window, double unitsPerInch, int maxUnits, int minPixels, const char* device)) \
    X(5, 0, double, GswAdjustWindowScale, (HWND window, double scale))                                     \
    X(6, 0, int, GswCreatePage, (HWND window, double scale, int a, int b, int c, int d))                   \
    X(7, 0, int, GswSetPageWindow, (int page))                                                             \
    X(8, 0, int, GswDestroyPage, (int page))                                                               \
    X(9, 0, int, GswSelectPage, (int page, int selection))                                                 \
    X(10, 0, int, GswPreparePage, (int page, int value))                                                   \
    X(11, 0, int, GswSelectPalette, (int palette))                                                         \
    X(12, 0, int, GswSetPaletteEntry, (int index, int red, int green, int blue))                           \
    X(13, 0, int, GswSetBackground, (int colour))                                                          \
    X(14, 0, int, GswSetOption, (int option))                                                              \
    X(15, 0, int, GswSetDrawing, (int on))                                                                 \
    X(16, 0, int, GswSetHotSpots, (int mode))                                                              \
    X(17, 0, int, GswSetNotifyWindow, (HWND window, UINT message, int flags))                              \
    X(18, 0, int, GswSetMousePointer, (int pointer))                                                       \
    X(19, 0, int, GswSetSymbolSize, (double size))                                                         \
    X(20, 0, int, GswSetView3D, (int flags, int rotation, int elevation, int perspective))                 \
    X(21, 0, int, GswRedraw, (int how))                                                                    \
    X(22, 0, int, GswSelectFontByName, (int family, const char* name))                                     \
    X(23, 0, int, GswSelectFont, (int family, int style, int size))                                        \
    X(24, 0, double, GswGetTextWidth, (int align, int flags, const char* text))                            \
    X(25, 0, double, GswGetTextHeight, (int align, int flags, const char* text))                           \
    X(26, 0, int, GswDrawText, (double x, double y, int align, int flags, int colour, const char* text))   \
    X(27, 0, double, GswGetAreaWidth, ())                                                                  \
    X(28, 0, double, GswGetAreaHeight, ())                                                                 \
    X(29, 0, int, GswCopyToClipboard, (double x1, double y1, double x2, double y2, int format))            \
    X(30, 0, int, GswWriteFile, (double x1, double y1, double x2, double y2, int format, int reserved, const char* path)) \
    X(31, 0, int, GswLoadBackdrop, (double x1, double y1, double x2, double y2, int format, int mode, const char* path)) \
    X(32, 0, INT_PTR, GswReadPageValue, (int which))                                                       \
    X(33, 0, int, GswStartPrint, (const char* device, const char* title, int flags))                       \
    X(34, 0, double, GswGetPrintWidth, (int units))                                                        \
    X(35, 0, double, GswGetPrintHeight, (int units))                                                       \
    X(36, 0, double, GswGetChartWidth, (int page, int units))                                              \
    X(37, 0, double, GswGetChartHeight, (int page, int units))                                             \
    X(38, 0, int, GswSetPrintArea, (double top, double left, double bottom, double right, int units, int fit)) \
    X(39, 0, int, GswPrintPage, (int page, int copies, int style))                                         \
    X(40, 0, int, GswEndPrint, ())                                                                         \
    X(101, 1, int, GagBeginChart, ())                                                                      \
    X(102, 1, int, GagEndChart, ())                                                                        \
    X(103, 1, int, GagSet3DMode, (int mode))                                                               \
    X(104, 1, int, GagSetView3D, (int flags, int rotation, int elevation, int perspective))                \
    X(105, 1, int, GagSetMainTitle, (const char* text))                                                    \
    X(106, 1, int, GagSetBottomTitle, (const char* text))                                                  \
    X(107, 1, int, GagSetLeftTitle, (const char* text))                                                    \
    X(108, 1, int, GagSetRightTitle, (const char* text))                                                   \
    X(109, 1, int, GagSetGrid, (int axis, int lineStyle, int colour))                                      \
    X(110, 1, int, GagSetXAxis, (int flags, int ticks, int every, double max, double min))                 \
    X(111, 1, int, GagSetYAxis, (int flags, int ticks, int every, double max, double min))                 \
    X(112, 1, int, GagSetY2Axis, (int flags, int ticks, int every, double max, double min))                \
    X(113, 1, int, GagSetZAxis, (int flags, int ticks, int every, double max, double min))                 \
    X(114, 1, int, GagSetFont, (int target, int family, int style, int size))                              \
    X(115, 1, int, GagSetForeground, (int target, int colour))                                             \
    X(116, 1, int, GagSetGraphArea, (int style, int colour))                                               \
    X(117, 1, int, GagSetTitleArea, (int codeAndStyle, int colour))                                        \
    X(118, 1, int, GagSetLegend, (int vertical, int horizontal, int size, int colour, int style))          \
    X(119, 1, int, GagSetCage, (int style, int wallColour, int edgeColour))                                \
    X(120, 1, int, GagSetTrue3DGaps, (int flags, int depth, int xGap, int zGap))                           \
    X(121, 1, int, GagSetSurfaceColors, (int minColour, int maxColour, int wallColour))                    \
    X(122, 1, int, GagSetErrorBars, (int axis, int style, int reserved, int source, double value))         \
    X(123, 1, int, GagSetCurveFit, (int type, int order, int steps))                                       \
    X(124, 1, int, GagSetGraph, (int code, int flags, int lineStats))                                      \
    X(125, 1, int, GagSetDataSize, (int points, int sets, double max, double min, int flags))              \
    X(126, 1, double, GagGetResult, (int which))                                                           \
    X(127, 1, int, GagSetValues, (int points, int sets, const void* block))                                \
    X(128, 1, int, GagSetExtraData, (int count, const void* block))                                        \
    X(129, 1, int, GagSetColors, (int count, const void* block))                                           \
    X(130, 1, int, GagSetPatterns, (int count, const void* block))                                         \
    X(131, 1, int, GagSetSymbols, (int count, const void* block))                                          \
    X(132, 1, int, GagSetXPositions, (int count, const void* block))                                       \
    X(133, 1, int, GagSetZPositions, (int count, const void* block))                                       \
    X(134, 1, int, GagSetPointLabels, (int count, const void* block))                                      \
    X(135, 1, int, GagSetLegendText, (int count, const void* block))                                       \
    X(136, 1, int, GagSetAxisLabelText, (int axis, int count, const void* block))                          \
    X(137, 1, int, GagSetZLabelText, (int axis, int count, const void* block))                             \
    X(138, 1, int, GagSetDataLabels, (int mode, int count, const void* block))                             \
    X(139, 1, int, GagSetErrorBarData, (int count, int sets, const void* block))                           \
    X(140, 1, int, GagSetErrorBarXPositions, (int count, int sets, const void* block))                     \
    X(141, 1, int, GagRefreshData, (int first, int sets, const void* block))

extern "C" {
#define GSW_DECLARE(ordinal, library, result, name, params) GSW_API result WINAPI name params;
GSW_FUNCTIONS(GSW_DECLARE)
#undef GSW_DECLARE
}

constexpr const char* GSW_LIBRARY_NAMES[2] = {"gswdll32.dll", "gswag32.dll"};

// Results: 0 success for the calls that act; GSW_ERROR for a refused call.
constexpr int GSW_OK = 0;
constexpr int GSW_ERROR = -1;
// Version word: major in the low byte, minor in the high byte.
constexpr int GSW_VERSION = 4 | (10 << 8);
// The most values one data call takes (points times sets); more is refused as a damaged
// count. A chart of more values cannot be drawn.
constexpr int GSW_MAX_VALUES = 4 * 1024 * 1024;

// GswSetOption.
enum : int {
    GSW_OPTION_CLIP = 0,      // drawing is clipped to the page window
    GSW_OPTION_NOCLIP = 1,    // the page window is not in a clip-children chain: repaint it after its parent
    GSW_OPTION_REPAINT = 3,   // paint the page window again from the retained drawing now
    GSW_OPTION_BITMAP = 4,    // paint through an off-screen bitmap (no flicker)
    GSW_OPTION_DIRECT = 5,    // paint straight into the window
};

// Chart flags (F) of GagSetGraph and GagSetDataSize.
enum : int {
    GSW_F_NO_LABELS = 0x1,
    GSW_F_LEGEND_LINES = 0x2,     // legend swatches drawn as lines with their symbols
    GSW_F_GRID_X = 0x4,
    GSW_F_GRID_Y = 0x8,
    GSW_F_SYMBOLS = 0x10,
    GSW_F_MONO = 0x20,            // monochrome: patterns stand for colours
    GSW_F_HLC_OPEN = 0x80,        // with code 11: open-high-low-close
    GSW_F_CANDLE = 0x100,         // with code 11: candlestick
    GSW_F_HORIZONTAL = 0x200,     // bars across; with 3-D scatter: sticks
    GSW_F_CLUSTER_Z = 0x400,      // 3-D bars in rows along Z; scatter: curve fit line
    GSW_F_STICKS = 0x800,
    GSW_F_STYLE_A = 0x1000,       // per type: stacked, patterned lines, boundary off, ...
    GSW_F_STYLE_B = 0x2000,       // per type: percent, thick lines, ...
    GSW_F_STYLE_C = 0x4000,       // per type: lines, no labels, ...
};

// Line statistics (L).
enum : int { GSW_L_MEAN = 1, GSW_L_MINMAX = 2, GSW_L_STDDEV = 4, GSW_L_BESTFIT = 8, GSW_L_CURVEFIT = 16 };

// Axis flags of GagSetXAxis, GagSetYAxis, GagSetY2Axis, GagSetZAxis.
enum : int {
    GSW_AXIS_VARIABLE_ORIGIN = 0x1,
    GSW_AXIS_NO_LABELS = 0x2,
    GSW_AXIS_USER_SCALE = 0x1C,    // take max and min as given (log axes too)
    GSW_AXIS_LABEL_EVERY = 0x20,
    GSW_AXIS_NO_TICKS = 0x40,
    GSW_AXIS_TICK_EVERY = 0x80,
    GSW_AXIS_AT_LOW = 0x100,       // left or top
    GSW_AXIS_AT_HIGH = 0x200,      // right or bottom
    GSW_AXIS_MINOR_TICKS = 0x400,
    GSW_AXIS_LABELS_VERTICAL = 0x800,
};

// GswReadPageValue.
constexpr int GSW_PAGE_METAFILE = 0;
// GswDrawText flag: a note about the chart (what it drew otherwise than given), set in
// a line of its own at the top left of the chart, above the titles; x and y are not used.
constexpr int GSW_TEXT_NOTE = 0x200;
// Extra data of line kinds: the point is missing (the line breaks there).
constexpr int GSW_EXTRA_MISSING = 0x100;
// Output formats.
enum : int { GSW_FORMAT_BITMAP = 1, GSW_FORMAT_METAFILE = 2, GSW_FORMAT_DIB = 4 };
// Backdrop modes.
enum : int { GSW_BACKDROP_CENTRED = 1, GSW_BACKDROP_STRETCHED = 2, GSW_BACKDROP_TILED = 3 };
// GswPrintPage styles.
enum : int { GSW_PRINT_PLAIN = 2, GSW_PRINT_FRAMED = 6 };
// The message that a click on a hot spot posts carries set << 16 | point in wParam.
