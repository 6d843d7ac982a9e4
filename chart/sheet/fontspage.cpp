/*
 * Edits the fonts of four text targets through one set of controls, on working copies that reach
 * the chart when the page is saved. Picking another target runs saveTarget, changes m_target and
 * runs loadTarget, in that order, so each target keeps its own settings. Typefaces are held in
 * four slots, and m_family says which slot a target uses, so targets with the same slot share a
 * typeface. The scroll bar's size goes straight into m_size as it moves, while the other controls
 * are read by saveTarget.
 */
#include "fontspage.h"

#include <algorithm>
#include <cstdlib>

#include "graphranges.h"
#include "pagedata.h"
#include "sheetids.h"

namespace {

// Indexed by target; the Reset button takes its size from here.
constexpr int kDefaultSizes[4] = {200, 150, 100, 100};

// Runs once per enumerated font and adds its name unless the list already has it. Other family
// classes, such as decorative, are passed over. Returning 1 keeps the enumeration going.
int CALLBACK addFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
    const int family = font->lfPitchAndFamily & 0xF0;
    const bool wanted = family == FF_ROMAN || family == FF_SWISS || family == FF_MODERN || family == FF_SCRIPT;
    HWND combo = reinterpret_cast<HWND>(list);
    if (wanted && font->lfCharSet != OEM_CHARSET &&
        ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(font->lfFaceName)) == CB_ERR)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    return 1;
}

}  // namespace

CPPFonts::CPPFonts(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_FONTS, IDD_FONTS, IDD_FONTS) {}

// Steps that would leave the range are not taken at all: 55 goes left to 50 but 54 stays 54, and a
// page right takes 475 to 500 but leaves 476.
int CPPFonts::ScrollSize(int size, int code, int position) {
    switch (code) {
    case SB_LINELEFT: return size >= 55 ? size - 5 : size;
    case SB_LINERIGHT: return size < 496 ? size + 5 : size;
    case SB_PAGELEFT: return size >= 75 ? size - 25 : size;
    case SB_PAGERIGHT: return size < 476 ? size + 25 : size;
    // The position is bounded by the range loadTarget gave the bar. Thumb tracking falls to the
    // default, so a drag counts on release.
    case SB_THUMBPOSITION: return position;
    default: return size;
    }
}

void CPPFonts::fillTypefaces(const std::string& selected) {
    HWND combo = Item(IDC_FONT_NAME);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
    HDC dc = GetDC(GetSafeHwnd());
    // With a null family name the system reports one font of each installed family.
    EnumFontFamiliesA(dc, nullptr, addFamily, reinterpret_cast<LPARAM>(combo));
    ReleaseDC(GetSafeHwnd(), dc);
    // A typeface that this machine does not have is shown all the same.
    LRESULT at = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(selected.c_str()));
    if (at == CB_ERR) at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(selected.c_str()));
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ::SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(combo, nullptr, TRUE);
}

void CPPFonts::loadTarget() {
    HWND p = GetSafeHwnd();
    const int t = m_target;
    SetChecked(p, IDC_FONT_SMART, m_smart[t] != 0);
    SetScrollRange(Item(IDC_FONT_SIZE), SB_CTL, graphranges::FontSize.low, graphranges::FontSize.high, FALSE);
    SetScrollPos(Item(IDC_FONT_SIZE), SB_CTL, m_size[t], TRUE);
    // The style is a sum of bits: 1 italic, 2 bold, 4 underline, so 6 is bold and underlined.
    SetChecked(p, IDC_FONT_ITALIC, m_style[t] & 1);
    SetChecked(p, IDC_FONT_BOLD, m_style[t] & 2);
    SetChecked(p, IDC_FONT_UNDERLINE, m_style[t] & 4);
    fillTypefaces(m_names[m_family[t]]);
}

// Leaves m_size out, because OnMessage and the Reset button keep it current.
void CPPFonts::saveTarget() {
    HWND p = GetSafeHwnd();
    const int t = m_target;
    m_smart[t] = IsChecked(p, IDC_FONT_SMART) ? 1 : 0;
    m_style[t] = (IsChecked(p, IDC_FONT_ITALIC) ? 1 : 0) + (IsChecked(p, IDC_FONT_BOLD) ? 2 : 0) +
                 (IsChecked(p, IDC_FONT_UNDERLINE) ? 4 : 0);
    HWND combo = Item(IDC_FONT_NAME);
    const LRESULT at = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at != CB_ERR) {
        char name[LF_FACESIZE + 1] = {};
        // CB_GETLBTEXT takes no buffer size, so the length is checked first: 32 characters and the
        // final zero fill the buffer, and a longer name leaves the slot as it was.
        if (::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < static_cast<LRESULT>(sizeof name)) {
            ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
            m_names[m_family[t]] = name;
        }
    }
}

void CPPFonts::OnControl(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id >= IDC_FONT_TITLE && id <= IDC_FONT_LEGEND) {
        saveTarget();
        // The first three radios are tested; if none is checked the target is the fourth, the
        // legend.
        int t = 3;
        for (int i = 0; i < 3; ++i)
            if (IsChecked(GetSafeHwnd(), IDC_FONT_TITLE + i)) {
                t = i;
                break;
            }
        m_target = t;
        loadTarget();
    } else if (id == IDC_FONT_RESET) {
        m_size[m_target] = kDefaultSizes[m_target];
        SetScrollPos(Item(IDC_FONT_SIZE), SB_CTL, m_size[m_target], TRUE);
    }
}

bool CPPFonts::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != Item(IDC_FONT_SIZE)) return false;
    m_size[m_target] = ScrollSize(m_size[m_target], LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
    // A scroll bar control does not move its own thumb, so the new position is set here.
    SetScrollPos(Item(IDC_FONT_SIZE), SB_CTL, m_size[m_target], TRUE);
    if (!IsModified()) SetModified(true);
    *result = 0;
    return true;
}

bool CPPFonts::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    if (!save) {
        // Opens on the target the chart remembers, or on 0 if that is out of range.
        m_target = g.m_fontTarget >= 0 && g.m_fontTarget <= 3 ? g.m_fontTarget : 0;
        for (uint32_t i = 0; i < 4; ++i) {
            m_names[i] = static_cast<const char*>(g.FontName.GetAt(i));
            // A slot from outside 0-3 (a settings file) would name no typeface.
            m_family[i] = std::clamp(g.FontFamily.GetAt(i), 0, 3);
            // The sign of the chart's size carries smart scaling: -150 is size 150 without it, 150
            // the same size with it. sizeOf below puts the sign back.
            m_size[i] = std::abs(g.FontSize.GetAt(i));
            m_smart[i] = g.FontSize.GetAt(i) >= 0 ? 1 : 0;
            m_style[i] = g.FontStyle.GetAt(i);
        }
        loadTarget();
        ExchangeRadio(GetSafeHwnd(), IDC_FONT_TITLE, m_target, false);
        return true;
    }
    saveTarget();
    auto sizeOf = [&](int i) { return m_smart[i] ? m_size[i] : -m_size[i]; };
    bool differs = false;
    for (uint32_t i = 0; i < 4 && !differs; ++i)
        differs = m_names[i] != static_cast<const char*>(g.FontName.GetAt(i)) || g.FontFamily.GetAt(i) != m_family[i] ||
                  g.FontSize.GetAt(i) != sizeOf(static_cast<int>(i)) || g.FontStyle.GetAt(i) != m_style[i];
    if (!differs) return true;
    for (uint32_t i = 0; i < 4; ++i) {
        // Index i is a typeface slot here, but a target in the three lines that follow.
        g.FontName.SetAtGrow(i, m_names[i].c_str());
        g.FontFamily.SetAtGrow(i, m_family[i]);
        g.FontSize.SetAtGrow(i, sizeOf(static_cast<int>(i)));
        g.FontStyle.SetAtGrow(i, m_style[i]);
    }
    // Reached when some font setting differs, so looking at another target does not alter the
    // chart by itself.
    g.m_fontTarget = static_cast<int16_t>(m_target);
    Stored();
    return true;
}
