// Host strings: buffers of text kept under handles that are never reused, so that a
// freed or forged handle is refused instead of reaching another string.
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "bastrel.h"
#include "bastrelbytes.h"

namespace {

struct Strings {
    std::mutex lock;
    std::map<HostString, std::vector<char>> buffers;
    // Strings that hold bytes rather than text: their exact length.
    std::map<HostString, LONG> byteLengths;
    HostString last = 0;
};

Strings& strings() {
    static Strings s;
    return s;
}

}  // namespace

extern "C" LPSTR WINAPI BastrelStringLock(HostString string, LONG* length) {
    if (length) *length = 0;
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    const auto it = s.buffers.find(string);
    if (it == s.buffers.end()) return nullptr;
    char* text = it->second.data();
    const auto bytes = s.byteLengths.find(string);
    if (length)
        *length = bytes != s.byteLengths.end() ? bytes->second : static_cast<LONG>(strnlen(text, it->second.size()));
    return text;
}

extern "C" BOOL WINAPI BastrelStringSetLength(HostString* string, LONG size) {
    if (!string || size < 0) return FALSE;
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    try {
        if (*string == 0) {
            if (s.last == 0xFFFFFFFFu) return FALSE;
            const HostString handle = ++s.last;
            s.buffers[handle].assign(size > 0 ? size : 1, '\0');
            *string = handle;
            return TRUE;
        }
        const auto it = s.buffers.find(*string);
        if (it == s.buffers.end()) return FALSE;
        // Grown only: the text and its terminator stay.
        if (static_cast<size_t>(size) > it->second.size()) it->second.resize(size, '\0');
        s.byteLengths.erase(*string);
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

extern "C" BOOL WINAPI BastrelStringFree(HostString string) {
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    s.byteLengths.erase(string);
    return s.buffers.erase(string) ? TRUE : FALSE;
}

BOOL BastrelStringSetBytes(HostString* string, const void* bytes, LONG size) {
    if (!string || size < 0 || (size > 0 && !bytes)) return FALSE;
    if (!BastrelStringSetLength(string, size + 1)) return FALSE;
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    auto& buffer = s.buffers[*string];
    if (size > 0) std::memcpy(buffer.data(), bytes, size);
    buffer[size] = '\0';
    s.byteLengths[*string] = size;
    return TRUE;
}
