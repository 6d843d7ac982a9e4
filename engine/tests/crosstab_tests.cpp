// Crosstabs through the engine messages: creation and names, the setters and their
// limits, formulas, series, statistics and their lists, and the packed crosstab data.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "grextab.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

// An indexed text record {16-bit index; text} or a series label record {32-bit
// index; text}, with room for a 65-byte text.
template <typename Index>
struct Indexed {
    // The buffer starts as zeros and has 80 bytes after the index, so a 65-byte text still leaves
    // 15 zero bytes to end it. The text is copied without a length check; it must stay under 80
    // bytes to fit and keep its terminator.
    explicit Indexed(Index index, const std::string& text = "") : bytes(sizeof(Index) + 80, 0) {
        std::memcpy(bytes.data(), &index, sizeof index);
        std::memcpy(bytes.data() + sizeof(Index), text.data(), text.size());
    }
    // Points into the vector's own storage, so it is good while this object lives and its bytes
    // are not resized. A getter message writes its text into the same place a setter message reads
    // it from.
    void* record() { return bytes.data(); }
    // Reads up to the first zero byte. A record built from an index alone therefore gives an empty
    // string until a message has written to it.
    std::string text() const { return bytes.data() + sizeof(Index); }
    std::vector<char> bytes;
};
using Text16 = Indexed<uint16_t>;
using Text32 = Indexed<int32_t>;

// The longest text the engine accepts and, below, the shortest it refuses for length.
const std::string k64(64, 'x');
const std::string k65(65, 'x');

// Members are initialised in declaration order, so the report must stay first: the two inputs and
// the crosstab are made through it. GoogleTest builds a new fixture for each test, so tests share
// no report.
struct CrosstabTest : ::testing::Test {
    Report r;
    uint32_t region = r.input("Region");
    uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER);
    uint32_t xtab = r.crosstab("Sales");

    // Cuts the answer to 32 bits, so a getter that answers -1 reads here as 0xFFFFFFFF. Tests that
    // need the sign call the report's send directly.
    uint32_t get(UINT message, WPARAM wParam = 0) { return static_cast<uint32_t>(r.send(message, wParam, xtab)); }
    // Serves setters and getters alike: the record's address goes out as the block's value, and a
    // getter leaves its text in the caller's record. That is why the record is taken by non-const
    // reference.
    LRESULT withText(UINT message, Text16& text) { return r.sendBlock(message, xtab, reinterpret_cast<uintptr_t>(text.record())); }
    LRESULT withText(UINT message, Text32& text) { return r.sendBlock(message, xtab, reinterpret_cast<uintptr_t>(text.record())); }
    // The buffer is zeroed first, so a crosstab whose name cannot be read gives an empty string
    // rather than stray bytes.
    std::string name(uint32_t crosstab) {
        char buffer[GRE_XTAB_TEXT_SIZE] = {};
        r.sendBlock(WM_GRE_CROSSTAB_GET_NAME, crosstab, reinterpret_cast<uintptr_t>(buffer));
        return buffer;
    }
    // True when the text compiles against the report's expressions. With a bare name as the text,
    // this tells whether formulas can use that name.
    bool parses(const char* text) {
        GEEERROR error = {};
        return GEEParseString(r.expressions(), text, "", &error, nullptr) != nullptr;
    }
    // Reads one axis as a list. The message answers the number of formulas, and the slots up to
    // that count become the result.
    std::vector<uint32_t> axis(UINT message) {
        uint32_t slots[GRE_AXIS_LEVELS];
        // A nonzero fill lets the check below tell a zero the engine wrote from a slot it never
        // touched.
        std::memset(slots, 0xEE, sizeof slots);
        const auto n = static_cast<size_t>(r.sendBlock(message, xtab, reinterpret_cast<uintptr_t>(slots)));
        // With 2 formulas slots[2] must be zero. With 8 there is no slot left for a zero, so the
        // index falls back to 0 to stay inside the array and the second condition carries the
        // check.
        EXPECT_EQ(slots[n < GRE_AXIS_LEVELS ? n : 0] == 0 || n == GRE_AXIS_LEVELS, true) << "zero after the last";
        return std::vector<uint32_t>(slots, slots + n);
    }
};

TEST_F(CrosstabTest, ANewCrosstabIsANamedValueThatShowsNothingYet) {
    ASSERT_NE(xtab, 0u);
    const auto seen = r.take();
    ASSERT_FALSE(seen.empty());
    // The fixture has already made the two inputs, so earlier notes may be waiting; the crosstab
    // was made last and its note must be the last one.
    EXPECT_EQ(seen.back(), r.seen(xtab, GRE_NOTE_CREATED, GRE_KIND_CROSSTAB));
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_STAT_SHOWN, stat), 0u);
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_SERIES_COUNT), 1u);
    // The cell word starts at 1, which is why the setter case further down uses 0 to make a
    // change.
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_CELL_FORMULA), 1u);
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_BREAK_LEVEL), 0u);
    EXPECT_EQ(get(WM_GRE_CROSSTAB_IS_HIDDEN), 0u);
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_SERIES_OPTION), 0u);
    EXPECT_TRUE(axis(WM_GRE_CROSSTAB_GET_ROW_FORMULAS).empty());
    // Formulas can name it, and it is found by its exact name.
    EXPECT_TRUE(parses("Sales"));
    EXPECT_EQ(r.send(WM_GRE_FIND_CROSSTAB, 0, "Sales"), static_cast<LRESULT>(xtab));
    // Finding is exact about letter case, while the check for names in use is not: "SALES" cannot
    // be created beside "Sales", yet "sales" does not find it.
    EXPECT_EQ(r.send(WM_GRE_FIND_CROSSTAB, 0, "sales"), 0);
    GreObjectKindInfo kind = {};
    r.sendBlock(WM_GRE_GET_OBJECT_KIND, xtab, reinterpret_cast<uintptr_t>(&kind));
    EXPECT_EQ(kind.kind, GRE_KIND_CROSSTAB);
}

TEST_F(CrosstabTest, NamesAreOneToSixtyFourCharactersAndUnique) {
    // Creation takes the series count in wParam and the name in lParam; a count of 1 is valid, so
    // the name alone causes the refusal.
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_CREATE, 1, ""), 0);
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_CREATE, 1, k65.c_str()), 0);
    EXPECT_EQ(r.crosstab("Sales"), 0u);
    EXPECT_EQ(r.crosstab("SALES"), 0u);  // names are told apart without regard to case
    EXPECT_EQ(r.crosstab("Region"), 0u);  // an input's
    const uint32_t longName = r.crosstab(k64.c_str());
    ASSERT_NE(longName, 0u);
    EXPECT_EQ(name(longName), k64);
    // An item that is not a crosstab answers -1 here, which cannot be mistaken for a series count.
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_SERIES_COUNT, 0, static_cast<LPARAM>(region)), -1);
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_SERIES_COUNT, 0, static_cast<LPARAM>(r.crosstab("Three", 3))), 3);

    // Renaming: the same name answers 1 quietly; names in use and bad names are refused.
    r.take();
    // Notes and the modified mark are both cleared, so the checks after the loop see just what the
    // renames below cause.
    r.send(WM_GRE_SET_MODIFIED, 0);
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_NAME, xtab, reinterpret_cast<uintptr_t>("Sales")), 1);
    // The 64-character name has a legal length; it is refused because longName already holds it.
    // "Region" belongs to an input, and the other two fail on length.
    for (const char* refused : {"Region", "", k65.c_str(), k64.c_str()})
        EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_NAME, xtab, reinterpret_cast<uintptr_t>(refused)), 0) << refused;
    EXPECT_TRUE(r.take().empty());
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);

    // A new name is the named value's new name: formulas that named it follow.
    const uint32_t shown = r.formula("Sales & '!'");
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_NAME, xtab, reinterpret_cast<uintptr_t>("Revenue")), 1);
    // Exactly one note is expected: neither the formula made just above nor its changed text adds
    // another.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(xtab, GRE_NOTE_CHANGED, GRE_KIND_CROSSTAB)}));
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_EQ(name(xtab), "Revenue");
    EXPECT_EQ(r.send(WM_GRE_FIND_CROSSTAB, 0, "Sales"), 0);
    EXPECT_TRUE(parses("Revenue"));
    EXPECT_FALSE(parses("Sales"));
    char text[64] = {};
    // The formula's id is also its expression handle. Reading the text back shows that the
    // expression refers to the item and not to the old spelling: "Sales & '!'" comes back as
    // "Revenue & '!'".
    GEEGetExpressionText(r.expressions(), reinterpret_cast<HEXP>(static_cast<uintptr_t>(shown)), sizeof text, text);
    EXPECT_STREQ(text, "Revenue & '!'");
    // Its own name in other letters is no other item's.
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_NAME, xtab, reinterpret_cast<uintptr_t>("REVENUE")), 1);
    // A change of letter case alone is still stored, so the new spelling is read back.
    EXPECT_EQ(name(xtab), "REVENUE");
}

// A setter: how to change the property from its first state, and how to read it.
struct SetterCase {
    const char* name;
    // Sends the setter and returns its answer. It is run twice with the same value, so it must not
    // depend on how often it was called.
    std::function<LRESULT(CrosstabTest&)> set;
    // Reads the property back as text, so that numbers and strings can be compared in the same
    // way.
    std::function<std::string(CrosstabTest&)> get;
    // Must differ from the property's first state, otherwise the first call changes nothing and
    // the notification check fails.
    std::string expected;
};

std::string number(uint32_t value) { return std::to_string(value); }

// The cases run one after another on the same crosstab, so changes pile up; a new case must not
// touch a property that a later case expects in its first state.
TEST_F(CrosstabTest, SettersMarkReleaseAndNotifyOnlyWhenTheyChangeSomething) {
    // Made before the loop, so anything it records is cleared by the first turn. The lambdas that
    // need it copy the id.
    const uint32_t f = r.formula("Amount * 2");
    const SetterCase cases[] = {
        {"stat shown", [](CrosstabTest& t) { return t.r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, t.xtab, 4, 1); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_STAT_SHOWN, 4)); }, "1"},
        {"stat order", [](CrosstabTest& t) { return t.r.sendValues(WM_GRE_CROSSTAB_SET_STAT_ORDER, t.xtab, 2, 10); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_STAT_ORDER, 2)); }, "10"},
        {"stat picture",
         [](CrosstabTest& t) {
             // The record's index picks the statistic, here 4, and its text is the picture to
             // store.
             Text16 text(4, "#,##0");
             return t.withText(WM_GRE_CROSSTAB_SET_FORMULA, text);
         },
         [](CrosstabTest& t) {
             // A fresh record holds just the index, so a picture found in it afterwards came from
             // the engine and not from the setter's record.
             Text16 text(4);
             t.withText(WM_GRE_CROSSTAB_GET_FORMULA, text);
             return text.text();
         },
         "#,##0"},
        {"stat label",
         [](CrosstabTest& t) {
             // 12 is the highest statistic index; 13 is refused in the range test.
             Text16 text(12, "Share");
             return t.withText(WM_GRE_CROSSTAB_SET_STAT_LABEL, text);
         },
         [](CrosstabTest& t) {
             Text16 text(12);
             t.withText(WM_GRE_CROSSTAB_GET_STAT_LABEL, text);
             return text.text();
         },
         "Share"},
        {"row total label",
         [](CrosstabTest& t) { return t.r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL, t.xtab, reinterpret_cast<uintptr_t>("All")); },
         [](CrosstabTest& t) {
             // The total labels have no index, so plain text goes in and a plain buffer comes back
             // instead of an indexed record.
             char text[GRE_XTAB_TEXT_SIZE] = {};
             t.r.sendBlock(WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL, t.xtab, reinterpret_cast<uintptr_t>(text));
             return std::string(text);
         },
         "All"},
        {"column total label",
         [](CrosstabTest& t) { return t.r.sendBlock(WM_GRE_CROSSTAB_SET_COLUMN_TOTAL_LABEL, t.xtab, reinterpret_cast<uintptr_t>("Sum")); },
         [](CrosstabTest& t) {
             char text[GRE_XTAB_TEXT_SIZE] = {};
             t.r.sendBlock(WM_GRE_CROSSTAB_GET_COLUMN_TOTAL_LABEL, t.xtab, reinterpret_cast<uintptr_t>(text));
             return std::string(text);
         },
         "Sum"},
        {"cell word", [](CrosstabTest& t) { return t.r.send(WM_GRE_CROSSTAB_SET_CELL_FORMULA, 0, t.xtab); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_CELL_FORMULA)); }, "0"},
        {"break level", [](CrosstabTest& t) { return t.r.send(WM_GRE_CROSSTAB_SET_BREAK_LEVEL, 3, t.xtab); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_BREAK_LEVEL)); }, "3"},
        {"total options", [](CrosstabTest& t) { return t.r.send(WM_GRE_CROSSTAB_SET_TOTAL_FLAGS, 5, t.xtab); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_TOTAL_FLAGS)); }, "5"},
        {"series option", [f](CrosstabTest& t) { return t.r.sendBlock(WM_GRE_CROSSTAB_SET_SERIES_OPTION, t.xtab, f); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_SERIES_OPTION)); }, number(f)},
        {"row formulas",
         [f](CrosstabTest& t) {
             // The remaining slots are zero, so the axis holds this one formula.
             uint32_t formulas[GRE_AXIS_LEVELS] = {f};
             return t.r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, t.xtab, reinterpret_cast<uintptr_t>(formulas));
         },
         [](CrosstabTest& t) { return number(t.axis(WM_GRE_CROSSTAB_GET_ROW_FORMULAS).at(0)); }, number(f)},
        {"column formulas",
         [f](CrosstabTest& t) {
             uint32_t formulas[GRE_AXIS_LEVELS] = {f};
             return t.r.sendBlock(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, t.xtab, reinterpret_cast<uintptr_t>(formulas));
         },
         [](CrosstabTest& t) { return number(t.axis(WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS).at(0)); }, number(f)},
        {"row level", [](CrosstabTest& t) { return t.r.sendValues(WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, t.xtab, 7, 9); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, 7)); }, "9"},
        {"column level", [](CrosstabTest& t) { return t.r.sendValues(WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS, t.xtab, 0, 2); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_COLUMN_LEVEL_FLAGS, 0)); }, "2"},
        {"row heading",
         [](CrosstabTest& t) {
             // Takes both limits at once: 7 is the last axis level and 64 characters the longest
             // text. HEADING_1 is the row side and HEADING_0 the column side.
             Text16 text(7, k64);
             return t.withText(WM_GRE_CROSSTAB_SET_HEADING_1, text);
         },
         [](CrosstabTest& t) {
             Text16 text(7);
             t.withText(WM_GRE_CROSSTAB_GET_HEADING_1, text);
             return text.text();
         },
         k64},
        {"column heading",
         [](CrosstabTest& t) {
             Text16 text(0, "#0");
             return t.withText(WM_GRE_CROSSTAB_SET_HEADING_0, text);
         },
         [](CrosstabTest& t) {
             Text16 text(0);
             t.withText(WM_GRE_CROSSTAB_GET_HEADING_0, text);
             return text.text();
         },
         "#0"},
        {"series count", [](CrosstabTest& t) { return t.r.send(WM_GRE_CROSSTAB_SET_SERIES_COUNT, 3, t.xtab); },
         [](CrosstabTest& t) { return number(t.get(WM_GRE_CROSSTAB_GET_SERIES_COUNT)); }, "3"},
    };
    GreEngineContext* ctx = r.ctx();
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        r.send(WM_GRE_SET_MODIFIED, 0);
        r.take();
        // A stand-alone block of 16 bytes; its contents do not matter. A setter that changes
        // something must drop the block and leave the field null, since it was made from the
        // earlier state.
        ctx->clipboardData = GlobalAlloc(GMEM_MOVEABLE, 16);
        // Set again on each turn but checked after the loop, so the check sees what the last case
        // left. Series count must therefore stay last, or be followed by another case that clears
        // the flag.
        ctx->engineFlags |= GRE_FLAG_PREPARED;
        EXPECT_EQ(c.set(*this), 1);
        EXPECT_EQ(c.get(*this), c.expected);
        // One change gives exactly one note, and reading the property in between adds none.
        EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(xtab, GRE_NOTE_CHANGED, GRE_KIND_CROSSTAB)}));
        EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
        EXPECT_EQ(ctx->clipboardData, nullptr);
        // The same value again changes nothing.
        r.send(WM_GRE_SET_MODIFIED, 0);
        // The first call dropped the earlier block, so a new one is needed to show that a repeated
        // value leaves it alone.
        ctx->clipboardData = GlobalAlloc(GMEM_MOVEABLE, 16);
        // The repeat still answers 1: the answer means that the value was accepted, not that
        // something changed.
        EXPECT_EQ(c.set(*this), 1);
        EXPECT_TRUE(r.take().empty());
        EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
        EXPECT_NE(ctx->clipboardData, nullptr);
        // The engine kept the block this time, so the test frees it and clears the field; a stale
        // handle would otherwise stay in the context.
        GlobalFree(ctx->clipboardData);
        ctx->clipboardData = nullptr;
    }
    // The formulas and the series count are what a run is prepared for.
    EXPECT_EQ(ctx->engineFlags & GRE_FLAG_PREPARED, 0u);
}

TEST_F(CrosstabTest, ArgumentsOutOfRangeAreRefusedAndChangeNothing) {
    // Each record breaks one rule. Statistic 13 and level 8 are one past the last index and carry
    // a valid text, while long65 has the valid index 0 and fails on length.
    Text16 stat13(13, "x"), level8(8, "x"), long65(0, k65);
    // A new crosstab has one series, so index 1 is already past the end. The index of a series
    // label is signed, so -1 has to be refused as well.
    Text32 series1(1, "x"), seriesMinus(-1, "x"), seriesLong(0, k65);
    // The lambdas capture by reference and are sent later in this same test, while the records
    // above still exist.
    const struct {
        const char* name;
        std::function<LRESULT()> send;
    } cases[] = {
        {"stat shown 13", [&] { return r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, xtab, 13, 1); }},
        {"stat order: statistic 13", [&] { return r.sendValues(WM_GRE_CROSSTAB_SET_STAT_ORDER, xtab, 0, 13); }},
        {"stat order: position 13", [&] { return r.sendValues(WM_GRE_CROSSTAB_SET_STAT_ORDER, xtab, 13, 1); }},
        {"stat picture 13", [&] { return withText(WM_GRE_CROSSTAB_SET_FORMULA, stat13); }},
        {"stat label 13", [&] { return withText(WM_GRE_CROSSTAB_SET_STAT_LABEL, stat13); }},
        {"stat picture of 65", [&] { return withText(WM_GRE_CROSSTAB_SET_FORMULA, long65); }},
        {"stat label of 65", [&] { return withText(WM_GRE_CROSSTAB_SET_STAT_LABEL, long65); }},
        {"row heading 8", [&] { return withText(WM_GRE_CROSSTAB_SET_HEADING_1, level8); }},
        {"column heading 8", [&] { return withText(WM_GRE_CROSSTAB_SET_HEADING_0, level8); }},
        {"heading of 65", [&] { return withText(WM_GRE_CROSSTAB_SET_HEADING_1, long65); }},
        {"total label of 65",
         [&] { return r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL, xtab, reinterpret_cast<uintptr_t>(k65.c_str())); }},
        {"row level 8", [&] { return r.sendValues(WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, xtab, 8, 1); }},
        {"column level 65535", [&] { return r.sendValues(WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS, xtab, 65535, 1); }},
        {"break level 9", [&] { return r.send(WM_GRE_CROSSTAB_SET_BREAK_LEVEL, 9, xtab); }},
        {"series count 0", [&] { return r.send(WM_GRE_CROSSTAB_SET_SERIES_COUNT, 0, xtab); }},
        {"series count 65536", [&] { return r.send(WM_GRE_CROSSTAB_SET_SERIES_COUNT, 65536, xtab); }},
        {"series label 1 of 1", [&] { return withText(WM_GRE_CROSSTAB_SET_LABEL, series1); }},
        {"series label -1", [&] { return withText(WM_GRE_CROSSTAB_SET_LABEL, seriesMinus); }},
        {"series label of 65", [&] { return withText(WM_GRE_CROSSTAB_SET_LABEL, seriesLong); }},
        {"not a crosstab", [&] { return r.send(WM_GRE_CROSSTAB_SET_TOTAL_FLAGS, 1, region); }},
        {"stat of an input", [&] { return r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, amount, 1, 1); }},
    };
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    // A refusal answers 0, where an accepted setter answers 1. The two checks that follow cover
    // the whole loop, so one case with a side effect makes them fail.
    for (const auto& c : cases) EXPECT_EQ(c.send(), 0) << c.name;
    EXPECT_TRUE(r.take().empty());
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);

    // The getters refuse the same indexes.
    Text16 out13(13), out8(8);
    Text32 out1(1);
    EXPECT_EQ(withText(WM_GRE_CROSSTAB_GET_STAT_LABEL, out13), 0);
    EXPECT_EQ(withText(WM_GRE_CROSSTAB_GET_HEADING_0, out8), 0);
    EXPECT_EQ(withText(WM_GRE_CROSSTAB_GET_LABEL, out1), 0);
    // Level 7 gets a nonzero word first. If level 8 were read as its neighbour it would give 3;
    // the refusal gives 0, the same as a level with no options.
    r.sendValues(WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, xtab, 7, 3);
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, 8), 0u);
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, 7), 3u);
}

TEST_F(CrosstabTest, AxisFormulasEndAtTheFirstEmptySlot) {
    const uint32_t a = r.formula("Region"), b = r.formula("Amount"), c = r.formula("Amount + 1");
    // The formula c stands behind an empty slot, so it is dropped: {a, b, 0, c} is kept as {a, b}.
    uint32_t rows[GRE_AXIS_LEVELS] = {a, b, 0, c};
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, xtab, reinterpret_cast<uintptr_t>(rows)), 1);
    EXPECT_EQ(axis(WM_GRE_CROSSTAB_GET_ROW_FORMULAS), (std::vector<uint32_t>{a, b}));
    // Eight formulas fill every slot; nothing beyond the eighth is read.
    uint32_t columns[GRE_AXIS_LEVELS + 1] = {c, c, c, c, c, c, c, c, a};
    // The ninth entry is a different formula from the other eight. The same formula may also stand
    // in several slots of one axis.
    r.sendBlock(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, xtab, reinterpret_cast<uintptr_t>(columns));
    EXPECT_EQ(axis(WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS), std::vector<uint32_t>(GRE_AXIS_LEVELS, c));

    // A formula whose item goes away leaves the axis; the later levels move up with
    // their option words and headings.
    r.sendValues(WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, xtab, 1, 6);
    Text16 heading(1, "#,##0");
    withText(WM_GRE_CROSSTAB_SET_HEADING_1, heading);
    // A successful deletion answers 0. Formula a names Region and leaves slot 0, so b moves from
    // level 1 to level 0 and brings the word 6 and the heading with it.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(region)), 0);
    EXPECT_EQ(axis(WM_GRE_CROSSTAB_GET_ROW_FORMULAS), (std::vector<uint32_t>{b}));
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, 0), 6u);
    Text16 moved(0);
    withText(WM_GRE_CROSSTAB_GET_HEADING_1, moved);
    EXPECT_EQ(moved.text(), "#,##0");
}

TEST_F(CrosstabTest, SeriesTablesGrowAndShrinkAndKeepTheirLabels) {
    ASSERT_EQ(r.send(WM_GRE_CROSSTAB_SET_SERIES_COUNT, 3, xtab), 1);
    for (int32_t i = 0; i < 3; ++i) {
        // Gives the labels S0, S1 and S2, so a label read back shows which entry it came from.
        Text32 label(i, std::string(1, 'S').append(std::to_string(i)));
        EXPECT_EQ(withText(WM_GRE_CROSSTAB_SET_LABEL, label), 1);
    }
    Text32 third(2);
    EXPECT_EQ(withText(WM_GRE_CROSSTAB_GET_LABEL, third), 1);
    EXPECT_EQ(third.text(), "S2");
    // Shrinking from 3 to 1 keeps entry 0 and drops entries 1 and 2, along with S1 and S2.
    ASSERT_EQ(r.send(WM_GRE_CROSSTAB_SET_SERIES_COUNT, 1, xtab), 1);
    Text32 first(0), second(1);
    EXPECT_EQ(withText(WM_GRE_CROSSTAB_GET_LABEL, first), 1);
    EXPECT_EQ(first.text(), "S0");
    EXPECT_EQ(withText(WM_GRE_CROSSTAB_GET_LABEL, second), 0);
    // Grown again, the new entries are empty.
    ASSERT_EQ(r.send(WM_GRE_CROSSTAB_SET_SERIES_COUNT, 2, xtab), 1);
    // Entry 1 exists again, so the getter answers 1; an empty text shows that the old S1 was not
    // kept.
    EXPECT_EQ(withText(WM_GRE_CROSSTAB_GET_LABEL, second), 1);
    EXPECT_EQ(second.text(), "");

    // While a run is open the run's tables stand: series, formulas and the series
    // option keep still.
    r.ctx()->runOpen = 1;
    // A valid formula, made while the run is open, so the refusals below come from the run and not
    // from a bad id.
    uint32_t rows[GRE_AXIS_LEVELS] = {r.formula("Region")};
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_SET_SERIES_COUNT, 5, xtab), 0);
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, xtab, reinterpret_cast<uintptr_t>(rows)), 0);
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, xtab, reinterpret_cast<uintptr_t>(rows)), 0);
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_SERIES_OPTION, xtab, rows[0]), 0);
    // Creation goes on during a run.
    EXPECT_NE(r.crosstab("During"), 0u);
    r.ctx()->runOpen = 0;
    // The count and the empty row axis show that the refused messages left nothing behind.
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_SERIES_COUNT), 2u);
    EXPECT_TRUE(axis(WM_GRE_CROSSTAB_GET_ROW_FORMULAS).empty());
}

TEST_F(CrosstabTest, DeletingACrosstabTakesItsNamedValue) {
    // A second crosstab, looked up at the end to show that the deletion left it in place.
    const uint32_t other = r.crosstab("Costs");
    r.take();
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(xtab)), 0);
    // The expression of its name was unbound first.
    const auto seen = r.take();
    // The order matters: the expression bound to the name goes first, while the crosstab still
    // exists, and the deletion is reported after it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].action, GRE_NOTE_FORMULA_BOUND);
    EXPECT_EQ(seen[1], r.seen(xtab, GRE_NOTE_DELETED, GRE_KIND_CROSSTAB));
    EXPECT_FALSE(parses("Sales"));
    EXPECT_EQ(r.send(WM_GRE_FIND_CROSSTAB, 0, "Sales"), 0);
    // This is -1 cut to 32 bits by get, the answer for an id that is no longer a crosstab.
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_SERIES_COUNT), 0xFFFFFFFFu);
    // Deleting an id that is already gone answers the id itself, where success answers 0.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(xtab)), static_cast<LRESULT>(xtab));
    // The name is free again.
    EXPECT_NE(r.crosstab("Sales"), 0u);
    EXPECT_EQ(r.send(WM_GRE_FIND_CROSSTAB, 0, "Costs"), static_cast<LRESULT>(other));
}

TEST_F(CrosstabTest, HiddenCrosstabsAreOwnedByGraphsAndNamedApart) {
    GreEngineContext* ctx = r.ctx();
    // Made within one second, they still have names of their own.
    const uint32_t first = GreCrosstabCreateForGraph(ctx, nullptr, 2);
    // A null name makes the engine build one. The last argument is the series count.
    const uint32_t second = GreCrosstabCreateForGraph(ctx, nullptr, 1);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // A search that may start at position 0 alone is a test for a prefix; the rest of the name is
    // left open.
    EXPECT_EQ(name(first).rfind("GraphXTab", 0), 0u) << name(first);
    EXPECT_NE(name(first), name(second));
    // Hidden crosstabs can still be found by name, although formulas cannot use them.
    EXPECT_EQ(r.send(WM_GRE_FIND_CROSSTAB, 0, name(second).c_str()), static_cast<LRESULT>(second));
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_IS_HIDDEN, 0, static_cast<LPARAM>(first)), 1);
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_SERIES_COUNT, 0, static_cast<LPARAM>(first)), 2);
    // A hidden crosstab is no named value, and its name is not checked.
    EXPECT_FALSE(parses(name(first).c_str()));
    EXPECT_NE(GreCrosstabCreateForGraph(ctx, "Sales", 1), 0u);

    // The crosstab list shows the ordinary crosstabs only.
    HWND list = CreateWindowA("LISTBOX", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // An entry from before shows that filling the list empties it first.
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old"));
    EXPECT_EQ(r.send(WM_GRE_FILL_CROSSTAB_LIST, reinterpret_cast<WPARAM>(list)), 1);
    // Four crosstabs exist by now: the fixture's and three hidden ones. One entry means that the
    // hidden ones were left out, including the one also named "Sales".
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    char text[80] = {};
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Sales");
    DestroyWindow(list);
}

TEST_F(CrosstabTest, BreakLevelsFollowTheirGroups) {
    r.group(GRE_GROUP_DETAIL);
    const uint32_t byRegion = r.group(1, region);
    r.group(2, amount);
    // Level 2 is the Amount group, since the detail group does not count as a level.
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_SET_BREAK_LEVEL, 2, xtab), 1);
    // A group put in before it moves it down a level.
    const uint32_t inserted = r.group(1, region);
    // The crosstab stays with the Amount group, not with the number: a new group at 1 pushes that
    // group from 2 to 3, and deleting the new one brings it back.
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_BREAK_LEVEL), 3u);
    r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(inserted));
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_BREAK_LEVEL), 2u);
    // A crosstab whose group goes restarts with the report.
    const uint32_t level1 = r.crosstab("ByRegion");
    r.send(WM_GRE_CROSSTAB_SET_BREAK_LEVEL, 1, level1);
    // One deletion covers both cases: the crosstab at level 1 loses its group and falls to 0, and
    // the one at level 2 moves up to 1.
    r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(byRegion));
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_BREAK_LEVEL, 0, static_cast<LPARAM>(level1)), 0);
    EXPECT_EQ(get(WM_GRE_CROSSTAB_GET_BREAK_LEVEL), 1u);
}

TEST_F(CrosstabTest, StatisticNamesTitlesAndLists) {
    // The position in both tables is the statistic's number, so 4 is Count and 10 is Sum, as used
    // in the other tests.
    const char* names[] = {"Value", "Average", "ColumnCount%", "ColumnSum%", "Count", "CountUnique", "Maximum",
                           "Minimum", "RowCount%", "RowSum%", "Sum", "TotalCount%", "TotalSum%"};
    const char* titles[] = {"Value", "Average", "Column Count %", "Column Sum %", "Count", "Count Unique", "Maximum",
                            "Minimum", "Row Count %", "Row Sum %", "Sum", "Total Count %", "Total Sum %"};
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
        char name[GRE_XTAB_TEXT_SIZE] = {}, title[64] = {};
        EXPECT_EQ(r.send(WM_GRE_AGGREGATE_GET_NAME, stat, name), 1);
        EXPECT_STREQ(name, names[stat]);
        // The name must lead back to the same number. Value is number 0, so 0 cannot also mean an
        // unknown name.
        EXPECT_EQ(r.send(WM_GRE_AGGREGATE_FROM_NAME, 0, name), static_cast<LRESULT>(stat));
        EXPECT_EQ(r.send(WM_GRE_AGGREGATE_GET_TITLE, stat, title), 1);
        EXPECT_STREQ(title, titles[stat]);
    }
    char buffer[GRE_XTAB_TEXT_SIZE] = {};
    EXPECT_EQ(r.send(WM_GRE_AGGREGATE_GET_NAME, 13, buffer), 0);
    EXPECT_EQ(r.send(WM_GRE_AGGREGATE_GET_TITLE, 13, buffer), 0);
    // Titles and names in other letters are no names; -1 comes in the low word.
    for (const char* other : {"Column Count %", "sum", ""})
        EXPECT_EQ(r.send(WM_GRE_AGGREGATE_FROM_NAME, 0, other), 0xFFFF) << other;

    // The statistics list of a combo box, and the restart list of a list box.
    HWND combo = CreateWindowA("COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(r.send(WM_GRE_FILL_AGGREGATE_LIST, reinterpret_cast<WPARAM>(combo)), 1);
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 13);
    // The box is not sorted, so entries keep the order of their numbers. In a sorted box "Value"
    // would come last, at 12.
    SendMessageA(combo, CB_GETLBTEXT, 12, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, "TotalSum%");
    DestroyWindow(combo);
    r.group(GRE_GROUP_DETAIL);
    r.group(1, region);
    r.group(2, amount);
    HWND list = CreateWindowA("LISTBOX", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(r.send(WM_GRE_FILL_CROSSTAB_RESET_COMBO, reinterpret_cast<WPARAM>(list)), 1);
    // The first entry stands for no group; the groups follow in level order, and the detail group
    // gets no entry.
    EXPECT_EQ(BoxEntries(list), (std::vector<std::string>{"First Fetch", "Region", "Amount"}));
    // The format lists take every statistic picture of every crosstab.
    Text16 picture(3, "0.00%");
    withText(WM_GRE_CROSSTAB_SET_FORMULA, picture);
    // The restart entries are still in the list and would be counted with the formats.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Just one of the 13 statistics has a picture, so one entry is expected: statistics without a
    // picture add no empty lines.
    EXPECT_EQ(GreCrosstabListFormats(r.ctx(), list, 0), 1);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, "0.00%");
    DestroyWindow(list);
}

TEST_F(CrosstabTest, PackedCrosstabData) {
    // The two formulas have different types, text and number, so the type bytes in their records
    // can be told apart.
    const uint32_t row = r.formula("Region"), series = r.formula("Amount");
    uint32_t rows[GRE_AXIS_LEVELS] = {row};
    r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, xtab, reinterpret_cast<uintptr_t>(rows));
    Text16 heading(0, "#0");
    withText(WM_GRE_CROSSTAB_SET_HEADING_1, heading);
    r.sendValues(WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, xtab, 0, 3);
    r.sendBlock(WM_GRE_CROSSTAB_SET_SERIES_OPTION, xtab, series);
    Text32 label(0, "Amounts");
    r.sendBlock(WM_GRE_CROSSTAB_SET_LABEL, xtab, reinterpret_cast<uintptr_t>(label.record()));
    // Shown: Sum and Count, in the order Sum, Count; Value is in the order but not shown.
    r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, xtab, 10, 1);
    r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, xtab, 4, 1);
    // The first value is the position and the second the statistic: Sum (10) comes first and Count
    // (4) second, the reverse of their numeric order.
    r.sendValues(WM_GRE_CROSSTAB_SET_STAT_ORDER, xtab, 0, 10);
    r.sendValues(WM_GRE_CROSSTAB_SET_STAT_ORDER, xtab, 1, 4);
    Text16 sumLabel(10, "Total");
    withText(WM_GRE_CROSSTAB_SET_STAT_LABEL, sumLabel);

    // The answer is a global memory handle that the caller owns, so the test unlocks and frees it
    // at the end.
    auto block = reinterpret_cast<HGLOBAL>(r.send(WM_GRE_CROSSTAB_PACK_DATA, 0, static_cast<LPARAM>(xtab)));
    ASSERT_NE(block, nullptr);
    // A 104-byte head, four records of 164 bytes and one more byte make 761. The records start at
    // 104, 268, 432 and 596.
    EXPECT_EQ(GlobalSize(block), 105u + 164u * 4);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    // Copies the four bytes out instead of casting the pointer, so reading a word makes no demand
    // on alignment or type.
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    };
    auto text = [&](size_t at) { return std::string(reinterpret_cast<const char*>(bytes + at)); };
    EXPECT_EQ(text(0), "Sales");
    EXPECT_EQ(u32(80), 0u);
    EXPECT_EQ(u32(84), 1u);  // the cell word
    // The words from 88 to 100 match one row formula, no column formula, one series formula and
    // two shown statistics. Their sum, 4, is the number of records.
    EXPECT_EQ(u32(88), 1u);
    EXPECT_EQ(u32(92), 0u);
    EXPECT_EQ(u32(96), 1u);
    EXPECT_EQ(u32(100), 2u);
    // In a record the first text is at 0, the type byte at 80, the second text at 82 and the
    // option word of an axis level at 162.
    EXPECT_EQ(text(104), "Region");
    EXPECT_EQ(bytes[104 + 80], GEE_TYPE_STRING);
    EXPECT_EQ(text(104 + 82), "#0");
    EXPECT_EQ(bytes[104 + 162], 3);
    // The column axis is empty and takes no room, so the series record follows the row record
    // directly: 104 + 164 = 268. Its second text is the label of series 0.
    EXPECT_EQ(text(268), "Amount");
    EXPECT_EQ(bytes[268 + 80], GEE_TYPE_NUMBER);
    EXPECT_EQ(text(268 + 82), "Amounts");
    // The statistics come last, in the chosen order and without Value, which is not shown. Here
    // the second text is the statistic's label.
    EXPECT_EQ(text(432), "Sum");
    EXPECT_EQ(text(432 + 82), "Total");
    EXPECT_EQ(text(596), "Count");
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_PACK_DATA, 0, static_cast<LPARAM>(region)), 0);
}

}  // namespace
