// A user of the report designer, played by the program itself: a thread of its own gives
// real mouse and key input (SendInput) to the frame that the program's main thread runs
// as it runs for a user, and waits for what each action brings, each wait bounded and
// named (demo_steps.h). It opens a CSV file from the File menu, adds a break group on the
// first input through Report > Break Groups, puts a total of the last number input into
// the group's footer with the Line and Field tools, previews the report and pictures the
// frame (design-own.png). It then leaves by the frame's close box and by Alt+F4: Cancel
// to the save question keeps the designer, Yes offers Save As in the CSV file's folder,
// Cancel there keeps the designer, and the report's name typed there saves it
// (design-own.hvl) and ends the frame. The saved report is opened again as scripts/design
// opens it (its path as given on a command line): the title names it with backslashes, it
// shows in the preview it was saved in, as it does when File > Open opens it, and its
// close box ends it without a question.
// Afterwards the saved report is read back in an engine window of its own: its break
// group and total are looked for and its run over the linked file is written as plain
// text (design-own.txt), whose totals scripts/demo checks against the file.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "csv_columns.h"
#include "demo_steps.h"
#include "greproto.h"
#include "plxdesign.h"
#include "window_capture.h"

namespace play {

constexpr const char* kCsvDialogTitle = "New Report from a CSV File";
constexpr UINT kRepaint = WM_APP + 0x51;  // to the frame: repaint everything now

// The Format Break Groups dialog's lists, add button and OK.
constexpr int kGroupInputs = 301, kGroupAdd = 302, kGroupList = 305;
// The file name box of the file dialogs: today's look, and the look of dialogs with a
// template of their own.
constexpr int kFileNameCombo = 0x47C, kFileNameEdit = 0x480;
constexpr int kCanvasId = 1003, kCaptionOffset = 4000;  // the canvas; a block's caption id past its block's
constexpr const char* kQuestionTitle = "Save Report File";  // the designer's save question

// The folder of a path, with backslashes.
inline std::string FolderOf(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A window's text; a message box's own text for a message box.
inline std::string TextOf(HWND window) {
    char text[600] = {};
    if (!GetDlgItemTextA(window, 0xFFFF, text, sizeof text)) GetWindowTextA(window, text, sizeof text);
    return text;
}

// ---- input as a user gives it

inline void SendOne(INPUT input) { SendInput(1, &input, sizeof input); }

inline void MoveTo(POINT screen) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendOne(input);
    Sleep(40);
}

inline void ClickScreen(POINT screen) {
    MoveTo(screen);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendOne(input);
    Sleep(30);
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendOne(input);
    Sleep(120);
}

inline void ClickIn(HWND window, POINT client) {
    ClientToScreen(window, &client);
    ClickScreen(client);
}

inline void KeyDown(WORD key, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendOne(input);
    Sleep(15);
}

inline void Key(WORD key, WORD modifier = 0) {
    if (modifier) KeyDown(modifier, true);
    KeyDown(key, true);
    KeyDown(key, false);
    if (modifier) KeyDown(modifier, false);
    Sleep(30);
}

inline void Type(const std::string& text) {
    for (char c : text) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = static_cast<unsigned char>(c);
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        SendOne(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendOne(input);
        Sleep(10);
    }
    Sleep(100);
}

// ---- bounded waits on the other thread's windows

inline BOOL CALLBACK ListWindow(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    char title[128] = {}, kind[64] = {};
    GetWindowTextA(window, title, sizeof title);
    GetClassNameA(window, kind, sizeof kind);
    RECT r;
    GetWindowRect(window, &r);
    std::printf("  shown: \"%s\" (%s) at %ld,%ld %ldx%ld\n", title, kind, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return TRUE;
}

template <typename Ready>
void WaitUntil(const char* what, Ready&& ready, DWORD milliseconds = 30000) {
    const DWORD start = GetTickCount();
    while (!ready()) {
        if (GetTickCount() - start > milliseconds) {
            // What stands on the screen, for the one who reads why the step stalled.
            EnumWindows(ListWindow, 0);
            std::fflush(stdout);
            demo::Stalled(std::string(what) + " did not come within " + std::to_string(milliseconds / 1000) + " s");
        }
        Sleep(40);
    }
}

struct FindTitled {
    const char* title;
    HWND found;
};

inline BOOL CALLBACK FindVisibleTitled(HWND window, LPARAM data) {
    auto* f = reinterpret_cast<FindTitled*>(data);
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    if (IsWindowVisible(window) && std::strncmp(text, f->title, std::strlen(f->title)) == 0) {
        f->found = window;
        return FALSE;
    }
    return TRUE;
}

// The shown top-level window whose title begins so.
inline HWND ShownWindow(const char* title) {
    FindTitled f = {title, nullptr};
    EnumWindows(FindVisibleTitled, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

inline HWND ShownPopupMenu() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

class Player {
public:
    Player(HWND frame, UINT menuBase, UINT csvItem, std::string csv, std::string folder)
        : frame_(frame), menuBase_(menuBase), csvItem_(csvItem), csv_(std::move(csv)), folder_(std::move(folder)) {}

    bool start() {
        std::string why;
        columns_ = csvcols::ReadColumns(csv_, csvcols::ListSeparator(), &why);
        for (const csvcols::Column& c : columns_)
            if (c.type == GRE_TYPE_NUMBER) total_ = "Sum(" + c.name + ")";
        if (columns_.empty() || total_.empty()) {
            std::printf("%s: no number column to total (%s)\n", csv_.c_str(), why.empty() ? "all text" : why.c_str());
            return false;
        }
        saved_ = folder_ + "\\design-own.hvl";
        DeleteFileA(saved_.c_str());
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        return thread_ != nullptr;
    }

    // The saved report as scripts/design gives it on the command line.
    std::string savedAsGiven() const {
        std::string given = saved_;
        for (char& c : given)
            if (c == '\\') c = '/';
        return given;
    }

    // The frame opened over the saved report: the user's second visit is played there.
    bool reopened(HWND frame) {
        if (thread_) WaitForSingleObject(thread_, 60000);
        if (!frame) {
            std::printf("the saved report %s did not open again\n", saved_.c_str());
            return false;
        }
        frame_ = frame;
        reopenThread_ = CreateThread(nullptr, 0, RunReopened, this, 0, nullptr);
        return reopenThread_ != nullptr;
    }

    // After the frame is gone: the saved report read back and run. The exit status.
    int finish() {
        demo::Step("the player's last steps", 60);
        if (thread_) WaitForSingleObject(thread_, 60000);
        if (reopenThread_) WaitForSingleObject(reopenThread_, 60000);
        demo::Step("the saved report read back and run over its file", 300);
        HWND engine = CreateWindowA("Velmora:Report:Engine", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (!engine || !SendMessageA(engine, WM_GRE_REPORT_LOAD, 0, reinterpret_cast<LPARAM>(saved_.c_str()))) {
            std::printf("the saved report %s did not open again\n", saved_.c_str());
            return 1;
        }
        auto object = [&](UINT message, uint32_t handle, void* out) {
            GreObjectBlock ob = {};
            ob.object = handle;
            ob.pointer = out;
            return SendMessageA(engine, message, 0, reinterpret_cast<LPARAM>(&ob)) != 0;
        };
        GreGroupInfo group = {};
        GreInputInfo input = {};
        const auto groupHandle = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_GROUP, 0, 1));
        const bool grouped = groupHandle && object(WM_GRE_GROUP_GET_INFO, groupHandle, &group) && group.breakInput &&
                             object(WM_GRE_INPUT_GET_INFO, group.breakInput, &input);
        std::string totalFound;
        GreBlockInfo footer = {};
        const auto footerHandle = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_BLOCK, 0, MAKELPARAM(1, GRE_SLOT_FOOTER)));
        if (footerHandle && object(WM_GRE_BLOCK_GET_INFO, footerHandle, &footer))
            for (uint32_t l = footer.firstLine; l && totalFound.empty();) {
                GreLineInfo line = {};
                if (!object(WM_GRE_LINE_GET_INFO, l, &line)) break;
                for (uint32_t f = line.firstField; f;) {
                    char text[256] = {};
                    GreFieldInfo field = {};
                    field.textBuffer = text;
                    field.textSize = sizeof text;
                    if (!object(WM_GRE_FIELD_GET_INFO, f, &field)) break;
                    if (lstrcmpiA(text, total_.c_str()) == 0) totalFound = text;
                    f = field.next;
                }
                l = line.next;
            }
        std::printf("the saved report opened again: break group on %s, total %s in its footer\n",
                    grouped ? input.name : "(none)", totalFound.empty() ? "(none)" : totalFound.c_str());
        GreOutputRequest request{};
        request.allPages = 1;
        request.format = GRE_OUTPUT_TEXT;
        const std::string text = folder_ + "\\design-own.txt";
        lstrcpynA(request.fileName, text.c_str(), sizeof request.fileName);
        // The run reads the report's linked file itself: no rows of the host's.
        const bool ran = SendMessageA(engine, WM_GRE_RUN_OPEN, 0, 0) &&
                         SendMessageA(engine, WM_GRE_SAVE_OUTPUT, 0, reinterpret_cast<LPARAM>(&request)) != 0;
        SendMessageA(engine, WM_GRE_RUN_CLOSE, 0, 0);
        std::printf("its run over %s: %s\n", csv_.c_str(), ran ? text.c_str() : "failed");
        DestroyWindow(engine);
        const bool rightGroup = grouped && lstrcmpiA(input.name, columns_[0].name.c_str()) == 0;
        for (const std::string& f : faults_) std::printf("the played user met: %s\n", f.c_str());
        return rightGroup && !totalFound.empty() && ran && pictured_ && faults_.empty() ? 0 : 1;
    }

private:
    static DWORD WINAPI Run(void* self) {
        static_cast<Player*>(self)->play();
        return 0;
    }
    static DWORD WINAPI RunReopened(void* self) {
        static_cast<Player*>(self)->playReopened();
        return 0;
    }

    HWND design() const { return GetDlgItem(frame_, 1); }

    bool previewing() const {
        uint32_t checked = 0;
        SendMessageA(design(), WM_DSN_QUERYCOMMAND, DSNCMD_PREVIEW, reinterpret_cast<LPARAM>(&checked));
        return checked != 0;
    }

    // A menu item chosen with the mouse: its menu opened on the bar, then the item.
    void choose(int menuIndex, UINT id, const char* name) {
        demo::Step(name);
        HMENU bar = GetMenu(frame_);
        HMENU popup = GetSubMenu(bar, menuIndex);
        int position = -1;
        for (int i = 0; i < GetMenuItemCount(popup); ++i)
            if (GetMenuItemID(popup, i) == id) position = i;
        if (position < 0) demo::Stalled("the menu has no such item");
        RECT r = {};
        GetMenuItemRect(frame_, bar, menuIndex, &r);
        ClickScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        WaitUntil("the menu", [] { return ShownPopupMenu() != nullptr; });
        WaitUntil("the menu item's place", [&] {
            return GetMenuItemRect(nullptr, popup, position, &r) && r.bottom > r.top;
        });
        ClickScreen({r.left + 12, (r.top + r.bottom) / 2});
        WaitUntil("the menu's closing", [] { return ShownPopupMenu() == nullptr; });
    }
    void command(int menuIndex, UINT command, const char* name) { choose(menuIndex, menuBase_ + command, name); }

    // A path typed into the file dialog's name box, then Enter (with the separators a
    // user types there).
    void answerFileDialog(HWND dialog, std::string path) {
        for (char& c : path)
            if (c == '/') c = '\\';
        HWND box = GetDlgItem(dialog, kFileNameCombo);
        if (!box) box = GetDlgItem(dialog, kFileNameEdit);
        RECT r;
        GetWindowRect(box, &r);
        ClickScreen({r.left + 12, (r.top + r.bottom) / 2});
        Key(VK_END);
        Key(VK_HOME, VK_SHIFT);
        Type(path);
        Key(VK_RETURN);
        WaitUntil("the file dialog's closing", [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    }

    uint32_t footerLines() const {
        HWND engine = reinterpret_cast<HWND>(SendMessageA(design(), WM_DSN_GETENGINE, 0, 0));
        GreBlockInfo info = {};
        GreObjectBlock ob = {};
        ob.object = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_BLOCK, 0, MAKELPARAM(1, GRE_SLOT_FOOTER)));
        ob.pointer = &info;
        if (!ob.object || !SendMessageA(engine, WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob))) return 0;
        return info.lineCount;
    }

    HWND footerWindow() const {
        return GetDlgItem(GetDlgItem(design(), kCanvasId), GRE_SLOT_FOOTER * GRE_GROUP_ROWS + 1);
    }

    void play() {
        demo::Step("the frame on the screen");
        WaitUntil("the frame", [&] { return IsWindowVisible(frame_) != FALSE; });

        choose(0, csvItem_, "File > New from CSV File...");
        demo::Step("the CSV file's path typed into the file dialog");
        HWND dialog = nullptr;
        WaitUntil("the file dialog", [&] { return (dialog = ShownWindow(kCsvDialogTitle)) != nullptr; });
        answerFileDialog(dialog, csv_);
        demo::Step("the new report over the file, previewed");
        WaitUntil("the preview", [&] { return previewing(); }, 60000);

        command(2, DSNCMD_CLOSEPREVIEW, "View > Design");
        WaitUntil("the design surface", [&] { return !previewing(); });

        command(5, DSNCMD_BREAKGROUPS, "Report > Break Groups...");
        demo::Step("the first input made a break group in Format Break Groups");
        WaitUntil("Format Break Groups", [&] { return (dialog = ShownWindow("Format Break Groups")) != nullptr; });
        HWND inputs = GetDlgItem(dialog, kGroupInputs);
        RECT item = {};
        SendMessageA(inputs, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        ClickIn(inputs, {item.left + 10, (item.top + item.bottom) / 2});
        RECT r;
        GetClientRect(GetDlgItem(dialog, kGroupAdd), &r);
        ClickIn(GetDlgItem(dialog, kGroupAdd), {r.right / 2, r.bottom / 2});
        WaitUntil("the group in the dialog's list", [&] { return SendMessageA(GetDlgItem(dialog, kGroupList), LB_GETCOUNT, 0, 0) == 1; });
        GetClientRect(GetDlgItem(dialog, IDOK), &r);
        ClickIn(GetDlgItem(dialog, IDOK), {r.right / 2, r.bottom / 2});
        WaitUntil("the dialog's closing", [&] { return !IsWindow(dialog); });
        WaitUntil("the group's footer on the design surface", [&] { return footerWindow() != nullptr; });

        if (footerLines() == 0) {
            // The Line tool on an empty block's caption gives the block its first line.
            command(3, DSNCMD_LINETOOL, "Insert > Line");
            demo::Step("a line put into the group's footer through its caption");
            HWND caption = GetDlgItem(GetDlgItem(design(), kCanvasId), kCaptionOffset + GRE_SLOT_FOOTER * GRE_GROUP_ROWS + 1);
            GetClientRect(caption, &r);
            ClickIn(caption, {100, r.bottom / 2});
            WaitUntil("the footer's line", [&] { return footerLines() > 0; });
        }
        command(3, DSNCMD_FIELDTOOL, "Insert > Field");
        demo::Step("the total typed into a new field of the group's footer, under the last column");
        HWND detail = GetDlgItem(GetDlgItem(design(), kCanvasId), GRE_SLOT_DETAIL * GRE_GROUP_ROWS + GRE_GROUP_DETAIL);
        int column = 40;
        for (HWND item = GetWindow(detail, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
            GetWindowRect(item, &r);
            POINT left = {r.left, r.top};
            ScreenToClient(detail, &left);
            column = std::max<int>(column, left.x);
        }
        WaitUntil("the footer's room for its line", [&] {
            RECT room;
            return GetClientRect(footerWindow(), &room) && room.bottom > 6;
        });
        ClickIn(footerWindow(), {column + 6, 5});
        HWND editor = nullptr;
        WaitUntil("the field's editor", [&] {
            return (editor = reinterpret_cast<HWND>(SendMessageA(design(), WM_DSN_GETEDITOR, 0, 0))) != nullptr;
        });
        Type(total_);
        Key(VK_RETURN);
        WaitUntil("the editor's end", [&] { return SendMessageA(design(), WM_DSN_GETEDITOR, 0, 0) == 0; });

        command(2, DSNCMD_PREVIEW, "View > Preview");
        WaitUntil("the preview", [&] { return previewing(); }, 60000);
        demo::Step("the preview pictured");
        Sleep(300);
        SendMessageA(frame_, kRepaint, 0, 0);
        Sleep(300);
        pictured_ = CaptureWindow(frame_, folder_ + "\\design-own.png");
        std::printf("the designer over %s, grouped and totalled, previewed: %s\n", csv_.c_str(),
                    pictured_ ? (folder_ + "\\design-own.png").c_str() : "not captured");

        // The user leaves the changed report, which has no file yet, by the frame's
        // close box and by Alt+F4: Cancel keeps the designer, Yes offers Save As (beside
        // the CSV file), Cancel there keeps it too, and a name typed there saves and ends.
        closeBox("the close box, the report changed and without a file");
        press(question("Save current changes: "), IDCANCEL, "Cancel to the question");
        stays("Cancel to the question");

        demo::Step("Alt+F4");
        WaitUntil("the frame active for the keys", [&] { return GetForegroundWindow() == frame_; });
        Key(VK_F4, VK_MENU);
        press(question("Save current changes: "), IDYES, "Yes to the question");
        dialog = fileDialog("the Save As dialog that Yes offers");
        expectFolder(dialog, FolderOf(csv_), "Save As of a report made from a CSV file");
        press(dialog, IDCANCEL, "Cancel in Save As");
        stays("Cancel in Save As");

        closeBox("the close box again");
        press(question("Save current changes: "), IDYES, "Yes to the question");
        dialog = fileDialog("the Save As dialog that Yes offers");
        demo::Step("the report's path typed into the Save As dialog");
        answerFileDialog(dialog, saved_);
        WaitUntil("the saved report", [&] { return GetFileAttributesA(saved_.c_str()) != INVALID_FILE_ATTRIBUTES; });
        std::printf("saved on closing: %s\n", saved_.c_str());
        WaitUntil("the frame's closing once saved", [&] { return !IsWindow(frame_); });
    }

    // The saved report opened as scripts/design opens it: named in the title as the
    // system writes paths, in the preview it was saved in, and closed by its close box
    // without a question, as nothing changed.
    void playReopened() {
        demo::Step("the saved report opened again from the command line");
        WaitUntil("the frame", [&] { return IsWindowVisible(frame_) != FALSE; });
        char title[600] = {};
        GetWindowTextA(frame_, title, sizeof title);
        std::string expected = "Velmora Report Designer - " + saved_;
        for (char& c : expected)
            if (c == '/') c = '\\';
        if (lstrcmpiA(title, expected.c_str()) != 0) fault("the title reads \"" + std::string(title) + "\"");
        WaitUntil("the report in the preview it was saved in", [&] { return previewing(); });
        std::printf("opened again: \"%s\", in its preview\n", title);

        // File > Open of a copy of it: the designer opens a report in design, and the
        // program brings it to the preview it was saved in.
        const std::string copy = folder_ + "\\design-own-copy.hvl";
        CopyFileA(saved_.c_str(), copy.c_str(), FALSE);
        command(0, DSNCMD_OPEN, "File > Open...");
        HWND dialog = fileDialog("the Open dialog");
        demo::Step("the copy's path typed into the Open dialog");
        answerFileDialog(dialog, copy);
        WaitUntil("the copy opened from the File menu, in its preview", [&] {
            char shown[600] = {};
            GetWindowTextA(frame_, shown, sizeof shown);
            return std::strstr(shown, "design-own-copy.hvl") && previewing();
        });
        std::printf("opened from the File menu: the copy, in its preview\n");
        closeBox("the close box, nothing changed");
        HWND asked = nullptr;
        WaitUntil("the frame's closing", [&] {
            return !IsWindow(frame_) || (asked = ShownWindow(kQuestionTitle)) != nullptr;
        });
        if (asked) {
            fault("an unchanged report was offered for saving: \"" + TextOf(asked) + "\"");
            press(asked, IDNO, "No to the question");
            WaitUntil("the frame's closing", [&] { return !IsWindow(frame_); });
        }
        DeleteFileA(copy.c_str());
    }

    // ---- the frame's close and its questions

    void fault(const std::string& what) {
        std::printf("wrong: %s\n", what.c_str());
        faults_.push_back(what);
    }

    // A button of a dialog or message box clicked.
    void press(HWND window, int id, const char* name) {
        demo::Step(name);
        HWND button = GetDlgItem(window, id);
        if (!button) demo::Stalled(std::string(name) + ": the window has no such button");
        RECT r;
        GetWindowRect(button, &r);
        ClickScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        WaitUntil("the window's closing", [&] { return !IsWindow(window) || !IsWindowVisible(window); });
    }

    // The frame's close box clicked where the frame shows it.
    void closeBox(const char* name) {
        demo::Step(name);
        RECT r;
        GetWindowRect(frame_, &r);
        const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
        for (int x = r.right - 2; x > (r.left + r.right) / 2; --x)
            if (SendMessageA(frame_, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                ClickScreen({x - 4, y});
                return;
            }
        demo::Stalled("the frame shows no close box");
    }

    // The designer's save question, its text beginning so.
    HWND question(const char* begins) {
        HWND box = nullptr;
        WaitUntil("the question \"Save Report File\"", [&] { return (box = ShownWindow(kQuestionTitle)) != nullptr; });
        const std::string text = TextOf(box);
        std::printf("asked: \"%s\"\n", text.c_str());
        if (text.rfind(begins, 0) != 0) fault("the question reads \"" + text + "\"");
        return box;
    }

    // The frame is there still once what the step answered is handled.
    void stays(const char* after) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(frame_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
        if (!IsWindow(frame_)) demo::Stalled(std::string("the designer ended after ") + after);
        std::printf("%s: the designer stays\n", after);
    }

    HWND fileDialog(const char* name) {
        demo::Step(name);
        HWND dialog = nullptr;
        WaitUntil(name, [&] {
            HWND shown = GetForegroundWindow();
            if (shown == frame_ || !shown || !IsWindowVisible(shown)) return false;
            dialog = shown;
            return GetDlgItem(dialog, kFileNameCombo) || GetDlgItem(dialog, kFileNameEdit);
        });
        return dialog;
    }

    // The folder a file dialog shows, once it has browsed there.
    void expectFolder(HWND dialog, const std::string& folder, const char* what) {
        std::string shown;
        WaitUntil("the file dialog's folder", [&] {
            char path[MAX_PATH] = {};
            SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof path, reinterpret_cast<LPARAM>(path));
            shown = path;
            return !shown.empty();
        });
        std::printf("%s starts in %s\n", what, shown.c_str());
        if (lstrcmpiA(FolderOf(shown + "\\x").c_str(), folder.c_str()) != 0)
            fault(std::string(what) + " starts in " + shown + ", not in " + folder);
    }

    HWND frame_;
    UINT menuBase_, csvItem_;
    std::string csv_, folder_, saved_, total_;
    std::vector<csvcols::Column> columns_;
    HANDLE thread_ = nullptr, reopenThread_ = nullptr;
    bool pictured_ = false;
    std::vector<std::string> faults_;
};

}  // namespace play
