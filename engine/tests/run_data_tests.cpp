// One set of orders run through the whole fetch path two ways, from a host's callbacks
// and from the report's delimited data file, with and without reading all rows ahead:
// the blocks the rows bring, the inputs' statistics, totals of every kind and a
// crosstab must come out the same each way and as worked out here from the orders.
// Then bad data through the run: each case ends in a clear result, and the run closes
// clean and opens again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "grectx.h"
#include "gregee.h"
#include "grergput.h"
#include "grergxtbrun.h"
#include "gretxtfile.h"
#include "grextab.h"
#include "heapgrowth.h"
#include "run_fixture.h"
#include "wendrix.h"

namespace {

// Orders -----------------------------------------------------------------------------

struct Order {
    std::string region, city;
    int year = 0, month = 0, day = 0;  // year 0: no date
    int quarters = 0;                  // the time of day in quarters of a day
    std::optional<int64_t> cents;      // the amount
    std::optional<std::string> note;
};

const std::vector<Order>& Orders() {
    static const std::vector<Order> orders = {
        {"East", "Ayr", 2024, 1, 5, 0, 1250, "plain"},
        {"East", "Ayr", 2024, 1, 20, 2, 725, "has, a separator"},
        {"East", "Ayr", 2024, 2, 3, 0, {}, "a \"quoted\" word"},
        {"East", "Bala", 2024, 2, 10, 1, 10001, {}},
        {"East", "Bala", 0, 0, 0, 0, 99, "no date"},
        {"North", "Cork", 2024, 1, 31, 0, -340, " leading blank"},
        {"North", "Cork", 2024, 3, 1, 3, 4500, "a note far longer than the input's declared length"},
        {"North", "Derry", 2024, 3, 15, 0, {}, {}},
        {"North", "Derry", 2024, 3, 16, 0, {}, "no amount in the whole city"},
        {"South", "Ayr", 2024, 2, 29, 0, 123456789, "leap day"},
        {"South", "Ayr", 2024, 2, 29, 2, 1, {}},
        {"South", "Ayr", 2024, 1, 1, 0, 1250, "an amount seen before"},
        {"West", "", 2024, 1, 10, 0, 555, {}},
        {"West", "", 2024, 2, 10, 0, 445, {}},
        {"West", "Ely", 2024, 3, 10, 2, 1000, "last"},
    };
    return orders;
}

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// The day number of an order's date, counted from 1899-12-30.
int64_t DayNumber(const Order& o) { return DaysFromCivil(o.year, o.month, o.day) - DaysFromCivil(1899, 12, 30); }

// A decimal of the given scale as the formula language writes numbers: no trailing
// zeros, no point for a whole number.
std::string DecimalText(int64_t value, int scale) {
    const bool negative = value < 0;
    uint64_t v = negative ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    uint64_t unit = 1;
    for (int i = 0; i < scale; ++i) unit *= 10;
    std::string fraction = std::to_string(v % unit);
    fraction.insert(0, static_cast<size_t>(scale) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = negative && v ? "-" : "";
    out += std::to_string(v / unit);
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string Cents(std::optional<int64_t> cents) { return cents ? DecimalText(*cents, 2) : std::string(); }

// The amount as a host and a file write it: two decimals always.
std::string AmountText(int64_t cents) {
    const uint64_t v = static_cast<uint64_t>(cents < 0 ? -cents : cents);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", cents < 0 ? "-" : "", static_cast<unsigned long long>(v / 100),
                  static_cast<unsigned long long>(v % 100));
    return text;
}

// The host's values: texts, the date as a day number with its time as a fraction.
Row HostRow(const Order& o) {
    static const char* const kQuarters[] = {"", ".25", ".5", ".75"};
    Row row = {o.region, o.city, {}, {}, o.note};
    if (o.year) row[2] = std::to_string(DayNumber(o)) + kQuarters[o.quarters];
    if (o.cents) row[3] = AmountText(*o.cents);
    return row;
}

// A field of the data file, quoted when the reader would otherwise cut it or lose its
// blanks.
std::string CsvField(const std::string& text, char separator) {
    const bool quote = text.find(separator) != std::string::npos || text.find('"') != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string CsvFile(const std::vector<Order>& orders) {
    const char sep = GetListSeparator();
    std::string out;
    for (const Order& o : orders) {
        std::string date;
        if (o.year) {
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", o.year, o.month, o.day);
            date = text;
            if (o.quarters) date += " " + std::string(o.quarters == 1 ? "06:00" : o.quarters == 2 ? "12:00" : "18:00");
        }
        out += CsvField(o.region, sep) + sep + CsvField(o.city, sep) + sep + date + sep +
               (o.cents ? AmountText(*o.cents) : std::string()) + sep + CsvField(o.note.value_or(""), sep) + "\r\n";
    }
    return out;
}

// The report ------------------------------------------------------------------------

// Formulas read at the blocks' notices. Numbers are turned into their exact decimal
// text; averages are rounded to 6 places, which no group here makes a tie.
const char kDetail[] = "Region & '|' & City & '|' & Text(Ordered) & '|' & Text(Amount) & '|' & Note";
const char kStatistics[] =
    "Text(Sum(Amount)) & ' ' & Text(Count()) & ' ' & Text(Round(Average(Amount), 6)) & ' ' & "
    "Text(Maximum(Amount)) & ' ' & Text(Minimum(Amount)) & ' / ' & Text(ReportSum(Amount)) & ' ' & "
    "Text(ReportCount()) & ' ' & Text(Round(ReportAverage(Amount), 6)) & ' ' & Text(ReportMaximum(Amount)) & ' ' & "
    "Text(ReportMinimum(Amount))";

// The totals: name, aggregate kind, reset level.
struct TotalSpec {
    const char* name;
    uint16_t kind;
    uint16_t level;
};
constexpr TotalSpec kTotals[] = {
    {"SumRegion", 6, 1}, {"CountCity", 2, 2},  {"AverageRegion", 1, 1}, {"MaximumCity", 3, 2},
    {"MinimumAll", 4, 0}, {"NullsRegion", 5, 1}, {"UniqueAll", 7, 0},   {"ValueCity", 0, 2},
};
const char kTotalsFormula[] =
    "Text(SumRegion) & ' ' & Text(CountCity) & ' ' & Text(Round(AverageRegion, 6)) & ' ' & Text(MaximumCity) & ' ' & "
    "Text(MinimumAll) & ' ' & Text(NullsRegion) & ' ' & Text(UniqueAll) & ' ' & Text(ValueCity)";

void SetDataFile(const Report& report, const std::string& path) {
    char description[GRE_FILE_DESC_SIZE] = {};
    std::memcpy(description + 2, path.c_str(), std::min(path.size(), sizeof description - 3));
    report.send(WM_GRE_SET_FILE_DESC, 0, description);
}

// Orders by region and city (break levels 1 and 2), every input shown in the detail,
// statistics and totals in every footer, the crosstab "Sales" of the amounts by region
// and month in the report footer. With ahead, a total that asks for the pre-pass (the
// region's sum, shown in its header) makes the run read every row at open.
struct OrdersReport : Report {
    explicit OrdersReport(bool ahead) {
        region = input("Region");
        city = input("City", GRE_TYPE_STRING, region);
        ordered = input("Ordered", GRE_TYPE_DATE, city);
        amount = input("Amount", GRE_TYPE_NUMBER, ordered);
        note = input("Note", GRE_TYPE_STRING, amount);
        group(1, region);
        group(2, city);
        group(GRE_GROUP_DETAIL);
        group(GRE_GROUP_REPORT);
        detail = formula(kDetail);
        statistics = formula(kStatistics);
        show(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL, detail);
        for (const TotalSpec& t : kTotals) {
            const uint32_t handle = total(t.name);
            EXPECT_EQ(send(WM_GRE_TOTAL_SET_KIND, t.kind, handle), 1) << t.name;
            if (t.level) {
                EXPECT_EQ(send(WM_GRE_TOTAL_SET_BREAK_LEVEL, t.level, handle), 1) << t.name;
            }
            EXPECT_EQ(sendBlock(WM_GRE_TOTAL_SET_FORMULA, handle, formula("Amount")), 1) << t.name;
        }
        totals = formula(kTotalsFormula);
        for (uint16_t row : {uint16_t{1}, uint16_t{2}, uint16_t{GRE_GROUP_REPORT}}) {
            show(row, GRE_SLOT_FOOTER, statistics);
            show(row, GRE_SLOT_FOOTER, totals);
        }
        sales = crosstab("Sales");
        uint32_t rows[GRE_AXIS_LEVELS] = {formula("Region")};
        uint32_t columns[GRE_AXIS_LEVELS] = {formula("Month(Ordered)")};
        EXPECT_EQ(sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, sales, reinterpret_cast<uintptr_t>(rows)), 1);
        EXPECT_EQ(sendBlock(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, sales, reinterpret_cast<uintptr_t>(columns)), 1);
        GreCrosstabFromHandle(ctx(), sales)->series[0].expression = formula("Amount");
        show(GRE_GROUP_REPORT, GRE_SLOT_FOOTER, formula("Sales"));
        if (ahead) {
            const uint32_t t = total("Ahead");
            EXPECT_EQ(send(WM_GRE_TOTAL_SET_KIND, 6, t), 1);
            EXPECT_EQ(send(WM_GRE_TOTAL_SET_BREAK_LEVEL, 1, t), 1);
            EXPECT_EQ(sendBlock(WM_GRE_TOTAL_SET_FORMULA, t, formula("Amount")), 1);
            EXPECT_EQ(send(WM_GRE_TOTAL_SET_PREPASS, 1, t), 1);
            aheadSum = formula("Text(Ahead)");
            show(1, GRE_SLOT_HEADER, aheadSum);
        }
    }

    void show(uint16_t row, uint16_t slot, uint32_t formula) {
        const uint32_t b = block(row, slot);
        uint32_t l = blockInfo(b).firstLine;
        if (!l) l = line(b);
        field(l, formula);
    }

    // A string formula's text now, however long.
    std::string text(uint32_t formula) const {
        uint32_t length = 0;
        if (!GEEEvaluateExpression(expressions(), GreHexp(formula), 0, &length)) return "<failed>";
        std::string buffer(length + 1, '\0');
        if (!GEEEvaluateExpression(expressions(), GreHexp(formula), static_cast<LONG>(buffer.size()), buffer.data()))
            return "<failed>";
        buffer.resize(std::strlen(buffer.c_str()));
        return buffer;
    }

    uint32_t region = 0, city = 0, ordered = 0, amount = 0, note = 0;
    uint32_t detail = 0, statistics = 0, totals = 0, aheadSum = 0, sales = 0;
};

// What a run showed: a line per block notice (its label, and for details, footers and
// the report footer the formulas' texts), the pre-pass total at the region headers
// and footers, the crosstab's cells at the report footer, and the notices of data
// that ended early.
struct Trace {
    std::vector<std::string> blocks;
    std::vector<std::string> ahead;
    std::map<std::string, std::string> cells;  // "region/month": the sum's 13 bytes, or "null"
    std::vector<Seen> endedEarly;
    bool readAhead = false;  // the rows came from the cache read at open
    GreRunOpenResult open = {};
};

std::string Hex(const unsigned char* cell) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 13; ++i) out += std::string{digits[cell[i] >> 4], digits[cell[i] & 15]};
    return out;
}

std::string SumBytes(std::optional<int64_t> cents) {
    if (!cents) return "null";
    unsigned char cell[13] = {};
    EXPECT_TRUE(ToolsNumFromText(cell, Cents(cents).c_str()));
    return Hex(cell);
}

std::map<std::string, std::string> CrosstabCells(const OrdersReport& r) {
    std::map<std::string, std::string> out;
    const GreCrosstabRun* run = GreCrosstabRunOf(GreCrosstabFromHandle(r.ctx(), r.sales));
    if (!run) return {{"no run state", ""}};
    for (const GreCrosstabCategory* row = run->firstRow; row; row = row->next)
        for (const GreCrosstabCell* cell = row->firstCell; cell; cell = cell->nextInRow) {
            const char* region = GreCrosstabSlotText(row->values[0]);
            const unsigned char* month = cell->column->values[0];
            const std::string key = std::string(region ? region : "<none>") + "/" +
                                    (ToolsNumIsNull(month) ? std::string("-") : std::to_string(ToolsNumToLong(month)));
            const GreCrosstabAccumulator& sum = GreCellSeries(cell)[0];
            out[key] = ToolsNumIsNull(sum.sum) ? "null" : Hex(sum.sum);
        }
    return out;
}

// Opens a run of the report, drives all its rows and closes it, as a host's page
// requests would; what the listeners saw.
Trace RunOnce(OrdersReport& r) {
    Trace t;
    r.log.react = [&](const Seen& s) {
        if (s.action == GRE_NOTE_DATA_ENDED_EARLY) t.endedEarly.push_back(s);
        if (s.action < GRE_NOTE_BLOCK_PHASE0 || s.action > GRE_NOTE_BLOCK_PHASE0 + static_cast<uint32_t>(GRE_OUT_DETAIL)) return;
        const std::string label = BlockLabel(s);
        if (label == "RH") t.readAhead = r.ctx()->prefetch != nullptr;
        if (label == "D") {
            t.blocks.push_back("D " + r.text(r.detail));
        } else if (label[0] == 'F' || label == "RF") {
            t.blocks.push_back(label + " " + r.text(r.statistics) + " # " + r.text(r.totals));
        } else {
            t.blocks.push_back(label);
        }
        if (r.aheadSum && (label == "H1" || label == "F1")) t.ahead.push_back(label + " " + r.text(r.aheadSum));
        if (label == "RF") t.cells = CrosstabCells(r);
    };
    if (r.send(WM_GRE_RUN_OPEN, 0, &t.open) == 1) {
        EXPECT_EQ(GreRunAllRecords(r.ctx()), 1);
        EXPECT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
    }
    r.log.react = nullptr;
    return t;
}

enum class Source { Host, File };

// The data file starts with the title line given, when one is.
Trace RunOrders(Source source, bool ahead, const std::vector<Order>& orders = Orders(), const std::string& title = "") {
    SCOPED_TRACE(std::string(source == Source::Host ? "host" : "file").append(ahead ? ", read ahead" : ""));
    OrdersReport r(ahead);
    Host host;
    TempFolder folder("gre_run_data");
    if (source == Source::Host) {
        for (const Order& o : orders) host.rows.push_back(HostRow(o));
        host.attach(r);
    } else {
        const std::string path = folder.file("orders.csv");
        const std::string csv = title + CsvFile(orders);
        WriteBytes(path, Bytes(csv.begin(), csv.end()));
        SetDataFile(r, path);
    }
    Trace t = RunOnce(r);
    EXPECT_EQ(r.ctx()->prefetch, nullptr);
    return t;
}

// What the run must show, worked out from the orders -----------------------------------

using Amounts = std::vector<std::optional<int64_t>>;

std::optional<int64_t> SumOf(const Amounts& a) {
    std::optional<int64_t> sum;
    for (const auto& v : a)
        if (v) sum = sum.value_or(0) + *v;
    return sum;
}
size_t NonNull(const Amounts& a) { return static_cast<size_t>(std::count_if(a.begin(), a.end(), [](auto& v) { return v.has_value(); })); }
std::string Extreme(const Amounts& a, bool largest) {
    std::optional<int64_t> e;
    for (const auto& v : a)
        if (v && (!e || (largest ? *v > *e : *v < *e))) e = v;
    return Cents(e);
}
// sum / n rounded to 6 places (half away from zero; no tie can occur here).
std::string Average(const Amounts& a, const char* none) {
    const size_t n = NonNull(a);
    if (!n) return none;
    const int64_t sum = *SumOf(a);
    const int64_t scaled = (sum < 0 ? -sum : sum) * 10000;  // millionths
    const int64_t rounded = (2 * scaled + static_cast<int64_t>(n)) / (2 * static_cast<int64_t>(n));
    return DecimalText(sum < 0 ? -rounded : rounded, 6);
}

// The statistics formula over a group's amounts and the report's so far.
std::string StatisticsText(const Amounts& group, const Amounts& report) {
    auto part = [](const Amounts& a) {
        return Cents(SumOf(a)) + " " + std::to_string(a.size()) + " " + Average(a, "0") + " " + Extreme(a, true) +
               " " + Extreme(a, false);
    };
    return part(group) + " / " + part(report);
}

std::string TotalText(const TotalSpec& t, const Amounts& a) {
    switch (t.kind) {
    case 0: return Cents(a.back());
    case 1: return Average(a, "");
    case 2: return std::to_string(a.size());
    case 3: return Extreme(a, true);
    case 4: return Extreme(a, false);
    case 5: return std::to_string(a.size() - NonNull(a));
    case 6: return Cents(SumOf(a));
    default: {
        std::set<int64_t> distinct;
        for (const auto& v : a)
            if (v) distinct.insert(*v);
        return std::to_string(distinct.size());
    }
    }
}

std::string DetailText(const Order& o) {
    std::string date;
    if (o.year) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", o.year, o.month, o.day);
        date = text;
        if (o.quarters) date += " " + std::string(o.quarters == 1 ? "06" : o.quarters == 2 ? "12" : "18") + ":00:00";
    }
    return o.region + "|" + o.city + "|" + date + "|" + Cents(o.cents) + "|" + o.note.value_or("");
}

Trace Expected(const std::vector<Order>& orders, bool ahead) {
    Trace t;
    t.blocks.push_back("RH");
    Amounts report, levels[2];
    std::vector<Amounts> totals(std::size(kTotals));
    auto footer = [&](int level) {
        std::string line = (level ? "F" + std::to_string(level) : std::string("RF")) + " " +
                           StatisticsText(level ? levels[level - 1] : report, report) + " #";
        for (size_t i = 0; i < totals.size(); ++i) line.append(1, ' ').append(TotalText(kTotals[i], totals[i]));
        t.blocks.push_back(line);
    };
    // The region sums that the pre-pass gives each region's header and footer.
    std::map<std::string, std::optional<int64_t>> regionSums;
    for (const Order& o : orders)
        if (o.cents) regionSums[o.region] = regionSums[o.region].value_or(0) + *o.cents;
    for (size_t i = 0; i < orders.size(); ++i) {
        const Order& o = orders[i];
        int changed = i == 0 ? 1 : o.region != orders[i - 1].region ? 1 : o.city != orders[i - 1].city ? 2 : 0;
        if (i > 0 && changed)
            for (int l = 2; l >= changed; --l) {
                footer(l);
                if (ahead && l == 1) t.ahead.push_back("F1 " + Cents(regionSums[orders[i - 1].region]));
            }
        if (changed) {
            for (int l = changed; l <= 2; ++l) {
                t.blocks.push_back("H" + std::to_string(l));
                levels[l - 1].clear();
                if (ahead && l == 1) t.ahead.push_back("H1 " + Cents(regionSums[o.region]));
            }
            for (size_t k = 0; k < totals.size(); ++k)
                if (i == 0 || (kTotals[k].level >= changed && kTotals[k].level != 0)) totals[k].clear();
        }
        for (Amounts* a : {&report, &levels[0], &levels[1]}) a->push_back(o.cents);
        for (Amounts& a : totals) a.push_back(o.cents);
        t.blocks.push_back("D " + DetailText(o));
    }
    if (!orders.empty()) {
        footer(2);
        footer(1);
        if (ahead) t.ahead.push_back("F1 " + Cents(regionSums[orders.back().region]));
    }
    footer(0);
    std::map<std::string, std::optional<int64_t>> cells;
    for (const Order& o : orders) {
        auto& cell = cells[o.region + "/" + (o.year ? std::to_string(o.month) : std::string("-"))];
        if (o.cents) cell = cell.value_or(0) + *o.cents;
    }
    for (const auto& [key, sum] : cells) t.cells[key] = SumBytes(sum);
    return t;
}

// The cross-checks -------------------------------------------------------------------

TEST(RunData, HostRowsAndTheDataFileGiveTheBlocksValuesTotalsAndCrosstabWorkedOutFromTheOrders) {
    const Trace expected = Expected(Orders(), false);
    const Trace host = RunOrders(Source::Host, false);
    const Trace file = RunOrders(Source::File, false);
    EXPECT_EQ(host.blocks, expected.blocks);
    EXPECT_EQ(file.blocks, expected.blocks);
    EXPECT_EQ(host.cells, expected.cells);
    EXPECT_EQ(file.cells, expected.cells);
    EXPECT_TRUE(host.endedEarly.empty());
    EXPECT_TRUE(file.endedEarly.empty());
    EXPECT_FALSE(host.readAhead || file.readAhead);
}

// The names over the file's columns are no order: a file with them gives what one
// without them gives, read ahead or not.
TEST(RunData, TheDataFilesTitleLineIsNoRow) {
    const char sep = GetListSeparator();
    const std::string title =
        std::string("\"Region\"") + sep + "City" + sep + "Ordered" + sep + "Amount" + sep + "Note\r\n";
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "row by row");
        const Trace titled = RunOrders(Source::File, ahead, Orders(), title);
        EXPECT_EQ(titled.blocks, RunOrders(Source::File, ahead).blocks);
        EXPECT_EQ(titled.blocks, Expected(Orders(), false).blocks);
        EXPECT_EQ(titled.cells, Expected(Orders(), false).cells);
        EXPECT_TRUE(titled.endedEarly.empty());
    }
}

TEST(RunData, ReadingAllRowsAheadChangesNothingButWhatThePrePassTotalKnowsEarly) {
    const Trace plain = Expected(Orders(), false);
    const Trace expected = Expected(Orders(), true);
    for (Source source : {Source::Host, Source::File}) {
        const Trace ahead = RunOrders(source, true);
        EXPECT_EQ(ahead.blocks, plain.blocks);
        EXPECT_EQ(ahead.cells, plain.cells);
        EXPECT_EQ(ahead.ahead, expected.ahead);
        EXPECT_TRUE(ahead.readAhead);
        EXPECT_TRUE(ahead.endedEarly.empty());
    }
}

// Bad data through the run ------------------------------------------------------------

// What a run over bad data must come to.
struct BadData {
    const char* what;
    Source source;
    std::string bytes;      // the data file (file cases)
    bool missing = false;   // no data file at the path
    HostFault fault = HostFault::None;  // host cases: the fault on the fourth order's amount
    std::string longNote;   // host cases: a note given in place of the first order's
    // The outcome.
    uint16_t open = GRE_RUN_OPENED;
    size_t details = 0;
    std::string reportSum, reportCount;  // at the report footer
    uint32_t endedRow = 0, endedFault = 0, endedInput = 0;  // the data-ended-early notice, 0 for none
    size_t wholeText = 0;   // a detail shows a text of at least this length whole
};

std::vector<BadData> BadDataCases() {
    using namespace std::string_literals;
    const std::string tooLong(TEXT_LINE_LIMIT + 1, 'x');
    const std::string longText(100000, 'n');
    Amounts all;
    for (const Order& o : Orders()) all.push_back(o.cents);
    Amounts withoutFourth = all;
    withoutFourth[3].reset();
    return {
        {"rows with missing and extra fields: missing ones are empty, extra ones unread", Source::File,
         "East,Ayr,2024-01-05,1.50,a\r\nEast,Ayr\r\nEast,Bala,2024-01-06,2.50,b,extra,fields\r\n", false,
         HostFault::None, "", GRE_RUN_OPENED, 3, "4", "3"},
        {"a quote that never closes takes the rest of its line", Source::File,
         "East,\"Ayr,2024-01-05,1.50,a\r\nEast,Bala,2024-01-06,2.50,b\r\n", false, HostFault::None, "",
         GRE_RUN_OPENED, 2, "2.5", "2"},
        {"a number of 200 digits is none; a text of 100 000 bytes comes whole", Source::File,
         "East,Ayr,2024-01-05," + std::string(200, '7') + "," + longText + "\r\nEast,Ayr,2024-01-06,2.50,b\r\n",
         false, HostFault::None, "", GRE_RUN_OPENED, 2, "2.5", "2", 0, 0, 0, longText.size()},
        {"values with control bytes are dropped, other bytes kept, a line of them alone is no row", Source::File,
         "East\x01,Ayr\x7f\xff,2024-01-05,1.50,\x1a\x1b\r\n\x02\x03\r\n\xfe\xff"s, false, HostFault::None,
         "", GRE_RUN_OPENED, 2, "1.5", "2"},
        {"a file with NUL bytes is no delimited text: the run is refused", Source::File,
         "East,Ayr,2024-01-05,1.50,a\r\n\x00\x00\r\n"s, false, HostFault::None, "", GRE_RUN_DATA_FILE, 0, "", ""},
        {"an empty file has no rows", Source::File, "", false, HostFault::None, "", GRE_RUN_OPENED, 0, "", "0"},
        {"a file of the columns' names alone has no rows", Source::File, "region,city,ordered,amount,note\r\n",
         false, HostFault::None, "", GRE_RUN_OPENED, 0, "", "0"},
        {"a first row without its amount is a row", Source::File,
         "region,city,ordered,,note\r\nEast,Ayr,2024-01-05,1.50,a\r\n", false, HostFault::None, "",
         GRE_RUN_OPENED, 2, "1.5", "2"},
        {"a first row whose date is text beside an amount is a row", Source::File,
         "East,Ayr,soon,2.50,a\r\nEast,Ayr,2024-01-05,1.50,b\r\n", false, HostFault::None, "", GRE_RUN_OPENED, 2,
         "4", "2"},
        {"a missing file refuses the run", Source::File, "", true, HostFault::None, "", GRE_RUN_DATA_FILE, 0, "", ""},
        {"a line longer than the reader takes ends the data there", Source::File,
         "East,Ayr,2024-01-05,1.50,a\r\nEast,Ayr,2024-01-06,2.50,b\r\n" + tooLong +
             "\r\nEast,Ayr,2024-01-07,3.50,c\r\n",
         false, HostFault::None, "", GRE_RUN_OPENED, 2, "4", "2", 3, GRE_ROW_READ_FAILED},
        {"a getter that fails in the middle", Source::Host, "", false, HostFault::Fail, "", GRE_RUN_OPENED, 3,
         "19.75", "3", 4, GRE_ROW_GETTER_FAILED, 1},
        {"a text where a number belongs is no value, and the data go on", Source::Host, "", false,
         HostFault::WrongType, "", GRE_RUN_OPENED, Orders().size(), Cents(SumOf(withoutFourth)),
         std::to_string(Orders().size())},
        {"a number cell longer than a number is no value, and the data go on", Source::Host, "", false,
         HostFault::LongCell, "", GRE_RUN_OPENED, Orders().size(), Cents(SumOf(withoutFourth)),
         std::to_string(Orders().size())},
        {"a text far longer than its input comes whole", Source::Host, "", false, HostFault::None, longText,
         GRE_RUN_OPENED, Orders().size(), Cents(SumOf(all)), std::to_string(Orders().size()), 0, 0, 0, longText.size()},
    };
}

// The report's sum and count of the amounts as the report footer showed them.
std::pair<std::string, std::string> ReportFigures(const Trace& t) {
    for (const std::string& line : t.blocks) {
        if (line.rfind("RF ", 0) != 0) continue;
        const size_t at = line.find(" / ") + 3;
        const size_t blank = line.find(' ', at);
        return {line.substr(at, blank - at), line.substr(blank + 1, line.find(' ', blank + 1) - blank - 1)};
    }
    return {"<no report footer>", ""};
}

TEST(RunBadData, EachCaseEndsClearlyAndTheRunClosesCleanAndOpensAgain) {
    for (const BadData& c : BadDataCases()) {
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(std::string(c.what).append(ahead ? ", read ahead" : ""));
            OrdersReport r(ahead);
            TempFolder folder("gre_run_bad_data");
            const std::string path = folder.file("orders.csv");
            Host host;
            if (c.source == Source::Host) {
                for (const Order& o : Orders()) host.rows.push_back(HostRow(o));
                if (!c.longNote.empty()) host.rows[0][4] = c.longNote;
                host.fault = c.fault;
                host.faultRow = 3;
                host.faultColumn = 3;
                host.attach(r);
            } else {
                if (!c.missing) WriteBytes(path, Bytes(c.bytes.begin(), c.bytes.end()));
                SetDataFile(r, path);
            }
            const Trace first = RunOnce(r);
            EXPECT_EQ(first.open.code, c.open);
            const size_t details = static_cast<size_t>(std::count_if(
                first.blocks.begin(), first.blocks.end(), [](const std::string& b) { return b.rfind("D ", 0) == 0; }));
            EXPECT_EQ(details, c.details);
            if (c.open == GRE_RUN_OPENED) {
                EXPECT_EQ(ReportFigures(first), std::make_pair(c.reportSum, c.reportCount));
                EXPECT_EQ(first.blocks.back().substr(0, 2), "RF");
            }
            if (c.endedFault) {
                const uint32_t inputs[] = {0, r.amount};
                EXPECT_EQ(first.endedEarly,
                          std::vector<Seen>{r.seen(0, GRE_NOTE_DATA_ENDED_EARLY, c.endedRow, inputs[c.endedInput],
                                                   c.endedFault)});
            } else {
                EXPECT_TRUE(first.endedEarly.empty());
            }
            if (c.wholeText) {
                EXPECT_TRUE(std::any_of(first.blocks.begin(), first.blocks.end(),
                                        [&](const std::string& b) { return b.size() > c.wholeText; }));
            }

            // The close left nothing of the run, and the next run gives the same.
            GreEngineContext* ctx = r.ctx();
            EXPECT_EQ(ctx->runOpen, 0);
            EXPECT_EQ(ctx->prefetch, nullptr);
            EXPECT_EQ(ctx->dataReader, nullptr);
            EXPECT_EQ(ctx->dataFile, nullptr);
            EXPECT_EQ(ctx->currentRow.cells, nullptr);
            EXPECT_EQ(ctx->aheadRow.cells, nullptr);
            EXPECT_EQ(ctx->stringPool, nullptr);
            const Trace second = RunOnce(r);
            EXPECT_EQ(second.blocks, first.blocks);
            EXPECT_EQ(second.endedEarly, first.endedEarly);
            EXPECT_EQ(second.open.code, first.open.code);
            // The test's own record of notices starts afresh each run.
            const auto run = [&] {
                RunOnce(r);
                r.log.seen.clear();
            };
            EXPECT_LT(HeapGrowthPerRound(2, run), 1024) << "bytes a run left behind";
            if (c.missing) {
                // Once the file is there, the same report runs.
                WriteBytes(path, Bytes{'W', ',', 'E', ',', ',', '1', '.', '2', '5', '\r', '\n'});
                const Trace found = RunOnce(r);
                EXPECT_EQ(found.open.code, GRE_RUN_OPENED);
                EXPECT_EQ(ReportFigures(found), std::make_pair(std::string("1.25"), std::string("1")));
            }
        }
    }
}

}  // namespace
