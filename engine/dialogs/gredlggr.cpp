// Format Break Groups (GREDLGGR): which inputs break the report into groups, in level
// order. The user edits a working list; OK turns the differences into deletions,
// creations and level moves.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "greerror.h"
#include "grehandlers.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// Edits the report's break groups as a list of at most eight, where position stands for level.
// Filling the dialog copies the engine's groups into the working list; Add, Remove and Move change
// that list and the group list box together, row for row. Nothing reaches the engine until OK,
// which enumerates the groups again, deletes those no longer listed, creates the new ones and then
// sets the levels of those that were there before. Reset reloads the working list from the engine.
constexpr char kProperty[] = "DlgEditGroups";
// Sizes the arrays in GroupList and the flags in apply, so each place that adds an entry tests the
// count against it first.
constexpr int kMaxGroups = 8;

struct Entry {
    uint32_t input;
    uint32_t group;  // 0 for a group the dialog added
};

// The first count elements of both arrays belong together, index by index, after enumerate. Add,
// remove and move keep up only entries; in the edited list the level is the index plus 1, and
// levels is not consulted.
struct GroupList {
    int32_t count;
    Entry entries[kMaxGroups];
    uint16_t levels[kMaxGroups];
};

struct GroupsDialog {
    HWND engine;
    uint32_t report;
    HWND owner;
    // Index i here is row i of the groups list box. The selected row is used directly as an index,
    // so both must change together.
    GroupList working;
    GroupList current;  // the report's groups at OK
    HWND inputs;
    HWND groups;
};

struct Enumeration {
    HWND engine;
    GroupList* list;
};

bool groupInfo(HWND engine, uint32_t group, GreGroupInfo* info) {
    return GreDlgSendBlock(engine, WM_GRE_GROUP_GET_INFO, group, reinterpret_cast<uintptr_t>(info)) != 0;
}

// Returns TRUE whatever happens to the object, so a skipped group does not stop the enumeration.
BOOL CALLBACK collectGroup(HWND engine, uint32_t object, uint32_t kind, uintptr_t user) {
    auto* e = reinterpret_cast<Enumeration*>(user);
    if (kind != GRE_KIND_GROUP) {
        GreInternalError("GREDLGGR", 425);
        return TRUE;
    }
    GreGroupInfo info{};
    if (!groupInfo(engine, object, &info)) return TRUE;
    // Levels outside 1 to 8 and groups beyond the eighth are left out. The count test also keeps
    // the write below inside the arrays.
    if (info.level < 1 || info.level > kMaxGroups || e->list->count >= kMaxGroups) return TRUE;
    const int32_t at = e->list->count++;
    e->list->entries[at] = Entry{info.breakInput, object};
    e->list->levels[at] = info.level;
    return TRUE;
}

// The report's break groups, level 1 first.
void enumerate(HWND engine, GroupList* list) {
    *list = GroupList{};
    Enumeration e{engine, list};
    GreEnumObjectsRequest request{};
    request.kindMask = GRE_KIND_GROUP;
    request.callback = collectGroup;
    request.user = reinterpret_cast<uintptr_t>(&e);
    SendMessageA(engine, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    // Kept in level order, whatever order the engine visits them in.
    for (int32_t i = 1; i < list->count; ++i)
        for (int32_t j = i; j > 0 && list->levels[j - 1] > list->levels[j]; --j) {
            // Level and entry are swapped together, or a group would end up with another's level.
            // Levels 3, 1, 2 become 1, 3, 2 and then 1, 2, 3; equal levels keep the order they
            // were visited in.
            std::swap(list->levels[j - 1], list->levels[j]);
            std::swap(list->entries[j - 1], list->entries[j]);
        }
}

// Empty when the engine does not answer. strnlen bounds the read to the field, so a name that
// fills it without a terminator is still taken correctly.
std::string inputName(HWND engine, uint32_t input) {
    GreInputInfo info{};
    if (!GreDlgSendBlock(engine, WM_GRE_INPUT_GET_INFO, input, reinterpret_cast<uintptr_t>(&info))) return {};
    return std::string(info.name, strnlen(info.name, sizeof info.name));
}

// LB_GETCURSEL gives LB_ERR, which is -1, when no row is selected; callers test for a negative
// value.
int32_t selected(HWND list) { return static_cast<int32_t>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

// Derives the state of each button from the lists and selections, so it has to run after any
// change to them.
void update(HWND dialog, GroupsDialog* d) {
    const bool inputs = SendMessageA(d->inputs, LB_GETCOUNT, 0, 0) > 0;
    const bool groups = d->working.count > 0;
    const int32_t group = selected(d->groups);
    GreDlgEnable(dialog, IDC_GR_INPUTS, inputs);
    GreDlgEnable(dialog, IDC_GR_INPUTS_LABEL, inputs);
    GreDlgEnable(dialog, IDC_GR_GROUPS, groups);
    GreDlgEnable(dialog, IDC_GR_GROUPS_LABEL, groups);
    GreDlgEnable(dialog, IDC_GR_ADD, d->working.count < kMaxGroups && selected(d->inputs) >= 0);
    GreDlgEnable(dialog, IDC_GR_REMOVE, group >= 0);
    GreDlgEnable(dialog, IDC_GR_REMOVE_ALL, groups);
    GreDlgEnable(dialog, IDC_GR_UP, group > 0);
    // The last row cannot move down: with three groups, rows 0 and 1 enable Down and row 2 does
    // not.
    GreDlgEnable(dialog, IDC_GR_DOWN, group >= 0 && group < d->working.count - 1);
    GreDlgEnable(dialog, IDC_GR_BORDERS, false);
    HWND focus = GetFocus();
    // Disabling a control does not move the keyboard focus off it. A button that has just disabled
    // itself, such as Remove All, would otherwise leave the keyboard without a usable control.
    if (!focus || !IsWindowEnabled(focus) || GetParent(focus) != dialog)
        GreDlgFocus(dialog, inputs ? IDC_GR_INPUTS : IDOK);
}

void fill(HWND dialog, GroupsDialog* d) {
    // Everything read before anything is shown, so that running out of memory leaves
    // the working list and its list box as they were.
    GroupList groups;
    enumerate(d->engine, &groups);
    std::vector<std::string> names;
    // A name is added even when it comes back empty, so the rows stay aligned with the entries.
    for (int32_t i = 0; i < groups.count; ++i) names.push_back(inputName(d->engine, groups.entries[i].input));
    d->working = groups;
    // Both selections are read before the lists are emptied, because LB_RESETCONTENT discards
    // them.
    const LRESULT inputAt = SendMessageA(d->inputs, LB_GETCURSEL, 0, 0);
    const LRESULT groupAt = SendMessageA(d->groups, LB_GETCURSEL, 0, 0);
    SendMessageA(d->inputs, LB_RESETCONTENT, 0, 0);
    SendMessageA(d->engine, WM_GRE_FILL_INPUT_LIST, reinterpret_cast<WPARAM>(d->inputs), 0);
    SendMessageA(d->groups, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : names) ToolsListAddString(d->groups, name.c_str());
    const LRESULT inputs = SendMessageA(d->inputs, LB_GETCOUNT, 0, 0);
    if (inputs > 0) {
        // The former row is selected again if it still exists, else the first.
        SendMessageA(d->inputs, LB_SETCURSEL, static_cast<WPARAM>(inputAt >= 0 && inputAt < inputs ? inputAt : 0), 0);
        GreDlgFocus(dialog, IDC_GR_INPUTS);
    } else {
        GreDlgFocus(dialog, IDOK);
    }
    if (groupAt >= 0 && groupAt < d->working.count) SendMessageA(d->groups, LB_SETCURSEL, static_cast<WPARAM>(groupAt), 0);
    update(dialog, d);
}

void add(HWND dialog, GroupsDialog* d) {
    const int32_t at = selected(d->inputs);
    if (d->working.count >= kMaxGroups || at < 0) return;
    const LRESULT length = SendMessageA(d->inputs, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0);
    // The extra character is room for the terminator LB_GETTEXT writes. A length of LB_ERR counts
    // as 0.
    std::string name(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessageA(d->inputs, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name.data()));
    // The reported length may exceed the real one, so the string is cut at its first terminator.
    name.resize(std::char_traits<char>::length(name.c_str()));
    // An input already in the group list is not added again.
    if (ToolsListFindString(d->groups, name.c_str()) >= 0) return;
    const auto input = static_cast<uint32_t>(SendMessageA(d->engine, WM_GRE_FIND_INPUT, 0, reinterpret_cast<LPARAM>(name.c_str())));
    if (!input) return;
    // A list box without room for the name is out of resources too: nothing is added.
    if (ToolsListAddString(d->groups, name.c_str()) < 0) throw std::bad_alloc();
    // Done only after the list box took the row, so a failure there leaves the working list as it
    // was. Group 0 marks the entry for creation, and the end of the list is the deepest level.
    d->working.entries[d->working.count++] = Entry{input, 0};
}

void remove(GroupsDialog* d) {
    const int32_t at = selected(d->groups);
    if (at < 0 || at >= d->working.count) return;
    // Closes the gap by moving later entries down one place: removing index 1 of four moves 2 and
    // 3 to 1 and 2. std::copy allows this overlap because the destination starts before the
    // source.
    std::copy(d->working.entries + at + 1, d->working.entries + d->working.count, d->working.entries + at);
    --d->working.count;
    SendMessageA(d->groups, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    // The selection stays on the same row, now the next group, or moves to the new last row:
    // removing row 3 of rows 0 to 3 selects row 2.
    if (d->working.count) SendMessageA(d->groups, LB_SETCURSEL, static_cast<WPARAM>(std::min(at, d->working.count - 1)), 0);
}

void move(GroupsDialog* d, int by) {
    const int32_t at = selected(d->groups);
    const int32_t to = at + by;
    // Covers no selection as well as a step past either end, so the first row does not move up nor
    // the last down.
    if (at < 0 || to < 0 || to >= d->working.count) return;
    const LRESULT length = SendMessageA(d->groups, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0);
    std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    // The text is fetched before the row is deleted, since the reinserted row needs it.
    SendMessageA(d->groups, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
    std::swap(d->working.entries[at], d->working.entries[to]);
    SendMessageA(d->groups, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    SendMessageA(d->groups, LB_INSERTSTRING, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(d->groups, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
}

// Gives 0 when the group cannot be read, so a group created after it would ask for level 1.
uint16_t levelOf(HWND engine, uint32_t group) {
    GreGroupInfo info{};
    return groupInfo(engine, group, &info) ? info.level : 0;
}

void apply(GroupsDialog* d) {
    // The groups are read afresh, so the deletions below are judged against what the report holds
    // at OK rather than when the dialog opened.
    enumerate(d->engine, &d->current);
    const Entry* begin = d->working.entries;
    const Entry* end = begin + d->working.count;
    for (int32_t i = 0; i < d->current.count; ++i) {
        const uint32_t group = d->current.entries[i].group;
        if (std::none_of(begin, end, [&](const Entry& e) { return e.group == group; }))
            SendMessageA(d->engine, WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(group));
    }
    uint32_t lastGroup = 0;
    bool existed[kMaxGroups] = {};
    for (int32_t i = 0; i < d->working.count; ++i) {
        Entry& e = d->working.entries[i];
        existed[i] = e.group != 0;
        if (e.group) {
            lastGroup = e.group;
            continue;
        }
        GreGroupCreateRecord spec{};
        // A new group asks for the level just below the entry before it, as the engine reports it
        // now. With A at level 1, new X, then B, X is created at 1 + 1 = 2; a new group at the
        // head of the list gets 0 + 1 = 1.
        spec.type = static_cast<uint16_t>((lastGroup ? levelOf(d->engine, lastGroup) : 0) + 1);
        spec.breakInput = e.input;
        const auto made = static_cast<uint32_t>(SendMessageA(d->engine, WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0,
                                                             reinterpret_cast<LPARAM>(&spec)));
        if (made) lastGroup = made;
    }
    // Runs after all creations, so the final positions are known. In the list A, X, B this sends
    // level 1 for A and 3 for B; X got its place when it was created.
    for (int32_t i = 0; i < d->working.count; ++i)
        if (existed[i])
            SendMessageA(d->engine, WM_GRE_GROUP_SET_LEVEL, static_cast<WPARAM>(i + 1),
                         static_cast<LPARAM>(d->working.entries[i].group));
}

// One command; false for one the dialog leaves to the common handling.
bool command(HWND dialog, GroupsDialog* d, int id, int code) {
    // Cases that break go on to update the buttons; those that return have no need of it here, or
    // have already had it done.
    switch (id) {
    case IDC_GR_INPUTS:
        if (code == LBN_DBLCLK) add(dialog, d);
        break;
    case IDC_GR_ADD:
        // Add is passed on as a double-click on the inputs list, so both routes share one path,
        // including the update that follows it.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_GR_INPUTS, LBN_DBLCLK), reinterpret_cast<LPARAM>(d->inputs));
        return true;
    case IDC_GR_GROUPS:
        if (code == LBN_DBLCLK) remove(d);
        break;
    case IDC_GR_REMOVE:
        remove(d);
        break;
    case IDC_GR_REMOVE_ALL:
        SendMessageA(d->groups, LB_RESETCONTENT, 0, 0);
        d->working.count = 0;
        break;
    case IDC_GR_UP:
        move(d, -1);
        break;
    case IDC_GR_DOWN:
        move(d, 1);
        break;
    case IDC_RESET:
        fill(dialog, d);
        return true;
    case IDOK:
        apply(d);
        EndDialog(dialog, 1);
        return true;
    default:
        return false;
    }
    update(dialog, d);
    return true;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<GroupsDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG:
        d = GreDlgAttachRecord<GroupsDialog>(dialog, kProperty, lParam);
        d->inputs = GetDlgItem(dialog, IDC_GR_INPUTS);
        d->groups = GetDlgItem(dialog, IDC_GR_GROUPS);
        // The Borders button is hidden here, and update keeps it disabled.
        ShowWindow(GetDlgItem(dialog, IDC_GR_BORDERS), SW_HIDE);
        // Without the report's groups an OK would delete them: running out of memory
        // here closes the dialog as cancelled.
        fill(dialog, d);
        ToolsInitDialog(dialog);
        // FALSE tells Windows to leave the focus where fill put it; TRUE would move it to the
        // default control.
        return FALSE;
    case WM_COMMAND: {
        if (!d) break;
        // A command that runs out of memory is told and changes nothing; the controls
        // are enabled for what is there.
        bool mine = true;
        if (!GreDlgCatching(dialog, [&] { mine = command(dialog, d, LOWORD(wParam), HIWORD(wParam)); }))
            update(dialog, d);
        // Commands not handled here, Cancel among them, go on to the common handling below.
        if (mine) return TRUE;
        break;
    }
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_GROUPS);
}

}  // namespace

// Returns 0 without opening anything if the record cannot be had, else the dialog's result, which
// is 1 after OK.
int GreGroupsDialog(HWND engine, uint32_t report, HWND owner) {
    GreDialogRecord<GroupsDialog> d;
    if (!d) return 0;
    d->engine = engine;
    d->report = report;
    d->owner = owner;
    return GreRunDialog(GreContextOf(engine), "GREDLGGR", owner, procedure, d.get());
}

LRESULT GreOnGroupsDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreGroupsDialog(ctx->window, ctx->report, reinterpret_cast<HWND>(wParam));
}
