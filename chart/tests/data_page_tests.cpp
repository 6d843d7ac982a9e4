// The Overlay, Error Bar, Titles and Data Source pages over a chart, as a user changes
// them, and the data-sheet editor opened from their buttons; the legend texts as those
// pages and the style page change what the legend names.
#include <gtest/gtest.h>

#include <algorithm>

#include "dataeditor.h"
#include "dataids.h"
#include "datapage.h"
#include "errorbarpage.h"
#include "gsw.h"
#include "metafile_texts.h"
#include "overlaypage.h"
#include "page_fixture.h"
#include "pagedata.h"
#include "picturecombos.h"
#include "sheetids.h"
#include "stylepages.h"
#include "titlespage.h"

namespace {

// What the editor showed when a page's button opened it.
struct OpenedEditor {
    // Read from the dialog's title bar into a 64-byte buffer, so at most 63 characters arrive. It
    // stays empty if no dialog came up, which no expected caption matches.
    std::string caption;
    // Stays 0 when the dialog that came up is no CEditPropPage. The kinds the cases expect start
    // at 1, so a wrong dialog shows up as a failed comparison.
    int kind = 0;
    // Taken while the editor is still up; once it is closed the sheet is expected to take input
    // again, as the overlay case checks.
    bool ownerDisabled = false;
};

// Presses the page's button and closes the editor it opens with Cancel.
OpenedEditor openEditor(HWND page, int button) {
    OpenedEditor seen;
    // The press and the dialog's handler are handed over together, because the values have to be
    // read while the editor is open. The handler writes into seen by reference, so seen must
    // outlive the RunDialogs call.
    RunDialogs([&] { Press(page, button); }, {[&](HWND dialog) {
                   char caption[64] = {};
                   GetWindowTextA(dialog, caption, sizeof caption);
                   seen.caption = caption;
                   // FromHandlePermanent gives null for a window without a lasting MFC object, and
                   // dynamic_cast passes null on, so any other dialog just leaves kind at 0.
                   if (auto* editor = dynamic_cast<CEditPropPage*>(CWnd::FromHandlePermanent(dialog))) seen.kind = editor->Kind();
                   seen.ownerDisabled = !IsWindowEnabled(GetParent(page));
                   // Must stay the last step: caption, kind and owner state are read from windows
                   // as they are before the editor goes away.
                   Press(dialog, IDCANCEL);
               }});
    return seen;
}

// The page is a child of the property sheet, so its parent holds the Cancel button. The cases
// expect "Close" there once an editor was opened: by then the page has stored its values and
// Cancel no longer takes them back.
std::string sheetCancelText(HWND page) { return TextOf(GetParent(page), IDCANCEL); }

// A small starting chart: two sets of four points, type 6. The cases call it first and then set
// their overlay fields, so a field set before the call could be overwritten.
void lineChart(CGraph& g) {
    g.GraphType = 6;
    g.GraphStyle = 0;
    g.NumSets = 2;
    g.NumPoints = 4;
}

}  // namespace

// Each case gives a name, a setup for the chart, the steps on the page, how the sheet is left, a
// check of the chart, and a flag. The flag is false where the case leaves the chart as it was set
// up and true where something in it changes, including changes the page makes without any typing.
TEST(OverlayPage, EditsTheOverlayGraph) {
    RunPageCases(
        Make<CPPOverlay>(),
        {
            {"a visit changes nothing",
             [](CGraph& g) {
                 lineChart(g);
                 g.OverlayGraph = 2;
                 // Style 5 shows as symbols and lines without sticks, while the later case stores
                 // 3 for symbols and sticks without lines. Both fit a sum of 1 for symbols, 2 for
                 // sticks and 4 for lines: 5 = 1 + 4 and 3 = 1 + 2.
                 g.OverlayGraphStyle = 5;
                 g.OverlayThickLines = 1;
                 g.OverlayColor.ElementAt(0) = 4;
                 g.OverlaySymbol.ElementAt(0) = 3;
                 g.OverlayPattern.ElementAt(0) = 2;
             },
             {[](HWND p) {
                 EXPECT_TRUE(Checked(p, IDC_OVER_SECOND));
                 EXPECT_TRUE(Checked(p, IDC_OVER_SYMBOLS) && Checked(p, IDC_OVER_LINES) && !Checked(p, IDC_OVER_STICKS));
                 EXPECT_TRUE(Enabled(p, IDC_OVER_WIDTH));
                 EXPECT_FALSE(Enabled(p, IDC_OVER_LINESTYLE));
                 // OverlayPattern serves two lists. With thick lines on, its 2 is the position in
                 // the width list and the line style list is greyed; with patterned lines, the
                 // same field holds the line style.
                 EXPECT_EQ(Selection(p, IDC_OVER_WIDTH), 2);
             }},
             PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.OverlayGraph, 2); }, false},
            {"forced off on a horizontal bar chart",
             [](CGraph& g) {
                 // Type 3 with style 1 is the horizontal bar chart. No control is touched here:
                 // showing the page and pressing OK is enough to turn OverlayGraph from 1 to 0 and
                 // LineStats from 3 to 0.
                 g.GraphType = 3;
                 g.GraphStyle = 1;
                 g.OverlayGraph = 1;
                 g.LineStats = 3;
             },
             {[](HWND p) {
                 EXPECT_TRUE(Checked(p, IDC_OVER_OFF));
                 // Even the button that is checked, Off, is greyed, so the user cannot switch the
                 // overlay back on for this chart.
                 for (int id : {IDC_OVER_OFF, IDC_OVER_SHARED, IDC_OVER_SECOND, IDC_OVER_DATA, IDC_OVER_COLOR, IDC_OVER_LINES})
                     EXPECT_FALSE(Enabled(p, id)) << id;
             }},
             PageEnd::Ok,
             [](const CGraph& g) {
                 EXPECT_EQ(g.OverlayGraph, 0);
                 EXPECT_EQ(g.LineStats, 0);
             },
             true},
            {"off on a bar chart clears the statistics lines when the page is left",
             [](CGraph& g) {
                 // Style is not set by this case, unlike the one before, and the overlay is
                 // switched off by hand. Leaving for another tab has to store just as OK does, so
                 // LineStats is expected to go from 5 to 0 without the sheet being closed.
                 g.GraphType = 3;
                 g.OverlayGraph = 1;
                 g.LineStats = 5;
             },
             {[](HWND p) { Press(p, IDC_OVER_OFF); }}, PageEnd::TabChange,
             [](const CGraph& g) {
                 EXPECT_EQ(g.OverlayGraph, 0);
                 EXPECT_EQ(g.LineStats, 0);
             },
             true},
            {"off on an area chart clears them on Apply",
             [](CGraph& g) {
                 g.GraphType = 8;
                 g.OverlayGraph = 2;
                 g.LineStats = 1;
             },
             {[](HWND p) { Press(p, IDC_OVER_OFF); }}, PageEnd::Apply, [](const CGraph& g) { EXPECT_EQ(g.LineStats, 0); }, true},
            {"a line chart keeps its statistics lines",
             [](CGraph& g) {
                 // The counterpart to the bar and area cases: with type 6 the overlay goes off all
                 // the same, but LineStats keeps its 1. Clearing it must therefore depend on the
                 // main graph's type and not on the overlay alone.
                 lineChart(g);
                 g.OverlayGraph = 1;
                 g.LineStats = 1;
             },
             {[](HWND p) { Press(p, IDC_OVER_OFF); }}, PageEnd::Ok,
             [](const CGraph& g) {
                 EXPECT_EQ(g.OverlayGraph, 0);
                 EXPECT_EQ(g.LineStats, 1);
             },
             true},
            {"second axis, symbols and sticks, a patterned line of style 3",
             [](CGraph& g) {
                 lineChart(g);
                 // The thick flag is set while the overlay is off and has neither lines nor
                 // sticks. The page thus starts with Thick checked but greyed, which lets the
                 // later press on Patterned show that it clears the check.
                 g.OverlayThickLines = 1;
             },
             {[](HWND p) {
                 // The order of the steps matters: symbols can be chosen once an axis is chosen,
                 // the symbol list once symbols are on, and Thick once there are sticks or lines
                 // to draw. Each press is followed by a check of what it opened up.
                 EXPECT_FALSE(Enabled(p, IDC_OVER_SYMBOLS));
                 Press(p, IDC_OVER_SECOND);
                 EXPECT_TRUE(Enabled(p, IDC_OVER_SYMBOLS));
                 EXPECT_FALSE(Enabled(p, IDC_OVER_THICK)) << "no lines, no sticks";
                 Press(p, IDC_OVER_SYMBOLS);
                 EXPECT_TRUE(Enabled(p, IDC_OVER_SYMBOL));
                 Press(p, IDC_OVER_STICKS);
                 EXPECT_TRUE(Enabled(p, IDC_OVER_THICK));
                 Press(p, IDC_OVER_PATTERNED);
                 EXPECT_FALSE(Checked(p, IDC_OVER_THICK)) << "thick and patterned exclude each other";
                 EXPECT_TRUE(Enabled(p, IDC_OVER_LINESTYLE));
                 EXPECT_FALSE(Enabled(p, IDC_OVER_WIDTH));
                 ChooseIndex(p, IDC_OVER_LINESTYLE, 3);
                 // The colour list is addressed through PositionOfColor, so the case names colour
                 // 9 itself and does not depend on where the list shows it.
                 ChooseIndex(p, IDC_OVER_COLOR, CColorCombo::PositionOfColor(9));
                 ChooseIndex(p, IDC_OVER_SYMBOL, 6);
             }},
             PageEnd::Ok,
             [](const CGraph& g) {
                 EXPECT_EQ(g.OverlayGraph, 2);
                 EXPECT_EQ(g.OverlayGraphStyle, 3);
                 EXPECT_EQ(g.OverlayThickLines, 0);
                 EXPECT_EQ(g.OverlayPatternedLines, 1);
                 EXPECT_EQ(g.OverlayPattern.GetAt(0), 3);
                 EXPECT_EQ(g.OverlayColor.GetAt(0), 9);
                 EXPECT_EQ(g.OverlaySymbol.GetAt(0), 6);
             },
             true},
            {"overlay data and Y labels open the editor after the page stored",
             [](CGraph& g) { lineChart(g); },
             {[](HWND p) {
                 // Turns the overlay on with the shared axis, which the chart stores as 1. The
                 // check after Cancel still finds that 1, since opening the editor stored the page
                 // first.
                 Press(p, IDC_OVER_SHARED);
                 const OpenedEditor data = openEditor(p, IDC_OVER_DATA);
                 EXPECT_EQ(data.caption, "Overlay Data");
                 EXPECT_EQ(data.kind, 19);
                 EXPECT_TRUE(data.ownerDisabled) << "the sheet waits for the editor";
                 EXPECT_EQ(sheetCancelText(p), "Close");
                 const OpenedEditor labels = openEditor(p, IDC_OVER_Y_LABELS);
                 EXPECT_EQ(labels.caption, "Y Label Text");
                 EXPECT_EQ(labels.kind, 11);
                 EXPECT_TRUE(IsWindowEnabled(GetParent(p)));
             }},
             PageEnd::Cancel, [](const CGraph& g) { EXPECT_EQ(g.OverlayGraph, 1); }, true},
        });
}

TEST(ErrorBarPage, EditsBothDirections) {
    // Sets up the bars of index 0, the Y direction; index 1 is X. The inner lambda copies source
    // and value, because it runs after this call has returned and its parameters are gone.
    auto scatter = [](int source, double value) {
        return [=](CGraph& g) {
            g.GraphType = 9;
            g.EBarSource.ElementAt(0) = source;
            g.EBarValue.ElementAt(0) = value;
        };
    };
    // Kept in a vector and not written straight into the call, since the loop further down appends
    // three more cases.
    std::vector<PageCase> cases = {
        {"a fixed source loads its value, 100 and 1 in the others; a visit keeps 0.1", scatter(1, 0.1),
         {[](HWND p) {
             EXPECT_TRUE(Checked(p, IDC_EBAR_FIXED));
             // The three edit fields share one stored value, and the source decides which of them
             // shows it. With source 1 the fixed field shows 0.1, while percent and multiple fall
             // back to 100 and 1. The final check compares with 0.1 exactly, so a plain visit must
             // not round the value.
             EXPECT_EQ(TextOf(p, IDC_EBAR_FIXED_VALUE), "0.1");
             EXPECT_EQ(TextOf(p, IDC_EBAR_PERCENT), "100");
             EXPECT_EQ(TextOf(p, IDC_EBAR_MULTIPLE), "1");
             EXPECT_TRUE(Enabled(p, IDC_EBAR_FIXED_VALUE));
             EXPECT_FALSE(Enabled(p, IDC_EBAR_PERCENT));
             EXPECT_TRUE(Enabled(p, IDC_EBAR_X)) << "scatter charts have X bars";
         }},
         PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.EBarValue.GetAt(0), 0.1); }, false},
        {"percent typed", scatter(1, 2),
         {[](HWND p) {
             Press(p, IDC_EBAR_PERCENT_SOURCE);
             EXPECT_TRUE(Enabled(p, IDC_EBAR_PERCENT));
             Type(p, IDC_EBAR_PERCENT, "12.5");
         }},
         PageEnd::Ok,
         [](const CGraph& g) {
             EXPECT_EQ(g.EBarSource.GetAt(0), 2);
             EXPECT_EQ(g.EBarValue.GetAt(0), 12.5);
         },
         true},
        {"the direction switch keeps what was typed in each",
         [](CGraph& g) { g.GraphType = 9; },
         {[](HWND p) {
             // One group of controls serves both directions, so a switch has to put away what is
             // on the page and load the other side. Y keeps fixed 3.5 while X, still untouched,
             // shows None and 1. X then takes source 3 with multiple 2, and each side comes back
             // as it was left before OK stores both.
             Press(p, IDC_EBAR_FIXED);
             Type(p, IDC_EBAR_FIXED_VALUE, "3.5");
             Press(p, IDC_EBAR_X);
             EXPECT_TRUE(Checked(p, IDC_EBAR_NONE));
             EXPECT_EQ(TextOf(p, IDC_EBAR_FIXED_VALUE), "1");
             Press(p, IDC_EBAR_STDDEV);
             Type(p, IDC_EBAR_MULTIPLE, "2");
             Press(p, IDC_EBAR_Y);
             EXPECT_TRUE(Checked(p, IDC_EBAR_FIXED));
             EXPECT_EQ(TextOf(p, IDC_EBAR_FIXED_VALUE), "3.5");
             Press(p, IDC_EBAR_X);
             EXPECT_TRUE(Checked(p, IDC_EBAR_STDDEV));
             EXPECT_EQ(TextOf(p, IDC_EBAR_MULTIPLE), "2");
         }},
         PageEnd::Ok,
         [](const CGraph& g) {
             EXPECT_EQ(g.EBarSource.GetAt(0), 1);
             EXPECT_EQ(g.EBarValue.GetAt(0), 3.5);
             EXPECT_EQ(g.EBarSource.GetAt(1), 3);
             EXPECT_EQ(g.EBarValue.GetAt(1), 2);
         },
         true},
        {"no plus bar, then no minus bar: the plus bar comes back", scatter(3, 1),
         {[](HWND p) {
             // Both halves cannot be left out together: checking No Minus takes the check off No
             // Plus. The stored style 2 thus stands for a plus bar without its minus half.
             Press(p, IDC_EBAR_NO_PLUS);
             Press(p, IDC_EBAR_NO_MINUS);
             EXPECT_FALSE(Checked(p, IDC_EBAR_NO_PLUS));
         }},
         PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.EBarStyle.GetAt(0), 2); }, true},
        {"user data: each half's button while the half is drawn; the editor's kinds", scatter(5, 1),
         {[](HWND p) {
             EXPECT_TRUE(Enabled(p, IDC_EBAR_PLUS_DATA) && Enabled(p, IDC_EBAR_MINUS_DATA));
             EXPECT_FALSE(Enabled(p, IDC_EBAR_FIXED_VALUE));
             // No Plus is pressed twice, off and on again, so the plus button is first greyed and
             // then usable. The editor's kinds are 14 for minus and 15 for plus in Y, 16 and 17 in
             // X.
             Press(p, IDC_EBAR_NO_PLUS);
             EXPECT_FALSE(Enabled(p, IDC_EBAR_PLUS_DATA));
             EXPECT_EQ(openEditor(p, IDC_EBAR_MINUS_DATA).kind, 14);
             Press(p, IDC_EBAR_NO_PLUS);
             const OpenedEditor plus = openEditor(p, IDC_EBAR_PLUS_DATA);
             EXPECT_EQ(plus.kind, 15);
             EXPECT_EQ(plus.caption, "Plus Error Bars");
             Press(p, IDC_EBAR_X);
             // The source is kept for each direction, so X needs its own press on User before its
             // data buttons can be used.
             Press(p, IDC_EBAR_USER);
             EXPECT_EQ(openEditor(p, IDC_EBAR_PLUS_DATA).kind, 17);
             EXPECT_EQ(openEditor(p, IDC_EBAR_MINUS_DATA).kind, 16);
         }},
         PageEnd::Cancel, [](const CGraph& g) { EXPECT_EQ(g.EBarSource.GetAt(1), 5); }, true},
        {"a 3-D bar chart has no error bars", [](CGraph& g) { g.GraphType = 4; },
         {[](HWND p) {
             for (int id : {IDC_EBAR_Y, IDC_EBAR_X, IDC_EBAR_NONE, IDC_EBAR_FIXED, IDC_EBAR_USER}) EXPECT_FALSE(Enabled(p, id)) << id;
         }},
         PageEnd::Ok, [](const CGraph&) {}, false},
    };
    // Sources without a value of their own keep the value.
    for (const auto& [source, id] : {std::pair{0, IDC_EBAR_NONE}, std::pair{4, IDC_EBAR_STDERR}, std::pair{5, IDC_EBAR_USER}}) {
        // Starts from 2 percent-style source with value 40 and moves to source 0, 4 or 5, none of
        // which has a field of its own; the 40 must survive. The init captures copy id and source,
        // as C++17 does not let a lambda capture structured bindings by name.
        cases.push_back({"a source without a value keeps the value", scatter(2, 40),
                         {[id = id](HWND p) { Press(p, id); }}, PageEnd::Ok,
                         [source = source](const CGraph& g) {
                             EXPECT_EQ(g.EBarSource.GetAt(0), source);
                             EXPECT_EQ(g.EBarValue.GetAt(0), 40);
                         },
                         true});
    }
    RunPageCases(Make<CPPErrorBar>(), cases);
}

TEST(ErrorBarPage, RefusesAValueThatIsNoNumber) {
    // Stands before the page runs so that the message box is noted as text and can be compared
    // afterwards.
    NotedBoxes boxes;
    ChartHost host;
    const PageRun run = RunPage(
        host, Make<CPPErrorBar>(), [](CGraph& g) { g.GraphType = 9; },
        {[](HWND p) {
            Press(p, IDC_EBAR_FIXED);
            // With a comma the text could mean 25, the comma grouping digits, or 2.5, the comma as
            // decimal sign. The page asks again and does not choose one of them.
            Type(p, IDC_EBAR_FIXED_VALUE, "2,5");
        }},
        PageEnd::Ok);
    EXPECT_EQ(run.result, IDCANCEL) << "OK was refused; the sheet was cancelled";
    // An ASSERT, since the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(NotedBoxes::Texts().size(), 1u);
    EXPECT_EQ(NotedBoxes::Texts()[0], "\"2,5\" can be read as 25 or as 2.5: please type it again with \".\" before its decimals.");
    // The source was already switched to Fixed on the page, yet the chart keeps 0: a refused value
    // holds back the source as well.
    EXPECT_EQ(host.chart->EBarSource.GetAt(0), 0);
}

TEST(TitlesPage, EditsTheFourTitles) {
    auto titled = [](CGraph& g) {
        g.GraphTitle = "Orders";
        g.BottomTitle = "Month";
        g.LeftTitle = "Total";
        g.RightTitle = "Share";
        // 1 turns a side title upwards and 2 downwards; the cases read and store both title styles
        // with these numbers.
        g.LeftTitleStyle = 1;
        g.RightTitleStyle = 2;
    };
    RunPageCases(Make<CPPTitles>(),
                 {
                     {"a visit changes nothing", titled,
                      {[](HWND p) {
                          EXPECT_EQ(TextOf(p, IDC_TITLE_GRAPH), "Orders");
                          EXPECT_TRUE(Checked(p, IDC_TITLE_LEFT_UP));
                          EXPECT_TRUE(Checked(p, IDC_TITLE_RIGHT_DOWN));
                      }},
                      PageEnd::Ok, [](const CGraph& g) { EXPECT_STREQ(g.RightTitle, "Share"); }, false},
                     {"emptied titles store empty texts", titled,
                      {[](HWND p) {
                          for (int id : {IDC_TITLE_GRAPH, IDC_TITLE_BOTTOM, IDC_TITLE_LEFT, IDC_TITLE_RIGHT}) Type(p, id, "");
                      }},
                      PageEnd::Ok,
                      [](const CGraph& g) {
                          for (const CString* t : {&g.GraphTitle, &g.BottomTitle, &g.LeftTitle, &g.RightTitle})
                              EXPECT_STREQ(*t, "");
                      },
                      true},
                     {"typed titles and directions; down wins over up", nullptr,
                      {[](HWND p) {
                          Type(p, IDC_TITLE_GRAPH, "Sales by region");
                          Type(p, IDC_TITLE_LEFT, "Euro");
                          // Up and Down are both set on the left title, and the stored style is 2,
                          // so Down is what counts. The right title has only Up pressed and stores
                          // 1.
                          SetChecked(p, IDC_TITLE_LEFT_UP, true);
                          SetChecked(p, IDC_TITLE_LEFT_DOWN, true);
                          Press(p, IDC_TITLE_RIGHT_UP);
                      }},
                      PageEnd::Apply,
                      [](const CGraph& g) {
                          EXPECT_STREQ(g.GraphTitle, "Sales by region");
                          EXPECT_STREQ(g.LeftTitle, "Euro");
                          EXPECT_EQ(g.LeftTitleStyle, 2);
                          EXPECT_EQ(g.RightTitleStyle, 1);
                      },
                      true},
                 });
}

TEST(DataPage, ButtonTextsAndEditorCaptionsFollowTheType) {
    struct Case {
        const char* what;
        int type, style;
        const char *values, *x, *extra, *yLabels, *labels;
    };
    // On gantt and horizontal bar charts the axes are exchanged, so the Y label button reads X and
    // the label button reads Y. The position button follows only for the horizontal bar: gantt
    // keeps "X Position".
    const Case cases[] = {
        {"polar", 10, 0, "&Radial Data...", "&Angular Data...", "&Missing Data...", "&Y Label Text...", "&X Label Text..."},
        {"bubble", 12, 0, "&Bubble Size...", "&X and Y Position...", "&Missing Data...", "&Y Label Text...", "&X Label Text..."},
        {"pie", 1, 0, "&Data Values...", "&X Position...", "&Exploded Slices...", "&Y Label Text...", "&Label Text..."},
        {"type 22", 22, 0, "&Data Values...", "&X Position...", "&Statistical Lines...", "&Y Label Text...", "&X Label Text..."},
        {"gantt", 5, 0, "&Data Values...", "&X Position...", "&Missing Data...", "&X Label Text...", "&Y Label Text..."},
        {"horizontal bar", 3, 1, "&Data Values...", "&Y Position...", "&Missing Data...", "&X Label Text...", "&Y Label Text..."},
        {"vertical bar", 3, 0, "&Data Values...", "&X Position...", "&Missing Data...", "&Y Label Text...", "&X Label Text..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartHost host;
        RunPage(
            host, Make<CPPData>(),
            [&](CGraph& g) {
                g.GraphType = static_cast<int16_t>(c.type);
                g.GraphStyle = static_cast<int16_t>(c.style);
            },
            {[&](HWND p) {
                EXPECT_EQ(TextOf(p, IDC_DATA_VALUES), c.values);
                EXPECT_EQ(TextOf(p, IDC_DATA_X), c.x);
                EXPECT_EQ(TextOf(p, IDC_DATA_EXTRA), c.extra);
                EXPECT_EQ(TextOf(p, IDC_DATA_Y_LABELS), c.yLabels);
                EXPECT_EQ(TextOf(p, IDC_DATA_LABELS), c.labels);
                EXPECT_EQ(TextOf(p, IDC_DATA_Z_LABELS), "&Z Label Text...");
                EXPECT_EQ(TextOf(p, IDC_DATA_LEGEND), "&Legend Text...");
            }},
            PageEnd::Cancel);
    }
    // The editor's caption goes with the button's text; the data label text has none of its own.
    ChartHost host;
    // The expected caption is the button's text without its ampersand and dots: "&Radial Data..."
    // becomes "Radial Data". Data labels are switched on before their text button is pressed, as
    // it is greyed while they are off.
    RunPage(
        host, Make<CPPData>(), [](CGraph& g) { g.GraphType = 10; },
        {[](HWND p) {
            const OpenedEditor values = openEditor(p, IDC_DATA_VALUES);
            EXPECT_EQ(values.caption, "Radial Data");
            EXPECT_EQ(values.kind, 1);
            EXPECT_EQ(sheetCancelText(p), "Close");
            const OpenedEditor x = openEditor(p, IDC_DATA_X);
            EXPECT_EQ(x.caption, "Angular Data");
            EXPECT_EQ(x.kind, 8);
            EXPECT_EQ(openEditor(p, IDC_DATA_LEGEND).kind, 5);
            Press(p, IDC_DATA_LABELS_ON);
            const OpenedEditor labels = openEditor(p, IDC_DATA_LABEL_TEXT);
            EXPECT_EQ(labels.caption, "Data Label Text");
            EXPECT_EQ(labels.kind, 18);
        }},
        PageEnd::Cancel);
}

TEST(DataPage, ButtonsEnabledByType) {
    struct Case {
        int type;
        std::vector<int> enabled, disabled;
    };
    // Type 6 lists the label switch as enabled but label text and colour as disabled, because data
    // labels start off. For type 1 the switch itself is greyed.
    const Case cases[] = {
        {22, {IDC_DATA_EXTRA, IDC_DATA_Y_LABELS}, {IDC_DATA_VALUES, IDC_DATA_X, IDC_DATA_Z, IDC_DATA_Z_LABELS}},
        {21, {IDC_DATA_Z, IDC_DATA_Z_LABELS, IDC_DATA_X}, {IDC_DATA_EXTRA}},
        {10, {IDC_DATA_VALUES, IDC_DATA_LEGEND}, {IDC_DATA_LABELS, IDC_DATA_Y_LABELS, IDC_DATA_Z}},
        {1, {IDC_DATA_EXTRA, IDC_DATA_LABELS}, {IDC_DATA_X, IDC_DATA_Y_LABELS, IDC_DATA_LABELS_ON}},
        {17, {IDC_DATA_X}, {IDC_DATA_LEGEND, IDC_DATA_EXTRA}},
        {6, {IDC_DATA_LABELS_ON, IDC_DATA_EXTRA}, {IDC_DATA_LABEL_TEXT, IDC_DATA_LABELS_COLOR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ChartHost host;
        RunPage(
            host, Make<CPPData>(), [&](CGraph& g) { g.GraphType = static_cast<int16_t>(c.type); },
            {[&](HWND p) {
                for (int id : c.enabled) EXPECT_TRUE(Enabled(p, id)) << id;
                for (int id : c.disabled) EXPECT_FALSE(Enabled(p, id)) << id;
            }},
            PageEnd::Cancel);
    }
}

TEST(DataPage, EditsPointsSetsAndDataLabels) {
    auto sized = [](int type, int points, int sets) {
        return [=](CGraph& g) {
            g.GraphType = static_cast<int16_t>(type);
            g.NumPoints = static_cast<int16_t>(points);
            g.NumSets = static_cast<int16_t>(sets);
        };
    };
    // Typing alone is not enough for the checks on a count: the focus has to leave the field. It
    // goes to the other count field, so the same helper serves points and sets.
    auto typeAndLeave = [](int id, const char* text) {
        return [=](HWND p) {
            Type(p, id, text);
            SetFocus(GetDlgItem(p, id == IDC_DATA_POINTS ? IDC_DATA_SETS : IDC_DATA_POINTS));
        };
    };
    // Sends the scroll message a spin control sends its parent, with the control's handle as
    // LPARAM, so no mouse is needed.
    auto spin = [](int id, int code) {
        return [=](HWND p) { SendMessageA(p, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(GetDlgItem(p, id))); };
    };
    // Refused counts fall back to the last good one. 40000 exceeds 32767, the most a 16-bit count
    // holds. For the surface of 1000 points, 64 sets make 64000 values and pass, while 65 would
    // make 65000 and leave the 64 in place.
    RunPageCases(
        Make<CPPData>(),
        {
            {"a visit changes nothing", sized(6, 12, 3), {}, PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.NumPoints, 12); },
             false},
            {"1000 sets refuse 200 points", sized(6, 100, 1000),
             {typeAndLeave(IDC_DATA_POINTS, "200"), [](HWND p) { EXPECT_EQ(TextOf(p, IDC_DATA_POINTS), "100"); }},
             PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.NumPoints, 100); }, false},
            {"40000 points do not fit the chart's count", sized(6, 10, 1),
             {typeAndLeave(IDC_DATA_POINTS, "40000"), [](HWND p) { EXPECT_EQ(TextOf(p, IDC_DATA_POINTS), "10"); }},
             PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.NumPoints, 10); }, false},
            {"40000 sets neither", sized(6, 1, 2), {typeAndLeave(IDC_DATA_SETS, "40000")}, PageEnd::Ok,
             [](const CGraph& g) { EXPECT_EQ(g.NumSets, 2); }, false},
            {"a text that is no number keeps the count", sized(6, 10, 2), {typeAndLeave(IDC_DATA_POINTS, "many")}, PageEnd::Ok,
             [](const CGraph& g) { EXPECT_EQ(g.NumPoints, 10); }, false},
            {"points and sets typed", sized(6, 10, 2), {[](HWND p) { Type(p, IDC_DATA_POINTS, "32767"); }, typeAndLeave(IDC_DATA_SETS, "3")},
             PageEnd::Ok,
             [](const CGraph& g) {
                 EXPECT_EQ(g.NumPoints, 32767);
                 EXPECT_EQ(g.NumSets, 3);
             },
             true},
            {"box-whisker with 3 sets stores 7", sized(17, 10, 3), {}, PageEnd::Ok,
             [](const CGraph& g) { EXPECT_EQ(g.NumSets, 7); }, true},
            {"a pie has one set whatever is typed", sized(1, 10, 1), {typeAndLeave(IDC_DATA_SETS, "5")}, PageEnd::Ok,
             [](const CGraph& g) { EXPECT_EQ(g.NumSets, 1); }, false},
            {"a surface takes 64000 values at most", sized(20, 1000, 2),
             {typeAndLeave(IDC_DATA_SETS, "64"), typeAndLeave(IDC_DATA_SETS, "65")}, PageEnd::Ok,
             [](const CGraph& g) { EXPECT_EQ(g.NumSets, 64); }, true},
            {"the spin bars add and take one", sized(6, 10, 4),
             {spin(IDC_DATA_POINTS_SPIN, SB_LINEUP), spin(IDC_DATA_POINTS_SPIN, SB_LINEUP), spin(IDC_DATA_SETS_SPIN, SB_LINEDOWN)},
             PageEnd::Ok,
             [](const CGraph& g) {
                 // Two steps up take the points from 10 to 12, one step down takes the sets from 4
                 // to 3.
                 EXPECT_EQ(g.NumPoints, 12);
                 EXPECT_EQ(g.NumSets, 3);
             },
             true},
            {"data labels coloured as groups: no colour list",
             [&](CGraph& g) { sized(6, 10, 2)(g), g.DataLabels = 1, g.Foreground.ElementAt(13) = 4; },
             {[](HWND p) {
                 // DataLabels is 0 for off, 1 for one colour and 2 for the groups' colours. The
                 // single colour lives in element 13 of Foreground, which is why the list shows
                 // colour 4 here.
                 EXPECT_TRUE(Checked(p, IDC_DATA_LABELS_UNIFORM));
                 EXPECT_EQ(Selection(p, IDC_DATA_LABELS_COLOR), CColorCombo::PositionOfColor(4));
                 Press(p, IDC_DATA_LABELS_GROUPS);
                 EXPECT_FALSE(Enabled(p, IDC_DATA_LABELS_COLOR));
             }},
             PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.DataLabels, 2); }, true},
            {"data labels off", [&](CGraph& g) { sized(6, 10, 2)(g), g.DataLabels = 2; },
             {[](HWND p) {
                 Press(p, IDC_DATA_LABELS_ON);
                 EXPECT_FALSE(Enabled(p, IDC_DATA_LABEL_TEXT));
                 EXPECT_FALSE(Enabled(p, IDC_DATA_LABELS_GROUPS));
             }},
             PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.DataLabels, 0); }, true},
            {"points typed reach the chart before the editor opens", sized(6, 10, 2),
             {[](HWND p) {
                 // The focus is not moved after typing, so the count must be taken over by the
                 // button press itself. The editor's grid then has 7 columns, one for each point,
                 // and Cancel leaves the 7 in the chart.
                 Type(p, IDC_DATA_POINTS, "7");
                 RunDialogs([&] { Press(p, IDC_DATA_VALUES); }, {[](HWND dialog) {
                                auto* editor = dynamic_cast<CEditPropPage*>(CWnd::FromHandlePermanent(dialog));
                                ASSERT_TRUE(editor);
                                EXPECT_EQ(editor->Grid().Cols(), 7);
                                Press(dialog, IDCANCEL);
                            }});
             }},
             PageEnd::Cancel, [](const CGraph& g) { EXPECT_EQ(g.NumPoints, 7); }, true},
        });
}

// Legend texts name sets, or the points of a chart that colours its one set by point. A
// page that turns the one into the other (the data page's sets, the bar style page's
// stacking) leaves no text naming the wrong items on the chart window's page; one that
// does not keeps them.
TEST(LegendTexts, ASheetChangeBetweenSetsAndPointsLeavesNoneNamingTheWrongItems) {
    auto chart = [](int type, int sets, std::vector<const char*> legends) {
        return [=](CGraph& g) {
            g.GraphType = static_cast<int16_t>(type);
            g.GraphStyle = 0;
            g.NumSets = static_cast<int16_t>(sets);
            // Five points match the five weekday names, so on a chart coloured by point each bar
            // has its own legend text.
            g.NumPoints = 5;
            for (uint32_t i = 0; i < legends.size(); ++i) g.LegendText.SetAtGrow(i, legends[i]);
        };
    };
    auto sets = [](const char* count) {
        return [=](HWND p) {
            Type(p, IDC_DATA_SETS, count);
            SetFocus(GetDlgItem(p, IDC_DATA_POINTS));
        };
    };
    const struct {
        const char* what;
        PageMaker page;
        std::function<void(CGraph&)> before;
        std::function<void(HWND)> edit;
        // Kept and shown differ when lines go from two sets to one: both names stay stored, but
        // the legend has just one set left to name, so only "North" appears.
        std::vector<std::string> kept;   // LegendText afterwards
        std::vector<std::string> shown;  // of them on the page
    } cases[] = {
        {"3-D bars from 2 sets to 1: the set names would name bars", Make<CPPData>(),
         chart(4, 2, {"Series 1", "Series 2"}), sets("1"), {}, {}},
        {"bars from 1 set to 3: the days would name sets", Make<CPPData>(), chart(3, 1, {"Mon", "Tue", "Wed", "Thu", "Fri"}),
         sets("3"), {}, {}},
        {"lines from 2 sets to 1: still sets", Make<CPPData>(), chart(6, 2, {"North", "South"}), sets("1"),
         {"North", "South"}, {"North"}},
        {"bars of 1 set stacked: the days would name the set", Make<CPPStyleBar2D>(),
         chart(3, 1, {"Mon", "Tue", "Wed", "Thu", "Fri"}), [](HWND p) { Press(p, IDC_BAR_STACKED); }, {}, {}},
        {"bars of 2 sets stacked: still sets", Make<CPPStyleBar2D>(), chart(3, 2, {"North", "South"}),
         [](HWND p) { Press(p, IDC_BAR_STACKED); }, {"North", "South"}, {"North", "South"}},
    };
    // Every name used by any case is looked for in each picture, so a leftover text is caught as
    // well as a lacking one.
    const std::vector<std::string> every = {"Series 1", "Series 2", "Mon", "Tue", "Wed", "Thu", "Fri", "North", "South"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChartHost host;
        RunPage(host, c.page, c.before, {c.edit}, PageEnd::Ok);
        CGraph& g = *host.chart;
        std::vector<std::string> kept;
        for (uint32_t i = 0; i < g.LegendText.GetSize(); ++i) kept.emplace_back(g.LegendText.GetAt(i));
        EXPECT_EQ(kept, c.kept);
        const auto picture = reinterpret_cast<HMETAFILE>(g.ReadPageValue(GSW_PAGE_METAFILE));
        ASSERT_NE(picture, nullptr);
        // The texts are taken out before the metafile is deleted in the next line; the handle
        // belongs to this test and has to be freed here.
        const std::string texts = MetafileTexts(picture);
        DeleteMetaFile(picture);
        for (const std::string& name : every) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
            // The bar closes each text in the list, so the search matches a name up to its end:
            // "Series 1|" is not found in "Series 10|".
            EXPECT_EQ(texts.find(name + "|") != std::string::npos, shown) << name << " in " << texts;
        }
    }
}
