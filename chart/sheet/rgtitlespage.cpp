// The report chart's titles page: the four titles chosen from the report's string
// formulas, or typed as a new formula or a quoted literal.
#include <string>
#include <vector>

#include "chartmessages.h"
#include "pagedata.h"
#include "reportids.h"
#include "reportpages.h"
#include "sheetmodule.h"
#include "zorvath.h"

namespace {

// The position in this array is the index used for m_text, m_edited and m_lastFocused as well:
// graph, bottom, left, right. OnInitDialog() and ExchangeValues() rely on the same order.
constexpr int kCombos[4] = {IDC_RG_TITLE_GRAPH, IDC_RG_TITLE_BOTTOM, IDC_RG_TITLE_LEFT, IDC_RG_TITLE_RIGHT};
constexpr int kTextLimit = 79;
constexpr size_t kListTextSize = 80;

std::string windowText(HWND window) {
    // One byte more than the length for the closing zero, so an empty window still has a valid
    // buffer. Returning data() ends the string at that zero.
    std::vector<char> text(static_cast<size_t>(::GetWindowTextLengthA(window)) + 1);
    ::GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Searches the whole list and ignores case, as CB_FINDSTRINGEXACT does; -1 means no match.
int findExact(HWND combo, const std::string& text) {
    return static_cast<int>(
        ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
}

// Horizontal 0, up 1, down 2.
int styleOf(HWND page, int horizontal) {
    // Needs the three button ids to be consecutive. Horizontal is the fallback when neither of the
    // other two is checked.
    for (int i = 2; i >= 1; --i)
        if (IsChecked(page, horizontal + i)) return i;
    return 0;
}

}  // namespace

CTitlesDialog::CTitlesDialog(CZorvathGraph* window)
    : CGGraphDataDlg(window, IDD_RG_TITLES, IDS_RG_CAP_TITLES, IDH_RG_TITLES) {}

// Null without a window. The callers then offer no formulas, accept typed text unchecked and keep
// the builder button disabled.
HEC CTitlesDialog::context() const { return m_window ? m_window->m_context : nullptr; }

// Only string expressions can be titles, and simple inputs of the crosstab category are left out
// even when they are strings.
bool CTitlesDialog::Offered(HEC context, HEXP expression) {
    if (!expression || GEEGetExpressionDataType(context, expression) != GEE_TYPE_STRING) return false;
    return !(GEEIsExpressionSimpleInput(context, expression) &&
             GEEGetSimpleInputSubClass(context, expression) == GEE_CAT_CROSSTAB);
}

// An expression with a name of its own is listed by that name, so one named Region reads
// "Region()". One with a generated or empty name is listed by its formula text.
std::string CTitlesDialog::ListText(HEC context, HEXP expression) {
    char text[kListTextSize + 1] = {};
    if (!GEEIsExpNameGenerated(context, expression) && GEEGetExpressionName(context, expression, sizeof text, text) > 0 &&
        *text)
        return std::string(text) + "()";
    GEEGetExpressionText(context, expression, sizeof text, text);
    return text;
}

BOOL CTitlesDialog::OnInitDialog() {
    for (int id : kCombos) ::SendMessageA(Item(id), CB_LIMITTEXT, kTextLimit, 0);
    // The builder works on the context's expressions and has nothing to edit without one.
    EnableItem(GetSafeHwnd(), IDC_RG_TITLE_BUILDER, context() != nullptr);
    if (m_chart) {
        m_text[0] = static_cast<const char*>(m_chart->GraphTitle);
        m_text[1] = static_cast<const char*>(m_chart->BottomTitle);
        m_text[2] = static_cast<const char*>(m_chart->LeftTitle);
        m_text[3] = static_cast<const char*>(m_chart->RightTitle);
        m_leftStyle = m_chart->LeftTitleStyle;
        m_rightStyle = m_chart->RightTitleStyle;
    }
    fill();
    return TRUE;
}

// Rebuilds the four lists and then shows m_text and the two styles in the controls, so those
// members must be up to date before the call. Both the page start and buildFormula() end here.
void CTitlesDialog::fill() {
    for (int i = 0; i < 4; ++i) {
        ::SendMessageA(Item(kCombos[i]), CB_RESETCONTENT, 0, 0);
        // Whatever is shown from here on counts as untouched until the next CBN_EDITCHANGE.
        m_edited[i] = 0;
    }
    if (HEC ec = context()) {
        const LONG count = GEEGetExpressionCount(ec);
        for (LONG ordinal = 0; ordinal < count; ++ordinal) {
            HEXP expression = GEEHEXPFromOrdinal(ec, ordinal);
            if (!Offered(ec, expression)) continue;
            const std::string text = ListText(ec, expression);
            for (int id : kCombos) {
                // The item data ties the entry to its expression by ordinal. It is set at the
                // position the box returns, since a sorted box need not append.
                const auto at = ::SendMessageA(Item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
                ::SendMessageA(Item(id), CB_SETITEMDATA, static_cast<WPARAM>(at), ordinal);
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        HWND combo = Item(kCombos[i]);
        const int index = m_text[i].empty() ? -1 : findExact(combo, m_text[i]);
        if (index >= 0) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // A stored title that the list lacks stays shown, so that the check does not take
        // it for empty.
        else ::SetWindowTextA(combo, m_text[i].c_str());
    }
    for (int i = 0; i < 3; ++i) {
        SetChecked(GetSafeHwnd(), IDC_RG_LEFT_HORIZONTAL + i, i == m_leftStyle);
        SetChecked(GetSafeHwnd(), IDC_RG_RIGHT_HORIZONTAL + i, i == m_rightStyle);
    }
}

// Reads one combo into m_text and, if it was typed in, settles it as empty, a list entry, a
// formula or a quoted literal, in that order. False means that the user has already seen a
// message; the edited flag then stays set, so the next check tests the text again.
bool CTitlesDialog::checkCombo(int index) {
    HWND combo = Item(kCombos[index]);
    std::string& text = m_text[index];
    // Read before the edited test, because a pick from the list changes the title without setting
    // the flag.
    text = windowText(combo);
    if (!m_edited[index]) return true;
    if (text.empty()) {
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return true;
    }
    if (const int at = findExact(combo, text); at >= 0) {
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        return true;
    }
    HEC ec = context();
    if (!ec) return true;  // nothing to check against: the text is taken as typed
    GEEERROR error = {};
    LONG info = 0;
    HEXP expression = GEEParseString(ec, text.c_str(), "", &error, &info);
    if (!expression) {
        // Not a formula: taken as the literal text.
        const std::string quoted = "'" + text + "'";
        // A separate error record: if the quoted form fails too, the message refers to the quoted
        // text and not to the first attempt.
        GEEERROR quotedError = {};
        expression = GEEParseString(ec, quoted.c_str(), "", &quotedError, &info);
        if (!expression) {
            GEEErrorDisplay(GetSafeHwnd(), &quotedError, quoted.c_str());
            return false;
        }
        text = quoted;
    }
    // A formula that parses but yields another type, such as a number, is refused. The parsed
    // expression is destroyed so that it does not remain in the context.
    if (GEEGetExpressionDataType(ec, expression) != GEE_TYPE_STRING) {
        ChartMessageBox(SheetString(IDS_RG_TITLE_NOT_STRING).c_str(), SheetString(IDS_RG_TITLE_ERROR).c_str());
        GEEDestroyEXP(ec, expression);
        return false;
    }
    // The new formula is added to this combo alone, with its ordinal as item data, so that
    // buildFormula() can find it through the selection. The other combos get it when fill() runs
    // again.
    const auto at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), GEEGetExpressionOrdinal(ec, expression));
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    m_edited[index] = 0;
    return true;
}

// Stops at the first title refused and puts the focus there. The styles are read only once all
// four titles have passed.
bool CTitlesDialog::check() {
    for (int i = 0; i < 4; ++i)
        if (!checkCombo(i)) {
            ::SetFocus(Item(kCombos[i]));
            return false;
        }
    m_leftStyle = styleOf(GetSafeHwnd(), IDC_RG_LEFT_HORIZONTAL);
    m_rightStyle = styleOf(GetSafeHwnd(), IDC_RG_RIGHT_HORIZONTAL);
    return true;
}

bool CTitlesDialog::ExchangeValues(bool save) {
    if (!save || !m_chart) return true;
    // All titles are checked before the first one is written, so a refused title leaves the chart
    // unchanged.
    if (!check()) return false;
    CGraph& g = *m_chart;
    bool changed = false;
    // Writes a title only if it differs, so that Stored() is called for real changes alone.
    auto take = [&](CString& title, const std::string& text) {
        if (title == text.c_str()) return;
        title = text.c_str();
        changed = true;
    };
    take(g.GraphTitle, m_text[0]);
    take(g.BottomTitle, m_text[1]);
    take(g.LeftTitle, m_text[2]);
    take(g.RightTitle, m_text[3]);
    if (g.LeftTitleStyle != m_leftStyle) g.LeftTitleStyle = static_cast<int16_t>(m_leftStyle), changed = true;
    if (g.RightTitleStyle != m_rightStyle) g.RightTitleStyle = static_cast<int16_t>(m_rightStyle), changed = true;
    if (changed) Stored();
    return true;
}

bool CTitlesDialog::OnPageCommand(int id, int code, HWND control) {
    if (control) {
        for (int i = 0; i < 4; ++i) {
            if (id != kCombos[i]) continue;
            if (code == CBN_EDITCHANGE) {
                m_edited[i] = 1;
                if (!IsModified()) SetModified(true);  // a typed title can be applied now
            }
            // Clicking the builder button takes the focus from the combo, so the last one used is
            // remembered here.
            if (code == CBN_SETFOCUS) m_lastFocused = i;
        }
        if (id == IDC_RG_TITLE_BUILDER && code == BN_CLICKED) {
            buildFormula();
            return true;
        }
    }
    return CGGraphDataDlg::OnPageCommand(id, code, control);
}

// Turns the selections into expression handles, lets the user edit the one for the last focused
// combo, then refills the lists. The check comes first, so that a freshly typed title already has
// its entry and ordinal.
void CTitlesDialog::buildFormula() {
    HEC ec = context();
    if (!ec || !check()) return;
    HEXP chosen[4] = {};
    for (int i = 0; i < 4; ++i) {
        HWND combo = Item(kCombos[i]);
        const auto selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
        if (selected >= 0)
            chosen[i] = GEEHEXPFromOrdinal(ec, static_cast<LONG>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0)));
    }
    HEXP built = nullptr;
    // No editor opens if no combo had the focus or if its choice is a simple input; the lists are
    // still refilled. An empty choice is passed as null.
    if (m_lastFocused >= 0 && !(chosen[m_lastFocused] && GEEIsExpressionSimpleInput(ec, chosen[m_lastFocused]))) {
        built = GEEBuildExpression(GetSafeHwnd(), ec, chosen[m_lastFocused], 0);
        // A result that is not a string is dropped, and the combo keeps its earlier choice.
        if (built && GEEGetExpressionDataType(ec, built) != GEE_TYPE_STRING) built = nullptr;
    }
    for (auto& text : m_text) text.clear();
    if (built) chosen[m_lastFocused] = built;
    // The texts are taken anew from the handles, since the editor may have changed what an
    // expression is called or says.
    for (int i = 0; i < 4; ++i)
        if (chosen[i] && GEEGetExpressionOrdinal(ec, chosen[i]) >= 0 && Offered(ec, chosen[i]))
            m_text[i] = ListText(ec, chosen[i]);
    // The next click opens the editor only after a combo has had the focus again.
    m_lastFocused = -1;
    fill();
}
