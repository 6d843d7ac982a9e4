// The tabbed property sheet of the chart: a pop-up window that owns its pages, a tab
// strip and four push buttons, and runs its own modal loop. Pages are the class
// library's modeless dialogs made from templates; each exists as a window only while its tab is active, and its
// members carry its values across tab changes.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "cldialog.h"
#include "tabctrl.h"

class CGraph;
class CGraphPropertySheet;

class CGraphPropertyPage : public CDialog {
public:
    // The caption from the string (or, for 0, from the template's own caption).
    CGraphPropertyPage(UINT templateId, UINT captionId);
    ~CGraphPropertyPage() override;
    CGraphPropertyPage(const CGraphPropertyPage&) = delete;
    CGraphPropertyPage& operator=(const CGraphPropertyPage&) = delete;

    void SetModified(bool changed);
    void CancelToClose();
    bool IsModified() const { return m_changed != 0; }

    // True when the page window exists or can be made now.
    virtual bool OnSetActive();
    // Takes the controls' values (saving direction); false when a value is refused.
    virtual bool OnKillActive() { return UpdateData(true); }
    void OnOK() override { m_changed = 0; }
    void OnCancel() override { m_changed = 0; }
    BOOL PreTranslateMessage(MSG* msg) override;

    const std::string& Caption() const { return m_caption; }
    UINT TemplateId() const { return m_templateId; }
    CGraphPropertySheet* Sheet() const { return m_sheet; }
    bool CreatePage();
    void DestroyPage();
    // The page objects alive in the process (every sheet's pages are deleted by its
    // builder).
    static int LiveCount();

protected:
    BOOL OnInitDialog() override { return TRUE; }
    // The exchange between the page's members and its controls (UpdateData); false when
    // a value was refused (its message shown, its control focused).
    virtual bool ExchangeValues(bool save) { (void)save; return true; }
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A command from a control or the sheet; true when handled.
    virtual bool OnPageCommand(int id, int code, HWND control) { (void)id; (void)code; (void)control; return false; }
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

private:
    friend class CGraphPropertySheet;

    UINT m_templateId;
    CGraphPropertySheet* m_sheet = nullptr;
    std::string m_caption;
    int m_changed = 0;
    bool m_inExchange = false;
};

class CGraphPropertySheet : public CWnd {
public:
    CGraphPropertySheet(const char* caption, HWND parent, int initialPage);
    ~CGraphPropertySheet() override;
    CGraphPropertySheet(const CGraphPropertySheet&) = delete;
    CGraphPropertySheet& operator=(const CGraphPropertySheet&) = delete;

    void AddPage(CGraphPropertyPage* page);
    // 1 OK, 2 Cancel (also after a quit message), 3 when the window could not be made.
    virtual INT_PTR DoModal();
    // Non-zero when the page of the index is active (its window made).
    bool SetActivePage(int index);
    void PageChanged();
    void CancelToClose();
    void RestoreCancel();
    void EndDialog(INT_PTR result);
    // The new page takes the old one's place in the list (its tab keeps its caption).
    void ReplacePage(CGraphPropertyPage* oldPage, CGraphPropertyPage* newPage);
    BOOL PreTranslateMessage(MSG* msg) override;
    bool DestroyWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CGraphPropertyPage* GetPage(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    int GetActiveIndex() const { return m_activePage; }
    CGraphPropertyPage* GetActivePage() const;
    CGraphTabControl& TabControl() { return m_tabs; }
    // Where a sheet of this size goes beside the reference rectangle, inside the desktop.
    static POINT CenterPosition(const RECT& reference, const RECT& desktop, SIZE sheet);
    // The chart's whole sheet, run modally between the host's modal bracket: the page to
    // open is a page-state entry; without a parent the chart window owns the sheet; the
    // extra page, when given, comes last. Every page made is deleted afterwards.
    static void BuildGraphSheet(CGraph* chart, int page, int multiRow, HWND parent, CGraphPropertyPage* extra);
    // The multi-row flag gives the strip its style 0x200 (set before the window exists).
    void SetMultiRow(bool multi) { m_multiRow = multi ? 1 : 0; }

protected:
    // After the sheet's own creation; false fails it.
    virtual bool OnCreated() { return true; }
    HWND m_owner = nullptr;

private:
    friend class CGraphPropertyPage;
    bool onCreate();
    void recalcLayout();
    void centerWindow();
    void onCommand(int id);
    // The strip's notices: a refused change keeps the page; a page that cannot be made
    // sends the strip back.
    void onTabChanging(NMHDR* header, LRESULT* refuse);
    void onTabChanged(NMHDR* header, LRESULT* result);
    bool processChars(MSG* msg);
    bool processTab(MSG* msg);
    void checkDefaultButton();
    void paintFrame(HDC dc);
    bool pumpMessage();

    HFONT m_font = nullptr;
    int m_buttonWidth = 0, m_buttonHeight = 0;
    int m_marginX = 0, m_marginY = 0;
    int m_gap = 0;
    int m_modeless = 1;
    int m_multiRow = 1;
    int m_activePage;
    INT_PTR m_result = -1;
    std::vector<CGraphPropertyPage*> m_pages;
    HWND m_defaultButton = nullptr;
    HWND m_focusAtDeactivate = nullptr;
    HWND m_lastFocus = nullptr;
    std::string m_caption;
    CGraphTabControl m_tabs;
    int m_ownerDisabled = 0;
    RECT m_pageRect = {};
    DECLARE_MESSAGE_MAP()
};

// The class library's idle-kick message: idle processing follows every message.
constexpr UINT kSheetKickIdle = 0x36A;
