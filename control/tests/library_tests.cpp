// The library's start and stop: it keeps itself loaded, its engine is ready for hosts,
// a designer that cannot start fails nothing, the exit command frees the shared drawing
// objects; the designer launcher.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api_fixture.h"
#include "cgrereport.h"
#include "control_host.h"
#include "designlauncher.h"
#include "dialog_fixture.h"
#include "gremain.h"
#include "plxdesign.h"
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

namespace {

constexpr char kDesignerChildSwitch[] = "VELMORA_DESIGN_CLASS_TAKEN";
constexpr char kExitChildSwitch[] = "VELMORA_EXIT_COMMAND";

LRESULT CALLBACK takenDesignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// A designer that cannot start (its window class name is taken) leaves the library
// loaded and its reports working. Runs in a fresh process.
TEST(Library, ADesignerThatCannotStartDoesNotFailTheLoad) {
    EXPECT_EQ(RunThisProgramAgain("LibraryDesignerChild.*", kDesignerChildSwitch), 0u)
        << "the second run of this program (LibraryDesignerChild) failed";
}

TEST(LibraryDesignerChild, WithTheDesignClassNameTaken) {
    if (!GetEnvironmentVariableA(kDesignerChildSwitch, nullptr, 0)) GTEST_SKIP() << "runs inside Library";
    ASSERT_EQ(GetModuleHandleA("parvane.dll"), nullptr) << "loaded already";
    WNDCLASSA taken{};
    taken.style = CS_GLOBALCLASS;
    taken.lpfnWndProc = takenDesignProc;
    taken.hInstance = GetModuleHandleA(nullptr);
    taken.lpszClassName = DESIGN_CLASS_NAME;
    ASSERT_NE(RegisterClassA(&taken), 0);
    HMODULE parvane = LoadLibraryA("parvane.dll");
    ASSERT_NE(parvane, nullptr) << "the load failed with the designer's start";
    WNDCLASSA found{};
    EXPECT_FALSE(GetClassInfoA(parvane, DESIGN_CLASS_NAME, &found) && found.lpfnWndProc != takenDesignProc)
        << "no Design window class of the library";
    HGREREPORT report = api().OpenReportNew();
    EXPECT_NE(report, nullptr) << "reports still open";
    EXPECT_EQ(api().Close(report), 1);
}

// The exit command of the library's application object (reached through the in-place
// design frame of a control of the library's class) frees the designer's and the
// engine's shared drawing objects; the context-help command answers with its message.
TEST(Library, TheExitCommandFreesTheSharedDrawingObjects) {
    EXPECT_EQ(RunThisProgramAgain("LibraryExitChild.*", kExitChildSwitch), 0u)
        << "the second run of this program (LibraryExitChild) failed";
}

TEST(LibraryExitChild, ThroughTheDesignFrame) {
    if (!GetEnvironmentVariableA(kExitChildSwitch, nullptr, 0)) GTEST_SKIP() << "runs inside Library";
    ASSERT_NE(api().OpenReportNew, nullptr);
    ControlHost host(true, PropRecord101(HVR_TOOLBAR), HostReportDesign(), true, "cHalvern");
    ASSERT_NE(host.window, nullptr);
    ASSERT_EQ(API(HV_DesignReport)(host.window), 1);
    HWND frame = FindWindowA(nullptr, "Halvern Layout - report1");
    ASSERT_NE(frame, nullptr) << "the library's design frame";
    EXPECT_FALSE(IsWindowEnabled(host.form));

    std::string help;
    RunDialogs([&] { SendMessageA(frame, WM_COMMAND, 0xE145, 0); }, {[&](HWND box) {
                   help = BoxText(box);
                   Press(box, IDOK);
               }});
    EXPECT_EQ(help, "Sorry, the help on this topic is not available yet.");

    // Wine counts no GDI objects (GetGuiResources answers 0): what shows that the shared
    // objects went is that neither the engine nor the designer makes windows without them.
    auto newDesign = [] {
        DesignCreateRecord record{};
        return CreateWindowExA(0, DESIGN_CLASS_NAME, "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                               GetModuleHandleA(nullptr), &record);
    };
    HWND design = newDesign();
    EXPECT_NE(design, nullptr) << "before the exit command";
    if (design) DestroyWindow(design);
    SendMessageA(frame, WM_COMMAND, 0xE141, 0);
    design = newDesign();
    EXPECT_EQ(design, nullptr) << "the designer's shared objects went";
    if (design) DestroyWindow(design);
    HWND engine = CreateWindowA(GRE_ENGINE_CLASS, "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(engine, nullptr) << "the engine's shared objects went";
    if (engine) DestroyWindow(engine);

    // Closing unchanged asks nothing; the host is back.
    EXPECT_EQ(RunDialogs([&] { SendMessageA(frame, WM_CLOSE, 0, 0); }, {}), 0);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_TRUE(IsWindowEnabled(host.form));
}

TEST(Launcher, ItsRecordAndItsTopLevelDesignWindow) {
    DesignCreateRecord record;
    std::memset(&record, 0xAB, sizeof record);
    FillLauncherRecord(record, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(record.engine, 0x1234u);
    EXPECT_EQ(record.flags, 33u);
    EXPECT_EQ(record.hostWord1, 1u);
    EXPECT_EQ(record.hostWord2, 1u);
    EXPECT_EQ(record.linkSampleData, 1u);
    EXPECT_EQ(record.fileName[0], '\0');
    EXPECT_EQ(record.eventProc, nullptr);
    EXPECT_EQ(record.commandHook, nullptr);
    EXPECT_EQ(record.defaultProc, nullptr);
    EXPECT_EQ(record.hostValue, 0u);
    for (int n = 0; n < DSN_COMMAND_COUNT; ++n) ASSERT_EQ(record.commandIds[n], n);

    ASSERT_NE(api().OpenReportNew, nullptr);
    CGREReport report;
    ASSERT_TRUE(report.OpenNew());
    const HWND engine = report.GetEngineWindow();
    {
        DesignerLauncherWnd launcher;
        ASSERT_EQ(launcher.CreateDesignerWindow(engine), 1);
        const HWND design = launcher.m_hWnd;
        EXPECT_EQ(GetParent(design), nullptr);
        EXPECT_NE(GetMenu(design), nullptr) << "RepoMenu";
        EXPECT_EQ(SendMessageA(design, WM_DSN_GETENGINE, 0, 0), reinterpret_cast<LRESULT>(engine));
        launcher.DestroyDesignerWindow();
        EXPECT_FALSE(IsWindow(design));
        EXPECT_EQ(launcher.m_library, nullptr);
    }
    EXPECT_TRUE(IsWindow(engine)) << "the launcher leaves the engine window alive";
}
