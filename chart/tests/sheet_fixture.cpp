/*
 * Plays a list of test steps into a modal property sheet from inside the sheet's own message loop.
 * Posted messages and timers on a hidden runner window start one step at a time, and the sheet is
 * cancelled when the list runs out. Steps call the posting helpers and may ask for a wait, which
 * the runner reads from file-level state once the step returns. A host window gives a chart a
 * parent and counts notifications, and message box texts are collected in a list.
 */
#include "sheet_fixture.h"

#include <deque>
#include <vector>

#include "chartmessages.h"
#include "sheetids.h"

namespace {

constexpr UINT kNextStep = WM_APP + 40;
constexpr UINT_PTR kGiveUpTimer = 77;
constexpr UINT_PTR kWaitTimer = 78;
int g_wait = 0;
// The event a step waits for before the next one, looked at every few milliseconds, and
// the bound after which the next step runs anyway (and finds what did not happen).
std::function<bool()> g_until;
DWORD g_untilEnd = 0;
constexpr UINT_PTR kUntilTimer = 79;
// Hops through the queue between steps: input a step posted, and what its handling
// posts in turn, is done before the next step.
constexpr WPARAM kSettleHops = 6;

std::deque<SheetStep>* g_steps = nullptr;
CGraphPropertySheet* g_sheet = nullptr;
// A sheet made by the code under test is found once it is up.
bool g_findSheet = false;
bool g_found = false;

CGraphPropertySheet* activeSheet() {
    return dynamic_cast<CGraphPropertySheet*>(CWnd::FromHandlePermanent(GetActiveWindow()));
}

LRESULT CALLBACK runnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kNextStep) {
        // wParam counts the hops left: a post with 6 goes round as 5, 4, 3, 2, 1 and 0, and only
        // the 0 goes on to a step.
        if (wParam > 0) {
            PostMessageA(window, kNextStep, wParam - 1, 0);
            return 0;
        }
        if (g_findSheet && !g_sheet && (g_sheet = activeSheet()) == nullptr) {
            SetTimer(window, kWaitTimer, 20, nullptr);
            return 0;
        }
        // Stays true once set, because runSteps clears g_sheet before RunOpenedSheet reads the
        // answer.
        g_found = g_found || g_sheet;
        if (!g_steps || !g_sheet || !g_sheet->GetSafeHwnd()) return 0;
        if (!IsWindowVisible(g_sheet->GetSafeHwnd())) {
            // A user sees the sheet first: it shows once its loop goes idle.
            SetTimer(window, kWaitTimer, 20, nullptr);
            return 0;
        }
        if (g_steps->empty()) {
            // Nothing more is queued after this, so the runner rests until the action returns.
            PostMessageA(g_sheet->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        SheetStep step = std::move(g_steps->front());
        g_steps->pop_front();
        // Cleared before the step, since the step itself sets them through SheetWait or
        // SheetWaitUntil. If it sets both, the event wins over the fixed wait.
        g_wait = 0;
        g_until = nullptr;
        step();
        if (g_until) SetTimer(window, kUntilTimer, 10, nullptr);
        else if (g_wait > 0) SetTimer(window, kWaitTimer, static_cast<UINT>(g_wait), nullptr);
        else PostMessageA(window, kNextStep, kSettleHops, 0);
        return 0;
    }
    if (message == WM_TIMER && wParam == kUntilTimer) {
        // The signed difference survives the tick counter's wrap: with an end of 0x10 and a
        // current tick of 0xFFFFFFF0 it is -32, so the wait goes on.
        if (!g_until() && static_cast<LONG>(GetTickCount() - g_untilEnd) < 0) return 0;
        KillTimer(window, kUntilTimer);
        g_until = nullptr;
        PostMessageA(window, kNextStep, kSettleHops, 0);
        return 0;
    }
    if (message == WM_TIMER && wParam == kWaitTimer) {
        KillTimer(window, kWaitTimer);
        PostMessageA(window, kNextStep, kSettleHops, 0);
        return 0;
    }
    if (message == WM_TIMER && wParam == kGiveUpTimer) {
        // A script that went wrong must not hang the tests.
        if (g_sheet && g_sheet->GetSafeHwnd()) g_sheet->EndDialog(IDCANCEL);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE) ++ChartHost::EnterIdles();
    // A control's notification carries its window in lParam; an accelerator also has 1 in the high
    // word but a zero lParam, so it is not counted.
    if (message == WM_COMMAND && HIWORD(wParam) == 1 && lParam) {
        SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_USERDATA) + 1);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void noteBox(const char* text, const char*) { NotedBoxes::Texts().push_back(text); }

}  // namespace

namespace {

HWND makeRunner() {
    // The static registers the class on the first call only; registering the same name again would
    // fail.
    static const ATOM kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = runnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ChartSheetTestRunner";
        return RegisterClassA(&wc);
    }();
    return CreateWindowA(MAKEINTATOM(kClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The steps run while the action runs the sheet's loop.
void runSteps(CGraphPropertySheet* sheet, std::vector<SheetStep> steps, const std::function<void()>& action) {
    HWND runner = makeRunner();
    std::deque<SheetStep> queue(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    // The globals point at locals of this call, so they are cleared before it returns. The first
    // message is posted ahead of the action because the action blocks in the sheet's loop.
    g_steps = &queue;
    g_sheet = sheet;
    g_findSheet = sheet == nullptr;
    g_found = false;
    PostMessageA(runner, kNextStep, kSettleHops, 0);
    SetTimer(runner, kGiveUpTimer, 30000, nullptr);
    action();
    KillTimer(runner, kGiveUpTimer);
    g_steps = nullptr;
    g_sheet = nullptr;
    g_findSheet = false;
    DestroyWindow(runner);
    // Releases the modifiers that PostKey left down in this thread's key state, so they don't leak
    // into the next test.
    BYTE keys[256] = {};
    SetKeyboardState(keys);
}

}  // namespace

INT_PTR RunSheet(CGraphPropertySheet& sheet, std::vector<SheetStep> steps) {
    INT_PTR result = 0;
    runSteps(&sheet, std::move(steps), [&] { result = sheet.DoModal(); });
    return result;
}

bool RunOpenedSheet(const std::function<void()>& open, std::vector<SheetStep> steps) {
    runSteps(nullptr, std::move(steps), open);
    return g_found;
}

// Valid only while a step runs: the pointer is null before a sheet is found and after runSteps
// ends.
CGraphPropertySheet& OpenedSheet() { return *g_sheet; }

void SheetWait(int milliseconds) { g_wait = milliseconds; }

// Call it from within a step, as the runner drops an earlier condition before each one. The bound
// counts from this call.
void SheetWaitUntil(std::function<bool()> happened, int boundMs) {
    g_until = std::move(happened);
    g_untilEnd = GetTickCount() + static_cast<DWORD>(boundMs);
}

// Posted key messages carry no modifier state, so Ctrl and Shift are set in the thread's key state
// and stay so until the next PostKey or the end of the run.
void PostKey(UINT key, bool ctrl, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    HWND focus = GetFocus();
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released; the low 1 is the repeat count.
    PostMessageA(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

void PostChar(HWND window, char c, bool alt) {
    // Without the unsigned step a char such as 0xE9 would be sign-extended. Bit 29 in lParam says
    // Alt is held.
    PostMessageA(window, alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)),
                 alt ? 0x20000001 : 1);
}

// Goes through the system's input queue, so it reaches whichever window has the focus there. With
// alt the order is Alt down, key down, key up, Alt up.
void InputKey(UINT key, bool alt) {
    std::vector<INPUT> keys;
    auto add = [&](UINT vk, bool up) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = static_cast<WORD>(vk);
        in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(in);
    };
    if (alt) add(VK_MENU, false);
    add(key, false);
    add(key, true);
    if (alt) add(VK_MENU, true);
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

void PostClick(HWND window, int x, int y) {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

HWND ActivePage(CGraphPropertySheet& sheet) {
    CGraphPropertyPage* page = sheet.GetActivePage();
    return page ? page->GetSafeHwnd() : nullptr;
}

bool SheetButtonEnabled(CGraphPropertySheet& sheet, int id) {
    return IsWindowEnabled(GetDlgItem(sheet.GetSafeHwnd(), id)) != 0;
}

std::string SheetButtonText(CGraphPropertySheet& sheet, int id) {
    // Text longer than 63 characters is cut.
    char text[64] = {};
    GetWindowTextA(GetDlgItem(sheet.GetSafeHwnd(), id), text, sizeof text);
    return text;
}

ChartHost::ChartHost(int width, int height) {
    static const ATOM kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = hostProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "ChartSheetTestHost";
        return RegisterClassA(&wc);
    }();
    window = CreateWindowA(MAKEINTATOM(kClass), "chart host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                           width + 20, height + 40, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    chart = std::make_unique<CGraph>();
    RECT client;
    // The chart takes the measured client area, which need not be exactly width by height, as the
    // margins added above are fixed.
    GetClientRect(window, &client);
    chart->Create("chart", WS_CHILD | WS_VISIBLE, client, window, 100);
}

ChartHost::~ChartHost() {
    // The chart goes first, while its parent window still exists; destroying the parent would take
    // the child window with it.
    chart.reset();
    DestroyWindow(window);
}

// One count shared by all hosts and not reset here, so compare values from before and after.
int& ChartHost::EnterIdles() {
    static int count = 0;
    return count;
}

int ChartHost::Notices() {
    MSG msg;
    while (PeekMessageA(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) DispatchMessageA(&msg);
    return static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

NotedBoxes::NotedBoxes() {
    // Starts empty, since the list is static and outlives each instance; noteBox is a plain
    // function with no object to reach.
    Texts().clear();
    SetChartMessageBox(noteBox);
}

NotedBoxes::~NotedBoxes() { SetChartMessageBox(nullptr); }

std::vector<std::string>& NotedBoxes::Texts() {
    static std::vector<std::string> texts;
    return texts;
}
