// The window object: attach and detach, the permanent map, and the window that goes
// with the object.
#include <gtest/gtest.h>

#include "classlib.h"

namespace {
HWND makeWindow() {
    return CreateWindowExA(0, "STATIC", "test", 0, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}
}  // namespace

TEST(Window, AttachDetachAndThePermanentMap) {
    HWND window = makeWindow();
    ASSERT_NE(window, nullptr);
    {
        CWnd object;
        EXPECT_FALSE(object.Attach(nullptr));
        ASSERT_TRUE(object.Attach(window));
        EXPECT_EQ(object.GetSafeHwnd(), window);
        EXPECT_EQ(CWnd::FromHandlePermanent(window), &object);
        EXPECT_FALSE(object.Attach(window)) << "an object holds one window";

        CWnd other;
        EXPECT_FALSE(other.Attach(window)) << "a window has one object";
        EXPECT_EQ(other.GetSafeHwnd(), nullptr);

        EXPECT_EQ(object.Detach(), window);
        EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
        EXPECT_TRUE(IsWindow(window)) << "detaching leaves the window";
        EXPECT_TRUE(other.Attach(window));
        EXPECT_EQ(other.Detach(), window);
    }
    EXPECT_TRUE(IsWindow(window));

    {
        CWnd owner;
        ASSERT_TRUE(owner.Attach(window));
        EXPECT_TRUE(owner.IsLive());
    }
    EXPECT_FALSE(IsWindow(window)) << "an object destroys the window it still holds";
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST(Window, MessagesGoToTheAttachedWindow) {
    CWnd object;
    EXPECT_EQ(object.SendMessage(WM_GETTEXTLENGTH), 0) << "nothing to send to";
    EXPECT_FALSE(object.DestroyWindow());
    ASSERT_TRUE(object.Attach(makeWindow()));
    EXPECT_EQ(object.SendMessage(WM_GETTEXTLENGTH), 4);
    HWND window = object.GetSafeHwnd();
    EXPECT_TRUE(object.DestroyWindow());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(object.GetSafeHwnd(), nullptr);
}

namespace {

// A window of our own that notes what reached it.
class OwnWindow : public CWnd {
public:
    HWND seenAtCreate = nullptr;
    int sizes = 0;
    bool postDestroyed = false;
    LRESULT OnCreate(WPARAM, LPARAM) {
        seenAtCreate = GetSafeHwnd();
        return 0;
    }
    LRESULT OnSize(WPARAM, LPARAM) {
        ++sizes;
        return 0;
    }
    LRESULT OnAnswer(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }

protected:
    void PostNcDestroy() override { postDestroyed = true; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnWindow, CWnd)
ON_MESSAGE(WM_CREATE, OwnWindow::OnCreate)
ON_MESSAGE(WM_SIZE, OwnWindow::OnSize)
ON_MESSAGE(WM_APP + 1, OwnWindow::OnAnswer)
END_MESSAGE_MAP()

}  // namespace

TEST(Window, OwnWindowsTakeTheirMessagesThroughTheMap) {
    ASSERT_TRUE(CWnd::RegisterClassOnce("ClassLibOwnWindow", CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_CROSS)));
    EXPECT_TRUE(CWnd::RegisterClassOnce("ClassLibOwnWindow", 0, nullptr)) << "registered once";
    OwnWindow own;
    ASSERT_TRUE(own.CreateEx(0, "ClassLibOwnWindow", "text", WS_POPUP, RECT{0, 0, 50, 40}, nullptr, 0));
    HWND window = own.GetSafeHwnd();
    EXPECT_EQ(own.seenAtCreate, window) << "attached before its first message";
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &own);
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT expected;
    } cases[] = {{WM_APP + 1, 21, 42}, {WM_GETTEXTLENGTH, 0, 4}, {WM_APP + 2, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(SendMessageA(window, c.message, c.wParam, 0), c.expected) << c.message;
    const int before = own.sizes;
    SetWindowPos(window, nullptr, 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GT(own.sizes, before);
    EXPECT_FALSE(own.CreateEx(0, "ClassLibOwnWindow", "", WS_POPUP, RECT{0, 0, 5, 5}, nullptr, 0)) << "holds one already";
    ::DestroyWindow(window);
    EXPECT_TRUE(own.postDestroyed);
    EXPECT_EQ(own.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}
