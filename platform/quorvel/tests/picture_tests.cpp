/*
 * Loads pictures from files into slots, draws them into memory canvases and reads the pixels back.
 * A slot is a plain record naming a picture by id, so the tests cover what happens to copies after
 * it is freed as well as loading, measuring, framing and sizing. The grey of an untouched canvas
 * shows where nothing was drawn, and the four quadrant colours show whether the picture is placed
 * and turned correctly. The last test works below the slots, on the picture objects themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture.h"
#include "picturefixtures.h"
#include "quorvel.h"

namespace {

using fixtures::Canvas;
using fixtures::TempFile;

// Black line and white fill, both distinct from the canvas's grey, so a pixel tells line, fill and
// untouched ground apart.
const CtlFrameColors frameColours{fixtures::black, fixtures::white, 0};

struct LoadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t kind;
    // In hundredths of a millimetre: the one-inch enhanced metafile measures 2540.
    int32_t width, height;
};

std::vector<LoadCase> loadCases() {
    return {
        {"bitmap", fixtures::bitmapFile(), CTL_PICTURE_BITMAP, 102, 102},
        {"top-down bitmap", fixtures::bitmapFile(true), CTL_PICTURE_BITMAP, 102, 102},
        {"packed bitmap", fixtures::packedDib(), CTL_PICTURE_BITMAP, 102, 102},
        {"placeable metafile", fixtures::metafileFile(true), CTL_PICTURE_METAFILE, 254, 254},
        {"plain metafile", fixtures::metafileFile(false), CTL_PICTURE_METAFILE, 2646, 2646},
        {"enhanced metafile", fixtures::enhMetafileFile(), CTL_PICTURE_ENHMETAFILE, 2540, 2540},
    };
}

TEST(PictureSlots, LoadMeasureAndDrawEachKind) {
    for (const LoadCase& c : loadCases()) {
        // Names the case in each failure, as the same checks run for all of them.
        SCOPED_TRACE(c.name);
        TempFile file(c.bytes);
        CtlPicture slot{};
        ASSERT_TRUE(CtlLoadPicture(&slot, file.path()));
        EXPECT_NE(slot.id, 0u);
        EXPECT_EQ(slot.kind, c.kind);
        EXPECT_EQ(slot.width, c.width);
        EXPECT_EQ(slot.height, c.height);

        Canvas canvas(60, 60);
        // Leaves 10 pixels of canvas on each side, where drawing outside the frame would show.
        const RECT frame{10, 10, 50, 50};
        EXPECT_TRUE(CtlDrawPicture(canvas.dc(), &frame, CTL_FRAME_NONE, 0, nullptr, CTL_SOURCE_FILE,
                                   CTL_SIZE_STRETCH, 100, 100, &slot));
        // An empty string means the four quadrants are where they should be; otherwise the text is
        // part of the failure.
        EXPECT_EQ(fixtures::quadrantsIn(canvas, frame), "");
        EXPECT_EQ(canvas.at(5, 5), fixtures::grey);  // nothing outside the frame
        EXPECT_EQ(canvas.at(55, 55), fixtures::grey);
        EXPECT_TRUE(CtlFreePicture(&slot));
    }
}

TEST(PictureSlots, MissingOrDamagedFilesAreRefused) {
    std::vector<uint8_t> badBitCount = fixtures::bitmapFile();
    // The file header takes 14 bytes and the bit count stands 14 into the info header; 7 is no
    // valid count.
    badBitCount[14 + 14] = 7;
    std::vector<uint8_t> shortPixels = fixtures::bitmapFile();
    // A single missing byte must be enough to refuse the file.
    shortPixels.resize(shortPixels.size() - 1);
    std::vector<uint8_t> shortEmf = fixtures::enhMetafileFile();
    shortEmf.resize(shortEmf.size() - 4);
    std::vector<uint8_t> wmfWithoutEnd = fixtures::metafileFile(true);
    // The end record of a metafile is 6 bytes, so this removes exactly that.
    wmfWithoutEnd.resize(wmfWithoutEnd.size() - 6);
    const std::string text = "not a picture at all";
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged = {
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"empty", {}},
        {"bit count 7", badBitCount},
        {"pixels cut short", shortPixels},
        {"enhanced metafile cut short", shortEmf},
        {"metafile without its end record", wmfWithoutEnd},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        TempFile file(bytes);
        // Filled beforehand, so the zeros checked below prove that a failed load clears the slot.
        CtlPicture slot{7, 1, 0, 5, 5};
        EXPECT_FALSE(CtlLoadPicture(&slot, file.path()));
        EXPECT_EQ(slot.id, 0u);
        EXPECT_EQ(slot.width, 0);
    }
    CtlPicture slot{};
    EXPECT_FALSE(CtlLoadPicture(&slot, "C:\\no\\such\\folder\\picture.bmp"));
    EXPECT_FALSE(CtlLoadPicture(&slot, ""));
    EXPECT_FALSE(CtlLoadPicture(&slot, nullptr));
    TempFile good(fixtures::bitmapFile());
    // The file is a good one, so only the null slot can be the reason for the refusal.
    EXPECT_FALSE(CtlLoadPicture(nullptr, good.path()));
}

TEST(PictureSlots, FreedSlotsAndTheirCopiesDrawNoPicture) {
    TempFile file(fixtures::bitmapFile());
    CtlPicture slot{};
    ASSERT_TRUE(CtlLoadPicture(&slot, file.path()));
    // A copy repeats the id but does not keep the picture alive.
    const CtlPicture copy = slot;
    EXPECT_TRUE(CtlFreePicture(&slot));
    EXPECT_EQ(slot.id, 0u);
    // The first call cleared the id, so there is nothing left to free.
    EXPECT_FALSE(CtlFreePicture(&slot));
    // The copy still has its old id, which no longer names a picture. It is const, so a second one
    // is made for the call.
    CtlPicture stale = copy;
    EXPECT_FALSE(CtlFreePicture(&stale));

    // A stale slot draws the frame but not the picture, and says so.
    Canvas canvas(40, 40);
    const RECT frame{0, 0, 40, 40};
    EXPECT_FALSE(CtlDrawPicture(canvas.dc(), &frame, CTL_FRAME_THIN, CTL_STYLE_FILL, &frameColours, CTL_SOURCE_FILE,
                                CTL_SIZE_STRETCH, 100, 100, &copy));
    EXPECT_EQ(canvas.at(0, 20), fixtures::black);
    // The fill shows where the picture would have been.
    EXPECT_EQ(canvas.at(10, 10), fixtures::white);

    // A new picture never takes the freed one's id.
    CtlPicture next{};
    ASSERT_TRUE(CtlLoadPicture(&next, file.path()));
    // With an id used again, the old copy would quietly show the new picture.
    EXPECT_NE(next.id, copy.id);
    CtlFreePicture(&next);
}

class FramedPicture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CtlLoadPicture(&slot, file.path())); }
    void TearDown() override { CtlFreePicture(&slot); }
    // Made with the test object, before SetUp loads from it, and kept until after TearDown.
    TempFile file{fixtures::enhMetafileFile()};  // one inch square
    CtlPicture slot{};
};

TEST_F(FramedPicture, FrameLinesAndFillSurroundTheStretchedPicture) {
    for (const UINT kind : {CTL_FRAME_THIN, CTL_FRAME_THICK}) {
        SCOPED_TRACE(kind);
        // The thick line is 2 pixels wide, the thin one 1.
        const int width = kind == CTL_FRAME_THIN ? 1 : 2;
        Canvas canvas(60, 60);
        const RECT frame{10, 10, 50, 50};
        EXPECT_TRUE(CtlDrawPicture(canvas.dc(), &frame, kind, CTL_STYLE_FILL, &frameColours, CTL_SOURCE_FILE,
                                   CTL_SIZE_STRETCH, 100, 100, &slot));
        for (int i = 0; i < width; ++i) {
            EXPECT_EQ(canvas.at(10 + i, 30), fixtures::black);
            // The frame's right and bottom edges are exclusive, so 50 makes 49 the last pixel of
            // the line.
            EXPECT_EQ(canvas.at(49 - i, 30), fixtures::black);
            EXPECT_EQ(canvas.at(30, 10 + i), fixtures::black);
            EXPECT_EQ(canvas.at(30, 49 - i), fixtures::black);
        }
        // The picture fills what the line leaves, and only that.
        EXPECT_TRUE(fixtures::similar(canvas.at(10 + width, 10 + width), fixtures::red));
        EXPECT_TRUE(fixtures::similar(canvas.at(49 - width, 49 - width), fixtures::yellow));
        // The frame less its line on every side: 12 to 48 for the thick one.
        const RECT inner{10 + width, 10 + width, 50 - width, 50 - width};
        EXPECT_EQ(fixtures::quadrantsIn(canvas, inner), "");
        EXPECT_EQ(canvas.at(9, 30), fixtures::grey);
    }
}

TEST_F(FramedPicture, ProportionalModeCentresInsideTheFrame) {
    Canvas canvas(100, 60);
    const RECT frame{0, 0, 100, 60};
    EXPECT_TRUE(CtlDrawPicture(canvas.dc(), &frame, CTL_FRAME_THICK, CTL_STYLE_FILL, &frameColours, CTL_SOURCE_FILE,
                               CTL_SIZE_PROPORTIONAL, 100, 100, &slot));
    // Inner 96 x 56: a 56-pixel square centred from x 22.
    EXPECT_EQ(fixtures::quadrantsIn(canvas, RECT{22, 2, 78, 58}), "");
    // Just left of the square, inside the line: the fill shows there.
    EXPECT_EQ(canvas.at(20, 30), fixtures::white);
    EXPECT_EQ(canvas.at(80, 30), fixtures::white);
    // The second pixel of the thick line.
    EXPECT_EQ(canvas.at(1, 30), fixtures::black);
}

TEST_F(FramedPicture, ActualSizeIsScaledCentredAndClippedToTheFrame) {
    Canvas canvas(200, 200);
    const int inch = GetDeviceCaps(canvas.dc(), LOGPIXELSX);
    // Half of the one-inch picture at 50 percent: 48 pixels at 96 an inch, which puts its left
    // edge at (200 - 48) / 2 = 76.
    const int half = inch / 2;
    const RECT frame{0, 0, 200, 200};
    EXPECT_TRUE(CtlDrawPicture(canvas.dc(), &frame, CTL_FRAME_NONE, CTL_STYLE_FILL, &frameColours, CTL_SOURCE_FILE,
                               CTL_SIZE_ACTUAL, 50, 50, &slot));
    const int left = (200 - half) / 2;
    EXPECT_EQ(fixtures::quadrantsIn(canvas, RECT{left, left, left + half, left + half}), "");
    EXPECT_EQ(canvas.at(left - 2, 100), fixtures::white);

    // Larger than its frame: starts at the inner top left and stops at the line.
    Canvas small(40, 40);
    // Only 18 pixels are left inside the line, far less than the inch the picture needs at full
    // size.
    const RECT tight{5, 5, 25, 25};
    EXPECT_TRUE(CtlDrawPicture(small.dc(), &tight, CTL_FRAME_THIN, 0, &frameColours, CTL_SOURCE_FILE, CTL_SIZE_ACTUAL,
                               100, 100, &slot));
    EXPECT_TRUE(fixtures::similar(small.at(6, 6), fixtures::red));
    EXPECT_TRUE(fixtures::similar(small.at(23, 23), fixtures::red));  // still in the top left quadrant
    // The line is at x 24, the last column of the frame; the larger picture must not run over it.
    EXPECT_EQ(small.at(24, 15), fixtures::black);
    EXPECT_EQ(small.at(26, 15), fixtures::grey);
    EXPECT_EQ(small.at(15, 26), fixtures::grey);
}

TEST_F(FramedPicture, StandsUprightWhenTheYAxisPointsUp) {
    Canvas canvas(200, 200);
    SetMapMode(canvas.dc(), MM_HIENGLISH);  // thousandths of an inch, y upward
    const int inch = GetDeviceCaps(canvas.dc(), LOGPIXELSX);
    // With y pointing up, the bottom of the frame is the smaller number.
    const RECT frame{0, 0, 1000, -1000};  // one inch square below the origin
    EXPECT_TRUE(CtlDrawPicture(canvas.dc(), &frame, CTL_FRAME_NONE, 0, nullptr, CTL_SOURCE_FILE, CTL_SIZE_STRETCH, 100,
                               100, &slot));
    // The canvas is checked in pixels, where the inch square starts at the top left.
    EXPECT_EQ(fixtures::quadrantsIn(canvas, RECT{0, 0, inch, inch}), "");
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_HIENGLISH);  // the context is left as it was
}

TEST_F(FramedPicture, OnlyAFileSourceShowsItsPicture) {
    Canvas canvas(40, 40);
    const RECT frame{0, 0, 40, 40};
    // The slot holds a good picture, but source 0 means it is not shown; that still counts as
    // success.
    EXPECT_TRUE(CtlDrawPicture(canvas.dc(), &frame, CTL_FRAME_NONE, CTL_STYLE_FILL, &frameColours, 0,
                               CTL_SIZE_STRETCH, 100, 100, &slot));
    EXPECT_EQ(canvas.at(10, 10), fixtures::white);
    // A transparent fill leaves the background.
    const CtlFrameColors clear{fixtures::black, 0x8000'0000u, 0};
    Canvas other(40, 40);
    EXPECT_TRUE(CtlDrawPicture(other.dc(), &frame, CTL_FRAME_NONE, CTL_STYLE_FILL, &clear, 0, CTL_SIZE_STRETCH, 100,
                               100, nullptr));
    EXPECT_EQ(other.at(10, 10), fixtures::grey);
    // Without a context or a frame there is nothing to draw on, and the call says so.
    EXPECT_FALSE(CtlDrawPicture(nullptr, &frame, 0, 0, nullptr, 0, 0, 100, 100, nullptr));
    EXPECT_FALSE(CtlDrawPicture(other.dc(), nullptr, 0, 0, nullptr, 0, 0, 100, 100, nullptr));
}

}  // namespace

// A picture holds no GDI object: 70 000 of a metafile kind, past the 65 536 objects that
// GDI's table holds in a process (a chart kept on each of as many report pages), are all
// made, and the last of them draws as the first.
TEST(Pictures, TensOfThousandsHoldNoGdiObject) {
    for (const auto& [name, bytes] : {std::pair{"placeable metafile", fixtures::metafileFile(true)},
                                      std::pair{"enhanced metafile", fixtures::enhMetafileFile()}}) {
        SCOPED_TRACE(name);
        std::vector<picture::PicturePtr> kept;
        kept.reserve(70000);
        for (int i = 0; i < 70000; ++i) {
            picture::PicturePtr made = picture::fromFile(bytes);
            // Stops at the first failure, so the count checked below reports how many were made.
            if (!made) break;
            kept.push_back(std::move(made));
        }
        ASSERT_EQ(kept.size(), 70000u);
        // Copies of the two pointers; the whole collection stays alive while they draw.
        for (const picture::PicturePtr& shown : {kept.front(), kept.back()}) {
            Canvas canvas(60, 60);
            const RECT frame{10, 10, 50, 50};
            EXPECT_TRUE(shown->draw(canvas.dc(), frame));
            EXPECT_EQ(fixtures::quadrantsIn(canvas, frame), "");
        }
    }
}

