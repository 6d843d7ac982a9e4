/*
 * Loads the built library and checks its export table, looking up each function by name and by
 * ordinal, then calls one through its ordinal to show that the address works.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

namespace {

// The library exports every function by name at its fixed ordinal.
TEST(Exports, EveryFunctionAtItsOrdinal) {
    HMODULE lib = LoadLibraryA("diclave.dll");
    ASSERT_NE(lib, nullptr);
    struct Export {
        const char* name;
        int ordinal;
    };
    const Export exports[] = {
        {"datdti", 1},  {"datitd", 2},  {"datjof", 3},           {"numadd", 4},           {"numltn", 5},
        {"numntl", 6},  {"numsub", 7},  {"sysgtm", 8},           {"sysgdt", 9},           {"DateAddInterval", 10},
        {"DateSubInterval", 11},        {"DateSubDate", 12},     {"datdtj", 13},          {"datjtd", 14},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        FARPROC byName = GetProcAddress(lib, e.name);
        FARPROC byOrdinal = GetProcAddress(lib, MAKEINTRESOURCEA(e.ordinal));
        // Two failed lookups would compare equal as null, so the name is checked on its own first.
        EXPECT_NE(byName, nullptr);
        EXPECT_EQ(byName, byOrdinal);
    }
    // The table ends at 14, so an extra export at the next ordinal fails here.
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCEA(15)), nullptr);
    using NumLtn = int32_t(__stdcall*)(unsigned char*, int32_t);
    auto ltn = reinterpret_cast<NumLtn>(reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCEA(5))));
    unsigned char b[12];
    EXPECT_EQ(ltn(b, -1), 4);
    // For -1 the exponent is 65, and 127 - 65 is 62, or 0x3E.
    EXPECT_EQ(b[0], 0x3E);
    FreeLibrary(lib);
}

}  // namespace
