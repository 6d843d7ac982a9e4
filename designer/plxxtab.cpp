// The Quick Crosstabs wizard: six pages run one after another by the tools library's
// wizard runner (rows, columns, cell value, statistics, summaries, name and restart),
// each a modal dialog over the wizard record. The chosen categories travel between
// pages in three hidden list boxes of the owner.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gredlg.h"
#include "gredlgnames.h"
#include "itemwnd.h"
#include "plxexpr.h"
#include "plxinst.h"
#include "plxxtab.h"
#include "wendrix.h"

namespace {

// Some identifiers serve several pages: the selected list and the Add, Remove, Up and Down buttons
// occur on the category pages and on the statistics page, and the page number decides which
// handler gets them. IDC_FIRST to IDC_LAST and IDC_ASCENDING to IDC_NO_SORT must stay consecutive,
// because the code tests the first group as a range and passes the second to CheckRadioButton as
// one.
enum : int {
    IDC_RESET = 4,
    IDC_SHOW = 1301,
    IDC_FORMAT = 1305,
    IDC_CATEGORIES = 1308,
    IDC_SELECTED = 1309,
    IDC_ADD = 1310,
    IDC_REMOVE = 1311,
    IDC_DOWN = 1312,
    IDC_EDITOR = 1313,
    IDC_UP = 1315,
    IDC_SUPPRESS = 1321,
    IDC_FIRST = 1324,
    IDC_PREVIOUS = 1325,
    IDC_NEXT = 1326,
    IDC_LAST = 1327,
    IDC_ASCENDING = 1328,
    IDC_DESCENDING = 1329,
    IDC_NO_SORT = 1330,
    IDC_STATISTICS = 1401,
    IDC_STAT_FORMAT = 1414,
    IDC_HEADING = 1427,
    IDC_DEFAULT_HEADINGS = 1440,
    IDC_CANVAS = 1441,
    IDC_DESCRIPTION = 1442,
    IDC_COLUMN_SUMMARY = 1302,
    IDC_MATRIX_SUMMARY = 1303,
    IDC_ROW_SUMMARY = 1304,
    IDC_RESTART = 1306,
    IDC_NAME = 1307,
    IDC_COLUMN_HEADING = 1322,
    IDC_ROW_HEADING = 1323,
};
enum : UINT {
    IDS_BAD_NAME = 1044,
    IDS_BAD_NUMBER_PICTURE = 1053,
    IDS_BAD_DATE_PICTURE = 1055,
    IDS_PAGE_DESCRIPTION = 1056,  // and one per page after it
};
// The values index the help topics, the pictures, the description strings and the dialog
// templates, so the order here must match those. The three category pages must come first, since
// PageProc takes every page up to PAGE_CELL for one.
enum : int { PAGE_ROWS, PAGE_COLUMNS, PAGE_CELL, PAGE_STATISTICS, PAGE_SUMMARY, PAGE_FINAL };
constexpr DWORD kHelpTopics[XTAB_PAGES] = {838, 840, 842, 844, 846, 848};
constexpr const char* kPictures[XTAB_PAGES] = {"xtab1", "xtab2", "xtab3", "xtab4", "xtab5", "xtab"};
// One less than the buffers, so that a text typed to the limit still leaves room for the
// terminator.
constexpr int kTextLimit = XTAB_TEXT - 1;

// Null until InitPage has stored the wizard record in the dialog, so messages that arrive before
// WM_INITDIALOG find no state.
ToolsWizard* WizardOf(HWND dialog) { return reinterpret_cast<ToolsWizard*>(GetWindowLongPtrA(dialog, DWLP_USER)); }
CrosstabWizardState* StateOf(HWND dialog) {
    ToolsWizard* w = WizardOf(dialog);
    return w ? static_cast<CrosstabWizardState*>(w->state) : nullptr;
}

// The hidden list of a category page.
HWND CarrierOf(const CrosstabWizardState* s, int page) {
    // The lists are numbered 0 for the cell value, 1 for rows and 2 for columns, which is not the
    // order of the pages. CountsOf, ResetPage and RunCrosstabWizard rely on the same numbering.
    return s->lists[page == PAGE_ROWS ? 1 : page == PAGE_COLUMNS ? 2 : 0];
}

std::string ItemText(HWND list, LRESULT index, bool combo = false) {
    const auto length = SendMessageA(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // The control answers a bad index, such as -1 for no selection, with a negative length. The
    // caller then gets an empty string.
    if (length < 0) return {};
    std::vector<char> text(static_cast<size_t>(length) + 1);
    SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// Returns copies, so a caller may clear or refill the same list while it holds the result.
std::vector<std::string> ListEntries(HWND list) {
    std::vector<std::string> out;
    const auto n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) out.push_back(ItemText(list, i));
    return out;
}

void SetEntries(HWND list, const std::vector<std::string>& entries) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& e : entries) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
}

int Count(HWND list) { return list ? static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) : 0; }
// Gives -1 when nothing is selected, which callers test as a negative index.
int Current(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0)); }
// An index of -1 clears the selection. Setting it from code raises no LBN_SELCHANGE, so callers
// must refresh the dependent controls themselves.
void Select(HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string DialogText(HWND dialog, int id) {
    char text[XTAB_TEXT] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Message(const CrosstabWizardState* s, HWND dialog, UINT id) {
    ToolsMessageBox(s->inst->module, dialog, id, IDS_DSN_CAPTION, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

std::string Title(const CrosstabWizardState* s, int stat) {
    char title[XTAB_TEXT] = {};
    SendMessageA(s->engine, WM_GRE_AGGREGATE_GET_TITLE, static_cast<WPARAM>(stat), reinterpret_cast<LPARAM>(title));
    // Terminates the buffer whatever the engine wrote, so the conversion to a string cannot run
    // past its end.
    title[XTAB_TEXT - 1] = '\0';
    return title;
}

void SetText(char (&to)[XTAB_TEXT], const std::string& text) {
    // Clears the whole buffer first, so nothing of a longer earlier text stays behind the new
    // terminator. The copy then cuts the text at XTAB_TEXT - 1 characters.
    std::memset(to, 0, sizeof to);
    lstrcpynA(to, text.c_str(), XTAB_TEXT);
}

// ----------------------------------------------------------------------------------
// Navigation

CrosstabCounts CountsOf(const CrosstabWizardState* s) {
    // Rows, columns and cell value are counted in the hidden lists, not in the page's own
    // controls, so the counts are right on whichever page is open. That needs each change on a
    // category page to be copied to its hidden list before the navigation is updated.
    return {Count(s->lists[1]), Count(s->lists[2]), Count(s->lists[0]), ShownStatistics(s->working)};
}

void UpdateNavigation(HWND dialog, const CrosstabWizardState* s) {
    const CrosstabNavigation n = WizardNavigation(s->page, CountsOf(s));
    GreDlgEnable(dialog, IDC_FIRST, n.first);
    GreDlgEnable(dialog, IDC_PREVIOUS, n.previous);
    GreDlgEnable(dialog, IDC_NEXT, n.next);
    GreDlgEnable(dialog, IDC_LAST, n.last);
}

// ----------------------------------------------------------------------------------
// Category pages (rows, columns, cell value)

bool HasOptions(int page) { return page == PAGE_ROWS || page == PAGE_COLUMNS; }

void FillCategories(HWND dialog, const CrosstabWizardState* s, int page) {
    HWND list = GetDlgItem(dialog, IDC_CATEGORIES);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    auto add = [&](const std::string& text, int type) {
        // The cell value is what the statistics are computed on, so its page offers numbers alone.
        if (text.empty() || (page == PAGE_CELL && type != GEE_TYPE_NUMBER)) return;
        // The exact search ignores case, so two names that differ just in case appear once, in the
        // spelling added first. Formulas are added before the report's inputs and therefore win
        // over an input of the same name.
        if (SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) >= 0)
            return;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    };
    const LONG count = s->context ? GEEGetExpressionCount(s->context) : 0;
    for (LONG i = 0; i < count; ++i) {
        HEXP e = GEEHEXPFromOrdinal(s->context, i);
        // Simple formulas with generated names are the inputs and values themselves.
        if (e && IsFormulaExpression(s->context, e))
            add(GetExpressionDisplayText(s->context, e), GEEGetExpressionDataType(s->context, e));
    }
    for (const CrosstabInput& input : ReportInputs(s)) add(input.name, input.type);
}

void CategoryButtons(HWND dialog, const CrosstabWizardState* s, int page) {
    HWND selected = GetDlgItem(dialog, IDC_SELECTED);
    const int n = Count(selected);
    const int at = Current(dialog, IDC_SELECTED);
    const bool chosen = Current(dialog, IDC_CATEGORIES) >= 0;
    // The cell page has room for one entry, the other two for XTAB_LEVELS. AddCategory repeats the
    // test, because a double click in the list gets there without the button.
    GreDlgEnable(dialog, IDC_ADD, chosen && (page == PAGE_CELL ? n == 0 : n < XTAB_LEVELS));
    GreDlgEnable(dialog, IDC_EDITOR, true);
    GreDlgEnable(dialog, IDC_REMOVE, at >= 0);
    GreDlgEnable(dialog, IDC_UP, at > 0);
    // With three entries and the last selected, 2 + 1 < 3 is false, so Down is off while Up stays
    // on.
    GreDlgEnable(dialog, IDC_DOWN, at >= 0 && at + 1 < n);
    UpdateNavigation(dialog, s);
}

// The options of the selected entry into the controls.
void ShowCategoryOptions(HWND dialog, const CrosstabWizardState* s, int page) {
    if (!HasOptions(page)) return;
    const int at = Current(dialog, IDC_SELECTED);
    const int controls[] = {IDC_SHOW, IDC_SUPPRESS, IDC_FORMAT, IDC_ASCENDING, IDC_DESCENDING, IDC_NO_SORT};
    HWND combo = GetDlgItem(dialog, IDC_FORMAT);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (at < 0) {
        for (int id : controls) {
            // The format is a combo box and has no check state; its text is cleared after the
            // loop.
            if (id != IDC_FORMAT) CheckDlgButton(dialog, id, BST_UNCHECKED);
            GreDlgEnable(dialog, id, false);
        }
        SetWindowTextA(combo, "");
        return;
    }
    std::string display, format;
    uint16_t options = 0;
    SplitCategoryEntry(ItemText(GetDlgItem(dialog, IDC_SELECTED), at), &display, &options, &format);
    for (int id : controls) GreDlgEnable(dialog, id, true);
    CheckDlgButton(dialog, IDC_SHOW, (options & XTAB_SHOW_HEADING) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SUPPRESS, (options & XTAB_SUPPRESS_REPEATING) ? BST_CHECKED : BST_UNCHECKED);
    // Has to follow the loop that enables every control, which would otherwise switch this one
    // back on. Repeated headings can be suppressed just where headings are shown.
    GreDlgEnable(dialog, IDC_SUPPRESS, (options & XTAB_SHOW_HEADING) != 0);
    // Ascending has no bit of its own: it is the case where neither of the other two is set. If
    // both were set, no sorting would win.
    const int sort = (options & XTAB_NO_SORT) ? IDC_NO_SORT : (options & XTAB_DESCENDING) ? IDC_DESCENDING : IDC_ASCENDING;
    CheckRadioButton(dialog, IDC_ASCENDING, IDC_NO_SORT, sort);
    const int type = CategoryType(s, display);
    // Text categories take no picture, so the combo stays empty and disabled.
    if (type == GEE_TYPE_STRING) {
        SetWindowTextA(combo, "");
        GreDlgEnable(dialog, IDC_FORMAT, false);
        return;
    }
    SendMessageA(s->engine, WM_GRE_FILL_FORMAT_COMBO, reinterpret_cast<WPARAM>(combo), type);
    // The stored picture is set as text, not picked by index, because it may be one the user typed
    // and the engine's list lacks. It comes after the fill so that the fill cannot disturb it.
    SetWindowTextA(combo, format.c_str());
}

// The controls' options into the selected entry; false (with the message shown and the
// focus in the format) when the format does not suit the category.
bool StoreCategoryOptions(HWND dialog, CrosstabWizardState* s, int page) {
    if (!HasOptions(page)) return true;
    const int at = Current(dialog, IDC_SELECTED);
    if (at < 0) return true;
    HWND selected = GetDlgItem(dialog, IDC_SELECTED);
    std::string display, format;
    uint16_t old = 0;
    // Just the display text is carried over from the old entry. The options and the format are
    // built anew from the controls below.
    SplitCategoryEntry(ItemText(selected, at), &display, &old, &format);
    const bool show = GreDlgChecked(dialog, IDC_SHOW);
    uint16_t options = show ? XTAB_SHOW_HEADING : 0;
    // An entry that hides its heading is stored without the suppress bit, even if the box was
    // still checked, and the box is then cleared to match.
    if (show && GreDlgChecked(dialog, IDC_SUPPRESS)) options |= XTAB_SUPPRESS_REPEATING;
    if (GreDlgChecked(dialog, IDC_DESCENDING)) options |= XTAB_DESCENDING;
    if (GreDlgChecked(dialog, IDC_NO_SORT)) options |= XTAB_NO_SORT;
    if (!show) CheckDlgButton(dialog, IDC_SUPPRESS, BST_UNCHECKED);
    GreDlgEnable(dialog, IDC_SUPPRESS, show);
    const int type = CategoryType(s, display);
    format = type == GEE_TYPE_STRING ? std::string() : DialogText(dialog, IDC_FORMAT);
    // Tested before the entry is touched, so a refused picture leaves both the visible and the
    // hidden list as they were.
    if (!PictureSuitsType(type, format.c_str())) {
        Message(s, dialog, type == GEE_TYPE_DATETIME ? IDS_BAD_DATE_PICTURE : IDS_BAD_NUMBER_PICTURE);
        GreDlgFocus(dialog, IDC_FORMAT);
        return false;
    }
    const std::string entry = CategoryEntry(display, options, format);
    // A list box has no message to replace an item, so a changed entry is deleted and inserted at
    // the same index. Deleting drops the selection, hence the new Select. An unchanged entry is
    // left alone.
    if (entry != ItemText(selected, at)) {
        SendMessageA(selected, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
        SendMessageA(selected, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(entry.c_str()));
        Select(dialog, IDC_SELECTED, at);
        // The hidden list is what the other pages read, so it is refreshed whenever an entry
        // changes.
        SetEntries(CarrierOf(s, page), ListEntries(selected));
    }
    return true;
}

// The common end of adding, removing and moving. The selection is set first, because the options
// and the buttons are both worked out from it; the hidden list is copied before CategoryButtons,
// whose navigation update counts it.
void CategoriesChanged(HWND dialog, CrosstabWizardState* s, int page, int select) {
    HWND selected = GetDlgItem(dialog, IDC_SELECTED);
    Select(dialog, IDC_SELECTED, select);
    SetEntries(CarrierOf(s, page), ListEntries(selected));
    ShowCategoryOptions(dialog, s, page);
    CategoryButtons(dialog, s, page);
}

void LoadCategoryPage(HWND dialog, CrosstabWizardState* s, int page) {
    // Refilling clears the selection on the left, so Add starts disabled until a category is
    // chosen.
    FillCategories(dialog, s, page);
    // The reverse of the copy in CategoriesChanged: on entry to the page the hidden list is the
    // source and the visible one is rebuilt from it.
    SetEntries(GetDlgItem(dialog, IDC_SELECTED), ListEntries(CarrierOf(s, page)));
    Select(dialog, IDC_SELECTED, Count(GetDlgItem(dialog, IDC_SELECTED)) > 0 ? 0 : -1);
    ShowCategoryOptions(dialog, s, page);
    CategoryButtons(dialog, s, page);
}

void AddCategory(HWND dialog, CrosstabWizardState* s, int page) {
    const int chosen = Current(dialog, IDC_CATEGORIES);
    HWND selected = GetDlgItem(dialog, IDC_SELECTED);
    const int n = Count(selected);
    if (chosen < 0 || n >= (page == PAGE_CELL ? 1 : XTAB_LEVELS)) return;
    // The new entry becomes the selected one and its options replace those in the controls, so the
    // pending ones are stored first. A bad picture stops the addition.
    if (!StoreCategoryOptions(dialog, s, page)) return;
    const std::string text = ItemText(GetDlgItem(dialog, IDC_CATEGORIES), chosen);
    // A cell value is kept as bare text. Row and column entries also carry options and a format,
    // here the defaults for a new category and no picture.
    const std::string entry = page == PAGE_CELL ? text : CategoryEntry(text, XTAB_NEW_CATEGORY, "");
    SendMessageA(selected, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    // The count taken before the addition is the index of the appended entry: with two entries
    // present, the new one is at 2.
    CategoriesChanged(dialog, s, page, n);
}

void RemoveCategory(HWND dialog, CrosstabWizardState* s, int page) {
    const int at = Current(dialog, IDC_SELECTED);
    if (at < 0) return;
    HWND selected = GetDlgItem(dialog, IDC_SELECTED);
    SendMessageA(selected, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    const int n = Count(selected);
    // The selection stays at the same index, or moves to the new last entry. Removing index 2 of
    // three leaves n = 2 and selects 1; removing index 0 keeps 0; removing the sole entry gives
    // -1.
    CategoriesChanged(dialog, s, page, n == 0 ? -1 : at < n ? at : n - 1);
}

void MoveCategory(HWND dialog, CrosstabWizardState* s, int page, int by) {
    const int at = Current(dialog, IDC_SELECTED);
    HWND selected = GetDlgItem(dialog, IDC_SELECTED);
    const int to = at + by;
    // Storing comes last in the condition, so a move that cannot happen neither rewrites the entry
    // nor shows a message.
    if (at < 0 || to < 0 || to >= Count(selected) || !StoreCategoryOptions(dialog, s, page)) return;
    // Read after the store, which may just have rewritten this entry; an earlier copy would bring
    // the old options back.
    const std::string entry = ItemText(selected, at);
    SendMessageA(selected, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    // The target index holds after the deletion too. Moving entry 1 of three down gives to = 2;
    // two entries are left, and inserting at 2 puts it at the end.
    SendMessageA(selected, LB_INSERTSTRING, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(entry.c_str()));
    CategoriesChanged(dialog, s, page, to);
}

// The formula builder on the category chosen on the left; an unnamed formula that the
// report already uses is built on a copy, dropped when the builder is cancelled.
void EditCategory(HWND dialog, CrosstabWizardState* s, int page) {
    const int chosen = Current(dialog, IDC_CATEGORIES);
    const std::string text = chosen >= 0 ? ItemText(GetDlgItem(dialog, IDC_CATEGORIES), chosen) : std::string();
    // The list holds display texts without handles, so the expression is looked up again by its
    // text. With nothing chosen the base stays null and the builder is started without one.
    HEXP base = text.empty() ? nullptr : FindExpressionByDisplayText(s->context, text.c_str());
    HEXP copy = nullptr;
    if (base && GEEIsExpNameGenerated(s->context, base)) {
        GreObjectBlock ob = {};
        ob.value = reinterpret_cast<uintptr_t>(base);
        if (SendMessageA(s->engine, WM_GRE_IS_NAME_USED, 0, reinterpret_cast<LPARAM>(&ob)))
            base = copy = ReparseExpression(s->context, base, dialog);
    }
    const auto built = static_cast<uint32_t>(SendMessageA(s->engine, WM_GRE_BUILD_EXPRESSION,
                                                          reinterpret_cast<WPARAM>(dialog),
                                                          static_cast<LPARAM>(reinterpret_cast<uintptr_t>(base))));
    // The engine answers with a 32-bit handle, so the copy is cut to the same width for the
    // comparison. Zero, or another expression than the copy, means the copy was not taken and is
    // destroyed here.
    if (copy && built != static_cast<uint32_t>(reinterpret_cast<uintptr_t>(copy))) GEEDestroyEXP(s->context, copy);
    // The builder may have added a formula, so the list is read again. This follows the
    // destruction above so that a dropped copy is not listed.
    FillCategories(dialog, s, page);
    if (built) {
        const std::string shown = GetExpressionDisplayText(s->context, ExpressionOf(built));
        SendDlgItemMessageA(dialog, IDC_CATEGORIES, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(shown.c_str()));
    }
    // Needed even after a cancel, because the refill has cleared the selection that Add depends
    // on.
    CategoryButtons(dialog, s, page);
}

bool CategoryCommand(HWND dialog, CrosstabWizardState* s, int page, int id, int code) {
    switch (id) {
    case IDC_CATEGORIES:
        if (code == LBN_DBLCLK) AddCategory(dialog, s, page);
        else if (code == LBN_SELCHANGE) CategoryButtons(dialog, s, page);
        return true;
    case IDC_SELECTED:
        if (code == LBN_DBLCLK) {
            RemoveCategory(dialog, s, page);
        } else if (code == LBN_SELCHANGE) {
            ShowCategoryOptions(dialog, s, page);
            CategoryButtons(dialog, s, page);
        }
        return true;
    case IDC_ADD: AddCategory(dialog, s, page); return true;
    case IDC_REMOVE: RemoveCategory(dialog, s, page); return true;
    case IDC_UP: MoveCategory(dialog, s, page, -1); return true;
    case IDC_DOWN: MoveCategory(dialog, s, page, 1); return true;
    case IDC_EDITOR: EditCategory(dialog, s, page); return true;
    case IDC_SHOW:
    case IDC_SUPPRESS:
    case IDC_ASCENDING:
    case IDC_DESCENDING:
    case IDC_NO_SORT:
        // The result can be ignored: on a bad picture the message has been shown and the focus is
        // already in the format.
        if (code == BN_CLICKED) StoreCategoryOptions(dialog, s, page);
        return true;
    case IDC_FORMAT:
        if (code == CBN_SELCHANGE) {
            // The chosen picture becomes the combo's text after this notice.
            const auto at = SendDlgItemMessageA(dialog, IDC_FORMAT, CB_GETCURSEL, 0, 0);
            if (at >= 0) SetDlgItemTextA(dialog, IDC_FORMAT, ItemText(GetDlgItem(dialog, IDC_FORMAT), at, true).c_str());
            // StoreCategoryOptions reads the combo's text, so it must come after the text has been
            // set above; otherwise it would store the previous picture.
            StoreCategoryOptions(dialog, s, page);
        } else if (code == CBN_KILLFOCUS && !s->busy) {
            // Checked when the focus goes to another control of the page. Not towards
            // Cancel or Reset; the navigation buttons and OK check it themselves (one
            // message, not two); nor within the combo or out to a message box.
            HWND focus = GetFocus();
            HWND combo = GetDlgItem(dialog, IDC_FORMAT);
            const int to = GetDlgCtrlID(focus);
            if (!focus || focus == combo || IsChild(combo, focus) || !IsChild(dialog, focus) || to == IDCANCEL ||
                to == IDC_RESET || to == IDOK || (to >= IDC_FIRST && to <= IDC_LAST))
                return true;
            // The message box and the return of the focus can raise another CBN_KILLFOCUS while
            // this one is still being handled. The flag makes the nested notice do nothing.
            s->busy = 1;
            StoreCategoryOptions(dialog, s, page);
            s->busy = 0;
        }
        return true;
    default: return false;
    }
}

// ----------------------------------------------------------------------------------
// Statistics page

void FillStatisticFormats(HWND dialog, const CrosstabWizardState* s) {
    HWND combo = GetDlgItem(dialog, IDC_STAT_FORMAT);
    // Clearing the combo could lose what its edit field holds, so the text is saved here and put
    // back at the end.
    const std::string text = DialogText(dialog, IDC_STAT_FORMAT);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    SendMessageA(s->engine, WM_GRE_FILL_FORMAT_COMBO, reinterpret_cast<WPARAM>(combo), GEE_TYPE_NUMBER);
    // Pictures in use that the engine does not offer are added, so they can be picked for other
    // statistics as well. The exact search keeps duplicates out.
    for (const char* format : s->working.format)
        if (format[0] &&
            SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(format)) < 0)
            ToolsComboAddString(combo, format);
    SetWindowTextA(combo, text.c_str());
}

void StatisticButtons(HWND dialog, const CrosstabWizardState* s);

void ShowStatistic(HWND dialog, CrosstabWizardState* s) {
    const int at = Current(dialog, IDC_SELECTED);
    // Records which row the heading and format fields now belong to. StoreStatistic needs it
    // because the list's own selection has already moved on when LBN_SELCHANGE arrives.
    s->statSelection = at;
    const bool any = at >= 0;
    const bool defaults = s->working.defaultHeadings != 0;
    CheckDlgButton(dialog, IDC_DEFAULT_HEADINGS, defaults ? BST_CHECKED : BST_UNCHECKED);
    // With default headings on, the engine's titles are used and the field is for reading alone.
    GreDlgEnable(dialog, IDC_HEADING, any && !defaults);
    GreDlgEnable(dialog, IDC_STAT_FORMAT, any);
    // The order array turns a row of the list into a statistic number; labels and formats are
    // indexed by that number, so they stay with their statistic when rows change places.
    const int stat = any ? s->working.order[at] : -1;
    SetDlgItemTextA(dialog, IDC_HEADING, any ? s->working.label[stat] : "");
    SetDlgItemTextA(dialog, IDC_STAT_FORMAT, any ? s->working.format[stat] : "");
    StatisticButtons(dialog, s);
}

// Choosing on the left changes only what the buttons offer: the heading and format
// being typed for the selected statistic stay.
void StatisticButtons(HWND dialog, const CrosstabWizardState* s) {
    const int at = Current(dialog, IDC_SELECTED);
    const bool any = at >= 0;
    const int n = ShownStatistics(s->working);
    const int chosen = Current(dialog, IDC_STATISTICS);
    // A statistic can be shown once, so Add is off for one already in the list on the right. The
    // test for a selection must come first, since -1 is no list position.
    GreDlgEnable(dialog, IDC_ADD, chosen >= 0 && !s->working.shown[StatisticAtListPosition(chosen)]);
    GreDlgEnable(dialog, IDC_REMOVE, any);
    GreDlgEnable(dialog, IDC_UP, any && at > 0);
    GreDlgEnable(dialog, IDC_DOWN, any && at + 1 < n);
    UpdateNavigation(dialog, s);
}

// The heading and format of the statistic shown last into the block; false (message
// shown, focus in the format) when the format is no number picture.
bool StoreStatistic(HWND dialog, CrosstabWizardState* s) {
    const int at = s->statSelection;
    // A selection of -1 means the fields belong to no row, so there is nothing to store and the
    // caller may go on.
    if (at < 0 || at >= ShownStatistics(s->working)) return true;
    const int stat = s->working.order[at];
    const std::string format = DialogText(dialog, IDC_STAT_FORMAT);
    if (!PictureSuitsType(GEE_TYPE_NUMBER, format.c_str())) {
        Message(s, dialog, IDS_BAD_NUMBER_PICTURE);
        // The user may already have clicked another row. The selection goes back to the row whose
        // format was refused, so that list and fields agree again.
        Select(dialog, IDC_SELECTED, at);
        GreDlgFocus(dialog, IDC_STAT_FORMAT);
        return false;
    }
    // Reached after the format has passed, so a refusal changes neither value. With default
    // headings on, the label is left as it is.
    if (!s->working.defaultHeadings) SetText(s->working.label[stat], DialogText(dialog, IDC_HEADING));
    SetText(s->working.format[stat], format);
    return true;
}

void FillSelectedStatistics(HWND dialog, CrosstabWizardState* s, int select) {
    std::vector<std::string> titles;
    for (int i = 0, n = ShownStatistics(s->working); i < n; ++i) titles.push_back(Title(s, s->working.order[i]));
    SetEntries(GetDlgItem(dialog, IDC_SELECTED), titles);
    // An index past the end falls back to the first row; an empty list gets no selection. With two
    // titles, a wish for 2 selects 0.
    Select(dialog, IDC_SELECTED, titles.empty() ? -1 : select < static_cast<int>(titles.size()) ? select : 0);
    ShowStatistic(dialog, s);
}

void LoadStatisticsPage(HWND dialog, CrosstabWizardState* s) {
    HWND list = GetDlgItem(dialog, IDC_STATISTICS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Row p must show the statistic of position p, because StatisticButtons and the Add command
    // turn the selected row back into a statistic with the same function.
    for (int p = 0; p < XTAB_STATS; ++p) {
        const std::string title = Title(s, StatisticAtListPosition(p));
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
    }
    FillStatisticFormats(dialog, s);
    s->statSelection = -1;
    FillSelectedStatistics(dialog, s, 0);
}

// Overwrites the headings of the shown statistics with the engine's titles, so headings typed
// earlier are lost. Statistics not shown keep theirs and get a title when they are added.
void StatisticDefaults(CrosstabWizardState* s) {
    for (int stat = 0; stat < XTAB_STATS; ++stat)
        if (s->working.shown[stat]) SetText(s->working.label[stat], Title(s, stat));
}

bool StatisticsCommand(HWND dialog, CrosstabWizardState* s, int id, int code) {
    switch (id) {
    case IDC_STATISTICS:
        if (code == LBN_SELCHANGE) StatisticButtons(dialog, s);
        // A double click goes on into the Add case, so both ways of adding share its checks.
        if (code != LBN_DBLCLK) return true;
        [[fallthrough]];
    case IDC_ADD: {
        const int chosen = Current(dialog, IDC_STATISTICS);
        // The fields are about to be reloaded for the new row, so pending edits are stored first;
        // a bad picture cancels the addition.
        if (chosen < 0 || !StoreStatistic(dialog, s)) return true;
        const int stat = StatisticAtListPosition(chosen);
        // The temporary title lives until the end of the whole expression, so the pointer stays
        // valid for the call. When nothing is added, the page is left as it is.
        if (!AddStatistic(&s->working, stat, s->working.defaultHeadings ? Title(s, stat).c_str() : "")) return true;
        s->statSelection = -1;
        FillSelectedStatistics(dialog, s, ShownStatistics(s->working) - 1);
        return true;
    }
    case IDC_SELECTED:
        if (code == LBN_SELCHANGE) {
            // Stores the row shown before the click, then loads the clicked one. After a refusal
            // StoreStatistic has already put the selection back, so nothing is reloaded.
            if (StoreStatistic(dialog, s)) ShowStatistic(dialog, s);
        } else if (code == LBN_DBLCLK) {
            RemoveStatistic(&s->working, Current(dialog, IDC_SELECTED));
            s->statSelection = -1;
            FillSelectedStatistics(dialog, s, Current(dialog, IDC_SELECTED));
        }
        return true;
    case IDC_REMOVE: {
        const int at = Current(dialog, IDC_SELECTED);
        if (!RemoveStatistic(&s->working, at)) return true;
        // The remembered row may now stand for another statistic. Clearing it keeps the old field
        // contents from being stored under the wrong one.
        s->statSelection = -1;
        const int n = ShownStatistics(s->working);
        // Removing row 2 of three leaves n = 2 and selects row 1; a row in the middle gives way to
        // the one that moves up.
        FillSelectedStatistics(dialog, s, at < n ? at : n - 1);
        return true;
    }
    case IDC_UP:
    case IDC_DOWN: {
        const int at = Current(dialog, IDC_SELECTED);
        // The swap takes the upper row of a neighbouring pair. From row 2, Up swaps from 1 and
        // then selects 1, while Down swaps from 2 and then selects 3.
        const int from = id == IDC_UP ? at - 1 : at;
        if (at < 0 || !StoreStatistic(dialog, s) || !SwapStatistics(&s->working, from)) return true;
        s->statSelection = -1;
        FillSelectedStatistics(dialog, s, id == IDC_UP ? at - 1 : at + 1);
        return true;
    }
    case IDC_DEFAULT_HEADINGS:
        // Must run before the flag changes, because StoreStatistic uses the old flag to decide
        // whether the typed heading is kept.
        if (code != BN_CLICKED || !StoreStatistic(dialog, s)) return true;
        s->working.defaultHeadings = GreDlgChecked(dialog, IDC_DEFAULT_HEADINGS) ? 1 : 0;
        // Switching the defaults off skips this, so the present titles stay in the fields as a
        // starting point for editing.
        if (s->working.defaultHeadings) StatisticDefaults(s);
        ShowStatistic(dialog, s);
        return true;
    default: return false;
    }
}

// ----------------------------------------------------------------------------------
// Summary and final pages

void LoadSummaryPage(HWND dialog, const CrosstabWizardState* s) {
    CheckDlgButton(dialog, IDC_COLUMN_SUMMARY, (s->totals & XTAB_COLUMN_SUMMARY) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_ROW_SUMMARY, (s->totals & XTAB_ROW_SUMMARY) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_MATRIX_SUMMARY, (s->totals & XTAB_MATRIX_SUMMARY) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dialog, IDC_COLUMN_HEADING, s->columnHeading);
    SetDlgItemTextA(dialog, IDC_ROW_HEADING, s->rowHeading);
}

void StoreSummaryPage(HWND dialog, CrosstabWizardState* s) {
    // The three bits are built from nothing, so a summary that was switched off is cleared as
    // well.
    s->totals = static_cast<uint16_t>((GreDlgChecked(dialog, IDC_COLUMN_SUMMARY) ? XTAB_COLUMN_SUMMARY : 0) |
                                      (GreDlgChecked(dialog, IDC_ROW_SUMMARY) ? XTAB_ROW_SUMMARY : 0) |
                                      (GreDlgChecked(dialog, IDC_MATRIX_SUMMARY) ? XTAB_MATRIX_SUMMARY : 0));
    SetText(s->columnHeading, DialogText(dialog, IDC_COLUMN_HEADING));
    SetText(s->rowHeading, DialogText(dialog, IDC_ROW_HEADING));
}

void LoadFinalPage(HWND dialog, const CrosstabWizardState* s) {
    SetDlgItemTextA(dialog, IDC_NAME, s->name);
    HWND combo = GetDlgItem(dialog, IDC_RESTART);
    SendMessageA(s->engine, WM_GRE_FILL_CROSSTAB_RESET_COMBO, reinterpret_cast<WPARAM>(combo), 0);
    // The level is stored as the row of this combo, so it depends on the engine filling the combo
    // in the same order each time.
    SendMessageA(combo, CB_SETCURSEL, s->level, 0);
}

void StoreFinalPage(HWND dialog, CrosstabWizardState* s) {
    SetText(s->name, DialogText(dialog, IDC_NAME));
    const auto at = SendDlgItemMessageA(dialog, IDC_RESTART, CB_GETCURSEL, 0, 0);
    // No selection gives -1, which is stored as 0, the first row.
    s->level = static_cast<uint16_t>(at > 0 ? at : 0);
}

// OK: the name checked, then everything applied; false keeps the page with the name
// selected. Blanks are taken as the Inputs dialog takes them (none around the name, "_"
// inside), and a refusal says why: not a name, or the name of another object of the
// report (case ignored, as the engine ignores it).
bool Finish(HWND dialog, CrosstabWizardState* s) {
    // Brings the restart level into the record along with the name, since CrosstabApply is given
    // nothing but the record.
    StoreFinalPage(dialog, s);
    ToolsPrepareName(s->name);
    // The prepared name goes back into the field, so the user sees the name that is checked and,
    // on a refusal, the one to correct.
    SetDlgItemTextA(dialog, IDC_NAME, s->name);
    UINT refusal = !s->name[0] || !GEEValidName(s->context, s->name, 0)
                       ? IDS_BAD_NAME
                       : GreNameHeldMessage(s->engine, s->name, 0, s->crosstab);
    // Runs just when the name has passed, so a refused name changes nothing in the report. A
    // negative answer from the engine side is shown as a bad name.
    if (!refusal && CrosstabApply(s) < 0) refusal = IDS_BAD_NAME;
    if (refusal) {
        Message(s, dialog, refusal);
        GreDlgFocus(dialog, IDC_NAME);
        SendDlgItemMessageA(dialog, IDC_NAME, EM_SETSEL, 0, -1);
        return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------
// Every page

void LoadPage(HWND dialog, CrosstabWizardState* s) {
    switch (s->page) {
    case PAGE_STATISTICS: LoadStatisticsPage(dialog, s); break;
    case PAGE_SUMMARY: LoadSummaryPage(dialog, s); break;
    case PAGE_FINAL: LoadFinalPage(dialog, s); break;
    default: LoadCategoryPage(dialog, s, s->page); break;
    }
    // The summary and final pages have no button update of their own, so this call is what sets
    // their navigation.
    UpdateNavigation(dialog, s);
}

// Reset: the page as it was read at the start.
void ResetPage(HWND dialog, CrosstabWizardState* s) {
    switch (s->page) {
    case PAGE_ROWS: FillCarrierList(s, 1); break;
    case PAGE_COLUMNS: FillCarrierList(s, 2); break;
    case PAGE_CELL: FillCarrierList(s, 0); break;
    case PAGE_STATISTICS: s->working = s->stored; break;
    case PAGE_SUMMARY:
        s->totals = s->storedTotals;
        std::memcpy(s->rowHeading, s->storedRowHeading, sizeof s->rowHeading);
        std::memcpy(s->columnHeading, s->storedColumnHeading, sizeof s->columnHeading);
        break;
    default:
        std::memcpy(s->name, s->storedName, sizeof s->name);
        s->level = s->storedLevel;
        break;
    }
    LoadPage(dialog, s);
}

// The page's pending edits stored before it is left; false keeps it.
bool StorePage(HWND dialog, CrosstabWizardState* s) {
    switch (s->page) {
    case PAGE_STATISTICS: return StoreStatistic(dialog, s);
    case PAGE_SUMMARY: StoreSummaryPage(dialog, s); return true;
    case PAGE_FINAL: StoreFinalPage(dialog, s); return true;
    default: return StoreCategoryOptions(dialog, s, s->page);
    }
}

// Hands the outcome to the wizard runner through the record: next is the page to open, or -1 to
// end, and result is 1 just after a successful OK. The fields are set before EndDialog, which
// closes the dialog once its procedure returns.
void Leave(HWND dialog, CrosstabWizardState* s, int next, int result) {
    ToolsWizard* w = WizardOf(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    // Kept so that InitPage can open the next page where the user left this one.
    s->pagePosition = {r.left, r.top};
    s->havePosition = 1;
    w->nextPage = next;
    w->result = result;
    EndDialog(dialog, 1);
}

// The canvas draws its frame, then the page's picture goes over it.
LRESULT CALLBACK CanvasProc(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam) {
    CrosstabWizardState* s = StateOf(GetParent(canvas));
    WNDPROC previous = s ? s->canvasProc : nullptr;
    // The control's own procedure runs first, because its painting would otherwise cover the
    // picture. By then the update region has been used up, so the picture is drawn through GetDC
    // and not BeginPaint.
    const LRESULT result = previous ? CallWindowProcA(previous, canvas, message, wParam, lParam)
                                    : DefWindowProcA(canvas, message, wParam, lParam);
    if (message == WM_PAINT && s && s->picture) {
        HDC dc = GetDC(canvas);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, s->picture);
        BitBlt(dc, 10, 10, s->pictureSize.cx, s->pictureSize.cy, memory, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory context before that is deleted: it is selected
        // again at the next paint and deleted later by InitPage or RunCrosstabWizard.
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(canvas, dc);
    }
    return result;
}

void InitPage(HWND dialog, ToolsWizard* w) {
    // Has to come first. Filling the controls below can send notices to PageProc and paint
    // messages to CanvasProc, and both find the state through this value.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(w));
    auto* s = static_cast<CrosstabWizardState*>(w->state);
    s->page = w->currentPage;
    s->busy = 0;
    if (s->havePosition)
        SetWindowPos(dialog, nullptr, s->pagePosition.x, s->pagePosition.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    else
        ToolsInitDialog(dialog);
    // One picture is held at a time. The previous page's is released here and the last one in
    // RunCrosstabWizard.
    if (s->picture) DeleteObject(s->picture);
    s->picture = LoadBitmapA(s->inst->module, kPictures[s->page]);
    BITMAP bm = {};
    if (s->picture && GetObjectA(s->picture, sizeof bm, &bm)) s->pictureSize = {bm.bmWidth, bm.bmHeight};
    if (HWND canvas = GetDlgItem(dialog, IDC_CANVAS))
        s->canvasProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(canvas, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CanvasProc)));
    char description[512] = {};
    // The page number is the offset from the first description: page 2, the cell value, reads
    // string 1058.
    LoadStringA(s->inst->module, IDS_PAGE_DESCRIPTION + static_cast<UINT>(s->page), description, sizeof description);
    SetDlgItemTextA(dialog, IDC_DESCRIPTION, description);
    if (s->font) SendDlgItemMessageA(dialog, IDC_DESCRIPTION, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
    // The selected list shows the category's text; its options stay out of sight.
    const int stops[] = {1000};
    SendDlgItemMessageA(dialog, IDC_SELECTED, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    // No page is asked which of these fields it has: a message to a control that does not exist
    // simply does nothing.
    for (int id : {IDC_HEADING, IDC_COLUMN_HEADING, IDC_ROW_HEADING, IDC_NAME})
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, kTextLimit, 0);
    for (int id : {IDC_FORMAT, IDC_STAT_FORMAT}) SendDlgItemMessageA(dialog, id, CB_LIMITTEXT, kTextLimit, 0);
    LoadPage(dialog, s);
}

INT_PTR CALLBACK PageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the state lookup, because the record is not attached to the dialog until
    // InitPage has run.
    if (message == WM_INITDIALOG) {
        InitPage(dialog, reinterpret_cast<ToolsWizard*>(lParam));
        return TRUE;
    }
    CrosstabWizardState* s = StateOf(dialog);
    if (!s) return FALSE;
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
        // Leaves without StorePage, so a bad picture cannot hold the user back.
        case IDCANCEL: Leave(dialog, s, -1, 0); return TRUE;
        case IDC_RESET: ResetPage(dialog, s); return TRUE;
        case IDC_FIRST:
        case IDC_PREVIOUS:
        case IDC_NEXT:
        case IDC_LAST: {
            // A command can arrive although its button is disabled, so the state is checked again
            // here. StorePage then keeps the page open if a pending picture is refused.
            if (!IsWindowEnabled(GetDlgItem(dialog, id)) || !StorePage(dialog, s)) return TRUE;
            const int next = id == IDC_FIRST ? 0 : id == IDC_PREVIOUS ? s->page - 1
                             : id == IDC_NEXT ? s->page + 1 : XTAB_PAGES - 1;
            Leave(dialog, s, next, 0);
            return TRUE;
        }
        case IDOK:
            // On earlier pages the command is taken but does nothing, so pressing Enter there does
            // not end the wizard.
            if (s->page == PAGE_FINAL && Finish(dialog, s)) Leave(dialog, s, -1, 1);
            return TRUE;
        default: break;
        }
        if (s->page <= PAGE_CELL) return CategoryCommand(dialog, s, s->page, id, code) ? TRUE : FALSE;
        if (s->page == PAGE_STATISTICS) return StatisticsCommand(dialog, s, id, code) ? TRUE : FALSE;
        return FALSE;
    }
    case WM_QV_HELP:
        // A dialog procedure's return value says whether the message was handled; the answer for
        // the sender has to be set separately.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return GreDlgAnswerHelp(lParam, kHelpTopics[s->page]);
    case WM_DESTROY:
        // The parent gets WM_DESTROY before its children go, so the canvas can still be found. Its
        // own procedure is put back for the messages it has yet to receive, and the pointer is
        // cleared for the next page.
        if (HWND canvas = GetDlgItem(dialog, IDC_CANVAS); canvas && s->canvasProc)
            SetWindowLongPtrA(canvas, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s->canvasProc));
        s->canvasProc = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

// The description font: 8 points, light, in the face of string 1069.
HFONT DescriptionFont(const DesignerInstance* inst, HWND owner) {
    LOGFONTA lf = {};
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    HDC dc = GetDC(owner);
    // Converts points to pixels; at 96 dots per inch 8 * 96 / 72 gives 10, so the height is -10.
    // The negative sign asks for the character height without the internal leading.
    lf.lfHeight = -(8 * GetDeviceCaps(dc, LOGPIXELSY) / 72);
    lf.lfWidth = 0;
    lf.lfWeight = 300;
    LoadStringA(inst->module, IDS_DSN_CAPTION_FACE, lf.lfFaceName, LF_FACESIZE);
    ToolsFillLogFont(dc, &lf);
    ReleaseDC(owner, dc);
    return CreateFontIndirectA(&lf);
}

// Owns one block of the tools library's memory and frees it when the scope ends, so the early
// returns of RunCrosstabWizard need no clean-up. T's constructor and destructor are not run, which
// suits plain data alone. A failed allocation leaves p null, and the caller must test it.
template <typename T>
struct ToolsBlock {
    T* p = static_cast<T*>(ToolsMemAlloc(sizeof(T)));
    ~ToolsBlock() {
        if (p) ToolsMemFree(p);
    }
};

}  // namespace

// Runs the wizard from start to end and returns the crosstab's handle, or 0 when there is no
// engine, when memory or loading fails, or when the window went away meanwhile. The record lives
// in this call: the pages, the hidden lists, the picture and the font all hang on it.
uint32_t RunCrosstabWizard(DesignerInstance* inst, HWND owner, uint32_t crosstab) {
    if (!inst || !inst->engine) return 0;
    if (!owner) owner = GetDlgItem(inst->design, CANVAS_ID) ? GetDlgItem(inst->design, CANVAS_ID) : inst->design;
    ToolsBlock<DLGPROC[XTAB_PAGES]> procs;
    ToolsBlock<CrosstabWizardState> state;
    if (!procs.p || !state.p) return 0;
    CrosstabWizardState* s = state.p;
    s->owner = owner;
    s->engine = inst->engine;
    s->report = inst->report;
    s->crosstab = crosstab;
    s->inst = inst;
    // Loading comes before the font and the hidden lists are created, so a failure here leaves
    // just the two memory blocks, which free themselves.
    if (!CrosstabWizardLoad(s)) return 0;
    s->font = DescriptionFont(inst, owner);
    char names[XTAB_PAGES][16] = {};
    const char* templates[XTAB_PAGES] = {};
    for (int i = 0; i < XTAB_PAGES; ++i) {
        // Page 0 uses template PLXDLGQX1 and page 5 PLXDLGQX6. The templates array points into
        // names, so both must last until the wizard has run.
        std::snprintf(names[i], sizeof names[i], "PLXDLGQX%d", i + 1);
        templates[i] = names[i];
        (*procs.p)[i] = PageProc;
    }
    // The order fixes what each list number means: cell value, rows, columns, as CarrierOf
    // expects.
    const int ids[3] = {XTAB_LIST_CELL, XTAB_LIST_ROWS, XTAB_LIST_COLUMNS};
    for (int i = 0; i < 3; ++i) {
        // The lists are children of the owner and not of a page, so they outlive each page's
        // dialog. Without WS_VISIBLE they are not shown.
        s->lists[i] = CreateWindowExA(0, CTL_CLASS_NAME_LISTBOX, "", WS_CHILD, 0, 0, 10, 10, owner,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids[i])), inst->module, nullptr);
        FillCarrierList(s, i);
    }
    ToolsWizard w = {owner, s, inst->module, templates, *procs.p, XTAB_PAGES, 0, 0, 0};
    // Must be in place before the pages run their message loops, during which the designer window
    // can be closed; its answer decides the return value.
    const LoopHold<DesignerInstance> loop(inst);
    ToolsRunWizard(&w);
    // If the owner was destroyed meanwhile, its child lists went with it, so each handle is
    // checked first.
    for (HWND list : s->lists)
        if (list && IsWindow(list)) DestroyWindow(list);
    if (s->picture) DeleteObject(s->picture);
    if (s->font) DeleteObject(s->font);
    // A window that went has no crosstab for its caller to place.
    return loop.WindowGone() ? 0 : s->crosstab;
}
