// The device and font manager's records and process-wide state, shared by its
// source files only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <new>
#include <vector>

struct SpmDeviceEntry {
    char device[144];
    char driver[9];
    char port[128];
    HDC dc;
    // An object to select back before the context is deleted, when it differs
    // from the one selected last.
    HGDIOBJ savedObject;
    HGDIOBJ selectedObject;
    int32_t count;
    uint8_t* fontList;  // our copy of the device's font list, or null
};

struct SpmLogFont {
    LOGFONTA logfont;
    int32_t count;
};

struct SpmRealizedFont {
    uint32_t device;
    uint32_t font;
    HFONT hfont;
    int32_t lineHeight;
    int32_t count;
    int32_t widths[256];  // less the overhang
    TEXTMETRICA metrics;
};

struct SpmScaledFont {
    uint32_t device;
    uint32_t font;
    int32_t numerator;
    int32_t denominator;
    HFONT hfont;
    int32_t widths[256];  // screen pixels
    int32_t count;
};

#if defined(__i386__)
static_assert(sizeof(LOGFONTA) == 60);
static_assert(offsetof(SpmDeviceEntry, driver) == 144);
static_assert(offsetof(SpmDeviceEntry, port) == 153);
static_assert(offsetof(SpmDeviceEntry, dc) == 284);
static_assert(offsetof(SpmDeviceEntry, count) == 296);
static_assert(sizeof(SpmDeviceEntry) == 304);
static_assert(sizeof(SpmLogFont) == 64);
static_assert(offsetof(SpmRealizedFont, widths) == 20);
static_assert(offsetof(SpmRealizedFont, metrics) == 1044);
static_assert(sizeof(SpmRealizedFont) == 1100);
static_assert(offsetof(SpmScaledFont, widths) == 20);
static_assert(sizeof(SpmScaledFont) == 1048);
#endif

struct SpmState {
    HDC screen = nullptr;
    uint8_t* screenFonts = nullptr;
    int dbcs = 0;
    std::vector<SpmDeviceEntry> devices;
    std::vector<SpmLogFont> fonts;
    std::vector<SpmRealizedFont> realized;
    std::vector<SpmScaledFont> scaled;
};
extern SpmState g_spm;

constexpr const char* kSpmModule = "SPM.C";

// The in-use entry of a handle, or null for 0, out of range or free.
template <typename Entry>
Entry* spmEntry(std::vector<Entry>& table, uint32_t handle) {
    if (handle == 0 || handle > table.size()) return nullptr;
    Entry& e = table[handle - 1];
    return e.count > 0 ? &e : nullptr;
}

// The handle of the first entry in use that the match accepts, else 0.
template <typename Entry, typename Match>
uint32_t spmFind(const std::vector<Entry>& table, Match match) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].count > 0 && match(table[i])) return static_cast<uint32_t>(i + 1);
    return 0;
}

// The same, and that entry has one more user.
template <typename Entry, typename Match>
uint32_t spmShare(std::vector<Entry>& table, Match match) {
    const uint32_t handle = spmFind(table, match);
    if (handle) ++table[handle - 1].count;
    return handle;
}

// The handle of a free entry (count 0), reused before the table grows by one;
// 0 when memory runs out. The entry is zero-filled.
template <typename Entry>
uint32_t spmFreeSlot(std::vector<Entry>& table) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].count == 0) {
            table[i] = Entry{};
            return static_cast<uint32_t>(i + 1);
        }
    }
    try {
        table.push_back(Entry{});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return static_cast<uint32_t>(table.size());
}

// Font sizes to thousandths of an inch, kept in 16 bits as the font tables keep them:
// hundredths of a point (heights) and points (widths).
inline int32_t spmHundredthsToInches(LONG hundredths) { return static_cast<int16_t>((hundredths * 10 + 36) / 72); }
inline int32_t spmPointsToInches(LONG points) { return static_cast<int16_t>((points * 1000 + 36) / 72); }

// A font selected into a device's context in thousandths of an inch, for the scope.
class SpmFontOnDevice {
public:
    SpmFontOnDevice(HDC dc, HFONT font) : dc_(dc), mode_(SetMapMode(dc, MM_HIENGLISH)), old_(SelectObject(dc, font)) {}
    ~SpmFontOnDevice() {
        SelectObject(dc_, old_);
        SetMapMode(dc_, mode_);
    }
    SpmFontOnDevice(const SpmFontOnDevice&) = delete;
    SpmFontOnDevice& operator=(const SpmFontOnDevice&) = delete;

private:
    HDC dc_;
    int mode_;
    HGDIOBJ old_;
};

// Font lists (ToolsEnumFonts): a 16-bit count, then 115-byte entries beginning
// with a LOGFONT.
uint8_t* spmCopyFontList(HDC dc);
void spmFreeFontList(uint8_t*& list);
// Forgets the device in the fonts made on it, so that they are never matched
// for a later device that gets the same handle.
void spmDetachDevice(uint32_t device);
// Measurement through the device rather than the width tables.
bool spmMeasuresOnDevice();
