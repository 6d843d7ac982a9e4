/*
 * Drives real windows of the library's classes with messages, then checks the state, pixels and
 * notifications that result. A global environment registers the classes and starts the library
 * before the tests, and the registration test must put both back after undoing them. Messages are
 * sent, not posted, so each effect is complete when the call returns. The callbacks carry no test
 * object, so they record into statics, globals or the parent window's user data, which a test
 * clears before the step it checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picturefixtures.h"
#include "quorvel.h"

namespace {

// The library's classes, registered for the whole test program.
class Classes : public ::testing::Environment {
    void SetUp() override {
        // A fatal failure here stops gtest from running the tests at all, rather than letting each
        // fail for want of its window class.
        ASSERT_TRUE(CtlRegisterClasses(CTL_CLASSES_ALL));
        CtlStart();
    }
    // Gives back the start made in SetUp, so a test that ends it must start the library again.
    void TearDown() override { CtlTerminate(); }
};
// Made during static initialisation, before main runs the tests; gtest owns the environment and
// deletes it.
const auto* const g_classes = ::testing::AddGlobalTestEnvironment(new Classes);

std::string className(HWND window) {
    // Room for 63 characters and the end; a longer name would be cut and the comparison would
    // fail.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string textOf(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The test dialog, modeless, shown; its procedure answers the help request with topic
// 777 through the procedure it carries.
class TestDialog : public ::testing::Test {
protected:
    // The procedure is static and has no test object, which is why the request count is static
    // too.
    static INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_INITDIALOG) return TRUE;
        if (message == WM_QV_HELP) {
            ++helpRequests;
            // The request brings its answer's route in lParam: calling that procedure hands the
            // topic over.
            reinterpret_cast<CTLHELPPROC>(lParam)(1, 777);
            return TRUE;
        }
        return FALSE;
    }
    void SetUp() override {
        // Cleared before the dialog exists, so a count from an earlier test cannot leak in.
        helpRequests = 0;
        // The template is resource 1 of the test program itself and holds the controls by the ids
        // used below.
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), nullptr, Proc, 0);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
    }
    // Destroying the dialog destroys its controls with it.
    void TearDown() override { DestroyWindow(dialog); }

    HWND item(int id) const { return GetDlgItem(dialog, id); }

    static inline int helpRequests = 0;
    HWND dialog = nullptr;
};

// Checks the class of each listed control, then that the usual Windows messages still work on
// them.
TEST_F(TestDialog, TemplatesMakeEveryControlOfItsOwnClassAndTheyWorkAsTheSystemOnes) {
    EXPECT_EQ(className(dialog), CTL_CLASS_NAME_BORDIALOG);
    const struct {
        int id;
        const char* name;
    } expected[] = {{IDOK, CTL_CLASS_NAME_COMMANDBUTTON}, {11, CTL_CLASS_NAME_EDIT},     {12, CTL_CLASS_NAME_COMBOBOX},
                    {13, CTL_CLASS_NAME_LISTBOX},         {14, CTL_CLASS_NAME_CHECKBOX}, {15, CTL_CLASS_NAME_RADIOBUTTON},
                    {17, CTL_CLASS_NAME_GROUPBOX},        {18, CTL_CLASS_NAME_STATIC},   {19, CTL_CLASS_NAME_CANVAS}};
    // The id is added to the message, since the class names alone would not tell which control
    // failed.
    for (const auto& e : expected) EXPECT_EQ(className(item(e.id)), e.name) << e.id;

    SetDlgItemTextA(dialog, 11, "1.250");
    EXPECT_EQ(textOf(item(11)), "1.250");
    SendMessageA(item(12), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("None"));
    SendMessageA(item(12), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Single"));
    // Index 1 is the second string added; the answer of the next message shows the selection was
    // kept.
    SendMessageA(item(12), CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessageA(item(12), CB_GETCURSEL, 0, 0), 1);
    SendMessageA(item(13), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Amount"));
    EXPECT_EQ(SendMessageA(item(13), LB_GETCOUNT, 0, 0), 1);
    // Checks 16 and clears the rest of the range 15 to 16, so both buttons are looked at
    // afterwards.
    CheckRadioButton(dialog, 15, 16, 16);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 16), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 15), BST_UNCHECKED);
    // An auto check box still checks itself when clicked.
    SendMessageA(item(14), BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 14), BST_CHECKED);
    // The separator lets the mouse through.
    EXPECT_EQ(SendMessageA(item(19), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

TEST_F(TestDialog, AnArrowButtonDrawsItsArrowInPlaceOfTheCaption) {
    EXPECT_EQ(textOf(item(10)), "");
    EXPECT_EQ(textOf(item(IDOK)), "OK");
    HWND arrow = item(10);
    // Paints before returning; without it the pixels read below could be from before the arrow was
    // drawn.
    RedrawWindow(arrow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client;
    GetClientRect(arrow, &client);
    HDC dc = GetDC(arrow);
    // The centre lies inside the arrow, so it has the button's text colour.
    const COLORREF centre = GetPixel(dc, client.right / 2, client.bottom / 2);
    // Right of the tip stays the button's face.
    const COLORREF beside = GetPixel(dc, client.right / 2 + client.bottom / 2, client.bottom / 2);
    ReleaseDC(arrow, dc);
    EXPECT_EQ(centre, GetSysColor(COLOR_BTNTEXT));
    EXPECT_NE(beside, GetSysColor(COLOR_BTNTEXT));
}

// A procedure that must never be called by the dialog.
bool g_forgedCalled = false;
// Has the shape of a help procedure, so calling it would work and leave its trace in the flag.
BOOL CALLBACK Forged(UINT, DWORD) {
    g_forgedCalled = true;
    return TRUE;
}

TEST_F(TestDialog, F1AsksTheDialogForItsTopicAndAForgedRequestNeverReachesIt) {
    // One WM_HELP covers the whole round trip: the dialog asks, Proc answers 777 and the dialog
    // keeps it before this returns.
    SendMessageA(dialog, WM_HELP, 0, 0);
    EXPECT_EQ(helpRequests, 1);
    // The property holds the topic number itself in place of a handle.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropA(dialog, CTL_HELP_TOPIC_PROPERTY)), 777u);

    g_forgedCalled = false;
    // The same message, but sent from outside with a procedure of the sender's choice. The result
    // is 0 and the count stays at 1, so the request did not even get to the dialog's own
    // procedure.
    EXPECT_EQ(SendMessageA(dialog, WM_QV_HELP, 0, reinterpret_cast<LPARAM>(&Forged)), 0);
    EXPECT_EQ(helpRequests, 1);
    EXPECT_FALSE(g_forgedCalled);
}

// The picture window ------------------------------------------------------------------

struct Notices {
    static LRESULT CALLBACK Callback(HWND, UINT code, WPARAM, LPARAM) {
        // Codes pile up in order over the whole test; a test clears them before it makes its
        // window.
        codes.push_back(code);
        return 0;
    }
    static inline std::vector<UINT> codes;
};

class PictureWindow : public ::testing::Test {
protected:
    // The record travels as the creation parameter and may be null. The popup has no border, so
    // client and window are both 80 by 60, and being topmost keeps other windows from covering the
    // pixels read back.
    HWND make(const CtlPictureCreate* record) {
        HWND w = CreateWindowExA(WS_EX_TOPMOST, CTL_CLASS_NAME_PICTURE, "", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60,
                                 nullptr, nullptr, nullptr, const_cast<CtlPictureCreate*>(record));
        // Kept for TearDown, so a test that stops at a failed check still has its windows
        // destroyed.
        windows.push_back(w);
        // Paints now, so pixels can be read as soon as make returns.
        UpdateWindow(w);
        return w;
    }
    void TearDown() override {
        for (HWND w : windows) DestroyWindow(w);
    }
    // Reads what is on the window at this moment; a change has to be painted first.
    static COLORREF pixel(HWND w, int x, int y) {
        HDC dc = GetDC(w);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(w, dc);
        return c;
    }
    std::vector<HWND> windows;
};

TEST_F(PictureWindow, DrawsItsFrameAndPictureAndTellsItsOwnerOfTheMouse) {
    fixtures::TempFile file(fixtures::bitmapFile(), ".bmp");
    CtlPictureCreate record{};
    record.notify = Notices::Callback;
    record.frameKind = CTL_FRAME_THICK;
    // Blue for the line and white for the fill, neither a colour checked for in the picture's
    // quadrants.
    record.colors = CtlFrameColors{RGB(0, 0, 255), RGB(255, 255, 255), 0};
    record.sourceKind = CTL_SOURCE_FILE;
    record.sizeMode = CTL_SIZE_STRETCH;
    ASSERT_TRUE(CtlLoadPicture(&record.picture, file.path()));
    // Cleared before the window is made, so that the codes of its first painting count.
    Notices::codes.clear();
    HWND w = make(&record);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pixel(w, 0, 30), RGB(0, 0, 255));   // the frame's line
    EXPECT_EQ(pixel(w, 10, 10), fixtures::red);   // the picture's top left quadrant
    // Near the bottom right corner of 80 by 60: the stretched picture reaches there.
    EXPECT_EQ(pixel(w, 70, 50), fixtures::yellow);
    // The record was copied: the creator's copy may go.
    record.frameKind = CTL_FRAME_NONE;
    // Forces a fresh drawing after the test's record has lost its frame; a window still reading
    // that record would lose the blue line.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    EXPECT_EQ(pixel(w, 0, 30), RGB(0, 0, 255));

    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(6, 5));
    SendMessageA(w, WM_LBUTTONDBLCLK, 0, MAKELPARAM(6, 5));
    SendMessageA(w, WM_RBUTTONDOWN, 0, MAKELPARAM(6, 5));
    // Only the last five codes are compared, since creation and painting may have put others
    // before them. One code for each message, in the order sent.
    const std::vector<UINT> mouse(Notices::codes.end() - 5, Notices::codes.end());
    EXPECT_EQ(mouse, (std::vector<UINT>{CTL_NOTE_PRESS, CTL_NOTE_MOVE, CTL_NOTE_RELEASE, CTL_NOTE_DOUBLE_CLICK,
                                        CTL_NOTE_RIGHT_BUTTON}));
    // The place of the drawing code in the list is not fixed, so it is only looked for.
    EXPECT_NE(std::find(Notices::codes.begin(), Notices::codes.end(), CTL_NOTE_DRAW), Notices::codes.end());

    EXPECT_EQ(SendMessageA(w, CTL_PICTURE_GET_SELECTED, 0, 0), 0);
    SendMessageA(w, CTL_PICTURE_SET_SELECTED, 1, 0);
    UpdateWindow(w);
    EXPECT_EQ(SendMessageA(w, CTL_PICTURE_GET_SELECTED, 0, 0), 1);
    // The last pixel of an 80 by 60 window.
    EXPECT_EQ(pixel(w, 79, 59), RGB(0, 0, 0));  // a corner handle
    // Byte 8 of the window's extra space belongs to the owner, and what is stored there must read
    // back unchanged.
    SetWindowLongA(w, 8, 0x1234);
    EXPECT_EQ(GetWindowLongA(w, 8), 0x1234);  // the owner's word
    // The test loaded the picture, so the test frees it.
    CtlFreePicture(&record.picture);
}

TEST_F(PictureWindow, WithoutARecordItIsAnEmptyWindow) {
    HWND w = make(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pixel(w, 40, 30), GetSysColor(COLOR_WINDOW));
    // Nothing is compared: the step passes if the missing callback does not bring the program
    // down.
    SendMessageA(w, WM_LBUTTONDOWN, 0, 0);  // no callback to call
}

// The parent of a tool box: records the notifications it gets.
LRESULT CALLBACK ToolBoxParent(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The low word is the control's id and the high word its code. It is kept in the window's user
    // data, where zero stands for no notification.
    if (m == WM_COMMAND) SetWindowLongPtrA(w, GWLP_USERDATA, static_cast<LONG_PTR>(wp));
    return DefWindowProcA(w, m, wp, lp);
}

// The grid of 2 by 4 buttons, each 20 by 25, covers 40 by 100 of a box of 60 by 120, which leaves
// room for presses outside it.
TEST(ToolBox, PressesPickTheButtonUnderTheMouseOfItsGrid) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ToolBoxParent;
    wc.lpszClassName = "ToolBoxParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "ToolBoxParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND box = CreateWindowExA(0, CTL_CLASS_NAME_TOOLBOX, "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 120, parent,
                               reinterpret_cast<HMENU>(1300), nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    SendMessageA(box, CTL_TOOLBOX_SET_GRID, 0, MAKELPARAM(2, 4));
    SendMessageA(box, CTL_TOOLBOX_SET_SIZE, 0, MAKELPARAM(20, 25));
    struct Press {
        int x, y;
        // Buttons count along the rows from 0: a press at 25, 60 is column 1 and row 2, so 2 * 2 +
        // 1 = 5. The points 39, 99 and 40, 10 lie either side of the grid's edge.
        LRESULT selected;  // -1: the press is outside the grid and changes nothing
    } presses[] = {{25, 60, 5}, {0, 0, 0}, {39, 99, 7}, {40, 10, -1}, {5, 100, -1}, {19, 24, 0}};
    for (const Press& p : presses) {
        // Button 3 is not the answer for any press, so a press that changes nothing can be told
        // from one that picks.
        SendMessageA(box, CTL_TOOLBOX_SELECT, 3, 1);
        SetWindowLongPtrA(parent, GWLP_USERDATA, 0);
        SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        const auto note = static_cast<WPARAM>(GetWindowLongPtrA(parent, GWLP_USERDATA));
        EXPECT_EQ(SendMessageA(box, CTL_TOOLBOX_GET_SELECTED, 0, 0), p.selected < 0 ? 3 : p.selected) << p.x << "," << p.y;
        EXPECT_EQ(note, p.selected < 0 ? 0u : MAKEWPARAM(1300, CTL_TOOLBOX_NOTE_PICKED)) << p.x << "," << p.y;
    }
    // Selecting by message tells no one; a button beyond the grid is refused, and a
    // smaller grid drops a selection outside it.
    SetWindowLongPtrA(parent, GWLP_USERDATA, 0);
    EXPECT_EQ(SendMessageA(box, CTL_TOOLBOX_SELECT, 6, 1), 1);
    // Eight buttons number 0 to 7, so 8 is the first refused, and 6 stays selected.
    EXPECT_EQ(SendMessageA(box, CTL_TOOLBOX_SELECT, 8, 1), 0);
    EXPECT_EQ(SendMessageA(box, CTL_TOOLBOX_GET_SELECTED, 0, 0), 6);
    EXPECT_EQ(GetWindowLongPtrA(parent, GWLP_USERDATA), 0);
    // One row leaves buttons 0 and 1; the selected 6 is outside and the selection reads 0.
    SendMessageA(box, CTL_TOOLBOX_SET_GRID, 0, MAKELPARAM(2, 1));
    EXPECT_EQ(SendMessageA(box, CTL_TOOLBOX_GET_SELECTED, 0, 0), 0);
    DestroyWindow(parent);
}

// Works on the start made by the global environment, so it must leave the library started however
// many starts and ends it makes between.
TEST(ClassRegistration, TheLastUserUnregistersTheClassesAndUnknownBitsAreIgnored) {
    // Tells whether the edit class is registered: Windows makes no window of an unknown class.
    const auto makeEdit = [] {
        HWND edit =
            CreateWindowExA(0, CTL_CLASS_NAME_EDIT, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        if (edit) DestroyWindow(edit);
        return edit != nullptr;
    };
    // The extra bit names no class here, and the call must succeed all the same.
    EXPECT_TRUE(CtlRegisterClasses(CTL_CLASS_EDIT | 0x200000));
    // A second start on top of the environment's, so the end that follows is not the last.
    ASSERT_TRUE(CtlStart());
    ASSERT_TRUE(CtlTerminate());
    EXPECT_TRUE(makeEdit());  // the program's own start still holds them

    ASSERT_TRUE(CtlTerminate());  // the last user
    EXPECT_FALSE(makeEdit());
    EXPECT_FALSE(CtlTerminate());  // no user left
    // Started again for the rest of the program.
    ASSERT_TRUE(CtlRegisterClasses(CTL_CLASSES_ALL));
    // Later tests need the classes, and the environment's TearDown needs a start to end.
    ASSERT_TRUE(CtlStart());
    EXPECT_TRUE(makeEdit());
}

}  // namespace

namespace {

// The parent of option buttons: records the last notice.
LRESULT CALLBACK OptionParent(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The notice packs the button's id and BN_CLICKED into wParam, kept for the test to compare.
    if (m == CTL_OPTION_NOTIFY) SetWindowLongPtrA(w, GWLP_USERDATA, static_cast<LONG_PTR>(wp));
    return DefWindowProcA(w, m, wp, lp);
}

TEST(OptionButton, RadioGroupsAndCheckButtonsKeepTheirStatesAndTellTheParent) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OptionParent;
    wc.lpszClassName = "OptionParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "OptionParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 40, nullptr, nullptr,
                                  nullptr, nullptr);
    const auto make = [&](int id, const char* text, DWORD style) {
        // Ids 1 to 4 stand side by side at x 0, 24, 48 and 72.
        return CreateWindowExA(0, CTL_CLASS_NAME_OPTIONBUTTON, text, WS_CHILD | WS_VISIBLE | style, id * 24 - 24, 0,
                               24, 22, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    // WS_GROUP on the first and the fourth makes left, centre and right one radio group and leaves
    // bold outside it. The text holds a picture name and a background colour with a bar between.
    HWND left = make(1, "adjustl|0x00c0c0c0", WS_GROUP), centre = make(2, "adjustc|0x00c0c0c0", 0),
         right = make(3, "adjustr|0x00c0c0c0", 0), bold = make(4, "bold|0x00c0c0c0", WS_GROUP | CTL_OPTION_CHECK);
    ASSERT_NE(bold, nullptr);
    const auto click = [](HWND b) {
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    SendMessageA(left, BM_SETCHECK, 1, 0);
    // Starts bold in the third state, which a click must turn into checked.
    SendMessageA(bold, BM_SETCHECK, 2, 0);
    // Each step: the button clicked, then the states of left, centre, right and bold.
    struct Step {
        HWND button;
        // Clicking centre clears left; clicking right twice leaves it checked; bold goes 2, 1, 0,
        // 1 without touching the group.
        LRESULT states[4];
    } steps[] = {{centre, {0, 1, 0, 2}}, {right, {0, 0, 1, 2}}, {right, {0, 0, 1, 2}},
                 {bold, {0, 0, 1, 1}},   {bold, {0, 0, 1, 0}},  {bold, {0, 0, 1, 1}}};
    const HWND all[] = {left, centre, right, bold};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SetWindowLongPtrA(parent, GWLP_USERDATA, 0);
        click(steps[i].button);
        EXPECT_EQ(static_cast<WPARAM>(GetWindowLongPtrA(parent, GWLP_USERDATA)),
                  MAKEWPARAM(GetDlgCtrlID(steps[i].button), BN_CLICKED))
            << i;
        for (int b = 0; b < 4; ++b) EXPECT_EQ(SendMessageA(all[b], BM_GETCHECK, 0, 0), steps[i].states[b]) << i << "," << b;
    }
    // A release outside the button and a press on a disabled one do nothing.
    SetWindowLongPtrA(parent, GWLP_USERDATA, 0);
    SendMessageA(left, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The buttons are 24 wide, so x 50 is outside and the press is given up.
    SendMessageA(left, WM_LBUTTONUP, 0, MAKELPARAM(50, 5));
    EnableWindow(centre, FALSE);
    // A sent message reaches a disabled window too, so the button itself has to ignore it.
    click(centre);
    EXPECT_EQ(GetWindowLongPtrA(parent, GWLP_USERDATA), 0);
    EXPECT_EQ(SendMessageA(right, BM_GETCHECK, 0, 0), 1);
    // The picture shows on the background colour of the text.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // the colours would be lost.
    HBITMAP bits = CreateCompatibleBitmap(screen, 24, 22);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bits);
    SetWindowTextA(left, "adjustl|0x000000ff");
    SendMessageA(left, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // A COLORREF keeps red in its lowest byte, so 0x000000ff in the text is pure red.
    EXPECT_EQ(GetPixel(dc, 4, 18), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 6, 5), GetSysColor(COLOR_BTNTEXT));  // the first line's left end
    // The bitmap must be out of the context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(bits);
    DeleteDC(dc);
    DestroyWindow(parent);
}

}  // namespace

namespace {

std::vector<UINT> g_rulerCodes;
// The callback has no context argument, so its codes go to a global that the test clears.
void CALLBACK RulerClick(HWND, UINT code) { g_rulerCodes.push_back(code); }

std::vector<int32_t> RulerTabs(HWND ruler) {
    // Asks for the count first to size the buffer, then trims to the number really copied.
    std::vector<int32_t> out(static_cast<size_t>(SendMessageA(ruler, CTL_RULER_GET_TAB_COUNT, 0, 0)));
    const auto n = SendMessageA(ruler, CTL_RULER_GET_TABS, out.size(), reinterpret_cast<LPARAM>(out.data()));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

// The tab row: stops given and read back in order; dragged, added by a press on an
// empty spot, taken away when dragged off; each change told as 0x301. Without the row
// a press does nothing.
TEST(Ruler, TabStopsAreDraggedAddedAndTakenAway) {
    CtlRulerCreate create = {};
    create.scaleNum = create.scaleDen = 1;
    // Zoom 1:1 and origin 10 are what the two conversions below assume.
    create.origin = 10;
    create.printableWidth = 6000;
    create.visible = 1;
    // 30 pixels high, so once the tab row is shown it starts at y 15: presses at 22 hit it and
    // those at 3 hit the scale.
    HWND ruler = CreateWindowExA(0, CTL_CLASS_NAME_RULER, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 800, 30, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), &create);
    ASSERT_NE(ruler, nullptr);
    SendMessageA(ruler, CTL_RULER_SET_CLICK, 1, reinterpret_cast<LPARAM>(RulerClick));
    HDC dc = GetDC(nullptr);
    const int inch = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    // The ruler's own conversion at 1:1: at 96 pixels an inch, 500 lies at x 58.
    const auto x = [&](int32_t thousandths) { return 10 + MulDiv(thousandths, inch, 1000); };
    const auto thousandths = [&](int px) { return MulDiv(px, 1000, inch); };
    // Given out of order, to show that the ruler sorts them.
    const int32_t given[] = {2000, 500};
    ASSERT_EQ(SendMessageA(ruler, CTL_RULER_SET_TABS, 2, reinterpret_cast<LPARAM>(given)), 1);
    EXPECT_EQ(RulerTabs(ruler), (std::vector<int32_t>{500, 2000}));
    // One stop over the limit; the unchanged list checked after the first press shows that the
    // refusal kept the old stops.
    std::vector<int32_t> tooMany(CTL_RULER_MAX_TABS + 1);
    EXPECT_EQ(SendMessageA(ruler, CTL_RULER_SET_TABS, tooMany.size(), reinterpret_cast<LPARAM>(tooMany.data())), 0);
    const auto press = [&](int from, int to, int y) {
        // The press is made in the tab row whatever y is; y is only where the drag goes and ends.
        SendMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 22));
        SendMessageA(ruler, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
        SendMessageA(ruler, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
    };
    // Without the tab row nothing happens.
    g_rulerCodes.clear();
    press(x(500), x(1000), 22);
    EXPECT_EQ(RulerTabs(ruler), (std::vector<int32_t>{500, 2000}));
    EXPECT_TRUE(g_rulerCodes.empty());
    SendMessageA(ruler, CTL_RULER_SHOW_TABS, 1, 0);
    // A press beside a stop drags it; the stops stay in order.
    press(x(500) + 2, x(2500), 22);
    auto stops = RulerTabs(ruler);
    ASSERT_EQ(stops.size(), 2u);
    // The untouched stop keeps its exact value, while the dragged one went through pixels and is
    // compared with a margin.
    EXPECT_EQ(stops[0], 2000);
    EXPECT_NEAR(stops[1], 2500, thousandths(2) + 1);
    // A press on an empty spot adds one; a stop dragged off the ruler goes.
    press(x(1000), x(1000), 22);
    EXPECT_EQ(RulerTabs(ruler).size(), 3u);
    // At y 200 the release is far below the 30-pixel ruler, so the stop at 2000 goes; 1000 and the
    // one near 2500 remain.
    press(x(2000), x(2000), 200);
    stops = RulerTabs(ruler);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_NEAR(stops[0], 1000, thousandths(1) + 1);
    // One code each for the drag, the addition and the removal.
    EXPECT_EQ(g_rulerCodes, (std::vector<UINT>{0x301, 0x301, 0x301}));
    // A press on the scale above the row does nothing.
    SendMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x(3000), 3));
    SendMessageA(ruler, WM_LBUTTONUP, 0, MAKELPARAM(x(3000), 3));
    EXPECT_EQ(RulerTabs(ruler).size(), 2u);
    DestroyWindow(ruler);
}
