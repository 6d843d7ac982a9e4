// Generated from the engine's function list: every function records its call, with
// the contents of the blocks it is handed, and answers what the recorder is told.
#include "recording_engine.h"

namespace {

// The recorder that the functions below write to and take their answers from. Their signatures
// have no context argument, so they can reach the instance only through a global. The constructor
// sets it and the destructor puts it back to null; each function dereferences it without a check,
// so they may be called only while a recorder exists. There is no lock, so calls must not overlap
// on different threads.
RecordingEngine* g_engine = nullptr;

}  // namespace

namespace recorded {

// openSession is read at call time, so a test can set it before the chart opens the engine and so
// choose the answer; it starts at 0.
int WINAPI GswOpenSession(const char* server, const char* mode) {
    RecordingEngine& r = *g_engine;
    // The braced list is evaluated before Record runs, so the log receives finished strings and
    // keeps no pointer into the caller's memory.
    r.Record("GswOpenSession", {argText(server), argText(mode)});
    return static_cast<int>(r.openSession);
}

// The empty list still leaves an entry: Log shows "GswCloseSession()" and Calls returns one empty
// string for it, so the calls can be counted. openSession keeps its value after closing.
int WINAPI GswCloseSession() {
    RecordingEngine& r = *g_engine;
    r.Record("GswCloseSession", {});
    return static_cast<int>(0);
}

int WINAPI GswGetVersion(int which) {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetVersion", {argNumber(which)});
    // Only 0 asks for libraryVersion; every other value, negative ones included, gets
    // serverVersion. Both start at 4, so they agree until a test sets one of them apart.
    return static_cast<int>(which == 0 ? r.libraryVersion : r.serverVersion);
}

// The answer is 10 whatever the window, the limits or the device, so what a caller derives from it
// does not depend on the screen the test runs on.
double WINAPI GswQueryWindowScale(HWND window, double unitsPerInch, int maxUnits, int minPixels, const char* device) {
    RecordingEngine& r = *g_engine;
    r.Record("GswQueryWindowScale", {argWindow(window), argNumber(unitsPerInch), argNumber(maxUnits), argNumber(minPixels), argText(device)});
    return static_cast<double>(10.0);
}

// Hands the scale back as it came, so 10 in gives 10 out. The log shows it with six significant
// digits, while the return value keeps the full double.
double WINAPI GswAdjustWindowScale(HWND window, double scale) {
    RecordingEngine& r = *g_engine;
    r.Record("GswAdjustWindowScale", {argWindow(window), argNumber(scale)});
    return static_cast<double>(scale);
}

int WINAPI GswCreatePage(HWND window, double scale, int a, int b, int c, int d) {
    RecordingEngine& r = *g_engine;
    r.Record("GswCreatePage", {argWindow(window), argNumber(scale), argNumber(a), argNumber(b), argNumber(c), argNumber(d)});
    // nextPage is not advanced, so two calls in a row give the same page number unless the test
    // changes the field between them.
    return static_cast<int>(r.nextPage);
}

// Page numbers are not compared with those GswCreatePage gave out. A call with a wrong page is
// answered with 0 like a right one, and the mistake shows only in the log.
int WINAPI GswSetPageWindow(int page) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetPageWindow", {argNumber(page)});
    return static_cast<int>(0);
}

// No page exists behind the number, so nothing is released; destroying the same page twice gives
// two equal entries.
int WINAPI GswDestroyPage(int page) {
    RecordingEngine& r = *g_engine;
    r.Record("GswDestroyPage", {argNumber(page)});
    return static_cast<int>(0);
}

// The selection is not kept, and later entries do not name the page they apply to. To find it,
// look in Log for the last GswSelectPage above them; Calls returns one name only and loses the
// order between different functions.
int WINAPI GswSelectPage(int page, int selection) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSelectPage", {argNumber(page), argNumber(selection)});
    return static_cast<int>(0);
}

int WINAPI GswPreparePage(int page, int value) {
    RecordingEngine& r = *g_engine;
    r.Record("GswPreparePage", {argNumber(page), argNumber(value)});
    return static_cast<int>(0);
}

int WINAPI GswSelectPalette(int palette) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSelectPalette", {argNumber(palette)});
    return static_cast<int>(0);
}

// Arguments are logged in parameter order, index first: entry 3 with red 255, green 0 and blue 128
// gives (3, 255, 0, 128).
int WINAPI GswSetPaletteEntry(int index, int red, int green, int blue) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetPaletteEntry", {argNumber(index), argNumber(red), argNumber(green), argNumber(blue)});
    return static_cast<int>(0);
}

// The colour passes through argNumber like every other number, so up to 999999 it appears in full
// and 16777215 appears as 1.67772e+07. Expected texts have to be written in that form.
int WINAPI GswSetBackground(int colour) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetBackground", {argNumber(colour)});
    return static_cast<int>(0);
}

int WINAPI GswSetOption(int option) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetOption", {argNumber(option)});
    return static_cast<int>(0);
}

// The switch affects nothing here: the other functions go on recording whether it is on or off.
int WINAPI GswSetDrawing(int on) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetDrawing", {argNumber(on)});
    return static_cast<int>(0);
}

int WINAPI GswSetHotSpots(int mode) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetHotSpots", {argNumber(mode)});
    return static_cast<int>(0);
}

// Neither the window nor the message is kept, so no notification is sent from here; a test that
// needs one has to send it itself. The window is logged as "window" or "0" because handle values
// differ from run to run.
int WINAPI GswSetNotifyWindow(HWND window, UINT message, int flags) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetNotifyWindow", {argWindow(window), argNumber(message), argNumber(flags)});
    return static_cast<int>(0);
}

int WINAPI GswSetMousePointer(int pointer) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetMousePointer", {argNumber(pointer)});
    return static_cast<int>(0);
}

int WINAPI GswSetSymbolSize(double size) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetSymbolSize", {argNumber(size)});
    return static_cast<int>(0);
}

int WINAPI GswSetView3D(int flags, int rotation, int elevation, int perspective) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetView3D", {argNumber(flags), argNumber(rotation), argNumber(elevation), argNumber(perspective)});
    return static_cast<int>(0);
}

// Nothing is painted. The entry marks the place in Log where a redraw was asked for, so a test can
// see which settings came before it.
int WINAPI GswRedraw(int how) {
    RecordingEngine& r = *g_engine;
    r.Record("GswRedraw", {argNumber(how)});
    return static_cast<int>(0);
}

int WINAPI GswSelectFontByName(int family, const char* name) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSelectFontByName", {argNumber(family), argText(name)});
    return static_cast<int>(0);
}

// The font is not kept, so the default textWidth and the fixed text height give the same
// measurements after any size set here.
int WINAPI GswSelectFont(int family, int style, int size) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSelectFont", {argNumber(family), argNumber(style), argNumber(size)});
    return static_cast<int>(0);
}

double WINAPI GswGetTextWidth(int align, int flags, const char* text) {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetTextWidth", {argNumber(align), argNumber(flags), argText(text)});
    // The default textWidth counts 50 for each byte, so "Sales" gives 250. A test may put in its
    // own callable, but it must hold a target, since calling an empty std::function throws.
    return static_cast<double>(r.textWidth(text));
}

// The height is 100 for every text, so line breaks, flags and font make no difference to a layout
// computed from it.
double WINAPI GswGetTextHeight(int align, int flags, const char* text) {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetTextHeight", {argNumber(align), argNumber(flags), argText(text)});
    return static_cast<double>(100.0);
}

// The text goes into the log unescaped. A comma or quote inside it looks like any other, so
// compare the whole argument text rather than splitting it at commas.
int WINAPI GswDrawText(double x, double y, int align, int flags, int colour, const char* text) {
    RecordingEngine& r = *g_engine;
    r.Record("GswDrawText", {argNumber(x), argNumber(y), argNumber(align), argNumber(flags), argNumber(colour), argText(text)});
    return static_cast<int>(0);
}

// Together with GswGetAreaHeight this gives 4000 by 3000 by default. The fields are read at each
// call, so a test can resize the area between two calls.
double WINAPI GswGetAreaWidth() {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetAreaWidth", {});
    return static_cast<double>(r.areaWidth);
}

double WINAPI GswGetAreaHeight() {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetAreaHeight", {});
    return static_cast<double>(r.areaHeight);
}

// The system clipboard is left alone, so a test can only check the rectangle and format asked for.
int WINAPI GswCopyToClipboard(double x1, double y1, double x2, double y2, int format) {
    RecordingEngine& r = *g_engine;
    r.Record("GswCopyToClipboard", {argNumber(x1), argNumber(y1), argNumber(x2), argNumber(y2), argNumber(format)});
    return static_cast<int>(0);
}

// No file is created. The path is checked through the log, where it appears quoted as the last
// argument.
int WINAPI GswWriteFile(double x1, double y1, double x2, double y2, int format, int reserved, const char* path) {
    RecordingEngine& r = *g_engine;
    r.Record("GswWriteFile", {argNumber(x1), argNumber(y1), argNumber(x2), argNumber(y2), argNumber(format), argNumber(reserved), argText(path)});
    return static_cast<int>(0);
}

int WINAPI GswLoadBackdrop(double x1, double y1, double x2, double y2, int format, int mode, const char* path) {
    RecordingEngine& r = *g_engine;
    r.Record("GswLoadBackdrop", {argNumber(x1), argNumber(y1), argNumber(x2), argNumber(y2), argNumber(format), argNumber(mode), argText(path)});
    // The answer is 1 here, where GswWriteFile with its similar arguments answers 0. The path is
    // not opened, so the file need not exist.
    return static_cast<int>(1);
}

INT_PTR WINAPI GswReadPageValue(int which) {
    RecordingEngine& r = *g_engine;
    r.Record("GswReadPageValue", {argNumber(which)});
    // The answer is -1 for every value of which. The cast keeps the sign at pointer width, so a
    // comparison with -1 holds in 32-bit and 64-bit builds alike.
    return static_cast<INT_PTR>(-1);
}

// No printer is opened and no print state is kept. GswPrintPage and GswEndPrint are recorded even
// without this call, so a test has to check the print sequence through Log.
int WINAPI GswStartPrint(const char* device, const char* title, int flags) {
    RecordingEngine& r = *g_engine;
    r.Record("GswStartPrint", {argText(device), argText(title), argNumber(flags)});
    return static_cast<int>(0);
}

// Both print sizes are 0 in every unit, and so are the chart sizes below. A caller that divides by
// one of them has to cope with zero.
double WINAPI GswGetPrintWidth(int units) {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetPrintWidth", {argNumber(units)});
    return static_cast<double>(0);
}

double WINAPI GswGetPrintHeight(int units) {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetPrintHeight", {argNumber(units)});
    return static_cast<double>(0);
}

double WINAPI GswGetChartWidth(int page, int units) {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetChartWidth", {argNumber(page), argNumber(units)});
    return static_cast<double>(0);
}

double WINAPI GswGetChartHeight(int page, int units) {
    RecordingEngine& r = *g_engine;
    r.Record("GswGetChartHeight", {argNumber(page), argNumber(units)});
    return static_cast<double>(0);
}

// The order is top, left, bottom, right, so the vertical edge comes first, unlike the x1, y1, x2,
// y2 of GswWriteFile. Keep this in mind when reading the log.
int WINAPI GswSetPrintArea(double top, double left, double bottom, double right, int units, int fit) {
    RecordingEngine& r = *g_engine;
    r.Record("GswSetPrintArea", {argNumber(top), argNumber(left), argNumber(bottom), argNumber(right), argNumber(units), argNumber(fit)});
    return static_cast<int>(0);
}

// Copies are not played out: three copies give one entry with 3 in second place.
int WINAPI GswPrintPage(int page, int copies, int style) {
    RecordingEngine& r = *g_engine;
    r.Record("GswPrintPage", {argNumber(page), argNumber(copies), argNumber(style)});
    return static_cast<int>(0);
}

int WINAPI GswEndPrint() {
    RecordingEngine& r = *g_engine;
    r.Record("GswEndPrint", {});
    return static_cast<int>(0);
}

// Does not clear calls_, so entries from an earlier chart stay in front of this one until the test
// calls Clear.
int WINAPI GagBeginChart() {
    RecordingEngine& r = *g_engine;
    r.Record("GagBeginChart", {});
    return static_cast<int>(0);
}

int WINAPI GagEndChart() {
    RecordingEngine& r = *g_engine;
    r.Record("GagEndChart", {});
    return static_cast<int>(0);
}

int WINAPI GagSet3DMode(int mode) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSet3DMode", {argNumber(mode)});
    return static_cast<int>(0);
}

// Takes the same four arguments as GswSetView3D, so only the recorded name tells the two apart in
// the log.
int WINAPI GagSetView3D(int flags, int rotation, int elevation, int perspective) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetView3D", {argNumber(flags), argNumber(rotation), argNumber(elevation), argNumber(perspective)});
    return static_cast<int>(0);
}

// The text is copied into the log at once, so the caller may reuse its buffer as soon as the call
// returns.
int WINAPI GagSetMainTitle(const char* text) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetMainTitle", {argText(text)});
    return static_cast<int>(0);
}

int WINAPI GagSetBottomTitle(const char* text) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetBottomTitle", {argText(text)});
    return static_cast<int>(0);
}

int WINAPI GagSetLeftTitle(const char* text) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetLeftTitle", {argText(text)});
    return static_cast<int>(0);
}

int WINAPI GagSetRightTitle(const char* text) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetRightTitle", {argText(text)});
    return static_cast<int>(0);
}

int WINAPI GagSetGrid(int axis, int lineStyle, int colour) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetGrid", {argNumber(axis), argNumber(lineStyle), argNumber(colour)});
    return static_cast<int>(0);
}

// The maximum comes before the minimum, here and in the other three axis functions: a range from 0
// to 100 ends the entry with "100, 0".
int WINAPI GagSetXAxis(int flags, int ticks, int every, double max, double min) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetXAxis", {argNumber(flags), argNumber(ticks), argNumber(every), argNumber(max), argNumber(min)});
    return static_cast<int>(0);
}

int WINAPI GagSetYAxis(int flags, int ticks, int every, double max, double min) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetYAxis", {argNumber(flags), argNumber(ticks), argNumber(every), argNumber(max), argNumber(min)});
    return static_cast<int>(0);
}

int WINAPI GagSetY2Axis(int flags, int ticks, int every, double max, double min) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetY2Axis", {argNumber(flags), argNumber(ticks), argNumber(every), argNumber(max), argNumber(min)});
    return static_cast<int>(0);
}

int WINAPI GagSetZAxis(int flags, int ticks, int every, double max, double min) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetZAxis", {argNumber(flags), argNumber(ticks), argNumber(every), argNumber(max), argNumber(min)});
    return static_cast<int>(0);
}

int WINAPI GagSetFont(int target, int family, int style, int size) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetFont", {argNumber(target), argNumber(family), argNumber(style), argNumber(size)});
    return static_cast<int>(0);
}

int WINAPI GagSetForeground(int target, int colour) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetForeground", {argNumber(target), argNumber(colour)});
    return static_cast<int>(0);
}

int WINAPI GagSetGraphArea(int style, int colour) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetGraphArea", {argNumber(style), argNumber(colour)});
    return static_cast<int>(0);
}

int WINAPI GagSetTitleArea(int codeAndStyle, int colour) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetTitleArea", {argNumber(codeAndStyle), argNumber(colour)});
    return static_cast<int>(0);
}

// The vertical position comes before the horizontal one, and the log keeps that order.
int WINAPI GagSetLegend(int vertical, int horizontal, int size, int colour, int style) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetLegend", {argNumber(vertical), argNumber(horizontal), argNumber(size), argNumber(colour), argNumber(style)});
    return static_cast<int>(0);
}

int WINAPI GagSetCage(int style, int wallColour, int edgeColour) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetCage", {argNumber(style), argNumber(wallColour), argNumber(edgeColour)});
    return static_cast<int>(0);
}

int WINAPI GagSetTrue3DGaps(int flags, int depth, int xGap, int zGap) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetTrue3DGaps", {argNumber(flags), argNumber(depth), argNumber(xGap), argNumber(zGap)});
    return static_cast<int>(0);
}

int WINAPI GagSetSurfaceColors(int minColour, int maxColour, int wallColour) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetSurfaceColors", {argNumber(minColour), argNumber(maxColour), argNumber(wallColour)});
    return static_cast<int>(0);
}

int WINAPI GagSetErrorBars(int axis, int style, int reserved, int source, double value) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetErrorBars", {argNumber(axis), argNumber(style), argNumber(reserved), argNumber(source), argNumber(value)});
    return static_cast<int>(0);
}

int WINAPI GagSetCurveFit(int type, int order, int steps) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetCurveFit", {argNumber(type), argNumber(order), argNumber(steps)});
    return static_cast<int>(0);
}

// Flags are logged as one decimal number: 0x10 and 0x04 together appear as 20.
int WINAPI GagSetGraph(int code, int flags, int lineStats) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetGraph", {argNumber(code), argNumber(flags), argNumber(lineStats)});
    return static_cast<int>(0);
}

// The sizes are not kept for later. GagSetValues uses its own points and sets, so a mismatch
// between the two calls is visible only by comparing their entries.
int WINAPI GagSetDataSize(int points, int sets, double max, double min, int flags) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetDataSize", {argNumber(points), argNumber(sets), argNumber(max), argNumber(min), argNumber(flags)});
    return static_cast<int>(0);
}

double WINAPI GagGetResult(int which) {
    RecordingEngine& r = *g_engine;
    r.Record("GagGetResult", {argNumber(which)});
    // Every index gets its own answer, such as 1.5 for 1 and 3 for 2, so a test can tell from the
    // value which result the caller asked for.
    return static_cast<double>(which * 1.5);
}

int WINAPI GagSetValues(int points, int sets, const void* block) {
    RecordingEngine& r = *g_engine;
    // The block must hold points times sets doubles, since that many are read. Two points in two
    // sets holding 1 to 4 give "2, 2, [1 2 3 4]"; the numbers inside the brackets are parted by
    // spaces, the arguments by commas.
    r.Record("GagSetValues", {argNumber(points), argNumber(sets), argDoubles(block, points * sets)});
    return static_cast<int>(0);
}

// The block is read as 32-bit integers, as are those of the colours, patterns and symbols below.
// Choosing argDoubles here would read twice as many bytes and print other numbers.
int WINAPI GagSetExtraData(int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetExtraData", {argNumber(count), argInts(block, count)});
    return static_cast<int>(0);
}

int WINAPI GagSetColors(int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetColors", {argNumber(count), argInts(block, count)});
    return static_cast<int>(0);
}

// A null block is logged as "none" whatever the count, while a count of 0 with a real block gives
// "[]", so a test can tell the two apart.
int WINAPI GagSetPatterns(int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetPatterns", {argNumber(count), argInts(block, count)});
    return static_cast<int>(0);
}

int WINAPI GagSetSymbols(int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetSymbols", {argNumber(count), argInts(block, count)});
    return static_cast<int>(0);
}

// Positions are doubles, here and in GagSetZPositions, unlike the integer blocks above.
int WINAPI GagSetXPositions(int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetXPositions", {argNumber(count), argDoubles(block, count)});
    return static_cast<int>(0);
}

int WINAPI GagSetZPositions(int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetZPositions", {argNumber(count), argDoubles(block, count)});
    return static_cast<int>(0);
}

// The block is an array of text pointers, not one run of characters. A null element is allowed and
// is logged as null, so three labels with the middle one absent read ["Jan" null "Mar"].
int WINAPI GagSetPointLabels(int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetPointLabels", {argNumber(count), argTexts(block, count)});
    return static_cast<int>(0);
}

int WINAPI GagSetLegendText(int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetLegendText", {argNumber(count), argTexts(block, count)});
    return static_cast<int>(0);
}

// The axis is only logged; count alone decides how many text pointers are read.
int WINAPI GagSetAxisLabelText(int axis, int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetAxisLabelText", {argNumber(axis), argNumber(count), argTexts(block, count)});
    return static_cast<int>(0);
}

int WINAPI GagSetZLabelText(int axis, int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetZLabelText", {argNumber(axis), argNumber(count), argTexts(block, count)});
    return static_cast<int>(0);
}

// The mode comes before the count, so the second argument is the one that must match the length of
// the block.
int WINAPI GagSetDataLabels(int mode, int count, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetDataLabels", {argNumber(mode), argNumber(count), argTexts(block, count)});
    return static_cast<int>(0);
}

// Here count is the number per set: three with two sets means six doubles are read.
// GagSetErrorBarXPositions reads its block the same way.
int WINAPI GagSetErrorBarData(int count, int sets, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetErrorBarData", {argNumber(count), argNumber(sets), argDoubles(block, count * sets)});
    return static_cast<int>(0);
}

int WINAPI GagSetErrorBarXPositions(int count, int sets, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagSetErrorBarXPositions", {argNumber(count), argNumber(sets), argDoubles(block, count * sets)});
    return static_cast<int>(0);
}

// Reads one double for each set, starting at the front of the block. The first argument is not an
// offset into it: first 10 with two sets holding 5 and 6 gives "10, 2, [5 6]".
int WINAPI GagRefreshData(int first, int sets, const void* block) {
    RecordingEngine& r = *g_engine;
    r.Record("GagRefreshData", {argNumber(first), argNumber(sets), argDoubles(block, sets)});
    return static_cast<int>(0);
}

}  // namespace recorded

RecordingEngine::RecordingEngine() {
    // The table starts zeroed, so a function left out of this list would stay a null pointer and
    // crash the caller. A function added to the engine needs both a recorder above and a line
    // here.
    table.GswOpenSession = &recorded::GswOpenSession;
    table.GswCloseSession = &recorded::GswCloseSession;
    table.GswGetVersion = &recorded::GswGetVersion;
    table.GswQueryWindowScale = &recorded::GswQueryWindowScale;
    table.GswAdjustWindowScale = &recorded::GswAdjustWindowScale;
    table.GswCreatePage = &recorded::GswCreatePage;
    table.GswSetPageWindow = &recorded::GswSetPageWindow;
    table.GswDestroyPage = &recorded::GswDestroyPage;
    table.GswSelectPage = &recorded::GswSelectPage;
    table.GswPreparePage = &recorded::GswPreparePage;
    table.GswSelectPalette = &recorded::GswSelectPalette;
    table.GswSetPaletteEntry = &recorded::GswSetPaletteEntry;
    table.GswSetBackground = &recorded::GswSetBackground;
    table.GswSetOption = &recorded::GswSetOption;
    table.GswSetDrawing = &recorded::GswSetDrawing;
    table.GswSetHotSpots = &recorded::GswSetHotSpots;
    table.GswSetNotifyWindow = &recorded::GswSetNotifyWindow;
    table.GswSetMousePointer = &recorded::GswSetMousePointer;
    table.GswSetSymbolSize = &recorded::GswSetSymbolSize;
    table.GswSetView3D = &recorded::GswSetView3D;
    table.GswRedraw = &recorded::GswRedraw;
    table.GswSelectFontByName = &recorded::GswSelectFontByName;
    table.GswSelectFont = &recorded::GswSelectFont;
    table.GswGetTextWidth = &recorded::GswGetTextWidth;
    table.GswGetTextHeight = &recorded::GswGetTextHeight;
    table.GswDrawText = &recorded::GswDrawText;
    table.GswGetAreaWidth = &recorded::GswGetAreaWidth;
    table.GswGetAreaHeight = &recorded::GswGetAreaHeight;
    table.GswCopyToClipboard = &recorded::GswCopyToClipboard;
    table.GswWriteFile = &recorded::GswWriteFile;
    table.GswLoadBackdrop = &recorded::GswLoadBackdrop;
    table.GswReadPageValue = &recorded::GswReadPageValue;
    table.GswStartPrint = &recorded::GswStartPrint;
    table.GswGetPrintWidth = &recorded::GswGetPrintWidth;
    table.GswGetPrintHeight = &recorded::GswGetPrintHeight;
    table.GswGetChartWidth = &recorded::GswGetChartWidth;
    table.GswGetChartHeight = &recorded::GswGetChartHeight;
    table.GswSetPrintArea = &recorded::GswSetPrintArea;
    table.GswPrintPage = &recorded::GswPrintPage;
    table.GswEndPrint = &recorded::GswEndPrint;
    table.GagBeginChart = &recorded::GagBeginChart;
    table.GagEndChart = &recorded::GagEndChart;
    table.GagSet3DMode = &recorded::GagSet3DMode;
    table.GagSetView3D = &recorded::GagSetView3D;
    table.GagSetMainTitle = &recorded::GagSetMainTitle;
    table.GagSetBottomTitle = &recorded::GagSetBottomTitle;
    table.GagSetLeftTitle = &recorded::GagSetLeftTitle;
    table.GagSetRightTitle = &recorded::GagSetRightTitle;
    table.GagSetGrid = &recorded::GagSetGrid;
    // The four axis functions share one signature, so a mix-up between these lines would still
    // compile and show only as a wrong name in the log.
    table.GagSetXAxis = &recorded::GagSetXAxis;
    table.GagSetYAxis = &recorded::GagSetYAxis;
    table.GagSetY2Axis = &recorded::GagSetY2Axis;
    table.GagSetZAxis = &recorded::GagSetZAxis;
    table.GagSetFont = &recorded::GagSetFont;
    table.GagSetForeground = &recorded::GagSetForeground;
    table.GagSetGraphArea = &recorded::GagSetGraphArea;
    table.GagSetTitleArea = &recorded::GagSetTitleArea;
    table.GagSetLegend = &recorded::GagSetLegend;
    table.GagSetCage = &recorded::GagSetCage;
    table.GagSetTrue3DGaps = &recorded::GagSetTrue3DGaps;
    table.GagSetSurfaceColors = &recorded::GagSetSurfaceColors;
    table.GagSetErrorBars = &recorded::GagSetErrorBars;
    table.GagSetCurveFit = &recorded::GagSetCurveFit;
    table.GagSetGraph = &recorded::GagSetGraph;
    table.GagSetDataSize = &recorded::GagSetDataSize;
    table.GagGetResult = &recorded::GagGetResult;
    table.GagSetValues = &recorded::GagSetValues;
    table.GagSetExtraData = &recorded::GagSetExtraData;
    table.GagSetColors = &recorded::GagSetColors;
    table.GagSetPatterns = &recorded::GagSetPatterns;
    table.GagSetSymbols = &recorded::GagSetSymbols;
    table.GagSetXPositions = &recorded::GagSetXPositions;
    table.GagSetZPositions = &recorded::GagSetZPositions;
    table.GagSetPointLabels = &recorded::GagSetPointLabels;
    table.GagSetLegendText = &recorded::GagSetLegendText;
    table.GagSetAxisLabelText = &recorded::GagSetAxisLabelText;
    table.GagSetZLabelText = &recorded::GagSetZLabelText;
    table.GagSetDataLabels = &recorded::GagSetDataLabels;
    table.GagSetErrorBarData = &recorded::GagSetErrorBarData;
    table.GagSetErrorBarXPositions = &recorded::GagSetErrorBarXPositions;
    table.GagRefreshData = &recorded::GagRefreshData;
    // The table is complete before its address is handed over. That address points into this
    // object, so the recorder must stay in place while installed, which is one reason it cannot be
    // copied. The returned table is kept for the destructor.
    previous_ = SetChartEngine(&table);
    // The recorders can work only from here on, so nothing may call through the table before this
    // line.
    g_engine = this;
}

RecordingEngine::~RecordingEngine() {
    // The earlier table goes back first, so the chart no longer has this one when g_engine turns
    // null and the table dies with the object. Recorders must end before anything else replaces
    // the engine, or this line would undo that replacement.
    SetChartEngine(previous_);
    g_engine = nullptr;
}
