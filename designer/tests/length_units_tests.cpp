// Lengths in the designer's units: with Preferences > Centimeters the ribbon's Pos and
// Width, Format Fields' Position and Width and Format Block's minimum height show
// centimetres, as the ruler counts them, and take typed centimetres; with Inches,
// inches. Stored lengths stay thousandths of an inch. Driven with the real mouse and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "plxinst.h"
#include "plxribbon.h"
#include "real_input.h"
#include "report_items.h"

using dsntest::SampleDesign;

namespace {

enum : int { kInches = 1307, kCentimetres = 1308, kFieldsWidth = 1511, kFieldsPosition = 1513, kBlockHeight = 1306 };

// The units chosen in Preferences with a click on their button and OK.
void ChooseUnits(HWND design, bool centimetres) {
    RunDialogs([&] { SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREFERENCES, 0); },
               {[centimetres](HWND preferences) {
                   dsntest::ClickControlOf(preferences, centimetres ? kCentimetres : kInches);
                   dsntest::ClickControlOf(preferences, IDOK);
               }});
    dsntest::Pump();
}

// A length typed over what a control shows: a click in it, its text selected, the new
// text typed.
void TypeOver(HWND window, const char* text) {
    RECT r;
    GetClientRect(window, &r);
    dsntest::ClickAt(window, {r.right / 2, r.bottom / 2});
    dsntest::SelectAllTyped();
    const std::string typed = text;
    dsntest::TypeText(std::wstring(typed.begin(), typed.end()).c_str());
}

struct Lengths {
    const char* units;
    bool centimetres;
    const char *left, *width, *height;  // 250, 2750 and 500 thousandths of an inch shown
    const char* typed;                  // typed into every place
    int32_t stored;                     // what it stores
};

TEST(LengthUnits, ShownAndTypedInTheChosenUnitsInTheRibbonAndEachDialog) {
    ASSERT_NE(dsntest::Library(), nullptr);
    const Lengths cases[] = {
        {"inches", false, "0.250", "2.750", "0.500", "2", 2000},
        {"centimetres", true, "0.635", "6.985", "1.27", "2", 787},
        {"centimetres, a fraction", true, "0.635", "6.985", "1.27", "1.27", 500},
    };
    SampleDesign d;
    const uint32_t detail = d.Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t line = d.NewLine(detail, 0);
    const uint32_t field = d.NewField(line, 0, 250, 2750);
    ASSERT_NE(field, 0u);
    const auto place = [&] {
        SendMessageA(d.engine, WM_GRE_OBJECT_SET_LEFT, 250, field);
        SendMessageA(d.engine, WM_GRE_OBJECT_SET_WIDTH, 2750, field);
        SendMessageA(d.engine, WM_GRE_SET_MINIMUM_HEIGHT, 500, detail);
        dsntest::Pump();
    };
    const auto left = [&] { return static_cast<int32_t>(dsntest::FieldInfo(d.engine, field).left); };
    const auto width = [&] { return static_cast<int32_t>(dsntest::FieldInfo(d.engine, field).width); };
    const auto height = [&] { return static_cast<int32_t>(SendMessageA(d.engine, WM_GRE_GET_MINIMUM_HEIGHT, 0, detail)); };
    const auto ribbonEdit = [&](int id) {
        HWND control = GetDlgItem(d.design, id);
        HWND edit = GetWindow(control, GW_CHILD);
        return edit ? edit : control;
    };
    for (const Lengths& c : cases) {
        SCOPED_TRACE(c.units);
        ChooseUnits(d.design, c.centimetres);
        ASSERT_EQ(InstanceOf(d.design)->units, c.centimetres ? 1u : 0u);

        // The ribbon.
        place();
        d.Select({field});
        EXPECT_EQ(dsntest::TextOf(GetDlgItem(d.design, RIB_POS)), c.left);
        EXPECT_EQ(dsntest::TextOf(GetDlgItem(d.design, RIB_WIDTH)), c.width);
        TypeOver(ribbonEdit(RIB_POS), c.typed);
        dsntest::Key(VK_RETURN);
        EXPECT_EQ(left(), c.stored) << "the ribbon's Pos";
        TypeOver(ribbonEdit(RIB_WIDTH), c.typed);
        dsntest::Key(VK_RETURN);
        EXPECT_EQ(width(), c.stored) << "the ribbon's Width";

        // Format Fields.
        place();
        d.Select({field});
        std::string shownLeft, shownWidth;
        RunDialogs([&] { d.Menu(DSNCMD_FORMATFIELDS); },
                   {[&](HWND fields) {
                       shownLeft = TextOf(fields, kFieldsPosition);
                       shownWidth = TextOf(fields, kFieldsWidth);
                       TypeOver(GetDlgItem(fields, kFieldsPosition), c.typed);
                       HWND widthBox = GetDlgItem(fields, kFieldsWidth);
                       HWND widthEdit = GetWindow(widthBox, GW_CHILD);
                       TypeOver(widthEdit ? widthEdit : widthBox, c.typed);
                       dsntest::ClickControlOf(fields, IDOK);
                       EXPECT_FALSE(StillOpen(fields));
                   }});
        EXPECT_EQ(shownLeft, c.left);
        EXPECT_EQ(shownWidth, c.width);
        EXPECT_EQ(left(), c.stored) << "Format Fields' Position";
        EXPECT_EQ(width(), c.stored) << "Format Fields' Width";

        // Format Block.
        d.Select({detail});
        std::string shownHeight;
        RunDialogs([&] { d.Menu(DSNCMD_FORMATBLOCK); },
                   {[&](HWND block) {
                       shownHeight = TextOf(block, kBlockHeight);
                       TypeOver(GetDlgItem(block, kBlockHeight), c.typed);
                       dsntest::ClickControlOf(block, IDOK);
                       EXPECT_FALSE(StillOpen(block));
                   }});
        EXPECT_EQ(shownHeight, c.height);
        EXPECT_EQ(height(), c.stored) << "Format Block's minimum height";
    }
    ChooseUnits(d.design, false);
}

}  // namespace
