// The window object: attach and detach, the permanent map, and the window that goes
// with the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib.h"

namespace {
// Uses the system's STATIC class, so nothing has to be registered. The window has no parent and is
// not visible, and its text "test" gives the length 4 checked later. The caller has to destroy it
// or hand it to an object that does.
HWND makeWindow() {
    return CreateWindowExA(0, "STATIC", "test", 0, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}
}  // namespace

TEST(Window, AttachDetachAndThePermanentMap) {
    HWND window = makeWindow();
    ASSERT_NE(window, nullptr);
    {
        // The inner block makes the destructors run at its closing brace, so the state of the
        // window can be checked after the objects are gone.
        CWnd object;
        EXPECT_FALSE(object.Attach(nullptr));
        ASSERT_TRUE(object.Attach(window));
        EXPECT_EQ(object.GetSafeHwnd(), window);
        EXPECT_EQ(CWnd::FromHandlePermanent(window), &object);
        EXPECT_FALSE(object.Attach(window)) << "an object holds one window";

        CWnd other;
        EXPECT_FALSE(other.Attach(window)) << "a window has one object";
        // A refused attach must leave the second object empty; otherwise its destructor would take
        // the window with it.
        EXPECT_EQ(other.GetSafeHwnd(), nullptr);

        // Detaching gives the handle back and clears the map entry, which is what lets the other
        // object attach the same window below.
        EXPECT_EQ(object.Detach(), window);
        EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
        EXPECT_TRUE(IsWindow(window)) << "detaching leaves the window";
        EXPECT_TRUE(other.Attach(window));
        // Has to come before the end of the block: an object that still holds the window destroys
        // it, and the check after the block needs it alive.
        EXPECT_EQ(other.Detach(), window);
    }
    EXPECT_TRUE(IsWindow(window));

    {
        // This time nothing is detached, so leaving the block ends the window.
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
    // The handle is kept in a local because destroying the window clears it in the object.
    HWND window = object.GetSafeHwnd();
    EXPECT_TRUE(object.DestroyWindow());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(object.GetSafeHwnd(), nullptr);
}

namespace {

// A window of our own that notes what reached it.
class OwnWindow : public CWnd {
public:
    // Noted in OnCreate, so that the test can tell whether the handle was already in the object at
    // that time.
    HWND seenAtCreate = nullptr;
    int sizes = 0;
    bool postDestroyed = false;
    LRESULT OnCreate(WPARAM, LPARAM) {
        seenAtCreate = GetSafeHwnd();
        // 0 lets the creation go on; -1 would make Windows destroy the window.
        return 0;
    }
    LRESULT OnSize(WPARAM, LPARAM) {
        ++sizes;
        return 0;
    }
    // Doubling gives an answer the default procedure would not: 21 comes back as 42, while an
    // unhandled message of this range gives 0.
    LRESULT OnAnswer(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }

protected:
    // Only takes a note and does not delete the object, which lives on the test's stack.
    void PostNcDestroy() override { postDestroyed = true; }
    DECLARE_MESSAGE_MAP()
};

// Messages without an entry here go on to the map of CWnd and from there to the default handling.
BEGIN_MESSAGE_MAP(OwnWindow, CWnd)
ON_MESSAGE(WM_CREATE, OwnWindow::OnCreate)
ON_MESSAGE(WM_SIZE, OwnWindow::OnSize)
ON_MESSAGE(WM_APP + 1, OwnWindow::OnAnswer)
END_MESSAGE_MAP()

}  // namespace

TEST(Window, OwnWindowsTakeTheirMessagesThroughTheMap) {
    ASSERT_TRUE(CWnd::RegisterClassOnce("ClassLibOwnWindow", CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_CROSS)));
    // Other styles and no cursor are passed, and the answer is still TRUE, because the name is
    // already known.
    EXPECT_TRUE(CWnd::RegisterClassOnce("ClassLibOwnWindow", 0, nullptr)) << "registered once";
    OwnWindow own;
    ASSERT_TRUE(own.CreateEx(0, "ClassLibOwnWindow", "text", WS_POPUP, RECT{0, 0, 50, 40}, nullptr, 0));
    HWND window = own.GetSafeHwnd();
    EXPECT_EQ(own.seenAtCreate, window) << "attached before its first message";
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &own);
    // The three cases are a message in the map (21 doubled), one left to the default procedure
    // (the length of "text") and one that nobody handles.
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT expected;
    } cases[] = {{WM_APP + 1, 21, 42}, {WM_GETTEXTLENGTH, 0, 4}, {WM_APP + 2, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(SendMessageA(window, c.message, c.wParam, 0), c.expected) << c.message;
    // Creation may already have sent WM_SIZE, so the test compares with the count so far instead
    // of with zero.
    const int before = own.sizes;
    // The size goes from 50 by 40 to 80 by 60; with an unchanged size there would be no WM_SIZE to
    // count.
    SetWindowPos(window, nullptr, 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GT(own.sizes, before);
    EXPECT_FALSE(own.CreateEx(0, "ClassLibOwnWindow", "", WS_POPUP, RECT{0, 0, 5, 5}, nullptr, 0)) << "holds one already";
    ::DestroyWindow(window);
    EXPECT_TRUE(own.postDestroyed);
    EXPECT_EQ(own.GetSafeHwnd(), nullptr);
    // The handle is no longer valid here and serves only as a key for the lookup.
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

namespace {

// A window object that writes down what reaches it.
class LoggingWnd : public CWnd {
public:
    // The log belongs to the caller and must outlive the object, which may delete itself before
    // the log is read.
    explicit LoggingWnd(std::vector<std::string>* log) : log_(log) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Runs for the first message only, and before the base class sees it, so it records
        // whether the handle was set by then.
        if (!firstSeen) firstSeen = true, attachedAtFirst = m_hWnd != nullptr, first = message;
        // Only these four are logged. Other messages, such as those for size and activation, vary
        // in number and order and would make the exact comparisons fail.
        if (message == WM_NCCREATE || message == WM_CREATE || message == WM_DESTROY || message == WM_NCDESTROY)
            log_->push_back(name(message));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {
        // A handle that is still set changes the text, so the comparison with plain "post-destroy"
        // also proves that the window was detached first.
        log_->push_back(std::string("post-destroy") + (m_hWnd ? " still attached" : ""));
        // Must stay the last statement, as no member may be touched afterwards. It is switched on
        // only for objects made with new.
        if (deletesItself) delete this;
    }
    LRESULT OnPing(WPARAM wParam, LPARAM) {
        log_->push_back("ping");
        return static_cast<LRESULT>(wParam) + 1;
    }
    void OnCommandSeven() { log_->push_back("command 7"); }
    bool deletesItself = false;
    bool firstSeen = false, attachedAtFirst = false;
    UINT first = 0;

    static std::string name(UINT message) {
        switch (message) {
            case WM_NCCREATE: return "nccreate";
            case WM_CREATE: return "create";
            case WM_DESTROY: return "destroy";
            // WindowProc passes in only the four logged messages, so the default stands for
            // WM_NCDESTROY.
            default: return "ncdestroy";
        }
    }

private:
    std::vector<std::string>* log_;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoggingWnd, CWnd)
ON_MESSAGE(WM_APP + 1, LoggingWnd::OnPing)
ON_COMMAND(7, LoggingWnd::OnCommandSeven)
END_MESSAGE_MAP()

LRESULT CALLBACK foreignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The 42 marks an answer from this procedure, since DefWindowProcA returns 0 for such a
    // message.
    if (message == WM_APP + 2) return 42;
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* foreignClass() {
    // The static initialiser registers the class on the first call only; a second registration
    // under the same name would fail. Each call returns the same pointer, which the dispatch test
    // relies on when it compares cls with foreignClass().
    static const char* name = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = foreignProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ClTestForeign";
        RegisterClassA(&wc);
        return "ClTestForeign";
    }();
    return name;
}

const RECT kRect = {0, 0, 50, 40};

}  // namespace

TEST(Window, MadeThroughTheLayerTheObjectSeesEveryMessageAndTheLastOneLast) {
    // For a class of the layer and for a class of someone else's alike.
    for (const char* cls : {ClRegisterWndClass(0), foreignClass()}) {
        SCOPED_TRACE(cls);
        std::vector<std::string> log;
        // Made with new and never deleted here: PostNcDestroy does that once the window is gone.
        auto* object = new LoggingWnd(&log);
        object->deletesItself = true;
        ASSERT_TRUE(object->CreateEx(0, cls, "w", WS_POPUP, kRect, nullptr, 0));
        HWND window = object->m_hWnd;
        EXPECT_TRUE(object->attachedAtFirst) << "attached before the first message";
        // Windows may send WM_GETMINMAXINFO ahead of WM_NCCREATE, so either may come first.
        EXPECT_TRUE(object->first == WM_GETMINMAXINFO || object->first == WM_NCCREATE) << object->first;
        EXPECT_EQ(log, (std::vector<std::string>{"nccreate", "create"}));

        // Dispatch: the map's handler, a command through the command map, the rest to the
        // procedure the window had (for the foreign class).
        EXPECT_EQ(object->SendMessage(WM_APP + 1, 4), 5);
        // The low word of wParam is the command id 7 and the high word is 0, which is what
        // ON_COMMAND matches.
        object->SendMessage(WM_COMMAND, 7);
        EXPECT_EQ(log.back(), "command 7");
        EXPECT_EQ(SendMessageA(window, WM_APP + 2, 0, 0), cls == foreignClass() ? 42 : 0);

        // Clears the creation entries, so that the order of destruction is compared by itself.
        log.clear();
        // Deletes the object as well. From here on only the log and the handle value may be used,
        // not the object pointer.
        DestroyWindow(window);
        EXPECT_EQ(log, (std::vector<std::string>{"destroy", "ncdestroy", "post-destroy"}))
            << "detached before the post-destruction step, which deletes the object";
        EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    }
}

TEST(Window, ARefusedCreationLeavesNoObjectAttached) {
    class Refusing : public CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            // The exception must be caught before it reaches the system code that called the
            // window procedure, and the creation must then be reported as failed.
            if (message == WM_CREATE) throw CMemoryException();  // no exception leaves the procedure
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } object;
    EXPECT_FALSE(object.CreateEx(0, ClRegisterWndClass(0), "", WS_POPUP, kRect, nullptr, 0));
    EXPECT_EQ(object.m_hWnd, nullptr);
}

TEST(Window, SubclassingAWindowMadeElsewhere) {
    HWND window = CreateWindowExA(0, foreignClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    std::vector<std::string> log;
    {
        // Declared in its own block and detached before the end of it, so that the window outlives
        // the object.
        LoggingWnd object(&log);
        ASSERT_TRUE(object.SubclassWindow(window));
        // The map answers first: OnPing returns 1 + 1.
        EXPECT_EQ(SendMessageA(window, WM_APP + 1, 1, 0), 2);
        EXPECT_EQ(SendMessageA(window, WM_APP + 2, 0, 0), 42) << "the old procedure still answers";
        EXPECT_EQ(object.Detach(), window);
        // foreignProc has no case for WM_APP + 1, so the default 0 shows that the object is out of
        // the path.
        EXPECT_EQ(SendMessageA(window, WM_APP + 1, 1, 0), 0) << "its own procedure again";
    }
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

TEST(Window, TemporaryObjectsLiveWhileALockHoldsThem) {
    HWND window = makeWindow();
    // Drops temporaries left by anything that ran before, so that the counts below start from
    // zero.
    CWnd::DeleteTempMap();
    {
        CTempMapLock outer;
        CWnd* temporary = CWnd::FromHandle(window);
        ASSERT_NE(temporary, nullptr);
        EXPECT_EQ(temporary->m_hWnd, window);
        EXPECT_EQ(CWnd::FromHandle(window), temporary) << "one temporary per handle";
        EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
        {
            // The inner lock is released at once at its brace, while the outer one still holds the
            // temporary.
            CTempMapLock inner;
        }
        EXPECT_EQ(CWnd::TempMapCount(), 1) << "an inner lock does not free them";
    }
    EXPECT_EQ(CWnd::TempMapCount(), 0);
    EXPECT_TRUE(IsWindow(window)) << "a temporary never destroys its window";
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    CWnd permanent;
    ASSERT_TRUE(permanent.Attach(window));
    // With a permanent object in place FromHandle returns that one and makes no temporary. The
    // object still holds the window at the end of the test and so destroys it.
    EXPECT_EQ(CWnd::FromHandle(window), &permanent);
    EXPECT_EQ(CWnd::TempMapCount(), 0);
}

TEST(Window, ClassNamesAreMadeOncePerSetOfValues) {
    const char* a = ClRegisterWndClass(CS_DBLCLKS);
    ASSERT_NE(a, nullptr);
    // Compares the pointers, not the text: the same values must give back the very same name.
    EXPECT_EQ(ClRegisterWndClass(CS_DBLCLKS), a);
    EXPECT_STRNE(ClRegisterWndClass(CS_DBLCLKS, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), a);
    // Copies the name before the class is unregistered, so that the lines below do not depend on
    // what a points to by then.
    const std::string name = a;
    EXPECT_TRUE(ClUnregisterWndClass(a));
    EXPECT_FALSE(ClUnregisterWndClass(name.c_str()));
    EXPECT_STREQ(ClRegisterWndClass(CS_DBLCLKS), name.c_str()) << "registered again under the same name";
}
