/*
 * Drives the library's dialog helpers against real windows: lengths in edit controls, lists and
 * combos, the placing of a box, version texts, message boxes, wizards and file opening. A modal
 * call blocks the thread that makes it, so the answer has to come from elsewhere: a wizard page
 * posts a message to itself or a quit, and a second thread looks for the message box and answers
 * it. The quit tests take each quit back out of the queue, since one left behind would end the
 * next modal loop. Message texts and wizard templates are loaded from the test program's own
 * module.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testres.h"
#include "wendrix.h"

namespace {

// Each window of a thread but the one given answered Cancel or No and asked to close:
// ends whatever loop the thread runs, for a test that must fail within its own bound.
BOOL CALLBACK CloseAllBut(HWND window, LPARAM owner) {
    if (window == reinterpret_cast<HWND>(owner)) return TRUE;
    // Both answers are posted because a Yes/No box has no Cancel button and does not react to a
    // close. Posting, unlike sending, does not make the caller wait for the other thread.
    for (const WPARAM answer : {IDCANCEL, IDNO}) PostMessageA(window, WM_COMMAND, answer, 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// A parent window with one edit control, for the length fields.
class EditWindow : public ::testing::Test {
protected:
    HWND parent = nullptr;
    HWND edit = nullptr;
    static constexpr int kId = 100;
    void SetUp() override {
        parent = CreateWindowExA(0, "STATIC", "lengths", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        // For a child window the menu argument carries the control's id, by which the
        // ToolsGetDlgItemFixed and ToolsSetDlgItemFixed calls find it. Neither window needs to be
        // visible.
        edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 100, 20, parent, reinterpret_cast<HMENU>(kId), nullptr,
                               nullptr);
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override {
        // Destroys the edit control too, and any list or combo a test has put in the parent.
        if (parent) DestroyWindow(parent);
    }
    // (ok, value) of a typed text.
    std::pair<BOOL, int32_t> read(const char* text, BOOL metric = FALSE, int decimals = 3) {
        SetWindowTextA(edit, text);
        // 7 is neither TRUE nor FALSE, so a call that leaves the flag untouched fails the
        // comparison.
        BOOL ok = 7;
        const int32_t v = ToolsGetDlgItemFixed(parent, kId, &ok, 0, metric, decimals);
        return {ok, v};
    }
    std::string shown() {
        char text[64];
        GetWindowTextA(edit, text, sizeof text);
        return text;
    }
};

TEST(Lengths, InchAndMetricTexts) {
    // `decimals` says how many of the value's last digits are the fraction: 1000 is 1.000 with
    // three and 100 is 1.00 with two. INT32_MIN has no positive counterpart in 32 bits, so turning
    // the sign round before taking the digits would overflow.
    struct Case {
        int32_t value;
        int decimals;
        const char* text;
    } cases[] = {{1000, 3, "1.000"},   {-5, 3, "-0.005"}, {0, 3, "0.000"},          {100, 2, "1.00"},
                 {32700, 2, "327.00"}, {7, 0, "7"},       {INT32_MIN, 3, "-2147483.648"}};
    for (const Case& k : cases) {
        char buf[TOOLS_FIXED_TEXT_SIZE];
        EXPECT_EQ(ToolsFixedToText(k.value, 0, buf, k.decimals), static_cast<int32_t>(strlen(k.text)));
        EXPECT_STREQ(buf, k.text);
    }
    // Values are thousandths of an inch, texts centimetres. The text has two decimals unless a
    // third is needed to read back as the same value: 787 is 1.99898 cm, and 2.00 / 2.54 gives 787
    // again, so two are enough. For 10, 0.03 would read back as 12, hence 0.025.
    struct Metric {
        int32_t value;
        const char* text;
    } metric[] = {{1000, "2.54"},   {8500, "21.59"}, {10, "0.025"},  {-1000, "-2.54"}, {0, "0.00"},
                  {250, "0.635"},   // 0.64 would read back as 252
                  {787, "2.00"},    // 2 cm typed: not 1.999
                  {1299, "3.30"},   {591, "1.50"}, {-197, "-0.50"}};
    for (const Metric& k : metric) {
        char buf[TOOLS_FIXED_TEXT_SIZE];
        ToolsMetricToText(k.value, 0, buf);
        EXPECT_STREQ(buf, k.text);
    }
}

TEST_F(EditWindow, ReadingLengths) {
    // The text is scaled by the decimals and rounded: "0.0105" is 10.5 thousandths and becomes 11,
    // while "10" with two decimals is 1000.
    EXPECT_EQ(read("1.000"), std::make_pair(TRUE, 1000));
    EXPECT_EQ(read("1"), std::make_pair(TRUE, 1000));
    EXPECT_EQ(read(" 3.25 "), std::make_pair(TRUE, 3250));
    EXPECT_EQ(read("0.0105"), std::make_pair(TRUE, 11));  // half away from zero
    EXPECT_EQ(read("-2.5"), std::make_pair(TRUE, -2500));
    EXPECT_EQ(read(".5"), std::make_pair(TRUE, 500));
    EXPECT_EQ(read("10", FALSE, 2), std::make_pair(TRUE, 1000));
    // Metric text is centimetres.
    EXPECT_EQ(read("2.54", TRUE), std::make_pair(TRUE, 1000));
    EXPECT_EQ(read("21.59", TRUE), std::make_pair(TRUE, 8500));
    EXPECT_EQ(read("0.025", TRUE), std::make_pair(TRUE, 10));
    EXPECT_EQ(read("2", TRUE), std::make_pair(TRUE, 787));
    // Refused as a whole, with value 0, and not read up to the first bad character: "1,5" does not
    // count as 1. "99999999" is well formed, but times 1000 it exceeds 32 bits.
    for (const char* bad : {"", "abc", "1.2.3", "1,5", "99999999", "- 1", "1e3"}) {
        const auto got = read(bad);
        EXPECT_FALSE(got.first) << bad;
        EXPECT_EQ(got.second, 0) << bad;
    }
    BOOL ok = 7;
    EXPECT_EQ(ToolsGetDlgItemFixed(parent, 999, &ok, 0, FALSE, 3), 0);  // no such control
    EXPECT_FALSE(ok);
}

TEST_F(EditWindow, ShownLengthsReadBackUnchanged) {
    for (int32_t v : {0, 1, 10, 999, 1000, 8500, 11000, 123456, -250}) {
        for (BOOL metric : {FALSE, TRUE}) {
            ASSERT_TRUE(ToolsSetDlgItemFixed(parent, kId, v, 0, metric, 3));
            BOOL ok = FALSE;
            EXPECT_EQ(ToolsGetDlgItemFixed(parent, kId, &ok, 0, metric, 3), v) << v << " " << metric << " " << shown();
            EXPECT_TRUE(ok);
        }
    }
    // The round trip above would also pass if both calls ignored `metric`, so the texts themselves
    // are checked once in each unit.
    ToolsSetDlgItemFixed(parent, kId, 1000, 0, FALSE, 3);
    EXPECT_EQ(shown(), "1.000");
    ToolsSetDlgItemFixed(parent, kId, 1000, 0, TRUE, 3);
    EXPECT_EQ(shown(), "2.54");
}

TEST_F(EditWindow, ListsAndCombos) {
    // Without the sort style, entries keep the order in which they are added, which the indexes
    // below rely on.
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ToolsListAddString(list, "Total"), 0);
    EXPECT_EQ(ToolsListAddString(list, "total"), 1);
    EXPECT_EQ(ToolsListAddString(list, "Totals"), 2);
    // The search is for the whole text and case counts. The list box's own exact search ignores
    // case and would not tell "Total" from "total".
    EXPECT_EQ(ToolsListFindString(list, "total"), 1);
    EXPECT_EQ(ToolsListFindString(list, "Totals"), 2);
    EXPECT_EQ(ToolsListFindString(list, "TOTAL"), -1);
    EXPECT_EQ(ToolsListFindString(list, "Tot"), -1);
    EXPECT_EQ(ToolsListFindString(list, nullptr), -1);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(ToolsComboAddString(combo, "1.00"), 0);
    EXPECT_EQ(ToolsComboAddString(combo, "2.00"), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
}

TEST(Dialogs, InitDialogCentresOverTheOwner) {
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // A popup created with a parent handle is owned by that window, which is what the centring
    // goes by. It is also destroyed along with its owner at the end.
    HWND box = CreateWindowExA(0, "STATIC", "box", WS_POPUP, 0, 0, 200, 100, owner, nullptr, nullptr, nullptr);
    ASSERT_TRUE(ToolsInitDialog(box));
    RECT r;
    GetWindowRect(box, &r);
    // The owner's centre is 100 + 600/2 = 400 across and 100 + 400/2 = 300 down. Less half of the
    // 200 by 100 box, that is 300 and 250.
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 250);
    // An owner far off the screen: the box stays inside the work area.
    SetWindowPos(owner, nullptr, 5000, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(ToolsInitDialog(box));
    GetWindowRect(box, &r);
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_LE(r.right, area.right);
    EXPECT_LE(r.bottom, area.bottom);
    EXPECT_FALSE(ToolsInitDialog(nullptr));
    DestroyWindow(owner);
}

TEST(Dialogs, VersionTexts) {
    char text[TOOLS_VERSION_TEXT_SIZE];
    ASSERT_TRUE(ToolsGetVersionText(GetModuleHandleA("wendrix.dll"), text));
    EXPECT_STREQ(text, "1.0.0.0");
    ASSERT_TRUE(ToolsGetVersionText(GetModuleHandleA(nullptr), text));
    EXPECT_STREQ(text, "2.5 (test build)");
    // Modules are loaded at 64 KB boundaries, so this handle names none. The text of the call
    // before must be cleared.
    EXPECT_FALSE(ToolsGetVersionText(reinterpret_cast<HINSTANCE>(0x1230), text));
    EXPECT_STREQ(text, "");
}

// Finds the message box captioned `caption`, keeps its text and presses `button`.
class BoxAnswerer {
public:
    BoxAnswerer(const char* caption, int button) {
        // Must be constructed before the modal call, which blocks its own thread. The thread
        // starts in the constructor's body, when `text_` and `found_` already exist. It looks
        // every 20 ms, 500 times, so for about ten seconds. The caption is kept as a pointer and
        // has to outlive the thread, as a literal does.
        thread_ = std::thread([=, this] {
            for (int i = 0; i < 500; ++i) {
                HWND box = FindWindowA("#32770", caption);
                if (box && IsWindowVisible(box)) {
                    char t[1024] = {};
                    // 0xFFFF is the id of the static control with the message. It is read before
                    // the button is pressed, because the box goes away after that.
                    GetDlgItemTextA(box, 0xFFFF, t, sizeof t);
                    text_ = t;
                    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
                    found_ = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~BoxAnswerer() {
        // Destroying a std::thread that is still joinable ends the program.
        if (thread_.joinable()) thread_.join();
    }
    std::string text() {
        // Waiting for the thread first is what makes the plain string readable without a lock.
        if (thread_.joinable()) thread_.join();
        return text_;
    }
    bool found() {
        if (thread_.joinable()) thread_.join();
        return found_;
    }

private:
    std::thread thread_;
    std::string text_;
    std::atomic<bool> found_{false};
};

TEST(MessageBoxes, TextFromTheStringTableWithTheInsert) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    {
        BoxAnswerer answer("Report", IDNO);
        // Of the twelve characters of the insert, the first eight appear in the box.
        EXPECT_EQ(ToolsMessageBox(self, nullptr, IDS_TEST_VALUE, IDS_TEST_CAPTION, "123456789012",
                                  MB_YESNO | MB_ICONEXCLAMATION),
                  IDNO);
        EXPECT_EQ(answer.text(), "Value <12345678> is not allowed.  Should it be ignored?");
    }
    {
        BoxAnswerer answer("Report", IDOK);
        EXPECT_EQ(ToolsMessageBox(self, nullptr, IDS_TEST_MEMORY, IDS_TEST_CAPTION, nullptr, MB_ICONSTOP), IDOK);
        EXPECT_EQ(answer.text(),
                  "Requested operation could not be completed due to \ninability to allocate memory or other system "
                  "resources");
    }
    {
        BoxAnswerer answer("Report", IDYES);
        // The insert holds percent signs of its own. They must come out as they are, not be taken
        // as a format again.
        EXPECT_EQ(ToolsMessageBox(self, nullptr, IDS_TEST_PLAIN, IDS_TEST_CAPTION, "%s 50%", MB_YESNO), IDYES);
        EXPECT_EQ(answer.text(), "100% done, %s 50%");
    }
    // A text that cannot be loaded shows no box.
    EXPECT_EQ(ToolsMessageBox(self, nullptr, 9999, IDS_TEST_CAPTION, nullptr, MB_OK), 0);
}

// Wizard pages: each visit is recorded; the page ends itself as soon as it is shown.
struct WizardScript {
    std::vector<int> visits;
    std::vector<int> next;  // the next page chosen at each visit
};

INT_PTR CALLBACK wizardPage(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // The wizard pointer comes only with WM_INITDIALOG. It is kept in the dialog so that the
        // later WM_COMMAND can find the script.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto* w = reinterpret_cast<ToolsWizard*>(lParam);
        static_cast<WizardScript*>(w->state)->visits.push_back(w->currentPage);
        // Posted, so that the page ends from its message loop once it has been set up, and not
        // while it is still being created.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        auto* w = reinterpret_cast<ToolsWizard*>(GetWindowLongPtrA(dialog, DWLP_USER));
        auto* script = static_cast<WizardScript*>(w->state);
        // The visit was recorded at WM_INITDIALOG, so the count less one is the index of this
        // visit. `next` therefore needs an entry for each visit to this kind of page.
        w->nextPage = script->next[script->visits.size() - 1];
        // A negative next page ends the wizard, and the result set here is what ToolsRunWizard
        // returns.
        if (w->nextPage < 0) w->result = 1;
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

TEST(Wizard, PagesFollowTheNextPageEachSets) {
    // Page 0 chooses 1, page 1 goes back to 0, page 0 chooses 1 again, and the fourth visit ends
    // with -1. The visits are thus 0, 1, 0, 1, which covers going back as well as forward.
    WizardScript script{{}, {1, 0, 1, -1}};
    const char* templates[2] = {MAKEINTRESOURCEA(IDD_TEST_PAGE1), MAKEINTRESOURCEA(IDD_TEST_PAGE2)};
    const DLGPROC procs[2] = {wizardPage, wizardPage};
    ToolsWizard w{nullptr, &script, GetModuleHandleA(nullptr), templates, procs, 2, 0, 0, 0};
    EXPECT_EQ(ToolsRunWizard(&w), 1);
    EXPECT_EQ(script.visits, (std::vector<int>{0, 1, 0, 1}));

    const char* missing[1] = {"NOSUCHPAGE"};
    WizardScript none{{}, {-1}};
    // No template has this name, so the page cannot be shown. The last field starts at 5, so a
    // returned 0 is not just that value handed back.
    ToolsWizard bad{nullptr, &none, GetModuleHandleA(nullptr), missing, procs, 1, 0, 0, 5};
    EXPECT_EQ(ToolsRunWizard(&bad), 0);
    EXPECT_EQ(ToolsRunWizard(nullptr), 0);
}

// A wizard page on which the host's quit comes: the page had set a result already.
INT_PTR CALLBACK quitPage(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* w = reinterpret_cast<ToolsWizard*>(lParam);
        w->result = 1;
        w->nextPage = -1;
        // Records whether the owner is enabled, not the page number: 0 means disabled. The page
        // never ends itself, so only the quit can end it.
        static_cast<WizardScript*>(w->state)->visits.push_back(IsWindowEnabled(w->owner) ? 1 : 0);
        PostQuitMessage(37);
        return TRUE;
    }
    (void)dialog;
    return FALSE;
}

int takeQuit() {
    MSG message;
    // Takes only a quit from this thread's queue and leaves other messages there. The result is
    // its exit code, or -1 when none waits.
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(message.wParam) : -1;
}

// A host that posts a quit while the wizard (on its second page) or a message box is up:
// the loop answers cancelled, the quit waits again with its exit code for the host's own
// loop, and the host's window is enabled again.
TEST(Wizard, AQuitAnswersCancelledPostsTheQuitAgainAndGivesTheHostBack) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, nullptr,
                                nullptr, self, nullptr);
    // Drops a quit left from before, which would end the wizard's loop at once.
    takeQuit();
    {
        WizardScript script{{}, {1}};
        const char* templates[2] = {MAKEINTRESOURCEA(IDD_TEST_PAGE1), MAKEINTRESOURCEA(IDD_TEST_PAGE2)};
        const DLGPROC procs[2] = {wizardPage, quitPage};
        ToolsWizard w{host, &script, self, templates, procs, 2, 0, 0, 0};
        EXPECT_EQ(ToolsRunWizard(&w), 0) << "the wizard answered cancelled";
        // The first 0 is the page number wizardPage records, the second is quitPage's sign for a
        // disabled owner.
        EXPECT_EQ(script.visits, (std::vector<int>{0, 0})) << "the second page came up over the disabled host";
        EXPECT_EQ(takeQuit(), 37) << "the quit waits again for the host's loop";
        EXPECT_TRUE(IsWindowEnabled(host));
    }
    struct Box {
        UINT style;
        int32_t cancelled;
    };
    // The cancelled answer depends on the buttons: No where there is no Cancel, Cancel where there
    // is one, and OK when that is the only button.
    for (const Box box : {Box{MB_YESNO, IDNO}, Box{MB_YESNOCANCEL, IDCANCEL}, Box{MB_OK, IDOK}}) {
        SCOPED_TRACE(box.style);
        bool hostDisabled = false, shown = false;
        // Atomic because both threads use it while they run. The two plain flags are written by
        // `quitter` and read only after the join.
        std::atomic<bool> returned{false};
        std::thread quitter([&] {
            // The host's quit comes on the host's own thread.
            const DWORD thread = GetWindowThreadProcessId(host, nullptr);
            for (int i = 0; i < 400 && !returned; ++i) {
                // Made is not shown: the box counts once a user could see it.
                const HWND box = FindWindowA("#32770", "Report");
                if (box && IsWindowVisible(box)) {
                    shown = true;
                    // Read before the quit is posted, since the end of the box enables the host
                    // again.
                    hostDisabled = !IsWindowEnabled(host);
                    PostThreadMessageA(thread, WM_QUIT, 38, 0);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            // No box in ten seconds: its loop is ended all the same, by the quit and then
            // by closing whatever the thread shows, so that the test fails here and not at
            // the harness's limit.
            PostThreadMessageA(thread, WM_QUIT, 38, 0);
            for (int i = 0; i < 400 && !returned; ++i) {
                // Repeated while the call has not returned, for about ten seconds at most, as a
                // window can appear after one pass.
                EnumThreadWindows(thread, CloseAllBut, reinterpret_cast<LPARAM>(host));
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        });
        const int32_t answer = ToolsMessageBox(self, host, IDS_TEST_PLAIN, IDS_TEST_CAPTION, "x", box.style);
        // Set before the join, so that a call that returned without a box does not leave `quitter`
        // looking for one until its time is up.
        returned = true;
        quitter.join();
        EXPECT_TRUE(shown) << "the box came up within ten seconds";
        EXPECT_EQ(answer, box.cancelled);
        EXPECT_TRUE(hostDisabled) << "the box came up over the host";
        EXPECT_EQ(takeQuit(), 38);
        EXPECT_TRUE(IsWindowEnabled(host));
    }
    DestroyWindow(host);
}

TEST(Files, OpenForReadingAndWriting) {
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    // With the number 0 Windows picks an unused name and creates the empty file, so the create
    // mode is tried here on a file that exists.
    GetTempFileNameA(dir, "wdx", 0, path);
    HANDLE f = ToolsFileOpen(path, TOOLS_FILE_CREATE);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(f, "abc", 3, &n, nullptr));
    // Closed before the next open, so that the result does not depend on how the first handle
    // shares the file.
    CloseHandle(f);
    f = ToolsFileOpen(path, TOOLS_FILE_READ);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    char buf[8] = {};
    ASSERT_TRUE(ReadFile(f, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "abc");
    CloseHandle(f);
    DeleteFileA(path);
    // The file is gone by now: opening for reading must fail and not create it.
    EXPECT_EQ(ToolsFileOpen(path, TOOLS_FILE_READ), INVALID_HANDLE_VALUE);
    EXPECT_EQ(ToolsFileOpen(path, 7), INVALID_HANDLE_VALUE);
    EXPECT_EQ(ToolsFileOpen("", TOOLS_FILE_CREATE), INVALID_HANDLE_VALUE);
}

}  // namespace
