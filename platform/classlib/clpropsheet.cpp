/*
 * Runs a set of dialog pages as one modal property sheet and turns the sheet's notifications into
 * calls on the page objects. DoModal describes each page to the system with the object's address
 * in lParam; pageProc uses it at WM_INITDIALOG to attach the object to its window, and later
 * messages find the object by window handle. The sheet's own object is attached through g_opening
 * in sheetCallback. m_reset, shared by pageProc and DoModal, records which pages have been told of
 * a cancel.
 */
#include "clpropsheet.h"

#include <commctrl.h>

#include "clexcept.h"
#include "modalloop.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CString ClLoadString(UINT id, HINSTANCE instance) {
    // A missing string leaves the zeroed buffer and gives an empty result; a longer one is cut to
    // 1023 characters.
    char text[1024] = {};
    LoadStringA(instance ? instance : ClModuleInstance(), id, text, sizeof text);
    return CString(text);
}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId, HINSTANCE instance)
    : CDialog(templateId, nullptr, instance), m_templateId(templateId),
      m_pageInstance(instance ? instance : ClModuleInstance()) {
    if (captionId) m_caption = ClLoadString(captionId, m_pageInstance);
}

void CPropertyPage::OnHelp() {
    if (m_pSheet) m_pSheet->OnHelp();
}

void CPropertyPage::SetModified(bool changed) {
    m_modified = changed;
    // The flag is kept even before the page has a window, but the sheet, which is the page
    // window's parent, can only be told once there is one.
    if (m_hWnd)
        ::SendMessageA(::GetParent(m_hWnd), changed ? PSM_CHANGED : PSM_UNCHANGED, WPARAM(m_hWnd), 0);
}

INT_PTR CALLBACK CPropertyPage::pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            auto* sheetPage = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
            auto* page = sheetPage ? reinterpret_cast<CPropertyPage*>(sheetPage->lParam) : nullptr;
            if (!page || !page->Attach(window)) return FALSE;
            return page->OnInitDialog();
        }
        // Messages that come before WM_INITDIALOG find no object and go to the common routing.
        auto* page = static_cast<CPropertyPage*>(CWnd::FromHandlePermanent(window));
        if (page && message == WM_NOTIFY) {
            const auto* notice = reinterpret_cast<NMHDR*>(lParam);
            LRESULT answer = 0;
            switch (notice->code) {
            case PSN_SETACTIVE:
                // For this notice 0 accepts the activation and -1 refuses it.
                answer = page->OnSetActive() ? 0 : -1;
                break;
            case PSN_KILLACTIVE:
                // The sense is reversed: TRUE tells the sheet to stay on the page.
                answer = page->OnKillActive() ? FALSE : TRUE;
                break;
            case PSN_APPLY:
                page->OnOK();
                // The sheet hears of no error once OnOK returns, so a page that wants to keep the
                // user does so in OnKillActive, which comes earlier.
                answer = PSNRET_NOERROR;
                break;
            case PSN_RESET:
                // Marked first, so that DoModal does not call OnCancel a second time.
                page->m_reset = true;
                page->OnCancel();
                break;
            case PSN_HELP:
                page->OnHelp();
                break;
            default:
                return RouteDialogMessage(window, message, wParam, lParam);
            }
            // A dialog procedure's return value only says that the message was handled; the answer
            // itself travels in DWLP_MSGRESULT.
            SetWindowLongPtrA(window, DWLP_MSGRESULT, answer);
            return TRUE;
        }
        return RouteDialogMessage(window, message, wParam, lParam);
    } catch (...) {
        // An exception must not run on into the system code that called this procedure.
        return FALSE;
    }
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT startPage)
    : CPropertySheet(ClLoadString(captionId), parent, startPage) {}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT startPage)
    : m_caption(caption), m_startPage(startPage), m_parentWindow(parent ? parent->m_hWnd : nullptr) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
    // Only the pointer is kept, so the page must live until DoModal returns. The order of adding
    // is the order of the tabs.
    page->m_pSheet = this;
    m_pages.push_back(page);
}

int CPropertySheet::GetActiveIndex() const {
    if (!m_hWnd) return -1;
    HWND showing = HWND(::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    // A page not yet shown has no window and is passed over.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->m_hWnd && m_pages[i]->m_hWnd == showing) return int(i);
    return -1;
}

namespace {
// The sheet being made: its callback gets no value of ours.
CPropertySheet* g_opening = nullptr;
}  // namespace

int CALLBACK CPropertySheet::sheetCallback(HWND sheet, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED && g_opening) {
        // Attached as soon as the sheet's window exists, so pages can use the sheet object while
        // it runs.
        g_opening->Attach(sheet);
        g_opening = nullptr;
    }
    return 0;
}

INT_PTR CPropertySheet::DoModal() {
    // A sheet without pages, or one already open, answers as cancelled without calling its pages.
    if (m_pages.empty() || m_hWnd) return IDCANCEL;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    std::vector<PROPSHEETPAGEA> sheetPages(m_pages.size());
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        // Cleared for each run, since a sheet can be run again.
        page->m_reset = false;
        PROPSHEETPAGEA& p = sheetPages[i];
        p.dwSize = sizeof p;
        // Without a caption of its own the page shows the title from its dialog template.
        p.dwFlags = PSP_DEFAULT | (page->m_caption.GetLength() ? PSP_USETITLE : 0) | (m_hasHelp ? PSP_HASHELP : 0);
        p.hInstance = page->m_pageInstance;
        p.pszTemplate = MAKEINTRESOURCEA(page->m_templateId);
        p.pfnDlgProc = CPropertyPage::pageProc;
        p.pszTitle = page->m_caption;
        p.lParam = reinterpret_cast<LPARAM>(page);
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK | (m_hasHelp ? PSH_HASHELP : 0);
    // The sheet disables the window it is given while it runs. Given a child window, only
    // the child would be disabled: its top-level window could still be closed and take the
    // child, and what the pages work on, away under the sheet. The top-level window owns it.
    HWND owner = m_parentWindow ? m_parentWindow : GetActiveWindow();
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    header.hwndParent = owner;
    header.hInstance = ClModuleInstance();
    header.pszCaption = m_caption;
    header.nPages = UINT(sheetPages.size());
    // With three pages a start page of 5 falls back to page 0.
    header.nStartPage = m_startPage < sheetPages.size() ? m_startPage : 0;
    header.ppsp = sheetPages.data();
    header.pfnCallback = sheetCallback;

    g_opening = this;
    const INT_PTR result = modalloop::Run(owner, INT_PTR{0}, [&] { return PropertySheetA(&header); });
    // Still set when the sheet failed before its callback ran.
    g_opening = nullptr;
    // If m_hWnd stayed set, the test at the top would turn the next run into a cancel.
    if (m_hWnd) Detach();
    // Cancel gives 0 and a failure to open gives -1, so both take the cancel path.
    const bool ok = result > 0;
    // Cancel reaches the pages the sheet did not tell (those never shown).
    if (!ok)
        for (CPropertyPage* page : m_pages)
            if (!page->m_reset) {
                page->m_reset = true;
                page->OnCancel();
            }
    return ok ? IDOK : IDCANCEL;
}
