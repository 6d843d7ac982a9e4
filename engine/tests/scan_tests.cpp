// The reference scan: what the layout's formulas use is marked for the run, through
// totals to their own formulas; a value shown only by its name is found too.
#include <gtest/gtest.h>

#include "grescan.h"
#include "report_fixture.h"

namespace {

// Gives each test a fresh report with a report group and a detail group, one block in each. A test
// hangs formulas on these blocks or on items inside them, runs GreScanReferences, and reads the
// outcome from the flags of the input, total and crosstab records.
struct ScanTest : ::testing::Test {
    Report r;
    uint32_t header = 0, detail = 0;
    void SetUp() override {
        r.group(GRE_GROUP_REPORT);
        r.group(GRE_GROUP_DETAIL);
        header = r.block(GRE_GROUP_REPORT, GRE_SLOT_HEADER);
        detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    }
    // Setting a second formula on the same block replaces the first, which the rescan below
    // depends on. A failed ASSERT here leaves only this helper, so the test itself goes on.
    void condition(uint32_t block, const char* formula) {
        ASSERT_NE(r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, block, r.formula(formula)), 0) << formula;
    }
    // Only the low five flag bits are compared, so other state kept in the same field does not
    // disturb the tests. An exact match also proves that none of the other four or fewer mark bits
    // is set.
    uint32_t marks(uint32_t input) { return GreRecordAs<GreInputRec>(r.ctx(), input, GRE_KIND_INPUT)->flags & 0x1F; }
    bool used(uint32_t total) {
        return (GreRecordAs<GreTotalRec>(r.ctx(), total, GRE_KIND_TOTAL)->flags & GRE_TOTAL_USED) != 0;
    }
    void totalOver(uint32_t total, const char* formula) {
        ASSERT_EQ(r.sendBlock(WM_GRE_TOTAL_SET_FORMULA, total, r.formula(formula)), 1);
    }
};

TEST_F(ScanTest, ATotalShownOnlyByItsNameIsUsedAndItsInputsFetched) {
    const uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER);
    const uint32_t price = r.input("Price", GRE_TYPE_NUMBER);
    const uint32_t unused = r.input("Unused", GRE_TYPE_NUMBER);
    const uint32_t shown = r.total("Shown");
    const uint32_t inner = r.total("Inner");
    const uint32_t idle = r.total("Idle");
    totalOver(shown, "Inner + Amount");  // a total over another total
    totalOver(inner, "Price");
    // Idle has a formula, but nothing in the layout names Idle. Its input must therefore stay
    // unmarked: marks spread from the layout through the totals it reaches, not from every total
    // that exists.
    totalOver(idle, "Unused");
    condition(detail, "Shown");  // the whole formula is the name
    // Cleared first, so that finding the flag set afterwards proves the scan set it.
    r.ctx()->engineFlags &= ~GRE_FLAG_PREPARED;
    ASSERT_EQ(GreScanReferences(r.ctx()), 1);
    EXPECT_NE(r.ctx()->engineFlags & GRE_FLAG_PREPARED, 0u);
    EXPECT_TRUE(used(shown));
    EXPECT_TRUE(used(inner));
    EXPECT_FALSE(used(idle));
    EXPECT_EQ(marks(amount), GRE_INPUT_USED | GRE_INPUT_FETCHED);
    EXPECT_EQ(marks(price), GRE_INPUT_USED | GRE_INPUT_FETCHED);
    EXPECT_EQ(marks(unused), 0u);

    // A second scan starts from nothing: marks that no formula gives any more go.
    condition(detail, "1");
    // With the condition now a constant, nothing leads to Shown any more, so its mark and the one
    // on Amount, which was reached through it, must both go.
    GreScanReferences(r.ctx());
    EXPECT_FALSE(used(shown));
    EXPECT_EQ(marks(amount), 0u);
}

TEST_F(ScanTest, InputsInsideTheStatisticsFunctionsAndBreakInputs) {
    const uint32_t summed = r.input("Summed", GRE_TYPE_NUMBER);
    const uint32_t averaged = r.input("Averaged", GRE_TYPE_NUMBER);
    const uint32_t largest = r.input("Largest", GRE_TYPE_NUMBER);
    const uint32_t smallest = r.input("Smallest", GRE_TYPE_NUMBER);
    const uint32_t region = r.input("Region");
    const uint32_t plain = r.input("Plain", GRE_TYPE_NUMBER);
    // Region stands in no formula of this test; breaking a group on it is the only reason for the
    // scan to mark it.
    r.group(1, region);
    // The sum and the average sit in one formula and share one mark, GRE_INPUT_IN_SUM, so these
    // two inputs can be checked for exact equality.
    condition(header, "Sum(Summed) + ReportAverage(Averaged)");
    condition(detail, "ReportMaximum(Largest) > Minimum(Smallest) AND Plain > 0");
    ASSERT_EQ(GreScanReferences(r.ctx()), 1);
    const uint32_t fetched = GRE_INPUT_USED | GRE_INPUT_FETCHED;
    EXPECT_EQ(marks(summed), fetched | GRE_INPUT_IN_SUM);
    EXPECT_EQ(marks(averaged), fetched | GRE_INPUT_IN_SUM);
    EXPECT_EQ(marks(region), fetched);
    // One formula that calls two statistics: its inputs get both marks (no function
    // call is missed, some are given more than they need).
    EXPECT_EQ(marks(largest) & (fetched | GRE_INPUT_IN_MAXIMUM), fetched | GRE_INPUT_IN_MAXIMUM);
    // Masked, because Smallest may carry the maximum mark as well: both functions are called in
    // the same formula. The same holds for Plain, which is inside neither call.
    EXPECT_EQ(marks(smallest) & (fetched | GRE_INPUT_IN_MINIMUM), fetched | GRE_INPUT_IN_MINIMUM);
    EXPECT_EQ(marks(plain) & fetched, fetched);

    // Marking break inputs for a run whose marks are still valid.
    for (uint32_t input : {summed, region}) GreRecordAs<GreInputRec>(r.ctx(), input, GRE_KIND_INPUT)->flags = 0;
    ASSERT_EQ(GreMarkBreakInputs(r.ctx()), 1);
    EXPECT_EQ(marks(region), GRE_INPUT_FETCHED);
    EXPECT_EQ(marks(summed), 0u);
}

TEST_F(ScanTest, FieldsLinesAndPicturesOfTheLayout) {
    const uint32_t byName = r.total("ByName");
    const uint32_t inCondition = r.total("InCondition");
    const uint32_t quantity = r.input("Quantity", GRE_TYPE_NUMBER);
    const uint32_t region = r.input("Region");
    const uint32_t photo = r.input("Photo", GRE_TYPE_OBJECT);
    const uint32_t logo = r.input("Logo", GRE_TYPE_OBJECT);
    // Quantity is named only here, so it is marked only if the scan follows the field's formula to
    // the total and on into the total's own formula.
    totalOver(byName, "Quantity");
    const uint32_t line = r.line(detail);
    r.field(line, r.formula("ByName"));  // a field that shows the total by its name
    const uint32_t other = r.field(line, r.formula("'text'"));
    // The field's condition is scanned apart from what it shows: the shown formula is plain text,
    // and only the condition names InCondition. The line's condition does the same for Region.
    ASSERT_EQ(r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, other, r.formula("InCondition > 0")), 1);
    ASSERT_EQ(r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, line, r.formula("Region <> ''")), 1);
    const uint32_t picture = r.item(WM_GRE_PICTURE_CREATE, detail, 0, 0, 500, 500);
    // The picture is tied to its input by a link and not by a formula. Logo has the same type but
    // no link, so it must stay unmarked.
    ASSERT_EQ(r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, picture, photo), 1);
    ASSERT_EQ(GreScanReferences(r.ctx()), 1);
    EXPECT_TRUE(used(byName));
    EXPECT_TRUE(used(inCondition));
    const uint32_t fetched = GRE_INPUT_USED | GRE_INPUT_FETCHED;
    EXPECT_EQ(marks(quantity), fetched);
    EXPECT_EQ(marks(region), fetched);
    EXPECT_EQ(marks(photo), fetched);
    EXPECT_EQ(marks(logo), 0u);
}

TEST_F(ScanTest, CrosstabsNamedByFormulasOrDrawnByGraphs) {
    const uint32_t region = r.input("Region");
    const uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER);
    const uint32_t quantity = r.input("Quantity", GRE_TYPE_NUMBER);
    const uint32_t idleInput = r.input("Idle", GRE_TYPE_NUMBER);
    const uint32_t sales = r.crosstab("Sales");
    const uint32_t idle = r.crosstab("Unshown");
    // The levels after the first are zero, meaning no formula there.
    uint32_t rows[GRE_AXIS_LEVELS] = {r.formula("Region")};
    ASSERT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, sales, reinterpret_cast<uintptr_t>(rows)), 1);
    ASSERT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_SERIES_OPTION, sales, r.formula("Amount")), 1);
    // Set up like Sales but shown nowhere, so neither this crosstab nor its input may be marked.
    ASSERT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_SERIES_OPTION, idle, r.formula("Idle")), 1);
    r.field(r.line(detail), r.formula("Sales"));  // the crosstab shown by its name
    // A graph of the report's own data draws a hidden crosstab of its formulas.
    const uint32_t graph = r.graph(header);
    ASSERT_NE(graph, 0u);
    // Quantity can be reached only through the crosstab that the graph draws.
    ASSERT_EQ(r.sendValues(WM_GRE_GRAPH_SET_SERIES, graph, 0, r.formula("Quantity")), 1);
    ASSERT_EQ(GreScanReferences(r.ctx()), 1);
    auto active = [&](uint32_t crosstab) {
        // The flag is expected on Sales too, which is shown by a field and not by a graph, so it
        // stands for any use found by the scan.
        return (GreRecordAs<GreCrosstabRec>(r.ctx(), crosstab, GRE_KIND_CROSSTAB)->flags & GRE_XTAB_USED_BY_GRAPH) != 0;
    };
    EXPECT_TRUE(active(sales));
    EXPECT_FALSE(active(idle));
    const uint32_t fetched = GRE_INPUT_USED | GRE_INPUT_FETCHED;
    EXPECT_EQ(marks(region), fetched);
    EXPECT_EQ(marks(amount), fetched);
    EXPECT_EQ(marks(quantity), fetched);
    EXPECT_EQ(marks(idleInput), 0u);
}

TEST_F(ScanTest, AReportWithoutNamedValuesIsPreparedAtOnce) {
    condition(detail, "1 + 1");
    // There is nothing to mark here, yet the scan must still report success and set the flag
    // again.
    r.ctx()->engineFlags &= ~GRE_FLAG_PREPARED;
    EXPECT_EQ(GreScanReferences(r.ctx()), 1);
    EXPECT_NE(r.ctx()->engineFlags & GRE_FLAG_PREPARED, 0u);
}

}  // namespace
