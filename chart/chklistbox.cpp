/*
 * Paints list entries as a check bitmap followed by text, and flips an entry's state on a key
 * press or click. Measuring, painting and input all call loadMetrics first, because the character
 * width and bitmap size it caches fix both where DrawItem puts the mark and which box toggle
 * invalidates. Toggling writes the item data and invalidates that box, and the later paint reads
 * the state back through itemData. Both input handlers finish with Default(), so the list box's
 * own handling still follows.
 */
#include "chklistbox.h"

#include <windowsx.h>

IMPLEMENT_DYNAMIC(CDPChkListBox, CListBox)

BEGIN_MESSAGE_MAP(CDPChkListBox, CListBox)
ON_MESSAGE(WM_CHAR, CDPChkListBox::OnChar)
ON_MESSAGE(WM_LBUTTONDOWN, CDPChkListBox::OnLButtonDown)
END_MESSAGE_MAP()

void CDPChkListBox::loadMetrics() {
    // Without a window the flag stays clear, so a call made too early does no harm and the next
    // one tries again.
    if (m_metricsLoaded || !m_hWnd) return;
    if (HDC dc = GetDC(m_hWnd)) {
        CSelectObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        GetTextMetricsA(dc, &m_metrics);
        ReleaseDC(m_hWnd, dc);
    }
    m_checked.DeleteObject();
    m_unchecked.DeleteObject();
    m_checked.LoadBitmap(ClModuleInstance(), "check");
    m_unchecked.LoadBitmap(ClModuleInstance(), "uncheck");
    BITMAP b = {};
    // Only the checked bitmap is measured, so both faces are drawn at its size.
    if (m_checked.GetSafeHandle() && GetObjectA(m_checked.GetSafeHandle(), sizeof b, &b)) {
        m_bitmapWidth = b.bmWidth;
        m_bitmapHeight = b.bmHeight;
    }
    m_metricsLoaded = 1;
}

LRESULT CDPChkListBox::GetCheck(int index) const {
    return validIndex(index) ? SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)) : 0;
}

LRESULT CDPChkListBox::SetCheck(int index, LRESULT state) {
    if (!validIndex(index)) return 0;
    const LRESULT old = GetCheck(index);
    SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), state);
    return old;
}

void CDPChkListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
    loadMetrics();
    item->itemHeight = static_cast<UINT>(m_metrics.tmHeight + m_metrics.tmExternalLeading);
}

void CDPChkListBox::DrawItem(DRAWITEMSTRUCT* item) {
    // Windows sends item -1 when an empty list box gains or loses the focus; there is no entry to
    // read then.
    if (item->itemID == static_cast<UINT>(-1)) return;
    loadMetrics();
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool selected = item->itemState & ODS_SELECTED;
        FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const CBitmap& face = item->itemData ? m_checked : m_unchecked;
        CDC memory;
        if (face.GetSafeHandle() && memory.CreateCompatibleDC(dc)) {
            CSelectObject select(memory, face.GetSafeHandle());
            const int height = r.bottom - r.top;
            // Centred with the odd pixel above: a row 16 high and a bitmap 11 high give (16 - 11 +
            // 1) / 2 = 3 pixels from the top.
            BitBlt(dc, r.left + m_metrics.tmAveCharWidth, r.top + (height - m_bitmapHeight + 1) / 2, m_bitmapWidth,
                   m_bitmapHeight, memory, 0, 0, SRCCOPY);
        }
        const CString text = GetText(static_cast<int>(item->itemID));
        RECT textArea = r;
        textArea.left += 2 * m_metrics.tmAveCharWidth + m_bitmapWidth;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextA(dc, text, -1, &textArea, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
    } else if (item->itemAction & ODA_FOCUS) {
        // DrawFocusRect inverts, so a second call at the same place removes the frame; a pure
        // focus change therefore needs no repaint.
        DrawFocusRect(dc, &r);
    }
}

void CDPChkListBox::toggle(int index) {
    SetCheck(index, GetCheck(index) ? 0 : 1);
    RECT r;
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == LB_ERR) return;
    // Must match the left edge and width used in DrawItem, or a stale mark stays on screen.
    const RECT box = {r.left + m_metrics.tmAveCharWidth, r.top + 1, r.left + m_metrics.tmAveCharWidth + m_bitmapWidth,
                      r.bottom - 1};
    InvalidateRect(m_hWnd, &box, FALSE);
}

LRESULT CDPChkListBox::OnChar(WPARAM wParam, LPARAM) {
    if (wParam == ' ') {
        loadMetrics();
        const int selected = GetCurSel();
        if (validIndex(selected)) {
            toggle(selected);
            // Storing item data sends no notification, so the parent is told by hand.
            if (HWND parent = ::GetParent(m_hWnd))
                ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hWnd), LBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(m_hWnd));
        }
    }
    return Default();
}

LRESULT CDPChkListBox::OnLButtonDown(WPARAM, LPARAM lParam) {
    loadMetrics();
    const int height = static_cast<int>(SendMessage(LB_GETITEMHEIGHT));
    if (height > 0) {
        // With rows 16 high, top entry 5 and a click at y = 40, the row is 5 + 40 / 16 = 7. A
        // click below the last entry gives a row that validIndex refuses.
        const int row = GetTopIndex() + GET_Y_LPARAM(lParam) / height;
        if (validIndex(row)) {
            SetCurSel(row);
            toggle(row);
        }
    }
    return Default();
}
