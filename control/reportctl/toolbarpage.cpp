/*
 * Lets the user pick tool bar commands in a multiple-selection list, where item i stands for bit i
 * of the command mask shared through the properties. OnInitDialog fills the list from the command
 * strings and selects the items whose bits are set; the group buttons change the selection, and
 * OnKillActive writes it back to the mask. Because that write happens before the sheet is
 * accepted, the page keeps the mask it was constructed with and OnCancel puts it back.
 */
#include "toolbarpage.h"

#include "hvctl.h"

CBitmapListBox::~CBitmapListBox() {
    if (m_bitmap) DeleteObject(m_bitmap);
}

bool CBitmapListBox::SetBitmap(UINT id) {
    m_bitmapId = id;
    if (m_bitmap) DeleteObject(m_bitmap);
    // When loading fails the old strip is already gone, and DrawItem then leaves the button faces
    // blank.
    m_bitmap = LoadBitmapA(ClModuleInstance(), MAKEINTRESOURCEA(id));
    if (!m_bitmap) return false;
    BITMAP info = {};
    GetObjectA(m_bitmap, sizeof info, &info);
    m_imageHeight = info.bmHeight;
    return true;
}

void CBitmapListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
    // With the defaults and a 15-pixel image this is 15 + 4 + 8 + 3 = 30, which leaves 4 pixels
    // above and below the 22-pixel button.
    item->itemHeight = UINT(m_imageHeight + m_margin + 2 * 4 + m_bottom);
}

void CBitmapListBox::DrawItem(DRAWITEMSTRUCT* item) {
    // An empty list that takes the focus asks for item -1, which has nothing to draw.
    if (int(item->itemID) < 0) return;
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        const COLORREF oldText = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const COLORREF oldBack = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const CString text = GetText(int(item->itemID));
        // ETO_OPAQUE fills the whole item with the background colour, so the text must come before
        // the button. It starts 2 * 4 + 4 + 16 = 28 pixels in.
        ExtTextOutA(dc, r.left + 2 * m_margin + m_textGap + m_imageWidth, r.top + m_margin, ETO_OPAQUE | ETO_CLIPPED, &r,
                    text, UINT(text.GetLength()), nullptr);
        // The raised button: frame without its corner pixels, face, light and shadow edges.
        const int x = r.left + m_margin, y = r.top + m_margin, w = 24, h = 22;
        const HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
        RECT edge = {x + 1, y, x + w - 1, y + 1};
        FillRect(dc, &edge, frame);
        edge = {x + 1, y + h - 1, x + w - 1, y + h};
        FillRect(dc, &edge, frame);
        edge = {x, y + 1, x + 1, y + h - 1};
        FillRect(dc, &edge, frame);
        edge = {x + w - 1, y + 1, x + w, y + h - 1};
        FillRect(dc, &edge, frame);
        RECT face = {x + 1, y + 1, x + w - 1, y + h - 1};
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
        const HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT), shadow = GetSysColorBrush(COLOR_BTNSHADOW);
        edge = {x + 1, y + 1, x + w - 2, y + 2};
        FillRect(dc, &edge, light);
        edge = {x + 1, y + 1, x + 2, y + h - 2};
        FillRect(dc, &edge, light);
        // The shadow edges are two pixels thick and go over the ends of the light ones.
        edge = {x + 1, y + h - 3, x + w - 1, y + h - 1};
        FillRect(dc, &edge, shadow);
        edge = {x + w - 3, y + 1, x + w - 1, y + h - 1};
        FillRect(dc, &edge, shadow);
        if (m_bitmap) {
            HDC strip = CreateCompatibleDC(dc);
            const HGDIOBJ old = SelectObject(strip, m_bitmap);
            // The strip's background is the colour of its first pixel.
            const COLORREF background = GetPixel(strip, 0, 0);
            // Item 3 takes the strip's pixels from x = 48, and its 16 by 15 image sits 4 right and
            // 3 down inside the 24 by 22 button.
            GdiTransparentBlt(dc, x + (w - m_imageWidth) / 2, y + (h - m_imageHeight) / 2, m_imageWidth, m_imageHeight,
                              strip, int(item->itemID) * m_imageWidth, 0, m_imageWidth, m_imageHeight, background);
            SelectObject(strip, old);
            DeleteDC(strip);
        }
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    }
    // DrawFocusRect inverts, so a focus change alone toggles the rectangle; after a repaint it is
    // drawn again only if the item still has the focus.
    if ((item->itemAction & ODA_FOCUS) || (item->itemState & ODS_FOCUS)) DrawFocusRect(dc, &r);
}

CToolBarPage::CToolBarPage(CReportCtlProperties* properties)
    : CReportPropPage(HVDLG_TOOLBAR, 1136, properties), m_list(new CBitmapListBox),
      m_oldMask(properties->m_commandMask ? *properties->m_commandMask : 0) {}

CToolBarPage::~CToolBarPage() { delete m_list; }

BOOL CToolBarPage::OnInitDialog() {
    const bool modified = IsModified();
    m_list->SetBitmap(HVID_TOOLBAR);
    m_list->SubclassDlgItem(HVC_TOOLBAR_LIST, this);
    CReportPropPage::OnInitDialog();
    // Item i is bit i of the mask: its caption is the command's string.
    for (int i = 0; i < HV_BUTTON_COUNT; ++i) {
        // Each command needs its string and the list must stay unsorted, or later items would no
        // longer match their bits.
        char caption[128] = {};
        if (LoadStringA(ClModuleInstance(), HvButtonCommands[i], caption, sizeof caption) > 0)
            m_list->AddString(caption);
    }
    if (m_properties->m_commandMask)
        for (int i = 0; i < HV_BUTTON_COUNT; ++i)
            if ((*m_properties->m_commandMask >> i) & 1) m_list->SetSel(i, true);
    // Selecting an item can scroll it into view, so the list is brought back to its top.
    m_list->SetTopIndex(0);
    SetModified(modified);
    return TRUE;
}

void CToolBarPage::selectGroup(int first, int last) {
    // Adds the group, last item included, to what is already selected.
    for (int i = first; i <= last; ++i) m_list->SetSel(i, true);
    m_list->SetTopIndex(first);
}

BOOL CToolBarPage::OnKillActive() {
    if (m_properties->m_commandMask) {
        // Bits outside HV_BUTTON_MASK_ALL are kept; the rest are rebuilt from the list, so items 0
        // and 6 alone give 0x41.
        uint32_t mask = *m_properties->m_commandMask & ~HV_BUTTON_MASK_ALL;
        for (int i = 0; i < HV_BUTTON_COUNT; ++i)
            if (m_list->GetSel(i) > 0) mask |= 1u << i;
        *m_properties->m_commandMask = mask;
    }
    return TRUE;
}

void CToolBarPage::OnCancel() {
    if (m_properties->m_commandMask) *m_properties->m_commandMask = m_oldMask;
}

bool CToolBarPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == HVC_TOOLBAR_LIST) {
        if (HIWORD(wParam) == LBN_SELCHANGE) SetModified(true);
        return true;
    }
    if (HIWORD(wParam) != BN_CLICKED) return CReportPropPage::OnCommand(wParam, lParam);
    switch (id) {
    case HVC_TB_ALL:
        m_list->SetSel(-1, true);
        break;
    case HVC_TB_NONE:
        m_list->SetSel(-1, false);
        break;
    case HVC_TB_DESIGN:
        selectGroup(0, 5);
        break;
    case HVC_TB_REPORT:
        selectGroup(6, 6);
        break;
    case HVC_TB_PAGE:
        selectGroup(7, 11);
        break;
    case HVC_TB_HELP:
        selectGroup(12, 12);
        break;
    default:
        return CReportPropPage::OnCommand(wParam, lParam);
    }
    // Selecting from code sends no LBN_SELCHANGE, so the buttons mark the page as modified
    // themselves.
    SetModified(true);
    return true;
}

// The list's window has gone with the dialog; detaching drops the stale handle before the
// destructor deletes the object.
void CToolBarPage::PostNcDestroy() { m_list->Detach(); }
