/*
 * Checks the list of fonts that ToolsEnumFonts returns for a device context, and how
 * ToolsFillLogFont completes a LOGFONTA from its face name. FontList wraps the returned block: the
 * constructor locks it, the accessors read straight from the locked bytes, and the destructor
 * releases it. The tests assert that bytes is not null before they call an accessor, since the
 * accessors don't check it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "wendrix.h"

namespace {

// Owns the block, so a pointer from entry() or find() is good only while the list lives.
struct FontList {
    HGLOBAL block;
    const unsigned char* bytes;
    explicit FontList(HDC dc) : block(ToolsEnumFonts(dc)) {
        bytes = block ? static_cast<const unsigned char*>(GlobalLock(block)) : nullptr;
    }
    ~FontList() {
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }
    int count() const {
        uint16_t n;
        std::memcpy(&n, bytes, 2);
        return n;
    }
    // The entries follow a two-byte count without padding: at 115 bytes each, entry 1 starts at
    // 117.
    const ToolsFontEntry& entry(int i) const {
        return *reinterpret_cast<const ToolsFontEntry*>(bytes + 2 + i * sizeof(ToolsFontEntry));
    }
    const ToolsFontEntry* find(const char* face) const {
        for (int i = 0; i < count(); ++i)
            if (std::strcmp(entry(i).logFont.lfFaceName, face) == 0) return &entry(i);
        return nullptr;
    }
};

// The test prefix serves Arial, Times New Roman and Courier New through the Liberation
// fonts under their own names.
TEST(Fonts, ScreenFontListHoldsTheTrueTypeFaces) {
    FontList list(nullptr);
    ASSERT_NE(list.bytes, nullptr);
    ASSERT_GT(list.count(), 3);
    EXPECT_EQ(GlobalSize(list.block), 2 + list.count() * 115u);
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        const ToolsFontEntry* e = list.find(face);
        ASSERT_NE(e, nullptr) << face;
        EXPECT_TRUE(e->fontType & TRUETYPE_FONTTYPE) << face;
        EXPECT_EQ(e->logFont.lfCharSet, ANSI_CHARSET) << face;
        // The bytes the engine and the designer read.
        const auto* raw = reinterpret_cast<const unsigned char*>(e);
        EXPECT_STREQ(reinterpret_cast<const char*>(raw + 28), face);
        EXPECT_EQ(raw[23], e->logFont.lfCharSet);
        EXPECT_EQ(raw[27], e->logFont.lfPitchAndFamily);
        EXPECT_EQ(raw[111], e->fontType);
    }
    // The low two bits hold the pitch; the family sits above them. The loop has already shown that
    // this face is found.
    EXPECT_EQ(list.find("Courier New")->logFont.lfPitchAndFamily & 3, FIXED_PITCH);
    // The first entry seen from the block's start: face at 30, type flags at 113.
    EXPECT_STREQ(reinterpret_cast<const char*>(list.bytes + 30), list.entry(0).logFont.lfFaceName);
    EXPECT_EQ(list.bytes[113], list.entry(0).fontType);
    // Sorted by face, one entry per face, no vertical forms.
    for (int i = 1; i < list.count(); ++i) {
        // Strictly less, ignoring case, so two equal neighbours fail as well as two out of order.
        EXPECT_LT(lstrcmpiA(list.entry(i - 1).logFont.lfFaceName, list.entry(i).logFont.lfFaceName), 0);
        EXPECT_NE(list.entry(i).logFont.lfFaceName[0], '@');
    }
}

TEST(Fonts, PrinterFontList) {
    HDC dc = CreateDCA(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    {
        // The inner scope frees the list before its device context is deleted.
        FontList list(dc);
        ASSERT_NE(list.bytes, nullptr);
        EXPECT_NE(list.find("Times New Roman"), nullptr);
    }
    DeleteDC(dc);
}

TEST(Fonts, FillLogFontCompletesTheFaceAndKeepsTheSize) {
    LOGFONTA lf{};
    lf.lfHeight = 1000;  // hundredths of a point, as the engine keeps it
    lf.lfWeight = 700;
    lf.lfCharSet = 0;
    lstrcpyA(lf.lfFaceName, "Times New Roman");
    ASSERT_TRUE(ToolsFillLogFont(nullptr, &lf));
    EXPECT_EQ(lf.lfHeight, 1000);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, FF_ROMAN);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, OUT_TT_PRECIS);
    LOGFONTA unknown{};
    lstrcpyA(unknown.lfFaceName, "No Such Face Anywhere");
    unknown.lfPitchAndFamily = 0x22;
    EXPECT_FALSE(ToolsFillLogFont(nullptr, &unknown));
    // A refused face must leave the caller's fields as they were.
    EXPECT_EQ(unknown.lfPitchAndFamily, 0x22);
    LOGFONTA empty{};
    EXPECT_FALSE(ToolsFillLogFont(nullptr, &empty));
    EXPECT_FALSE(ToolsFillLogFont(nullptr, nullptr));
}

}  // namespace
