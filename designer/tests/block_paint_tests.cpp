// What the canvas shows of a report, read from the screen: a line's band with its
// colours, borders and side strips; a caption's frame fitted to its title; the page
// outline around blocks placed inside the margins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer_fixture.h"
#include "screen_picture.h"

using namespace dsntest;

namespace {

GreBlockInfo BlockInfo(HWND engine, uint32_t block) {
    GreBlockInfo info = {};
    GreObjectBlock ob = {};
    ob.object = block;
    ob.pointer = &info;
    SendMessageA(engine, WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    return info;
}

class CanvasPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        design = SampleInDesign(frame.hwnd(), 760, 560);
        ASSERT_NE(design, nullptr);
        engine = EngineOf(design);
        canvas = GetDlgItem(design, 1003);
    }
    void TearDown() override {
        if (IsWindow(design)) DestroyWindow(design);
    }
    HWND Block(int row, int slot) const { return GetDlgItem(canvas, slot * 11 + row); }
    int Px(int thousandths) const { return MulDiv(thousandths, GetDeviceCaps(GetDC(nullptr), LOGPIXELSX), 1000); }
    HostFrame frame;
    HWND design = nullptr, engine = nullptr, canvas = nullptr;
};

// A new empty line at the detail's head with a yellow fill and blue borders: a double
// one on top, none on the left and below.
TEST_F(CanvasPicture, LineBandsShowTheirColoursBordersAndStrips) {
    const uint32_t block = BlockOf(engine, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    ASSERT_NE(block, 0u);
    GreLineCreateRecord create = {};
    create.block = block;
    const auto line = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&create)));
    ASSERT_NE(line, 0u);
    const COLORREF yellow = RGB(255, 255, 0), blue = RGB(0, 0, 255);
    GreObjectBlock ob = {};
    ob.object = line;
    ob.value = yellow;
    SendMessageA(engine, WM_GRE_SET_COLOR1, 0, reinterpret_cast<LPARAM>(&ob));
    ob.value = blue;
    SendMessageA(engine, WM_GRE_SET_COLOR2, 0, reinterpret_cast<LPARAM>(&ob));
    GreBorders borders = {0, 2, 1, 0};
    ob.value = 0;
    ob.pointer = &borders;
    SendMessageA(engine, WM_GRE_SET_BORDERS, 0, reinterpret_cast<LPARAM>(&ob));
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
    Pump();
    ASSERT_EQ(BlockInfo(engine, block).firstLine, line);
    HWND detail = Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const Shot p = Repainted(detail);
    ASSERT_GT(p.height, 10);
    // The band: its frame at x 3, its inside from 4; the first line starts at the top.
    GreLineInfo info = {};
    ob = {};
    ob.object = line;
    ob.pointer = &info;
    SendMessageA(engine, WM_GRE_LINE_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    const int bottom = Px(info.height) + 1, mid = bottom / 2;
    // No left border: a strip of the window's colour inside the frame, then the fill.
    EXPECT_EQ(p.at(3, mid), RGB(0, 0, 0));
    for (int x : {4, 5, 6}) EXPECT_EQ(p.at(x, mid), GetSysColor(COLOR_WINDOW)) << x;
    EXPECT_EQ(p.at(7, mid), yellow);
    EXPECT_EQ(p.at(40, mid), yellow);
    // The double top border: two lines 2 pixels apart inside the frame; none below.
    EXPECT_EQ(p.at(40, 0), RGB(0, 0, 0));
    EXPECT_EQ(p.at(40, 1), blue);
    EXPECT_EQ(p.at(40, 2), yellow);
    EXPECT_EQ(p.at(40, 3), blue);
    EXPECT_EQ(p.at(40, bottom - 2), yellow);
}

// With the host's option set, an expanded block's caption frame fits its title.
TEST_F(CanvasPicture, CaptionFramesFitTheirTitlesOnTheHostsOption) {
    const auto frameRight = [&]() {
        HWND caption = CaptionOf(design, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        const Shot p = Repainted(caption);
        // The frame's right edge: the last column black from top to bottom.
        int edge = -1;
        for (int x = 1; x < p.width; ++x) {
            bool black = true;
            for (int y = 0; y < p.height && black; ++y) black = p.at(x, y) == RGB(0, 0, 0);
            if (black) edge = x;
        }
        return edge;
    };
    EXPECT_EQ(frameRight(), 229);
    SendMessageA(design, WM_DSN_SETOPTION, 1, 0);
    SendMessageA(design, WM_DSN_ENGINENOTIFY, 0, 0);
    Pump();
    const int fitted = frameRight();
    EXPECT_LT(fitted, 229);
    EXPECT_GT(fitted, GetSystemMetrics(SM_CXHSCROLL) + 10);
    SendMessageA(design, WM_DSN_SETOPTION, 0, 0);
}

// "Show Page Outline" in the preferences: the blocks move inside the margins and the
// page's outline is drawn around them.
void ToggleOutline(HWND dialog, LPARAM) {
    CheckDlgButton(dialog, 1303, IsDlgButtonChecked(dialog, 1303) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    Press(dialog, IDOK);
}
TEST_F(CanvasPicture, PageOutlineShowsThePageAroundTheBlocks) {
    int32_t settings[4] = {};
    SendMessageA(design, WM_DSN_GETSETTINGS, 0, reinterpret_cast<LPARAM>(settings));
    const bool wasOn = settings[1] != 0;
    if (wasOn) SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREFERENCES, 0, {{ToggleOutline, 0}});
    HWND caption = CaptionOf(design, GRE_GROUP_REPORT, GRE_SLOT_HEADER);
    ASSERT_NE(caption, nullptr);
    RECT before;
    GetWindowRect(caption, &before);
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREFERENCES, 0, {{ToggleOutline, 0}});
    GrePageInfo page = {};
    GreObjectBlock ob = {};
    ob.object = static_cast<uint32_t>(SendMessageA(design, WM_DSN_GETREPORT, 0, 0));
    ob.pointer = &page;
    SendMessageA(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    caption = CaptionOf(design, GRE_GROUP_REPORT, GRE_SLOT_HEADER);
    RECT after;
    GetWindowRect(caption, &after);
    EXPECT_NEAR(after.left - before.left, Px(page.left), 1);
    EXPECT_NEAR(after.top - before.top, Px(page.top), 1);
    // The outline's top edge runs at 250 thousandths from the canvas's top, from 250 in.
    const Shot p = Repainted(canvas);
    const int y0 = Px(250), x0 = Px(250);
    for (int x : {x0 + 2, x0 + Px(page.left) / 2, x0 + 300})
        EXPECT_EQ(p.at(x, y0), RGB(0, 0, 0)) << x;
    EXPECT_EQ(p.at(x0, y0 + Px(page.top) / 2), RGB(0, 0, 0));
    EXPECT_EQ(p.at(x0 + 2, y0 + Px(page.top) / 2), GetSysColor(COLOR_WINDOW));
    // Back as the profile had it.
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREFERENCES, 0, {{ToggleOutline, 0}});
    if (wasOn) SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREFERENCES, 0, {{ToggleOutline, 0}});
}

}  // namespace
