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

// The module's import address slot of the function of that name from the DLL, or null.
void** ImportSlot(HMODULE module, const char* dll, const char* name);

// While alive, the module's calls of an imported function go to another function of
// the same signature (a platform call that fails on purpose, say).
class ReplacedImport {
public:
    ReplacedImport(HMODULE module, const char* dll, const char* name, void* with);
    ~ReplacedImport();
    ReplacedImport(const ReplacedImport&) = delete;
    ReplacedImport& operator=(const ReplacedImport&) = delete;
    bool armed() const { return slot_ != nullptr; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};
