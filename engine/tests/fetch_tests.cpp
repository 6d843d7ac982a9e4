// Rows of a run from a host: the callbacks a host installs, breaks over the break
// inputs the same with and without reading all rows ahead, the comparison of values,
// data without rows or without inputs, and rows the engine refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "grectx.h"
#include "grefetch.h"
#include "grergput.h"
#include "heapgrowth.h"
#include "run_fixture.h"
#include "wendrix.h"

namespace {

// These four stand for host callbacks in the tests of installing; the tests compare their
// addresses and run no rows through them. anyValue and otherValue share a signature, so one can
// replace the other under the same code and still be told apart.
BOOL CALLBACK anyRecord(HWND, uint32_t, uint32_t) { return FALSE; }
BOOL CALLBACK anyRecordUser(HWND, uint32_t, uint32_t, uintptr_t) { return FALSE; }
BOOL CALLBACK anyValue(HWND, uint32_t, uint32_t, GreValueCell*, uint32_t) { return FALSE; }
BOOL CALLBACK otherValue(HWND, uint32_t, uint32_t, GreValueCell*, uint32_t) { return FALSE; }

constexpr uint32_t kDetailPhase0 = GRE_NOTE_BLOCK_PHASE0 + static_cast<uint32_t>(GRE_OUT_DETAIL);

LPARAM proc(const void* f) { return reinterpret_cast<LPARAM>(f); }

// Codes 1 and 5 hold the positioner and displace each other; codes 2, 3, 4 and 6 hold the value
// getter and displace each other. Installing a getter leaves the positioner alone, which the loop
// checks for each getter code.
TEST(FetchCallbacks, EachCodeReplacesItsRivalsAndReadsBack) {
    Report r;
    const LPARAM record = proc(reinterpret_cast<const void*>(&anyRecord));
    const LPARAM user = proc(reinterpret_cast<const void*>(&anyRecordUser));
    const LPARAM value = proc(reinterpret_cast<const void*>(&anyValue));
    const LPARAM other = proc(reinterpret_cast<const void*>(&otherValue));
    auto held = [&](WPARAM code) { return r.send(WM_GRE_GET_FETCH_CALLBACK, code); };

    EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, 1, record), 1);
    EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, 5, user), 1);
    EXPECT_EQ(held(1), 0);
    EXPECT_EQ(held(5), user);
    EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, 1, record), 1);
    EXPECT_EQ(held(5), 0);
    EXPECT_EQ(held(1), record);

    // The order matters, since the flag depends on what went before. Code 6 sets it, 2 and 3 clear
    // it, and 4 leaves it as it was: after 6 it stays 1, after 3 it stays 0. That is why 4 appears
    // twice.
    const struct {
        WPARAM code;
        int buffers;  // the engine-buffers flag afterwards
    } getters[] = {{6, 1}, {4, 1}, {2, 0}, {6, 1}, {3, 0}, {4, 0}};
    for (const auto& g : getters) {
        EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, g.code, value), 1) << g.code;
        EXPECT_EQ(r.ctx()->engineStrings, g.buffers) << g.code;
        // Code 6 shares the place of code 4: after installing either, reading 4 or 6 gives the
        // callback, while 2 and 3 read 0.
        const WPARAM slot = g.code == 6 ? 4 : g.code;
        for (WPARAM code : {2, 3, 4, 6}) {
            const bool same = code == slot || (slot == 4 && code == 6);
            EXPECT_EQ(held(code), same ? value : 0) << g.code << " read as " << code;
        }
        EXPECT_EQ(held(1), record) << "the positioner stays";
        EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, g.code, other), 1);
        EXPECT_EQ(held(slot), other);
    }
    for (WPARAM code : {0, 7, 100}) {
        EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, code, value), 0) << code;
        EXPECT_EQ(held(code), 0) << code;
    }
}

// A table of sales: region, city, amount, day.
std::vector<Row> sales() {
    // Rows of one region stand together. Bala ends East and begins North, so that break must come
    // from the change of region. West has a missing city and then an empty one, two different
    // values and so two groups. One amount and one day are missing too.
    return {
        {"East", "Ayr", "10", "45000"},      {"East", "Ayr", "2.5", "45000.5"}, {"East", "Bala", {}, "45001"},
        {"East", "Bala", "-4", "45001.25"},  {"North", "Bala", "7", {}},        {"North", "Cork", "100", "45002"},
        {"West", {}, "3", "45003"},          {"West", {}, "1.25", "45003"},     {"West", "", "8", "45004"},
    };
}

// What the host sees and what formulas give while the whole data of a run go by.
struct Pass {
    std::vector<std::string> blocks;   // phase-0 notices in order
    std::vector<std::string> values;   // formulas at each footer
    std::vector<Seen> endedEarly;
    std::vector<Seen> dropped;
};

// Runs the whole report once with the host attached and collects through the log's reaction. The
// formulas are evaluated while a footer's phase-0 notice is being delivered, when the engine's
// statistics still stand for the group that ends; reading them later could give another group's
// values.
Pass drive(SalesReport& r, Host& host, const std::vector<std::string>& formulas) {
    Pass pass;
    r.log.react = [&](const Seen& s) {
        if (s.action == GRE_NOTE_DATA_ENDED_EARLY) pass.endedEarly.push_back(s);
        if (s.action == GRE_NOTE_VALUE_DROPPED) pass.dropped.push_back(s);
        if (s.action < GRE_NOTE_BLOCK_PHASE0 || s.action > kDetailPhase0) return;
        const std::string label = BlockLabel(s);
        pass.blocks.push_back(label);
        if (label[0] != 'F' && label != "RF") return;
        std::string line = label;
        for (const std::string& f : formulas) {
            // A formula without a value is written as a dash, so a missing sum differs from a sum
            // of 0, which prints as 0.000000.
            const auto v = NumberOf(r, f.c_str());
            line.append(1, ' ').append(v ? std::to_string(*v) : std::string("-"));
        }
        pass.values.push_back(line);
    };
    host.attach(r);
    if (r.send(WM_GRE_RUN_OPEN) != 1) ADD_FAILURE() << "the run did not open";
    EXPECT_EQ(GreRunAllRecords(r.ctx()), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
    // The reaction refers to this call's pass and formulas, so it is removed before they go out of
    // scope; the log may still receive notices when the report is destroyed.
    r.log.react = nullptr;
    return pass;
}

std::string label(char letter, int level) { return std::string(1, letter).append(std::to_string(level)); }

// A footer's line of values as drive() writes it.
std::string values(const char* label, std::initializer_list<double> numbers) {
    std::string out = label;
    for (double v : numbers) out.append(1, ' ').append(std::to_string(v));
    return out;
}

// The blocks that the rows bring, worked out here: footers of the ended levels from
// the innermost, headers from the outermost, the detail.
std::vector<std::string> expectedBlocks(const std::vector<Row>& rows, int levels) {
    std::vector<std::string> out = {"RH"};
    for (size_t i = 0; i < rows.size(); ++i) {
        // changed is the outermost level whose input differs from the row before, 0 for none; the
        // first row counts as a change at level 1. Level l is compared in column l - 1, so the
        // break inputs must be the leading columns. With two levels, Ayr to Bala within East gives
        // 2 and brings F2, H2, D; East Bala to North Bala gives 1 and brings F2, F1, H1, H2, D.
        int changed = 1;
        if (i > 0) {
            changed = 0;
            for (int l = 1; l <= levels && !changed; ++l)
                if (rows[i][l - 1] != rows[i - 1][l - 1]) changed = l;
        }
        if (i > 0 && changed)
            for (int l = levels; l >= changed; --l) out.push_back(label('F', l));
        if (changed)
            for (int l = changed; l <= levels; ++l) out.push_back(label('H', l));
        out.push_back("D");
    }
    // Levels still open after the last row are closed here; without rows none was opened, leaving
    // RH and RF.
    if (!rows.empty())
        for (int l = levels; l >= 1; --l) out.push_back(label('F', l));
    out.push_back("RF");
    return out;
}

TEST(FetchBreaks, FootersAndHeadersFollowTheBreakInputsTheSameWithAndWithoutReadingAhead) {
    const std::vector<std::string> formulas = {"Sum(Amount)", "Count()", "Maximum(Amount)", "Minimum(Amount)",
                                               "ReportSum(Amount)", "PageNumber()"};
    Pass passes[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        SalesReport r;
        r.sumTotal("RegionSum", 1, false);
        // The extra total asks for all rows beforehand, which turns on reading ahead; the formulas
        // under test do not use it, so both passes must match.
        if (ahead) r.sumTotal("AheadSum", 1, true);
        Host host;
        host.rows = sales();
        passes[ahead] = drive(r, host, formulas);
        EXPECT_EQ(host.firstCalls, 1) << "rows are read once, at open when reading ahead";
        EXPECT_TRUE(passes[ahead].endedEarly.empty());
        if (ahead) {
            // The replay serves the pass: the host's rows were read at open.
            EXPECT_EQ(host.nextCalls, static_cast<int>(sales().size()));
        }
    }
    EXPECT_EQ(passes[0].blocks, expectedBlocks(sales(), 2));
    EXPECT_EQ(passes[0].blocks, passes[1].blocks);
    EXPECT_EQ(passes[0].values, passes[1].values);
    // The values at the footers, worked out from the table: Sum, Count, Max, Min of
    // the footer's group, the running report sum, page 1.
    const std::vector<std::string> expected = {
        values("F2", {12.5, 2, 10, 2.5, 12.5, 1}),    values("F2", {-4, 2, -4, -4, 8.5, 1}),
        values("F1", {8.5, 4, 10, -4, 8.5, 1}),       values("F2", {7, 1, 7, 7, 15.5, 1}),
        values("F2", {100, 1, 100, 100, 115.5, 1}),   values("F1", {107, 2, 100, 7, 115.5, 1}),
        values("F2", {4.25, 2, 3, 1.25, 119.75, 1}),  values("F2", {8, 1, 8, 8, 127.75, 1}),
        values("F1", {12.25, 3, 8, 1.25, 127.75, 1}), values("RF", {127.75, 9, 100, -4, 127.75, 1}),
    };
    // In East's Bala group the amounts are none and -4: the sum is -4, the count 2 because rows
    // without an amount count too, and the running report sum 12.5 - 4 = 8.5. East as a whole then
    // has four rows, maximum 10 and minimum -4.
    EXPECT_EQ(passes[0].values, expected);
}

TEST(FetchBreaks, TotalsOfABreakLevelAgreeWithAndWithoutReadingAhead) {
    std::vector<std::string> seen[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        SalesReport r;
        r.sumTotal("RegionSum", 1, ahead == 1);
        Host host;
        host.rows = sales();
        // RegionSum restarts by region, so the level 1 footers are where it is complete: East 10 +
        // 2.5 - 4 = 8.5, North 7 + 100 = 107, West 3 + 1.25 + 8 = 12.25.
        for (const std::string& line : drive(r, host, {"RegionSum"}).values)
            if (line[0] == 'F' && line[1] == '1') seen[ahead].push_back(line);
    }
    const std::vector<std::string> expected = {values("F1", {8.5}), values("F1", {107}), values("F1", {12.25})};
    EXPECT_EQ(seen[0], expected);
    EXPECT_EQ(seen[1], expected);
}

TEST(FetchBreaks, ALevelWithoutAHeaderBlockStillBreaks) {
    SalesReport r;
    ASSERT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, r.block(2, GRE_SLOT_HEADER)), 0);
    Host host;
    host.rows = sales();
    const Pass pass = drive(r, host, {"Sum(Amount)"});
    std::vector<std::string> expected;
    for (const std::string& b : expectedBlocks(sales(), 2))
        if (b != "H2") expected.push_back(b);
    EXPECT_EQ(pass.blocks, expected);
    // Each city's footer sums that city alone: its statistics restart without a header.
    EXPECT_EQ(pass.values[0], values("F2", {12.5}));
    // If the city statistics went on from Ayr, Bala would show 12.5 - 4 = 8.5 instead of -4.
    EXPECT_EQ(pass.values[1], values("F2", {-4}));
}

TEST(FetchBreaks, ALongBreakInputBreaksOnItsValueTheSameWithAndWithoutReadingAhead) {
    std::vector<std::string> blocks[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        Report r;
        const uint32_t code = r.input("Code", GRE_TYPE_OBJECT);
        const uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER, code);
        r.group(1, code);
        r.group(GRE_GROUP_DETAIL);
        const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        r.field(r.line(detail), r.formula("Amount"));
        // A total set to be computed ahead makes the difference between the two rounds; prefetch,
        // checked after opening, shows that reading ahead happened in the second round and not in
        // the first.
        if (ahead) {
            const uint32_t t = r.total("T");
            r.send(WM_GRE_TOTAL_SET_KIND, 6, t);
            r.sendBlock(WM_GRE_TOTAL_SET_FORMULA, t, r.formula("Amount"));
            r.send(WM_GRE_TOTAL_SET_PREPASS, 1, t);
            r.field(r.line(detail), r.formula("T"));
        }
        (void)amount;
        Host host;
        // 7 comes back after 9 and must open a third group: a break compares a row with the one
        // before it, not with values met earlier.
        host.rows = {{"7", "1"}, {"7", "2"}, {"9", "3"}, {"9", "4"}, {"7", "5"}};
        host.attach(r);
        r.log.react = [&](const Seen& s) {
            if (s.action >= GRE_NOTE_BLOCK_PHASE0 && s.action <= kDetailPhase0)
                blocks[ahead].push_back(BlockLabel(s));
        };
        ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
        EXPECT_EQ(r.ctx()->prefetch != nullptr, ahead == 1);
        GreRunAllRecords(r.ctx());
        r.send(WM_GRE_RUN_CLOSE);
        r.log.react = nullptr;
    }
    const std::vector<std::string> expected = {"H1", "D", "D", "F1", "H1", "D", "D", "F1", "H1", "D", "F1", "RF"};
    EXPECT_EQ(blocks[0], expected);
    EXPECT_EQ(blocks[1], expected);
}

// The cell holds the pointer's bytes, not a copy of the text, so the text must outlive the cell; a
// null pointer stands for no text.
GreValueCell text(const char* t) {
    GreValueCell cell = {};
    cell.type = GRE_TYPE_STRING;
    std::memcpy(cell.value, &t, sizeof t);
    return cell;
}

// A date is stored in the number form under another type: whole days, with the time of day as the
// fraction, so 45000.5 is noon.
GreValueCell date(const char* t) {
    GreValueCell cell = NumberCell(t);
    cell.type = GRE_TYPE_DATE;
    return cell;
}

GreValueCell longValue(uint32_t v) {
    GreValueCell cell = {};
    cell.type = GRE_TYPE_OBJECT;
    std::memcpy(cell.value, &v, sizeof v);
    return cell;
}

TEST(FetchCompare, ValuesCompareByTheirValue) {
    GreValueCell null = {};
    null.type = GRE_TYPE_NUMBER;
    GreValueCell noDate = {};
    noDate.type = GRE_TYPE_DATE;
    // 45000 stored in eight bytes: the same number in a longer form.
    GreValueCell padded = date("45000");
    // The first byte gives how many bytes the value takes. The check makes sure the form really
    // was shorter; were it 8 already, the case below would compare two identical cells.
    ASSERT_EQ(padded.value[0], 4);
    padded.value[0] = 8;
    // A missing value sorts below a present one, even below -100 or the empty text, and two
    // missing ones are equal. 2 before 10 rules out comparing digits as text, which would give the
    // reverse.
    const struct {
        const char* what;
        GreValueCell a, b;
        int order;
    } cases[] = {
        {"numbers", NumberCell("2"), NumberCell("10"), -1},
        {"equal numbers", NumberCell("-3.5"), NumberCell("-3.5"), 0},
        {"no number below a number", null, NumberCell("-100"), -1},
        {"two missing numbers", null, null, 0},
        {"texts", text("Ayr"), text("Bala"), -1},
        {"no text below a text", text(nullptr), text(""), -1},
        {"two missing texts", text(nullptr), text(nullptr), 0},
        {"a date with a time before the next day", date("45000.5"), date("45001"), -1},
        {"a date after the same day's midnight", date("45000.5"), date("45000"), 1},
        {"one date in two lengths", date("45000"), padded, 0},
        {"no date below a date", noDate, date("1"), -1},
        {"equal longs", longValue(7), longValue(7), 0},
        {"different longs", longValue(7), longValue(9), -1},
        {"different types", NumberCell("1"), date("1"), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(GreCompareValues(&c.a, &c.b), c.order) << c.what;
}

TEST(FetchData, AReportWithoutInputsIsOneRecord) {
    Report r;
    r.group(GRE_GROUP_DETAIL);
    r.group(GRE_GROUP_REPORT);
    const uint32_t t = r.total("Rows");
    r.send(WM_GRE_TOTAL_SET_KIND, 2, t);
    r.sendBlock(WM_GRE_TOTAL_SET_FORMULA, t, r.formula("1"));
    r.field(r.line(r.block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER)), r.formula("Rows"));
    r.field(r.line(r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)), r.formula("Rows"));
    std::vector<std::string> blocks;
    std::optional<double> rows;
    r.log.react = [&](const Seen& s) {
        if (s.action < GRE_NOTE_BLOCK_PHASE0 || s.action > kDetailPhase0) return;
        blocks.push_back(BlockLabel(s));
        if (blocks.back() == "RF") rows = NumberOf(r, "Rows");
    };
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    ASSERT_EQ(GreRunAllRecords(r.ctx()), 1);
    EXPECT_EQ(blocks, (std::vector<std::string>{"RH", "D", "RF"}));
    EXPECT_EQ(rows, 1.0);
    // No host is attached here, yet nothing is at fault: without inputs there is no row to ask
    // for. The next test but one shows the same lack of a positioner reported when the report has
    // inputs.
    EXPECT_EQ(r.ctx()->rowFault, 0u);
    r.send(WM_GRE_RUN_CLOSE);
    r.log.react = nullptr;
}

TEST(FetchData, AHostWithoutRowsGivesTheReportBlocksAndEmptyValues) {
    SalesReport r;
    const uint32_t t = r.sumTotal("All", 0, false);
    (void)t;
    Host host;
    const Pass pass = drive(r, host, {"All", "ReportCount()", "ReportSum(Amount)"});
    EXPECT_EQ(pass.blocks, (std::vector<std::string>{"RH", "RF"}));
    // Without rows the total and the report sum have no value, while the count is a real 0, giving
    // "RF - 0.000000 -".
    EXPECT_EQ(pass.values, (std::vector<std::string>{std::string("RF - ").append(std::to_string(0.0)).append(" -")}));
    EXPECT_EQ(host.firstCalls, 1);
    // The first call already answered that there is no row, so the host is not asked for a next
    // one; empty data is also not reported as ended early.
    EXPECT_EQ(host.nextCalls, 0);
    EXPECT_TRUE(pass.endedEarly.empty());
}

TEST(FetchData, AHostWithoutAPositionerIsToldItsDataEndedBeforeTheFirstRow) {
    SalesReport r;
    std::vector<Seen> ended;
    r.log.react = [&](const Seen& s) {
        if (s.action == GRE_NOTE_DATA_ENDED_EARLY) ended.push_back(s);
    };
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    GreRunAllRecords(r.ctx());
    ASSERT_EQ(ended.size(), 1u);
    // kind carries the number of the row at which the data ended, counted from 1; 0 means before
    // the first.
    EXPECT_EQ(ended[0].kind, 0u);
    EXPECT_EQ(ended[0].detail, GRE_ROW_NO_POSITIONER);
    r.send(WM_GRE_RUN_CLOSE);
    r.log.react = nullptr;
}

// Rows the engine refuses: the data end at the row, the rows before it are output,
// the host is told which row and input, and the run closes cleanly.
TEST(FetchRefused, BadValuesEndTheDataAtTheirRow) {
    const struct {
        const char* what;
        HostFault fault;
        size_t column;
        bool buffers;
        uint32_t expected;
    } cases[] = {
        {"a getter that fails on a text", HostFault::Fail, 1, false, GRE_ROW_GETTER_FAILED},
        {"a getter that fails on a number", HostFault::Fail, 2, true, GRE_ROW_GETTER_FAILED},
        {"a text without its end", HostFault::Unterminated, 0, false, GRE_ROW_TEXT_UNTERMINATED},
        {"a buffer filled to its end", HostFault::Unterminated, 1, true, GRE_ROW_TEXT_UNTERMINATED},
    };
    for (const auto& c : cases) {
        for (int ahead = 0; ahead < 2; ++ahead) {
            SCOPED_TRACE(std::string(c.what).append(ahead ? ", read ahead" : ""));
            SalesReport r;
            if (ahead) r.sumTotal("Ahead", 1, true);
            Host host;
            host.rows = sales();
            host.buffers = c.buffers;
            host.faultRow = 3;  // the fourth row: East, Bala, -4
            host.faultColumn = c.column;
            host.fault = c.fault;
            const Pass pass = drive(r, host, {"Sum(Amount)", "ReportCount()"});
            const std::vector<Row> all = sales();
            const std::vector<Row> before(all.begin(), all.begin() + 3);
            EXPECT_EQ(pass.blocks, expectedBlocks(before, 2));
            ASSERT_EQ(pass.endedEarly.size(), 1u);
            const uint32_t inputs[] = {r.region, r.city, r.amount, r.day};
            // faultRow counts from 0 and the notice from 1, so 3 is reported as 4. drive() listens
            // from the opening on, so the notice is found whether the rows are read ahead or
            // during the pass, and it must come just once.
            EXPECT_EQ(pass.endedEarly[0], r.seen(0, GRE_NOTE_DATA_ENDED_EARLY, 4, inputs[c.column], c.expected));
            // The three rows hold 10, 2.5 and no amount: the sum is 12.5 and the count 3.
            EXPECT_EQ(pass.values.back(), values("RF", {12.5, 3}));
        }
    }
}

// A value the host wrote as another type, or a number cell whose bytes are no decimal,
// is a bad value, not a bad row: it counts as no value, the host is told of the row,
// the input and why, and the data go on.
TEST(FetchRefused, ABadValueIsNoValueAndTheDataGoOn) {
    const struct {
        const char* what;
        HostFault fault;
        size_t column;
        bool buffers;
        uint32_t detail;
        // The sum over all nine rows: 127.75 when the -4 is kept, 127.75 + 4 = 131.75 when it is
        // lost.
        double reportSum;
    } cases[] = {
        {"a length byte above 12", HostFault::LongCell, 2, false, GRE_ROW_BAD_NUMBER, 131.75},
        {"a digit above 99", HostFault::BigDigit, 2, true, GRE_ROW_BAD_NUMBER, 131.75},
        {"a text where a number belongs", HostFault::WrongType, 2, false, GRE_ROW_WRONG_TYPE, 131.75},
        // The number's bytes lie where the buffer's address was: never read as a text.
        {"a number where a text belongs, in the engine's buffer", HostFault::WrongType, 1, true,
         GRE_ROW_WRONG_TYPE, 127.75},
        {"a number where a text belongs", HostFault::WrongType, 1, false, GRE_ROW_WRONG_TYPE, 127.75},
        // Type 0 is no type of any input: what the cell holds is not read, whatever it is.
        {"type 0 left in a text cell, in the engine's buffer", HostFault::NoType, 1, true, GRE_ROW_WRONG_TYPE,
         127.75},
        {"type 0 left in a text cell", HostFault::NoType, 1, false, GRE_ROW_WRONG_TYPE, 127.75},
        {"type 0 left in a number cell", HostFault::NoType, 2, false, GRE_ROW_WRONG_TYPE, 131.75},
    };
    for (const auto& c : cases) {
        for (int ahead = 0; ahead < 2; ++ahead) {
            SCOPED_TRACE(std::string(c.what).append(ahead ? ", read ahead" : ""));
            SalesReport r;
            if (ahead) r.sumTotal("Ahead", 1, true);
            Host host;
            host.rows = sales();
            host.buffers = c.buffers;
            host.faultRow = 3;  // the fourth row: East, Bala, -4
            host.faultColumn = c.column;
            host.fault = c.fault;
            const Pass pass = drive(r, host, {"Sum(Amount)", "ReportCount()"});
            std::vector<Row> seen = sales();
            // The bad value is taken out of a copy of the table and the blocks are worked out from
            // that, since a missing city is a break value too: with column 1 the fourth row
            // differs from the Bala row before it and gets its own group.
            seen[3][c.column].reset();
            EXPECT_EQ(pass.blocks, expectedBlocks(seen, 2));
            EXPECT_TRUE(pass.endedEarly.empty());
            const uint32_t inputs[] = {r.region, r.city, r.amount, r.day};
            // One notice even when the row is read ahead and then replayed.
            EXPECT_EQ(pass.dropped, std::vector<Seen>{r.seen(0, GRE_NOTE_VALUE_DROPPED, 4, inputs[c.column], c.detail)});
            if (c.column == 2) {
                // Bala's only other amount is none: its sum is none; the report's lacks the -4.
                EXPECT_EQ(pass.values[1], values("F2", {}) + " - 4.000000");
            } else {
                // The row without a city is a group of its own, of one row.
                EXPECT_EQ(pass.values[2], values("F2", {-4, 4}));
            }
            // The row itself still counts, so the count stays 9 in each case.
            EXPECT_EQ(pass.values.back(), values("RF", {c.reportSum, 9}));
        }
    }
}

TEST(FetchStrings, EngineBuffersHoldTheDeclaredLength) {
    Report r;
    GreInputCreateRecord record = {};
    record.type = GRE_TYPE_STRING;
    record.length = 300;
    std::strcpy(record.name, "Note");
    const uint32_t note = static_cast<uint32_t>(r.send(WM_GRE_INPUT_CREATE, 0, &record));
    const uint32_t tag = r.input("Tag", GRE_TYPE_STRING, note);
    r.group(GRE_GROUP_DETAIL);
    const uint32_t line = r.line(r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    r.field(line, r.formula("Note"));
    r.field(line, r.formula("Tag"));
    (void)tag;
    Host host;
    host.buffers = true;
    // Fills the declared length of 300 exactly; the ending null is the 301st byte, hence the 301
    // expected below.
    const std::string long300(300, 'n');
    host.rows = {{long300, "a"}, {{}, "b"}, {"short", {}}};
    host.attach(r);
    std::vector<std::string> notes;
    r.log.react = [&](const Seen& s) {
        if (s.action != kDetailPhase0) return;
        char buffer[400] = {};
        // Missing texts join as empty ones, so the second row gives |b and the third short|; a
        // text left over from the row before would show here.
        HEXP e = GEEParseString(r.expressions(), "Note & '|' & Tag", "", nullptr, nullptr);
        GEEEvaluateExpression(r.expressions(), e, sizeof buffer, buffer);
        notes.push_back(buffer);
    };
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    GreRunAllRecords(r.ctx());
    EXPECT_EQ(notes, (std::vector<std::string>{std::string(long300).append("|a"), "|b", "short|"}));
    ASSERT_EQ(host.bufferRoom.size(), 6u);
    for (size_t i = 0; i < host.bufferRoom.size(); ++i) EXPECT_GE(host.bufferRoom[i], i % 2 ? 64u : 301u) << i;
    EXPECT_EQ(r.ctx()->rowFault, 0u);
    r.send(WM_GRE_RUN_CLOSE);
    r.log.react = nullptr;
}

TEST(FetchStrings, TextsDoNotPileUpRowAfterRow) {
    for (bool buffers : {false, true}) {
        SCOPED_TRACE(buffers ? "engine buffers" : "allocator blocks");
        SalesReport r;
        Host host;
        host.buffers = buffers;
        // Dividing by 100 makes 30 regions of 100 rows, while each row has a city of its own, so
        // level 2 breaks at each row. The limit below is 4096 bytes for 6000 texts, so keeping a
        // single byte of each would already exceed it.
        for (int i = 0; i < 3000; ++i)
            host.rows.push_back({std::string("Region ").append(std::to_string(i / 100)),
                                 std::string("City of row ").append(std::to_string(i)), "1", "45000"});
        host.attach(r);
        auto pass = [&] {
            ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
            ASSERT_EQ(GreRunAllRecords(r.ctx()), 1);
            ASSERT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
            // The test's own records of notices and buffers start afresh each pass.
            r.log.seen.clear();
            host.bufferRoom.clear();
            host.bufferSeen.clear();
        };
        // 3000 rows of two texts each would leave well over 50 KB behind a pass.
        EXPECT_LT(HeapGrowthPerRound(2, pass), 4 * 1024) << "bytes a pass left behind";
    }
}

TEST(FetchAhead, CallbacksCannotBeReplacedWhileRowsAreReadAhead) {
    SalesReport r;
    r.sumTotal("Ahead", 1, true);
    Host host;
    host.rows = sales();
    host.attach(r);
    const LRESULT record = r.send(WM_GRE_GET_FETCH_CALLBACK, 1);
    const LRESULT value = r.send(WM_GRE_GET_FETCH_CALLBACK, 3);
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    ASSERT_NE(r.ctx()->prefetch, nullptr);
    // All six codes are refused with 0 while the replay's callbacks are installed: a replacement
    // would take the place of the replay, and closing puts back the host's callbacks.
    for (WPARAM code = 1; code <= 6; ++code)
        EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, code, proc(reinterpret_cast<const void*>(&anyValue))), 0) << code;
    EXPECT_NE(r.send(WM_GRE_GET_FETCH_CALLBACK, 1), record) << "the replay serves the run";
    ASSERT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_FETCH_CALLBACK, 1), record);
    EXPECT_EQ(r.send(WM_GRE_GET_FETCH_CALLBACK, 3), value);
    EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, 2, proc(reinterpret_cast<const void*>(&anyValue))), 1);
}

}  // namespace
