// View Groups: which groups' blocks the design canvas shows. Each list entry carries its
// group's row, so that two levels breaking on one input, or an input named like one of
// the fixed groups, keep their own flags.
#include <windows.h>

#include "gredlg.h"
#include "plxdlgs.h"
#include "plxinst.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

constexpr char kProperty[] = "DlgDisplaySettings";
constexpr DWORD kHelpTopic = 700;
enum : int {
    IDC_AVAILABLE = 1301,
    IDC_ADD = 1302,
    IDC_REMOVE = 1303,
    IDC_REMOVE_ALL = 1304,
    IDC_ADD_ALL = 1305,
    IDC_VIEW = 1306,
    IDC_RESET = 4,
};

// State for one run of the dialog. Both lists store a row of inst->groups as item data, and
// changed is only ever set, so one altered row is enough to have the canvas laid out again.
struct GroupsDialog {
    HWND available;
    HWND view;
    HWND design;
    HWND engine;
    uint32_t changed;
    DesignerInstance* inst;
};

int Count(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }
LPARAM RowAt(HWND list, int at) { return SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0); }

// Entries are matched by row and not by text, since two entries may carry the same name. Returns
// -1 when the row is not in the list.
int FindRow(HWND list, LPARAM row) {
    for (int i = 0, n = Count(list); i < n; ++i)
        if (RowAt(list, i) == row) return i;
    return -1;
}

// The row is attached at the position LB_ADDSTRING returns, because a sorted list may insert the
// string anywhere. A negative result means nothing was added.
void Add(HWND list, const char* name, LPARAM row) {
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), row);
}

// LB_GETTEXT takes no buffer size, so the length is checked first. It excludes the terminator,
// hence >=: a name exactly as long as the buffer is skipped too.
void Copy(HWND from, int at, HWND to) {
    char name[GRE_BLOCK_CAPTION_SIZE] = {};
    if (SendMessageA(from, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) >= static_cast<LRESULT>(sizeof name)) return;
    SendMessageA(from, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    Add(to, name, RowAt(from, at));
}

// Must run after every change to the lists. OK is disabled while the view list is empty, so the
// dialog cannot be confirmed with no group shown.
void Enable(HWND dialog, GroupsDialog* g) {
    const bool available = Count(g->available) > 0, view = Count(g->view) > 0;
    EnableWindow(g->available, available);
    GreDlgEnable(dialog, IDC_ADD, available);
    GreDlgEnable(dialog, IDC_ADD_ALL, available);
    EnableWindow(g->view, view);
    GreDlgEnable(dialog, IDC_REMOVE, view);
    GreDlgEnable(dialog, IDC_REMOVE_ALL, view);
    GreDlgEnable(dialog, IDOK, view);
}

// Fills both lists from the instance's flags. Those stay untouched until Apply, so Reset can call
// this again to drop the edits made so far.
void Load(HWND dialog, GroupsDialog* g) {
    SendMessageA(g->available, LB_RESETCONTENT, 0, 0);
    SendMessageA(g->view, LB_RESETCONTENT, 0, 0);
    const DesignerInstance* inst = g->inst;
    auto offer = [&](const char* name, int row) {
        Add(g->available, name, row);
        if (inst->groups[row].expanded) Add(g->view, name, row);
    };
    offer("Report", GRE_GROUP_REPORT);
    offer("Page", GRE_GROUP_PAGE);
    offer("Detail", GRE_GROUP_DETAIL);
    for (int level = 1; level <= 8; ++level) {
        const uint32_t group = inst->groups[level].group;
        // A zero group marks a level not in use; its row gets no entry, and Apply therefore leaves
        // its flag alone.
        if (!group) continue;
        GreGroupInfo info = {};
        GreInputInfo input = {};
        if (!SendItemMessage(inst, WM_GRE_GROUP_GET_INFO, group, &info)) continue;
        SendItemMessage(inst, WM_GRE_INPUT_GET_INFO, info.breakInput, &input);
        // The name may fill its whole array, so the last byte is forced to zero before it is used
        // as a string.
        input.name[sizeof input.name - 1] = '\0';
        offer(input.name, level);
    }
    SendMessageA(g->available, LB_SETCURSEL, 0, 0);
    SendMessageA(g->view, LB_SETCURSEL, 0, 0);
    Enable(dialog, g);
}

void AddSelected(GroupsDialog* g) {
    const auto at = static_cast<int>(SendMessageA(g->available, LB_GETCURSEL, 0, 0));
    // With no selection LB_GETCURSEL gives -1 and nothing happens. A row already in the view list
    // is not added twice.
    if (at >= 0 && FindRow(g->view, RowAt(g->available, at)) < 0) Copy(g->available, at, g->view);
}

void RemoveSelected(GroupsDialog* g) {
    const auto at = static_cast<int>(SendMessageA(g->view, LB_GETCURSEL, 0, 0));
    if (at < 0) return;
    SendMessageA(g->view, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    const int left = Count(g->view);
    // Keeps a selection so that Remove can be pressed repeatedly. Deleting entry 2 of 0..2 leaves
    // two entries and selects 1; deleting entry 0 selects the new entry 0.
    if (left > 0) SendMessageA(g->view, LB_SETCURSEL, static_cast<WPARAM>(at < left ? at : left - 1), 0);
}

// Walks the available list because it holds every row offered, while the view list lacks the
// hidden ones. A row counts as shown when the view list has it, and only rows that differ are
// written and sent to the engine.
void Apply(GroupsDialog* g) {
    DesignerInstance* inst = g->inst;
    for (int i = 0, n = Count(g->available); i < n; ++i) {
        const auto row = static_cast<int>(RowAt(g->available, i));
        if (row < 0 || row >= GRE_GROUP_ROWS) continue;
        const uint32_t shown = FindRow(g->view, row) >= 0 ? 1 : 0;
        if (shown == inst->groups[row].expanded) continue;
        inst->groups[row].expanded = shown;
        g->changed = 1;
        if (inst->groups[row].group) SendEngine(inst, WM_GRE_SET_EXPANDED, shown, inst->groups[row].group);
    }
}

INT_PTR CALLBACK GroupsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record is null until WM_INITDIALOG attaches it, and some messages arrive before that.
    auto* g = GreDlgRecordOf<GroupsDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG:
        g = GreDlgAttachRecord<GroupsDialog>(dialog, kProperty, lParam);
        g->available = GetDlgItem(dialog, IDC_AVAILABLE);
        g->view = GetDlgItem(dialog, IDC_VIEW);
        ToolsInitDialog(dialog);
        Load(dialog, g);
        return TRUE;
    case WM_COMMAND:
        if (!g) break;
        switch (LOWORD(wParam)) {
        case IDC_AVAILABLE:
            // Only a double-click falls through to the button's action; other list notifications,
            // such as a selection change, end here.
            if (HIWORD(wParam) != LBN_DBLCLK) return TRUE;
            [[fallthrough]];
        case IDC_ADD: AddSelected(g); break;
        case IDC_VIEW:
            if (HIWORD(wParam) != LBN_DBLCLK) return TRUE;
            [[fallthrough]];
        case IDC_REMOVE: RemoveSelected(g); break;
        case IDC_ADD_ALL:
            // Copy does not look for duplicates, so the list is emptied first.
            SendMessageA(g->view, LB_RESETCONTENT, 0, 0);
            for (int i = 0, n = Count(g->available); i < n; ++i) Copy(g->available, i, g->view);
            SendMessageA(g->view, LB_SETCURSEL, 0, 0);
            break;
        case IDC_REMOVE_ALL: SendMessageA(g->view, LB_RESETCONTENT, 0, 0); break;
        // Load has already called Enable, so this returns directly.
        case IDC_RESET: Load(dialog, g); return TRUE;
        case IDOK:
            Apply(g);
            EndDialog(dialog, g->changed ? 1 : 0);
            return TRUE;
        default: return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, kHelpTopic);
        }
        Enable(dialog, g);
        return TRUE;
    default: break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, kHelpTopic);
}

}  // namespace

int ViewGroupsDialog(DesignerInstance* inst) {
    if (!inst->engine) return 0;
    GreDialogRecord<GroupsDialog> g;
    if (!g) return 0;
    g->design = inst->design;
    g->engine = inst->engine;
    g->inst = inst;
    // Taken before the dialog runs, since the Design window may be destroyed while the modal loop
    // handles messages. WindowGone is asked before the instance is used again.
    const LoopHold<DesignerInstance> loop(inst);
    const bool quit = modalloop::Run(inst->design, true, [&] {
        DialogBoxParamA(inst->module, "PLXDISPLAYSETTINGS", inst->design, GroupsProc, reinterpret_cast<LPARAM>(g.get()));
        return false;
    });
    if (quit || !g->changed || loop.WindowGone()) return 0;
    StackBlocks(inst, true);
    SetScrollRanges(inst);
    RepaintCanvas(inst);
    return 1;
}
