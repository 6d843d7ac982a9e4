// Format Tab Settings (GREDLGTB): the tab stops of a field, edited on a copy of the
// caller's tab settings block; OK hands the caller the new block.
#include <cstring>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// Edits a list of tab stops kept sorted by position and free of overlaps. GreTabsDialogRun sets
// the units, opens the dialog and turns the outcome into the block its caller gets back. Inside,
// fill copies the caller's block into a working block, and New, Apply and Delete change only that
// copy. Each change of the copy refreshes the list, the fields and the buttons from it, so the
// index selected in the list must match the index in the entries. Edits in the fields that are not
// yet stored are tracked as modified, and OK asks about them before it accepts.
constexpr char kProperty[] = "DlgEditTabsInfo";
constexpr int32_t kMaxLength = 30000;   // positions and widths
constexpr int32_t kMaxEnd = 32767;      // a stop's end still fits the block's 16 bits
constexpr UINT kErrorStyle = MB_TASKMODAL | MB_ICONSTOP;                     // 0x2010
constexpr UINT kQuestionStyle = MB_TASKMODAL | MB_ICONQUESTION | MB_YESNOCANCEL;  // 0x2023

// The units of the open tab settings dialog (one at a time).
int32_t g_metric = 0;

// The record belongs to GreTabsDialogRun and outlives the window, which is how the working block
// can be collected after the dialog has closed. The modified state is split: the two edits carry
// their own modify flag, while adjustChanged and repeatChanged stand for the controls handled here
// without one.
struct TabsDialog {
    GreEngineContext* ctx;
    HWND dialog;
    HWND owner;
    HWND engine;
    uint32_t report;
    HWND repeat;
    HWND list;
    HWND position;
    HWND width;
    HWND adjust;
    HWND newButton;
    HWND applyButton;
    HWND deleteButton;
    int32_t adjustChanged;
    int32_t repeatChanged;
    int32_t showing;  // the dialog itself is writing the fields
    const GreTabSettings* caller;
    uint32_t callerKind;
    GreTabSettings* working;  // tools-library block, null while there is none
};

int32_t countOf(const GreTabSettings* block) { return block ? block->count : 0; }

// The settings header plus room for that many entries: sizeFor(0) is a block without stops, and
// every further stop adds one entry.
uint32_t sizeFor(int32_t count) { return static_cast<uint32_t>(count) * sizeof(GreTabEntry) + sizeof(GreTabSettings); }

// A negative count is taken as zero here, so neither the allocation nor the copy gets a negative
// size. Null comes back both for no source and for no memory.
GreTabSettings* copyBlock(const GreTabSettings* from) {
    if (!from) return nullptr;
    const int32_t count = from->count < 0 ? 0 : from->count;
    auto* block = static_cast<GreTabSettings*>(ToolsMemAlloc(sizeFor(count)));
    if (block) std::memcpy(block, from, sizeFor(count));
    return block;
}

// With nothing selected the list answers LB_ERR (-1), so callers check the range before using this
// as an index.
int32_t selected(const TabsDialog* d) { return static_cast<int32_t>(SendMessageA(d->list, LB_GETCURSEL, 0, 0)); }

// Apply and Delete need a stop to work on; the repeat box needs only a block, so it stays enabled
// after the last stop is deleted.
void updateButtons(TabsDialog* d) {
    const bool entries = countOf(d->working) > 0;
    EnableWindow(d->applyButton, entries);
    EnableWindow(d->deleteButton, entries);
    EnableWindow(d->repeat, d->working != nullptr);
}

void setModified(TabsDialog* d, bool on) {
    SendMessageA(d->position, EM_SETMODIFY, on, 0);
    SendMessageA(d->width, EM_SETMODIFY, on, 0);
    d->adjustChanged = d->repeatChanged = on ? 1 : 0;
}

// An index outside the block is ignored, which lets refill ask for stop 0 of an empty block. The
// showing flag keeps the EN_CHANGE messages caused by these writes from marking the fields as
// edited, and the modified state is cleared last, once all controls hold the stored values.
void show(TabsDialog* d, int32_t at) {
    if (at < 0 || at >= countOf(d->working)) return;
    const GreTabEntry& e = d->working->entries[at];
    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    d->showing = 1;
    GreDlgSetLength(d->dialog, IDC_TB_POSITION, e.position, g_metric != 0);
    GreDlgSetLength(d->dialog, IDC_TB_WIDTH, e.width, g_metric != 0);
    d->showing = 0;
    SendMessageA(d->engine, WM_GRE_SELECT_ADJUST_IN_LIST, reinterpret_cast<WPARAM>(d->adjust), e.alignment);
    SendMessageA(d->repeat, BM_SETCHECK, e.repeat ? BST_CHECKED : BST_UNCHECKED, 0);
    setModified(d, false);
}

void refill(TabsDialog* d, int32_t select) {
    SendMessageA(d->engine, WM_GRE_FILL_TAB_LIST, reinterpret_cast<WPARAM>(d->list), reinterpret_cast<LPARAM>(d->working));
    show(d, select);
    updateButtons(d);
}

// Serves both the opening and Reset: the caller's block is only read, so copying it again drops
// every change made since. The fields are blanked and the modified state cleared here as well,
// because show does nothing when there are no stops.
void fill(TabsDialog* d) {
    d->showing = 1;
    SetWindowTextA(d->position, "");
    SetWindowTextA(d->width, "");
    d->showing = 0;
    SendMessageA(d->engine, WM_GRE_SELECT_ADJUST_IN_LIST, reinterpret_cast<WPARAM>(d->adjust),
                 SendMessageA(d->engine, WM_GRE_GET_DEFAULT_ADJUST, 0, 0) & 0xFFFF);
    if (d->working) ToolsMemFree(d->working);
    d->working = copyBlock(d->caller);
    if (!d->caller) SendMessageA(d->repeat, BM_SETCHECK, BST_UNCHECKED, 0);
    refill(d, 0);
    setModified(d, false);
    GreDlgFocus(d->dialog, countOf(d->working) > 0 ? IDC_TB_LIST : IDC_TB_POSITION);
}

// Always answers false, so a check can report and fail in one statement. A select of -1 leaves the
// list and the fields as they are.
bool refuse(TabsDialog* d, UINT text, int focus, int32_t select = -1) {
    GreDlgMessage(d->dialog, text, nullptr, kErrorStyle);
    if (select >= 0) show(d, select);
    GreDlgFocus(d->dialog, focus);
    return false;
}

// The stop the dialog's fields describe, checked against every stop but `except`.
bool readStop(TabsDialog* d, int32_t except, bool isNew, GreTabEntry* stop) {
    int32_t position = 0, width = 0;
    if (!GreDlgGetLength(d->dialog, IDC_TB_POSITION, g_metric != 0, &position) || position < 0 || position > kMaxLength)
        return refuse(d, IDS_INVALID_NUMBER, IDC_TB_POSITION);
    const int32_t count = countOf(d->working);
    // Only a new stop brings up the stop it collides with. When applying, the selection must stay
    // put, since applyStop takes the selected stop as the one to change.
    for (int32_t i = 0; i < count; ++i)
        if (i != except && d->working->entries[i].position == position)
            return refuse(d, IDS_TAB_SAME_POSITION, IDC_TB_POSITION, isNew ? i : -1);
    // Both comparisons are strict, so stops may touch: beside a stop at 1000 with width 500,
    // position 1200 is refused and 1500 accepted. Equal positions were already caught above.
    for (int32_t i = 0; i < count; ++i) {
        const GreTabEntry& o = d->working->entries[i];
        if (i != except && o.position < position && position < o.position + o.width)
            return refuse(d, IDS_TAB_INSIDE, IDC_TB_POSITION, isNew ? i : -1);
    }
    // The sum has its own limit because two valid values can exceed it together: 30000 with width
    // 2767 ends at 32767 and passes, width 2768 does not.
    if (!GreDlgGetLength(d->dialog, IDC_TB_WIDTH, g_metric != 0, &width) || width < 0 || width > kMaxLength ||
        position + width > kMaxEnd)
        return refuse(d, IDS_INVALID_NUMBER, IDC_TB_WIDTH);
    // Neither may a stop's end fall inside another, nor may it cover another whole.
    for (int32_t i = 0; i < count; ++i) {
        // With another stop at 1000, a stop at 800 may be 200 wide, ending where the other begins,
        // but not 300 wide.
        const GreTabEntry& o = d->working->entries[i];
        if (i != except && position < o.position && o.position < position + width)
            return refuse(d, IDS_TAB_OVERLAPS, IDC_TB_WIDTH);
    }
    const LRESULT adjust = SendMessageA(d->engine, WM_GRE_GET_ADJUST_FROM_LIST, reinterpret_cast<WPARAM>(d->adjust), 0);
    if (adjust < 0 || adjust >= 3) {
        GreDlgBeepFocus(d->dialog, IDC_TB_ADJUST);
        return false;
    }
    *stop = GreTabEntry{};
    // The range checks above hold both values to at most 30000, so the casts to 16 bits lose
    // nothing.
    stop->position = static_cast<int16_t>(position);
    stop->width = static_cast<int16_t>(width);
    stop->alignment = static_cast<uint16_t>(adjust);
    stop->repeat = SendMessageA(d->repeat, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    return true;
}

// A copy of the working block with the stop put at its sorted place (and the stop at
// `without` left out); null when there is no memory, the working block unchanged.
GreTabSettings* withStop(const TabsDialog* d, const GreTabEntry& stop, int32_t without, int32_t* at) {
    const int32_t count = countOf(d->working);
    const int32_t kept = count - (without >= 0 ? 1 : 0);
    auto* block = static_cast<GreTabSettings*>(ToolsMemAlloc(sizeFor(kept + 1)));
    if (!block) return nullptr;
    block->repeat = d->working ? d->working->repeat : 0;
    int32_t n = 0;
    *at = -1;
    // The stop goes in before the first entry with a greater position. Moving the first of 500,
    // 1000, 2000 to 1500: 500 is skipped, 1000 lands at 0, the stop at 1 and 2000 at 2, so `at` is
    // 1.
    for (int32_t i = 0; i < count; ++i) {
        if (i == without) continue;
        const GreTabEntry& e = d->working->entries[i];
        if (*at < 0 && e.position > stop.position) block->entries[*at = n++] = stop;
        block->entries[n++] = e;
    }
    // No entry lies beyond the stop, or there are none at all: it goes to the end.
    if (*at < 0) block->entries[*at = n++] = stop;
    block->count = static_cast<int16_t>(n);
    return block;
}

// Takes ownership of the new block and frees the old one, so references into the former entries
// are invalid afterwards.
void replaceWorking(TabsDialog* d, GreTabSettings* block, int32_t select) {
    if (d->working) ToolsMemFree(d->working);
    d->working = block;
    refill(d, select);
}

bool newStop(TabsDialog* d) {
    GreTabEntry stop;
    if (!readStop(d, -1, true, &stop)) return false;
    int32_t at = 0;
    if (GreTabSettings* block = withStop(d, stop, -1, &at)) replaceWorking(d, block, at);
    return true;
}

// The stop being changed is left out of the checks, or it would collide with its own old position.
// An unchanged position is updated in place; a changed one needs a rebuilt block to keep the
// order. No selection counts as success, with nothing to do.
bool applyStop(TabsDialog* d) {
    const int32_t at = selected(d);
    if (at < 0 || at >= countOf(d->working)) return true;
    GreTabEntry stop;
    if (!readStop(d, at, false, &stop)) return false;
    GreTabEntry& e = d->working->entries[at];
    if (stop.position == e.position) {
        e.width = stop.width;
        e.alignment = stop.alignment;
        e.repeat = stop.repeat;
        refill(d, at);
    } else {
        int32_t placed = 0;
        if (GreTabSettings* block = withStop(d, stop, at, &placed)) replaceWorking(d, block, placed);
    }
    return true;
}

void deleteStop(TabsDialog* d) {
    const int32_t at = selected(d);
    const int32_t count = countOf(d->working);
    if (at < 0 || at >= count) return;
    // Closes the gap: deleting index 1 of 3 moves one entry down, and index 0 is shown next. The
    // block keeps its allocated size.
    std::memmove(&d->working->entries[at], &d->working->entries[at + 1], sizeof(GreTabEntry) * static_cast<size_t>(count - at - 1));
    --d->working->count;
    // After the last stop is gone the block stays, with a count of 0, so OK then hands back an
    // empty block and not null.
    if (d->working->count > 0) {
        refill(d, at > 0 ? at - 1 : 0);
    } else {
        SendMessageA(d->list, LB_RESETCONTENT, 0, 0);
        updateButtons(d);
    }
}

// Yes stores the fields through the same checks as the buttons, and a refused stop makes this
// answer false. No goes on with the working block as it stands, without the pending edits. Whether
// the question speaks of applying or creating follows the Apply button, which is enabled only
// while there are stops.
bool finish(TabsDialog* d) {
    const bool modified = SendMessageA(d->position, EM_GETMODIFY, 0, 0) || SendMessageA(d->width, EM_GETMODIFY, 0, 0) ||
                          d->adjustChanged || d->repeatChanged;
    if (modified) {
        const bool applies = IsWindowEnabled(d->applyButton) != 0;
        const int answer = GreDlgMessage(d->dialog, applies ? IDS_APPLY_TAB : IDS_CREATE_TAB, nullptr, kQuestionStyle);
        if (answer == IDCANCEL) return false;
        if (answer == IDYES && !(applies ? applyStop(d) : newStop(d))) return false;
    }
    if (d->working) {
        // The block's own repeat is derived: 1 as soon as one stop repeats, otherwise 0.
        int16_t any = 0;
        for (int32_t i = 0; i < d->working->count; ++i)
            if (d->working->entries[i].repeat) any = 1;
        d->working->repeat = any;
    }
    return true;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<TabsDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG: {
        d = GreDlgAttachRecord<TabsDialog>(dialog, kProperty, lParam);
        d->dialog = dialog;
        d->repeat = GetDlgItem(dialog, IDC_TB_REPEAT);
        d->list = GetDlgItem(dialog, IDC_TB_LIST);
        d->position = GetDlgItem(dialog, IDC_TB_POSITION);
        d->width = GetDlgItem(dialog, IDC_TB_WIDTH);
        d->adjust = GetDlgItem(dialog, IDC_TB_ADJUST);
        d->newButton = GetDlgItem(dialog, IDC_TB_NEW);
        d->applyButton = GetDlgItem(dialog, IDC_TB_APPLY);
        d->deleteButton = GetDlgItem(dialog, IDC_TB_DELETE);
        const INT stops[] = {32, 64, 100, 132};
        SendMessageA(d->list, LB_SETTABSTOPS, 4, reinterpret_cast<LPARAM>(stops));
        SendMessageA(d->engine, WM_GRE_FILL_ADJUST_LIST, reinterpret_cast<WPARAM>(d->adjust), 0);
        fill(d);
        ToolsInitDialog(dialog);
        return FALSE;
    }
    case WM_COMMAND:
        // Commands can arrive before WM_INITDIALOG has attached the record.
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_TB_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE) show(d, selected(d));
            return TRUE;
        case IDC_TB_POSITION:
        case IDC_TB_WIDTH:
            // Any change of the text, typed or set from outside, counts as an edit.
            if (HIWORD(wParam) == EN_CHANGE && !d->showing)
                SendMessageA(reinterpret_cast<HWND>(lParam), EM_SETMODIFY, TRUE, 0);
            return TRUE;
        case IDC_TB_ADJUST:
            if (HIWORD(wParam) == CBN_SELCHANGE) d->adjustChanged = 1;
            return TRUE;
        case IDC_TB_REPEAT:
            d->repeatChanged = 1;
            return TRUE;
        case IDC_TB_NEW:
            if (!d->working) {
                d->working = static_cast<GreTabSettings*>(ToolsMemAlloc(sizeFor(0)));
                if (!d->working) return TRUE;
                EnableWindow(d->repeat, TRUE);
            }
            newStop(d);
            return TRUE;
        case IDC_TB_APPLY:
            applyStop(d);
            return TRUE;
        case IDC_TB_DELETE:
            deleteStop(d);
            return TRUE;
        case IDC_RESET:
            fill(d);
            return TRUE;
        case IDOK:
            return GreDlgOk(dialog, finish(d));
        default:
            break;
        }
        break;
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_TABS);
}

}  // namespace

// The block the caller keeps: the new one after OK (the caller's is freed), the
// caller's own after Cancel. A global-memory block is answered as global memory.
uintptr_t GreTabsDialogRun(GreEngineContext* ctx, HWND owner, HWND engine, uint32_t report, uintptr_t block,
                           uint32_t kind) {
    // Set before the dialog opens, because showing and reading lengths both depend on it.
    g_metric = ctx ? ctx->metric : 0;
    GreDialogRecord<TabsDialog> d;
    if (!d) return block;
    d->ctx = ctx;
    d->owner = owner;
    d->engine = engine;
    d->report = report;
    d->callerKind = kind;
    HGLOBAL global = kind ? reinterpret_cast<HGLOBAL>(block) : nullptr;
    // A nonzero kind means the block is a global memory handle. It stays locked for as long as the
    // dialog runs, since Reset reads the caller's block again.
    d->caller = kind ? (global ? static_cast<const GreTabSettings*>(GlobalLock(global)) : nullptr)
                     : reinterpret_cast<const GreTabSettings*>(block);
    const int result = GreRunDialog(ctx, "GREDLGTB", owner, procedure, d.get());
    if (global) GlobalUnlock(global);
    GreTabSettings* working = d->working;
    if (result != 1) {
        if (working) ToolsMemFree(working);
        return block;
    }
    // The working block itself becomes the caller's, with no further copy. The old one is released
    // with ToolsMemFree, so it must come from the tools library.
    if (!kind) {
        if (block) ToolsMemFree(reinterpret_cast<void*>(block));
        return reinterpret_cast<uintptr_t>(working);
    }
    HGLOBAL copy = nullptr;
    if (working) {
        copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeFor(working->count));
        if (void* bytes = copy ? GlobalLock(copy) : nullptr) {
            std::memcpy(bytes, working, sizeFor(working->count));
            GlobalUnlock(copy);
        }
        ToolsMemFree(working);
    }
    if (!copy && working) return block;  // no memory: the caller keeps what it had
    if (global) GlobalFree(global);
    return reinterpret_cast<uintptr_t>(copy);
}

// The context must exist here, as its window and report are read. The answer is a pointer or a
// global handle, depending on the kind in the request's fourth value, and 0 without a request.
LRESULT GreOnTabsDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    const auto* request = reinterpret_cast<const GreObjectBlock*>(lParam);
    if (!request) return 0;
    return static_cast<LRESULT>(
        GreTabsDialogRun(ctx, reinterpret_cast<HWND>(wParam), ctx->window, ctx->report, request->value, request->fourth));
}
