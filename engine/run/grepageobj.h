// The page's embedded objects and pictures: they are not recorded in the page's
// metafile but kept in a list of page objects that is drawn over the page each time it
// is painted or printed. A page object is a frame drawn by the custom-controls library
// (with the picture that a picture file holds, if any) and, optionally, an object of
// the embedded-object manager placed inside the frame by its size mode.
//
// The engine context keeps two lists, one for pages made for the screen and one for
// pages made for a printer (GreEngineContext::screenObjects, printerObjects). A list is
// a growable array of entries with its number of entries (free entries included).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "ferrity.h"
#include "quorvel.h"

struct GreEngineContext;

#pragma pack(push, 1)
// One page object (98 bytes on every width).
struct GrePageObject {
    uint32_t inUse;           // 0: a free entry
    RECT frame;               // where the frame goes
    RECT clip;                // what the entry is clipped to when `clipped` is set
    uint32_t clipped;         // non-zero: the object crosses its block's clip rectangle
    uint16_t frameKind;       // 0 none, 1 thin, 2 thick
    uint32_t style;           // the picture drawing's style bits (CTL_STYLE_...)
    CtlFrameColors colours;   // the frame's line and fill colours
    uint16_t sizeMode;        // 12 actual size, 3 proportional, else stretched (bits as CTL_SIZE_...)
    uint32_t scaleX;          // percentages of the actual size
    uint32_t scaleY;
    uint16_t sourceKind;      // CTL_SOURCE_FILE: `picture` holds a loaded picture file
    CtlPicture picture;       // the picture file's slot, drawn by the picture drawing
    GoomObject object;        // an object of the embedded-object manager, 0 for none
    uint32_t owned;           // non-zero: the list deletes the object when it is freed
    uint32_t logicalUnits;    // non-zero: rectangles in thousandths of an inch, else device units
};
#pragma pack(pop)
static_assert(sizeof(GrePageObject) == 98);
static_assert(offsetof(GrePageObject, frame) == 4);
static_assert(offsetof(GrePageObject, clip) == 20);
static_assert(offsetof(GrePageObject, clipped) == 36);
static_assert(offsetof(GrePageObject, frameKind) == 40);
static_assert(offsetof(GrePageObject, style) == 42);
static_assert(offsetof(GrePageObject, colours) == 46);
static_assert(offsetof(GrePageObject, sizeMode) == 58);
static_assert(offsetof(GrePageObject, scaleX) == 60);
static_assert(offsetof(GrePageObject, scaleY) == 64);
static_assert(offsetof(GrePageObject, sourceKind) == 68);
static_assert(offsetof(GrePageObject, picture) == 70);
static_assert(offsetof(GrePageObject, object) == 86);
static_assert(offsetof(GrePageObject, owned) == 90);
static_assert(offsetof(GrePageObject, logicalUnits) == 94);

constexpr uint32_t GRE_PAGE_OBJECTS_GROWTH = 4;  // entries at first and at each growth

// Adds a copy of `entry` (its inUse is set) to the list, in the first free entry or,
// when there is none, in a new one: the array grows by 4 entries and may move. 1, or 0
// when the array cannot grow: then the list took nothing, and an object meant to be
// owned stays the caller's to delete.
int GreAddPageObject(GrePageObject** list, uint32_t* count, const GrePageObject& entry);

// Deletes every object that an entry in use owns, frees the array, and clears the list
// and its count. Objects that the list does not own (the model's) are left alone.
void GreFreePageObjectList(GrePageObject** list, uint32_t* count);

// Draws every entry in use, in list order, into the device context: the frame and its
// picture through the picture drawing, then the object placed inside the frame by the
// size mode and clipped to the frame's inside (and to the entry's clip rectangle).
// yUp is non-zero when the context's y axis points up (recordings in thousandths of an
// inch, whose y are negated), 0 when it points down. Objects are left out while the
// report is exported as text. 1, or 0 when a frame or an object could not be drawn
// whole (a brush or a picture that GDI could not make).
int GreDrawEmbeddedObjects(GreEngineContext* ctx, HDC dc, int yUp, const GrePageObject* list, uint32_t count);

// Where an entry's object goes: the destination rectangle in the entry's units, by its
// size mode, inside the frame less the frame's line; `inner` receives that inside. For
// an object of `bounds` (the embedded-object manager's natural bounds, hundredths of a
// millimetre). false when nothing is to be drawn (no room inside the frame, or an
// object without size kept in proportion). Rectangles have the orientation that yUp
// gives: with yUp, top is the larger y.
bool GrePlacePageObject(const GrePageObject& entry, int yUp, const RECT& bounds, RECT* inner, RECT* destination);

// The current page's stores and both object lists freed (the window's end, the pages'
// own freeing).
void GreFreePageObjects(GreEngineContext* ctx);
