// The in-place design frame over a report control on a host form: Layout opens one
// frame over a copy of the control's report, the host waits meanwhile, Update and the
// close question write the copy back (or not), failures keep the changes, and the frame
// never outlives its control. The frame's keyboard hook and the label form that Update
// records.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <map>
#include <string>
#include <vector>

#include "cgregroup.h"
#include "control_host.h"
#include "design_app.h"
#include "designframe.h"
#include "dialog_fixture.h"
#include "api_fixture.h"
#include "key_input.h"
#include "plxdesign.h"
#include "sheet_fixture.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;
constexpr UINT ID_FILE_CLOSE = 0xE102, ID_FILE_SAVE_AS = 0xE104, ID_FILE_PRINT_PREVIEW = 0xE109;

bool buttonEnabled(CReportCtl& control, UINT id) {
    const int index = control.m_toolBar.CommandToIndex(id);
    return index >= 0 && !(control.m_toolBar.GetButtonStyle(index) & TBBS_DISABLED);
}

std::vector<bool> sheetButtons(CReportCtl& control) {
    std::vector<bool> states;
    for (UINT id = HVID_DATASOURCE; id <= HVID_GENERAL; ++id) states.push_back(buttonEnabled(control, id));
    return states;
}

const std::vector<bool> kAllOn(5, true), kAllOff(5, false);

struct Designing : ControlHost {
    Designing(bool runMode, const std::vector<uint8_t>& record, const std::vector<uint8_t>& design)
        : ControlHost(runMode, record, design) {
        DesignTestApp();
        rows = HostRowsOf(12);
        // The tool bar's buttons are laid out when the control is first painted.
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    CReportCtl& c() { return *control(); }
    CReportFrame* frame() { return dynamic_cast<CReportFrame*>(c().m_designFrame); }
    CReportDoc* doc() { return frame() ? dynamic_cast<CReportDoc*>(frame()->GetActiveDocument()) : nullptr; }
    // A change that the preview shows: the page's left margin.
    void changeMargin(int32_t left) {
        GreMargins m{};
        doc()->m_report.GetPageMargins(&m);
        m.left = left;
        doc()->m_report.SetPageMargins(&m);
    }
    int32_t controlMargin() {
        GreMargins m{};
        c().m_report.GetPageMargins(&m);
        return m.left;
    }
    // The left margin of the design the control keeps.
    int32_t storedMargin() {
        CGREReport report;
        if (!c().m_properties->LoadReportDesign(&report)) return -1;
        GreMargins m{};
        report.GetPageMargins(&m);
        return m.left;
    }
    // Closes the frame with WM_CLOSE, answering the question boxes with the buttons;
    // the number of boxes that came.
    int closeAnswering(std::vector<int> answers) {
        std::vector<DialogStep> steps;
        for (int answer : answers) steps.push_back([answer](HWND box) { Press(box, answer); });
        return RunDialogs([&] { frame()->SendMessage(WM_CLOSE); }, steps);
    }
};

}  // namespace

TEST(InPlaceDesign, LayoutOpensOneFrameAndTheHostWaitsUntilItCloses) {
    Designing d(true, PropRecord101(kShowAll), HostReportDesign());
    ASSERT_EQ(HV_PreviewReport(d.window, 1), 1);
    EXPECT_EQ(sheetButtons(d.c()), kAllOn);
    // The user presses Layout on the control's tool bar.
    CToolBar& bar = d.c().m_toolBar;
    const int layout = bar.CommandToIndex(HVID_LAYOUT);
    ASSERT_GE(layout, 0);
    RECT button;
    bar.GetItemRect(layout, &button);
    const LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar.SendMessage(WM_LBUTTONUP, 0, at);
    ASSERT_NE(d.frame(), nullptr);
    const HWND frame = d.frame()->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(frame));
    char title[64] = {};
    GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ(title, "Halvern Layout - report1") << "the caption names the control's item";
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 7);
    EXPECT_EQ(CopyAcceleratorTableA(d.frame()->m_hAccelTable, nullptr, 0), 20);
    EXPECT_EQ(DesignWindowCount(), 1);
    EXPECT_NE(&d.doc()->m_report, &d.c().m_report) << "the designer works on a copy";
    EXPECT_NE(d.doc()->m_report.GetEngineWindow(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(d.form)) << "the host's top window waits";
    EXPECT_EQ(sheetButtons(d.c()), kAllOff);
    EXPECT_NE(DesignKeyboardHook(&d.c()), nullptr);

    // A second Layout, by command or by the export, brings the same frame up.
    SendMessageA(d.window, WM_COMMAND, HVID_LAYOUT, 0);
    EXPECT_EQ(HV_DesignReport(d.window), 1);
    EXPECT_EQ(d.frame()->m_hWnd, frame);
    EXPECT_EQ(DesignWindowCount(), 1);
    // The sheet commands only bring the frame up while it is open.
    EXPECT_EQ(RunDialogs([&] { SendMessageA(d.window, WM_COMMAND, HVID_PAGESETUP, 0); }, {}), 0);

    // Closing an unchanged design asks nothing and gives the host back.
    const HWND engine = d.doc()->m_report.GetEngineWindow();
    EXPECT_EQ(d.closeAnswering({}), 0);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(engine)) << "the copy's engine window went with the document";
    EXPECT_EQ(d.c().m_designFrame, nullptr);
    EXPECT_TRUE(IsWindowEnabled(d.form));
    EXPECT_EQ(sheetButtons(d.c()), kAllOn);
    EXPECT_EQ(DesignKeyboardHook(&d.c()), nullptr);
    EXPECT_EQ(DesignWindowCount(), 0);
}

TEST(InPlaceDesign, TheCloseQuestionUpdatesForgetsOrStays) {
    struct Case {
        bool runMode;
        int answer;
        bool closed, stored;
    } const cases[] = {
        {true, IDYES, true, true},   {false, IDYES, true, true}, {true, IDNO, true, false},
        {true, IDCANCEL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SCOPED_TRACE(c.runMode ? "run mode" : "design time");
        Designing d(c.runMode, PropRecord101(kShowAll), HostReportDesign());
        if (c.runMode) {
            ASSERT_EQ(HV_PreviewReport(d.window, 1), 1);
        }
        const int32_t before = d.storedMargin();
        ASSERT_EQ(d.c().BeginDesignInPlace(), 1);
        d.changeMargin(before + 500);
        ASSERT_TRUE(d.doc()->m_report.IsModified());
        EXPECT_EQ(d.closeAnswering({c.answer}), 1);
        EXPECT_EQ(d.c().m_designFrame == nullptr, c.closed);
        EXPECT_EQ(d.storedMargin(), c.stored ? before + 500 : before);
        // In run mode the preview runs again over what was stored.
        if (c.runMode && c.stored) {
            EXPECT_TRUE(d.c().m_report.IsRunOpen());
            EXPECT_EQ(d.controlMargin(), before + 500);
        }
        if (!c.closed) {
            EXPECT_TRUE(d.doc()->m_report.IsModified());
            EXPECT_EQ(d.closeAnswering({IDNO}), 1);
        }
    }
}

TEST(InPlaceDesign, UpdateWritesBackAndAFailedStoreKeepsTheChanges) {
    ScratchFile file("inplace");
    const std::string path = file.path();
    file.write(HostReportDesign());
    Designing d(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", path.c_str()), {});
    ASSERT_EQ(HV_PreviewReport(d.window, 1), 1);
    const int32_t before = d.storedMargin();
    ASSERT_EQ(d.c().BeginDesignInPlace(), 1);

    // Update through the menu: stored, the preview follows, nothing left to ask.
    d.changeMargin(before + 250);
    d.frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_FALSE(d.doc()->m_report.IsModified());
    EXPECT_EQ(d.storedMargin(), before + 250);
    EXPECT_EQ(d.controlMargin(), before + 250);

    // A report file that cannot be written (its folder went): Yes keeps the frame and the
    // changes, and closing asks again.
    const CString kept = d.c().m_properties->m_file;
    d.c().m_properties->m_file = (path + ".gone\\report.hvl").c_str();
    d.changeMargin(before + 750);
    const int boxes = d.closeAnswering({IDYES, IDOK, IDOK});
    EXPECT_GE(boxes, 1);

    ASSERT_NE(d.frame(), nullptr) << "the changes were not stored: the frame stays";
    EXPECT_TRUE(d.doc()->m_report.IsModified());
    d.c().m_properties->m_file = kept;
    EXPECT_EQ(d.storedMargin(), before + 250);

    // Save Copy As (the file chosen in its dialog) writes the copy and leaves the
    // question for the close.
    ScratchFile copy("copy");
    DeleteFileA(copy.path());
    std::string title;
    EXPECT_EQ(RunDialogs([&] { d.frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS); },
                         {[&](HWND files) {
                             char text[64] = {};
                             GetWindowTextA(files, text, sizeof text);
                             title = text;
                             for (int id : {1152, 1148})
                                 if (HWND edit = GetDlgItem(files, id)) {
                                     SetWindowTextA(edit, copy.path());
                                     break;
                                 }
                             Press(files, IDOK);
                         }}),
              1);
    EXPECT_EQ(title, "Save Copy As");
    EXPECT_NE(GetFileAttributesA(copy.path()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(d.doc()->m_report.IsModified());
    // Close and Return asks the same question.
    EXPECT_EQ(RunDialogs([&] { d.frame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE); }, {[](HWND box) {
                             Press(box, IDYES);
                         }}),
              1);
    EXPECT_EQ(d.c().m_designFrame, nullptr);
    EXPECT_EQ(d.storedMargin(), before + 750);
}

// The control's report file cannot be written, and the user updates with the keys:
// File > Update (Alt+F, U), or Alt+F4 and Yes to the close question. The box names the
// file and why; the frame stays open with its changes; once the file can be written an
// Update stores them.
TEST(InPlaceDesign, AnUpdateThatCannotWriteItsFileSaysWhyAndKeepsTheFrameAndItsChanges) {
    enum class Fault { ReadOnly, Folder, HeldOpen };
    enum class Road { MenuUpdate, CloseYes };
    const struct {
        const char* what;
        Fault fault;
        const char* reason;
    } faults[] = {
        {"read-only", Fault::ReadOnly, "the file is read-only"},
        {"a folder", Fault::Folder, "it is a folder"},
        {"held open", Fault::HeldOpen, "another program holds it open"},
    };
    const auto keys = [](std::initializer_list<std::pair<WORD, bool>> strokes) {
        std::vector<INPUT> inputs;
        for (const auto& [key, up] : strokes) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        }
        // All at once: the menu's own loop takes the letter that follows the menu's key.
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        HandleWaitingMessages();
    };
    const auto menuUpdate = [&] { keys({{VK_MENU, false}, {'F', false}, {'F', true}, {VK_MENU, true}, {'U', false}, {'U', true}}); };
    for (const auto& f : faults) {
        for (Road road : {Road::MenuUpdate, Road::CloseYes}) {
            SCOPED_TRACE(f.what);
            SCOPED_TRACE(road == Road::MenuUpdate ? "File > Update" : "Alt+F4, Yes");
            ScratchFile file("inplacefail");
            const std::string good = file.path();
            file.write(HostReportDesign());
            Designing d(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", good.c_str()), {});
            ASSERT_EQ(HV_PreviewReport(d.window, 1), 1);
            const int32_t before = d.storedMargin();
            ASSERT_EQ(d.c().BeginDesignInPlace(), 1);
            d.changeMargin(before + 375);

            // The file as it cannot be written.
            std::string target = good;
            HANDLE held = INVALID_HANDLE_VALUE;
            const std::string folder = good + ".dir";
            switch (f.fault) {
            case Fault::ReadOnly: SetFileAttributesA(good.c_str(), FILE_ATTRIBUTE_READONLY); break;
            case Fault::Folder:
                CreateDirectoryA(folder.c_str(), nullptr);
                target = folder;
                break;
            case Fault::HeldOpen:
                held = CreateFileA(good.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                ASSERT_NE(held, INVALID_HANDLE_VALUE);
                break;
            }
            d.c().m_properties->m_file = target.c_str();
            HWND frame = d.frame()->m_hWnd;
            FocusOn(frame);
            std::vector<std::string> texts;
            const auto tell = [&](HWND box) {
                texts.push_back(BoxText(box));
                PressKeyIn(box, {}, VK_RETURN);
            };
            std::vector<DialogStep> steps;
            if (road == Road::CloseYes) steps.push_back([](HWND box) { PressKeyIn(box, {}, 'Y'); });
            steps.push_back(tell);
            steps.push_back(tell);
            RunDialogs([&] {
                if (road == Road::MenuUpdate)
                    menuUpdate();
                else
                    keys({{VK_MENU, false}, {VK_F4, false}, {VK_F4, true}, {VK_MENU, true}});
            }, steps);

            std::string told;
            for (const std::string& t : texts) told += t + "\n";
            EXPECT_NE(told.find(target), std::string::npos) << told;
            EXPECT_NE(told.find(f.reason), std::string::npos) << told;
            ASSERT_NE(d.frame(), nullptr) << "the frame stays";
            EXPECT_TRUE(d.doc()->m_report.IsModified());

            // The file can be written again: Update stores the changes.
            if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
            SetFileAttributesA(good.c_str(), FILE_ATTRIBUTE_NORMAL);
            RemoveDirectoryA(folder.c_str());
            d.c().m_properties->m_file = good.c_str();
            EXPECT_EQ(d.storedMargin(), before) << "nothing was written";
            FocusOn(frame);
            EXPECT_EQ(RunDialogs(menuUpdate, {}), 0) << "nothing to tell";
            EXPECT_FALSE(d.doc()->m_report.IsModified());
            EXPECT_EQ(d.storedMargin(), before + 375);
            EXPECT_EQ(d.closeAnswering({}), 0);
            EXPECT_EQ(d.c().m_designFrame, nullptr);
        }
    }
}

TEST(InPlaceDesign, ADesignThatCannotLoadLeavesNoFrame) {
    Designing d(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", "c:\\no\\such\\report.hvl"), {});
    int answer = -1;
    const int boxes = RunDialogs([&] { answer = d.c().BeginDesignInPlace(); }, {[](HWND box) { Press(box, IDOK); }});
    EXPECT_EQ(boxes, 1) << "the loader's message";
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(d.c().m_designFrame, nullptr);
    EXPECT_EQ(DesignWindowCount(), 0);
    EXPECT_TRUE(IsWindowEnabled(d.form));
    EXPECT_EQ(sheetButtons(d.c()), kAllOn);
    EXPECT_EQ(DesignKeyboardHook(&d.c()), nullptr);
}

TEST(InPlaceDesign, TheControlGoingTakesTheFrameAlongWithoutACancel) {
    for (bool changed : {false, true}) {
        Designing d(true, PropRecord101(kShowAll), HostReportDesign());
        ASSERT_EQ(d.c().BeginDesignInPlace(), 1);
        const HWND frame = d.frame()->m_hWnd;
        const HWND engine = d.doc()->m_report.GetEngineWindow();
        const CReportCtl* control = &d.c();
        if (changed) d.changeMargin(900);
        bool hadCancel = true;
        const int boxes = RunDialogs([&] { DestroyWindow(d.window); }, {[&](HWND box) {
                                         hadCancel = GetDlgItem(box, IDCANCEL) != nullptr;
                                         Press(box, IDNO);
                                     }});
        EXPECT_EQ(boxes, changed ? 1 : 0);
        if (changed) {
            EXPECT_FALSE(hadCancel) << "Yes or No only";
        }
        EXPECT_FALSE(IsWindow(frame));
        EXPECT_FALSE(IsWindow(engine));
        EXPECT_EQ(DesignWindowCount(), 0);
        EXPECT_EQ(DesignKeyboardHook(control), nullptr);
        EXPECT_TRUE(IsWindowEnabled(d.form));
    }
}

TEST(InPlaceDesign, InputsAndVariablesAreDisabledInRunMode) {
    for (bool runMode : {true, false}) {
        Designing d(runMode, PropRecord101(kShowAll), HostReportDesign());
        ASSERT_EQ(d.c().BeginDesignInPlace(), 1);
        HMENU format = GetSubMenu(GetMenu(d.frame()->m_hWnd), 5);
        HMENU input = GetSubMenu(format, 1);
        ASSERT_NE(input, nullptr);
        d.frame()->UpdateMenuItems(input);
        for (UINT id : {DSNCMD_INPUTS, DSNCMD_VARIABLES}) {
            const UINT state = GetMenuState(input, id, MF_BYCOMMAND);
            EXPECT_EQ((state & MF_GRAYED) != 0, runMode) << id;
            EXPECT_EQ(state & MF_CHECKED, 0u);
        }
        EXPECT_EQ(d.closeAnswering({}), 0);
    }
}

TEST(InPlaceDesign, TemplateOptionsEditTheCopysDescription) {
    // The page's controls: the description and the Tabular kind.
    constexpr int kText = 2119, kTabular = 2124;
    const struct {
        int button;
        const char* description;
    } cases[] = {{IDOK, "TABULAR:Orders by city"}, {IDCANCEL, ""}};
    for (const auto& c : cases) {
        Designing d(true, PropRecord101(kShowAll), HostReportDesign());
        ASSERT_EQ(d.c().BeginDesignInPlace(), 1);
        std::string caption;
        bool kindShown = true;
        EXPECT_EQ(RunDialogs([&] { d.frame()->SendMessage(WM_COMMAND, ID_TEMPLATE_OPTIONS); },
                             {[&](HWND sheet) {
                                 char text[64] = {};
                                 GetWindowTextA(sheet, text, sizeof text);
                                 caption = text;
                                 HWND page = pageOf(sheet);
                                 kindShown = Checked(page, 2123);
                                 Press(page, kTabular);
                                 Type(page, kText, "Orders by city");
                                 Press(sheet, c.button);
                             }}),
                  1);
        EXPECT_EQ(caption, "Template Options");
        EXPECT_TRUE(kindShown) << "an undescribed report is auto-linked";
        CString description;
        d.doc()->m_report.GetDescription(description, 254);
        EXPECT_STREQ(description, c.description) << c.button;
        EXPECT_EQ(d.closeAnswering({IDNO}), c.button == IDOK ? 1 : 0);
    }
}

TEST(InPlaceDesign, TheHookKeepsOnlyKeysThatTheFramesTableTranslated) {
    Designing d(true, PropRecord101(kShowAll), HostReportDesign());
    ASSERT_EQ(d.c().BeginDesignInPlace(), 1);
    FocusOn(d.frame()->m_hWnd);
    struct Case {
        WPARAM key;
        bool control, shift, extended, up, consumed;
    } const cases[] = {
        {'A', true, false, false, false, true},        // Select All
        {VK_DELETE, false, false, false, false, true},  // Clear
        {VK_INSERT, false, false, false, false, true},  // Insert Line
        {'X', true, true, false, false, true},         // Field tool
        {'Q', false, false, false, false, false},      // a plain letter reaches the host
        {'A', true, false, false, true, false},        // key up
        {VK_DELETE, true, false, false, false, false},  // not in the table: an editor keeps it
        {'B', true, false, false, false, false},       // Ctrl+B: not in the table
    };
    BYTE saved[256];
    GetKeyboardState(saved);
    for (const Case& c : cases) {
        BYTE keys[256];
        std::copy(std::begin(saved), std::end(saved), keys);
        keys[VK_CONTROL] = c.control ? 0x80 : 0;
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        SetKeyboardState(keys);
        LPARAM data = 1;
        if (c.extended) data |= 0x01000000;
        if (c.up) data |= static_cast<LPARAM>(0xC0000000u);
        EXPECT_EQ(AccelKeyHookProc(HC_ACTION, c.key, data) != 0, c.consumed)
            << c.key << (c.control ? " ctrl" : "") << (c.shift ? " shift" : "") << (c.up ? " up" : "");
    }
    SetKeyboardState(saved);
    EXPECT_EQ(d.closeAnswering({IDNO}) <= 1, true);
    EXPECT_EQ(DesignKeyboardHook(&d.c()), nullptr);
}

namespace {

// The frame's commands that came from an accelerator table, logged by a subclass.
struct AcceleratorLog {
    explicit AcceleratorLog(HWND frame) : frame(frame) {
        logs()[frame] = this;
        old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AcceleratorLog::proc)));
    }
    ~AcceleratorLog() {
        if (IsWindow(frame)) SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        logs().erase(frame);
    }
    static std::map<HWND, AcceleratorLog*>& logs() {
        static std::map<HWND, AcceleratorLog*> all;
        return all;
    }
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        AcceleratorLog* log = logs().at(window);
        if (message == WM_COMMAND && HIWORD(wParam) == 1) log->commands.push_back(LOWORD(wParam));
        const WNDPROC old = log->old;
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            log->frame = nullptr;
            logs().erase(window);
        }
        return CallWindowProcA(old, window, message, wParam, lParam);
    }
    HWND frame;
    WNDPROC old = nullptr;
    std::vector<UINT> commands;
};

// A window of the host's with an edit box, top-level or owned by the window given.
struct EditWindow {
    explicit EditWindow(HWND owner) {
        top = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 40, 40, 240, 120, owner,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
        edit = CreateWindowExA(0, "EDIT", "abc", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    ~EditWindow() { DestroyWindow(top); }
    std::string text() const {
        char buffer[64] = {};
        GetWindowTextA(edit, buffer, sizeof buffer);
        return buffer;
    }
    HWND top = nullptr, edit = nullptr;
};

std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT))
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}

constexpr UINT kClear = 0xE120, kSelectAll = 33;

}  // namespace

// With the design frame open, the frame's keys are its own only while the focus is in
// the frame and the frame takes input: an edit box of another host window, or of a
// dialog over the frame, gets its Delete and Ctrl+C, X and V.
TEST(InPlaceDesign, KeysTypedElsewhereReachTheirWindowAndNotTheFrame) {
    Designing d(true, PropRecord101(kShowAll), HostReportDesign());
    ASSERT_EQ(d.c().BeginDesignInPlace(), 1);
    const HWND frame = d.frame()->m_hWnd;
    AcceleratorLog log(frame);
    for (bool overFrame : {false, true}) {
        SCOPED_TRACE(overFrame ? "a dialog over the frame" : "another host window");
        EditWindow other(overFrame ? frame : nullptr);
        // A modal dialog over the frame leaves the frame disabled.
        if (overFrame) EnableWindow(frame, FALSE);
        FocusOn(other.top, other.edit);
        ASSERT_EQ(GetFocus(), other.edit);
        SendMessageA(other.edit, EM_SETSEL, 0, 0);
        PressKey({}, VK_DELETE);
        EXPECT_EQ(other.text(), "bc");
        SendMessageA(other.edit, EM_SETSEL, 0, -1);
        PressKey({VK_CONTROL}, 'C');
        EXPECT_EQ(clipboardText(), "bc");
        PressKey({VK_CONTROL}, 'X');
        EXPECT_EQ(other.text(), "");
        PressKey({VK_CONTROL}, 'V');
        PressKey({VK_CONTROL}, 'V');
        EXPECT_EQ(other.text(), "bcbc");
        EXPECT_EQ(log.commands, std::vector<UINT>{});
        EnableWindow(frame, TRUE);
    }
    // In the frame the same keys are the frame's commands.
    FocusOn(frame);
    PressKey({VK_CONTROL}, 'A');
    PressKey({}, VK_DELETE);
    EXPECT_EQ(log.commands, (std::vector<UINT>{kSelectAll, kClear}));
    d.closeAnswering({IDNO});
    EXPECT_EQ(DesignKeyboardHook(&d.c()), nullptr);
}

// Two controls' designers open at once: each has its hook, and closing one leaves the
// other's hook serving its frame.
TEST(InPlaceDesign, EachDesignerKeepsItsOwnHookUntilItsFrameCloses) {
    Designing first(true, PropRecord101(kShowAll), HostReportDesign());
    Designing second(true, PropRecord101(kShowAll), HostReportDesign());
    ASSERT_EQ(first.c().BeginDesignInPlace(), 1);
    ASSERT_EQ(second.c().BeginDesignInPlace(), 1);
    const HHOOK firstHook = DesignKeyboardHook(&first.c());
    EXPECT_NE(firstHook, nullptr);
    EXPECT_NE(DesignKeyboardHook(&second.c()), nullptr);
    EXPECT_NE(DesignKeyboardHook(&second.c()), firstHook);

    EXPECT_EQ(first.closeAnswering({}), 0);
    EXPECT_EQ(DesignKeyboardHook(&first.c()), nullptr);
    EXPECT_NE(DesignKeyboardHook(&second.c()), nullptr);
    EXPECT_FALSE(UnhookWindowsHookEx(firstHook)) << "the first frame's hook went with it";
    const HWND frame = second.frame()->m_hWnd;
    AcceleratorLog log(frame);
    FocusOn(frame);
    PressKey({VK_CONTROL}, 'A');
    EXPECT_EQ(log.commands, std::vector<UINT>{kSelectAll});
    second.closeAnswering({IDNO});
    EXPECT_EQ(DesignKeyboardHook(&second.c()), nullptr);
}

// Two controls of one form in design at once: the form waits until the last of their
// designers closes, whichever closes first, and each designer's caption names its
// control.
TEST(InPlaceDesign, TwoDesignersOverOneFormHoldItUntilTheLastClosesAndNameTheirControls) {
    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "the first closes first" : "the second closes first");
        Designing d(true, PropRecord101(kShowAll), HostReportDesign());
        const HWND second = d.AddControl("rptLabels: the labels", 301, true, PropRecord101(kShowAll),
                                         HostReportDesign(), {10, 300, 670, 490});
        CReportCtl* other = CReportCtl::FromWindow(second);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(d.c().BeginDesignInPlace(), 1);
        ASSERT_EQ(other->BeginDesignInPlace(), 1);
        std::vector<std::string> captions;
        for (CWnd* frame : {d.c().m_designFrame, other->m_designFrame}) {
            char caption[96] = {};
            GetWindowTextA(frame->m_hWnd, caption, sizeof caption);
            captions.push_back(caption);
        }
        EXPECT_EQ(captions, (std::vector<std::string>{"Halvern Layout - report1", "Halvern Layout - rptLabels"}));
        EXPECT_FALSE(IsWindowEnabled(d.form));

        CReportCtl* order[2] = {&d.c(), other};
        if (!firstClosesFirst) std::swap(order[0], order[1]);
        EXPECT_EQ(RunDialogs([&] { order[0]->m_designFrame->SendMessage(WM_CLOSE); }, {}), 0);
        EXPECT_EQ(order[0]->m_designFrame, nullptr);
        ASSERT_NE(order[1]->m_designFrame, nullptr);
        EXPECT_FALSE(IsWindowEnabled(d.form)) << "the other designer is still open";
        EXPECT_EQ(RunDialogs([&] { order[1]->m_designFrame->SendMessage(WM_CLOSE); }, {}), 0);
        EXPECT_TRUE(IsWindowEnabled(d.form)) << "the last designer gave the form back";
    }
}

TEST(InPlaceDesign, UpdateRecordsTheLabelFormOfTheReportsLayout) {
    struct Case {
        GrePageSize page;
        GreMargins margins;
        uint32_t across, gutter, detail;
        int32_t form;
    } const cases[] = {
        {{8500, 11000}, {188, 500, 187, 500}, 3, 125, 1000, 4},  // Avery 5160's geometry
        {{8500, 11000}, {189, 500, 186, 500}, 3, 125, 1000, 0},  // one margin moved
        {{8270, 11690}, {257, 543, 253, 543}, 3, 100, 1333, 1000},
        {{8000, 11000}, {188, 500, 0, 500}, 3, 125, 1000, 0},  // neither Letter nor A4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        CReportDoc doc;
        ASSERT_TRUE(doc.m_report.OpenNew());
        doc.m_report.SetPageSize(&c.page);
        doc.m_report.SetPageMargins(&c.margins);
        doc.m_report.SetColumns(c.across);
        doc.m_report.SetColumnsGutter(c.gutter);
        CGREBlock detail(&doc.m_report, doc.m_report.GetBlock(0, 1));
        detail.SetMinimumHeight(c.detail);
        EXPECT_EQ(doc.FindLabelForm(), c.form);
    }
}
