// The library's start: it keeps itself loaded, and its engine is ready for hosts.
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "gremain.h"

TEST(Library, StaysLoadedWhenTheHostLetsItGo) {
    ASSERT_NE(api().OpenReportNew, nullptr);
    HMODULE parvane = GetModuleHandleA("parvane.dll");
    ASSERT_NE(parvane, nullptr);
    WNDCLASSA engineClass{};
    EXPECT_TRUE(GetClassInfoA(parvane, GRE_ENGINE_CLASS, &engineClass)) << "the start registered the engine";

    // Let go of the host's own reference: the library's reference on itself keeps it.
    ASSERT_TRUE(FreeLibrary(parvane));
    EXPECT_EQ(GetModuleHandleA("parvane.dll"), parvane);
    HGREREPORT report = api().OpenReportNew();
    EXPECT_NE(report, nullptr);
    EXPECT_EQ(api().Close(report), 1);
    EXPECT_EQ(LoadLibraryA("parvane.dll"), parvane) << "the host's reference back";
}
