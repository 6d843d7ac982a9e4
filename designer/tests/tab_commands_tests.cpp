// The commands on the selected fields' tab stops, from the host's menu: Tabs over fields
// whose stops differ, and Paste Tab Settings from one copied field; the ruler follows.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"
#include "report_items.h"

using dsntest::FieldInfo;
using dsntest::SampleDesign;
using dsntest::Stop;

namespace {

enum : int { kTabList = 304, kTabPosition = 302, kTabWidth = 303, kTabNew = 307, kTabDelete = 306 };

// A detail line of its own with fields a, b and c.
class TabCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(dsntest::Library(), nullptr);
        const uint32_t line = d.NewLine(d.Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), 0);
        a = d.NewField(line, 0, 1000, 800);
        b = d.NewField(line, a, 2500, 800);
        c = d.NewField(line, b, 4000, 800);
        ASSERT_TRUE(a && b && c);
        dsntest::Pump();
    }
    // The ruler's stops that the field's stops give.
    std::vector<int32_t> RulerOf(uint32_t field) const {
        std::vector<int32_t> out;
        for (const Stop& s : d.StopsOf(field)) out.push_back(FieldInfo(d.engine, field).laidLeft + s.position);
        return out;
    }
    SampleDesign d;
    uint32_t a = 0, b = 0, c = 0;
};

// The dialog offers the stops the fields share; Cancel changes nothing; a stop added
// goes to every selected field, a shared stop deleted goes from each, and each field
// keeps the stops of its own; the ruler shows the first field's.
TEST_F(TabCommands, TabsOffersTheSharedStops) {
    d.SetStops(b, {{0, 200}, {1000, 300}});
    d.SetStops(c, {{100, 700}, {1000, 300}});
    d.Select({b, c});
    LRESULT offered = -1, result = -1;
    RunDialogs([&] { result = d.Menu(DSNCMD_TABS); }, {[&](HWND tabs) {
                   offered = SendDlgItemMessageA(tabs, kTabList, LB_GETCOUNT, 0, 0);
                   Press(tabs, IDCANCEL);
               }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(d.StopsOf(b), (std::vector<Stop>{{0, 200}, {1000, 300}}));
    EXPECT_EQ(d.StopsOf(c), (std::vector<Stop>{{100, 700}, {1000, 300}}));

    RunDialogs([&] { result = d.Menu(DSNCMD_TABS); }, {[&](HWND tabs) {
                   Type(tabs, kTabPosition, "0.3");
                   Type(tabs, kTabWidth, "0.2");
                   Press(tabs, kTabNew);
                   Press(tabs, IDOK);
               }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(d.StopsOf(b), (std::vector<Stop>{{0, 200}, {300, 200}, {1000, 300}}));
    EXPECT_EQ(d.StopsOf(c), (std::vector<Stop>{{100, 700}, {300, 200}, {1000, 300}}));
    EXPECT_EQ(d.RulerStops(), RulerOf(b));

    RunDialogs([&] { result = d.Menu(DSNCMD_TABS); }, {[&](HWND tabs) {
                   offered = SendDlgItemMessageA(tabs, kTabList, LB_GETCOUNT, 0, 0);
                   ChooseIndex(tabs, kTabList, 1);
                   Press(tabs, kTabDelete);
                   Press(tabs, IDOK);
               }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(d.StopsOf(b), (std::vector<Stop>{{0, 200}, {300, 200}}));
    EXPECT_EQ(d.StopsOf(c), (std::vector<Stop>{{100, 700}, {300, 200}}));
}

// The one copied field's stops go to the selected fields, and the ruler shows them;
// with two fields copied nothing is pasted and the answer says so.
TEST_F(TabCommands, PasteTabSettingsFromOneCopiedField) {
    d.SetStops(a, {{0, 900}});
    d.Select({a});
    ASSERT_NE(d.Menu(DSNCMD_COPY), 0);
    d.Select({b, c});
    ASSERT_TRUE(d.RulerStops().empty());
    EXPECT_EQ(SendMessageA(d.design, WM_DSN_QUERYCOMMAND, DSNCMD_PASTETABS, 0), 1);
    EXPECT_EQ(d.Menu(DSNCMD_PASTETABS), 1);
    EXPECT_EQ(d.StopsOf(b), (std::vector<Stop>{{0, 900}}));
    EXPECT_EQ(d.StopsOf(c), (std::vector<Stop>{{0, 900}}));
    EXPECT_EQ(d.RulerStops(), RulerOf(b));

    d.SetStops(c, {});
    d.Select({a, b});
    ASSERT_NE(d.Menu(DSNCMD_COPY), 0);
    d.Select({c});
    EXPECT_EQ(d.Menu(DSNCMD_PASTETABS), 0);
    EXPECT_TRUE(d.StopsOf(c).empty());
}

}  // namespace
