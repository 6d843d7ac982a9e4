// The General page of the control's sheet: the view flags, where the design is stored
// (the container document, or a report file) and whether break groups are made.
#pragma once
#include "reportsheet.h"

constexpr int HVC_PREVIEW = 2106, HVC_SCROLLBARS = 2096, HVC_STATUSBAR = 2098, HVC_CREATEGROUPS = 2099,
              HVC_CONTAINER = 2112, HVC_DISKFILE = 2111, HVC_FILENAME = 2054, HVC_BROWSE = 2044,
              HVC_FILENAME_LABEL = 166;

class CGeneralPage : public CReportPropPage {
public:
    explicit CGeneralPage(CReportCtlProperties* properties);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnKillActive() override;
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    CButton m_browse;
    CButton m_container;
    CEdit m_fileName;
    int m_preview, m_scrollBars;
    CString m_file;
    int m_statusBar, m_createGroups;
    // As the properties were when the page was made, for Cancel.
    int m_oldPreview, m_oldScrollBars, m_oldStatusBar, m_oldCreateGroups;
    CString m_oldFile;

private:
    void showStorage(bool diskFile);
};
