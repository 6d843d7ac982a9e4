// Host strings: buffers of text kept under handles that are never reused, so that a
// freed or forged handle is refused instead of reaching another string.
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "kit.h"

namespace {

struct Strings {
    std::mutex lock;
    std::map<HostString, std::vector<char>> buffers;
    // Strings filled with bytes (item data): their exact length, which may hold zeros.
    std::map<HostString, LONG> byteLengths;
    HostString last = 0;
    LONG failLockIn = 0;  // a test's request: the nth next lock fails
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
    if (s.failLockIn > 0 && --s.failLockIn == 0) return nullptr;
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
        // Grown only: the text and its terminator stay; it is measured as text again.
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

extern "C" LONG WINAPI BastrelTestLiveStrings() {
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    return static_cast<LONG>(s.buffers.size());
}

namespace bastrel {

void failStringLock(LONG n) {
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    s.failLockIn = n;
}

bool fillString(HostString* string, const char* bytes, size_t size) {
    if (!string || size >= 0x7FFFFFFF || !BastrelStringSetLength(string, static_cast<LONG>(size + 1))) return false;
    char* buffer = BastrelStringLock(*string, nullptr);
    if (!buffer) return false;
    std::memcpy(buffer, bytes, size);
    buffer[size] = '\0';
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    s.byteLengths[*string] = static_cast<LONG>(size);
    return true;
}

HostString newString(const std::string& text) {
    HostString string = 0;
    if (fillString(&string, text)) return string;
    if (string) BastrelStringFree(string);
    return 0;
}

}  // namespace bastrel
