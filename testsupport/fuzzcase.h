// Seeds and cases of the randomised tests. A run uses a fixed seed, or the one in
// VELMORA_FUZZ_SEED; each case draws from its own generator made from the seed and its
// index, so that VELMORA_FUZZ_CASE can repeat one case alone. Failures name both.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

struct FuzzRun {
    uint32_t seed = 0;
    int first = 0, last = 0;  // the cases run, first to last inclusive

    // cases: how many a run has; fallbackSeed: the seed when none is set.
    FuzzRun(const char* name, int cases, uint32_t fallbackSeed) : seed(fallbackSeed), last(cases - 1) {
        char value[32];
        DWORD n = GetEnvironmentVariableA("VELMORA_FUZZ_SEED", value, sizeof value);
        if (n > 0 && n < sizeof value) seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 0));
        n = GetEnvironmentVariableA("VELMORA_FUZZ_CASE", value, sizeof value);
        if (n > 0 && n < sizeof value) first = last = std::atoi(value);
        std::printf("%s: seed %u, cases %d to %d (code page %u)\n", name, seed, first, last, GetACP());
        std::fflush(stdout);
    }
    // The generator of one case.
    std::mt19937 generator(int index) const {
        std::seed_seq s{seed, static_cast<uint32_t>(index)};
        return std::mt19937(s);
    }
    // How to repeat a case, for failure messages.
    std::string repeat(int index) const {
        return "seed " + std::to_string(seed) + " case " + std::to_string(index) +
               " (VELMORA_FUZZ_SEED=" + std::to_string(seed) + " VELMORA_FUZZ_CASE=" + std::to_string(index) +
               ", code page " + std::to_string(GetACP()) + ")";
    }
};

// How many cases a generated table runs: VELMORA_FUZZ_COUNT when it is set, else the
// modest count of a run of the test program.
inline int FuzzCount(int fallback) {
    char value[32];
    const DWORD n = GetEnvironmentVariableA("VELMORA_FUZZ_COUNT", value, sizeof value);
    return n > 0 && n < sizeof value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// A text placed so that its terminator is the last byte before a page that cannot be
// read: a routine that reads past the terminator faults at once.
class EdgeText {
public:
    EdgeText() {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (base_) VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
    }
    ~EdgeText() {
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    }
    EdgeText(const EdgeText&) = delete;
    EdgeText& operator=(const EdgeText&) = delete;
    // The text, cut to fit a page, as a zero-terminated copy that ends at the guard page.
    const char* place(const std::string& text) {
        if (!base_) return nullptr;
        const size_t n = text.size() < page_ - 1 ? text.size() : page_ - 1;
        char* at = base_ + page_ - n - 1;
        text.copy(at, n);
        at[n] = '\0';
        return at;
    }

private:
    size_t page_ = 4096;
    char* base_ = nullptr;
};
