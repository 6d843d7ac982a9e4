/*
 * Runs a tabbed sheet of dialog pages, with OK, Cancel, Apply and Help buttons when it is modal.
 * Choosing a tab asks the page being left for its consent, makes the window of the new page from
 * its dialog template and then destroys the old one. Pages report their changes to the sheet,
 * which works out the state of its buttons from them. In the modal loop a message goes first to
 * the page or the sheet for keys and mnemonics and is dispatched only if neither takes it. Pages
 * must be added before the sheet's window is made, since its creation activates one of them at
 * once.
 */
#include "propsheet.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "clexcept.h"
#include "sheetids.h"
#include "clwnd.h"
#include "sheetmodule.h"
#include "modalloop.h"

namespace {

constexpr DWORD kSheetStyle = 0x80C80080;  // pop-up, caption, system menu, modal frame
constexpr DWORD kSheetExStyle = WS_EX_DLGMODALFRAME;
constexpr DWORD kChildButtonStyle = 0x50030000;

// The caption of a dialog template: after its header, its menu and its class (each an
// ordinal behind 0xFFFF or a wide text).
std::string templateCaption(const BYTE* data, size_t size) {
    if (size < 18) return {};
    const auto* words = reinterpret_cast<const WORD*>(data);
    // The extended template starts with version 1 and the mark 0xFFFF and has a fixed header of 26
    // bytes; the older form has neither and takes 18.
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    size_t at = extended ? 26 : 18;  // bytes of the fixed header
    // Moves past one field. An ordinal takes 4 bytes, a text its characters and the closing zero,
    // and an absent field is a lone zero word: with neither menu nor class an older template goes
    // from 18 to 20 to 22, where the caption starts.
    auto skip = [&] {
        const auto* w = reinterpret_cast<const WORD*>(data + at);
        if (*w == 0xFFFF) {
            at += 4;
            return;
        }
        while (at + 2 <= size && *reinterpret_cast<const WORD*>(data + at)) at += 2;
        at += 2;
    };
    skip();  // menu
    skip();  // class
    std::string caption;
    // Ends at the closing zero or at the end of the data, whichever comes first. Characters
    // outside ASCII become '?'.
    while (at + 2 <= size) {
        const WORD c = *reinterpret_cast<const WORD*>(data + at);
        if (!c) break;
        caption += c < 0x80 ? static_cast<char>(c) : '?';
        at += 2;
    }
    return caption;
}

// Copies the dialog resource into the caller's buffer, because CreatePage changes style words in
// it and the loaded resource is not to be written to. On false the buffer is left as it was.
bool templateBytes(UINT id, std::vector<BYTE>& bytes) {
    HINSTANCE instance = ClModuleInstance();
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!found) return false;
    HGLOBAL loaded = LoadResource(instance, found);
    const DWORD size = SizeofResource(instance, found);
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    if (!data || size < 18) return false;
    bytes.assign(data, data + size);
    return true;
}

// The mnemonic of a text: the letter after a single '&', or 0.
char mnemonicOf(HWND control) {
    char text[256] = {};
    GetWindowTextA(control, text, sizeof text);
    for (const char* p = text; *p; ++p)
        if (*p == '&') {
            // A doubled '&' stands for the character itself, so both are passed over: "A && B
            // &Copy" gives 'C'. A '&' at the very end gives 0, as if there were no mnemonic.
            if (p[1] == '&') {
                ++p;
                continue;
            }
            return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
        }
    return 0;
}

// Asks the control for its dialog code instead of comparing class names, so check boxes and radio
// buttons do not count. A null control gives false.
bool isPushButton(HWND control) {
    return control && (::SendMessageA(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

bool isInside(HWND window, HWND parent) { return parent && window && (window == parent || IsChild(parent, window)); }

}  // namespace

// ---------------------------------------------------------------- page

namespace {
std::atomic<int> g_livePages{0};
}  // namespace

int CGraphPropertyPage::LiveCount() { return g_livePages.load(); }

// With caption id 0 the caption comes from the page's own template, and it stays empty if that
// cannot be found. It is read here because AddPage labels the tab long before the page has a
// window.
CGraphPropertyPage::CGraphPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_templateId(templateId) {
    ++g_livePages;
    if (captionId) {
        m_caption = SheetString(captionId);
    } else {
        std::vector<BYTE> bytes;
        if (templateBytes(templateId, bytes)) m_caption = templateCaption(bytes.data(), bytes.size());
    }
}

CGraphPropertyPage::~CGraphPropertyPage() {
    DestroyPage();
    --g_livePages;
}

// The flag is stored first, because PageChanged reads it back. Clearing it on one page leaves
// Apply enabled while another page is still modified.
void CGraphPropertyPage::SetModified(bool changed) {
    m_changed = changed ? 1 : 0;
    if (m_sheet) m_sheet->PageChanged();
}

void CGraphPropertyPage::CancelToClose() {
    if (m_sheet) m_sheet->CancelToClose();
}

// A page that already has its window is accepted as it is; otherwise the window is made now. False
// makes SetActivePage keep the page it had.
bool CGraphPropertyPage::OnSetActive() { return m_hWnd || CreatePage(); }

bool CGraphPropertyPage::CreatePage() {
    if (m_hWnd) return true;
    std::vector<BYTE> bytes;
    if (!templateBytes(m_templateId, bytes)) return false;
    // The template carries a caption for its tab; as a page it is a child without one.
    auto* words = reinterpret_cast<WORD*>(bytes.data());
    // The two template forms keep the style words in opposite order: the extended one has the
    // extended style at byte 8 and the style at 12, the older one the style at 0 and the extended
    // style at 4.
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    auto* exStyle = reinterpret_cast<DWORD*>(bytes.data() + (extended ? 8 : 4));
    auto* style = reinterpret_cast<DWORD*>(bytes.data() + (extended ? 12 : 0));
    *style = (*style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE)) | WS_CHILD | WS_GROUP | WS_TABSTOP | DS_CONTROL;
    *exStyle = (*exStyle & ~WS_EX_WINDOWEDGE) | WS_EX_CONTROLPARENT;
    // The page is now a child window, so the sheet must already have its own window; the first
    // call comes from the sheet's onCreate.
    return CreateIndirect(bytes.data(), m_sheet);
}

void CGraphPropertyPage::DestroyPage() { DestroyWindow(); }

void CGraphPropertyPage::DoDataExchange(CDataExchange* exchange) {
    // A change notice sent while the values are loaded asks for no second exchange.
    if (m_inExchange) return;
    if (!m_hWnd) ThrowUserException();
    m_inExchange = true;
    const bool ok = ExchangeValues(exchange->m_bSaveAndValidate);
    m_inExchange = false;
    // Thrown only after the flag is cleared, so a refused value does not make the next exchange
    // return without doing anything.
    if (!ok) ThrowUserException();
}

bool CGraphPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (OnPageCommand(id, HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return true;
    // The sheet's buttons answer OK and Cancel, never the page's dialog manager.
    return id == IDOK || id == IDCANCEL;
}

// Sees the messages of the page's controls before the sheet does. Enter clicks a focused push
// button and otherwise goes to the sheet, as Escape does; what is not settled here runs through
// the sheet's own translation. The two keys are posted, not sent, so the sheet does not end while
// this method is still using it.
BOOL CGraphPropertyPage::PreTranslateMessage(MSG* msg) {
    HWND before = GetFocus();
    BOOL taken = FALSE;
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        const LRESULT code = ::SendMessageA(GetFocus(), WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        if (code & DLGC_WANTALLKEYS) {
            // A control that wants the key (a dropped-down list closing on the user's
            // choice) keeps it, Enter as well as Escape: the sheet must not end under it.
        } else if (msg->wParam == VK_RETURN) {
            if (isPushButton(GetFocus())) {
                ::SendMessageA(GetFocus(), BM_CLICK, 0, 0);
            } else {
                ::PostMessageA(m_sheet->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, msg->lParam);
            }
            taken = TRUE;
        } else {
            ::PostMessageA(m_sheet->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, msg->lParam);
            taken = TRUE;
        }
    }
    if (!taken) taken = m_sheet->PreTranslateMessage(msg);
    // Enter must act on the button that looks like the default, so a move of the focus brings that
    // look up to date.
    if (GetFocus() != before && m_sheet) m_sheet->checkDefaultButton();
    return taken;
}

// ---------------------------------------------------------------- sheet

CGraphPropertySheet::CGraphPropertySheet(const char* caption, HWND parent, int initialPage)
    : m_owner(parent), m_activePage(initialPage), m_caption(caption ? caption : "") {}

// DestroyWindow deletes the font and clears the handle, so the second line acts only on a font
// left over when the window went some other way.
CGraphPropertySheet::~CGraphPropertySheet() {
    if (m_hWnd) DestroyWindow();
    if (m_font) DeleteObject(m_font);
}

// Pages and tabs are added together because the strip's selected index is used directly as the
// page index. The sheet stores the bare pointer and deletes no page: the caller must keep it alive
// while the sheet uses it.
void CGraphPropertySheet::AddPage(CGraphPropertyPage* page) {
    m_pages.push_back(page);
    page->m_sheet = this;
    m_tabs.AddItem(page->Caption().c_str());
}

// Puts the new page in the old one's position, under the same tab and tab caption. No window is
// made or destroyed here; an old page that is not in the sheet changes nothing.
void CGraphPropertySheet::ReplacePage(CGraphPropertyPage* oldPage, CGraphPropertyPage* newPage) {
    auto it = std::find(m_pages.begin(), m_pages.end(), oldPage);
    if (it == m_pages.end()) return;
    *it = newPage;
    newPage->m_sheet = this;
}

CGraphPropertyPage* CGraphPropertySheet::GetActivePage() const {
    return m_activePage >= 0 && m_activePage < GetPageCount() ? m_pages[static_cast<size_t>(m_activePage)] : nullptr;
}

// Switches the page without asking the old one for consent; that is done by onTabChanging. Called
// again with the active index it makes the window if the page has none and puts it back in its
// place in the window order.
bool CGraphPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return false;
    CGraphPropertyPage* old = GetActivePage();
    CGraphPropertyPage* page = m_pages[static_cast<size_t>(index)];
    RECT rect = m_pageRect;
    bool remembered = false;
    // The old window's position is taken now, as it may be destroyed below. The new page gets the
    // same top left corner and keeps the size it was made with.
    if (old && old->GetSafeHwnd()) {
        ::GetWindowRect(old->GetSafeHwnd(), &rect);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        remembered = true;
    }
    if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) ::SetWindowTextA(cancel, SheetString(IDS_SHEET_CANCEL).c_str());
    // The new page is made before the old one goes: a page that cannot be made leaves
    // the sheet with the page it had.
    if (page != old || !page->GetSafeHwnd()) {
        if (!page->OnSetActive()) return false;
        if (old && old != page) old->DestroyPage();
    }
    // Set only once the new page has its window, so after a failure the index still names the page
    // on show, which onTabChanged relies on.
    m_activePage = index;
    HWND window = page->GetSafeHwnd();
    if (remembered)
        ::SetWindowPos(window, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Places the page right after the strip in the window order, which is also the Tab order:
    // strip, page, then the buttons. On the first call from onCreate the strip does not exist yet.
    if (m_tabs.GetSafeHwnd())
        ::SetWindowPos(window, m_tabs.GetSafeHwnd(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::ShowWindow(window, SW_SHOW);
    EnableWindow(window, TRUE);
    return true;
}

// Works out Apply afresh from the pages' flags. Without that button, as in a modeless sheet or
// during creation, there is nothing to do.
void CGraphPropertySheet::PageChanged() {
    HWND apply = ::GetDlgItem(m_hWnd, ID_SHEET_APPLY_NOW);
    if (!apply) return;
    const bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CGraphPropertyPage* p) { return p->IsModified(); });
    EnableWindow(apply, any);
}

void CGraphPropertySheet::CancelToClose() {
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (!cancel) return;
    EnableWindow(cancel, FALSE);
    ::SetWindowTextA(cancel, SheetString(IDS_SHEET_CLOSE).c_str());
}

void CGraphPropertySheet::RestoreCancel() {
    if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) ::SetWindowTextA(cancel, SheetString(IDS_SHEET_CANCEL).c_str());
}

// The result is stored before the window goes, since the loop in DoModal ends on either. It must
// not be -1, which there means still running.
void CGraphPropertySheet::EndDialog(INT_PTR result) {
    m_result = result;
    if (m_hWnd) DestroyWindow();
}

bool CGraphPropertySheet::DestroyWindow() {
    if (!m_hWnd) return false;
    // Takes back only the disabling that DoModal noted in the flag, and does so before the sheet
    // is hidden, because a disabled window cannot take the input back. A top-level window disabled
    // by DoModal is enabled there, after the loop.
    if (m_ownerDisabled && m_owner) EnableWindow(m_owner, TRUE);
    m_ownerDisabled = 0;
    // Takes the focus off the page's control while that control still exists. The remembered
    // control is forgotten first; otherwise WM_SETFOCUS would hand the focus straight back to it
    // instead of to the tab strip.
    if (isInside(GetFocus(), m_hWnd)) {
        m_focusAtDeactivate = nullptr;
        SetFocus(m_hWnd);
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_owner && IsWindow(m_owner)) SetActiveWindow(GetAncestor(m_owner, GA_ROOT));
    const bool done = ::DestroyWindow(m_hWnd) != 0;
    if (m_font) DeleteObject(m_font);
    m_font = nullptr;
    return done;
}

// Puts the sheet beside the reference, on the side with more room, and a quarter of its height
// above the reference's top. On a 1920 by 1080 desktop, with a reference from 300 to 1000 across
// and its top at 200, a 500 by 400 sheet has 920 free on the right against 300 and goes to (1000,
// 100). With a reference from 900 to 1600 it goes left, to x = 400.
POINT CGraphPropertySheet::CenterPosition(const RECT& reference, const RECT& desktop, SIZE sheet) {
    POINT at;
    at.x = desktop.right - reference.right >= reference.left - desktop.left ? reference.right : reference.left - sheet.cx;
    at.y = reference.top - sheet.cy / 4;
    if (at.x + sheet.cx > desktop.right) at.x = desktop.right - sheet.cx;
    if (at.y + sheet.cy > desktop.bottom) at.y = desktop.bottom - sheet.cy;
    // These limits come last, so a sheet larger than the desktop keeps its top left corner in view
    // and runs over on the right and below.
    if (at.x < 0) at.x = 0;
    if (at.y < 0) at.y = 0;
    return at;
}

void CGraphPropertySheet::centerWindow() {
    RECT desktop, reference, mine;
    ::GetClientRect(GetDesktopWindow(), &desktop);
    // Without an owner the desktop is its own reference: both sides have 0 room, the right one is
    // chosen and the limit pulls the sheet back, so it ends in the top right corner.
    if (m_owner && IsWindow(m_owner)) ::GetWindowRect(m_owner, &reference);
    else reference = desktop;
    ::GetWindowRect(m_hWnd, &mine);
    const POINT at = CenterPosition(reference, desktop, SIZE{mine.right - mine.left, mine.bottom - mine.top});
    ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Derives the sheet's size from the active page and then places strip, page and buttons. Without a
// page window there is nothing to measure and the layout stays as it is.
void CGraphPropertySheet::recalcLayout() {
    CGraphPropertyPage* page = GetActivePage();
    if (!page || !page->GetSafeHwnd()) return;
    RECT pageRect;
    ::GetWindowRect(page->GetSafeHwnd(), &pageRect);
    const int pageWidth = pageRect.right - pageRect.left, pageHeight = pageRect.bottom - pageRect.top;
    // Wide enough for four buttons with three gaps or for the page with its frame, whichever needs
    // more. With margin 6, button 72 and gap 6 the buttons need 318; a page of 300 needs 315, so
    // the width is 318 and the page is stretched to 303.
    const int width = std::max(2 * m_marginX + 4 * m_buttonWidth + 3 * m_gap, pageWidth + 2 * m_marginX + 3);
    ::SetWindowPos(m_tabs.GetSafeHwnd(), nullptr, m_marginX, m_marginY, width - 2 * m_marginX, 10,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Asked only after the strip has its real width, since the number of rows can depend on it;
    // the height of 10 passed above is a mere placeholder.
    const int tabs = m_tabs.Height();
    // The three margins lie above the strip, between page and buttons, and below the buttons. With
    // margin 7, strip 22, page 200 and button 23 the height is 270: the page ends at 229 and the
    // buttons start at 240.
    const int height = pageHeight + tabs + m_buttonHeight + 3 * m_marginY + 4;
    RECT outer = {0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    centerWindow();
    m_pageRect = {m_marginX + 1, m_marginY + tabs, width - m_marginX - 2, m_marginY + tabs + pageHeight};
    ::SetWindowPos(page->GetSafeHwnd(), nullptr, m_pageRect.left, m_pageRect.top, width - 2 * m_marginX - 3, pageHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_modeless) return;
    const int ids[4] = {IDOK, IDCANCEL, ID_SHEET_APPLY_NOW, ID_SHEET_HELP};
    for (int i = 0; i < 4; ++i)
        ::SetWindowPos(::GetDlgItem(m_hWnd, ids[i]), nullptr, m_marginX + i * (m_buttonWidth + m_gap),
                     height - m_buttonHeight - m_marginY, m_buttonWidth, m_buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CGraphPropertySheet::onCreate() {
    // Only Move and Close stay on the system menu.
    if (HMENU menu = GetSystemMenu(m_hWnd, FALSE))
        for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
            // The positions are taken from the last to the first, so a deletion does not shift the
            // items still to be looked at.
            const UINT id = GetMenuItemID(menu, i);
            if (id != SC_MOVE && id != SC_CLOSE) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
        }
    // The page comes before the strip and the buttons because the font and the dialog units are
    // taken from its window. An initial index outside the pages fails here, and with it the
    // creation.
    if (!SetActivePage(m_activePage)) return false;
    HWND pageWindow = GetActivePage()->GetSafeHwnd();
    LOGFONTA font = {};
    HFONT pageFont = reinterpret_cast<HFONT>(::SendMessageA(pageWindow, WM_GETFONT, 0, 0));
    if (!pageFont || !GetObjectA(pageFont, sizeof font, &font)) GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    // A copy owned by the sheet: the page's window can go at the next change of tab, while the
    // buttons keep using this font.
    m_font = CreateFontIndirectA(&font);
    if (!m_tabs.Create(kChildButtonStyle | (m_multiRow ? kTabMultiRow : 0), RECT{0, 0, 100, 10}, m_hWnd, ID_SHEET_TABS))
        return false;
    // The strip exists only now, so the page is activated a second time to take its place after
    // it.
    if (!SetActivePage(m_activePage)) return false;
    // Four lengths rather than a rectangle: left is the gap, right the button's width and bottom
    // its height, in dialog units. With a font whose base units are 6 by 13 they become 6, 72 and
    // 23 pixels.
    RECT units = {4, 0, 48, 14};
    MapDialogRect(pageWindow, &units);
    m_gap = units.left;
    m_buttonWidth = units.right;
    m_buttonHeight = units.bottom;
    RECT margins = {4, 4, 0, 0};
    MapDialogRect(pageWindow, &margins);
    m_marginX = margins.left;
    m_marginY = margins.top;
    if (!m_modeless) {
        const int ids[4] = {IDOK, IDCANCEL, ID_SHEET_APPLY_NOW, ID_SHEET_HELP};
        for (int i = 0; i < 4; ++i) {
            // The button texts are taken by counting up from IDS_SHEET_OK, so those string ids
            // must stay consecutive and in the order of the array above.
            HWND button = CreateWindowExA(0, "button", SheetString(IDS_SHEET_OK + static_cast<UINT>(i)).c_str(),
                                          kChildButtonStyle, 0, 0, 0, 0, m_hWnd,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids[i])), ClModuleInstance(), nullptr);
            if (!button) return false;
            ::SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        }
        EnableWindow(::GetDlgItem(m_hWnd, ID_SHEET_APPLY_NOW), FALSE);
    }
    recalcLayout();
    SetFocus(m_tabs.GetSafeHwnd());
    m_tabs.SetCurSel(m_activePage);
    return OnCreated();
}

void CGraphPropertySheet::checkDefaultButton() {
    if (!m_hWnd) return;
    HWND focus = GetFocus();
    // A focused push button inside the sheet is the default, otherwise OK. A modeless sheet has no
    // OK button, so there it may be none.
    HWND wanted = isPushButton(focus) && isInside(focus, m_hWnd) ? focus : ::GetDlgItem(m_hWnd, IDOK);
    if (wanted == m_defaultButton) return;
    // The former default may have been a button of a page destroyed since, hence the check that it
    // is still a window.
    if (m_defaultButton && IsWindow(m_defaultButton)) ::SendMessageA(m_defaultButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (wanted) ::SendMessageA(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    m_defaultButton = wanted;
}

void CGraphPropertySheet::onCommand(int id) {
    CGraphPropertyPage* page = GetActivePage();
    switch (id) {
    case IDOK:
        // A page that refuses keeps the sheet open with nothing applied. Only the active page is
        // asked here; onTabChanging asks a page when the user leaves its tab.
        if (page && !page->OnKillActive()) return;
        if (page) page->OnOK();
        // Follows OnOK, in which the page may have cleared its modified flag.
        PageChanged();
        if (!m_modeless) EndDialog(IDOK);
        break;
    case IDCANCEL:
        if (page) page->OnCancel();
        if (!m_modeless) EndDialog(IDCANCEL);
        else DestroyWindow();
        break;
    case ID_SHEET_APPLY_NOW:
        if (page && !page->OnKillActive()) return;
        if (page) page->OnOK();
        PageChanged();
        break;
    case ID_SHEET_HELP:
        // Help reaches the page as one of its ordinary commands, with notification code 0 and no
        // control.
        if (page) page->OnPageCommand(ID_SHEET_HELP, 0, nullptr);
        break;
    default: break;
    }
}

BEGIN_MESSAGE_MAP(CGraphPropertySheet, CWnd)
ON_NOTIFY(kTabChanging, ID_SHEET_TABS, CGraphPropertySheet::onTabChanging)
ON_NOTIFY(kTabChanged, ID_SHEET_TABS, CGraphPropertySheet::onTabChanged)
END_MESSAGE_MAP()

void CGraphPropertySheet::onTabChanging(NMHDR*, LRESULT* refuse) {
    // Consent is asked only while the strip still stands on the active page. A refusal keeps the
    // tab; otherwise the page is merely hidden, because onTabChanged may have to show it again if
    // the new one cannot be made.
    CGraphPropertyPage* page = GetActivePage();
    if (page && page->GetSafeHwnd() && m_tabs.GetCurSel() == m_activePage) {
        if (!page->OnKillActive()) {
            *refuse = 1;
            return;
        }
        ::ShowWindow(page->GetSafeHwnd(), SW_HIDE);
    }
}

void CGraphPropertySheet::onTabChanged(NMHDR*, LRESULT*) {
    CGraphPropertyPage* page = GetActivePage();
    if (!SetActivePage(m_tabs.GetCurSel())) {
        // The page could not be made: the strip goes back to the page still shown.
        m_tabs.SetCurSel(m_activePage);
        if (page && page->GetSafeHwnd()) ::ShowWindow(page->GetSafeHwnd(), SW_SHOW);
    }
    checkDefaultButton();
}

void CGraphPropertySheet::paintFrame(HDC dc) {
    CGraphPropertyPage* page = GetActivePage();
    if (!page || !page->GetSafeHwnd()) return;
    RECT r;
    ::GetWindowRect(page->GetSafeHwnd(), &r);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // The frame lies just outside the page: one pixel on the left and two on the right, the 3 that
    // recalcLayout adds to the page's width.
    InflateRect(&r, 1, 1);
    auto line = [&](int colour, int x1, int y1, int x2, int y2) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    line(COLOR_BTNHIGHLIGHT, r.left, r.bottom - 1, r.left, r.top);
    line(COLOR_BTNHIGHLIGHT, r.left, r.top, r.right, r.top);
    line(COLOR_BTNSHADOW, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1);
    line(COLOR_BTNSHADOW, r.left + 1, r.bottom - 1, r.right, r.bottom - 1);
    // LineTo leaves out its end point, so the extra 1 is what paints the corner pixel.
    line(COLOR_BTNTEXT, r.right, r.top, r.right, r.bottom + 1);
    line(COLOR_BTNTEXT, r.left, r.bottom, r.right + 1, r.bottom);
}

// Nothing thrown by the sheet or its pages leaves the window procedure (the class
// library's); a creation that threw fails.
LRESULT CGraphPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The -1 makes Windows give up the window, which DoModal then finds missing.
    case WM_CREATE: return onCreate() ? 0 : -1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        paintFrame(dc);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    // Closing a modal sheet counts as Cancel, so the page gets its OnCancel. A modeless one goes
    // on to the base class.
    case WM_CLOSE:
        if (!m_modeless) {
            onCommand(IDCANCEL);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Remembers which control had the focus when the sheet is deactivated, and gives it
            // back on activation. The sheet itself is not worth remembering, as it passes the
            // focus on anyway.
            HWND focus = GetFocus();
            if (isInside(focus, m_hWnd) && focus != m_hWnd) m_focusAtDeactivate = focus;
        } else if (m_focusAtDeactivate && IsWindow(m_focusAtDeactivate)) {
            SetFocus(m_focusAtDeactivate);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (m_focusAtDeactivate && IsWindow(m_focusAtDeactivate) && isInside(m_focusAtDeactivate, m_hWnd))
            SetFocus(m_focusAtDeactivate);
        else if (m_tabs.GetSafeHwnd())
            SetFocus(m_tabs.GetSafeHwnd());
        return 0;
    case WM_NEXTDLGCTL: {
        // The dialog manager's Tab for a sheet that is no dialog itself.
        HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(m_hWnd, GetFocus(), wParam != 0);
        if (next) {
            SetFocus(next);
            if (::SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessageA(next, EM_SETSEL, 0, -1);
        }
        checkDefaultButton();
        return 0;
    }
    case WM_COMMAND:
        // Lets through notifications from controls, which carry a window, and menu commands, whose
        // high word is 0. An accelerator has 1 there and no window and is ignored.
        if (lParam || HIWORD(wParam) == 0) onCommand(LOWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            HWND focus = GetFocus();
            if (isPushButton(focus) && isInside(focus, m_hWnd)) ::SendMessageA(focus, BM_CLICK, 0, 0);
            else if (IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) onCommand(IDOK);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            onCommand(IDCANCEL);
            return 0;
        }
        break;
    // Posted by PreTranslateMessage behind the current message, so it arrives once that has been
    // handled and catches focus moves made by a mouse click as well.
    case kSheetKickIdle:
        if (GetFocus() != m_lastFocus) {
            m_lastFocus = GetFocus();
            checkDefaultButton();
        }
        return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- keys

bool CGraphPropertySheet::processChars(MSG* msg) {
    // Handles mnemonics typed with or without Alt. The search stays within the page if the message
    // is for one of its controls, and otherwise covers the sheet's own buttons. A control that
    // wants characters keeps plain ones, so typing in an edit field triggers nothing, while Alt
    // with the letter still works.
    if (msg->message != WM_CHAR && msg->message != WM_SYSCHAR) return false;
    CGraphPropertyPage* page = GetActivePage();
    HWND pageWindow = page ? page->GetSafeHwnd() : nullptr;
    if (msg->hwnd == m_hWnd || msg->hwnd == pageWindow) return false;
    const LRESULT code = ::SendMessageA(msg->hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
    if (code & DLGC_WANTALLKEYS) return false;
    if (msg->message == WM_CHAR && (code & DLGC_WANTCHARS)) return false;
    const char wanted = static_cast<char>(std::toupper(static_cast<int>(msg->wParam & 0xFF)));
    HWND scope = isInside(msg->hwnd, pageWindow) ? pageWindow : m_hWnd;
    // The controls of the scope in their order, the next after the message's window first.
    std::vector<HWND> controls;
    for (HWND c = GetWindow(scope, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c != pageWindow && c != m_tabs.GetSafeHwnd()) controls.push_back(c);
    std::vector<HWND> matches;
    for (HWND c : controls)
        if (mnemonicOf(c) == wanted && wanted) matches.push_back(c);
    if (matches.empty()) return false;
    // Climbs to the direct child of the scope, since the focus may be in an inner window, such as
    // the edit field of a combo box, that is not in the list.
    HWND from = msg->hwnd;
    while (from && ::GetParent(from) != scope) from = ::GetParent(from);
    size_t start = 0;
    // The search starts behind the current control and wraps round: with matches A, B, C and the
    // focus in B, start is 2 and the order is C, A, B. If the current control is no match, it
    // begins at A.
    for (size_t i = 0; i < matches.size(); ++i)
        if (matches[i] == from) start = i + 1;
    HWND target = nullptr;
    for (size_t k = 0; k < matches.size(); ++k) {
        HWND c = matches[(start + k) % matches.size()];
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") == 0) {
            // A label hands on to the next tab stop after it.
            HWND next = GetNextDlgTabItem(scope, c, FALSE);
            if (next && IsWindowEnabled(next)) {
                target = next;
                break;
            }
            continue;
        }
        if (IsWindowEnabled(c) && IsWindowVisible(c)) {
            target = c;
            break;
        }
    }
    if (!target) return false;
    if (CallMsgFilterA(msg, 0)) return true;
    const LRESULT targetCode = ::SendMessageA(target, WM_GETDLGCODE, 0, 0);
    char cls[32] = {};
    GetClassNameA(target, cls, sizeof cls);
    if (targetCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        ::SendMessageA(target, BM_SETSTATE, TRUE, 0);
        ::UpdateWindow(target);
        // The button is shown pressed for a tenth of a second and its click is then sent straight
        // to its parent, so the focus stays where it was.
        Sleep(100);
        ::SendMessageA(target, BM_SETSTATE, FALSE, 0);
        ::SendMessageA(::GetParent(target), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(target), BN_CLICKED),
                     reinterpret_cast<LPARAM>(target));
    } else if (lstrcmpiA(cls, "Button") == 0) {
        SetFocus(target);
        // A check box or radio button is clicked only if no other control shares the letter. With
        // several, the key just moves the focus from one to the next and changes nothing.
        if (matches.size() == 1) ::SendMessageA(target, BM_CLICK, 0, 0);
    } else {
        SetFocus(target);
        ::SendMessageA(target, EM_SETSEL, 0, -1);
    }
    return true;
}

bool CGraphPropertySheet::processTab(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB) return false;
    const LRESULT code = ::SendMessageA(GetFocus(), WM_GETDLGCODE, 0, 0);
    if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
    // Ctrl+Tab goes to the next tab and, with Shift, to the previous one. It is used up even if
    // the strip does not move; a plain Tab is left to the dialog manager.
    if (GetKeyState(VK_CONTROL) < 0) {
        if (m_tabs.SelectNext(GetKeyState(VK_SHIFT) >= 0)) SetFocus(m_tabs.GetSafeHwnd());
        return true;
    }
    return false;
}

BOOL CGraphPropertySheet::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd) return FALSE;
    // The idle message must not post itself again, or the queue would never run empty. Removing a
    // waiting one first keeps a single copy in the queue.
    if (msg->message != kSheetKickIdle) {
        MSG pending;
        PeekMessageA(&pending, m_hWnd, kSheetKickIdle, kSheetKickIdle, PM_REMOVE);
        ::PostMessageA(m_hWnd, kSheetKickIdle, 0, 0);
    }
    if (processChars(msg)) return TRUE;
    if (processTab(msg)) return TRUE;
    CGraphPropertyPage* page = GetActivePage();
    HWND pageWindow = page ? page->GetSafeHwnd() : nullptr;
    // Enter and Escape from the strip or the sheet's buttons are posted to the sheet. The copy
    // then carries the sheet's own window, passes this test and the next, and reaches WindowProc.
    if (msg->message == WM_KEYDOWN && msg->hwnd != m_hWnd &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) && !isInside(msg->hwnd, pageWindow)) {
        ::PostMessageA(m_hWnd, WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && msg->hwnd != m_hWnd) {
        // The page's controls get their keys through the page first. Tab is kept out of that, so
        // it is handled for the whole sheet and can lead from the page to the strip and the
        // buttons.
        if (pageWindow && isInside(msg->hwnd, pageWindow) && msg->wParam != VK_TAB && IsDialogMessageA(pageWindow, msg))
            return TRUE;
        if (IsDialogMessageA(m_hWnd, msg)) return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- modal loop

bool CGraphPropertySheet::pumpMessage() {
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
        // The quit message has been taken from the queue here, so it is posted again for the loop
        // outside this one. The result set next ends the modal loop.
        PostQuitMessage(static_cast<int>(msg.wParam));
        m_result = IDCANCEL;
        return false;
    }
    if (CallMsgFilterA(&msg, 0)) return true;
    CGraphPropertyPage* page = GetActivePage();
    const BOOL taken = page && page->GetSafeHwnd() && isInside(msg.hwnd, page->GetSafeHwnd())
                           ? page->PreTranslateMessage(&msg)
                           : PreTranslateMessage(&msg);
    if (!taken) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

INT_PTR CGraphPropertySheet::DoModal() {
    m_modeless = 0;
    // Another modal window over the host that ends meanwhile leaves it disabled.
    const modalloop::Loop loop(m_owner);
    HWND topLevel = m_owner && IsWindow(m_owner) ? GetAncestor(m_owner, GA_ROOT) : nullptr;
    // Notes whether the window was enabled before, so that one already disabled by someone else is
    // not enabled at the end.
    const bool topDisabled = topLevel && IsWindowEnabled(topLevel);
    if (topDisabled) EnableWindow(topLevel, FALSE);
    m_result = -1;
    const char* sheetClass = ClRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_ARROW),
                                                reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    {
        CTempMapLock lock;
        if (sheetClass)
            CreateEx(kSheetExStyle, sheetClass, m_caption.c_str(), kSheetStyle,
                     RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + 400, CW_USEDEFAULT + 200}, FromHandle(topLevel), 0);
    }
    if (!m_hWnd) {
        if (topDisabled) EnableWindow(topLevel, TRUE);
        m_modeless = 1;
        // A page may have been made before the creation failed, so the pages' windows are cleared
        // away. The value returned differs from IDOK and IDCANCEL, with which onCommand ends the
        // sheet.
        for (CGraphPropertyPage* page : m_pages) page->DestroyPage();
        return 3;
    }
    // The owner can be a child of the top-level window and is then disabled separately. If it is
    // the top-level window itself, it is already disabled and the flag stays unset.
    if (m_owner && IsWindow(m_owner) && IsWindowEnabled(m_owner)) {
        EnableWindow(m_owner, FALSE);
        m_ownerDisabled = 1;
    }
    SetActiveWindow(m_hWnd);
    bool shown = false;
    while (m_hWnd && m_result == -1) {
        MSG peek;
        if (!PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (m_owner && IsWindow(m_owner) && !(GetWindowLongA(m_owner, GWL_STYLE) & DS_NOIDLEMSG))
                ::SendMessageA(m_owner, WM_ENTERIDLE, 0, reinterpret_cast<LPARAM>(m_hWnd));
            // The sheet is made hidden and shown when the queue first runs empty, after the
            // messages left by its creation.
            if (!shown && m_hWnd && !IsWindowVisible(m_hWnd)) {
                ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
                shown = true;
            }
        }
        // Handles messages until the queue is empty or the sheet has ended, then goes back for the
        // idle work. The first GetMessage after that waits, so the loop does not spin.
        do {
            if (!pumpMessage()) break;
        } while (m_hWnd && m_result == -1 && PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
    // The window is still there if the loop was ended by a quit message; it is destroyed with the
    // result already set.
    if (m_hWnd) EndDialog(m_result);
    if (topDisabled && IsWindow(topLevel)) EnableWindow(topLevel, TRUE);
    m_modeless = 1;
    return m_result;
}
