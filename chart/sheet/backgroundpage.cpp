/*
 * Moves settings between the chart and the controls of two property pages. On a load,
 * ExchangeValues copies the chart's properties into members and fills the controls; on a save it
 * reads the controls back and writes to the chart only when something differs. The Background page
 * shares one set of controls between six objects, so their values live in arrays indexed by
 * m_object and are saved and reloaded around a switch. The System page's Copy and Print buttons
 * act at once, storing what they need in the chart without waiting for a save.
 */
#include "backgroundpage.h"

#include <commdlg.h>

#include "clwnd.h"
#include "graphranges.h"
#include "pagedata.h"
#include "sheetids.h"

namespace {

// Radio ids by index: the objects 1-6, the frame styles 0-4, the legend positions 0-7.
const int kObjects[7] = {0, IDC_BACK_OBJ_GRAPH, IDC_BACK_OBJ_TITLE, IDC_BACK_OBJ_LEFT, IDC_BACK_OBJ_RIGHT, IDC_BACK_OBJ_BOTTOM,
                         IDC_BACK_LEGEND};
const int kFrameStyles[5] = {IDC_BACK_STYLE_NONE, IDC_BACK_STYLE_BORDER, IDC_BACK_STYLE_SHADOW, IDC_BACK_STYLE_RAISED,
                             IDC_BACK_STYLE_LOWERED};
const int kLegendPositions[8] = {IDC_BACK_POS_0, IDC_BACK_POS_1, IDC_BACK_POS_2, IDC_BACK_POS_3,
                                 IDC_BACK_POS_4, IDC_BACK_POS_5, IDC_BACK_POS_6, IDC_BACK_POS_7};
// Index in Foreground by object: object 1 uses entry 4, object 2 entry 0, object 6 entry 5. Object
// 0 has no text colour, so its -1 must not be used as an index.
const int kTextColour[7] = {-1, 4, 0, 1, 2, 3, 5};

// The first checked of the radios, or -1.
template <size_t N>
int firstChecked(HWND page, const int (&ids)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (ids[i] && IsChecked(page, ids[i])) return static_cast<int>(i);
    return -1;
}

// Clears the other radios as well as checking the chosen one; an index such as -1 clears them all.
// An id of 0, as at kObjects[0], is passed over, which lets objects count from 1.
template <size_t N>
void checkOne(HWND page, const int (&ids)[N], int index) {
    for (size_t i = 0; i < N; ++i)
        if (ids[i]) SetChecked(page, ids[i], static_cast<int>(i) == index);
}

// CB_GETCURSEL gives CB_ERR, which is -1, while nothing is selected, so callers that store the
// result test for >= 0 first.
int comboSelection(HWND page, int id) { return static_cast<int>(::SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0)); }

}  // namespace

// ---------------------------------------------------------------- Background

CPPBackground::CPPBackground(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_BACKGROUND, IDD_BACKGROUND, IDD_BACKGROUND) {}

int CPPBackground::TextColourIndex(int object) { return object >= 1 && object <= 6 ? kTextColour[object] : -1; }

BOOL CPPBackground::OnInitDialog() {
    // The combos are subclassed before the base call because that call starts the first load,
    // which fills them and selects colours in them.
    m_textCombo.SubclassWindow(Item(IDC_BACK_TEXT_COLOR));
    m_backCombo.SubclassWindow(Item(IDC_BACK_COLOR));
    m_windowCombo.SubclassWindow(Item(IDC_BACK_WINDOW_COLOR));
    return CChartPage::OnInitDialog();
}

void CPPBackground::setObjectControls() {
    HWND p = GetSafeHwnd();
    checkOne(p, kFrameStyles, m_backgroundStyle[m_object]);
    m_textCombo.SetColorIndex(m_text[m_object]);
    m_backCombo.SetColorIndex(m_background[m_object]);
}

// Puts the controls into the entries of m_object, so it has to run before m_object changes. A
// frame style or text colour that reads as -1 leaves its entry as it was.
void CPPBackground::saveObjectControls() {
    const int style = firstChecked(GetSafeHwnd(), kFrameStyles);
    if (style >= 0) m_backgroundStyle[m_object] = style;
    if (m_textCombo.GetColorIndex() >= 0) m_text[m_object] = m_textCombo.GetColorIndex();
    m_background[m_object] = m_backCombo.GetColorOrNone(m_background[m_object]);
}

void CPPBackground::backdropRule() {
    HWND p = GetSafeHwnd();
    const bool on = comboSelection(p, IDC_BACK_BACKDROP_STYLE) > 0;
    for (int id : {IDC_BACK_FILE, IDC_BACK_FILE_LABEL, IDC_BACK_BROWSE}) EnableItem(p, id, on);
}

void CPPBackground::OnControl(int id, int code) {
    if (code == BN_CLICKED) {
        for (int object = 1; object <= 6; ++object)
            if (id == kObjects[object] && object != m_object) {
                // The order matters: the controls still show the old object, so they are saved
                // under the old m_object first. Going from object 2 to 5, entry 2 takes the
                // controls' values and then entry 5 fills them.
                saveObjectControls();
                m_object = object;
                setObjectControls();
            }
        if (id == IDC_BACK_BROWSE)
            BrowseInto(IDC_BACK_FILE, true, "BMP", "Bitmap file (*.bmp) | *.bmp | Metafile (*.wmf) | *.wmf ||",
                       OFN_HIDEREADONLY);
    }
    if (code == CBN_SELCHANGE && id == IDC_BACK_BACKDROP_STYLE) backdropRule();
}

bool CPPBackground::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != Item(IDC_BACK_LEGEND_SIZE)) return false;
    HWND bar = reinterpret_cast<HWND>(lParam);
    int size = GetScrollPos(bar, SB_CTL);
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: if (size >= 1) size -= 1; break;
    case SB_LINERIGHT: if (size <= 99) size += 1; break;
    // A page step is taken only when it fits whole within 0 to 100: from 90 a step right gives
    // 100, from 91 it does nothing, and from 9 a step left does nothing.
    case SB_PAGELEFT: if (size >= 10) size -= 10; break;
    case SB_PAGERIGHT: if (size < 91) size += 10; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: size = static_cast<short>(HIWORD(wParam)); break;
    default: break;
    }
    SetScrollPos(bar, SB_CTL, size, TRUE);
    // Scrolling does not come through OnPageCommand, which marks the page for the other controls,
    // so the page is marked here.
    if (!IsModified()) SetModified(true);
    *result = 0;
    return true;
}

bool CPPBackground::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_backdropStyle = g.BackdropStyle;
        m_backdrop = static_cast<const char*>(g.Backdrop);
        m_legendPos = g.LegendPos;
        m_legendSize = g.LegendSize;
        // Entry 0 belongs to the window and entries 1 to 6 to the objects, so one loop of seven
        // covers both.
        for (uint32_t i = 0; i < 7; ++i) {
            m_background[i] = g.Background.GetAt(i);
            m_backgroundStyle[i] = g.BackgroundStyle.GetAt(i);
        }
        // Starts at 1 because the -1 of object 0 would turn into a huge unsigned index.
        for (int object = 1; object <= 6; ++object) m_text[object] = g.Foreground.GetAt(static_cast<uint32_t>(kTextColour[object]));
        checkOne(p, kObjects, m_object);
        checkOne(p, kLegendPositions, m_legendPos);
        FillComboBox(Item(IDC_BACK_BACKDROP_STYLE), IDS_BACKDROP_STYLES, m_backdropStyle);
        SetDlgItemTextA(p, IDC_BACK_FILE, m_backdrop.c_str());
        SetScrollRange(Item(IDC_BACK_LEGEND_SIZE), SB_CTL, graphranges::LegendSize.low, graphranges::LegendSize.high, FALSE);
        SetScrollPos(Item(IDC_BACK_LEGEND_SIZE), SB_CTL, m_legendSize, TRUE);
        // The colour lists are filled before setObjectControls and the line after it select
        // colours in them.
        m_textCombo.Fill(m_chart);
        m_backCombo.Fill(m_chart);
        m_windowCombo.Fill(m_chart);
        setObjectControls();
        m_windowCombo.SetColorIndex(m_background[0]);
        backdropRule();
        return true;
    }
    const int position = firstChecked(p, kLegendPositions);
    // Positions 0 to 6 are taken as they are; 7 and no checked radio (-1) both become 7.
    m_legendPos = position >= 0 && position < 7 ? position : 7;
    m_legendSize = GetScrollPos(Item(IDC_BACK_LEGEND_SIZE), SB_CTL);
    if (comboSelection(p, IDC_BACK_BACKDROP_STYLE) >= 0) m_backdropStyle = comboSelection(p, IDC_BACK_BACKDROP_STYLE);
    m_backdrop = ItemText(p, IDC_BACK_FILE);
    // The arrays already hold the other objects' edits from earlier switches; only the object on
    // show is still in the controls.
    saveObjectControls();
    m_background[0] = m_windowCombo.GetColorOrNone(m_background[0]);
    bool differs = g.BackdropStyle != m_backdropStyle || m_backdrop != static_cast<const char*>(g.Backdrop) ||
                   g.LegendPos != m_legendPos || g.LegendSize != m_legendSize;
    for (uint32_t i = 0; i < 7; ++i)
        differs = differs || g.Background.GetAt(i) != m_background[i] || g.BackgroundStyle.GetAt(i) != m_backgroundStyle[i];
    for (int object = 1; object <= 6; ++object)
        differs = differs || g.Foreground.GetAt(static_cast<uint32_t>(kTextColour[object])) != m_text[object];
    if (!differs) return true;
    g.BackdropStyle = static_cast<int16_t>(m_backdropStyle);
    g.Backdrop = m_backdrop.c_str();
    g.LegendPos = static_cast<int16_t>(m_legendPos);
    g.LegendSize = static_cast<int16_t>(m_legendSize);
    for (uint32_t i = 0; i < 7; ++i) {
        g.Background.ElementAt(i) = m_background[i];
        g.BackgroundStyle.ElementAt(i) = m_backgroundStyle[i];
    }
    // Text colours in the order graph, titles, legend.
    for (int object : {1, 2, 3, 4, 5, 6}) g.Foreground.ElementAt(static_cast<uint32_t>(kTextColour[object])) = m_text[object];
    Stored();
    return true;
}

// ---------------------------------------------------------------- System

CPPSystem::CPPSystem(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_SYSTEM, IDD_SYSTEM, IDD_SYSTEM) {}

void CPPSystem::targetRule() {
    HWND p = GetSafeHwnd();
    const bool file = !IsChecked(p, IDC_SYS_CLIPBOARD);
    EnableItem(p, IDC_SYS_FILE, file);
    EnableItem(p, IDC_SYS_BROWSE, file);
}

int CPPSystem::printStyleFromBoxes() const {
    HWND p = GetSafeHwnd();
    // Only bits 2 and 4 belong to the boxes; the rest of the style passes through. A style of 1
    // with both boxes checked gives 1 | 2 | 4 = 7, and with neither gives 1 again.
    int style = m_printStyle & ~(2 | 4);
    if (IsChecked(p, IDC_SYS_COLOR)) style |= 2;
    if (IsChecked(p, IDC_SYS_BORDER)) style |= 4;
    return style;
}

void CPPSystem::copy() {
    CGraph& g = *m_chart;
    const int16_t mode = m_metafile ? GRAPH_DRAW : GRAPH_DRAW_BITMAP;
    if (g.GetDrawMode() != mode) g.DoDrawMode(mode);
    if (!m_clipboard) {
        // The picture file is written under the name typed, so the chart takes it first.
        m_imageFile = ItemText(GetSafeHwnd(), IDC_SYS_FILE);
        g.ImageFile = m_imageFile.c_str();
        g.DoDrawMode(GRAPH_WRITE_FILE);
    } else {
        g.DoDrawMode(GRAPH_COPY);
    }
}

void CPPSystem::print() {
    CGraph& g = *m_chart;
    m_printStyle = printStyleFromBoxes();
    g.PrintStyle = static_cast<int16_t>(m_printStyle);
    g.m_printTarget.ElementAt(0) = 0;
    g.DoDrawMode(GRAPH_PRINT);
}

void CPPSystem::OnControl(int id, int code) {
    if (code == CBN_SELCHANGE && id == IDC_SYS_PALETTE) {
        const int palette = comboSelection(GetSafeHwnd(), IDC_SYS_PALETTE);
        if (palette >= 0) m_palette = palette;
    }
    if (code != BN_CLICKED) return;
    switch (id) {
    // m_metafile and m_clipboard steer only this page's own actions. They are not written to the
    // chart, so a save does not compare them.
    case IDC_SYS_METAFILE: m_metafile = 1; break;
    case IDC_SYS_BITMAP: m_metafile = 0; break;
    case IDC_SYS_CLIPBOARD: m_clipboard = 1; targetRule(); break;
    case IDC_SYS_FILE_TARGET: m_clipboard = 0; targetRule(); break;
    case IDC_SYS_COPY: copy(); break;
    case IDC_SYS_PRINT: print(); break;
    case IDC_SYS_BROWSE:
        BrowseInto(IDC_SYS_FILE, false, m_metafile ? "WMF" : "BMP",
                   m_metafile ? "Metafile (*.wmf) | *.wmf ||" : "Bitmap file (*.bmp) | *.bmp ||",
                   OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        break;
    default: break;
    }
}

bool CPPSystem::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_printStyle = g.PrintStyle;
        m_imageFile = static_cast<const char*>(g.ImageFile);
        m_palette = g.Palette;
        SetChecked(p, IDC_SYS_MONO, !(m_printStyle & 2));
        SetChecked(p, IDC_SYS_COLOR, m_printStyle & 2);
        SetChecked(p, IDC_SYS_BORDER, m_printStyle & 4);
        SetChecked(p, IDC_SYS_METAFILE, m_metafile);
        SetChecked(p, IDC_SYS_BITMAP, !m_metafile);
        SetChecked(p, IDC_SYS_CLIPBOARD, m_clipboard);
        SetChecked(p, IDC_SYS_FILE_TARGET, !m_clipboard);
        targetRule();
        FillComboBox(Item(IDC_SYS_PALETTE), IDS_PALETTES, m_palette);
        SetDlgItemTextA(p, IDC_SYS_FILE, m_imageFile.c_str());
        return true;
    }
    m_printStyle = printStyleFromBoxes();
    const int palette = comboSelection(p, IDC_SYS_PALETTE);
    if (palette >= 0) m_palette = palette;
    m_imageFile = ItemText(p, IDC_SYS_FILE);
    // A file name stored by copy() or a style stored by print() already equals the chart's, so it
    // does not count as a change here.
    if (g.PrintStyle == m_printStyle && m_imageFile == static_cast<const char*>(g.ImageFile) && g.Palette == m_palette)
        return true;
    g.PrintStyle = static_cast<int16_t>(m_printStyle);
    g.ImageFile = m_imageFile.c_str();
    g.Palette = static_cast<int16_t>(m_palette);
    Stored();
    return true;
}
