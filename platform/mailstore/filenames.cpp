#include "filenames.h"

#include <windows.h>

#include <cstring>

namespace mailstore {

namespace {

// An extension longer than this is part of the name, not a kind of file to keep.
constexpr size_t kLongestKeptExtension = 16;

// The longest start of the text of at most limit bytes that ends between characters.
size_t CutAt(const std::string& text, size_t limit) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
        if (at + step > limit) break;
        at += step;
    }
    return at;
}

}  // namespace

bool IsDeviceName(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (lstrcmpiA(base.c_str(), device) == 0) return true;
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9')
        for (const char* device : {"COM", "LPT"})
            if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, base.c_str(), 3, device, 3) == CSTR_EQUAL)
                return true;
    return false;
}

std::string FitFileName(const std::string& name, size_t room) {
    if (name.size() <= room) return name;
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        const size_t extension = name.size() - dot;
        if (extension <= kLongestKeptExtension && extension < room)
            return name.substr(0, CutAt(name.substr(0, dot), room - extension)) + name.substr(dot);
    }
    return name.substr(0, CutAt(name, room));
}

std::string PlainFileName(const std::string& name, size_t room) {
    std::string plain = name;
    for (char& c : plain)
        if (std::strchr("\\/:*?\"<>|", c) || static_cast<unsigned char>(c) < 32) c = '_';
    plain = FitFileName(plain, room);
    if (!IsDeviceName(plain) || room == 0) return plain;
    std::string renamed(1, '_');
    renamed += FitFileName(plain, room - 1);
    return renamed;
}

}  // namespace mailstore
