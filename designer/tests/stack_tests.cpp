// Blocks stacked on the canvas in display order: each caption sits right below the one
// before it and its block window (when that block is shown, expanded and has lines),
// plus the gap when block gaps are on; captions are at least 240 pixels wide.
#include <gtest/gtest.h>

#include "designer_fixture.h"
#include "plxinst.h"

using namespace dsntest;

namespace {

struct Placed {
    int row, slot;
    RECT caption;
    bool blockShown;  // the block window takes room
    RECT block;
};

// The shown captions of the canvas, top to bottom in the stacking order.
std::vector<Placed> Stack(HWND design) {
    HWND canvas = GetDlgItem(design, CANVAS_ID);
    std::vector<Placed> out;
    for (const DsnStackPlace& p : kStackOrder) {
        HWND caption = GetDlgItem(canvas, p.slot * 11 + p.row + CAPTION_ID_OFFSET);
        if (!caption || !IsWindowVisible(caption)) continue;
        HWND block = GetDlgItem(canvas, p.slot * 11 + p.row);
        Placed placed = {p.row, p.slot, {}, false, {}};
        GetWindowRect(caption, &placed.caption);
        if (block) GetWindowRect(block, &placed.block);
        // A collapsed block keeps a window of no height.
        placed.blockShown = block && IsWindowVisible(block) && placed.block.bottom > placed.block.top;
        out.push_back(placed);
    }
    return out;
}

// The gap found between every two captions; -1 when they are not evenly stacked.
int GapOf(const std::vector<Placed>& stack) {
    int gap = -2;
    for (size_t i = 0; i + 1 < stack.size(); ++i) {
        const Placed& p = stack[i];
        const int below = p.blockShown ? p.block.bottom : p.caption.bottom;
        if (p.blockShown && p.block.top != p.caption.bottom) return -1;
        const int g = stack[i + 1].caption.top - below;
        if (gap != -2 && g != gap) return -1;
        gap = g;
    }
    return gap;
}

void ToggleGaps(HWND dialog, LPARAM) {
    constexpr int kBlockGaps = 1301;
    CheckDlgButton(dialog, kBlockGaps, IsDlgButtonChecked(dialog, kBlockGaps) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    Press(dialog, IDOK);
}

TEST(Stacking, CaptionsFollowBlocksCollapsedAndGaps) {
    ASSERT_NE(Library(), nullptr);
    HostFrame frame;
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
    HWND design = CreateDesign(frame.hwnd(), &record);
    ASSERT_NE(design, nullptr);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    Pump();
    int32_t settings[4] = {};
    SendMessageA(design, WM_DSN_GETSETTINGS, 0, reinterpret_cast<LPARAM>(settings));
    const bool gapsAtStart = settings[3] != 0;

    const std::vector<Placed> start = Stack(design);
    ASSERT_GE(start.size(), 3u);
    const int startGap = GapOf(start);
    ASSERT_GE(startGap, 0) << "evenly stacked";
    for (const Placed& p : start) {
        EXPECT_GE(p.caption.right - p.caption.left, 240) << p.row << "," << p.slot;
        if (p.blockShown) {
            EXPECT_GE(p.caption.right - p.caption.left, p.block.right - p.block.left - 3);
        }
    }

    // The detail collapsed: its block window goes, the blocks below move up by its height.
    HWND engine = EngineOf(design);
    const uint32_t detail = BlockOf(engine, 0, GRE_SLOT_DETAIL);
    size_t at = 0;
    while (at < start.size() && !(start[at].row == 0 && start[at].slot == GRE_SLOT_DETAIL)) ++at;
    ASSERT_LT(at + 1, start.size());
    ASSERT_TRUE(start[at].blockShown);
    const int height = start[at].block.bottom - start[at].block.top;
    SendMessageA(design, WM_DSN_COLLAPSEBLOCK, 1, detail);
    Pump();
    const std::vector<Placed> collapsed = Stack(design);
    ASSERT_EQ(collapsed.size(), start.size());
    EXPECT_FALSE(collapsed[at].blockShown);
    EXPECT_EQ(GapOf(collapsed), startGap);
    EXPECT_EQ(collapsed[at + 1].caption.top, start[at + 1].caption.top - height);
    EXPECT_EQ(collapsed[0].caption.top, start[0].caption.top) << "blocks above stay";
    SendMessageA(design, WM_DSN_COLLAPSEBLOCK, 0, detail);
    Pump();

    // Block gaps switched in the preferences: every two blocks move apart by the same gap.
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREFERENCES, 0, {{ToggleGaps, 0}});
    const std::vector<Placed> toggled = Stack(design);
    const int toggledGap = GapOf(toggled);
    ASSERT_GE(toggledGap, 0);
    if (gapsAtStart) {
        EXPECT_GT(startGap, 0);
        EXPECT_EQ(toggledGap, 0);
    } else {
        EXPECT_EQ(startGap, 0);
        EXPECT_GT(toggledGap, 0);
    }
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREFERENCES, 0, {{ToggleGaps, 0}});
    EXPECT_EQ(GapOf(Stack(design)), startGap);
    DestroyWindow(design);
}

}  // namespace
