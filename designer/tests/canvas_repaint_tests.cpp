// The canvas as the user sees it right after an edit, read from the screen, against the
// picture a full repaint gives: blocks moved by a block above that changed height, and
// lines that left the selection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "dib_capture.h"
#include "plxinst.h"
#include "png_writer.h"
#include "real_input.h"
#include "report_items.h"

using namespace dsntest;

namespace {

struct Shot {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
};

Shot Grab(HWND window) {
    Shot s;
    RECT r;
    GetWindowRect(window, &r);
    s.width = r.right - r.left;
    s.height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    s.rgb = CaptureRgb(screen, r.left, r.top, s.width, s.height);
    ReleaseDC(nullptr, screen);
    return s;
}

// What the screen shows once everything waiting to be painted is painted.
Shot AsShown(HWND window) {
    Pump();
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    return Grab(window);
}

// The same window painted afresh, every child with it.
Shot Repainted(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    return Grab(window);
}

// Equal pictures; else the rows that differ, both pictures kept for a look.
::testing::AssertionResult SamePicture(const Shot& shown, const Shot& repainted, const std::string& name) {
    if (shown.rgb.empty() || shown.width != repainted.width || shown.height != repainted.height)
        return ::testing::AssertionFailure() << "no picture of " << name;
    int first = -1, last = -1, pixels = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const size_t i = 3 * (static_cast<size_t>(y) * shown.width + x);
            if (std::memcmp(&shown.rgb[i], &repainted.rgb[i], 3) == 0) continue;
            ++pixels;
            if (first < 0) first = y;
            last = y;
        }
    if (!pixels) return ::testing::AssertionSuccess();
    // Beside the designer's own picture in the build folder.
    std::string folder = DESIGNER_PICTURE;
    folder.resize(folder.find_last_of("/\\") + 1);
    png::Write(folder + name + "-shown.png", shown.width, shown.height, shown.rgb);
    png::Write(folder + name + "-repainted.png", repainted.width, repainted.height, repainted.rgb);
    return ::testing::AssertionFailure() << name << ": " << pixels << " pixels differ from a full repaint, rows "
                                         << first << " to " << last;
}

class CanvasRepaint : public ::testing::Test {
protected:
    void Open() {
        ASSERT_NE(Library(), nullptr);
        design = SampleInDesign(frame.hwnd(), 760, 560);
        ASSERT_NE(design, nullptr);
        SetWindowPos(frame.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(frame.hwnd());
        engine = EngineOf(design);
        canvas = GetDlgItem(design, CANVAS_ID);
        Repainted(canvas);
    }
    void TearDown() override {
        if (IsWindow(design)) DestroyWindow(design);
        Pump();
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
    HostFrame frame;
    HWND design = nullptr, engine = nullptr, canvas = nullptr;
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
