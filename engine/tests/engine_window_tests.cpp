// The engine's start, its window class and the context of an engine window.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"
#include "greerror.h"
#include "gremain.h"
#include "grenotif.h"

namespace {

using StartupProc = int(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// The class is looked up under the module handle that Parvane() got by loading the DLL. The test
// calls nothing that registers the class, so finding it shows that loading was enough.
TEST(EngineStartup, LoadingTheLibraryRegistersTheEngineClassOnce) {
    HMODULE library = Parvane();
    ASSERT_NE(library, nullptr);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    ASSERT_TRUE(GetClassInfoExA(library, GRE_ENGINE_CLASS, &wc));
    EXPECT_EQ(wc.style, 0x4003u);
    EXPECT_EQ(wc.cbWndExtra, 10);
    // Started already: another call, or another reason, changes nothing.
    auto startup = reinterpret_cast<StartupProc>(reinterpret_cast<void*>(GetProcAddress(library, "GreEngineStartup")));
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup(library, DLL_PROCESS_ATTACH, nullptr), 1);
    EXPECT_EQ(startup(library, DLL_PROCESS_DETACH, nullptr), 1);
    // Here, in the test program, the engine was never started: a reason other than
    // loading answers 1 and does nothing.
    EXPECT_EQ(GreEngineStartup(GetModuleHandleA(nullptr), DLL_PROCESS_DETACH, nullptr), 1);
    // The direct call above runs the engine code linked into the test program, whose
    // GreModuleInstance is separate from the library's. Still null here, it shows that the call
    // stored no module.
    EXPECT_EQ(GreModuleInstance, nullptr);
}

// Numbers 1 and 24 have names, while 0 and 25 lie just outside and give id 0 and no text. Each
// number is checked twice, by a direct call for the id and by a message for the text.
TEST(EngineStartup, BuiltinFunctionNamesComeFromTheStringTable) {
    const struct {
        uint32_t number, id;
        const char* name;
    } cases[] = {{0, 0, nullptr},          {1, 4384, "Average"},      {3, 4394, "CurrentDate"},
                 {15, 4400, "ReportDriver"}, {24, 4407, "StrTabRowSuppress"}, {25, 0, nullptr}};
    EngineWindow engine;
    for (const auto& c : cases) {
        EXPECT_EQ(GreGetBuiltinNameId(c.number), c.id) << c.number;
        // Seeded with another text, so the comparison with the expected name passes only if the
        // message wrote into the buffer.
        char buffer[GRE_BUILTIN_NAME_SIZE] = "unchanged";
        const LRESULT copied = engine.send(WM_GRE_GET_BUILTIN_NAME, c.number, buffer);
        if (c.name) {
            EXPECT_EQ(copied, static_cast<LRESULT>(std::strlen(c.name))) << c.number;
            EXPECT_STREQ(buffer, c.name);
        } else {
            EXPECT_EQ(copied, 0) << c.number;
        }
    }
    EXPECT_EQ(engine.send(WM_GRE_GET_BUILTIN_NAME_SIZE), 25);
    EXPECT_EQ(engine.send(WM_GRE_GET_BUILTIN_NAME, 1, static_cast<char*>(nullptr)), 0);
}

TEST(EngineStartup, InternalErrorShowsTheModuleAndLine) {
    const auto boxes = WatchBoxes([] {
        GreInternalError("GREMAIN.C", 245);
        GreInternalError("X", 7);  // too short to have an extension: nothing is cut from before it
    });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Velmora");
    // The two-character ending ".C" is cut and the line number appended: GREMAIN and 245 give
    // GREMAIN245. For "X" nothing of the name remains and the text ends in just 7.
    EXPECT_EQ(boxes[0].text, "Internal Error: GREMAIN245");
    EXPECT_EQ(boxes[1].text, "Internal Error: 7");
}

TEST(EngineContext, IsMadeWithTheWindowAndItsCreationRecord) {
    EngineWindow owner;
    const GreEngineCreateRecord record{GreWindowWord(owner.hwnd())};
    EngineWindow plain;
    EngineWindow owned(&record);
    GreEngineContext* ctx = plain.ctx();
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->window, plain.hwnd());
    EXPECT_EQ(ctx->owner, nullptr);
    EXPECT_EQ(owned.ctx()->owner, owner.hwnd());
    // Two modules take part: resources come from the DLL, while the window belongs to the program
    // that created it.
    EXPECT_EQ(ctx->resourceInstance, Parvane());
    EXPECT_EQ(ctx->windowInstance, GetModuleHandleA(nullptr));
    EXPECT_NE(ctx->displayIC, nullptr);
    EXPECT_GT(ctx->letterWidth, 0);
    EXPECT_GT(ctx->letterHeight, ctx->letterWidth);
    EXPECT_EQ(ctx->zoomNumerator, 1);
    EXPECT_EQ(ctx->zoomDenominator, 1);
    EXPECT_STREQ(ctx->quoteText, "'");
    EXPECT_EQ(ctx->report, 0u);
}

TEST(EngineContext, PaintingShowsTheEnginesMark) {
    EngineWindow engine;
    HWND w = engine.hwnd();
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 120, 40, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Makes the window paint now rather than when messages are next handled, so its pixels exist
    // before GetPixel reads them.
    UpdateWindow(w);
    HDC dc = GetDC(w);
    // Counts exact black and exact white in the top left 60 by 20 pixels, 1200 in all. Blended
    // edge pixels of smoothed text fall in neither count, so the two need not add up to 1200.
    int dark = 0, white = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            dark += c == RGB(0, 0, 0);
            white += c == RGB(255, 255, 255);
        }
    }
    ReleaseDC(w, dc);
    // Black text on the white background, not an unpainted area.
    EXPECT_GT(dark, 20);
    EXPECT_GT(white, 400);
}

TEST(EngineContext, DestroyingTheWindowTellsTheListenersLast) {
    // Declared before the engine and so destroyed after it: UserOf passes the log's bare address,
    // and destroying the window still delivers notices to it.
    NoticeLog log;
    EngineWindow engine;
    HWND window = engine.hwnd();
    ASSERT_EQ(engine.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback)), 1);
    // A batch left open is delivered before the window's own notice.
    engine.send(WM_GRE_NOTIFY_BATCH, 1);
    engine.send(WM_GRE_SET_PALETTE_SHOWN_2, 1);
    EXPECT_TRUE(log.seen.empty());
    engine.destroy();
    EXPECT_FALSE(IsWindow(window));
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_EQ(log.seen[0], (Seen{UserOf(log), 0, GRE_NOTE_PALETTE_SHOWN, 1, 0, 0, 0}));
    EXPECT_EQ(log.seen[1], (Seen{UserOf(log), 0, GRE_NOTE_ENGINE_DESTROYED, 0, 0, 0, 0}));
    EXPECT_EQ(log.lastEngine, window);
}

TEST(EngineContext, AListenerMayDestroyTheWindowInsideAMessage) {
    NoticeLog log;
    EngineWindow engine;
    HWND window = engine.hwnd();
    // Destroying the window raises another notice and so enters this reaction again; the test on
    // the action keeps that second entry from calling DestroyWindow once more.
    log.react = [&](const Seen& s) {
        if (s.action == GRE_NOTE_PALETTE_SHOWN) DestroyWindow(window);
    };
    engine.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback));
    // The message that raised the notice finishes on its context after the window went.
    EXPECT_EQ(SendMessageA(window, WM_GRE_SET_PALETTE_SHOWN_2, 1, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_EQ(log.seen[1].action, static_cast<uint32_t>(GRE_NOTE_ENGINE_DESTROYED));
}

}  // namespace
