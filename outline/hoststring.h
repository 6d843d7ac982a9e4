// The system's text string with conversions from and to host strings of the host
// developer kit. Every outline class reads item texts through it, the report writer
// hands its texts to hosts with ToHandle, and the mail library makes new host strings
// with ToNewHandle.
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
    // The text of the handle pointed to; empty for a null pointer.
    explicit CHostString(const HostString* handle);
    CHostString& operator=(const CHostString& other) = default;
    CHostString& operator=(const char* text) {
        CString::operator=(text);
        return *this;
    }
    // Replaces the text by the handle's; a 0 handle or an empty text empties it.
    CHostString& operator=(HostString handle);

    // Writes the text with its terminator into the host string at *handle (a 0 handle
    // there becomes a new string): 1, or 0 when the host gives no buffer.
    int ToHandle(HostString* handle) const;
    // A new host string holding the text, the caller's to free or hand on; 0 (and
    // nothing left behind) when the host gives no string or no buffer.
    HostString ToNewHandle() const;
};
static_assert(sizeof(CHostString) == sizeof(CString), "the wrapper adds no field");
