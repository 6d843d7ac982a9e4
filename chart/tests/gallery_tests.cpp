// The gallery pages: what storing a chosen type does to the chart (a table of charts
// before, the page and the type chosen, the chart after), and the galleries in the
// chart's whole sheet: the Style tab follows a press at once, the chart only when the
// page's values are taken.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "galleries.h"
#include "modalsheet.h"
#include "sheet_fixture.h"
#include "sheetids.h"
#include "stylepages.h"

namespace {

// One row of the table below. The loop runs before on a fresh chart, stores selection with the
// threeD flag, then lets after check the result. Because both steps are functions, a row can set
// up and check whichever fields matter to it.
struct StoreCase {
    const char* what;
    std::function<void(CGraph&)> before;
    bool threeD;
    int selection;
    std::function<void(const CGraph&)> after;
    // The expected IsModified() after the store. A false here also makes the loop check that
    // GraphType did not move.
    bool modified;
};

// Starting point for most rows: type 3 with the given style and number of sets. It writes only
// these three fields, so a row that depends on others, such as LineStats or True3D, sets them
// itself after this call.
void barChart(CGraph& g, int style = 0, int sets = 1) {
    g.GraphType = 3;
    g.GraphStyle = static_cast<int16_t>(style);
    g.NumSets = static_cast<int16_t>(sets);
}

}  // namespace

TEST(GalleryStore, TheNewTypeBringsWhatItNeeds) {
    const StoreCase cases[] = {
        {"Line on a variant keeps the variant",
         [](CGraph& g) { g.GraphType = 15; g.GraphStyle = 5; }, false, 6,
         [](const CGraph& g) { EXPECT_EQ(g.GraphType, 15); EXPECT_EQ(g.GraphStyle, 5); }, false},
        {"High-Low on Open values keeps them",
         [](CGraph& g) { g.GraphType = 18; g.NumSets = 4; }, false, 11,
         [](const CGraph& g) { EXPECT_EQ(g.GraphType, 18); EXPECT_EQ(g.NumSets, 4); }, false},
        {"Scatter always draws symbols (style 2)",
         [](CGraph& g) { barChart(g, 4); }, false, 9,
         [](const CGraph& g) { EXPECT_EQ(g.GraphType, 9); EXPECT_EQ(g.GraphStyle, 2); }, true},
        {"Bubble takes two sets",
         [](CGraph& g) { barChart(g, 0, 5); }, false, 12, [](const CGraph& g) { EXPECT_EQ(g.NumSets, 2); }, true},
        {"Box-whisker takes at least seven sets",
         [](CGraph& g) { barChart(g, 0, 3); }, false, 17, [](const CGraph& g) { EXPECT_EQ(g.NumSets, 7); }, true},
        {"Box-whisker keeps more",
         [](CGraph& g) { barChart(g, 0, 9); }, false, 17, [](const CGraph& g) { EXPECT_EQ(g.NumSets, 9); }, true},
        {"Pie takes one set, and the legend follows the points anyway",
         [](CGraph& g) { barChart(g, 0, 1); g.LegendText.SetAtGrow(0, "kept"); }, false, 1,
         [](const CGraph& g) { EXPECT_EQ(g.NumSets, 1); EXPECT_EQ(g.LegendText.GetSize(), 1u); }, true},
        {"a bar of one set to Line: the legend no longer names points, its texts go",
         [](CGraph& g) { barChart(g, 0, 1); g.LegendText.SetAtGrow(0, "Ashford"); }, false, 6,
         [](const CGraph& g) { EXPECT_EQ(g.LegendText.GetSize(), 0u); EXPECT_EQ(g.GraphStyle, 0); }, true},
        {"leaving Time Series gives the axis back",
         [](CGraph& g) {
             // The axis starts in the state that a store of Time Series leaves behind, as the row
             // on equal limits shows: style 2 with limits 100 and -100. Going from type 22 to 6
             // must bring the axis style back to 0.
             g.GraphType = 22;
             g.YAxisStyle.ElementAt(0) = 2;
             g.YAxisMax.ElementAt(0) = 100;
             g.YAxisMin.ElementAt(0) = -100;
         },
         false, 6, [](const CGraph& g) { EXPECT_EQ(g.YAxisStyle.GetAt(0), 0); }, true},
        {"staying on Time Series keeps its axis",
         [](CGraph& g) {
             // Same start as the row before, but selection 22 is already the chart's type, so the
             // axis style stays 2 and the chart counts as unmodified.
             g.GraphType = 22;
             g.YAxisStyle.ElementAt(0) = 2;
             g.YAxisMax.ElementAt(0) = 100;
             g.YAxisMin.ElementAt(0) = -100;
         },
         false, 22, [](const CGraph& g) { EXPECT_EQ(g.YAxisStyle.GetAt(0), 2); }, false},
        {"Time Series keeps the style and opens equal limits",
         [](CGraph& g) { barChart(g, 3); g.YAxisMax.ElementAt(0) = 5; g.YAxisMin.ElementAt(0) = 5; }, false, 22,
         [](const CGraph& g) {
             // Both limits start at 5, which leaves the axis no range. The store is expected to
             // set axis style 2 and spread the limits to 100 and -100, while the bar's style 3
             // carries over.
             EXPECT_EQ(g.GraphStyle, 3);
             EXPECT_EQ(g.YAxisStyle.GetAt(0), 2);
             EXPECT_EQ(g.YAxisMax.GetAt(0), 100.0);
             EXPECT_EQ(g.YAxisMin.GetAt(0), -100.0);
         },
         true},
        {"statistics lines: Area keeps them only over an overlay",
         [](CGraph& g) { barChart(g); g.LineStats = 3; g.OverlayGraph = 1; }, false, 8,
         [](const CGraph& g) { EXPECT_EQ(g.LineStats, 3); }, true},
        {"statistics lines and the first error bar source go for Gantt",
         [](CGraph& g) { barChart(g); g.LineStats = 3; g.EBarSource.ElementAt(0) = 2; g.EBarSource.ElementAt(1) = 1; }, false, 5,
         [](const CGraph& g) {
             // The sources start as 2 and 1 and both must end at 0, where the Scatter row keeps
             // the same pair. The single set also grows to two.
             EXPECT_EQ(g.LineStats, 0);
             EXPECT_EQ(g.EBarSource.GetAt(0), 0);
             EXPECT_EQ(g.EBarSource.GetAt(1), 0);
             EXPECT_EQ(g.NumSets, 2);
         },
         true},
        {"Scatter keeps both error bar sources",
         [](CGraph& g) { barChart(g); g.EBarSource.ElementAt(0) = 2; g.EBarSource.ElementAt(1) = 1; }, false, 9,
         [](const CGraph& g) { EXPECT_EQ(g.EBarSource.GetAt(0), 2); EXPECT_EQ(g.EBarSource.GetAt(1), 1); }, true},
        {"3-D bar from a stacked 2-D bar keeps the style",
         [](CGraph& g) { barChart(g, 4); g.LineStats = 1; }, true, 4,
         [](const CGraph& g) { EXPECT_EQ(g.GraphStyle, 4); EXPECT_EQ(g.LineStats, 0); }, true},
        {"3-D bar from a 2-D bar of a style beyond 5 starts plain",
         [](CGraph& g) { barChart(g, 6); }, true, 4, [](const CGraph& g) { EXPECT_EQ(g.GraphStyle, 0); }, true},
        {"Surface switches true 3-D on and takes two sets",
         [](CGraph& g) { barChart(g); g.True3D = 0; }, true, 20,
         [](const CGraph& g) { EXPECT_EQ(g.True3D, 1); EXPECT_EQ(g.NumSets, 2); }, true},
        {"3-D scatter switches true 3-D on",
         [](CGraph& g) { barChart(g); g.True3D = 0; }, true, 21, [](const CGraph& g) { EXPECT_EQ(g.True3D, 1); }, true},
        {"3-D pie takes one set",
         [](CGraph& g) { barChart(g, 0, 4); }, true, 2, [](const CGraph& g) { EXPECT_EQ(g.NumSets, 1); }, true},
    };
    // Each row builds its own ChartHost, so nothing one row stores can reach the next.
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChartHost host;
        CGraph& g = *host.chart;
        c.before(g);
        // Cleared after the setup, so that the flag checked below can only come from Store.
        g.SetModified(0);
        // Copied before the call because Store changes the chart. The style goes in twice, as
        // fourth and sixth argument. For the Bubble row the call is Store(g, false, 12, 0, 3, 0,
        // 5), and the five sets become two.
        const int type = g.GraphType, style = g.GraphStyle, sets = g.NumSets;
        CPPGallery::Store(g, c.threeD, c.selection, style, type, style, sets);
        c.after(g);
        EXPECT_EQ(g.IsModified(), c.modified);
        // Catches a store that changes the type without raising the flag.
        if (!c.modified) {
            EXPECT_EQ(g.GraphType, type);
        }
    }
}

namespace {

// The button of the type pressed with the mouse, in the active gallery.
void pressType(CGraphPropertySheet& sheet, int type) {
    // A failed ASSERT leaves only this helper; the calling step carries on. The gallery must
    // therefore be the active page when this is called.
    auto* gallery = dynamic_cast<CPPGallery*>(sheet.GetActivePage());
    ASSERT_NE(gallery, nullptr);
    for (int r = 0; gallery->Row(r); ++r) {
        CToolBar* bar = gallery->Row(r);
        // Type buttons carry the command id kGallerySelect + type. A negative index means this row
        // lacks the button, so the search moves on until Row() returns null.
        const int index = bar->CommandToIndex(static_cast<UINT>(kGallerySelect + type));
        if (index < 0) continue;
        RECT button;
        bar->GetItemRect(index, &button);
        // GetItemRect answers in the toolbar's own coordinates, which is why the click goes to the
        // bar's window. Callers check the effect of the press in a later step, not straight after
        // this call.
        PostClick(bar->GetSafeHwnd(), button.left + 20, button.top + 20);
        return;
    }
    ADD_FAILURE() << "no button for type " << type;
}

// Also false when the active page is no gallery or no row has the button, so a false result alone
// does not show that the button exists.
bool shownPressed(CGraphPropertySheet& sheet, int type) {
    auto* gallery = dynamic_cast<CPPGallery*>(sheet.GetActivePage());
    for (int r = 0; gallery && gallery->Row(r); ++r) {
        const int index = gallery->Row(r)->CommandToIndex(static_cast<UINT>(kGallerySelect + type));
        if (index >= 0) return (gallery->Row(r)->GetButtonStyle(index) & TBBS_CHECKED) != 0;
    }
    return false;
}

}  // namespace

TEST(GalleryPages, TheStyleTabFollowsAPressAtOnceAndTheChartOnlyWhenTaken) {
    struct Case {
        const char* what;
        int endButton;          // OK or Cancel of the sheet
        int type, style;        // the chart afterwards
        // Whether the notice count must have grown by the time the sheet closes.
        bool notice;
    } cases[] = {
        {"Area, then Style \"Stacked %\", OK", IDOK, 8, 2, true},
        {"Area, then Cancel on the gallery", IDCANCEL, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartHost host;
        CGraph& g = *host.chart;
        barChart(g);
        g.m_live = 0;
        host.Notices();
        // Baseline for the last check, which asks only whether the count rose, not by how much.
        const int before = host.Notices();
        const bool opened = RunOpenedSheet([&] { g.SetPropertyPages(2); }, {
            [] {
                CGraphPropertySheet& s = OpenedSheet();
                EXPECT_NE(dynamic_cast<CPPGallery2D*>(s.GetActivePage()), nullptr) << "PropertyPages 2 opens the 2D gallery";
                EXPECT_TRUE(shownPressed(s, 3)) << "the chart's type shown pressed";
                // Tab 2 is the Style tab, and the class of its page tells which type it serves:
                // CPPStyleBar2D for type 3 here, CPPStyleArea once 8 is pressed.
                EXPECT_NE(dynamic_cast<CPPStyleBar2D*>(s.GetPage(2)), nullptr);
                pressType(s, 8);
            },
            [&] {
                CGraphPropertySheet& s = OpenedSheet();
                EXPECT_NE(dynamic_cast<CPPStyleArea*>(s.GetPage(2)), nullptr) << "the Style tab holds the Area page";
                EXPECT_EQ(s.GetPage(2)->Caption(), "Style");
                EXPECT_TRUE(shownPressed(s, 8));
                EXPECT_FALSE(shownPressed(s, 3));
                EXPECT_EQ(g.GraphType, 3) << "the chart waits for the page's values";
                // The Cancel row ends here with the chart still at type 3, style 0. The next step
                // returns at once for it, before asking for the sheet.
                if (c.endButton == IDCANCEL) {
                    Press(s.GetSafeHwnd(), IDCANCEL);
                    return;
                }
                // Switching tabs makes the gallery hand over its values, so the next step finds
                // type 8 in the chart before OK is pressed.
                s.TabControl().SetCurSel(2);
            },
            [&] {
                if (c.endButton == IDCANCEL) return;
                CGraphPropertySheet& s = OpenedSheet();
                EXPECT_EQ(g.GraphType, 8) << "leaving the gallery stored the type";
                // This button sits on the active Area page, while OK belongs to the sheet's own
                // window. The press accounts for the style 2 expected at the end.
                Press(ActivePage(s), IDC_AREA_PERCENT);
                Press(s.GetSafeHwnd(), IDOK);
            },
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(g.GraphType, c.type);
        EXPECT_EQ(g.GraphStyle, c.style);
        EXPECT_EQ(host.Notices() > before, c.notice);
    }
}

TEST(GalleryPages, PressingTheSelectedButtonChangesNothing) {
    ChartHost host;
    CGraph& g = *host.chart;
    g.GraphType = 4;
    // A style other than 0, so that a reset to the plain style would show.
    g.GraphStyle = 2;
    g.m_live = 0;
    // Kept outside the steps because the first one fills it and the second compares it.
    CGraphPropertyPage* style = nullptr;
    RunOpenedSheet([&] { g.ShowPropertySheet(1); }, {
        [&] {
            CGraphPropertySheet& s = OpenedSheet();
            EXPECT_NE(dynamic_cast<CPPGallery3D*>(s.GetActivePage()), nullptr);
            style = s.GetPage(2);
            EXPECT_NE(dynamic_cast<CPPStyleBar3D*>(style), nullptr);
            pressType(s, 4);
        },
        [&] {
            CGraphPropertySheet& s = OpenedSheet();
            // The same page object must still be there: pressing the selected type must not
            // replace the Style page.
            EXPECT_EQ(s.GetPage(2), style);
            EXPECT_TRUE(shownPressed(s, 4)) << "still pressed";
            Press(s.GetSafeHwnd(), IDOK);
        },
    });
    EXPECT_EQ(g.GraphType, 4);
    EXPECT_EQ(g.GraphStyle, 2);
    EXPECT_FALSE(g.IsModified());
}

// After "Apply Now" the page stays open: the next type starts from the style the chart
// has now. (Pie to Line drops the pie's style; Line to Polar keeps the line's.)
TEST(GalleryPages, AfterApplyNowTheNextTypeStartsFromTheStoredStyle) {
    ChartHost host;
    CGraph& g = *host.chart;
    g.GraphType = 1;
    // The pie's style 3 is the value to watch. Storing Line must turn it into 0, and Polar must
    // then start from that 0; a gallery still holding the 3 from its opening could pass it on.
    g.GraphStyle = 3;
    g.NumSets = 1;
    g.m_live = 0;
    // Declared before the sheet, so it is destroyed after it; the sheet is given only its address.
    CPPGallery2D gallery(&g, host.window);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&gallery);
    RunSheet(sheet, {[&] { pressType(sheet, 6); },
                     [&] { Press(sheet.GetSafeHwnd(), ID_SHEET_APPLY_NOW); },
                     [&] {
                         // Apply Now has stored Line while the sheet is still open, so the next
                         // press works on the same gallery page.
                         EXPECT_EQ(g.GraphType, 6);
                         EXPECT_EQ(g.GraphStyle, 0);
                         pressType(sheet, 10);
                     },
                     [&] { Press(sheet.GetSafeHwnd(), IDOK); }});
    EXPECT_EQ(g.GraphType, 10);
    EXPECT_EQ(g.GraphStyle, 0) << "the line's style, not the pie's";
}
