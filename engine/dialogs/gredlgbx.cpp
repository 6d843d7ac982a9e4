// Format Box (GREDLGBX): a box's place, size and border style, with a drawn sample.
// Nothing is kept but the handles: the box is read from the engine whenever needed.
#include <cstring>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "grestrings.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

constexpr char kProperty[] = "DlgFormatBoxData";
// A picture of the first sample that cannot be used is told once the dialog is made,
// not while it is being made.
constexpr UINT kTellPicture = WM_APP + 1;

// The units of the open box dialog (one at a time).
int32_t g_metric = 0;

constexpr GreDlgPlaceEdits kPlace = {IDC_BX_LEFT, IDC_BX_TOP, IDC_BX_WIDTH, IDC_BX_HEIGHT};

struct BoxDialog {
    HWND engine;
    uint32_t report;
    uint32_t box;
    uint32_t unused;
};

bool read(const BoxDialog* d, GreItemInfo* info) {
    *info = GreItemInfo{};
    return GreDlgSendBlock(d->engine, WM_GRE_BOX_GET_INFO, d->box, reinterpret_cast<uintptr_t>(info)) != 0;
}

bool pictureFile(const GreItemInfo& info) { return info.sourceKind == GRE_SOURCE_FILE && info.fileName[0]; }

// A sample of the box as the record describes it; a picture file that does not load is
// told (now or, while the dialog is being made, once it is), and the sample is drawn
// without it.
void makeSample(HWND dialog, const GreItemInfo& info, bool tellNow = true) {
    CtlPictureCreate create{};
    create.frameKind = info.border;
    create.style = info.settingWord;
    std::memcpy(&create.colors, info.settingBytes, sizeof create.colors);
    create.sourceKind = info.sourceKind;
    create.sizeMode = info.scaleMode;
    create.scaleX = static_cast<DWORD>(info.scaleX);
    create.scaleY = static_cast<DWORD>(info.scaleY);
    if (pictureFile(info) && !CtlLoadPicture(&create.picture, info.fileName)) {
        if (tellNow)
            GreDlgMessage(dialog, IDS_NOT_A_PICTURE, info.fileName, GRE_DLG_ERROR);
        else
            PostMessageA(dialog, kTellPicture, 0, 0);
    }
    GreDlgMakeSample(dialog, IDC_BX_FRAME, IDC_BX_SAMPLE, create);
}

BoxDialog* boxOf(void* record) { return static_cast<BoxDialog*>(record); }

void fill(HWND dialog, void* record, bool opening) {
    GreItemInfo info;
    read(boxOf(record), &info);
    makeSample(dialog, info, !opening);
    GreDlgShowPlace(dialog, kPlace, {info.left, info.top, info.width, info.height}, g_metric != 0);
    GreDlgShowItemBorder(dialog, IDC_BX_BORDER, info.border);
    GreDlgFocus(dialog, IDOK);
}

void showBorder(HWND dialog, void* record) {
    GreItemInfo info;
    read(boxOf(record), &info);
    info.border = GreDlgChosenItemBorder(dialog, IDC_BX_BORDER);
    makeSample(dialog, info);
}

// The box's own record with the dialog's place, size and border: its colours, style,
// picture file and scaling are kept.
bool GreBoxApply(HWND dialog, void* record) {
    const BoxDialog* d = boxOf(record);
    GreDlgPlace place{};
    if (!GreDlgReadPlace(dialog, kPlace, g_metric != 0, &place)) return false;
    GreItemInfo info;
    if (!read(d, &info)) return false;
    if (pictureFile(info)) {
        CtlPicture slot{};
        if (!CtlLoadPicture(&slot, info.fileName)) {
            GreDlgMessage(dialog, IDS_NOT_A_PICTURE, info.fileName, GRE_DLG_ERROR);
            return false;
        }
        CtlFreePicture(&slot);
    }
    const GreItemCreateRecord item = GreDlgItemRecord(info, place, GreDlgChosenItemBorder(dialog, IDC_BX_BORDER));
    GreDlgSendBlock(d->engine, WM_GRE_BOX_SET_INFO, d->box, reinterpret_cast<uintptr_t>(&item));
    return true;
}

INT_PTR other(HWND dialog, UINT message, void* record) {
    if (message != kTellPicture) return FALSE;
    GreItemInfo info;
    read(boxOf(record), &info);
    GreDlgMessage(dialog, IDS_NOT_A_PICTURE, info.fileName, GRE_DLG_ERROR);
    return TRUE;
}

constexpr GreSampledItemKind kBox = {kProperty, fill, showBorder, GreBoxApply, other};

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return GreSampledItemProcedure(kBox, dialog, message, wParam, lParam);
}

}  // namespace

int GreFormatBoxDialog(HWND owner, HWND engine, uint32_t report, uint32_t box, int32_t metric) {
    g_metric = metric;
    GreDialogRecord<BoxDialog> d;
    if (!d) return 0;
    d->engine = engine;
    d->report = report;
    d->box = box;
    GreItemInfo info;
    if (!read(d.get(), &info)) return 0;  // no such box
    return GreRunDialog(GreContextOf(engine), "GREDLGBX", owner, procedure, d.get());
}

LRESULT GreOnBoxDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreFormatBoxDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report, static_cast<uint32_t>(lParam),
                              ctx->metric);
}
