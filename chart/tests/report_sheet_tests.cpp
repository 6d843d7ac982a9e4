// The report chart's sheet driven as a user does, over a report chart window whose
// creator answers from an expression context of the orders report: the page list and
// start tab, the data source, the field pages, the titles from formulas, the samples,
// and the block stored back after OK.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pagedata.h"
#include "recording_engine.h"
#include "propsheet.h"
#include "reportids.h"
#include "reportpages.h"
#include "rgsheet.h"
#include "report_sheet_host.h"
#include "sheet_fixture.h"
#include "sheetids.h"
#include "sheetmodule.h"

namespace {

using Texts = std::vector<std::string>;

// A definition with a source name and no fields. The name decides which entry the data source page
// opens on: "[Report]" is the report's own rows, "Orders" the host's crosstab, and a name found in
// neither place makes the missing-source case.
CGGraphDefinition Definition(const char* name) {
    CGGraphDefinition d;
    d.SetName(name);
    return d;
}

// The definition stored with the item's block after notification 15.
CGGraphDefinition StoredDefinition(const std::vector<uint8_t>& block) {
    CGGraphDefinition d;
    // When nothing was stored the block is empty, and the unsigned subtraction below would wrap to
    // a huge length. The guard gives back an empty definition instead, so a test that expected a
    // stored block fails on a name or a count.
    if (block.size() > kChartRecordSize)
        d.ReadBlock(block.data() + GRE_CHART_DEFINITION_AT, block.size() - GRE_CHART_DEFINITION_AT);
    return d;
}

// The text is read up to its zero byte, so the title must end inside the block; the size check
// covers only where it starts. Nothing stored gives an empty string.
std::string StoredText(const std::vector<uint8_t>& block, size_t at) {
    return block.size() > at ? std::string(reinterpret_cast<const char*>(block.data() + at)) : std::string();
}

}  // namespace

// Page numbers and tab positions differ. An unbound chart has 19 tabs, and page 16 lands on tab 15
// because no tab belongs to number 15. A bound chart also loses page 14, the samples, so page 16
// moves to tab 14 of 18; with pages 0, 1 and 2 off it moves on to tab 11 of 15.
TEST(ReportSheet, PagesAndStartTabByBindingAndPageStates) {
    ReportSheetHost host(Definition("[Report]"));
    CHVGraph& chart = host.Chart();
    struct Case {
        const char* what;
        bool bound;
        std::vector<int> states;  // page states set
        int page;
        bool shown;
        size_t tabs;
        int startTab;
    };
    const Case cases[] = {
        {"unbound, categories", false, {}, 16, true, 19, 15},
        {"unbound, titles", false, {}, 4, true, 19, 4},
        {"unbound, sample", false, {}, 14, true, 19, 14},
        {"unbound, no such page", false, {}, 25, true, 19, 0},
        {"bound: no sample page", true, {}, 16, true, 18, 14},
        {"bound, first three pages off", true, {0, 1, 2}, 16, true, 15, 11},
        {"bound, field pages off by state 17", true, {17}, 5, true, 14, 5},
        {"bound, field pages counted by state 17 only", true, {16}, 18, true, 18, 16},
        {"bound, every page off", true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessageA(host.window, WM_RG_SET_BOUND, c.bound ? 1 : 0, 0);
        // One host serves all the cases, so the states left by the case before must be cleared
        // first. SetPageState takes the value before the page number: 0 keeps a page, 1 takes it
        // away.
        for (int i = 0; i < 20; ++i) chart.SetPageState(0, i);
        for (int state : c.states) chart.SetPageState(1, state);
        // State 17 governs the four field pages together, which turns 18 tabs into 14, while state
        // 16 alone removes none. In the last case 0 to 13 and 16 are set and 17 stays 0, and the
        // plan still has no entries and asks for no sheet.
        const ReportSheetPlan plan = PlanReportSheet(chart, c.page);
        EXPECT_EQ(plan.show, c.shown);
        EXPECT_EQ(plan.entries.size(), c.tabs);
        EXPECT_EQ(plan.startTab, c.startTab);
    }
}

TEST(ReportSheet, OpensAtThePageWithTheReportCaptionAndNothingForAnAllOffBoundChart) {
    ReportSheetHost host(Definition("[Report]"), false, 12);
    int tabs = 0, active = -1;
    UINT styleTemplate = 0;
    std::string caption, title;
    // The steps run while the sheet is up, and Open cancels a sheet they leave open. Whatever is
    // compared later is copied into locals here, because the sheet and its pages are gone once
    // Open returns.
    ASSERT_TRUE(host.Open(16, {[&] {
        CGraphPropertySheet& s = OpenedSheet();
        tabs = s.GetPageCount();
        active = s.GetActiveIndex();
        caption = s.GetActivePage()->Caption();
        styleTemplate = s.GetPage(2)->TemplateId();
        char text[128] = {};
        GetWindowTextA(s.GetSafeHwnd(), text, sizeof text);
        title = text;
    }}));
    EXPECT_EQ(tabs, 19);
    EXPECT_EQ(active, 15);
    EXPECT_EQ(caption, "Data (X Axis)");
    EXPECT_EQ(title, SheetString(IDS_GRAPH_TITLE));
    EXPECT_EQ(styleTemplate, static_cast<UINT>(IDD_STYLE_NOOP)) << "type 12 has no style options";
    // Every page object is gone with the sheet.
    EXPECT_EQ(CGraphPropertyPage::LiveCount(), 0);

    // A bound chart's sheet has the chart's own caption and no sample page.
    SendMessageA(host.window, WM_RG_SET_BOUND, 1, 0);
    host.Chart().PropertyCaption = "Orders by region";
    ASSERT_TRUE(host.Open(3, {[&] {
        CGraphPropertySheet& s = OpenedSheet();
        tabs = s.GetPageCount();
        char text[128] = {};
        GetWindowTextA(s.GetSafeHwnd(), text, sizeof text);
        title = text;
    }}));
    EXPECT_EQ(tabs, 18);
    EXPECT_EQ(title, "Orders by region");

    // With these states set a bound chart has no sheet to open, so Open answers false. The step
    // list is empty because there would be no sheet to run a step in.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}) host.Chart().SetPageState(1, i);
    EXPECT_FALSE(host.Open(0, {}));
}

TEST(ReportSheet, DataSourceOpensOnReportRowsWithSumAndAsksForNothingMore) {
    // The host starts from a definition with no name and no statistic, so what the page shows is
    // its own starting choice: entry 0, the report's rows, and one added statistic.
    ReportSheetHost host(CGGraphDefinition{});
    Texts sources;
    int selected = -1;
    std::string sum;
    std::vector<uint16_t> afterSame;
    ASSERT_TRUE(host.Open(3, {[&] {
        HWND page = ActiveReportPage();
        sources = ListTexts(GetDlgItem(page, IDC_RG_SOURCES));
        selected = ListSelection(GetDlgItem(page, IDC_RG_SOURCES));
        // Read while the sheet is up, because the lists of the edited definition are emptied when
        // it closes. The string is name/heading, and stays empty unless there is exactly one
        // statistic.
        const CGGraphFieldList& stats = host.Window().m_editDefinition.Statistics();
        sum = stats.GetCount() == 1 ? std::string(stats.GetAt(0)->name) + "/" + std::string(stats.GetAt(0)->text) : "";
        // Opening the page has sent notifications of its own. They are taken out first, so that
        // what is left after the selection was caused by the selection alone.
        host.TakeNotices();
        Select(page, IDC_RG_SOURCES, 0);  // the entry already chosen
        afterSame = host.TakeNotices();
    }}));
    EXPECT_EQ(sources, (Texts{"[Report]", "Orders (Crosstab)"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(sum, "Sum/Sum") << "an empty definition gets the statistic Sum, headed by its name";
    EXPECT_TRUE(afterSame.empty());
    // Opening asked for the lists; cancelling stored nothing.
    const CGGraphDefinition& edit = host.Window().m_editDefinition;
    EXPECT_EQ(edit.Statistics().GetCount(), 0u) << "the lists are emptied after the sheet";
    EXPECT_TRUE(host.stored.empty());
}

TEST(ReportSheet, ChoosingACrosstabKeepsItsOwnNameAndReopensOnIt) {
    ReportSheetHost host(Definition("[Report]"));
    std::vector<uint16_t> asked;
    ASSERT_TRUE(host.Open(3, {[&] {
        HWND page = ActiveReportPage();
        host.TakeNotices();
        Select(page, IDC_RG_SOURCES, 1);
        asked = host.TakeNotices();
        PressSheet(IDOK);
    }}));
    // Codes 1 to 5, in this order, are what a change of source asks of the creator. Choosing the
    // entry that is already in force asks for nothing, as the test before shows.
    EXPECT_EQ(asked, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    // The host began with a definition without categories, so the Region found below came with the
    // crosstab the creator answered with, and OK wrote it into the block.
    const CGGraphDefinition stored = StoredDefinition(host.stored);
    EXPECT_EQ(std::string(stored.GetName()), "Orders") << "the engine binds by the crosstab's own name";
    ASSERT_EQ(stored.Categories().GetCount(), 1u);
    EXPECT_EQ(std::string(stored.Categories().GetAt(0)->name), "Region");

    // Reopened, the page shows that crosstab.
    int selected = -1;
    // The stored name "Orders" has to lead back to entry 1, which is listed as "Orders
    // (Crosstab)". Comparing the name with the list's text as it stands would not find it.
    ASSERT_TRUE(host.Open(3, {[&] { selected = ListSelection(GetDlgItem(ActiveReportPage(), IDC_RG_SOURCES)); }}));
    EXPECT_EQ(selected, 1);

}

TEST(ReportSheet, ACrosstabTheReportLacksIsNeverStored) {
    // The report has no crosstab of this name, so no entry of the list matches it. The page
    // selects entry 0 for display while the definition still names the missing crosstab, and OK
    // must not accept that state.
    ReportSheetHost host(Definition("Returns"));
    NotedBoxes boxes;
    int selected = -1;
    size_t boxesAfterOk = 0;
    std::vector<uint16_t> asked;
    ASSERT_TRUE(host.Open(3, {[&] {
        HWND page = ActiveReportPage();
        selected = ListSelection(GetDlgItem(page, IDC_RG_SOURCES));
        PressSheet(IDOK);  // refused: the page stays
        // Counted here, between the two presses of OK, so that the one box is known to belong to
        // the refusal and not to the second press, which succeeds.
        boxesAfterOk = boxes.Texts().size();
        host.TakeNotices();
        // Entry 0 is already highlighted, yet selecting it must count as a choice, because the
        // definition still says "Returns". The page therefore cannot decide by the highlighted
        // index alone; the five requests in asked show that it took the choice.
        Select(page, IDC_RG_SOURCES, 0);  // the report's rows, shown but not yet chosen
        asked = host.TakeNotices();
        PressSheet(IDOK);
    }}));
    EXPECT_EQ(selected, 0) << "the report's rows are shown";
    ASSERT_EQ(boxesAfterOk, 1u);
    EXPECT_EQ(boxes.Texts()[0], SheetString(IDS_RG_SOURCE_MISSING));
    EXPECT_EQ(asked, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(std::string(StoredDefinition(host.stored).GetName()), "[Report]");
}

// The steps build on each other: Region and City are added, City moves up, is changed and is kept,
// and Region is removed. Each state is copied at once, since the next step changes the same list.
TEST(ReportSheet, CategoriesAreAddedMovedSortedAndRemoved) {
    ReportSheetHost host(Definition("[Report]"));
    Texts offered, chosenAfterAdd, chosenAfterMove, chosenAfterRemove;
    uint16_t optionsAdded = 0, optionsSorted = 0;
    bool upEnabled = false, downEnabled = true;
    ASSERT_TRUE(host.Open(16, {[&] {
        HWND page = ActiveReportPage();
        HWND chosen = GetDlgItem(page, IDC_RG_ROWS_CHOSEN);
        offered = ListTexts(GetDlgItem(page, IDC_RG_ROWS_OFFERED));
        CheckOffered(page, IDC_RG_ROWS_OFFERED, 0, true);  // Region
        CheckOffered(page, IDC_RG_ROWS_OFFERED, 1, true);  // City
        chosenAfterAdd = ListTexts(chosen);
        // Index 1 is City, the field just added. It is also the selected one, and as the last of
        // two it can move up but not down, which the two button states below record.
        optionsAdded = host.Window().m_editDefinition.Categories().GetAt(1)->options;
        upEnabled = IsWindowEnabled(GetDlgItem(page, IDC_RG_ROWS_UP));
        downEnabled = IsWindowEnabled(GetDlgItem(page, IDC_RG_ROWS_DOWN));
        Click(page, IDC_RG_ROWS_UP);  // City before Region
        chosenAfterMove = ListTexts(chosen);
        Click(page, IDC_RG_ROWS_DESCENDING);
        Click(page, IDC_RG_ROWS_SHOW);
        // City now stands at index 0. It began with show and suppress-repeats; the Descending
        // button added its flag and the Show button, which toggles, took show away, so
        // suppress-repeats and descending are left.
        optionsSorted = host.Window().m_editDefinition.Categories().GetAt(0)->options;
        DoubleClick(page, IDC_RG_ROWS_CHOSEN, 1);  // Region goes
        chosenAfterRemove = ListTexts(chosen);
        // The offered list keeps its check mark in the item data, where 0 is unchecked. Removing
        // Region from the chosen list must clear the mark in this list too, or the two would
        // disagree.
        EXPECT_EQ(SendMessageA(GetDlgItem(page, IDC_RG_ROWS_OFFERED), LB_GETITEMDATA, 0, 0), 0) << "unchecked";
        PressSheet(IDOK);
    }}));
    EXPECT_EQ(offered, (Texts{"Region", "City", "OrderDate", "Amount", "Quantity", "'Sales in ' & Region"}));
    EXPECT_EQ(chosenAfterAdd, (Texts{"Region", "City"}));
    EXPECT_EQ(optionsAdded, kFieldShow | kFieldSuppressRepeats);
    EXPECT_TRUE(upEnabled);
    EXPECT_FALSE(downEnabled);
    EXPECT_EQ(chosenAfterMove, (Texts{"City", "Region"}));
    EXPECT_EQ(optionsSorted, kFieldSuppressRepeats | kFieldDescending);
    EXPECT_EQ(chosenAfterRemove, (Texts{"City"}));
    const CGGraphDefinition stored = StoredDefinition(host.stored);
    ASSERT_EQ(stored.Categories().GetCount(), 1u);
    EXPECT_EQ(std::string(stored.Categories().GetAt(0)->name), "City");
    EXPECT_EQ(stored.Categories().GetAt(0)->options, kFieldSuppressRepeats | kFieldDescending);
}

TEST(ReportSheet, RefusedFormatPictureKeepsTheFieldAndStoresNothing) {
    CGGraphDefinition d = Definition("[Report]");
    // The second argument is the data type: 0 for the number Amount, 1 for the date OrderDate, 2
    // for a string such as Region. The page picks its format pictures by the type of the selected
    // field, so Amount in first place brings the number pictures.
    d.AddCategory("Amount", 0);
    d.AddCategory("OrderDate", 1);
    ReportSheetHost host(d);
    NotedBoxes boxes;
    Texts pictures;
    int selectedAfter = -1;
    bool stillUp = false;
    ASSERT_TRUE(host.Open(16, {[&] {
        HWND page = ActiveReportPage();
        pictures = ListTexts(GetDlgItem(page, IDC_RG_ROWS_FORMAT));
        TypeInto(page, IDC_RG_ROWS_FORMAT, "#,##0.00.00%x");
        // Moving to another row makes the page check the picture typed for the current one. The
        // refusal puts the selection back on row 0, so that the bad text stays with the field it
        // was typed for.
        Select(page, IDC_RG_ROWS_CHOSEN, 1);
        selectedAfter = ListSelection(GetDlgItem(page, IDC_RG_ROWS_CHOSEN));
        PressSheet(IDOK);
        stillUp = OpenedSheet().GetSafeHwnd() && IsWindowVisible(OpenedSheet().GetSafeHwnd());
    }}));
    EXPECT_EQ(pictures, (Texts{"#,##0.00", "#0"}));
    EXPECT_EQ(selectedAfter, 0);
    // Both the change of row and OK can bring up a box, so the test asks for at least one and
    // compares the first.
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts()[0], "Invalid Number Format Picture");
    EXPECT_TRUE(stillUp);
    EXPECT_TRUE(host.stored.empty()) << "the sheet was cancelled with the page refusing";
}

TEST(ReportSheet, CrosstabFieldsKeepTheirOrder) {
    CGGraphDefinition d = Definition("Orders");
    d.AddCategory("Region", 2);
    ReportSheetHost host(d);
    // A second category gives the move buttons something to act on. With a single field they would
    // be disabled for want of a neighbour, and the test would say nothing about crosstabs.
    host.crosstab.AddCategory("City", 2);
    // All four start as true, so a step that did not run would fail the checks below instead of
    // passing them.
    bool up = true, down = true, sort = true, offered = true;
    ASSERT_TRUE(host.Open(16, {[&] {
        HWND page = ActiveReportPage();
        up = IsWindowEnabled(GetDlgItem(page, IDC_RG_ROWS_UP));
        down = IsWindowEnabled(GetDlgItem(page, IDC_RG_ROWS_DOWN));
        sort = IsWindowEnabled(GetDlgItem(page, IDC_RG_ROWS_ASCENDING));
        offered = IsWindowEnabled(GetDlgItem(page, IDC_RG_ROWS_OFFERED));
    }}));
    EXPECT_FALSE(up);
    EXPECT_FALSE(down);
    EXPECT_FALSE(sort);
    EXPECT_FALSE(offered);
}

TEST(ReportSheet, StatisticsFollowDefaultHeadings) {
    ReportSheetHost host(Definition("[Report]"));
    std::string heading;
    bool headingEnabled = true;
    ASSERT_TRUE(host.Open(19, {[&] {
        HWND page = ActiveReportPage();
        // While default headings are on, a statistic is headed by its name and the heading box is
        // disabled. The state is read before the Default button is clicked, because that click
        // opens the box for "Mean".
        CheckOffered(page, IDC_RG_STATS_OFFERED, 2, true);  // Average
        headingEnabled = IsWindowEnabled(GetDlgItem(page, IDC_RG_STATS_HEADING));
        Click(page, IDC_RG_STATS_DEFAULT);  // off: the heading is the user's
        SetDlgItemTextA(page, IDC_RG_STATS_HEADING, "Mean");
        PressSheet(IDOK);
    }}));
    EXPECT_FALSE(headingEnabled);
    const CGGraphDefinition stored = StoredDefinition(host.stored);
    EXPECT_EQ(stored.GetDefaultHeadings(), 0);
    ASSERT_NE(stored.Statistics().Find("Average"), nullptr);
    EXPECT_EQ(std::string(stored.Statistics().Find("Average")->text), "Mean");
}

TEST(ReportSheet, TitlesAreStringFormulasOfTheReport) {
    struct Case {
        const char* what;
        int combo;
        const char* typed;
        bool accepted;
        std::string graphTitle, leftTitle;  // stored, when accepted
        const char* box;
    };
    const Case cases[] = {
        {"a word becomes a literal", IDC_RG_TITLE_GRAPH, "Sales", true, "'Sales'", "", nullptr},
        {"a string formula of the report", IDC_RG_TITLE_GRAPH, "'Orders of ' & City", true, "'Orders of ' & City", "", nullptr},
        {"a numeric formula is refused", IDC_RG_TITLE_LEFT, "Amount * 2", false, "", "",
         "Titles support String formulas only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh host, so that a title or a block stored by one case cannot
        // satisfy the checks of the next.
        ReportSheetHost host(Definition("[Report]"));
        NotedBoxes boxes;
        Texts offered;
        std::string activeCaption;
        bool stillUp = false;
        ASSERT_TRUE(host.Open(4, {[&] {
            HWND page = ActiveReportPage();
            // Of the six fields offered as categories, just the three that give strings appear
            // here; OrderDate, Amount and Quantity are left out.
            offered = ListTexts(GetDlgItem(page, IDC_RG_TITLE_GRAPH));
            TypeInto(page, c.combo, c.typed);
            PressSheet(IDOK);
            // Read after OK in accepted and refused cases alike, but compared just for the refused
            // one, where the sheet must still be up on its Titles page.
            activeCaption = OpenedSheet().GetActivePage()->Caption();
            stillUp = IsWindowVisible(OpenedSheet().GetSafeHwnd()) != FALSE;
        }}));
        EXPECT_EQ(offered, (Texts{"Region", "City", "'Sales in ' & Region"}));
        if (c.accepted) {
            // An accepted title must reach two places: the block handed back to the creator and
            // the live chart. A refused one must reach neither.
            EXPECT_EQ(StoredText(host.stored, GRE_CHART_MAIN_TITLE_AT), c.graphTitle);
            EXPECT_EQ(std::string(host.Chart().GraphTitle), c.graphTitle);
        } else {
            EXPECT_TRUE(stillUp);
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], c.box);
            EXPECT_EQ(activeCaption, "Titles") << "the page stays";
            EXPECT_TRUE(host.stored.empty());
            EXPECT_EQ(std::string(host.Chart().LeftTitle), "");
        }
    }
}

TEST(ReportSheet, UnchangedTitlesAndNoContext) {
    CGGraphDefinition d = Definition("[Report]");
    {
        ReportSheetHost host(d);
        // The title is set on the chart before the sheet opens, so the page starts with a valid
        // formula. OK then has nothing to apply, and the chart must not count as modified.
        host.Chart().GraphTitle = "'Sales in ' & Region";
        ASSERT_TRUE(host.Open(4, {[&] { PressSheet(IDOK); }}));
        EXPECT_FALSE(host.Chart().IsModified());
        EXPECT_TRUE(host.stored.empty()) << "nothing changed, nothing stored";
    }
    ReportSheetHost bare(d, false, 3, false);
    bool builder = true;
    // Starts with one entry, so that an empty list afterwards proves the step ran and found
    // nothing to offer.
    Texts offered{"x"};
    ASSERT_TRUE(bare.Open(4, {[&] {
        HWND page = ActiveReportPage();
        builder = IsWindowEnabled(GetDlgItem(page, IDC_RG_TITLE_BUILDER));
        offered = ListTexts(GetDlgItem(page, IDC_RG_TITLE_BOTTOM));
    }}));
    EXPECT_FALSE(builder);
    EXPECT_TRUE(offered.empty());
}

TEST(ReportSheet, SamplePageShowsTheSevenExamples) {
    struct Case {
        int example;
        int16_t type, points, sets;
        const char* rows;
        const char* stats;
        std::vector<std::string> labels, legends;
        const char* values;  // as the engine is handed them, point by point; "" for random samples
    };
    const Case cases[] = {
        {0, 4, 6, 3, "SalesPerson", "Minimum\nMaximum\nAverage",
         {"Arnold", "Beth", "Denise", "John", "Julie", "Mary"}, {"Minimum", "Maximum", "Average"},
         "[20 35 22 10 25 17 30 40 35 15 25 18 28 55 40 8 35 21]"},
        {1, 2, 4, 1, "Region", "Sum", {}, {"North East", "North West", "South East", "South West"},
         "[2425 1980 786 1233]"},
        {3, 4, 6, 2, "Region\nTerritory", "Sum",
         {"Central America Costa Rica", "Mexico", "North America Canada", "USA", "South America Brazil", "Peru"},
         {"Direct", "Channel"}, ""},
        {5, 3, 6, 1, "Name", "Sum", {"Arnold", "Beth", "Denise", "John", "Julie", "Mary"}, {}, ""},
        {6, 13, 4, 3, "(none)", "Minimum\nMaximum\nAverage", {"Q1 Sales", "Q2 Sales", "Q3 Sales", "Q4 Sales"},
         {"Minimum", "Maximum", "Average"}, "[20 35 22 10 25 17 30 40 35 15 25 18]"},
    };
    ReportSheetHost host(Definition("[Report]"));
    Texts names;
    ASSERT_TRUE(host.Open(14, {[&] {
        HWND page = ActiveReportPage();
        names = ListTexts(GetDlgItem(page, IDC_RG_SAMPLE_LIST));
        auto* samples = dynamic_cast<CSampleDialog*>(OpenedSheet().GetActivePage());
        // An ASSERT inside the steps leaves just this lambda, not the test. Open then cancels the
        // sheet, and the checks after it still run.
        ASSERT_NE(samples, nullptr);
        ASSERT_NE(samples->SampleChart(), nullptr);
        EXPECT_EQ(GetParent(samples->SampleChart()->GetSafeHwnd()), GetDlgItem(page, IDC_RG_SAMPLE_FRAME));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.example);
            std::vector<std::string> handed;
            {
                // The recorder lives for one selection, so the calls it hands over belong to this
                // example and not to the one before.
                RecordingEngine engine;
                Select(page, IDC_RG_SAMPLE_LIST, c.example);
                handed = engine.Calls("GagSetValues");
            }
            const CGraph& g = *samples->SampleChart();
            // The example's own numbers are drawn; one without numbers draws samples.
            ASSERT_EQ(handed.size(), 1u);
            // A recorded call reads points, sets, then the values. For example 0 the prefix is "6,
            // 3, " and 18 numbers follow, three for each point, beginning with Arnold's 20, 35 and
            // 22. The prefix is asserted first, as the substr below needs a string at least that
            // long.
            const std::string prefix = std::to_string(c.points) + ", " + std::to_string(c.sets) + ", ";
            ASSERT_EQ(handed[0].substr(0, prefix.size()), prefix);
            if (*c.values) {
                EXPECT_EQ(handed[0].substr(prefix.size()), c.values);
                EXPECT_EQ(g.RandomData.Get(), 0);
            } else {
                EXPECT_EQ(g.RandomData.Get(), 1);
            }
            EXPECT_EQ(g.GraphType, c.type);
            EXPECT_EQ(g.NumPoints, c.points);
            EXPECT_EQ(g.NumSets, c.sets);
            EXPECT_EQ(ItemText(page, IDC_RG_SAMPLE_ROWS), c.rows);
            EXPECT_EQ(ItemText(page, IDC_RG_SAMPLE_STATS), c.stats);
            Texts labels, legends;
            for (uint32_t i = 0; i < g.LabelText.GetSize(); ++i) labels.emplace_back(g.LabelText.GetAt(i));
            for (uint32_t i = 0; i < g.LegendText.GetSize(); ++i) legends.emplace_back(g.LegendText.GetAt(i));
            // Type 2 shows its four region names as legends, one for each point, so the label list
            // is not compared for it.
            if (c.type != 2) {
                EXPECT_EQ(labels, c.labels);
            }
            EXPECT_EQ(legends, c.legends);
        }
    }}));
    EXPECT_EQ(names, (Texts{"Sales by Sales Person", "Sales by Region", "Parts Inventory", "Sales by Region/Territory",
                            "Sales by Quarter", "Employee Wages", "Quarterly Sales Statistics"}));
}

TEST(ReportSheet, PiecesOfATabbedText) {
    // The count sets the size of the array, not the text: two pieces spread over four entries
    // leave the last two empty. The second call reuses the array, so it must also replace what the
    // first one left.
    CGraphStringArray a;
    FillFromTabs(a, "one\ttwo", 4);
    ASSERT_EQ(a.GetSize(), 4u);
    EXPECT_EQ(std::string(a.GetAt(1)), "two");
    EXPECT_EQ(std::string(a.GetAt(3)), "");
    FillFromTabs(a, "a\tb\tc", 2);
    EXPECT_EQ(std::string(a.GetAt(1)), "b\tc") << "the last piece takes the rest";
}
