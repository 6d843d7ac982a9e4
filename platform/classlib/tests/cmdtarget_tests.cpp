// Message and command maps: the derived class's map first, then the base's.
#include <gtest/gtest.h>

#include <string>

#include "classlib.h"

namespace {

// Builds small command targets whose command handlers append a word to a string, calls OnCmdMsg or
// OnMessage on them directly, with no window or message loop, and compares the answer with what
// was appended. Base and Derived share the string, so its content tells which class's handler took
// an id. Notified does the same for control codes and WM_NOTIFY, where the handler also writes a
// result.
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
    // Ids 20 and 29 are the two ends of the range entry and 30 lies just past it. WM_PING given as
    // a command id finds nothing, although the map has a message entry with that number: the two
    // kinds of entry are matched apart.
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
    // Neither 0 nor the 42 from above, so the check below can tell an untouched result from one
    // that was reset.
    result = -1;
    EXPECT_FALSE(target.OnMessage(WM_PING + 1, 0, 0, &result));
    EXPECT_EQ(result, -1) << "an unhandled message leaves the result alone";
    EXPECT_FALSE(target.OnMessage(WM_COMMAND, 10, 0, &result)) << "commands go through OnCmdMsg";
    CCmdTarget plain;
    EXPECT_FALSE(plain.OnCmdMsg(10));
}

namespace {

class Notified : public CCmdTarget {
public:
    std::string ran;
    void OnClicked() { ran += "clicked;"; }
    void OnChanged() { ran += "changed;"; }
    void OnSelChanging(NMHDR* header, LRESULT* result) {
        ran += "changing " + std::to_string(header->idFrom) + ";";
        *result = 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Notified, CCmdTarget)
ON_COMMAND(40, Notified::OnClicked)
ON_CONTROL(EN_CHANGE, 41, Notified::OnChanged)
ON_NOTIFY(1, 301, Notified::OnSelChanging)
ON_NOTIFY_RANGE(2, 310, 319, Notified::OnSelChanging)
END_MESSAGE_MAP()

}  // namespace

TEST(CommandTarget, ControlNotificationsAndNotifyCodesFindTheirOwnEntries) {
    // An id with another code is another entry: 40 runs with code 0, which is what an ON_COMMAND
    // entry answers, and 41 with EN_CHANGE.
    struct Command {
        UINT id, code;
        bool handled;
        const char* ran;
    } commands[] = {
        {40, 0, true, "clicked;"}, {40, EN_CHANGE, false, ""}, {41, EN_CHANGE, true, "changed;"},
        {41, 0, false, ""},        {41, EN_KILLFOCUS, false, ""},
    };
    for (const Command& c : commands) {
        Notified target;
        EXPECT_EQ(target.OnCmdMsg(c.id, c.code), c.handled) << c.id << "/" << c.code;
        EXPECT_EQ(target.ran, c.ran) << c.id << "/" << c.code;
    }
    // The handler writes 1, so a result still at -1 shows that it did not run. 315 falls inside
    // the range 310 to 319 and 320 just outside; 301 with code 2 and 302 with code 1 match an
    // entry by half, which is not enough.
    struct Notice {
        UINT_PTR id;
        UINT code;
        bool handled;
        LRESULT result;
    } notices[] = {{301, 1, true, 1}, {301, 2, false, -1}, {302, 1, false, -1}, {315, 2, true, 1}, {320, 2, false, -1}};
    for (const Notice& n : notices) {
        Notified target;
        NMHDR header = {nullptr, n.id, n.code};
        LRESULT result = -1;
        EXPECT_EQ(target.OnMessage(WM_NOTIFY, n.id, reinterpret_cast<LPARAM>(&header), &result), n.handled)
            << n.id << "/" << n.code;
        EXPECT_EQ(result, n.result) << n.id << "/" << n.code;
    }
}
