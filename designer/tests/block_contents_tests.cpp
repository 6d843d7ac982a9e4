// What the selection commands do with a block's boxes, pictures and graphs: a Ctrl
// press on the block's caption with the real mouse selects all of them with the lines
// and fields; Align to Grid moves graphs as it moves boxes; a selected graph gives
// Insert Line its block; Clear fits the items into a block that lost a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report_items.h"

using dsntest::SampleDesign;

namespace {

class BlockContents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(dsntest::Library(), nullptr);
        detail = d.Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        ASSERT_NE(detail, 0u);
    }
    int32_t LeftOf(uint32_t object) const {
        GreObjectBlock ob = {};
        ob.object = object;
        if (dsntest::KindOf(d.engine, object) == GRE_KIND_GRAPH) {
            GreGraphInfoOut info = {};
            ob.pointer = &info;
            SendMessageA(d.engine, WM_GRE_GRAPH_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
            return info.left;
        }
        GreItemInfo info = {};
        ob.pointer = &info;
        SendMessageA(d.engine, WM_GRE_BOX_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
        return info.left;
    }
    SampleDesign d;
    uint32_t detail = 0;
};

TEST_F(BlockContents, CtrlPressOnTheCaptionSelectsEveryItem) {
    const std::vector<uint32_t> items = {d.NewItem(WM_GRE_BOX_CREATE, detail, 100, 0),
                                         d.NewItem(WM_GRE_BOX_CREATE, detail, 900, 0),
                                         d.NewItem(WM_GRE_PICTURE_CREATE, detail, 1700, 0), d.NewGraph(detail, 2500, 0)};
    for (uint32_t item : items) ASSERT_NE(item, 0u);
    // An item of another block stays out.
    const uint32_t elsewhere = d.NewItem(WM_GRE_BOX_CREATE, d.Block(GRE_GROUP_REPORT, GRE_SLOT_HEADER), 100, 0);
    // Every block down to its caption, so that the detail block's caption is on the screen.
    SendMessageA(d.design, WM_DSN_COMMAND, DSNCMD_COLLAPSEALL, 0);
    dsntest::Pump();
    HWND caption = dsntest::CaptionOf(d.design, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    RECT rc;
    GetClientRect(caption, &rc);
    ASSERT_TRUE(dsntest::RealClick(caption, 120, rc.bottom / 2, MK_CONTROL));

    for (uint32_t item : items) EXPECT_TRUE(d.Selected(item)) << item;
    const std::vector<uint32_t> lines = d.LinesOf(detail);
    ASSERT_FALSE(lines.empty());
    for (uint32_t line : lines) EXPECT_TRUE(d.Selected(line)) << line;
    for (uint32_t field : dsntest::ObjectsOf(d.engine, GRE_KIND_FIELD)) {
        if (std::find(lines.begin(), lines.end(), dsntest::FieldInfo(d.engine, field).line) != lines.end()) {
            EXPECT_TRUE(d.Selected(field)) << field;
        }
    }
    EXPECT_FALSE(d.Selected(elsewhere));
    EXPECT_FALSE(d.Selected(detail));
}

TEST_F(BlockContents, GraphsAreAlignedToTheGridAndGiveInsertLineTheirBlock) {
    UINT grid = 0;
    SendMessageA(d.design, WM_DSN_QUERYCOMMAND, DSNCMD_GRIDON, reinterpret_cast<LPARAM>(&grid));
    if (!grid) SendMessageA(d.design, WM_DSN_COMMAND, DSNCMD_GRIDON, 0);
    const auto snapped = static_cast<int32_t>(SendMessageA(d.design, WM_DSN_SNAPX, 1030, 0));
    ASSERT_NE(snapped, 1030);
    const uint32_t graph = d.NewGraph(detail, 1030, 0), box = d.NewItem(WM_GRE_BOX_CREATE, detail, 1030, 0);
    ASSERT_TRUE(graph && box);
    d.Select({graph, box});
    d.Menu(DSNCMD_ALIGNTOGRID);
    EXPECT_EQ(LeftOf(graph), snapped);
    EXPECT_EQ(LeftOf(box), snapped);

    // The graph alone: the new line goes to the head of the graph's block.
    const std::vector<uint32_t> before = d.LinesOf(detail);
    d.Select({graph});
    d.Menu(DSNCMD_INSERTLINE);
    const std::vector<uint32_t> after = d.LinesOf(detail);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(std::vector<uint32_t>(after.begin() + 1, after.end()), before);
}

// Paste From makes its picture in the lowest block of the selection, and Paste takes a
// selected graph's block, as it takes a box's.
TEST_F(BlockContents, PastesGoToTheLowestSelectedBlock) {
    const uint32_t header = d.Block(GRE_GROUP_REPORT, GRE_SLOT_HEADER);
    const uint32_t field = d.NewField(d.NewLine(header, 0), 0, 500, 800), graph = d.NewGraph(detail, 2500, 0);
    ASSERT_TRUE(field && graph);
    const std::string path = dsntest::BitmapFile("designer-lowest-block.bmp");
    d.Select({field, graph});
    const auto before = dsntest::ObjectsOf(d.engine, GRE_KIND_PICTURE);
    dsntest::SendAnswered(d.design, WM_DSN_COMMAND, DSNCMD_PASTEFROM, 0,
                          {{dsntest::ChooseFile, reinterpret_cast<LPARAM>(path.c_str())}});
    DeleteFileA(path.c_str());
    const auto after = dsntest::ObjectsOf(d.engine, GRE_KIND_PICTURE);
    ASSERT_EQ(after.size(), before.size() + 1);
    GreItemInfo info = {};
    GreObjectBlock ob = {};
    ob.object = after.back();
    ob.pointer = &info;
    SendMessageA(d.engine, WM_GRE_PICTURE_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    EXPECT_EQ(info.block, detail);

    d.Select({field});
    ASSERT_NE(d.Menu(DSNCMD_COPY), 0);
    const std::vector<uint32_t> lines = d.LinesOf(detail);
    const auto fields = [&] {
        size_t n = 0;
        for (uint32_t f : dsntest::ObjectsOf(d.engine, GRE_KIND_FIELD))
            n += std::find(lines.begin(), lines.end(), dsntest::FieldInfo(d.engine, f).line) != lines.end();
        return n;
    };
    const size_t inDetail = fields();
    d.Select({graph});
    EXPECT_NE(d.Menu(DSNCMD_PASTE), 0);
    EXPECT_EQ(fields(), inDetail + 1);
}

// A line cleared from under a box: the box comes back into the shorter block.
TEST_F(BlockContents, ClearFitsTheItemsIntoTheBlock) {
    const std::vector<uint32_t> lines = d.LinesOf(detail);
    ASSERT_FALSE(lines.empty());
    const uint32_t added = d.NewLine(detail, lines.back());
    ASSERT_NE(added, 0u);
    GreBlockInfo block = {};
    GreObjectBlock ob = {};
    ob.object = detail;
    ob.pointer = &block;
    SendMessageA(d.engine, WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    const uint32_t box = d.NewItem(WM_GRE_BOX_CREATE, detail, 100, block.height - 20);
    ASSERT_NE(box, 0u);
    d.Select({added});
    d.Menu(DSNCMD_CLEAR);
    EXPECT_EQ(d.LinesOf(detail), lines);
    GreItemInfo info = {};
    ob.object = box;
    ob.pointer = &info;
    ASSERT_NE(SendMessageA(d.engine, WM_GRE_BOX_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob)), 0);
    EXPECT_EQ(info.top, 0);
}

}  // namespace
