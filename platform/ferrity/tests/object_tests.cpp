/*
 * Exercises picture objects through the exported functions alone: pasting from files, storing,
 * remaking, cloning, drawing, measuring and deleting. The tests register a client, turn fixture
 * pictures in temporary files into objects, then compare sizes, bytes and drawn pixels with known
 * values. Stored bytes are also damaged field by field to show that they are refused. The drawing
 * checks return an empty string for a correct picture and a short reason otherwise.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ferrity.h"
#include "picturefixtures.h"
#include "testclient.h"

namespace {

using fixtures::Canvas;
using fixtures::TempFile;

// Asks for the size, then for the bytes. An unknown object or a short answer gives an empty
// vector, which the callers' comparisons then catch.
std::vector<uint8_t> storedBytes(GoomObject object) {
    std::vector<uint8_t> bytes(GoomGetObjectSize(object));
    if (!bytes.empty() && GoomGetObjectBytes(object, bytes.data(), static_cast<DWORD>(bytes.size())) != bytes.size())
        bytes.clear();
    return bytes;
}

// Low byte first. The top byte is made unsigned before the shift, since as an int a value of 0x80
// or more would run into the sign bit.
uint32_t field32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Draws the object into a 40-pixel square at (10, 10) of a grey canvas and checks it.
std::string drawnQuadrants(GoomObject object) {
    Canvas canvas(60, 60);
    const RECT rect{10, 10, 50, 50};
    if (!GoomDrawObject(object, canvas.dc(), &rect, 0, 0)) return "not drawn";
    // Both points lie outside the square from 10 to 50, so they must keep the background colour.
    if (canvas.at(5, 5) != fixtures::grey || canvas.at(55, 55) != fixtures::grey) return "drawn outside";
    return fixtures::quadrantsIn(canvas, rect);
}

struct FileCase {
    const char* name;
    std::vector<uint8_t> file;
    // The number in the stored header: 1 bitmap, 2 metafile, 3 enhanced metafile.
    uint16_t kind;
    // In hundredths of a millimetre, both positive; the bounds report the height negated.
    LONG width, height;
    const char* description;
    std::vector<uint8_t> stored;  // the file as the stored form keeps it
};

// The packed bitmap is the one case whose stored bytes differ from its file: it must come back as
// the full bitmap file. Widths of 254 and 2540 are a tenth of an inch and one inch.
std::vector<FileCase> fileCases() {
    const std::vector<uint8_t> bmp = fixtures::bitmapFile();
    const std::vector<uint8_t> wmf = fixtures::metafileFile(true);
    const std::vector<uint8_t> plain = fixtures::metafileFile(false);
    const std::vector<uint8_t> emf = fixtures::enhMetafileFile();
    const std::vector<uint8_t> topDown = fixtures::bitmapFile(true);
    return {
        {"bitmap", bmp, 1, 102, 102, "Bitmap Picture", bmp},
        {"top-down bitmap", topDown, 1, 102, 102, "Bitmap Picture", topDown},
        {"packed bitmap", fixtures::packedDib(), 1, 102, 102, "Bitmap Picture", bmp},
        {"placeable metafile", wmf, 2, 254, 254, "Metafile Picture", wmf},
        {"plain metafile", plain, 2, 2646, 2646, "Metafile Picture", plain},
        {"enhanced metafile", emf, 3, 2540, 2540, "Enhanced Metafile Picture", emf},
    };
}

// Takes each kind of file through paste, description, drawing and storing, then makes a second
// object from the stored bytes and expects the same results from it.
TEST(Objects, PictureFilesBecomeObjectsWhoseBytesRoundTrip) {
    Client client;
    ASSERT_NE(client.id, 0u);
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.name);
        TempFile file(c.file);
        const GoomObject object = GoomPasteFrom(nullptr, client.id, file.path());
        ASSERT_NE(object, 0u);

        RECT bounds{};
        ASSERT_TRUE(GoomQueryBounds(object, &bounds));
        EXPECT_EQ(bounds.left, 0);
        EXPECT_EQ(bounds.top, 0);
        EXPECT_EQ(bounds.right, c.width);
        EXPECT_EQ(bounds.bottom, -c.height);
        char text[100];
        // The returned length leaves out the terminator.
        EXPECT_EQ(GoomGetObjectDescription(object, text, sizeof text), static_cast<int>(std::strlen(c.description)));
        EXPECT_STREQ(text, c.description);
        EXPECT_EQ(GoomQueryState(object), static_cast<DWORD>(GOOM_STATE_LIVE));
        EXPECT_EQ(drawnQuadrants(object), "");

        // The stored form: a 24-byte header, then the picture file.
        const std::vector<uint8_t> stored = storedBytes(object);
        ASSERT_EQ(stored.size(), 24 + c.stored.size());
        EXPECT_EQ(std::string(stored.begin(), stored.begin() + 4), "FRTY");
        // The fields are put together by hand, low byte first, so the layout is checked
        // independently of the code that writes it.
        EXPECT_EQ(stored[4] | stored[5] << 8, 24);
        EXPECT_EQ(stored[6] | stored[7] << 8, 1);
        EXPECT_EQ(stored[8] | stored[9] << 8, c.kind);
        EXPECT_EQ(stored[10] | stored[11] << 8, 0);
        EXPECT_EQ(field32(stored, 12), static_cast<uint32_t>(c.width));
        EXPECT_EQ(field32(stored, 16), static_cast<uint32_t>(c.height));
        EXPECT_EQ(field32(stored, 20), c.stored.size());
        EXPECT_TRUE(std::equal(c.stored.begin(), c.stored.end(), stored.begin() + 24));

        // Made again from those bytes, the object is the same picture.
        const GoomObject copy = GoomCreateObject(client.id, stored.data(), static_cast<DWORD>(stored.size()), 1);
        ASSERT_NE(copy, 0u);
        // Equal bytes still make a separate object with its own id.
        EXPECT_NE(copy, object);
        // Storing the copy must give the same bytes again, so repeated saving and loading changes
        // nothing.
        EXPECT_EQ(storedBytes(copy), stored);
        RECT copyBounds{};
        ASSERT_TRUE(GoomQueryBounds(copy, &copyBounds));
        EXPECT_TRUE(EqualRect(&copyBounds, &bounds));
        EXPECT_EQ(drawnQuadrants(copy), "");
        EXPECT_TRUE(GoomDeleteObject(copy));
        EXPECT_TRUE(GoomDeleteObject(object));
    }
}

TEST(Objects, PictureStandsUprightWhenTheYAxisPointsUp) {
    Client client;
    TempFile bmp(fixtures::bitmapFile()), emf(fixtures::enhMetafileFile());
    for (const char* path : {bmp.path(), emf.path()}) {
        SCOPED_TRACE(path);
        const GoomObject object = GoomPasteFrom(nullptr, client.id, path);
        ASSERT_NE(object, 0u);
        // The engine's page drawing gives y-up rectangles with a negative height; a
        // rectangle given the other way round is turned the same way.
        for (const RECT rect : {RECT{0, 0, 1000, -1000}, RECT{0, -1000, 1000, 0}}) {
            Canvas canvas(200, 200);
            // In this mode one unit is a thousandth of an inch and y points up, so the 1000-unit
            // rectangle covers one inch below the origin.
            SetMapMode(canvas.dc(), MM_HIENGLISH);
            // At 96 pixels per inch the picture fills pixels 0 to 95, and the probe at x = 100
            // must still be grey. The 200-pixel canvas has to be wider than an inch plus those 4
            // pixels.
            const int inch = GetDeviceCaps(canvas.dc(), LOGPIXELSX);
            ASSERT_TRUE(GoomDrawObject(object, canvas.dc(), &rect, 0, 0));
            EXPECT_EQ(fixtures::quadrantsIn(canvas, RECT{0, 0, inch, inch}), "");
            EXPECT_EQ(canvas.at(inch + 4, inch / 2), fixtures::grey);
        }
        GoomDeleteObject(object);
    }
}

// The clone shares the picture but not the handle, so it must still draw after the original is
// deleted.
TEST(Objects, ClonesAreIndependentObjects) {
    Client client;
    TempFile file(fixtures::enhMetafileFile());
    const GoomObject original = GoomPasteFrom(nullptr, client.id, file.path());
    const GoomObject clone = GoomCloneObject(original);
    ASSERT_NE(clone, 0u);
    EXPECT_NE(clone, original);
    EXPECT_EQ(storedBytes(clone), storedBytes(original));
    EXPECT_TRUE(GoomDeleteObject(original));
    EXPECT_EQ(drawnQuadrants(clone), "");
    EXPECT_TRUE(GoomDeleteObject(clone));
}

TEST(Objects, StaleAndUnknownHandlesAreRefused) {
    Client client;
    TempFile file(fixtures::bitmapFile());
    const GoomObject object = GoomPasteFrom(nullptr, client.id, file.path());
    ASSERT_NE(object, 0u);
    // Kept so that a new object can be made after the deletion, to compare its id with the old
    // one.
    const std::vector<uint8_t> stored = storedBytes(object);
    ASSERT_TRUE(GoomDeleteObject(object));

    // A handle just deleted, the 0 that means failure, and a number far above any id that counting
    // up from 1 reaches here.
    for (const GoomObject gone : {object, GoomObject{0}, GoomObject{0xFFFF'FFF0u}}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(GoomDeleteObject(gone));
        EXPECT_EQ(GoomCloneObject(gone), 0u);
        EXPECT_EQ(GoomGetObjectSize(gone), 0u);
        std::vector<uint8_t> buffer(stored.size());
        EXPECT_EQ(GoomGetObjectBytes(gone, buffer.data(), static_cast<DWORD>(buffer.size())), 0u);
        RECT bounds{1, 2, 3, 4};
        EXPECT_FALSE(GoomQueryBounds(gone, &bounds));
        EXPECT_EQ(GoomQueryState(gone), 0u);
        // Filled beforehand to show that a refused call still empties the buffer.
        char text[20] = "old";
        EXPECT_EQ(GoomGetObjectDescription(gone, text, sizeof text), 0);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(drawnQuadrants(gone), "not drawn");
        METAFILEPICT picture{};
        EXPECT_FALSE(GoomGetMetafilePicture(gone, nullptr, &picture));
    }

    // Ids are never handed out again.
    const GoomObject next = GoomCreateObject(client.id, stored.data(), static_cast<DWORD>(stored.size()), 1);
    ASSERT_NE(next, 0u);
    EXPECT_NE(next, object);

    // A buffer one byte short gets nothing.
    std::vector<uint8_t> buffer(stored.size());
    EXPECT_EQ(GoomGetObjectBytes(next, buffer.data(), static_cast<DWORD>(buffer.size() - 1)), 0u);
    // A null buffer gives 0 even when the stated size would be enough.
    EXPECT_EQ(GoomGetObjectBytes(next, nullptr, 1000), 0u);
    GoomDeleteObject(next);
}

// Eight bytes hold seven letters and the terminator, so the text ends after the space in "Bitmap
// Picture".
TEST(Objects, DescriptionIsCutToTheBuffer) {
    Client client;
    TempFile file(fixtures::bitmapFile());
    const GoomObject object = GoomPasteFrom(nullptr, client.id, file.path());
    char text[8];
    EXPECT_EQ(GoomGetObjectDescription(object, text, sizeof text), 7);
    EXPECT_STREQ(text, "Bitmap ");
    // With size 0 there is no room even for the terminator, so nothing may be written.
    EXPECT_EQ(GoomGetObjectDescription(object, text, 0), 0);
    GoomDeleteObject(object);
}

// Damage done to a sound stored form; each must be refused.
struct Damage {
    const char* name;
    size_t offset;          // where to write the value, or the new size when resizing
    // Written over the sound bytes as it stands, so numbers are given low byte first.
    std::vector<uint8_t> value;
    bool resize = false;
};

// Each case changes one thing in a stored form that is known to be accepted, so a refusal can be
// put down to that change. The cases cover the stored header first, then the headers and records
// of the picture file inside it.
TEST(Objects, DamagedStoredBytesAreRefused) {
    Client client;
    struct Source {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<Damage> damage;
    };
    // In the offsets below, 24 is the start of the picture file and 24 + 14 the start of the
    // bitmap's info header, where the height is at 8, the planes at 12, the bit count at 14 and
    // the colours used at 32. The data size cases write one byte and three zeros, so this fixture
    // must stay at 254 bytes or less.
    const std::vector<uint8_t> bmp = fixtures::bitmapFile();
    // The placeable header takes 22 bytes, with the right edge at 10 and the units per inch at 14.
    // The metafile's own header follows at 24 + 22, and its first record 18 bytes after that.
    const std::vector<uint8_t> wmf = fixtures::metafileFile(true);
    // The first record is the file's header: type at 0, record size at 4, right edge of the frame
    // at 32, signature at 40 and total size at 48. A record size of 0x6E is 110, which leaves 2
    // when divided by 4.
    const std::vector<uint8_t> emf = fixtures::enhMetafileFile();
    // The end record is the last 6 bytes. The case that removes it keeps the length of 3 words and
    // changes only the function number from 0 to 1.
    const size_t wmfEnd = 24 + wmf.size();
    // The end record is the last 20 bytes; replacing its type leaves the file without one while
    // the sizes still agree.
    const size_t emfEnd = 24 + emf.size();
    const std::vector<Source> sources = {
        {"bitmap",
         bmp,
         {
             {"signature", 0, {'F', 'R', 'T', 'X'}},
             {"header size", 4, {25, 0}},
             {"version", 6, {2, 0}},
             {"kind 0", 8, {0, 0}},
             {"kind 4", 8, {4, 0}},
             {"kind says metafile", 8, {2, 0}},
             {"width 0", 12, {0, 0, 0, 0}},
             {"negative height", 16, {0xFF, 0xFF, 0xFF, 0xFF}},
             {"wider than 5 m", 12, {0x21, 0xA1, 0x07, 0x00}},
             {"data size one more", 20, {static_cast<uint8_t>(bmp.size() + 1), 0, 0, 0}},
             {"data size one less", 20, {static_cast<uint8_t>(bmp.size() - 1), 0, 0, 0}},
             {"one byte short", 24 + bmp.size() - 1, {}, true},
             {"header only", 24, {}, true},
             {"shorter than the header", 23, {}, true},
             {"bit count 7", 24 + 14 + 14, {7, 0}},
             {"pixels beyond the end", 24 + 10, {0xFF, 0, 0, 0}},
             {"taller than its pixels", 24 + 14 + 8, {5, 0, 0, 0}},
             {"colour table beyond the end", 24 + 14 + 32, {0, 1, 0, 0}},
             {"two planes", 24 + 14 + 12, {2, 0}},
         }},
        {"metafile",
         wmf,
         {
             {"zero units per inch", 24 + 14, {0, 0}},
             {"header size", 24 + 22 + 2, {10, 0}},
             {"record larger than the file", 24 + 22 + 18, {0xFF, 0xFF, 0, 0}},
             {"no end record", wmfEnd - 6, {3, 0, 0, 0, 1, 0}},
             {"empty box", 24 + 10, {0, 0}},
         }},
        {"enhanced metafile",
         emf,
         {
             {"record type", 24, {2, 0, 0, 0}},
             {"signature", 24 + 40, {0, 0, 0, 0}},
             {"total larger than the file", 24 + 48, {0xFF, 0xFF, 0, 0}},
             {"record size not a multiple of 4", 24 + 4, {0x6E, 0, 0, 0}},
             {"no end record", emfEnd - 20, {0x46, 0, 0, 0}},
             {"empty frame", 24 + 32, {0, 0, 0, 0}},
         }},
    };

    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        TempFile file(source.file);
        const GoomObject object = GoomPasteFrom(nullptr, client.id, file.path());
        ASSERT_NE(object, 0u);
        const std::vector<uint8_t> sound = storedBytes(object);
        GoomDeleteObject(object);
        // The undamaged bytes must be accepted first, or the refusals below would prove nothing.
        const GoomObject check = GoomCreateObject(client.id, sound.data(), static_cast<DWORD>(sound.size()), 1);
        ASSERT_NE(check, 0u);
        GoomDeleteObject(check);

        for (const Damage& d : source.damage) {
            SCOPED_TRACE(d.name);
            // Each case starts from a fresh copy, so damage never adds up.
            std::vector<uint8_t> bytes = sound;
            if (d.resize) {
                bytes.resize(d.offset);
            } else {
                // A patch must fit inside the stored form, or the copy would write past its end.
                ASSERT_LE(d.offset + d.value.size(), bytes.size());
                std::copy(d.value.begin(), d.value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.offset));
            }
            // The size passed is that of the changed vector, so in the resized cases the header's
            // count no longer matches it.
            EXPECT_EQ(GoomCreateObject(client.id, bytes.data(), static_cast<DWORD>(bytes.size()), 1), 0u);
        }
    }

    // Sound bytes are refused too with the wrong mode, client or pointer.
    TempFile file(bmp);
    const GoomObject object = GoomPasteFrom(nullptr, client.id, file.path());
    const std::vector<uint8_t> sound = storedBytes(object);
    const DWORD size = static_cast<DWORD>(sound.size());
    // Only mode 1 is accepted.
    EXPECT_EQ(GoomCreateObject(client.id, sound.data(), size, 2), 0u);
    // Ids are counted up from 1, so one that lies 1000 higher belongs to no client here.
    EXPECT_EQ(GoomCreateObject(client.id + 1000, sound.data(), size, 1), 0u);
    EXPECT_EQ(GoomCreateObject(client.id, nullptr, size, 1), 0u);

    // 5 m, the widest taken, still converts to thousandths of an inch in 32 bits.
    std::vector<uint8_t> widest = sound;
    // 0x0007A120 is 500,000 hundredths of a millimetre; the damage case "wider than 5 m" is one
    // more, 500,001, and is refused.
    const uint8_t fiveMetres[4] = {0x20, 0xA1, 0x07, 0x00};
    std::copy(fiveMetres, fiveMetres + 4, widest.begin() + 12);
    const GoomObject wide = GoomCreateObject(client.id, widest.data(), size, 1);
    RECT bounds{};
    ASSERT_TRUE(GoomQueryBounds(wide, &bounds));
    EXPECT_EQ(bounds.right, 500'000);
    // The product is 1,968,500,000, just under the 32-bit limit of 2,147,483,647, so a wider limit
    // would make this conversion overflow.
    EXPECT_EQ(bounds.right * 3937 / 10000, 196'850);
    GoomDeleteObject(wide);
    GoomDeleteObject(object);
}

// Covers all three kinds of picture, as each must be convertible to a Windows metafile.
TEST(Objects, MetafilePictureShowsTheObjectAtItsNaturalSize) {
    Client client;
    TempFile bmp(fixtures::bitmapFile()), wmf(fixtures::metafileFile(true)), emf(fixtures::enhMetafileFile());
    for (const char* path : {bmp.path(), wmf.path(), emf.path()}) {
        SCOPED_TRACE(path);
        const GoomObject object = GoomPasteFrom(nullptr, client.id, path);
        RECT bounds{};
        GoomQueryBounds(object, &bounds);
        METAFILEPICT picture{};
        // Without a reference device the screen is used.
        ASSERT_TRUE(GoomGetMetafilePicture(object, nullptr, &picture));
        EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
        EXPECT_EQ(picture.xExt, bounds.right);
        // The extent here is positive while the bounds have a negative bottom, hence the sign
        // change.
        EXPECT_EQ(picture.yExt, -bounds.bottom);
        ASSERT_NE(picture.hMF, nullptr);

        // Played as a reader of metafile pictures does: the viewport sets the size.
        Canvas canvas(60, 60);
        SetMapMode(canvas.dc(), MM_ANISOTROPIC);
        SetViewportOrgEx(canvas.dc(), 10, 10, nullptr);
        // Only the viewport is set here; the metafile has to bring its own window extent to fill
        // the 40-pixel square.
        SetViewportExtEx(canvas.dc(), 40, 40, nullptr);
        EXPECT_TRUE(PlayMetaFile(canvas.dc(), picture.hMF));
        EXPECT_EQ(fixtures::quadrantsIn(canvas, RECT{10, 10, 50, 50}), "");
        // The metafile belongs to the caller, so it is deleted apart from the object.
        DeleteMetaFile(picture.hMF);
        GoomDeleteObject(object);
    }
}

// The file is always named, so a failure gives 0 without a dialog or message box that would hold
// up the test.
TEST(Objects, PasteFromRefusesWhatIsNotAPicture) {
    Client client;
    const std::string text = "Just text.";
    // The extension says bitmap but the content is text, so the name alone must not be enough.
    TempFile notPicture(std::vector<uint8_t>(text.begin(), text.end()), ".bmp");
    TempFile empty({}, ".emf");
    TempFile good(fixtures::bitmapFile());
    EXPECT_EQ(GoomPasteFrom(nullptr, client.id, notPicture.path()), 0u);
    EXPECT_EQ(GoomPasteFrom(nullptr, client.id, empty.path()), 0u);
    EXPECT_EQ(GoomPasteFrom(nullptr, client.id, "C:\\no\\such\\picture.bmp"), 0u);
    // The file is sound here; only the client is unknown.
    EXPECT_EQ(GoomPasteFrom(nullptr, client.id + 1000, good.path()), 0u);
}

}  // namespace
