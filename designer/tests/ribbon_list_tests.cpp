// The ribbon's drop-down lists and fields worked with the mouse and keys: a press on a
// list's arrow drops the list with its entries on screen and a press on an entry
// chooses it; Tab and Shift+Tab go through the font box like the other fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "designer_fixture.h"
#include "plxribbon.h"
#include "real_input.h"

using namespace dsntest;

namespace {

HWND EditOf(HWND control) {
    HWND child = GetWindow(control, GW_CHILD);
    return child ? child : control;
}

std::string EntryText(HWND list, LRESULT at) {
    char text[256] = {};
    if (SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) < static_cast<LRESULT>(sizeof text))
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

class RibbonLists : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
        design = CreateDesign(frame.hwnd(), &record, 1000, 560);
        ASSERT_NE(design, nullptr);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        SetWindowPos(frame.hwnd(), HWND_TOPMOST, 0, 0, 1010, 620, SWP_NOMOVE);
        SetForegroundWindow(frame.hwnd());
        Pump();
        engine = EngineOf(design);
        for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
            if (FormulaText(engine, f) == "Amount") amount = f;
        ASSERT_NE(amount, 0u);
        SendMessageA(design, WM_DSN_SELECTOBJECT, 0, amount);
        Pump();
    }
    void TearDown() override {
        if (IsWindow(design)) DestroyWindow(design);
        Pump();
    }
    HostFrame frame;
    HWND design = nullptr, engine = nullptr;
    uint32_t amount = 0;
};

void ShiftTab() {
    INPUT shift = {};
    shift.type = INPUT_KEYBOARD;
    shift.ki.wVk = VK_SHIFT;
    SendInput(1, &shift, sizeof shift);
    Key(VK_TAB);
    shift.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift, sizeof shift);
    Pump();
}

// Each list, opened by a press on its arrow, shows its first entries (five, or all
// when it has fewer) inside the screen; a press on a shown entry that is not the
// current one closes the list and gives the selected field that entry.
TEST_F(RibbonLists, EachListDropsItsEntriesAndAPressChoosesOne) {
    // The format list before the content list: a new content may change the pictures.
    for (const int id : {RIB_WIDTH, RIB_FONT, RIB_SIZE, RIB_FORMAT, RIB_CONTENT}) {
        SCOPED_TRACE(id);
        HWND box = GetDlgItem(design, id);
        ASSERT_TRUE(box && IsWindowVisible(box) && IsWindowEnabled(box));
        RECT closed;
        GetWindowRect(box, &closed);
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(box, &info));
        const RECT& arrow = info.rcButton;
        ClickAt(box, POINT{(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2});
        ASSERT_TRUE(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0));
        HWND list = info.hwndList;
        ASSERT_TRUE(IsWindowVisible(list));
        RECT dropped, inside;
        GetWindowRect(list, &dropped);
        GetClientRect(list, &inside);
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        const int rowHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(rowHeight, 0);
        const int rows = inside.bottom / rowHeight;
        ASSERT_GE(rows, std::min(5, count)) << "the list drops " << dropped.bottom - dropped.top << " pixels";
        EXPECT_LE(dropped.bottom, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_GE(dropped.top, closed.bottom - 1) << "the list hangs under its box";
        // A shown entry other than the current one, a few rows down when there are.
        const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        const int current = static_cast<int>(SendMessageA(box, CB_GETCURSEL, 0, 0));
        int pick = std::min(top + 2, count - 1);
        if (pick == current) pick = pick > top ? pick - 1 : pick + 1;
        ASSERT_TRUE(pick >= top && pick < top + rows && pick < count);
        const std::string entry = EntryText(list, pick);
        RECT item = {};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(pick), reinterpret_cast<LPARAM>(&item));
        const int32_t widthBefore = static_cast<int32_t>(FieldInfo(engine, amount).width);
        ClickAt(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        EXPECT_FALSE(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0));
        char picture[GRE_FIELD_PICTURE_SIZE + 1] = {};
        const GreFieldInfo field = FieldInfo(engine, amount);
        switch (id) {
        case RIB_WIDTH: EXPECT_NE(static_cast<int32_t>(field.width), widthBefore) << entry; break;
        case RIB_FONT: EXPECT_EQ(std::string(field.font.lfFaceName), entry); break;
        case RIB_SIZE: EXPECT_EQ(field.font.lfHeight, static_cast<LONG>(std::atof(entry.c_str()) * 100 + 0.5)); break;
        case RIB_FORMAT:
            lstrcpynA(picture, field.picture, sizeof picture);
            EXPECT_EQ(std::string(picture), entry);
            break;
        default: EXPECT_EQ(FormulaText(engine, amount), entry); break;
        }
        // The box closed is as it was.
        RECT after;
        GetWindowRect(box, &after);
        EXPECT_TRUE(EqualRect(&after, &closed));
    }
}

// From the width box Tab goes to the font box and on to the size box; Shift+Tab comes
// back the same way.
TEST_F(RibbonLists, TabAndShiftTabPassThroughTheFontBox) {
    HWND width = EditOf(GetDlgItem(design, RIB_WIDTH));
    HWND font = GetDlgItem(design, RIB_FONT);
    HWND size = EditOf(GetDlgItem(design, RIB_SIZE));
    ClickAt(width, POINT{4, 4});
    ASSERT_EQ(GetFocus(), width);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), font);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), size);
    ShiftTab();
    EXPECT_EQ(GetFocus(), font);
    ShiftTab();
    EXPECT_EQ(GetFocus(), width);
    EXPECT_FALSE(SendMessageA(font, CB_GETDROPPEDSTATE, 0, 0));
}

}  // namespace
