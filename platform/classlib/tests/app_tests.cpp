// The application object of a library: its start and exit around loading and
// unloading, a failed start that fails the load, and its settings in the registry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "classlib.h"

namespace {

// The counts live in environment variables, which outlast the library's unloading, so the exit can
// still be seen. An unset variable counts as 0.
int count(const char* name) {
    char text[32] = {};
    return GetEnvironmentVariableA(name, text, sizeof text) ? std::atoi(text) : 0;
}

void resetCounts(const char* answer) {
    // A null value removes the variable, so the next count starts from 0.
    SetEnvironmentVariableA("CLASSLIB_STARTS", nullptr);
    SetEnvironmentVariableA("CLASSLIB_EXITS", nullptr);
    SetEnvironmentVariableA("CLASSLIB_START_INSTANCE", nullptr);
    SetEnvironmentVariableA("CLASSLIB_START_ANSWER", answer);
}

constexpr char kTestKey[] = "VelmoraClassLibraryTests";

}  // namespace

TEST(Application, StartsAtLoadAndExitsAtUnload) {
    resetCounts("1");
    HMODULE module = LoadLibraryA("classlib_startapp.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(count("CLASSLIB_STARTS"), 1);
    EXPECT_EQ(count("CLASSLIB_EXITS"), 0);
    char expect[32];
    std::snprintf(expect, sizeof expect, "%p", static_cast<void*>(module));
    char seen[32] = {};
    GetEnvironmentVariableA("CLASSLIB_START_INSTANCE", seen, sizeof seen);
    EXPECT_STREQ(seen, expect) << "the start knows its library's instance";

    EXPECT_TRUE(FreeLibrary(module));
    // A null handle shows that no reference was left, so the exit counted below belongs to a real
    // unload.
    EXPECT_EQ(GetModuleHandleA("classlib_startapp.dll"), nullptr);
    EXPECT_EQ(count("CLASSLIB_STARTS"), 1);
    EXPECT_EQ(count("CLASSLIB_EXITS"), 1);
}

TEST(Application, AFailedStartFailsTheLoadAndIsUndone) {
    resetCounts("0");
    EXPECT_EQ(LoadLibraryA("classlib_startapp.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("classlib_startapp.dll"), nullptr);
    EXPECT_EQ(count("CLASSLIB_STARTS"), 1);
    EXPECT_EQ(count("CLASSLIB_EXITS"), 1) << "the exit runs once after a failed start";

    // Clears the counts of the failed load as well as changing the answer, so nothing carries over
    // into the second one.
    resetCounts("1");
    HMODULE module = LoadLibraryA("classlib_startapp.dll");
    EXPECT_NE(module, nullptr) << "the next load starts afresh";
    if (module) FreeLibrary(module);
    resetCounts(nullptr);
}

TEST(Application, SettingsLiveUnderTheRegistryKeyAndApplicationName) {
    CWinApp app("Velmora Builder");
    EXPECT_EQ(app.GetProfileInt("Report", "Units", 7), 7u) << "without a key nothing is read";
    EXPECT_FALSE(app.WriteProfileInt("Report", "Units", 1));

    app.SetRegistryKey(kTestKey);
    EXPECT_EQ(app.GetProfileInt("Report", "Units", 7), 7u);
    EXPECT_STREQ(app.GetProfileString("Report", "Name", "none"), "none");
    // Zero differs from the default of 7, so the read below can only pass if the stored value was
    // found.
    EXPECT_TRUE(app.WriteProfileInt("Report", "Units", 0));
    EXPECT_TRUE(app.WriteProfileString("Report", "Name", "Sales by region"));
    EXPECT_EQ(app.GetProfileInt("Report", "Units", 7), 0u);
    EXPECT_STREQ(app.GetProfileString("Report", "Name"), "Sales by region");

    // The value is read past the application object to pin the path and the type; starting at 99
    // shows that the 0 came from the registry.
    DWORD value = 99;
    DWORD size = sizeof value;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\VelmoraClassLibraryTests\\Velmora Builder\\Report", "Units",
                           RRF_RT_REG_DWORD, nullptr, &value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 0u);

    // A null string removes the value, so the next read falls back to its default.
    EXPECT_TRUE(app.WriteProfileString("Report", "Name", nullptr));
    EXPECT_STREQ(app.GetProfileString("Report", "Name", "gone"), "gone");
    // The checks above do not end the test when they fail, so this cleanup still runs and the next
    // run starts without a key.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VelmoraClassLibraryTests");
}
