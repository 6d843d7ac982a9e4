// Lines through the engine messages: creation and its refusals, the place of a line
// in its block, the notices of creation and deletion, the flags, break setting,
// borders, minimum height and colours, and the layout of a line's fields measured
// with the fonts of the report's device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gregdi.h"
#include "item_fixture.h"

namespace {

// Each test builds its lines in a fresh SampleReport, sends the engine's messages and checks the
// answers, the info read back and the notices. Notices gather until r.take() hands them over and
// empties the list, so a test calls it once before the step it measures; otherwise the notices of
// its own setup would be compared too.
struct LineTest : ::testing::Test {
    SampleReport r;
    uint32_t layoutHeight() { return static_cast<uint32_t>(r.pageInfo().defaultLineHeight); }
    // The borders come by value so that a test can pass a braced list. The address of that copy
    // travels with the message and is good only until this call returns.
    LRESULT setBorders(uint32_t object, GreBorders borders) {
        return r.sendBlock(WM_GRE_SET_BORDERS, object, reinterpret_cast<uintptr_t>(&borders));
    }
    // Packs the row into the high 16 bits and the slot into the low 16, the form in which a
    // block's changed notice carries its place: row 1 gives 0x10000 | slot. The cast comes before
    // the shift so that a row of 0x8000 or more doesn't shift into the sign of an int.
    uint32_t blockDetail(uint16_t row, uint16_t slot) { return (static_cast<uint32_t>(row) << 16) | slot; }
};

TEST_F(LineTest, LinesTakeTheirPlaceInTheirBlock) {
    const uint32_t first = r.line(r.detail);
    // Made before second but ends up behind it: second is also placed right after first and pushes
    // this one down. Creation order and block order therefore differ, which a test of plain
    // appending would not show.
    const uint32_t third = r.line(r.detail, first);
    const uint32_t second = r.line(r.detail, first);  // right after the first
    const uint32_t zeroth = r.line(r.detail);          // at the head
    ASSERT_TRUE(first && second && third && zeroth);
    const uint32_t order[] = {zeroth, first, second, third};
    // Sum of the heights of the lines passed so far. Each line must begin exactly where the one
    // above it ended, and after the loop the sum must equal the block's height.
    int32_t top = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        GreLineInfo info;
        // A filler pattern instead of zeros, so that a member the engine fails to write stands
        // out; the check that unused is 0 would mean nothing on a zeroed struct.
        std::memset(&info, 0x5A, sizeof info);
        ASSERT_EQ(r.sendBlock(WM_GRE_LINE_GET_INFO, order[i], reinterpret_cast<uintptr_t>(&info)), 1);
        EXPECT_EQ(info.unused, 0u);
        // The index counts from 1 while the loop counts from 0. At the ends of the chain previous
        // and next are 0.
        EXPECT_EQ(info.index, i + 1);
        EXPECT_EQ(info.block, r.detail);
        EXPECT_EQ(info.previous, i ? order[i - 1] : 0u);
        EXPECT_EQ(info.next, i < 3 ? order[i + 1] : 0u);
        EXPECT_EQ(info.top, top);
        // An empty line is one default line high.
        EXPECT_EQ(info.height, r.pageInfo().defaultLineHeight);
        // The answer is a distance in screen pixels and not the index: 0 for the head line, three
        // line heights for the fourth. One height is converted to pixels first and then
        // multiplied, so the rounding happens per line.
        EXPECT_EQ(r.send(WM_GRE_LINE_GET_INDEX, 0, static_cast<LPARAM>(order[i])),
                  static_cast<LRESULT>(i) * GreGetScreenPixels(info.height, 1));
        top += info.height;
    }
    EXPECT_EQ(r.blockInfo(r.detail).lineCount, 4u);
    EXPECT_EQ(r.blockInfo(r.detail).height, top);
    EXPECT_EQ(r.blockInfo(r.detail).firstLine, zeroth);
}

TEST_F(LineTest, CreationRefusesWhatIsNotThere) {
    const uint32_t other = r.line(r.header1);
    const uint32_t line = r.line(r.detail);
    // Takes the handle of footer2 while the block still exists. The record is used after the
    // deletion, so that row offers a handle that was good once, unlike the row with no block at
    // all.
    GreLineCreateRecord deleted = {};
    deleted.block = r.footer2;
    ASSERT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(r.footer2)), 0);
    // Drops the notices of the two lines and of the deletion, so that the empty list expected at
    // the end speaks for the refused creations alone.
    r.take();
    const struct {
        const char* what;
        // The members in order: the block, the line to follow (0 for the head of the block), the
        // break setting, and the two blank-line flags.
        GreLineCreateRecord record;
    } refused[] = {
        {"no block", {0, 0, 0, 0, 0}},
        {"a line as the block", {line, 0, 0, 0, 0}},
        {"a deleted block", deleted},
        {"after a line of another block", {r.detail, other, 0, 0, 0}},
        {"after a field's handle", {r.detail, r.name, 0, 0, 0}},
        {"a break setting past 2", {r.detail, 0, 3, 0, 0}},
    };
    for (const auto& c : refused) EXPECT_EQ(r.send(WM_GRE_LINE_CREATE, 0, &c.record), 0) << c.what;
    EXPECT_EQ(r.blockInfo(r.detail).lineCount, 1u);
    EXPECT_TRUE(r.take().empty());
}

TEST_F(LineTest, CreationAndDeletionTellTheBlockAndTheFieldsBelow) {
    const uint32_t top = r.line(r.header1);
    const uint32_t bottom = r.line(r.header1, top);
    // The field sits on the lower line because a line that merely moves sends no notice of its
    // own; the move is seen through the field's notice.
    const uint32_t field = r.field(bottom, 0);
    r.take();
    const uint32_t middle = r.line(r.header1, top);
    const uint32_t header = blockDetail(1, GRE_SLOT_HEADER);
    // The comparison includes the order: creation tells the line, the block, then the field below,
    // while deletion tells the block last. The last number of a line's notice is the block's line
    // count after the step: 3 here, 2 once middle is gone, 1 once bottom is gone.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.note(middle, GRE_NOTE_CREATED, GRE_KIND_LINE, r.header1, 3),
                                           r.note(r.header1, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0, header),
                                           r.note(field, GRE_NOTE_CHANGED, GRE_KIND_FIELD, r.header1, bottom,
                                                  GRE_DETAIL_MOVED)}));
    EXPECT_EQ(r.lineInfo(bottom).top, 2 * r.lineInfo(top).height);

    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(middle)), 0);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.note(middle, GRE_NOTE_DELETED, GRE_KIND_LINE, r.header1, 2),
                                           r.note(field, GRE_NOTE_CHANGED, GRE_KIND_FIELD, r.header1, bottom,
                                                  GRE_DETAIL_MOVED),
                                           r.note(r.header1, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0, header)}));
    EXPECT_EQ(r.lineInfo(bottom).top, r.lineInfo(top).height);
    EXPECT_EQ(r.lineInfo(bottom).index, 2u);

    // A line goes with its fields, each told.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(bottom)), 0);
    const auto deleted = r.taken(GRE_NOTE_DELETED);
    EXPECT_EQ(deleted, (std::vector<Seen>{r.note(field, GRE_NOTE_DELETED, GRE_KIND_FIELD, r.header1, bottom),
                                          r.note(bottom, GRE_NOTE_DELETED, GRE_KIND_LINE, r.header1, 1)}));
    // The field went with its line, so its handle is stale. Deleting a stale handle answers the
    // handle itself, where a deletion that worked answers 0.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(field)), static_cast<LRESULT>(field));
    EXPECT_EQ(r.blockInfo(r.header1).height, r.lineInfo(top).height);
}

TEST_F(LineTest, FlagsAndBreakSettings) {
    GreLineCreateRecord record = {r.detail, 0, GRE_BREAK_COLUMN, 1, 1};
    const auto line = static_cast<uint32_t>(r.send(WM_GRE_LINE_CREATE, 0, &record));
    GreLineInfo info = r.lineInfo(line);
    EXPECT_EQ(info.breakSetting, GRE_BREAK_COLUMN);
    EXPECT_EQ(info.blankSuppress, 1u);
    EXPECT_EQ(info.blankToBottom, 1u);

    // Answers the previous state, 1, though the flag is now cleared. The other blank flag must
    // survive, since both were set by the same creation record.
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_BLANK_SUPPRESS, 0, static_cast<LPARAM>(line)), 1);
    EXPECT_EQ(r.lineInfo(line).blankSuppress, 0u);
    EXPECT_EQ(r.lineInfo(line).blankToBottom, 1u);
    // The colour option answers its previous state.
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_ALTERNATE, 1, static_cast<LPARAM>(line)), 0);
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_ALTERNATE, 1, static_cast<LPARAM>(line)), 1);
    EXPECT_EQ(r.send(WM_GRE_LINE_GET_ALTERNATE, 0, static_cast<LPARAM>(line)), 1);
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_EJECT, 3, static_cast<LPARAM>(line)), 0);
    // Clearing the break answers the new setting, 0, the same number as the refusal of 3 just
    // before. The answer can't tell the two apart, so the setting is read back as well.
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_EJECT, 0, static_cast<LPARAM>(line)), 0);
    EXPECT_EQ(r.lineInfo(line).breakSetting, GRE_BREAK_NONE);

    // A page break before a line ends the keeps of its block and of the groups it is in.
    const auto group1 = static_cast<uint32_t>(r.send(WM_GRE_GET_GROUP, 0, 1));
    const auto group2 = static_cast<uint32_t>(r.send(WM_GRE_GET_GROUP, 0, 2));
    for (uint32_t object : {group1, group2, r.detail}) r.send(WM_GRE_SET_KEEP, 1, static_cast<LPARAM>(object));
    r.send(WM_GRE_SET_KEEP, 2, static_cast<LPARAM>(r.header2));
    // The line is in header2, so the keeps of header2 and of groups 1 and 2 end. The detail block
    // is not around that line and keeps its 1, which the four checks below tell apart.
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_EJECT, GRE_BREAK_PAGE, static_cast<LPARAM>(r.line(r.header2))), GRE_BREAK_PAGE);
    EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(r.header2)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(group1)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(group2)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(r.detail)), 1);
    // Set again because the break in header2 cleared it. The break in the detail line must now
    // clear it a second time, together with the detail block's own keep.
    r.send(WM_GRE_SET_KEEP, 1, static_cast<LPARAM>(group2));
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_EJECT, GRE_BREAK_PAGE, static_cast<LPARAM>(line)), GRE_BREAK_PAGE);
    for (uint32_t object : {group1, group2, r.detail})
        EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(object)), 0);
    // ... and a keep set later clears the break again.
    r.send(WM_GRE_SET_KEEP, 1, static_cast<LPARAM>(r.detail));
    EXPECT_EQ(r.lineInfo(line).breakSetting, GRE_BREAK_NONE);
}

TEST_F(LineTest, PageHeadersAndFootersNeverLeaveLinesOutOrBreak) {
    ASSERT_NE(r.group(GRE_GROUP_PAGE), 0u);
    const uint32_t pageHeader = r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
    // Asks for a page break and both blank flags at once. In a page header the line is still made,
    // with the three settings dropped to 0, whereas a break setting past 2 refuses the whole
    // creation.
    GreLineCreateRecord record = {pageHeader, 0, GRE_BREAK_PAGE, 1, 1};
    const auto line = static_cast<uint32_t>(r.send(WM_GRE_LINE_CREATE, 0, &record));
    ASSERT_NE(line, 0u);
    const GreLineInfo info = r.lineInfo(line);
    EXPECT_EQ(info.breakSetting, 0);
    EXPECT_EQ(info.blankSuppress | info.blankToBottom, 0u);
    // A break there would break every page again.
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_EJECT, GRE_BREAK_PAGE, static_cast<LPARAM>(line)), 0);
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_BLANK_SUPPRESS, 1, static_cast<LPARAM>(line)), 0);
    EXPECT_EQ(r.lineInfo(line).breakSetting | r.lineInfo(line).blankSuppress, 0u);
}

TEST_F(LineTest, SettersTellAndMarkOnlyWhatChanged) {
    const uint32_t line = r.line(r.footer1);
    const uint32_t below = r.line(r.footer1, line);
    const uint32_t field = r.field(below, 0);
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();

    // Colours: the previous colour, 0 when nothing changes.
    GreObjectBlock ob = {};
    ob.object = line;
    ob.value = 0xFF0000;
    EXPECT_EQ(static_cast<uint32_t>(r.send(WM_GRE_SET_COLOR1, 0, &ob)), GRE_TRANSPARENT);
    EXPECT_EQ(r.send(WM_GRE_SET_COLOR1, 0, &ob), 0);
    // The 0 here is the previous colour, black, and does not mean that nothing changed. The
    // read-back and the notice for the second colour prove that it was set.
    EXPECT_EQ(r.send(WM_GRE_SET_COLOR2, 0, &ob), 0);  // black before
    EXPECT_EQ(r.send(WM_GRE_SET_TEXT_COLOR, 0, &ob), 0);  // lines have no text colour
    EXPECT_EQ(r.send(WM_GRE_GET_COLOR1, 0, static_cast<LPARAM>(line)), 0xFF0000);
    EXPECT_EQ(r.send(WM_GRE_GET_COLOR2, 0, static_cast<LPARAM>(line)), 0xFF0000);
    // Four sets give two notices, ending in 1 for the first colour and 2 for the second. Repeating
    // a colour and setting a text colour on a line tell nothing.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.note(line, GRE_NOTE_ITEM_EVENT, GRE_KIND_LINE, r.footer1, 2, 1),
                                           r.note(line, GRE_NOTE_ITEM_EVENT, GRE_KIND_LINE, r.footer1, 2, 2)}));
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);

    // Borders: codes 0 to 2; the bottom's second byte is the inside rule.
    r.send(WM_GRE_SET_MODIFIED, 0);
    // One value per way to go wrong: a first border of 3, a bottom border of 3, an inside rule of
    // 3 (0x300 is 3 in the second byte), and a bit above the two bytes in use (0x10000).
    for (GreBorders bad : {GreBorders{3, 0, 0, 0}, GreBorders{0, 0, 0, 3}, GreBorders{0, 0, 0, 0x300},
                           GreBorders{0, 0, 0, 0x10000}})
        EXPECT_EQ(setBorders(line, bad), 0);
    EXPECT_TRUE(r.take().empty());
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
    const int32_t height = r.lineInfo(line).height;
    EXPECT_EQ(setBorders(line, {1, 1, 1, 2}), 1);
    // The line grows by its top border, code 1 and thin, and its bottom border, code 2 and triple.
    // The two side borders add nothing to the height.
    EXPECT_EQ(r.lineInfo(line).height, height + GreThinBorderWidth() + GreTripleBorderWidth());
    EXPECT_EQ(r.lineInfo(below).top, r.lineInfo(line).height);
    const uint32_t footer = blockDetail(1, GRE_SLOT_FOOTER);
    EXPECT_EQ(r.take(),
              (std::vector<Seen>{r.note(line, GRE_NOTE_CHANGED, GRE_KIND_LINE, r.footer1, 2),
                                 r.note(r.footer1, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0, footer),
                                 r.note(field, GRE_NOTE_CHANGED, GRE_KIND_FIELD, r.footer1, below, GRE_DETAIL_PLACE)}));
    // Setting the same borders again still answers 1, as a success, where an unchanged colour
    // answers 0. The empty notice list is what shows that nothing changed.
    EXPECT_EQ(setBorders(line, {1, 1, 1, 2}), 1);
    EXPECT_TRUE(r.take().empty());
    GreBorders read = {};
    EXPECT_EQ(r.sendBlock(WM_GRE_GET_BORDERS, line, reinterpret_cast<uintptr_t>(&read)), 1);
    EXPECT_EQ(read.bottom, 2u);

    // Minimum height: answers the previous one; only a larger one moves the line.
    EXPECT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, 10, static_cast<LPARAM>(line)), 0);
    EXPECT_EQ(r.lineInfo(line).height, height + GreThinBorderWidth() + GreTripleBorderWidth());
    EXPECT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, 2000, static_cast<LPARAM>(line)), 10);
    EXPECT_EQ(r.lineInfo(line).height, 2000);
    EXPECT_EQ(r.send(WM_GRE_GET_MINIMUM_HEIGHT, 0, static_cast<LPARAM>(line)), 2000);
    // A negative height is refused with 0 and the 2000 set before stays, as the block's height of
    // 2000 plus the lower line confirms.
    EXPECT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, static_cast<WPARAM>(-5), static_cast<LPARAM>(line)), 0);
    EXPECT_EQ(r.blockInfo(r.footer1).height, 2000 + r.lineInfo(below).height);

    // Condition formulas: kept, not told; an unknown formula is refused.
    r.take();
    const uint32_t condition = r.formula("Amount > 0");
    EXPECT_EQ(r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, line, condition), 1);
    EXPECT_EQ(r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, line, 0x7FFF0000), 0);
    // The refused handle must not have wiped the condition set before it, so the first formula is
    // still read back.
    EXPECT_EQ(static_cast<uint32_t>(r.send(WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(line))), condition);
    EXPECT_TRUE(r.take().empty());
}

// One line with three fields: Name in the report's font at a fixed left, flowing into
// a larger Amount of a fixed width, and an empty field after it.
struct LayoutTest : LineTest {
    // Members are set up in the order written, and each uses the ones above: the fields need the
    // line, and amount and empty name the field they follow. Reordering them would pass handles
    // that are not set yet.
    uint32_t line = r.line(r.detail);
    uint32_t name = r.field(line, r.formula("Name"), 250);
    // After the formula come the left, the width and the field to follow. An automatic left makes
    // Amount start where Name ends, and its width stays 1000 whatever the text needs.
    uint32_t amount = r.field(line, r.formula("Amount"), GRE_AUTOMATIC, 1000, name);
    uint32_t empty = r.field(line, 0, GRE_AUTOMATIC, GRE_AUTOMATIC, amount);
    LOGFONTA large = Font("Arial", 1400, FW_BOLD);
    // Fields are laid out with their fonts on the report's device.
    Metrics small = MetricsOf(r.fieldInfo(name).font, r.ctx()->printerIC);
    Metrics big = MetricsOf(large, r.ctx()->printerIC);
    // Runs after the members are set up, so Amount is made in the report's font and then changed.
    // Name and the empty field keep the smaller font.
    LayoutTest() { setFont(amount, large); }
    void setFont(uint32_t field, LOGFONTA font) {
        EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FONT, field, reinterpret_cast<uintptr_t>(&font)), 1);
    }
};

TEST_F(LayoutTest, FieldsFlowAndTheLargestFontSetsTheBaseline) {
    // The expected heights below hold only if the large font exceeds the small one both above and
    // below the baseline, so a device without that stops the test here.
    ASSERT_GT(big.ascent, small.ascent);
    ASSERT_GT(big.descent, small.descent);
    // Name's width is its text with the blank before the field that follows it.
    const GreFieldInfo n = r.fieldInfo(name), a = r.fieldInfo(amount), e = r.fieldInfo(empty);
    EXPECT_STREQ(n.font.lfFaceName, "Times New Roman");
    EXPECT_EQ(n.laidLeft, 250);
    EXPECT_EQ(n.laidRight, 250 + small.width("Name "));
    EXPECT_EQ(a.laidLeft, n.laidRight);
    EXPECT_EQ(a.laidRight, a.laidLeft + 1000);
    EXPECT_EQ(e.laidLeft, a.laidRight);
    // With no formula there is no text to measure, and an automatic width comes out as 500.
    EXPECT_EQ(e.laidRight, e.laidLeft + 500);
    EXPECT_EQ(std::vector<uint32_t>({n.position, a.position, e.position}), std::vector<uint32_t>({1, 2, 3}));
    // The other value of an automatic left places a field the same way.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_LEFT, GRE_AUTOMATIC_2, static_cast<LPARAM>(empty)), 1);
    EXPECT_EQ(r.fieldInfo(empty).laidLeft, a.laidRight);

    const GreLineInfo info = r.lineInfo(line);
    // The largest font alone sets the height, and the smaller text is put on the same baseline.
    // With a big leading of 40, a big ascent of 900 and a small ascent of 150, the baseline would
    // be at 940 and Name would start at 790.
    EXPECT_EQ(info.height, big.leading + big.ascent + big.descent);
    EXPECT_EQ(info.baseline, big.leading + big.ascent);
    EXPECT_EQ(a.top, big.leading);
    EXPECT_EQ(n.top, info.baseline - small.ascent);
    EXPECT_EQ(n.laidHeight, small.ascent + small.descent + small.leading);
    EXPECT_EQ(r.blockInfo(r.detail).height, info.height);
}

TEST_F(LayoutTest, BordersAndTheMinimumHeightMoveTheBaseline) {
    const int32_t thin = GreThinBorderWidth(), thick = GreTripleBorderWidth();
    const GreLineInfo plain = r.lineInfo(line);
    // The line's own borders add to its height and move its fields down.
    ASSERT_EQ(setBorders(line, {0, 1, 0, 2}), 1);
    GreLineInfo info = r.lineInfo(line);
    EXPECT_EQ(info.height, plain.height + thin + thick);
    // The line's baseline doesn't count its own top border, though the fields' tops do: Amount
    // moves down by thin while the baseline value stays.
    EXPECT_EQ(info.baseline, plain.baseline);
    EXPECT_EQ(r.fieldInfo(amount).top, big.leading + thin);

    // A deep bottom border of the small field reaches below the large one's descent.
    ASSERT_GT(small.descent + thick, big.descent);
    ASSERT_EQ(setBorders(name, {0, 0, 0, 2}), 1);
    info = r.lineInfo(line);
    // Leading and ascent come from Amount, descent and the first thick from Name with its new
    // border, and the final thin and thick from the line's own borders.
    EXPECT_EQ(info.height, big.leading + big.ascent + small.descent + thick + thin + thick);
    EXPECT_EQ(r.fieldInfo(name).laidHeight, small.ascent + small.descent + small.leading + thick);

    // A minimum height above the computed one takes the baseline down with it.
    const int32_t minimum = info.height + 300;
    r.send(WM_GRE_SET_MINIMUM_HEIGHT, static_cast<WPARAM>(minimum), static_cast<LPARAM>(line));
    const GreLineInfo tall = r.lineInfo(line);
    EXPECT_EQ(tall.height, minimum);
    EXPECT_EQ(tall.baseline, info.baseline + 300);
    EXPECT_EQ(r.fieldInfo(amount).top, big.leading + thin + 300);
}

TEST_F(LayoutTest, FieldsLeavingTheLineShrinkIt) {
    ASSERT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(amount)), 0);
    EXPECT_EQ(r.lineInfo(line).height, small.leading + small.ascent + small.descent);
    // The empty field flows after Name now.
    EXPECT_EQ(r.fieldInfo(empty).laidLeft, r.fieldInfo(name).laidRight);
    // With Name gone nothing is left for the empty field to follow, so it inherits Name's fixed
    // left of 250 instead of keeping an automatic one.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(name)), 0);
    // The field that flowed after the deleted one takes its place.
    EXPECT_EQ(r.fieldInfo(empty).left, 250u);
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(empty)), 0);
    EXPECT_EQ(r.lineInfo(line).height, r.pageInfo().defaultLineHeight);
    EXPECT_EQ(r.lineInfo(line).fieldCount, 0u);
}

}  // namespace

namespace {

TEST_F(LineTest, DuringARunTheLayoutStaysAndItsLooksMayChange) {
    const uint32_t line = r.line(r.detail);
    const uint32_t field = r.field(line, r.formula("Name"));
    GreItemCreateRecord item = {};
    item.block = r.detail;
    // Setting this flag is enough to make the engine treat a run as open; no run is started.
    // Creations, the adjustment and the formula change must then answer 0 and tell nothing.
    r.ctx()->runOpen = 1;
    r.take();
    GreLineCreateRecord record = {r.detail, 0, 0, 0, 0};
    GreFieldCreateRecord fieldRecord = {};
    fieldRecord.line = line;
    EXPECT_EQ(r.send(WM_GRE_LINE_CREATE, 0, &record), 0);
    EXPECT_EQ(r.send(WM_GRE_FIELD_CREATE, 0, &fieldRecord), 0);
    EXPECT_EQ(r.send(WM_GRE_PICTURE_CREATE, 0, &item), 0);
    r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(field));  // refused, though it answers 0
    // The deletion's answer is the same whether it worked or was refused, so the field count is
    // what proves that the field is still there.
    EXPECT_EQ(r.lineInfo(line).fieldCount, 1u);
    EXPECT_EQ(r.send(WM_GRE_FIELD_SET_ADJUST, 2, static_cast<LPARAM>(field)), 0);
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FORMULA, field, 0), 0);
    EXPECT_TRUE(r.take().empty());
    // Borders, colours and breaks are no layout edits.
    EXPECT_EQ(setBorders(field, {1, 1, 1, 1}), 1);
    EXPECT_EQ(r.sendBlock(WM_GRE_SET_COLOR1, line, 0xFFFF00), static_cast<LRESULT>(GRE_TRANSPARENT));
    EXPECT_EQ(r.send(WM_GRE_LINE_SET_EJECT, 1, static_cast<LPARAM>(line)), 1);
    r.ctx()->runOpen = 0;
}

}  // namespace
