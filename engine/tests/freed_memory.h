// Freed memory made loud for one test case. While a FreedMemoryWatch lives, every block
// that this program, and the libraries it names that are loaded, free through the
// runtime's free (their C++ deletes too) is filled
// with 0xFE and held back from reuse: a pointer or a virtual table read from a freed
// object is then garbage and its first use faults, where stale contents would pass
// unseen; a write into a held block shows when it is let go. A fault that nothing
// handles meanwhile ends the program with a line naming the case.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class ReplacedImport;

class FreedMemoryWatch {
public:
    explicit FreedMemoryWatch(const std::string& what, std::initializer_list<const char*> libraries = {});
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    // Whether this program's free, and each named library's, was found and replaced.
    bool armed() const;
    // The blocks held back so far whose filling something wrote over after they were
    // freed.
    size_t overwritten() const;

private:
    std::vector<std::unique_ptr<ReplacedImport>> frees_;
    LPTOP_LEVEL_EXCEPTION_FILTER formerFilter_ = nullptr;
};
