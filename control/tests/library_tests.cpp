// The library's start: it keeps itself loaded, and its engine is ready for hosts.
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "gremain.h"
#include "unixshell.h"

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

namespace {

constexpr char kChildSwitch[] = "VELMORA_ENGINE_CLASS_TAKEN";
int g_takenWindows = 0;

LRESULT CALLBACK takenClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) ++g_takenWindows;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The engine's start fails when another module holds the engine's class name. This
// program runs itself again for it, so that the library loads into a fresh process.
TEST(Library, AFailedEngineStartDoesNotFailTheLoad) {
    EXPECT_EQ(RunThisProgramAgain("LibraryChild.*", kChildSwitch), 0u)
        << "the second run of this program (LibraryChild) failed";
}

TEST(LibraryChild, WithTheEngineClassNameTaken) {
    if (!GetEnvironmentVariableA(kChildSwitch, nullptr, 0)) GTEST_SKIP() << "runs inside Library";
    ASSERT_EQ(GetModuleHandleA("parvane.dll"), nullptr) << "loaded already";
    HINSTANCE self = GetModuleHandleA(nullptr);
    WNDCLASSA taken{};
    taken.style = CS_GLOBALCLASS;
    taken.lpfnWndProc = takenClassProc;
    taken.hInstance = self;
    taken.lpszClassName = GRE_ENGINE_CLASS;
    ASSERT_NE(RegisterClassA(&taken), 0);

    HMODULE parvane = LoadLibraryA("parvane.dll");
    ASSERT_NE(parvane, nullptr) << "the load failed with the engine's start";
    const auto open = reinterpret_cast<decltype(&CGRE_ReportOpenReportNew)>(
        reinterpret_cast<void*>(GetProcAddress(parvane, "CGRE_ReportOpenReportNew")));
    const auto close = reinterpret_cast<decltype(&CGRE_ReportClose)>(
        reinterpret_cast<void*>(GetProcAddress(parvane, "CGRE_ReportClose")));
    using Startup = int(WINAPI*)(HINSTANCE, DWORD, LPVOID);
    const auto start = reinterpret_cast<Startup>(reinterpret_cast<void*>(GetProcAddress(parvane, "GreEngineStartup")));
    ASSERT_TRUE(open && close && start);
    EXPECT_EQ(open(), nullptr) << "no report without an engine";
    EXPECT_EQ(g_takenWindows, 0) << "no window of the class that holds the engine's name";

    // The engine refuses its windows while the failure stands (here the engine built
    // into this program, whose start fails the same way).
    EXPECT_EQ(GreEngineStartup(self, DLL_PROCESS_ATTACH, nullptr), 0);
    ASSERT_EQ(GreRegisterEngineClass(self, "LibraryChildEngine", GRE_ENGINE_EXTRA_BYTES), 1);
    auto makeEngine = [&] {
        return CreateWindowExA(0, "LibraryChildEngine", "", 0, 0, 0, 0, 0, nullptr, nullptr, self, nullptr);
    };
    EXPECT_EQ(makeEngine(), nullptr);

    // Once the name is free, a start tried again completes, and reports open.
    ASSERT_TRUE(UnregisterClassA(GRE_ENGINE_CLASS, self));
    EXPECT_EQ(start(parvane, DLL_PROCESS_ATTACH, nullptr), 1);
    const HGREREPORT report = open();
    EXPECT_NE(report, nullptr);
    EXPECT_EQ(close(report), 1);
    EXPECT_EQ(GreEngineStartup(self, DLL_PROCESS_ATTACH, nullptr), 0) << "the library's engine holds the name now";
}
