// Break groups and blocks through the engine messages: dense break levels that move
// with insertions, deletions and level changes, fixed groups, block creation and its
// refusals, keep settings, captions, the break headers' second flag and the
// maintenance of boxes, pictures and graphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace {

// Every test gets a fresh report with three inputs. The members are initialised in the order they
// are declared, so the report must stand before the inputs that are made in it, and the inputs are
// made as Region, City, Street. GroupsPerInputBreakOnTheFirstInputsInTurn depends on that order.
struct BandTest : ::testing::Test {
    Report r;
    uint32_t region = r.input("Region");
    uint32_t city = r.input("City");
    uint32_t street = r.input("Street");

    // The break input name of each level in use, from level 1.
    std::vector<std::string> levels() {
        // Asks for each level by number up to the count the page info gives, so a gap in the
        // levels shows up as a failed check on the group's own level. The header and footer of
        // each level are checked on the way, so a caller needs break groups that have both blocks.
        // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        std::vector<std::string> out;
        const uint32_t count = r.pageInfo().groupCount;
        for (uint16_t level = 1; level <= count; ++level) {
            const auto group = static_cast<uint32_t>(r.send(WM_GRE_GET_GROUP, 0, level));
            const GreGroupInfo info = r.groupInfo(group);
            EXPECT_EQ(info.level, level);
            // The blocks of the row went along with the group.
            for (uint16_t slot : {GRE_SLOT_HEADER, GRE_SLOT_FOOTER}) {
                const GreBlockInfo block = r.blockInfo(r.block(level, slot));
                EXPECT_EQ(block.row, level);
                EXPECT_EQ(block.group, group);
            }
            // A group without a break input yields an empty name, so the list still has one entry
            // per level.
            out.push_back(info.breakInput ? r.inputInfo(info.breakInput).name : "");
        }
        return out;
    }
    // The third value is the keep setting, 0 here. Callers store the result in a variable because
    // the messages take the record's address and may write the level back into it.
    GreGroupCreateRecord breakRecord(uint16_t level, uint32_t input) { return {level, input, 0}; }
};

TEST_F(BandTest, BreakLevelsStayDense) {
    // The record is filled again before each creation, as the engine may have changed its level
    // the time before.
    GreGroupCreateRecord record = breakRecord(1, region);
    ASSERT_NE(r.send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &record), 0);
    record = breakRecord(2, city);
    ASSERT_NE(r.send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &record), 0);
    EXPECT_EQ(levels(), (std::vector<std::string>{"Region", "City"}));

    // A wish beyond the levels in use gets the next level, written back.
    r.take();
    // Two levels are in use, so the wish for 5 becomes 3, and the record's type reads 3 after the
    // call.
    record = breakRecord(5, street);
    const auto third = static_cast<uint32_t>(r.send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &record));
    ASSERT_NE(third, 0u);
    EXPECT_EQ(record.type, 3);
    const auto notices = r.take();
    ASSERT_EQ(notices.size(), 3u);  // the group, then its header and footer
    EXPECT_EQ(notices[0], r.seen(third, GRE_NOTE_CREATED, GRE_KIND_GROUP, 3));

    // A new level 1 moves the others up; deleting it moves them down again.
    record = breakRecord(1, street);
    // Street now breaks twice, at level 1 and at level 4: two groups may share an input. The
    // handle in third stays good while its group moves from level 3 to 4 and back.
    const auto first = static_cast<uint32_t>(r.send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &record));
    EXPECT_EQ(levels(), (std::vector<std::string>{"Street", "Region", "City", "Street"}));
    r.take();
    // Deletion answers 0 on success, unlike the creation messages, where 0 is the refusal.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(first)), 0);
    // The blocks go quietly; the group's notice names its level.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(first, GRE_NOTE_DELETED, GRE_KIND_GROUP, 1)}));
    EXPECT_EQ(levels(), (std::vector<std::string>{"Region", "City", "Street"}));

    // Moving a group takes its blocks along.
    EXPECT_EQ(r.send(WM_GRE_GROUP_SET_LEVEL, 1, static_cast<LPARAM>(third)), 1);
    EXPECT_EQ(levels(), (std::vector<std::string>{"Street", "Region", "City"}));
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(third, GRE_NOTE_CHANGED, GRE_KIND_GROUP, 1)}));
    // With three levels in use, 0 lies below the range, 1 is the level the group already has and 9
    // lies above the range. All three answer 0.
    for (WPARAM refused : {0, 1, 9}) EXPECT_EQ(r.send(WM_GRE_GROUP_SET_LEVEL, refused, static_cast<LPARAM>(third)), 0);

    // Eight levels at most.
    for (int i = 0; i < 5; ++i) {
        record = breakRecord(8, 0);
        EXPECT_NE(r.send(WM_GRE_GROUP_CREATE, 0, &record), 0);
    }
    EXPECT_EQ(r.pageInfo().groupCount, 8u);
    record = breakRecord(8, 0);
    EXPECT_EQ(r.send(WM_GRE_GROUP_CREATE, 0, &record), 0);
}

TEST_F(BandTest, DeletingAGroupLeavesTheQuietFlagAsItWas) {
    const uint32_t group = r.group(1, region);
    r.take();
    // Deleting a group silences its blocks' notices. The flag must come back as 1, the value
    // found, and not as 0, and the group's own notice stays silent too.
    r.ctx()->quiet = 1;  // a caller that silenced the notices itself
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(group)), 0);
    EXPECT_EQ(r.ctx()->quiet, 1);
    EXPECT_TRUE(r.take().empty());
    r.ctx()->quiet = 0;
}

TEST_F(BandTest, FixedGroupsTakeTheirOwnRowsOnce) {
    // The order of the cases matters, as all of them run on one report: the first three fill their
    // rows, and the later detail and page cases are refused because those rows are taken.
    const struct {
        uint16_t type;
        bool made;
    } cases[] = {{GRE_GROUP_DETAIL, true}, {GRE_GROUP_REPORT, true}, {GRE_GROUP_PAGE, true},
                 {GRE_GROUP_DETAIL, false}, {GRE_GROUP_PAGE, false}, {11, false}, {0xFFFF, false}};
    for (const auto& c : cases) {
        GreGroupCreateRecord record = {c.type, 0, 0};
        const auto group = static_cast<uint32_t>(r.send(WM_GRE_GROUP_CREATE, 0, &record));
        EXPECT_EQ(group != 0, c.made) << c.type;
        if (group) {
            EXPECT_EQ(r.send(WM_GRE_GET_GROUP, 0, c.type), static_cast<LRESULT>(group));
        }
    }
    // The fixed groups do not count as break levels, so the count stays 0 with three of them in
    // place.
    EXPECT_EQ(r.pageInfo().groupCount, 0u);
    // Bad records: a keep above 2, a break input that is no input.
    GreGroupCreateRecord keep = {1, 0, 3};
    // Row 0 supplies the handle of a live object of the wrong kind. A handle of 0 would not do,
    // since it means no break input and is accepted.
    GreGroupCreateRecord input = {1, static_cast<uint32_t>(r.send(WM_GRE_GET_GROUP, 0, 0)), 0};
    EXPECT_EQ(r.send(WM_GRE_GROUP_CREATE, 0, &keep), 0);
    EXPECT_EQ(r.send(WM_GRE_GROUP_CREATE, 0, &input), 0);
}

TEST_F(BandTest, BlocksAreMadeOncePerSlotOfAGroupInTheTable) {
    const uint32_t detail = r.group(GRE_GROUP_DETAIL);
    const uint32_t level = r.group(1, region);
    const uint32_t block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const GreBlockInfo info = r.blockInfo(block);
    EXPECT_EQ(info.kind, GRE_KIND_BLOCK);
    EXPECT_EQ(info.slot, GRE_SLOT_DETAIL);
    EXPECT_EQ(info.group, detail);
    EXPECT_EQ(info.width, 6000);
    EXPECT_EQ(info.lineCount, 0u);

    // Made and deleted at once to get a handle that no longer names a group. It was the highest
    // level, so the group at level 1 does not move.
    const uint32_t gone = r.group(2);
    r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(gone));
    const struct {
        const char* name;
        GreBlockCreateRecord record;
        bool made;
    } cases[] = {
        {"a detail-row header", {detail, GRE_SLOT_HEADER, 0}, true},
        {"a taken slot", {detail, GRE_SLOT_DETAIL, 0}, false},
        {"slot 3", {level, 3, 0}, false},
        {"keep 3", {level, GRE_SLOT_DETAIL, 3}, false},
        {"a block for a group", {block, GRE_SLOT_HEADER, 0}, false},
        {"a deleted group", {gone, GRE_SLOT_HEADER, 0}, false},
    };
    for (const auto& c : cases) {
        // Emptying the notices before each case makes the size below count this creation alone:
        // one for a block made, none for a refusal.
        r.take();
        const auto made = static_cast<uint32_t>(r.send(WM_GRE_BLOCK_CREATE, 0, &c.record));
        EXPECT_EQ(made != 0, c.made) << c.name;
        EXPECT_EQ(r.take().size(), c.made ? 1u : 0u) << c.name;
    }
    // The same group took a header in the table above, so the refusal of this footer comes from
    // the open run.
    r.ctx()->runOpen = 1;
    const GreBlockCreateRecord footer = {detail, GRE_SLOT_FOOTER, 0};
    EXPECT_EQ(r.send(WM_GRE_BLOCK_CREATE, 0, &footer), 0);
}

TEST_F(BandTest, CaptionsNameTheGroupAndItsBreakInput) {
    // The new layout must come first: it supplies the detail, report and page blocks whose
    // captions the table reads. The group at level 2 has no break input, so its caption ends after
    // the colon and blank.
    r.send(WM_GRE_REPORT_NEW_LAYOUT);
    r.group(1, region);
    r.group(2);
    const struct {
        uint16_t row, slot;
        const char* caption;
    } cases[] = {
        {GRE_GROUP_DETAIL, GRE_SLOT_DETAIL, "Detail Block"}, {GRE_GROUP_REPORT, GRE_SLOT_HEADER, "Report Header"},
        {GRE_GROUP_PAGE, GRE_SLOT_FOOTER, "Page Footer"},     {1, GRE_SLOT_HEADER, "Header: Region"},
        {1, GRE_SLOT_FOOTER, "Footer: Region"},               {2, GRE_SLOT_HEADER, "Header: "},
    };
    for (const auto& c : cases) EXPECT_EQ(r.caption(r.block(c.row, c.slot)), c.caption);
    char buffer[GRE_BLOCK_CAPTION_SIZE] = {};
    // A group's handle is no block, so the caption message answers 0.
    EXPECT_EQ(r.sendBlock(WM_GRE_BLOCK_GET_CAPTION, r.send(WM_GRE_GET_GROUP, 0, 1), reinterpret_cast<uintptr_t>(buffer)),
              0);
}

TEST_F(BandTest, KeepSettingsOfGroupsAndBlocks) {
    const uint32_t detail = r.group(GRE_GROUP_DETAIL);
    const uint32_t level = r.group(1, region);
    const uint32_t header = r.block(1, GRE_SLOT_HEADER);
    // Clearing the modified flag and the notices first lets the checks below show that the refused
    // setting on the detail group left no trace.
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    // The detail, report and page groups keep nothing together.
    EXPECT_EQ(r.send(WM_GRE_SET_KEEP, 1, static_cast<LPARAM>(detail)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(detail)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
    EXPECT_TRUE(r.take().empty());
    // A break group and a block take 0 to 2.
    EXPECT_EQ(r.send(WM_GRE_SET_KEEP, 2, static_cast<LPARAM>(level)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(level)), 2);
    EXPECT_EQ(r.send(WM_GRE_SET_KEEP, 1, static_cast<LPARAM>(header)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(header)), 1);
    EXPECT_EQ(r.send(WM_GRE_SET_KEEP, 3, static_cast<LPARAM>(header)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(header)), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(level, GRE_NOTE_CHANGED, GRE_KIND_GROUP),
                                           r.seen(header, GRE_NOTE_CHANGED, GRE_KIND_BLOCK)}));
}

TEST_F(BandTest, TheBreakHeadersSecondFlagIsCounted) {
    r.group(1, region);
    r.group(2, city);
    const uint32_t header = r.block(2, GRE_SLOT_HEADER);
    const uint32_t footer = r.block(2, GRE_SLOT_FOOTER);
    // The answer is 1 only when the flag changes; setting it again or setting it on a footer
    // answers 0 and must not raise the count. With the level 1 header flagged as well, the count
    // is 2.
    EXPECT_EQ(r.send(WM_GRE_BLOCK_SET_HEADER_FLAG, 1, static_cast<LPARAM>(header)), 1);
    EXPECT_EQ(r.send(WM_GRE_BLOCK_SET_HEADER_FLAG, 1, static_cast<LPARAM>(header)), 0);  // already set
    EXPECT_EQ(r.send(WM_GRE_BLOCK_SET_HEADER_FLAG, 1, static_cast<LPARAM>(footer)), 0);  // headers only
    EXPECT_EQ(r.send(WM_GRE_BLOCK_GET_HEADER_FLAG, 0, static_cast<LPARAM>(header)), 1);
    EXPECT_EQ(r.send(WM_GRE_BLOCK_GET_HEADER_FLAG, 0, static_cast<LPARAM>(footer)), 0);
    EXPECT_EQ(r.send(WM_GRE_BLOCK_SET_HEADER_FLAG, 1, static_cast<LPARAM>(r.block(1, GRE_SLOT_HEADER))), 1);
    EXPECT_EQ(r.ctx()->headerFlagCount, 2u);
    // A flagged header that goes with its group leaves the count.
    r.send(WM_GRE_OBJECT_DELETE, 0, r.send(WM_GRE_GET_GROUP, 0, 2));
    EXPECT_EQ(r.ctx()->headerFlagCount, 1u);
    EXPECT_EQ(r.send(WM_GRE_BLOCK_SET_HEADER_FLAG, 0, static_cast<LPARAM>(r.block(1, GRE_SLOT_HEADER))), 1);
    EXPECT_EQ(r.ctx()->headerFlagCount, 0u);
}

TEST_F(BandTest, BreakInputsOfGroups) {
    const uint32_t level = r.group(1);
    r.take();
    EXPECT_EQ(r.sendBlock(WM_GRE_GROUP_SET_BREAK_INPUT, level, city), 1);
    EXPECT_EQ(r.groupInfo(level).breakInput, city);
    // The search goes from an input to the group that breaks on it, and answers 0 when no group
    // does.
    EXPECT_EQ(r.send(WM_GRE_GROUP_FIND_BY_INPUT, 0, static_cast<LPARAM>(city)), static_cast<LRESULT>(level));
    EXPECT_EQ(r.send(WM_GRE_GROUP_FIND_BY_INPUT, 0, static_cast<LPARAM>(region)), 0);
    // The notice names the input's position.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(level, GRE_NOTE_CHANGED, GRE_KIND_GROUP, r.inputInfo(city).position)}));
    EXPECT_EQ(r.sendBlock(WM_GRE_GROUP_SET_BREAK_INPUT, level, level), 0);  // not an input
    EXPECT_EQ(r.sendBlock(WM_GRE_GROUP_SET_BREAK_INPUT, city, region), 0);  // not a group
    // An input of 0 is valid and takes the break input away, whereas the handle of a group is
    // refused.
    EXPECT_EQ(r.sendBlock(WM_GRE_GROUP_SET_BREAK_INPUT, level, 0), 1);
    EXPECT_EQ(r.groupInfo(level).breakInput, 0u);
}

TEST_F(BandTest, GroupsPerInputBreakOnTheFirstInputsInTurn) {
    // The inputs are taken from the newest on: the fixture made Street last, so a count of 2 gives
    // Street and then City. A count of 4 exceeds the three inputs, and the message answers 0.
    EXPECT_EQ(r.send(WM_GRE_SET_BREAK_INPUT_COUNT, 2), 1);
    EXPECT_EQ(r.send(WM_GRE_GROUP_CREATE_PER_INPUT), 1);
    EXPECT_EQ(levels(), (std::vector<std::string>{"Street", "City"}));
    // More break inputs than inputs: stops where an input is missing.
    EXPECT_EQ(r.send(WM_GRE_SET_BREAK_INPUT_COUNT, 4), 1);
    EXPECT_EQ(r.send(WM_GRE_GROUP_CREATE_PER_INPUT), 0);
}

TEST_F(BandTest, MinimumHeightsOfBlocks) {
    r.group(GRE_GROUP_DETAIL);
    const uint32_t block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    r.take();
    // The answer is the height before the call: 0 first, then 500. Setting the same 500 again
    // sends no notice, and the negative height is refused with 0 and leaves 500 in place, so a
    // single notice remains at the end.
    EXPECT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, 500, static_cast<LPARAM>(block)), 0);  // the previous height
    EXPECT_EQ(r.send(WM_GRE_GET_MINIMUM_HEIGHT, 0, static_cast<LPARAM>(block)), 500);
    EXPECT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, 500, static_cast<LPARAM>(block)), 500);
    EXPECT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, static_cast<WPARAM>(-5), static_cast<LPARAM>(block)), 0);
    EXPECT_EQ(r.send(WM_GRE_GET_MINIMUM_HEIGHT, 0, static_cast<LPARAM>(block)), 500);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(block, GRE_NOTE_CHANGED, GRE_KIND_BLOCK)}));
}

TEST_F(BandTest, FirstItemsAndTheFitOfABlock) {
    r.group(GRE_GROUP_DETAIL);
    const uint32_t block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    ModelBuilder m(r.ctx());
    const uint32_t picture = m.picture(block);
    const uint32_t graph = m.graph(block);
    EXPECT_EQ(r.send(WM_GRE_BLOCK_FIRST_PICTURE, 0, static_cast<LPARAM>(block)), static_cast<LRESULT>(picture));
    EXPECT_EQ(r.send(WM_GRE_BLOCK_FIRST_GRAPH, 0, static_cast<LPARAM>(block)), static_cast<LRESULT>(graph));
    EXPECT_EQ(r.send(WM_GRE_BLOCK_FIRST_GRAPH, 0, static_cast<LPARAM>(picture)), 0);
    // With a first parameter of 1 the message needs a block's handle, and both 0 and a picture's
    // handle fail. With 0 it needs none and answers 1.
    EXPECT_EQ(r.send(WM_GRE_BLOCK_FIT_BOXES, 1, 0), 0);  // one block asked for, none given
    EXPECT_EQ(r.send(WM_GRE_BLOCK_FIT_BOXES, 1, static_cast<LPARAM>(picture)), 0);
    EXPECT_EQ(r.send(WM_GRE_BLOCK_FIT_BOXES, 0, 0), 1);
    // Here a first parameter of 0 does not make the handle irrelevant: a picture's handle is still
    // refused.
    EXPECT_EQ(r.send(WM_GRE_BLOCK_FIT_GRAPHS, 0, static_cast<LPARAM>(picture)), 0);
}

}  // namespace
