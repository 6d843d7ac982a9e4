// Texts handed to hosts: each in a new host string that the host then owns.
#pragma once
#include "hoststring.h"

inline HostString NewHostString(const char* text) { return CHostString(text).ToNewHandle(); }

// Stores a new host string of the text through the pointer, when there is one.
inline void PutHostString(HostString* out, const char* text) {
    if (out) *out = NewHostString(text);
}
