/*
 * Manages a window's tool bar and status bar, creating, replacing and placing them while the
 * window paints. Changes elsewhere only set members such as m_layoutPending and m_rebuildButtons;
 * OnPaint hands over to UpdateLayout, which compares the wanted bars with the existing ones and
 * calls LayoutBars when something differs. A set bit in m_buttonMask puts a button on the bar, and
 * m_buttonStyles holds button states across rebuilds.
 */
#include "reportwnd.h"

IMPLEMENT_DYNAMIC(CReportWnd, CWnd)

BEGIN_MESSAGE_MAP(CReportWnd, CWnd)
ON_MESSAGE(WM_CREATE, CReportWnd::OnCreate)
ON_MESSAGE(WM_SIZE, CReportWnd::OnSize)
ON_MESSAGE(WM_PAINT, CReportWnd::OnPaint)
ON_MESSAGE(WM_SETCURSOR, CReportWnd::OnSetCursor)
ON_MESSAGE(WM_SETMESSAGESTRING, CReportWnd::OnSetMessageString)
END_MESSAGE_MAP()

namespace {
constexpr char kDefaultPrompt[] = "cHalvern for Velmora";
constexpr int kToolBarHeight = 26;
constexpr int kStatusBarHeight = 20;
constexpr int kSeparatorWidth = 6;
// The button groups: design, report, page, help (first bit, one past the last).
constexpr int kGroups[4][2] = {{0, 6}, {6, 7}, {7, 12}, {12, 13}};
}  // namespace

CReportWnd::CReportWnd() = default;

// Gives a button's place on a bar that shows all 13 buttons, where separators take places 6, 8 and
// 14. Bit 5 stays at 5, bit 6 moves to 7, bits 7 to 11 move to 9 to 13, and bit 12 to 15.
int CReportWnd::FullLayoutPosition(int bit) {
    if (bit < 6) return bit;
    if (bit == 6) return 7;
    if (bit < 12) return bit + 2;
    return 15;
}

LRESULT CReportWnd::OnCreate(WPARAM, LPARAM) { return Default(); }

LRESULT CReportWnd::OnSize(WPARAM, LPARAM) {
    m_layoutPending = 1;
    return Default();
}

LRESULT CReportWnd::OnPaint(WPARAM, LPARAM) {
    CPaintDC paint(this);
    // Noted beforehand because UpdateLayout can raise the flag itself. If it was down at this
    // point, one raised during the call stays up for the next paint.
    const uint32_t pending = m_layoutPending;
    UpdateLayout(paint);
    if (pending) m_layoutPending = 0;
    return 0;
}

LRESULT CReportWnd::OnSetCursor(WPARAM wParam, LPARAM) {
    // wParam is the window under the cursor. Over either bar the answer is 0, elsewhere 1, which
    // ends the handling of the message.
    HWND under = reinterpret_cast<HWND>(wParam);
    if ((m_toolBar.m_hWnd && under == m_toolBar.m_hWnd) || (m_statusBar.m_hWnd && under == m_statusBar.m_hWnd))
        return 0;
    return 1;
}

LRESULT CReportWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    if (!m_statusBar.m_hWnd) return 0;
    char text[256] = {};
    // Text in lParam goes before a string id in wParam; if neither yields characters, the default
    // prompt is shown. Longer text is cut to 255 characters.
    if (lParam)
        lstrcpynA(text, reinterpret_cast<const char*>(lParam), sizeof text);
    else if (wParam)
        LoadStringA(ClModuleInstance(), static_cast<UINT>(wParam), text, sizeof text);
    m_statusBar.SetPaneText(0, text[0] ? text : kDefaultPrompt);
    return 0;
}

int CReportWnd::UpdateLayout(HDC) {
    bool changed = false;
    // The status bar exists only together with the tool bar: hiding the tool bar destroys both,
    // whatever m_showStatusBar says.
    if (!m_showToolBar) {
        if (m_toolBar.m_hWnd) changed |= m_toolBar.DestroyWindow();
        if (m_statusBar.m_hWnd) changed |= m_statusBar.DestroyWindow();
    } else if (!m_showStatusBar && m_statusBar.m_hWnd) {
        changed |= m_statusBar.DestroyWindow();
    }
    if (changed) m_layoutPending = 1;
    if (m_showToolBar) {
        if (!m_toolBar.m_hWnd) {
            changed |= BuildToolBar() != 0;
        } else if (m_rebuildButtons) {
            m_toolBar.DestroyWindow();
            BuildToolBar();
            m_rebuildButtons = 0;
            changed = true;
        }
        if (m_showStatusBar && !m_statusBar.m_hWnd) changed |= CreateStatusBar() != 0;
    }
    if (m_layoutPending || changed) LayoutBars();
    return 0;
}

BOOL CReportWnd::BuildToolBar() {
    if (!m_toolBar.Create(this, WS_CHILD | CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, HVID_TOOLBAR)) return FALSE;
    if (!m_toolBar.LoadBitmap(ClModuleInstance(), HVID_TOOLBAR)) {
        // Destroying the half-made bar clears the way for UpdateLayout to try again at a later
        // paint.
        m_toolBar.DestroyWindow();
        return FALSE;
    }
    // Buttons of the mask by group; a separator between two groups that both have
    // buttons, none before the first or after the last.
    struct Item {
        int bit;  // -1 for a separator
    };
    // Room for the fullest bar: 13 buttons and 3 separators between the 4 groups. A mask with only
    // bits 0 and 7 gives three items: button 0, a separator, button 7.
    Item items[16];
    int count = 0;
    bool earlier = false;
    for (const auto& group : kGroups) {
        bool any = false;
        for (int bit = group[0]; bit < group[1]; ++bit) any |= (m_buttonMask >> bit) & 1;
        if (!any) continue;
        if (earlier) items[count++] = {-1};
        earlier = true;
        for (int bit = group[0]; bit < group[1]; ++bit)
            if ((m_buttonMask >> bit) & 1) items[count++] = {bit};
    }
    // The ids first, so that each button takes its tip; then separator widths, images
    // and the kept styles.
    UINT ids[16] = {};
    for (int i = 0; i < count; ++i) ids[i] = items[i].bit < 0 ? ID_SEPARATOR : HvButtonCommands[items[i].bit];
    m_toolBar.SetButtons(ids, count);
    for (int i = 0; i < count; ++i) {
        if (items[i].bit < 0) {
            m_toolBar.SetButtonInfo(i, ID_SEPARATOR, TBBS_SEPARATOR, kSeparatorWidth);
            continue;
        }
        const int bit = items[i].bit;
        // Styles are looked up by place on the full bar, not by i, so a button finds its own state
        // again after the mask has changed. The image index is the bit itself.
        const UINT kept = m_buttonStyles[FullLayoutPosition(bit)] & ~(TBBS_PRESSED | TBBS_SEPARATOR);
        m_toolBar.SetButtonInfo(i, HvButtonCommands[bit], kept, bit);
    }
    for (int bit = 0; bit < HV_BUTTON_COUNT; ++bit)
        if (((m_buttonMask >> bit) & 1) && !IsCommandEnabled(HvButtonCommands[bit]))
            EnableButton(HvButtonCommands[bit], FALSE);
    m_layoutPending = 1;
    return TRUE;
}

// Without a tool bar this answers TRUE and records nothing; an id that is not on the bar answers
// FALSE. The new state is also kept in m_buttonStyles, without the pressed bit, for the next
// BuildToolBar.
BOOL CReportWnd::EnableButton(UINT id, BOOL enable) {
    if (!m_toolBar.m_hWnd) return TRUE;
    const int index = m_toolBar.CommandToIndex(id);
    if (index < 0) return FALSE;
    UINT command = 0, style = 0;
    int image = 0;
    m_toolBar.GetButtonInfo(index, command, style, image);
    style &= ~TBBS_DISABLED;
    if (!enable) style |= TBBS_DISABLED;
    for (int bit = 0; bit < HV_BUTTON_COUNT; ++bit)
        if (HvButtonCommands[bit] == id) m_buttonStyles[FullLayoutPosition(bit)] = style & ~TBBS_PRESSED;
    m_toolBar.SetButtonInfo(index, command, style, image);
    return TRUE;
}

// Ids from HVID_PRINT to HVID_GOTOPAGE, both included, count as disabled, so BuildToolBar greys
// those buttons.
BOOL CReportWnd::IsCommandEnabled(UINT id) { return id >= HVID_PRINT && id <= HVID_GOTOPAGE ? FALSE : TRUE; }

BOOL CReportWnd::CreateStatusBar() {
    if (!m_statusBar.Create(this, WS_CHILD, HVID_STATUSBAR)) return FALSE;
    const UINT indicators[] = {0};
    if (!m_statusBar.SetIndicators(indicators, 1)) {
        m_statusBar.DestroyWindow();
        return FALSE;
    }
    m_statusBar.SetPaneInfo(0, 0, SBPS_NOBORDERS | SBPS_STRETCH, 1);
    m_statusBar.SetPaneText(0, kDefaultPrompt);
    m_layoutPending = 1;
    return TRUE;
}

// Places the tool bar along the top and the status bar along the bottom: in a client area 300 high
// they cover 0 to 26 and 280 to 300.
void CReportWnd::LayoutBars() {
    RECT client;
    GetClientRect(&client);
    RECT tool = {}, status = {};
    if (m_toolBar.m_hWnd) tool = {client.left, client.top, client.right, client.top + kToolBarHeight};
    if (m_statusBar.m_hWnd) status = {client.left, client.bottom - kStatusBarHeight, client.right, client.bottom};
    HDWP batch = BeginDeferWindowPos(4);
    // DeferWindowPos can return a different handle or null, so each result replaces batch, and a
    // null one skips what remains. An empty rectangle, as in a client area of no width, hides the
    // bar.
    auto place = [&](CWnd& bar, const RECT& r) {
        if (!bar.m_hWnd || !batch) return;
        if (IsRectEmpty(&r))
            batch = DeferWindowPos(batch, bar.m_hWnd, nullptr, 0, 0, 0, 0,
                                   SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        else
            batch = DeferWindowPos(batch, bar.m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   SWP_NOZORDER | SWP_SHOWWINDOW);
    };
    place(m_toolBar, tool);
    place(m_statusBar, status);
    if (batch) EndDeferWindowPos(batch);
}
