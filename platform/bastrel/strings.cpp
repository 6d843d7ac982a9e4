// Host strings: buffers of text kept under handles that are never reused, so that a
// freed or forged handle is refused instead of reaching another string.
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "handletable.h"
#include "kitlock.h"
#include "kit.h"
// The runtime's own pool goes with the library, which a mail host may load and free often.
#include "runtimerelease.h"
#include "bastreltest.h"

namespace {

struct Buffer {
    // One byte more than asked for, always 0: a text that fills what was asked for
    // still ends.
    std::vector<char> bytes;
    // Filled with bytes (item data): their exact length, which may hold zeros; -1 for
    // a text, measured up to its terminator.
    LONG byteLength = -1;
    // An array holds the string (and frees it with its element).
    bool held = false;
};

struct Strings {
    bastrel::SlimLock lock;
    bastrel::HandleTable<Buffer> buffers{0, 0xFFFFFFFFu};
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
    Buffer* buffer = s.buffers.find(string);
    if (!buffer) return nullptr;
    if (s.failLockIn > 0 && --s.failLockIn == 0) return nullptr;
    char* text = buffer->bytes.data();
    if (length)
        *length = buffer->byteLength >= 0 ? buffer->byteLength
                                          : static_cast<LONG>(strnlen(text, buffer->bytes.size() - 1));
    return text;
}

extern "C" BOOL WINAPI BastrelStringSetLength(HostString* string, LONG size) {
    if (!string || size < 0 || size == 0x7FFFFFFF) return FALSE;
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    try {
        if (*string == 0) {
            Buffer made;
            made.bytes.assign(static_cast<size_t>(size > 0 ? size : 1) + 1, '\0');
            const HostString handle = s.buffers.add(std::move(made));
            if (!handle) return FALSE;
            *string = handle;
            return TRUE;
        }
        Buffer* buffer = s.buffers.find(*string);
        if (!buffer) return FALSE;
        // Grown only: the text and its terminator stay; it is measured as text again.
        if (static_cast<size_t>(size) + 1 > buffer->bytes.size()) buffer->bytes.resize(static_cast<size_t>(size) + 1, '\0');
        buffer->byteLength = -1;
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

extern "C" BOOL WINAPI BastrelStringFree(HostString string) {
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    return s.buffers.erase(string) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI BastrelStringHandOff(HostString* string) {
    if (!string) return FALSE;
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    Buffer* given = s.buffers.find(*string);
    if (!given) return FALSE;
    try {
        Buffer passed;
        if (given->held) {
            // An array's element stays the array's: the receiver gets the text as a copy.
            passed = *given;
            passed.held = false;
        } else {
            // The text itself moves; the giver keeps its handle, empty, to free as before.
            passed = std::move(*given);
            given->bytes.assign(2, '\0');
            given->byteLength = -1;
        }
        const bool copied = given->held;
        const HostString handle = s.buffers.add(std::move(passed));
        if (!handle) {
            if (!copied) *given = std::move(passed);  // not taken: the giver keeps its text
            return FALSE;
        }
        *string = handle;
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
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
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    Buffer* buffer = s.buffers.find(*string);
    // Filling counts as a lock of the string, for the failures that tests ask for.
    if (!buffer || (s.failLockIn > 0 && --s.failLockIn == 0)) return false;
    std::memcpy(buffer->bytes.data(), bytes, size);
    buffer->bytes[size] = '\0';
    buffer->byteLength = static_cast<LONG>(size);
    return true;
}

bool holdString(HostString string, bool held) {
    Strings& s = strings();
    std::lock_guard guard(s.lock);
    Buffer* buffer = s.buffers.find(string);
    if (!buffer || (held && buffer->held)) return false;
    buffer->held = held;
    return true;
}

HostString newString(const std::string& text) {
    HostString string = 0;
    if (fillString(&string, text)) return string;
    if (string) BastrelStringFree(string);
    return 0;
}

}  // namespace bastrel
