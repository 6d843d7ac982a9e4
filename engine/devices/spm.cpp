// The device and font manager: start-up and shut-down, the device table and the
// devices' font lists.
#include "spm.h"

#include <cstring>

#include "spmtables.h"
#include "wendrix.h"

// Holds the open devices, their font lists and the fonts made for them in one shared state, set up
// by SpmStartup and emptied by SpmShutdown. A device is known by a handle, its table index plus
// one, so that 0 can mean failure. SpmAddDevice opens a context and copies its font list, which
// SpmGetFaceInfo searches later. The last SpmReleaseDevice closes both and detaches the fonts that
// still name the device.
SpmState g_spm;

namespace {

// Selects the saved object back when another one was selected last, then deletes
// the context.
void closeDeviceContext(SpmDeviceEntry& d) {
    if (d.savedObject && d.savedObject != d.selectedObject) SelectObject(d.dc, d.savedObject);
    DeleteDC(d.dc);
    d.dc = nullptr;
    d.savedObject = nullptr;
    d.selectedObject = nullptr;
}

// The last byte is never written after the clearing, so a name that is too long is cut and still
// terminated; null gives an empty name.
void copyName(char* to, size_t size, const char* from) {
    std::memset(to, 0, size);
    if (from) std::strncpy(to, from, size - 1);
}

// CreateDCA takes null for a part that is absent: the display, added as "", "DISPLAY", "", is
// opened with the driver name alone.
const char* emptyToNull(const char* s) { return s && *s ? s : nullptr; }

// The count is copied out bytewise because a byte pointer promises no alignment for a 16-bit read.
uint16_t fontCount(const uint8_t* list) {
    uint16_t n;
    std::memcpy(&n, list, sizeof n);
    return n;
}

// The entry of a face (exact, case-sensitive), or null. The entries are packed
// behind the count.
const ToolsFontEntry* findFace(const uint8_t* list, const char* face) {
    if (!list) return nullptr;
    const auto* entries = reinterpret_cast<const ToolsFontEntry*>(list + 2);
    const uint16_t n = fontCount(list);
    for (uint16_t i = 0; i < n; ++i)
        if (std::strncmp(entries[i].logFont.lfFaceName, face, LF_FACESIZE) == 0) return &entries[i];
    return nullptr;
}

}  // namespace

uint8_t* spmCopyFontList(HDC dc) {
    HGLOBAL block = ToolsEnumFonts(dc);
    if (!block) return nullptr;
    uint8_t* copy = nullptr;
    if (const auto* src = static_cast<const uint8_t*>(GlobalLock(block))) {
        // Two bytes of count plus the packed entries; an empty list still copies its count of 0.
        const size_t bytes = 2 + fontCount(src) * sizeof(ToolsFontEntry);
        copy = static_cast<uint8_t*>(ToolsMemAlloc(static_cast<uint32_t>(bytes)));
        if (copy) std::memcpy(copy, src, bytes);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return copy;
}

void spmFreeFontList(uint8_t*& list) {
    ToolsMemFree(list);
    list = nullptr;
}

// The fonts keep their own counts and only lose the device, so none of them goes on naming a
// closed one.
void spmDetachDevice(uint32_t device) {
    for (SpmRealizedFont& r : g_spm.realized)
        if (r.count > 0 && r.device == device) r.device = 0;
    for (SpmScaledFont& s : g_spm.scaled)
        if (s.count > 0 && s.device == device) s.device = 0;
}

int SpmStartup() {
    g_spm.dbcs = ToolsIsDbcs() ? 1 : 0;
    g_spm.screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (g_spm.screen) g_spm.screenFonts = spmCopyFontList(g_spm.screen);
    g_spm.devices.clear();
    g_spm.fonts.clear();
    g_spm.realized.clear();
    g_spm.scaled.clear();
    return 1;
}

// Closes whatever is still in use regardless of its count, so handles held by callers are void
// afterwards.
int SpmShutdown() {
    if (g_spm.screen) DeleteDC(g_spm.screen);
    g_spm.screen = nullptr;
    spmFreeFontList(g_spm.screenFonts);
    for (SpmScaledFont& s : g_spm.scaled)
        if (s.count > 0 && s.hfont) DeleteObject(s.hfont);
    for (SpmRealizedFont& r : g_spm.realized)
        if (r.count > 0 && r.hfont) DeleteObject(r.hfont);
    for (SpmDeviceEntry& d : g_spm.devices) {
        if (d.count > 0 && d.dc) closeDeviceContext(d);
        spmFreeFontList(d.fontList);
    }
    g_spm.scaled = {};
    g_spm.realized = {};
    g_spm.devices = {};
    g_spm.fonts = {};
    return 1;
}

HDC SpmGetDisplayDC() { return g_spm.screen; }

uint32_t SpmAddDevice(const char* device, const char* driver, const char* port) {
    // No entry is shared: adding the same printer again opens another context, which lets a new
    // device exist beside the old one while a report changes over. Opening comes first, so a
    // failure takes no slot.
    HDC dc = CreateDCA(emptyToNull(driver), emptyToNull(device), emptyToNull(port), nullptr);
    if (!dc) return 0;
    const uint32_t handle = spmFreeSlot(g_spm.devices);
    if (!handle) {
        DeleteDC(dc);
        return 0;
    }
    SpmDeviceEntry& d = g_spm.devices[handle - 1];
    copyName(d.device, sizeof d.device, device);
    copyName(d.driver, sizeof d.driver, driver);
    copyName(d.port, sizeof d.port, port);
    d.dc = dc;
    d.count = 1;
    d.fontList = spmCopyFontList(dc);
    return handle;
}

HDC SpmGetDeviceDC(uint32_t device) {
    const SpmDeviceEntry* d = spmEntry(g_spm.devices, device);
    return d ? d->dc : nullptr;
}

int SpmReleaseDevice(uint32_t device) {
    SpmDeviceEntry* d = spmEntry(g_spm.devices, device);
    if (!d) return 0;
    // With a count of 2, the first call leaves 1 and the device open; the second reaches 0 and
    // closes it.
    if (--d->count > 0) return 1;
    closeDeviceContext(*d);
    std::memset(d->device, 0, sizeof d->device);
    std::memset(d->driver, 0, sizeof d->driver);
    spmFreeFontList(d->fontList);
    spmDetachDevice(device);
    return 1;
}

// The device's own list is searched before the screen's. A face found in neither still gives 1
// with both outputs untouched, so a caller must set them beforehand.
int SpmGetFaceInfo(uint32_t device, const char* face, BYTE* pitchAndFamily, BYTE* charSet) {
    const SpmDeviceEntry* d = spmEntry(g_spm.devices, device);
    if (!d || !d->fontList || !face) return 0;
    const ToolsFontEntry* e = findFace(d->fontList, face);
    if (!e) {
        if (!g_spm.screenFonts) return 0;
        e = findFace(g_spm.screenFonts, face);
    }
    if (e) {
        if (pitchAndFamily) *pitchAndFamily = e->logFont.lfPitchAndFamily;
        if (charSet) *charSet = e->logFont.lfCharSet;
    }
    return 1;
}
