// The screen page's metafile written record by record holds exactly the bytes that
// GDI's own metafile recording writes for the same calls, so that a page plays as it
// always did.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "grepagemf.h"

namespace {

using Bytes = std::vector<BYTE>;

// Takes the metafile over: it is deleted once its bytes are copied, so the caller must not use it
// again. The first call, without a buffer, answers the size, the second fills the buffer. A null
// handle gives no bytes.
Bytes BitsOf(HMETAFILE mf) {
    Bytes bits(mf ? GetMetaFileBitsEx(mf, 0, nullptr) : 0);
    if (mf) {
        GetMetaFileBitsEx(mf, static_cast<UINT>(bits.size()), bits.data());
        DeleteMetaFile(mf);
    }
    return bits;
}

// The kept page in the same form as GDI's. A null page gives no bytes, so a recording that failed
// can't equal the expected ones, which are checked not to be empty.
Bytes BitsOf(const GreMetafileBitsPtr& page) {
    return page ? Bytes(page->data(), page->data() + page->size) : Bytes{};
}

// One page's calls, made on either recording.
struct Calls {
    // DrawPage reaches both recordings through these members alone, so a difference in the bytes
    // comes from the recording and not from the calls. `select` takes fonts and pens alike.
    std::function<void(HGDIOBJ)> select;
    std::function<void(UINT)> align;
    std::function<void(COLORREF)> textColour;
    std::function<void(int)> bkMode;
    std::function<void(COLORREF)> bkColour;
    // The advances come last and may be null; the rectangle before the text clips it.
    std::function<void(int, int, const RECT&, const char*, UINT, const INT*)> text;
    std::function<void(const RECT&, HBRUSH)> fill;
    std::function<void(int, int, int, int)> line;
};

// Owns its GDI objects and deletes them at its end, so it is passed by reference and declared
// before the recordings that select from it.
struct Objects {
    HFONT bold, italic;
    HPEN pen;
    HBRUSH grey, blue;
    Objects() {
        LOGFONTA lf = {};
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lstrcpyA(lf.lfFaceName, "Arial");
        bold = CreateFontIndirectA(&lf);
        // The second font reuses the structure with other values in most fields, so that a field
        // written in the wrong place shows. A positive height asks for the height of the cell,
        // while the -13 above asks for that of the characters.
        lf.lfHeight = 40;
        lf.lfWeight = FW_NORMAL;
        lf.lfItalic = 1;
        lf.lfUnderline = 1;
        lf.lfQuality = PROOF_QUALITY;
        lstrcpyA(lf.lfFaceName, "Liberation Serif");
        italic = CreateFontIndirectA(&lf);
        pen = CreatePen(PS_SOLID, 3, RGB(10, 20, 30));
        grey = CreateSolidBrush(RGB(200, 200, 200));
        blue = CreateSolidBrush(RGB(0, 0, 255));
    }
    ~Objects() {
        DeleteObject(bold);
        DeleteObject(italic);
        DeleteObject(pen);
        DeleteObject(grey);
        DeleteObject(blue);
    }
};

// Texts of odd and even length, with and without advances, objects selected again,
// fills with a brush used twice, rules with a made and a stock pen, and coordinates
// past what a metafile's 16 bits hold.
void DrawPage(const Calls& c, const Objects& o) {
    const INT dx[] = {7, 8, 9, 10, 11, 12, 13};
    const RECT clip{10, 20, 300, 40};
    c.select(o.bold);
    c.align(TA_BASELINE | TA_LEFT);
    c.textColour(RGB(1, 2, 3));
    c.bkMode(TRANSPARENT);
    // Metafile records are counted in 16-bit words, so the five bytes of this text need a padding
    // byte, while the six of "Totals" need none.
    c.text(12, 34, clip, "Hello", 5, dx);
    c.select(o.italic);
    // The signed 16 bits end at 32767. Whatever GDI writes for 70000 and for the sides of this
    // clip rectangle, the page's own recording has to write too.
    c.text(-5, 70000, RECT{-70000, 5, 80000, 9}, "Totals", 6, dx);
    // The bold font has been selected before, so this tests how a recording refers to an object it
    // already knows.
    c.select(o.bold);
    c.bkMode(OPAQUE);
    c.bkColour(RGB(250, 240, 230));
    // Without advances the record has to end after its text, as GDI's does.
    c.text(400, 500, clip, "x", 1, nullptr);
    c.fill(RECT{1, 2, 30, 40}, o.grey);
    c.fill(RECT{5, 6, 7, 8}, o.grey);
    // The left side is greater than the right, which makes the width -10, and the top is out of
    // range: the fill has to be recorded with GDI's own result for both.
    c.fill(RECT{100, 70000, 90, 70010}, o.blue);
    c.select(o.pen);
    c.line(1, 2, 300, 2);
    c.select(GetStockObject(BLACK_PEN));
    c.line(-1, 66000, 3, 4);
    c.textColour(RGB(255, 0, 0));
    c.text(0, 0, clip, "Region 7", 7, dx);
}

TEST(PageMetafile, WritesTheRecordsGdiWritesForTheSameCalls) {
    const Objects objects;

    HDC dc = CreateMetaFileA(nullptr);
    ASSERT_NE(dc, nullptr);
    SetBkMode(dc, OPAQUE);  // as a page's recording starts
    DrawPage(Calls{[&](HGDIOBJ o) { SelectObject(dc, o); }, [&](UINT a) { SetTextAlign(dc, a); },
                   [&](COLORREF c) { SetTextColor(dc, c); }, [&](int m) { SetBkMode(dc, m); },
                   [&](COLORREF c) { SetBkColor(dc, c); },
                   [&](int x, int y, const RECT& r, const char* t, UINT n, const INT* dx) {
                       ExtTextOutA(dc, x, y, ETO_CLIPPED, &r, t, n, dx);
                   },
                   [&](const RECT& r, HBRUSH b) { FillRect(dc, &r, b); },
                   [&](int x1, int y1, int x2, int y2) {
                       MoveToEx(dc, x1, y1, nullptr);
                       LineTo(dc, x2, y2);
                   }},
             objects);
    // Closing ends the recording and the device context with it; the metafile it answers is
    // deleted inside BitsOf.
    const Bytes expected = BitsOf(CloseMetaFile(dc));
    // Two recordings that both failed would be equal as empty vectors, so the expected bytes must
    // be there before anything is compared.
    ASSERT_FALSE(expected.empty());

    GrePageMetafile page;
    ASSERT_TRUE(page.open());
    DrawPage(Calls{[&](HGDIOBJ o) { page.selectObject(o); }, [&](UINT a) { page.setTextAlign(a); },
                   [&](COLORREF c) { page.setTextColor(c); }, [&](int m) { page.setBkMode(m); },
                   [&](COLORREF c) { page.setBkColor(c); },
                   [&](int x, int y, const RECT& r, const char* t, UINT n, const INT* dx) {
                       page.extTextOut(x, y, ETO_CLIPPED, r, t, n, dx);
                   },
                   [&](const RECT& r, HBRUSH b) { page.fillRect(r, b); },
                   [&](int x1, int y1, int x2, int y2) {
                       page.moveTo(x1, y1);
                       page.lineTo(x2, y2);
                   }},
             objects);
    const Bytes written = BitsOf(page.close());
    EXPECT_EQ(written, expected);
}

TEST(PageMetafile, AnEmptyPageAndAClosedOneAreStillWellFormed) {
    GrePageMetafile page;
    ASSERT_TRUE(page.open());
    HDC dc = CreateMetaFileA(nullptr);
    // An opened page already holds its background mode, so GDI's empty metafile needs this one
    // call to have the same bytes.
    SetBkMode(dc, OPAQUE);
    EXPECT_EQ(BitsOf(page.close()), BitsOf(CloseMetaFile(dc)));
    // Nothing is recorded once the page is closed, and closing again makes nothing.
    page.setTextColor(RGB(1, 1, 1));
    EXPECT_FALSE(page.close());
}

// Pixels of a metafile played into a white bitmap by `play`.
Bytes Played(const std::function<BOOL(HDC)>& play, BOOL* answer) {
    constexpr int width = 640, height = 120;
    BITMAPINFO bi = {};
    // The negative height puts the top row first in memory, which the offset of a pixel in the
    // playing test relies on.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    *answer = play(dc);
    // GDI may hold drawing calls back in a batch, so they are flushed before the pixels are read
    // straight from memory.
    GdiFlush();
    // Rows are padded to four bytes; 640 * 3 is 1920 and needs no padding, so this copies 230400
    // bytes. The copy comes before the bitmap is deleted, as `bits` goes with it.
    const Bytes pixels(static_cast<BYTE*>(bits), static_cast<BYTE*>(bits) + ((width * 3 + 3) & ~3) * height);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

// The page kept as its bytes plays as GDI plays the same metafile: every pixel alike,
// the grey fill where it was recorded.
TEST(PageMetafile, ItsBytesPlayAsGdisOwnMetafile) {
    const Objects objects;
    GrePageMetafile page;
    ASSERT_TRUE(page.open());
    DrawPage(Calls{[&](HGDIOBJ o) { page.selectObject(o); }, [&](UINT a) { page.setTextAlign(a); },
                   [&](COLORREF c) { page.setTextColor(c); }, [&](int m) { page.setBkMode(m); },
                   [&](COLORREF c) { page.setBkColor(c); },
                   [&](int x, int y, const RECT& r, const char* t, UINT n, const INT* dx) {
                       page.extTextOut(x, y, ETO_CLIPPED, r, t, n, dx);
                   },
                   [&](const RECT& r, HBRUSH b) { page.fillRect(r, b); },
                   [&](int x1, int y1, int x2, int y2) {
                       page.moveTo(x1, y1);
                       page.lineTo(x2, y2);
                   }},
             objects);
    const GreMetafileBitsPtr bits = page.close();
    ASSERT_TRUE(bits);
    BOOL ours = FALSE, gdis = FALSE;
    const Bytes kept = Played([&](HDC dc) { return GrePlayMetafileBits(dc, bits.get()); }, &ours);
    const Bytes own = Played([&](HDC dc) {
        // GDI gets a metafile made from the very same bytes, so the two plays differ only in who
        // reads the records.
        HMETAFILE mf = SetMetaFileBitsEx(bits->size, bits->data());
        const BOOL played = PlayMetaFile(dc, mf);
        DeleteMetaFile(mf);
        return played;
    }, &gdis);
    EXPECT_EQ(ours, 1);
    EXPECT_EQ(gdis, TRUE);
    // Compared as a plain truth value, so a failure doesn't print the pixels.
    EXPECT_TRUE(kept == own);
    // 10 * 1920 + 75 is byte 19275. The text recorded last can't cover this pixel, since its clip
    // rectangle starts at y 20. Blue, green and red are all 200 in the fill, so the order of the
    // bytes doesn't matter.
    const size_t at = (10 * ((640 * 3 + 3) & ~3)) + 25 * 3;  // x 25, y 10: inside the grey fill
    EXPECT_EQ(kept[at], 200);
    EXPECT_EQ(kept[at + 1], 200);
    EXPECT_EQ(kept[at + 2], 200);
}

}  // namespace
