// The list mover over two real list boxes and its buttons.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "listmover.h"

namespace {

// Two list boxes and six buttons under a popup that is never shown, with the mover set up over
// them. The source starts with A, B and C, the target empty, and neither has a selection.
struct Lists {
    Lists() {
        parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        for (HWND* list : {&sourceWnd, &targetWnd})
            *list = CreateWindowA("LISTBOX", "", WS_CHILD | LBS_NOTIFY, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
        for (HWND* button : {&add, &remove, &down, &up, &all, &none})
            *button = CreateWindowA("BUTTON", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
        source.Attach(sourceWnd);
        target.Attach(targetWnd);
        for (const char* t : {"A", "B", "C"}) source.AddString(t);
        mover.SetUp(&source, &target, add, remove, down, up, all, none, true);
    }
    // Detached first, because a CListBox destroys the window it still holds when it is destructed.
    // The parent's end then takes the lists and buttons, its children.
    ~Lists() {
        source.Detach();
        target.Detach();
        DestroyWindow(parent);
    }
    std::vector<std::string> targetTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < target.GetCount(); ++i) texts.emplace_back(static_cast<const char*>(target.GetText(i)));
        return texts;
    }
    // One digit per button, in the order Add, Delete, Down, Up, All, None: "000010" means that
    // only All is enabled.
    std::string enabled() const {
        std::string s;
        for (HWND b : {add, remove, down, up, all, none}) s += IsWindowEnabled(b) ? '1' : '0';
        return s;
    }
    HWND parent, sourceWnd, targetWnd, add, remove, down, up, all, none;
    CListBox source, target;
    CListMover mover;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST(ListMover, EveryOperationLeavesTheListsAndButtonsAsExpected) {
    Lists l;
    EXPECT_EQ(l.enabled(), "000010") << "no selection: only All";
    l.source.SetCurSel(0);
    l.mover.Add();
    EXPECT_EQ(l.targetTexts(), (Texts{"A"}));
    EXPECT_EQ(l.source.GetCurSel(), 1) << "advanced to the next text not yet chosen";
    // Selecting from code sends no LBN_SELCHANGE, so the test asks for the button update itself.
    l.source.SetCurSel(0);
    l.mover.UpdateButtons();
    EXPECT_EQ(l.enabled()[0], '0') << "Add stays off for a text already chosen";
    l.mover.Add();
    EXPECT_EQ(l.targetTexts(), (Texts{"A"}));

    // A is in the target already, so only B and C are appended.
    l.mover.All();
    EXPECT_EQ(l.targetTexts(), (Texts{"A", "B", "C"}));
    l.mover.All();
    EXPECT_EQ(l.target.GetCurSel(), -1) << "nothing appended: no selection";

    l.target.SetCurSel(0);
    l.mover.Down();
    EXPECT_EQ(l.targetTexts(), (Texts{"B", "A", "C"}));
    EXPECT_EQ(l.target.GetCurSel(), 1);
    // Digits 1 to 3 are Delete, Down and Up: a middle line can go either way.
    EXPECT_EQ(l.enabled().substr(1, 3), "111");
    l.mover.Up();
    l.mover.Up();
    EXPECT_EQ(l.targetTexts(), (Texts{"A", "B", "C"}));
    EXPECT_EQ(l.enabled().substr(2, 2), "10") << "first line: Down only";

    l.target.SetCurSel(2);
    l.mover.Delete();
    EXPECT_EQ(l.targetTexts(), (Texts{"A", "B"}));
    EXPECT_EQ(l.target.GetCurSel(), 1) << "the last line went: the one before";
    l.target.SetCurSel(0);
    l.mover.Delete();
    EXPECT_EQ(l.target.GetCurSel(), 0);

    l.mover.None();
    EXPECT_TRUE(l.targetTexts().empty());
    EXPECT_EQ(l.enabled().substr(4), "10");
}
