// Callers bind the kit by ordinal: every name that carries a number is reached by it.
#include <gtest/gtest.h>

#include "bastrel.h"

TEST(KitOrdinals, NamesReachedByTheirNumbers) {
    struct Case {
        int ordinal;
        const char* name;
    };
    // A number missing from this table is not checked, so a newly numbered function needs a row
    // here.
    const Case cases[] = {
        {38, "BastrelStringLock"},
        {262, "BastrelStringSetLength"},
        {104, "BastrelArraySetBounds"},
        {353, "BastrelStrTokenize"},
        {590, "BastrelStringHandOff"},
        {592, "BastrelArrayCreate"},
        {593, "BastrelArrayFree"},
        {640, "BastrelArrayGetLowerBound"},
        {641, "BastrelArrayGetUpperBound"},
        {901, "BastrelArrayGetString"},
        {906, "BastrelArrayPutString"},
        {734, "BastrelItemFind734"},
        {731, "BastrelQuery731"},
        {330, "BastrelItemQuery330"},
        {427, "BastrelItemQuery427"},
        {561, "BastrelOutlineQuery561"},
        {564, "BastrelItemQuery564"},
        {603, "BastrelItemQuery603"},
        {620, "BastrelOutlineQuery620"},
        {621, "BastrelOutlineQuery621"},
        {661, "BastrelItemQuery661"},
        {739, "BastrelItemQuery739"},
        {360, "BastrelValueQuery360"},
        {478, "BastrelValueQuery478"},
        {914, "BastrelNumberQuery914"},
        {919, "BastrelValueQuery919"},
    };
    // Finds the library only if it is already loaded in this process and does not load it. Without
    // the module no lookup below would mean anything, so the test stops here.
    HMODULE module = GetModuleHandleA("bastrel.dll");
    ASSERT_NE(module, nullptr);
    // MAKEINTRESOURCEA passes the number in place of a name pointer, which makes GetProcAddress
    // look up by ordinal. The second lookup goes by name, and the two addresses are compared.
    for (const Case& c : cases)
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(c.ordinal))),
                  reinterpret_cast<void*>(GetProcAddress(module, c.name)))
            << c.ordinal << " " << c.name;
}
