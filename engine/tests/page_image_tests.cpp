// A page as a person sees it: page 1 of a small report played from its metafile into a
// bitmap and compared with a reference picture, within a tolerance for the smoothing of
// fonts. The reference (engine/tests/data/page_reference.bmp) is made by this test when
// it is missing: delete it and run the test to make it anew, then look at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "page_fixture.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr;  // rows top first, 3 bytes a pixel
};

Picture playPage(const Report& r) {
    HDC screen = GetDC(nullptr);
    Picture p;
    p.width = MulDiv(8500, GetDeviceCaps(screen, LOGPIXELSX), 1000);
    p.height = MulDiv(11000, GetDeviceCaps(screen, LOGPIXELSY), 1000);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, p.width, p.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    GrePagePlayOptions outlines = {1, 1};
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc), &outlines), 1);
    GdiFlush();
    const int stride = (p.width * 3 + 3) & ~3;
    p.bgr.resize(static_cast<size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.bgr[static_cast<size_t>(y) * p.width * 3], static_cast<uint8_t*>(bits) + y * stride,
                    static_cast<size_t>(p.width) * 3);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return p;
}

// The reference is kept in grey (8 bits a pixel with a grey palette): a third of the
// size, and all the comparison needs.
uint8_t grey(const uint8_t* bgr) { return static_cast<uint8_t>((bgr[0] * 29 + bgr[1] * 150 + bgr[2] * 77) >> 8); }

bool writeBmp(const std::string& path, const Picture& p) {
    const int stride = (p.width + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {sizeof ih, p.width, -p.height, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    RGBQUAD palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih + sizeof palette;
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(stride * p.height);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&ih, sizeof ih, 1, f);
    std::fwrite(palette, sizeof palette, 1, f);
    std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) row[x] = grey(&p.bgr[(static_cast<size_t>(y) * p.width + x) * 3]);
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// The grey values of a reference, top row first.
bool readBmp(const std::string& path, int* width, int* height, std::vector<uint8_t>* values) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    bool ok = std::fread(&fh, sizeof fh, 1, f) == 1 && std::fread(&ih, sizeof ih, 1, f) == 1 && ih.biBitCount == 8;
    if (ok) {
        *width = ih.biWidth;
        *height = ih.biHeight < 0 ? -ih.biHeight : ih.biHeight;
        const int stride = (*width + 3) & ~3;
        std::fseek(f, static_cast<long>(fh.bfOffBits), SEEK_SET);
        std::vector<uint8_t> row(static_cast<size_t>(stride));
        values->resize(static_cast<size_t>(*width) * *height);
        for (int y = 0; ok && y < *height; ++y) {
            ok = std::fread(row.data(), 1, row.size(), f) == row.size();
            const int to = ih.biHeight < 0 ? y : *height - 1 - y;
            std::memcpy(&(*values)[static_cast<size_t>(to) * *width], row.data(), static_cast<size_t>(*width));
        }
    }
    std::fclose(f);
    return ok;
}

TEST(PageImage, PageOneLooksAsItsReference) {
    ListReport r;
    r.group(GRE_GROUP_PAGE);
    const uint32_t title = r.text(r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), "'Orders of the week'", 0, 6000);
    ASSERT_EQ(r.send(WM_GRE_FIELD_SET_ADJUST, GRE_ADJUST_CENTER, title), 1);
    GreBorders box = {GRE_BORDER_THIN, GRE_BORDER_THIN, GRE_BORDER_THIN, GRE_BORDER_THICK};
    GreObjectBlock ob = {};
    ob.object = title;
    ob.pointer = &box;
    r.send(WM_GRE_SET_BORDERS, 0, &ob);
    r.text(r.block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), "PageNumber()", 5000, 1000);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 1; i <= 12; ++i) rows.emplace_back(std::string("Customer ").append(std::to_string(i)), std::to_string(i * 125));
    r.rows(rows);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    const Picture page = playPage(r);

    const std::string path = std::string(ENGINE_TEST_DATA) + "/page_reference.bmp";
    int width = 0, height = 0;
    std::vector<uint8_t> reference;
    if (!readBmp(path, &width, &height, &reference)) {
        ASSERT_TRUE(writeBmp(path, page)) << path;
        GTEST_SKIP() << "made the reference " << path << "; look at it and keep it";
    }
    ASSERT_EQ(width, page.width);
    ASSERT_EQ(height, page.height);
    // Pixels whose grey differs clearly; a few are allowed for font smoothing.
    size_t differing = 0, ink = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        if (std::abs(grey(&page.bgr[i * 3]) - reference[i]) > 64) ++differing;
        if (reference[i] < 128) ++ink;
    }
    EXPECT_GT(ink, 1000u) << "the reference shows the page";
    EXPECT_LE(differing, ink / 50) << differing << " of " << reference.size() << " pixels differ";
}

}  // namespace
