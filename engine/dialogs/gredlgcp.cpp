// Copy Pages (GREDLGCP): the current page, all pages, or a range.
#include <cstdio>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

constexpr char kProperty[] = "DlgCopyPagesInfo";

struct CopyPagesDialog {
    HWND owner;
    HWND engine;
    uint32_t report;
    int32_t all;
    int32_t first;
    int32_t last;
    int32_t runOpen;
    const char* path;
    int32_t current;
};

#if defined(__i386__)
// Nine members of four bytes each on a 32-bit build, 9 * 4 = 36.
static_assert(sizeof(CopyPagesDialog) == 36, "copy-pages dialog record");
#endif

// Turns the chosen radio button into the record's all, first and last. Both edits are read into
// locals first, so a refused range beeps, moves the focus to the bad edit and leaves the record as
// it was.
bool apply(HWND dialog, CopyPagesDialog* d) {
    if (GreDlgChecked(dialog, IDC_CP_CURRENT)) {
        d->all = 0;
        // The current page is a range of one: on page 7 the caller gets all 0, first 7, last 7.
        d->first = d->last = d->current;
        return true;
    }
    if (GreDlgChecked(dialog, IDC_CP_ALL)) {
        // First and last are not set here, so a caller has to look at all before using them.
        d->all = 1;
        return true;
    }
    int32_t first = 0, last = 0;
    // Pages count from 1, so 0 is refused as well as text that gives no number.
    if (!GreDlgGetInt(dialog, IDC_CP_FROM_EDIT, &first) || first < 1) {
        GreDlgBeepFocus(dialog, IDC_CP_FROM_EDIT);
        return false;
    }
    // Equal ends are a valid range: 3 to 3 is one page, 3 to 2 is refused.
    if (!GreDlgGetInt(dialog, IDC_CP_TO_EDIT, &last) || last < first) {
        GreDlgBeepFocus(dialog, IDC_CP_TO_EDIT);
        return false;
    }
    d->all = 0;
    d->first = first;
    d->last = last;
    return true;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<CopyPagesDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG: {
        d = GreDlgAttachRecord<CopyPagesDialog>(dialog, kProperty, lParam);
        SetDlgItemTextA(dialog, IDC_CP_FROM_EDIT, "");
        SetDlgItemTextA(dialog, IDC_CP_TO_EDIT, "");
        const GreEngineContext* ctx = GreContextOf(d->engine);
        int focus = IDC_CP_ALL;
        // Only an open run has a current page. Without one the button is disabled and All is
        // chosen, so apply cannot take a page number that was never filled in.
        if (ctx && ctx->runOpen) {
            d->runOpen = 1;
            d->current = ctx->pageNumber;
            SetDlgItemInt(dialog, IDC_CP_PAGE_NUMBER, static_cast<UINT>(d->current), FALSE);
            focus = IDC_CP_CURRENT;
        } else {
            EnableWindow(GetDlgItem(dialog, IDC_CP_CURRENT), FALSE);
        }
        CheckRadioButton(dialog, IDC_CP_ALL, IDC_CP_FROM, focus);
        GreDlgFocus(dialog, focus);
        ToolsInitDialog(dialog);
        return FALSE;
    }
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_CP_FROM_EDIT:
        case IDC_CP_TO_EDIT:
            // Clearing the edits from code also raises EN_CHANGE. The focus test lets only a
            // change in the edit being typed in select the range; otherwise clicking All would
            // clear the edits and jump straight back to From.
            if (HIWORD(wParam) == EN_CHANGE && GetFocus() == reinterpret_cast<HWND>(lParam))
                CheckRadioButton(dialog, IDC_CP_ALL, IDC_CP_FROM, IDC_CP_FROM);
            return TRUE;
        case IDC_CP_ALL:
        case IDC_CP_CURRENT:
            SetDlgItemTextA(dialog, IDC_CP_FROM_EDIT, "");
            SetDlgItemTextA(dialog, IDC_CP_TO_EDIT, "");
            return TRUE;
        case IDC_CP_FROM:
            GreDlgFocus(dialog, IDC_CP_FROM_EDIT);
            return TRUE;
        case IDOK:
            return GreDlgOk(dialog, apply(dialog, d));
        default:
            break;
        }
        break;
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_COPY_PAGES);
}

}  // namespace

int GreCopyPagesDialog(HWND owner, HWND engine, uint32_t report, int32_t* all, int32_t* first, int32_t* last,
                       const char* path) {
    GreDialogRecord<CopyPagesDialog> d;
    if (!d) return 0;
    d->owner = owner;
    d->engine = engine;
    d->report = report;
    d->all = 1;
    d->path = path;
    // After anything but OK the caller's values stay untouched; after OK, a null pointer just
    // skips that value.
    if (GreRunDialog(GreContextOf(engine), "GREDLGCP", owner, procedure, d.get()) != 1) return 0;
    if (all) *all = d->all;
    if (first) *first = d->first;
    if (last) *last = d->last;
    return 1;
}

LRESULT GreOnCopyPagesDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    auto* r = reinterpret_cast<GreCopyPagesRecord*>(lParam);
    return GreCopyPagesDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report, &r->all, &r->first, &r->last,
                              ctx->pathText);
}
