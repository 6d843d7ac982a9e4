/*
 * Copies text between CString and host strings through the buffer that BastrelStringLock gives.
 * ToNewHandle builds on ToHandle, and both constructors build on the assignment from a handle.
 */
#include "hoststring.h"

#include <cstring>

CHostString::CHostString(HostString handle) { *this = handle; }

CHostString::CHostString(const HostString* handle) {
    if (handle) *this = *handle;
}

CHostString& CHostString::operator=(HostString handle) {
    LONG length = 0;
    const char* text = handle ? BastrelStringLock(handle, &length) : nullptr;
    if (!text || !*text) {
        Empty();
        return *this;
    }
    // strlen, not the host's length, decides where the text ends, so bytes after the first
    // terminator are dropped.
    const auto n = static_cast<int>(std::strlen(text));
    std::memcpy(GetBuffer(n), text, n + 1);
    ReleaseBuffer(n);
    return *this;
}

int CHostString::ToHandle(HostString* handle) const {
    // The length asked for includes the terminator: "abc" needs 4 bytes.
    if (!handle || !BastrelStringSetLength(handle, GetLength() + 1)) return 0;
    LONG length = 0;
    char* text = BastrelStringLock(*handle, &length);
    if (!text) return 0;
    std::memcpy(text, static_cast<const char*>(*this), GetLength() + 1);
    return 1;
}

HostString CHostString::ToNewHandle() const {
    HostString handle = 0;
    if (ToHandle(&handle)) return handle;
    // A handle without the text would pass for the text: it goes.
    if (handle) BastrelStringFree(handle);
    return 0;
}
