// Rich-text export of a report: the font table from the report's fields, text runs,
// frames and pictures as the page drawing hands them over, the end to a file or the
// clipboard, and the document read back by a real rich-text reader.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ferrity.h"
#include "file_fixture.h"
#include "gregdi.h"
#include "grertf.h"
#include "grertfglue.h"
#include "item_fixture.h"
#include "rtf_fixture.h"

namespace {

// Converts like the writer does, for expected values that contain a border width known only at run
// time. A length of 1000 gives "1440".
std::string Twips(int32_t thousandths) { return std::to_string(RtfTwips(thousandths)); }

// A report whose detail line has two fields: Arial 10 points bold italic, then the
// default Times New Roman 10 points.
struct FontReport : SampleReport {
    // Only the first field is sent a font; the second keeps the report's default, which gives the
    // tests one font of each kind. The checks here are EXPECT because a gtest ASSERT returns from
    // its function and cannot be used in a constructor.
    FontReport() {
        line = Report::line(detail);
        arial = field(line, 0, 100, 2000);
        times = field(line, 0, 2200, 2000, arial);  // after the first: fonts in line order
        LOGFONTA font = Font("Arial", 1000, FW_BOLD);
        font.lfItalic = 1;
        EXPECT_EQ(sendBlock(WM_GRE_FIELD_SET_FONT, arial, reinterpret_cast<uintptr_t>(&font)), 1);
    }
    ~FontReport() {
        // Ends a document that a test left open, for example after a failed ASSERT. The context is
        // checked first because a test may already have destroyed the engine window.
        if (ctx() && ctx()->rtfDocument) GreRtfEnd(ctx(), 1, nullptr);
    }
    // Reads the handle out of the field's record. The tests only borrow it and do not delete it.
    HFONT fontOf(uint32_t field) const { return GreRecordAs<GreFieldRec>(ctx(), field, GRE_KIND_FIELD)->fontHandle; }
    // The document text so far.
    std::string text() const { return RtfText(ctx()->rtfDocument); }
    uint32_t line = 0, arial = 0, times = 0;
};

// The part of the document written by an action.
template <typename Action>
std::string Written(const FontReport& r, Action action) {
    // Takes the length before the action and returns what was appended after it. This needs a
    // document whose text only grows, so use it with one begun in memory: a page break in a file
    // document empties the text and would leave the old length pointing past the end.
    const size_t before = r.text().size();
    action();
    return r.text().substr(before);
}

std::string Border(const char* side, const char* style) {
    // The space at the end closes the last control word and is part of the bytes compared.
    // Border("brdrl", "brdrs") gives \brdrl\brdrs\brdrw15\brsp20 and that space.
    return std::string("\\") + side + "\\" + style + "\\brdrw15\\brsp20 ";
}

// Three fields with two distinct fonts give a count of 2, yet the table has three entries: entry 0
// is added in front of the counted ones, so the fields' fonts are numbered from 1.
TEST(RtfExport, FontTableHoldsTheFieldsFontsInTheOrderOfFirstUse) {
    FontReport r;
    ASSERT_NE(r.fontOf(r.arial), nullptr);
    // A third field in Arial, at the head of the line, adds nothing.
    const uint32_t again = r.field(r.line, 0, 4400, 1000);
    // Describes the same font as the fixture's first field, so the table has to recognise it as
    // already present.
    LOGFONTA font = Font("Arial", 1000, FW_BOLD);
    font.lfItalic = 1;
    r.sendBlock(WM_GRE_FIELD_SET_FONT, again, reinterpret_cast<uintptr_t>(&font));

    ASSERT_EQ(GreRtfBegin(r.ctx(), nullptr), 1);
    // The refused second call must leave the first document intact, since the checks below go on
    // to read its text.
    EXPECT_EQ(GreRtfBegin(r.ctx(), nullptr), 0) << "one output at a time";
    EXPECT_EQ(r.ctx()->rtfFontCount, 2u);
    const std::string text = r.text();
    // Font 0, the document's default, is the report's default font.
    EXPECT_EQ(text.rfind(RtfOpening() + R"({\f0\fswiss Arial;}{\f1\fswiss Arial;})"
                         R"({\f2\froman Times New Roman;}})"
                         R"({\colortbl;)",
                         0),
              0u)
        << text.substr(0, 120);
    // The report's letter page with its margins.
    EXPECT_NE(text.find(R"(\paperw12240\paperh15840\margl1800\margr1800\margt1440\margb1440\gutter0 )"),
              std::string::npos);
    // With the clipboard as destination, no owner window and no clipboard open, the end fails. It
    // still has to release the document and the font list, which the next two lines check.
    ASSERT_EQ(GreRtfEnd(r.ctx(), 1, nullptr), 0) << "no clipboard was open";
    EXPECT_EQ(r.ctx()->rtfDocument, nullptr);
    EXPECT_EQ(r.ctx()->rtfFonts, nullptr);
    EXPECT_EQ(GreRtfEnd(r.ctx(), 1, nullptr), 0) << "nothing left to end";
}

// One document takes all the cases in turn. The font numbers expected here follow from the
// fixture: 1 for the bold italic Arial, 2 for the default Times New Roman.
TEST(RtfExport, TextRunsTakeTheFieldsBordersAlignmentAndFont) {
    FontReport r;
    ASSERT_EQ(GreRtfBegin(r.ctx(), nullptr), 1);
    // The widths are asked of the engine and not written as numbers, so the expected positions
    // follow whatever it returns.
    const int32_t thin = GreThinBorderWidth(), thick = GreTripleBorderWidth();
    HFONT underlined = CreateFontA(-278, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, 0, "Arial");
    // The four entries stand for left, top, right and bottom, so this one sets both upright sides
    // and the next one the two level ones.
    const uint32_t none[4] = {}, sides[4] = {GRE_BORDER_THIN, 0, GRE_BORDER_THIN, 0};
    const uint32_t topBottom[4] = {0, GRE_BORDER_THICK, 0, GRE_BORDER_THICK};
    // Only the low byte of an entry is the run's own border. The thick value in the second byte
    // must leave no trace, so the bottom side comes out as a single thin line.
    const uint32_t insideRule[4] = {0, 0, 0, GRE_BORDER_THIN | (GRE_BORDER_THICK << 8)};
    struct Case {
        const char* name;
        const uint32_t* borders;
        uint16_t adjust;
        // What x means depends on the adjustment: the left edge, the right edge or the centre.
        // Centred at 4000 with width 1000, the run starts at 3500, which is 5040 twips. With thin
        // sides the right-adjusted text still ends at 5000, because the frame is moved out by one
        // border. The offset is added to y, so -1000 and -250 become 1250 down the page, or 1800
        // twips.
        int32_t x, y, yOffset, width;
        // A null font writes a bare \fs24 without a group. A font from the table is written by its
        // number, and a font not in it uses \f0 with its own size and style.
        HFONT font;
        const char* text;
        std::string written;
    } cases[] = {
        {"left, in the bold italic Arial of the first field", none, GRE_ADJUST_LEFT, 1000, -1000, -250, 2000,
         r.fontOf(r.arial), "Amount",
         R"(\par \pard \ql\pvpg\posy1800\phpg\posx1440\absw2880\dxfrtext0\tx0 {\f1\fs20\b1\strike0\i1\ul0 Amount})"},
        {"right with thin sides: the frame ends at x", sides, GRE_ADJUST_RIGHT, 5000, -1000, -250, 2000,
         r.fontOf(r.times), "12.50",
         "\\par \\pard \\qr" + Border("brdrl", "brdrs") + Border("brdrr", "brdrs") + "\\pvpg\\posy1800\\phpg\\posx" +
             Twips(5000 + thin - 2000 + thin) + "\\absw" + Twips(2000 - 2 * thin) +
             R"(\dxfrtext0\tx0 {\f2\fs20\b0\strike0\i0\ul0 12.50})"},
        {"centred with thick top and bottom, no font", topBottom, GRE_ADJUST_CENTER, 4000, -3000, 0, 1000, nullptr,
         "mid",
         "\\par \\pard \\qc" + Border("brdrt", "brdrdb") + Border("brdrb", "brdrdb") + "\\pvpg\\posy" +
             Twips(3000 - thick) + R"(\phpg\posx5040\absw1440\dxfrtext0\tx0 \fs24 mid)"},
        {"the inside rule is not a border of the run", insideRule, GRE_ADJUST_LEFT, 0, 0, 0, 1000, nullptr, " ",
         "\\par \\pard \\ql" + Border("brdrb", "brdrs") + R"(\pvpg\posy0\phpg\posx0\absw1440\dxfrtext0\tx0 \fs24  )"},
        {"a font outside the table is the default font, at its own size", none, GRE_ADJUST_LEFT, 0, 0, 0, 1000,
         underlined, "u", R"(\par \pard \ql\pvpg\posy0\phpg\posx0\absw1440\dxfrtext0\tx0 {\f0\fs40\b0\strike0\i0\ul1 u})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument, 0, means that the text runs to its terminating zero. The inner EXPECT
        // checks the answer, the outer one the bytes.
        EXPECT_EQ(Written(r, [&] {
                      EXPECT_EQ(GreRtfTextRun(r.ctx(), c.borders, c.adjust, c.x, c.y, c.yOffset, c.width, c.font,
                                              c.text, 0),
                                1);
                  }),
                  c.written);
    }
    // The cases hold this handle, so it can go only after the loop.
    DeleteObject(underlined);
}

// A clipped frame is placed by its visible part, and a side that the clip rectangle cut away gets
// no border.
TEST(RtfExport, FramesShowTheirVisiblePartWithTheBordersOfUncutSides) {
    FontReport r;
    ASSERT_EQ(GreRtfBegin(r.ctx(), nullptr), 1);
    const int32_t thick = GreTripleBorderWidth();
    // Page rectangles as the recording has them: y upward.
    const RECT frame{1000, -1000, 3000, -2000};
    // Cuts 200 off the top: the frame starts at 1200, or 1728 twips, and 800 of its height remain.
    // The top border is missing, but the height is still reduced by two border widths and the
    // position is not shifted.
    const RECT clipsTop{0, -1200, 8500, -11000};
    EXPECT_EQ(Written(r, [&] { EXPECT_EQ(GreRtfFrame(r.ctx(), &frame, &clipsTop, GRE_BORDER_THICK), 1); }),
              "\\par \\pard" + Border("brdrl", "brdrdb") + Border("brdrr", "brdrdb") + Border("brdrb", "brdrdb") +
                  "\\pvpg\\posy1728\\phpg\\posx1440\\absw" + Twips(2000 - 2 * thick) + "\\absh" +
                  Twips(800 - 2 * thick) + "\\dxfrtext0\\tx0 \n\\par ");
    // Without a clip rectangle the whole 2000 by 1000 is written, and without a border nothing is
    // taken off: 2880 by 1440 twips.
    EXPECT_EQ(Written(r, [&] { EXPECT_EQ(GreRtfFrame(r.ctx(), &frame, nullptr, GRE_BORDER_NONE), 1); }),
              "\\par \\pard\\pvpg\\posy1440\\phpg\\posx1440\\absw2880\\absh1440\\dxfrtext0\\tx0 \n\\par ");
    // The top of this rectangle lies under the frame's bottom at -2000, so nothing is visible.
    // That counts as success: the answer is 1 and the document does not change.
    const RECT below{0, -5000, 8500, -11000};
    EXPECT_EQ(Written(r, [&] { EXPECT_EQ(GreRtfFrame(r.ctx(), &frame, &below, GRE_BORDER_THIN), 1); }), "")
        << "a frame outside the clip rectangle";
}

// A plain Windows metafile drawn with GDI: red, 96 x 48 screen pixels, so one inch by
// half an inch.
Bytes RedMetafile() {
    // A null name keeps the metafile in memory, so no file has to be removed afterwards.
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    // The window extent is recorded with the drawing. It is what lets a player stretch the picture
    // to its own viewport, as CentreOf does.
    SetWindowExtEx(dc, 96, 48, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    // Without a pen GDI fills a rectangle one unit short on the right and at the bottom, which is
    // why the next line draws to 97 and 49 to cover 96 by 48.
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 97, 49);
    HMETAFILE metafile = CloseMetaFile(dc);
    DeleteObject(red);
    // The first call, without a buffer, only answers the size; the second one copies the bytes.
    // The copy outlives the metafile deleted below.
    Bytes bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(metafile);
    return bits;
}

// The colour at the centre of a metafile played into 40 x 20 pixels.
COLORREF CentreOf(const Bytes& metafileBits) {
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(metafileBits.size()), metafileBits.data());
    // Bytes that are not a metafile give a value that no expected colour equals, so the caller's
    // comparison fails.
    if (!metafile) return CLR_INVALID;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen because a new memory device context holds a monochrome
    // one, and a bitmap made compatible with that would lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A white ground makes a metafile that draws nothing show up as white.
    PatBlt(dc, 0, 0, 40, 20, WHITENESS);
    // Extents take effect only in a scalable mapping mode, so this has to come before the viewport
    // is set and the metafile played.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 40, 20, nullptr);
    PlayMetaFile(dc, metafile);
    // Playing the metafile changed the window extent. Back in MM_TEXT, the point (20, 10) is again
    // a pixel, the middle of 40 by 20.
    SetMapMode(dc, MM_TEXT);
    const COLORREF colour = GetPixel(dc, 20, 10);
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteMetaFile(metafile);
    return colour;
}

// The picture is cropped in its own unscaled size but placed and sized by what remains visible on
// the page.
TEST(RtfExport, PicturesAreScaledToTheirPlaceAndCroppedByTheClipRectangle) {
    FontReport r;
    TempFolder folder("velmora-rtf-picture");
    const std::string path = folder.file("red.wmf");
    WriteBytes(path, RedMetafile());
    const GoomObject object = GoomPasteFrom(nullptr, r.ctx()->objectClient, path.c_str());
    ASSERT_NE(object, 0u);
    ASSERT_EQ(GreRtfBegin(r.ctx(), nullptr), 1);

    // Placed at twice its size, 2 by 1 inches at (1, 2) inches on the page; the clip
    // rectangle cuts half an inch off the right and a quarter off the bottom.
    const RECT placed{1000, -2000, 3000, -3000};
    // Only the right and the bottom edge cut: 500 and 250 on the page. At 200 per cent that is 250
    // and 125 of the picture itself, written as \piccropr360 and \piccropb180. The visible 1500 by
    // 750 become \picw2160 and \pich1080.
    const RECT clip{500, -1000, 2500, -2750};
    const std::string written =
        Written(r, [&] { EXPECT_EQ(GreRtfPicture(r.ctx(), object, &placed, &clip, GRE_BORDER_THIN), 1); });
    // The borders are the left and top ones only, since the other two sides are cut. They stand
    // inside the picture's group, after the crops.
    const std::string head = R"(\par \pard \pvpg\posy2880\phpg\posx1440 {{\pict\wmetafile8\picw2160\pich1080)"
                             R"(\picwgoal1440\pichgoal720 \picscalex200\picscaley200 \piccropr360 \piccropb180 )" +
                             Border("brdrl", "brdrs") + Border("brdrt", "brdrs");
    // An ASSERT, because the digits are cut out below by the length of this head.
    ASSERT_EQ(written.substr(0, head.size()), head);
    ASSERT_EQ(written.substr(written.size() - 2), "}}");
    const std::string hex = written.substr(head.size(), written.size() - head.size() - 2);
    ASSERT_EQ(hex.size() % 2, 0u);
    Bytes bits;
    for (size_t i = 0; i < hex.size(); i += 2) {
        // The casts matter: the character functions are undefined for negative values, which a
        // plain char may hold.
        ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(hex[i])) && !std::islower(static_cast<unsigned char>(hex[i])))
            << "upper-case hexadecimal digits only, at " << i;
        bits.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    // Plays the bytes instead of comparing them with the file, so the check is on what a reader
    // would show.
    EXPECT_EQ(CentreOf(bits), RGB(255, 0, 0)) << "the hexadecimal bytes are the picture";

    // A thick border on every side when nothing is clipped; nothing for a picture that
    // lies outside its clip rectangle.
    const std::string whole =
        Written(r, [&] { EXPECT_EQ(GreRtfPicture(r.ctx(), object, &placed, nullptr, GRE_BORDER_THICK), 1); });
    // The searched text runs from the scale straight into the borders, which also proves that no
    // crop is written when nothing is cut. A thick picture border is \brdrth, unlike the \brdrdb
    // of runs and frames.
    EXPECT_NE(whole.find(R"(\picscalex200\picscaley200 )" + Border("brdrl", "brdrth") + Border("brdrt", "brdrth") +
                         Border("brdrr", "brdrth") + Border("brdrb", "brdrth")),
              std::string::npos);
    const RECT elsewhere{5000, -5000, 6000, -6000};
    EXPECT_EQ(Written(r, [&] { EXPECT_EQ(GreRtfPicture(r.ctx(), object, &placed, &elsewhere, 1), 1); }), "");
    // No object is a failure and answers 0, whereas a picture outside its clip rectangle answers
    // 1.
    EXPECT_EQ(GreRtfPicture(r.ctx(), 0, &placed, nullptr, 0), 0);
    GoomDeleteObject(object);
}

TEST(RtfExport, AFileGetsThePagesOnlyWhenTheWholeDocumentIsOut) {
    FontReport r;
    TempFolder folder("velmora-rtf-report");
    const std::string target = folder.file("report.rtf");
    // A folder that does not exist makes the begin fail, and no document may stay behind, or the
    // next begin would be refused.
    EXPECT_EQ(GreRtfBegin(r.ctx(), folder.file("missing\\report.rtf").c_str()), 0);
    EXPECT_EQ(r.ctx()->rtfDocument, nullptr);

    ASSERT_EQ(GreRtfBegin(r.ctx(), target.c_str()), 1);
    for (int page = 1; page <= 3; ++page) {
        // The break is written between pages, so three pages make the two breaks counted below.
        if (page > 1) {
            ASSERT_EQ(GreRtfPageEnd(r.ctx()), 1);
        }
        const std::string text = "Page " + std::to_string(page);
        ASSERT_EQ(GreRtfTextRun(r.ctx(), nullptr, GRE_ADJUST_LEFT, 1000, -1000, 0, 3000, r.fontOf(r.times),
                                text.c_str(), 0),
                  1);
    }
    EXPECT_FALSE(Exists(target));
    ASSERT_EQ(GreRtfEnd(r.ctx(), 0, nullptr), 1);
    const Bytes bytes = ReadBytes(target);
    const std::string written(bytes.begin(), bytes.end());
    EXPECT_EQ(written.rfind(RtfOpening(), 0), 0u);
    size_t breaks = 0;
    for (size_t at = written.find(R"(\par\pard \sect \sectd )"); at != std::string::npos;
         at = written.find(R"(\par\pard \sect \sectd )", at + 1))
        ++breaks;
    EXPECT_EQ(breaks, 2u);
    EXPECT_NE(written.find("Page 3}}"), std::string::npos) << "the run's group, then the document's";
    EXPECT_EQ(written.back(), '}');
    // The temporary file has to be gone and only the target left.
    EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"report.rtf"});
}

// A failed run does not stop the output at once. Later calls still succeed, and the failure is
// remembered until the end, which then discards the file.
TEST(RtfExport, AnElementThatCannotBeWrittenFailsTheWholeOutput) {
    FontReport r;
    TempFolder folder("velmora-rtf-nomemory");
    ASSERT_EQ(GreRtfBegin(r.ctx(), folder.file("report.rtf").c_str()), 1);
    ASSERT_EQ(GreRtfTextRun(r.ctx(), nullptr, GRE_ADJUST_LEFT, 0, 0, 0, 1000, nullptr, "fine", 0), 1);
    const char text[] = "too long";
    const std::vector<Box> boxes = WatchBoxes([&] {
        // The length claimed is far beyond the nine bytes of text and makes the needed buffer
        // impossible to get. WatchBoxes gathers the message box that reports it.
        EXPECT_EQ(GreRtfTextRun(r.ctx(), nullptr, GRE_ADJUST_LEFT, 0, 0, 0, 1000, nullptr, text, 0x40000000u), 0);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "rtf");
    // Answers 1 although the run before failed, so a caller learns of the loss only from
    // GreRtfEnd.
    ASSERT_EQ(GreRtfPageEnd(r.ctx()), 1);
    EXPECT_EQ(GreRtfEnd(r.ctx(), 0, nullptr), 0);
    EXPECT_TRUE(FilesIn(folder.path).empty()) << "no half-written file";

    // The next output starts afresh.
    ASSERT_EQ(GreRtfBegin(r.ctx(), folder.file("report.rtf").c_str()), 1);
    EXPECT_EQ(GreRtfEnd(r.ctx(), 0, nullptr), 1);
    EXPECT_TRUE(Exists(folder.file("report.rtf")));
}

TEST(RtfExport, ADocumentLeftOpenGoesWithItsEngineWindow) {
    TempFolder folder("velmora-rtf-abandoned");
    {
        // The inner scope destroys the report before the last check, while the folder outlives it.
        FontReport r;
        ASSERT_EQ(GreRtfBegin(r.ctx(), folder.file("report.rtf").c_str()), 1);
        ASSERT_EQ(GreRtfTextRun(r.ctx(), nullptr, GRE_ADJUST_LEFT, 0, 0, 0, 1000, nullptr, "left open", 0), 1);
        EXPECT_EQ(FilesIn(folder.path).size(), 1u);
        // Nobody calls GreRtfEnd here: destroying the window alone has to close and delete the
        // temporary file counted above.
        r.engine.destroy();
    }
    EXPECT_TRUE(FilesIn(folder.path).empty());
}

// Clipboard -------------------------------------------------------------------------------

void EmptyTheClipboard(HWND owner) {
    // If another program holds the clipboard the function stops here, since emptying needs it
    // open.
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    CloseClipboard();
}

TEST(RtfExport, TheClipboardGetsTheWholeDocumentFromItsOwner) {
    FontReport r;
    RenderWindow owner;
    // The first call registers the format and keeps it in the context. Windows gives the same
    // number for the same name, so the direct registration below must agree.
    const UINT format = RtfClipboardFormat(r.ctx());
    EXPECT_EQ(format, RegisterClipboardFormatA("Rich Text Format"));
    EXPECT_EQ(r.ctx()->rtfClipboardFormat, format);
    EXPECT_EQ(RtfClipboardFormat(r.ctx()), format);

    // Text already on the clipboard stays: rendering all formats adds to it.
    ASSERT_TRUE(OpenClipboard(owner.hwnd()));
    EmptyClipboard();
    // Four letters and the terminating zero. The clipboard wants movable memory, and after
    // SetClipboardData the block belongs to the system, so it is not freed here.
    HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(plain), "text", 5);
    GlobalUnlock(plain);
    SetClipboardData(CF_TEXT, plain);
    CloseClipboard();

    ASSERT_EQ(GreRtfBegin(r.ctx(), nullptr), 1);
    // Well beyond 64 KB.
    const std::string line(200, 'r');
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(GreRtfTextRun(r.ctx(), nullptr, GRE_ADJUST_LEFT, 0, -i, 0, 5000, r.fontOf(r.arial), line.c_str(), 0),
                  1);
    // Taken before the end, which releases the document. The end itself adds only the closing
    // brace.
    const std::string expected = r.text() + "}";
    ASSERT_GT(expected.size(), 200'000u);
    // The clipboard is closed at this point, so with an owner window given the call has to open it
    // itself, and must not empty it, as the plain text checked below shows.
    ASSERT_EQ(GreRtfEnd(r.ctx(), 1, owner.hwnd()), 1);
    EXPECT_EQ(ClipboardText(format), expected);
    EXPECT_EQ(ClipboardText(CF_TEXT), "text");
    EmptyTheClipboard(owner.hwnd());
}

TEST(RtfExport, DelayedRenderingPutsTheDocumentOnTheOpenClipboard) {
    FontReport r;
    RenderWindow owner;
    const UINT format = RtfClipboardFormat(r.ctx());
    // Neither 0 nor 1, so a callback that was not reached differs from an end that failed.
    int ended = -1;
    owner.render = [&](UINT asked) {
        if (asked != format) return;
        ASSERT_EQ(GreRtfBegin(r.ctx(), nullptr), 1);
        GreRtfTextRun(r.ctx(), nullptr, GRE_ADJUST_LEFT, 0, 0, 0, 1000, r.fontOf(r.arial), "Rendered", 0);
        // While a format is being rendered the program asking for it already has the clipboard
        // open. A null owner therefore means to use it as it is.
        ended = GreRtfEnd(r.ctx(), 1, nullptr);
    };
    ASSERT_TRUE(OpenClipboard(owner.hwnd()));
    EmptyClipboard();
    // A null handle only promises the format. The owner is asked for the data when somebody reads
    // it, here in ClipboardText.
    SetClipboardData(format, nullptr);
    CloseClipboard();

    const std::string text = ClipboardText(format);
    EXPECT_EQ(owner.renders, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(text.rfind(RtfOpening(), 0), 0u);
    EXPECT_NE(text.find(R"({\f1\fs20\b1\strike0\i1\ul0 Rendered}})"), std::string::npos);
    EmptyTheClipboard(owner.hwnd());
}

// A real reader ---------------------------------------------------------------------------

TEST(RtfExport, ARichTextReaderReadsTheTextOfPositionedRuns) {
    FontReport r;
    TempFolder folder("velmora-rtf-reader");
    const std::string target = folder.file("read.rtf");
    const std::string picture = folder.file("red.wmf");
    WriteBytes(picture, RedMetafile());
    const GoomObject object = GoomPasteFrom(nullptr, r.ctx()->objectClient, picture.c_str());
    const uint32_t thin[4] = {GRE_BORDER_THIN, GRE_BORDER_THIN, GRE_BORDER_THIN, GRE_BORDER_THIN};
    const RECT box{1000, -900, 7500, -2600};
    const RECT placed{6000, -1000, 7000, -1500};

    ASSERT_EQ(GreRtfBegin(r.ctx(), target.c_str()), 1);
    ASSERT_EQ(GreRtfFrame(r.ctx(), &box, nullptr, GRE_BORDER_THIN), 1);
    ASSERT_EQ(GreRtfTextRun(r.ctx(), thin, GRE_ADJUST_LEFT, 1250, -1000, 0, 3000, r.fontOf(r.arial),
                            "Velmora Sales Report", 0),
              1);
    ASSERT_EQ(GreRtfPicture(r.ctx(), object, &placed, nullptr, GRE_BORDER_THIN), 1);
    // Braces and a backslash in the text check that the escapes written are undone by a reader.
    // The right edge of the run is 7250.
    ASSERT_EQ(GreRtfTextRun(r.ctx(), nullptr, GRE_ADJUST_RIGHT, 7250, -1400, -100, 2000, r.fontOf(r.times),
                            "Total {a}\\b", 0),
              1);
    ASSERT_EQ(GreRtfPageEnd(r.ctx()), 1);
    ASSERT_EQ(GreRtfTextRun(r.ctx(), nullptr, GRE_ADJUST_CENTER, 4250, -1000, 0, 2000, nullptr, "Second page", 0), 1);
    ASSERT_EQ(GreRtfEnd(r.ctx(), 0, nullptr), 1);
    GoomDeleteObject(object);

    const ReaderResult read = ReadWithUnrtf(target);
    ASSERT_TRUE(read.available) << "no rich-text reader here: " << read.text;
    const size_t title = read.text.find("Velmora Sales Report");
    const size_t total = read.text.find("Total {a}\\b");
    const size_t second = read.text.find("Second page");
    EXPECT_NE(title, std::string::npos) << read.text;
    EXPECT_NE(total, std::string::npos) << read.text;
    EXPECT_NE(second, std::string::npos) << read.text;
    // A text not found has the largest possible position and could still pass as the last one, so
    // each is also checked on its own above.
    EXPECT_TRUE(title < total && total < second) << read.text;
    EXPECT_NE(read.text.find("picture"), std::string::npos) << "the picture is read as one: " << read.text;
}

}  // namespace
