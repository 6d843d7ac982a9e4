// Format Crosstabs: the report's crosstabs in a list, from which the Quick Crosstabs
// wizard is started for a new or the selected crosstab, or a crosstab is deleted.
#include <windows.h>

#include <string>

#include "gredlg.h"
#include "plxinst.h"
#include "plxxtab.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// Lists the report's crosstabs by name and starts the wizard or a deletion from that list.
// FormatCrosstabsDialog fills a record and runs the modal dialog; CrosstabsProc attaches the
// record to the window as a property and finds it there for later messages. The list holds only
// names, so an action first turns the selected name into the engine's crosstab handle, then acts,
// and then has the engine fill the list again. Refill ends the wizard and delete paths alike and
// brings the selection and the buttons that depend on it into step.
constexpr char kProperty[] = "DlgEditXTabsInfo";
constexpr DWORD kHelpTopic = 810;
enum : int { IDC_LIST = 1301, IDC_DELETE = 1302, IDC_MODIFY = 1303, IDC_NEW = 1304 };
enum : UINT { IDS_DELETE_CROSSTAB = 1054 };

struct CrosstabsDialog {
    HWND owner;
    HWND engine;
    uint32_t report;
    DesignerInstance* inst;
    HWND list, modify, remove, create;
    int lastSelection;
    HBITMAP picture;
    SIZE pictureSize;
};

int Count(const CrosstabsDialog* d) { return static_cast<int>(SendMessageA(d->list, LB_GETCOUNT, 0, 0)); }

// The list filled again with the entry at the position (or the name) selected.
void Refill(CrosstabsDialog* d, int position, const char* name = nullptr) {
    SendMessageA(d->engine, WM_GRE_FILL_CROSSTAB_LIST, reinterpret_cast<WPARAM>(d->list), 0);
    const int n = Count(d);
    if (name && name[0]) {
        // The name wins over the position, because a new or renamed crosstab may stand anywhere in
        // the list; a name that is not found leaves the position in force.
        const int32_t found = ToolsListFindString(d->list, name);
        if (found >= 0) position = found;
    }
    // When the last of three entries (position 2) was deleted, n is 2 and the selection moves to
    // 1. An empty list is given -1, which clears the selection, and Modify and Delete are
    // disabled.
    if (position >= n) position = n - 1;
    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(n > 0 ? position : -1), 0);
    d->lastSelection = n > 0 ? position : -1;
    EnableWindow(d->modify, n > 0);
    EnableWindow(d->remove, n > 0);
}

// Answers 0 when nothing is selected or the text is too long, and callers take 0 as nothing to do.
// The buffer of 66 bytes holds the longest text let through, 65 characters, and its terminator.
uint32_t SelectedCrosstab(const CrosstabsDialog* d) {
    const auto at = SendMessageA(d->list, LB_GETCURSEL, 0, 0);
    if (at < 0) return 0;
    char name[XTAB_TEXT + 1] = {};
    if (SendMessageA(d->list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) > XTAB_TEXT) return 0;
    SendMessageA(d->list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    return static_cast<uint32_t>(SendMessageA(d->engine, WM_GRE_FIND_CROSSTAB, 0, reinterpret_cast<LPARAM>(name)));
}

void RunWizard(HWND dialog, CrosstabsDialog* d, uint32_t crosstab) {
    const auto result = static_cast<uint32_t>(SendMessageA(d->inst->design, WM_DSN_CROSSTABWIZARD,
                                                           reinterpret_cast<WPARAM>(dialog), crosstab));
    char name[XTAB_TEXT + 1] = {};
    // The name is read back from the engine because the wizard may have changed it. A result of 0
    // leaves it empty, and Refill then goes by position: the old selection after Modify, the first
    // entry after New.
    if (result) {
        GreObjectBlock ob = {};
        ob.object = result;
        ob.pointer = name;
        SendMessageA(d->engine, WM_GRE_CROSSTAB_GET_NAME, 0, reinterpret_cast<LPARAM>(&ob));
    }
    Refill(d, crosstab ? d->lastSelection : 0, name);
}

void DeleteSelected(HWND dialog, CrosstabsDialog* d) {
    const uint32_t crosstab = SelectedCrosstab(d);
    if (!crosstab) return;
    if (MessageBoxString(d->inst, dialog, IDS_DELETE_CROSSTAB, IDS_DSN_CAPTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The position is taken before the deletion, so that the entry that moves up into the gap is
    // selected next.
    const auto at = static_cast<int>(SendMessageA(d->list, LB_GETCURSEL, 0, 0));
    SendMessageA(d->engine, WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(crosstab));
    Refill(d, at);
}

INT_PTR CALLBACK CrosstabsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // There is no record until WM_INITDIALOG has attached it, so the cases below check the
    // pointer. Messages that are not answered here, Cancel among them, go on to
    // GreDlgCommonMessage.
    auto* d = GreDlgRecordOf<CrosstabsDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG:
        d = GreDlgAttachRecord<CrosstabsDialog>(dialog, kProperty, lParam);
        d->list = GetDlgItem(dialog, IDC_LIST);
        d->modify = GetDlgItem(dialog, IDC_MODIFY);
        d->remove = GetDlgItem(dialog, IDC_DELETE);
        d->create = GetDlgItem(dialog, IDC_NEW);
        ToolsInitDialog(dialog);
        Refill(d, 0);
        return TRUE;
    case WM_PAINT: {
        if (!d || !d->picture) break;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, d->picture);
        BitBlt(dc, 10, 10, d->pictureSize.cx, d->pictureSize.cy, memory, 0, 0, SRCCOPY);
        // The picture must be out of the memory DC before FormatCrosstabsDialog deletes it, as GDI
        // does not delete a bitmap that is still selected.
        SelectObject(memory, old);
        DeleteDC(memory);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDOK: EndDialog(dialog, 1); return TRUE;
        case IDC_NEW: RunWizard(dialog, d, 0); return TRUE;
        case IDC_MODIFY:
            if (const uint32_t crosstab = SelectedCrosstab(d)) RunWizard(dialog, d, crosstab);
            return TRUE;
        case IDC_DELETE: DeleteSelected(dialog, d); return TRUE;
        case IDC_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                d->lastSelection = static_cast<int>(SendMessageA(d->list, LB_GETCURSEL, 0, 0));
            } else if (HIWORD(wParam) == LBN_DBLCLK) {
                if (const uint32_t crosstab = SelectedCrosstab(d)) RunWizard(dialog, d, crosstab);
            }
            return TRUE;
        default: break;
        }
        break;
    default: break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, kHelpTopic);
}

}  // namespace

int FormatCrosstabsDialog(DesignerInstance* inst, HWND owner) {
    if (!inst || !inst->engine) return 0;
    GreDialogRecord<CrosstabsDialog> d;
    if (!d) return 0;
    d->owner = owner ? owner : inst->design;
    d->engine = inst->engine;
    d->report = inst->report;
    d->inst = inst;
    d->lastSelection = -1;
    d->picture = LoadBitmapA(inst->module, "xtab");
    BITMAP bm = {};
    if (d->picture && GetObjectA(d->picture, sizeof bm, &bm)) d->pictureSize = {bm.bmWidth, bm.bmHeight};
    const LoopHold<DesignerInstance> loop(inst);
    const INT_PTR result = modalloop::Run(d->owner, INT_PTR{0}, [&] {
        return DialogBoxParamA(inst->module, "PLXDLGXT", d->owner, CrosstabsProc, reinterpret_cast<LPARAM>(d.get()));
    });
    // The picture is painted from the record while the dialog runs, so it is deleted only after
    // the loop has ended.
    if (d->picture) DeleteObject(d->picture);
    // A dialog that could not be opened gives a result other than 1 and counts as Cancel, and so
    // does a Design window that went away during the loop.
    return result == 1 && !loop.WindowGone() ? 1 : 0;
}
