// The archive: little-endian values, the string form at its length boundaries, and
// images that end too soon or claim more than they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib.h"

namespace {

// The bytes are taken while the archive is still open, so this relies on each value reaching the
// file without a flush or close.
std::vector<uint8_t> stored(const CString& text) {
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    archive << text;
    return file.Bytes();
}

// Gives the cause of the refusal, or none when the string loads. The target starts with known text
// so that a partial load would show.
int loadCause(const std::vector<uint8_t>& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    CString text("kept");
    try {
        archive >> text;
    } catch (const CArchiveException& e) {
        EXPECT_STREQ(text, "kept") << "a refused string leaves the target alone";
        return e.m_cause;
    }
    return CArchiveException::none;
}

}  // namespace

TEST(Archive, StringLengthsAtTheBoundaries) {
    struct Case {
        uint32_t length;
        std::vector<uint8_t> prefix;
    };
    // Lengths up to 254 take one byte. From 255 on, 0xFF comes first and a 16-bit length follows,
    // and a further 0xFFFF announces a 32-bit one. 65534 already needs the long form, because its
    // short form would be FF FE FF, the mark of a wide-character string. 70000 is 0x00011170,
    // stored as 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        std::string body(c.length, 'x');
        // Changing letters reveal a shifted or repeated piece, which a body of equal characters
        // would hide.
        for (uint32_t i = 0; i < c.length; ++i) body[i] = static_cast<char>('a' + i % 26);
        const std::vector<uint8_t> bytes = stored(CString(body.c_str()));
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(std::string(bytes.begin() + c.prefix.size(), bytes.end()), body) << c.length;

        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive archive(&file, CArchive::load);
        CString back;
        archive >> back;
        EXPECT_EQ(back.GetLength(), static_cast<int>(c.length));
        EXPECT_STREQ(back, body.c_str()) << c.length;
        EXPECT_EQ(archive.Remaining(), 0u) << "exactly the stored bytes are read";

        // Every shorter image of the same string is refused.
        for (std::size_t cut : {std::size_t{1}, std::size_t{2}, bytes.size() - c.prefix.size() + 1}) {
            // The last cut equals the length plus 1 and so ends inside the prefix: for length 255,
            // 258 bytes less 256 leave 2 of its 3 bytes. The empty string has a single byte, so
            // the cut of 2 is passed over.
            if (cut > bytes.size()) continue;
            EXPECT_EQ(loadCause(std::vector<uint8_t>(bytes.begin(), bytes.end() - cut)), CArchiveException::endOfFile)
                << c.length << " less " << cut;
        }
    }
}

TEST(Archive, ForgedLengthsAreRefusedBeforeAnyRoomIsTaken) {
    // After the three marker bytes the length reads 0x7FFFFFFF, with one byte of text behind it;
    // the next image claims 0xFFFFFFFF with none.
    EXPECT_EQ(loadCause({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), CArchiveException::endOfFile);
    EXPECT_EQ(loadCause({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), CArchiveException::endOfFile);
    EXPECT_EQ(loadCause({0x05, 'a', 'b'}), CArchiveException::endOfFile);
    EXPECT_EQ(loadCause({}), CArchiveException::endOfFile);
    EXPECT_EQ(loadCause({0xFF, 0xFE, 0xFF, 0x01, 'a', 0}), CArchiveException::badSchema)
        << "wide-character strings are not read as single-byte text";
}

TEST(Archive, ValuesAreLittleEndianAndReadBack) {
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        // The sizes are 1, 2, 4, 4 and 2, so 13 bytes are expected. The negative values are stored
        // in two's complement: -2 as FE FF FF FF and -3 as FD FF.
        archive << uint8_t{0x01} << uint16_t{0x0302} << uint32_t{0x07060504} << int32_t{-2} << int16_t{-3};
        EXPECT_THROW(
            {
                uint8_t b;
                archive >> b;
            },
            CArchiveException)
            << "a storing archive does not read";
    }
    const std::vector<uint8_t> expect = {1, 2, 3, 4, 5, 6, 7, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF};
    EXPECT_EQ(file.Bytes(), expect);

    // Storing left the position at the end, where a load would find nothing.
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    uint8_t a;
    uint16_t b;
    uint32_t c;
    int32_t d;
    int16_t e;
    archive >> a >> b >> c >> d >> e;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0x0302);
    EXPECT_EQ(c, 0x07060504u);
    EXPECT_EQ(d, -2);
    EXPECT_EQ(e, -3);
    // The value must survive the failed read, which shows that a refused load does not touch its
    // target.
    uint32_t past = 99;
    try {
        archive >> past;
        ADD_FAILURE() << "read past the end";
    } catch (const CArchiveException& ex) {
        EXPECT_EQ(ex.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(past, 99u);
    char raw[4];
    // Unlike the typed operators, Read reports a short count and does not throw.
    EXPECT_EQ(archive.Read(raw, sizeof raw), 0u) << "a raw read at the end answers 0";
    EXPECT_THROW(archive << uint8_t{1}, CArchiveException) << "a loading archive does not write";
}

TEST(Archive, ThroughAFileOnDisk) {
    char directory[MAX_PATH];
    char name[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, directory), 0u);
    ASSERT_NE(GetTempFileNameA(directory, "cla", 0, name), 0u);
    {
        // The inner scope closes the file before it is opened again; the archive is declared later
        // and so goes before the file it uses.
        CFile file(name, CFile::modeCreate | CFile::modeWrite);
        CArchive archive(&file, CArchive::store);
        archive << CString("Velmora") << uint32_t{42};
    }
    {
        CFile file(name, CFile::modeRead);
        // One length byte, seven characters and four bytes for the number make 12.
        EXPECT_EQ(file.GetLength(), 12u);
        CArchive archive(&file, CArchive::load);
        CString text;
        uint32_t value = 0;
        archive >> text >> value;
        EXPECT_STREQ(text, "Velmora");
        EXPECT_EQ(value, 42u);
    }
    DeleteFileA(name);
    try {
        // The file was deleted just above, so the name is valid but surely absent.
        CFile missing(name, CFile::modeRead);
        ADD_FAILURE() << "a missing file opened";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_lOsError, ERROR_FILE_NOT_FOUND);
    }
    CFile closed;
    CFileException error;
    // Open reports failure by its result, where the constructor above throws.
    EXPECT_FALSE(closed.Open(nullptr, CFile::modeRead, &error));
}
