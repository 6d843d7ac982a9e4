// Format Block: one block's minimum height, keep settings and visibility formula, on one
// of five templates chosen by the block's place in the report. Only the settings that
// differ from the loaded ones are sent to the engine.
#include <windows.h>

#include <cstdio>
#include <string>

#include "gredlg.h"
#include "plxdlgs.h"
#include "plxinst.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

constexpr char kProperty[] = "DlgEditBlock";
constexpr DWORD kHelpTopic = 300;
enum : int {
    IDC_REDISPLAY = 1301,
    IDC_USE_WITH_REPORT_HEADER = 1302,
    IDC_FORMULA = 1303,
    IDC_GROUP_KEEP = 1304,
    IDC_BLOCK_KEEP = 1305,
    IDC_MINIMUM_HEIGHT = 1306,
    IDC_BUILD = 1308,
    IDC_RESET = 4,
};
enum : UINT { IDS_CAPTION = 1034, IDS_IN_COLUMN = 1036, IDS_ON_PAGE = 1037 };

// FormatBlockDialog fills this record before the dialog opens, and WM_INITDIALOG adds the control
// handles, the height and the picker's windows. The keep codes, the height and the value bits stay
// as loaded while the dialog is up, because Load shows them again on reset and Apply compares
// against them.
struct BlockDialog {
    HWND design;
    HWND engine;
    // This handle and groupKeep are null on a template without that combo; the helpers below and
    // Apply test for that.
    HWND blockKeep;
    HWND groupKeep;
    LPARAM callerValue;
    uint32_t block;
    HINSTANCE module;
    uint16_t blockKeepCode;
    uint16_t groupKeepCode;
    int32_t minimumHeight;
    GreBlockInfo info;
    GreFormulaPicker picker;
    // Two kinds of bits share this field: those saying which settings the template offers, and the
    // _VALUE bits saying which of them were on when loaded.
    uint32_t options;
    uint32_t metric;
};

std::string LoadText(HINSTANCE module, UINT id) {
    char text[256] = {};
    LoadStringA(module, id, text, sizeof text);
    return text;
}

// The order of the three strings gives the positions their meaning: 0 is none, 1 is in column, 2
// is on page. KeepComboPosition and KeepCodeOfPosition must change with it.
void FillKeepCombo(HINSTANCE module, HWND combo) {
    if (!combo) return;
    for (UINT id : {static_cast<UINT>(IDS_DSN_NONE), static_cast<UINT>(IDS_IN_COLUMN), static_cast<UINT>(IDS_ON_PAGE)})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(module, id).c_str()));
}

// A code without a position gives -1, which clears the combo's selection.
void ShowKeep(HWND combo, uint16_t code) {
    if (combo) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(KeepComboPosition(code)), 0);
}

// With nothing selected CB_GETCURSEL answers -1, which maps to code 0, the same as position 0 and
// as a combo that is absent.
uint16_t ChosenKeep(HWND combo) {
    return combo ? KeepCodeOfPosition(static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0))) : 0;
}

// Serves both the first display and the reset button. It reads from the record, not from the
// engine, so a reset brings back the values found when the dialog opened.
void Load(HWND dialog, BlockDialog* d) {
    ShowKeep(d->blockKeep, d->blockKeepCode);
    ShowKeep(d->groupKeep, d->groupKeepCode);
    CheckDlgButton(dialog, IDC_USE_WITH_REPORT_HEADER,
                   (d->options & DSN_BLOCK_USE_WITH_REPORT_HEADER_VALUE) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_REDISPLAY, (d->options & DSN_BLOCK_REDISPLAY_VALUE) ? BST_CHECKED : BST_UNCHECKED);
    ToolsSetDlgItemFixed(dialog, IDC_MINIMUM_HEIGHT, d->minimumHeight, 0, d->metric, 3);
    GreDlgPicker(d->engine, &d->picker, GRE_PICKER_FILL);
}

// Checks the height before anything is sent, then sends what differs; false keeps the
// dialog up.
bool Apply(HWND dialog, BlockDialog* d, bool* sent) {
    BOOL ok = FALSE;
    const int32_t height = ToolsGetDlgItemFixed(dialog, IDC_MINIMUM_HEIGHT, &ok, 0, d->metric, 3);
    // Leaving here, before the first send, means a bad height cannot leave the block with half of
    // its settings changed.
    if (!ok || height < 0) {
        GreDlgBeepFocus(dialog, IDC_MINIMUM_HEIGHT);
        return false;
    }
    // Each message sent also raises *sent, which IDOK turns into the dialog's result and so into
    // the return value of FormatBlockDialog.
    auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        SendMessageA(d->engine, message, wParam, lParam);
        *sent = true;
    };
    // Codes are compared, not positions. A loaded code 2 shows as position 1; if the user picks
    // position 2, ChosenKeep gives 1, which differs and is sent.
    if (d->blockKeep) {
        const uint16_t keep = ChosenKeep(d->blockKeep);
        if (keep != d->blockKeepCode) send(WM_GRE_SET_KEEP, keep, d->block);
    }
    // The first bit tells whether the template offers the setting, the _VALUE bit what it was.
    // This message names no block, while the redisplay flag below is sent for d->block.
    if (d->options & DSN_BLOCK_USE_WITH_REPORT_HEADER) {
        const bool on = GreDlgChecked(dialog, IDC_USE_WITH_REPORT_HEADER);
        if (on != ((d->options & DSN_BLOCK_USE_WITH_REPORT_HEADER_VALUE) != 0)) send(WM_GRE_SET_OPTION_16, on, 0);
    }
    if (d->options & DSN_BLOCK_REDISPLAY) {
        const bool on = GreDlgChecked(dialog, IDC_REDISPLAY);
        if (on != ((d->options & DSN_BLOCK_REDISPLAY_VALUE) != 0)) send(WM_GRE_BLOCK_SET_HEADER_FLAG, on, d->block);
    }
    // The group's keep goes out under info.group instead of the block, the same key that
    // FormatBlockDialog used to read it.
    if (d->groupKeep) {
        const uint16_t keep = ChosenKeep(d->groupKeep);
        if (keep != d->groupKeepCode) send(WM_GRE_SET_KEEP, keep, d->info.group);
    }
    if (height != d->minimumHeight) send(WM_GRE_SET_MINIMUM_HEIGHT, static_cast<WPARAM>(height), d->block);
    // The formula is committed last, and a true answer counts as a change even when no other
    // setting differed.
    if (GreDlgPicker(d->engine, &d->picker, GRE_PICKER_COMMIT)) *sent = true;
    return true;
}

INT_PTR CALLBACK BlockProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_INITDIALOG find no record yet, so d can be null outside that
    // case.
    auto* d = GreDlgRecordOf<BlockDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG: {
        d = GreDlgAttachRecord<BlockDialog>(dialog, kProperty, lParam);
        d->blockKeep = GetDlgItem(dialog, IDC_BLOCK_KEEP);
        d->groupKeep = GetDlgItem(dialog, IDC_GROUP_KEEP);
        FillKeepCombo(d->module, d->blockKeep);
        FillKeepCombo(d->module, d->groupKeep);
        char name[GRE_BLOCK_CAPTION_SIZE] = {};
        GreDlgSendBlock(d->engine, WM_GRE_BLOCK_GET_CAPTION, d->block, reinterpret_cast<uintptr_t>(name));
        SetWindowTextA(dialog, (LoadText(d->module, IDS_CAPTION) + name).c_str());
        d->minimumHeight = static_cast<int32_t>(SendMessageA(d->engine, WM_GRE_GET_MINIMUM_HEIGHT, 0, d->block));
        d->picker.owner = GreWindowWord(dialog);
        d->picker.box = GreWindowWord(GetDlgItem(dialog, IDC_FORMULA));
        // Owner, box and current formula must be in place before Load asks the picker to fill the
        // combo.
        d->picker.current =
            static_cast<uint32_t>(SendMessageA(d->engine, WM_GRE_GET_OBJECT_FORMULA, 0, d->block));
        // The check box is hidden, not removed. Load still sets it and the user cannot alter it,
        // so Apply finds the loaded value again and sends nothing for it.
        if (HWND redisplay = GetDlgItem(dialog, IDC_REDISPLAY)) {
            ShowWindow(redisplay, SW_HIDE);
            EnableWindow(redisplay, FALSE);
        }
        ToolsInitDialog(dialog);
        Load(dialog, d);
        return TRUE;
    }
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wParam)) {
        // CB_SETCURSEL sent from code raises no CBN_SELCHANGE, so clearing the selection here does
        // not bring this case back.
        case IDC_BLOCK_KEEP:
        case IDC_GROUP_KEEP:
            // " ** None **" is no keep: the combo shows no selection.
            if (HIWORD(wParam) == CBN_SELCHANGE &&
                SendMessageA(reinterpret_cast<HWND>(lParam), CB_GETCURSEL, 0, 0) == 0)
                SendMessageA(reinterpret_cast<HWND>(lParam), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            return TRUE;
        case IDC_BUILD: GreDlgPicker(d->engine, &d->picker, GRE_PICKER_BUILD); return TRUE;
        case IDC_FORMULA:
            if (HIWORD(wParam) == CBN_SELCHANGE) GreDlgPicker(d->engine, &d->picker, GRE_PICKER_CHOICE);
            return TRUE;
        case IDC_RESET: Load(dialog, d); return TRUE;
        case IDOK: {
            bool sent = false;
            // An OK that changed nothing ends with 0, so the caller sees it just like a cancel.
            if (Apply(dialog, d, &sent)) EndDialog(dialog, sent ? 1 : 0);
            return TRUE;
        }
        default: break;
        }
        break;
    default: break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, kHelpTopic);
}

}  // namespace

// Returns null for a place that has no template, with *options already zero. Row 3 as a header
// gives PLXDLGBD with group keep, block keep and redisplay; row 3 as a footer gives PLXDLGBG
// without redisplay.
const char* FormatBlockTemplate(uint16_t row, uint16_t slot, uint32_t* options) {
    *options = 0;
    // Detail is tested before the slot, since it is neither header nor footer and the next check
    // would turn it away.
    if (row == GRE_GROUP_DETAIL) {
        *options = DSN_BLOCK_KEEP;
        return "PLXDLGBR";
    }
    if (slot != GRE_SLOT_HEADER && slot != GRE_SLOT_FOOTER) return nullptr;
    const bool header = slot == GRE_SLOT_HEADER;
    if (row == GRE_GROUP_REPORT) {
        if (header) return "PLXDLGBP";
        *options = DSN_BLOCK_KEEP;
        return "PLXDLGBR";
    }
    if (row == GRE_GROUP_PAGE) {
        if (!header) return "PLXDLGBP";
        *options = DSN_BLOCK_USE_WITH_REPORT_HEADER;
        return "PLXDLGBH";
    }
    if (row < 1 || row > 8) return nullptr;
    *options = DSN_BLOCK_GROUP_KEEP | DSN_BLOCK_KEEP | (header ? uint32_t{DSN_BLOCK_REDISPLAY} : 0u);
    return header ? "PLXDLGBD" : "PLXDLGBG";
}

// Code and position run in opposite order: code 2 sits at position 1 and code 1 at position 2.
// KeepCodeOfPosition is the inverse and must be kept in step.
int KeepComboPosition(uint16_t code) {
    switch (code) {
    case 2: return 1;
    case 1: return 2;
    default: return -1;
    }
}

uint16_t KeepCodeOfPosition(int position) {
    switch (position) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
    }
}

// Returns 1 when at least one change reached the engine. A cancel, an unchanged OK, a missing
// engine or block and a dialog that could not be created give 0.
int FormatBlockDialog(DesignerInstance* inst, uint32_t block, LPARAM callerValue) {
    if (!inst->engine || !block) return 0;
    GreDialogRecord<BlockDialog> d;
    if (!d) return 0;
    // The block's info has to come first, because its row and slot choose the template and the
    // options.
    if (!SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, block, &d->info)) return 0;
    const char* templateName = FormatBlockTemplate(d->info.row, d->info.slot, &d->options);
    if (!templateName) return 0;
    d->design = inst->design;
    d->engine = inst->engine;
    d->callerValue = callerValue;
    d->block = block;
    d->module = inst->module;
    d->metric = inst->units == 1;
    d->blockKeepCode = d->info.keep;
    if (d->options & DSN_BLOCK_GROUP_KEEP)
        d->groupKeepCode = LOWORD(SendEngine(inst, WM_GRE_GET_KEEP, 0, d->info.group));
    // The value bits are added after FormatBlockTemplate has run, since that call overwrites the
    // whole options field.
    if ((d->options & DSN_BLOCK_USE_WITH_REPORT_HEADER) && LOWORD(SendEngine(inst, WM_GRE_GET_OPTION_16)))
        d->options |= DSN_BLOCK_USE_WITH_REPORT_HEADER_VALUE;
    if ((d->options & DSN_BLOCK_REDISPLAY) && SendEngine(inst, WM_GRE_BLOCK_GET_HEADER_FLAG, 0, block))
        d->options |= DSN_BLOCK_REDISPLAY_VALUE;
    d->picker.noneInstance = inst->module;
    d->picker.noneId = IDS_DSN_NONE;
    d->picker.object = block;
    d->picker.options = GRE_PICKER_NONE | GRE_PICKER_TOTALS;
    const LoopHold<DesignerInstance> loop(inst);
    const INT_PTR result = modalloop::Run(inst->design, INT_PTR{0}, [&] {
        return DialogBoxParamA(inst->module, templateName, inst->design, BlockProc, reinterpret_cast<LPARAM>(d.get()));
    });
    // A window that went took its engine's picker with it.
    if (loop.WindowGone()) return 0;
    GreDlgPicker(inst->engine, &d->picker, GRE_PICKER_RELEASE);
    // DialogBoxParamA reports failure as -1, which the test for a positive result turns into 0.
    return result > 0 ? 1 : 0;
}
