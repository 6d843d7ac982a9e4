// Message and command maps: the derived class's map first, then the base's.
#include <gtest/gtest.h>

#include <string>

#include "classlib.h"

namespace {

constexpr UINT WM_PING = WM_USER + 5;

class Base : public CCmdTarget {
public:
    std::string ran;
    void OnOpen() { ran += "base-open;"; }
    void OnClose() { ran += "base-close;"; }
    void OnPage() { ran += "base-page;"; }
    LRESULT OnPing(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + l); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Base, CCmdTarget)
ON_COMMAND(10, Base::OnOpen)
ON_COMMAND(11, Base::OnClose)
ON_COMMAND_RANGE(20, 29, Base::OnPage)
ON_MESSAGE(WM_PING, Base::OnPing)
END_MESSAGE_MAP()

class Derived : public Base {
public:
    void OnOpen() { ran += "derived-open;"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Derived, Base)
ON_COMMAND(10, Derived::OnOpen)
END_MESSAGE_MAP()

}  // namespace

TEST(CommandTarget, DerivedMapFirstThenBase) {
    struct Case {
        UINT id;
        bool handled;
        const char* ran;
    };
    const Case cases[] = {
        {10, true, "derived-open;"}, {11, true, "base-close;"}, {20, true, "base-page;"},
        {29, true, "base-page;"},    {30, false, ""},           {WM_PING, false, ""},
    };
    for (const Case& c : cases) {
        Derived target;
        EXPECT_EQ(target.OnCmdMsg(c.id), c.handled) << c.id;
        EXPECT_EQ(target.ran, c.ran) << c.id;
    }
    Base base;
    EXPECT_TRUE(base.OnCmdMsg(10));
    EXPECT_EQ(base.ran, "base-open;");
}

TEST(CommandTarget, MessagesAnswerThroughTheMaps) {
    Derived target;
    LRESULT result = 0;
    EXPECT_TRUE(target.OnMessage(WM_PING, 2, 40, &result));
    EXPECT_EQ(result, 42);
    result = -1;
    EXPECT_FALSE(target.OnMessage(WM_PING + 1, 0, 0, &result));
    EXPECT_EQ(result, -1) << "an unhandled message leaves the result alone";
    EXPECT_FALSE(target.OnMessage(WM_COMMAND, 10, 0, &result)) << "commands go through OnCmdMsg";
    CCmdTarget plain;
    EXPECT_FALSE(plain.OnCmdMsg(10));
}
