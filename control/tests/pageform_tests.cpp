// Paper forms from the string table, and the Forms and Page pages of the control's
// sheet driven through their controls: what they show, what they refuse and what OK
// writes into the report.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "cgregroup.h"
#include "cgrereport.h"
#include "classlib.h"
#include "design_app.h"
#include "dialog_fixture.h"
#include "formspage.h"
#include "hvctl.h"
#include "pagesizepage.h"
#include "real_input.h"
#include "reportsheet.h"
#include "printerqueue.h"
#include "sheet_fixture.h"

namespace {

// Keeps the list's own order, so the caller can check the last number as well as the count and the
// gaps.
std::vector<int32_t> numbersOf(const CPaperFormList& list) {
    std::vector<int32_t> numbers;
    for (int i = 0; i < list.GetCount(); ++i) numbers.push_back(list.GetAt(i)->m_number);
    return numbers;
}

// The "Units" setting of the report, as the application object reads it, for the life
// of the object; the settings are gone afterwards.
class UnitsSetting {
public:
    // The registry key has to be set before the value is written, because it decides where the
    // application object keeps its profile. 1 stands for metric and 0 for inches.
    explicit UnitsSetting(bool metric) : app_(DesignTestApp()) {
        app_.SetRegistryKey(kKey);
        app_.WriteProfileInt("Report", "Units", metric ? 1 : 0);
    }
    // The whole tree below the key goes, so one case's unit cannot reach the next.
    ~UnitsSetting() {
        RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\") + kKey).c_str());
        app_.SetRegistryKey("");
    }
    // Not copyable: a copy's destructor would delete the setting while the first object still
    // relies on it.
    UnitsSetting(const UnitsSetting&) = delete;
    UnitsSetting& operator=(const UnitsSetting&) = delete;

private:
    // The constructor writes below this name and the destructor deletes everything under it, so it
    // must never be a key that holds real settings.
    static constexpr const char* kKey = "VelmoraControlTests";
    CWinApp& app_;
};

}  // namespace

TEST(PaperForms, BothSetsLoadWholeWithTheirDerivedValues) {
    CPaperFormList letter;
    letter.Load();
    const auto numbers = numbersOf(letter);
    // Numbers that end at 50 with 48 left out make 49. The assertion also stops the test before
    // back() is called on an empty list.
    ASSERT_EQ(numbers.size(), 49u);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 48), 0) << "form 48 does not exist";
    EXPECT_EQ(numbers.back(), 50);
    const CPaperForm* one = letter.FindByNumber(1);
    ASSERT_NE(one, nullptr);
    EXPECT_STREQ(one->m_name, "Avery 5095");
    EXPECT_EQ(one->BottomMargin(), 417);
    EXPECT_EQ(one->RightMargin(), 687);
    EXPECT_EQ(one->Gutter(), 375);

    CPaperFormList a4;
    // The kind is set before Load, which fills the list with the set of that kind. Without the
    // call, as with the first list, the Letter set is loaded.
    a4.SetPaperKind(2);
    a4.Load();
    EXPECT_EQ(a4.GetCount(), 33);
    ASSERT_NE(a4.FindByNumber(1027), nullptr);
    EXPECT_STREQ(a4.FindByNumber(1027)->m_name, "Avery L7666 ") << "the trailing blank is kept";
    EXPECT_EQ(a4.FindByNumber(1000)->PaperHeight(), 11690);

    EXPECT_EQ(ParsePaperForm("1,a,b,1,2,3,4,5,6,7"), nullptr) << "nine commas are no form";
    // The caller owns the parsed form, hence the unique_ptr. Ten commas give the eleven fields a
    // form needs, and a number ends at its first other character: "12x" is read as 12 and "8 tail"
    // as 8.
    std::unique_ptr<CPaperForm> odd(ParsePaperForm("12x,a,b,1,2,3,4,5,6,7,8 tail"));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->m_number, 12);
    EXPECT_EQ(odd->m_vPitch, 8);
}

TEST(PaperForms, TextsFollowTheSortModeAndLayoutsFindTheFirstForm) {
    CPaperFormList list;
    list.Load();
    CString text;
    // The argument is the form's number, not its place in the list: 4 is Avery 5160, and 0 further
    // down is "Custom", which is no form of the list.
    ASSERT_TRUE(list.GetText(4, text));
    EXPECT_STREQ(text, "Avery 5160 - Address");
    // The mode changes the texts of a list that is already loaded; no second Load is needed.
    list.SetSortMode(2);
    ASSERT_TRUE(list.GetText(4, text));
    EXPECT_STREQ(text, "Address - Avery 5160");
    EXPECT_EQ(list.FindByText("Avery 5160 - Address")->m_number, 4) << "either order is found";
    // "Custom" has a text but no form behind it, so a caller must expect null for it.
    EXPECT_EQ(list.FindByText("Custom"), nullptr);
    EXPECT_FALSE(list.GetText(1000, text)) << "an A4 form is not in the Letter set";
    ASSERT_TRUE(list.GetText(0, text));
    EXPECT_STREQ(text, "Custom");

    // Only left and top are filled in. Form 4 has a right margin of 187 and a bottom margin of 500
    // and is still found with zeros here, so those two do not count in the match.
    const GreMargins m = {188, 500, 0, 0};
    struct Case {
        int32_t width, height, across, column, gutter, detail, form;
    } cases[] = {
        {8500, 11000, 3, 2625, 125, 1000, 4},  // before 14, 37 and 46, which share it
        {8500, 11001, 3, 2625, 125, 1000, 0},
        {8270, 11690, 3, 2625, 125, 1000, 0},
        {8500, 11000, 3, 2625, 126, 1000, 0},
    };
    // The match is exact: one thousandth of an inch more in the height or the gutter already gives
    // 0, the number for no form.
    for (const Case& c : cases)
        EXPECT_EQ(CPaperFormList::FindByLayout(c.width, c.height, m, c.across, c.column, c.gutter, c.detail), c.form)
            << c.width << "x" << c.height << " gutter " << c.gutter;
    // The search is static and needs no loaded list; it finds forms of the A4 set as well as the
    // Letter set.
    EXPECT_EQ(CPaperFormList::FindByLayout(8270, 11690, {257, 543, 0, 0}, 3, 2520, 100, 1333), 1000);
}

TEST(PageSize, ColumnLimitsAndWidths) {
    // The margins leave 8500 - 1250 - 1250 = 6000, and 48 columns of 125 fill that. A gutter as
    // wide as the whole 6000 leaves room for one column only.
    EXPECT_EQ(MaximumColumns(8500, 1250, 1250, 0), 48u);
    EXPECT_EQ(MaximumColumns(8500, 1250, 1250, 6000), 1u);
    EXPECT_EQ(ColumnWidthOf(8500, 1250, 1250, 0, 1), 6000);
    // Three columns have two gutters between them: (6000 - 2 * 250) / 3 = 1833.3, cut to 1833.
    EXPECT_EQ(ColumnWidthOf(8500, 1250, 1250, 250, 3), 1833);
    // No columns gives 0 instead of a division by zero, and margins wider than the page give 0
    // instead of a negative width.
    EXPECT_EQ(ColumnWidthOf(8500, 1250, 1250, 0, 0), 0);
    EXPECT_EQ(ColumnWidthOf(1000, 600, 600, 0, 1), 0);
}

// Each field typed with the keyboard; the page is left for the Forms page. The first
// check that fails shows its message, the bounds of a length in the unit the page
// shows (centimetres when the units are metric), and keeps the page with the focus on
// the field.
TEST(PageSize, TheFirstFailingCheckIsShownWithItsFieldFocused) {
    // The limits below are a Letter page's: a new report takes the default printer's paper.
    const TestPrinters printers = TheTestPrinters();
    if (printers.letter.empty()) GTEST_SKIP() << "no Letter printer of the tests' own (scripts/print-queues)";
    const DefaultPrinterGuard keep;
    // This has to come before the first SheetFixture, since a report takes its paper when it is
    // made. On Letter the top's bound, for example, is 11 less the bottom margin of 1 and a
    // remainder of 0.125, which gives 9.875.
    UseAsDefaultPrinter(printers.letter);
    struct Case {
        std::vector<std::pair<int, const char*>> typed;
        const char* message;
        int focus;
        bool metric = false;
    } cases[] = {
        {{{HVC_COLUMNS, "abc"}}, "Please enter an integer.", HVC_COLUMNS},
        {{{HVC_COLUMNS, "0"}}, "Please enter an integer between 1 and 999.", HVC_COLUMNS},
        {{{HVC_GUTTER, ""}}, "Please enter a number.", HVC_GUTTER},
        {{{HVC_PAGE_WIDTH, "abc"}}, "Please enter a number.", HVC_PAGE_WIDTH},
        {{{HVC_PAGE_WIDTH, "31"}}, "Please enter a number between 0.000 and 30.000.", HVC_PAGE_WIDTH},
        {{{HVC_DETAIL_HEIGHT, "9.5"}}, "Please enter a number between 0.000 and 9.000.", HVC_DETAIL_HEIGHT},
        {{{HVC_DETAIL_HEIGHT, "0"}, {HVC_TOP, "10.5"}}, "Please enter a number between 0.000 and 9.875.", HVC_TOP},
        {{{HVC_DETAIL_HEIGHT, "0"}, {HVC_LEFT, "8"}}, "Please enter a number between 0.000 and 7.125.", HVC_LEFT},
        {{{HVC_GUTTER, "6"}}, "Please enter a number between 0.000 and 5.875.", HVC_GUTTER},
        {{{HVC_PAGE_WIDTH, "8.5"}, {HVC_LEFT, "1.25"}, {HVC_RIGHT, "1.25"}, {HVC_GUTTER, "0"}, {HVC_COLUMNS, "49"}},
         "Please enter an integer between 1 and 48.",
         HVC_COLUMNS},
        // Centimetres: the fixed bound of 30 inches, one from the page's height less its
        // margins, and the gutter's (compared without sign), with two decimals where
        // they give the same length back, else three.
        {{{HVC_PAGE_WIDTH, "80"}}, "Please enter a number between 0.00 and 76.20.", HVC_PAGE_WIDTH, true},
        {{{HVC_DETAIL_HEIGHT, "23"}}, "Please enter a number between 0.00 and 22.86.", HVC_DETAIL_HEIGHT, true},
        {{{HVC_GUTTER, "15"}}, "Please enter a number between 0.00 and 14.923.", HVC_GUTTER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Declared before the fixture so that it is destroyed after it: the setting must last as
        // long as the sheet can read it. In centimetres the gutter's bound of 5.875 in is 14.9225;
        // 14.92 would come back as 5.874, so three decimals are shown, 14.923.
        const UnitsSetting units(c.metric);
        SheetFixture s;
        s.properties.m_form = 0;
        std::string shown;
        int focus = 0, tab = -1;
        // Two steps, because the message box comes up while the first step is still inside its
        // PSM_SETCURSEL call. The second step answers the box, and only then does the first go on.
        s.run(HVDLG_PAGESETUP, {[&](HWND sheet) {
                                     HWND p = pageOf(sheet);
                                     for (const auto& [id, text] : c.typed) {
                                         // The old text is selected and deleted first, so that a
                                         // row with an empty text really leaves the field empty.
                                         SelectAllOf(p, id);
                                         PressKey(VK_DELETE);
                                         TypeKeys(text);
                                     }
                                     // Leaving the page is what starts its checks. The call
                                     // returns after the box is closed, so the focus and the tab
                                     // read below are those the user is left with.
                                     SendMessageA(sheet, PSM_SETCURSEL, kFormsTab, 0);
                                     focus = FocusId(pageOf(sheet));
                                     // The tab control is asked for its selection, which shows
                                     // that the sheet refused the change of page.
                                     tab = int(SendMessageA(HWND(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0)),
                                                            TCM_GETCURSEL, 0, 0));
                                     Press(sheet, IDCANCEL);
                                 },
                                 [&](HWND box) {
                                     // Read before the button is pressed, as the box is gone
                                     // afterwards. If no box comes, the text stays empty and the
                                     // comparison below fails.
                                     shown = BoxText(box);
                                     Press(box, IDOK);
                                 }});
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(tab, kPageTab) << "the page stays";
    }
}

// The Page page shows a form's lengths in the unit of the "Units" setting, and a length
// typed there with the keyboard is read in the same unit.
TEST(PageSize, TheFieldsShowAndTakeLengthsInTheSettingsUnit) {
    // The metric texts are the inch values times 2.54: 8.5 gives 21.59 and 2.625 gives 6.6675,
    // shown as 6.668 because 6.67 would come back as 2.626. The typed 1.905 is 0.75 in again.
    const struct {
        bool metric;
        const char* pageWidth;    // the form's page, 8.5 in
        const char* detail;       // its label's height, 1 in
        const char* columnWidth;  // its label's width, 2.625 in
        const char* top;          // typed: 0.75 in
    } cases[] = {
        {false, "8.500", "1.000", "2.625", "0.75"},
        {true, "21.59", "2.54", "6.668", "1.905"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metric ? "centimetres" : "inches");
        const UnitsSetting units(c.metric);
        SheetFixture s;
        s.properties.m_form = 0;
        std::string pageWidth, detail, columnWidth;
        s.run(HVDLG_FORMS, {[&](HWND sheet) {
            Choose(pageOf(sheet), HVC_FORM_COMBO, "Avery 5160 - Address");
            SendMessageA(sheet, PSM_SETCURSEL, kPageTab, 0);
            // Each page has a window of its own, so it is asked for again after the tab has
            // changed.
            HWND page = pageOf(sheet);
            pageWidth = TextOf(page, HVC_PAGE_WIDTH);
            detail = TextOf(page, HVC_DETAIL_HEIGHT);
            columnWidth = TextOf(page, HVC_COLUMN_WIDTH);
            SelectAllOf(page, HVC_TOP);
            PressKey(VK_DELETE);
            TypeKeys(c.top);
            Press(sheet, IDOK);
        }});
        EXPECT_EQ(pageWidth, c.pageWidth);
        EXPECT_EQ(detail, c.detail);
        EXPECT_EQ(columnWidth, c.columnWidth);
        GreMargins margins = {};
        s.report.GetPageMargins(&margins);
        EXPECT_EQ(margins.top, 750) << "typed " << c.top;
        // These lengths went through the page's text and back. In centimetres 0.188 in is 0.4775,
        // shown as 0.478, which is read as 188 again; 0.48 would have given 189.
        EXPECT_EQ(margins.left, 188) << "the form's other lengths as they were";
    }
}

TEST(PageSize, AFormChosenOnTheFormsPageGivesTheReportItsGeometry) {
    SheetFixture s;
    // Starting from "Custom" makes sure that the 4 found afterwards comes from the choice in the
    // combo box.
    s.properties.m_form = 0;
    std::string detailShown, widthShown, comboAfterEdit;
    const int answer = s.run(HVDLG_FORMS, {[&](HWND sheet) {
        HWND forms = pageOf(sheet);
        EXPECT_EQ(TextOf(forms, HVC_FORM_COMBO), "Custom");
        Choose(forms, HVC_FORM_COMBO, "Avery 5160 - Address");
        SendMessageA(sheet, PSM_SETCURSEL, kPageTab, 0);
        HWND page = pageOf(sheet);
        detailShown = TextOf(page, HVC_DETAIL_HEIGHT);
        widthShown = TextOf(page, HVC_COLUMN_WIDTH);
        Press(sheet, IDOK);
    }});
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(detailShown, "1.000") << "the label's height";
    EXPECT_EQ(widthShown, "2.625");
    EXPECT_EQ(s.properties.m_form, 4);
    GrePageSize size = {};
    GreMargins margins = {};
    s.report.GetPageSize(&size);
    s.report.GetPageMargins(&margins);
    EXPECT_EQ(size.width, 8500);
    EXPECT_EQ(size.height, 11000);
    EXPECT_EQ(margins.left, 188);
    EXPECT_EQ(margins.top, 500);
    // What the labels leave over: 8500 - 188 - 3 * 2625 - 2 * 125 = 187.
    EXPECT_EQ(margins.right, 187);
    EXPECT_EQ(margins.bottom, 500);
    EXPECT_EQ(s.report.GetColumns(), 3);
    EXPECT_EQ(s.report.GetColumnsGutter(), 125);
    EXPECT_EQ(CGREBlock(&s.report, s.report.GetBlock(0, 1)).GetMinimumHeight(), 1000) << "the vertical pitch";
    // Only the report is passed in, so the number is recognised from the geometry that OK wrote,
    // not from the stored properties.
    EXPECT_EQ(FormFromReport(&s.report), 4);

    // Editing a field afterwards goes back to "Custom"; OK writes the page's own values.
    SheetFixture t;
    // Starts on a form this time, so that the edit has something to drop.
    t.properties.m_form = 4;
    t.run(HVDLG_FORMS, {[&](HWND sheet) {
        SendMessageA(sheet, PSM_SETCURSEL, kPageTab, 0);
        Type(pageOf(sheet), HVC_TOP, "0.75");
        // Going back to the Forms page carries the edited value over, and the combo box can then
        // show that the form no longer holds.
        SendMessageA(sheet, PSM_SETCURSEL, kFormsTab, 0);
        comboAfterEdit = TextOf(pageOf(sheet), HVC_FORM_COMBO);
        Press(sheet, IDOK);
    }});
    EXPECT_EQ(comboAfterEdit, "Custom");
    EXPECT_EQ(t.properties.m_form, 0);
    GreMargins after = {};
    t.report.GetPageMargins(&after);
    EXPECT_EQ(after.top, 750);
    EXPECT_EQ(after.left, 188) << "the form's other values, shown on the page, stay";
    // With a top margin of 750 instead of 500 the layout fits no form any more.
    EXPECT_EQ(FormFromReport(&t.report), 0);
}

TEST(PageSize, ChangingThePaperKeepsTheFormAndCancelPutsItBack) {
    SheetFixture s;
    s.properties.m_form = 4;
    // A string and not an int: it stays empty if the step never runs, while "-1" can only come
    // from the combo box.
    std::string a4Selection;
    s.run(HVDLG_FORMS, {[&](HWND sheet) {
        HWND forms = pageOf(sheet);
        Press(forms, HVC_PAPER_A4);
        a4Selection = std::to_string(Selection(forms, HVC_FORM_COMBO));
        // A real change of the form, taken over by the change of page below, so that Cancel has
        // something to undo.
        Choose(forms, HVC_FORM_COMBO, "Custom");
        SendMessageA(sheet, PSM_SETCURSEL, kPageTab, 0);
        Press(sheet, IDCANCEL);
    }});
    EXPECT_EQ(a4Selection, "-1") << "nothing selected in the A4 list";
    // Neither the A4 button nor the choice of "Custom" reaches the properties once the sheet is
    // cancelled.
    EXPECT_EQ(s.properties.m_form, 4);
}
