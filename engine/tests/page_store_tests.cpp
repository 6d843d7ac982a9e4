/*
 * Checks the stores that hold a page's filled rectangles, lines and texts until it is drawn, and
 * the grid of characters laid from the texts. The GreAdd functions put entries into the stores of
 * one context. From there they are drawn into a Recording, which is played into a bitmap whose
 * pixels are counted, or read back by index, or laid into rows by GreBuildCharGrid. Positions are
 * thousandths of an inch with y negative down the page. The fixture frees the stores before the
 * GDI objects that their entries point to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing_layer.h"
#include "grectx.h"
#include "grepagestore.h"
#include "picturefixtures.h"

namespace {

using fixtures::Canvas;

// Pixels of a page played at 96 per inch.
int Px(int thousandths) { return thousandths * 96 / 1000; }

// The three channels together must stay below 200, so black text counts, while a pure red or blue
// (255) and yellow (510) do not.
bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; }

// A page recorded as the engine records one: an enhanced metafile made against the
// display, in thousandths of an inch with y negated (MM_HIENGLISH), then played into a
// white bitmap at 96 pixels per inch.
class Recording {
public:
    Recording(int widthInches, int heightInches) : width_(widthInches), height_(heightInches) {
        const RECT frame{0, 0, 2540 * widthInches, 2540 * heightInches};  // hundredths of a millimetre
        dc_ = CreateEnhMetaFileA(SpmGetDisplayDC(), nullptr, &frame, nullptr);
        // Set before anything is drawn, so that every call is recorded in thousandths of an inch;
        // y grows upwards here, which is why places on the page have a negative y.
        SetMapMode(dc_, MM_HIENGLISH);
    }
    // Only a recording that was never closed is left to clean up. Closing gives a metafile even
    // when nobody wants it, and that has to be deleted as well.
    ~Recording() {
        if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    HDC dc() const { return dc_; }

    // The recording, closed: the caller deletes it.
    HENHMETAFILE close() {
        HENHMETAFILE emf = dc_ ? CloseEnhMetaFile(dc_) : nullptr;
        // Cleared so that the destructor doesn't close the same context again; a second close()
        // answers null.
        dc_ = nullptr;
        return emf;
    }
    // Ends the recording, so it can be played once only. The metafile is deleted here and the
    // caller gets the canvas: two inches give 192 x 192 pixels.
    std::unique_ptr<Canvas> play() {
        HENHMETAFILE emf = close();
        auto canvas = std::make_unique<Canvas>(96 * width_, 96 * height_, fixtures::white);
        const RECT all{0, 0, 96 * width_, 96 * height_};
        PlayEnhMetaFile(canvas->dc(), emf, &all);
        DeleteEnhMetaFile(emf);
        return canvas;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
};

// Pixels of the canvas in [x0, x1) x [y0, y1) that satisfy the test.
int Count(const Canvas& c, int x0, int y0, int x1, int y1, const std::function<bool(COLORREF)>& test) {
    // Starts from nothing and includes neither x1 nor y1, so a range whose end isn't past its
    // start counts 0.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(c.at(x, y)) ? 1 : 0;
    return n;
}

class PageStores : public DrawingLayer {
protected:
    // The order matters: the stores go first, as their entries hold fonts, pens and brushes from
    // `made`; then those objects are deleted, and the drawing layer is taken down last.
    void TearDown() override {
        GreFreePageStores(ctx.get());
        for (HGDIOBJ h : made) DeleteObject(h);
        DrawingLayer::TearDown();
    }
    // Notes a GDI object for deletion at the end of the test and hands it back, so that it can be
    // made right inside the call that uses it.
    template <typename T>
    T keep(T handle) {
        made.push_back(handle);
        return handle;
    }
    // A font whose character height is `height` thousandths of an inch on MM_HIENGLISH.
    HFONT font(int height) { return keep(CreateFontA(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial")); }
    // Without a font the run gets a new one of 300 thousandths, kept for deletion like the others.
    // The default background value stands for none, so nothing is painted behind the text.
    int addText(uint16_t alignment, int x, int y, const char* text, COLORREF background = 0x8000'0000u,
                HFONT f = nullptr) {
        return GreAddTextRun(ctx.get(), alignment, 0, f ? f : font(300), x, y, 0, 0, text,
                             static_cast<uint32_t>(std::strlen(text)), RGB(0, 0, 0), background);
    }

    std::unique_ptr<GreEngineContext> ctx = std::make_unique<GreEngineContext>();
    std::vector<HGDIOBJ> made;
};

TEST_F(PageStores, FillsSegmentsAndTextsLandWhereTheyWereRecorded) {
    // A quarter to three quarters of an inch is pixel 24 to 72. The checks below look for red at
    // pixel 48 and for none outside, with one pixel left for rounding at the edges.
    const RECT fill{250, -250, 750, -750};
    ASSERT_EQ(GreAddFillRect(ctx.get(), &fill, RGB(255, 0, 0), keep(CreateSolidBrush(RGB(255, 0, 0)))), 1);
    // A pen of 20 thousandths is about two pixels wide around row 48, so the search takes rows 46
    // to 50 and the checks for no blue start a little further out.
    ASSERT_EQ(GreAddLineSegment(ctx.get(), 1000, -500, 1800, -500, keep(CreatePen(PS_SOLID, 20, RGB(0, 0, 255)))), 1);
    // One run left-aligned with a transparent background, one right-aligned at 1.75 inch
    // on a yellow background; the second needs the alignment changed between the two.
    ASSERT_EQ(addText(TA_LEFT | TA_BASELINE, 250, -1500, "HH"), 1);
    ASSERT_EQ(addText(TA_RIGHT | TA_BASELINE, 1750, -1500, "HH", RGB(255, 255, 0)), 1);

    Recording page(2, 2);
    GrePaintFillRects(ctx.get(), page.dc());
    GreDrawLineSegments(ctx.get(), page.dc());
    GreDrawTextRuns(ctx.get(), page.dc());
    const auto c = page.play();

    auto red = [](COLORREF p) { return fixtures::similar(p, RGB(255, 0, 0)); };
    auto blue = [](COLORREF p) { return fixtures::similar(p, RGB(0, 0, 255)); };
    auto yellow = [](COLORREF p) { return fixtures::similar(p, RGB(255, 255, 0)); };
    EXPECT_TRUE(red(c->at(Px(500), Px(500))));
    EXPECT_EQ(Count(*c, 0, 0, Px(250) - 1, 192, red), 0);
    EXPECT_EQ(Count(*c, Px(750) + 1, 0, 192, 192, red), 0);
    EXPECT_EQ(Count(*c, 0, Px(750) + 1, 192, 192, red), 0);

    EXPECT_GT(Count(*c, Px(1200), Px(500) - 2, Px(1300), Px(500) + 3, blue), 0);
    EXPECT_EQ(Count(*c, 0, 0, 192, Px(500) - 4, blue), 0);
    EXPECT_EQ(Count(*c, 0, Px(500) + 5, 192, 192, blue), 0);

    // The left run starts at its x, the right one ends at its x; texts stand on the baseline.
    const int base = Px(1500);
    // The baseline is at row 144, and a character height of 300 is about 29 pixels, so the glyphs
    // are looked for in the 30 rows above it. The strip checked last, from 40 to 33 above, must
    // stay free.
    EXPECT_GT(Count(*c, Px(250), base - 30, Px(250) + 40, base, Dark), 0);
    EXPECT_EQ(Count(*c, 0, base - 40, Px(250) - 2, base + 10, Dark), 0);
    EXPECT_GT(Count(*c, Px(1750) - 40, base - 30, Px(1750), base, Dark), 0);
    EXPECT_EQ(Count(*c, Px(1750) + 2, base - 40, 192, base + 10, Dark), 0);
    EXPECT_EQ(Count(*c, 0, base - 40, 192, base - 33, Dark), 0);
    // Only the run with a background colour paints one.
    EXPECT_GT(Count(*c, Px(1750) - 40, base - 35, Px(1750), base + 5, yellow), 0);
    EXPECT_EQ(Count(*c, 0, 0, Px(1000), 192, yellow), 0);
}

TEST_F(PageStores, DrawingIsClippedToTheGivenArea) {
    ASSERT_EQ(GreAddLineSegment(ctx.get(), 200, -1000, 1800, -1000, keep(CreatePen(PS_SOLID, 20, RGB(0, 0, 255)))), 1);
    ASSERT_EQ(addText(TA_LEFT | TA_BASELINE, 1200, -1500, "HH"), 1);
    // Given in the same units as the entries, with the bottom below zero. The line runs from 200
    // to 1800 and is cut at 1000; the text starts at 1200 and vanishes whole.
    const RECT leftHalf{0, 0, 1000, -2000};
    Recording page(2, 2);
    GreDrawLineSegments(ctx.get(), page.dc(), &leftHalf);
    GreDrawTextRuns(ctx.get(), page.dc(), &leftHalf);
    const auto c = page.play();
    auto blue = [](COLORREF p) { return fixtures::similar(p, RGB(0, 0, 255)); };
    EXPECT_GT(Count(*c, Px(300), Px(1000) - 2, Px(900), Px(1000) + 3, blue), 0);
    EXPECT_EQ(Count(*c, Px(1000) + 1, 0, 192, 192, blue), 0);
    EXPECT_EQ(Count(*c, Px(1000) + 1, 0, 192, 192, Dark), 0);
}

// Each store: the entry after a segment's most opens the next segment, the store takes
// 32 segments' worth, refuses one more, and every entry reads back after the moves that
// growing made.
struct StoreCase {
    const char* name;
    // The most entries one segment takes, after which the next one is opened.
    uint32_t perSegment;
    // Adds the entry whose content is made from the number given, and answers 1, or 0 when the
    // store is full.
    std::function<int(GreEngineContext*, uint32_t)> add;
    std::function<bool(const GreEngineContext*, uint32_t)> holds;  // entry i is the one added as i
    std::function<GreStoreHead*(GreEngineContext*)> head;
    std::function<uint32_t(GreEngineContext*)> count;
};

// The text follows from the index alone, so nothing needs to be remembered to check it later.
// Number 96 gives "run 96"; number 97 gives "run 97" and 700 more characters, 706 in all. Number 0
// is a long one too.
std::string Numbered(uint32_t i) {
    // Every 97th text is long enough to get a block of its own.
    return "run " + std::to_string(i) + (i % 97 == 0 ? std::string(700, 'x') : "");
}

std::vector<StoreCase> StoreCases() {
    return {
        {"fill rectangles", 2720,
         [](GreEngineContext* c, uint32_t i) {
             // The index goes into both the left side and the colour, so an entry mixed up with
             // another or moved in part is noticed.
             const RECT r{static_cast<LONG>(i), 1, 2, 3};
             return GreAddFillRect(c, &r, i, nullptr);
         },
         [](const GreEngineContext* c, uint32_t i) {
             const GreFillRect* e = GreGetFillRect(c, i);
             return e && e->rect.left == static_cast<LONG>(i) && e->colour == i;
         },
         [](GreEngineContext* c) { return c->pageStores.fillRects; },
         [](GreEngineContext* c) { return c->pageStores.fillRectCount; }},
        {"line segments", 3264,
         [](GreEngineContext* c, uint32_t i) { return GreAddLineSegment(c, 1, static_cast<int32_t>(i), 3, 4, nullptr); },
         [](const GreEngineContext* c, uint32_t i) {
             const GreLineSegment* e = GreGetLineSegment(c, i);
             return e && e->y1 == static_cast<int32_t>(i) && e->x2 == 3;
         },
         [](GreEngineContext* c) { return c->pageStores.lineSegments; },
         [](GreEngineContext* c) { return c->pageStores.lineSegmentCount; }},
        {"text runs", 1554,
         [](GreEngineContext* c, uint32_t i) {
             // The font is never drawn with here, but it can't be null, since a run without a font
             // is skipped and the indexes would no longer match.
             const std::string t = Numbered(i);
             return GreAddTextRun(c, 0, i, reinterpret_cast<HFONT>(1), 0, 0, 0, 0, t.data(),
                                  static_cast<uint32_t>(t.size()), 0, 0);
         },
         [](const GreEngineContext* c, uint32_t i) {
             // Compares the length and every byte, and looks for the zero that the store puts
             // after the text.
             const GreTextRun* e = GreGetTextRun(c, i);
             return e && e->callerWord == i && std::string(e->text, e->length) == Numbered(i) &&
                    e->text[e->length] == '\0';
         },
         [](GreEngineContext* c) -> GreStoreHead* { return c->pageStores.textRuns; },
         [](GreEngineContext* c) { return c->pageStores.textRunCount; }},
    };
}

TEST_F(PageStores, StoresFillTheirSegmentsInTurnAndRefuseTheEntryBeyondTheLast) {
    for (const StoreCase& s : StoreCases()) {
        SCOPED_TRACE(s.name);
        GreEngineContext* c = ctx.get();
        // Fills the first segment exactly to its most. The second must not be there yet: it is
        // opened by the entry that needs it, not ahead of time.
        for (uint32_t i = 0; i < s.perSegment; ++i) ASSERT_EQ(s.add(c, i), 1) << i;
        ASSERT_NE(s.head(c), nullptr);
        EXPECT_EQ(s.head(c)->slotCount, 32u);
        EXPECT_EQ(s.head(c)->segments[0].capacity, s.perSegment);
        EXPECT_EQ(s.head(c)->segments[1].entries, nullptr);

        ASSERT_EQ(s.add(c, s.perSegment), 1);
        // A new segment starts with room for 100 entries and grows from there, which is why
        // indexes 99 and 100 are among those read back below: they lie on either side of the first
        // growth.
        EXPECT_EQ(s.head(c)->segments[1].capacity, 100);
        EXPECT_TRUE(s.holds(c, s.perSegment));

        // For the fill rectangles this is 32 * 2720 = 87040 entries. The next one is refused with
        // 0, and the count stays as it was.
        const uint32_t most = 32 * s.perSegment;
        for (uint32_t i = s.perSegment + 1; i < most; ++i) ASSERT_EQ(s.add(c, i), 1) << i;
        EXPECT_EQ(s.add(c, most), 0);
        EXPECT_EQ(s.count(c), most);
        // These are the ends of the first segment, the start of the second, a place inside the
        // sixth (13607 for the fill rectangles) and the last entry of all.
        for (uint32_t i : {0u, 1u, 99u, 100u, s.perSegment - 1, s.perSegment, 5 * s.perSegment + 7, most - 1})
            EXPECT_TRUE(s.holds(c, i)) << i;
        EXPECT_FALSE(s.holds(c, most));

        // The cases share one context, so each leaves it empty for the next. Freeing also clears
        // head and count, which lets the store be filled again from nothing.
        GreFreePageStores(c);
        EXPECT_EQ(s.head(c), nullptr);
        EXPECT_EQ(s.count(c), 0u);
        // A freed store starts again.
        EXPECT_EQ(s.add(c, 0), 1);
        EXPECT_TRUE(s.holds(c, 0));
        GreFreePageStores(c);
    }
}

TEST_F(PageStores, TextRunsWithoutFontOrTextAreSkippedAndBadTextsRefused) {
    HFONT f = font(200);
    // A run with nothing to draw is no failure: the answer is 1 though nothing is stored. A null
    // text with a length above zero is refused with 0 instead.
    EXPECT_EQ(GreAddTextRun(ctx.get(), 0, 0, nullptr, 0, 0, 0, 0, "abc", 3, 0, 0), 1);
    EXPECT_EQ(GreAddTextRun(ctx.get(), 0, 0, f, 0, 0, 0, 0, "abc", 0, 0, 0), 1);
    EXPECT_EQ(GreAddTextRun(ctx.get(), 0, 0, f, 0, 0, 0, 0, "", 0, 0, 0), 1);
    EXPECT_EQ(ctx->pageStores.textRunCount, 0u);
    EXPECT_EQ(GreAddTextRun(ctx.get(), 0, 0, f, 0, 0, 0, 0, nullptr, 4, 0, 0), 0);
    EXPECT_EQ(ctx->pageStores.textRunCount, 0u);

    // The store keeps its own copy of exactly `length` bytes.
    char text[] = "abcdef";
    ASSERT_EQ(GreAddTextRun(ctx.get(), TA_RIGHT, 7, f, 10, -20, 300, 166, text, 3, RGB(1, 2, 3), 0x8000'0000u), 1);
    // The caller's buffer is overwritten after the call, so the store would show "zzz" if it had
    // kept the pointer.
    std::strcpy(text, "zzzzzz");
    const GreTextRun* r = GreGetTextRun(ctx.get(), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->text, "abc");
    EXPECT_EQ(r->length, 3u);
    EXPECT_EQ(r->font, f);
    EXPECT_EQ(r->x, 10);
    EXPECT_EQ(r->y, -20);
    EXPECT_EQ(r->extentX, 300);
    EXPECT_EQ(r->extentY, 166);
    EXPECT_EQ(r->background, 0x8000'0000u);
    EXPECT_EQ(GreGetTextRun(ctx.get(), 1), nullptr);
}

// The character grid --------------------------------------------------------------------

struct GridRun {
    uint16_t alignment;
    // Thousandths of an inch, with y negative down the page. What x marks depends on the
    // alignment: the start, the middle or the end of the text.
    int x, y;
    std::string text;
};

struct GridCase {
    const char* name;
    std::vector<GridRun> runs;
    std::vector<std::string> rows;  // of a page 1000 wide and 600 high in cells of 100 x 100
};

// The rows of the grid laid from these runs (texts in order, through the store).
std::vector<std::string> GridOf(GreEngineContext* ctx, const std::vector<GridRun>& runs, UINT codePage = CP_ACP) {
    for (const GridRun& r : runs)
        GreAddTextRun(ctx, r.alignment, 0, reinterpret_cast<HFONT>(1), r.x, r.y, 0, 0, r.text.data(),
                      static_cast<uint32_t>(r.text.size()), 0, 0);
    // The rows are copied out as strings, since the grid ends with this function. If the grid is
    // refused, the answer is an empty list, which can't match the six rows a case expects.
    GreCharGrid grid;
    std::vector<std::string> rows;
    if (GreBuildCharGrid(ctx, RECT{0, 0, 1000, -600}, 100, 100, &grid, codePage))
        for (int32_t i = 0; i < grid.rows; ++i) rows.emplace_back(grid.row(i));
    // Empties the store for the next case, which would otherwise be laid together with these runs.
    GreFreeTextRuns(ctx);
    return rows;
}

constexpr uint16_t kLeft = TA_LEFT | TA_BASELINE;
constexpr uint16_t kCentre = TA_CENTER | TA_BASELINE;
constexpr uint16_t kRight = TA_RIGHT | TA_BASELINE;

// Some cases rest on numbers staying whole. "1234", right-aligned at 800, would take columns 4 to
// 7 and meet "zz" at 6. It moves left to columns 2 to 5, after "a" and a blank, and "zz" goes on
// to column 7. A row may become longer than the page's ten cells this way: "Total 12,345 x" has 14
// characters.
TEST_F(PageStores, CharacterGridPlacesRunsByCellAndNeverWritesOutsideIt) {
    // A column is x divided by the cell width: 250 is column 2. Centred at 500, "abcd" starts at 5
    // - 2 = 3; right-aligned at 1000, "xyz" starts at 10 - 3 = 7. Rows follow the gaps between
    // lines rather than y alone: in the spacing case "c" at -350 comes right after "b" and takes
    // row 2, and "d", 230 further down, goes two rows on and leaves one blank.
    const std::vector<GridCase> cases = {
        {"rows and columns",
         {{kLeft, 0, -50, "abc"}, {kLeft, 250, -180, "de"}, {kLeft, 0, -599, "z"}},
         {"abc", "  de", "", "", "", "z"}},
        {"centre and right",
         {{kCentre, 500, -50, "abcd"}, {kRight, 1000, -150, "xyz"}, {kRight, 300, -250, "xyz"}},
         {"   abcd", "       xyz", "xyz", "", "", ""}},
        {"a text that runs into the next on the page is cut where that one starts, with a blank between",
         {{kLeft, 200, -50, "XY"}, {kLeft, 0, -50, "abcdef"}, {kLeft, 0, -250, "abcdefghij"},
          {kRight, 1000, -250, "ab"}, {kLeft, 0, -350, "abc"}, {kLeft, 100, -350, "xy"}},
         {"a XY", "", "abcdefg ab", "a xy", "", ""}},
        {"a number is never cut: it moves left into free cells, then the next value moves on",
         {{kLeft, 0, -50, "a"}, {kRight, 800, -50, "1234"}, {kLeft, 600, -50, "zz"}, {kLeft, 0, -150, "-9,876.5"},
          {kLeft, 500, -150, "ab"}, {kLeft, 0, -250, "Total 12,345 kg"}, {kLeft, 900, -250, "x"},
          {kLeft, 0, -350, "####"}, {kLeft, 200, -350, "y"}},
         {"a 1234 zz", "-9,876.5 ab", "Total 12,345 x", "#### y", "", ""}},
        {"texts nearer than a cell that meet in the cells: the later follows, with a blank when apart",
         {{kLeft, 0, -150, "ab"}, {kLeft, 250, -150, "cd"}, {kRight, 1000, -150, "xyz"}, {kLeft, 0, -250, "ab"},
          {kLeft, 200, -250, "cd"}},
         {"", "ab cd  xyz", "abcd", "", "", ""}},
        {"each line takes the next row, whatever its spacing; whole lines of gap stay blank",
         {{kLeft, 0, -50, "a"}, {kLeft, 0, -199, "b"}, {kLeft, 300, -230, "b2"}, {kLeft, 0, -350, "c"},
          {kLeft, 0, -580, "d"}},
         {"a", "b  b2", "c", "", "d", ""}},
        {"edges: negative x, past the right edge, longer than a row",
         {{kLeft, -300, -50, "abc"}, {kLeft, 900, -150, "abc"}, {kCentre, 100, -250, "abcd"},
          {kLeft, 0, -350, "0123456789AB"}, {kRight, 2000, -450, "0123456789AB"}},
         {"abc", "       abc", "abcd", "0123456789", "0123456789", ""}},
        {"above and below the page are left out",
         {{kLeft, 0, 10, "up"}, {kLeft, 0, -600, "down"}, {kLeft, 0, -90000, "far"}},
         {"", "", "", "", "", ""}},
        {"control characters are blanks, trailing ones dropped",
         {{kLeft, 0, -50, "a\tb\r\n"}, {kLeft, 0, -150, std::string("x\0y", 3)}},
         {"a b", "x y", "", "", "", ""}},
    };
    for (const GridCase& g : cases) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(GridOf(ctx.get(), g.runs), g.rows);
    }
}

// A character of two bytes takes two cells, so each cut has to fall between characters. The code
// page is passed in explicitly, which makes the results the same whatever the system's own one is.
TEST_F(PageStores, CharacterGridNeverSplitsADoubleByteCharacter) {
    // Code page 932: 0x82 0xA0 and 0x82 0xA2 are two characters of two bytes each.
    const std::string a = "\x82\xA0", i = "\x82\xA2";
    // Nine letters and a character of two cells would need 11 of the 10 cells, so the character
    // goes whole, on the right-aligned line too. With "x" at column 4, a blank before it leaves
    // cells 0 to 2, room for one whole character. With "y" at column 1 not even one fits, so the
    // first stays and "y" moves on to column 3. The literal "\x82" "c" is split because the escape
    // would otherwise take the c in as a hex digit.
    const std::vector<GridCase> cases = {
        {"whole characters", {{kLeft, 0, -50, a + i}}, {a + i, "", "", "", "", ""}},
        {"a character that would cross the right edge is left out",
         {{kLeft, 0, -50, "abcdefghi" + a}, {kRight, 1000, -150, "abcdefghi" + a}},
         {"abcdefghi", "abcdefghi", "", "", "", ""}},
        {"a text cut where the next starts keeps whole characters, at least its first",
         {{kLeft, 0, -50, a + i + a}, {kLeft, 400, -50, "x"}, {kLeft, 0, -150, a + i}, {kLeft, 100, -150, "y"}},
         {a + "  x", a + " y", "", "", "", ""}},
        {"a text that meets a double-byte character on the page follows it",
         {{kLeft, 0, -50, a + i}, {kLeft, 400, -50, "x"}},
         {a + i + "x", "", "", "", "", ""}},
        {"a lead byte without its second byte is a blank",
         {{kLeft, 0, -50, "ab\x82"}, {kLeft, 0, -150, "ab\x82" "c"}},
         {"ab", "ab\x82" "c", "", "", "", ""}},
    };
    for (const GridCase& g : cases) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(GridOf(ctx.get(), g.runs, 932), g.rows);
    }
}

TEST_F(PageStores, CharacterGridRefusesCellsWithoutSizeAndOwnsWhatItHands) {
    GreCharGrid grid;
    // A width of 0 can't be divided by and a negative height gives no rows, so both are refused.
    EXPECT_FALSE(GreBuildCharGrid(ctx.get(), RECT{0, 0, 1000, -600}, 0, 100, &grid));
    EXPECT_FALSE(GreBuildCharGrid(ctx.get(), RECT{0, 0, 1000, -600}, 100, -1, &grid));
    EXPECT_FALSE(GreBuildCharGrid(ctx.get(), RECT{0, 0, 100000, -100000}, 1, 1, &grid)) << "ten billion cells";
    // After the refusals the grid is still empty, and asking it for a row gives an empty text.
    EXPECT_EQ(grid.rows, 0);
    EXPECT_EQ(grid.row(0), "");

    // The 8000 x 10000 page of 100 x 167 cells has 80 columns and 59 rows; both
    // orientations of the page give the same grid.
    ASSERT_TRUE(GreBuildCharGrid(ctx.get(), RECT{0, 0, 8000, -10000}, 100, 167, &grid));
    // 8000 / 100 is 80 columns. 10000 / 167 is 59.9, and the part of a row left at the bottom is
    // dropped, which gives 59.
    EXPECT_EQ(grid.columns, 80);
    EXPECT_EQ(grid.rows, 59);
    ASSERT_TRUE(GreBuildCharGrid(ctx.get(), RECT{0, -10000, 8000, 0}, 100, 167, &grid));
    EXPECT_EQ(grid.rows, 59);
    // The cells go over to the new grid and must be readable there. Row 58 is the last one, and it
    // is empty because no run is in the store.
    GreCharGrid moved = std::move(grid);
    EXPECT_EQ(moved.columns, 80);
    EXPECT_EQ(moved.row(58), "");
}

// What a recording holds: the texts written into it and where.
struct Written {
    int x, y;
    std::string text;
    // Lets the list of texts seen be compared with the expected one in a single check of place and
    // content.
    bool operator==(const Written&) const = default;
};

// Called by EnumEnhMetaFile for each record; `data` is the vector that takes the texts. It answers
// 1 for the other records as well, since 0 would stop the enumeration.
int CALLBACK CollectTexts(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_EXTTEXTOUTW || record->iType == EMR_EXTTEXTOUTA) {
        // The wide and the narrow text record have the same layout, so one cast serves both; only
        // the size of the characters differs.
        const auto* r = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // The text's offset is counted in bytes from the start of the record, so it is added
        // before the cast to the character type.
        const auto* bytes = reinterpret_cast<const char*>(record) + r->emrtext.offString;
        std::string text;
        // The count is in characters, not bytes. Wide ones are narrowed to one byte, which is
        // enough for the plain ASCII texts recorded here.
        for (DWORD i = 0; i < r->emrtext.nChars; ++i)
            text += record->iType == EMR_EXTTEXTOUTW ? static_cast<char>(reinterpret_cast<const WCHAR*>(bytes)[i])
                                                     : bytes[i];
        reinterpret_cast<std::vector<Written>*>(data)->push_back({r->emrtext.ptlReference.x, r->emrtext.ptlReference.y, text});
    }
    return 1;
}

TEST_F(PageStores, CharacterGridOnADeviceWritesEachRowAtTheLeftOneLineLower) {
    // Cells come from the smallest realized font of the runs.
    const uint32_t device = SpmAddDevice("", "DISPLAY", "");
    LOGFONTA big{}, small{};
    std::strcpy(big.lfFaceName, "Courier New");
    // 2400 is 24 points, and the small font below has 10. The two must differ for the test to show
    // which of them sets the cell.
    big.lfHeight = 2400;  // hundredths of a point
    small = big;
    small.lfHeight = 1000;
    const uint32_t bigFont = SpmRealizeFont(device, SpmAddFont(&big));
    const uint32_t smallFont = SpmRealizeFont(device, SpmAddFont(&small));
    ASSERT_NE(smallFont, 0u);
    TEXTMETRICA m{};
    SpmGetTextMetrics(smallFont, &m);
    // The cell expected below: the small font's average character width by the line height the
    // device manager gives for it.
    const int32_t cw = m.tmAveCharWidth, lh = SpmGetFontLineHeight(smallFont);

    // Half a line down is inside row 0. The next run, at two and a half lines down and two widths
    // across, belongs in row 2 from column 2, so row 1 stays empty.
    GreAddTextRun(ctx.get(), kLeft, 0, SpmGetFontHandle(bigFont), 0, -lh / 2, 0, 0, "top", 3, 0, 0);
    GreAddTextRun(ctx.get(), kLeft, 0, SpmGetFontHandle(smallFont), 2 * cw, -(2 * lh + lh / 2), 0, 0, "third", 5, 0, 0);
    const SIZE cell = GreCharGridCell(ctx.get());
    EXPECT_EQ(cell.cx, cw);
    EXPECT_EQ(cell.cy, lh);

    Recording page(2, 2);
    ASSERT_EQ(GreDrawCharGrid(ctx.get(), page.dc(), RECT{0, 0, 2000, -2000}), 1);
    HENHMETAFILE emf = page.close();
    std::vector<Written> seen;
    // Without a device context the records are only handed to the callback and nothing is drawn,
    // so no rectangle is needed.
    EnumEnhMetaFile(nullptr, emf, CollectTexts, &seen, nullptr);
    DeleteEnhMetaFile(emf);
    // Row n is written at -(n + 1) * lh: row 0 at one line down, row 2 at three. Each text starts
    // at x 0, with its column made of blanks in the text, and the empty row writes no record at
    // all.
    const std::vector<Written> expected = {{0, -lh, "top"}, {0, -3 * lh, "  third"}};
    EXPECT_EQ(seen, expected);

    // Runs whose fonts the device manager does not know give the default cell.
    GreFreeTextRuns(ctx.get());
    // This font comes straight from GDI and was never added to the device manager, so the cell
    // falls back to 100 x 166.
    GreAddTextRun(ctx.get(), kLeft, 0, font(100), 0, 0, 0, 0, "a", 1, 0, 0);
    EXPECT_EQ(GreCharGridCell(ctx.get()).cx, 100);
    EXPECT_EQ(GreCharGridCell(ctx.get()).cy, 166);
    // Released last, as the first runs were drawn with fonts realized on this device.
    SpmReleaseDevice(device);
}

}  // namespace
