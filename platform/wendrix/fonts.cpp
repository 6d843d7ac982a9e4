// Font lists of a device, font descriptions completed for a device, and whether text
// must be measured by the device.
#include <algorithm>
#include <cstring>
#include <vector>

#include "wendrix.h"

namespace {

struct Enumeration {
    std::vector<ToolsFontEntry> entries;
    BYTE preferredCharSet;
};

// One entry per face: the character set of the device's text where the face has it,
// else the first one met.
int CALLBACK collect(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM param) {
    auto* e = reinterpret_cast<Enumeration*>(param);
    const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
    if (lf->lfFaceName[0] == '@') return 1;  // vertical forms of the same faces
    ToolsFontEntry entry{};
    entry.logFont = *lf;
    lstrcpynA(entry.style, reinterpret_cast<const char*>(elf->elfStyle), sizeof entry.style);
    lstrcpynA(entry.script, reinterpret_cast<const char*>(elf->elfScript), sizeof entry.script);
    entry.fontType = static_cast<uint8_t>(type);
    for (ToolsFontEntry& known : e->entries) {
        if (std::strcmp(known.logFont.lfFaceName, lf->lfFaceName) == 0) {
            if (lf->lfCharSet == e->preferredCharSet && known.logFont.lfCharSet != e->preferredCharSet)
                known = entry;
            return 1;
        }
    }
    e->entries.push_back(entry);
    return e->entries.size() < 65535 ? 1 : 0;
}

struct ScreenDC {
    HDC dc;
    bool owned;
    explicit ScreenDC(HDC given) : dc(given), owned(given == nullptr) {
        if (owned) dc = GetDC(nullptr);
    }
    ~ScreenDC() {
        if (owned && dc) ReleaseDC(nullptr, dc);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
};

Enumeration enumerate(HDC dc, const char* face) {
    Enumeration e;
    e.preferredCharSet = static_cast<BYTE>(GetTextCharset(dc));
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    if (face) lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    EnumFontFamiliesExA(dc, &lf, collect, reinterpret_cast<LPARAM>(&e), 0);
    return e;
}

}  // namespace

extern "C" {

HGLOBAL WINAPI ToolsEnumFonts(HDC dc) {
    ScreenDC screen(dc);
    if (!screen.dc) return nullptr;
    Enumeration e = enumerate(screen.dc, nullptr);
    std::sort(e.entries.begin(), e.entries.end(), [](const ToolsFontEntry& a, const ToolsFontEntry& b) {
        return lstrcmpiA(a.logFont.lfFaceName, b.logFont.lfFaceName) < 0;
    });
    const size_t count = e.entries.size();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 + count * sizeof(ToolsFontEntry));
    if (!block) return nullptr;
    auto* p = static_cast<unsigned char*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    const uint16_t n = static_cast<uint16_t>(count);
    std::memcpy(p, &n, 2);
    if (count) std::memcpy(p + 2, e.entries.data(), count * sizeof(ToolsFontEntry));
    GlobalUnlock(block);
    return block;
}

BOOL WINAPI ToolsFillLogFont(HDC dc, LOGFONTA* logFont) {
    if (!logFont || logFont->lfFaceName[0] == '\0') return FALSE;
    ScreenDC screen(dc);
    if (!screen.dc) return FALSE;
    const Enumeration e = enumerate(screen.dc, logFont->lfFaceName);
    for (const ToolsFontEntry& entry : e.entries) {
        if (lstrcmpiA(entry.logFont.lfFaceName, logFont->lfFaceName) != 0) continue;
        logFont->lfCharSet = entry.logFont.lfCharSet;
        logFont->lfPitchAndFamily = entry.logFont.lfPitchAndFamily;
        if (logFont->lfOutPrecision == OUT_DEFAULT_PRECIS && (entry.fontType & TRUETYPE_FONTTYPE))
            logFont->lfOutPrecision = OUT_TT_PRECIS;
        return TRUE;
    }
    return FALSE;
}

BOOL WINAPI ToolsUseDeviceTextWidths(void) {
    // Thai, Hebrew, Arabic and Vietnamese text joins or combines characters, so that the
    // widths of single characters do not add up to the width of a text.
    static const BOOL device = [] {
        const UINT cp = GetACP();
        return cp == 874 || cp == 1255 || cp == 1256 || cp == 1258;
    }() ? TRUE : FALSE;
    return device;
}

}  // extern "C"
