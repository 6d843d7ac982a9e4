// Format Graph (GREDLGEG): a graph's place, size and border style in its block, with a
// drawn sample. The graph is read and written through the graph info messages only.
#include <cstring>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

constexpr char kProperty[] = "DlgFormatGraphData";

// The units of the open graph dialog (one at a time).
int32_t g_metric = 0;

constexpr GreDlgPlaceEdits kPlace = {IDC_BX_LEFT, IDC_BX_TOP, IDC_BX_WIDTH, IDC_BX_HEIGHT};

struct GraphDialog {
    HWND engine;
    uint32_t report;
    uint32_t graph;
    const char* helpPath;
};

// Clears the record before asking, so that a refused request leaves zeros and not stray values in
// it. The result tells whether the engine answered with something other than 0.
bool read(const GraphDialog* d, GreGraphInfoOut* info) {
    *info = GreGraphInfoOut{};
    return GreDlgSendBlock(d->engine, WM_GRE_GRAPH_GET_INFO, d->graph, reinterpret_cast<uintptr_t>(info)) != 0;
}

// Only the border goes into the sample; the picture fields stay zero.
void makeSample(HWND dialog, const GreGraphInfoOut& info) {
    CtlPictureCreate create{};
    create.frameKind = info.borderStyle;
    create.style = info.borderOption;
    std::memcpy(&create.colors, info.borderSetting, sizeof create.colors);
    GreDlgMakeSample(dialog, IDC_BX_FRAME, IDC_BX_SAMPLE, create);
}

GraphDialog* graphOf(void* record) { return static_cast<GraphDialog*>(record); }

// Shows the graph as the engine has it now. The last argument is ignored because there is no
// picture file whose failure would have to be told later.
void fill(HWND dialog, void* record, bool) {
    GreGraphInfoOut info;
    read(graphOf(record), &info);
    makeSample(dialog, info);
    GreDlgShowPlace(dialog, kPlace, {info.left, info.top, info.width, info.height}, g_metric != 0);
    GreDlgShowItemBorder(dialog, IDC_BX_BORDER, info.borderStyle);
    GreDlgFocus(dialog, IDOK);
}

// Runs on a fresh copy with only the border replaced, so the sample follows the choice while the
// graph in the engine keeps its old border until apply.
void showBorder(HWND dialog, void* record) {
    GreGraphInfoOut info;
    read(graphOf(record), &info);
    // The same value apply writes, so the sample is drawn with the option the graph will get.
    info.borderOption = 1;
    info.borderStyle = GreDlgChosenItemBorder(dialog, IDC_BX_BORDER);
    makeSample(dialog, info);
}

// Checks the typed place first, then reads the graph again; if either step fails, nothing has been
// sent.
bool apply(HWND dialog, void* record) {
    const GraphDialog* d = graphOf(record);
    GreDlgPlace place{};
    if (!GreDlgReadPlace(dialog, kPlace, g_metric != 0, &place)) return false;
    GreGraphInfoOut now;
    if (!read(d, &now)) return false;
    GreGraphInfo item{};
    // The record to send starts from zero, so what the dialog does not edit, the block and the
    // border setting, has to be carried over from the graph just read.
    item.block = now.block;
    item.left = place.left;
    item.top = place.top;
    item.width = place.width;
    item.height = place.height;
    item.borderStyle = GreDlgChosenItemBorder(dialog, IDC_BX_BORDER);
    item.borderOption = 1;
    std::memcpy(item.borderSetting, now.borderSetting, sizeof item.borderSetting);
    GreDlgSendBlock(d->engine, WM_GRE_GRAPH_SET_INFO, d->graph, reinterpret_cast<uintptr_t>(&item));
    return true;
}

// The null at the end means this kind handles no extra messages.
constexpr GreSampledItemKind kGraph = {kProperty, fill, showBorder, apply, nullptr};

// A dialog procedure has no parameter for the item kind, so this one binds the shared procedure to
// kGraph.
INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return GreSampledItemProcedure(kGraph, dialog, message, wParam, lParam);
}

}  // namespace

int GreFormatGraphDialog(HWND owner, HWND engine, uint32_t report, uint32_t graph, const char* helpPath, int32_t units) {
    // Any units value other than 0 is stored as 1.
    g_metric = units != 0;
    GreDialogRecord<GraphDialog> d;
    if (!d) return 0;
    d->engine = engine;
    d->report = report;
    d->graph = graph;
    d->helpPath = helpPath;
    GreGraphInfoOut info;
    if (!read(d.get(), &info)) return 0;  // no such graph
    return GreRunDialog(GreContextOf(engine), "GREDLGEG", owner, procedure, d.get());
}

LRESULT GreOnGraphDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreFormatGraphDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report, static_cast<uint32_t>(lParam),
                                ctx->pathText, ctx->metric);
}
