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

// Runs a modal dialog that edits one graph through messages to the engine window. The entry
// function fills a record with the window and the graph's handle, checks that the graph answers,
// and starts the dialog; WM_INITDIALOG attaches the record to the window under this property name,
// and later messages fetch it from there. Reset reads the graph again into the controls, Update
// redraws only the sample, and OK writes the controls back to the graph.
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

// Clears the result before asking, so that a caller that does not test the answer works with an
// empty record and not with leftovers.
bool read(const GraphDialog* d, GreGraphInfoOut* info) {
    *info = GreGraphInfoOut{};
    return GreDlgSendBlock(d->engine, WM_GRE_GRAPH_GET_INFO, d->graph, reinterpret_cast<uintptr_t>(info)) != 0;
}

void makeSample(HWND dialog, const GreGraphInfoOut& info) {
    CtlPictureCreate create{};
    create.frameKind = info.borderStyle;
    create.style = info.borderOption;
    // Copies as many bytes as the sample's colors take, so borderSetting must be at least that
    // long and laid out alike.
    std::memcpy(&create.colors, info.borderSetting, sizeof create.colors);
    GreDlgMakeSample(dialog, IDC_BX_FRAME, IDC_BX_SAMPLE, create);
}

void fill(HWND dialog, const GraphDialog* d) {
    GreGraphInfoOut info;
    read(d, &info);
    makeSample(dialog, info);
    GreDlgShowPlace(dialog, kPlace, {info.left, info.top, info.width, info.height}, g_metric != 0);
    GreDlgShowItemBorder(dialog, IDC_BX_BORDER, info.borderStyle);
    GreDlgFocus(dialog, IDOK);
}

// Answers false, with nothing sent, when the place cannot be read from the edits or the graph no
// longer answers.
bool apply(HWND dialog, const GraphDialog* d) {
    GreDlgPlace place{};
    if (!GreDlgReadPlace(dialog, kPlace, g_metric != 0, &place)) return false;
    GreGraphInfoOut now;
    // The graph is read afresh because the record sent below also carries its block and border
    // setting, which this dialog does not edit; left out, they would go back as zeros.
    if (!read(d, &now)) return false;
    GreGraphInfo record{};
    record.block = now.block;
    record.left = place.left;
    record.top = place.top;
    record.width = place.width;
    record.height = place.height;
    record.borderStyle = GreDlgChosenItemBorder(dialog, IDC_BX_BORDER);
    record.borderOption = 1;
    std::memcpy(record.borderSetting, now.borderSetting, sizeof record.borderSetting);
    GreDlgSendBlock(d->engine, WM_GRE_GRAPH_SET_INFO, d->graph, reinterpret_cast<uintptr_t>(&record));
    return true;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<GraphDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG:
        d = GreDlgAttachRecord<GraphDialog>(dialog, kProperty, lParam);
        // Without a record the controls stay unfilled; the other branches that need the record
        // depend on it being attached here.
        if (!d) return FALSE;
        GreDlgFillItemBorders(GetDlgItem(dialog, IDC_BX_BORDER));
        fill(dialog, d);
        ToolsInitDialog(dialog);
        // FALSE tells Windows to leave the focus where fill has put it, on OK; TRUE would move it
        // to the default control.
        return FALSE;
    case WM_COMMAND:
        // Commands can arrive before the record is attached, for example while the controls are
        // being created; they go to the common handling.
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_BX_UPDATE: {
            // The sample with the chosen border; the graph itself is not changed.
            GreGraphInfoOut info;
            // Border settings come from the graph, and just the option and style are replaced for
            // the sample.
            read(d, &info);
            info.borderOption = 1;
            info.borderStyle = GreDlgChosenItemBorder(dialog, IDC_BX_BORDER);
            makeSample(dialog, info);
            return TRUE;
        }
        case IDC_RESET:
            fill(dialog, d);
            return TRUE;
        case IDOK:
            // apply runs first, and its result tells GreDlgOk whether the values were taken.
            return GreDlgOk(dialog, apply(dialog, d));
        default:
            break;
        }
        break;
    case WM_DESTROY:
        // The sample is dropped before the common handling below sees the same WM_DESTROY.
        GreDlgDropSample(dialog, IDC_BX_SAMPLE);
        break;
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_BOX);
}

}  // namespace

int GreFormatGraphDialog(HWND owner, HWND engine, uint32_t report, uint32_t graph, const char* helpPath, int32_t units) {
    // Reduces the units to 0 or 1, so 2 also means metric. It is set before the dialog runs,
    // because filling and reading the edits depend on it.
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
