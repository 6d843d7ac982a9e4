// The class palette that the host's form designer docks: the report files of the host
// program's folder (by their descriptions) and the data sources of the current form. A
// control that the host reports as newly placed takes the palette's choice as its first
// design and data source.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "bastrel.h"
#include "classlib.h"
#include "hvctl.h"
#include "reportctlprops.h"

class CReportCtl;

// The palette dialog, its controls and its resources.
constexpr UINT HVDLG_CLASSPALETTE = 1090;
constexpr UINT HVC_PALETTE_SOURCES = 1112;  // combo box: "None", then the form's data sources
constexpr UINT HVC_PALETTE_REPORTS = 1114;  // list box: "None", then the reports
constexpr UINT HVID_PALETTE_BITMAP = 1116;
constexpr UINT HVIDS_NOT_ON_FORM = 91;  // "Error - Raradezi must be created on a form window in layout mode."
constexpr UINT HVIDS_REPORT_PATTERN = 1144;   // "*.HVL"
constexpr UINT HVIDS_TABULAR_PREFIX = 1148;   // "TABULAR:"
constexpr UINT HVIDS_CROSSTAB_PREFIX = 1149;  // "CROSSTAB:"
constexpr UINT HVIDS_NONE = 1504;             // "None"
// Asked of the palette's parent (the host): a font for the lists, and the current form's
// value, whose data sources the host kit lists.
constexpr UINT WM_PALETTE_GETFONT = WM_USER + 100;
constexpr UINT WM_PALETTE_GETFORM = WM_USER + 102;

// Report kinds of the palette; a control's data mode.
enum PaletteKind : int32_t { PALETTE_PLAIN = 0, PALETTE_TABULAR = 1, PALETTE_CROSSTAB = 2 };

// One per process; the owner of the properties that serve a palette entry. Entries
// count from 1 (entry 0 of the list is "None"): an entry's file path and kind (its data
// mode); 0 and an empty path for an entry below 1 or past the end.
class ClassPaletteModel : public CObject, public CPaletteEntries {
public:
    int GetPaletteReportName(int entry, CString& path) override;
    int GetPaletteEntry(int entry) override;

    bool m_built = false;
    std::vector<CString> m_paths;
    std::vector<int32_t> m_kinds;
    std::vector<CString> m_descriptions;
    // The description selected when the palette dialog last closed ("" for none).
    CString m_remembered;
};
ClassPaletteModel& TheClassPalette();

// A report's description as the palette shows it: the kind its prefix names and the text
// after the prefix; a description without either prefix is plain and shown whole.
struct PaletteDescription {
    int32_t kind;
    CString shown;
};
PaletteDescription ParsePaletteDescription(const char* description);

// Rebuilds the model from the "*.HVL" files of the host program's folder; a file that
// does not open or has no description is left out. 0 when the scratch lists cannot be
// made.
int BuildClassPalette();
// "None" and the model's descriptions into the list (a list box, or a combo box through
// SendListMessage), the selection kept by its text; the item count.
int FillPaletteReportList(HWND list);
// The data sources of the parent's current form into the combo box, then the reports.
int RefreshClassPalette(HWND dialog);
void FreeClassPaletteLists();

// The palette dialog that is open, or null.
HWND OpenClassPaletteDialog();
// Places the combo box and the list box in the dialog's client area.
void LayoutClassPalette(HWND dialog);
// A list-box message sent to a combo box (a window without WS_BORDER) as the combo box's
// message of the same meaning; every other message unchanged.
LRESULT SendListMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam);

// A new control takes the palette's choice: its version becomes 101 and its record is
// stored. 0 without a control or an open palette dialog (nothing changes).
int ApplyPaletteToControl(CReportCtl* control, HWND dialog);
// The control of the outline item, when it is new (no record yet), takes the choice of
// the open palette; an item without a window is told it must be on a form.
int AttachPaletteDesign(HostOutline outline, HostItem item);
