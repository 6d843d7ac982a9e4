/*
 * Runs scripted steps inside modal dialogs on the calling thread. A CBT hook notices a dialog as
 * it is activated and posts its handle to a message-only window; the dialog's own modal loop
 * dispatches that message, so the step runs while the call that opened the dialog is still
 * blocked. The helpers then work on controls by id with the messages and notices that a user's
 * input would cause. The script, the hook and the flags are globals that RunDialogs sets and
 * clears, so one RunDialogs must end before another begins.
 */
#include "dialog_fixture.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

HHOOK g_hook = nullptr;
HWND g_runner = nullptr;
// Points at a queue local to RunDialogs; null outside a run, when the hook and the runner ignore
// dialogs.
std::deque<DialogStep>* g_steps = nullptr;
// Dialogs already given a step: one is activated again when a message box over it closes, and must
// not take a second step.
std::vector<HWND> g_seen;
int g_ran = 0;
bool g_leftToLoop = false;
constexpr UINT kRunStep = WM_APP + 1;

bool isDialog(HWND window) {
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    return std::strcmp(cls, "#32770") == 0 || std::strcmp(cls, "QvCtrlBorDialog") == 0;
}

LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && g_steps && isDialog(window) &&
        std::find(g_seen.begin(), g_seen.end(), window) == g_seen.end()) {
        g_seen.push_back(window);
        // Posted, not run here: activation is still under way, and the step has to wait for the
        // dialog's loop.
        PostMessageA(g_runner, kRunStep, wParam, 0);
    } else if (code == HCBT_DESTROYWND) {
        // Windows reuses handles, so a later dialog with this handle must count as new.
        g_seen.erase(std::remove(g_seen.begin(), g_seen.end(), window), g_seen.end());
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

LRESULT CALLBACK runnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunStep && g_steps) {
        HWND dialog = reinterpret_cast<HWND>(wParam);
        // The dialog may have ended before its message came round; no step is used up then.
        if (!IsWindow(dialog)) return 0;
        if (g_steps->empty()) {
            // Nothing asked for this one: it is cancelled, so that the test ends.
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        // Taken off the queue before it runs: a step that opens a message box re-enters this
        // procedure from the box's loop and must find the next step in front.
        DialogStep step = std::move(g_steps->front());
        g_steps->pop_front();
        ++g_ran;
        // An empty step leaves its dialog to the program, which ends it itself.
        if (!step) return 0;
        // The modal loop shows its dialog once it first goes idle; a user sees it first.
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
        g_leftToLoop = false;
        step(dialog);
        if (g_leftToLoop) return 0;
        // A step that left its dialog up has failed already; it is closed so the test ends.
        if (StillOpen(dialog)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RunDialogs(const std::function<void()>& action, std::vector<DialogStep> steps) {
    static const ATOM kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = runnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "EngineTestDialogRunner";
        return RegisterClassA(&wc);
    }();
    g_runner = CreateWindowA(MAKEINTATOM(kClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    std::deque<DialogStep> queue(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    g_steps = &queue;
    g_ran = 0;
    g_seen.clear();
    // Limited to this thread, so dialogs of other threads take no steps.
    g_hook = SetWindowsHookExA(WH_CBT, onCbt, nullptr, GetCurrentThreadId());
    action();
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_steps = nullptr;
    DestroyWindow(g_runner);
    g_runner = nullptr;
    return g_ran;
}

void Press(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (!button) {
        // Without such a control the dialog still gets the command that a button with this id
        // would send.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return;
    }
    if (!IsWindowEnabled(button)) return;
    SendMessageA(button, BM_CLICK, 0, 0);
}

void Type(HWND dialog, int id, const std::string& text) {
    HWND control = GetDlgItem(dialog, id);
    // TRUE says that wParam is the control's handle; the focus change then runs the dialog's focus
    // handling.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    SetWindowTextA(control, text.c_str());
}

namespace {
bool isCombo(HWND control) {
    char cls[64] = {};
    GetClassNameA(control, cls, sizeof cls);
    return std::strstr(cls, "ComboBox") != nullptr || lstrcmpiA(cls, "ComboBox") == 0;
}
}  // namespace

void ChooseIndex(HWND dialog, int id, int index) {
    HWND control = GetDlgItem(dialog, id);
    const bool combo = isCombo(control);
    SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Setting a selection by message sends no notice to the dialog, so the notice is sent by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
}

void Choose(HWND dialog, int id, const std::string& text) {
    HWND control = GetDlgItem(dialog, id);
    const bool combo = isCombo(control);
    // Searches the whole list from its start; a text that is not found gives -1, which clears the
    // selection in ChooseIndex.
    const LRESULT at = SendMessageA(control, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text.c_str()));
    ChooseIndex(dialog, id, static_cast<int>(at));
}

// Sends only the notice, so the entry has to be chosen beforehand.
void DoubleClick(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string TextOf(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

int Selection(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return static_cast<int>(SendMessageA(control, isCombo(control) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
bool Visible(HWND dialog, int id) {
    // Reads the control's own style bit: IsWindowVisible would also be false while the dialog
    // itself is hidden.
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

int FocusId(HWND dialog) {
    HWND focus = GetFocus();
    // A combo box's edit has the focus for its combo box.
    while (focus && GetParent(focus) != dialog) focus = GetParent(focus);
    return focus ? GetDlgCtrlID(focus) : 0;
}

namespace {
// A message box's icon is a static too, so the longest text wins.
BOOL CALLBACK longestStatic(HWND child, LPARAM param) {
    char cls[16] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0) {
        char text[512] = {};
        GetWindowTextA(child, text, sizeof text);
        auto* best = reinterpret_cast<std::string*>(param);
        if (std::strlen(text) > best->size()) *best = text;
    }
    return TRUE;
}
}  // namespace

std::string BoxText(HWND box) {
    std::string text;
    EnumChildWindows(box, longestStatic, reinterpret_cast<LPARAM>(&text));
    return text;
}

DialogStep QuitStep(int exitCode, DialogStep first) {
    return [exitCode, first = std::move(first)](HWND dialog) {
        if (first) first(dialog);
        PostQuitMessage(exitCode);
        // Set last, because a dialog opened by `first` runs a step of its own, which resets the
        // flag.
        g_leftToLoop = true;
    };
}

int TakeQuit() {
    MSG message;
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(message.wParam) : -1;
}

// EndDialog hides a dialog at once but its window is destroyed later, so existence alone would not
// tell.
bool StillOpen(HWND dialog) { return IsWindow(dialog) && IsWindowVisible(dialog); }

void PickFile(HWND dialog, const char* path) {
    // The first of these ids that the dialog has takes the path.
    for (int id : {1152, 1148}) {
        if (HWND edit = GetDlgItem(dialog, id)) {
            SetWindowTextA(edit, path);
            break;
        }
    }
    Press(dialog, IDOK);
}
