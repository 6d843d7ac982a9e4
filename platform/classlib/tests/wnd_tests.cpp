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
