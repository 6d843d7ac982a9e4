// Format Borders (GREDLGBD): the four sides of a line or field and, for fields, the
// rule between wrapped rows, each None, Single or Double.
#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// Edits a GreBorders value through combo boxes whose list position is the border code.
// GreFormatBordersDialog copies the value into a BorderDialog, the procedure shows it and on OK
// stores the selections there, ending with 1 only if one of them differs. The caller's value is
// written only after that 1, so Cancel, a dialog that fails to open and an OK without changes all
// leave it alone. GreOnBordersDialog is the way in by engine message and decides whether the
// inside rule is offered.
constexpr char kProperty[] = "DlgEditBorderData";
// In the same order as chosen and the local arrays of values, which are matched to it by index.
constexpr int kSides[] = {IDC_BD_LEFT, IDC_BD_TOP, IDC_BD_RIGHT, IDC_BD_BOTTOM};

struct BorderDialog {
    HWND engine;
    uint32_t report;
    // Left, top and right hold one code each, but bottom is packed: its low byte is the bottom
    // side, the next byte the inside rule. 0x0201 means a Single bottom and a Double inside rule.
    GreBorders passed;       // as the caller gave them
    int32_t chosen[4];       // left, top, right, bottom: a code, or -1 for no choice
    int32_t insideFlag;      // the inside rule is edited too
    int32_t insidePassed;
    int32_t insideChosen;
    HWND combos[6];
};

// A stored code as a choice: codes 0 to 2; anything negative is no choice.
int32_t choiceOf(int32_t code) { return code < 0 ? -1 : code; }
// Going through int8_t keeps the sign of the byte, so 0xFF becomes -1, no choice. From 0x02FF,
// shift 0 gives -1 and shift 8 gives 2.
int32_t byteChoice(uint32_t value, int shift) { return choiceOf(static_cast<int8_t>((value >> shift) & 0xFF)); }

// Serves both opening and Reset. Outline goes back to None whatever the sides hold; a selection
// set by message sends no CBN_SELCHANGE, so this does not overwrite the sides. A value of -1
// clears a combo box.
void show(HWND dialog, const BorderDialog* d) {
    SendDlgItemMessageA(dialog, IDC_BD_OUTLINE, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(dialog, IDC_BD_INSIDE, CB_SETCURSEL, static_cast<WPARAM>(d->insidePassed), 0);
    const int32_t values[4] = {choiceOf(static_cast<int32_t>(d->passed.left)), choiceOf(static_cast<int32_t>(d->passed.top)),
                               choiceOf(static_cast<int32_t>(d->passed.right)), byteChoice(d->passed.bottom, 0)};
    for (int i = 0; i < 4; ++i) SendDlgItemMessageA(dialog, kSides[i], CB_SETCURSEL, static_cast<WPARAM>(values[i]), 0);
}

// CB_GETCURSEL answers -1 when nothing is selected, the same value the record uses for no choice.
int32_t selection(HWND dialog, int id) {
    return static_cast<int32_t>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<BorderDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG: {
        d = GreDlgAttachRecord<BorderDialog>(dialog, kProperty, lParam);
        const int combos[6] = {IDC_BD_OUTLINE, IDC_BD_INSIDE, IDC_BD_LEFT, IDC_BD_TOP, IDC_BD_RIGHT, IDC_BD_BOTTOM};
        const std::string names[3] = {GreDlgString(dialog, IDS_BORDER_NONE), GreDlgString(dialog, IDS_BORDER_SINGLE),
                                      GreDlgString(dialog, IDS_BORDER_DOUBLE)};
        for (int i = 0; i < 6; ++i) {
            d->combos[i] = GetDlgItem(dialog, combos[i]);
            for (const std::string& name : names) ToolsComboAddString(d->combos[i], name.substr(0, 80).c_str());
        }
        // The hidden combo box is still filled and set, but OK does not read it while insideFlag
        // is 0.
        if (!d->insideFlag) {
            ShowWindow(GetDlgItem(dialog, IDC_BD_INSIDE), SW_HIDE);
            ShowWindow(GetDlgItem(dialog, IDC_BD_INSIDE_LABEL), SW_HIDE);
        }
        // Must follow the filling loop, since a position can be selected only once its entry
        // exists.
        show(dialog, d);
        ToolsInitDialog(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_BD_OUTLINE:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                // Outline is only a shortcut that copies its choice to the four sides. OK reads
                // the sides, so each can still be changed afterwards.
                const int32_t outline = selection(dialog, IDC_BD_OUTLINE);
                for (int id : kSides) SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(outline), 0);
            }
            return TRUE;
        case IDC_RESET:
            show(dialog, d);
            return TRUE;
        case IDOK: {
            HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            bool changed = false;
            // Converted just as show does it, so both sides of the comparison are choices. A side
            // passed as -1 and left empty compares equal and is no change.
            const int32_t passed[4] = {choiceOf(static_cast<int32_t>(d->passed.left)),
                                       choiceOf(static_cast<int32_t>(d->passed.top)),
                                       choiceOf(static_cast<int32_t>(d->passed.right)), byteChoice(d->passed.bottom, 0)};
            for (int i = 0; i < 4; ++i) {
                d->chosen[i] = selection(dialog, kSides[i]);
                changed = changed || d->chosen[i] != passed[i];
            }
            // Without the inside rule the passed value stands in, so the comparison below cannot
            // report a change.
            d->insideChosen = d->insideFlag ? selection(dialog, IDC_BD_INSIDE) : d->insidePassed;
            changed = changed || d->insideChosen != d->insidePassed;
            SetCursor(old);
            EndDialog(dialog, changed ? 1 : 0);
            return TRUE;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_BORDERS);
}

}  // namespace

int GreFormatBordersDialog(HWND owner, HWND engine, uint32_t report, GreBorders* borders, const char*, int insideFlag) {
    GreDialogRecord<BorderDialog> d;
    if (!d || !borders) return 0;
    d->engine = engine;
    d->report = report;
    d->passed = *borders;
    d->insideFlag = insideFlag;
    // Taken from the second byte of bottom even when insideFlag is 0, as it is also the value
    // compared on OK.
    d->insidePassed = byteChoice(borders->bottom, 8);
    if (GreRunDialog(GreContextOf(engine), "GREDLGBD", owner, procedure, d.get()) != 1) return 0;
    // A side left without a choice keeps its value; the two codes of the fourth value
    // are packed as bytes, so the inside rule survives whatever the bottom holds.
    if (d->chosen[0] >= 0) borders->left = static_cast<uint32_t>(d->chosen[0]);
    if (d->chosen[1] >= 0) borders->top = static_cast<uint32_t>(d->chosen[1]);
    if (d->chosen[2] >= 0) borders->right = static_cast<uint32_t>(d->chosen[2]);
    uint32_t fourth = borders->bottom;
    // Each mask clears one byte only. From 0x0201, None for the bottom gives 0x0200, and Single
    // for the inside rule then gives 0x0100; the upper 16 bits stay as passed.
    if (d->chosen[3] >= 0) fourth = (fourth & ~0xFFu) | static_cast<uint32_t>(d->chosen[3]);
    if (d->insideFlag && d->insideChosen >= 0) fourth = (fourth & ~0xFF00u) | (static_cast<uint32_t>(d->insideChosen) << 8);
    borders->bottom = fourth;
    return 1;
}

// wParam carries the owner window and lParam the GreBorders to edit in place. An answer of 1 tells
// the sender that it was rewritten.
LRESULT GreOnBordersDialog(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam) {
    return GreFormatBordersDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report,
                                  reinterpret_cast<GreBorders*>(lParam), ctx->pathText,
                                  message == WM_GRE_BORDERS_DIALOG_INSIDE ? 1 : 0);
}
