// The crosstab wizard's state: reading a crosstab (or the defaults of a new one), the
// list entries of its categories, the statistics block's edits, the navigation rules,
// and writing back only what differs.
#include <cstring>
#include <vector>

#include "grevalue.h"
#include "itemwnd.h"
#include "plxexpr.h"
#include "plxinst.h"
#include "plxxtab.h"
#include "wendrix.h"

namespace {

// Moves a crosstab between the engine and the wizard's state. CrosstabWizardLoad reads the stored
// values and copies them to the ones the pages edit; the cell value and the axis categories have
// no such copy and travel as text in the hidden lists that FillCarrierList fills. CrosstabApply
// compares edited with stored values, turns the list texts back into formulas and sends the
// differences. It must create or rename the crosstab first, since the helpers address their
// messages with the handle in the state.
uint32_t HandleOf(HEXP expression) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(expression)); }

// Texts are kept zero-padded so that two blocks compare byte for byte.
void SetText(char (&to)[XTAB_TEXT], const char* text) {
    // The whole target is cleared before the copy, so the text must not lie inside it. A null text
    // leaves it empty, and a longer one is cut to 64 characters.
    std::memset(to, 0, sizeof to);
    if (text) lstrcpynA(to, text, XTAB_TEXT);
}

LRESULT Send(const CrosstabWizardState* s, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(s->engine, message, wParam, lParam);
}

// The pointer serves both directions: get messages fill the caller's buffer and set messages read
// from it, so it must be large enough for the message sent.
LRESULT SendBlock(const CrosstabWizardState* s, UINT message, void* pointer) {
    GreObjectBlock ob = {};
    ob.object = s->crosstab;
    ob.pointer = pointer;
    return Send(s, message, 0, reinterpret_cast<LPARAM>(&ob));
}

// Indexed texts: {16-bit index; 65 characters}.
#pragma pack(push, 1)
struct IndexedText {
    uint16_t index;
    char text[XTAB_TEXT];
};
#pragma pack(pop)
// Without the packing the 16-bit index would round the record up from 67 to 68 bytes.
static_assert(sizeof(IndexedText) == 2 + XTAB_TEXT);

void ReadIndexed(const CrosstabWizardState* s, UINT message, uint16_t index, char (&to)[XTAB_TEXT]) {
    IndexedText record = {};
    record.index = index;
    SendBlock(s, message, &record);
    // The terminator is forced before SetText reads the record as a string, and SetText then drops
    // whatever follows the end of the text, so that blocks stay comparable.
    record.text[XTAB_TEXT - 1] = '\0';
    SetText(to, record.text);
}

LRESULT WriteIndexed(const CrosstabWizardState* s, UINT message, uint16_t index, const char* text) {
    IndexedText record = {};
    record.index = index;
    lstrcpynA(record.text, text, XTAB_TEXT);
    return SendBlock(s, message, &record);
}

LRESULT SendValues(const CrosstabWizardState* s, UINT message, uint32_t first, uint32_t second) {
    GreObjectValues values{s->crosstab, first, second};
    return Send(s, message, 0, reinterpret_cast<LPARAM>(&values));
}

// Reads a 16-bit value of the crosstab; wParam picks the level or position for the messages that
// have one, and the upper half of the answer is dropped.
uint16_t Word(const CrosstabWizardState* s, UINT message, WPARAM wParam = 0) {
    return LOWORD(Send(s, message, wParam, static_cast<LPARAM>(s->crosstab)));
}

void ReadText(const CrosstabWizardState* s, UINT message, char (&to)[XTAB_TEXT]) {
    char buffer[XTAB_TEXT + 1] = {};
    SendBlock(s, message, buffer);
    SetText(to, buffer);
}

void ReadAxis(CrosstabWizardState* s, bool rows) {
    uint32_t formulas[XTAB_LEVELS] = {};
    SendBlock(s, rows ? WM_GRE_CROSSTAB_GET_ROW_FORMULAS : WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS, formulas);
    CrosstabLevel* levels = rows ? s->rows : s->columns;
    for (int i = 0; i < XTAB_LEVELS; ++i) {
        levels[i].formula = formulas[i];
        levels[i].options = Word(s, rows ? WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS : WM_GRE_CROSSTAB_GET_COLUMN_LEVEL_FLAGS,
                                 static_cast<WPARAM>(i));
        // The heading messages carry the level's format picture here, number 1 for rows and number
        // 0 for columns. CrosstabApply writes through the same pairing.
        ReadIndexed(s, rows ? WM_GRE_CROSSTAB_GET_HEADING_1 : WM_GRE_CROSSTAB_GET_HEADING_0, static_cast<uint16_t>(i),
                    levels[i].format);
    }
}

// The texts are copied out in list order, which is the order of the levels. A list that does not
// exist gives no entries, so CrosstabApply sees it as empty.
std::vector<std::string> Entries(HWND list) {
    std::vector<std::string> out;
    const auto n = list ? SendMessageA(list, LB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < n; ++i) {
        const auto length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0) continue;
        std::vector<char> text(static_cast<size_t>(length) + 1);
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        out.emplace_back(text.data());
    }
    return out;
}

void Add(HWND list, const std::string& text) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int GeeTypeOf(uint16_t inputType) {
    switch (inputType) {
    case GRE_TYPE_NUMBER: return GEE_TYPE_NUMBER;
    case GRE_TYPE_DATE: return GEE_TYPE_DATETIME;
    case GRE_TYPE_STRING: return GEE_TYPE_STRING;
    default: return -1;
    }
}

}  // namespace

namespace {

// The formula of a list text, the crosstab's own when one of them shows that text (two
// formulas may show the same text: the one already in use is kept).
uint32_t FormulaOf(const CrosstabWizardState* s, const std::string& display, const uint32_t* own, int count) {
    // If formulas 5 and 9 show the same text and the axis uses 9, a plain search might answer 5
    // and the axis would seem changed. Searching the crosstab's own formulas first keeps 9.
    for (int i = 0; i < count; ++i)
        if (own[i] && GetExpressionDisplayText(s->context, ExpressionOf(own[i])) == display) return own[i];
    return CategoryFormula(s, display);
}

}  // namespace

// "Region" with options 3 and no format becomes "Region", tab, "3", tab. The second tab is written
// even when no format follows.
std::string CategoryEntry(const std::string& display, uint16_t options, const std::string& format) {
    return display + '\t' + std::to_string(options) + '\t' + format;
}

// "Region", tab, "4", tab, "0.00" gives the text Region, option 4 (descending) and the format
// 0.00. The display text ends at the first tab, while tabs after the second stay in the format.
void SplitCategoryEntry(const std::string& entry, std::string* display, uint16_t* options, std::string* format) {
    const size_t tab = entry.find('\t');
    *display = entry.substr(0, tab);
    *options = XTAB_NEW_CATEGORY;
    format->clear();
    // A bare text keeps the defaults set above: heading shown, repeats suppressed, no format.
    if (tab == std::string::npos) return;
    const size_t second = entry.find('\t', tab + 1);
    *options = static_cast<uint16_t>(std::strtoul(entry.substr(tab + 1, second - tab - 1).c_str(), nullptr, 10));
    // With a single tab the option number runs to the end of the entry and the format stays empty.
    if (second != std::string::npos) *format = entry.substr(second + 1);
}

// The flags are counted because the order cannot tell its own length: its unused entries may be 0,
// and 0 is a valid statistic.
int ShownStatistics(const CrosstabStats& s) {
    int n = 0;
    for (uint32_t shown : s.shown) n += shown ? 1 : 0;
    return n;
}

bool AddStatistic(CrosstabStats* s, int stat, const char* label) {
    if (stat < 0 || stat >= XTAB_STATS || s->shown[stat]) return false;
    // The count is taken before the flag is set, so it is the first free place in the order. As
    // this statistic is not shown yet, the count is at most XTAB_STATS - 1 and the index stays in
    // range.
    const int n = ShownStatistics(*s);
    s->shown[stat] = 1;
    s->order[n] = static_cast<uint16_t>(stat);
    SetText(s->label[stat], label);
    return true;
}

bool RemoveStatistic(CrosstabStats* s, int position) {
    const int n = ShownStatistics(*s);
    if (position < 0 || position >= n) return false;
    const int stat = s->order[position];
    s->shown[stat] = 0;
    SetText(s->label[stat], "");
    SetText(s->format[stat], "");
    // Removing position 1 from the order 10, 3, 7 leaves 10, 7. The last place is zeroed because a
    // full order would otherwise end with the same statistic twice.
    for (int i = position; i + 1 < XTAB_STATS; ++i) s->order[i] = s->order[i + 1];
    s->order[XTAB_STATS - 1] = 0;
    return true;
}

bool SwapStatistics(CrosstabStats* s, int position) {
    if (position < 0 || position + 1 >= ShownStatistics(*s)) return false;
    // Only the order changes; flags, labels and formats are indexed by statistic and not by
    // position, so they follow by themselves.
    std::swap(s->order[position], s->order[position + 1]);
    return true;
}

// Going back is free from page 1 on, while going forward depends on what the current page
// collects: rows, columns, cell value, then statistics. With one row and no column, page 0 allows
// Next but not Last. Page 4 goes forward without a condition, and on page 5 the starting values
// already turn Next and Last off.
CrosstabNavigation WizardNavigation(int page, const CrosstabCounts& c) {
    const bool stats = c.statistics > 0;
    CrosstabNavigation n = {page > 0, page > 0, page < XTAB_PAGES - 1, page < XTAB_PAGES - 1};
    switch (page) {
    case 0:
        n.next = c.rows > 0;
        n.last = c.rows > 0 && c.columns > 0 && c.cells > 0 && stats;
        break;
    case 1:
        n.next = c.columns > 0;
        n.last = c.rows > 0 && c.columns > 0 && c.cells > 0 && stats;
        break;
    case 2:
        n.next = c.cells > 0;
        n.last = c.cells > 0 && stats;
        break;
    case 3: n.next = n.last = stats; break;
    default: break;
    }
    return n;
}

bool CrosstabWizardLoad(CrosstabWizardState* s) {
    GrePageInfo page = {};
    GreObjectBlock ob = {};
    ob.pointer = &page;
    // The expression context is needed for every formula text later on, so a report without one
    // cannot be edited.
    if (!Send(s, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&ob)) || !page.expressions) return false;
    s->context = reinterpret_cast<HEC>(static_cast<uintptr_t>(page.expressions));
    CrosstabStats& st = s->stored;
    // A new crosstab starts with the sum alone, labelled with the engine's own title, and with
    // default headings. The remaining stored values are not set here and are copied below as the
    // caller prepared them.
    if (!s->crosstab) {
        st.shown[XTAB_STAT_SUM] = 1;
        st.order[0] = XTAB_STAT_SUM;
        char title[XTAB_TEXT] = {};
        Send(s, WM_GRE_AGGREGATE_GET_TITLE, XTAB_STAT_SUM, reinterpret_cast<LPARAM>(title));
        SetText(st.label[XTAB_STAT_SUM], title);
        st.defaultHeadings = 1;
    } else {
        ReadText(s, WM_GRE_CROSSTAB_GET_NAME, s->storedName);
        s->storedLevel = Word(s, WM_GRE_CROSSTAB_GET_BREAK_LEVEL);
        for (uint16_t i = 0; i < XTAB_STATS; ++i) {
            // Flags are reduced to 1 or 0, so that the byte comparison in CrosstabApply does not
            // take two forms of true for a change.
            st.shown[i] = Send(s, WM_GRE_CROSSTAB_GET_STAT_SHOWN, i, static_cast<LPARAM>(s->crosstab)) ? 1 : 0;
            // This message carries the statistic's format picture, despite its name; CrosstabApply
            // writes it back with the matching set message.
            ReadIndexed(s, WM_GRE_CROSSTAB_GET_FORMULA, i, st.format[i]);
            ReadIndexed(s, WM_GRE_CROSSTAB_GET_STAT_LABEL, i, st.label[i]);
        }
        // The flags must be read before this, because their count says how many places of the
        // order are in use.
        const int shown = ShownStatistics(st);
        for (int i = 0; i < shown; ++i) st.order[i] = Word(s, WM_GRE_CROSSTAB_GET_STAT_ORDER, static_cast<WPARAM>(i));
        // The engine keeps the default-headings flag under +296 (named for the cell).
        st.defaultHeadings = Send(s, WM_GRE_CROSSTAB_GET_CELL_FORMULA, 0, static_cast<LPARAM>(s->crosstab)) ? 1 : 0;
        s->storedTotals = Word(s, WM_GRE_CROSSTAB_GET_TOTAL_FLAGS);
        ReadText(s, WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL, s->storedRowHeading);
        ReadText(s, WM_GRE_CROSSTAB_GET_COLUMN_TOTAL_LABEL, s->storedColumnHeading);
        // The cell value is the first series' formula (+243).
        s->cell = static_cast<uint32_t>(Send(s, WM_GRE_CROSSTAB_GET_SERIES_OPTION, 0, static_cast<LPARAM>(s->crosstab)));
        ReadAxis(s, true);
        ReadAxis(s, false);
    }
    std::memcpy(s->name, s->storedName, sizeof s->name);
    s->level = s->storedLevel;
    // The pages edit the copy, and the stored block stays as read for the comparison in
    // CrosstabApply.
    s->working = s->stored;
    s->totals = s->storedTotals;
    std::memcpy(s->rowHeading, s->storedRowHeading, sizeof s->rowHeading);
    std::memcpy(s->columnHeading, s->storedColumnHeading, sizeof s->columnHeading);
    return true;
}

void FillCarrierList(CrosstabWizardState* s, int which) {
    HWND list = s->lists[which];
    if (!list) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (which == 0) {
        // The cell entry is the bare formula text without options or format, so CrosstabApply
        // looks it up without splitting it.
        if (s->cell) Add(list, GetExpressionDisplayText(s->context, ExpressionOf(s->cell)));
        return;
    }
    for (const CrosstabLevel& level : which == 1 ? s->rows : s->columns) {
        // Levels are filled from the front, so the first one without a formula ends the axis.
        if (!level.formula) break;
        Add(list, CategoryEntry(GetExpressionDisplayText(s->context, ExpressionOf(level.formula)), level.options,
                                level.format));
    }
}

uint32_t CategoryFormula(const CrosstabWizardState* s, const std::string& display) {
    if (display.empty()) return 0;
    // Two formulas showing the same text: the first one is taken.
    if (HEXP found = FindExpressionByDisplayText(s->context, display.c_str())) return HandleOf(found);
    // A text that no formula shows is parsed into one. The error details are dropped, and callers
    // learn of a failure only by a handle of 0.
    GEEERROR error = {};
    LONG info = 0;
    return HandleOf(GEEParseString(s->context, display.c_str(), "", &error, &info));
}

// Looks the text up without parsing it, so asking for a type creates no formula. An input counts
// only when its name matches exactly.
int CategoryType(const CrosstabWizardState* s, const std::string& display) {
    if (HEXP found = FindExpressionByDisplayText(s->context, display.c_str()))
        return GEEGetExpressionDataType(s->context, found);
    for (const CrosstabInput& input : ReportInputs(s))
        if (input.name == display) return input.type;
    return -1;
}

std::vector<CrosstabInput> ReportInputs(const CrosstabWizardState* s) {
    std::vector<CrosstabInput> out;
    GrePageInfo page = {};
    GreObjectBlock ob = {};
    ob.pointer = &page;
    if (!Send(s, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&ob))) return out;
    // The inputs form a chain through their next handles. The report's count bounds the walk, so
    // it ends even if the chain does not, and a failed read ends it with the inputs found so far.
    for (uint32_t input = page.firstInput; input && out.size() < page.inputCount;) {
        GreInputInfo info = {};
        GreObjectBlock in = {};
        in.object = input;
        in.pointer = &info;
        if (!Send(s, WM_GRE_INPUT_GET_INFO, 0, reinterpret_cast<LPARAM>(&in))) break;
        info.name[sizeof info.name - 1] = '\0';
        out.push_back({info.name, GeeTypeOf(info.type)});
        input = info.next;
    }
    return out;
}

bool PictureSuitsType(int type, const char* picture) {
    if (!picture || !picture[0]) return true;
    // A heading of texts takes no picture; numbers and dates the field messages' check.
    return (type == GEE_TYPE_NUMBER || type == GEE_TYPE_DATETIME) && GrePictureHolds(type, picture);
}

int CrosstabApply(CrosstabWizardState* s) {
    bool sent = false;
    const bool created = s->crosstab == 0;
    if (created) {
        s->crosstab = static_cast<uint32_t>(Send(s, WM_GRE_CROSSTAB_CREATE, 1, reinterpret_cast<LPARAM>(s->name)));
        // Creation and renaming come first because the engine can refuse the name; leaving here
        // means that no other setting has been sent.
        if (!s->crosstab) return -1;
        sent = true;
    } else if (std::strcmp(s->name, s->storedName) != 0) {
        if (!SendBlock(s, WM_GRE_CROSSTAB_SET_NAME, s->name)) return -1;
        sent = true;
    }
    const CrosstabStats& w = s->working;
    // The block is compared and sent as a whole, so one changed label sends all statistics again.
    // A new crosstab needs the first condition: if the default sum is left untouched, the two
    // blocks are equal and nothing would be sent.
    if (created || std::memcmp(&w, &s->stored, sizeof w) != 0) {
        // +295 is the engine's default-headings flag (named for the cell).
        Send(s, WM_GRE_CROSSTAB_SET_CELL_FORMULA, w.defaultHeadings, static_cast<LPARAM>(s->crosstab));
        for (uint16_t i = 0; i < XTAB_STATS; ++i) {
            SendValues(s, WM_GRE_CROSSTAB_SET_STAT_SHOWN, i, w.shown[i]);
            WriteIndexed(s, WM_GRE_CROSSTAB_SET_FORMULA, i, w.format[i]);
            WriteIndexed(s, WM_GRE_CROSSTAB_SET_STAT_LABEL, i, w.label[i]);
            // The engine takes the position at 4 and the statistic at 8.
            SendValues(s, WM_GRE_CROSSTAB_SET_STAT_ORDER, i, w.order[i]);
        }
        sent = true;
    }
    if (s->level != s->storedLevel) {
        Send(s, WM_GRE_CROSSTAB_SET_BREAK_LEVEL, s->level, static_cast<LPARAM>(s->crosstab));
        sent = true;
    }
    if (s->totals != s->storedTotals) {
        Send(s, WM_GRE_CROSSTAB_SET_TOTAL_FLAGS, s->totals, static_cast<LPARAM>(s->crosstab));
        sent = true;
    }
    if (std::strcmp(s->rowHeading, s->storedRowHeading) != 0) {
        SendBlock(s, WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL, s->rowHeading);
        sent = true;
    }
    if (std::strcmp(s->columnHeading, s->storedColumnHeading) != 0) {
        SendBlock(s, WM_GRE_CROSSTAB_SET_COLUMN_TOTAL_LABEL, s->columnHeading);
        sent = true;
    }
    const std::vector<std::string> cells = Entries(s->lists[0]);
    // Any other number of entries leaves the cell value as it is, and so does a text that gives no
    // formula.
    if (cells.size() == 1) {
        const uint32_t cell = FormulaOf(s, cells.front(), &s->cell, 1);
        if (cell && cell != s->cell) {
            GreObjectBlock ob = {};
            ob.object = s->crosstab;
            ob.value = cell;
            // The cell value is the first series' formula (+242).
            Send(s, WM_GRE_CROSSTAB_SET_SERIES_OPTION, 0, reinterpret_cast<LPARAM>(&ob));
            sent = true;
        }
    }
    for (int axis = 1; axis <= 2; ++axis) {
        const bool rows = axis == 1;
        CrosstabLevel* stored = rows ? s->rows : s->columns;
        uint32_t storedFormulas[XTAB_LEVELS] = {};
        // The formulas are gathered into a plain array so that FormulaOf can prefer those the axis
        // already uses.
        for (int i = 0; i < XTAB_LEVELS; ++i) storedFormulas[i] = stored[i].formula;
        const std::vector<std::string> entries = Entries(s->lists[axis]);
        uint32_t formulas[XTAB_LEVELS] = {};
        uint16_t options[XTAB_LEVELS] = {};
        std::string formats[XTAB_LEVELS];
        int n = 0;
        for (const std::string& entry : entries) {
            // The limit is checked before the split, which writes into place n of the options and
            // formats.
            if (n == XTAB_LEVELS) break;
            std::string display;
            SplitCategoryEntry(entry, &display, &options[n], &formats[n]);
            // A text that is no formula any more (its formula was destroyed) is left out.
            if ((formulas[n] = FormulaOf(s, display, storedFormulas, XTAB_LEVELS)) != 0) ++n;
        }
        bool differs = false;
        // All places are compared, unused ones as 0, so a removed last level is noticed: stored 5,
        // 9 against 5, 0 differs in the second place.
        for (int i = 0; i < XTAB_LEVELS; ++i) differs = differs || formulas[i] != stored[i].formula;
        if (differs) {
            SendBlock(s, rows ? WM_GRE_CROSSTAB_SET_ROW_FORMULAS : WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, formulas);
            sent = true;
        }
        // Formats and options belong to the position, not to the formula, and are compared after
        // the formulas are set. When two levels swap places, each position is sent the values that
        // now differ there. Places from n on are left alone.
        for (int i = 0; i < n; ++i) {
            if (formats[i] != stored[i].format) {
                WriteIndexed(s, rows ? WM_GRE_CROSSTAB_SET_HEADING_1 : WM_GRE_CROSSTAB_SET_HEADING_0,
                             static_cast<uint16_t>(i), formats[i].c_str());
                sent = true;
            }
            if (options[i] != stored[i].options) {
                SendValues(s, rows ? WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS : WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS,
                           static_cast<uint32_t>(i), options[i]);
                sent = true;
            }
        }
    }
    // The answer says that something was sent; the results of the set messages after the name are
    // not looked at.
    return sent ? 1 : 0;
}
