// The messages and operations that later parts of the engine bring.
#include "grepending.h"

#include <algorithm>
#include <iterator>

#include "grectx.h"
#include "gregraph.h"
#include "grepages.h"
#include "greproto.h"
#include "grerec.h"
#include "grextab.h"

namespace {

// Sorted by number within each group; GreIsPendingMessage does not rely on the order.
constexpr UINT kPending[] = {
    // run and output
    WM_GRE_PRINT, WM_GRE_SAVE_OUTPUT, WM_GRE_COPY_OUTPUT,
    WM_GRE_RENDER_FORMAT, WM_GRE_RENDER_ALL_FORMATS,
};

}  // namespace


bool GreIsPendingMessage(UINT message) {
    return std::find(std::begin(kPending), std::end(kPending), message) != std::end(kPending);
}

LRESULT GrePending(GreEngineContext*, UINT, WPARAM, LPARAM) { return 0; }
LRESULT GreOutputMessage(GreEngineContext*, UINT, WPARAM, LPARAM) { return 0; }

// Output -------------------------------------------------------------------------------

int GreOutputMode(const GreEngineContext*) { return 0; }
int GreOutputTextRun(GreEngineContext*, const GreOutputText*) { return 0; }
int GreOutputPicture(GreEngineContext*, uint32_t, const RECT*, const RECT*, uint16_t) { return 0; }
int GreOutputFrame(GreEngineContext*, const RECT*, const RECT*, uint16_t) { return 0; }
