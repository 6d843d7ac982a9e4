// Format Totals (GREDLGTL), the list of the report's totals, and Define Total
// (GREDLGET), one total's name, formula, statistic, restart event and pre-process
// switch. Every OK of Define Total and every Delete in the list changes the report at
// once.
#include <cstring>

#include "gredlg.h"
#include "gredlgids.h"
#include "gredlgnames.h"
#include "grectx.h"
#include "gregee.h"
#include "grehandlers.h"
#include "gretotal.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// Property name under which the window keeps its TotalDialog record. totalProcedure uses the same
// name to attach the record, to look it up on each message and in its call of the common handler,
// so the three must stay alike.
constexpr char kTotalProperty[] = "DlgEditTotalData";
constexpr char kTotalsProperty[] = "DlgEditTotalsInfo";
// Statistic that a new total starts with, until the user picks another.
constexpr uint16_t kSum = 6;
// Level word that means "restart on every page". It is the top value of a uint16_t, so
// restartIndex has to test for it before its general case, where it would become index 65536.
constexpr uint16_t kPageBreak = 65535;

// State of one run of Define Total. The values from name to level, and picker.current, hold what
// the engine last accepted, not what the controls show. applyTotal compares the controls with them
// to send only differences, and fillTotal copies them back into the controls on Reset.
struct TotalDialog {
    HWND owner;
    HWND engine;
    uint32_t report;
    uint32_t total;  // 0 until a new total is made
    // 64 characters and the terminating zero; the edit field is limited to the same length.
    char name[65];
    int32_t prepass;
    uint16_t kind;
    // 0, kPageBreak, or the number of a group counted from 1.
    uint16_t level;
    HWND nameEdit, formulaBox, statisticBox, restartBox;
    GreFormulaPicker picker;
    HEC expressions;
};

// Turns a level into its row in the restart box: row 0 is level 0, row 1 is the page break, and
// the groups follow. Group 3 stands in row 4, and restartLevel(4) gives 3 again. The two functions
// must stay inverse and match the order in which the engine fills the box.
int restartIndex(uint16_t level) { return level == kPageBreak ? 1 : level == 0 ? 0 : level + 1; }
uint16_t restartLevel(int index) {
    return index == 0 ? 0 : index == 1 ? kPageBreak : static_cast<uint16_t>(index - 1);
}

// Shows the record in the controls, both at the start and on Reset. The statistic and restart
// boxes must be filled before this runs, because it searches one and counts the other.
void fillTotal(HWND dialog, TotalDialog* d) {
    SetWindowTextA(d->nameEdit, d->name);
    GreDlgPicker(d->engine, &d->picker, GRE_PICKER_FILL);
    char statistic[32] = {};
    SendMessageA(d->engine, WM_GRE_TOTAL_FUNCTION_GET_NAME, d->kind, reinterpret_cast<LPARAM>(statistic));
    // The search from -1 covers the whole box. When the name isn't found the result is negative,
    // and setting that as the selection leaves the box with nothing chosen.
    SendMessageA(d->statisticBox, CB_SETCURSEL,
                 static_cast<WPARAM>(SendMessageA(d->statisticBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(statistic))),
                 0);
    // A level whose group is gone has no entry: nothing is shown, and the level stays.
    const int index = restartIndex(d->level);
    // With four rows, 0 to 3, level 3 asks for row 4 and so counts as not listed.
    const bool listed = index < static_cast<int>(SendMessageA(d->restartBox, CB_GETCOUNT, 0, 0));
    SendMessageA(d->restartBox, CB_SETCURSEL, static_cast<WPARAM>(listed ? index : -1), 0);
    CheckDlgButton(dialog, IDC_ET_PREPASS, d->prepass ? BST_CHECKED : BST_UNCHECKED);
    GreDlgFocus(dialog, IDC_ET_NAME);
}

// A name that is no name, or one that another input, variable, total or crosstab holds
// (case ignored, as the engine ignores it): the message says which, and the name waits
// to be mended.
bool refuseName(HWND dialog, UINT textId = IDS_INVALID_TOTAL_NAME) {
    GreDlgMessage(dialog, textId, nullptr, GRE_DLG_ERROR);
    GreDlgBeepFocus(dialog, IDC_ET_NAME);
    return false;
}

// The chosen statistic must total the chosen formula's type (a Sum of a text has no
// value): else it is said which types it totals, and nothing is written.
bool statisticFits(HWND dialog, TotalDialog* d) {
    // With no formula chosen, or no expression engine to ask for the type, there is nothing to
    // compare and the statistic passes.
    const auto formula = static_cast<uint32_t>(GreDlgPicker(d->engine, &d->picker, GRE_PICKER_SELECTED));
    if (!formula || !d->expressions) return true;
    char statistic[32] = {};
    GetWindowTextA(d->statisticBox, statistic, sizeof statistic);
    // The low word is read as signed, so an answer of 65535 becomes -1, a statistic name that the
    // engine doesn't know. Such a text passes here, and applyTotal then leaves the kind as it was.
    const auto kind = static_cast<int16_t>(SendMessageA(d->engine, WM_GRE_TOTAL_FUNCTION_FROM_NAME, 0,
                                                        reinterpret_cast<LPARAM>(statistic)));
    if (kind < 0 || GreAggregateTakes(static_cast<uint16_t>(kind), GEEGetExpressionDataType(d->expressions, GreHexp(formula))))
        return true;
    // The statistic has already been refused for the formula's own type. Asking again with a date
    // type only decides the wording: numbers and dates, or numbers alone.
    const bool dates = GreAggregateTakes(static_cast<uint16_t>(kind), GEE_TYPE_DATETIME);
    GreDlgMessage(dialog, dates ? IDS_TOTAL_NEEDS_NUMBER_OR_DATE : IDS_TOTAL_NEEDS_NUMBER, statistic, GRE_DLG_ERROR);
    GreDlgBeepFocus(dialog, IDC_ET_STATISTIC);
    return false;
}

// The steps of OK in order; a refused name stops them (what was done stays done).
bool applyTotal(HWND dialog, TotalDialog* d, bool* changed) {
    if (!statisticFits(dialog, d)) return false;
    char name[65] = {};
    GetWindowTextA(d->nameEdit, name, sizeof name);
    bool created = false;
    // A new total has to be created before anything else, since all the later messages need its
    // handle.
    if (!d->total) {
        if (!GEEValidName(d->expressions, name, 0)) return refuseName(dialog);
        // The answer is the id of the message to show, or 0 when the name is free.
        if (const UINT held = GreNameHeldMessage(d->engine, name, 0, 0)) return refuseName(dialog, held);
        const auto made = static_cast<uint32_t>(SendMessageA(d->engine, WM_GRE_TOTAL_CREATE, 0, reinterpret_cast<LPARAM>(name)));
        if (!made) return refuseName(dialog);
        d->total = made;
        // The picker was set up with object 0 for a new total and must now know the real handle.
        d->picker.object = made;
        // The stored name now equals the typed one, so the rename step below is passed over for a
        // total just made.
        std::memcpy(d->name, name, sizeof d->name);
        created = *changed = true;
    }
    // The comparison minds case, so changing only the case of a letter is a rename too.
    if (std::strcmp(name, d->name) != 0) {
        if (!GEEValidName(d->expressions, name, 0)) return refuseName(dialog);
        // Here the total's own handle goes along, where a new total passes 0.
        if (const UINT held = GreNameHeldMessage(d->engine, name, 0, d->total)) return refuseName(dialog, held);
        if (!GreDlgSendBlock(d->engine, WM_GRE_TOTAL_SET_NAME, d->total, reinterpret_cast<uintptr_t>(name)))
            return refuseName(dialog);
        std::memcpy(d->name, name, sizeof d->name);
        *changed = true;
    }
    // Brought to 0 or 1, the same form the record holds, so that the comparison is exact.
    const int32_t prepass = GreDlgChecked(dialog, IDC_ET_PREPASS) ? 1 : 0;
    if (prepass != d->prepass) {
        SendMessageA(d->engine, WM_GRE_TOTAL_SET_PREPASS, static_cast<WPARAM>(prepass), static_cast<LPARAM>(d->total));
        d->prepass = prepass;
        *changed = true;
    }
    char statistic[32] = {};
    GetWindowTextA(d->statisticBox, statistic, sizeof statistic);
    const auto kind = static_cast<int16_t>(SendMessageA(d->engine, WM_GRE_TOTAL_FUNCTION_FROM_NAME, 0,
                                                        reinterpret_cast<LPARAM>(statistic)));
    // For a new total the record's kind is only the dialog's preset, which the engine hasn't been
    // told. If the user leaves Sum chosen, kind equals d->kind, and without "created" it would
    // never be sent.
    if (kind >= 0 && (static_cast<uint16_t>(kind) != d->kind || created)) {
        SendMessageA(d->engine, WM_GRE_TOTAL_SET_KIND, static_cast<WPARAM>(kind), static_cast<LPARAM>(d->total));
        d->kind = static_cast<uint16_t>(kind);
        *changed = true;
    }
    const auto chosen = static_cast<int>(SendMessageA(d->restartBox, CB_GETCURSEL, 0, 0));
    // With no row selected, as for a level whose group is gone, the old level is kept instead of
    // being turned into 0.
    const uint16_t level = chosen < 0 ? d->level : restartLevel(chosen);
    if (level != d->level) {
        SendMessageA(d->engine, WM_GRE_TOTAL_SET_BREAK_LEVEL, level, static_cast<LPARAM>(d->total));
        d->level = level;
        *changed = true;
    }
    const auto formula = static_cast<uint32_t>(GreDlgPicker(d->engine, &d->picker, GRE_PICKER_SELECTED));
    // A formula of 0 stands for no formula. Going from a formula to none is therefore a difference
    // like any other and is sent.
    if (formula != d->picker.current) {
        GreDlgSendBlock(d->engine, WM_GRE_TOTAL_SET_FORMULA, d->total, formula);
        d->picker.current = formula;
        *changed = true;
    }
    return true;
}

// The record is found through the window property, so d is null until WM_INITDIALOG has attached
// it.
INT_PTR CALLBACK totalProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<TotalDialog>(dialog, kTotalProperty);
    switch (message) {
    case WM_INITDIALOG:
        d = GreDlgAttachRecord<TotalDialog>(dialog, kTotalProperty, lParam);
        d->nameEdit = GetDlgItem(dialog, IDC_ET_NAME);
        d->formulaBox = GetDlgItem(dialog, IDC_ET_FORMULA);
        d->statisticBox = GetDlgItem(dialog, IDC_ET_STATISTIC);
        d->restartBox = GetDlgItem(dialog, IDC_ET_RESTART);
        // Matches name[65], so a typed name is never cut when it is read back.
        SendMessageA(d->nameEdit, EM_LIMITTEXT, 64, 0);
        d->picker.owner = GreWindowWord(dialog);
        d->picker.box = GreWindowWord(d->formulaBox);
        // Both boxes are filled before fillTotal, which selects rows in them.
        SendMessageA(d->engine, WM_GRE_FILL_TOTAL_FUNCTION_COMBO, reinterpret_cast<WPARAM>(d->statisticBox), 0);
        SendMessageA(d->engine, WM_GRE_FILL_TOTAL_RESET_COMBO, reinterpret_cast<WPARAM>(d->restartBox), 0);
        fillTotal(dialog, d);
        ToolsInitDialog(dialog);
        // fillTotal has already put the focus on the name; TRUE would let Windows move it to the
        // default control.
        return FALSE;
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_ET_BUILD:
            GreDlgPicker(d->engine, &d->picker, GRE_PICKER_BUILD);
            return TRUE;
        case IDC_ET_FORMULA:
            // Only a change of the selection matters to the picker; the box's other notifications
            // are taken and ignored.
            if (HIWORD(wParam) == CBN_SELCHANGE) GreDlgPicker(d->engine, &d->picker, GRE_PICKER_CHOICE);
            return TRUE;
        case IDC_RESET:
            fillTotal(dialog, d);
            return TRUE;
        case IDOK: {
            bool changed = false;
            // After a refusal the dialog stays open with the user's entries untouched.
            if (applyTotal(dialog, d, &changed)) EndDialog(dialog, changed ? 1 : 0);
            return TRUE;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Commands and messages not answered above end here.
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kTotalProperty, GRE_HELP_TOTAL);
}

// Format Totals -------------------------------------------------------------------------

struct TotalsDialog {
    HWND owner;
    HWND engine;
    uint32_t report;
    HWND list, modify, remove, add;
    // Row of the total last opened or deleted; after a delete it decides which row is selected
    // next.
    int32_t lastIndex;
};

// The buttons depend on whether the list has rows, not on a selection, so this must run after each
// change of the list.
void updateButtons(TotalsDialog* d) {
    const bool any = SendMessageA(d->list, LB_GETCOUNT, 0, 0) > 0;
    EnableWindow(d->add, TRUE);
    EnableWindow(d->modify, any ? TRUE : FALSE);
    EnableWindow(d->remove, any ? TRUE : FALSE);
}

// Emptying the list also drops its selection, so callers choose a row again afterwards.
void refill(TotalsDialog* d) {
    SendMessageA(d->list, LB_RESETCONTENT, 0, 0);
    SendMessageA(d->engine, WM_GRE_FILL_TOTAL_LIST, reinterpret_cast<WPARAM>(d->list), 0);
}

// The list is searched by name, so the handle is first turned into the total's current name, which
// finds a total that was just renamed. Handle 0 leaves the name empty and clears the selection.
void selectTotal(TotalsDialog* d, uint32_t total) {
    char name[80] = {};
    if (total) GreDlgSendBlock(d->engine, WM_GRE_TOTAL_GET_NAME, total, reinterpret_cast<uintptr_t>(name));
    SendMessageA(d->list, LB_SETCURSEL,
                 static_cast<WPARAM>(name[0] ? ToolsListFindString(d->list, name) : -1), 0);
}

// Opens Define Total through the engine's message; total 0 asks for a new one. The list is
// refilled whatever the outcome, and the handle that comes back is selected.
void editTotal(HWND dialog, TotalsDialog* d, uint32_t total) {
    const auto result = static_cast<uint32_t>(
        SendMessageA(d->engine, WM_GRE_TOTAL_DIALOG, reinterpret_cast<WPARAM>(dialog), static_cast<LPARAM>(total)));
    refill(d);
    selectTotal(d, result);
}

INT_PTR CALLBACK totalsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<TotalsDialog>(dialog, kTotalsProperty);
    switch (message) {
    case WM_INITDIALOG:
        d = GreDlgAttachRecord<TotalsDialog>(dialog, kTotalsProperty, lParam);
        d->list = GetDlgItem(dialog, IDC_TL_LIST);
        d->modify = GetDlgItem(dialog, IDC_TL_MODIFY);
        d->remove = GetDlgItem(dialog, IDC_TL_DELETE);
        d->add = GetDlgItem(dialog, IDC_TL_NEW);
        refill(d);
        SendMessageA(d->list, LB_SETCURSEL, 0, 0);
        updateButtons(d);
        ToolsInitDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_TL_LIST:
            // A double click goes on as Modify; other list notifications only refresh the buttons.
            if (HIWORD(wParam) != LBN_DBLCLK) {
                updateButtons(d);
                return TRUE;
            }
            [[fallthrough]];
        case IDC_TL_MODIFY: {
            // The list gives only a name, and the engine is asked for its handle. With nothing
            // chosen, or a name it can't find, total is 0 and no dialog opens.
            const std::string name = GreDlgListChoice(d->list);
            const auto total = name.empty() ? 0u
                                            : static_cast<uint32_t>(SendMessageA(d->engine, WM_GRE_FIND_TOTAL, 0,
                                                                                 reinterpret_cast<LPARAM>(name.c_str())));
            if (total) {
                d->lastIndex = static_cast<int32_t>(SendMessageA(d->list, LB_GETCURSEL, 0, 0));
                editTotal(dialog, d, total);
            }
            updateButtons(d);
            return TRUE;
        }
        case IDC_TL_NEW:
            editTotal(dialog, d, 0);
            updateButtons(d);
            return TRUE;
        case IDC_TL_DELETE: {
            const std::string name = GreDlgListChoice(d->list);
            const auto total = name.empty() ? 0u
                                            : static_cast<uint32_t>(SendMessageA(d->engine, WM_GRE_FIND_TOTAL, 0,
                                                                                 reinterpret_cast<LPARAM>(name.c_str())));
            // The question comes only when there is a total to delete, and anything but Yes leaves
            // the report as it is.
            if (total && GreDlgMessage(dialog, IDS_DELETE_TOTAL, nullptr, GRE_DLG_QUESTION) == IDYES) {
                d->lastIndex = static_cast<int32_t>(SendMessageA(d->list, LB_GETCURSEL, 0, 0));
                SendMessageA(d->engine, WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(total));
                refill(d);
                const LRESULT count = SendMessageA(d->list, LB_GETCOUNT, 0, 0);
                // The selection stays in the same row, which now holds the next total. Deleting
                // row 4 of five leaves four rows, so row 3 is taken; an emptied list gets no
                // selection.
                if (count > 0)
                    SendMessageA(d->list, LB_SETCURSEL, static_cast<WPARAM>(d->lastIndex < count ? d->lastIndex : count - 1), 0);
            }
            updateButtons(d);
            return TRUE;
        }
        case IDOK:
            EndDialog(dialog, 1);
            return TRUE;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kTotalsProperty, GRE_HELP_TOTALS);
}

}  // namespace

// Returns the total's handle and not the dialog's result: for an existing total that is its handle
// even after Cancel, for a new one the handle made by OK, or 0 if none was made. It is also 0 when
// the record or the page information can't be had.
uint32_t GreEditTotalDialog(HWND owner, HWND engine, uint32_t report, uint32_t total) {
    GreDialogRecord<TotalDialog> d;
    if (!d) return 0;
    GrePageInfo page{};
    if (!GreDlgPageInfo(engine, &page)) return 0;
    const GreEngineContext* ctx = GreContextOf(engine);
    d->owner = owner;
    d->engine = engine;
    d->report = report;
    d->total = total;
    d->expressions = ctx ? ctx->expressions : nullptr;
    // Stands for a new total only; an existing one overwrites it below.
    d->kind = kSum;
    if (total) {
        GreDlgSendBlock(engine, WM_GRE_TOTAL_GET_NAME, total, reinterpret_cast<uintptr_t>(d->name));
        // Any nonzero answer becomes 1, because applyTotal compares this with a 0 or 1 of its own.
        d->prepass = SendMessageA(engine, WM_GRE_TOTAL_GET_PREPASS, 0, static_cast<LPARAM>(total)) ? 1 : 0;
        d->kind = static_cast<uint16_t>(SendMessageA(engine, WM_GRE_TOTAL_GET_KIND, 0, static_cast<LPARAM>(total)));
        d->level = static_cast<uint16_t>(SendMessageA(engine, WM_GRE_TOTAL_GET_BREAK_LEVEL, 0, static_cast<LPARAM>(total)));
        // The formula in force, against which applyTotal later compares the picker's choice.
        d->picker.current = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_TOTAL_GET_FORMULA, 0, static_cast<LPARAM>(total)));
    }
    d->picker.noneInstance = GreDialogInstance(ctx);
    d->picker.noneId = IDS_PICKER_NONE;
    d->picker.object = total;
    // Formulas of every type: the statistics that count take texts and dates too.
    d->picker.options = GRE_PICKER_NONE | GRE_PICKER_TOTALS;
    GreRunDialog(ctx, "GREDLGET", owner, totalProcedure, d.get());
    // The picker is released however the dialog ended, and before the record that holds it goes.
    GreDlgPicker(engine, &d->picker, GRE_PICKER_RELEASE);
    return d->total;
}

// Unlike GreEditTotalDialog this passes on the dialog's own result, which is 1 after OK.
int GreTotalsDialogRun(HWND owner, HWND engine, uint32_t report) {
    GreDialogRecord<TotalsDialog> d;
    if (!d) return 0;
    d->owner = owner;
    d->engine = engine;
    d->report = report;
    return GreRunDialog(GreContextOf(engine), "GREDLGTL", owner, totalsProcedure, d.get());
}

int GreTotalsDialog(HWND owner, HWND engine, uint32_t report) { return GreTotalsDialogRun(owner, engine, report); }

LRESULT GreOnTotalsDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreTotalsDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report);
}

// wParam carries the owner window and lParam the total, 0 for a new one. The returned handle lets
// the sender select that total.
LRESULT GreOnTotalDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreEditTotalDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report, static_cast<uint32_t>(lParam));
}
