// The style pages over a chart: every valid style kept when nothing is changed, the
// controls' meanings, and the page cycle (nothing written unless something differs;
// Cancel keeps the chart as it was).
#include <gtest/gtest.h>

#include "modalsheet.h"
#include "page_fixture.h"
#include "sheetids.h"
#include "stylepages.h"

namespace {

// One row of the round-trip table: a page class wrapped as a maker, the chart type it is run on,
// and the styles to try. The test expands a row into one page run per style, so a new style needs
// only another number in its row; name appears only in failure messages.
struct StyleFamily {
    const char* name;
    PageMaker make;
    int type;
    std::vector<int> styles;
};

}  // namespace

// Passes an empty edit list and ends with OK, so the page only reads the chart and hands its
// values back. Unchanged type and style alone would not prove that nothing was written, because
// equal values could have been stored again; zero notices and a clear modified flag cover that.
TEST(StylePages, EveryValidStyleComesBackUnwritten) {
    ChartHost host;
    const StyleFamily families[] = {
        {"pie", Make<CPPStylePie>(), 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"polar", Make<CPPStylePolar>(), 10, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"scatter 2D", Make<CPPStyleScatter2D>(), 9, {0, 2}},
        {"line 2D", Make<CPPStyleLine2D>(), 15, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"bar 2D", Make<CPPStyleBar2D>(), 3, {0, 1, 2, 3, 4, 5}},
        {"area", Make<CPPStyleArea>(), 8, {0, 1, 2}},
        {"gantt", Make<CPPStyleGantt>(), 5, {0, 1}},
        {"high-low-close", Make<CPPStyleHLC>(), 18, {0, 1, 2, 3}},
        {"box-whisker", Make<CPPStyleBoxWhisker>(), 17, {0, 1, 2}},
        {"bar 3D", Make<CPPStyleBar3D>(), 4, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"scatter 3D", Make<CPPStyleScatter3D>(), 21, {0, 1}},
        {"surface", Make<CPPStyleSurface>(), 20, {0, 1, 2, 3, 4, 5}},
        {"no-op", Make<CPPStyleNoop>(), 12, {0, 3}},
    };
    for (const StyleFamily& f : families)
        for (int style : f.styles) {
            const PageRun run = RunPage(
                host, f.make,
                [&](CGraph& g) {
                    g.GraphType = static_cast<int16_t>(f.type);
                    g.GraphStyle = static_cast<int16_t>(style);
                    // The number of sets must already fit the type, or the page stores a corrected
                    // count on OK and the run reports a change. Type 18 gets four, the count that
                    // the open values case below also ends with.
                    g.NumSets = f.type == 18 ? 4 : 2;
                    g.Labels = 1;
                },
                {}, PageEnd::Ok);
            EXPECT_EQ(host.chart->GraphStyle, style) << f.name;
            EXPECT_EQ(host.chart->GraphType, f.type) << f.name;
            EXPECT_EQ(run.notices, 0) << f.name << " style " << style;
            EXPECT_FALSE(run.modified) << f.name;
            EXPECT_EQ(run.result, IDOK);
        }
}

// Table-driven: before prepares the chart, edits act on the page's window, end says how the page
// is left, and after checks the chart once the run is over. Expectations about enabled or ticked
// controls sit inside the edits, since they need the live page.
TEST(StylePages, ControlsChangeTheChart) {
    ChartHost host;
    struct Case {
        const char* what;
        PageMaker make;
        std::function<void(CGraph&)> before;
        std::vector<std::function<void(HWND)>> edits;
        PageEnd end;
        std::function<void(const CGraph&)> after;
        // Expected for both the owner's notices and the modified flag; the loop compares the two
        // with this one value.
        bool notice;
    };
    // Returns a setup function that holds type and style by value, because it is called long after
    // set has returned. Three sets fit type 11, so those cases start without a pending correction
    // of the count.
    auto set = [](int type, int style) {
        return [type, style](CGraph& g) {
            g.GraphType = static_cast<int16_t>(type);
            g.GraphStyle = static_cast<int16_t>(style);
            g.NumSets = 3;
            g.Labels = 1;
        };
    };
    auto expect = [](int type, int style) {
        return [type, style](const CGraph& g) {
            EXPECT_EQ(g.GraphType, type);
            EXPECT_EQ(g.GraphStyle, style);
        };
    };
    // The line cases show the scales held in the type, not the style: 6 has neither axis
    // logarithmic, 7 has Y, 16 has X and 15 has both. Ticking X on type 7 therefore gives 15,
    // while style 4 stays as it was.
    const Case cases[] = {
        {"log Y", Make<CPPStyleLine2D>(), set(6, 4), {[](HWND p) { Press(p, IDC_LINE_LOGY); }}, PageEnd::Ok, expect(7, 4), true},
        {"log X", Make<CPPStyleLine2D>(), set(6, 4), {[](HWND p) { Press(p, IDC_LINE_LOGX); }}, PageEnd::Ok, expect(16, 4), true},
        {"log both", Make<CPPStyleLine2D>(), set(7, 4), {[](HWND p) { Press(p, IDC_LINE_LOGX); }}, PageEnd::Apply, expect(15, 4), true},
        {"log off", Make<CPPStyleLine2D>(), set(15, 4),
         {[](HWND p) {
             // Both boxes start ticked for type 15, so these presses clear them and lead back to
             // 6. Leaving by a tab change stores the result just as OK does.
             Press(p, IDC_LINE_LOGX);
             Press(p, IDC_LINE_LOGY);
         }},
         PageEnd::TabChange, expect(6, 4), true},
        {"symbols on the line", Make<CPPStyleLine2D>(), set(6, 4), {[](HWND p) { Press(p, IDC_LINE_SYMBOLS); }}, PageEnd::Ok,
         expect(6, 5), true},
        {"cancel after edits", Make<CPPStyleLine2D>(), set(6, 4),
         {[](HWND p) {
             // Kept, these two edits would give type 7 and style 5; after Cancel the chart must
             // still hold 6 and 4, with no notice sent.
             Press(p, IDC_LINE_SYMBOLS);
             Press(p, IDC_LINE_LOGY);
         }},
         PageEnd::Cancel, expect(6, 4), false},
        {"pie labels off disables the rest", Make<CPPStylePie>(), set(1, 0),
         {[](HWND p) {
             Press(p, IDC_PIE_OFF);
             EXPECT_FALSE(Enabled(p, IDC_PIE_LINES));
             EXPECT_FALSE(Enabled(p, IDC_PIE_PERCENT));
         }},
         PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.Labels, 0); }, true},
        {"horizontal stacked % bars", Make<CPPStyleBar2D>(), set(3, 0),
         {[](HWND p) {
             // Direction and stacking are separate choices that meet in one style number: from
             // style 0, the two presses together give 5.
             Press(p, IDC_BAR_HORIZONTAL);
             Press(p, IDC_BAR_PERCENT);
         }},
         PageEnd::Ok, expect(3, 5), true},
        {"z clustered 3-D bars", Make<CPPStyleBar3D>(), set(4, 1), {[](HWND p) { Press(p, IDC_BAR3D_CLUSTERED); }}, PageEnd::Ok,
         expect(4, 7), true},
        {"stacked % area", Make<CPPStyleArea>(), set(8, 0), {[](HWND p) { Press(p, IDC_AREA_PERCENT); }}, PageEnd::Ok,
         expect(8, 2), true},
        {"raw box-whisker without samples", Make<CPPStyleBoxWhisker>(), set(17, 2),
         {[](HWND p) {
             // The samples control follows the raw choice at once, before anything is stored:
             // disabled for style 2, enabled after the press.
             EXPECT_FALSE(Enabled(p, IDC_BOX_SAMPLES));
             Press(p, IDC_BOX_RAW);
             EXPECT_TRUE(Enabled(p, IDC_BOX_SAMPLES));
         }},
         PageEnd::Ok, expect(17, 1), true},
        {"open values: four sets", Make<CPPStyleHLC>(), set(11, 0), {[](HWND p) { Press(p, IDC_HLC_OPEN); }}, PageEnd::Ok,
         [](const CGraph& g) {
             // Open values need a set of their own, so type 11 with three sets becomes type 18
             // with four.
             EXPECT_EQ(g.GraphType, 18);
             EXPECT_EQ(g.NumSets, 4);
         },
         true},
        {"both tick boxes: style 3", Make<CPPStyleHLC>(), set(11, 0),
         {[](HWND p) {
             Press(p, IDC_HLC_NO_OPENCLOSE);
             Press(p, IDC_HLC_NO_HIGHLOW);
         }},
         PageEnd::Ok, expect(11, 3), true},
        {"style 3 shows both boxes", Make<CPPStyleHLC>(), set(11, 3),
         {[](HWND p) {
             // The reverse of the case above: style 3 must be read back as two ticks. Nothing is
             // pressed, so no notice is expected.
             EXPECT_TRUE(Checked(p, IDC_HLC_NO_OPENCLOSE));
             EXPECT_TRUE(Checked(p, IDC_HLC_NO_HIGHLOW));
         }},
         PageEnd::Ok, expect(11, 3), false},
        // The number of sets belongs to the page's copies: a visit that changes nothing
        // on the screen leaves it alone only when it already fits; otherwise it is
        // stored like any other change and the owner is told.
        {"sets fitted and told", Make<CPPStyleHLC>(), [set](CGraph& g) { set(11, 0)(g); g.NumSets = 5; }, {}, PageEnd::Ok,
         [](const CGraph& g) { EXPECT_EQ(g.NumSets, 3); }, true},
        {"sets kept on cancel", Make<CPPStyleHLC>(), [set](CGraph& g) { set(11, 0)(g); g.NumSets = 5; },
         {[](HWND p) { Press(p, IDC_HLC_OPEN); }}, PageEnd::Cancel, [](const CGraph& g) { EXPECT_EQ(g.NumSets, 5); }, false},
        {"surface max below min", Make<CPPStyleSurface>(),
         [](CGraph& g) {
             g.GraphType = 20;
             g.GraphStyle = 0;
             g.SurfaceColorMin = 0;
             g.SurfaceColorMax = 15;
         },
         {[](HWND p) {
             // The combo is driven by list position, hence the conversion from colour number. The
             // maximum chosen, 3, lies below the minimum, 12, so the stored maximum is raised to
             // 12 and the minimum stands.
             ChooseIndex(p, IDC_SURFACE_MIN, CColorCombo::PositionOfColor(12));
             ChooseIndex(p, IDC_SURFACE_MAX, CColorCombo::PositionOfColor(3));
         }},
         PageEnd::Ok,
         [](const CGraph& g) {
             EXPECT_EQ(g.SurfaceColorMin, 12);
             EXPECT_EQ(g.SurfaceColorMax, 12);
         },
         true},
        {"surface side wall in white", Make<CPPStyleSurface>(),
         [](CGraph& g) {
             g.GraphType = 20;
             g.GraphStyle = 1;
             g.SurfaceWallColor = 8;
         },
         {[](HWND p) {
             // The wall colour can be chosen only once the wall is on, so the press must come
             // before the choice. Turning the wall on also moves the style from 1 to 4.
             EXPECT_FALSE(Enabled(p, IDC_SURFACE_WALL_COLOR));
             Press(p, IDC_SURFACE_WALL_ON);
             EXPECT_TRUE(Enabled(p, IDC_SURFACE_WALL_COLOR));
             ChooseIndex(p, IDC_SURFACE_WALL_COLOR, CColorCombo::PositionOfColor(15));
         }},
         PageEnd::Ok,
         [](const CGraph& g) {
             EXPECT_EQ(g.GraphStyle, 4);
             EXPECT_EQ(g.SurfaceWallColor, 15);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PageRun run = RunPage(host, c.make, c.before, c.edits, c.end);
        c.after(*host.chart);
        // Only whether the owner was told matters here, not how often; the exact count is checked
        // in the Apply Now test.
        EXPECT_EQ(run.notices > 0, c.notice);
        EXPECT_EQ(run.modified, c.notice);
    }
}

TEST(StylePages, ApplyNowStoresOnceAndTurnsCancelIntoClose) {
    ChartHost host;
    host.chart->GraphType = 3;
    host.chart->GraphStyle = 0;
    // The sheet is given the page's address, so the page is declared first and is destroyed after
    // the sheet.
    CPPStyleBar2D page(host.chart.get(), host.window);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&page);
    host.Notices();
    // Baseline for the final check, so that notices from before the sheet runs are not counted.
    const int before = host.Notices();
    RunSheet(sheet, {[&] {
                         EXPECT_TRUE(SheetButtonEnabled(sheet, ID_SHEET_APPLY_NOW)) << "style pages start changed";
                         Press(ActivePage(sheet), IDC_BAR_STACKED);
                         Press(sheet.GetSafeHwnd(), ID_SHEET_APPLY_NOW);
                     },
                     [&] {
                         // Checked in a second step, while the sheet is still open: the style is
                         // already in the chart before OK is pressed, so Cancel has nothing left
                         // to undo.
                         EXPECT_EQ(host.chart->GraphStyle, 2);
                         EXPECT_EQ(SheetButtonText(sheet, IDCANCEL), "Close");
                         EXPECT_FALSE(SheetButtonEnabled(sheet, IDCANCEL));
                         EXPECT_FALSE(SheetButtonEnabled(sheet, ID_SHEET_APPLY_NOW));
                         Press(sheet.GetSafeHwnd(), IDOK);
                     }});
    EXPECT_EQ(host.Notices() - before, 1) << "told once: the OK found nothing new";
}
