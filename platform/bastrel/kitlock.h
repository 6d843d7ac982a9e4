// The lock of the kit's stores. A report reads one value after another from the host's
// thread: the lock is taken far more often than it is ever contended, so it is the
// system's critical section, which costs one interlocked step when nobody waits. The
// owning thread may take it again.
#pragma once
#include <windows.h>

namespace bastrel {

class KitLock {
public:
    KitLock() { InitializeCriticalSection(&section_); }
    ~KitLock() { DeleteCriticalSection(&section_); }
    KitLock(const KitLock&) = delete;
    KitLock& operator=(const KitLock&) = delete;
    void lock() { EnterCriticalSection(&section_); }
    void unlock() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

}  // namespace bastrel
