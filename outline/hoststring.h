// The system's text string with conversions from and to host strings of the host
// developer kit. Every text that the report writer hands to a host goes out through
// ToHandle.
#pragma once
#include "bastrel.h"
#include "clstring.h"

class CHostString : public CString {
public:
    CHostString() = default;
    CHostString(const char* text) : CString(text) {}
    CHostString(const CString& text) : CString(text) {}
    CHostString(const CHostString& other) = default;
    // The handle's text; empty for a 0 handle or one whose text is empty.
    explicit CHostString(HostString handle);
    CHostString& operator=(const CHostString& other) = default;
    // Replaces the text by the handle's; a 0 handle or an empty text empties it.
    CHostString& operator=(HostString handle);

    // Writes the text with its terminator into the host string at *handle (a 0 handle
    // there becomes a new string): 1, or 0 when the host gives no buffer.
    int ToHandle(HostString* handle) const;
};
static_assert(sizeof(CHostString) == sizeof(CString), "the wrapper adds no field");
