// The report chart's binding definition and settings record: their bytes, round trips
// and the damaged input they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "graphdef.h"
#include "chart_fill.h"
#include "hvgraph.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The record's fields sit at offsets such as 354 and 822 that are not multiples of 4, so the value
// is copied out rather than read through a cast pointer. There is no range check: the caller must
// keep at + 4 within the buffer.
int32_t I32(const Bytes& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
int16_t I16(const Bytes& b, size_t at) {
    int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
float F32(const Bytes& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void Put32(Bytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
// Reads at most 80 bytes, the width of a text slot, so a slot filled to its last byte gives 80
// characters instead of running into the next field.
std::string Text(const Bytes& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), strnlen(reinterpret_cast<const char*>(b.data() + at), 80));
}

// The 0xEE fill makes a byte that WriteBlock skips show up, where a zeroed buffer would hide it
// from comparisons with 0. The check is an EXPECT because gtest's ASSERT macros need a function
// that returns void.
Bytes BlockOf(const CGGraphDefinition& d) {
    Bytes b(d.GetBlockSize(), 0xEE);
    EXPECT_TRUE(d.WriteBlock(b.data()));
    return b;
}

// SaveSettings is given no length, so the buffer must have its kChartRecordSize bytes before the
// call. The fill serves as in BlockOf.
Bytes RecordOf(const CHVGraph& g) {
    Bytes b(kChartRecordSize, 0xEE);
    g.SaveSettings(b.data());
    return b;
}

// The category gets a type and a text unlike its name, while the value and the statistic keep the
// default heading, a copy of the name. Name and text written in each other's place would show in
// the category.
CGGraphDefinition OnePerList() {
    CGGraphDefinition d;
    d.SetName("Orders by city");
    d.SetSummaryData(1);
    d.AddCategory("City()", 2)->text = "@";
    d.AddSeries("Year()", 1);
    d.AddValue("Amount()");
    d.AddStatistic("Sum");
    return d;
}

}  // namespace

// Definitions -------------------------------------------------------------------------------

TEST(GraphDefinition, EmptyAndOnePerListBlocksHaveTheirBytes) {
    CGGraphDefinition empty;
    const Bytes e = BlockOf(empty);
    // 105 bytes are a 104-byte head and one closing zero: the name in 0 to 79, the summary flag at
    // 80, the headings switch at 84 and four counts from 88 to 103.
    ASSERT_EQ(e.size(), 105u);
    Bytes expected(105, 0);
    expected[84] = 1;  // default headings start on
    EXPECT_EQ(e, expected);

    const Bytes b = BlockOf(OnePerList());
    ASSERT_EQ(b.size(), 105u + 4 * 164);
    EXPECT_EQ(Text(b, 0), "Orders by city");
    EXPECT_EQ(I32(b, 80), 1);
    EXPECT_EQ(I32(b, 84), 1);
    for (size_t l = 0; l < 4; ++l) EXPECT_EQ(I32(b, 88 + 4 * l), 1) << l;
    // A record takes 164 bytes: name 80, type 2, text 80, options 2, hence the inner offsets 80,
    // 82 and 162. The first starts at 104 and the next at 104 + 164 = 268, in the order category,
    // series, value, statistic.
    const struct {
        size_t at;
        const char* name;
        int16_t type;
        const char* text;
        int16_t options;
    } records[] = {{104, "City()", 2, "@", 3},
                   {268, "Year()", 1, "", 3},
                   {432, "Amount()", 0, "Amount()", 0},
                   {596, "Sum", 0, "Sum", 0}};
    for (const auto& r : records) {
        EXPECT_EQ(Text(b, r.at), r.name);
        EXPECT_EQ(I16(b, r.at + 80), r.type) << r.name;
        EXPECT_EQ(Text(b, r.at + 82), r.text) << r.name;
        EXPECT_EQ(I16(b, r.at + 162), r.options) << r.name;
    }
    EXPECT_EQ(b.back(), 0);

    CGGraphDefinition back;
    ASSERT_TRUE(back.ReadBlock(b.data(), b.size()));
    EXPECT_EQ(back, OnePerList());
    // Equality leaves data types out, so the type needs a check of its own after the round trip.
    EXPECT_EQ(back.Categories().GetAt(0)->dataType, 2);
    // The definition still holds four fields here; reading an empty block has to replace them, not
    // add to them.
    ASSERT_TRUE(back.ReadBlock(e.data(), e.size()));
    EXPECT_EQ(back, empty);
}

TEST(GraphDefinition, EqualityComparesNamesTextsOptionsAndOrderButNotTypes) {
    const CGGraphDefinition base = OnePerList();
    const struct {
        const char* what;
        void (*change)(CGGraphDefinition&);
        bool equal;
    } cases[] = {
        {"data type", [](CGGraphDefinition& d) { d.Categories().GetAt(0)->dataType = 0; }, true},
        {"options", [](CGGraphDefinition& d) { d.Categories().GetAt(0)->options = 1; }, false},
        {"second text", [](CGGraphDefinition& d) { d.Values().GetAt(0)->text = "Total"; }, false},
        {"name", [](CGGraphDefinition& d) { d.SetName("orders by city"); }, false},
        {"summary", [](CGGraphDefinition& d) { d.SetSummaryData(0); }, false},
        {"headings", [](CGGraphDefinition& d) { d.SetDefaultHeadings(0, false); }, false},
        {"one more", [](CGGraphDefinition& d) { d.AddStatistic("Count"); }, false},
        {"order", [](CGGraphDefinition& d) {
             d.AddStatistic("Count");
             d.Statistics().MoveUp("Count");
         }, false},
    };
    for (const auto& c : cases) {
        CGGraphDefinition d = base;
        c.change(d);
        EXPECT_EQ(d == base, c.equal) << c.what;
    }
}

TEST(GraphDefinition, ListsMoveWithinTheirEndsAndHeadingsFollowTheSwitch) {
    CGGraphDefinition d;
    for (const char* s : {"Sum", "Count", "Mean"}) d.AddStatistic(s);
    CGGraphFieldList& s = d.Statistics();
    EXPECT_FALSE(s.MoveUp("Sum"));
    EXPECT_FALSE(s.MoveDown("Mean"));
    EXPECT_FALSE(s.MoveUp("Missing"));
    // Sum, Count, Mean becomes Count, Sum, Mean. Once Count is removed, Sum and Mean are left at 0
    // and 1, and index 2 answers null.
    EXPECT_TRUE(s.MoveDown("Sum"));
    EXPECT_EQ(std::string(s.GetAt(0)->name), "Count");
    EXPECT_EQ(std::string(s.GetAt(1)->name), "Sum");
    EXPECT_TRUE(s.Remove("Count"));
    EXPECT_EQ(s.GetCount(), 2u);
    EXPECT_EQ(s.GetAt(2), nullptr);

    s.GetAt(0)->text = "Total";
    // The return value is the setting before the call: 1 here, since headings start on, and 0
    // further down, after the switch was turned off.
    EXPECT_EQ(d.SetDefaultHeadings(1, false), 1);
    EXPECT_EQ(std::string(s.GetAt(0)->text), "Total") << "without the apply flag the headings stay";
    d.SetDefaultHeadings(0, true);
    d.AddStatistic("Max");
    EXPECT_EQ(std::string(s.GetAt(2)->text), "") << "no default heading while the switch is off";
    // Turning the switch on with the apply flag rewrites the texts from the names: "Total" goes
    // back to "Sum", and the empty text of Max becomes "Max".
    EXPECT_EQ(d.SetDefaultHeadings(1, true), 0);
    for (uint32_t i = 0; i < s.GetCount(); ++i) EXPECT_EQ(std::string(s.GetAt(i)->text), std::string(s.GetAt(i)->name));
}

TEST(GraphDefinition, BlocksBeyondTheirLimitsAreRefused) {
    // More records than a block can count: refused, never written past its end.
    CGGraphDefinition big;
    // 398 records take 105 + 65272 = 65377 bytes. One more would need 65541, which no longer fits
    // in 16 bits, and GetBlockSize answers 0 for it.
    for (int i = 0; i < 398; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "V%d", i);
        big.AddValue(name);
    }
    EXPECT_EQ(big.GetBlockSize(), 105u + 164 * 398);
    big.AddValue("one too many");
    EXPECT_EQ(big.GetBlockSize(), 0u);
    // WriteBlock is not told how long the buffer is, so the refusal has to come from the
    // definition's own size.
    uint8_t guard[16] = {};
    EXPECT_FALSE(big.WriteBlock(guard));

    // Texts are cut to 79 characters.
    CGGraphDefinition longNames;
    longNames.SetName(std::string(100, 'n').c_str());
    longNames.AddValue(std::string(90, 'v').c_str());
    const Bytes b = BlockOf(longNames);
    EXPECT_EQ(Text(b, 0), std::string(79, 'n'));
    // The default heading is copied from the long name, so the first record's text slot, 82 bytes
    // into it, must show the cut as well. 79 characters and a terminator fill a slot of 80.
    EXPECT_EQ(Text(b, 104 + 82), std::string(79, 'v'));

    // Counts that reach past the block, or are negative, leave the definition as it was.
    const Bytes good = BlockOf(OnePerList());
    // The count at 100 is 1 in the good block. A count of 2 asks for 164 bytes more than there
    // are, and 0x7FFFFFFF times 164 wraps to -164 in 32-bit arithmetic, so a size check done that
    // way would let it pass.
    for (int32_t count : {2, -1, 0x7FFFFFFF}) {
        Bytes bad = good;
        Put32(bad, 100, count);
        CGGraphDefinition d = OnePerList();
        // The block carries the name "Orders by city", so a different name here shows whether
        // ReadBlock stored anything before it met the bad count.
        d.SetName("kept");
        EXPECT_FALSE(d.ReadBlock(bad.data(), bad.size())) << count;
        EXPECT_EQ(std::string(d.GetName()), "kept");
    }
    CGGraphDefinition d;
    // One byte short of the 104-byte head, so the last count cannot be read whole.
    EXPECT_FALSE(d.ReadBlock(good.data(), 103));
}

// Settings records ---------------------------------------------------------------------------

TEST(ChartRecord, ADefaultChartWritesItsRecord) {
    CHVGraph g;
    const Bytes r = RecordOf(g);
    EXPECT_EQ(I32(r, 0), 0);
    EXPECT_EQ(I16(r, 4), 2);
    EXPECT_EQ(I32(r, 354), 3) << "DrawMode";
    EXPECT_EQ(I32(r, 358), 1) << "DrawStyle";
    EXPECT_EQ(I32(r, 1554), 1) << "PrintStyle";
    EXPECT_EQ(I32(r, 1666), 3) << "Toolbar";
    EXPECT_EQ(I32(r, 822), 4) << "GraphType";
    EXPECT_EQ(I32(r, 1450), 5);
    EXPECT_EQ(I32(r, 1454), 1);
    // The four fonts are stored by property, not font by font: families from 366, names in 80-byte
    // slots from 382, and sizes from 382 + 4 * 80 = 702.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(I32(r, 366 + 4 * i), static_cast<int32_t>(i)) << "FontFamily";
        EXPECT_EQ(Text(r, 382 + 80 * i), "Arial");
        static constexpr int32_t sizes[4] = {200, 150, 100, 100};
        EXPECT_EQ(I32(r, 702 + 4 * i), sizes[i]);
    }
    EXPECT_EQ(I32(r, 2054), 7);
    for (size_t i = 1; i < 7; ++i) EXPECT_EQ(I32(r, 2054 + 4 * i), -1) << "Background";
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(I32(r, 2082 + 4 * i), 16) << "Foreground";
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(I32(r, 1734 + 4 * i), i == 14 ? 1 : 0) << "page state " << i;
    EXPECT_EQ(I32(r, 2206), -1) << "CageEdgeColor widened with its sign";
    EXPECT_EQ(Text(r, 2250), "GRAPHPPR.HLP");
    EXPECT_EQ(Text(r, 2814), "Velmora Chart");
    EXPECT_EQ(I32(r, 2170), 1) << "YAxisTicks";
    // RecordOf fills the buffer with 0xEE, so a zero here proves that SaveSettings wrote the byte.
    // The 440 bytes from 910 take the doubles that a float cannot hold, and a default chart has
    // none.
    const struct {
        size_t at, size;
    } untouched[] = {{90, 4}, {734, 4}, {910, 440}, {1562, 4}, {1694, 32}, {1814, 240}, {2330, 440}, {3034, 21}};
    for (const auto& u : untouched)
        for (size_t i = 0; i < u.size; ++i) ASSERT_EQ(r[u.at + i], 0) << "byte " << u.at + i;
}


TEST(ChartRecord, EveryRecordedPropertyComesBackAndDataStays) {
    CHVGraph a;
    FillRecorded(a);
    const Bytes r = RecordOf(a);
    EXPECT_EQ(I32(r, 362), -20) << "Elevation widened with its sign";
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(I32(r, 2178 + 4 * i), a.BackgroundStyle.GetAt(static_cast<uint32_t>(i)))
        << "all seven background styles are kept";
    EXPECT_EQ(F32(r, 1678), -1.25f);

    // This chart gets data and a label of its own before the load, so a load that cleared them
    // would show.
    CHVGraph b;
    b.GraphData.Resize(2, 2);
    b.GraphData.GetRow(1).ElementAt(1) = 42;
    b.LabelText.Add("kept label");
    ASSERT_TRUE(b.LoadSettings(r.data()));
    // Saving again and comparing whole records covers the recorded properties in one step, but it
    // shows only that loading and saving agree. The later checks on single members compare with
    // fixed values.
    EXPECT_EQ(RecordOf(b), r);
    EXPECT_EQ(b.GraphData.GetRow(1).GetAt(1), 42) << "the record holds no data";
    EXPECT_EQ(std::string(b.LabelText.GetAt(0)), "kept label");
    EXPECT_EQ(b.Hot.value, 1);
    EXPECT_EQ(b.GetPageState(19), 119);
    EXPECT_EQ(b.m_carried2, -5);
}

TEST(ChartRecord, LoadingChecksWhatItReads) {
    CHVGraph source;
    // 25 entries are five more than the record keeps. They hold their own index, so entry 19, at
    // 262 + 4 * 19 = 338, must read 19.
    source.ColorData.SetSize(25);
    for (uint32_t i = 0; i < 25; ++i) source.ColorData.ElementAt(i) = static_cast<int32_t>(i);
    source.SetDrawModeValue(3);
    const Bytes base = RecordOf(source);
    EXPECT_EQ(I32(base, 258), 20) << "at most 20 entries are kept";
    EXPECT_EQ(I32(base, 258 + 4 + 4 * 19), 19);

    // A size has to be limited before it is narrowed: 70000 cut to 16 bits would be 4464, which
    // looks like a valid count. The title slot at 742 ends at 822, where GraphType starts, so a
    // read that looked for a terminator beyond the slot would run into that field.
    const struct {
        const char* what;
        void (*damage)(Bytes&);
        void (*check)(const CHVGraph&);
        int32_t ownerBound;
    } cases[] = {
        {"a count of 25 is taken as 20", [](Bytes& r) { Put32(r, 258, 25); },
         [](const CHVGraph& g) { EXPECT_EQ(g.ColorData.GetSize(), 20u); }, 0},
        {"a negative count as none", [](Bytes& r) { Put32(r, 1462, -1); },
         [](const CHVGraph& g) { EXPECT_EQ(g.PatternData.GetSize(), 0u); }, 0},
        {"NumPoints 70000 as the most a chart has, not its low 16 bits", [](Bytes& r) { Put32(r, 1450, 70000); },
         [](const CHVGraph& g) { EXPECT_EQ(g.NumPoints, 32767); }, 0},
        {"values outside their property's range within it", [](Bytes& r) {
             Put32(r, 702, -30000), Put32(r, 706, 99999), Put32(r, 2170, 32767), Put32(r, 1558, 400), Put32(r, 1450, 200), Put32(r, 1454, 32000);
         },
         [](const CHVGraph& g) {
             EXPECT_EQ(g.FontSize.GetAt(0), -500);
             EXPECT_EQ(g.FontSize.GetAt(1), 500);
             EXPECT_EQ(g.YAxisTicks.GetAt(0), 50);
             EXPECT_EQ(g.Rotation, 180);
             // 200 points leave room for 4194304 / 200 = 20971 sets, so 32000 is cut although
             // NumPoints itself stands.
             EXPECT_EQ(g.NumSets, 4194304 / 200) << "no more values than a chart draws";
         }, 0},
        {"sizes of at least 1", [](Bytes& r) { Put32(r, 1450, 0), Put32(r, 1454, -3); },
         [](const CHVGraph& g) { EXPECT_EQ(g.NumPoints, 1); EXPECT_EQ(g.NumSets, 1); }, 0},
        {"families 0 to 3 only", [](Bytes& r) { Put32(r, 366, 9), Put32(r, 370, 2); },
         [](const CHVGraph& g) { EXPECT_EQ(g.FontFamily.GetAt(0), 0); EXPECT_EQ(g.FontFamily.GetAt(1), 2); }, 0},
        {"graph types 1 to 22 only", [](Bytes& r) { Put32(r, 822, 40); },
         [](const CHVGraph& g) { EXPECT_EQ(g.GraphType, 4); }, 0},
        {"type 0 draws nothing: the default", [](Bytes& r) { Put32(r, 822, 0); },
         [](const CHVGraph& g) { EXPECT_EQ(g.GraphType, 4); }, 0},
        {"a text without its end stays in its slot", [](Bytes& r) { std::memset(r.data() + 742, 'x', 80); },
         [](const CHVGraph& g) { EXPECT_EQ(std::string(g.GraphTitle), std::string(80, 'x')); }, 0},
        {"DrawMode 3 on an unbound chart", [](Bytes&) {}, [](const CHVGraph& g) { EXPECT_EQ(g.GetDrawMode(), 3); }, 0},
        {"DrawMode 1 on a bound chart", [](Bytes&) {}, [](const CHVGraph& g) { EXPECT_EQ(g.GetDrawMode(), 1); }, 1},
        {"a stored action is no draw mode", [](Bytes& r) { Put32(r, 354, GRAPH_PRINT); },
         [](const CHVGraph& g) { EXPECT_EQ(g.GetDrawMode(), GRAPH_DRAW_BITMAP); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes r = base;
        c.damage(r);
        CHVGraph g;
        // Set before the load because LoadSettings settles the draw mode by it: the same record
        // gives 3 on an unbound chart and 1 on a bound one.
        g.m_ownerBound = c.ownerBound;
        ASSERT_TRUE(g.LoadSettings(r.data()));
        c.check(g);
    }

    // Another version loads nothing, not even the carried values.
    Bytes older = base;
    // Changes the low byte of the 16-bit version at 4, which is 2 in a sound record.
    older[4] = 1;
    Put32(older, 0, 99);
    std::memcpy(older.data() + 6, "backdrop.bmp", 13);
    CHVGraph g;
    EXPECT_FALSE(g.LoadSettings(older.data()));
    EXPECT_EQ(g.m_carried1, 0);
    EXPECT_EQ(std::string(g.Backdrop), "");
    // The record does hold 20 entries, so an empty array shows that none were taken.
    EXPECT_EQ(g.ColorData.GetSize(), 0u);
}

// Every value the record keeps comes back from a report's save as it was: the axis ends
// and error-bar values, missing (no number, +inf, -inf), big, tiny, negative or zero. The
// doubles a float does not hold go whole into the record besides their floats.
TEST(ChartRecord, EveryValueComesBackThroughTheRecord) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // 1e300, 1e-300 and 0.1 do not survive in a float: they turn into infinity, zero and a nearby
    // number. The others convert without loss.
    const double doubles[] = {nan, inf, -inf, 1e300, 1e-300, 0.1, -2.5, 0};
    const float floats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3.4e38f, 1.4e-45f, -2.5f, 0.0f};
    // A NaN is unequal even to itself, so two NaNs have to be matched explicitly.
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    for (CGraphDoubleArray CGraph::*array : {&CGraph::YAxisMax, &CGraph::YAxisMin, &CGraph::EBarValue})
        for (uint32_t i = 0; i < 2; ++i)
            for (const double value : doubles) {
                SCOPED_TRACE(std::to_string(i) + " " + std::to_string(value));
                CHVGraph a;
                (a.*array).ElementAt(i) = value;
                (a.*array).ElementAt(1 - i) = 0.25;
                CHVGraph b;
                // The temporary record lives until the full expression ends, so its pointer stays
                // valid throughout the load.
                ASSERT_TRUE(b.LoadSettings(RecordOf(a).data()));
                EXPECT_TRUE(same((b.*array).GetAt(i), value)) << (b.*array).GetAt(i);
                // The neighbour's 0.25 fits a float exactly, so a value restored under the wrong
                // index would show here.
                EXPECT_EQ((b.*array).GetAt(1 - i), 0.25);
            }
    for (float CGraph::*axisEnd : {&CGraph::XAxisMax, &CGraph::XAxisMin, &CGraph::ZAxisMax, &CGraph::ZAxisMin})
        for (const float value : floats) {
            SCOPED_TRACE(value);
            CHVGraph a;
            a.*axisEnd = value;
            CHVGraph b;
            ASSERT_TRUE(b.LoadSettings(RecordOf(a).data()));
            EXPECT_TRUE(same(b.*axisEnd, value)) << b.*axisEnd;
        }
    // Values a float holds leave the bytes after the floats as every record had them.
    CHVGraph plain;
    plain.YAxisMax.ElementAt(0) = 2.5;
    plain.EBarValue.ElementAt(1) = nan;
    const Bytes r = RecordOf(plain);
    for (size_t at = 910; at < 1350; ++at) ASSERT_EQ(r[at], 0) << "byte " << at;
}

// What a damaged record held that the chart cannot take is noted for the user, naming the
// properties read within their ranges; a sound record, and a load after a damaged one,
// note nothing.
TEST(ChartRecord, ADamagedRecordNotesWhatWasReadOtherwise) {
    CHVGraph source;
    const Bytes sound = RecordOf(source);
    Bytes damaged = sound;
    Put32(damaged, 822, 40);     // GraphType
    // 200 is a valid count and is not named in the note. It lowers the limit for sets to 20971,
    // which is what puts 32000 out of range.
    Put32(damaged, 1450, 200);    // NumPoints
    Put32(damaged, 1454, 32000);  // NumSets
    Put32(damaged, 354, GRAPH_PRINT);  // DrawMode
    CHVGraph g;
    ASSERT_TRUE(g.LoadSettings(damaged.data()));
    // The text is compared whole, including the order of the names, which is not that of the
    // record: DrawMode, at 354, comes last.
    EXPECT_EQ(g.LoadNote(),
              "Some of the chart's settings in the report were not values the chart can take, and were read within their "
              "ranges: GraphType, NumSets, DrawMode.");
    // The same chart loads again, so the load itself has to reset the note; a new chart would not
    // show that.
    ASSERT_TRUE(g.LoadSettings(sound.data()));
    EXPECT_EQ(g.LoadNote(), "");
}
