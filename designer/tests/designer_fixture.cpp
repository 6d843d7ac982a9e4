/*
 * Gives tests a host frame, Design windows inside it, and helpers that drive and read them through
 * window messages. A HostFrame comes first and loads the library; a Design window is then created
 * in it, and EngineOf gets from that the engine window which the report helpers talk to. Creation,
 * clicks and answered messages end in Pump, so waiting messages are handled before the caller
 * looks at the result. Dialogs are answered from a hook on the calling thread that finds its
 * answers through one shared pointer, so calls to AnswerDialogs must not be nested.
 */
#include "designer_fixture.h"

#include <algorithm>
#include <cstring>

#include "dib_capture.h"
#include "png_writer.h"

namespace dsntest {

// The load is tried once, on the first call. A null from a failed load is kept too and returned to
// later callers.
HMODULE Library() {
    static HMODULE library = LoadLibraryA("parvane.dll");
    return library;
}

namespace {

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null while CreateWindowExA is still running and again once the destructor has begun, so each
    // use below checks it.
    auto* frame = reinterpret_cast<HostFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_COMMAND) {
        if (frame) frame->commands.push_back(wParam);
        return 0;
    }
    // Answering 0 without the default procedure keeps the window open. With no mayClose, or one
    // that returns true, the default procedure destroys it.
    if (message == WM_CLOSE && frame && frame->mayClose && !frame->mayClose()) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// `user` carries the address of the vector that ObjectsOf fills.
BOOL CALLBACK Collect(HWND, uint32_t object, uint32_t, uintptr_t user) {
    reinterpret_cast<std::vector<uint32_t>*>(user)->push_back(object);
    return TRUE;
}

}  // namespace

HostFrame::HostFrame() {
    Library();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DesignerTestFrame";
    // For a second frame in the same program the class already exists and this call fails; the
    // window is still created, since the class is found by name.
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, wc.lpszClassName, "Designer test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 620,
                            nullptr, nullptr, wc.hInstance, nullptr);
    // The window keeps this object's address, so the object must stay in place for as long as the
    // window lives.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd_, SW_SHOW);
    Pump();
}

HostFrame::~HostFrame() {
    // Cleared first, so that messages sent during the destruction do not reach a frame that is
    // going away.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    Pump();
}

DesignCreateRecord Record(const char* file, uint32_t flags) {
    DesignCreateRecord record = {};
    // Cuts a long name to fit and always ends it with a null; without a file the name stays empty.
    if (file) lstrcpynA(record.fileName, file, sizeof record.fileName);
    record.flags = flags;
    return record;
}

HWND CreateDesign(HWND parent, DesignCreateRecord* record, int width, int height) {
    // The record travels as the creation parameter. For a child window the menu argument is its
    // control id, here 77.
    HWND design = CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                                  height, parent, reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), record);
    Pump();
    return design;
}

HWND SampleInDesign(HWND parent, int width, int height, bool sampleRows) {
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
    // The designer feeds its own made-up rows to runs, as the designer program does.
    record.linkSampleData = sampleRows ? 1 : 0;
    HWND design = CreateDesign(parent, &record, width, height);
    if (design) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    Pump();
    return design;
}

void Pump() {
    MSG msg;
    // Three rounds with short sleeps also catch messages that arrive a little after the queue has
    // run empty. A call that meets no WM_QUIT therefore takes some 15 ms or more.
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // PeekMessageA has already removed the quit message; posting it again leaves it
                // for the loop outside.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
}

std::string TempPath(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

std::string SampleCopy(const char* name) {
    const std::string path = TempPath(name);
    // FALSE lets the copy replace an earlier one, so changes saved by a previous test do not carry
    // over.
    CopyFileA(VELMORA_SAMPLE_REPORT, path.c_str(), FALSE);
    return path;
}

void WriteFileText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

uint32_t CreateInput(HWND engine, const char* name, uint16_t type, uint32_t after) {
    GreInputCreateRecord r = {};
    r.after = after;
    r.type = type;
    // Every input gets the same length, whatever its type.
    r.length = 40;
    lstrcpynA(r.name, name, sizeof r.name);
    return static_cast<uint32_t>(SendMessageA(engine, WM_GRE_INPUT_CREATE, 0, reinterpret_cast<LPARAM>(&r)));
}

HWND NewReportOverCsv(HWND parent, const std::string& csv, const std::vector<InputSpec>& inputs,
                      std::vector<uint32_t>* made) {
    DesignCreateRecord record = Record();
    HWND design = CreateDesign(parent, &record);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_NEW, 0);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    Pump();
    HWND engine = EngineOf(design);
    uint32_t after = 0;
    for (const InputSpec& input : inputs) {
        // Each handle becomes the place for the next input: if the first returns 5, the second is
        // created after 5. A refused input returns 0, which puts the next one first.
        after = CreateInput(engine, input.name, input.type, after);
        if (made) made->push_back(after);
    }
    GreFileDescription link = {};
    lstrcpynA(link.path, csv.c_str(), sizeof link.path);
    SendMessageA(engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
    // Asked for last, when the inputs and the linked file are already in place.
    SendMessageA(engine, WM_GRE_REPORT_DEFAULT_LAYOUT, 1, 0);
    return design;
}

bool SaveAndClose(HWND design, const std::string& path) {
    HWND engine = EngineOf(design);
    const bool saved = SendMessageA(engine, WM_GRE_REPORT_SAVE, 0, reinterpret_cast<LPARAM>(path.c_str())) != 0;
    // Clearing the modified mark is what lets the window close without a question. It happens even
    // when saving failed, so the unsaved report is then dropped.
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(design);
    return saved;
}

std::string ClipboardText(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        // The data belongs to the clipboard, so the text is copied while it is locked and the
        // handle is not freed.
        if (const char* p = static_cast<const char*>(GlobalLock(data))) text = p;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

uint32_t LineCount(HWND engine, int row, int slot) {
    GreBlockInfo info = {};
    GreObjectBlock ob = {};
    ob.object = BlockOf(engine, row, slot);
    ob.pointer = &info;
    // A missing block and a refused request both give 0, the same as a block without lines.
    if (!ob.object || !SendMessageA(engine, WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob))) return 0;
    return info.lineCount;
}

HWND EngineOf(HWND design) { return reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETENGINE, 0, 0)); }

std::vector<uint32_t> ObjectsOf(HWND engine, uint16_t mask) {
    std::vector<uint32_t> found;
    GreEnumObjectsRequest request = {};
    request.kindMask = mask;
    request.callback = Collect;
    request.user = reinterpret_cast<uintptr_t>(&found);
    // SendMessageA returns only when the message has been processed, so handing out the address of
    // a local vector works here.
    SendMessageA(engine, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    return found;
}

uint32_t BlockOf(HWND engine, int row, int slot) {
    // Asks about each block in turn, with a fresh record every time; the first match wins.
    for (uint32_t block : ObjectsOf(engine, GRE_KIND_BLOCK)) {
        GreBlockInfo info = {};
        GreObjectBlock ob = {};
        ob.object = block;
        ob.pointer = &info;
        if (SendMessageA(engine, WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob)) && info.row == row &&
            info.slot == slot)
            return block;
    }
    return 0;
}

uint16_t KindOf(HWND engine, uint32_t object) {
    GreObjectKindInfo info = {};
    GreObjectBlock ob = {};
    ob.object = object;
    ob.pointer = &info;
    return SendMessageA(engine, WM_GRE_GET_OBJECT_KIND, 0, reinterpret_cast<LPARAM>(&ob)) ? info.kind : 0;
}

HWND CaptionOf(HWND design, int row, int slot) {
    // Row 3 in slot 2 gives 2 * 11 + 3 + 4000 = 4025. The ids stay distinct only while rows run
    // from 0 to 10.
    return GetDlgItem(GetDlgItem(design, 1003), slot * 11 + row + 4000);
}

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Sends just the one message; a button release needs a call of its own.
void Click(HWND window, int x, int y, WPARAM keys, UINT message) {
    SendMessageA(window, message, keys, MAKELPARAM(x, y));
    Pump();
}

bool Capture(HWND window, const std::string& path, std::vector<uint8_t>* rgb, int* width, int* height) {
    // The pixels come from the screen, so a window lying above would end up in the picture. The
    // root window stays topmost afterwards.
    SetWindowPos(GetAncestor(window, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    RECT r;
    GetWindowRect(window, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    *rgb = CaptureRgb(screen, r.left, r.top, *width, *height);
    ReleaseDC(nullptr, screen);
    // The caller's pixels and size are filled in even when the PNG file cannot be written.
    return !rgb->empty() && png::Write(path, *width, *height, *rgb);
}

GreFieldInfo FieldInfo(HWND engine, uint32_t field, char* text, uint32_t size) {
    // The returned record still points to the caller's buffer, so its text is good only as long as
    // that buffer.
    GreFieldInfo info = {};
    info.textBuffer = text;
    info.textSize = size;
    GreObjectBlock ob = {};
    ob.object = field;
    ob.pointer = &info;
    SendMessageA(engine, WM_GRE_FIELD_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    return info;
}

std::string FormulaText(HWND engine, uint32_t field) {
    // Zeroed, so a request that writes nothing yields an empty string.
    char text[1001] = {};
    FieldInfo(engine, field, text, sizeof text);
    return text;
}

}  // namespace dsntest

namespace dsntest {
namespace {

// The state of one AnswerDialogs run. The number of dialogs seen so far decides which answer comes
// next.
struct Answering {
    HHOOK hook = nullptr;
    std::vector<DialogAnswer> answers;
    std::vector<HWND> handled;
    std::vector<SeenDialog> seen;
};
// A hook procedure gets no argument of the caller's, so this pointer leads it to the current run;
// it is null between runs.
Answering* g_answering = nullptr;

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    Answering* a = g_answering;
    HWND dialog = reinterpret_cast<HWND>(wParam);
    // A dialog can be activated more than once, for instance after another window had the focus.
    // The handled list keeps it from using up a second answer.
    if (code == HCBT_ACTIVATE && a && std::find(a->handled.begin(), a->handled.end(), dialog) == a->handled.end()) {
        char name[32] = {};
        GetClassNameA(dialog, name, sizeof name);
        const bool isDialog = strcmp(name, "#32770") == 0 || strcmp(name, "QvCtrlBorDialog") == 0;
        // A window with Cancel alone is a progress window: pressing it would stop the work.
        if (isDialog && (GetDlgItem(dialog, IDOK) || GetDlgItem(dialog, IDYES) || GetDlgItem(dialog, IDRETRY))) {
            a->handled.push_back(dialog);
            SeenDialog seen;
            char text[600] = {};
            GetWindowTextA(dialog, text, sizeof text);
            seen.caption = text;
            // Keeps the caption from being taken for the text when the dialog has no control
            // 0xFFFF, the id of a message box's text.
            text[0] = 0;
            GetDlgItemTextA(dialog, 0xFFFF, text, sizeof text);
            seen.text = text;
            a->seen.push_back(seen);
            // With two answers given, the second dialog has n = 1 and takes answers[1]; a third
            // has n = 2 and is cancelled.
            const size_t n = a->seen.size() - 1;
            if (n < a->answers.size()) a->answers[n].step(dialog, a->answers[n].value);
            else Press(dialog, IDCANCEL);
        }
    }
    return CallNextHookEx(a ? a->hook : nullptr, code, wParam, lParam);
}

}  // namespace

std::vector<SeenDialog> AnswerDialogs(void (*action)(void*), void* context, std::vector<DialogAnswer> answers) {
    Answering a;
    a.answers = std::move(answers);
    g_answering = &a;
    // Installed after g_answering is set and removed before it is cleared, so the hook finds its
    // state throughout the action. It covers this thread alone: dialogs of other threads go
    // unanswered.
    a.hook = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
    action(context);
    UnhookWindowsHookEx(a.hook);
    g_answering = nullptr;
    return a.seen;
}

LRESULT SendAnswered(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::vector<DialogAnswer> answers,
                     std::vector<SeenDialog>* seen) {
    // The action is a plain function with one pointer, so this record carries the arguments in and
    // the result out.
    struct Call {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    } call = {window, message, wParam, lParam, 0};
    auto dialogs = AnswerDialogs(
        [](void* c) {
            auto* p = static_cast<Call*>(c);
            p->result = SendMessageA(p->window, p->message, p->wParam, p->lParam);
        },
        &call, std::move(answers));
    if (seen) *seen = dialogs;
    Pump();
    return call.result;
}

// Posted, not sent: the hook calls this while the dialog is still being activated, and the press
// has to wait for the dialog's own message loop.
void Press(HWND dialog, LPARAM button) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// `path` is the address of the characters, which must stay valid until the dialog comes up. The
// name is set at once and OK only posted, so the field is filled before the press is handled.
void ChooseFile(HWND dialog, LPARAM path) {
    // The file name field: a combo box in the dialog of today's look, an edit field in
    // the older one that dialogs with templates of their own get.
    for (int box : {0x47C, 0x480})
        if (GetDlgItem(dialog, box)) SetDlgItemTextA(dialog, box, reinterpret_cast<const char*>(path));
    Press(dialog, IDOK);
}

}  // namespace dsntest
