// Logical fonts: shared, reference-counted font descriptions.
#include <cstring>

#include "greerror.h"
#include "spm.h"
#include "spmtables.h"

namespace {

// Bytes after the face name's terminator take no part in equality: they are
// cleared, and the name is always terminated.
LOGFONTA normalized(const LOGFONTA& lf) {
    LOGFONTA n = lf;
    // Terminating first keeps the strlen below inside the array, even when the caller filled all
    // 32 bytes of the name.
    n.lfFaceName[LF_FACESIZE - 1] = 0;
    const size_t len = std::strlen(n.lfFaceName);
    std::memset(n.lfFaceName + len, 0, LF_FACESIZE - len);
    return n;
}

// Both sides must already be normalized, since memcmp compares the bytes behind the name too.
// Height and first letter come first as a cheap way to reject most entries.
bool equal(const SpmLogFont& f, const LOGFONTA& lf) {
    return f.logfont.lfHeight == lf.lfHeight && f.logfont.lfFaceName[0] == lf.lfFaceName[0] &&
           std::memcmp(&f.logfont, &lf, sizeof lf) == 0;
}

}  // namespace

uint32_t SpmAddFont(const LOGFONTA* logfont) {
    if (!logfont) return 0;
    const LOGFONTA lf = normalized(*logfont);
    // A match gains one user, so a caller owes one SpmReleaseFont for each successful add.
    if (const uint32_t h = spmShare(g_spm.fonts, [&](const SpmLogFont& f) { return equal(f, lf); })) return h;
    const uint32_t h = spmFreeSlot(g_spm.fonts);
    if (!h) return 0;
    g_spm.fonts[h - 1] = {lf, 1};
    return h;
}

uint32_t SpmFindFont(const LOGFONTA* logfont) {
    if (!logfont) return 0;
    const LOGFONTA lf = normalized(*logfont);
    // Unlike SpmAddFont, a lookup adds no user and leaves nothing to release.
    return spmFind(g_spm.fonts, [&](const SpmLogFont& f) { return equal(f, lf); });
}

int SpmGetLogFont(uint32_t font, LOGFONTA* out) {
    if (font == 0) GreInternalError(kSpmModule, 954);
    const SpmLogFont* f = spmEntry(g_spm.fonts, font);
    if (!f || !out) return 0;
    *out = f->logfont;
    return 1;
}

int SpmReleaseFont(uint32_t font) {
    if (font == 0) GreInternalError(kSpmModule, 1002);
    SpmLogFont* f = spmEntry(g_spm.fonts, font);
    if (!f) return 0;
    // No GDI object hangs on a logical font; at 0 the slot simply counts as free.
    --f->count;
    return 1;
}
