/*
 * Checks how a page's embedded objects and pictures are listed, freed, placed in their frames and
 * drawn. Entry makes a list entry, and Objects makes the object it may refer to through a client
 * of its own. Entries then go either through GreAddPageObject and GreFreePageObjectList, which
 * keep an array and its count, or to GreDrawEmbeddedObjects, which draws them on a canvas. Missed
 * compares chosen pixels of that canvas with the colours they must have, so the placing is checked
 * by what is seen.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing_layer.h"
#include "ferrity.h"
#include "grectx.h"
#include "grepageobj.h"
#include "picturefixtures.h"
#include "quorvel.h"

namespace {

using fixtures::black;
using fixtures::blue;
using fixtures::Canvas;
using fixtures::green;
using fixtures::grey;
using fixtures::red;
using fixtures::yellow;

// A client of the embedded-object manager with picture objects made from a GDI picture:
// an enhanced metafile of four quadrants, one inch square.
class Objects {
public:
    // The registered client is what every later make() pastes for, so it must stand before the
    // first object is made; the destructor gives it back only if the registration answered one.
    Objects() {
        GoomClientInfo info{};
        std::snprintf(info.documentName, sizeof info.documentName, "Untitled");
        std::snprintf(info.clientName, sizeof info.clientName, "GRE");
        client = GoomRegisterClient(&info);
    }
    ~Objects() {
        if (client) GoomUnRegisterClient(client);
    }
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;
    // Each call pastes the same file afresh and gives an object of its own, which lets a test
    // delete one and look for another. The file is a member, so it lasts as long as objects can be
    // made.
    GoomObject make() { return GoomPasteFrom(nullptr, client, file_.path()); }
    static bool alive(GoomObject o) { return GoomQueryState(o) != 0; }
    GoomClient client = 0;

private:
    fixtures::TempFile file_{fixtures::enhMetafileFile(), ".emf"};
};

// What isn't set here stays zero: the entry doesn't own its object, has no clip rectangle and
// isn't in logical units. Scales are in percent, so 100 is the actual size.
GrePageObject Entry(RECT frame, uint16_t frameKind, uint16_t sizeMode, GoomObject object = 0) {
    GrePageObject e{};
    e.inUse = 1;
    e.frame = frame;
    e.frameKind = frameKind;
    e.colours = CtlFrameColors{black, 0x8000'0000u, 0};
    e.sizeMode = sizeMode;
    e.scaleX = e.scaleY = 100;
    e.object = object;
    return e;
}

using PageObjects = DrawingLayer;

TEST_F(PageObjects, ListsGrowByFourAndReuseFreeEntries) {
    GrePageObject* list = nullptr;
    uint32_t count = 0;
    // The count is the length of the array and not the number of entries in use: the fifth entry
    // makes it grow from 4 to 8, with three left free.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(GreAddPageObject(&list, &count, Entry({i, 0, 10, 10}, 0, 1)), 1);
    ASSERT_EQ(count, 8u);
    for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(list[i].inUse, i < 5 ? 1u : 0u) << i;
    EXPECT_EQ(list[4].frame.left, 4);

    // A free entry in the middle is taken before the free ones after it, and the array
    // grows only when none is left.
    list[1].inUse = 0;
    ASSERT_EQ(GreAddPageObject(&list, &count, Entry({50, 0, 60, 10}, 0, 1)), 1);
    EXPECT_EQ(list[1].frame.left, 50);
    // These take the free places 5, 6 and 7, so the array is full at 8 and the next entry has to
    // make it 12 long, at index 8.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(GreAddPageObject(&list, &count, Entry({60 + i, 0, 70, 10}, 0, 1)), 1);
    EXPECT_EQ(count, 8u);
    ASSERT_EQ(GreAddPageObject(&list, &count, Entry({70, 0, 80, 10}, 0, 1)), 1);
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(list[8].frame.left, 70);
    // Pointer and count are passed by address and reset, so the pair is an empty list again.
    GreFreePageObjectList(&list, &count);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(PageObjects, FreeingAListDeletesOnlyTheObjectsItOwns) {
    Objects objects;
    const GoomObject copyA = objects.make(), model = objects.make(), copyB = objects.make();
    ASSERT_TRUE(copyA && model && copyB);
    GrePageObject* list = nullptr;
    uint32_t count = 0;
    // The object that isn't owned stands between two that are, so freeing has to pass over it and
    // still reach the last.
    for (auto [object, owned] : {std::pair{copyA, 1u}, std::pair{model, 0u}, std::pair{copyB, 1u}}) {
        GrePageObject e = Entry({0, 0, 10, 10}, 0, 1, object);
        e.owned = owned;
        ASSERT_EQ(GreAddPageObject(&list, &count, e), 1);
    }
    GreFreePageObjectList(&list, &count);
    EXPECT_FALSE(Objects::alive(copyA));
    EXPECT_FALSE(Objects::alive(copyB));
    EXPECT_TRUE(Objects::alive(model));
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0u);
}

// A pixel that must show a colour after the drawing.
struct Probe {
    int x, y;
    COLORREF colour;
};

struct DrawCase {
    const char* name;
    GrePageObject entry;
    bool thousandths;  // the canvas in MM_HIENGLISH with the entry's y negated
    std::vector<Probe> probes;
};

// Gathers all the pixels that differ into one text, so a failing case shows them together; an
// empty text means that all matched. The colours are printed as COLORREF values, with red in the
// lowest byte: pure red is 0000FF.
std::string Missed(const Canvas& c, const std::vector<Probe>& probes) {
    std::string out;
    for (const Probe& p : probes)
        if (!fixtures::similar(c.at(p.x, p.y), p.colour)) {
            char text[96];
            std::snprintf(text, sizeof text, "(%d, %d) is %06lX, not %06lX; ", p.x, p.y,
                          static_cast<unsigned long>(c.at(p.x, p.y)), static_cast<unsigned long>(p.colour));
            out += text;
        }
    return out;
}

TEST_F(PageObjects, ObjectsArePlacedInsideTheirFramesBySizeMode) {
    Objects objects;
    const GoomObject object = objects.make();  // one inch: 96 pixels here
    ASSERT_NE(object, 0u);
    CtlPicture file{};
    fixtures::TempFile bmp(fixtures::bitmapFile(), ".bmp");
    ASSERT_TRUE(CtlLoadPicture(&file, bmp.path()));

    // The thick frame leaves 196 x 96 inside, from (22, 22). The square keeps its proportions at
    // 96 x 96 and is moved (196 - 96) / 2 = 50 to the right, so it covers x 72 to 168 and its
    // quadrants meet at (120, 70).
    GrePageObject wide = Entry({20, 20, 220, 120}, 2, 3, object);
    // The thin frame leaves 48 x 48 inside, and the object of 96 starts at its top left, so only
    // the red quadrant is seen.
    GrePageObject small = Entry({20, 20, 70, 70}, 1, 12, object);
    GrePageObject half = Entry({0, 0, 200, 150}, 0, 12, object);
    // Half of 96 is 48, centred in 200 x 150: from (76, 51) to (124, 99). The probes lie two
    // pixels either side of these edges.
    half.scaleX = half.scaleY = 50;
    GrePageObject clipped = Entry({20, 20, 120, 120}, 1, 1, object);
    clipped.clipped = 1;
    // The clip ends at x 70, where the quadrants of the stretched picture meet, so the green and
    // yellow half is cut off together with the right side of the frame.
    clipped.clip = RECT{20, 20, 70, 120};
    GrePageObject recorded = Entry({200, -200, 2200, -1200}, 2, 3, object);
    // At 96 pixels an inch, 200 and 2200 thousandths are about pixels 19 and 211, and 1200 down is
    // about 115, which is where the probes look for the frame.
    recorded.logicalUnits = 1;
    GrePageObject picture = Entry({20, 20, 220, 120}, 2, 3);
    // This entry has no object and draws from the loaded file instead. That picture is square too,
    // so it shares the probes of the first case.
    picture.sourceKind = CTL_SOURCE_FILE;
    picture.picture = file;

    // A thick frame takes rows and columns 20 and 21 (and 218, 219 / 118, 119) of the
    // 200 x 100 frame; the square picture is 96 high and centred across.
    const std::vector<Probe> centredInThickFrame = {
        {20, 70, black}, {21, 70, black}, {120, 20, black}, {120, 21, black}, {120, 118, black},
        {120, 119, black}, {219, 70, black}, {60, 70, grey}, {180, 70, grey}, {80, 25, red},
        {160, 25, green}, {80, 115, blue}, {160, 115, yellow}};
    const std::vector<DrawCase> cases = {
        {"proportional in a thick frame", wide, false, centredInThickFrame},
        {"a picture file, proportional in a thick frame", picture, false, centredInThickFrame},
        {"actual size larger than the frame: from the top left, clipped to the inside", small, false,
         {{20, 40, black}, {69, 40, black}, {40, 69, black}, {75, 40, grey}, {40, 75, grey}, {22, 22, red},
          {67, 67, red}}},
        {"actual size at half scale, centred", half, false,
         {{74, 75, grey}, {78, 53, red}, {122, 53, green}, {78, 97, blue}, {122, 97, yellow}, {126, 75, grey}}},
        {"stretched, clipped to the entry's clip rectangle", clipped, false,
         {{20, 60, black}, {119, 60, grey}, {40, 40, red}, {40, 100, blue}, {90, 40, grey}, {90, 100, grey}}},
        {"thousandths of an inch with y up: upright, inside the thick frame", recorded, true,
         {{19, 60, black}, {20, 60, black}, {100, 19, black}, {100, 20, black}, {100, 113, black},
          {100, 114, black}, {60, 60, grey}, {170, 60, grey}, {80, 30, red}, {150, 30, green}, {80, 105, blue},
          {150, 105, yellow}}},
    };
    for (const DrawCase& d : cases) {
        SCOPED_TRACE(d.name);
        Canvas canvas(240, 160);
        if (d.thousandths) SetMapMode(canvas.dc(), MM_HIENGLISH);
        EXPECT_EQ(GreDrawEmbeddedObjects(nullptr, canvas.dc(), d.thousandths, &d.entry, 1), 1);
        EXPECT_EQ(Missed(canvas, d.probes), "");
        // The same object serves several cases, so drawing must leave it alive.
        EXPECT_TRUE(Objects::alive(object));
    }
    CtlFreePicture(&file);

    // An object without a size has no proportions to keep: it is left out, not divided by.
    RECT inner, destination;
    EXPECT_FALSE(GrePlacePageObject(wide, 0, RECT{0, 0, 0, 0}, &inner, &destination));
    // Stretching takes the inside of the frame as it is and needs no size of the object, so the
    // same empty size is accepted here.
    EXPECT_TRUE(GrePlacePageObject(Entry({20, 20, 220, 120}, 2, 1), 0, RECT{0, 0, 0, 0}, &inner, &destination));
    // The thick frame takes two from each side: 20 + 2 is 22 on the left, and 120 - 2 is 118 at
    // the bottom.
    EXPECT_EQ(destination.left, 22);
    EXPECT_EQ(destination.bottom, 118);
}

TEST_F(PageObjects, EachEntrysClippingEndsWithIt) {
    Objects objects;
    const GoomObject object = objects.make();
    // The first object is clipped to its small frame; the second, beside it, is whole;
    // free entries are passed over.
    GrePageObject entries[] = {Entry({20, 20, 70, 70}, 1, 12, object), GrePageObject{},
                               Entry({100, 20, 200, 120}, 0, 1, object)};
    Canvas canvas(240, 160);
    GreDrawEmbeddedObjects(nullptr, canvas.dc(), 0, entries, 3);
    // At actual size the first object would reach x 117, so the grey at 75 shows its clipping. Had
    // that clipping stayed on, the second object, from x 100, would not be seen.
    EXPECT_EQ(Missed(canvas, {{40, 40, red}, {75, 40, grey}, {125, 45, red}, {175, 45, green}, {125, 95, blue},
                              {175, 95, yellow}}),
              "");
}

}  // namespace
