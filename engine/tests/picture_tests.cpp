// Pictures and boxes through the engine messages: their records, image files loaded
// through the custom controls (and the one message for a file that is no picture),
// geometry and moves, embedded objects of the object manager, the link to an object
// input, and the object manager's notifications.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ferrity.h"
#include "grepict.h"
#include "file_fixture.h"
#include "item_fixture.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// Gives each test a sample report, a folder with one real bitmap and one file that merely bears
// the extension, and makers for records and embedded objects. Members are initialised in the order
// declared, so folder has to stay ahead of the two paths and r ahead of line.
struct PictureTest : ::testing::Test {
    SampleReport r;
    TempFolder folder{"gre-picture-tests"};
    const std::string bitmap = folder.file("picture.bmp");
    const std::string text = folder.file("not-a-picture.bmp");
    // A line inside the detail block, used where a test needs a valid handle that is not a block.
    uint32_t line = r.line(r.detail);
    PictureTest() {
        WriteBytes(bitmap, BitmapFile(4, 4));
        // The name ends in .bmp, so it takes the contents to tell that this is no picture.
        WriteBytes(text, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
        // Drops the notifications noted during setup, so that tests see just their own.
        r.take();
    }

    // Pastes the bitmap as a new embedded object under the report's client. No picture owns it
    // until a test hands it over with WM_GRE_PICTURE_SET_OBJECT.
    GoomObject object() {
        const auto client = static_cast<GoomClient>(r.send(WM_GRE_GET_OBJECT_CLIENT));
        return GoomPasteFrom(r.engine.hwnd(), client, bitmap.c_str());
    }
    bool live(GoomObject o) { return (GoomQueryState(o) & GOOM_STATE_LIVE) != 0; }
    // The geometry values all differ, so two swapped fields would show up when the record is read
    // back. Without a file the source kind and the name stay zero, which gives an item with no
    // image.
    GreItemCreateRecord recordOf(uint32_t block, const std::string& file = "") {
        GreItemCreateRecord record = {};
        record.block = block;
        record.left = 100;
        record.top = 200;
        record.width = 1500;
        record.height = 900;
        record.border = GRE_BORDER_THICK;
        // Bits are set in both 16-bit halves, so a value cut to 16 bits would come back as 1 and
        // be caught.
        record.settingWord = 0x10001;
        for (uint8_t i = 0; i < 12; ++i) record.settingBytes[i] = static_cast<uint8_t>(i + 1);
        record.scaleMode = 12;
        record.scaleX = 50;
        record.scaleY = 150;
        // A picture gives this value back, while a box answers 0 for it.
        record.objectCache = 99;
        if (!file.empty()) {
            record.sourceKind = GRE_SOURCE_FILE;
            std::strcpy(record.fileName, file.c_str());
        }
        return record;
    }
};

TEST_F(PictureTest, RecordsComeBackAsTheyWereGiven) {
    // Runs the same checks over both pairs of messages, as pictures and boxes share the create
    // record and the info layout.
    for (auto [create, info] : {std::pair{WM_GRE_PICTURE_CREATE, WM_GRE_PICTURE_GET_INFO},
                                std::pair{WM_GRE_BOX_CREATE, WM_GRE_BOX_GET_INFO}}) {
        const bool isPicture = create == WM_GRE_PICTURE_CREATE;
        const uint16_t kind = isPicture ? GRE_KIND_PICTURE : GRE_KIND_BOX;
        const GreItemCreateRecord record = recordOf(r.header1, bitmap);
        const auto first = static_cast<uint32_t>(r.send(create, 0, &record));
        // The same record is sent twice to show that it makes two items and to have a newer one
        // for the check of the list's order.
        const auto second = static_cast<uint32_t>(r.send(create, 0, &record));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(r.taken(GRE_NOTE_CREATED), (std::vector<Seen>{r.note(first, GRE_NOTE_CREATED, kind, r.header1, 0),
                                                                  r.note(second, GRE_NOTE_CREATED, kind, r.header1, 0)}));
        GreItemInfo got = {};
        // Filled with a pattern first, so a field the engine leaves unwritten shows as 0x5A bytes;
        // the two unused fields must therefore be written as zero.
        std::memset(&got, 0x5A, sizeof got);
        ASSERT_EQ(r.sendBlock(info, first, reinterpret_cast<uintptr_t>(&got)), 1);
        EXPECT_EQ(got.unused1, 0);
        EXPECT_EQ(got.unused2, 0u);
        EXPECT_EQ(got.block, r.header1);
        EXPECT_EQ(std::vector<int32_t>({got.left, got.top, got.width, got.height}),
                  std::vector<int32_t>({100, 200, 1500, 900}));
        EXPECT_EQ(got.border, GRE_BORDER_THICK);
        EXPECT_EQ(got.settingWord, 0x10001u);
        EXPECT_EQ(std::memcmp(got.settingBytes, record.settingBytes, 12), 0);
        EXPECT_EQ(got.scaleMode, 12);
        EXPECT_EQ(got.scaleX, 50);
        EXPECT_EQ(got.scaleY, 150);
        EXPECT_EQ(got.sourceKind, GRE_SOURCE_FILE);
        EXPECT_STREQ(got.fileName, bitmap.c_str());
        CtlPicture slot = {};
        // The info holds the image as raw bytes, so it is copied into a CtlPicture rather than
        // read through a cast pointer.
        std::memcpy(&slot, got.image, sizeof slot);
        EXPECT_NE(slot.id, 0u) << "the image is loaded";
        EXPECT_EQ(got.objectCache, isPicture ? 99u : 0u);
        // New ones go to the head of their block's list.
        if (isPicture) EXPECT_EQ(r.send(WM_GRE_BLOCK_FIRST_PICTURE, 0, static_cast<LPARAM>(r.header1)), second);
        else EXPECT_EQ(r.blockInfo(r.header1).firstBox, second);
        // The wrong kind's message knows neither.
        EXPECT_EQ(r.sendBlock(isPicture ? WM_GRE_BOX_GET_INFO : WM_GRE_PICTURE_GET_INFO, first,
                              reinterpret_cast<uintptr_t>(&got)),
                  0);
    }
}

TEST_F(PictureTest, AFileThatIsNoPictureIsToldOnceAndTheItemMadeAllTheSame) {
    uint32_t box = 0;
    const GreItemCreateRecord record = recordOf(r.detail, text);
    // WatchBoxes collects the message boxes that appear while the creation runs, so the test can
    // count them and read their text.
    const auto boxes = WatchBoxes([&] { box = static_cast<uint32_t>(r.send(WM_GRE_BOX_CREATE, 0, &record)); });
    ASSERT_NE(box, 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Report");
    EXPECT_EQ(boxes[0].text, "Unable to use " + text + " as a picture.");
    // The file name is kept although loading failed, and the image bytes stay zero, which marks
    // that there is nothing to free.
    const GreItemInfo info = r.itemInfo(WM_GRE_BOX_GET_INFO, box);
    EXPECT_STREQ(info.fileName, text.c_str());
    EXPECT_EQ(std::vector<uint8_t>(info.image, info.image + 16), std::vector<uint8_t>(16, 0));

    // Setting a usable file loads it and lets go of nothing that was not there.
    GreItemCreateRecord good = recordOf(r.detail, bitmap);
    EXPECT_TRUE(WatchBoxes([&] { EXPECT_EQ(r.sendBlock(WM_GRE_BOX_SET_INFO, box, reinterpret_cast<uintptr_t>(&good)), 1); })
                    .empty());
    CtlPicture loaded = {};
    // This copy of the image's handle is taken while the picture is loaded, because the info no
    // longer serves for it once the box becomes plain.
    std::memcpy(&loaded, r.itemInfo(WM_GRE_BOX_GET_INFO, box).image, sizeof loaded);
    EXPECT_NE(loaded.id, 0u);
    // A plain box frees it again.
    good.sourceKind = 0;
    good.fileName[0] = '\0';
    EXPECT_EQ(r.sendBlock(WM_GRE_BOX_SET_INFO, box, reinterpret_cast<uintptr_t>(&good)), 1);
    // Freeing through the old copy must fail: had the engine kept the image, this call would
    // succeed.
    EXPECT_FALSE(CtlFreePicture(&loaded)) << "already freed by the engine";
}

TEST_F(PictureTest, RefusedRecords) {
    // Each refusal starts from a fresh record with a single value changed, so the answer can be
    // put down to that value.
    GreItemCreateRecord record = recordOf(line);
    EXPECT_EQ(r.send(WM_GRE_PICTURE_CREATE, 0, &record), 0) << "a line is no block";
    record = recordOf(r.detail);
    record.width = -1;
    EXPECT_EQ(r.send(WM_GRE_BOX_CREATE, 0, &record), 0);
    record = recordOf(r.detail);
    // The name fills the whole array. The item is still made, with the name cut to one character
    // less than the array so that a terminator fits. The source kind is 0, so this is not a file
    // to load.
    std::memset(record.fileName, 'a', sizeof record.fileName);  // no terminator
    const auto box = static_cast<uint32_t>(r.send(WM_GRE_BOX_CREATE, 0, &record));
    ASSERT_NE(box, 0u);
    EXPECT_EQ(std::strlen(r.itemInfo(WM_GRE_BOX_GET_INFO, box).fileName), sizeof record.fileName - 1);
    record = recordOf(line);
    // A refused change must leave the box in its block, which the next line checks by the head of
    // the detail block's list.
    EXPECT_EQ(r.sendBlock(WM_GRE_BOX_SET_INFO, box, reinterpret_cast<uintptr_t>(&record)), 0);
    EXPECT_EQ(r.blockInfo(r.detail).firstBox, box);
}

TEST_F(PictureTest, GeometrySettersAndMoves) {
    const GreItemCreateRecord record = recordOf(r.detail);
    const auto picture = static_cast<uint32_t>(r.send(WM_GRE_PICTURE_CREATE, 0, &record));
    const auto box = static_cast<uint32_t>(r.send(WM_GRE_BOX_CREATE, 0, &record));
    for (uint32_t item : {picture, box}) {
        const UINT info = item == picture ? WM_GRE_PICTURE_GET_INFO : WM_GRE_BOX_GET_INFO;
        // Reads the place back from the engine at each call, with the info message that fits the
        // item's kind.
        auto place = [&] {
            const GreItemInfo i = r.itemInfo(info, item);
            return std::vector<int32_t>({i.left, i.top, i.width, i.height});
        };
        r.take();
        EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_LEFT, 10, static_cast<LPARAM>(item)), 1);
        EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_HEIGHT, 20, static_cast<LPARAM>(item)), 1);
        // The two values mean left and width for the first message and top and height for the
        // second, so the same structure serves both.
        GreObjectValues both = {item, 30, 40};
        EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_LEFT_WIDTH, 0, &both), 1);
        // Left went from 100 to 10 and then 30, width from 1500 to 40 and height from 900 to 20;
        // top still has the record's 200.
        EXPECT_EQ(place(), std::vector<int32_t>({30, 200, 40, 20}));
        EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_TOP_HEIGHT, 0, &both), 1);
        EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_WIDTH, 50, static_cast<LPARAM>(item)), 1);
        EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_TOP, 60, static_cast<LPARAM>(item)), 1);
        // The pair message gave top 30 and height 40, then width became 50 and top 60, while left
        // kept its 30.
        EXPECT_EQ(place(), std::vector<int32_t>({30, 60, 50, 40}));
        EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_WIDTH, static_cast<WPARAM>(-5), static_cast<LPARAM>(item)), 0);
        // Six messages changed something, and the two that set a pair count once each. The refused
        // negative width adds no notification.
        EXPECT_EQ(r.taken(GRE_NOTE_CHANGED).size(), 6u);
        // Setting the value it already has still answers 1 but sends no notification.
        EXPECT_EQ(r.send(WM_GRE_OBJECT_SET_TOP, 60, static_cast<LPARAM>(item)), 1);
        EXPECT_TRUE(r.take().empty()) << "unchanged";
        // The room is what lies between the item's left edge, now 30, and the block's right edge.
        EXPECT_EQ(r.send(WM_GRE_GET_OBJECT_ROOM, 0, static_cast<LPARAM>(item)), r.blockInfo(r.detail).width - 30);
    }
    // Moved past the block's edges, they stop at them.
    auto* list = reinterpret_cast<uint32_t*>(r.send(WM_GRE_MEM_ALLOC, 0, 12));
    // The list of handles ends with a zero, so two items need three entries of four bytes, the 12
    // bytes allocated.
    list[0] = picture;
    list[1] = box;
    list[2] = 0;
    GreObjectBlock ob = {};
    ob.pointer = list;
    ob.fourth = GreMoveOffset(-5000, 300);
    EXPECT_EQ(r.send(WM_GRE_MOVE_OBJECTS, 0, &ob), 1);
    // The move is 5000 to the left and 300 down. From left 30 the picture stops at 0, while the
    // box's top goes from 60 to 360.
    EXPECT_EQ(r.itemInfo(WM_GRE_PICTURE_GET_INFO, picture).left, 0);
    EXPECT_EQ(r.itemInfo(WM_GRE_BOX_GET_INFO, box).top, 360);
}

TEST_F(PictureTest, APictureOwnsItsEmbeddedObject) {
    const GreItemCreateRecord record = recordOf(r.detail);
    const auto picture = static_cast<uint32_t>(r.send(WM_GRE_PICTURE_CREATE, 0, &record));
    const auto other = static_cast<uint32_t>(r.send(WM_GRE_PICTURE_CREATE, 0, &record));
    const GoomObject first = object(), second = object();
    ASSERT_TRUE(first && second);
    // The modified flag is cleared and earlier notifications dropped, so the flag and the single
    // note checked below come from setting the object.
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, picture, first), 1);
    EXPECT_EQ(r.send(WM_GRE_PICTURE_GET_OBJECT, 0, static_cast<LPARAM>(picture)), static_cast<LRESULT>(first));
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.note(picture, GRE_NOTE_CHANGED, GRE_KIND_PICTURE, r.detail, 0)}));
    // One owner per object; gone objects are refused.
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, other, first), 0);
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, other, 0x7FFFFF), 0);
    // Replacing one deletes it.
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, picture, second), 1);
    // The picture owned the first object, so giving it another ends the first one's life.
    EXPECT_FALSE(live(first));
    // The object manager's procedure: a changed object empties the picture's cache.
    EXPECT_EQ(r.send(WM_GRE_PICTURE_GET_CACHE, 0, static_cast<LPARAM>(picture)), 99);
    r.take();
    // The notification procedure is called directly, standing in for the object manager. The cache
    // still holds the record's 99 before this call and 0 after it.
    EXPECT_TRUE(GreObjectClientNotify(second, GOOM_NOTIFY_SAVED, r.ctx()));
    EXPECT_EQ(r.send(WM_GRE_PICTURE_GET_CACHE, 0, static_cast<LPARAM>(picture)), 0);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.note(picture, GRE_NOTE_CHANGED, GRE_KIND_PICTURE, r.detail, 0)}));
    // A replaced object leaves its picture and is held by the report until the next one.
    EXPECT_TRUE(GreObjectClientNotify(second, GOOM_NOTIFY_REPLACED, r.ctx()));
    EXPECT_EQ(r.send(WM_GRE_PICTURE_GET_OBJECT, 0, static_cast<LPARAM>(picture)), 0);
    // No picture refers to the second object any more, yet it lives because the report holds it.
    EXPECT_TRUE(live(second));
    const GoomObject third = object();
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, other, third), 1);
    EXPECT_TRUE(GreObjectClientNotify(third, GOOM_NOTIFY_REPLACED, r.ctx()));
    // The report holds one replaced object at a time: when the third takes that place, the second
    // is deleted.
    EXPECT_FALSE(live(second));
    EXPECT_TRUE(GreObjectClientNotify(third, 5, r.ctx())) << "other codes do nothing";
    // A deleted picture takes its object along.
    const GoomObject fourth = object();
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, picture, fourth), 1);
    // The answer is 0 even though the picture is deleted, so the proof is the object that dies
    // with it.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(picture)), 0);
    EXPECT_FALSE(live(fourth));
}

TEST_F(PictureTest, PicturesShowObjectInputs) {
    const GreItemCreateRecord record = recordOf(r.detail);
    const auto picture = static_cast<uint32_t>(r.send(WM_GRE_PICTURE_CREATE, 0, &record));
    const GoomObject shown = object();
    r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, picture, shown);
    // Reads the linked input as a pair of handle and kind. A picture without a link gives {0, 0},
    // and the message still answers 1.
    auto symbol = [&] {
        GreObjectBlock ob = {};
        ob.object = picture;
        EXPECT_EQ(r.send(WM_GRE_PICTURE_GET_SYMBOL, 0, &ob), 1);
        return std::pair{ob.out1, ob.out2};
    };
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, picture, r.amount), 0) << "a number input";
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, picture, r.detail), 0) << "no input";
    // Checked before the valid link, since that one deletes the picture's own object; a refused
    // link must not.
    EXPECT_TRUE(live(shown));
    EXPECT_EQ(r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, picture, r.photo), 1);
    EXPECT_EQ(symbol(), (std::pair<uint32_t, uint32_t>{r.photo, GRE_KIND_INPUT}));
    EXPECT_FALSE(live(shown)) << "the input's object takes the place of the picture's own";
    EXPECT_EQ(r.send(WM_GRE_PICTURE_GET_OBJECT, 0, static_cast<LPARAM>(picture)), 0);

    // An object of its own ends the link.
    r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, picture, object());
    // The link and an own object exclude each other, and the one set last wins.
    EXPECT_EQ(symbol(), (std::pair<uint32_t, uint32_t>{0, 0}));
    // An input that stops being an object input is unlinked from its pictures.
    const auto second = static_cast<uint32_t>(r.send(WM_GRE_PICTURE_CREATE, 0, &record));
    r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, picture, r.photo);
    r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, second, r.photo);
    // The result is an allocated list ended by a zero, which the caller frees with ToolsMemFree.
    // The newer picture comes first.
    uint32_t* linked = GrePicturesOfSymbol(r.ctx(), r.photo);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(linked, linked + 3), (std::vector<uint32_t>{second, picture, 0}));
    ToolsMemFree(linked);
    GreInputTypeRecord type = {r.photo, GRE_TYPE_STRING};
    EXPECT_EQ(r.send(WM_GRE_INPUT_SET_TYPE, 0, &type), 1);
    EXPECT_EQ(symbol(), (std::pair<uint32_t, uint32_t>{0, 0}));
    // With no picture linked the answer is null, not a list holding just the zero.
    EXPECT_EQ(GrePicturesOfSymbol(r.ctx(), r.photo), nullptr);
    // A link to an input that is deleted is no link.
    type.type = GRE_TYPE_OBJECT;
    r.send(WM_GRE_INPUT_SET_TYPE, 0, &type);
    // The input is made an object input again, and the picture is linked afresh because the type
    // change ended its earlier link.
    r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, picture, r.photo);
    r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(r.photo));
    EXPECT_EQ(symbol(), (std::pair<uint32_t, uint32_t>{0, 0}));
}

}  // namespace
