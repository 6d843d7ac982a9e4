/*
 * Checks the two layouts the engine makes from a report's inputs: the default one, made on a
 * single message, and the one built from a record that names an input, a place and a caption for
 * each item. Most tests add inputs to a LayoutReport, send the message, then walk the finished
 * blocks with rowsOf and compare the rows with positions worked out by hand in thousandths of an
 * inch. Whatever the layout depends on, such as letter width, grid or break input count, has to be
 * set before the message, because the positions are stored in the fields when they are made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart_stand_in.h"
#include "engine_fixture.h"
#include "grefonts.h"
#include "gregee.h"
#include "grelaygen.h"
#include "grevalue.h"
#include "report_fixture.h"

namespace {

// A field as placed: its formula's text, left, width, adjustment and picture.
struct Placed {
    std::string formula;
    uint32_t left;
    uint32_t width;
    // An expected field that leaves out adjust and picture still asserts them: operator== compares
    // all five members, so the omission means 0 and an empty picture.
    uint16_t adjust = 0;
    std::string picture = {};
    bool operator==(const Placed& o) const {
        return formula == o.formula && left == o.left && width == o.width && adjust == o.adjust && picture == o.picture;
    }
};
// Lets gtest print the rows of a failed comparison readably. It has to stay in the namespace of
// Placed, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "{" << p.formula << " @" << p.left << "/" << p.width << " adj " << p.adjust << " '" << p.picture
              << "'}";
}
using Rows = std::vector<std::vector<Placed>>;

// Gives the formula's source, so a caption comes back with its quotes, as in 'Customer'. A field
// without a formula (0) gives an empty text.
std::string textOf(const Report& r, uint32_t formula) {
    char text[256] = {};
    if (formula) GEEGetExpressionText(r.expressions(), GreHexp(formula), sizeof text, text);
    return text;
}

// The value of a string formula.
std::string valueOf(const Report& r, uint32_t formula) {
    // Evaluates instead of reading the source, so a test can check what a caption shows without
    // depending on how its apostrophes are written inside the quoted formula.
    char text[256] = {};
    GEEEvaluateExpression(r.expressions(), GreHexp(formula), sizeof text, text);
    return text;
}

// One row per line of the block, in order, following the next links until 0. A line without fields
// gives an empty row, which is why the expected rows contain {} entries.
Rows rowsOf(const Report& r, uint32_t block) {
    Rows rows;
    for (uint32_t line = r.blockInfo(block).firstLine; line; line = r.lineInfo(line).next) {
        std::vector<Placed> row;
        for (uint32_t f = r.lineInfo(line).firstField; f; f = r.fieldInfo(f).next) {
            const GreFieldInfo info = r.fieldInfo(f);
            row.push_back({textOf(r, info.formula), info.left, info.width, info.adjust, info.picture});
        }
        rows.push_back(row);
    }
    return rows;
}

// A report with a known letter width, no grid, and the inputs given.
struct LayoutReport : Report {
    explicit LayoutReport(int32_t letterWidth = 100) {
        send(WM_GRE_REPORT_NEW_LAYOUT);  // the report, page and detail groups; one detail line
        // Written into the context after the new layout exists, so the default layout reads this
        // value. At 100 a string field is 2100 wide, a number 600, a date 800 and an object 500,
        // and the expected positions follow from these.
        ctx()->letterWidth = letterWidth;
        ctx()->gridOn = 0;
    }
    // Inputs in the order added (the creation message puts a new one at the head).
    uint32_t add(const char* name, uint16_t type = GRE_TYPE_STRING) {
        last = input(name, type, last);
        return last;
    }
    // The input added last, after which the next one goes; 0 for the first.
    uint32_t last = 0;
    Rows rows(uint16_t row, uint16_t slot) const { return rowsOf(*this, block(row, slot)); }
    std::string datePicture() const {
        char picture[64] = {};
        GreDefaultDatePicture(picture, sizeof picture);
        return picture;
    }
};

// What a field's left or width reads when it was given no fixed one. It is compared like any other
// number, so a test can tell an automatic place from a computed one.
constexpr uint32_t A = GRE_AUTOMATIC;

// A line is filled while the next field still fits in the 6100 between the margins. Photo ends at
// 4375, so Notes would run from 4500 to 6600; it goes to a second line instead, starting at 125.
TEST(DefaultLayout, FlowsCaptionsAndFieldsAcrossLinesEachFurtherLineStarting125FurtherRight) {
    LayoutReport r;
    r.add("Customer");
    r.add("Amount", GRE_TYPE_NUMBER);
    r.add("Day", GRE_TYPE_DATE);
    r.add("Photo", GRE_TYPE_OBJECT);
    r.add("Notes");
    ASSERT_EQ(r.send(WM_GRE_REPORT_DEFAULT_LAYOUT), 1);

    // Widths 2100, 600, 800, (500), 2100 and four gaps of 125 need 8600 with the margins.
    EXPECT_EQ(r.pageInfo().pageWidth, 8600);
    const std::string date = r.datePicture();
    // The date ends at the right edge: 5100 + 1000 = 6100. The title spans the whole 6100.
    const Rows header = {{{"'Report Title'", 0, 6100, 1, ""}},
                         {{"CurrentDate()", 5100, 1000, 2, date}},
                         {},
                         {{"'Customer'", 0, 2100}, {"'Amount'", 2225, 600}, {"'Day'", 2950, 800}, {"'Photo'", 3875, 500}},
                         {{"'Notes'", 125, 2100}},
                         {}};
    EXPECT_EQ(r.rows(GRE_GROUP_PAGE, GRE_SLOT_HEADER), header);
    // The object input has a caption but no field here, and Notes still keeps to the second line,
    // under its own caption. The empty row is the line the new layout starts with.
    const Rows detail = {{},
                         {{"Customer", 0, 2100}, {"Amount", 2225, 600}, {"Day", 2950, 800, 0, date}},
                         {{"Notes", 125, 2100}}};
    EXPECT_EQ(r.rows(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), detail);
    const Rows footer = r.rows(GRE_GROUP_PAGE, GRE_SLOT_FOOTER);
    ASSERT_FALSE(footer.empty());
    // The two footer fields split the 6100 in halves of 3050, the caption in the left one and the
    // number in the right.
    EXPECT_EQ(footer.back(), (std::vector<Placed>{{"'Page '", 0, 3050, 2}, {"PageNumber()", 3050, 3050, 0, "#0"}}));
    // No break input count: no groups.
    EXPECT_EQ(r.block(1, GRE_SLOT_HEADER), 0u);
}

TEST(DefaultLayout, MakesABreakGroupPerBreakInputWithItsCaptionIndentedByLevel) {
    LayoutReport r;
    const uint32_t customer = r.add("Customer");
    const uint32_t day = r.add("Day", GRE_TYPE_DATE);
    r.add("Amount", GRE_TYPE_NUMBER);
    // The first two inputs in the order added become the break inputs of groups 1 and 2. Amount,
    // the third, stays an ordinary detail field.
    r.send(WM_GRE_SET_BREAK_INPUT_COUNT, 2);
    ASSERT_EQ(r.send(WM_GRE_REPORT_DEFAULT_LAYOUT), 1);

    EXPECT_EQ(r.groupInfo(r.ctx()->blocks[1][GRE_GROUP_COLUMN]).breakInput, customer);
    EXPECT_EQ(r.groupInfo(r.ctx()->blocks[2][GRE_GROUP_COLUMN]).breakInput, day);
    // The row after the last break group has to stay empty: a count of 2 makes two groups,
    // whatever the number of inputs.
    EXPECT_EQ(r.ctx()->blocks[3][GRE_GROUP_COLUMN], 0u);
    const Rows level1 = r.rows(1, GRE_SLOT_HEADER);
    ASSERT_EQ(level1.size(), 2u);
    ASSERT_EQ(level1[0].size(), 2u);
    EXPECT_EQ(level1[0][0], (Placed{"'Customer: '", 0, A}));
    EXPECT_EQ(level1[0][1], (Placed{"Customer", A, A}));
    const Rows level2 = r.rows(2, GRE_SLOT_HEADER);
    ASSERT_EQ(level2.size(), 2u);
    // Each level moves the caption 125 to the right: 0 for level 1, 125 for level 2. The field
    // after it is placed automatically.
    EXPECT_EQ(level2[0][0], (Placed{"'Day: '", 125, A}));
    EXPECT_EQ(level2[0][1], (Placed{"Day", A, A, 0, r.datePicture()}));
    EXPECT_EQ(r.rows(1, GRE_SLOT_FOOTER).size(), 1u);
    EXPECT_EQ(r.rows(2, GRE_SLOT_FOOTER).size(), 1u);

    // Made again with the blocks cleared first: the groups exist, so none are added.
    ASSERT_EQ(r.send(WM_GRE_REPORT_DEFAULT_LAYOUT, 1), 1);
    EXPECT_TRUE(r.rows(1, GRE_SLOT_HEADER).empty());
    EXPECT_EQ(r.rows(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL).size(), 1u);
}

TEST(DefaultLayout, WidthsComeFromTheLetterWidthAndThePageGrowsAtMostTo30000) {
    {
        LayoutReport r(0);  // no letter width: strings still get 500, a number its caption's width
        r.add("Name");
        r.add("Count", GRE_TYPE_NUMBER);
        ASSERT_EQ(r.send(WM_GRE_REPORT_DEFAULT_LAYOUT), 1);
        const Rows detail = r.rows(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        ASSERT_EQ(detail.size(), 2u);
        EXPECT_EQ(detail[1][0].width, 500u);
        // Only a lower bound, because the caption's width is measured in the default font and can
        // differ between screens.
        EXPECT_GE(static_cast<int32_t>(detail[1][1].width), GreDefaultFontTextWidth(r.ctx(), "Count"));
        EXPECT_EQ(r.pageInfo().pageWidth, 8500);  // narrow enough
    }
    LayoutReport r;
    // Twenty strings of 2100 and nineteen gaps of 125 need 44375 before the margins, well past the
    // limit, so the page stops at 30000.
    for (int i = 0; i < 20; ++i) r.add(("Text" + std::to_string(i)).c_str());
    ASSERT_EQ(r.send(WM_GRE_REPORT_DEFAULT_LAYOUT), 1);
    EXPECT_EQ(r.pageInfo().pageWidth, 30000);
    EXPECT_EQ(GreDefaultFieldWidth(r.ctx(), GRE_TYPE_DATE), 800);
    EXPECT_EQ(GreDefaultFieldWidth(r.ctx(), GRE_TYPE_OBJECT), 500);
}

TEST(DefaultLayout, WithoutAReportNothingIsMade) {
    EngineWindow engine;
    EXPECT_EQ(engine.send(WM_GRE_REPORT_DEFAULT_LAYOUT), 0);
    // A zeroed but valid record, so the 0 that comes back is owed to the absent report and not to
    // a null pointer.
    std::vector<uint8_t> record(sizeof(GreLayoutRecord), 0);
    EXPECT_EQ(engine.send(WM_GRE_REPORT_BUILD_LAYOUT, 0, record.data()), 0);
}

// The wizard's record with its items.
struct Wizard {
    // Owns the record and the items that follow it in one block, sized from the offset of items
    // because their number is known only at run time. It starts zeroed, so whatever a test leaves
    // unset is 0 or empty.
    std::vector<uint8_t> bytes;
    explicit Wizard(const char* title, uint32_t options, uint32_t items)
        : bytes(offsetof(GreLayoutRecord, items) + items * sizeof(GreLayoutItem), 0) {
        // Copied without a length check: the title has to fit the record's array, its ending zero
        // included.
        std::strcpy(record()->title, title);
        record()->options = options;
        record()->itemCount = items;
        record()->indent = 250;
    }
    GreLayoutRecord* record() { return reinterpret_cast<GreLayoutRecord*>(bytes.data()); }
    // The index has to be below the item count given to the constructor; nothing checks it. The
    // reference points into bytes, which must not be resized while it is in use.
    GreLayoutItem& item(uint32_t i) { return record()->items[i]; }
};

TEST(BuildLayout, TitlesAndCaptionsWithApostrophesShowTheirTextExactly) {
    LayoutReport r;
    const uint32_t customer = r.add("Customer");
    const uint32_t amount = r.add("Amount", GRE_TYPE_NUMBER);
    Wizard w("Bob's report", GRE_LAYOUT_DATE | GRE_LAYOUT_PAGE_NUMBER, 3);
    w.item(0) = GreLayoutItem{};
    w.item(0).input = customer;
    w.item(0).left = 0;
    w.item(0).width = 2000;
    std::strcpy(w.item(0).caption, "Cust's #");
    w.item(0).suppressRepeating = 1;
    w.item(1).input = amount;
    w.item(1).left = 2500;
    w.item(1).width = 1000;
    std::strcpy(w.item(1).caption, "'Amount'");
    std::strcpy(w.item(1).picture, "#,##0.00");
    w.item(1).detailAdjust = 2;
    w.item(2).input = 0xDEAD;  // no input of the report: a caption but no field
    w.item(2).left = 4000;
    w.item(2).width = 500;
    ASSERT_EQ(r.send(WM_GRE_REPORT_BUILD_LAYOUT, 0, w.record()), 1);

    const uint32_t header = r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
    uint32_t line = r.blockInfo(header).firstLine;
    const uint32_t title = r.lineInfo(line).firstField;
    EXPECT_EQ(valueOf(r, r.fieldInfo(title).formula), "Bob's report");
    // The lines are title, date, captions, so two steps from the first. Without GRE_LAYOUT_DATE in
    // the options this would have to change.
    line = r.lineInfo(r.lineInfo(line).next).next;  // past the date line
    const uint32_t caption = r.lineInfo(line).firstField;
    EXPECT_EQ(valueOf(r, r.fieldInfo(caption).formula), "Cust's #");
    EXPECT_EQ(valueOf(r, r.fieldInfo(r.fieldInfo(caption).next).formula), "'Amount'");

    const Rows detail = r.rows(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    ASSERT_EQ(detail.size(), 2u);
    // Two fields from three items, as the third names no input. Row 0 is the starting empty line,
    // kept because the record does not ask for deletion.
    EXPECT_EQ(detail[1], (std::vector<Placed>{{"Customer", 0, 2000}, {"Amount", 2500, 1000, 2, "#,##0.00"}}));
    const uint32_t detailLine = r.lineInfo(r.blockInfo(r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)).firstLine).next;
    EXPECT_EQ(r.fieldInfo(r.lineInfo(detailLine).firstField).suppressRepeating, 1u);
    const Rows footer = r.rows(GRE_GROUP_PAGE, GRE_SLOT_FOOTER);
    ASSERT_FALSE(footer.empty());
    EXPECT_EQ(footer.back().size(), 2u);
}

TEST(BuildLayout, ClearsTheLayoutWithoutAskingUnlessAskedAndCancelChangesNothing) {
    LayoutReport r;
    const uint32_t customer = r.add("Customer");
    const uint32_t detailBlock = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    // Puts a field on a second line, after the empty one, so there is something to lose and a
    // cancelled build can be told from a finished one.
    r.field(r.line(detailBlock, r.blockInfo(detailBlock).firstLine), r.formula("Customer"));
    Wizard w("", GRE_LAYOUT_DELETE | GRE_LAYOUT_ASK, 1);
    w.item(0).input = customer;
    w.item(0).width = 1500;

    // Neither answer of the message is -1, so a call that never ran cannot pass for a cancelled
    // (0) or a finished (1) build.
    LRESULT result = -1;
    std::vector<Box> boxes = WatchBoxes([&] { result = r.send(WM_GRE_REPORT_BUILD_LAYOUT, 0, w.record()); }, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "All existing fields, pictures, boxes, lines and columns will be deleted.");
    EXPECT_EQ(boxes[0].caption, "Report");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(r.rows(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), (Rows{{}, {{"Customer", A, A}}}));

    w.record()->options = GRE_LAYOUT_DELETE;
    boxes = WatchBoxes([&] { result = r.send(WM_GRE_REPORT_BUILD_LAYOUT, 0, w.record()); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(result, 1);
    // One row where there were two: the deletion took the empty first line along with the old
    // field, and the new field has the record's place.
    EXPECT_EQ(r.rows(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), (Rows{{{"Customer", 0, 1500}}}));
}

// The question comes whenever the deletion would take anything, whatever its kind;
// Cancel keeps it, and a report with nothing in its blocks is not asked about.
TEST(BuildLayout, AnythingThatWouldBeDeletedIsAskedAboutFirst) {
    ChartStandIn chart;
    const struct {
        const char* what;
        bool detailLine, graph, headerLine;
    } cases[] = {
        {"an empty line", true, false, false},
        {"a graph", false, true, false},
        {"a header line", false, false, true},
        {"nothing", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutReport r;  // its detail block starts with one empty line
        const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        const uint32_t header = r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
        // The new layout brings a detail line of its own, so it has to go in the other cases;
        // otherwise that line alone would bring up the question.
        if (!c.detailLine) r.send(WM_GRE_OBJECT_DELETE, 0, r.blockInfo(detail).firstLine);
        if (c.graph) r.graph(detail);
        if (c.headerLine) r.line(header);
        // Counts lines in both blocks and adds one if the detail has a graph, so a loss of any
        // kind the cases set up changes the sum.
        const auto contents = [&] {
            return r.blockInfo(detail).lineCount + r.blockInfo(header).lineCount +
                   (r.send(WM_GRE_BLOCK_FIRST_GRAPH, 0, detail) ? 1u : 0u);
        };
        const uint32_t before = contents();
        Wizard w("", GRE_LAYOUT_DELETE | GRE_LAYOUT_ASK, 0);
        LRESULT result = -1;
        const auto boxes = WatchBoxes([&] { result = r.send(WM_GRE_REPORT_BUILD_LAYOUT, 0, w.record()); }, IDCANCEL);
        const bool asked = c.detailLine || c.graph || c.headerLine;
        EXPECT_EQ(boxes.size(), asked ? 1u : 0u);
        EXPECT_EQ(result, asked ? 0 : 1);
        // Without a question the build goes ahead and may change the blocks, so the contents are
        // compared only after a Cancel.
        if (asked) {
            EXPECT_EQ(contents(), before);
        }
    }
}

TEST(BuildLayout, APictureItemMakesALinkedPictureAndTheDetailGrowsToHoldIt) {
    LayoutReport r;
    const uint32_t photo = r.add("Photo", GRE_TYPE_OBJECT);
    Wizard w("", 0, 1);
    w.item(0).input = photo;
    w.item(0).left = 100;
    w.item(0).width = 1500;
    w.item(0).pictureTop = 0;
    w.item(0).pictureHeight = 2000;
    ASSERT_EQ(r.send(WM_GRE_REPORT_BUILD_LAYOUT, 0, w.record()), 1);
    const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    // The block starts with a single line, so a picture 2000 high fits only if lines are added
    // below it.
    EXPECT_GE(r.blockInfo(detail).height, 2000);
    EXPECT_EQ(r.ctx()->pictureCount, 1u);
}

// "Snap every position and size" puts captions, detail fields and pictures alike on the
// grid (a quarter inch here); without it the items keep their places.
TEST(BuildLayout, SnappingPutsCaptionsDetailFieldsAndPicturesOnTheGrid) {
    for (const bool snap : {true, false}) {
        SCOPED_TRACE(snap);
        LayoutReport r;
        r.ctx()->gridOn = 1;
        // Four steps to the inch, so 250 each. Values go to the nearest step: 130 becomes 250,
        // 1010 becomes 1000, and a top of 60 becomes 0.
        r.ctx()->gridStep = 4;
        const uint32_t customer = r.add("Customer");
        const uint32_t photo = r.add("Photo", GRE_TYPE_OBJECT);
        Wizard w("", snap ? GRE_LAYOUT_SNAP : 0, 2);
        w.item(0).input = customer;
        w.item(0).left = 130;
        w.item(0).width = 1010;
        w.item(1).input = photo;
        w.item(1).left = 1380;
        w.item(1).width = 740;
        w.item(1).pictureTop = 60;
        w.item(1).pictureHeight = 1940;
        ASSERT_EQ(r.send(WM_GRE_REPORT_BUILD_LAYOUT, 0, w.record()), 1);

        const Rows header = r.rows(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
        ASSERT_FALSE(header.empty());
        // With an empty title and no date option the captions are on the header's first line.
        const Placed caption = header.front().front();
        EXPECT_EQ(std::make_pair(caption.left, caption.width), snap ? std::make_pair(250u, 1000u) : std::make_pair(130u, 1010u));
        const Rows detail = r.rows(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        // The size is tested before the row is indexed, so a missing line fails the test instead
        // of reading past the end. One field is expected, since the photo becomes a picture.
        ASSERT_EQ(detail.size() >= 2 ? detail[1].size() : 0u, 1u);
        EXPECT_EQ(std::make_pair(detail[1][0].left, detail[1][0].width),
                  snap ? std::make_pair(250u, 1000u) : std::make_pair(130u, 1010u));
        const uint32_t picture = r.send(WM_GRE_BLOCK_FIRST_PICTURE, 0, r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
        const GreItemInfo placed = r.itemInfo(WM_GRE_PICTURE_GET_INFO, picture);
        const std::vector<int32_t> box = {placed.left, placed.top, placed.width, placed.height};
        // The width is snapped by itself, not through the right edge: 740 becomes 750, while the
        // edge at 2120 would go to 2000 and leave only 500 from 1500.
        EXPECT_EQ(box, snap ? (std::vector<int32_t>{1500, 0, 750, 2000}) : (std::vector<int32_t>{1380, 60, 740, 1940}));
    }
}

// A line that cannot be made while the detail grows ends the growing: here every model
// edit is refused from the moment the picture exists.
TEST(BuildLayout, ARefusedLineEndsTheGrowingOfTheDetail) {
    LayoutReport r;
    const uint32_t photo = r.add("Photo", GRE_TYPE_OBJECT);
    Wizard w("", 0, 1);
    w.item(0).input = photo;
    w.item(0).width = 1500;
    w.item(0).pictureHeight = 5000;
    // Opening a run makes the engine refuse edits, and the note of the picture's creation is the
    // moment to do it: the picture is in place, the lines to hold it are not yet made.
    r.log.react = [&](const Seen& s) {
        if (s.kind == GRE_KIND_PICTURE && s.action == GRE_NOTE_CREATED) r.ctx()->runOpen = 1;
    };
    // The build still answers 1. If it kept trying until the detail reached 5000, the call would
    // never return.
    EXPECT_EQ(r.send(WM_GRE_REPORT_BUILD_LAYOUT, 0, w.record()), 1);
    // The hook refers to r and the run was opened only by setting its flag, so both are put back
    // before the report is read and destroyed.
    r.log.react = nullptr;
    r.ctx()->runOpen = 0;
    EXPECT_LT(r.blockInfo(r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)).height, 5000);
}

}  // namespace
