// The working-list editor of the Format Input Items and Format Variables dialogs.
#include "gredlgnames.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "greerror.h"
#include "greobj.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// In the order of `GreNamesKind::radios`: a radio's index is used directly as an index here, so
// the two must change together.
constexpr uint16_t kTypes[4] = {GRE_TYPE_STRING, GRE_TYPE_NUMBER, GRE_TYPE_DATE, GRE_TYPE_OBJECT};
constexpr int kNameLimit = 64;

// The state of one open dialog. An entry's index in `working` is also its row in the list box, and
// each change is made to both. `enterNew` and `select` switch between the two modes: in `newMode`
// the edit holds a name not yet in the list, while with `editing` it shows the entry at `current`.
struct NamesDialog {
    const GreNamesKind* kind;
    HWND engine;
    uint32_t report;
    HWND list;
    HWND name;
    HWND owner;
    int32_t current;  // the current entry, -1 for none
    // Points to a vector on the stack of `GreRunNamesDialog`, which outlives the dialog.
    std::vector<GreNameEntry>* working;
    uintptr_t expressions;
    int32_t newMode;
    // The shown entry's name or type was changed and is not yet in `working`. It is set only while
    // `editing` is on.
    int32_t modified;
    int32_t editing;
    int32_t showing;   // the dialog itself is writing the controls
    int32_t hadNames;  // the report had objects of the kind when the dialog opened
};

int radioIndex(HWND dialog, const GreNamesKind& k) {
    for (int i = 0; i < 4; ++i)
        if (GreDlgChecked(dialog, k.radios[i])) return i;
    return -1;
}

// A type that none of the four radios stands for checks the first one.
void checkType(HWND dialog, const GreNamesKind& k, uint16_t type) {
    int at = 0;
    for (int i = 0; i < 4; ++i)
        if (kTypes[i] == type) at = i;
    for (int i = 0; i < 4; ++i) CheckDlgButton(dialog, k.radios[i], i == at ? BST_CHECKED : BST_UNCHECKED);
}

std::string editText(const NamesDialog* d) { return GreDlgText(GetParent(d->name), GetDlgCtrlID(d->name)); }

// Windows sends EN_CHANGE from within `SetWindowTextA`. While `showing` is set, `command` does not
// take that notice for the user's typing.
void setEdit(NamesDialog* d, const std::string& text) {
    d->showing = 1;
    SetWindowTextA(d->name, text.c_str());
    d->showing = 0;
}

// Derives every button's state from the list, the edit and the flags. It runs after the dialog is
// filled and after each completed command, so the commands themselves need not enable anything.
void update(HWND dialog, NamesDialog* d) {
    const GreNamesKind& k = *d->kind;
    const auto count = static_cast<int32_t>(d->working->size());
    // LB_GETCURSEL answers -1 when no row is selected, which turns Up, Down and Delete off. With
    // three rows, row 0 has no Up and row 2 no Down.
    const auto at = static_cast<int32_t>(SendMessageA(d->list, LB_GETCURSEL, 0, 0));
    const bool typed = GetWindowTextLengthA(d->name) > 0;
    GreDlgEnable(dialog, k.list, count > 0);
    GreDlgEnable(dialog, k.listLabel, count > 0);
    GreDlgEnable(dialog, k.up, at > 0);
    GreDlgEnable(dialog, k.down, at >= 0 && at < count - 1);
    GreDlgEnable(dialog, k.newButton, typed);
    GreDlgEnable(dialog, k.applyButton, d->modified && typed);
    GreDlgEnable(dialog, k.deleteButton, at >= 0);
    // OK also stays for a list emptied by deletions, so that they can be applied.
    const bool okay = count > 0 || (d->newMode && typed) || d->hadNames;
    GreDlgEnable(dialog, IDOK, okay);
    GreDlgEnable(dialog, IDC_RESET, okay);
    // A command may have disabled the very button that started it, such as Delete after the last
    // entry is gone. A disabled window takes no keys, so the focus moves to the list, or to OK
    // when the list is empty.
    HWND focus = GetFocus();
    if (!focus || !IsWindowEnabled(focus) || GetParent(focus) != dialog) GreDlgFocus(dialog, count > 0 ? k.list : IDOK);
}

// `at` must be a valid index; it is not checked here.
void show(HWND dialog, NamesDialog* d, int32_t at) {
    const GreNameEntry& e = (*d->working)[static_cast<size_t>(at)];
    setEdit(d, e.name);
    checkType(dialog, *d->kind, e.type);
}

void enterNew(HWND dialog, NamesDialog* d) {
    setEdit(d, "");
    // With entries in the list, the type last shown stays checked for the next new name; only an
    // empty list starts at String.
    if (d->working->empty()) checkType(dialog, *d->kind, GRE_TYPE_STRING);
    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    d->current = -1;
    GreDlgFocus(dialog, d->kind->name);
    d->newMode = 1;
    d->modified = d->editing = 0;
}

// Makes `at`, which must be valid, the current entry and drops whatever the edit held. Pending
// input therefore has to be settled before this is called. LB_SETCURSEL from code sends no
// LBN_SELCHANGE, so `listSelection` is not entered again.
void select(HWND dialog, NamesDialog* d, int32_t at) {
    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    show(dialog, d, at);
    d->current = at;
    d->newMode = d->modified = 0;
    d->editing = 1;
}

void fill(HWND dialog, NamesDialog* d) {
    // The report is read into a local list and swapped in only when complete, so running out of
    // memory leaves the working list as it was.
    std::vector<GreNameEntry> read;
    GreNamesEnumerate(d->engine, *d->kind, &read);
    d->working->swap(read);
    SendMessageA(d->list, LB_RESETCONTENT, 0, 0);
    // The rows go in by vector order, because a row number is later used as an index into
    // `working`.
    for (const GreNameEntry& e : *d->working) ToolsListAddString(d->list, e.name.c_str());
    if (!d->working->empty()) {
        select(dialog, d, 0);
        GreDlgFocus(dialog, d->kind->list);
    } else {
        enterNew(dialog, d);
    }
}

// The typed name prepared and checked against the report and the working list; the
// prepared name is shown in the edit. Empty when refused.
bool checkedName(HWND dialog, NamesDialog* d, int except, std::string* out) {
    std::string name = d->kind->prepare(editText(d));
    setEdit(d, name);
    if (!d->kind->check(dialog, d->engine, d->expressions, *d->working, name, except)) {
        // A refused new name belongs to no row, so none stays selected. When an existing entry is
        // changed, its row keeps the selection.
        if (except < 0) SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessageA(d->name, EM_SETSEL, 0, -1);
        GreDlgFocus(dialog, d->kind->name);
        return false;
    }
    *out = name;
    return true;
}

// An empty edit is no failure: nothing is added and the caller goes on. False means that the name
// was refused and is still in the edit.
bool add(HWND dialog, NamesDialog* d) {
    if (editText(d).empty()) return true;
    std::string name;
    if (!checkedName(dialog, d, -1, &name)) return false;
    const int radio = radioIndex(dialog, *d->kind);
    // Handle 0 marks the entry as one that `apply` has to create.
    d->working->push_back(GreNameEntry{GreNamesTypeOfRadio(radio), 0, name, name, 0});
    const auto at = static_cast<int32_t>(d->working->size() - 1);
    // A negative answer means that the list box has no room. The entry is taken out again before
    // the throw, so that rows and entries still agree.
    if (ToolsListAddString(d->list, name.c_str()) < 0) {
        d->working->pop_back();
        throw std::bad_alloc();
    }
    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    d->current = at;
    // Neither mode stays on. The callers follow with `enterNew`, `select` or the engine's update,
    // and those use the finished entry.
    d->newMode = d->modified = d->editing = 0;
    return true;
}

// Having no current entry counts as success, so that callers can call this without asking first.
bool applyCurrent(HWND dialog, NamesDialog* d) {
    if (d->current < 0 || d->current >= static_cast<int32_t>(d->working->size())) return true;
    std::string name;
    if (!checkedName(dialog, d, d->current, &name)) return false;
    GreNameEntry& e = (*d->working)[static_cast<size_t>(d->current)];
    e.type = GreNamesTypeOfRadio(radioIndex(dialog, *d->kind));
    // The comparison is exact, so a change of case alone also reaches the list. A list box cannot
    // change a row's text, so the row is deleted and inserted at the same index.
    if (name != e.name) {
        e.name.swap(name);
        SendMessageA(d->list, LB_DELETESTRING, static_cast<WPARAM>(d->current), 0);
        SendMessageA(d->list, LB_INSERTSTRING, static_cast<WPARAM>(d->current), reinterpret_cast<LPARAM>(e.name.c_str()));
    }
    // Deleting the selected row also lost the selection.
    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(d->current), 0);
    return true;
}

// What the user left pending before a list command: a typed new name or a changed entry.
bool settlePending(HWND dialog, NamesDialog* d, bool ask) {
    // Answering no gives up the typed name but still returns true, so the list command goes ahead.
    // OK passes `ask` as false and adds the name without the question.
    if (d->newMode && !editText(d).empty()) {
        if (ask && !d->kind->askAdd(dialog)) return true;
        return add(dialog, d);
    }
    if (d->modified) return applyCurrent(dialog, d);
    return true;
}

void listSelection(HWND dialog, NamesDialog* d) {
    // The click has already moved the selection, so the wanted row is read before the old one is
    // put back.
    const auto at = static_cast<int32_t>(SendMessageA(d->list, LB_GETCURSEL, 0, 0));
    const int32_t before = d->current;
    // The question and the checks may come first; the user's choice waits for them.
    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
    if (!settlePending(dialog, d, true)) return;
    // The row is still right after settling: a new entry goes to the end and a changed one keeps
    // its index.
    if (at >= 0 && at < static_cast<int32_t>(d->working->size())) select(dialog, d, at);
}

void removeCurrent(HWND dialog, NamesDialog* d) {
    // The shown name and type are applied first, so a name that is refused also stops the
    // deletion.
    if (!applyCurrent(dialog, d)) return;
    const int32_t at = d->current;
    if (at < 0 || at >= static_cast<int32_t>(d->working->size())) return;
    d->working->erase(d->working->begin() + at);
    SendMessageA(d->list, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    const auto count = static_cast<int32_t>(d->working->size());
    // The entry that moved up into the gap is selected, or the new last one. Deleting row 2 of
    // three leaves two entries and selects row 1; deleting row 0 selects row 0 again.
    if (count > 0)
        select(dialog, d, at < count ? at : count - 1);
    else
        enterNew(dialog, d);
}

// `by` is -1 or 1. A move past either end, or with no current entry, does nothing.
void move(HWND dialog, NamesDialog* d, int by) {
    const int32_t at = d->current;
    const int32_t to = at + by;
    if (at < 0 || to < 0 || to >= static_cast<int32_t>(d->working->size())) return;
    std::swap((*d->working)[static_cast<size_t>(at)], (*d->working)[static_cast<size_t>(to)]);
    // Only the moved row is taken out and put back; its neighbour shifts by itself. Moving A down
    // in A, B, C makes the vector B, A, C; the rows become B, C and then B, A, C.
    SendMessageA(d->list, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    const std::string& moved = (*d->working)[static_cast<size_t>(to)].name;
    SendMessageA(d->list, LB_INSERTSTRING, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(moved.c_str()));
    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    // The edit still shows the same entry, so `current` follows it and a pending change is later
    // applied to the right one.
    d->current = to;
}

// OK: what can be applied is applied. A name the engine refused keeps the dialog open
// with that entry shown and its name selected; what was applied stays applied.
bool finish(HWND dialog, NamesDialog* d) {
    if (!settlePending(dialog, d, false)) return false;
    const std::vector<std::string> refused = d->kind->apply(d->engine, *d->working);
    if (refused.empty()) return true;
    std::string names;
    for (const std::string& n : refused) names += (names.empty() ? "" : ", ") + n;
    GreDlgMessage(dialog, IDS_NAMES_NOT_APPLIED, names.c_str(), GRE_DLG_ERROR);
    // `refused` carries names only, so the entry is found again by its name. Of several refused
    // names, the first is shown.
    const auto at = std::find_if(d->working->begin(), d->working->end(),
                                 [&](const GreNameEntry& e) { return e.name == refused.front(); });
    if (at != d->working->end()) select(dialog, d, static_cast<int32_t>(at - d->working->begin()));
    SendMessageA(d->name, EM_SETSEL, 0, -1);
    GreDlgFocus(dialog, d->kind->name);
    return false;
}

// What a command did: its work (the controls are enabled again after it), the end of
// the dialog, a notice of a control answered as not handled, or none of the dialog's.
enum class Command { Done, Ended, Notice, NotMine };

Command command(HWND dialog, NamesDialog* d, int id, int code) {
    const GreNamesKind& k = *d->kind;
    if (id == k.list) {
        if (code != LBN_SELCHANGE) return Command::Notice;
        listSelection(dialog, d);
    } else if (id == k.name) {
        if (code != EN_CHANGE) return Command::Notice;
        // Typing counts as a change only when an entry is being edited. In new mode the text
        // itself is what is pending.
        if (!d->showing && d->editing) d->modified = 1;
    } else if (id == k.radios[0] || id == k.radios[1] || id == k.radios[2] || id == k.radios[3]) {
        checkType(dialog, k, kTypes[id == k.radios[0] ? 0 : id == k.radios[1] ? 1 : id == k.radios[2] ? 2 : 3]);
        if (d->editing) d->modified = 1;
    } else if (id == k.newButton) {
        // A refused name stays in the edit to be corrected; only a successful add clears it for
        // the next one.
        if (add(dialog, d)) enterNew(dialog, d);
    } else if (id == k.applyButton) {
        if (d->modified) applyCurrent(dialog, d);
        d->modified = 0;
        d->editing = 1;
    } else if (id == k.deleteButton) {
        removeCurrent(dialog, d);
    } else if (k.up && id == k.up) {
        move(dialog, d, -1);
    } else if (k.down && id == k.down) {
        move(dialog, d, 1);
    } else if (id == IDC_RESET) {
        // Reset reads the report again, so changes that an earlier, partly refused OK has already
        // made are kept.
        fill(dialog, d);
    } else if (id == IDOK) {
        if (finish(dialog, d)) {
            EndDialog(dialog, 1);
            return Command::Ended;
        }
    } else {
        return Command::NotMine;
    }
    return Command::Done;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    NamesDialog* d = nullptr;
    if (message == WM_INITDIALOG) {
        d = reinterpret_cast<NamesDialog*>(lParam);
        GreDlgAttach(dialog, d->kind->property, d);
    } else {
        // Both kinds' property names are looked at; only one is set.
        d = GreDlgRecordOf<NamesDialog>(dialog, "DlgInput");
        if (!d) d = GreDlgRecordOf<NamesDialog>(dialog, "DlgVariable");
    }
    // Messages that arrive before WM_INITDIALOG find no record yet and are left to Windows.
    if (!d) return FALSE;
    const GreNamesKind& k = *d->kind;
    switch (message) {
    case WM_INITDIALOG: {
        d->list = GetDlgItem(dialog, k.list);
        d->name = GetDlgItem(dialog, k.name);
        SendMessageA(d->name, EM_LIMITTEXT, kNameLimit, 0);
        GrePageInfo page{};
        GreDlgPageInfo(d->engine, &page);
        d->expressions = page.expressions;
        // Without the report's names the list cannot be edited (an OK would delete
        // them all): running out of memory here closes the dialog as cancelled.
        fill(dialog, d);
        d->hadNames = d->working->empty() ? 0 : 1;
        update(dialog, d);
        ToolsInitDialog(dialog);
        // FALSE keeps the focus that `fill` has set; TRUE would let Windows move it to the default
        // control.
        return FALSE;
    }
    case WM_COMMAND: {
        // A command that runs out of memory is told and leaves the working list as
        // it was; the controls are enabled for what is there.
        Command done = Command::Done;
        GreDlgCatching(dialog, [&] { done = command(dialog, d, LOWORD(wParam), HIWORD(wParam)); });
        if (done == Command::NotMine) break;
        if (done == Command::Notice) return FALSE;
        // After `Ended` the dialog is closing, so its controls are not touched again.
        if (done == Command::Done) update(dialog, d);
        return TRUE;
    }
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, k.property, k.help);
}

// What `collect` needs to work, passed through the engine as the request's `user` value.
struct Enumeration {
    const GreNamesKind* kind;
    std::vector<GreNameEntry>* out;
    bool outOfMemory;
};

// Called from inside the engine's window procedure: an allocation that fails stops the
// enumeration here and is raised again once the engine has answered.
BOOL CALLBACK collect(HWND engine, uint32_t object, uint32_t kind, uintptr_t user) {
    auto* e = reinterpret_cast<Enumeration*>(user);
    // An object of another kind is reported and skipped; TRUE lets the enumeration go on to the
    // next one.
    if (kind != e->kind->kindMask) {
        GreInternalError(e->kind->source, e->kind->enumLine);
        return TRUE;
    }
    try {
        GreNameEntry entry{};
        if (e->kind->read(engine, object, &entry)) e->out->push_back(std::move(entry));
        return TRUE;
    } catch (const std::bad_alloc&) {
        e->outOfMemory = true;
        return FALSE;
    }
}

bool sameName(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

bool nameHeld(HWND engine, const std::string& name) {
    const auto text = reinterpret_cast<LPARAM>(name.c_str());
    return SendMessageA(engine, WM_GRE_FIND_INPUT, 0, text) || SendMessageA(engine, WM_GRE_FIND_VARIABLE, 0, text) ||
           SendMessageA(engine, WM_GRE_FIND_TOTAL, 0, text) || SendMessageA(engine, WM_GRE_FIND_CROSSTAB, 0, text);
}

}  // namespace

// SendMessage returns only when the enumeration is over, so the request and its record can live on
// this stack. After a throw `out` may hold part of the objects; both callers here therefore pass a
// local list.
void GreNamesEnumerate(HWND engine, const GreNamesKind& kind, std::vector<GreNameEntry>* out) {
    Enumeration e{&kind, out, false};
    GreEnumObjectsRequest request{};
    request.kindMask = kind.kindMask;
    request.callback = collect;
    request.user = reinterpret_cast<uintptr_t>(&e);
    SendMessageA(engine, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    if (e.outOfMemory) throw std::bad_alloc();
}

bool GreSameName(const std::string& a, const std::string& b) { return sameName(a, b); }

UINT GreNameHeldMessage(HWND engine, const std::string& name, uint16_t own, uint32_t self) {
    uint32_t holder = 0;
    const uint16_t kind = GreNameHolder(GreContextOf(engine), name.c_str(), &holder);
    // A name is free when nobody holds it, when `self` holds it, or when the holder is of the kind
    // `own`, which the caller checks itself.
    if (!kind || holder == self || kind == own) return 0;
    switch (kind) {
    case GRE_KIND_INPUT: return IDS_INPUT_EXISTS;
    case GRE_KIND_VARIABLE: return IDS_VARIABLE_EXISTS;
    case GRE_KIND_TOTAL: return IDS_TOTAL_EXISTS;
    default: return IDS_CROSSTAB_EXISTS;
    }
}

// Any index outside 0 to 3 gives String, including the -1 of `radioIndex`.
uint16_t GreNamesTypeOfRadio(int index) { return index >= 0 && index < 4 ? kTypes[index] : kTypes[0]; }

// Counts `n` up until none of the four lookups finds the name: for seed 12, "Renamed_12_0", then
// "Renamed_12_1". The longest result has 29 characters and fits the buffer.
std::string GreUnusedName(HWND engine, uint32_t seed) {
    for (uint32_t n = 0;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Renamed_%u_%u", seed, n);
        if (!nameHeld(engine, name)) return name;
    }
}

std::vector<std::string> GreRenameAll(HWND engine, const std::vector<GreNameEntry>& working,
                                      const std::vector<GreNameEntry>& current,
                                      bool (*rename)(HWND engine, uint32_t handle, const std::string& name)) {
    std::vector<std::string> refused;
    const auto nameNow = [&](uint32_t handle) -> std::string {
        for (const GreNameEntry& c : current)
            if (c.handle == handle) return c.name;
        return {};
    };
    // Pointers into `working`, which must not be resized while they are in use.
    std::vector<const GreNameEntry*> pending;
    for (const GreNameEntry& e : working)
        if (e.handle && e.name != nameNow(e.handle)) pending.push_back(&e);
    // A name that one of the renamed entries wants, case ignored, is first given up for a
    // stand-in: also an entry's own name in another case, which the engine counts as
    // held by that entry.
    for (const GreNameEntry* e : pending) {
        const bool blocks = std::any_of(pending.begin(), pending.end(),
                                        [&](const GreNameEntry* o) { return sameName(o->name, nameNow(e->handle)); });
        if (blocks) rename(engine, e->handle, GreUnusedName(engine, e->handle & 0xFFFF));
    }
    for (const GreNameEntry* e : pending)
        if (!rename(engine, e->handle, e->name)) refused.push_back(e->name);
    return refused;
}

// The record points to `working` on this stack, which holds because the call returns only after
// the dialog has ended.
int GreRunNamesDialog(const GreNamesKind& kind, HWND owner, HWND engine, uint32_t report) {
    GreDialogRecord<NamesDialog> d;
    if (!d) return 0;
    std::vector<GreNameEntry> working;
    d->kind = &kind;
    d->engine = engine;
    d->report = report;
    d->owner = owner;
    d->current = -1;
    d->working = &working;
    return GreRunDialog(GreContextOf(engine), kind.templateName, owner, procedure, d.get());
}
