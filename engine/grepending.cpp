// The messages and operations that later parts of the engine bring.
#include "grepending.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "grectx.h"
#include "gregraph.h"
#include "greproto.h"
#include "grerec.h"
#include "grestrings.h"
#include "grextab.h"
#include "spm.h"

namespace {

// Sorted by number within each group; GreIsPendingMessage does not rely on the order.
constexpr UINT kPending[] = {
    // picture dialog
    WM_GRE_PICTURE_DIALOG,
    // graph dialog
    WM_GRE_GRAPH_DIALOG,
    // line dialog
    WM_GRE_LINE_DIALOG,
    // save pages dialog
    WM_GRE_SAVE_OUTPUT_DIALOG,
    // tab settings dialog
    WM_GRE_TABS_DIALOG,
    // inputs and variables dialogs
    WM_GRE_INPUTS_DIALOG, WM_GRE_VARIABLES_DIALOG,
    // box dialog
    WM_GRE_BOX_DIALOG,
    // colour dialogs
    WM_GRE_EDIT_COLORS,
    // pages
    WM_GRE_GOTO_PAGE, WM_GRE_DISCARD_CACHED_PAGES,
    // report devices
    WM_GRE_SET_DEFAULT_FONT,
    // drawing
    WM_GRE_GET_TEXT_CHAR_POSITIONS,
    // printers
    WM_GRE_PRINT_DIALOG, WM_GRE_PRINTER_SETUP_DIALOG, WM_GRE_CHECK_PRINTER, WM_GRE_SET_PRINTER,
    // run and output
    WM_GRE_PAGE_PLAY, WM_GRE_RUN_FILL_FIRST_PAGE, WM_GRE_RUN_FILL_NEXT_PAGE, WM_GRE_PRINT, WM_GRE_SET_PAGE_RANGE,
    WM_GRE_RUN_GET_PAGE_COUNT, WM_GRE_SAVE_OUTPUT, WM_GRE_COPY_OUTPUT,
    WM_GRE_RENDER_FORMAT, WM_GRE_RENDER_ALL_FORMATS,
};

}  // namespace


bool GreIsPendingMessage(UINT message) {
    return std::find(std::begin(kPending), std::end(kPending), message) != std::end(kPending);
}

LRESULT GrePending(GreEngineContext*, UINT, WPARAM, LPARAM) { return 0; }
LRESULT GreOutputMessage(GreEngineContext*, UINT, WPARAM, LPARAM) { return 0; }

// Devices and fonts -----------------------------------------------------------------

void GreOnWinIniChange(GreEngineContext*, const char*) {}

int GreSetDefaultFont(GreEngineContext* ctx) {
    std::memset(&ctx->defaultFont, 0, sizeof ctx->defaultFont);
    LoadStringA(ctx->resourceInstance, IDS_DEFAULT_FONT_FACE, ctx->defaultFont.lfFaceName, 32);
    char height[5] = {};
    LoadStringA(ctx->resourceInstance, IDS_DEFAULT_FONT_HEIGHT, height, sizeof height);
    ctx->defaultFont.lfHeight = std::atoi(height) * 100;
    return 1;
}

int GreSelectPrinter(GreEngineContext*, const char*, const char*, const char*) { return 0; }
int GreCheckPrinter(GreEngineContext*, HDC) { return 0; }

// The screen as the report's device, so that the layout measures with real fonts
// until the report devices bind printers.
int GreSelectDisplayDevice(GreEngineContext* ctx) {
    const uint32_t device = SpmAddDevice("", "DISPLAY", "");
    if (!device) return 0;
    if (ctx->device) SpmReleaseDevice(ctx->device);
    ctx->device = device;
    return GreUpdateDefaultLineHeight(ctx);
}

int GreUpdateDefaultLineHeight(GreEngineContext* ctx) {
    ctx->defaultLineHeight = 0;
    if (ctx->device) {
        SpmGetFaceInfo(ctx->device, ctx->defaultFont.lfFaceName, &ctx->defaultFont.lfPitchAndFamily,
                       &ctx->defaultFont.lfCharSet);
        if (const uint32_t font = SpmAddFont(&ctx->defaultFont)) {
            if (const uint32_t realized = SpmRealizeFont(ctx->device, font)) {
                ctx->defaultLineHeight = SpmGetFontLineHeight(realized);
                SpmReleaseRealizedFont(realized);
            }
            SpmReleaseFont(font);
        }
    }
    if (ctx->defaultLineHeight <= 0) ctx->defaultLineHeight = 164;  // the height when no font gives one
    return 1;
}

int GreGetPrinterPaper(GreEngineContext*, SIZE* size, int* landscape, uint16_t* paperCode) {
    if (size) *size = SIZE{8500, 11000};
    if (landscape) *landscape = 0;
    if (paperCode) *paperCode = 0;
    return 0;
}

int GreFieldsReleaseFonts(GreEngineContext*) { return 1; }

// Fonts of the run ---------------------------------------------------------------------

int GreFieldsRealizeFonts(GreEngineContext*) { return 1; }
int GreFieldsRealizeScaledFonts(GreEngineContext*) { return 1; }
int GreFieldsReleaseScaledFonts(GreEngineContext*) { return 1; }

// Output -------------------------------------------------------------------------------

int GreOutputMode(const GreEngineContext*) { return 0; }
