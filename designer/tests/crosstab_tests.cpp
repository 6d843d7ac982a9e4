// Quick Crosstabs and Format Crosstabs driven as a user would: the wizard's pages answered
// one after another, the crosstab read back from the engine, and a crosstab made with the
// crosstab tool run over rows of a linked file and read in the exported text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "dialog_fixture.h"
#include "plxxtab.h"
#include "real_input.h"

namespace {

enum : int {
    kReset = 4,
    kShow = 1301,
    kFormat = 1305,
    kCategories = 1308,
    kSelected = 1309,
    kAdd = 1310,
    kRemove = 1311,
    kDown = 1312,
    kUp = 1315,
    kSuppress = 1321,
    kFirst = 1324,
    kPrevious = 1325,
    kNext = 1326,
    kLast = 1327,
    kDescending = 1329,
    kStatistics = 1401,
    kStatFormat = 1414,
    kHeading = 1427,
    kDefaultHeadings = 1440,
    kColumnSummary = 1302,
    kRowHeading = 1323,
    kName = 1307,
    kCrosstabList = 1301,
    kDeleteCrosstab = 1302,
    kModifyCrosstab = 1303,
    kNewCrosstab = 1304,
};
constexpr int kReportRow = 9;

LRESULT SendBlock(HWND engine, UINT message, uint32_t object, void* pointer) {
    GreObjectBlock ob = {};
    ob.object = object;
    ob.pointer = pointer;
    return SendMessageA(engine, message, 0, reinterpret_cast<LPARAM>(&ob));
}

std::vector<std::string> Entries(HWND dialog, int id) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dialog, id);
    const auto n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

HEC ContextOf(HWND engine) {
    GrePageInfo page = {};
    SendBlock(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, &page);
    return reinterpret_cast<HEC>(static_cast<uintptr_t>(page.expressions));
}

std::string FormulaText(HWND engine, uint32_t formula) {
    char text[256] = {};
    GEEGetExpressionText(ContextOf(engine), reinterpret_cast<HEXP>(static_cast<uintptr_t>(formula)), sizeof text, text);
    return text;
}

std::string CrosstabName(HWND engine, uint32_t crosstab) {
    char name[80] = {};
    SendBlock(engine, WM_GRE_CROSSTAB_GET_NAME, crosstab, name);
    return name;
}

std::vector<std::string> AxisTexts(HWND engine, uint32_t crosstab, bool rows) {
    uint32_t formulas[8] = {};
    SendBlock(engine, rows ? WM_GRE_CROSSTAB_GET_ROW_FORMULAS : WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS, crosstab, formulas);
    std::vector<std::string> out;
    for (uint32_t f : formulas)
        if (f) out.push_back(FormulaText(engine, f));
    return out;
}

// Pages of a new crosstab: rows, columns, cell value chosen by their texts, the other
// pages passed, the name typed on the final page and OK pressed.
std::vector<DialogStep> NewCrosstabPages(const char* row, const char* column, const char* cell, const char* name) {
    auto category = [](const char* text) {
        return [text](HWND page) {
            Choose(page, kCategories, text);
            Press(page, kAdd);
            Press(page, kNext);
        };
    };
    return {category(row), category(column), category(cell), [](HWND page) { Press(page, kNext); },
            [](HWND page) { Press(page, kNext); },
            [name](HWND page) {
                Type(page, kName, name);
                Press(page, IDOK);
            }};
}

struct Designer {
    dsntest::HostFrame frame;
    DesignCreateRecord record;
    HWND design = nullptr;
    HWND engine = nullptr;
    explicit Designer(const char* file = VELMORA_SAMPLE_REPORT, bool linked = false) {
        record = dsntest::Record(file);
        record.linkSampleData = linked ? 1 : 0;
        design = dsntest::CreateDesign(frame.hwnd(), &record);
        engine = dsntest::EngineOf(design);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        dsntest::Pump();
    }
    ~Designer() {
        if (IsWindow(design)) DestroyWindow(design);
    }
    uint32_t Wizard(uint32_t crosstab, std::vector<DialogStep> steps, HWND owner = nullptr) {
        LRESULT result = -1;
        if (!owner) owner = design;
        RunDialogs([&] { result = SendMessageA(design, WM_DSN_CROSSTABWIZARD, reinterpret_cast<WPARAM>(owner), crosstab); },
                   std::move(steps));
        // The lists that carried the categories between the pages are gone.
        EXPECT_EQ(GetDlgItem(owner, XTAB_LIST_ROWS), nullptr);
        return static_cast<uint32_t>(result);
    }
    bool Modified() const { return SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0) != 0; }
};

}  // namespace

TEST(CrosstabModel, EntriesStatisticsAndNavigation) {
    // Entries: "text TAB option TAB format" and back; a bare text is a new category.
    EXPECT_EQ(CategoryEntry("Region", 3, ""), "Region\t3\t");
    EXPECT_EQ(CategoryEntry("Total()", 12, "#,##0"), "Total()\t12\t#,##0");
    std::string display, format;
    uint16_t options = 0;
    SplitCategoryEntry("Total()\t12\t#,##0", &display, &options, &format);
    EXPECT_EQ(display, "Total()");
    EXPECT_EQ(options, 12);
    EXPECT_EQ(format, "#,##0");
    SplitCategoryEntry("Amount", &display, &options, &format);
    EXPECT_EQ(display, "Amount");
    EXPECT_EQ(options, XTAB_NEW_CATEGORY);
    EXPECT_EQ(format, "");

    // The statistics list: 1..12 first, "Value" (0) last.
    EXPECT_EQ(StatisticAtListPosition(0), 1);
    EXPECT_EQ(StatisticAtListPosition(11), 12);
    EXPECT_EQ(StatisticAtListPosition(12), 0);
    for (int stat = 0; stat < XTAB_STATS; ++stat) EXPECT_EQ(StatisticAtListPosition(ListPositionOfStatistic(stat)), stat);

    // Adding, moving and removing keep the order compact.
    CrosstabStats s = {};
    EXPECT_TRUE(AddStatistic(&s, 10, "Sum"));
    EXPECT_FALSE(AddStatistic(&s, 10, "Sum"));
    EXPECT_TRUE(AddStatistic(&s, 4, ""));
    EXPECT_TRUE(AddStatistic(&s, 0, "Value"));
    std::strcpy(s.format[4], "#,##0");
    EXPECT_TRUE(SwapStatistics(&s, 0));
    EXPECT_FALSE(SwapStatistics(&s, 2));  // the last has no neighbour below
    EXPECT_EQ(std::vector<int>(s.order, s.order + 3), (std::vector<int>{4, 10, 0}));
    EXPECT_TRUE(RemoveStatistic(&s, 0));
    EXPECT_EQ(ShownStatistics(s), 2);
    EXPECT_EQ(std::vector<int>(s.order, s.order + 3), (std::vector<int>{10, 0, 0}));
    EXPECT_FALSE(s.shown[4]);
    EXPECT_STREQ(s.format[4], "");
    EXPECT_FALSE(RemoveStatistic(&s, 2));

    // Navigation by page and by what is chosen: {rows, columns, cells, statistics}.
    struct Case {
        int page;
        CrosstabCounts counts;
        CrosstabNavigation expected;
    } cases[] = {
        {0, {0, 0, 0, 1}, {false, false, false, false}},
        {0, {1, 0, 0, 1}, {false, false, true, false}},
        {0, {1, 1, 1, 1}, {false, false, true, true}},
        {0, {1, 1, 1, 0}, {false, false, true, false}},
        {1, {1, 0, 1, 1}, {true, true, false, false}},
        {1, {1, 2, 1, 1}, {true, true, true, true}},
        {2, {1, 1, 0, 1}, {true, true, false, false}},
        {2, {0, 0, 1, 1}, {true, true, true, true}},
        {3, {1, 1, 1, 0}, {true, true, false, false}},
        {3, {0, 0, 0, 2}, {true, true, true, true}},
        {4, {0, 0, 0, 0}, {true, true, true, true}},
        {5, {1, 1, 1, 1}, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        const CrosstabNavigation n = WizardNavigation(c.page, c.counts);
        EXPECT_EQ(n.first, c.expected.first) << c.page;
        EXPECT_EQ(n.previous, c.expected.previous) << c.page;
        EXPECT_EQ(n.next, c.expected.next) << c.page << " rows " << c.counts.rows;
        EXPECT_EQ(n.last, c.expected.last) << c.page << " rows " << c.counts.rows;
    }
}

TEST(CrosstabWizard, NewCrosstabIsWrittenOnlyAtTheFinalOk) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);

    // Cancel on the cell page after choosing rows and columns: nothing is written.
    std::vector<DialogStep> cancelled = NewCrosstabPages("Region", "Customer", "Amount", "Sales");
    cancelled.resize(2);
    cancelled.push_back([](HWND page) { Press(page, IDCANCEL); });
    EXPECT_EQ(d.Wizard(0, cancelled), 0u);
    EXPECT_TRUE(dsntest::ObjectsOf(d.engine, GRE_KIND_CROSSTAB).empty());
    EXPECT_FALSE(d.Modified());

    // One row, one column, Amount and Sum.
    std::vector<std::string> firstList, statistics, selectedStats, restart;
    bool firstNextEnabled = true, firstEnabled = true;
    std::vector<DialogStep> steps = NewCrosstabPages("Region", "Customer", "Amount", "Sales");
    steps[0] = [&, add = steps[0]](HWND page) {
        firstList = Entries(page, kCategories);
        firstNextEnabled = Enabled(page, kNext);
        firstEnabled = Enabled(page, kFirst) || Enabled(page, kPrevious);
        add(page);
    };
    steps[3] = [&](HWND page) {
        statistics = Entries(page, kStatistics);
        selectedStats = Entries(page, kSelected);
        Press(page, kNext);
    };
    const uint32_t crosstab = d.Wizard(0, steps);
    ASSERT_NE(crosstab, 0u);
    EXPECT_FALSE(firstNextEnabled);
    EXPECT_FALSE(firstEnabled);
    // Inputs are offered; simple formulas with generated names are not listed twice.
    for (const char* input : {"Region", "Customer", "Amount", "Ordered"})
        EXPECT_EQ(std::count(firstList.begin(), firstList.end(), input), 1) << input;
    ASSERT_EQ(statistics.size(), 13u);
    EXPECT_EQ(statistics.front(), "Average");
    EXPECT_EQ(statistics.back(), "Value");
    EXPECT_EQ(selectedStats, (std::vector<std::string>{"Sum"}));

    EXPECT_EQ(SendMessageA(d.engine, WM_GRE_FIND_CROSSTAB, 0, reinterpret_cast<LPARAM>("Sales")), crosstab);
    EXPECT_EQ(AxisTexts(d.engine, crosstab, true), (std::vector<std::string>{"Region"}));
    EXPECT_EQ(AxisTexts(d.engine, crosstab, false), (std::vector<std::string>{"Customer"}));
    EXPECT_EQ(FormulaText(d.engine, static_cast<uint32_t>(
                                        SendMessageA(d.engine, WM_GRE_CROSSTAB_GET_SERIES_OPTION, 0, crosstab))),
              "Amount");
    for (uint16_t stat = 0; stat < 13; ++stat)
        EXPECT_EQ(SendMessageA(d.engine, WM_GRE_CROSSTAB_GET_STAT_SHOWN, stat, crosstab) != 0, stat == 10) << stat;
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_CROSSTAB_GET_STAT_ORDER, 0, crosstab)), 10);
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, 0, crosstab)), 3);
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_CROSSTAB_GET_COLUMN_LEVEL_FLAGS, 0, crosstab)), 3);
    EXPECT_TRUE(d.Modified());

    // Opened again over a host window of its own, a row removed and Reset, confirmed from
    // the last page unchanged: nothing is sent.
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
    std::string shownName;
    std::vector<std::string> rows, removed;
    EXPECT_EQ(d.Wizard(
                  crosstab,
                  {[&](HWND page) {
                       Press(page, kRemove);
                       removed = Entries(page, kSelected);
                       Press(page, kReset);
                       rows = Entries(page, kSelected);
                       Press(page, kLast);
                   },
                   [&](HWND page) {
                       shownName = TextOf(page, kName);
                       Press(page, IDOK);
                   }},
                  d.frame.hwnd()),
              crosstab);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(rows, (std::vector<std::string>{"Region\t3\t"}));
    EXPECT_EQ(shownName, "Sales");
    EXPECT_FALSE(d.Modified());

    // A changed row option, a summary and a new name: those are written.
    EXPECT_EQ(d.Wizard(crosstab, {[](HWND page) {
                                      Press(page, kShow);  // off: Suppress goes with it
                                      Press(page, kDescending);
                                      Press(page, kLast);
                                  },
                                  [](HWND page) { Press(page, kPrevious); },
                                  [](HWND page) {
                                      Press(page, kColumnSummary);
                                      Type(page, kRowHeading, "All customers");
                                      Press(page, kNext);
                                  },
                                  [](HWND page) {
                                      Type(page, kName, "Sales2");
                                      Press(page, IDOK);
                                  }}),
              crosstab);
    EXPECT_EQ(CrosstabName(d.engine, crosstab), "Sales2");
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, 0, crosstab)), XTAB_DESCENDING);
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_CROSSTAB_GET_TOTAL_FLAGS, 0, crosstab)), XTAB_COLUMN_SUMMARY);
    char heading[80] = {};
    SendBlock(d.engine, WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL, crosstab, heading);
    EXPECT_STREQ(heading, "All customers");
    // Cancelled edits of an existing crosstab keep it and return it.
    EXPECT_EQ(d.Wizard(crosstab, {[](HWND page) {
                  Press(page, kRemove);
                  Press(page, IDCANCEL);
              }}),
              crosstab);
    EXPECT_EQ(AxisTexts(d.engine, crosstab, true), (std::vector<std::string>{"Region"}));
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
}

TEST(CrosstabWizard, PagesRefuseWhatDoesNotFit) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    bool ninthAddable = true, secondCellAddable = true, stringFormatEnabled = true, suppressAfterShowOff = true;
    int rowCount = 0;
    std::vector<std::string> boxes;
    bool pictureStayed = false, statPictureStayed = false;
    std::string defaultLabel = "x", plainLabel = "x";
    bool headingEnabled = true;
    std::vector<DialogStep> steps = {
        [&](HWND page) {
            for (int i = 0; i < 8; ++i) {
                Choose(page, kCategories, "Region");
                Press(page, kAdd);
            }
            rowCount = static_cast<int>(Entries(page, kSelected).size());
            Choose(page, kCategories, "Customer");
            ninthAddable = Enabled(page, kAdd);
            // A string category has no format.
            stringFormatEnabled = Enabled(page, kFormat);
            Press(page, kShow);
            suppressAfterShowOff = Checked(page, kSuppress) || Enabled(page, kSuppress);
            // Up and down, then seven removed.
            Press(page, kUp);
            Press(page, kDown);
            for (int i = 0; i < 7; ++i) Press(page, kRemove);
            Press(page, kNext);
        },
        [&](HWND page) {
            // A number category takes number pictures only: a bad one keeps the page.
            Choose(page, kCategories, "Amount");
            Press(page, kAdd);
            Type(page, kFormat, "#,##0.00");
            Press(page, kShow);  // leaves the format; it is good
            Type(page, kFormat, "abc");
            Press(page, kNext);  // the message box, answered by the next step
            pictureStayed = StillOpen(page);
            Type(page, kFormat, "");
            Press(page, kNext);
        },
        [&](HWND box) {
            boxes.push_back(BoxText(box));
            Press(box, IDOK);
        },
        [&](HWND page) {
            Choose(page, kCategories, "Amount");
            Press(page, kAdd);
            Choose(page, kCategories, "Amount");
            secondCellAddable = Enabled(page, kAdd);
            Press(page, kNext);
        },
        [&](HWND page) {
            // Default Headings: a new statistic takes its title; off: an empty heading.
            headingEnabled = Enabled(page, kHeading);
            ChooseIndex(page, kStatistics, ListPositionOfStatistic(4));  // Count
            Press(page, kAdd);
            defaultLabel = TextOf(page, kHeading);
            Press(page, kDefaultHeadings);
            ChooseIndex(page, kStatistics, ListPositionOfStatistic(6));  // Maximum
            Press(page, kAdd);
            plainLabel = TextOf(page, kHeading);
            Type(page, kStatFormat, "abc");
            ChooseIndex(page, kSelected, 0);
            statPictureStayed = StillOpen(page) && Selection(page, kSelected) == 2;
            Type(page, kStatFormat, "#,##0");
            Press(page, IDCANCEL);
        },
        [&](HWND box) {
            boxes.push_back(BoxText(box));
            Press(box, IDOK);
        },
    };
    EXPECT_EQ(d.Wizard(0, steps), 0u);
    EXPECT_EQ(rowCount, 8);
    EXPECT_FALSE(ninthAddable);
    EXPECT_FALSE(stringFormatEnabled);
    EXPECT_FALSE(suppressAfterShowOff);
    EXPECT_TRUE(pictureStayed);
    EXPECT_FALSE(secondCellAddable);
    EXPECT_FALSE(headingEnabled);
    EXPECT_EQ(defaultLabel, "Count");
    EXPECT_EQ(plainLabel, "");
    EXPECT_TRUE(statPictureStayed);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Invalid Number Format Picture", "Invalid Number Format Picture"}));
    EXPECT_TRUE(dsntest::ObjectsOf(d.engine, GRE_KIND_CROSSTAB).empty());
}

// The final page's name, typed with the keys: a refusal says why and keeps the page
// with the name selected; blanks are taken as the Inputs dialog takes them.
TEST(CrosstabWizard, ARejectedNameSaysWhyAndKeepsTheFinalPage) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    ASSERT_NE(SendMessageA(d.engine, WM_GRE_CROSSTAB_CREATE, 1, reinterpret_cast<LPARAM>("Taken")), 0);
    ASSERT_NE(SendMessageA(d.engine, WM_GRE_VARIABLE_CREATE, GRE_TYPE_NUMBER, reinterpret_cast<LPARAM>("Rate")), 0);
    const struct {
        const char *typed, *shown;  // shown: the name as taken, selected after the refusal
        const char* refusal;
    } refused[] = {
        {"1 bad", "1_bad", "Invalid Crosstab name."},           // not a name
        {"Taken", "Taken", "Crosstab exists with same name."},  // the engine's refusal, told
        {" amount ", "amount", "Input exists with same name."},  // an input's name, case ignored
        {"RATE", "RATE", "Variable exists with same name."},
    };
    std::vector<std::string> boxes;
    std::vector<std::string> selected;
    bool stayed = true;
    std::vector<DialogStep> steps = NewCrosstabPages("Region", "Customer", "Amount", "");
    const auto typeName = [](HWND page, const char* name) {
        dsntest::ClickControlOf(page, kName);
        dsntest::SelectAllTyped();
        const std::string text = name;
        dsntest::TypeText(std::wstring(text.begin(), text.end()).c_str());
        dsntest::ClickControlOf(page, IDOK);
    };
    steps.back() = [&](HWND page) {
        for (const auto& r : refused) {
            typeName(page, r.typed);
            stayed = stayed && StillOpen(page) && FocusId(page) == kName;
            DWORD from = 0, to = 0;
            SendDlgItemMessageA(page, kName, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
            selected.push_back(TextOf(page, kName).substr(from, to - from));
        }
        typeName(page, "  Sales by  region ");
    };
    for (size_t i = 0; i < std::size(refused); ++i)
        steps.push_back([&](HWND box) {
            boxes.push_back(BoxText(box));
            dsntest::ClickControlOf(box, IDOK);
        });
    const uint32_t crosstab = d.Wizard(0, steps);
    std::vector<std::string> expected, typed;
    for (const auto& r : refused) {
        expected.push_back(r.refusal);
        typed.push_back(r.shown);
    }
    EXPECT_EQ(boxes, expected);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(selected, typed) << "the refused name selected";
    ASSERT_NE(crosstab, 0u);
    EXPECT_EQ(CrosstabName(d.engine, crosstab), "Sales_by_region");
    EXPECT_EQ(dsntest::ObjectsOf(d.engine, GRE_KIND_CROSSTAB).size(), 2u);
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
}

TEST(FormatCrosstabs, ListsCreatesAndDeletes) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    for (const char* name : {"First", "Second"})
        ASSERT_NE(SendMessageA(d.engine, WM_GRE_CROSSTAB_CREATE, 1, reinterpret_cast<LPARAM>(name)), 0);
    std::vector<std::string> before, afterNew, afterDeletes;
    int selectedAfterNew = -1, selectedAfterDelete = -1;
    bool modifyEnabled = true, deleteEnabled = true;
    std::vector<DialogStep> steps = {[&](HWND dialog) {
        before = Entries(dialog, kCrosstabList);
        Press(dialog, kNewCrosstab);  // the wizard's pages come next
        afterNew = Entries(dialog, kCrosstabList);
        selectedAfterNew = Selection(dialog, kCrosstabList);
        ChooseIndex(dialog, kCrosstabList, 2);
        Press(dialog, kDeleteCrosstab);  // the last entry: the selection moves up
        selectedAfterDelete = Selection(dialog, kCrosstabList);
        Press(dialog, kDeleteCrosstab);
        Press(dialog, kDeleteCrosstab);
        afterDeletes = Entries(dialog, kCrosstabList);
        modifyEnabled = Enabled(dialog, kModifyCrosstab);
        deleteEnabled = Enabled(dialog, kDeleteCrosstab);
        Press(dialog, IDOK);
    }};
    for (DialogStep& page : NewCrosstabPages("Region", "Customer", "Amount", "Third")) steps.push_back(std::move(page));
    for (int i = 0; i < 3; ++i) steps.push_back([](HWND box) { Press(box, IDYES); });
    LRESULT result = -1;
    RunDialogs([&] { result = SendMessageA(d.design, WM_DSN_COMMAND, DSNCMD_CROSSTABS, 0); }, steps);
    EXPECT_EQ(before, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(afterNew, (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(selectedAfterNew, 2);
    EXPECT_EQ(selectedAfterDelete, 1);
    EXPECT_TRUE(afterDeletes.empty());
    EXPECT_FALSE(modifyEnabled);
    EXPECT_FALSE(deleteEnabled);
    EXPECT_TRUE(dsntest::ObjectsOf(d.engine, GRE_KIND_CROSSTAB).empty());
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
}

namespace {

// The sample report saved linked to a file of rows: Region, Customer, Amount (the order
// dates left empty).
std::string ReportLinkedTo(const std::string& csv) {
    const std::string report = dsntest::TempPath("dsn-xtab-linked.hvl");
    Designer d;
    struct {
        uint16_t notLinked;
        char path[520];
    } desc = {};
    static_assert(sizeof desc == GRE_FILE_DESC_SIZE);
    lstrcpynA(desc.path, csv.c_str(), sizeof desc.path);
    SendMessageA(d.engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&desc));
    SendMessageA(d.engine, WM_GRE_REPORT_SAVE, 0, reinterpret_cast<LPARAM>(report.c_str()));
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
    return report;
}


// The pages of a copy of the report, as text, and the message boxes that came up while
// it was copied and read (a box of the pages' making comes once they are made).
std::string CopiedText(Designer& d, std::vector<dsntest::SeenDialog>* seen) {
    dsntest::SendAnswered(d.design, WM_DSN_COMMAND, DSNCMD_EXPORTCOPY, 0, {{dsntest::Press, IDOK}}, seen);
    struct Read {
        HWND owner;
        std::string text;
    } read{d.frame.hwnd(), {}};
    const auto later = dsntest::AnswerDialogs(
        [](void* context) {
            auto* r = static_cast<Read*>(context);
            r->text = dsntest::ClipboardText(r->owner);
            for (int i = 0; i < 10; ++i) {
                dsntest::Pump();
                Sleep(20);
            }
        },
        &read, {{dsntest::Press, IDOK}, {dsntest::Press, IDOK}});
    seen->insert(seen->end(), later.begin(), later.end());
    return read.text;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = std::min(line.find(' ', at), line.size());
        out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

// The crosstab tool pressed on the report footer's line and the wizard's pages answered:
// rows by the first, columns by the second, the cell by the third, the statistics page
// answered as given; the crosstab named "Sales", or 0.
uint32_t PlaceCrosstab(Designer& d, std::vector<DialogStep> pages) {
    const uint32_t footer = dsntest::BlockOf(d.engine, kReportRow, GRE_SLOT_FOOTER);
    GreLineCreateRecord line = {};
    line.block = footer;
    if (!footer || !SendMessageA(d.engine, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line))) return 0;
    dsntest::Pump();
    HWND footerWindow = GetDlgItem(GetDlgItem(d.design, 1003), GRE_SLOT_FOOTER * 11 + kReportRow);
    if (!footerWindow) return 0;
    SendMessageA(d.engine, WM_GRE_SET_GRID, 0, 0);
    SendMessageA(d.design, WM_DSN_SELECTTOOL, DSN_TOOL_CROSSTAB, 0);
    RunDialogs(
        [&] {
            SendMessageA(footerWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 3));
            SendMessageA(footerWindow, WM_LBUTTONUP, 0, MAKELPARAM(40, 3));
        },
        std::move(pages));
    dsntest::Pump();
    return static_cast<uint32_t>(SendMessageA(d.engine, WM_GRE_FIND_CROSSTAB, 0, reinterpret_cast<LPARAM>("Sales")));
}

// A crosstab "Sales" of Amount by Region and Customer, placed with the wizard's pages:
// Sum and, beside it, Count.
uint32_t PlaceSumAndCount(Designer& d) {
    std::vector<DialogStep> pages = NewCrosstabPages("Region", "Customer", "Amount", "Sales");
    pages[3] = [](HWND page) {
        ChooseIndex(page, kStatistics, ListPositionOfStatistic(4));  // Count beside the Sum
        Press(page, kAdd);
        Press(page, kNext);
    };
    return PlaceCrosstab(d, pages);
}

// A whole number of hundredths, thousandths... as the decimal text of its value.
std::string FixedText(int64_t units, int decimals) {
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", units < 0 ? "-" : "", static_cast<long long>(std::llabs(units) / scale),
                  decimals, static_cast<long long>(std::llabs(units) % scale));
    return text;
}

}  // namespace

// The crosstab tool pressed on the report footer's line: the wizard makes the crosstab,
// a crosstab field names it, and a run over the linked rows shows its sums.
TEST(CrosstabWizard, TheCrosstabToolPlacesARunningCrosstab) {
    ASSERT_NE(dsntest::Library(), nullptr);
    const std::string csv = dsntest::TempPath("dsn-xtab-rows.csv");
    dsntest::WriteFileText(csv, "East,Ann,10,\r\nEast,Bob,5,\r\nWest,Ann,7,\r\nEast,Ann,3.5,\r\n");
    const std::string report = ReportLinkedTo(csv);
    Designer d(report.c_str(), true);
    ASSERT_NE(d.engine, nullptr);
    const size_t fields = dsntest::ObjectsOf(d.engine, GRE_KIND_FIELD).size();
    std::vector<DialogStep> pages = NewCrosstabPages("Region", "Customer", "Amount", "Sales");
    // Sum with one decimal, typed before Count is chosen and added beside it.
    pages[3] = [](HWND page) {
        Type(page, kStatFormat, "#,##0.0");
        ChooseIndex(page, kStatistics, ListPositionOfStatistic(4));
        Press(page, kAdd);
        Press(page, kNext);
    };
    ASSERT_NE(PlaceCrosstab(d, pages), 0u);
    const auto after = dsntest::ObjectsOf(d.engine, GRE_KIND_FIELD);
    ASSERT_EQ(after.size(), fields + 1);
    uint32_t placed = 0;
    for (uint32_t field : after)
        if (dsntest::FormulaText(d.engine, field) == "Sales") placed = field;
    ASSERT_NE(placed, 0u);
    EXPECT_TRUE(dsntest::FieldInfo(d.engine, placed).flags & GRE_FIELD_CREATE_CROSSTAB);

    // The pages copied as text: the crosstab's headings and sums.
    std::vector<dsntest::SeenDialog> seen;
    dsntest::SendAnswered(d.design, WM_DSN_COMMAND, DSNCMD_EXPORTCOPY, 0, {{dsntest::Press, IDOK}, {dsntest::Press, IDOK}}, &seen);
    for (const auto& box : seen) EXPECT_EQ(box.text.find("truncated"), std::string::npos) << box.text;
    const std::string text = dsntest::ClipboardText(d.frame.hwnd());
    for (const char* expected : {"East", "West", "Ann", "Bob", "Count", "13.5", "5.0", "7.0"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(d.design);
    DeleteFileA(report.c_str());
    DeleteFileA(csv.c_str());
}


// A crosstab made with the wizard's defaults over more customers than the page holds
// side by side, Sum and Count: every customer is shown, in bands down the page, each
// with the sum (to the decimals of the amounts) and the count of its rows.
TEST(CrosstabWizard, EveryColumnOfTheDataIsShownWithItsSumAndCount) {
    ASSERT_NE(dsntest::Library(), nullptr);
    const std::vector<std::string> regions = {"North", "South"};
    const std::vector<std::string> cities = {"Amsterdam", "Barcelona", "Copenhagen", "Dublin", "Edinburgh",
                                             "Frankfurt", "Geneva",    "Helsinki",   "Istanbul"};
    // Rows for every region and city, amounts with three decimals, one negative.
    std::string rows;
    std::map<std::pair<std::string, std::string>, std::pair<int64_t, int>> expected;  // thousandths, rows
    int n = 0;
    for (const std::string& region : regions)
        for (size_t c = 0; c < cities.size(); ++c)
            for (int k = 0; k <= static_cast<int>(c % 3); ++k) {
                ++n;
                const int64_t thousandths = (n % 7 == 0 ? -1 : 1) * (1000000 + int64_t{7919} * n * (n + 3));
                rows += region + "," + cities[c] + "," + FixedText(thousandths, 3) + ",\r\n";
                auto& cell = expected[{region, cities[c]}];
                cell.first += thousandths;
                ++cell.second;
            }
    const std::string csv = dsntest::TempPath("dsn-xtab-cities.csv");
    dsntest::WriteFileText(csv, rows);
    const std::string report = ReportLinkedTo(csv);
    Designer d(report.c_str(), true);
    ASSERT_NE(d.engine, nullptr);
    ASSERT_NE(PlaceSumAndCount(d), 0u);

    std::vector<dsntest::SeenDialog> seen;
    const std::string text = CopiedText(d, &seen);
    for (const auto& box : seen) EXPECT_EQ(box.text.find("truncated"), std::string::npos) << box.text;
    // Bands: a line of customers, then each region's line of a sum and a count under
    // each of them.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> shown;
    std::vector<std::string> band;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        // A heading narrower than its name shows the name's beginning.
        const auto city = [&](const std::string& w) {
            return std::find_if(cities.begin(), cities.end(), [&](const std::string& c) {
                return w.size() >= 5 && c.compare(0, w.size(), w) == 0;
            });
        };
        if (!words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
                return city(w) != cities.end();
            })) {
            band.clear();
            for (const std::string& w : words) band.push_back(*city(w));
            continue;
        }
        if (words.size() != 1 + 2 * band.size() ||
            std::find(regions.begin(), regions.end(), words[0]) == regions.end())
            continue;
        for (size_t c = 0; c < band.size(); ++c) shown[{words[0], band[c]}] = {words[1 + 2 * c], words[2 + 2 * c]};
    }
    // Every sum shows the same decimals (at most the amounts' three), rounded.
    const std::string& first = shown.begin()->second.first;
    const size_t point = first.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(first.size() - point - 1);
    EXPECT_GE(decimals, 1) << first;
    EXPECT_LE(decimals, 3) << first;
    int64_t unit = 1;
    for (int i = decimals; i < 3; ++i) unit *= 10;
    for (const auto& [key, cell] : expected) {
        SCOPED_TRACE(key.first + " " + key.second);
        const int64_t rounded = (std::llabs(cell.first) + unit / 2) / unit;
        int64_t whole = rounded, fraction = 0, scale = 1;
        for (int i = 0; i < decimals; ++i) scale *= 10;
        whole = rounded / scale;
        fraction = rounded % scale;
        char sum[40];
        std::snprintf(sum, sizeof sum, "%s%lld.%0*lld", cell.first < 0 ? "-" : "", static_cast<long long>(whole),
                      decimals, static_cast<long long>(fraction));
        ASSERT_EQ(shown.count(key), 1u) << text;
        EXPECT_EQ(shown[key].first, decimals ? std::string(sum) : std::string(sum, std::strchr(sum, '.')));
        EXPECT_EQ(shown[key].second, std::to_string(cell.second));
    }
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(d.design);
    DeleteFileA(report.c_str());
    DeleteFileA(csv.c_str());
}

// Amounts of six digits with cents, several to a cell and one below zero: the wizard's
// crosstab gives its Sum and Count columns room for the widest value each shows, so that
// every sum reads whole, to the cent, and no cell shows "#". The Sum column comes before
// the Count column though Sum's number is the higher: each width goes to its own column.
TEST(CrosstabWizard, EachColumnHoldsTheWidestValueItShows) {
    ASSERT_NE(dsntest::Library(), nullptr);
    const struct {
        const char* region;
        const char* customer;
        int64_t cents;
    } rows[] = {
        {"East", "Ann", 98765432},  {"East", "Ann", 87654321}, {"East", "Ann", 99999999}, {"East", "Bob", 12345678},
        {"West", "Ann", 55555555},  {"West", "Bob", -99887766}, {"West", "Bob", -45678912}, {"West", "Cyd", 100000},
        {"East", "Cyd", 99999999},  {"East", "Cyd", 99999999}, {"East", "Cyd", 99999999}, {"West", "Cyd", 5},
    };
    std::string text;
    std::map<std::pair<std::string, std::string>, int64_t> sums;
    for (const auto& r : rows) {
        text += std::string(r.region) + "," + r.customer + "," + FixedText(r.cents, 2) + ",\r\n";
        sums[{r.region, r.customer}] += r.cents;
    }
    const std::string csv = dsntest::TempPath("dsn-xtab-cents.csv");
    dsntest::WriteFileText(csv, text);
    const std::string report = ReportLinkedTo(csv);
    Designer d(report.c_str(), true);
    ASSERT_NE(d.engine, nullptr);
    ASSERT_NE(PlaceSumAndCount(d), 0u);
    std::vector<dsntest::SeenDialog> seen;
    const std::string copied = CopiedText(d, &seen);
    EXPECT_EQ(copied.find('#'), std::string::npos) << copied;
    // Each region's line: a sum and a count under each customer, in the customers' order.
    for (const char* region : {"East", "West"}) {
        SCOPED_TRACE(region);
        std::vector<std::string> expected;
        for (const char* customer : {"Ann", "Bob", "Cyd"}) {
            const std::string sum = FixedText(sums[{region, customer}], 2);
            int count = 0;
            for (const auto& r : rows) count += r.region == std::string(region) && r.customer == std::string(customer);
            expected.push_back(sum);
            expected.push_back(std::to_string(count));
        }
        std::vector<std::string> shown;
        std::istringstream lines(copied);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<std::string> words = Words(line);
            if (!words.empty() && words[0] == region) shown.assign(words.begin() + 1, words.end());
        }
        EXPECT_EQ(shown, expected) << copied;
    }
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(d.design);
    DeleteFileA(report.c_str());
    DeleteFileA(csv.c_str());
}

// A crosstab whose row headings and one customer's statistics are wider than the page:
// the message says what it needs and how to make it fit.
TEST(CrosstabWizard, ACrosstabThatCannotFitSaysHowToFitIt) {
    ASSERT_NE(dsntest::Library(), nullptr);
    const std::string csv = dsntest::TempPath("dsn-xtab-wide.csv");
    dsntest::WriteFileText(csv, "East,Ann,10,\r\nEast,Bob,5,\r\nWest,Ann,7,\r\n");
    const std::string report = ReportLinkedTo(csv);
    Designer d(report.c_str(), true);
    ASSERT_NE(d.engine, nullptr);
    std::vector<DialogStep> pages = NewCrosstabPages("Region", "Customer", "Amount", "Sales");
    // Every statistic.
    pages[3] = [](HWND page) {
        for (int stat = 0; stat < XTAB_STATS; ++stat) {
            ChooseIndex(page, kStatistics, ListPositionOfStatistic(stat));
            Press(page, kAdd);
        }
        Press(page, kNext);
    };
    ASSERT_NE(PlaceCrosstab(d, pages), 0u);
    std::vector<dsntest::SeenDialog> seen;
    CopiedText(d, &seen);
    const auto box = std::find_if(seen.begin(), seen.end(),
                                  [](const dsntest::SeenDialog& s) { return s.text.find("Sales") != std::string::npos; });
    ASSERT_NE(box, seen.end());
    EXPECT_NE(box->text.find("To fit it, narrow its tab columns"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("landscape"), std::string::npos) << box->text;
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(d.design);
    DeleteFileA(report.c_str());
    DeleteFileA(csv.c_str());
}
