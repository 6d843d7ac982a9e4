// Host messages about the selected items: a message passed on to the selected fields'
// windows, a format picture set for a field only when it reads for the data type, and
// the ribbon after Format Box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "exvoral.h"
#include "itemwnd.h"
#include "plxribbon.h"
#include "report_items.h"

using dsntest::FieldInfo;
using dsntest::SampleDesign;

namespace {

// Drives the Design window with host messages and checks what reaches the engine, the fields'
// windows and the ribbon. Each test builds its own sample design and sends to its design window.
// The first test watches delivery through a thread hook that records into a vector shared by way
// of a global pointer, so hook and pointer are set before the send and taken down before the
// results are checked. The other two compare the state before and after a message.
constexpr UINT kPassed = WM_APP + 7;
constexpr int kBoxLeft = 107;  // the engine's Format Box dialog's left

struct Seen {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};
// A hook procedure gets no context argument, so the list is reached through this global; null
// means nothing is recorded.
std::vector<Seen>* g_seen = nullptr;
HHOOK g_hook = nullptr;

// WH_CALLWNDPROC runs before the receiving window's procedure and sees sent messages, not posted
// ones. Every call is handed on, recorded or not.
LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_seen && call->message == kPassed) g_seen->push_back({call->hwnd, call->wParam, call->lParam});
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

// Gives the first field whose formula text matches exactly, or 0 when none does, which the callers
// assert against.
uint32_t FieldShowing(HWND engine, const char* formula) {
    for (uint32_t field : dsntest::ObjectsOf(engine, GRE_KIND_FIELD))
        if (dsntest::FormulaText(engine, field) == formula) return field;
    return 0;
}

TEST(FieldHostMessages, SendToSelectedFieldsReachesEachSelectedFieldsWindow) {
    ASSERT_NE(dsntest::Library(), nullptr);
    SampleDesign d;
    const uint32_t line = d.NewLine(d.Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), 0);
    // Field b stays unselected between a and c, so a message sent to every field would give three
    // entries instead of two.
    const uint32_t a = d.NewField(line, 0, 1000, 800), b = d.NewField(line, a, 2500, 800),
                   c = d.NewField(line, b, 4000, 800);
    dsntest::Pump();
    HWND block = d.BlockWindow(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    HWND windowA = FindItemWindow(block, a), windowC = FindItemWindow(block, c);
    ASSERT_TRUE(windowA && windowC);
    d.Select({a, c});

    std::vector<Seen> seen;
    g_seen = &seen;
    g_hook = SetWindowsHookExA(WH_CALLWNDPROC, OnCall, nullptr, GetCurrentThreadId());
    // The hook must see words[1] as the message, words[2] as wParam (11) and words[3] as lParam
    // (22).
    const uint32_t words[4] = {0, kPassed, 11, 22};
    const LRESULT answer = SendMessageA(d.design, WM_DSN_SENDTOSELECTEDFIELDS, 0, reinterpret_cast<LPARAM>(words));
    const LRESULT none = SendMessageA(d.design, WM_DSN_SENDTOSELECTEDFIELDS, 0, 0);
    // Unhooked before the first ASSERT, which may return early and leave the hook pointing at a
    // dead local vector.
    UnhookWindowsHookEx(g_hook);
    g_seen = nullptr;

    EXPECT_EQ(answer, 1);
    EXPECT_EQ(none, 0);
    ASSERT_EQ(seen.size(), 2u);
    // Both lists are sorted because the order of delivery is not part of the check.
    std::vector<HWND> windows = {seen[0].window, seen[1].window};
    std::sort(windows.begin(), windows.end());
    std::vector<HWND> expected = {windowA, windowC};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(windows, expected);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.wParam, 11u);
        EXPECT_EQ(s.lParam, 22);
    }
}

TEST(FieldHostMessages, SetFieldPictureTakesOnlyAPictureOfTheDataType) {
    ASSERT_NE(dsntest::Library(), nullptr);
    SampleDesign d;
    const uint32_t amount = FieldShowing(d.engine, "Amount"), ordered = FieldShowing(d.engine, "Ordered");
    ASSERT_TRUE(amount && ordered);
    struct Case {
        uint32_t field;
        uint32_t dataType;
        const char* picture;
        bool taken;
    } cases[] = {
        {amount, GEE_TYPE_NUMBER, "abc", false},
        {amount, GEE_TYPE_NUMBER, "#,##0.00", true},
        {ordered, GEE_TYPE_DATETIME, "#0", false},
        {ordered, GEE_TYPE_DATETIME, "dd-MMM-yy", true},
    };
    for (const Case& c : cases) {
        // Read anew for each case, since an accepted picture stays: "abc" must answer 0 and leave
        // this text, while "#,##0.00" answers 1 and replaces it.
        const std::string before = FieldInfo(d.engine, c.field).picture;
        DsnFieldPicture record = {c.field, c.dataType, c.picture};
        EXPECT_EQ(SendMessageA(d.design, WM_DSN_SETFIELDPICTURE, 0, reinterpret_cast<LPARAM>(&record)), c.taken ? 1 : 0)
            << c.picture;
        EXPECT_EQ(std::string(FieldInfo(d.engine, c.field).picture), c.taken ? std::string(c.picture) : before)
            << c.picture;
    }
}

// The ribbon's position follows a box that Format Box moved.
TEST(FieldHostMessages, FormatBoxRefreshesTheRibbon) {
    ASSERT_NE(dsntest::Library(), nullptr);
    SampleDesign d;
    const uint32_t box = d.NewItem(WM_GRE_BOX_CREATE, d.Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), 500, 0);
    ASSERT_NE(box, 0u);
    d.Select({box});
    HWND position = GetDlgItem(d.design, RIB_POS);
    const std::string before = dsntest::TextOf(position);
    RunDialogs([&] { SendMessageA(d.design, WM_DSN_FORMATBOX, 0, 0); }, {[](HWND dialog) {
                   Type(dialog, kBoxLeft, "2");
                   Press(dialog, IDOK);
               }});
    dsntest::Pump();
    // Taken before the explicit refresh below. Had Format Box left the ribbon stale, that refresh
    // would change the text and the last check would fail.
    const std::string shown = dsntest::TextOf(position);
    SendMessageA(d.design, WM_DSN_REFRESHRIBBON, 0, 0);
    EXPECT_NE(before, dsntest::TextOf(position)) << "the box moved";
    EXPECT_EQ(shown, dsntest::TextOf(position));
}

}  // namespace
