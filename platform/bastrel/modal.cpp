// The host's modal state: a library that runs a modal window of its own (a property
// sheet) tells the host before and after, so that the host holds back its own work
// meanwhile. The host keeps a depth; each begin answers the token its end gives back.
#include <atomic>

#include "bastrelhost.h"
#include "bastreltest.h"

namespace {
std::atomic<LONG> g_depth{0};
}  // namespace

extern "C" LONG WINAPI BastrelModalBegin(LONG flags) {
    (void)flags;
    return ++g_depth;
}

extern "C" BOOL WINAPI BastrelModalEnd(LONG token) {
    // Only the innermost modal state ends: an unknown or stale token changes nothing.
    LONG expected = token;
    return token > 0 && g_depth.compare_exchange_strong(expected, token - 1);
}

extern "C" LONG WINAPI BastrelTestModalDepth() { return g_depth.load(); }
