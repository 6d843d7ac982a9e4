#include "filenames.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace mailstore {

namespace {

// An extension longer than this is part of the name, not a kind of file to keep.
constexpr size_t kLongestKeptExtension = 16;

// What one character of the text takes in a file name: a folder holds names of at most
// 255 UTF-16 units on Windows and of 255 bytes of UTF-8 under Wine on Linux, so a
// character counts for its bytes in UTF-8, which is never less than the others.
size_t NameBytes(const char* character, int size) {
    WCHAR wide[2];
    const int n = MultiByteToWideChar(CP_ACP, 0, character, size, wide, 2);
    if (n <= 0) return static_cast<size_t>(size);
    return static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide, n, nullptr, 0, nullptr, nullptr));
}

size_t CharacterSize(const std::string& text, size_t at) {
    return IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

size_t NameBytes(const std::string& text) {
    size_t bytes = 0;
    for (size_t at = 0; at < text.size(); at += CharacterSize(text, at))
        bytes += NameBytes(text.data() + at, static_cast<int>(CharacterSize(text, at)));
    return bytes;
}

// The longest start of the text that takes at most limit bytes in a file name and ends
// between characters.
size_t CutAt(const std::string& text, size_t limit) {
    size_t at = 0;
    size_t bytes = 0;
    while (at < text.size()) {
        const size_t step = CharacterSize(text, at);
        bytes += NameBytes(text.data() + at, static_cast<int>(step));
        if (bytes > limit) break;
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
    if (NameBytes(name) <= room) return name;
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        const size_t extension = NameBytes(name.substr(dot));
        if (name.size() - dot <= kLongestKeptExtension && extension < room)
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

std::string NumberedName(const std::string& name, int k) {
    const size_t dot = name.find_last_of('.');
    const bool extension = dot != std::string::npos && dot > 0 && name.size() - dot <= kLongestKeptExtension;
    const size_t at = extension ? dot : name.size();
    return name.substr(0, at) + " (" + std::to_string(k) + ")" + name.substr(at);
}

size_t RoomFor(const std::string& folder, size_t reserved) {
    constexpr size_t kLongestName = 255;
    const size_t used = folder.size() + 1 + reserved;
    return used >= MAX_PATH - 1 ? 0 : std::min(MAX_PATH - 1 - used, kLongestName - std::min(reserved, kLongestName));
}

}  // namespace mailstore
