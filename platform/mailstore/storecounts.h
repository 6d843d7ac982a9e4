// What the library holds, counted for its test build's inspection calls
// (tests/teststeps.cpp): calls of the twelve entries since it was loaded and sessions
// logged on and not yet off. Buffers handed out are counted by buffers.h.
#pragma once
#include <windows.h>

namespace mailstore {

LONG CallsMade();
LONG SessionsOpen();

}  // namespace mailstore
