/*
 * Runs the chart sheet's Design and About pages and draws the texts of the latter. The Design page
 * copies the chart's settings into members, lets its controls change them under a few exclusion
 * rules, and on saving writes them back if something differs, drawing last. Its page boxes are one
 * set of controls for two options, so their ticks are moved into m_states before the option
 * changes. The About page turns a sample chart of its own by a timer that runs while the page is
 * active.
 */
#include "designpage.h"

#include <commdlg.h>

#include "clgdi.h"
#include "pagedata.h"
#include "picturecombos.h"
#include "sheetids.h"
#include "sheetmodule.h"

namespace {

// The item's whole client area in the device context's background colour.
RECT fillGround(HWND control, HDC dc) {
    RECT r;
    ::GetClientRect(control, &r);
    CBrush ground;
    ground.CreateSolidBrush(GetBkColor(dc));
    FillRect(dc, &r, ground);
    return r;
}

// An Arial font of the weight; the height as the platform takes it (above zero the
// whole cell, below zero the characters alone).
HFONT arial(int height, int weight) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

}  // namespace

// ---------------------------------------------------------------- Design

const CPPDesign::PageBox CPPDesign::kPageBoxes[15] = {
    {IDC_DESIGN_GALLERY, 0, 1}, {IDC_DESIGN_STYLE, 2, 2},    {IDC_DESIGN_DATA, 3, 3},        {IDC_DESIGN_TITLES, 4, 4},
    {IDC_DESIGN_AXIS, 5, 5},    {IDC_DESIGN_3D, 6, 6},       {IDC_DESIGN_FONTS, 7, 7},       {IDC_DESIGN_MARKERS, 8, 8},
    {IDC_DESIGN_TRENDS, 9, 9},  {IDC_DESIGN_OVERLAY, 10, 10}, {IDC_DESIGN_ERRORBAR, 11, 11}, {IDC_DESIGN_BACKGROUND, 12, 12},
    {IDC_DESIGN_SYSTEM, 13, 13}, {IDC_DESIGN_HELP, 15, 15},  {IDC_DESIGN_ABOUT, 16, 16},
};

CPPDesign::CPPDesign(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_DESIGN, IDD_DESIGN, IDD_DESIGN) {}

// A box stands for the entries first to last and shows the state of the first. Entry 14 belongs to
// no box and goes from load to save unchanged. A state of 3, both options, equals neither 1 nor 2,
// so its box is unticked under either.
void CPPDesign::showPageBoxes() {
    for (int i = 0; i < 15; ++i) {
        m_shown[i] = m_states[kPageBoxes[i].first] == m_option;
        SetChecked(GetSafeHwnd(), kPageBoxes[i].id, m_shown[i]);
    }
}

// Ticking replaces the whole state by the current option, unticking clears that option's bit
// alone. Under option 2, ticking a box at state 1 gives 2, so option 1 then shows it unticked;
// unticking it again gives 0.
void CPPDesign::savePageBoxes() {
    for (int i = 0; i < 15; ++i) {
        const bool checked = IsChecked(GetSafeHwnd(), kPageBoxes[i].id);
        // A box left as shown leaves its entries alone: a state the box cannot show
        // (both options' bits) is not changed by a mere visit.
        if (checked == m_shown[i]) continue;
        for (int entry = kPageBoxes[i].first; entry <= kPageBoxes[i].last; ++entry)
            m_states[entry] = checked ? m_option : (m_states[entry] & ~m_option);
        // The box now shows what its entries hold: after "Apply Now" a box turned back
        // is a change again.
        m_shown[i] = checked;
    }
}

void CPPDesign::hotRule() {
    HWND p = GetSafeHwnd();
    const bool hot = IsChecked(p, IDC_DESIGN_HOT);
    EnableItem(p, IDC_DESIGN_CURSOR, hot);
    if (hot) SetChecked(p, IDC_DESIGN_RIGHT_CLICK, false);
}

// The counterpart of hotRule: the hot box and the right-click box exclude each other, and the one
// ticked last wins. The cursor list follows the hot box.
void CPPDesign::rightClickRule() {
    HWND p = GetSafeHwnd();
    if (!IsChecked(p, IDC_DESIGN_RIGHT_CLICK)) return;
    SetChecked(p, IDC_DESIGN_HOT, false);
    m_hot = 0;
    EnableItem(p, IDC_DESIGN_CURSOR, false);
}

void CPPDesign::OnControl(int id, int code) {
    if (code != BN_CLICKED) return;
    switch (id) {
    case IDC_DESIGN_HOT: hotRule(); break;
    case IDC_DESIGN_RIGHT_CLICK: rightClickRule(); break;
    case IDC_DESIGN_BROWSE:
        BrowseInto(IDC_DESIGN_HELP_FILE, true, "HLP", "Help file (*.hlp) | *.hlp ||", OFN_HIDEREADONLY);
        break;
    case IDC_DESIGN_OPTION1:
    case IDC_DESIGN_OPTION2: {
        const int option = id == IDC_DESIGN_OPTION1 ? 1 : 2;
        if (option == m_option) break;
        // The ticks must be stored under the old option before m_option changes; afterwards they
        // would count for the wrong one.
        savePageBoxes();
        m_option = option;
        showPageBoxes();
        break;
    }
    default: break;
    }
}

bool CPPDesign::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_hot = g.Hot.Get();
        m_mousePointer = g.MousePointer.Get();
        m_drawMode = g.GetDrawMode();
        m_drawStyle = g.DrawStyle;
        m_toolbar = g.Toolbar;
        m_propertyPages = g.PropertyPages.Get();
        for (int i = 0; i < kGraphPageStates; ++i) m_states[i] = g.GetPageState(i);
        m_helpFile = static_cast<const char*>(g.HelpFile);
        m_caption = static_cast<const char*>(g.PropertyCaption);
        m_option = 1;
        SetChecked(p, IDC_DESIGN_HOT, m_hot != 0);
        FillComboBox(Item(IDC_DESIGN_CURSOR), IDS_CURSORS, m_mousePointer);
        hotRule();
        SetChecked(p, IDC_DESIGN_DRAW, m_drawMode == GRAPH_DRAW);
        SetChecked(p, IDC_DESIGN_BLIT, m_drawMode == GRAPH_DRAW_BITMAP);
        SetChecked(p, IDC_DESIGN_MONO, m_drawStyle == 0);
        SetChecked(p, IDC_DESIGN_COLOR, m_drawStyle == 1);
        // Set after hotRule, which could clear this box again. If the chart has both settings,
        // rightClickRule therefore lets the right click win and sets m_hot to 0.
        SetChecked(p, IDC_DESIGN_RIGHT_CLICK, m_propertyPages == 1);
        rightClickRule();
        SetChecked(p, IDC_DESIGN_BAR_DESIGN, m_toolbar & 1);
        SetChecked(p, IDC_DESIGN_BAR_RUN, m_toolbar & 2);
        SetChecked(p, IDC_DESIGN_OPTION1, true);
        SetChecked(p, IDC_DESIGN_OPTION2, false);
        showPageBoxes();
        SetDlgItemTextA(p, IDC_DESIGN_HELP_FILE, m_helpFile.c_str());
        SetDlgItemTextA(p, IDC_DESIGN_CAPTION, m_caption.c_str());
        for (const PageBox& box : kPageBoxes) EnableItem(p, box.id, true);
        EnableItem(p, IDC_DESIGN_OPTION1, true);
        EnableItem(p, IDC_DESIGN_OPTION2, true);
        return true;
    }
    m_hot = IsChecked(p, IDC_DESIGN_HOT) ? 1 : 0;
    const int cursor = static_cast<int>(::SendDlgItemMessageA(p, IDC_DESIGN_CURSOR, CB_GETCURSEL, 0, 0));
    // No selection gives -1 and keeps the pointer loaded before.
    if (cursor >= 0) m_mousePointer = cursor;
    m_drawMode = IsChecked(p, IDC_DESIGN_DRAW) ? GRAPH_DRAW : GRAPH_DRAW_BITMAP;
    // With neither box ticked the loaded style stays.
    if (IsChecked(p, IDC_DESIGN_MONO)) m_drawStyle = 0;
    if (IsChecked(p, IDC_DESIGN_COLOR)) m_drawStyle = 1;
    // Only the two lowest bits belong to the boxes; the others are kept. A value of 6 with the
    // design box ticked and the run box unticked becomes 4 + 1 = 5.
    m_toolbar = (m_toolbar & ~3) | (IsChecked(p, IDC_DESIGN_BAR_DESIGN) ? 1 : 0) | (IsChecked(p, IDC_DESIGN_BAR_RUN) ? 2 : 0);
    savePageBoxes();
    m_propertyPages = IsChecked(p, IDC_DESIGN_RIGHT_CLICK) ? 1 : 0;
    m_helpFile = ItemText(p, IDC_DESIGN_HELP_FILE);
    m_caption = ItemText(p, IDC_DESIGN_CAPTION);
    bool differs = g.GetDrawMode() != m_drawMode || g.DrawStyle != m_drawStyle || g.Hot.Get() != m_hot ||
                   g.MousePointer.Get() != m_mousePointer || m_helpFile != static_cast<const char*>(g.HelpFile) ||
                   m_caption != static_cast<const char*>(g.PropertyCaption) || g.Toolbar != m_toolbar ||
                   g.PropertyPages.Get() != m_propertyPages;
    for (int i = 0; i < kGraphPageStates; ++i) differs = differs || g.GetPageState(i) != m_states[i];
    // A visit without changes neither marks the chart as modified nor draws it again.
    if (!differs) return true;
    g.DrawStyle = static_cast<int16_t>(m_drawStyle);
    g.SetHot(static_cast<int16_t>(m_hot));
    g.SetMousePointer(static_cast<int16_t>(m_mousePointer));
    g.HelpFile = m_helpFile.c_str();
    g.PropertyCaption = m_caption.c_str();
    g.Toolbar = static_cast<int16_t>(m_toolbar);
    for (int i = 0; i < kGraphPageStates; ++i) g.SetPageState(static_cast<int16_t>(m_states[i]), i);
    g.SetPropertyPages(static_cast<int16_t>(m_propertyPages));
    // Drawing comes last, so that it already finds every setting stored above.
    g.SetModified(1);
    // Stores the draw mode and draws with it.
    g.DoDrawMode(static_cast<int16_t>(m_drawMode));
    return true;
}

// ---------------------------------------------------------------- owner-drawn texts

void CTextButton::DrawItem(DRAWITEMSTRUCT* item) {
    // Focus and selection changes need no drawing, as the text looks the same in those states.
    if (item->itemAction != ODA_DRAWENTIRE) return;
    HDC dc = item->hDC;
    RECT r = fillGround(m_hWnd, dc);
    // Each line gets its share of the height as the font's whole cell, descenders and
    // all, so the last line is not cut at the bottom.
    HFONT font = arial((r.bottom - r.top) / m_lines, FW_NORMAL);
    // An item 40 pixels high with 4 lines gets a font height of 10. The number of lines is a
    // divisor and must not be 0.
    HGDIOBJ old = SelectObject(dc, font);
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, m_text.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
    SetBkMode(dc, mode);
    // The font has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
}

void CHeadingButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (item->itemAction != ODA_DRAWENTIRE) return;
    HDC dc = item->hDC;
    RECT r = fillGround(m_hWnd, dc);
    const int height = r.bottom - r.top;
    const int mode = SetBkMode(dc, TRANSPARENT);
    // The heights are shares of the item, negative to mean the characters alone. An item of 50
    // gets a bold font of 30 in a band of 32, and a plain one of 16 in the remaining 18.
    HFONT bold = arial(-(height * 60 / 100), FW_BOLD);
    HGDIOBJ old = SelectObject(dc, bold);
    RECT first = {r.left, r.top, r.right, r.top + height * 64 / 100};
    DrawTextA(dc, m_first.c_str(), -1, &first, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    HFONT plain = arial(-(height * 32 / 100), FW_NORMAL);
    SelectObject(dc, plain);
    RECT second = {r.left, first.bottom, r.right, r.bottom};
    DrawTextA(dc, m_second.c_str(), -1, &second, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    // This is the font from before the first selection; putting it back frees both new ones for
    // deletion.
    SelectObject(dc, old);
    DeleteObject(bold);
    DeleteObject(plain);
    SetBkMode(dc, mode);
}

// ---------------------------------------------------------------- About

CAboutPropPage::CAboutPropPage(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_ABOUT, IDS_ABOUT_TAB, IDD_ABOUT) {}

// Defined here, where CGraph is a complete type, because the unique_ptr that holds the sample must
// be able to delete it.
CAboutPropPage::~CAboutPropPage() = default;

int CAboutPropPage::NextRotation(int rotation) {
    // The angle stays within -180 and 180: 170 goes to 180, and the next step, 190, becomes -170.
    // A full turn takes 36 steps.
    rotation += 10;
    return rotation > 180 ? rotation - 360 : rotation;
}

BOOL CAboutPropPage::OnInitDialog() {
    m_chart->SetModified(0);
    m_heading.SubclassWindow(Item(IDC_ABOUT_HEADING));
    const std::string heading = SheetString(IDS_ABOUT_HEADING);
    const size_t cut = heading.find('\n');
    // The text before the line break becomes the bold line, the rest the plain one. Without a
    // break the whole string is the first line and the second is empty.
    m_heading.SetText(heading.substr(0, cut), cut == std::string::npos ? std::string() : heading.substr(cut + 1));
    struct Text {
        int id;
        UINT string;
        int lines;
    };
    // The last number is the count of lines that CTextButton divides the item's height by.
    const Text texts[5] = {{IDC_ABOUT_TEXT, IDS_ABOUT_TEXT, 10}, {IDC_ABOUT_LINE1, IDS_ABOUT_LINE1, 1},
                           {IDC_ABOUT_LINE2, IDS_ABOUT_LINE2, 4}, {IDC_ABOUT_LINE3, IDS_ABOUT_LINE3, 4},
                           {IDC_ABOUT_LINE4, IDS_ABOUT_LINE4, 4}};
    for (int i = 0; i < 5; ++i) {
        m_texts[i].SubclassWindow(Item(texts[i].id));
        m_texts[i].SetText(SheetString(texts[i].string), texts[i].lines);
    }
    // The sample lives with the page's window.
    RECT frame;
    ::GetWindowRect(Item(IDC_ABOUT_SAMPLE), &frame);
    // From screen to page coordinates, as a child window needs; the rectangle is converted as two
    // points.
    MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&frame), 2);
    m_sample = std::make_unique<CGraph>();
    // The sample takes the frame's place under an id of its own. If it cannot be created, the page
    // works without it, and the timer handler tests for its window.
    if (m_sample->Create("about", WS_CHILD | WS_VISIBLE, frame, GetSafeHwnd(), IDC_ABOUT_SAMPLE + 1000)) {
        CGraph& s = *m_sample;
        s.GraphType = 4;
        s.GraphStyle = 6;
        s.NumSets = 3;
        s.True3D = 1;
        s.GridStyle = 3;
        s.Toolbar = 0;
        s.Background.ElementAt(0) = 7;
        s.DoDrawMode(GRAPH_DRAW_BITMAP);
    }
    return TRUE;
}

bool CAboutPropPage::OnSetActive() {
    if (!CChartPage::OnSetActive()) return false;
    // Started only after the base class accepts the activation, and stopped in OnKillActive, so
    // the sample does not go on drawing behind another page.
    SetTimer(GetSafeHwnd(), IDT_ABOUT_TURN, 400, nullptr);
    return true;
}

bool CAboutPropPage::OnKillActive() {
    if (GetSafeHwnd()) KillTimer(GetSafeHwnd(), IDT_ABOUT_TURN);
    return true;
}

bool CAboutPropPage::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_TIMER || wParam != IDT_ABOUT_TURN) return false;
    if (m_sample && m_sample->GetSafeHwnd()) {
        // The new angle is stored first, since the drawing that follows has to show it.
        m_sample->Rotation = static_cast<int16_t>(NextRotation(m_sample->Rotation));
        m_sample->DoDrawMode(GRAPH_VIEW_3D);
    }
    *result = 0;
    return true;
}
