// The library's locks between threads: the platform's slim locks, which need nothing
// made before their first use nor given back at unload. (The C++ runtime's mutexes take
// a thread-local slot and handles of the threads library at their first use, which no
// unload gives back: a library loaded and freed per send would run the process out of
// slots after about a thousand rounds.)
#pragma once
#include <windows.h>

namespace mailstore {

class StoreLock {
public:
    StoreLock() = default;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    void lock() { AcquireSRWLockExclusive(&lock_); }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
};

}  // namespace mailstore
