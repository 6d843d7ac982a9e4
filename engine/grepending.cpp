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
};

}  // namespace


bool GreIsPendingMessage(UINT message) {
    return std::find(std::begin(kPending), std::end(kPending), message) != std::end(kPending);
}

LRESULT GrePending(GreEngineContext*, UINT, WPARAM, LPARAM) { return 0; }
