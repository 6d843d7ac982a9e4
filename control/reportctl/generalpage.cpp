/*
 * Edits a working copy of the view flags and the report file name. The constructor takes two sets
 * from the properties: one that the dialog's controls change, one kept as it was. OnKillActive
 * checks the working set and writes it to the shared properties as soon as the page is left, so
 * OnCancel has to write the kept set back. The file name reaches its edit through showStorage and
 * Browse, and comes back through DoDataExchange.
 */
#include "generalpage.h"

#include "clfiledlg.h"
#include "hvctl.h"
#include "modalloop.h"

namespace {
int flagOf(const CReportCtlProperties* p, uint32_t flag) { return (p->m_flags & flag) ? 1 : 0; }
void setFlag(CReportCtlProperties* p, uint32_t flag, int on) {
    p->m_flags = on ? (p->m_flags | flag) : (p->m_flags & ~flag);
}
}  // namespace

// Members are initialised in the order the class declares them. The m_old members copy the working
// ones, so they must stay declared after them.
CGeneralPage::CGeneralPage(CReportCtlProperties* properties)
    : CReportPropPage(HVDLG_GENERAL, 1135, properties),
      m_preview(flagOf(properties, HVF_PREVIEW)), m_scrollBars(flagOf(properties, HVF_SCROLLBARS)),
      m_file(properties->m_file), m_statusBar(flagOf(properties, HVF_STATUSBAR)),
      m_createGroups(flagOf(properties, HVF_CREATEGROUPS)), m_oldPreview(m_preview), m_oldScrollBars(m_scrollBars),
      m_oldStatusBar(m_statusBar), m_oldCreateGroups(m_createGroups), m_oldFile(m_file) {}

// Choosing the container blanks the edit but leaves m_file, so going back to the disk file shows
// the name again. The blank edit is what empties m_file when the page is left.
void CGeneralPage::showStorage(bool diskFile) {
    CheckRadioButton(m_hWnd, HVC_DISKFILE, HVC_CONTAINER, diskFile ? HVC_DISKFILE : HVC_CONTAINER);
    m_fileName.SetWindowText(diskFile ? static_cast<const char*>(m_file) : "");
    EnableWindow(m_fileName.m_hWnd, diskFile);
    EnableWindow(m_browse.m_hWnd, diskFile);
}

BOOL CGeneralPage::OnInitDialog() {
    // Kept across the setup and put back at the end, so that filling the controls does not count
    // as an edit.
    const bool modified = IsModified();
    m_browse.Attach(::GetDlgItem(m_hWnd, HVC_BROWSE));
    m_container.Attach(::GetDlgItem(m_hWnd, HVC_CONTAINER));
    m_fileName.Attach(::GetDlgItem(m_hWnd, HVC_FILENAME));
    CReportPropPage::OnInitDialog();
    showStorage(m_file.GetLength() != 0);
    // Must follow showStorage, which would enable the edit and Browse again.
    if (m_properties->m_flags & HVF_RUNMODE)
        for (int id : {HVC_FILENAME_LABEL, HVC_CONTAINER, HVC_DISKFILE, HVC_FILENAME, HVC_BROWSE})
            EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    SetModified(modified);
    return TRUE;
}

void CGeneralPage::DoDataExchange(CDataExchange* exchange) {
    DDX_Check(exchange, HVC_PREVIEW, m_preview);
    DDX_Check(exchange, HVC_SCROLLBARS, m_scrollBars);
    // The edit is read here but not filled: a fill would show a name even while the container is
    // chosen.
    if (exchange->m_bSaveAndValidate) DDX_Text(exchange, HVC_FILENAME, m_file);
    DDX_Check(exchange, HVC_STATUSBAR, m_statusBar);
    DDX_Check(exchange, HVC_CREATEGROUPS, m_createGroups);
}

BOOL CGeneralPage::OnKillActive() {
    if (!UpdateData(true)) return FALSE;
    const bool diskFile = IsDlgButtonChecked(m_hWnd, HVC_DISKFILE) == BST_CHECKED;
    if (diskFile && m_file.GetLength() == 0) {
        char caption[64] = "Halvern", text[128] = "Enter File Name.";
        LoadStringA(ClModuleInstance(), HVIDS_CAPTION, caption, sizeof caption);
        LoadStringA(ClModuleInstance(), HVIDS_ENTER_FILE_NAME, text, sizeof text);
        const HWND owner = m_pSheet && m_pSheet->m_hWnd ? m_pSheet->m_hWnd : m_hWnd;
        modalloop::Run(owner, IDOK, [&] { return MessageBoxA(owner, text, caption, MB_OK | MB_ICONINFORMATION); });
        ::SetFocus(m_fileName.m_hWnd);
        return FALSE;
    }
    // Reached only when the checks passed, so a refused leave changes none of the properties.
    setFlag(m_properties, HVF_SCROLLBARS, m_scrollBars);
    setFlag(m_properties, HVF_STATUSBAR, m_statusBar);
    setFlag(m_properties, HVF_PREVIEW, m_preview);
    setFlag(m_properties, HVF_CREATEGROUPS, m_createGroups);
    m_properties->m_file = m_file;
    return TRUE;
}

void CGeneralPage::OnCancel() {
    setFlag(m_properties, HVF_PREVIEW, m_oldPreview);
    setFlag(m_properties, HVF_SCROLLBARS, m_oldScrollBars);
    setFlag(m_properties, HVF_STATUSBAR, m_oldStatusBar);
    setFlag(m_properties, HVF_CREATEGROUPS, m_oldCreateGroups);
    m_properties->m_file = m_oldFile;
}

bool CGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return CReportPropPage::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case HVC_DISKFILE:
        showStorage(true);
        break;
    case HVC_CONTAINER:
        showStorage(false);
        break;
    case HVC_BROWSE: {
        char typed[520] = {};
        // The edit may hold text that no exchange has brought into m_file yet.
        GetWindowTextA(m_fileName.m_hWnd, typed, sizeof typed);
        CFileDialog dialog(TRUE, "HVL", typed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Reports|*.HVL||",
                           m_pSheet ? m_pSheet->m_hWnd : m_hWnd);
        dialog.m_ofn.lpstrTitle = "Select Existing File or Enter New File Name";
        // A cancelled choice returns here, past the SetModified below.
        if (dialog.DoModal() != IDOK) return true;
        m_file = dialog.GetPathName();
        m_fileName.SetWindowText(m_file);
        break;
    }
    case HVC_PREVIEW:
    case HVC_SCROLLBARS:
    case HVC_STATUSBAR:
    case HVC_CREATEGROUPS:
        break;
    default:
        return CReportPropPage::OnCommand(wParam, lParam);
    }
    SetModified(true);
    return true;
}

// Windows may reuse a handle's value, so the wrappers must not keep theirs.
void CGeneralPage::PostNcDestroy() {
    // The controls went with the page's window.
    m_browse.Detach();
    m_container.Detach();
    m_fileName.Detach();
}
