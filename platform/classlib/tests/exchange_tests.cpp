// The exchange of every kind of control with a modeless dialog, the refusal of a text
// that is no number, owner-drawn controls served by their own objects, strings of the
// module and file-dialog filters.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "classlib.h"
#include "clfiledlg.h"
#include "dialog_fixture.h"

namespace {

// Opens a real dialog from the module's resources, works its controls as a user would, and
// compares the controls with the members of ExchangeDialog after each load or save. DoDataExchange
// is the one road between them in both directions, and a refused value leaves it by an exception.
// The drawing classes at the top count or record the calls that reach them, which shows that
// owner-draw and colour messages arrive at the control's own object. The last tests need no dialog
// window: they check module strings, filter text and the starting name of a file dialog.
class DrawnCombo : public CComboBox {
public:
    int measured = 0;
    std::vector<int> drawn;
    void MeasureItem(MEASUREITEMSTRUCT* item) override {
        ++measured;
        item->itemHeight = 23;
    }
    void DrawItem(DRAWITEMSTRUCT* item) override { drawn.push_back(static_cast<int>(item->itemID)); }
};

class DrawnButton : public CButton {
public:
    int drawn = 0;
    void DrawItem(DRAWITEMSTRUCT*) override { ++drawn; }
};

// The brush is made for this object and deleted with it. Its handle is unique to the label, so a
// test can recognise the label's answer to a colour message by comparing handles.
class PaintedLabel : public CStatic {
public:
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ~PaintedLabel() override { DeleteObject(brush); }
    HBRUSH CtlColor(HDC, UINT) override { return brush; }
};

class ExchangeDialog : public CDialog {
public:
    ExchangeDialog() : CDialog(101) {}
    // Starting values chosen to differ from an untouched dialog: 2 is the indeterminate check
    // state, radio 1 the second button of its group, index 1 the entry "b".
    int check = 2, radio = 1, index = 1;
    CString text = "first";
    double number = 0.1;
    float single = 2.5f;
    DrawnCombo combo;
    DrawnButton button;
    PaintedLabel label;
    BOOL OnInitDialog() override {
        // The entries must be in the list before the base call, which does the first load: index 1
        // could not be selected in an empty combo box.
        for (const char* entry : {"a", "b", "c"}) SendDlgItemMessageA(m_hWnd, 1005, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        return CDialog::OnInitDialog();
    }
    // Runs for loading and for saving alike, so the order holds for both. The control objects are
    // attached first; the text comes last so that a test can see whether a refusal stopped the
    // steps behind it.
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Control(exchange, 1009, combo);
        DDX_Control(exchange, 1012, button);
        DDX_Control(exchange, 1013, label);
        DDX_Check(exchange, 1001, check);
        DDX_Radio(exchange, 1002, radio);
        DDX_CBIndex(exchange, 1005, index);
        DDX_Text(exchange, 1007, number);
        DDX_Text(exchange, 1008, single);
        DDX_Text(exchange, 1006, text);  // after the numbers: a refused number skips it
    }
};

struct OpenDialog {
    ExchangeDialog dialog;
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // Create is only recorded here and a test that needs the window checks the handle itself.
    OpenDialog() {
        EXPECT_TRUE(dialog.Create());
        dialog.ShowWindow(SW_SHOW);
        dialog.UpdateWindow();
    }
    HWND h() const { return dialog.m_hWnd; }
};

}  // namespace

TEST(Exchange, AModelessDialogLoadsEveryKindAndReadsTheUsersChangesBack) {
    OpenDialog open;
    HWND d = open.h();
    ASSERT_TRUE(d);
    EXPECT_TRUE(IsWindowVisible(d));
    EXPECT_EQ(SendDlgItemMessageA(d, 1001, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    // Radio 1 checks 1003, the second of 1002 to 1004. Button 1011 belongs to the next group and
    // must stay clear.
    EXPECT_EQ(std::vector<bool>({Checked(d, 1002), Checked(d, 1003), Checked(d, 1004), Checked(d, 1011)}),
              std::vector<bool>({false, true, false, false}));
    EXPECT_EQ(Selection(d, 1005), 1);
    EXPECT_EQ(TextOf(d, 1006), "first");
    EXPECT_EQ(TextOf(d, 1007), "0.1") << "the fewest digits that read back the same";
    EXPECT_EQ(TextOf(d, 1008), "2.5");

    Press(d, 1001);  // indeterminate -> checked... by the control's own cycle
    Press(d, 1004);
    ChooseIndex(d, 1005, 2);
    Type(d, 1006, "second");
    // Blanks around the number and an exponent are both accepted: the text reads as -125.
    Type(d, 1007, " -1.25e2 ");
    Type(d, 1008, "0.3");
    ASSERT_TRUE(open.dialog.UpdateData(true));
    EXPECT_EQ(open.dialog.check, static_cast<int>(SendDlgItemMessageA(d, 1001, BM_GETCHECK, 0, 0)));
    EXPECT_EQ(open.dialog.radio, 2) << "the label between two radios is not counted";
    EXPECT_EQ(open.dialog.index, 2);
    EXPECT_STREQ(open.dialog.text, "second");
    EXPECT_EQ(open.dialog.number, -125.0);
    EXPECT_EQ(open.dialog.single, 0.3f);

    // A value that checks none: loading clears the group, saving finds none (-1).
    open.dialog.radio = 7;
    // The group has buttons 0 to 2, so loading 7 matches none of them, and the save below finds
    // none checked.
    open.dialog.UpdateData(false);
    EXPECT_FALSE(Checked(d, 1002) || Checked(d, 1003) || Checked(d, 1004));
    EXPECT_FALSE(Checked(d, 1011)) << "the next group is left alone";
    open.dialog.UpdateData(true);
    EXPECT_EQ(open.dialog.radio, -1);

    EXPECT_TRUE(open.dialog.DestroyWindow());
    EXPECT_FALSE(IsWindow(d));
    EXPECT_FALSE(open.dialog.combo.GetSafeHwnd()) << "the control objects let go with the dialog";
}

TEST(Exchange, ATextThatIsNoNumberIsRefusedWithItsControlFocused) {
    // Control 1007 feeds a double and 1008 a float, so the limits differ: 1e308 still fits a
    // double, 1e999 does not, and 1e39 is refused for the float, whose largest value is about
    // 3.4e38. Empty text, a decimal comma, trailing letters, "inf" and hexadecimal are refused as
    // well.
    struct Case {
        int id;
        const char* typed;
        bool accepted;
        double value;
    } cases[] = {
        {1007, "3", true, 3},       {1007, "+.5", true, 0.5},  {1007, "1e308", true, 1e308},
        {1007, "", false, 0},       {1007, "1,5", false, 0},   {1007, "2x", false, 0},
        {1007, "inf", false, 0},    {1007, "0x10", false, 0},  {1007, "1e999", false, 0},
        {1008, "1e39", false, 0},   {1008, "-7.5", true, -7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.id));
        OpenDialog open;
        HWND d = open.h();
        Type(d, 1006, "changed");
        Type(d, c.id, c.typed);
        std::string shown;
        bool answer = true;
        // A refusal opens a message box inside UpdateData, so the box has to be read and closed by
        // the callback while that call is still running. For an accepted value no box is expected
        // and the text stays empty.
        RunDialogs([&] { answer = open.dialog.UpdateData(true); }, {[&](HWND box) {
                       shown = BoxText(box);
                       Press(box, IDOK);
                   }});
        EXPECT_EQ(answer, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(shown, "");
            EXPECT_EQ(c.id == 1007 ? open.dialog.number : static_cast<double>(open.dialog.single), c.value);
            EXPECT_STREQ(open.dialog.text, "changed");
            continue;
        }
        EXPECT_EQ(shown, "Please enter a number.");
        EXPECT_EQ(FocusId(d), c.id);
        // The start is set to 1 beforehand so that the 0 expected below has to come from the
        // control.
        DWORD start = 1, end = 0;
        SendDlgItemMessageA(d, c.id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, std::string(c.typed).size()) << "the text selected";
        // "changed" was typed into the edit, yet the member keeps its old value because its step
        // stands after the numbers in DoDataExchange.
        EXPECT_STREQ(open.dialog.text, "first") << "the steps after the refused one are skipped";
    }
}

TEST(Exchange, APromptOfTheCallersOwnShowsTheRefusal) {
    OpenDialog open;
    Type(open.h(), 1007, "no");
    // Static because the prompt lambda captures nothing and can reach only variables of static
    // storage. Cleared by hand, since a static outlives one run of the test.
    static std::vector<std::string> prompts;
    prompts.clear();
    CDataExchange exchange(&open.dialog, true);
    exchange.m_prompt = [](const char* text) { prompts.push_back(text); };
    double value = 4;
    bool refused = false;
    try {
        // Called directly rather than through UpdateData, so the exception that ends a refused
        // exchange reaches the test. The value must still be 4 afterwards.
        DDX_Text(&exchange, 1007, value);
    } catch (const CUserException&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(prompts, std::vector<std::string>{"Please enter a number."});
    EXPECT_EQ(value, 4);
}

// The number exchange's text is stored (a chart's settings file) and read by other
// programs: the same fixed form under every C locale a host may set.
TEST(Exchange, NumbersKeepTheFixedFormWhateverTheHostsCLocale) {
    const struct {
        double value;
        const char* text;
    } numbers[] = {{1.5, "1.5"}, {-1234.0625, "-1234.0625"}, {1e-7, "1e-07"}, {123456789012.25, "123456789012.25"},
                   {0, "0"}};
    // German and French write a decimal comma, so a conversion that followed the C locale would
    // give "1,5" for 1.5 and accept it back. The same texts must come out, and the same ones be
    // refused, under all four.
    for (const char* locale : {"German_Germany.1252", "French_France.1252", "English_United States.1252", "C"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        for (const auto& n : numbers) {
            SCOPED_TRACE(n.text);
            EXPECT_EQ(ClNumberText(n.value), n.text);
            double read = 99;
            ASSERT_TRUE(ClParseDouble(n.text, read));
            EXPECT_EQ(read, n.value);
        }
        double untouched = 99;
        for (const char* refused : {"1,5", "inf", "nan", "0x10", "", "-"}) EXPECT_FALSE(ClParseDouble(refused, untouched)) << refused;
        EXPECT_EQ(untouched, 99);
    }
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_ALL, "C");
}

TEST(Exchange, MaxCharsLimitsTheEditAndRefusesALongerValue) {
    OpenDialog open;
    static std::vector<std::string> prompts;
    prompts.clear();
    // In the loading direction the check sets the edit's limit; in the saving direction, further
    // down, it judges the value.
    CDataExchange loading(&open.dialog, false);
    CString value = "abc";
    DDX_Text(&loading, 1006, value);
    DDV_MaxChars(&loading, value, 3);
    EXPECT_EQ(SendDlgItemMessageA(open.h(), 1006, EM_GETLIMITTEXT, 0, 0), 3);
    struct Case {
        const char* value;
        bool refused;
    } cases[] = {{"abc", false}, {"abcd", true}, {"", false}};
    for (const Case& c : cases) {
        CDataExchange saving(&open.dialog, true);
        saving.m_prompt = [](const char* text) { prompts.push_back(text); };
        // DDV_MaxChars takes no control id, so the edit that a refusal concerns is named to the
        // exchange beforehand.
        saving.PrepareEditCtrl(1006);
        bool refused = false;
        try {
            DDV_MaxChars(&saving, CString(c.value), 3);
        } catch (const CUserException&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.value;
    }
    // One prompt for three values: "abc" has exactly the 3 characters allowed, the empty text
    // passes, and only "abcd" is refused.
    EXPECT_EQ(prompts, std::vector<std::string>{"Enter no more than 3 characters."});
}

TEST(OwnerDraw, ControlsDrawMeasureAndColourThemselves) {
    OpenDialog open;
    ExchangeDialog& dialog = open.dialog;
    HWND d = open.h();
    EXPECT_EQ(dialog.combo.measured, 1) << "measured once when subclassed";
    EXPECT_EQ(dialog.combo.GetItemHeight(0), 23);
    dialog.combo.AddItem(10);
    dialog.combo.AddItem(11);
    dialog.combo.SetCurSel(1);
    // Invalidating and then updating paints at once, without a message loop, so the drawn items
    // are recorded before they are checked. The last one must be item 1, the selection.
    dialog.combo.Invalidate();
    dialog.combo.UpdateWindow();
    ASSERT_FALSE(dialog.combo.drawn.empty()) << "the selection drawn by the combo's object";
    EXPECT_EQ(dialog.combo.drawn.back(), 1);
    dialog.button.Invalidate();
    dialog.button.UpdateWindow();
    EXPECT_GE(dialog.button.drawn, 1);

    struct Case {
        int id;
        bool ours;
    } colours[] = {{1013, true}, {1010, false}};
    for (const Case& c : colours) {
        HDC dc = GetDC(d);
        // The message is sent as the system would send it for each static control. The label's own
        // brush must come back for 1013 and some other answer for 1010, which has no object
        // attached.
        const LRESULT brush = SendMessageA(d, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(GetDlgItem(d, c.id)));
        ReleaseDC(d, dc);
        EXPECT_EQ(brush == reinterpret_cast<LRESULT>(dialog.label.brush), c.ours) << c.id;
    }

    // A window of the layer (not a dialog) offers its children's messages the same way.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, ClRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 60}, nullptr, 0));
    DrawnButton child;
    HWND button = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 50, 20, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_TRUE(child.SubclassWindow(button));
    child.Invalidate();
    child.UpdateWindow();
    EXPECT_GE(child.drawn, 1);
}

TEST(String, LoadStringFromTheModule) {
    // A failed load must leave the string as it was, hence "kept" as the starting text.
    struct Case {
        UINT id;
        bool found;
        const char* text;
    } cases[] = {{2000, true, "A string of the module"}, {2999, false, "kept"}};
    for (const Case& c : cases) {
        CString s("kept");
        EXPECT_EQ(s.LoadString(c.id), c.found) << c.id;
        EXPECT_STREQ(s, c.text);
    }
}

TEST(FileDialog, FilterPiecesLoseTheBlanksAroundThem) {
    // The pieces as the common dialogs take them (a literal's own terminator is the last zero).
    auto zeros = [](const auto& literal) { return std::string(literal, sizeof literal); };
    // Only blanks at the ends of a piece go: those around the semicolon in "*.hvl ; *.txt" stay. A
    // filter without the closing bars still ends in two zeros, and an empty one gives an empty
    // string, not a lone zero.
    struct Case {
        const char* filter;
        std::string pieces;
    } cases[] = {
        {"Reports (*.hvl)|*.hvl||", zeros("Reports (*.hvl)\0*.hvl\0")},
        {" Reports | *.hvl ; *.txt |All|*.*||", zeros("Reports\0*.hvl ; *.txt\0All\0*.*\0")},
        {"Text|*.txt", zeros("Text\0*.txt\0")},
        {"", std::string()},
    };
    for (const Case& c : cases) EXPECT_EQ(ClFileFilter(c.filter), c.pieces) << c.filter;
    CFileDialog dialog(TRUE, nullptr, nullptr, 0, " A | *.a ||");
    // Compared by length, since comparing as C strings would end after "A".
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrFilter, 8), std::string("A\0*.a\0\0", 8));
}

// What a file dialog starts with: a path the system's dialog takes whole as it is; a
// longer one (a report reopened from a deep folder, then saved as) never reaches the
// dialog cut, or whole: its file name alone, in a folder that fits.
TEST(FileDialog, ANameTooLongForTheDialogStartsAsItsFileNameInAFolderThatFits) {
    const std::string deep = "C:\\" + std::string(240, 'd');  // 243 characters
    const std::string deeper = deep + "\\" + std::string(30, 'e');
    const std::string longName = std::string(300, 'n') + ".hvl";
    // MAX_PATH is 260 with the terminator, so 259 characters fit: 243 + 1 + 11 + 4 is taken whole,
    // while one more "x" leaves the file name alone. Its folder goes too, because 243 + 1 + 16 is
    // again 260. A file name of 304 characters cannot be shortened, so both name and folder start
    // empty, even though that folder is short.
    struct Case {
        const char* what;
        std::string name, folder;
        std::string startName, startFolder;
    } cases[] = {
        {"short path", "C:\\r\\x.hvl", "C:\\r", "C:\\r\\x.hvl", "C:\\r"},
        {"name alone in a folder", "x.hvl", "C:\\r", "x.hvl", "C:\\r"},
        {"a path of 259", deep + "\\" + std::string(11, 'x') + ".hvl", "", deep + "\\" + std::string(11, 'x') + ".hvl",
         ""},
        {"a path of 260", deep + "\\" + std::string(12, 'x') + ".hvl", deep, std::string(12, 'x') + ".hvl", ""},
        {"in a folder too long itself", deeper + "\\x.hvl", deeper, "x.hvl", ""},
        {"a name alone too long with its folder", std::string(20, 'y') + ".hvl", deep, std::string(20, 'y') + ".hvl",
         ""},
        {"a file name too long itself", "C:\\r\\" + longName, "C:\\r", "", ""},
        {"nothing given", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClFileDialogStart start = ClFileDialogStartOf(c.name.c_str(), c.folder.c_str());
        EXPECT_EQ(start.name, c.startName);
        EXPECT_EQ(start.folder, c.startFolder);
        EXPECT_LT(start.name.size() + start.folder.size(), static_cast<size_t>(MAX_PATH));
    }
}
