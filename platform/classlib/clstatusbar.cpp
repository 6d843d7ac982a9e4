/*
 * Keeps a row of text panes and paints them itself. A setter changes the pane records and then
 * invalidates the whole bar if it has a window, so panes can be set up before Create. Painting
 * asks GetItemRect for each pane anew, so the widths follow the current client size and no
 * rectangle is stored.
 */
#include "clstatusbar.h"

#include "clgdi.h"

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
ON_MESSAGE(WM_PAINT, CStatusBar::OnPaint)
END_MESSAGE_MAP()

namespace {
constexpr int kBorder = 2;
}

CStatusBar::~CStatusBar() { DestroyWindow(); }

bool CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    const char* cls = ClRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE));
    const RECT empty = {0, 0, 0, 0};
    return cls && CreateEx(0, cls, nullptr, style, empty, parent, id);
}

bool CStatusBar::SetIndicators(const UINT* ids, int count) {
    if (!ids || count < 0) return false;
    panes_.clear();
    for (int i = 0; i < count; ++i) {
        // Stays "" when the id is 0 or no string is found; a longer string is cut to 255
        // characters.
        char text[256] = {};
        if (ids[i]) LoadStringA(ClModuleInstance(), ids[i], text, sizeof text);
        panes_.push_back(Pane{ids[i], SBPS_NORMAL, 100, CString(text)});
    }
    if (m_hWnd) Invalidate();
    return true;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    panes_[index].id = id;
    panes_[index].style = style;
    panes_[index].width = width;
    if (m_hWnd) Invalidate();
}

bool CStatusBar::SetPaneText(int index, const char* text) {
    if (index < 0 || index >= GetCount()) return false;
    panes_[index].text = text;
    if (m_hWnd) Invalidate();
    return true;
}

// The pointer leads into the pane's own text, so it holds only until that text or the set of panes
// changes.
const char* CStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? static_cast<const char*>(panes_[index].text) : "";
}

void CStatusBar::GetItemRect(int index, RECT* rect) const {
    RECT client = {};
    if (m_hWnd) GetClientRect(&client);
    int fixed = 0;
    for (const Pane& p : panes_)
        if (!(p.style & SBPS_STRETCH)) fixed += p.width + kBorder;
    // With a 400 pixel client, one stretching pane and two of 100, fixed is 204 and spare 194, so
    // the last pane ends exactly at 400. Without a window the client is empty, spare is negative
    // and a stretching pane keeps its own width.
    const int spare = (client.right - client.left) - fixed - kBorder;
    int x = kBorder;
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& p = panes_[i];
        int width = p.width;
        if (p.style & SBPS_STRETCH) width = spare > p.width ? spare : p.width;
        if (i == index) {
            *rect = {x, client.top + kBorder, x + width, client.bottom - 1};
            return;
        }
        x += width + kBorder;
    }
    *rect = {0, 0, 0, 0};
}

LRESULT CStatusBar::OnPaint(WPARAM, LPARAM) {
    CPaintDC paint(this);
    CSelectObject font(paint, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(paint, TRANSPARENT);
    SetTextColor(paint, GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetCount(); ++i) {
        RECT r;
        GetItemRect(i, &r);
        if (!(panes_[i].style & SBPS_NOBORDERS)) DrawEdge(paint, &r, BDR_SUNKENOUTER, BF_RECT);
        RECT text = {r.left + 2, r.top, r.right - 2, r.bottom};
        DrawTextA(paint, panes_[i].text, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return 0;
}
