// A field opened for typing with the right button, pressed and released by the user:
// the release belongs to the press that opened the editor, not to the editor.
#include <gtest/gtest.h>

#include "designer_fixture.h"
#include "itemwnd.h"
#include "plxribbon.h"
#include "real_input.h"

using namespace dsntest;

namespace {

// A context menu that comes up is read and closed from its own menu loop, so that the
// test goes on whatever the designer does.
HWND g_menuSeen = nullptr;
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND menu = ShownPopupMenu()) {
        g_menuSeen = menu;
        EndMenu();
    }
}

class RightClickEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        design = SampleInDesign(frame.hwnd(), 760, 560);
        ASSERT_NE(design, nullptr);
        HWND engine = EngineOf(design);
        HWND detail = GetDlgItem(GetDlgItem(design, 1003), GRE_SLOT_DETAIL * 11 + GRE_GROUP_DETAIL);
        for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
            if (HWND w = FindItemWindow(detail, f); w && IsWindowVisible(w)) item = w;
        ASSERT_NE(item, nullptr);
        SetForegroundWindow(frame.hwnd());
        timer = SetTimer(nullptr, 0, 100, CloseMenu);
        g_menuSeen = nullptr;
    }
    void TearDown() override {
        KillTimer(nullptr, timer);
        if (IsWindow(design)) DestroyWindow(design);
    }
    HWND Editor() const { return reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0)); }
    // Waits (bounded) for a menu to come up and be closed.
    void WaitForMenu() {
        for (int i = 0; i < 20 && !g_menuSeen; ++i) {
            Sleep(20);
            Pump();
        }
    }
    HostFrame frame;
    HWND design = nullptr, item = nullptr;
    UINT_PTR timer = 0;
};

TEST_F(RightClickEdit, TheOpeningPressesReleaseShowsNoMenu) {
    PointAt(item, POINT{3, 3});
    Button(true, true);
    HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetDlgCtrlID(editor), 9);
    Button(true, false);
    WaitForMenu();
    EXPECT_EQ(g_menuSeen, nullptr);
    // The editor stays open with the focus, ready for typing.
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_EQ(GetFocus(), editor);
    // A right click of the user's own in the open editor gets the edit's menu.
    ClickAt(editor, POINT{3, 3}, true);
    WaitForMenu();
    EXPECT_NE(g_menuSeen, nullptr);
    EXPECT_TRUE(IsWindow(editor));
}

// What is typed in the editor shows in the ribbon's content box as it is typed.
TEST_F(RightClickEdit, TypingShowsInTheContentBox) {
    ClickAt(item, POINT{3, 3}, true);
    HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    HWND content = GetWindow(GetDlgItem(design, RIB_CONTENT), GW_CHILD);
    ASSERT_NE(content, nullptr);
    SendMessageA(editor, EM_SETSEL, 0, -1);
    TypeText(L"Amount * 3");
    EXPECT_EQ(TextOf(editor), "Amount * 3");
    EXPECT_EQ(TextOf(content), "Amount * 3");
    Key(VK_BACK);
    EXPECT_EQ(TextOf(content), "Amount * ");
    TypeText(L"4");
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(TextOf(content), "Amount * 4");
    EXPECT_EQ(g_menuSeen, nullptr);
}

}  // namespace
