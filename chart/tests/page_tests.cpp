// The Axis, 3D, Fonts, Markers and Trends pages over a chart, as a user changes them:
// a table of cases each {chart before, controls set, how the sheet ends, properties
// after, whether the owner was told}.
#include <gtest/gtest.h>

#include "axispage.h"
#include "dataids.h"
#include "errorbarpage.h"
#include "fontspage.h"
#include "intl_setting.h"
#include "markerspage.h"
#include "page3d.h"
#include "pictures.h"
#include "modalsheet.h"
#include "page_fixture.h"
#include "sheetids.h"
#include "trendspage.h"

namespace {

// Sends the page what a scroll bar control would send: the message follows the bar's own
// direction, and the last parameter is the bar's handle. The position is cut to 16 bits, so -45
// travels as 65491 and the page has to read it as a signed number. It has a meaning for the thumb
// codes; the line and page codes leave it at 0.
void scroll(HWND page, int id, int code, int position = 0) {
    const UINT message = (GetWindowLongA(GetDlgItem(page, id), GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(page, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// One set of four points. The Markers tests rely on both numbers: with one set the page offers
// points instead of sets, and the live sample is expected to show four bars.
void barChart(CGraph& g) {
    g.GraphType = 3;
    g.GraphStyle = 0;
    g.NumPoints = 4;
    g.NumSets = 1;
}

}  // namespace

// Checks made while the page is up stand inside the edit functions, and the checks of the chart
// stand in the function after the ending. The page opens on the primary Y axis, so a case that
// edits Y needs no press on an axis button first.
TEST(AxisPage, EditsTheFourAxes) {
    RunPageCases(Make<CPPAxis>(),
             {
                 {"a visit changes nothing, not even a decimal limit",
                  [](CGraph& g) {
                      barChart(g);
                      // 0.1 has no exact binary form. Had it passed through a float it would come
                      // back as about 0.1000000015, and the exact comparison afterwards would
                      // fail, as would the expectation that the owner is told nothing.
                      g.YAxisMax.ElementAt(0) = 0.1;
                      g.YAxisMin.ElementAt(0) = -0.3;
                      // Style 2 is the user's own scale, the state in which the page enables the
                      // Max and Min fields.
                      g.YAxisStyle.ElementAt(0) = 2;
                  },
                  {[](HWND p) {
                      EXPECT_TRUE(Checked(p, IDC_AXIS_Y)) << "Y primary first";
                      EXPECT_TRUE(Enabled(p, IDC_AXIS_MAX));
                  }},
                  PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.YAxisMax.GetAt(0), 0.1); }, false},
                 {"ticks on X: with Y only they become both",
                  [](CGraph& g) {
                      barChart(g);
                      // One number holds the ticks of both axes: 1 is both, 2 is X alone and 3 is
                      // Y alone. Turning X on from 3 therefore gives 1, not a sum or a set bit.
                      g.Ticks = 3;
                  },
                  {[](HWND p) { Press(p, IDC_AXIS_X); }, [](HWND p) { Press(p, IDC_AXIS_TICKS_SHOW); }}, PageEnd::Ok,
                  [](const CGraph& g) { EXPECT_EQ(g.Ticks, 1); }, true},
                 {"ticks off Y: X only remains",
                  [](CGraph& g) {
                      barChart(g);
                      // From both axes, switching Y off has to leave X alone, which is 2.
                      g.Ticks = 1;
                  },
                  {[](HWND p) { Press(p, IDC_AXIS_TICKS_SHOW); }}, PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.Ticks, 2); },
                  true},
                 {"labels on Y from none",
                  [](CGraph& g) {
                      barChart(g);
                      // Labels use the same numbers as ticks, with 0 for none, so switching Y on
                      // from 0 gives 3. The case ends by applying, which stores the change while
                      // the sheet stays open.
                      g.Labels = 0;
                  },
                  {[](HWND p) { Press(p, IDC_AXIS_LABELS_SHOW); }}, PageEnd::Apply, [](const CGraph& g) { EXPECT_EQ(g.Labels, 3); },
                  true},
                 {"labels off X",
                  [](CGraph& g) {
                      barChart(g);
                      // X alone with X switched off gives 0. Leaving the page for the other tab is
                      // enough to store it: the sheet is then closed without OK, and the change
                      // and its notice must still be there.
                      g.Labels = 2;
                  },
                  {[](HWND p) { Press(p, IDC_AXIS_X); }, [](HWND p) { Press(p, IDC_AXIS_LABELS_SHOW); }}, PageEnd::TabChange,
                  [](const CGraph& g) { EXPECT_EQ(g.Labels, 0); }, true},
                 {"every of 0 and -3 stored as 1, 4 kept",
                  [](CGraph& g) {
                      barChart(g);
                      // Both start at 2, so a 1 found afterwards was written by the page and is
                      // not left over from the setup.
                      g.TickEvery = 2;
                      g.LabelEvery = 2;
                  },
                  {[](HWND p) { Press(p, IDC_AXIS_X); },
                   [](HWND p) {
                       // Numbers below 1 are raised to 1 without a message. The upper end behaves
                       // otherwise: SheetNumbers expects 40000 to be refused with a box.
                       Type(p, IDC_AXIS_TICK_EVERY, "0");
                       Type(p, IDC_AXIS_LABEL_EVERY, "-3");
                   }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.TickEvery, 1);
                      EXPECT_EQ(g.LabelEvery, 1);
                  },
                  true},
                 {"typed values kept across axes",
                  [](CGraph& g) { barChart(g); },
                  {[](HWND p) {
                       // The Max and Min fields serve whichever axis is chosen. Y gets 50 and 5,
                       // then the press on X has to put these away before the fields show X's
                       // figures; the third step goes back to Y and expects to find them.
                       Press(p, IDC_AXIS_USER);
                       Type(p, IDC_AXIS_MAX, "50");
                       Type(p, IDC_AXIS_MIN, "5");
                       Press(p, IDC_AXIS_X);
                   },
                   [](HWND p) {
                       EXPECT_FALSE(Enabled(p, IDC_AXIS_MAX)) << "X keeps its own scale";
                       // X needs its own press to get a user scale, because that choice is kept
                       // per axis: the one made for Y a step earlier does not carry over.
                       Press(p, IDC_AXIS_USER);
                       Type(p, IDC_AXIS_MAX, "9");
                       Press(p, IDC_AXIS_GRID_SHOW);
                       Press(p, IDC_AXIS_Y);
                   },
                   [](HWND p) {
                       EXPECT_EQ(TextOf(p, IDC_AXIS_MAX), "50");
                       EXPECT_EQ(TextOf(p, IDC_AXIS_MIN), "5");
                       EXPECT_TRUE(Checked(p, IDC_AXIS_USER));
                   }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.YAxisMax.GetAt(0), 50.0);
                      EXPECT_EQ(g.YAxisStyle.GetAt(0), 2);
                      // The X axis end is a float while the Y ends are doubles. 9 is exact in
                      // both, so the comparison needs no tolerance.
                      EXPECT_EQ(g.XAxisMax, 9.0f);
                      EXPECT_EQ(g.XAxisStyle, 2);
                      // The grid setting is a set of bits, and the mask looks at the X grid's bit
                      // alone, whatever the others hold.
                      EXPECT_EQ(g.GridStyle & 2, 2) << "the X grid";
                  },
                  true},
                 {"polar: angular and radial, labels all on",
                  [](CGraph& g) {
                      g.GraphType = 10;
                      // The edits below press nothing, yet the owner is told: on a polar chart the
                      // page turns X labels alone (2) into labels on both (1), and OK stores that
                      // as a change.
                      g.Labels = 2;
                  },
                  {[](HWND p) {
                      // Captions are compared to the letter, including the ampersand that marks
                      // the access key and the blank at the end of the first one.
                      EXPECT_EQ(TextOf(p, IDC_AXIS_X), "&Angular ");
                      EXPECT_EQ(TextOf(p, IDC_AXIS_Y), "&Radial");
                      EXPECT_FALSE(Enabled(p, IDC_AXIS_LABELS_VERTICAL));
                      EXPECT_FALSE(Enabled(p, IDC_AXIS_ZERO));
                  }},
                  PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.Labels, 1); }, true},
                 {"horizontal bars name their axes the other way",
                  [](CGraph& g) {
                      barChart(g);
                      // Style 1 lays the bars on their side. The control ids stay where they are
                      // and the captions change places, so the button with the X id now reads as
                      // the primary Y axis. As nothing is edited, no notice may follow.
                      g.GraphStyle = 1;
                  },
                  {[](HWND p) {
                      EXPECT_EQ(TextOf(p, IDC_AXIS_X), "&Y Primary");
                      EXPECT_EQ(TextOf(p, IDC_AXIS_Y), "&X");
                      EXPECT_EQ(TextOf(p, IDC_AXIS_POS_1), "&Top");
                  }},
                  PageEnd::Ok, [](const CGraph&) {}, false},
                 {"grid colour and line style",
                  [](CGraph& g) { barChart(g); },
                  {[](HWND p) {
                      // The colour list is chosen by position, not by colour number, so 12 is
                      // first turned into its place in the list. What is stored is the number 12,
                      // in slot 7 of Foreground; the line style is stored as the list index
                      // itself.
                      ChooseIndex(p, IDC_AXIS_GRID_COLOR, CColorCombo::PositionOfColor(12));
                      ChooseIndex(p, IDC_AXIS_GRID_STYLE, 2);
                  }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.Foreground.GetAt(7), 12);
                      EXPECT_EQ(g.GridLineStyle, 2);
                  },
                  true},
             });
}

// One sheet stays open through four attempts to press OK: "12x" is no number, "2.5" is no integer,
// 32767 is outside the allowed ticks, and " 4 " is taken. A step can go on where the last one
// stopped because a refusal leaves the sheet, the page and the typed text in place.
TEST(AxisPage, ABadNumberIsRefusedAndThePageKept) {
    ChartHost host;
    // Collects the texts of the message boxes, and has to exist before the sheet runs so that the
    // first refusal is noted.
    NotedBoxes boxes;
    CPPAxis axis(host.chart.get(), host.window);
    CGraphPropertyPage other(IDD_STYLE_NOOP, 0);
    host.chart->GraphType = 3;
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&axis);
    sheet.AddPage(&other);
    const INT_PTR result = RunSheet(sheet, {[&] {
                                                HWND p = ActivePage(sheet);
                                                Press(p, IDC_AXIS_USER);
                                                Type(p, IDC_AXIS_MAX, "12x");
                                                Press(sheet.GetSafeHwnd(), IDOK);
                                            },
                                            [&] {
                                                // An assertion, not an expectation, because the next
                                                // line reads the first text and must not do so when
                                                // there is none.
                                                ASSERT_EQ(NotedBoxes::Texts().size(), 1u);
                                                EXPECT_EQ(NotedBoxes::Texts()[0], "Please enter a number.");
                                                EXPECT_NE(sheet.GetSafeHwnd(), nullptr) << "still open";
                                                EXPECT_EQ(FocusId(ActivePage(sheet)), IDC_AXIS_MAX);
                                                // The bad text is still in the field, so the change
                                                // of tab has to be refused as well. The next step
                                                // looks at the active index to see that it was.
                                                sheet.TabControl().SetCurSel(1);
                                            },
                                            [&] {
                                                EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the page is kept";
                                                HWND p = ActivePage(sheet);
                                                // The axis end is put right in the same step, so the
                                                // refusal that follows can come from the ticks field
                                                // alone.
                                                Type(p, IDC_AXIS_TICKS, "2.5");
                                                Type(p, IDC_AXIS_MAX, "12");
                                                Press(sheet.GetSafeHwnd(), IDOK);
                                            },
                                            [&] {
                                                EXPECT_EQ(NotedBoxes::Texts().back(), "Please enter an integer.");
                                                // This would fit in 16 bits, so the refusal shows
                                                // that the ticks have a narrower limit of their own.
                                                Type(ActivePage(sheet), IDC_AXIS_TICKS, "32767");
                                                Press(sheet.GetSafeHwnd(), IDOK);
                                            },
                                            [&] {
                                                // As many ticks as the settings file reads, no more.
                                                EXPECT_EQ(NotedBoxes::Texts().back(), "Please enter an integer between 0 and 50.");
                                                EXPECT_EQ(FocusId(ActivePage(sheet)), IDC_AXIS_TICKS);
                                                // Blanks around a number are ignored: the chart is
                                                // expected to hold 4.
                                                Type(ActivePage(sheet), IDC_AXIS_TICKS, " 4 ");
                                                Press(sheet.GetSafeHwnd(), IDOK);
                                            }});
    // The sheet could be ended with OK in the end, so the earlier refusals did not leave it stuck.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(host.chart->YAxisMax.GetAt(0), 12.0);
    EXPECT_EQ(host.chart->YAxisTicks.GetAt(0), 4);
}

TEST(ThreeDPage, EditsTheViewOnALiveSample) {
    // The common start: rotation 30 and elevation 20 are the figures that the cases about
    // cancelling and about switching 3-D off expect to find unchanged.
    auto threeD = [](CGraph& g) {
        g.GraphType = 4;
        g.GraphStyle = 0;
        g.True3D = 1;
        g.Rotation = 30;
        g.Elevation = 20;
        g.NumPoints = 4;
        g.NumSets = 1;
    };
    RunPageCases(Make<CPP3D>(),
             {
                 {"rotation and elevation keep their limits",
                  [&](CGraph& g) {
                      threeD(g);
                      g.Rotation = 180;
                      g.Elevation = 90;
                  },
                  {[](HWND p) {
                      // The rotation bar stands at the negative of the stored angle: 180 puts it
                      // at -180, its left end, so a line to the left moves nothing. The elevation
                      // starts at its limit of 90, where a line up has no effect either; the page
                      // down then takes off 10 and leaves 80.
                      scroll(p, IDC_3D_ROTATION, SB_LINELEFT);
                      scroll(p, IDC_3D_ELEVATION, SB_LINEUP);
                      scroll(p, IDC_3D_ELEVATION, SB_PAGEDOWN);
                      EXPECT_EQ(GetScrollPos(GetDlgItem(p, IDC_3D_ROTATION), SB_CTL), -180);
                  }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.Rotation, 180);
                      EXPECT_EQ(g.Elevation, 80);
                  },
                  true},
                 {"depth and gaps step by their own sizes",
                  threeD,
                  {[](HWND p) {
                      // The setup gives neither a depth nor a gap, so 120 and 21 depend on the
                      // chart's own starting values as well as on the steps. A change to either
                      // one shows up here.
                      scroll(p, IDC_3D_DEPTH, SB_PAGEDOWN);
                      scroll(p, IDC_3D_XGAP, SB_LINEDOWN);
                      // Dragging the thumb to -45 stores a rotation of 45, because the sign is
                      // turned round. It also shows that the 16-bit position is read as signed;
                      // read as unsigned it would be 65491.
                      scroll(p, IDC_3D_ROTATION, SB_THUMBTRACK, -45);
                  }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.True3DDepth, 120);
                      EXPECT_EQ(g.True3DXGap, 21);
                      EXPECT_EQ(g.Rotation, 45);
                  },
                  true},
                 {"true 3-D off: the view is not written, the rest is",
                  threeD,
                  {[](HWND p) {
                      // The rotation is changed first and 3-D switched off afterwards. OK then has
                      // to write the switch but drop the pending rotation, which is why 30 is
                      // expected below.
                      scroll(p, IDC_3D_ROTATION, SB_LINERIGHT);
                      Press(p, IDC_3D_OFF);
                      EXPECT_FALSE(Enabled(p, IDC_3D_ROTATION));
                      EXPECT_TRUE(Checked(p, IDC_3D_FLIP_OFF));
                      EXPECT_FALSE(Enabled(p, IDC_3D_WALL_COLOR));
                  }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.True3D, 0);
                      EXPECT_EQ(g.Rotation, 30);
                  },
                  true},
                 {"cage colours are colour numbers: red stays red, none is -1",
                  [&](CGraph& g) {
                      threeD(g);
                      // -1 stands for no colour and sits at position 0 of the list; 7 is a real
                      // colour number and has to be looked up.
                      g.CageWallColor = -1;
                      g.CageEdgeColor = 7;
                  },
                  {[](HWND p) {
                      EXPECT_EQ(Selection(p, IDC_3D_WALL_COLOR), 0) << "none";
                      EXPECT_EQ(Selection(p, IDC_3D_EDGE_COLOR), CColorCombo::PositionOfColor(7));
                      // The two values change roles: the wall goes from none to 12 and the edge
                      // from 7 to none. If a list position were stored in place of the colour
                      // number, the none chosen for the edge would come back as 0 instead of -1.
                      ChooseIndex(p, IDC_3D_WALL_COLOR, CColorCombo::PositionOfColor(12));
                      ChooseIndex(p, IDC_3D_EDGE_COLOR, 0);
                  }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.CageWallColor, 12);
                      EXPECT_EQ(g.CageEdgeColor, -1);
                  },
                  true},
                 {"an untouched none stays none",
                  [&](CGraph& g) {
                      threeD(g);
                      // No edits follow. Were none read back as some colour number, OK would store
                      // it and tell the owner, and both expectations would fail.
                      g.CageWallColor = -1;
                      g.CageEdgeColor = -1;
                  },
                  {}, PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.CageEdgeColor, -1); }, false},
                 {"cancel leaves the view",
                  threeD,
                  {[](HWND p) {
                      // Two different edits, a scrolled angle and the isometric choice, so that
                      // cancelling is seen to drop both the angle and the 3-D mode.
                      scroll(p, IDC_3D_ROTATION, SB_PAGERIGHT);
                      Press(p, IDC_3D_ISOMETRIC);
                  }},
                  PageEnd::Cancel,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.Rotation, 30);
                      EXPECT_EQ(g.True3D, 1);
                  },
                  false},
             });
}

// The size rule is first checked as plain arithmetic, then on a page that is up. Where the sample
// has depth, the larger count is cut to 5 and the other shrinks with it; elsewhere points and sets
// are cut separately, so 12 by 3 becomes 5 by 3.
TEST(ThreeDPage, TheSampleKeepsTheChartsProportion) {
    struct Case {
        int type, style, true3D, points, sets, samplePoints, sampleSets;
    } cases[] = {
        {13, 0, 1, 12, 3, 5, 1},  // has depth: round(5 x 3 / 12) = 1
        {4, 6, 1, 3, 12, 1, 5},   // clustered 3-D bars: round(3 x 5 / 12) = 1 point
        {4, 0, 1, 12, 3, 5, 3},   // no depth: each at most 5
        {13, 0, 0, 12, 3, 5, 3},  // true 3-D off
    };
    for (const Case& c : cases) {
        int points = 0, sets = 0;
        // The last two arguments are filled in by the call; they start at 0, a value no row
        // expects, so a call that leaves them alone is noticed.
        CPP3D::SampleSize(c.type, c.style, c.true3D, c.points, c.sets, points, sets);
        EXPECT_EQ(points, c.samplePoints) << c.type;
        EXPECT_EQ(sets, c.sampleSets) << c.type;
    }
    ChartHost host;
    host.chart->GraphType = 13;
    host.chart->True3D = 1;
    host.chart->NumPoints = 12;
    host.chart->NumSets = 3;
    CPP3D page(host.chart.get(), host.window);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&page);
    // The sample is looked at inside a step, while the page and its windows exist. 12 points by 3
    // sets have to come out as 5 by 1, as in the first row above, and the sample's window has to
    // be a child of the page.
    RunSheet(sheet, {[&] {
        ASSERT_NE(page.Sample(), nullptr);
        EXPECT_EQ(page.Sample()->NumPoints, 5);
        EXPECT_EQ(page.Sample()->NumSets, 1);
        EXPECT_EQ(GetParent(page.Sample()->GetSafeHwnd()), ActivePage(sheet));
    }});
}

TEST(FontsPage, EditsTheFourTextFonts) {
    // Gives each of the four targets a typeface slot of its own. Names are stored by slot, while
    // sizes and styles are stored by target; FontFamily is the link that says which slot a target
    // uses.
    auto fonts = [](CGraph& g) {
        for (uint32_t i = 0; i < 4; ++i) {
            g.FontName.SetAtGrow(i, "Arial");
            g.FontFamily.SetAtGrow(i, static_cast<int32_t>(i));
        }
        g.m_fontTarget = 0;
    };
    RunPageCases(Make<CPPFonts>(),
             {
                 {"smart scaling off stores a negative size",
                  [&](CGraph& g) {
                      fonts(g);
                      // The sign of the size carries the smart scaling choice and the amount stays
                      // as it was, so 120 becomes -120.
                      g.FontSize.SetAtGrow(0, 120);
                  },
                  {[](HWND p) { Press(p, IDC_FONT_SMART); }}, PageEnd::Ok,
                  [](const CGraph& g) { EXPECT_EQ(g.FontSize.GetAt(0), -120); }, true},
                 {"size steps keep 50 to 500",
                  [&](CGraph& g) {
                      fonts(g);
                      // The two sizes sit at or near the ends of the range. From 50 neither a line
                      // nor a page to the left may go lower; from 495 two lines to the right must
                      // stop at exactly 500.
                      g.FontSize.SetAtGrow(0, 50);
                      g.FontSize.SetAtGrow(1, 495);
                  },
                  {[](HWND p) {
                       scroll(p, IDC_FONT_SIZE, SB_LINELEFT);
                       scroll(p, IDC_FONT_SIZE, SB_PAGELEFT);
                       Press(p, IDC_FONT_OTHER);
                   },
                   [](HWND p) {
                       scroll(p, IDC_FONT_SIZE, SB_LINERIGHT);
                       scroll(p, IDC_FONT_SIZE, SB_LINERIGHT);
                   }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.FontSize.GetAt(0), 50);
                      EXPECT_EQ(g.FontSize.GetAt(1), 500);
                      // The target shown last is kept in the chart along with the fonts, here 1
                      // for the second button pressed.
                      EXPECT_EQ(g.m_fontTarget, 1);
                  },
                  true},
                 {"a typeface this machine lacks is listed and kept",
                  [&](CGraph& g) {
                      fonts(g);
                      g.FontName.SetAtGrow(0, "Nowhere Sans");
                      // There are four targets, 0 to 3, so 4 names none of them. The page falls
                      // back to the title, and this alone must not count as a change: the case
                      // expects no notice.
                      g.m_fontTarget = 4;
                  },
                  {[](HWND p) {
                      EXPECT_TRUE(Checked(p, IDC_FONT_TITLE)) << "a target of 4 shows the title";
                      EXPECT_EQ(TextOf(p, IDC_FONT_NAME), "Nowhere Sans");
                      EXPECT_GT(SendMessageA(GetDlgItem(p, IDC_FONT_NAME), CB_GETCOUNT, 0, 0), 1) << "the screen's families";
                  }},
                  PageEnd::Ok, [](const CGraph& g) { EXPECT_STREQ(g.FontName.GetAt(0), "Nowhere Sans"); }, false},
                 {"two targets on one slot share its typeface",
                  [&](CGraph& g) {
                      fonts(g);
                      // Targets 0 and 1 now both use slot 0. A typeface chosen for the title
                      // therefore also shows for the other titles, while the name in slot 1 stays
                      // "Arial" because nothing chosen here points to it. Bold is stored by
                      // target, so it lands in style entry 1.
                      g.FontFamily.SetAtGrow(1, 0);
                  },
                  {[](HWND p) { Choose(p, IDC_FONT_NAME, "Liberation Mono"); }, [](HWND p) { Press(p, IDC_FONT_OTHER); },
                   [](HWND p) {
                       EXPECT_EQ(TextOf(p, IDC_FONT_NAME), "Liberation Mono");
                       Press(p, IDC_FONT_BOLD);
                   }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_STREQ(g.FontName.GetAt(0), "Liberation Mono");
                      EXPECT_STREQ(g.FontName.GetAt(1), "Arial");
                      EXPECT_EQ(g.FontStyle.GetAt(1), 2);
                  },
                  true},
                 {"a slot outside 0-3 from a settings file names slot 3",
                  [&](CGraph& g) {
                      fonts(g);
                      // Slot 9 does not exist. The page takes it as 3, writes that back, and puts
                      // the chosen name into slot 3.
                      g.FontFamily.SetAtGrow(2, 9);
                  },
                  {[](HWND p) { Press(p, IDC_FONT_LABELS); }, [](HWND p) { Choose(p, IDC_FONT_NAME, "Liberation Serif"); }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.FontFamily.GetAt(2), 3);
                      EXPECT_STREQ(g.FontName.GetAt(3), "Liberation Serif");
                      // The list of names must keep its four entries; using 9 as an index would
                      // have grown it to ten.
                      EXPECT_EQ(g.FontName.GetSize(), 4u);
                  },
                  true},
                 {"reset gives the target's default size",
                  [&](CGraph& g) {
                      fonts(g);
                      // Starts away from the default, so that the 200 expected for target 0 can
                      // come from the reset alone.
                      g.FontSize.SetAtGrow(0, 300);
                  },
                  {[](HWND p) { Press(p, IDC_FONT_RESET); }}, PageEnd::Ok,
                  [](const CGraph& g) { EXPECT_EQ(g.FontSize.GetAt(0), 200); }, true},
             });
}

TEST(MarkersPage, EditsPointsAndSetsPickedInTheSample) {
    // Three sets of five points, with thick lines on and patterns off. The colour and pattern
    // lists are emptied, so the sizes seen afterwards tell what the page itself wrote.
    auto line = [](CGraph& g) {
        g.GraphType = 6;
        g.GraphStyle = 4;
        g.NumPoints = 5;
        g.NumSets = 3;
        g.ThickLines = 1;
        g.PatternedLines = 0;
        g.ColorData.RemoveAll();
        g.PatternData.RemoveAll();
    };
    RunPageCases(Make<CPPMarkers>(),
             {
                 {"a click on the sample picks the set; its colour is edited",
                  line,
                  {[](HWND p) {
                       EXPECT_TRUE(Visible(p, IDC_MARK_SET)) << "line colours go by set";
                       EXPECT_FALSE(Visible(p, IDC_MARK_POINT));
                       EXPECT_EQ(TextOf(p, IDC_MARK_ITEM_LABEL), "Set");
                       EXPECT_EQ(Selection(p, IDC_MARK_LINESTYLE), -1) << "no patterns: nothing selected";
                       // The low word is the point and the high word the set, both counted from 0:
                       // set 2 shows as "3". The message is posted, so it is handled after this
                       // step has returned, and the result is read in the next one.
                       PostMessageA(p, WM_MARK_HOTSPOT, 8, MAKELPARAM(3, 2));
                   },
                   [](HWND p) {
                       EXPECT_EQ(TextOf(p, IDC_MARK_SET), "3");
                       ChooseIndex(p, IDC_MARK_COLOR, CColorCombo::PositionOfColor(12));
                   }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.ColorData.GetAt(2), 12);
                      // The list was empty, so storing a colour for the third set has to grow it
                      // to three entries or more.
                      EXPECT_GE(g.ColorData.GetSize(), 3u);
                  },
                  true},
                 {"thick and patterned exclude each other",
                  line,
                  {[](HWND p) {
                      EXPECT_TRUE(Checked(p, IDC_MARK_THICK));
                      EXPECT_TRUE(Enabled(p, IDC_MARK_WIDTH));
                      EXPECT_FALSE(Enabled(p, IDC_MARK_LINESTYLE));
                      // One press has to do three things: clear the thick mark, disable the width
                      // and enable the line style. Thick lines and patterns are never both on
                      // afterwards, which the stored 0 and 1 below confirm.
                      Press(p, IDC_MARK_PATTERNED);
                      EXPECT_FALSE(Checked(p, IDC_MARK_THICK));
                      EXPECT_FALSE(Enabled(p, IDC_MARK_WIDTH));
                      EXPECT_TRUE(Enabled(p, IDC_MARK_LINESTYLE));
                      // No set was picked, so the edit goes to the first one; for line styles the
                      // list index is the number stored.
                      ChooseIndex(p, IDC_MARK_LINESTYLE, 2);
                  }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.ThickLines, 0);
                      EXPECT_EQ(g.PatternedLines, 1);
                      EXPECT_EQ(g.PatternData.GetAt(0), 2);
                  },
                  true},
                 {"reset all clears the chart's groups even with nothing else changed",
                  [&](CGraph& g) {
                      line(g);
                      // The three lists are filled at different indexes. The reset has to empty
                      // them, not set their entries to defaults, and OK has to store this although
                      // no single colour, symbol or pattern was edited.
                      g.ColorData.SetAtGrow(0, 4);
                      g.SymbolData.SetAtGrow(1, 3);
                      g.PatternData.SetAtGrow(0, 1);
                  },
                  {[](HWND p) { Press(p, IDC_MARK_RESET_ALL); }}, PageEnd::Ok,
                  [](const CGraph& g) {
                      EXPECT_EQ(g.ColorData.GetSize(), 0u);
                      EXPECT_EQ(g.SymbolData.GetSize(), 0u);
                      EXPECT_EQ(g.PatternData.GetSize(), 0u);
                  },
                  true},
                 {"the ninth fill pattern stores pattern 16, by point on a one-set bar chart",
                  [](CGraph& g) {
                      // With one set, a bar chart is coloured by point, so the page shows the
                      // point picker and the message below picks point 2 of set 0.
                      barChart(g);
                      // Emptied first, so that the 16 found at index 2 comes from the page. The
                      // list's ninth entry, index 8, stands for pattern 16: unlike the line
                      // styles, a fill pattern is not stored as its place in the list.
                      g.PatternData.RemoveAll();
                  },
                  {[](HWND p) {
                       EXPECT_TRUE(Visible(p, IDC_MARK_POINT));
                       EXPECT_EQ(TextOf(p, IDC_MARK_ITEM_LABEL), "Point") << "the caption names what is shown";
                       EXPECT_FALSE(Enabled(p, IDC_MARK_SYMBOL));
                       EXPECT_FALSE(Enabled(p, IDC_MARK_THICK));
                       PostMessageA(p, WM_MARK_HOTSPOT, 8, MAKELPARAM(2, 0));
                   },
                   [](HWND p) { ChooseIndex(p, IDC_MARK_PATTERN, 8); }},
                  PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.PatternData.GetAt(2), 16); }, true},
                 {"symbol size steps",
                  [&](CGraph& g) {
                      line(g);
                      g.SymbolSize = 100;
                  },
                  {[](HWND p) {
                      // One page to the right and one line back must add 15 in all, from 100 to
                      // 115. The two steps therefore have to differ in size, or the result would
                      // be 100 again.
                      scroll(p, IDC_MARK_SIZE, SB_PAGERIGHT);
                      scroll(p, IDC_MARK_SIZE, SB_LINELEFT);
                  }},
                  PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.SymbolSize, 115); }, true},
                 {"cancel keeps the colours", line,
                  {[](HWND p) { ChooseIndex(p, IDC_MARK_COLOR, 3); }}, PageEnd::Cancel,
                  [](const CGraph& g) { EXPECT_EQ(g.ColorData.GetSize(), 0u); }, false},
             });
}

TEST(TrendsPage, StatisticsAndCurveFit) {
    // Starts without statistics and with curve type 0, a polynomial, for which the page offers an
    // order.
    auto line = [](CGraph& g) {
        g.GraphType = 6;
        g.LineStats = 0;
        g.CurveOrder = 2;
        g.CurveType = 0;
    };
    RunPageCases(Make<CPPTrends>(),
             {
                 {"statistics only where they apply",
                  [](CGraph& g) {
                      barChart(g);
                      // Bars without an overlay have nothing the statistics apply to, so both the
                      // mean and the curve fit are disabled.
                      g.OverlayGraph = 0;
                  },
                  {[](HWND p) {
                      EXPECT_FALSE(Enabled(p, IDC_TREND_MEAN));
                      EXPECT_FALSE(Enabled(p, IDC_TREND_FIT_ON));
                  }},
                  PageEnd::Ok, [](const CGraph&) {}, false},
                 {"mean and a curve fit",
                  line,
                  {[](HWND p) {
                      EXPECT_TRUE(Enabled(p, IDC_TREND_MEAN));
                      // The colour list follows its check box: disabled until the mean is switched
                      // on, enabled right after the press.
                      EXPECT_FALSE(Enabled(p, IDC_TREND_MEAN_COLOR));
                      Press(p, IDC_TREND_MEAN);
                      EXPECT_TRUE(Enabled(p, IDC_TREND_MEAN_COLOR));
                      ChooseIndex(p, IDC_TREND_MEAN_COLOR, CColorCombo::PositionOfColor(9));
                      Press(p, IDC_TREND_FIT_ON);
                      EXPECT_TRUE(Enabled(p, IDC_TREND_ORDER)) << "a polynomial has an order";
                      // The fields follow the type chosen. An order goes with the polynomial alone
                      // among the three types tried, and the steps with the spline but not with
                      // the moving average. The list index is also the number stored, 11 at the
                      // end.
                      ChooseIndex(p, IDC_TREND_FIT_TYPE, 10);
                      EXPECT_FALSE(Enabled(p, IDC_TREND_ORDER)) << "a spline has none";
                      EXPECT_TRUE(Enabled(p, IDC_TREND_STEPS));
                      ChooseIndex(p, IDC_TREND_FIT_TYPE, 11);
                      EXPECT_FALSE(Enabled(p, IDC_TREND_STEPS)) << "a moving average has no granularity";
                      // Sent to the page itself, so it arrives although the bar is disabled by
                      // now. The value stored in the end is held to 70.
                      scroll(p, IDC_TREND_STEPS, SB_PAGERIGHT);
                  }},
                  PageEnd::Ok,
                  [](const CGraph& g) {
                      // The statistics are bits added together: 1 for the mean and 16 for the
                      // curve fit, 17 in all.
                      EXPECT_EQ(g.LineStats, 1 + 16);
                      EXPECT_EQ(g.CurveType, 11);
                      // The mean line's colour has slot 8 of Foreground, next to slot 7, which the
                      // grid colour uses on the Axis page.
                      EXPECT_EQ(g.Foreground.GetAt(8), 9);
                      EXPECT_EQ(g.CurveSteps, 70);
                  },
                  true},
                 {"an order of 0 stores 1",
                  [&](CGraph& g) {
                      line(g);
                      // The curve fit is already on, so the order field can be typed into without
                      // a press first. An order below 1 is raised to 1 without a refusal.
                      g.LineStats = 16;
                  },
                  {[](HWND p) { Type(p, IDC_TREND_ORDER, "0"); }}, PageEnd::Ok,
                  [](const CGraph& g) { EXPECT_EQ(g.CurveOrder, 1); }, true},
                 {"an order of 1 stores 1",
                  [&](CGraph& g) {
                      line(g);
                      g.LineStats = 16;
                      // Starts at 3, so that the 1 typed is a real change and the owner has to be
                      // told.
                      g.CurveOrder = 3;
                  },
                  {[](HWND p) { Type(p, IDC_TREND_ORDER, "1"); }}, PageEnd::Apply,
                  [](const CGraph& g) { EXPECT_EQ(g.CurveOrder, 1); }, true},
             });
}

// A click on a bar of the live sample picks that bar (the sample's hot-spot notice).
TEST(MarkersPage, AClickOnTheSamplePicksTheItem) {
    ChartHost host;
    barChart(*host.chart);
    host.chart->ColorData.RemoveAll();
    // The four points get the same red, which lets the bars be found in the sample's picture by
    // colour alone.
    for (uint32_t p = 0; p < 4; ++p) host.chart->ColorData.SetAtGrow(p, 12);
    CPPMarkers page(host.chart.get(), host.window);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&page);
    RunSheet(sheet, {[&] {
                         // The click goes to the sample's inner window, the one whose picture is
                         // searched, so the positions found can be used for it as they are.
                         HWND inner = page.Sample()->InnerWindow();
                         ASSERT_NE(inner, nullptr);
                         const gswtest::Image image = gswtest::Screen(inner);
                         // A row three quarters of the way down is meant to cross the four bars.
                         const int y = image.height * 3 / 4;
                         std::vector<int> starts;
                         // Notes each x where red begins. It starts at 1 because the pixel to the
                         // left is compared too. Both comparisons allow a tolerance of 8, so that
                         // slightly different shades still count as red.
                         for (int x = 1; x < image.width; ++x)
                             if (gswtest::Similar(image.At(x, y), RGB(255, 0, 0), 8) &&
                                 !gswtest::Similar(image.At(x - 1, y), RGB(255, 0, 0), 8))
                                 starts.push_back(x);
                         // Stops here unless four starts were found, since the third one is used
                         // on the next line.
                         ASSERT_EQ(starts.size(), 4u) << "four red bars in the sample";
                         // Two pixels into the third bar, clear of its edge. The click is posted,
                         // so the page learns of it after this step, and the next step expects
                         // point 2, shown as "3".
                         PostClick(inner, starts[2] + 2, y);
                     },
                     [&] {
                         EXPECT_EQ(page.SelectedPoint(), 2);
                         EXPECT_EQ(TextOf(ActivePage(sheet), IDC_MARK_POINT), "3");
                         EXPECT_EQ(Selection(ActivePage(sheet), IDC_MARK_COLOR), CColorCombo::PositionOfColor(12));
                     }});
}

// The numbers typed on the sheet's pages are read as the data sheet reads them, by the
// system's punctuation: a number in the user's own form is taken, one that reads two ways,
// one too large for its property (a float's range for the X and Z axis ends) and a count
// past its 16 bits are refused saying why, and nothing is stored.
TEST(SheetNumbers, TypedAsTheUserWritesThem) {
    // One typed number with the punctuation in force, the message expected when it is refused, and
    // a check of the chart. That check runs in both cases: after a refusal the property must still
    // have its starting value.
    struct Case {
        const char* what;
        PageMaker page;
        const char* thousand;
        const char* decimal;
        std::vector<std::function<void(HWND)>> edits;
        std::string refusal;  // empty: taken
        std::function<void(const CGraph&)> after;
    };
    // Returns an edit that chooses the user's scale first, since the Max field is disabled without
    // it. The text is kept as a pointer, so it has to outlive the run; the string literals used
    // below do.
    auto yMax = [](const char* text) {
        return [text](HWND p) {
            Press(p, IDC_AXIS_USER);
            Type(p, IDC_AXIS_MAX, text);
        };
    };
    // The same for the X axis. The flag is set for the axis ends, which need the user's scale, and
    // left off for the tick and label spacing, which do not.
    auto onX = [](int id, const char* text, bool user) {
        return [=](HWND p) {
            Press(p, IDC_AXIS_X);
            if (user) Press(p, IDC_AXIS_USER);
            Type(p, id, text);
        };
    };
    // The limit named is that of the property, not of the typed number: 1e39 fits a double but not
    // the float that holds an X axis end.
    const std::string floatTooLarge = "The number is too large. Please enter a number between -3.40282e+38 and 3.40282e+38.";
    // With "." for thousands "1.234,5" is 1234.5. With "," for thousands "2,5" could be 25 or 2.5,
    // so it is refused. The spacings are 16-bit: cut to that size, 70000 would turn into 4464 and
    // 40000 into -25536, which is why they must be refused and not stored.
    const Case cases[] = {
        {"German thousands and decimals in an axis end", Make<CPPAxis>(), ".", ",", {yMax("1.234,5")}, "",
         [](const CGraph& g) { EXPECT_EQ(g.YAxisMax.GetAt(0), 1234.5); }},
        {"a decimal comma under English settings", Make<CPPAxis>(), ",", ".", {yMax("2,5")},
         "\"2,5\" can be read as 25 or as 2.5: please type it again with \".\" before its decimals.",
         [](const CGraph& g) { EXPECT_EQ(g.YAxisMax.GetAt(0), 0); }},
        {"a Y axis end past a double's range", Make<CPPAxis>(), ",", ".", {yMax("1e400")},
         "The number is too large. Please enter a number between -1.79769e+308 and 1.79769e+308.",
         [](const CGraph& g) { EXPECT_EQ(g.YAxisMax.GetAt(0), 0); }},
        {"an X axis end past a float's range", Make<CPPAxis>(), ",", ".", {onX(IDC_AXIS_MAX, "1e39", true)}, floatTooLarge,
         [](const CGraph& g) { EXPECT_EQ(g.XAxisMax, 0); }},
        {"ticks every 40000 points", Make<CPPAxis>(), ",", ".", {onX(IDC_AXIS_TICK_EVERY, "40000", false)},
         "Please enter an integer between 1 and 32767.", [](const CGraph& g) { EXPECT_EQ(g.TickEvery, 1); }},
        {"labels every 70000 points", Make<CPPAxis>(), ",", ".", {onX(IDC_AXIS_LABEL_EVERY, "70000", false)},
         "Please enter an integer between 1 and 32767.", [](const CGraph& g) { EXPECT_EQ(g.LabelEvery, 1); }},
        {"labels every 32767 points, ticks every 0", Make<CPPAxis>(), ",", ".",
         {onX(IDC_AXIS_LABEL_EVERY, "32767", false), [](HWND p) { Type(p, IDC_AXIS_TICK_EVERY, "0"); }}, "",
         [](const CGraph& g) {
             // The highest spacing allowed is taken as it stands, and a 0 typed in the same visit
             // is stored as 1 without a message, although the refusal text gives 1 as the lowest
             // number.
             EXPECT_EQ(g.LabelEvery, 32767);
             EXPECT_EQ(g.TickEvery, 1);
         }},
        {"an error bar's value with a German decimal comma", Make<CPPErrorBar>(), ".", ",",
         {[](HWND p) {
             // The value field belongs to the fixed source, so that source is chosen before
             // typing. Under German settings the comma is the decimal sign and 1.5 is stored.
             Press(p, IDC_EBAR_FIXED);
             Type(p, IDC_EBAR_FIXED_VALUE, "1,5");
         }},
         "", [](const CGraph& g) { EXPECT_EQ(g.EBarValue.GetAt(0), 1.5); }},
        {"an error bar's percent past a double's range", Make<CPPErrorBar>(), ",", ".",
         {[](HWND p) {
             // When the number is refused the choice of source must not be stored either: the
             // chart is expected to keep source 0.
             Press(p, IDC_EBAR_PERCENT_SOURCE);
             Type(p, IDC_EBAR_PERCENT, "2e308");
         }},
         "The number is too large. Please enter a number between -1.79769e+308 and 1.79769e+308.",
         [](const CGraph& g) { EXPECT_EQ(g.EBarSource.GetAt(0), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The punctuation is set before the host, the page and its fields are made, and lasts for
        // this one case.
        IntlSetting intl(c.thousand, c.decimal);
        NotedBoxes boxes;
        ChartHost host;
        // Pressing OK is the last step given. A number that is refused keeps the sheet open at
        // that point, so a result of IDCANCEL tells a refusal from an OK that went through.
        const PageRun run = RunPage(host, c.page, [](CGraph& g) { g.GraphType = 9; }, c.edits, PageEnd::Ok);
        if (c.refusal.empty()) {
            EXPECT_EQ(run.result, IDOK);
            EXPECT_EQ(NotedBoxes::Texts().size(), 0u);
        } else {
            EXPECT_EQ(run.result, IDCANCEL) << "OK was refused; the sheet was cancelled";
            // Exactly one box is expected, and the assertion guards the read of the first text
            // that follows.
            ASSERT_EQ(NotedBoxes::Texts().size(), 1u);
            EXPECT_EQ(NotedBoxes::Texts()[0], c.refusal);
        }
        c.after(*host.chart);
    }
}
