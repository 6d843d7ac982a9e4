// Report Preferences: the designer's settings in the application profile, edited in
// one of two dialogs ("PLXDLGPF" with the new-report and initial-mode settings,
// "PLXDLGP2" without them); every designer reads them again after a change.
#include <windows.h>

#include "plxinst.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// Takes the stored settings into a Preferences record, lets a modal dialog edit them, and on OK
// writes back those that differ. The record keeps the values from the opening throughout:
// WriteChanges compares against them, the reset button shows them again, and ShowPreferences uses
// them afterwards to decide whether this designer's layout must be rebuilt. A broadcast goes out
// only when something was written.
constexpr char kProperty[] = "DlgPreferences";
enum : int {
    IDC_BLOCKGAPS = 1301,
    IDC_DEFAULTREPORT = 1302,
    IDC_PAGEOUTLINE = 1303,
    IDC_DESIGN = 1305,
    IDC_PREVIEW = 1306,
    IDC_INCHES = 1307,
    IDC_CENTIMETRES = 1308,
    IDC_RESET = 4,
};

// Lives on the stack of ShowPreferences and is reached through a window property, which holds
// because the dialog is modal. The window handles are null for controls the template lacks.
struct Preferences {
    DesignerInstance* inst;
    HWND design, preview, inches, centimetres, defaultReport;
    int blockGaps, pageOutline, defaultValue, initialMode;
    bool written;
};

void SetControls(HWND dialog, const Preferences* p) {
    CheckDlgButton(dialog, IDC_DEFAULTREPORT, p->defaultValue ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_DESIGN, p->initialMode == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Any mode other than 1 shows as preview. A stored 0 therefore becomes 2 on OK, and counts as
    // a change.
    CheckDlgButton(dialog, IDC_PREVIEW, p->initialMode == 1 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog, IDC_PAGEOUTLINE, p->pageOutline ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_BLOCKGAPS, p->blockGaps ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_INCHES, p->inst->units == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_CENTIMETRES, p->inst->units == 1 ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void WriteChanges(HWND dialog, Preferences* p) {
    auto write = [&](int id, int value, int old) {
        if (value == old) return;
        SetReportSetting(id, value);
        p->written = true;
    };
    // A missing control reads as unchecked. Without this test and the one for the initial mode,
    // the shorter dialog would overwrite settings it does not show.
    if (p->defaultReport) write(DSN_SET_DEFAULTREPORT, Checked(dialog, IDC_DEFAULTREPORT), p->defaultValue);
    write(DSN_SET_PAGEOUTLINE, Checked(dialog, IDC_PAGEOUTLINE), p->pageOutline);
    if (p->design && p->preview) write(DSN_SET_INITIALMODE, Checked(dialog, IDC_DESIGN) ? 1 : 2, p->initialMode);
    write(DSN_SET_BLOCKGAPS, Checked(dialog, IDC_BLOCKGAPS), p->blockGaps);
    write(DSN_SET_UNITS, Checked(dialog, IDC_INCHES) ? 0 : 1, static_cast<int>(p->inst->units));
}

INT_PTR CALLBACK PreferencesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* p = static_cast<Preferences*>(GetPropA(dialog, kProperty));
    switch (message) {
    case WM_INITDIALOG:
        p = reinterpret_cast<Preferences*>(lParam);
        SetPropA(dialog, kProperty, p);
        p->design = GetDlgItem(dialog, IDC_DESIGN);
        p->preview = GetDlgItem(dialog, IDC_PREVIEW);
        p->inches = GetDlgItem(dialog, IDC_INCHES);
        p->centimetres = GetDlgItem(dialog, IDC_CENTIMETRES);
        p->defaultReport = GetDlgItem(dialog, IDC_DEFAULTREPORT);
        SetControls(dialog, p);
        ToolsInitDialog(dialog);
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE tells the dialog manager that the focus has been set here already.
        return FALSE;
    case WM_COMMAND:
        if (!p) return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK:
            WriteChanges(dialog, p);
            if (p->written) BroadcastSettingsChanged(p->inst);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        // Goes back to the values from the opening, not to defaults; nothing is written until OK.
        case IDC_RESET: SetControls(dialog, p); return TRUE;
        case IDC_DESIGN:
        case IDC_PREVIEW:
            // CheckRadioButton clears the whole id range before checking one, so the ids of a pair
            // must stay adjacent.
            CheckRadioButton(dialog, IDC_DESIGN, IDC_PREVIEW, LOWORD(wParam));
            return TRUE;
        case IDC_INCHES:
        case IDC_CENTIMETRES:
            CheckRadioButton(dialog, IDC_INCHES, IDC_CENTIMETRES, LOWORD(wParam));
            return TRUE;
        default: return FALSE;
        }
    case WM_DESTROY: RemovePropA(dialog, kProperty); return FALSE;
    default: return FALSE;
    }
}

}  // namespace

int ShowPreferences(DesignerInstance* inst, const char* templateName) {
    Preferences p = {};
    p.inst = inst;
    p.blockGaps = GetReportSetting(DSN_SET_BLOCKGAPS);
    p.pageOutline = GetReportSetting(DSN_SET_PAGEOUTLINE);
    p.defaultValue = GetReportSetting(DSN_SET_DEFAULTREPORT);
    p.initialMode = GetReportSetting(DSN_SET_INITIALMODE);
    const LoopHold<DesignerInstance> loop(inst);
    const INT_PTR result = modalloop::Run(inst->design, INT_PTR{0}, [&] {
        return DialogBoxParamA(inst->module, templateName, inst->design, PreferencesProc, reinterpret_cast<LPARAM>(&p));
    });
    // The design window can go away while the dialog runs; `inst` must not be used after that.
    if (loop.WindowGone()) return 0;
    // Stored values are compared, not the dialog's result, so a change made elsewhere meanwhile
    // counts too.
    const bool gapsChanged = GetReportSetting(DSN_SET_BLOCKGAPS) != p.blockGaps;
    const bool outlineChanged = GetReportSetting(DSN_SET_PAGEOUTLINE) != p.pageOutline;
    if (gapsChanged || outlineChanged) {
        ReadSettings(inst);
        RebuildBlockWindows(inst, true, false);
        LayoutRuler(inst);
        RepaintCanvas(inst);
    }
    if (outlineChanged) {
        // Chosen after ReadSettings has run, from the instance's flags. A stock brush needs no
        // deleting, and null is sent when the outline is off.
        HBRUSH brush = (inst->flags & DSN_FLAG_PAGE_OUTLINE) ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : nullptr;
        for (auto& row : inst->blocks)
            for (DsnBlockEntry& e : row)
                if (e.caption) SendMessageA(e.caption, CAP_SET_BRUSH, reinterpret_cast<WPARAM>(brush), 0);
    }
    return static_cast<int>(result);
}
