/*
 * Checks a GDI layer: conversions between thousandths of an inch and pixels, grid snapping,
 * percent scaling, three tables of counted brushes and pens, and a scope that clips a device
 * context. The arithmetic tests compare plain calls with rows of worked numbers. The cache tests
 * run the same acquire and release sequences over kCaches, watching the tables and asking GDI
 * whether a handle still exists. The cache tests share process-wide tables, so they give back what
 * they acquire. The shutdown test starts and stops the layer itself, because it needs to leave
 * objects held.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "drawing_layer.h"
#include "gresaveddc.h"
#include "internal_errors.h"

namespace {

// One row for either direction: value is in thousandths of an inch when converting to pixels, and
// in pixels when converting back.
struct Conversion {
    int32_t value, pixelsPerInch, expected;
};

// The result is value * ppi / 1000, rounded to nearest. At 96 ppi, 5 gives 0.48 and so 0, while 6
// gives 0.576 and so 1; at 300 ppi, 5 gives exactly 1.5 and goes to 2, and -5 to -2. The last
// row's product is 3,000,000,000, more than a signed 32-bit integer holds.
TEST(Units, InchesToPixelsRoundHalvesAwayFromZero) {
    const Conversion cases[] = {
        {0, 96, 0},    {1000, 96, 96}, {5, 96, 0},       {6, 96, 1},      {-6, 96, -1},   {-5, 96, 0},
        {1000, 300, 300}, {5, 300, 2},  {-5, 300, -2},   {1, 300, 0},     {2, 300, 1},    {8500, 300, 2550},
        // Long lengths do not overflow the intermediate product.
        {10000000, 300, 3000000},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(GreInchesToPixels(c.value, c.pixelsPerInch), c.expected) << c.value << " at " << c.pixelsPerInch;
}

// The result is value * 1000 / ppi with the fraction dropped towards zero: 7 pixels at 96 ppi are
// 72.9 thousandths and give 72, and -7 gives -72 rather than -73.
TEST(Units, PixelsToInchesTruncate) {
    const Conversion cases[] = {
        {0, 96, 0}, {1, 96, 10}, {96, 96, 1000}, {7, 96, 72}, {-7, 96, -72}, {1, 300, 3}, {3, 300, 10}, {2550, 300, 8500},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(GrePixelsToInches(c.value, c.pixelsPerInch), c.expected) << c.value << " at " << c.pixelsPerInch;
}

// Pixels survive the trip through thousandths exactly; thousandths come back
// within half a pixel (plus the truncation of one unit).
void ExpectRoundTrips(int32_t ppi) {
    // Truncation loses less than one thousandth of an inch, which is under 0.3 pixel at 300 ppi,
    // so rounding on the way back restores the pixel. This holds while a thousandth is less than
    // half a pixel, that is, below 500 ppi.
    for (int32_t p = -3000; p <= 3000; ++p) ASSERT_EQ(GreInchesToPixels(GrePixelsToInches(p, ppi), ppi), p) << ppi;
    // Half a pixel is 500 / ppi thousandths, so the bound is 5 + 1 = 6 at 96 ppi and 1 + 1 = 2 at
    // 300 ppi.
    const int32_t bound = 500 / ppi + 1;
    for (int32_t v = -11000; v <= 11000; v += 7) {
        const int32_t back = GrePixelsToInches(GreInchesToPixels(v, ppi), ppi);
        ASSERT_LE(std::abs(back - v), bound) << v << " at " << ppi;
    }
}

TEST(Units, RoundTripsAtScreenAndPrinterResolution) {
    ExpectRoundTrips(96);
    // Needs a default printer on the machine, and one that reports 300 pixels per inch.
    const PrinterNames printer = DefaultPrinter();
    ASSERT_FALSE(printer.device.empty()) << "no default printer";
    HDC dc = CreateDCA(printer.driver.c_str(), printer.device.c_str(), printer.port.c_str(), nullptr);
    ASSERT_TRUE(dc);
    const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    EXPECT_EQ(ppi, 300);
    // A failed ASSERT in the helper leaves the helper alone, so the printer context is still
    // deleted below.
    ExpectRoundTrips(ppi);

    DeleteDC(dc);
}

using UnitsAtScreen = DrawingLayer;

// The second argument picks the axis, 0 for horizontal and 1 for vertical, and the screen's own
// resolution takes the place of an explicit one.
TEST_F(UnitsAtScreen, ConversionsUseTheScreenResolution) {
    const int x = GetDeviceCaps(SpmGetDisplayDC(), LOGPIXELSX);
    const int y = GetDeviceCaps(SpmGetDisplayDC(), LOGPIXELSY);
    EXPECT_EQ(GreScreenPixelsPerInch(0), x);
    EXPECT_EQ(GreScreenPixelsPerInch(1), y);
    // Alternating values through the one-value vertical caches, and the exports.
    for (int32_t v : {1000, 2000, 1000, 1000, -1000, 0, 1234}) {
        // Going 1000, 2000, 1000 would expose a stale cached result, and the immediate repeat of
        // 1000 can be answered from the cache. The same v serves as a length and as a pixel count.
        EXPECT_EQ(GreToScreenPixels(v, 1), GreInchesToPixels(v, y)) << v;
        EXPECT_EQ(GreGetScreenPixels(v, 1), GreInchesToPixels(v, y)) << v;
        EXPECT_EQ(GreGetScreenPixels(v, 0), GreInchesToPixels(v, x)) << v;
        EXPECT_EQ(GreToScreenInches(v, 1), GrePixelsToInches(v, y)) << v;
        EXPECT_EQ(GreGetScreenInches(v, 1), GrePixelsToInches(v, y)) << v;
        EXPECT_EQ(GreGetScreenInches(v, 0), GrePixelsToInches(v, x)) << v;
    }
}

TEST_F(UnitsAtScreen, BorderWidthsAndDefaultPensFollowOnePixel) {
    // The widths below are true at 96 ppi alone, so stop here on another screen.
    ASSERT_EQ(GreScreenPixelsPerInch(1), 96) << "the screen of the test session";
    // One pixel is 1000 / 96 = 10.4 thousandths, truncated to 10. The triple width is three times
    // that truncated value, 30; converting three pixels at once would give 31.
    EXPECT_EQ(GreThinBorderWidth(), 10);
    EXPECT_EQ(GreDoubleBorderWidth(), 20);
    EXPECT_EQ(GreTripleBorderWidth(), 30);
    LOGPEN pen{};
    ASSERT_EQ(GetObjectA(GreDefaultBorderPen(), sizeof pen, &pen), static_cast<int>(sizeof pen));
    // Half the thin border width: 10 / 2.
    EXPECT_EQ(pen.lopnWidth.x, 5);
    EXPECT_EQ(pen.lopnColor, 0u);
    ASSERT_EQ(GetObjectA(GreDefaultThinPen(), sizeof pen, &pen), static_cast<int>(sizeof pen));
    EXPECT_EQ(pen.lopnWidth.x, 1);
}

// Input and expected output in thousandths of an inch; metric chooses between the inch grid and
// the millimetre grid.
struct Snap {
    int32_t snapOn, step, metric, value, expected;
};

// The inch rows fit a grid of step * 62.5: with step 1, 1031 is below the midpoint 1031.25 and
// falls to 1000, while 1032 rises to 1062.5, cut to 1062. The metric rows go through millimetres:
// 1000 is 25.4 mm, so step 1 gives 25 mm, or 984, and step 2 gives 26 mm, or 1024. Metric step 4
// also yields 25 mm, so it does not mean a 4 mm grid, which would give 24 mm.
TEST(Grid, SnapsToInchAndMetricSteps) {
    const Snap cases[] = {
        {1, 4, 0, 1300, 1250}, {1, 4, 0, 1400, 1500}, {1, 1, 0, 1031, 1000}, {1, 1, 0, 1032, 1062},
        {1, 0, 0, 1032, 1062},  // step 0 counts as 1
        {1, 2, 0, 60, 0},      {1, 2, 0, 63, 125},   {0, 4, 0, 1300, 1300},
        {1, 1, 1, 1000, 984},  {1, 1, 1, 1969, 1969}, {1, 2, 1, 1000, 1024}, {1, 4, 1, 1000, 984},
        {1, 0, 1, 1000, 984},  {1, 1, 1, 0, 0},
        // The metric grid rounds with snapping off too; the inch grid does not.
        {0, 1, 1, 1000, 984}, {0, 4, 1, 1001, 984}, {0, 2, 1, 1000, 1024}, {0, 1, 1, 0, 0},
    };
    for (const Snap& c : cases)
        EXPECT_EQ(GreSnapToGrid(c.snapOn, c.step, c.metric, c.value), c.expected)
            << "on " << c.snapOn << " step " << c.step << " metric " << c.metric << " value " << c.value;
}

// A real 3 mm grid would turn 25.4 mm into 24 mm, or 945, so 984 shows that whole millimetres were
// used.
TEST(Grid, UnknownMetricStepIsReportedAndActsAsMillimetres) {
    int32_t result = 0;
    const auto errors = CaptureInternalErrors([&] { result = GreSnapToGrid(1, 3, 1, 1000); });
    EXPECT_EQ(result, 984);
    EXPECT_EQ(errors, std::vector<std::string>{"Internal Error: GREGDI417"});
}

// Each axis is value * percent / 100, cut towards zero: 33% of -10 is -3.3 and gives -3, 150% of 3
// is 4.5 and gives 4.
TEST(ScalePercent, ScalesEachAxisTruncating) {
    struct Case {
        int32_t x, y;
        SIZE in, out;
    } cases[] = {
        {100, 100, {333, -7}, {333, -7}},
        {50, 200, {333, 7}, {166, 14}},
        {33, 100, {-10, 10}, {-3, 10}},
        {0, 150, {10, 3}, {0, 4}},
    };
    for (auto& c : cases) {
        // The call scales the size in place, so it works on a copy.
        SIZE s = c.in;
        GreScalePercent(c.x, c.y, &s);
        EXPECT_EQ(s.cx, c.out.cx) << c.x;
        EXPECT_EQ(s.cy, c.out.cy) << c.y;
    }
}

// The three caches, driven alike.
struct CacheKind {
    const char* name;
    // The lambdas in kCaches exist because a function returning HBRUSH or HPEN does not convert to
    // this pointer type, though the handles themselves do.
    HGDIOBJ (*acquire)(uint32_t);
    void (*release)(uint32_t);
    // A getter rather than a stored pointer, since the table exists only between initialisation
    // and cache release.
    GreHandleTable* (*table)();
    // What acquire returns when it has no slot to give: the white brush or the matching default
    // pen.
    HGDIOBJ (*fallback)();
    int leftoverLine;
};
const CacheKind kCaches[] = {
    {"brush", [](uint32_t c) -> HGDIOBJ { return GreAcquireBrush(c); }, GreReleaseBrush, GreBrushTable,
     []() -> HGDIOBJ { return GreWhiteBrush(); }, 144},
    {"thin pen", [](uint32_t c) -> HGDIOBJ { return GreAcquireThinPen(c); }, GreReleaseThinPen, GreThinPenTable,
     []() -> HGDIOBJ { return GreDefaultThinPen(); }, 160},
    {"border pen", [](uint32_t c) -> HGDIOBJ { return GreAcquireBorderPen(c); }, GreReleaseBorderPen,
     GreBorderPenTable, []() -> HGDIOBJ { return GreDefaultBorderPen(); }, 176},
};

// GetObjectType returns 0 for a handle that names no object. GDI can reuse handle values, so ask
// soon after the release, before creating other objects.
bool Alive(HGDIOBJ h) { return GetObjectType(h) != 0; }
// Counts slots holding a handle. The table must exist; a null pointer is not handled.
int InUse(GreHandleTable* t) {
    int n = 0;
    for (const GreHandleEntry& e : t->entries) n += e.handle ? 1 : 0;
    return n;
}

using Caches = DrawingLayer;

TEST_F(Caches, AColourAcquiredTwiceIsSharedAndFreedOnce) {
    for (const CacheKind& k : kCaches) {
        SCOPED_TRACE(k.name);
        HGDIOBJ a = k.acquire(0x123456);
        HGDIOBJ b = k.acquire(0x123456);
        ASSERT_TRUE(a);
        EXPECT_EQ(a, b);
        EXPECT_NE(a, k.fallback());
        ASSERT_TRUE(GreHandleTableFind(k.table(), 0x123456));
        // One slot with two holders, so the first release below must keep the object and the
        // second must delete it.
        EXPECT_EQ(GreHandleTableFind(k.table(), 0x123456)->count, 2u);
        k.release(0x123456);
        EXPECT_TRUE(Alive(a));
        k.release(0x123456);
        EXPECT_FALSE(Alive(a));
        EXPECT_EQ(InUse(k.table()), 0);
        k.release(0x123456);  // not in the table any more: nothing happens
    }
    // What the objects are made of.
    HBRUSH brush = GreAcquireBrush(0x0000FF);
    LOGBRUSH lb{};
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, 0x0000FFu);
    HPEN border = GreAcquireBorderPen(0x00FF00);
    LOGPEN lp{};
    GetObjectA(border, sizeof lp, &lp);
    EXPECT_EQ(lp.lopnWidth.x, GreThinBorderWidth() / 2);
    EXPECT_EQ(lp.lopnColor, 0x00FF00u);
    GreReleaseBrush(0x0000FF);
    GreReleaseBorderPen(0x00FF00);
}

// Black and white brushes are stock objects, and both colours tried with the top bit set give the
// null brush. For pens, colour 0 is the default pen.
TEST_F(Caches, SpecialColoursUseTheDefaultObjects) {
    EXPECT_EQ(GreAcquireBrush(0), GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GreAcquireBrush(0xFFFFFF), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GreAcquireBrush(0x80000000), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GreAcquireBrush(0xFFFFFFFF), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GreAcquireThinPen(0), GreDefaultThinPen());
    EXPECT_EQ(GreAcquireBorderPen(0), GreDefaultBorderPen());
    // None of these acquisitions may take up a slot.
    EXPECT_EQ(InUse(GreBrushTable()) + InUse(GreThinPenTable()) + InUse(GreBorderPenTable()), 0);
    // Releasing a special colour must leave the shared default objects alive, as other users still
    // draw with them.
    GreReleaseBrush(0);
    GreReleaseBrush(0xFFFFFF);
    GreReleaseBrush(0x80000000);
    GreReleaseThinPen(0);
    GreReleaseBorderPen(0);
    EXPECT_TRUE(Alive(GreDefaultThinPen()));
    EXPECT_TRUE(Alive(GreDefaultBorderPen()));

    // Lookups count nothing: a cached colour or the default.
    EXPECT_EQ(GreLookupBrush(0x010203), GreWhiteBrush());
    EXPECT_EQ(GreLookupPen(0x010203), GreDefaultThinPen());
    HBRUSH brush = GreAcquireBrush(0x010203);
    HPEN pen = GreAcquireThinPen(0x010203);
    EXPECT_EQ(GreLookupBrush(0x010203), brush);
    EXPECT_EQ(GreLookupPen(0x010203), pen);
    EXPECT_EQ(GreLookupBrush(0x80000000), GreNullBrush());
    EXPECT_EQ(GreLookupPen(0), GreDefaultThinPen());
    // One release deletes each object, which proves that the lookups above added no holder.
    GreReleaseBrush(0x010203);
    GreReleaseThinPen(0x010203);
    EXPECT_FALSE(Alive(brush));
    EXPECT_FALSE(Alive(pen));
}

TEST_F(Caches, AFullTableHandsOutTheFallback) {
    for (const CacheKind& k : kCaches) {
        SCOPED_TRACE(k.name);
        // Colours start at 1 because 0 is answered with a default object and would fill no slot.
        for (uint32_t c = 1; c <= GRE_HANDLE_TABLE_SIZE; ++c) ASSERT_NE(k.acquire(c), k.fallback()) << c;
        EXPECT_EQ(k.acquire(0x999999), k.fallback());
        // The colour has no slot, so its release must not free anyone else's: the table stays
        // full.
        k.release(0x999999);
        EXPECT_EQ(InUse(k.table()), GRE_HANDLE_TABLE_SIZE);
        for (uint32_t c = 1; c <= GRE_HANDLE_TABLE_SIZE; ++c) k.release(c);
        EXPECT_EQ(InUse(k.table()), 0);
    }
}

// A holder that got the fallback while the table was full releases its colour
// after another holder got a real object of that colour: the other holder's object
// must stay.
TEST_F(Caches, ReleasingAFallbackSparesAnotherHoldersObject) {
    for (const CacheKind& k : kCaches) {
        SCOPED_TRACE(k.name);
        for (uint32_t c = 1; c <= GRE_HANDLE_TABLE_SIZE; ++c) k.acquire(c);
        const uint32_t colour = 0x999999;
        EXPECT_EQ(k.acquire(colour), k.fallback());  // holder A
        k.release(1);                                // a slot frees
        HGDIOBJ b = k.acquire(colour);               // holder B
        ASSERT_NE(b, k.fallback());
        // B is the one holder of a real object here. Simply lowering a count from 1 to 0 would
        // delete it while B still uses it, so A's release has to be told apart.
        k.release(colour);  // A lets go
        EXPECT_TRUE(Alive(b));
        HGDIOBJ c = k.acquire(colour);  // a third holder shares B's object
        EXPECT_EQ(c, b);
        k.release(colour);
        EXPECT_TRUE(Alive(b));
        k.release(colour);  // B lets go: the last holder
        EXPECT_FALSE(Alive(b));
        // Colour 1 was already released to make room, so the cleanup starts at 2.
        for (uint32_t c2 = 2; c2 <= GRE_HANDLE_TABLE_SIZE; ++c2) k.release(c2);
        EXPECT_EQ(InUse(k.table()), 0);
    }
}

TEST(CachesAtShutdown, ObjectsStillHeldAreReportedAndDeleted) {
    SpmStartup();
    GreGdiInit();
    std::vector<HGDIOBJ> held;
    for (const CacheKind& k : kCaches) held.push_back(k.acquire(0x445566));
    // Fetched before the caches go, because the default pen is deleted with them and its handle is
    // needed for the check.
    HPEN thin = GreDefaultThinPen();
    // The caches are released before SpmShutdown. With one colour held in each table there is one
    // report per table, in the order brush, thin pen, border pen.
    const auto errors = CaptureInternalErrors([] { GreGdiCacheRelease(); });
    SpmShutdown();
    EXPECT_EQ(errors, (std::vector<std::string>{"Internal Error: GREGDI144", "Internal Error: GREGDI160",
                                                "Internal Error: GREGDI176"}));
    for (HGDIOBJ h : held) EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Alive(thin));
    EXPECT_EQ(GreBrushTable(), nullptr);
    // Without caches every colour gets the fallback, and its release is harmless.
    EXPECT_EQ(GreAcquireBrush(0x123456), GreWhiteBrush());
    GreReleaseBrush(0x123456);
}

// A drawing scope clipped to a rectangle: one that holds the whole bitmap selects no
// clip at all (a printer driver would clip every call to it), a smaller one clips, in
// either orientation, and the context's state comes back afterwards.
TEST(SavedDC, ClipsOnlyWhereTheRectangleNarrowsWhatTheContextShows) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 100, 80);
    // A new memory context holds a 1 by 1 bitmap; selecting this one makes the drawing surface 100
    // by 80, the size the cases are measured against.
    HGDIOBJ old = SelectObject(dc, bitmap);
    struct Case {
        RECT clip;
        bool clipped;
    } const cases[] = {
        {{0, 0, 100, 80}, false},
        {{-5, 90, 120, -3}, false},
        {{10, 10, 50, 40}, true},
        {{50, 40, 10, 10}, true},
        {{0, 0, 100, 79}, true},
    };
    for (const Case& c : cases) {
        // GetClipRgn copies into an existing region, so an empty one is made first. It returns 1
        // when a clip is set and 0 when there is none.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        {
            // The inner block ends the scope object's life before the check that the clip is gone.
            // The second case is upside down but spans -3 to 90, so it covers the bitmap; the last
            // misses one row, so it clips.
            GreSavedDC state(dc, &c.clip);
            EXPECT_EQ(GetClipRgn(dc, region), c.clipped ? 1 : 0) << c.clip.left << "," << c.clip.top;
            if (c.clipped) {
                RECT box{};
                GetClipBox(dc, &box);
                // The absolute value allows for swapped edges: 10 - 50 still means a width of 40.
                EXPECT_EQ(box.right - box.left, std::abs(c.clip.right - c.clip.left));
            }
        }
        EXPECT_EQ(GetClipRgn(dc, region), 0);
        DeleteObject(region);
    }
    // A bitmap cannot be deleted while selected into a context, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
