// Property sheets and their pages over the platform's common-controls sheet. Pages
// show in the order they were added; the sheet opens on the page of the index given.
// Leaving a page asks it (its exchange must pass), a page keeps its window once
// visited, OK and Cancel reach every page (also those never shown), and a sheet
// without pages ends as cancelled.
#pragma once
#include <windows.h>

#include <vector>

#include "cldialog.h"
#include "clstring.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The template from the module of the layer (or the instance given); the caption
    // from the string table of that module, none when the id is 0.
    explicit CPropertyPage(UINT templateId, UINT captionId = 0, HINSTANCE instance = nullptr);

    // Shown: true lets it show.
    virtual BOOL OnSetActive() { return TRUE; }
    // Left (also before OK): false keeps the page. Runs the exchange from the controls.
    virtual BOOL OnKillActive() { return UpdateData(true); }
    // OK reached the page: clears its changed mark.
    void OnOK() override { SetModified(false); }
    // Cancel reached the page (shown or not).
    void OnCancel() override {}
    // The sheet owns OK and Cancel: a page's own IDOK or IDCANCEL (Enter or Escape in
    // one of its controls) ends nothing here.
    bool OnCommand(WPARAM wParam, LPARAM lParam) override { return OnCmdMsg(LOWORD(wParam)); }
    // The sheet's Help was asked for while the page showed.
    virtual void OnHelp();

    // The page's changed mark, told to the sheet.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }

    CPropertySheet* m_pSheet = nullptr;
    CString m_caption;
    UINT m_templateId;
    HINSTANCE m_pageInstance;

private:
    friend class CPropertySheet;
    static INT_PTR CALLBACK pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    bool m_modified = false;
    bool m_reset = false;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    // The caption from the string table of the layer's module.
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT startPage = 0);
    CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT startPage = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const { return m_pages[size_t(index)]; }
    // The page showing, -1 when the sheet has no window.
    int GetActiveIndex() const;

    // IDOK when the sheet ended with OK, else IDCANCEL (also without pages).
    virtual INT_PTR DoModal();
    // The Help button: the showing page's OnHelp calls this.
    virtual void OnHelp() {}

    CString m_caption;
    UINT m_startPage;
    // The owner given, else the window active at DoModal.
    HWND m_parentWindow;
    // A Help button on the sheet.
    bool m_hasHelp = false;

private:
    static int CALLBACK sheetCallback(HWND sheet, UINT message, LPARAM lParam);
    std::vector<CPropertyPage*> m_pages;
};

// A text of the string table of a module (the layer's own when null); "" when missing.
CString ClLoadString(UINT id, HINSTANCE instance = nullptr);
