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

struct GraphDialog {
    HWND engine;
    uint32_t report;
    uint32_t graph;
    const char* helpPath;
};

bool read(const GraphDialog* d, GreGraphInfoOut* info) {
    *info = GreGraphInfoOut{};
    return GreDlgSendBlock(d->engine, WM_GRE_GRAPH_GET_INFO, d->graph, reinterpret_cast<uintptr_t>(info)) != 0;
}

void makeSample(HWND dialog, const GreGraphInfoOut& info) {
    CtlPictureCreate create{};
    create.frameKind = info.borderStyle;
    create.style = info.borderOption;
    std::memcpy(&create.colors, info.borderSetting, sizeof create.colors);
    GreDlgMakeSample(dialog, IDC_BX_FRAME, IDC_BX_SAMPLE, create);
}

uint16_t chosenBorder(HWND dialog) {
    const LRESULT at = SendDlgItemMessageA(dialog, IDC_BX_BORDER, LB_GETCURSEL, 0, 0);
    return at >= 0 && at <= 2 ? static_cast<uint16_t>(at) : 0;
}

void fill(HWND dialog, const GraphDialog* d) {
    GreGraphInfoOut info;
    read(d, &info);
    makeSample(dialog, info);
    const bool metric = g_metric != 0;
    GreDlgSetLength(dialog, IDC_BX_LEFT, info.left, metric);
    GreDlgSetLength(dialog, IDC_BX_TOP, info.top, metric);
    GreDlgSetLength(dialog, IDC_BX_WIDTH, info.width, metric);
    GreDlgSetLength(dialog, IDC_BX_HEIGHT, info.height, metric);
    SendDlgItemMessageA(dialog, IDC_BX_BORDER, LB_SETCURSEL, info.borderStyle <= 2 ? info.borderStyle : 0, 0);
    GreDlgFocus(dialog, IDOK);
}

bool apply(HWND dialog, const GraphDialog* d) {
    const bool metric = g_metric != 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (!GreDlgReadLength(dialog, IDC_BX_LEFT, metric, &left) || !GreDlgReadLength(dialog, IDC_BX_TOP, metric, &top) ||
        !GreDlgReadSize(dialog, IDC_BX_WIDTH, metric, &width) || !GreDlgReadSize(dialog, IDC_BX_HEIGHT, metric, &height))
        return false;
    GreGraphInfoOut now;
    if (!read(d, &now)) return false;
    GreGraphInfo record{};
    record.block = now.block;
    record.left = left;
    record.top = top;
    record.width = width;
    record.height = height;
    record.borderStyle = chosenBorder(dialog);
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
        if (!d) return FALSE;
        GreDlgFillItemBorders(GetDlgItem(dialog, IDC_BX_BORDER));
        fill(dialog, d);
        ToolsInitDialog(dialog);
        return FALSE;
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_BX_UPDATE: {
            // The sample with the chosen border; the graph itself is not changed.
            GreGraphInfoOut info;
            read(d, &info);
            info.borderOption = 1;
            info.borderStyle = chosenBorder(dialog);
            makeSample(dialog, info);
            return TRUE;
        }
        case IDC_RESET:
            fill(dialog, d);
            return TRUE;
        case IDOK:
            if (apply(dialog, d)) EndDialog(dialog, 1);
            return TRUE;
        default:
            break;
        }
        break;
    case WM_DESTROY:
        GreDlgDropSample(dialog, IDC_BX_SAMPLE);
        break;
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_BOX);
}

}  // namespace

int GreFormatGraphDialog(HWND owner, HWND engine, uint32_t report, uint32_t graph, const char* helpPath, int32_t units) {
    g_metric = units != 0;
    GreDialogRecord<GraphDialog> d;
    if (!d) return 0;
    d->engine = engine;
    d->report = report;
    d->graph = graph;
    d->helpPath = helpPath;
    GreGraphInfoOut info;
    if (!read(d.get(), &info)) return 0;  // no such graph
    return static_cast<int>(GreRunDialog(GreContextOf(engine), "GREDLGEG", owner, procedure, d.get()));
}

LRESULT GreOnGraphDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreFormatGraphDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report, static_cast<uint32_t>(lParam),
                                ctx->pathText, ctx->metric);
}
