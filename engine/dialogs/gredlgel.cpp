// Format Line (GREDLGEL): one line's blank-line handling, break before it, minimum
// height, condition formula, borders and colours. Borders and colours are edited on
// working copies through their own dialogs and written only at OK.
#include <cstdio>
#include <cstring>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

constexpr char kProperty[] = "DlgEditLineData";

// The units of the open line dialog (one at a time).
int32_t g_metric = 0;

// Borders and colours are each held twice: the Read copy is what the engine gave at the start, the
// other is the one being edited. Reset copies the first over the second, and OK compares the two
// to see what has to be sent.
struct LineDialog {
    HWND owner;
    HWND engine;
    uint32_t report;
    uint32_t block;
    uint32_t line;
    HINSTANCE module;
    HWND bordersButton;
    uint32_t expressions;
    GreFormulaPicker picker;
    GreBorders bordersRead;
    GreBorders borders;
    uint16_t blockKind;
    uint16_t breakSetting;
    int32_t minimumHeight;
    uint32_t suppress;
    uint32_t toBottom;
    GreColorEditRecord coloursRead;
    GreColorEditRecord colours;
    uint32_t index;
};

// Serves both the opening and Reset. It works from the values gathered before the dialog opened
// and throws away the edits in the working copies; the engine's line is not written.
void fill(HWND dialog, LineDialog* d) {
    d->borders = d->bordersRead;
    d->colours = d->coloursRead;
    // Column is the fallback: any setting other than none or page shows as a column break.
    const int radio = d->breakSetting == GRE_BREAK_NONE ? IDC_EL_NONE
                      : d->breakSetting == GRE_BREAK_PAGE ? IDC_EL_PAGE
                                                          : IDC_EL_COLUMN;
    CheckRadioButton(dialog, IDC_EL_COLUMN, IDC_EL_PAGE, radio);
    CheckDlgButton(dialog, IDC_EL_SUPPRESS, d->suppress ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_EL_TO_BOTTOM, d->toBottom ? BST_CHECKED : BST_UNCHECKED);
    // Moving to the bottom can be chosen only together with suppression, and not in a page block.
    // The same test is needed here because Reset would otherwise enable what WM_INITDIALOG
    // disabled.
    GreDlgEnable(dialog, IDC_EL_TO_BOTTOM, d->suppress && d->blockKind != GRE_GROUP_PAGE);
    GreDlgSetLength(dialog, IDC_EL_MIN_HEIGHT, d->minimumHeight, g_metric != 0);
    GreDlgPicker(d->engine, &d->picker, GRE_PICKER_FILL);
    GreDlgFocus(dialog, IDOK);
}

// Every value is read and checked before anything is written, so that a refused value
// leaves the line as it was and Cancel can still throw all edits away.
bool GreEditLineApply(HWND dialog, LineDialog* d) {
    int32_t height = 0;
    // Zero is accepted as a minimum height; a negative value or unreadable text is refused.
    if (!GreDlgGetLength(dialog, IDC_EL_MIN_HEIGHT, g_metric != 0, &height) || height < 0) {
        GreDlgBeepFocus(dialog, IDC_EL_MIN_HEIGHT);
        return false;
    }
    const uint16_t breakSetting = GreDlgChecked(dialog, IDC_EL_PAGE) ? GRE_BREAK_PAGE
                                  : GreDlgChecked(dialog, IDC_EL_COLUMN) ? GRE_BREAK_COLUMN
                                                                   : GRE_BREAK_NONE;
    // Here and for the next settings a message is sent only if the value differs from the one read
    // at the start.
    if (breakSetting != d->breakSetting)
        SendMessageA(d->engine, WM_GRE_LINE_SET_EJECT, breakSetting, static_cast<LPARAM>(d->line));
    const uint32_t suppress = GreDlgChecked(dialog, IDC_EL_SUPPRESS) ? 1 : 0;
    if (suppress != d->suppress)
        SendMessageA(d->engine, WM_GRE_LINE_SET_BLANK_SUPPRESS, suppress, static_cast<LPARAM>(d->line));
    const uint32_t toBottom = GreDlgChecked(dialog, IDC_EL_TO_BOTTOM) ? 1 : 0;
    if (toBottom != d->toBottom)
        SendMessageA(d->engine, WM_GRE_LINE_SET_BLANK_TO_BOTTOM, toBottom, static_cast<LPARAM>(d->line));
    // Compares all bytes with the copy read at the start, so borders that were never edited send
    // nothing.
    if (std::memcmp(&d->borders, &d->bordersRead, sizeof d->borders) != 0)
        GreDlgSendBlock(d->engine, WM_GRE_SET_BORDERS, d->line, reinterpret_cast<uintptr_t>(&d->borders));
    // Sent at each accepted OK, even when the height is unchanged.
    SendMessageA(d->engine, WM_GRE_SET_MINIMUM_HEIGHT, static_cast<WPARAM>(height), static_cast<LPARAM>(d->line));
    // Only a smaller height asks for the boxes to be fitted: going from 400 to 300 does, 300 to
    // 400 does not. It follows the message above, so that the new height is already set.
    if (height < d->minimumHeight) SendMessageA(d->engine, WM_GRE_BLOCK_FIT_BOXES, 1, static_cast<LPARAM>(d->block));
    // The chosen formula is committed only here; until then the picker has only been filled or
    // told of choices.
    GreDlgPicker(d->engine, &d->picker, GRE_PICKER_COMMIT);
    // One differing value is enough to send all three. The kind is the same in both copies and
    // does not affect the comparison.
    if (std::memcmp(&d->colours, &d->coloursRead, sizeof d->colours) != 0) {
        GreDlgSendBlock(d->engine, WM_GRE_SET_COLOR1, d->line, d->colours.background);
        GreDlgSendBlock(d->engine, WM_GRE_SET_COLOR2, d->line, d->colours.border);
        SendMessageA(d->engine, WM_GRE_LINE_SET_ALTERNATE, d->colours.alternate, static_cast<LPARAM>(d->line));
    }
    return true;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<LineDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG: {
        d = GreDlgAttachRecord<LineDialog>(dialog, kProperty, lParam);
        d->bordersButton = GetDlgItem(dialog, IDC_EL_BORDERS);
        // The picker needs its window words before fill runs, because fill asks it to fill the
        // formula list.
        d->picker.owner = GreWindowWord(dialog);
        d->picker.box = GreWindowWord(GetDlgItem(dialog, IDC_EL_FORMULA));
        // A page block offers no break, suppression or formula for its lines; minimum height,
        // borders and colours can still be edited.
        if (d->blockKind == GRE_GROUP_PAGE)
            for (int id : {IDC_EL_NONE, IDC_EL_COLUMN, IDC_EL_PAGE, IDC_EL_SUPPRESS, IDC_EL_TO_BOTTOM, IDC_EL_FORMULA, IDC_EL_BUILD})
                GreDlgEnable(dialog, id, false);
        char caption[GRE_BLOCK_CAPTION_SIZE] = {};
        GreDlgSendBlock(d->engine, WM_GRE_BLOCK_GET_CAPTION, d->block, reinterpret_cast<uintptr_t>(caption));
        const std::string format = GreDlgString(dialog, IDS_LINE_CAPTION);
        char title[160] = {};
        // The format from the string table has to take a string and then an int, in that order. A
        // longer title is cut at 159 characters.
        std::snprintf(title, sizeof title, format.c_str(), caption, static_cast<int>(d->index));
        SetWindowTextA(dialog, title);
        fill(dialog, d);
        ToolsInitDialog(dialog);
        return FALSE;
    }
    case WM_COMMAND:
        // No record is attached before WM_INITDIALOG, so a command that comes earlier goes to the
        // common handling.
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_EL_SUPPRESS:
            // Disabling the box does not clear its mark, and OK still reads that mark.
            GreDlgEnable(dialog, IDC_EL_TO_BOTTOM, GreDlgChecked(dialog, IDC_EL_SUPPRESS));
            return TRUE;
        case IDC_EL_BUILD:
            GreDlgPicker(d->engine, &d->picker, GRE_PICKER_BUILD);
            return TRUE;
        case IDC_EL_FORMULA:
            if (HIWORD(wParam) == CBN_SELCHANGE) GreDlgPicker(d->engine, &d->picker, GRE_PICKER_CHOICE);
            return TRUE;
        case IDC_EL_BORDERS:
            // The borders dialog is given the working copy and not the line, so its result reaches
            // the engine only if this dialog is closed with OK.
            SendMessageA(d->engine, WM_GRE_BORDERS_DIALOG, reinterpret_cast<WPARAM>(dialog),
                         reinterpret_cast<LPARAM>(&d->borders));
            return TRUE;
        case IDC_EL_COLORS:
            // GreEditColors writes into this working copy only when its own OK finds a change, so
            // cancelling either dialog leaves the line's colours alone.
            SendMessageA(d->engine, WM_GRE_EDIT_COLORS, reinterpret_cast<WPARAM>(dialog),
                         reinterpret_cast<LPARAM>(&d->colours));
            return TRUE;
        case IDC_RESET:
            fill(dialog, d);
            return TRUE;
        case IDOK:
            return GreDlgOk(dialog, GreEditLineApply(dialog, d));
        default:
            break;
        }
        break;
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_LINE);
}

}  // namespace

// Gathers everything about the line before the dialog opens, so that fill and Reset need no
// further reading. If the page, the line or its block cannot be read, it returns 0 without showing
// anything.
int GreEditLineDialog(HWND owner, HWND engine, uint32_t report, uint32_t line, int32_t metric) {
    g_metric = metric;
    GreDialogRecord<LineDialog> d;
    if (!d) return 0;
    GreEngineContext* ctx = GreContextOf(engine);
    d->owner = owner;
    d->engine = engine;
    d->report = report;
    d->line = line;
    d->module = GreDialogInstance(ctx);
    GrePageInfo page{};
    GreLineInfo info{};
    GreBlockInfo block{};
    if (!GreDlgPageInfo(engine, &page)) return 0;
    if (!GreDlgSendBlock(engine, WM_GRE_LINE_GET_INFO, line, reinterpret_cast<uintptr_t>(&info))) return 0;
    // Has to follow the line request, which supplies the block number.
    if (!GreDlgSendBlock(engine, WM_GRE_BLOCK_GET_INFO, info.block, reinterpret_cast<uintptr_t>(&block))) return 0;
    d->expressions = page.expressions;
    d->block = info.block;
    d->index = info.index;
    d->breakSetting = info.breakSetting;
    // Brought to 0 or 1, because OK compares it with a check box read as 0 or 1; an engine value
    // of 4 would otherwise look like an edit.
    d->suppress = info.blankSuppress ? 1 : 0;
    d->toBottom = info.blankToBottom ? 1 : 0;
    d->blockKind = block.row;
    GreDlgSendBlock(engine, WM_GRE_GET_BORDERS, line, reinterpret_cast<uintptr_t>(&d->bordersRead));
    d->minimumHeight = static_cast<int32_t>(SendMessageA(engine, WM_GRE_GET_MINIMUM_HEIGHT, 0, static_cast<LPARAM>(line)));
    // Without this kind GreEditColors would refuse the record; it also selects the colours dialog
    // made for lines.
    d->coloursRead.kind = GRE_KIND_LINE;
    d->coloursRead.background = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_COLOR1, 0, static_cast<LPARAM>(line)));
    d->coloursRead.border = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_COLOR2, 0, static_cast<LPARAM>(line)));
    d->coloursRead.alternate = SendMessageA(engine, WM_GRE_LINE_GET_ALTERNATE, 0, static_cast<LPARAM>(line)) ? 1 : 0;
    d->picker.noneInstance = d->module;
    d->picker.noneId = IDS_PICKER_NONE;
    d->picker.object = line;
    d->picker.options = GRE_PICKER_NONE | GRE_PICKER_TOTALS;
    d->picker.current = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(line)));
    const auto result = GreRunDialog(ctx, "GREDLGEL", owner, procedure, d.get());
    // Releases the picker after OK and Cancel alike. The early returns above come before any
    // picker request, so they have nothing to release.
    GreDlgPicker(engine, &d->picker, GRE_PICKER_RELEASE);
    return result;
}

LRESULT GreOnLineDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreEditLineDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report, static_cast<uint32_t>(lParam),
                             ctx->metric);
}
