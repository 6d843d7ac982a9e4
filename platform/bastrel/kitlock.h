// The locks of the kit's stores.
#pragma once
#include <windows.h>

#include <atomic>

namespace bastrel {

// The outline model's lock: its calls may call one another, so the owning thread may
// take it again.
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

// The lock of the strings and the arrays, which a report takes once or twice for every
// value it reads from the host's thread: taken far more often than ever contended, so
// taking it is one atomic exchange and giving it back a plain store; a thread that
// finds it taken yields until it is free. Not taken again by its owner.
class SlimLock {
public:
    SlimLock() = default;
    SlimLock(const SlimLock&) = delete;
    SlimLock& operator=(const SlimLock&) = delete;
    void lock() {
        while (taken_.exchange(true, std::memory_order_acquire))
            while (taken_.load(std::memory_order_relaxed)) SwitchToThread();
    }
    void unlock() { taken_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> taken_{false};
};

}  // namespace bastrel
