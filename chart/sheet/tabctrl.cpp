/*
 * Lays out and paints a strip of tabs and turns mouse, keyboard and timer messages into selection
 * and scrolling. Layout is the centre: it gives each tab a rectangle, and painting, hit tests and
 * the arrow state all read those rectangles, where an empty one means a hidden tab. Whatever
 * changes the captions, the first visible tab or the window size must therefore run layout again
 * before the next paint. Selection goes through SetCurSel, which asks the parent first and reports
 * afterwards. The arrow bitmaps are shared by the strips, while the two fonts belong to each
 * strip.
 */
#include "tabctrl.h"

#include <algorithm>

#include "sheetids.h"
#include "clwnd.h"
#include "sheetmodule.h"

namespace {

// Tab metrics: caption padding, gap between tabs and growth of the current tab.
constexpr int kPadX = 8, kPadY = 3, kGapX = 2, kGapY = 2;

// The five arrow bitmaps, loaded once under the lock and shared by every strip.
struct SharedArrows {
    SharedArrows() { InitializeCriticalSection(&lock); }
    ~SharedArrows() {
        free();
        DeleteCriticalSection(&lock);
    }
    void load() {
        EnterCriticalSection(&lock);
        // The first handle doubles as the "loaded" mark, so later strips skip the work. If that
        // bitmap failed to load, the next strip tries again.
        if (!bitmaps[0]) {
            for (int i = 0; i < 5; ++i)
                bitmaps[i] = LoadBitmapA(ClModuleInstance(), MAKEINTRESOURCEA(IDB_TAB_ARROWS + i));
            BITMAP info = {};
            // When the size can't be read, width and height keep their defaults of 31 by 17, so
            // the layout still has usable numbers.
            if (bitmaps[0] && GetObjectA(bitmaps[0], sizeof info, &info)) {
                width = info.bmWidth;
                height = info.bmHeight;
            }
        }
        LeaveCriticalSection(&lock);
    }
    // Clearing each handle lets the destructor run after FreeSharedBitmaps without deleting twice,
    // and lets a later load fetch the bitmaps again.
    void free() {
        for (HBITMAP& b : bitmaps) {
            if (b) DeleteObject(b);
            b = nullptr;
        }
    }
    CRITICAL_SECTION lock;
    HBITMAP bitmaps[5] = {};
    int width = 31, height = 17;
};

// Built on first use, so the critical section exists before any strip can enter it.
SharedArrows& arrows() {
    static SharedArrows shared;
    return shared;
}

// Hidden tabs carry an all-zero rectangle, so the width alone tells whether a tab is shown.
bool emptyRect(const RECT& r) { return r.right <= r.left; }

// Copies the description of the base font and changes just its weight, so face and size stay the
// same. A window that uses the system font may answer WM_GETFONT with null; the default GUI font
// then serves as the base. The caller owns the new font.
HFONT weighted(HFONT base, int weight) {
    LOGFONTA font = {};
    if (!base || !GetObjectA(base, sizeof font, &font)) GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = weight;
    return CreateFontIndirectA(&font);
}

}  // namespace

CGraphTabControl::CGraphTabControl() { arrows().load(); }

CGraphTabControl::~CGraphTabControl() {
    // The window goes first, while this class's WindowProc can still answer its last messages and
    // the fonts it paints with still exist.
    DestroyWindow();
    if (m_bold) DeleteObject(m_bold);
    if (m_light) DeleteObject(m_light);
}

void CGraphTabControl::FreeSharedBitmaps() { arrows().free(); }

bool CGraphTabControl::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
    const char* stripClass = ClRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_ARROW),
                                                reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A strip that already has a window refuses a second Create, before its fonts or parent are
    // overwritten.
    if (!stripClass || m_hWnd) return false;
    m_parent = parent;
    m_id = id;
    m_multi = (style & kTabMultiRow) != 0;
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0));
    // Both fonts, the parent and the row mode are set before CreateEx, because messages sent
    // during creation may already lead to layout, which measures with the light font.
    m_bold = weighted(font, FW_BOLD);
    m_light = weighted(font, FW_LIGHT);
    CTempMapLock lock;
    return CreateEx(0, stripClass, "", style, rect, FromHandle(parent), id);
}

void CGraphTabControl::AddItem(const char* caption) {
    // Tabs may be added before or after the window exists; without a window, layout waits for the
    // first WM_SIZE. A null caption becomes an empty one. Since the current index starts at 0, the
    // first tab added is current without any notification.
    auto item = std::make_unique<CGraphTabItem>();
    item->caption = caption ? caption : "";
    m_items.push_back(std::move(item));
    if (m_hWnd) {
        layout();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

LRESULT CGraphTabControl::notify(UINT code) {
    NMHDR header = {m_hWnd, m_id, code};
    // SendMessage waits for the parent, so its result is the parent's answer, which SetCurSel uses
    // as the veto.
    return ::SendMessageA(m_parent, WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(&header));
}

bool CGraphTabControl::SetCurSel(int index) {
    if (index < 0 || index >= GetItemCount()) return false;
    // Choosing the current tab again sends no notification; it just brings the tab back into view
    // if it was scrolled away.
    if (index == m_current) {
        scrollIntoView(index);
        return true;
    }
    // The index changes between the two notifications: during the first, GetCurSel still gives the
    // old tab, during the second the new one. A refusal leaves everything as it was.
    if (notify(kTabChanging)) return false;
    const int old = m_current;
    m_current = index;
    notify(kTabChanged);
    invalidateTab(old);
    invalidateTab(m_current);
    scrollIntoView(m_current);
    return true;
}

bool CGraphTabControl::SelectNext(bool forward) {
    const int n = GetItemCount();
    if (n < 2) return false;
    // Adding n - 1 steps back without a negative remainder: with 4 tabs and tab 0 current, (0 + 3)
    // % 4 selects tab 3.
    return SetCurSel((m_current + (forward ? 1 : n - 1)) % n);
}

void CGraphTabControl::invalidateTab(int index) {
    if (!m_hWnd || index < 0 || index >= GetItemCount()) return;
    RECT r = m_items[static_cast<size_t>(index)]->rect;
    // The current tab is drawn larger than its rectangle, so the invalid area is widened by that
    // growth plus one pixel; otherwise edges of the old tab would remain.
    InflateRect(&r, kGapX + 1, kGapY + 1);
    ::InvalidateRect(m_hWnd, &r, TRUE);
}

void CGraphTabControl::scrollIntoView(int index) {
    if (!m_hWnd) return;
    if (m_multi) {
        layout();  // the current tab's row moves to the bottom
        return;
    }
    if (index < m_firstVisible) {
        m_firstVisible = index;
        layout();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    // Scroll on while the tab lies beyond the limit or is cut there; a row whose last
    // shown tab ends exactly at the limit has no cut tab, yet hides the ones after it.
    while (m_firstVisible < index && (m_lastCut == index || emptyRect(m_items[static_cast<size_t>(index)]->rect))) {
        ++m_firstVisible;
        layout();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

void CGraphTabControl::measure(HDC dc) {
    HGDIOBJ old = SelectObject(dc, m_light);
    for (auto& item : m_items) {
        // A width of -1 means not yet measured, so each caption is measured once. The light font
        // is used for every tab, which keeps widths unchanged when the selection moves.
        if (item->width >= 0) continue;
        SIZE size = {};
        GetTextExtentPoint32A(dc, item->caption.c_str(), static_cast<int>(item->caption.size()), &size);
        item->width = size.cx + 2 * kPadX;
    }
    SelectObject(dc, old);
}

void CGraphTabControl::layout() {
    if (!m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HDC dc = GetDC(m_hWnd);
    measure(dc);
    HGDIOBJ old = SelectObject(dc, m_light);
    SIZE m = {};
    GetTextExtentPoint32A(dc, "M", 1, &m);
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    // The old rectangles are kept so that, after the new layout, both the place a tab left and the
    // place it took are repainted. Tabs that did not move cause no repaint.
    for (auto& item : m_items) item->previous = item->rect;
    if (m_multi) layoutMultiRow(client.right, m.cy);
    else layoutSingleRow(client.right, m.cy);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!EqualRect(&m_items[i]->rect, &m_items[i]->previous)) {
            invalidateTab(static_cast<int>(i));
            RECT prev = m_items[i]->previous;
            InflateRect(&prev, kGapX + 1, kGapY + 1);
            ::InvalidateRect(m_hWnd, &prev, TRUE);
        }
}

void CGraphTabControl::layoutSingleRow(int clientWidth, int textHeight) {
    m_height = textHeight + 2 * (kPadY + kGapY);
    const int aw = arrows().width, ah = arrows().height;
    m_lastCut = -1;
    int x = 2;
    int lastRight = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        auto& item = *m_items[static_cast<size_t>(i)];
        if (i < m_firstVisible) {
            item.rect = {};
            continue;
        }
        item.rect = {x, 2, x + item.width, m_height - 2};
        x += item.width + kGapX;
        lastRight = item.rect.right;
    }
    // A strip scrolled away from its first tab counts as cut even if the rest would fit, so the
    // left arrow stays available for scrolling back.
    const bool cut = m_firstVisible > 0 || lastRight > clientWidth;
    m_arrows = {};
    if (!cut) return;
    // Keeps a gap of a third of the arrows' width before them. With a client width of 200 and
    // arrows 31 wide, the limit is 200 - 31 - 10 = 159. A tab from 126 to 186 is then shortened to
    // 159 and becomes the cut one, and a tab starting at 188 is hidden.
    const int limit = clientWidth - aw - aw / 3;
    for (int i = m_firstVisible; i < GetItemCount(); ++i) {
        auto& item = *m_items[static_cast<size_t>(i)];
        if (item.rect.left >= limit) {
            item.rect = {};
        } else if (item.rect.right > limit) {
            item.rect.right = limit;
            m_lastCut = i;
        }
    }
    if (ArrowsNeeded()) m_arrows = {clientWidth - aw, std::max(0, m_height - ah), clientWidth, std::max(0, m_height - ah) + ah};
}

void CGraphTabControl::layoutMultiRow(int clientWidth, int textHeight) {
    const int rowHeight = textHeight + 2 * kPadY + 2;
    struct Row {
        std::vector<int> tabs;
    };
    std::vector<Row> rows(1);
    int x = 2;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int w = m_items[static_cast<size_t>(i)]->width;
        // A row takes at least one tab, so a tab wider than the strip gets a row of its own
        // instead of opening rows without end.
        if (!rows.back().tabs.empty() && x + w > clientWidth - 2) {
            rows.emplace_back();
            x = 2;
        }
        rows.back().tabs.push_back(i);
        x += w + kGapX;
    }
    // The row of the current tab lies at the bottom, next to the page.
    size_t currentRow = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (std::find(rows[r].tabs.begin(), rows[r].tabs.end(), m_current) != rows[r].tabs.end()) currentRow = r;
    // Rotating keeps the cyclic order of the rows. With three rows and the current tab in row 0,
    // the order becomes 1, 2, 0; if it is in row 2 already, (2 + 1) % 3 = 0 leaves them alone.
    std::rotate(rows.begin(), rows.begin() + static_cast<long>((currentRow + 1) % rows.size()), rows.end());
    m_height = static_cast<int>(rows.size()) * rowHeight + kGapY;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& tabs = rows[r].tabs;
        // Starting at the left margin less one gap makes up for the gap counted after the last
        // tab.
        int used = 2 - kGapX;
        for (int i : tabs) used += m_items[static_cast<size_t>(i)]->width + kGapX;
        const int spare = std::max(0, clientWidth - used);
        // Spare width is shared out so that each row fills the strip. Three tabs of 60 use 186 of
        // 200, leaving 14: each gains 4, and the last also takes the remaining 2, ending exactly
        // at 200. The test for no tabs avoids a division by zero in an empty strip.
        const int share = tabs.empty() ? 0 : spare / static_cast<int>(tabs.size());
        const int top = static_cast<int>(r) * rowHeight + kGapY;
        x = 2;
        for (size_t k = 0; k < tabs.size(); ++k) {
            int w = m_items[static_cast<size_t>(tabs[k])]->width + share;
            if (k + 1 == tabs.size()) w += spare - share * static_cast<int>(tabs.size());
            m_items[static_cast<size_t>(tabs[k])]->rect = {x, top, x + w, top + rowHeight};
            x += w + kGapX;
        }
    }
    m_arrows = {};
    m_lastCut = -1;
}

bool CGraphTabControl::ArrowsNeeded() const {
    if (m_multi || m_items.empty()) return false;
    // The empty last rectangle covers the case where a tab ends exactly at the limit: none is cut,
    // yet later ones are hidden.
    return m_firstVisible > 0 || m_lastCut >= 0 || emptyRect(m_items.back()->rect);
}

int CGraphTabControl::ArrowBitmapId() const {
    // The pressed picture shows while the button is held and the pointer is on the arrow;
    // m_leftArrow is 1 when the pointer has wandered off it.
    if (m_tracked != kTabHitNone && !m_leftArrow) return m_tracked == kTabHitLeft ? IDB_TAB_LEFT_DOWN : IDB_TAB_RIGHT_DOWN;
    if (m_firstVisible == 0) return IDB_TAB_LEFT_OFF;
    if (!m_items.empty() && m_lastCut < 0 && !emptyRect(m_items.back()->rect)) return IDB_TAB_RIGHT_OFF;
    return IDB_TAB_ARROWS;
}

int CGraphTabControl::hitArrow(POINT at) const {
    if (!ArrowsNeeded() || !PtInRect(&m_arrows, at)) return kTabHitNone;
    // One bitmap shows both arrows, so the middle of its rectangle decides. From 169 to 200 the
    // middle is 184: x = 183 is left, 184 is right.
    return at.x < (m_arrows.left + m_arrows.right) / 2 ? kTabHitLeft : kTabHitRight;
}

bool CGraphTabControl::scroll(int hit) {
    if (hit == kTabHitLeft) {
        if (m_firstVisible == 0) return false;
        --m_firstVisible;
    } else if (hit == kTabHitRight) {
        // Scrolling right stops once the last tab is shown uncut. The false result also tells
        // WM_TIMER to stop repeating.
        if (m_lastCut < 0 && !emptyRect(m_items.back()->rect)) return false;
        ++m_firstVisible;
    } else {
        return false;
    }
    layout();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

int CGraphTabControl::ZigZagOffset(int y, int top) {
    // Gives a wave that repeats every 12 pixels: offset 0 at the top, 1 for rows 1 to 3, 0 for
    // rows 4 to 8, -1 for rows 9 to 11. The division and remainder of negative numbers round
    // towards zero, which yields the -1.
    const int q = (6 - ((y - top) % 12)) / 3;
    return q % 2;
}

void CGraphTabControl::drawTab(HDC dc, const CGraphTabItem& item, bool current, bool cut) {
    RECT r = item.rect;
    // Just the local copy grows, so hit tests keep using the normal rectangle.
    if (current) InflateRect(&r, kGapX, kGapY);
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(dc, light);
    // Highlight on the left and the top, with chamfered corners.
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.left, r.top + 2);
    LineTo(dc, r.left + 2, r.top);
    LineTo(dc, r.right - 2, r.top);
    if (cut) {
        // A zig-zag right edge shows that the tab goes on beyond the strip.
        SelectObject(dc, dark);
        for (int y = r.top; y < r.bottom; ++y) SetPixel(dc, r.right - 1 + ZigZagOffset(y, r.top), y, GetSysColor(COLOR_BTNTEXT));
    } else {
        SelectObject(dc, shadow);
        MoveToEx(dc, r.right - 2, r.top + 1, nullptr);
        LineTo(dc, r.right - 2, r.bottom);
        SelectObject(dc, dark);
        MoveToEx(dc, r.right - 2, r.top + 1, nullptr);
        LineTo(dc, r.right - 1, r.top + 2);
        LineTo(dc, r.right - 1, r.bottom);
    }
    // A pen must be out of the device context before it is deleted, so the old one goes back
    // first.
    SelectObject(dc, oldPen);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(dark);
    HGDIOBJ oldFont = SelectObject(dc, current ? m_bold : m_light);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text = {r.left + 1, r.top + 1, r.right - 2, r.bottom};
    DrawTextA(dc, item.caption.c_str(), static_cast<int>(item.caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
}

void CGraphTabControl::paint(HDC dc) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    for (int i = 0; i < GetItemCount(); ++i) {
        const auto& item = *m_items[static_cast<size_t>(i)];
        // The current tab is left for last, because its enlarged shape has to cover its
        // neighbours' edges and the base line.
        if (i != m_current && !emptyRect(item.rect)) drawTab(dc, item, false, i == m_lastCut);
    }
    // The base line under the tabs, open under the current one.
    const int base = m_height - 1;
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ oldPen = SelectObject(dc, light);
    RECT cur = {};
    if (m_current < GetItemCount()) {
        cur = m_items[static_cast<size_t>(m_current)]->rect;
        InflateRect(&cur, kGapX, kGapY);
    }
    MoveToEx(dc, 0, base, nullptr);
    // If the current tab is scrolled out of sight there is no gap to leave, and the line runs
    // across the whole strip.
    if (!emptyRect(cur)) {
        LineTo(dc, cur.left, base);
        MoveToEx(dc, cur.right, base, nullptr);
    }
    LineTo(dc, client.right, base);
    SelectObject(dc, oldPen);
    DeleteObject(light);
    if (m_current < GetItemCount() && !emptyRect(m_items[static_cast<size_t>(m_current)]->rect)) {
        drawTab(dc, *m_items[static_cast<size_t>(m_current)], true, m_current == m_lastCut);
        if (m_focused) {
            RECT focus = m_items[static_cast<size_t>(m_current)]->rect;
            InflateRect(&focus, -2, -2);
            DrawFocusRect(dc, &focus);
        }
    }
    if (ArrowsNeeded()) {
        const int id = ArrowBitmapId();
        HDC memory = CreateCompatibleDC(dc);
        // The index works because the picture ids run without gaps from IDB_TAB_ARROWS, in the
        // order the bitmaps were loaded.
        HGDIOBJ old = SelectObject(memory, arrows().bitmaps[id - IDB_TAB_ARROWS]);
        BitBlt(dc, m_arrows.left, m_arrows.top, arrows().width, arrows().height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
}

// Nothing thrown by the strip leaves the window procedure (the class library's).
LRESULT CGraphTabControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return 0;
    case WM_SIZE: {
        // SetWindowPos below sends another WM_SIZE before it returns; the flag makes that nested
        // one do nothing.
        if (m_sizing) return 0;
        m_sizing = 1;
        layout();
        RECT r;
        ::GetWindowRect(m_hWnd, &r);
        if (r.bottom - r.top != m_height)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, r.right - r.left, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        m_sizing = 0;
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        paint(dc);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    // Without this answer a dialog would use the arrow keys to move the focus, and WM_KEYDOWN
    // would not see them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT) {
            SelectNext(wParam == VK_RIGHT);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        invalidateTab(m_current);
        return 0;
    case WM_LBUTTONDOWN: {
        const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int hit = hitArrow(at);
        if (hit != kTabHitNone) {
            // The first step happens at once and the timer repeats it. If the strip can't scroll
            // that way, no capture or timer starts, but the click still counts as handled.
            if (scroll(hit)) {
                m_tracked = hit;
                m_leftArrow = 0;
                SetCapture(m_hWnd);
                SetTimer(m_hWnd, kTabScrollTimer, kTabScrollDelay, nullptr);
                ::InvalidateRect(m_hWnd, &m_arrows, FALSE);
            }
            return 0;
        }
        for (int i = 0; i < GetItemCount(); ++i)
            if (PtInRect(&m_items[static_cast<size_t>(i)]->rect, at)) {
                SetCurSel(i);
                SetFocus(m_hWnd);
                break;
            }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_tracked != kTabHitNone) {
            const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // Leaving the held arrow pauses the repeat; coming back scrolls one step at once and
            // restarts the timer. The capture taken on the press keeps these moves coming outside
            // the window, where coordinates can be negative, hence the casts to short.
            const bool on = hitArrow(at) == m_tracked;
            if (on && m_leftArrow) {
                m_leftArrow = 0;
                SetTimer(m_hWnd, kTabScrollTimer, kTabScrollDelay, nullptr);
                scroll(m_tracked);
                ::InvalidateRect(m_hWnd, &m_arrows, FALSE);
            } else if (!on && !m_leftArrow) {
                m_leftArrow = 1;
                KillTimer(m_hWnd, kTabScrollTimer);
                ::InvalidateRect(m_hWnd, &m_arrows, FALSE);
            }
        }
        return 0;
    case WM_TIMER:
        if (wParam == kTabScrollTimer) {
            // The timer also ends when scrolling reaches the last possible position, while the
            // arrow stays tracked until the button is released.
            if (m_tracked == kTabHitNone || m_leftArrow || !scroll(m_tracked)) KillTimer(m_hWnd, kTabScrollTimer);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_tracked != kTabHitNone) {
            ReleaseCapture();
            KillTimer(m_hWnd, kTabScrollTimer);
            m_tracked = kTabHitNone;
            m_leftArrow = 0;
            ::InvalidateRect(m_hWnd, &m_arrows, FALSE);
        }
        return 0;
    default: break;
    }
    return DefWindowProc(message, wParam, lParam);
}
