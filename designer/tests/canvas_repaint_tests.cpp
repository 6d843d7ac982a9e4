// The canvas as the user sees it right after an edit, read from the screen, against the
// picture a full repaint gives: blocks moved by a block above that changed height, and
// lines that left the selection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "plxinst.h"
#include "real_input.h"
#include "report_items.h"
#include "sample_in_front.h"
#include "screen_picture.h"

using namespace dsntest;

namespace {

class CanvasRepaint : public SampleInFront {
protected:
    void Open() {
        SampleInFront::Open();
        if (canvas) Repainted(canvas);
    }
    uint32_t FieldNamed(const char* formula) const {
        for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
            if (FormulaText(engine, f) == formula) return f;
        return 0;
    }
    uint32_t LineOf(uint32_t field) const { return FieldInfo(engine, field).line; }
    void Select(uint32_t object, WPARAM keys = 0) {
        SendMessageA(design, WM_DSN_SELECTOBJECT, keys, object);
        Pump();
    }
    // A point of the canvas with nothing on it: right of the blocks, clear of the palette.
    POINT EmptyPlace() const {
        RECT client;
        GetClientRect(canvas, &client);
        for (int y = client.bottom - 20; y > 20; y -= 25)
            for (int x = client.right - 20; x > client.right / 2; x -= 25) {
                POINT screen = {x, y};
                ClientToScreen(canvas, &screen);
                if (WindowFromPoint(screen) == canvas) return POINT{x, y};
            }
        return POINT{-1, -1};
    }
};

void SetPoints(HWND engine, uint32_t field, int32_t hundredths) {
    GreFieldInfo info = FieldInfo(engine, field);
    info.font.lfHeight = hundredths;
    GreObjectBlock ob = {};
    ob.object = field;
    ob.pointer = &info.font;
    SendMessageA(engine, WM_GRE_FIELD_SET_FONT, 0, reinterpret_cast<LPARAM>(&ob));
}

// Each edit changes the detail block's height: the footers' captions and bands below it
// move, and what the user sees then is what a full repaint shows.
TEST_F(CanvasRepaint, BlocksBelowABlockThatChangedHeightShowAsRepainted) {
    enum Edit { kInsertLine, kClearLine, kTallerLine };
    const struct Case {
        Edit edit;
        const char* name;
    } cases[] = {{kInsertLine, "canvas-insert-line"},
                 {kClearLine, "canvas-clear-line"},
                 {kTallerLine, "canvas-12-point"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const uint32_t amount = FieldNamed("Amount");
        ASSERT_NE(amount, 0u);
        HWND footer = CaptionOf(design, GRE_GROUP_REPORT, GRE_SLOT_FOOTER);
        ASSERT_TRUE(footer && IsWindowVisible(footer));
        RECT before;
        GetWindowRect(footer, &before);
        switch (c.edit) {
        case kInsertLine:
            Select(amount);
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_INSERTLINE, 0);
            break;
        case kClearLine:
            Select(LineOf(amount));
            SendAnswered(design, WM_DSN_COMMAND, DSNCMD_CLEAR, 0, {{Press, IDYES}, {Press, IDOK}});
            break;
        case kTallerLine: SetPoints(engine, amount, 1200); break;
        }
        const Shot shown = AsShown(canvas);
        RECT after;
        GetWindowRect(footer, &after);
        EXPECT_NE(after.top, before.top) << "the report footer moved";
        EXPECT_TRUE(SamePicture(shown, Repainted(canvas), c.name));
        DestroyWindow(design);
        Pump();
    }
}

// Lines selected by Select All, or by Ctrl+click on a block's caption, show hatched and
// framed in red; a click on empty canvas unselects them and they show plain again.
TEST_F(CanvasRepaint, LinesThatLeaveTheSelectionShowUnselected) {
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "select all" : "ctrl+click on the detail's caption");
        Open();
        const uint32_t line = LineOf(FieldNamed("Amount"));
        ASSERT_NE(line, 0u);
        if (all) {
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_SELECTALL, 0);
        } else {
            HWND caption = CaptionOf(design, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
            RECT r;
            GetClientRect(caption, &r);
            // On the title, right of the collapse button.
            ASSERT_TRUE(RealClick(caption, GetSystemMetrics(SM_CXHSCROLL) + 12, r.bottom / 2, MK_CONTROL));
        }
        Pump();
        ASSERT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, line), 1);
        const POINT empty = EmptyPlace();
        ASSERT_GE(empty.x, 0);
        ClickAt(canvas, empty);
        EXPECT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, line), 0);
        const Shot shown = AsShown(canvas);
        EXPECT_TRUE(SamePicture(shown, Repainted(canvas), all ? "canvas-unselect-all" : "canvas-unselect-block"));
        DestroyWindow(design);
        Pump();
    }
}

}  // namespace
