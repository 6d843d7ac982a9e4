// The designer's preview as a user drives it: the run over the designer's own sample
// rows, the page buttons clicked, the last page filled through its progress dialog,
// Go To Page, the zoom, the page view's scrolling, and the return to the layout; a
// host's request to quit made while pages are filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "designer_fixture.h"
#include "dib_capture.h"
#include "orders_report.h"
#include "plxinst.h"
#include "plxprev.h"
#include "real_input.h"
#include "screen_picture.h"

using namespace dsntest;

namespace {

// A Design window over the sample report whose preview runs over sample rows.
struct Preview {
    HostFrame host;
    HWND design = nullptr;
    HWND engine = nullptr;
    explicit Preview(uint32_t flags = 0, int width = 760, int height = 560) {
        DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT, flags);
        record.linkSampleData = 1;
        SetWindowPos(host.hwnd(), nullptr, 0, 0, width + 40, height + 60, SWP_NOMOVE | SWP_NOZORDER);
        design = CreateDesign(host.hwnd(), &record, width, height);
        engine = EngineOf(design);
    }
    HWND bar() const { return GetDlgItem(design, PREVIEW_BAR_ID); }
    HWND canvas() const { return GetDlgItem(design, 1003); }
    HWND button(int id) const { return GetDlgItem(bar(), id); }
    LRESULT command(UINT n) const {
        SendMessageA(design, WM_DSN_COMMAND, n, 0);
        Pump();
        return 0;
    }
    int page() const { return PreviewCurrentPage(inst()); }
    bool enabled(int id) const { return IsWindowEnabled(button(id)) != 0; }
    // A click as the mouse makes it: pressed and released over the button.
    void click(int id) const {
        HWND b = button(id);
        PostMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        Pump();
        Pump();
    }
    DesignerInstance* inst() const { return InstanceOf(design); }
};

// Captions of every window activated while the action runs (progress windows too).
std::vector<std::string> g_activated;
HHOOK g_hook = nullptr;
LRESULT CALLBACK RecordActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) g_activated.push_back(TextOf(reinterpret_cast<HWND>(wParam)));
    return CallNextHookEx(g_hook, code, wParam, lParam);
}
struct ActivationLog {
    ActivationLog() {
        g_activated.clear();
        g_hook = SetWindowsHookExA(WH_CBT, RecordActivation, nullptr, GetCurrentThreadId());
    }
    ~ActivationLog() { UnhookWindowsHookEx(g_hook); }
};

}  // namespace

TEST(Preview, PagesForwardToTheEndAndBackToTheLayout) {
    Preview p;
    ASSERT_TRUE(p.design);
    SendMessageA(p.design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);  // the design surface first
    const int32_t scrolled = p.inst()->scrollY;
    p.command(DSNCMD_PREVIEW);
    ASSERT_TRUE(p.inst()->previewing);
    EXPECT_FALSE(IsWindowVisible(p.canvas()));
    EXPECT_TRUE(IsWindowVisible(p.bar()));
    EXPECT_EQ(p.page(), 1);
    EXPECT_FALSE(p.enabled(PVB_ID_PREVPAGE));
    EXPECT_FALSE(p.enabled(PVB_ID_FIRSTPAGE));

    p.click(PVB_ID_PREVPAGE);  // disabled on page 1: nothing
    EXPECT_EQ(p.page(), 1);
    EXPECT_EQ(PreviewMovePage(p.inst(), 1), 1);
    EXPECT_EQ(p.page(), 1);

    p.click(PVB_ID_NEXTPAGE);
    EXPECT_EQ(SendMessageA(p.engine, WM_GRE_RUN_GET_PAGE_COUNT, 0, 0), 2);
    EXPECT_EQ(p.page(), 2);
    EXPECT_TRUE(p.enabled(PVB_ID_PREVPAGE));

    {
        ActivationLog log;
        p.click(PVB_ID_LASTPAGE);
        bool progress = false;
        for (const std::string& c : g_activated) progress = progress || c == "Go To Last Page";
        EXPECT_TRUE(progress) << "the last page is filled through the progress dialog";
    }
    const int last = p.page();
    EXPECT_GT(last, 2);
    EXPECT_EQ(p.inst()->lastPage, static_cast<uint32_t>(last));
    EXPECT_EQ(SendMessageA(p.engine, WM_GRE_RUN_GET_PAGE_COUNT, 0, 0), last);
    EXPECT_FALSE(p.enabled(PVB_ID_NEXTPAGE));
    EXPECT_FALSE(p.enabled(PVB_ID_LASTPAGE));

    p.click(PVB_ID_FIRSTPAGE);
    EXPECT_EQ(p.page(), 1);

    p.click(PVB_ID_CLOSE);  // no close button without command 20 mapped: the command does it
    p.command(DSNCMD_CLOSEPREVIEW);
    EXPECT_FALSE(p.inst()->previewing);
    EXPECT_TRUE(IsWindowVisible(p.canvas()));
    EXPECT_FALSE(IsWindowVisible(p.bar()));
    EXPECT_EQ(p.inst()->scrollY, scrolled);
    EXPECT_EQ(SendMessageA(p.engine, WM_GRE_RUN_GET_PAGE_COUNT, 0, 0), 0) << "the run is closed";
}

TEST(Preview, KeptPagesReachTheLastPageWithoutTheDialog) {
    Preview p;
    SendMessageA(p.engine, WM_GRE_SET_CACHE_PAGES, 1, 0);
    p.command(DSNCMD_PREVIEW);
    ASSERT_TRUE(p.inst()->cachePages);
    // Once to learn the last page (the dialog), then again: none.
    p.command(DSNCMD_LASTPAGE);
    const uint32_t last = p.inst()->lastPage;
    ASSERT_GT(last, 1u);
    p.command(DSNCMD_FIRSTPAGE);
    ActivationLog log;
    p.command(DSNCMD_LASTPAGE);
    EXPECT_TRUE(g_activated.empty());
    EXPECT_EQ(PreviewCurrentPage(p.inst()), static_cast<int>(last));
    EXPECT_FALSE(p.enabled(PVB_ID_NEXTPAGE));
    p.command(DSNCMD_PREVPAGE);  // an earlier kept page: no dialog either
    EXPECT_TRUE(g_activated.empty());
    EXPECT_EQ(PreviewCurrentPage(p.inst()), static_cast<int>(last - 1));
    p.command(DSNCMD_CLOSEPREVIEW);
}

// The host's restart: the kept pages and the last page learned from them go, page 1
// shows; in design nothing happens.
TEST(Preview, RestartDropsTheKeptPages) {
    Preview p;
    SendMessageA(p.engine, WM_GRE_SET_CACHE_PAGES, 1, 0);
    SendMessageA(p.design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    EXPECT_EQ(SendMessageA(p.design, WM_DSN_RESTARTPREVIEW, 0, 0), 0);
    p.command(DSNCMD_PREVIEW);
    p.command(DSNCMD_LASTPAGE);
    ASSERT_GT(p.inst()->lastPage, 1u);
    EXPECT_NE(SendMessageA(p.design, WM_DSN_RESTARTPREVIEW, 0, 0), 0);
    EXPECT_EQ(p.page(), 1);
    EXPECT_EQ(p.inst()->lastPage, 0u);
    EXPECT_TRUE(p.enabled(PVB_ID_LASTPAGE));
    p.command(DSNCMD_CLOSEPREVIEW);
}

std::vector<UINT> g_callbackEvents;
LRESULT CALLBACK RecordEvent(HWND, UINT code) {
    g_callbackEvents.push_back(code);
    return 0;
}

// The blocks a run puts on a page reach the host: as WM_COMMAND to the parent with the
// Design window's id, the page's header and footer once in each phase; a page filled
// after the window moved to another parent under another id tells that parent with that
// id; with an event callback the callback alone hears them.
TEST(Preview, BlocksOfEachPageReachTheHost) {
    Preview p;
    p.command(DSNCMD_PREVIEW);
    const UINT pageBlocks[] = {DSNEV_PAGEHEADER0, DSNEV_PAGEHEADER1, DSNEV_PAGEHEADER2,
                               DSNEV_PAGEFOOTER0, DSNEV_PAGEFOOTER1, DSNEV_PAGEFOOTER2};
    auto heard = [&](const std::vector<WPARAM>& commands, int id) {
        for (UINT code : pageBlocks)
            EXPECT_EQ(std::count(commands.begin(), commands.end(), MAKEWPARAM(id, code)), 1) << std::hex << code;
        EXPECT_GT(std::count(commands.begin(), commands.end(), MAKEWPARAM(id, DSNEV_DETAIL0)), 0);
        for (WPARAM w : commands) EXPECT_EQ(LOWORD(w), id) << std::hex << HIWORD(w);
    };
    p.host.commands.clear();
    p.command(DSNCMD_NEXTPAGE);
    heard(p.host.commands, 77);

    HostFrame other;
    SetParent(p.design, other.hwnd());
    SetWindowLongPtrA(p.design, GWLP_ID, 78);
    p.host.commands.clear();
    p.command(DSNCMD_NEXTPAGE);
    EXPECT_TRUE(p.host.commands.empty());
    heard(other.commands, 78);

    SendMessageA(p.design, WM_DSN_SETCALLBACK, 1, reinterpret_cast<LPARAM>(RecordEvent));
    other.commands.clear();
    g_callbackEvents.clear();
    p.command(DSNCMD_NEXTPAGE);
    EXPECT_TRUE(other.commands.empty());
    for (UINT code : pageBlocks)
        EXPECT_EQ(std::count(g_callbackEvents.begin(), g_callbackEvents.end(), code), 1) << std::hex << code;
    SetParent(p.design, p.host.hwnd());
}

TEST(Preview, TheSampleRunHas320Rows) {
    Preview p;
    auto row = reinterpret_cast<GreRecordUserProc>(SendMessageA(p.engine, WM_GRE_GET_FETCH_CALLBACK, GRE_FETCH_RECORD_USER, 0));
    ASSERT_TRUE(row);
    int rows = row(p.engine, 0, GRE_FETCH_FIRST, 0) ? 1 : 0;
    while (row(p.engine, 0, GRE_FETCH_NEXT, 0)) ++rows;
    EXPECT_EQ(rows, 320);
}

TEST(Preview, SampleStrings) {
    struct Case {
        int row;
        uint32_t input;
        const char* text;
    } cases[] = {
        {1, 1, "A Bb Ccc Dddd Eeeee Ffffff Ggggggg Hhhhhhhh "},
        {1, 2, "Bb Ccc Dddd Eeeee Ffffff Ggggggg Hhhhhhhh "},
        {8, 1, "Hhhhhhhh "},
        {9, 1, "A Bb Ccc Dddd Eeeee Ffffff Ggggggg Hhhhhhhh "},
        {2, 7, "Hhhhhhhh "},
    };
    for (const Case& c : cases) {
        char text[64] = {};
        const int size = SampleStringText(c.row, c.input, text, sizeof text);
        const int n = static_cast<int>((c.row + c.input - 1) % 8 == 0 ? 8 : (c.row + c.input - 1) % 8) - 1;
        EXPECT_STREQ(text, c.text) << c.row << "," << c.input;
        EXPECT_EQ(size, 45 - n * (n + 1) / 2 - n) << c.row << "," << c.input;
    }
}

namespace {

struct GoTo {
    const char* typed;
    int expected;  // the page the dialog ends with; -1: it stays open (a beep)
};
struct GoToRun {
    HWND design;
    int result;
};
const char* g_typed = nullptr;
bool g_stayed = false;

void TypeAndConfirm(HWND dialog, LPARAM) {
    HWND edit = GetDlgItem(dialog, 1300);
    for (const char* c = g_typed; *c; ++c) PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // A refused entry leaves the dialog up: it is then cancelled.
    struct Later {
        static void CALLBACK Check(HWND dialog, UINT, UINT_PTR id, DWORD) {
            KillTimer(dialog, id);
            g_stayed = true;
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    };
    SetTimer(dialog, 1, 300, Later::Check);
}

void AskGoTo(void* context) {
    auto* run = static_cast<GoToRun*>(context);
    run->result = AskGoToPage(InstanceOf(run->design));
}

}  // namespace

TEST(Preview, GoToPageEntries) {
    Preview p;
    p.command(DSNCMD_PREVIEW);
    const GoTo cases[] = {{"", -1}, {"0", -1}, {"-3", -1}, {"abc", -1}, {"5", 5}, {"99999", 99999}, {"123456", 12345}};
    for (const GoTo& c : cases) {
        g_typed = c.typed;
        g_stayed = false;
        GoToRun run = {p.design, 0};
        AnswerDialogs(AskGoTo, &run, {{TypeAndConfirm, 0}});
        if (c.expected < 0) {
            EXPECT_TRUE(g_stayed) << c.typed;
            EXPECT_EQ(run.result, 0) << c.typed;
        } else {
            EXPECT_EQ(run.result, c.expected) << c.typed;
        }
    }
    // Beyond the end: the last page is filled and becomes known.
    g_typed = "999";
    GoToRun run = {p.design, 0};
    struct Move {
        static void Go(void* context) {
            auto* r = static_cast<GoToRun*>(context);
            r->result = PreviewMovePage(InstanceOf(r->design), 3);
        }
    };
    AnswerDialogs(Move::Go, &run, {{TypeAndConfirm, 0}});
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(p.inst()->lastPage, static_cast<uint32_t>(p.page()));
    EXPECT_FALSE(p.enabled(PVB_ID_LASTPAGE));
    p.command(DSNCMD_CLOSEPREVIEW);
}

namespace {

// An engine of N pages that counts the first-page, next-page and go-to requests it
// gets; its page count is the current page's number, as a run's is while its end is
// unknown. It keeps its first `kept` pages: a go-to reaches those (0: the last, when all
// are kept).
struct FakeRun {
    uint32_t pages = 0, current = 0, kept = 0;
    int firsts = 0, nexts = 0, gotos = 0;
};
FakeRun g_run;

LRESULT CALLBACK FakeEngineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GRE_RUN_GET_PAGE_COUNT: return g_run.current;
    case WM_GRE_RUN_FILL_FIRST_PAGE: ++g_run.firsts; g_run.current = 1; return 1;
    case WM_GRE_RUN_FILL_NEXT_PAGE:
        ++g_run.nexts;
        if (g_run.current >= g_run.pages) return 0;
        ++g_run.current;
        return 1;
    case WM_GRE_GOTO_PAGE: {
        ++g_run.gotos;
        const auto page = wParam ? static_cast<uint32_t>(wParam) : (g_run.kept == g_run.pages ? g_run.pages : 0);
        if (!page || page > g_run.kept) return 0;
        g_run.current = page;
        return 1;
    }
    default: return message >= WM_USER ? 0 : DefWindowProcA(window, message, wParam, lParam);
    }
}

// The Design window's stand-in: the instance in its word 0, a real preview bar inside.
struct FakeDesigner {
    DesignerInstance inst = {};
    HWND design = nullptr;
    FakeDesigner() {
        static const bool registered = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = FakeEngineProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "PageMoveEngine";
            RegisterClassA(&wc);
            wc.lpfnWndProc = DefWindowProcA;
            wc.cbWndExtra = sizeof(void*);
            wc.lpszClassName = "PageMoveDesign";
            return RegisterClassA(&wc) != 0;
        }();
        (void)registered;
        design = CreateWindowA("PageMoveDesign", "", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(design, 0, reinterpret_cast<LONG_PTR>(&inst));
        inst.design = design;
        inst.module = Library();
        inst.engine = CreateWindowA("PageMoveEngine", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                                    nullptr);
        inst.previewBar = CreateWindowExA(0, PREVIEW_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 480, 280, design,
                                          reinterpret_cast<HMENU>(PREVIEW_BAR_ID), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(inst.previewBar, WM_SIZE, 0, MAKELPARAM(480, 280));
    }
    ~FakeDesigner() {
        DestroyWindow(inst.engine);
        DestroyWindow(design);
    }
    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(inst.previewBar, id)) != 0; }
};

struct MoveRun {
    DesignerInstance* inst;
    int kind;
    int result;
};

}  // namespace

// Page moves against an engine of five pages: the requests they make, where they end,
// the last page they learn, the buttons and the answer; the progress dialog only where
// the pages must be filled (not kept), and a kept page reached in one go-to.
TEST(Preview, PageMovesAgainstAFakeEngine) {
    struct Case {
        const char* what;
        uint32_t current;
        int kind;
        const char* typed;  // Go To Page's entry
        bool kept;
        uint32_t keptPages;  // by the engine
        uint32_t lastKnown;
        int firsts, nexts, gotos;
        uint32_t final, last;
        const char* dialog;  // the progress dialog's caption, "" for none
        int result;
    } cases[] = {
        {"previous on page 1", 1, 1, nullptr, false, 0, 0, 0, 0, 0, 1, 0, "", 1},
        {"previous, filled again", 3, 1, nullptr, false, 0, 0, 1, 1, 0, 2, 0, "Go To Previous Page: 2", 1},
        {"previous, kept", 3, 1, nullptr, true, 5, 5, 0, 0, 1, 2, 5, "", 1},
        {"previous, kept pages dropped", 3, 1, nullptr, true, 0, 0, 1, 1, 1, 2, 0, "", 1},
        {"last, unknown", 2, 2, nullptr, false, 0, 0, 0, 4, 0, 5, 5, "Go To Last Page", 1},
        {"last, kept and known", 2, 2, nullptr, true, 5, 5, 0, 0, 1, 5, 5, "", 1},
        {"last, kept but unknown", 2, 2, nullptr, true, 2, 0, 0, 4, 0, 5, 5, "Go To Last Page", 1},
        {"go to the current page", 2, 3, "2", false, 0, 0, 0, 0, 0, 2, 0, "", 1},
        {"go to beyond the end", 2, 3, "9", false, 0, 0, 0, 4, 0, 5, 5, "Go To Page: 9", 1},
        {"go to forward, past the kept pages", 2, 3, "4", true, 2, 0, 0, 2, 1, 4, 0, "Go To Page: 4", 1},
        {"go to forward, kept", 2, 3, "4", true, 5, 5, 0, 0, 1, 4, 5, "", 1},
        {"go to an earlier kept page", 4, 3, "2", true, 5, 5, 0, 0, 1, 2, 5, "", 1},
        {"go to an earlier page, filled again", 4, 3, "2", false, 0, 5, 1, 1, 0, 2, 0, "Go To Page: 2", 1},
        {"go to, cancelled", 2, 3, "", false, 0, 0, 0, 0, 0, 2, 0, "", 0},
        {"unknown kind", 2, 7, nullptr, false, 0, 0, 0, 0, 0, 2, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDesigner f;
        g_run = {5, c.current, c.keptPages, 0, 0, 0};
        f.inst.currentPage = c.current;
        f.inst.cachePages = c.kept ? 1 : 0;
        f.inst.lastPage = c.lastKnown;
        MoveRun run = {&f.inst, c.kind, -1};
        g_typed = c.typed;
        g_stayed = false;
        ActivationLog log;
        std::vector<DialogAnswer> answers;
        if (c.typed) answers.push_back({TypeAndConfirm, 0});
        AnswerDialogs([](void* context) {
            auto* r = static_cast<MoveRun*>(context);
            r->result = PreviewMovePage(r->inst, r->kind);
        }, &run, answers);
        std::string progress;
        for (const std::string& caption : g_activated)
            if (caption.rfind("Go To ", 0) == 0 && caption != "Go To Page") progress = caption;
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(g_run.firsts, c.firsts);
        EXPECT_EQ(g_run.nexts, c.nexts);
        EXPECT_EQ(g_run.gotos, c.gotos);
        EXPECT_EQ(g_run.current, c.final) << "the engine's page";
        EXPECT_EQ(PreviewCurrentPage(&f.inst), static_cast<int>(c.final));
        EXPECT_EQ(f.inst.lastPage, c.last);
        EXPECT_EQ(progress, c.dialog);
        EXPECT_FALSE(f.inst.pageMoveRunning);
        // A move that ran set the buttons (one that was not needed leaves them).
        if (c.firsts + c.nexts + c.gotos > 0) {
            EXPECT_EQ(f.enabled(PVB_ID_PREVPAGE), c.final > 1);
            EXPECT_EQ(f.enabled(PVB_ID_NEXTPAGE), !(c.last && c.final >= c.last));
        }
    }
}

TEST(Preview, ZoomAndScrolling) {
    Preview p;
    p.command(DSNCMD_PREVIEW);
    EXPECT_EQ(p.inst()->zoomState, 36);
    p.click(PVB_ID_ZOOM);
    EXPECT_EQ(p.inst()->zoomState, 37);
    EXPECT_EQ(p.inst()->scaleDen, 100);
    EXPECT_LT(p.inst()->scaleNum, 100);
    p.click(PVB_ID_ZOOM);
    EXPECT_EQ(p.inst()->zoomState, 36);
    EXPECT_EQ(p.inst()->scaleNum, 1);

    // The page follows the thumb only when it is released.
    ASSERT_GT(p.inst()->scrollMaxY, 2000);
    SendMessageA(p.bar(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1500), 0);
    EXPECT_EQ(p.inst()->scrollY, 0);
    SendMessageA(p.bar(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1500), 0);
    EXPECT_EQ(p.inst()->scrollY, 1500);
    SendMessageA(p.bar(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(p.inst()->scrollY, 0);
    // A notice from a child that is no button is not a click of Close.
    SendMessageA(p.bar(), WM_COMMAND, MAKEWPARAM(PVB_ID_NEXTPAGE, BN_SETFOCUS), 0);
    Pump();
    EXPECT_EQ(p.page(), 1);
    EXPECT_TRUE(p.inst()->previewing);
    p.command(DSNCMD_CLOSEPREVIEW);
}

namespace {

// The page view as the screen shows it: its client area, the page's frame in it, and
// the box around the ink inside the frame in the page's top `rows` pixels.
struct PageView {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0, strip = 0;
    RECT frame = {}, ink = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    int stray = 0;  // pixels of anything but the grey around the page, outside its frame
    COLORREF at(int x, int y) const {
        const size_t i = 3 * (static_cast<size_t>(y) * width + x);
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

PageView ReadPageView(HWND bar, double rows = 1e9) {
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    PageView v;
    int32_t frame[4] = {};
    SendMessageA(bar, WM_PVB_GETPAGERECT, 0, reinterpret_cast<LPARAM>(frame));
    v.frame = {frame[0], frame[1], frame[2], frame[3]};
    v.strip = static_cast<int>(SendMessageA(bar, WM_PVB_GETHEIGHT, 0, 0));
    RECT client;
    GetClientRect(bar, &client);
    POINT origin = {0, 0};
    ClientToScreen(bar, &origin);
    v.width = client.right;
    v.height = client.bottom;
    HDC screen = GetDC(nullptr);
    v.rgb = CaptureRgb(screen, origin.x, origin.y, v.width, v.height);
    ReleaseDC(nullptr, screen);
    for (int y = v.strip; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            const COLORREF c = v.at(x, y);
            const bool inside = x > v.frame.left && x < v.frame.right - 1 && y > v.frame.top && y < v.frame.bottom - 1;
            // The frame's line and its two-pixel shadow.
            const bool framed = x >= v.frame.left && x < v.frame.right + 2 && y >= v.frame.top && y < v.frame.bottom + 2;
            if (inside && c != RGB(255, 255, 255)) {
                if (y - v.frame.top >= rows) continue;
                v.ink.left = std::min<LONG>(v.ink.left, x);
                v.ink.top = std::min<LONG>(v.ink.top, y);
                v.ink.right = std::max<LONG>(v.ink.right, x + 1);
                v.ink.bottom = std::max<LONG>(v.ink.bottom, y + 1);
            } else if (!framed && c != RGB(192, 192, 192)) {
                ++v.stray;
            }
        }
    return v;
}

}  // namespace

// Fit to page draws the whole page at the zoom inside the fitted frame: no ink past the
// frame, and the ink stands where the 1:1 page has it, times the zoom, as the frame is
// the 1:1 frame times the zoom.
TEST(Preview, FitToPageDrawsThePageScaledIntoItsFrame) {
    Preview p(0, 1100, 940);
    p.command(DSNCMD_PREVIEW);
    ASSERT_TRUE(p.inst()->previewing);
    const PageView actual = ReadPageView(p.bar());
    ASSERT_LT(actual.ink.left, actual.ink.right) << "the 1:1 page shows ink";
    // The window shows the 1:1 page down to here.
    const double shownRows = actual.height - actual.frame.top;
    p.click(PVB_ID_ZOOM);
    ASSERT_EQ(p.inst()->zoomState, 37);
    const double zoom = static_cast<double>(p.inst()->scaleNum) / p.inst()->scaleDen;
    ASSERT_LT(zoom, 0.95);
    const PageView fitted = ReadPageView(p.bar(), shownRows * zoom);
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    Capture(p.bar(), TempPath("preview-fit.png"), &rgb, &w, &h);

    EXPECT_EQ(fitted.stray, 0) << "ink outside the page's frame";
    ASSERT_LT(fitted.ink.left, fitted.ink.right);
    const auto width = [](const RECT& r) { return static_cast<double>(r.right - r.left); };
    const auto height = [](const RECT& r) { return static_cast<double>(r.bottom - r.top); };
    EXPECT_NEAR(width(fitted.frame) / width(actual.frame), zoom, 0.01);
    EXPECT_NEAR(height(fitted.frame) / height(actual.frame), zoom, 0.01);
    // The ink's edges, from the page's corner: the 1:1 page's times the zoom (over the
    // part of the page that the window shows at 1:1).
    const struct {
        const char* edge;
        double shown, expected;
    } edges[] = {
        {"left", double(fitted.ink.left - fitted.frame.left), (actual.ink.left - actual.frame.left) * zoom},
        {"top", double(fitted.ink.top - fitted.frame.top), (actual.ink.top - actual.frame.top) * zoom},
        {"right", double(fitted.ink.right - fitted.frame.left), (actual.ink.right - actual.frame.left) * zoom},
    };
    for (const auto& e : edges) EXPECT_NEAR(e.shown, e.expected, 3 + e.expected * 0.02) << e.edge;
    p.command(DSNCMD_CLOSEPREVIEW);
}

// The button strip as the screen shows it after the zoom button is clicked (in, then
// out) and after the frame is maximized and restored, its Design window following the
// frame as a host makes it: what a full repaint shows, every button painted in its place.
TEST(Preview, ButtonStripStaysPaintedAfterZoomAndResize) {
    Preview p;
    HWND host = p.host.hwnd();
    SetWindowPos(host, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(host);
    p.command(DSNCMD_PREVIEW);
    ASSERT_TRUE(p.inst()->previewing);
    HWND strip = GetDlgItem(p.bar(), PVB_ID_CANVAS);
    ASSERT_NE(strip, nullptr);
    const auto clickZoom = [&] {
        RECT r;
        GetClientRect(p.button(PVB_ID_ZOOM), &r);
        ClickAt(p.button(PVB_ID_ZOOM), POINT{r.right / 2, r.bottom / 2});
    };
    const auto frameTo = [&](int show) {
        ShowWindow(host, show);
        RECT client;
        GetClientRect(host, &client);
        MoveWindow(p.design, 0, 0, client.right, client.bottom, TRUE);
    };
    const struct {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"zoomed-out", clickZoom},
        {"zoomed-in", clickZoom},
        {"maximized", [&] { frameTo(SW_MAXIMIZE); }},
        {"restored", [&] { frameTo(SW_RESTORE); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        const Shot shown = AsShown(strip);
        const Shot repainted = Repainted(strip);
        EXPECT_TRUE(SamePicture(shown, repainted, std::string("preview-strip-") + step.name));
        // The repaint itself shows each button: more than one colour inside it.
        RECT strips;
        GetWindowRect(strip, &strips);
        for (int id = PVB_ID_PREVPAGE; id <= PVB_ID_ZOOM; ++id) {
            HWND button = p.button(id);
            if (!button || !IsWindowVisible(button)) continue;
            RECT b;
            GetWindowRect(button, &b);
            std::set<COLORREF> colours;
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x) colours.insert(repainted.at(x - strips.left, y - strips.top));
            EXPECT_GT(colours.size(), 1u) << "button " << id;
        }
    }
    EXPECT_EQ(p.inst()->zoomState, 36);
    p.command(DSNCMD_CLOSEPREVIEW);
}

TEST(Preview, BarCreationValues) {
    HostFrame host;
    struct Case {
        uint32_t value;
        bool buttons, printer, close;
    } cases[] = {{PVB_NOCLOSE, true, true, false}, {PVB_NOPRINTER, true, false, true}, {PVB_NOBUTTONS, false, false, false}};
    for (const Case& c : cases) {
        HWND bar = CreateWindowExA(0, PREVIEW_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, host.hwnd(),
                                   reinterpret_cast<HMENU>(PREVIEW_BAR_ID), GetModuleHandleA(nullptr),
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.value)));
        ASSERT_TRUE(bar);
        SendMessageA(bar, WM_SIZE, 0, MAKELPARAM(400, 300));
        EXPECT_EQ(SendMessageA(bar, WM_PVB_GETHEIGHT, 0, 0) > 0, c.buttons) << c.value;
        EXPECT_EQ(GetDlgItem(bar, PVB_ID_CANVAS) != nullptr, c.buttons) << c.value;
        EXPECT_EQ(GetDlgItem(bar, PVB_ID_PRINT) != nullptr, c.printer) << c.value;
        EXPECT_EQ(GetDlgItem(bar, PVB_ID_CLOSE) != nullptr, c.close) << c.value;
        SendMessageA(bar, WM_PVB_ENABLEPRINT, 0, 0);
        if (c.printer) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, PVB_ID_PRINT)));
        }
        DestroyWindow(bar);
    }
}

namespace {
void QuitWhileFilling(void* context) {
    auto* inst = static_cast<DesignerInstance*>(context);
    PostQuitMessage(7);
    PreviewMovePage(inst, 2);
}
}  // namespace

TEST(Preview, QuitPostedDuringTheProgressDialogReachesTheHost) {
    Preview p;
    p.command(DSNCMD_PREVIEW);
    AnswerDialogs(QuitWhileFilling, p.inst(), {});
    MSG msg;
    bool quit = false;
    while (!quit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 7u);
        }
        DispatchMessageA(&msg);
    }
    EXPECT_TRUE(quit);
    EXPECT_TRUE(IsWindow(p.design));
    p.command(DSNCMD_CLOSEPREVIEW);
}

namespace {

using LinkDesc = GreFileDescription;

LinkDesc DescOf(HWND engine) {
    LinkDesc d = {};
    SendMessageA(engine, WM_GRE_GET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&d));
    return d;
}

// The sample report saved as the report file, linked to the CSV file.
void SaveSampleLinkedTo(const std::string& csv, const std::string& report) {
    HostFrame host;
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
    HWND design = CreateDesign(host.hwnd(), &record);
    HWND engine = EngineOf(design);
    LinkDesc d = {};
    lstrcpynA(d.path, csv.c_str(), sizeof d.path);
    SendMessageA(engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&d));
    SendMessageA(engine, WM_GRE_REPORT_SAVE, 0, reinterpret_cast<LPARAM>(report.c_str()));
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(design);
}

// The sample report saved linked to a file that is then deleted.
std::string ReportLinkedToMissingFile() {
    const std::string csv = dsntest::TempPath("dsn-link-gone.csv");
    const std::string report = dsntest::TempPath("dsn-link-gone.hvl");
    WriteFileText(csv, "a,b\n");
    SaveSampleLinkedTo(csv, report);
    DeleteFileA(csv.c_str());
    return report;
}

struct Open {
    std::string path;
    HWND parent;
    HWND design;
};
void OpenLinked(void* context) {
    auto* o = static_cast<Open*>(context);
    DesignCreateRecord record = Record(o->path.c_str());
    record.linkSampleData = 1;
    o->design = CreateDesign(o->parent, &record);
}

}  // namespace

// A report linked to a data file that is missing when it opens: one box names the file
// and why; the link stays as stored (the report unchanged), a save writes it back as it
// was, and until the file is there again every run that needs it (preview, export) is
// refused with that one box and no row, never sample rows in the file's place. With the
// file back, the report runs over the file's rows.
TEST(LinkedData, AMissingDataFileKeepsTheLinkAndGivesNoRowsUntilItIsBack) {
    const std::string csv = dsntest::TempPath("dsn-link-gone.csv");
    Open o = {ReportLinkedToMissingFile(), nullptr, nullptr};
    HostFrame host;
    o.parent = host.hwnd();
    const auto seen = AnswerDialogs(OpenLinked, &o, {{Press, IDOK}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Data File");
    EXPECT_NE(seen[0].text.find(csv + ": there is no such file."), std::string::npos) << seen[0].text;
    EXPECT_EQ(seen[0].text.find("RW_"), std::string::npos) << seen[0].text;
    HWND engine = EngineOf(o.design);
    EXPECT_EQ(DescOf(engine).notLinked, 0);
    EXPECT_EQ(lstrcmpiA(DescOf(engine).path, csv.c_str()), 0) << DescOf(engine).path;
    EXPECT_EQ(SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0), 0);
    auto row = reinterpret_cast<GreRecordUserProc>(SendMessageA(engine, WM_GRE_GET_FETCH_CALLBACK, GRE_FETCH_RECORD_USER, 0));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row(engine, 0, GRE_FETCH_FIRST, 0)) << "no rows stand in for the file";

    // Every run that needs the rows: one box with the file and why, and no run.
    struct Road {
        const char* what;
        UINT command;
        std::vector<DialogAnswer> answers;
    };
    const std::string pages = dsntest::TempPath("dsn-link-gone.txt");
    DeleteFileA(pages.c_str());
    const Road roads[] = {
        {"preview", DSNCMD_PREVIEW, {{Press, IDOK}}},
        {"export", DSNCMD_EXPORTTEXT, {{ChooseFile, reinterpret_cast<LPARAM>(pages.c_str())}, {Press, IDOK}}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        std::vector<SeenDialog> told;
        SendAnswered(o.design, WM_DSN_COMMAND, road.command, 0, road.answers, &told);
        std::vector<SeenDialog> boxes;
        for (const SeenDialog& d : told)
            if (d.caption != "Save Pages As") boxes.push_back(d);
        ASSERT_EQ(boxes.size(), 1u) << boxes.back().caption << ": " << boxes.back().text;
        EXPECT_EQ(boxes[0].caption, "Data File");
        EXPECT_NE(boxes[0].text.find(csv + ": there is no such file."), std::string::npos) << boxes[0].text;
        EXPECT_FALSE(InstanceOf(o.design)->previewing);
    }
    EXPECT_EQ(GetFileAttributesA(pages.c_str()), INVALID_FILE_ATTRIBUTES) << "no pages of sample rows";

    // Saved: the file keeps the link as it was.
    ASSERT_NE(SendMessageA(o.design, WM_DSN_COMMAND, DSNCMD_SAVE, 0), 0);
    {
        HWND reader = CreateWindowExA(0, "Velmora:Report:Engine", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(SendMessageA(reader, WM_GRE_REPORT_LOAD, 0, reinterpret_cast<LPARAM>(o.path.c_str())), 0);
        EXPECT_EQ(DescOf(reader).notLinked, 0);
        EXPECT_EQ(lstrcmpiA(DescOf(reader).path, csv.c_str()), 0) << DescOf(reader).path;
        DestroyWindow(reader);
    }

    // The file back: the preview runs over its rows, with no box.
    WriteFileText(csv, "North,Ann,12.50,\r\nSouth,Bo,7.25,\r\n");
    std::vector<SeenDialog> told;
    SendAnswered(o.design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0, {}, &told);
    for (const SeenDialog& d : told) EXPECT_NE(d.caption, "Data File") << d.text;
    EXPECT_TRUE(InstanceOf(o.design)->previewing);
    int n = row(engine, 0, GRE_FETCH_FIRST, 0) ? 1 : 0;
    while (n && n < 400 && row(engine, 0, GRE_FETCH_NEXT, 0)) ++n;
    EXPECT_EQ(n, 2) << "the file's two rows";
    SendMessageA(o.design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    DestroyWindow(o.design);
    DeleteFileA(o.path.c_str());
    DeleteFileA(csv.c_str());
}

namespace {

// The preview's mark of generated rows: shown or not, its text, and where it stands.
struct SampleMark {
    bool shown = false;
    std::string text;
    RECT box = {};  // in the bar's client area
};

SampleMark MarkOf(HWND design) {
    SampleMark m;
    HWND bar = GetDlgItem(design, PREVIEW_BAR_ID);
    for (HWND child = GetWindow(bar, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || TextOf(child).find("Sample rows") == std::string::npos) continue;
        m.shown = true;
        m.text = TextOf(child);
        GetWindowRect(child, &m.box);
        MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&m.box), 2);
    }
    return m;
}

}  // namespace

// Rows the designer makes up for a report linked to no data file: the preview says so
// in its button strip, right of the buttons, its words whole and drawn there; gone with
// the preview. A report over its data file shows no such mark.
TEST(LinkedData, SampleRowsAreMarkedInThePreviewAndAFilesRowsAreNot) {
    {
        Preview p;
        ASSERT_TRUE(p.design);
        p.command(DSNCMD_CLOSEPREVIEW);
        p.command(DSNCMD_PREVIEW);
        ASSERT_TRUE(p.inst()->previewing);
        const SampleMark m = MarkOf(p.design);
        ASSERT_TRUE(m.shown);
        EXPECT_EQ(m.text, "Sample rows: no data file is linked to this report");
        const int strip = PreviewBarHeight(p.inst());
        EXPECT_GE(m.box.top, 0);
        EXPECT_LE(m.box.bottom, strip);
        for (int id = PVB_ID_PREVPAGE; id <= PVB_ID_ZOOM; ++id) {
            HWND b = p.button(id);
            if (!b || !IsWindowVisible(b)) continue;
            RECT r;
            GetWindowRect(b, &r);
            MapWindowPoints(nullptr, p.bar(), reinterpret_cast<POINT*>(&r), 2);
            EXPECT_GE(m.box.left, r.right) << "right of button " << id;
        }
        // The words fit their box and are drawn in it: dark pixels inside, in the strip.
        HWND mark = nullptr;
        for (HWND child = GetWindow(p.bar(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (TextOf(child) == m.text) mark = child;
        ASSERT_NE(mark, nullptr);
        HDC dc = GetDC(mark);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(mark, WM_GETFONT, 0, 0)));
        SIZE words = {};
        GetTextExtentPoint32A(dc, m.text.c_str(), static_cast<int>(m.text.size()), &words);
        SelectObject(dc, old);
        ReleaseDC(mark, dc);
        EXPECT_LE(words.cx, m.box.right - m.box.left);
        const Shot shot = AsShown(p.bar());
        int dark = 0;
        for (int y = std::max<int>(0, m.box.top); y < std::min<int>(shot.height, m.box.bottom); ++y)
            for (int x = std::max<int>(0, m.box.left); x < std::min<int>(shot.width, m.box.left + words.cx); ++x) {
                const COLORREF c = shot.at(x, y);
                dark += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
            }
        EXPECT_GT(dark, 30) << "the words drawn in their place";
        p.command(DSNCMD_CLOSEPREVIEW);
        EXPECT_FALSE(MarkOf(p.design).shown) << "gone with the preview";
    }
    // Over the file's rows: no mark.
    const std::string csv = dsntest::TempPath("dsn-link-rows.csv");
    const std::string report = dsntest::TempPath("dsn-link-rows.hvl");
    SaveSampleLinkedTo(csv, report);
    WriteFileText(csv, "North,Ann,12.50,\r\nSouth,Bo,7.25,\r\n");
    HostFrame host;
    Open o = {report, host.hwnd(), nullptr};
    EXPECT_TRUE(AnswerDialogs(OpenLinked, &o, {}).empty());
    ASSERT_NE(o.design, nullptr);
    SendMessageA(o.design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    std::vector<SeenDialog> told;
    SendAnswered(o.design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0, {}, &told);
    EXPECT_TRUE(InstanceOf(o.design)->previewing);
    EXPECT_FALSE(MarkOf(o.design).shown);
    SendMessageA(o.design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    DestroyWindow(o.design);
    DeleteFileA(report.c_str());
    DeleteFileA(csv.c_str());
}

// Made-up rows printed or written to a file from the design view, where no preview has
// shown the mark: the user is asked first. No writes nothing and prints nothing; Yes
// writes the pages of sample rows. From the preview, which says so, nothing is asked.
TEST(LinkedData, SampleRowsGoToPaperOrAFileOnlyWhenTheUserSaysSo) {
    Preview p;
    ASSERT_TRUE(p.design);
    p.command(DSNCMD_CLOSEPREVIEW);
    const std::string pages = dsntest::TempPath("dsn-sample-rows.txt");
    const auto asked = [](const std::vector<SeenDialog>& seen) {
        int n = 0;
        for (const SeenDialog& d : seen)
            n += d.caption == "Sample Rows" &&
                 d.text == "No data file is linked to this report: its pages show sample rows that the designer "
                           "makes up, not data.\n\nGo on with the sample rows?";
        return n;
    };
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        DeleteFileA(pages.c_str());
        std::vector<SeenDialog> seen;
        SendAnswered(p.design, WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0,
                     {{ChooseFile, reinterpret_cast<LPARAM>(pages.c_str())}, {Press, yes ? IDYES : IDNO}}, &seen);
        EXPECT_EQ(asked(seen), 1);
        EXPECT_EQ(GetFileAttributesA(pages.c_str()) != INVALID_FILE_ATTRIBUTES, yes);
        if (yes) {
            std::ifstream in(pages, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("A Bb Ccc"), std::string::npos);
        }
    }
    std::vector<SeenDialog> seen;
    EXPECT_EQ(SendAnswered(p.design, WM_DSN_COMMAND, DSNCMD_PRINTDIRECT, 0, {{Press, IDNO}}, &seen), 0);
    EXPECT_EQ(asked(seen), 1) << "Print Directly";
    EXPECT_FALSE(p.inst()->previewing);
    // From the preview, under its mark: the pages are written with no question.
    p.command(DSNCMD_PREVIEW);
    DeleteFileA(pages.c_str());
    seen.clear();
    SendAnswered(p.design, WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0, {{ChooseFile, reinterpret_cast<LPARAM>(pages.c_str())}},
                 &seen);
    EXPECT_EQ(asked(seen), 0);
    EXPECT_NE(GetFileAttributesA(pages.c_str()), INVALID_FILE_ATTRIBUTES);
    p.command(DSNCMD_CLOSEPREVIEW);
    DeleteFileA(pages.c_str());
}

// A report whose data file is unlinked (File > Unlink Data File after a run over the
// file or before any) runs over the designer's sample rows,
// as its preview's mark and the question before an output say: its pages show them.
TEST(LinkedData, AfterTheFileIsUnlinkedThePagesShowTheSampleRowsTheWordsSpeakOf) {
    const std::string csv = dsntest::TempPath("dsn-unlink-rows.csv");
    const std::string report = dsntest::TempPath("dsn-unlink-rows.hvl");
    const std::string pages = dsntest::TempPath("dsn-unlink-pages.txt");
    SaveSampleLinkedTo(csv, report);
    WriteFileText(csv, "North,Ann,12.50,\r\nSouth,Bo,7.25,\r\n");
    const struct {
        const char* name;
        bool runFirst;
        uint32_t command;
    } routes[] = {
        {"unlinked after a preview over the file", true, DSNCMD_UNLINKDATA},
        {"unlinked before any run", false, DSNCMD_UNLINKDATA},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        HostFrame host;
        Open o = {report, host.hwnd(), nullptr};
        EXPECT_TRUE(AnswerDialogs(OpenLinked, &o, {}).empty());
        ASSERT_NE(o.design, nullptr);
        if (route.runFirst) {
            SendAnswered(o.design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0, {}, nullptr);
            SendMessageA(o.design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        }
        SendAnswered(o.design, WM_DSN_COMMAND, route.command, 0, {{Press, IDNO}}, nullptr);
        // The question before an output speaks of sample rows; its pages hold them.
        DeleteFileA(pages.c_str());
        std::vector<SeenDialog> seen;
        SendAnswered(o.design, WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0,
                     {{ChooseFile, reinterpret_cast<LPARAM>(pages.c_str())}, {Press, IDYES}}, &seen);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const SeenDialog& d) { return d.caption == "Sample Rows"; }));
        std::string text;
        {
            std::ifstream in(pages, std::ios::binary);
            text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        EXPECT_NE(text.find("A Bb Ccc"), std::string::npos) << text;
        EXPECT_EQ(text.find("North"), std::string::npos) << text;
        // The preview: its mark, and pages past the first as the sample rows fill them.
        SendAnswered(o.design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0, {}, nullptr);
        EXPECT_TRUE(InstanceOf(o.design)->previewing);
        EXPECT_TRUE(MarkOf(o.design).shown);
        SendAnswered(o.design, WM_DSN_COMMAND, DSNCMD_LASTPAGE, 0, {{Press, IDOK}}, nullptr);
        EXPECT_GT(InstanceOf(o.design)->lastPage, 1u) << "320 sample rows fill more than a page";
        SendMessageA(o.design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        DestroyWindow(o.design);
    }
    DeleteFileA(pages.c_str());
    DeleteFileA(report.c_str());
    DeleteFileA(csv.c_str());
}

// A linked file that the preview cannot read: the message names the file and why.
TEST(LinkedData, AFileThePreviewCannotReadIsNamedWithTheReason) {
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"dsn-link-picture.csv", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "it is not a delimited text file"},
        {"dsn-link-empty.csv", "\r\n\r\n", "it holds no row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string csv = dsntest::TempPath(c.name);
        const std::string report = dsntest::TempPath("dsn-link-unread.hvl");
        SaveSampleLinkedTo(csv, report);
        WriteFileText(csv, c.bytes);
        HostFrame host;
        Open o = {report, host.hwnd(), nullptr};
        EXPECT_TRUE(AnswerDialogs(OpenLinked, &o, {}).empty()) << "the file opens";
        std::vector<SeenDialog> seen;
        SendAnswered(o.design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0, {{Press, IDOK}}, &seen);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, "CSV File Open Failed.\n\n" + csv + ": " + c.reason + ".");
        DestroyWindow(o.design);
        DeleteFileA(csv.c_str());
        DeleteFileA(report.c_str());
    }
}

TEST(LinkedData, UnlinkWithNoFileOpenWritesNotLinked) {
    HostFrame host;
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);  // no design-time data: the file is never opened
    HWND design = CreateDesign(host.hwnd(), &record);
    HWND engine = EngineOf(design);
    LinkDesc d = {};
    lstrcpynA(d.path, "Z:\\nowhere\\rows.csv", sizeof d.path);
    SendMessageA(engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&d));
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_UNLINKDATA, 0);
    const LinkDesc after = DescOf(engine);
    EXPECT_EQ(after.notLinked, 1);
    EXPECT_EQ(after.path[0], 0);
}

namespace {

std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string FileText(const std::string& path) {
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) text.append(buffer, got);
    CloseHandle(file);
    return text;
}

}  // namespace

// The orders report linked through command 56's file dialog to the project's 10 000
// orders and saved as pages (75): the grand total of every row, and the file's title
// line passed over (no region or city of the columns' names).
TEST(LinkedData, TenThousandOrdersLinkedThroughTheFileDialog) {
    orders::Api api;
    ASSERT_TRUE(api.load());
    orders::Report report(api);
    ASSERT_TRUE(report.build(false));
    HostFrame host;
    DesignCreateRecord record = {};
    record.engine = HandleToULong(report.window());
    record.flags = DSN_CREATE_KEEP_ENGINE;
    record.linkSampleData = 1;
    HWND design = CreateDesign(host.hwnd(), &record);
    ASSERT_TRUE(design);
    const std::string csv = Backslashed(DESIGNER_ORDERS_10000);
    std::vector<SeenDialog> seen;
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_LINKDATA, 0, {{ChooseFile, reinterpret_cast<LPARAM>(csv.c_str())}}, &seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Open Link File - Untitled");
    const LinkDesc link = DescOf(report.window());
    EXPECT_EQ(link.notLinked, 0);
    EXPECT_EQ(lstrcmpiA(link.path, csv.c_str()), 0) << link.path;

    const std::string pages = dsntest::TempPath("dsn-orders-10000.rtf");
    DeleteFileA(pages.c_str());
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0, {{ChooseFile, reinterpret_cast<LPARAM>(pages.c_str())}});
    const std::string text = FileText(pages);
    ASSERT_FALSE(text.empty());
    const size_t grand = text.find("Grand total");
    ASSERT_NE(grand, std::string::npos);
    EXPECT_NE(text.find("253,930,588.72", grand), std::string::npos);
    EXPECT_EQ(text.find("Region: region"), std::string::npos);
    EXPECT_EQ(text.find("City: city"), std::string::npos);
    EXPECT_EQ(text.find("Region: "), text.find("Region: Coast")) << "the file's first order comes first";
    DeleteFileA(pages.c_str());
    DestroyWindow(design);
}

// The orders report, its order date read as a date, previewed over a small linked file
// with and without the columns' names on its first line: the same orders either way, no
// row of names and no message; a first row without its quantity is still an order.
TEST(LinkedData, TheLinkedFilesTitleLineIsNoRow) {
    const std::string titles = "region,city,order_date,customer,quantity,unit_price,amount\r\n";
    const std::string rows =
        "North,Ayr,2024-01-05,Ann Lee,2,1.25,2.50\r\nSouth,Bala,2024-01-06,Bo Ek-Varannisdottir,3,2.00,6.00\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        int rows;
        const char* firstRegion;
        const char* total;
    };
    const Case cases[] = {
        {"a title line", titles + rows, 2, "Region: North", "8.50"},
        {"no title line", rows, 2, "Region: North", "8.50"},
        {"a first row without its quantity", "West,Cork,2024-01-04,Cy Ho,,1.00,0\r\n" + rows, 3, "Region: West",
         "8.50"},
    };
    orders::Api api;
    ASSERT_TRUE(api.load());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string csv = dsntest::TempPath("dsn-titled.csv");
        WriteFileText(csv, c.bytes);
        orders::Report report(api);
        ASSERT_TRUE(report.build(false));
        GreInputTypeRecord dated = {report.send(WM_GRE_FIND_INPUT, 0, "OrderDate"), GRE_TYPE_DATE};
        ASSERT_EQ(report.send(WM_GRE_INPUT_SET_TYPE, 0, &dated), 1u);
        HostFrame host;
        DesignCreateRecord record = {};
        record.engine = HandleToULong(report.window());
        record.flags = DSN_CREATE_KEEP_ENGINE;
        record.linkSampleData = 1;
        HWND design = CreateDesign(host.hwnd(), &record);
        ASSERT_TRUE(design);
        SendAnswered(design, WM_DSN_COMMAND, DSNCMD_LINKDATA, 0, {{ChooseFile, reinterpret_cast<LPARAM>(csv.c_str())}});
        ASSERT_EQ(DescOf(report.window()).notLinked, 0);

        // The preview's rows, with no message about any value.
        std::vector<SeenDialog> seen;
        SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0, {}, &seen);
        EXPECT_TRUE(seen.empty()) << seen.front().caption << ": " << seen.front().text;
        auto row = reinterpret_cast<GreRecordUserProc>(
            SendMessageA(report.window(), WM_GRE_GET_FETCH_CALLBACK, GRE_FETCH_RECORD_USER, 0));
        ASSERT_TRUE(row);
        int n = row(report.window(), 0, GRE_FETCH_FIRST, 0) ? 1 : 0;
        while (n && row(report.window(), 0, GRE_FETCH_NEXT, 0)) ++n;
        EXPECT_EQ(n, c.rows);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);

        // The pages the same run makes.
        const std::string pages = dsntest::TempPath("dsn-titled.txt");
        DeleteFileA(pages.c_str());
        SendAnswered(design, WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0, {{ChooseFile, reinterpret_cast<LPARAM>(pages.c_str())}});
        const std::string text = FileText(pages);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("region"), std::string::npos) << text;
        EXPECT_EQ(text.find("customer"), std::string::npos) << text;
        EXPECT_EQ(text.find("Region: "), text.find(c.firstRegion)) << text;
        EXPECT_NE(text.find("Bo Ek-Varannisdottir"), std::string::npos);
        const size_t grand = text.find("Grand total");
        ASSERT_NE(grand, std::string::npos) << text;
        EXPECT_NE(text.find(c.total, grand), std::string::npos) << text;
        DeleteFileA(pages.c_str());
        DeleteFileA(csv.c_str());
        SendMessageA(report.window(), WM_GRE_SET_MODIFIED, 0, 0);
        DestroyWindow(design);
    }
}

// A linked file that cannot be opened again after a run is reported; the next runs have
// no rows, and nothing reads a source that is not there.
TEST(LinkedData, AFailedReopenLeavesNoRows) {
    const std::string csv = dsntest::TempPath("dsn-reopen.csv");
    WriteFileText(csv, "North,Ann,12.50,\r\nSouth,Bo,7.25,\r\n");
    HostFrame host;
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
    record.linkSampleData = 1;
    HWND design = CreateDesign(host.hwnd(), &record);
    HWND engine = EngineOf(design);
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_LINKDATA, 0, {{ChooseFile, reinterpret_cast<LPARAM>(csv.c_str())}});
    ASSERT_EQ(DescOf(engine).notLinked, 0);
    // Unlink Data File is an action, not a setting: offered, with no check mark.
    auto unlinkChecked = [&] {
        uint32_t checked = 7;
        EXPECT_NE(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_UNLINKDATA, reinterpret_cast<LPARAM>(&checked)), 0);
        return checked;
    };
    EXPECT_EQ(unlinkChecked(), 0u);
    auto row = reinterpret_cast<GreRecordUserProc>(SendMessageA(engine, WM_GRE_GET_FETCH_CALLBACK, GRE_FETCH_RECORD_USER, 0));
    ASSERT_TRUE(row);
    auto rows = [&] {
        int n = row(engine, 0, GRE_FETCH_FIRST, 0) ? 1 : 0;
        while (n && row(engine, 0, GRE_FETCH_NEXT, 0)) ++n;
        return n;
    };
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
    Pump();
    EXPECT_EQ(rows(), 2) << "the file's two lines";
    // The file goes away under the open run: leaving the preview cannot open it again.
    LinkDesc moved = DescOf(engine);
    lstrcpynA(moved.path, dsntest::TempPath("dsn-reopen-gone.csv").c_str(), sizeof moved.path);
    SendMessageA(engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&moved));
    std::vector<SeenDialog> seen;
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0, {{Press, IDOK}}, &seen);
    EXPECT_TRUE(seen.empty()) << "told by the next run that needs the file, once";
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(unlinkChecked(), 0u);
    // Previewed again: one box names the missing file under a title of its own; nothing
    // crashes.
    seen.clear();
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0, {{Press, IDOK}}, &seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Data File");
    EXPECT_NE(seen[0].text.find("dsn-reopen-gone.csv: there is no such file."), std::string::npos) << seen[0].text;
    EXPECT_FALSE(InstanceOf(design)->previewing);
    EXPECT_EQ(rows(), 0);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(design);
    DeleteFileA(csv.c_str());
}
