// Running out of memory on purpose inside a loaded library: while a FailingAllocation
// is alive, the next malloc that the library makes on the creating thread answers
// null, once. Its C++ allocations go through malloc, so the allocation that fails
// throws std::bad_alloc there, as a real shortage would.
#pragma once
#include <windows.h>

class FailingAllocation {
public:
    explicit FailingAllocation(HMODULE library);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    // Whether the library's import of malloc was found and replaced.
    bool armed() const { return slot_ != nullptr; }
    // Whether an allocation has failed since.
    bool struck() const;

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};
