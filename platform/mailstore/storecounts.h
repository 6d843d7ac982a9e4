// What the library holds and does, counted for its test build's inspection calls
// (tests/teststeps.cpp): calls of the twelve entries since it was loaded, sessions
// logged on and not yet off, and listings of a folder made. Buffers handed out are
// counted by buffers.h.
#pragma once
#include <windows.h>

namespace mailstore {

LONG CallsMade();
LONG SessionsOpen();
LONG ListingsMade();

}  // namespace mailstore
