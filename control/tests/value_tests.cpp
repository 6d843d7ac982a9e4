// The value objects of a run: their archive images byte for byte, and loading what was
// stored gives the value back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cgvalue.h"
#include "wendrix.h"

namespace {

// The inner scope ends the archive before the bytes are taken, because a storing archive may hold
// data back until it is flushed or closed.
std::vector<uint8_t> stored(CObject& value) {
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        value.Serialize(archive);
    }
    return file.Bytes();
}

// T needs a default constructor, and its fields are then overwritten from the image. The file is
// declared before the archive and so outlives it.
template <typename T>
T loaded(const std::vector<uint8_t>& image) {
    CMemFile file(image.data(), UINT(image.size()));
    CArchive archive(&file, CArchive::load);
    T value;
    value.Serialize(archive);
    return value;
}

}  // namespace

TEST(ValueClasses, TextsStoreTheirLengthInTheArchivedStringForm) {
    struct Case {
        size_t length;
        // Lengths up to 254 take one byte. From 255 on, a 255 byte announces a low-byte-first
        // word: 300 is 0x012C, hence 2C 01. From 65534 on, that word is FFFF and four length bytes
        // follow: 70000 is 0x11170, hence 70 11 01 00.
        std::vector<uint8_t> head;  // after the type word 4, 0
    } cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {255, 255, 0}},
        {300, {255, 0x2C, 0x01}},
        {65534, {255, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
        {70000, {255, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        // The cycling letters make a shifted or repeated stretch visible, which a run of one
        // letter would hide. None is zero, so c_str() carries the full length.
        for (size_t i = 0; i < c.length; ++i) text[i] = char('a' + i % 26);
        CGUString value(text.c_str());
        const auto image = stored(value);
        // For 300 characters this is 2 + 3 + 300 = 305. A wrong size must stop the test here,
        // since the checks below read the image by offset.
        ASSERT_EQ(image.size(), 2 + c.head.size() + c.length);
        EXPECT_EQ(image[0], 4);
        EXPECT_EQ(image[1], 0);
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), image.begin() + 2));
        EXPECT_EQ(std::memcmp(image.data() + 2 + c.head.size(), text.data(), c.length), 0);
        const CGUString back = loaded<CGUString>(image);
        EXPECT_EQ(std::string(static_cast<const char*>(back.m_text)), text);
    }
}

TEST(ValueClasses, NewNumbersAndDatesHaveTheirImagesAndRoundTrip) {
    CGNumber number;
    unsigned char zero[13] = {};
    ToolsNumSetZero(zero, 0);
    auto image = stored(number);
    // Two bytes of type word and the 13 of the cell.
    ASSERT_EQ(image.size(), 15u);
    EXPECT_EQ(image[0], 3);
    EXPECT_EQ(image[1], 0);
    EXPECT_EQ(std::memcmp(image.data() + 2, zero, 13), 0);
    EXPECT_EQ(number.GetValue()[0], zero[0]);
    EXPECT_EQ(number.GetData(), number.GetValue() + 1);

    CGDateTime date;
    EXPECT_EQ(date.m_cell[0], 0) << "a new date is null";
    EXPECT_EQ(date.m_extra, 10);
    image = stored(date);
    // The cell ends at offset 14, and m_extra follows as two bytes, low byte first: 10, 0.
    ASSERT_EQ(image.size(), 17u);
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[15], 10);
    EXPECT_EQ(image[16], 0);

    // A set value comes back; SetText changes nothing on numbers and dates.
    for (int i = 0; i < 13; ++i) number.m_cell[i] = uint8_t(i * 17 + 1);
    number.SetText(0, "99");
    // Cell 1 was filled with 1 * 17 + 1 = 18.
    EXPECT_EQ(number.m_cell[1], 18);
    const CGNumber back = loaded<CGNumber>(stored(number));
    EXPECT_EQ(std::memcmp(back.m_cell, number.m_cell, 13), 0);
    unsigned char copy[13] = {};
    EXPECT_EQ(back.CopyTo(copy), copy);
    EXPECT_EQ(std::memcmp(copy, number.m_cell, 13), 0);

    date.m_cell[0] = 7;
    // The two bytes differ, so swapping them or losing one would fail the comparison below.
    date.m_extra = 0x1234;
    date.SetText(0, "2020-01-01");
    EXPECT_EQ(date.m_cell[0], 7);
    const CGDateTime dateBack = loaded<CGDateTime>(stored(date));
    EXPECT_EQ(std::memcmp(dateBack.m_cell, date.m_cell, 13), 0);
    EXPECT_EQ(dateBack.m_extra, 0x1234);

    EXPECT_EQ(RUNTIME_CLASS(CGDateTime)->m_nObjectSize, 23);
    EXPECT_EQ(RUNTIME_CLASS(CGNumber)->m_nObjectSize, 21);
    EXPECT_EQ(RUNTIME_CLASS(CGUString)->m_nObjectSize, 20);
    // The object is made from the class name alone, so the type word 4 has to come from the
    // construction itself.
    std::unique_ptr<CObject> made(CRuntimeClass::FromName("CGUString")->CreateObject());
    EXPECT_EQ(static_cast<CGUString*>(made.get())->m_type, 4u);
}
