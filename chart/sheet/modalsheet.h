// The sheet and the file dialog run over the thread's disabled windows: every enabled
// top-level window of the calling thread is disabled while they are up, and enabled
// again afterwards (those that still exist).
#pragma once
#include <windows.h>

#include <vector>

#include "clfiledlg.h"
#include "propsheet.h"

// Disables the thread's enabled top-level windows while it lives.
class CThreadWindowsDisabled {
public:
    CThreadWindowsDisabled();
    ~CThreadWindowsDisabled();
    CThreadWindowsDisabled(const CThreadWindowsDisabled&) = delete;
    CThreadWindowsDisabled& operator=(const CThreadWindowsDisabled&) = delete;
    const std::vector<HWND>& Windows() const { return m_windows; }

private:
    std::vector<HWND> m_windows;
};

class CModalPropSheet : public CGraphPropertySheet {
public:
    using CGraphPropertySheet::CGraphPropertySheet;
    INT_PTR DoModal() override;
    bool Created() const { return m_created != 0; }

protected:
    bool OnCreated() override;

private:
    int m_created = 0;
};

class CModalFileDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    int DoModal();
};
