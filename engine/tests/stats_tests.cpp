// Statistics of the inputs as formulas read them during a run: inputs without
// values, suppressed details, the values before the last row, and the statistic kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "grectx.h"
#include "grefetch.h"
#include "grergput.h"
#include "grestats.h"
#include "run_fixture.h"
#include "wendrix.h"

namespace {

using Number = std::optional<double>;

// The formulas' values at the report footer of a run over the rows.
std::vector<Number> atReportFooter(SalesReport& r, const std::vector<Row>& rows, const std::vector<const char*>& formulas) {
    Host host;
    host.rows = rows;
    host.attach(r);
    std::vector<Number> out;
    // The values have to be read inside this reaction, while the run is at the report footer; by
    // the time `GreRunAllRecords` returns, the run has moved past that block.
    r.log.react = [&](const Seen& s) {
        if (BlockLabel(s) != "RF") return;
        for (const char* f : formulas) out.push_back(NumberOf(r, f));
    };
    // EXPECT stands here because gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    GreRunAllRecords(r.ctx());
    r.send(WM_GRE_RUN_CLOSE);
    // The reaction holds references to `out` and `formulas`, so it has to go before they leave
    // scope.
    r.log.react = nullptr;
    return out;
}

// Three rows with an empty Amount give a count of 3 and an average of 0.0, a real value, while the
// sum and the maximum are nullopt. The average is deliberately not treated like the other two.
TEST(RunStatistics, AnInputWithoutValuesCountsItsRowsAndHasNoSum) {
    SalesReport r;
    r.show(r.block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER), "ReportAverage(Amount)");
    const std::vector<Row> rows = {{"E", "A", {}, {}}, {"E", "B", {}, {}}, {"W", "B", {}, {}}};
    const auto v = atReportFooter(r, rows, {"ReportCount()", "ReportAverage(Amount)", "ReportSum(Amount)",
                                            "ReportMaximum(Amount)"});
    EXPECT_EQ(v, (std::vector<Number>{3.0, 0.0, std::nullopt, std::nullopt}));
}

// The amounts 1.5, 4 and -2 add up to 3.5, which is divided by the 3 rows that hold a value, while
// `ReportCount()` still gives 4 for the rows.
TEST(RunStatistics, AveragesLeaveOutRowsWithoutAValue) {
    SalesReport r;
    r.show(r.block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER), "ReportAverage(Amount)");
    const std::vector<Row> rows = {{"E", "A", "1.5", {}}, {"E", "B", {}, {}}, {"W", "B", "4", {}}, {"W", "C", "-2", {}}};
    const auto v = atReportFooter(r, rows, {"ReportAverage(Amount)", "ReportCount()", "ReportMinimum(Amount)"});
    ASSERT_EQ(v.size(), 3u);
    ASSERT_TRUE(v[0]);
    EXPECT_NEAR(*v[0], 3.5 / 3, 1e-9);
    EXPECT_EQ(v[1], 4.0);
    EXPECT_EQ(v[2], -2.0);
}

// The detail block gets the object formula "0", which ends up setting its suppressed flag. The
// block is still reported once per row, and its amounts still reach the group sums.
TEST(RunStatistics, ASuppressedDetailStillCounts) {
    SalesReport r;
    const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    ASSERT_NE(r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, detail, r.formula("0")), 0);
    Host host;
    host.rows = {{"E", "A", "1", {}}, {"E", "A", "2", {}}, {"E", "B", "4", {}}};
    host.attach(r);
    std::vector<Number> sums;
    int details = 0;
    r.log.react = [&](const Seen& s) {
        if (BlockLabel(s) == "D") ++details;
        if (BlockLabel(s) == "F2") sums.push_back(NumberOf(r, "Sum(Amount)"));
    };
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    GreRunAllRecords(r.ctx());
    r.send(WM_GRE_RUN_CLOSE);
    r.log.react = nullptr;
    EXPECT_EQ(details, 3);
    EXPECT_TRUE(GreRecordAs<GreBlockRec>(r.ctx(), detail, GRE_KIND_BLOCK)->flags & GRE_BLOCK_SUPPRESSED);
    // One sum per second-level group: 1 + 2 for A, then 4 for B.
    EXPECT_EQ(sums, (std::vector<Number>{3.0, 4.0}));
}

// Steps through the rows by hand instead of calling `GreRunAllRecords`, so that it can stop just
// after the row that opens a new group.
TEST(RunStatistics, APageFooterAfterABreakReadsTheValuesBeforeTheNewGroup) {
    SalesReport r;
    Host host;
    host.rows = {{"E", "A", "1", {}}, {"E", "A", "2", {}}, {"W", "B", "40", {}}};
    host.attach(r);
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    GreEngineContext* ctx = r.ctx();
    GreRestartData(ctx);
    ASSERT_EQ(GreFetchNext(ctx, GRE_FETCH_FIRST), 1);
    GreOutputRecord(ctx);
    ASSERT_EQ(GreFetchNext(ctx, GRE_FETCH_NEXT), 1);
    GreOutputRecord(ctx);
    ASSERT_EQ(GreFetchNext(ctx, GRE_FETCH_NEXT), 1);
    GreOutputRecord(ctx);  // West opens its groups with 40
    ctx->runBlockKind = GRE_GROUP_PAGE;
    EXPECT_EQ(NumberOf(r, "ReportSum(Amount)"), 43.0);
    // The flag is set before the switch and cleared before the restore. In between, formulas read
    // the state before the third row: the sum is 1 + 2 and Amount is 2.
    ctx->formatWithPrevious = 1;
    GreUsePreviousRow(ctx);
    EXPECT_EQ(NumberOf(r, "ReportSum(Amount)"), 3.0);
    EXPECT_EQ(NumberOf(r, "Amount"), 2.0);
    ctx->formatWithPrevious = 0;
    GreRestoreCurrentRow(ctx);
    EXPECT_EQ(NumberOf(r, "Amount"), 40.0);
    r.send(WM_GRE_RUN_CLOSE);
}

TEST(RunStatistics, KindsWithoutAValueAndInputsOutOfRange) {
    SalesReport r;
    Host host;
    host.rows = {{"E", "A", "5", {}}, {"W", "A", "7", {}}};
    host.attach(r);
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    GreEngineContext* ctx = r.ctx();
    GreRunAllRecords(ctx);
    const void* row = GreStatisticsRow(ctx, true);
    ASSERT_NE(row, nullptr);
    unsigned char cell[13] = {};
    // Inputs are numbered from 0, and the amount is the third value of a row, so `inputCount`
    // below is the first number out of range.
    const uint32_t amount = 2;
    for (int kind : {0, 3, 4, 14, -1}) EXPECT_EQ(GreAccumulatorValue(ctx, row, amount, kind, cell), 0) << kind;
    EXPECT_EQ(GreAccumulatorValue(ctx, row, ctx->inputCount, 2, cell), 0);
    EXPECT_EQ(GreAccumulatorValue(ctx, nullptr, amount, 2, cell), 0);
    const struct {
        int kind;
        double value;
    } kinds[] = {{1, 6}, {8, 6}, {2, 2}, {5, 7}, {10, 7}, {6, 5}, {11, 5}, {7, 1}, {9, 2}, {12, 12}, {13, 12}};
    // The expected values follow from the amounts 5 and 7: 12 is their sum, 6 their mean, 7 the
    // larger and 5 the smaller.
    for (const auto& k : kinds) {
        ASSERT_EQ(GreAccumulatorValue(ctx, row, amount, k.kind, cell), 1) << k.kind;
        EXPECT_EQ(ToolsNumToDouble(cell), k.value) << k.kind;
    }
    r.send(WM_GRE_RUN_CLOSE);
    // Closing the run takes the statistics row away, so `row` is used only before the close.
    EXPECT_EQ(GreStatisticsRow(ctx, true), nullptr);
}

}  // namespace
