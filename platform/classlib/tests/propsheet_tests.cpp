// Property sheets and pages driven through their controls and the sheet's messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "classlib.h"
#include "dialog_fixture.h"

namespace {

// Counts what it draws and answers a tall item height.
class TallList : public CListBox {
public:
    // The test reads 31 back through LB_GETITEMHEIGHT, which ties the control's height to this
    // override.
    void MeasureItem(MEASUREITEMSTRUCT* item) override { item->itemHeight = 31; }
    // The test only asks for more than zero, because the number of paints depends on the system
    // and not on the code under test.
    void DrawItem(DRAWITEMSTRUCT* item) override { ++drawn; (void)item; }
    int drawn = 0;
};

// Binds five members to the controls of one page. DoDataExchange serves both directions, so the
// same five bindings first fill the controls and later read them back.
class FirstPage : public CPropertyPage {
public:
    FirstPage() : CPropertyPage(200) { m_caption = "First"; }
    BOOL OnInitDialog() override {
        // The list is subclassed before it gets its items, and both controls are filled before the
        // base class runs. An index can be selected only once its item exists: listIndex 2 needs
        // "c" to be in the list.
        list.SubclassDlgItem(1004, this);
        for (const char* t : {"a", "b", "c"}) {
            list.AddString(t);
            ::SendDlgItemMessageA(m_hWnd, 1005, CB_ADDSTRING, 0, LPARAM(t));
        }
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 1000, number);
        // The check takes no control id. It stands directly after the exchange of control 1000,
        // and the refusal test expects the focus on that control. With the range 1 to 9, 7 passes
        // and 12 is refused.
        DDV_MinMaxInt(dx, number, 1, 9);
        DDX_Check(dx, 1001, check);
        // The value is the position in the group that begins at 1002, so 1 means that button 1003
        // is set and 0 means 1002.
        DDX_Radio(dx, 1002, radio);
        DDX_LBIndex(dx, 1004, listIndex);
        DDX_CBIndex(dx, 1005, comboIndex);
    }
    void OnOK() override {
        ++oks;
        CPropertyPage::OnOK();
    }
    void OnCancel() override { ++cancels; }
    // The starting values all differ from what the first test enters (5 to 7, 1 to 0, 1 to 0, 2 to
    // 0, 1 to 2), so a binding that reads nothing back shows up.
    int number = 5, check = 1, radio = 1, listIndex = 2, comboIndex = 1;
    int oks = 0, cancels = 0;
    TallList list;
};

class SecondPage : public CPropertyPage {
public:
    SecondPage() : CPropertyPage(201) { m_caption = "Second"; }
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1010, text); }
    // Only counts; unlike FirstPage it does not go on to the base class.
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    CString text = "start";
    int oks = 0, cancels = 0;
};

// Asks the sheet afresh on each call, since PSM_SETCURSEL changes the current page and a handle
// fetched earlier would still name the page before it.
HWND pageOf(HWND sheet) { return HWND(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

}  // namespace

TEST(Sheet, PagesExchangeTheirValuesAndOkReachesEveryPage) {
    FirstPage first;
    SecondPage second;
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.m_startPage = 1;
    std::string startText, firstNumber, caption;
    bool checked = false, radioTwo = false;
    int listSel = -1, comboSel = -1, itemHeight = 0, activeAtStart = -1;
    INT_PTR answer = 0;
    // DoModal blocks, so the handler works on the sheet while it is open and notes what it sees in
    // locals. The checks come afterwards, when the controls can no longer be asked.
    RunDialogs([&] { answer = sheet.DoModal(); },
               {[&](HWND s) {
                    char text[64] = {};
                    GetWindowTextA(s, text, sizeof text);
                    caption = text;
                    activeAtStart = sheet.GetActiveIndex();
                    startText = TextOf(pageOf(s), 1010);
                    Type(pageOf(s), 1010, "changed");
                    // Moves from the second page to the first by index, so the text just typed has
                    // to survive its page being left.
                    SendMessageA(s, PSM_SETCURSEL, 0, 0);
                    HWND p = pageOf(s);
                    firstNumber = TextOf(p, 1000);
                    checked = Checked(p, 1001);
                    radioTwo = Checked(p, 1003);
                    listSel = Selection(p, 1004);
                    comboSel = Selection(p, 1005);
                    itemHeight = int(SendDlgItemMessageA(p, 1004, LB_GETITEMHEIGHT, 0, 0));
                    // A pending paint otherwise waits until the message queue is empty, and the
                    // sheet could be closed before that. This asks for it now, so that there is
                    // drawing to count.
                    UpdateWindow(p);
                    Type(p, 1000, "7");
                    // The box starts checked, so one press clears it and check ends as 0.
                    Press(p, 1001);
                    Press(p, 1002);
                    ChooseIndex(p, 1004, 0);
                    ChooseIndex(p, 1005, 2);
                    Press(s, IDOK);
                }});
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(caption, "Sheet");
    EXPECT_EQ(activeAtStart, 1) << "the sheet opens on the page of its index";
    EXPECT_EQ(startText, "start");
    EXPECT_EQ(firstNumber, "5");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(radioTwo);
    EXPECT_EQ(listSel, 2);
    EXPECT_EQ(comboSel, 1);
    EXPECT_EQ(itemHeight, 31) << "the height is asked when the template's list is subclassed";
    EXPECT_GT(first.list.drawn, 0) << "the list's items are drawn by its object";
    EXPECT_EQ(second.text, "changed") << "the page left kept its value";
    EXPECT_EQ(first.number, 7);
    EXPECT_EQ(first.check, 0);
    EXPECT_EQ(first.radio, 0);
    EXPECT_EQ(first.listIndex, 0);
    EXPECT_EQ(first.comboIndex, 2);
    EXPECT_EQ(first.oks, 1);
    EXPECT_EQ(second.oks, 1);
    EXPECT_EQ(first.cancels + second.cancels, 0);
    // The sheet object outlives its window and must not keep the old handle.
    EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST(Sheet, ARefusedValueKeepsItsPageAndCancelReachesPagesNeverShown) {
    FirstPage first;
    SecondPage second;
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    std::string shown;
    int activeAfter = -1, focus = 0;
    INT_PTR answer = 0;
    // Two dialogs are expected, so there are two handlers: the first drives the sheet, the second
    // answers the message box that the refused value brings up.
    RunDialogs([&] { answer = sheet.DoModal(); },
               {[&](HWND s) {
                    Type(pageOf(s), 1000, "12");
                    // The call returns only after the message box has been answered, so the index
                    // and the focus read next show the state after the refusal.
                    SendMessageA(s, PSM_SETCURSEL, 1, 0);
                    activeAfter = sheet.GetActiveIndex();
                    focus = FocusId(pageOf(s));
                    Press(s, IDCANCEL);
                },
                [&](HWND box) {
                    shown = BoxText(box);
                    Press(box, IDOK);
                }});
    EXPECT_EQ(shown, "Please enter an integer between 1 and 9.");
    EXPECT_EQ(activeAfter, 0);
    EXPECT_EQ(focus, 1000);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(first.cancels, 1);
    EXPECT_EQ(second.cancels, 1) << "the page never shown is told too";
}

TEST(Sheet, ASheetWithoutPagesEndsAsCancelledWithoutAWindow) {
    CPropertySheet sheet("Empty");
    // The handler is there only in case a dialog appears; the returned count of 0 shows that it
    // was not needed.
    int dialogs = RunDialogs([&] { EXPECT_EQ(sheet.DoModal(), IDCANCEL); }, {[](HWND) {}});
    EXPECT_EQ(dialogs, 0);
}
