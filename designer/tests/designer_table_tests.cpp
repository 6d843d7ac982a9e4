// The designer's tables on its own code: host events of the engine's block-output
// notices, tool cycling, stacking ranks.
#include <gtest/gtest.h>

#include "plxinst.h"

namespace {

// Level-bound notices are tried at 0 and 9 too, just outside the valid levels 1 to 8, and must
// give 0 there. Headers and footers need a table because their codes run on as if they were
// decimal: header level 4 is 0x910, where adding 3 to 0x907 would give 0x90a. The other four
// ranges are plain hex runs, such as 0x92a to 0x931.
TEST(DesignerTables, BlockOutputNoticesBecomeHostEvents) {
    const UINT header0[8] = {0x907, 0x908, 0x909, 0x910, 0x911, 0x912, 0x913, 0x914};
    const UINT footer0[8] = {0x915, 0x916, 0x917, 0x918, 0x919, 0x920, 0x921, 0x922};
    for (uint32_t level = 0; level <= 9; ++level) {
        const bool ok = level >= 1 && level <= 8;
        EXPECT_EQ(HostEventOf(20, level), ok ? header0[level - 1] : 0u) << level;
        EXPECT_EQ(HostEventOf(21, level), ok ? footer0[level - 1] : 0u) << level;
        EXPECT_EQ(HostEventOf(32, level), ok ? 0x92a + level - 1 : 0u) << level;
        EXPECT_EQ(HostEventOf(33, level), ok ? 0x932 + level - 1 : 0u) << level;
        EXPECT_EQ(HostEventOf(39, level), ok ? 0x93f + level - 1 : 0u) << level;
        EXPECT_EQ(HostEventOf(40, level), ok ? 0x947 + level - 1 : 0u) << level;
    }
    // These actions carry no level, so 0 is passed and must not matter; 23 and 42 have no event
    // and give 0.
    const struct {
        uint32_t action;
        UINT code;
    } fixed[] = {{16, 0x902}, {17, 0x903}, {18, 0x904}, {19, 0x905}, {22, 0x906}, {28, 0x925}, {31, 0x928},
                 {34, 0x929}, {35, 0x93a}, {38, 0x93d}, {41, 0x93e}, {23, 0},     {42, 0}};
    for (const auto& f : fixed) EXPECT_EQ(HostEventOf(f.action, 0), f.code) << f.action;
}

TEST(DesignerTables, ToolCycling) {
    // Flags 0 walk one ring: 4, 1, 3, 5, 6, 2, 7, 8 and back to 4. Flag 4 steps backwards (4 to
    // 8), flag 8 returns to 4, and the unknown tools 0 and 9 come back unchanged.
    const struct {
        int from;
        LPARAM flags;
        int to;
    } cases[] = {{4, 0, 1}, {1, 0, 3}, {3, 0, 5}, {5, 0, 6}, {6, 0, 2}, {2, 0, 7}, {7, 0, 8}, {8, 0, 4},
                 {4, 4, 8}, {1, 4, 4}, {3, 8, 4}, {8, 8, 4}, {0, 0, 0}, {9, 4, 9}};
    for (const auto& c : cases) EXPECT_EQ(NextTool(c.from, c.flags), c.to) << c.from << " " << c.flags;
}

TEST(DesignerTables, InsertLineRanksFollowTheStack) {
    for (int levels = 0; levels <= 8; ++levels) {
        std::vector<int> ranks;
        // With two levels, rows 3 to 8 drop out; the places left must still rank 0, 1, 2 and so on
        // without a gap.
        for (const DsnStackPlace& p : kStackOrder)
            if (p.row == 0 || p.row >= 9 || p.row <= levels) ranks.push_back(BlockRank(p.row, p.slot, levels));
        for (size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(ranks[i], static_cast<int>(i)) << levels;
    }
}

TEST(DesignerTables, CollapsedCaptionCountsLines) {
    char text[32];
    const struct {
        uint32_t lines;
        const char* text;
    } cases[] = {{0, "0 Lines "}, {1, "1 Line "}, {3, "3 Lines "}};
    for (const auto& c : cases) {
        CaptionLineCount(c.lines, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace
