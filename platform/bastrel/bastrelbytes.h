// Inside the host kit: a host string that holds bytes (item data) with their exact
// length, which BastrelStringLock then answers; a later resize makes it text again.
#pragma once
#include "bastrel.h"

BOOL BastrelStringSetBytes(HostString* string, const void* bytes, LONG size);
