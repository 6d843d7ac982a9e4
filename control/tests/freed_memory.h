// Freed memory made loud for one test case. While a FreedMemoryWatch lives, every block
// that this program frees through the runtime's free (its C++ deletes too) is filled
// with 0xFE and held back from reuse: a pointer or a virtual table read from a freed
// object is then garbage and its first use faults, where stale contents would pass
// unseen; a write into a held block shows when it is let go. A fault that nothing
// handles meanwhile ends the program with a line naming the case.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

class ReplacedImport;

class FreedMemoryWatch {
public:
    explicit FreedMemoryWatch(const std::string& what);
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    // Whether this program's free was found and replaced.
    bool armed() const;
    // The blocks held back so far whose filling something wrote over after they were
    // freed.
    size_t overwritten() const;

private:
    std::unique_ptr<ReplacedImport> free_;
    LPTOP_LEVEL_EXCEPTION_FILTER formerFilter_ = nullptr;
};
