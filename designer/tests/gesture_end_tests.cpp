// How a mouse gesture on the items ends: the ribbon showing the pressed item while it
// runs, the selection back when the pressed item went, and a gesture whose capture
// was taken ending without effect.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "designer_fixture.h"
#include "itemwnd.h"
#include "plxribbon.h"
#include "report_items.h"

using namespace dsntest;

namespace {

// Sends button and move messages straight to item and block windows, then reads the outcome from
// the ribbon text, the block's tracking record and the engine's model. The fixture opens the
// sample report and picks two fields of the detail block; the box and picture test builds its own
// design and items. In the capture tests the order matters: press, move, take the capture, check
// the record, wait, and only then release. The wait is half the double-click time plus 30 ms (280
// ms for a 500 ms setting), so the late release cannot pass for a quick click, which moves nothing
// anyway.
void PastClickTime() { Sleep(GetDoubleClickTime() / 2 + 30); }

class GestureEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        design = SampleInDesign(frame.hwnd(), 1000, 560);
        ASSERT_NE(design, nullptr);
        engine = EngineOf(design);
        // A block window's control id is its slot times 11 plus its group row, under the child
        // with id 1003.
        detail = GetDlgItem(GetDlgItem(design, 1003), GRE_SLOT_DETAIL * 11 + GRE_GROUP_DETAIL);
        ASSERT_NE(detail, nullptr);
        // With the grid off, no snapping to it blurs how pixels map to report units.
        SendMessageA(engine, WM_GRE_SET_GRID, 0, 0);
        // The first visible field in the detail becomes a, the next one with a different left edge
        // becomes b. Were both at the same left, they would share a position and the ribbon would
        // have one to show for the pair.
        for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
            if (HWND w = FindItemWindow(detail, f); w && IsWindowVisible(w)) {
                if (!a) a = f, itemA = w;
                else if (!b && FieldInfo(engine, f).laidLeft != FieldInfo(engine, a).laidLeft) b = f;
            }
        ASSERT_TRUE(a && b);
        Pump();
    }
    // An assertion that fails in mid-gesture leaves the capture set, so it is released here before
    // the next test runs.
    void TearDown() override {
        ReleaseCapture();
        if (IsWindow(design)) DestroyWindow(design);
    }
    // The first message replaces the selection with a; MK_SHIFT on the second adds b to it.
    void SelectBoth() {
        SendMessageA(design, WM_DSN_SELECTOBJECT, 0, a);
        SendMessageA(design, WM_DSN_SELECTOBJECT, MK_SHIFT, b);
        Pump();
    }
    bool Selected(uint32_t o) const { return SendMessageA(design, WM_DSN_SELECTIONHAS, 0, o) != 0; }
    const BlockWindowRecord* Tracking() const { return BlockRecordOf(detail); }
    HostFrame frame;
    HWND design = nullptr, engine = nullptr, detail = nullptr, itemA = nullptr;
    // Object 0 stands for none, which is how SetUp tells that a field is still to be found.
    uint32_t a = 0, b = 0;
};

// Two fields selected show no common position; while one of them is pressed the
// ribbon shows its own, and after the press the selection's again.
TEST_F(GestureEnd, TheRibbonShowsThePressedItemWhileTheGestureRuns) {
    SelectBoth();
    HWND pos = GetDlgItem(design, RIB_POS);
    EXPECT_EQ(TextOf(pos), "");
    SendMessageA(itemA, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 3));
    const int32_t left = FieldInfo(engine, a).laidLeft;
    char expected[32];
    // Positions are in thousandths of an inch: 1050 gives "1.050", the three-digit padding keeping
    // the leading zero.
    snprintf(expected, sizeof expected, "%d.%03d", left / 1000, left % 1000);
    EXPECT_EQ(TextOf(pos), expected);
    SendMessageA(itemA, WM_LBUTTONUP, 0, MAKELPARAM(8, 3));
    Pump();
    EXPECT_EQ(TextOf(pos), "");
    EXPECT_TRUE(Selected(a) && Selected(b));
}

// The pressed item's window goes while the block is painted for the press: the move
// does not start and the two fields stay selected.
WNDPROC g_itemProc = nullptr;
LRESULT CALLBACK GoesWhenPainted(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // The item's own procedure goes back first, so that it receives the messages of its
        // destruction and does its usual cleanup.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_itemProc));
        DestroyWindow(window);
        return 0;
    }
    return CallWindowProcA(g_itemProc, window, message, wParam, lParam);
}
TEST_F(GestureEnd, APressedItemThatWentLeavesTheSelectionAsItWas) {
    SelectBoth();
    g_itemProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(itemA, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GoesWhenPainted)));
    // Leaves a paint pending; without it the press would have nothing to paint and the window
    // would survive.
    InvalidateRect(itemA, nullptr, TRUE);
    SendMessageA(itemA, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 3));
    Pump();
    // Shows that the replaced procedure really ran; otherwise the checks below would hold for an
    // ordinary press too.
    EXPECT_FALSE(IsWindow(itemA));
    EXPECT_EQ(Tracking()->moving, 0u);
    EXPECT_TRUE(Selected(a));
    EXPECT_TRUE(Selected(b));
}

// A move, an edge sizing and a rubber rectangle whose capture another window takes end
// there: the release that follows changes nothing.
TEST_F(GestureEnd, AGestureThatLosesItsCaptureEndsWithoutEffect) {
    RECT rc;
    GetClientRect(itemA, &rc);
    RECT block;
    GetClientRect(detail, &block);
    const int inch = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    // The press points choose the gesture: mid-width moves, the last pixel column sizes, and the
    // rubber rectangle starts six inches past the 4-pixel gutter, at x = 580 for 96 pixels an
    // inch.
    struct Case {
        const char* what;
        HWND window;
        POINT from;
        uint16_t tool;
    } cases[] = {{"move", itemA, {rc.right / 2, 3}, DSN_TOOL_SELECTOR},
                 {"size", itemA, {rc.right - 1, 3}, DSN_TOOL_SELECTOR},
                 {"rubber", detail, {4 + inch * 6, 1}, DSN_TOOL_BOX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
        SendMessageA(design, WM_DSN_SELECTTOOL, c.tool, 0);
        Pump();
        const GreFieldInfo before = FieldInfo(engine, a);
        const size_t boxes = ObjectsOf(engine, GRE_KIND_BOX).size();
        SendMessageA(c.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.from.x, c.from.y));
        SendMessageA(c.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.from.x + inch / 2, c.from.y + 4));
        // Without the capture held here, taking it away below would test nothing.
        EXPECT_EQ(GetCapture(), c.window);
        // Setting the capture elsewhere notifies the window that loses it before the call returns,
        // so the record can be checked at once, without pumping messages.
        SetCapture(frame.hwnd());
        ReleaseCapture();
        // Checked before the button goes up, so that the cleared state comes from the lost capture
        // and not from the release.
        EXPECT_EQ(Tracking()->moving, 0u);
        EXPECT_EQ(Tracking()->sizing, 0u);
        EXPECT_EQ(Tracking()->rubber[0].tracking, 0u);
        EXPECT_EQ(Tracking()->trackDC, nullptr);
        PastClickTime();
        SendMessageA(c.window, WM_LBUTTONUP, 0, MAKELPARAM(c.from.x + inch / 2, c.from.y + 4));
        Pump();
        const GreFieldInfo after = FieldInfo(engine, a);
        EXPECT_EQ(after.laidLeft, before.laidLeft);
        EXPECT_EQ(after.laidRight, before.laidRight);
        // A rubber rectangle completed by the release would show up as one more box.
        EXPECT_EQ(ObjectsOf(engine, GRE_KIND_BOX).size(), boxes);
    }
}

// The engine writes into info through the block's pointer while SendMessageA runs, so both locals
// live long enough. The message must suit the item's kind; whatever the engine leaves unfilled
// stays zero.
GreItemInfo ItemInfo(HWND engine, UINT message, uint32_t item) {
    GreItemInfo info = {};
    GreObjectBlock ob = {};
    ob.object = item;
    ob.pointer = &info;
    SendMessageA(engine, message, 0, reinterpret_cast<LPARAM>(&ob));
    return info;
}

// A box or a picture moved or sized whose capture another window takes ends there: the
// release that follows leaves it where it was, at its size.
TEST(GestureEndItems, ABoxOrPictureThatLosesItsCaptureEndsWithoutEffect) {
    SampleDesign d;
    SendMessageA(d.engine, WM_GRE_SET_GRID, 0, 0);
    const uint32_t detail = d.Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    HWND block = d.BlockWindow(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    ASSERT_NE(block, nullptr);
    const int inch = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    const struct {
        UINT create, info;
    } kinds[] = {{WM_GRE_BOX_CREATE, WM_GRE_BOX_GET_INFO}, {WM_GRE_PICTURE_CREATE, WM_GRE_PICTURE_GET_INFO}};
    for (const auto& kind : kinds) {
        const uint32_t item = d.NewItem(kind.create, detail, 3000, 0);
        ASSERT_NE(item, 0u);
        Pump();
        // Looked up once for both gestures. An item that changes gets its window made again, so
        // the handle holds only as long as each gesture leaves the item alone.
        HWND window = FindItemWindow(block, item);
        ASSERT_NE(window, nullptr);
        RECT rc;
        GetClientRect(window, &rc);
        const struct {
            const char* what;
            POINT from;
        } gestures[] = {{"move", {rc.right / 2, rc.bottom / 2}}, {"size", {rc.right - 2, rc.bottom - 2}}};
        for (const auto& g : gestures) {
            SCOPED_TRACE(std::string(g.what) + (kind.create == WM_GRE_BOX_CREATE ? " box" : " picture"));
            d.Select({item});
            Pump();
            const GreItemInfo before = ItemInfo(d.engine, kind.info, item);
            SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(g.from.x, g.from.y));
            SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(g.from.x + inch / 2, g.from.y + 4));
            ASSERT_EQ(GetCapture(), window);
            const BlockWindowRecord* r = BlockRecordOf(block);
            // One check serves both gestures: the press in the middle sets moving, the one near
            // the bottom right corner sets sizing.
            ASSERT_TRUE(r->moving || r->sizing);
            SetCapture(d.frame.hwnd());
            ReleaseCapture();
            // Read through the pointer taken during the gesture, so the same record is seen going
            // from active to cleared.
            EXPECT_EQ(r->moving, 0u);
            EXPECT_EQ(r->sizing, 0u);
            PastClickTime();
            SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(g.from.x + inch / 2, g.from.y + 4));
            Pump();
            const GreItemInfo after = ItemInfo(d.engine, kind.info, item);
            // Position and size are both compared, since a stray move would alter the first pair
            // and a stray sizing the second.
            EXPECT_EQ(after.left, before.left);
            EXPECT_EQ(after.top, before.top);
            EXPECT_EQ(after.width, before.width);
            EXPECT_EQ(after.height, before.height);
        }
    }
}

}  // namespace
