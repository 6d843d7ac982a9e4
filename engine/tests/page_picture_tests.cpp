// Pictures on pages: a picture of a block that goes on over a page break is on both
// pages; the pages own their copies and the model keeps its own object.
#include <gtest/gtest.h>

#include "ferrity.h"
#include "file_fixture.h"
#include "grectx.h"
#include "grepagefill.h"
#include "grepageobj.h"
#include "page_fixture.h"

namespace {

// Looks at the live bit alone and passes over the others the state may hold.
bool live(GoomObject o) { return (GoomQueryState(o) & GOOM_STATE_LIVE) != 0; }

TEST(PagePictures, APictureThatGoesOnPastThePageIsOnBothPages) {
    ListReport r;
    r.send(WM_GRE_SET_CACHE_PAGES, 1);
    TempFolder folder{"gre-page-pictures"};
    const std::string file = folder.file("picture.bmp");
    WriteBytes(file, BitmapFile(4, 4));
    // A detail taller than a page, with a picture down its whole height.
    GreItemCreateRecord record = {};
    record.block = r.detail;
    record.left = 3000;
    record.top = 0;
    record.width = 2000;
    // Longer than the 9000 of a page's body, as is the minimum height set for the detail below, so
    // block and picture both cross the page break.
    record.height = 12000;
    record.border = GRE_BORDER_THIN;
    const auto picture = static_cast<uint32_t>(r.send(WM_GRE_PICTURE_CREATE, 0, &record));
    ASSERT_NE(picture, 0u);
    const auto client = static_cast<GoomClient>(r.send(WM_GRE_GET_OBJECT_CLIENT));
    // The object is made for the report's own client, and the test keeps its handle to tell the
    // model from the copies on the pages.
    const GoomObject model = GoomPasteFrom(r.engine.hwnd(), client, file.c_str());
    ASSERT_NE(model, 0u);
    ASSERT_EQ(r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, picture, model), 1);
    ASSERT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, 12000, r.detail), 0);
    r.host.rows = {Row{"Tall", "1"}};
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(AllPages(r).size(), 2u);

    std::vector<GoomObject> placed;
    for (int page = 1; page <= 2; ++page) {
        ASSERT_EQ(r.send(WM_GRE_GOTO_PAGE, page), 1);
        GrePageObject* list = nullptr;
        uint32_t count = 0;
        // This hands out the list of the page gone to just before, so it is asked for again on
        // each page.
        GreCurrentPageObjects(r.ctx(), &list, &count);
        uint32_t used = 0;
        for (uint32_t i = 0; i < count; ++i) {
            // The count takes in free entries, which hold no picture and must not be counted as
            // one.
            if (!list[i].inUse) continue;
            ++used;
            EXPECT_NE(list[i].object, 0u) << "page " << page;
            EXPECT_TRUE(list[i].owned);
            EXPECT_TRUE(list[i].clipped) << "it crosses the page's edge";
            placed.push_back(list[i].object);
        }
        EXPECT_EQ(used, 1u) << "page " << page;
    }
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NE(placed[0], placed[1]) << "each page has its own";
    EXPECT_NE(placed[0], model);
    for (GoomObject o : placed) EXPECT_TRUE(live(o));
    // Closing the run deletes what its pages own. The handles gathered above are only asked for
    // their state after this, and the model, which belongs to the report, is still live.
    EXPECT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
    for (GoomObject o : placed) EXPECT_FALSE(live(o)) << "the pages' copies go with the run";
    EXPECT_TRUE(live(model));
}

}  // namespace
