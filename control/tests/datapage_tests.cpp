// The Data pages of the control's sheet: the report's inputs paired with the data
// source's columns (proposed by name, chosen by the user, applied on OK), the columns
// chosen for a laid-out report, and the sheet opened for a class palette entry.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "cgregroup.h"
#include "cgreinput.h"
#include "cgreline.h"
#include "cgrextab.h"
#include "control_host.h"
#include "crosstabprep.h"
#include "dataitemspage.h"
#include "inputspage.h"
#include "itemslayout.h"
#include "sheet_fixture.h"

namespace {

// One column or input as the tests write it down. The same pair serves both sides, since a column
// can only go to an input of its own type; the page shows type 4 as String and type 3 as Number.
struct Column {
    const char* name;
    int32_t type;
};
using Columns = std::vector<Column>;
using Texts = std::vector<std::string>;
using Typed = std::vector<std::pair<std::string, int>>;

// The source's name is the same for all records, so pairing in these tests depends on the column's
// name and type alone.
void addSources(SourceInputList& list, const Columns& columns) {
    for (const Column& c : columns) list.Add(new SourceInputRecord("MYSALES", c.name, c.type));
}

// The input belongs to the report and outlives the temporary object that creates it. A failed
// ASSERT leaves only this helper: the remaining columns are not added, but the calling test runs
// on.
void addInputs(CGREReport& report, const Columns& columns) {
    for (const Column& c : columns) ASSERT_TRUE(CGREInput(&report, 0u).Create(c.name, uint16_t(c.type), 0)) << c.name;
}

// The report's inputs in order, with their types.
Typed inputsOf(CGREReport& report) {
    // The list's entries are input handles stored as pointers, not addresses: they are narrowed
    // back to 32 bits and must not be dereferenced.
    CPtrList inputs;
    report.GetInputs(inputs);
    Typed out;
    for (void* entry : inputs) {
        CGREInput input(&report, uint32_t(reinterpret_cast<uintptr_t>(entry)));
        CString name;
        input.GetName(name);
        out.emplace_back(static_cast<const char*>(name), input.GetDataType());
    }
    return out;
}

// Returns the entries of a combo box or a list box in the order shown. The two answer to different
// messages, so the window's class decides which set is sent. Neither text message takes a buffer
// size, so an entry has to fit 128 bytes with its null.
Texts entriesOf(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    char name[32] = {};
    GetClassNameA(box, name, sizeof name);
    const bool combo = lstrcmpiA(name, "ComboBox") == 0;
    Texts out;
    const int count = int(SendMessageA(box, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        SendMessageA(box, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), LPARAM(text));
        out.emplace_back(text);
    }
    return out;
}

}  // namespace

TEST(DataPage, ColumnsAreProposedByNameInFourPasses) {
    // The cases show the passes for a line without a namesake: a column that begins with the
    // input's name, one that holds it further on, then the same two with the digits taken off the
    // name. Due2 finds no column with Due2 in it, so passes 1 and 2 fail; Due begins right for
    // pass 3 but has type 3, not 1; pass 4 takes DateDue. A name of digits alone, such as 2024,
    // has nothing left after that, and an empty name must not count as held in every column.
    const struct Case {
        const char* why;
        Columns inputs;
        Columns sources;
        Texts expected;
        bool proposed;
    } cases[] = {
        {"same name first", {{"City", 4}}, {{"TheCity", 4}, {"City", 4}}, {"City"}, false},
        {"pass 3: the name less its digits", {{"Amount1", 3}}, {{"TotalAmount", 3}, {"Amount", 3}}, {"Amount"}, true},
        {"pass 2: held later on", {{"Qty", 3}}, {{"TotalQty", 3}}, {"TotalQty"}, true},
        {"pass 1 before pass 2, whatever the order", {{"Amt", 3}}, {{"XAmt", 3}, {"AmtDue", 3}}, {"AmtDue"}, true},
        {"pass 4", {{"Due2", 1}}, {{"Due", 3}, {"DateDue", 1}}, {"DateDue"}, true},
        {"another type is never offered", {{"Name", 4}}, {{"NameDate", 1}}, {"?"}, false},
        {"a used column is not given again",
         {{"Amount", 3}, {"Amount2", 3}},
         {{"Amount", 3}, {"AmountDue", 3}},
         {"Amount", "AmountDue"},
         true},
        {"each line in turn takes the first free column",
         {{"Cost1", 3}, {"Cost2", 3}},
         {{"Cost", 3}, {"CostNet", 3}},
         {"Cost", "CostNet"},
         true},
        {"digits alone match nothing", {{"2024", 3}}, {{"Sales", 3}}, {"?"}, false},
        {"no columns at all", {{"Sales", 3}}, {}, {"?"}, false},
        {"no inputs at all", {}, {{"Sales", 3}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SourceInputList sources;
        addSources(sources, c.sources);
        std::vector<InputPair> pairs;
        for (const Column& input : c.inputs) pairs.push_back({input.name, input.type, CString()});
        // Namesakes are settled first, and a line without one gets the mark "?". The proposals
        // then fill such lines only, so City keeps City although TheCity stands before it in the
        // source.
        PairInputsByName(pairs, sources, "?");
        // The answer tells whether at least one line was given a column by these passes; a pair
        // found by its exact name does not count.
        EXPECT_EQ(ProposeColumns(pairs, sources, "?"), c.proposed);
        Texts got;
        for (const InputPair& pair : pairs) got.emplace_back(static_cast<const char*>(pair.column));
        EXPECT_EQ(got, c.expected);
    }
}

// Follows five inputs through the page: City has a namesake, Amount1 gets Amount as a proposal,
// Old is paired by hand, Spare stays without a column, and Ordered has a namesake again. The
// report is then checked for what OK made of each.
TEST(DataPage, TheInputsPageShowsThePairsAndOkMakesTheReportsInputsMatch) {
    SheetFixture f;
    addInputs(f.report, {{"City", 4}, {"Amount1", 3}, {"Old", 4}, {"Spare", 3}, {"Ordered", 1}});
    addSources(f.properties.m_sourceInputs,
               {{"City", 4}, {"Amount", 3}, {"TotalAmount", 3}, {"Ordered", 1}, {"Customer", 4}});
    // The handles are taken before the sheet runs, because a renamed input keeps its handle and
    // one that was deleted and made anew could not be told apart by name.
    const uint32_t oldInput = f.report.FindInput("Old"), amountInput = f.report.FindInput("Amount1");
    Texts lines, stringColumns, numberColumns, after;
    std::string typeShown, numberType;
    // The controls exist only while the sheet is open, so the step copies their texts into locals
    // and the checks follow after it has closed.
    const int answer = f.run(HVDLG_DATASOURCE, {[&](HWND s) {
        HWND p = pageOf(s);
        lines = entriesOf(p, HVC_INPUT_PAIRS);
        typeShown = TextOf(p, HVC_INPUT_TYPE);
        stringColumns = entriesOf(p, HVC_INPUT_COLUMN);
        ChooseIndex(p, HVC_INPUT_PAIRS, 1);
        numberType = TextOf(p, HVC_INPUT_TYPE);
        numberColumns = entriesOf(p, HVC_INPUT_COLUMN);
        ChooseIndex(p, HVC_INPUT_PAIRS, 2);
        Choose(p, HVC_INPUT_COLUMN, "Customer");
        after = entriesOf(p, HVC_INPUT_PAIRS);
        Press(s, IDOK);
    }});
    EXPECT_EQ(lines, (Texts{"City\tCity", "Amount1\tAmount", "Old\t?", "Spare\t?", "Ordered\tOrdered"}));
    EXPECT_EQ(typeShown, "String");
    EXPECT_EQ(stringColumns, (Texts{"?", "City", "Customer"})) << "free columns of the type, and the line's own";
    EXPECT_EQ(numberType, "Number");
    EXPECT_EQ(numberColumns, (Texts{"?", "Amount", "TotalAmount"}));
    EXPECT_EQ(after[2], "Old\tCustomer");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(f.storage.stores, 1);
    // Spare had no column and went; every column that no input had got one at the end.
    EXPECT_EQ(inputsOf(f.report),
              (Typed{{"City", 4}, {"Amount", 3}, {"Customer", 4}, {"Ordered", 1}, {"TotalAmount", 3}}));
    EXPECT_EQ(f.report.FindInput("Customer"), oldInput) << "renamed, not made again";
    EXPECT_EQ(f.report.FindInput("Amount"), amountInput);
}

TEST(DataPage, TheControlsDataSourceCommandPairsItsDesignWithTheSource) {
    // At design time: the control's design (inputs Name and Amount) and the host's data
    // source "Orders"; OK stores the paired design in the document.
    ControlHost host(false, PropRecord101(HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW, HV_BUTTON_MASK_ALL, "Orders"),
                     HostReportDesign());
    // The host's type 5 arrives as the report's type 4, string. Amount has no namesake and gets
    // AmountDue, which begins with its name; Region is left over and becomes a new input when OK
    // is pressed.
    AddOrdersSource(host, {{"Name", 5, {}}, {"AmountDue", 5, {}}, {"Region", 5, {}}});
    Texts lines;
    std::string tab;
    // The command returns only after the sheet has closed, so the step that reads and presses OK
    // has to be given to RunDialogs along with it.
    RunDialogs([&] { SendMessageA(host.window, WM_COMMAND, HVID_DATASOURCE, 0); },
               {[&](HWND s) {
                   tab = tabText(s);
                   lines = entriesOf(pageOf(s), HVC_INPUT_PAIRS);
                   Press(s, IDOK);
               }});
    EXPECT_EQ(tab, "Data");
    EXPECT_EQ(lines, (Texts{"Name\tName", "Amount\tAmountDue"}));
    CGREReport design;
    // A fresh report is loaded from the control's properties, so the inputs checked are those of
    // the design that was kept, not of an object the sheet worked on.
    ASSERT_TRUE(host.control()->m_properties->LoadReportDesign(&design));
    EXPECT_EQ(inputsOf(design), (Typed{{"Name", 4}, {"AmountDue", 4}, {"Region", 4}}));
}

// Renaming Buyer straight to Seller would meet the input that still has that name, so a trade
// needs names in between. The test checks that both arrive and that an input whose new name is
// refused gets its old one back.
TEST(DataPage, InputsThatTradeNamesGetThemWithoutAClashAndARefusedNameIsPutBack) {
    SheetFixture f;
    addInputs(f.report, {{"Buyer", 4}, {"Seller", 4}, {"Order", 1}});
    // A column name that formulas cannot use: the report refuses it as an input's name.
    addSources(f.properties.m_sourceInputs, {{"Buyer", 4}, {"Seller", 4}, {"Order Date", 1}});
    const uint32_t buyer = f.report.FindInput("Buyer"), seller = f.report.FindInput("Seller");
    Texts lines;
    f.run(HVDLG_DATASOURCE, {[&](HWND s) {
        HWND p = pageOf(s);
        // Both lines let go of their columns, then take each other's.
        Choose(p, HVC_INPUT_COLUMN, "?");
        // A column in use is not offered to another line, so both lines must stand at "?" before
        // either can take the other's column.
        ChooseIndex(p, HVC_INPUT_PAIRS, 1);
        Choose(p, HVC_INPUT_COLUMN, "?");
        Choose(p, HVC_INPUT_COLUMN, "Buyer");
        ChooseIndex(p, HVC_INPUT_PAIRS, 0);
        Choose(p, HVC_INPUT_COLUMN, "Seller");
        lines = entriesOf(p, HVC_INPUT_PAIRS);
        Press(s, IDOK);
    }});
    // Order was proposed the column that begins with its name, Order Date. The page shows that
    // pair, but the report refuses the name, so the input is still called Order after OK.
    EXPECT_EQ(lines, (Texts{"Buyer\tSeller", "Seller\tBuyer", "Order\tOrder Date"}));
    EXPECT_EQ(f.report.FindInput("Seller"), buyer);
    EXPECT_EQ(f.report.FindInput("Buyer"), seller);
    EXPECT_EQ(inputsOf(f.report), (Typed{{"Seller", 4}, {"Buyer", 4}, {"Order", 1}}))
        << "no temporary name is left, also where the column's name was refused";
}

TEST(DataPage, CancelAndAMissingSourceLeaveTheInputsAsTheyAre) {
    // Cancel after a change.
    SheetFixture f;
    addInputs(f.report, {{"City", 4}, {"Old", 4}});
    addSources(f.properties.m_sourceInputs, {{"City", 4}, {"Customer", 4}});
    f.run(HVDLG_DATASOURCE, {[&](HWND s) {
        HWND p = pageOf(s);
        ChooseIndex(p, HVC_INPUT_PAIRS, 1);
        Choose(p, HVC_INPUT_COLUMN, "Customer");
        // Turning to another tab makes the data page give up its lines before the sheet ends.
        // Cancel must drop the choice from there too, not only while the page is in front.
        SendMessageA(s, PSM_SETCURSEL, kGeneralTab, 0);
        Press(s, IDCANCEL);
    }});
    EXPECT_EQ(inputsOf(f.report), (Typed{{"City", 4}, {"Old", 4}}));
    EXPECT_EQ(f.storage.stores, 0);

    // Without source columns nothing is paired, and OK takes no input away: the host may
    // still write the rows itself.
    SheetFixture g;
    // The source list stays empty here. An input without a column normally goes on OK, as Spare
    // did above, and by that rule both of these would be lost.
    addInputs(g.report, {{"City", 4}, {"Amount", 3}});
    Texts lines;
    EXPECT_EQ(g.run(HVDLG_DATASOURCE, {[&](HWND s) {
                  lines = entriesOf(pageOf(s), HVC_INPUT_PAIRS);
                  Press(s, IDOK);
              }}),
              1);
    EXPECT_EQ(lines, (Texts{"City\t?", "Amount\t?"}));
    EXPECT_EQ(inputsOf(g.report), (Typed{{"City", 4}, {"Amount", 3}}));

    // A report without inputs shows an empty list, and its columns become inputs.
    SheetFixture h;
    addSources(h.properties.m_sourceInputs, {{"City", 4}});
    // The variable still holds the two lines of the sheet before, so the check for an empty list
    // passes only if this step has run and found none.
    h.run(HVDLG_DATASOURCE, {[&](HWND s) {
        lines = entriesOf(pageOf(s), HVC_INPUT_PAIRS);
        Press(s, IDOK);
    }});
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(inputsOf(h.report), (Typed{{"City", 4}}));
}

TEST(DataPage, PairsThatNameNoInputTouchNothingElse) {
    // The lists a page was left with, naming inputs the report does not have (and one
    // column more than names): only the columns that no input has get one.
    CGREReport report;
    ASSERT_TRUE(report.OpenNew());
    addInputs(report, {{"City", 4}, {"Amount", 3}});
    CReportCtlProperties properties(nullptr);
    addSources(properties.m_sourceInputs, {{"City", 4}, {"Amount", 3}, {"Town", 4}});
    CReportInputsPage page(&properties, &report, &properties.m_sourceInputs);
    // Ghost stands at "?" and would be removed, Phantom would be renamed to Town, and neither
    // exists, so nothing happens for them. City keeps its name, and the fourth column has no line.
    // Amount has its input already, so only Town is added, at the end.
    page.m_inputNames = {"Ghost", "Phantom", "City"};
    page.m_columnNames = {"?", "Town", "City", "Amount"};
    EXPECT_EQ(ApplyReportInputs(&properties, &report, &page), 1);
    EXPECT_EQ(inputsOf(report), (Typed{{"City", 4}, {"Amount", 3}, {"Town", 4}}));
}

TEST(DataPage, InputsAreFoundByTheirExactName) {
    CGREReport report;
    ASSERT_TRUE(report.OpenNew());
    addInputs(report, {{"City", 4}, {"Amount", 3}});
    CPtrList inputs;
    report.GetInputs(inputs);
    EXPECT_EQ(FindInputByName(&report, inputs, "Amount"), report.FindInput("Amount"));
    // The line above would also pass if both lookups failed and gave 0, so the handle is checked
    // on its own.
    EXPECT_NE(FindInputByName(&report, inputs, "Amount"), 0u);
    // Another case, a name cut short, a trailing blank, an unknown name and the empty one: each
    // must give 0, since a near match would let a caller change the wrong input.
    for (const char* name : {"amount", "Amoun", "Amount ", "Missing", ""})
        EXPECT_EQ(FindInputByName(&report, inputs, name), 0u) << name;
    EXPECT_EQ(FindInputByName(&report, inputs, nullptr), 0u);
    EXPECT_EQ(FindInputByName(&report, CPtrList(), "City"), 0u) << "only the inputs listed";
}

TEST(DataPage, SyncMakesTheInputsThoseOfTheSource) {
    CGREReport report;
    ASSERT_TRUE(report.OpenNew());
    addInputs(report, {{"Keep", 4}, {"Retype", 4}, {"Extra", 3}});
    CReportCtlProperties properties(nullptr);
    // An empty source list counts as no source at all. Taken as a source without columns, it would
    // remove all three inputs.
    EXPECT_EQ(properties.SyncInputsWithItems(&report), 1);
    EXPECT_EQ(inputsOf(report), (Typed{{"Keep", 4}, {"Retype", 4}, {"Extra", 3}})) << "no source: nothing goes";
    // Keep matches in name and type and stays. Retype ends with the source's type 3 in its old
    // place, Extra is not in the source and goes, and New1 and New2 follow at the end in the
    // source's order.
    addSources(properties.m_sourceInputs, {{"New1", 1}, {"Keep", 4}, {"Retype", 3}, {"New2", 4}});
    EXPECT_EQ(properties.SyncInputsWithItems(&report), 1);
    EXPECT_EQ(inputsOf(report), (Typed{{"Keep", 4}, {"Retype", 3}, {"New1", 1}, {"New2", 4}}));
}

TEST(DataItemsPage, ChosenColumnsLayTheReportOutOnlyWhenTheChoiceChanged) {
    SheetFixture f;
    // Data mode 1 makes the sheet's data page the one with the source and chosen lists; with mode
    // 0 it is the page of input pairs.
    f.properties.m_dataMode = 1;
    const Columns columns = {{"Ordered", 1}, {"Amount", 3}, {"Customer", 4}, {"City", 4}};
    addInputs(f.report, columns);
    addSources(f.properties.m_sourceInputs, columns);
    // The report needs a layout before the sheet opens, because the page fills its chosen list
    // from the report's own columns.
    ASSERT_NE(BuildLayoutFromItems(&f.report, f.properties.m_sourceInputs, {"Customer", "Amount"}), 0);
    ASSERT_EQ(ReportColumns(&f.report), (std::vector<CString>{"Customer", "Amount"}));

    Texts source, chosen, moved;
    std::string buttonsAtStart, buttonsOnCity;
    // Gives the state of the four buttons as digits in the order Add, Delete, Up, Down, so "1000"
    // means that only Add can be pressed.
    auto buttons = [](HWND p) {
        std::string s;
        for (int id : {HVC_ITEMS_ADD, HVC_ITEMS_DELETE, HVC_ITEMS_UP, HVC_ITEMS_DOWN}) s += Enabled(p, id) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(f.run(HVDLG_DATASOURCE, {[&](HWND s) {
                  HWND p = pageOf(s);
                  source = entriesOf(p, HVC_ITEMS_SOURCE);
                  chosen = entriesOf(p, HVC_ITEMS_CHOSEN);
                  buttonsAtStart = buttons(p);
                  Choose(p, HVC_ITEMS_SOURCE, "City");
                  buttonsOnCity = buttons(p);
                  // City goes to the end: Customer, Amount, City. Moving the first entry down then
                  // gives Amount, Customer, City.
                  Press(p, HVC_ITEMS_ADD);
                  ChooseIndex(p, HVC_ITEMS_CHOSEN, 0);
                  Press(p, HVC_ITEMS_DOWN);
                  Choose(p, HVC_ITEMS_SOURCE, "Ordered");
                  // A double click does the work of Add on the left and of Delete on the right.
                  // Ordered becomes the fourth entry, index 3, and is taken out again, so it must
                  // not show in the result.
                  DoubleClick(p, HVC_ITEMS_SOURCE);
                  ChooseIndex(p, HVC_ITEMS_CHOSEN, 3);
                  DoubleClick(p, HVC_ITEMS_CHOSEN);
                  moved = entriesOf(p, HVC_ITEMS_CHOSEN);
                  Press(s, IDOK);
              }}),
              1);
    EXPECT_EQ(source, (Texts{"Amount", "City", "Customer", "Ordered"})) << "sorted";
    EXPECT_EQ(chosen, (Texts{"Customer", "Amount"})) << "the report's own columns";
    EXPECT_EQ(buttonsAtStart, "0000") << "Amount is chosen already; nothing selected on the right";
    EXPECT_EQ(buttonsOnCity, "1000");
    EXPECT_EQ(moved, (Texts{"Amount", "Customer", "City"}));
    EXPECT_EQ(ReportColumns(&f.report), (std::vector<CString>{"Amount", "Customer", "City"}));
    EXPECT_EQ(f.storage.stores, 1);

    // The user's own touches on the laid-out report survive a visit that changes nothing.
    const uint32_t line = CGREBlock(&f.report, f.report.GetBlock(0, 1)).AttachLine(0);
    // Field 1 is the second column, Customer. Its adjustment is changed from 0 to 1 as a mark: a
    // layout built anew would have other fields, and the mark would be gone.
    const uint32_t field = CGRELine(&f.report, line).AttachField(1);
    ASSERT_EQ(CGREField(&f.report, field).GetAdjust(), 0) << "a text column";
    ASSERT_TRUE(CGREField(&f.report, field).SetAdjust(1));
    f.run(HVDLG_DATASOURCE, {[&](HWND s) {
        HWND p = pageOf(s);
        // Ordered is added at index 3 and deleted again, so the chosen list ends as it began. OK
        // still stores the report, hence the second store, but must not lay it out again.
        Choose(p, HVC_ITEMS_SOURCE, "Ordered");
        Press(p, HVC_ITEMS_ADD);
        ChooseIndex(p, HVC_ITEMS_CHOSEN, 3);
        Press(p, HVC_ITEMS_DELETE);
        Press(s, IDOK);
    }});
    EXPECT_EQ(f.storage.stores, 2);
    EXPECT_EQ(CGREField(&f.report, field).GetAdjust(), 1) << "the same field, not a new layout";

    // Cancel after None leaves the layout; OK after None lays out a report without columns.
    for (const int button : {IDCANCEL, IDOK}) {
        // Cancel has to come first: it must leave the three columns, which the run with OK then
        // removes.
        f.run(HVDLG_DATASOURCE, {[&](HWND s) {
            Press(pageOf(s), HVC_ITEMS_NONE);
            Press(s, button);
        }});
        EXPECT_EQ(ReportColumns(&f.report).size(), button == IDOK ? 0u : 3u);
    }
}

namespace {

// The class palette's entries as the properties object asks its owner for them.
class Palette : public CObject, public CPaletteEntries {
public:
    // Entries count from 1, so entry 1 is the first of the vector. Entry 0 answers 0, for no
    // entry; a number past the end answers 1 with an empty path, which the test uses as its entry
    // 3.
    int GetPaletteReportName(int entry, CString& path) override {
        path = entry >= 1 && entry <= int(entries.size()) ? entries[size_t(entry - 1)].first.c_str() : "";
        return entry >= 1 ? 1 : 0;
    }
    // The number kept with an entry becomes the properties' data mode; an entry outside the list
    // gives 0.
    int GetPaletteEntry(int entry) override {
        return entry >= 1 && entry <= int(entries.size()) ? entries[size_t(entry - 1)].second : 0;
    }
    std::vector<std::pair<std::string, int>> entries;
};

// GetTempPathA returns the folder with its closing backslash, so the name can be put right behind
// it.
std::string tempReportPath(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

}  // namespace

TEST(EditProperties, APaletteEntryOpensItsReportWithTheSourcesInputsAndItsDataPage) {
    const std::string path = tempReportPath("velmora-palette-tabular.hvl");
    {
        CGREReport report;
        ASSERT_TRUE(report.OpenNew());
        // Only City is also in the source used below. Gone has to disappear and Amount has to be
        // added before the page shows.
        addInputs(report, {{"City", 4}, {"Gone", 3}});
        ASSERT_TRUE(report.SaveToFile(path.c_str()));
    }
    Palette palette;
    palette.entries = {{path, 1}, {tempReportPath("velmora-missing.hvl"), 0}};
    // Entry 1 opens the saved file in mode 1. Entry 0 is no palette entry and entry 3 lies past
    // the end with an empty path; both get along without a file, in mode 0, with the inputs made
    // from the source.
    const struct Case {
        int entry;
        int mode;
        int pageControl;  // a control that only that data page has
        Texts shown;
    } cases[] = {
        {1, 1, HVC_ITEMS_CHOSEN, {"Amount", "City"}},
        {0, 0, HVC_INPUT_TYPE, {"City\tCity", "Amount\tAmount"}},
        {3, 0, HVC_INPUT_TYPE, {"City\tCity", "Amount\tAmount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        CountingStorage storage;
        CReportCtlProperties properties(&palette);
        properties.m_storage = &storage;
        // No case expects 7, so the check of the mode after the sheet shows that EditProperties
        // has replaced it, also when the new mode is 0.
        properties.m_dataMode = 7;
        addSources(properties.m_sourceInputs, {{"City", 4}, {"Amount", 3}});
        Texts shown;
        std::string tab;
        bool pageControl = false;
        int answer = -1;
        RunDialogs([&] { answer = properties.EditProperties(nullptr, c.entry, nullptr); },
                   {[&](HWND s) {
                       HWND p = pageOf(s);
                       tab = tabText(s);
                       pageControl = GetDlgItem(p, c.pageControl) != nullptr;
                       shown = entriesOf(p, c.mode == 1 ? HVC_ITEMS_SOURCE : HVC_INPUT_PAIRS);
                       Press(s, IDOK);
                   }});
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(properties.m_dataMode, c.mode);
        EXPECT_EQ(properties.m_form, 0) << "the report's layout matches no form";
        EXPECT_EQ(tab, "Data");
        EXPECT_TRUE(pageControl);
        EXPECT_EQ(shown, c.shown);
        ASSERT_EQ(storage.stores, 1);
        CGREReport stored;
        // The bytes handed to the storage are opened as a report of their own, which checks that
        // what was stored can be loaded and has the matched inputs.
        ASSERT_TRUE(stored.OpenFromMemory(storage.kept));
        // The entry's inputs were made to match the source before the sheet showed.
        EXPECT_EQ(inputsOf(stored), (Typed{{"City", 4}, {"Amount", 3}}));
    }

    // A report file that does not open: its message, no sheet, nothing stored.
    CountingStorage storage;
    CReportCtlProperties properties(&palette);
    properties.m_storage = &storage;
    std::string box;
    int answer = -1;
    // Entry 2 names a file that was not created. The single step answers the message box, and the
    // count of 1 shows that no sheet came after it.
    const int dialogs = RunDialogs([&] { answer = properties.EditProperties(nullptr, 2, nullptr); },
                                   {[&](HWND shown) {
                                       box = BoxText(shown);
                                       Press(shown, IDOK);
                                   }});
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(dialogs, 1) << "one message";
    EXPECT_EQ(box, "Error creating report from file. File is missing or invalid.");
    EXPECT_EQ(storage.stores, 0);
    DeleteFileA(path.c_str());
}

TEST(CrossTabEntry, TheReportGetsTheCrosstabWithItsTotalsAndAFooterThatShowsIt) {
    CGREReport report;
    ASSERT_TRUE(report.OpenNew());
    SourceInputList sources;
    addSources(sources, {{"Region", 4}, {"Amount", 3}});
    ASSERT_EQ(BuildCrossTab(&report, sources, nullptr, nullptr), 1);
    const uint32_t crosstab = report.FindCrosstab("xtab1");
    ASSERT_NE(crosstab, 0u);
    for (const UINT message : {WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL, WM_GRE_CROSSTAB_GET_COLUMN_TOTAL_LABEL})
        EXPECT_EQ(CrosstabTotalLabel(report, crosstab, message), "Total");
    EXPECT_EQ(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_STAT_SHOWN, 10, crosstab), 1);
    // Only the low word of these answers is compared. Statistic 10 stands at position 0, and bit 1
    // of the total flags is the one that SetColumnSummary sets.
    EXPECT_EQ(uint16_t(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_STAT_ORDER, 0, crosstab)), 10);
    EXPECT_EQ(uint16_t(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_TOTAL_FLAGS, 0, crosstab)) & 1, 1);
    EXPECT_EQ(BuildCrossTab(&report, sources, nullptr, nullptr), 0) << "the name is taken: no crosstab is made";

    // The footer's lines give way to one field of the crosstab; the empty detail line goes.
    const uint32_t footer = report.GetBlock(9, 2);
    ASSERT_NE(footer, 0u);
    // Two lines are put into the footer so that the single line found afterwards proves that the
    // old ones were replaced, not merely added to.
    ASSERT_NE(CGRELine(&report, 0u).Create(footer, 0), 0u);
    ASSERT_NE(CGRELine(&report, 0u).Create(footer, 0), 0u);
    CGREBlock detail(&report, report.GetBlock(0, 1));
    // The detail block may or may not start with a line, so one is added only when there is none.
    // The preparation then meets exactly one line without fields.
    if (detail.GetLineCount() == 0) {
        ASSERT_NE(CGRELine(&report, 0u).Create(detail.GetHandle(), 0), 0u);
    }
    ASSERT_EQ(detail.GetLineCount(), 1u);
    EXPECT_EQ(PrepareCrossTabBlocks(&report), 1);
    // The block object was made before the preparation and still gives the new count, so it asks
    // the report each time and keeps no count of its own.
    EXPECT_EQ(detail.GetLineCount(), 0u);
    CGREBlock foot(&report, footer);
    ASSERT_EQ(foot.GetLineCount(), 1u);
    CGRELine line(&report, foot.AttachLine(0));
    ASSERT_EQ(line.GetFieldCount(), 1u);
    CString formula;
    // The field shows the crosstab by having the crosstab's name as its whole formula, so the two
    // names must stay the same.
    CGREField(&report, line.AttachField(0)).GetDataFormulaText(formula);
    EXPECT_STREQ(formula, "xtab1");

    // A detail line that shows something stays.
    CGREReport kept;
    ASSERT_TRUE(kept.OpenNew());
    ASSERT_EQ(BuildCrossTab(&kept, sources, nullptr, nullptr), 1);
    CGREBlock keptDetail(&kept, kept.GetBlock(0, 1));
    if (keptDetail.GetLineCount() == 0) {
        ASSERT_NE(CGRELine(&kept, 0u).Create(keptDetail.GetHandle(), 0), 0u);
    }
    // A field without a formula is enough to make the line count as filled, so the preparation has
    // to leave it in place.
    ASSERT_NE(CGREField(&kept, 0u).Create(keptDetail.AttachLine(0)), 0u);
    EXPECT_EQ(PrepareCrossTabBlocks(&kept), 1);
    EXPECT_EQ(keptDetail.GetLineCount(), 1u);
}
