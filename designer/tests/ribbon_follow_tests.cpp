// The ribbon following the designer: hidden with every label when the preview opens,
// the width box following a gesture, the lists following the report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "itemwnd.h"
#include "plxribbon.h"
#include "quorvel.h"

using namespace dsntest;

namespace {

HWND EditOf(HWND control) {
    HWND child = GetWindow(control, GW_CHILD);
    return child ? child : control;
}

std::vector<std::string> Entries(HWND box) {
    std::vector<std::string> out;
    const auto n = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[512] = {};
        SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

bool Lists(HWND box, const std::string& text) {
    for (const std::string& e : Entries(box))
        if (e == text) return true;
    return false;
}

// The value of a box that shows thousandths with 3 decimals.
int32_t Thousandths(HWND box) { return static_cast<int32_t>(std::atof(TextOf(box).c_str()) * 1000 + 0.5); }

class RibbonFollows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        design = SampleInDesign(frame.hwnd(), 1000, 560);
        ASSERT_NE(design, nullptr);
        engine = EngineOf(design);
        detail = GetDlgItem(GetDlgItem(design, 1003), GRE_SLOT_DETAIL * 11 + GRE_GROUP_DETAIL);
        ASSERT_NE(detail, nullptr);
        SendMessageA(engine, WM_GRE_SET_GRID, 0, 0);
        Pump();
    }
    void TearDown() override {
        if (IsWindow(design)) DestroyWindow(design);
    }
    HWND Control(int id) const { return GetDlgItem(design, id); }
    int Inch() const { return GetDeviceCaps(GetDC(nullptr), LOGPIXELSX); }
    HostFrame frame;
    HWND design = nullptr, engine = nullptr, detail = nullptr;
};

// Design, then Preview: the labels go with their fields, and the preview's buttons
// under them are what the pointer finds there.
TEST_F(RibbonFollows, LabelsLeaveWithTheRibbonForThePreview) {
    std::vector<HWND> labels;
    for (HWND child = GetWindow(design, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, CTL_CLASS_NAME_STATIC) == 0) labels.push_back(child);
    }
    ASSERT_EQ(labels.size(), 6u);
    for (HWND label : labels) EXPECT_TRUE(IsWindowVisible(label));
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
    Pump();
    HWND bar = GetDlgItem(design, 9000);
    ASSERT_TRUE(IsWindowVisible(bar));
    for (HWND label : labels) {
        EXPECT_FALSE(IsWindowVisible(label)) << TextOf(label);
        RECT rc;
        GetWindowRect(label, &rc);
        const POINT centre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        HWND under = WindowFromPoint(centre);
        EXPECT_TRUE(under == bar || IsChild(bar, under)) << TextOf(label);
    }
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    Pump();
    for (HWND label : labels) EXPECT_TRUE(IsWindowVisible(label));
}

// The width box shows the width of a rubber rectangle and of an item sized by its edge
// while the button is down.
TEST_F(RibbonFollows, WidthBoxFollowsRubberRectanglesAndEdgeSizing) {
    HWND width = Control(RIB_WIDTH), pos = Control(RIB_POS);
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_BOX, 0);
    Pump();
    // Nothing with a width is selected: the box starts disabled and comes on.
    EXPECT_FALSE(IsWindowEnabled(width));
    RECT block;
    GetClientRect(detail, &block);
    const int x = 4 + Inch() * 5;
    SendMessageA(detail, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 1));
    SendMessageA(detail, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + Inch(), block.bottom - 2));
    EXPECT_TRUE(IsWindowEnabled(width));
    EXPECT_NEAR(Thousandths(width), 1000, 15);
    EXPECT_NEAR(Thousandths(pos), 5000, 15);
    SendMessageA(detail, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + Inch() / 2, block.bottom - 2));
    EXPECT_NEAR(Thousandths(width), 500, 15);
    SendMessageA(detail, WM_LBUTTONUP, 0, MAKELPARAM(x + Inch() / 2, block.bottom - 2));
    Pump();
    // A field's right edge dragged half an inch: the box shows the width it gets.
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_SELECTOR, 0);
    uint32_t field = 0;
    HWND item = nullptr;
    for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
        if (HWND w = FindItemWindow(detail, f); w && IsWindowVisible(w) && !field) field = f, item = w;
    ASSERT_NE(item, nullptr);
    const GreFieldInfo before = FieldInfo(engine, field);
    RECT rc;
    GetClientRect(item, &rc);
    const POINT edge = {rc.right - 1, rc.bottom / 2};
    SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
    SendMessageA(item, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.x + Inch() / 2, edge.y));
    const int32_t shown = Thousandths(width);
    SendMessageA(item, WM_LBUTTONUP, 0, MAKELPARAM(edge.x + Inch() / 2, edge.y));
    Pump();
    const GreFieldInfo after = FieldInfo(engine, field);
    EXPECT_NEAR(after.laidRight - after.laidLeft, before.laidRight - before.laidLeft + 500, 15);
    EXPECT_EQ(shown, static_cast<int32_t>(after.laidRight - after.laidLeft));
}

// The content box offers the report's formulas, follows new ones, and forgets a closed
// report's.
TEST_F(RibbonFollows, ContentListFollowsTheReportsFormulas) {
    HWND content = Control(RIB_CONTENT);
    const auto listed = Entries(content);
    EXPECT_FALSE(listed.empty());
    // Values named by the library itself are not offered.
    for (const char* value : {"Customer", "Amount", "Ordered"}) EXPECT_FALSE(Lists(content, value)) << value;
    uint32_t field = 0;
    for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
        if (FormulaText(engine, f) == "Amount") field = f;
    ASSERT_NE(field, 0u);
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, field);
    Pump();
    HWND edit = EditOf(content);
    SetFocus(edit);
    SetWindowTextA(edit, "Amount * 7");
    SendMessageA(design, WM_COMMAND, MAKEWPARAM(RIB_CONTENT, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(content));
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    ASSERT_EQ(FormulaText(engine, field), "Amount * 7");
    EXPECT_TRUE(Lists(content, "Amount * 7"));
    // New: the closed report's formulas are gone.
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_NEW, 0, {{Press, IDNO}});
    Pump();
    EXPECT_FALSE(Lists(content, "Amount * 7"));
    for (const std::string& e : listed) EXPECT_FALSE(Lists(content, e)) << e;
}

// The size list holds the point sizes 1 to 327; an Enter that commits leaves the
// field's whole text selected for the next value.
TEST_F(RibbonFollows, SizeListAndEnter) {
    const auto sizes = Entries(Control(RIB_SIZE));
    ASSERT_EQ(sizes.size(), 327u);
    EXPECT_EQ(sizes.front(), "1.00");
    EXPECT_EQ(sizes[9], "10.00");
    EXPECT_EQ(sizes.back(), "327.00");
    uint32_t field = 0;
    for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
        if (FormulaText(engine, f) == "Amount") field = f;
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, field);
    Pump();
    // The field's size is chosen in the list.
    char shown[16] = {};
    const LRESULT at = SendMessageA(Control(RIB_SIZE), CB_GETCURSEL, 0, 0);
    ASSERT_GE(at, 0);
    SendMessageA(Control(RIB_SIZE), CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(static_cast<int32_t>(std::atof(shown) * 100 + 0.5), FieldInfo(engine, field).font.lfHeight);
    // A typed size with Enter: applied, and the box's text selected whole.
    HWND box = Control(RIB_SIZE), edit = EditOf(box);
    SetFocus(edit);
    SetWindowTextA(edit, "14");
    SendMessageA(design, WM_COMMAND, MAKEWPARAM(RIB_SIZE, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(box));
    SendMessageA(edit, EM_SETSEL, 2, 2);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(FieldInfo(engine, field).font.lfHeight, 1400);
    EXPECT_EQ(GetFocus(), edit);
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthA(edit)));
    EXPECT_GT(end, 0u);
}

}  // namespace
