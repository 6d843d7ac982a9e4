// The texts that a Windows metafile draws (its text records, in order, each followed
// by "|"): for tests and programs that check what a picture says.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace metafile_texts {

inline int CALLBACK Collect(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM out) {
    auto* texts = reinterpret_cast<std::string*>(out);
    const auto* p = reinterpret_cast<const uint16_t*>(record->rdParm);
    if (record->rdFunction == META_EXTTEXTOUT) {
        const uint16_t count = p[2], options = p[3];
        const auto* text = reinterpret_cast<const char*>(p + 4 + ((options & (ETO_CLIPPED | ETO_OPAQUE)) ? 4 : 0));
        texts->append(text, count).append("|");
    } else if (record->rdFunction == META_TEXTOUT) {
        texts->append(reinterpret_cast<const char*>(p + 1), p[0]).append("|");
    }
    return 1;
}

}  // namespace metafile_texts

inline std::string MetafileTexts(HMETAFILE metafile) {
    std::string texts;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumMetaFile(dc, metafile, metafile_texts::Collect, reinterpret_cast<LPARAM>(&texts));
    DeleteDC(dc);
    return texts;
}
