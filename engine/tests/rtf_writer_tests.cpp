// The rich-text writer on its own: the exact bytes of the header, text runs, borders,
// frames, pictures and page breaks; growth without overflow; files and their failures.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "file_fixture.h"
#include "grertf.h"
#include "rtf_fixture.h"
#include "unixshell.h"

namespace {

// A document for the clipboard, freed with the object.
struct Document {
    // A null name makes a document in memory, any other a document for a file. The handle is null
    // when the begin is refused, and the destructor allows for that.
    explicit Document(const char* file = nullptr) : handle(RtfBegin(file)) {}
    ~Document() {
        // Ends without keeping, so a test that stops early leaves no file behind.
        if (handle) RtfEnd(handle, 0);
    }
    // A copy would end the same handle a second time.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    // Ends the document here (keeping a file) and answers what RtfEnd answered.
    int end(int keep) {
        // The handle is cleared whatever the answer, because the document is gone even when the
        // end fails, and the destructor must not end it again.
        const int result = RtfEnd(handle, keep);
        handle = nullptr;
        return result;
    }
    std::string text() const { return RtfText(handle); }
    // The writer takes this handle by value, so it has to stay the same while the document grows.
    HGLOBAL handle;
};

// Begins with the brace that closes the font table, so that RtfOpening(), the font entries and
// this tail together make a full header. The line breaks are part of the exact bytes, and the page
// setup is that of LetterHeader.
const std::string kHeaderTail =
    R"(}{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;\red0\green255\blue0;)"
    "\n"
    R"(\red255\green0\blue255;\red255\green0\blue0;\red255\green255\blue0;\red255\green255\blue255)"
    R"(;\red0\green0\blue127;\red0\green127\blue127;\red0\green127\blue0;\red127\green0\blue127;\red127\green0\blue0;\red127)"
    R"(\green127\blue0;\red127\green127\blue127;)"
    "\n"
    R"(\red192\green192\blue192;}{\stylesheet{\fs20\lang1033 \snext0 Normal;}}{\info{\author })"
    R"({\creatim\yr1992\mo4\dy18\hr16\min43}{\version1}{\edmins0}{\nofpages)"
    R"(0}{\nofwords0}{\nofchars0})"
    "\n"
    R"({\vern16504}}\paperw12240\paperh15840\margl1800\margr1800\margt1440\margb1440\gutter0 )"
    R"(\widowctrl\ftnbj \sectd \linex0\endnhere \pard\plain \fs20\lang1033 )";

// A letter page with 1.25-inch side and 1-inch top and bottom margins.
int LetterHeader(HGLOBAL document) { return RtfHeader(document, 8500, 11000, 1250, 1250, 1000, 1000); }

// Fonts are added before the header, because the header writes the table and closes it. The
// entries keep the order and the numbers they were given.
TEST(RtfWriter, HeaderHoldsTheFontTableColoursInformationAndPageSetup) {
    Document doc;
    ASSERT_NE(doc.handle, nullptr);
    EXPECT_EQ(doc.text(), "");
    EXPECT_EQ(RtfAddFont(doc.handle, 1, "swiss", "Arial"), 1);
    EXPECT_EQ(RtfAddFont(doc.handle, 2, "roman", "Times New Roman"), 1);
    ASSERT_EQ(LetterHeader(doc.handle), 1);
    EXPECT_EQ(doc.text(), RtfOpening() + R"({\f1\fswiss Arial;}{\f2\froman Times New Roman;})" +
                              kHeaderTail);

    // Lengths are thousandths of an inch written as twips, truncated.
    Document odd;
    // The arguments are width, height, left, right, top and bottom. 999 gives 1438.56 and is
    // written as 1438, 2 gives 2.88 and is written as 2, and a negative margin keeps its sign.
    ASSERT_EQ(RtfHeader(odd.handle, 1000, 1, 0, -1000, 999, 2), 1);
    EXPECT_NE(odd.text().find(R"(\paperw1440\paperh1\margl0\margr-1440\margt1438\margb2\gutter0 )"), std::string::npos);
}

// Two limits apply separately: the space for the names and the number of fonts. The long names
// reach the first one, the short names the second.
TEST(RtfWriter, FontTableKeepsTwentyFontsWhoseNamesFitTheirLists) {
    Document doc;
    const std::string longFace(59, 'F');  // 60 bytes with its zero: 16 fit in 1000
    int added = 0;
    while (RtfAddFont(doc.handle, added + 1, "nil", longFace.c_str())) ++added;
    // Sixteen names take 960 bytes, and a seventeenth would need 1020.
    EXPECT_EQ(added, 16);
    // One-letter names still fit in the 40 bytes left, so the refused long name took no place in
    // the table.
    for (; added < RTF_MAX_FONTS; ++added) EXPECT_EQ(RtfAddFont(doc.handle, added + 1, "nil", "A"), 1);
    // There is still space for this name; it is refused for the count alone.
    EXPECT_EQ(RtfAddFont(doc.handle, 21, "nil", "B"), 0);
    ASSERT_EQ(LetterHeader(doc.handle), 1);
    const std::string text = doc.text();
    EXPECT_NE(text.find("{\\f16\\fnil " + longFace + ";}{\\f17\\fnil A;}"), std::string::npos);
    // The table closes right after font 20, so neither refused font was written.
    EXPECT_NE(text.find("{\\f20\\fnil A;}}{\\colortbl"), std::string::npos);
}

TEST(RtfWriter, TextRunsAreWrittenAsPositionedParagraphs) {
    // Position (2000, 1000) and width 1000 in twips. The vertical place is written before the
    // horizontal one, the reverse of the argument order.
    const std::string place = R"(\pvpg\posy1440\phpg\posx2880\absw1440\dxfrtext0\tx0 )";
    struct Case {
        const char* name;
        // Font -1 means none, size 0 stands for 24 half-points, and alignments run from 1 to 4. A
        // font or a style puts the run in a group of its own, so that its settings end with it;
        // with neither, only the size is written and no braces.
        int32_t font, size, style, align;
        // A std::string, because one case has a zero byte in the middle of its text.
        std::string text;
        // 0 means up to the terminating zero. Any other value is the exact number of bytes, zero
        // bytes included, which is how the eleven bytes of the control case all get through.
        uint32_t length;
        int result;
        std::string written;
    } cases[] = {
        {"bold italic in font 1 at 10 points", 1, 20, RTF_BOLD | RTF_ITALIC, RTF_ALIGN_LEFT, "Total", 0, 1,
         R"(\par \pard \ql)" + place + R"({\f1\fs20\b1\strike0\i1\ul0 Total})"},
        {"size 0 is 24 half-points", 2, 0, RTF_STRIKE | RTF_UNDERLINE, RTF_ALIGN_RIGHT, "x", 0, 1,
         R"(\par \pard \qr)" + place + R"({\f2\fs24\b0\strike1\i0\ul1 x})"},
        {"no font, no style", -1, 0, 0, RTF_ALIGN_CENTER, "plain", 0, 1,
         R"(\par \pard \qc)" + place + R"(\fs24 plain)"},
        {"no font with a style", -1, 18, RTF_BOLD, RTF_ALIGN_JUSTIFY, "b", 0, 1,
         R"(\par \pard \qj)" + place + R"({\fs18\b1\strike0\i0\ul0 b})"},
        {"braces and backslashes escaped", 0, 20, 0, RTF_ALIGN_LEFT, "a{b}\\c", 0, 1,
         R"(\par \pard \ql)" + place + R"({\f0\fs20\b0\strike0\i0\ul0 a\{b\}\\c})"},
        {"control bytes and bytes beyond ASCII as hex, a tab as it is", -1, 20, 0, RTF_ALIGN_LEFT,
         std::string("a\0b\r\n\tc\x7f\xe9\x80\xff", 11), 11, 1,
         R"(\par \pard \ql)" + place + "\\fs20 a\\'00b\\'0d\\'0a\tc\x7f\\'e9\\'80\\'ff"},
        {"the length given cuts the text", -1, 20, 0, RTF_ALIGN_LEFT, "abcdef", 3, 1,
         R"(\par \pard \ql)" + place + R"(\fs20 abc)"},
        {"alignment 0 is refused", 1, 20, 0, 0, "no", 0, 0, ""},
        {"alignment 5 is refused", 1, 20, 0, 5, "no", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so the whole text can be compared and a refused run must
        // leave it empty.
        Document doc;
        EXPECT_EQ(RtfTextRun(doc.handle, 2000, 1000, 1000, c.font, c.size, c.style, c.align, c.text.data(), c.length),
                  c.result);
        EXPECT_EQ(doc.text(), c.written);
    }
}

// Code page 932: a character's second byte may be a backslash or a brace. The document
// names that code page and writes both bytes of each character as hex, so that a reader
// takes them as one character. This program runs once more under Japanese for it.
TEST(RtfWriter, DoubleByteTextUnderAJapaneseCodePage) {
    // Runs only the suite below. That suite has its own name so that the filter does not match
    // this test, which would start the program again without end.
    const std::string out = RunUnderJapaneseCodePage("RtfWriterDoubleByte.*");
    // A skipped test is not counted as passed, so this also proves that the inner test really ran.
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
}

TEST(RtfWriterDoubleByte, BothBytesOfACharacterAreHex) {
    if (!IsJapaneseCodePageRun()) GTEST_SKIP() << "runs inside the test above";
    ASSERT_EQ(GetACP(), 932u);
    Document doc;
    ASSERT_EQ(LetterHeader(doc.handle), 1);
    // The code page is named in the opening words of the header, whereas the run checked below
    // needs no header.
    EXPECT_EQ(doc.text().rfind("{\\rtf1\\ansi\\ansicpg932 ", 0), 0u);
    // 0x95 0x5C ends in a backslash, 0x83 0x7B in a brace; 0xB1 is a character of one byte.
    Document run;
    // The single brace and the last backslash are real ones and are escaped with a backslash. The
    // bytes 0x5C and 0x7B that belong to a character are written as \'5c and \'7b, since a reader
    // would otherwise take them for markup.
    ASSERT_EQ(RtfTextRun(run.handle, 0, 0, 1000, -1, 20, 0, RTF_ALIGN_LEFT, "a\x95\x5C{\x83\x7B\xB1\\", 0), 1);
    EXPECT_EQ(run.text(), "\\par \\pard \\ql\\pvpg\\posy0\\phpg\\posx0\\absw1440\\dxfrtext0\\tx0 \\fs20 "
                          "a\\'95\\'5c\\{\\'83\\'7b\\'b1\\\\");
}

TEST(RtfWriter, NumbersAreWrittenAsTheCLibraryWritesThem) {
    // Frames above, left of and far below the page, of no size and of the largest one.
    const int32_t values[][4] = {{0, 0, 0, 0}, {-5000, -1, 1, -7}, {1234567, 1491308, 999, 2}, {-1491308, 7, 0, -1}};
    // Each row is x, y, width and height. 1491308 is the largest length whose product with 1440
    // still fits in 32 bits: 2147483520.
    for (const auto& v : values) {
        Document doc;
        ASSERT_EQ(RtfTextFrame(doc.handle, v[0], v[1], v[2], v[3]), 1);
        char expected[256];
        // Integer division drops the fraction towards zero for negative numbers too: -7 gives
        // -10080 / 1000 = -10, and -1 gives -1.
        std::snprintf(expected, sizeof expected, "\\par \\pard\\pvpg\\posy%d\\phpg\\posx%d\\absw%d\\absh%d\\dxfrtext0\\tx0 \n\\par ",
                      v[1] * 1440 / 1000, v[0] * 1440 / 1000, v[2] * 1440 / 1000, v[3] * 1440 / 1000);
        EXPECT_EQ(doc.text(), expected);
    }
}

// Borders are only collected by RtfBorders and come out with the next run, frame or picture. The
// queue is emptied then, even if that element is refused.
TEST(RtfWriter, BordersAreQueuedForTheNextParagraphOnly) {
    Document doc;
    // Sides 0..6 and styles 1..6; at most eight.
    EXPECT_EQ(RtfBorders(doc.handle, 7, RTF_STYLE_SINGLE), 0);
    // The refused calls here take no place in the queue, as the eight accepted ones below show.
    EXPECT_EQ(RtfBorders(doc.handle, -1, RTF_STYLE_SINGLE), 0);
    EXPECT_EQ(RtfBorders(doc.handle, RTF_SIDE_TOP, 0), 0);
    EXPECT_EQ(RtfBorders(doc.handle, RTF_SIDE_TOP, 7), 0);
    const int32_t sides[] = {RTF_SIDE_BOX,   RTF_SIDE_TOP,     RTF_SIDE_BOTTOM, RTF_SIDE_LEFT,
                             RTF_SIDE_RIGHT, RTF_SIDE_BETWEEN, RTF_SIDE_NONE,   RTF_SIDE_LEFT};
    // The styles go 1 to 6 and then 1 and 2 again. The left side is queued twice, and both entries
    // are written, in the order they were queued.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(RtfBorders(doc.handle, sides[i], 1 + i % 6), 1) << i;
    // A ninth border with valid values, refused only because the queue is full.
    EXPECT_EQ(RtfBorders(doc.handle, RTF_SIDE_LEFT, RTF_STYLE_SINGLE), 0);

    ASSERT_EQ(RtfTextFrame(doc.handle, 0, 0, 1000, 500), 1);
    // Seven borders for eight entries: RTF_SIDE_NONE takes a place in the queue but writes
    // nothing.
    EXPECT_EQ(doc.text(), R"(\par \pard\box\brdrs\brdrw15\brsp20 \brdrt\brdrth\brdrw15\brsp20 )"
                          R"(\brdrb\brdrsh\brdrw15\brsp20 \brdrl\brdrhair\brdrw15\brsp20 \brdrr\brdrdot\brdrw15\brsp20 )"
                          R"(\brdrbtw\brdrdb\brdrw15\brsp20 \brdrl\brdrth\brdrw15\brsp20 )"
                          R"(\pvpg\posy0\phpg\posx0\absw1440\absh720\dxfrtext0\tx0 )"
                          "\n"
                          R"(\par )");

    // The queue emptied with that frame; a run refused for its alignment takes its
    // borders with it.
    ASSERT_EQ(RtfBorders(doc.handle, RTF_SIDE_BOTTOM, RTF_STYLE_DOUBLE), 1);
    // Alignment 9 does not exist. If the queued bottom border survived this refusal, it would show
    // up in the next run.
    EXPECT_EQ(RtfTextRun(doc.handle, 0, 0, 0, -1, 20, 0, 9, "x", 0), 0);
    const size_t before = doc.text().size();
    ASSERT_EQ(RtfTextRun(doc.handle, 0, 0, 0, -1, 20, 0, RTF_ALIGN_LEFT, "y", 0), 1);
    EXPECT_EQ(doc.text().substr(before),
              R"(\par \pard \ql\pvpg\posy0\phpg\posx0\absw0\dxfrtext0\tx0 \fs20 y)");
}

TEST(RtfWriter, EscapedTextNeverOutgrowsItsBuffers) {
    Document doc;
    // Every byte of these texts grows when escaped; each run is longer than the last,
    // so the escape buffer is grown between runs.
    std::string expected;
    // A quarter of the bytes become four characters and the others two, so the escaped lengths are
    // 1750, 12500 and 100000.
    for (const size_t length : {700u, 5000u, 40000u}) {
        std::string text, escaped;
        for (size_t i = 0; i < length; ++i) {
            const char c = "{}\\\x01"[i % 4];
            text += c;
            escaped += c == '\x01' ? std::string("\\'01") : std::string("\\") + c;
        }
        ASSERT_EQ(RtfTextRun(doc.handle, 0, 0, 1000, -1, 20, 0, RTF_ALIGN_LEFT, text.data(),
                             static_cast<uint32_t>(text.size())),
                  1);
        expected += R"(\par \pard \ql\pvpg\posy0\phpg\posx0\absw1440\dxfrtext0\tx0 \fs20 )" + escaped;
    }
    // Compares the whole document, so a growth that damaged an earlier run would be seen as well.
    EXPECT_EQ(doc.text(), expected);
}

TEST(RtfWriter, PicturesCarryPlacementScaleCropsBordersAndHexBytes) {
    Document doc;
    RtfPictureInfo info{};
    info.x = 1000;
    info.y = 500;
    // The visible size fits the values below: a goal of 1000 by 500 at 200 per cent is 2000 by
    // 1000, less the crops of 250 and 125, also doubled, which leaves 1500 by 750.
    info.width = 1500;
    info.height = 750;
    info.goalWidth = 1000;
    info.goalHeight = 500;
    info.scaleX = 200;
    info.scaleY = 200;
    info.cropRight = 250;
    info.cropBottom = 125;
    // The mode is written after \wmetafile, here 8. A mode of 0 marks a bitmap instead, as in the
    // second half of the test.
    info.mappingMode = MM_ANISOTROPIC;
    // Includes values below 16, which must keep their leading zero, or the digits after them would
    // pair up wrongly.
    const unsigned char bytes[] = {0x01, 0x00, 0xAB, 0xff, 0x7c};
    // A picture writes its queued borders inside its own group, just before the data, and not
    // after \pard as a run does.
    ASSERT_EQ(RtfBorders(doc.handle, RTF_SIDE_LEFT, RTF_STYLE_SINGLE), 1);
    ASSERT_EQ(RtfWritePicture(doc.handle, info, bytes, sizeof bytes), 1);
    EXPECT_EQ(doc.text(), R"(\par \pard \pvpg\posy720\phpg\posx1440 {{\pict\wmetafile8\picw2160\pich1080)"
                          R"(\picwgoal1440\pichgoal720 \picscalex200\picscaley200 \piccropr360 \piccropb180 )"
                          R"(\brdrl\brdrs\brdrw15\brsp20 0100ABFF7C}})");

    // A bitmap, no scale when one of the two is 0, and every crop.
    Document bitmap;
    // The fields are position, size, goal size, the two scales, the crops for left, top, right and
    // bottom, and the mode. Crops of 3 and 4 give 4.32 and 5.76 twips and are written as 4 and 5.
    info = RtfPictureInfo{0, 0, 10, 10, 10, 10, 100, 0, 1, 2, 3, 4, 0};
    ASSERT_EQ(RtfWritePicture(bitmap.handle, info, bytes, 1), 1);
    EXPECT_EQ(bitmap.text(), R"(\par \pard \pvpg\posy0\phpg\posx0 {{\pict\wbitmap0\picw14\pich14)"
                             R"(\wbmbitspixel0\wbmplanes0\wbmwidthbytes0\picwgoal14\pichgoal14 )"
                             R"(\piccropl1 \piccropt2 \piccropr4 \piccropb5 01}})");
}

TEST(RtfWriter, MetafilesComeFromTheirHandleOrTheirFile) {
    TempFolder folder("velmora-rtf-metafile");
    const std::string path = folder.file("drawn.wmf");
    // With a name the metafile is recorded into that file, so the same picture exists both as a
    // handle and on disk.
    HDC recording = CreateMetaFileA(path.c_str());
    ASSERT_NE(recording, nullptr);
    Rectangle(recording, 0, 0, 40, 20);
    HMETAFILE metafile = CloseMetaFile(recording);
    ASSERT_NE(metafile, nullptr);
    std::vector<BYTE> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    std::string hex;
    for (BYTE b : bits) {
        char two[3];
        // Three characters hold two digits and the zero.
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }

    RtfPictureInfo info{};
    info.mappingMode = MM_ANISOTROPIC;
    Document byHandle, byName, missing;
    ASSERT_EQ(RtfPicture(byHandle.handle, info, metafile, ""), 1);
    ASSERT_EQ(RtfPicture(byName.handle, info, nullptr, path.c_str()), 1);
    // The space before and the braces after tie the match to the whole of the data, so bytes
    // missing at either end would fail it.
    EXPECT_NE(byHandle.text().find(" " + hex + "}}"), std::string::npos);
    EXPECT_EQ(byName.text(), byHandle.text());
    // The file has to be read before anything is written, or half a picture group would remain in
    // the document.
    EXPECT_EQ(RtfPicture(missing.handle, info, nullptr, folder.file("none.wmf").c_str()), 0);
    EXPECT_EQ(missing.text(), "");
    // The writer only reads the handle; it stays the caller's to delete.
    DeleteMetaFile(metafile);
}

TEST(RtfWriter, MemoryThatCannotBeHadIsToldAndNothingIsWritten) {
    Document doc;
    ASSERT_EQ(RtfTextRun(doc.handle, 0, 0, 0, -1, 20, 0, RTF_ALIGN_LEFT, "kept", 0), 1);
    const std::string before = doc.text();
    // The size is passed in 64 bits, and the message shows it in full, 2 to the power of 31.
    std::vector<Box> boxes = WatchBoxes([&] { EXPECT_EQ(RtfGrow(doc.handle, 0x80000000ull), 0); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "rtf");
    EXPECT_EQ(boxes[0].text, "Out of mem, wanted 2147483648");

    // A run whose escaped text could not be held: refused before its text is read.
    const char small[] = "x";
    ASSERT_EQ(RtfBorders(doc.handle, RTF_SIDE_TOP, RTF_STYLE_SINGLE), 1);
    boxes = WatchBoxes(
        [&] { EXPECT_EQ(RtfTextRun(doc.handle, 0, 0, 0, -1, 20, 0, RTF_ALIGN_LEFT, small, 0x40000000u), 0); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "rtf");
    // Four characters for each byte and one for the zero: 4 * 1073741824 + 1. In 32 bits this
    // would wrap round to 1 and a tiny buffer would seem enough.
    EXPECT_EQ(boxes[0].text, "Out of mem, wanted 4294967297");
    EXPECT_EQ(doc.text(), before);
    // The refused run's border went with it.
    ASSERT_EQ(RtfTextFrame(doc.handle, 0, 0, 0, 0), 1);
    EXPECT_EQ(doc.text().find("brdrt"), std::string::npos);
}

// Files ----------------------------------------------------------------------------------

TEST(RtfFile, PagesAreWrittenAtEachBreakAndTheFileAppearsAtTheEnd) {
    // A document for a file keeps only the current page in memory. The end takes three steps in
    // this order: RtfClose adds the last brace, RtfWriteFile writes out what is left, and RtfEnd
    // with 1 makes the file appear under its name.
    TempFolder folder("velmora-rtf-pages");
    const std::string target = folder.file("pages.rtf");
    Document doc(target.c_str());
    ASSERT_NE(doc.handle, nullptr);
    ASSERT_EQ(LetterHeader(doc.handle), 1);
    // Only the temporary file exists while the document is written.
    ASSERT_EQ(FilesIn(folder.path).size(), 1u);
    EXPECT_FALSE(Exists(target));
    std::string expected = RtfOpening() + kHeaderTail;
    for (int page = 1; page <= 3; ++page) {
        const std::string text = "Page " + std::to_string(page);
        ASSERT_EQ(RtfTextRun(doc.handle, 1000, 1000, 2000, -1, 20, 0, RTF_ALIGN_LEFT, text.c_str(), 0), 1);
        expected += R"(\par \pard \ql\pvpg\posy1440\phpg\posx1440\absw2880\dxfrtext0\tx0 \fs20 )" + text;
        if (page < 3) {
            // The words of the break belong to the page they end and go to the file with it, so
            // the next page starts with an empty text.
            ASSERT_EQ(RtfSectionBreak(doc.handle), 1);
            expected += R"(\par\pard \sect \sectd )";
            EXPECT_EQ(doc.text(), "") << "the page went to the file";
        }
    }
    ASSERT_EQ(RtfClose(doc.handle), 1);
    ASSERT_EQ(RtfWriteFile(doc.handle), 1);
    EXPECT_EQ(doc.end(1), 1);
    expected += "}";
    const Bytes written = ReadBytes(target);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
    // The temporary file is gone and the target stands alone.
    EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"pages.rtf"});
}

TEST(RtfFile, DocumentsOfManyMegabytesAreWrittenWhole) {
    TempFolder folder("velmora-rtf-large");
    const std::string target = folder.file("large.rtf");
    // Both documents get the same calls. The one in memory is the reference for the one written to
    // the file.
    Document inMemory, toFile(target.c_str());
    ASSERT_NE(toFile.handle, nullptr);
    // About 5 MB in one page, so that one write-out spans hundreds of pieces.
    const std::string line(120, 'x');
    for (int i = 0; i < 40000; ++i) {
        // The number in front makes each run different, so a piece lost, repeated or out of order
        // changes the result.
        const std::string text = std::to_string(i) + line;
        for (HGLOBAL doc : {inMemory.handle, toFile.handle})
            ASSERT_EQ(RtfTextRun(doc, 0, i, 7000, 1, 20, 0, RTF_ALIGN_LEFT, text.c_str(), 0), 1);
    }
    for (HGLOBAL doc : {inMemory.handle, toFile.handle}) ASSERT_EQ(RtfClose(doc), 1);
    const std::string expected = inMemory.text();
    ASSERT_GT(expected.size(), 5'000'000u);
    ASSERT_EQ(RtfWriteFile(toFile.handle), 1);
    EXPECT_EQ(toFile.end(1), 1);
    const Bytes written = ReadBytes(target);
    // An ASSERT, because the comparison below reads as many bytes from the expected text as the
    // file has.
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), expected.begin()));
}

TEST(RtfFile, AFileThatCannotBeMadeRefusesTheDocument) {
    TempFolder folder("velmora-rtf-refused");
    EXPECT_EQ(RtfBegin(folder.file("no such folder\\out.rtf").c_str()), nullptr);
    EXPECT_EQ(RtfBegin(folder.path.c_str()), nullptr) << "a folder's name";
    // An empty name is refused; only a null one asks for a document in memory.
    EXPECT_EQ(RtfBegin(""), nullptr);
    // None of the refusals may leave a temporary file.
    EXPECT_TRUE(FilesIn(folder.path).empty());
}

TEST(RtfFile, AFailedWriteLeavesTheTargetAsItWas) {
    TempFolder folder("velmora-rtf-failed");
    const std::string target = folder.file("kept.rtf");
    // The target already exists, so the test can see whether a failed output touches it.
    WriteBytes(target, Bytes{'o', 'l', 'd'});
    WriteBytes(folder.file("other.txt"), Bytes{'x'});
    Document doc(target.c_str());
    ASSERT_NE(doc.handle, nullptr);
    ASSERT_EQ(LetterHeader(doc.handle), 1);
    // The document's file becomes one that cannot be written, as a full disk would.
    {
        auto* head = static_cast<RtfDocument*>(GlobalLock(doc.handle));
        // The real handle is closed first. Left open, it could keep the temporary file from being
        // deleted at the end.
        CloseHandle(head->file);
        // Opened for reading only, so every write through it fails.
        head->file = CreateFileA(folder.file("other.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        // Paired with the GlobalLock above, before the writer is called again.
        GlobalUnlock(doc.handle);
    }
    EXPECT_EQ(RtfSectionBreak(doc.handle), 0);
    // Text is still accepted after the failure, since it only goes to memory.
    ASSERT_EQ(RtfTextRun(doc.handle, 0, 0, 0, -1, 20, 0, RTF_ALIGN_LEFT, "more", 0), 1);
    // The failure of the earlier break is remembered, so a file with a page missing cannot pass as
    // complete.
    EXPECT_EQ(RtfWriteFile(doc.handle), 0) << "a failed file stays failed";
    // Asked to keep the file, the end still answers 0 and removes the temporary file, leaving the
    // two files made above.
    EXPECT_EQ(doc.end(1), 0);
    const Bytes kept = ReadBytes(target);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
    EXPECT_EQ(FilesIn(folder.path), (std::vector<std::string>{"kept.rtf", "other.txt"}));
}

}  // namespace
