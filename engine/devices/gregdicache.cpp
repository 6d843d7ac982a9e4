// Process-wide caches of brushes and pens by colour, reference counted, so that
// all fields and lines of all open reports share one GDI object per colour.
#include <map>
#include <memory>
#include <new>

#include "greerror.h"
#include "gregdi.h"

namespace {

// Hands out GDI brushes and pens by colour: a hit raises the count of a table entry, a miss
// creates and enters an object, and the last release deletes it. The brush, thin pen and border
// pen caches share one set of helpers; the public functions pick the cache, the fallback and the
// object to create, and keep the stock and default colours out of the tables. GreGdiCacheCreate
// has to run before the first acquire and after the thin border width is set, since border pens
// take their width from it.
constexpr const char* kModule = "GREGDI.C";
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// An RGB colour leaves the top byte 0, so no real colour is negative; 0xFFFFFFFF reads as -1 and
// is transparent.
bool isTransparent(uint32_t colour) { return static_cast<int32_t>(colour) < 0; }

// One cache with its fallback accounting. A caller that was handed the fallback
// object (table full or absent, creation failed) still releases its colour later;
// those releases are counted here so that they never lower the count of an entry
// that other holders made for the colour in the meantime.
struct Cache {
    std::unique_ptr<GreHandleTable> table;
    // Colour to number of holders of the fallback; a colour stays in the map only while that
    // number is above 0.
    std::map<uint32_t, uint32_t> uncountedHolders;
};

Cache g_brushes;
Cache g_thinPens;
Cache g_borderPens;

// The two default pens are owned here and deleted at shut-down, unlike the stock objects below,
// which belong to the system.
HPEN g_thinPen;
HPEN g_borderPen;
HBRUSH g_whiteBrush;
HBRUSH g_blackBrush;
HBRUSH g_nullBrush;
HPEN g_nullPen;

// The object is created only on a miss, and the handle stays the cache's property: the holder
// gives back the colour and does not delete the handle.
template <typename Create>
HGDIOBJ acquire(Cache& cache, uint32_t colour, HGDIOBJ fallback, Create create) {
    if (GreHandleEntry* e = GreHandleTableFind(cache.table.get(), colour)) {
        ++e->count;
        return e->handle;
    }
    if (cache.table) {
        if (HGDIOBJ made = create()) {
            // With 512 colours held there is no free entry, so nothing could count the new object:
            // it is deleted and the fallback is used.
            if (GreHandleTableAdd(cache.table.get(), colour, made)) return made;
            DeleteObject(made);
        }
    }
    try {
        ++cache.uncountedHolders[colour];
    } catch (const std::bad_alloc&) {
    }
    return fallback;
}

void release(Cache& cache, uint32_t colour) {
    // Only the colour is known here, not which holder is leaving, so fallback holders are paid off
    // first. Example: A got the fallback, then B made an entry with count 1; A's release empties
    // the map's number and B's entry keeps its 1. If B leaves first, the entry lives until A's
    // release.
    auto held = cache.uncountedHolders.find(colour);
    if (held != cache.uncountedHolders.end()) {
        if (--held->second == 0) cache.uncountedHolders.erase(held);
        return;
    }
    GreHandleEntry* e = GreHandleTableFind(cache.table.get(), colour);
    if (!e) return;
    if (e->count > 1) {
        --e->count;
        return;
    }
    // Last holder: the object must no longer be selected into a device context, or DeleteObject
    // fails. Clearing the handle makes the entry free again.
    DeleteObject(e->handle);
    *e = {};
}

// The line number tells the caches apart in the report; an entry still held is reported once,
// however many holders it has.
void releaseTable(Cache& cache, int line) {
    if (cache.table) {
        for (GreHandleEntry& e : cache.table->entries) {
            if (!e.handle) continue;
            GreInternalError(kModule, line);
            DeleteObject(e.handle);
            e = {};
        }
    }
    cache.table.reset();
    cache.uncountedHolders.clear();
}

void makeTable(Cache& cache) {
    // Zero-filled: every entry free. Without memory the cache stays absent and
    // every request gets the fallback object.
    cache.table.reset(new (std::nothrow) GreHandleTable{});
    cache.uncountedHolders.clear();
}

}  // namespace

GreHandleEntry* GreHandleTableFind(GreHandleTable* table, uint32_t key) {
    if (!table) return nullptr;
    // The handle is tested as well as the key because a free entry has key 0, which is also the
    // value of black.
    for (GreHandleEntry& e : table->entries)
        if (e.handle && e.key == key) return &e;
    return nullptr;
}

// Does not look for the key first, so the caller must have searched, as acquire does, to keep keys
// unique. On null the handle still belongs to the caller.
GreHandleEntry* GreHandleTableAdd(GreHandleTable* table, uint32_t key, HGDIOBJ handle) {
    if (!table) return nullptr;
    for (GreHandleEntry& e : table->entries) {
        if (e.handle) continue;
        e = {handle, key, 1};
        return &e;
    }
    return nullptr;
}

void GreGdiCacheCreate() {
    g_whiteBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    g_blackBrush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    g_nullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    g_nullPen = static_cast<HPEN>(GetStockObject(NULL_PEN));
    // A second call without a release in between keeps the pens it finds instead of losing their
    // handles.
    if (!g_thinPen) g_thinPen = CreatePen(PS_SOLID, 1, kBlack);
    // Whole-number division: at 96 pixels per inch the thin border is 10 thousandths and the pen
    // is 5 wide.
    if (!g_borderPen) g_borderPen = CreatePen(PS_SOLID, GreThinBorderWidth() / 2, kBlack);
    makeTable(g_brushes);
    makeTable(g_thinPens);
    makeTable(g_borderPens);
}

void GreGdiCacheRelease() {
    releaseTable(g_brushes, 144);
    releaseTable(g_thinPens, 160);
    releaseTable(g_borderPens, 176);
    if (g_thinPen) DeleteObject(g_thinPen);
    if (g_borderPen) DeleteObject(g_borderPen);
    g_thinPen = nullptr;
    g_borderPen = nullptr;
}

GreHandleTable* GreBrushTable() { return g_brushes.table.get(); }
GreHandleTable* GreThinPenTable() { return g_thinPens.table.get(); }
GreHandleTable* GreBorderPenTable() { return g_borderPens.table.get(); }

HPEN GreDefaultThinPen() { return g_thinPen; }
HPEN GreDefaultBorderPen() { return g_borderPen; }
HPEN GreNullPen() { return g_nullPen; }
HBRUSH GreWhiteBrush() { return g_whiteBrush; }
HBRUSH GreBlackBrush() { return g_blackBrush; }
HBRUSH GreNullBrush() { return g_nullBrush; }

HBRUSH GreAcquireBrush(uint32_t colour) {
    if (colour == kBlack) return g_blackBrush;
    if (colour == kWhite) return g_whiteBrush;
    if (isTransparent(colour)) return g_nullBrush;
    return static_cast<HBRUSH>(acquire(g_brushes, colour, g_whiteBrush, [colour] {
        return static_cast<HGDIOBJ>(CreateSolidBrush(colour));
    }));
}

// Counts nothing, so the result must not be released and lasts only while some holder keeps the
// colour.
HBRUSH GreLookupBrush(uint32_t colour) {
    if (colour == kBlack) return g_blackBrush;
    if (colour == kWhite) return g_whiteBrush;
    if (isTransparent(colour)) return g_nullBrush;
    const GreHandleEntry* e = GreHandleTableFind(g_brushes.table.get(), colour);
    return e ? static_cast<HBRUSH>(e->handle) : g_whiteBrush;
}

// These tests must match those in GreAcquireBrush, or acquires and releases of a colour would not
// balance.
void GreReleaseBrush(uint32_t colour) {
    if (colour == kBlack || colour == kWhite || isTransparent(colour)) return;
    release(g_brushes, colour);
}

HPEN GreAcquireThinPen(uint32_t colour) {
    if (colour == kBlack) return g_thinPen;
    return static_cast<HPEN>(acquire(g_thinPens, colour, g_thinPen, [colour] {
        return static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 1, colour));
    }));
}

// Searches the thin pens only: a colour held just as a border pen gets the default thin pen.
HPEN GreLookupPen(uint32_t colour) {
    if (colour == kBlack) return g_thinPen;
    const GreHandleEntry* e = GreHandleTableFind(g_thinPens.table.get(), colour);
    return e ? static_cast<HPEN>(e->handle) : g_thinPen;
}

void GreReleaseThinPen(uint32_t colour) {
    if (colour != kBlack) release(g_thinPens, colour);
}

// The fallback is the black border pen, so a line loses its colour but keeps its width.
HPEN GreAcquireBorderPen(uint32_t colour) {
    if (colour == kBlack) return g_borderPen;
    return static_cast<HPEN>(acquire(g_borderPens, colour, g_borderPen, [colour] {
        return static_cast<HGDIOBJ>(CreatePen(PS_SOLID, GreThinBorderWidth() / 2, colour));
    }));
}

void GreReleaseBorderPen(uint32_t colour) {
    if (colour != kBlack) release(g_borderPens, colour);
}
