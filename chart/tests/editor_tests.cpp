// The data-sheet editor: its number texts, the region it shows for each kind of data,
// and the dialog run over a chart as a user runs it (cells typed, "&Apply", "&Reset",
// OK or Cancel), with the chart's data and change notices afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <functional>

#include "dataeditor.h"
#include "dataids.h"
#include "dialog_fixture.h"
#include "graphnumbers.h"
#include "intl_setting.h"
#include "real_input.h"
#include "sheet_fixture.h"

namespace {

using EditorStep = std::function<void(CEditPropPage&, HWND)>;

// Runs the editor over the chart; each step acts on the open dialog (the last one
// closes it).
void runEditor(CGraph& chart, int kind, std::vector<EditorStep> steps, UINT caption = 0) {
    // The dialog steps below hold this editor by reference. It is a local that outlives them,
    // since RunDialogs runs the steps while DoModal is still on the stack of this call.
    CEditPropPage editor(&chart, nullptr, kind, caption);
    std::vector<DialogStep> dialogSteps;
    // Each step is copied into its wrapper, because the loop variable is gone by the time the
    // dialog opens. The editor is taken by reference so that a step sees the live grid.
    for (auto& step : steps)
        dialogSteps.push_back([&editor, step](HWND dialog) { step(editor, dialog); });
    // One dialog, several steps: the later steps run from the first.
    RunDialogs([&] { editor.DoModal(); }, {[&dialogSteps](HWND dialog) {
                   // All steps get the same window handle in turn, with no test between them that
                   // the dialog still stands. A step that presses OK or Cancel therefore has to
                   // come last in the list.
                   for (auto& step : dialogSteps) step(dialog);
               }});
}

// A cell typed over as the user types it: a click on it, the text, then the focus moved on.
void typeCell(CEditPropPage& editor, int row, int col, const char* text) {
    CGrid& grid = editor.Grid();
    // EditAt takes a point in pixels, so the cell's place is counted from the first column and row
    // in view, and 2 more pixels land inside the cell and not on its edge. With columns 60 wide
    // and column 0 first in view, column 2 is clicked at x = 122. A cell scrolled off to the left
    // or top would give a negative point, so the cell must be in view.
    grid.EditAt((col - grid.FirstCol()) * grid.ColWidth() + 2, (row - grid.FirstRow()) * grid.RowHeight() + 2);
    // The new text replaces the whole text of the cell's edit window, whatever was selected, and
    // no key messages are sent. Tests that depend on the selection or on real keys use TypeKeys
    // instead.
    SetWindowTextA(grid.Editor().GetSafeHwnd(), text);
    grid.Commit();
}

// Each cell gets a value of its own as long as a set has at most 1000 points: set 1, point 2 holds
// 1002.333... The third at the end has more digits than a cell shows ("0.33333"), so a cell that
// was wrongly read back from its text differs from the value put in, and exact comparisons find
// it.
void fillValues(CGraphDoubleTable& table, int sets, int points) {
    table.Resize(static_cast<uint32_t>(sets), static_cast<uint32_t>(points));
    for (int s = 0; s < sets; ++s)
        for (int p = 0; p < points; ++p)
            table.GetRow(static_cast<uint32_t>(s)).ElementAt(static_cast<uint32_t>(p)) = s * 1000 + p + 1.0 / 3;
}

// A chart of the type with its values filled as above.
void valuesChart(CGraph& g, int type, int sets, int points) {
    g.GraphType = static_cast<int16_t>(type);
    g.NumSets = static_cast<int16_t>(sets);
    g.NumPoints = static_cast<int16_t>(points);
    // The table is sized to the counts just set. A test that lowers NumPoints afterwards leaves
    // values beyond the region the editor shows, which is how the reset case with two points gets
    // a third column to keep.
    fillValues(g.GraphData, sets, points);
}

// A set without a row reads as NaN, which equals no number, itself included. An EXPECT_EQ on a
// lost row thus fails, where a 0 would pass for an emptied cell.
double valueAt(const CGraphDoubleTable& table, int set, int point) {
    const CGraphDoubleArray* row = table.RowAt(static_cast<uint32_t>(set));
    return row ? row->GetAt(static_cast<uint32_t>(point)) : NAN;
}

}  // namespace

TEST(DataEditor, NumbersAsCellTexts) {
    // Decimals beyond the shown precision are dropped (2.000004 gives "2"), yet small values go
    // over to exponent form before they would round to nothing. 1e25 is written out as the exact
    // whole number its double holds, while 1e30 already has an exponent.
    const std::pair<double, const char*> shown[] = {
        {1.5, "1.5"}, {2, "2"}, {0.25, "0.25"}, {-0.001, "-0.001"}, {0, "0"}, {123456.789, "123456.789"},
        {2.000004, "2"}, {1e40, "1e+40"}, {-1e40, "-1e+40"}, {1e30, "1e+30"},
        {1e25, "10000000000000000905969664"},
        // Small values keep their figures: never shown as 0, the empty cell of a zero.
        {0.000001, "1e-06"}, {-0.000001, "-1e-06"}, {1e-7, "1e-07"}, {0.000004, "4e-06"}, {0.0000123456789, "1.23457e-05"},
        {0.000015, "1.5e-05"}, {-0.0123456789, "-0.0123457"}, {0.00125, "0.00125"}, {4.9e-324, "4.94066e-324"},
    };
    const GraphPunctuation english;
    for (const auto& [value, text] : shown) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatGridNumber(value), text);
        const TypedNumber back = ReadStoredNumber(FormatGridNumber(value), english);
        EXPECT_EQ(back.kind, TypedNumber::Number);
        // The tolerance is relative for values above 1 and a flat 5e-6 below. It lets 2.000004
        // come back as 2, which is 4e-6 off.
        EXPECT_NEAR(back.value, value, 5e-6 * std::max(std::fabs(value), 1.0));
        // The flat tolerance above would accept 0 for 1e-7 or 4.9e-324, so values other than zero
        // need this test of their own.
        if (value != 0) {
            EXPECT_NE(back.value, 0) << "a value is never shown as a zero";
        }
    }
}

// A text as the chart reads it from a file: the fixed form whatever the system's
// punctuation, else as the user would have typed it by that punctuation, a text that two
// readings could mean read as neither; the number a text that is no number begins with.
TEST(GraphNumbers, StoredTextsReadInTheFixedFormFirst) {
    // A punctuation is given as its thousands character, then its decimal one; the default reads
    // as the English pair. The cases below hold references to these locals, so they must stay
    // declared ahead of the table.
    const GraphPunctuation english, german{'.', ','}, french{' ', ','};
    using K = TypedNumber;
    // The same text can fare differently here and when typed: "1.5" under German settings is the
    // number 1.5 in a file, because the fixed form is tried first, but has two readings from a
    // user. Overflow and underflow part ways too: "1e999" is too large, while "1e-400" is the
    // number 0. "inf", "nan" and "0x10" are refused although strtod would take them.
    const struct {
        const char* text;
        const GraphPunctuation& punctuation;
        TypedNumber::Kind kind;
        double value;
    } cases[] = {
        {"1,234.5", english, K::Number, 1234.5},   {"-1,000,000", english, K::Number, -1e6}, {" 2.5 ", english, K::Number, 2.5},
        {"-.5", english, K::Number, -0.5},         {"1e+40", english, K::Number, 1e40},      {"1234,5", german, K::Number, 1234.5},
        {"1.5", german, K::Number, 1.5},           {"0.25", german, K::Number, 0.25},        {"12 345,25", french, K::Number, 12345.25},
        {"1.5", french, K::Number, 1.5},           {"", english, K::Empty, 0},               {"abc", english, K::NotANumber, 0},
        {"12abc", english, K::NotANumber, 12},     {"12.7", english, K::Number, 12.7},       {"1.234,5", german, K::Number, 1234.5},
        {"inf", english, K::NotANumber, 0},        {"nan", english, K::NotANumber, 0},       {"0x10", english, K::NotANumber, 0},
        {"1e999", english, K::TooLarge, 0},        {"$12", english, K::NotANumber, 0},       {"1e-400", german, K::Number, 0},
        // A decimal comma in a file under English settings: 15 or 1.5, read as neither.
        {"1,5", english, K::TwoWays, 0},           {"1,50000", english, K::TwoWays, 0},     {"1,5", german, K::Number, 1.5},
        {"1,50000", german, K::Number, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber read = ReadStoredNumber(c.text, c.punctuation);
        EXPECT_EQ(read.kind, c.kind);
        // The value is compared for each kind, not just for numbers: a text that is refused must
        // still give 0, or the number it begins with, as 12 for "12abc".
        EXPECT_EQ(read.value, c.value);
    }
}

// A number as its user types it, read by the system's punctuation alone: thousands only
// between groups of three of the whole part, a text two readings could mean refused,
// and a number shown to the user reading back as the same value under every setting.
TEST(GraphNumbers, TypedNumbersReadOneWayOrAreRefused) {
    const GraphPunctuation english, german{'.', ','}, french{'\xA0', ','}, swiss{'\'', '.'};
    using K = TypedNumber;
    // A mark in the wrong place has two readings only if it could be a decimal mark: "1,2345" may
    // be 12345 or 1.2345, but "1,23,456" has two commas and is no number at all. A point under
    // French settings is neither of their marks, so "2.5" has one reading. The texts with \xA0 and
    // \x92 are split into two literals because a hex escape would swallow the digits that follow
    // it.
    const struct {
        const char* text;
        const GraphPunctuation& punctuation;
        TypedNumber::Kind kind;
        double value;  // of a number; of a text read two ways, the reading without the mark
    } cases[] = {
        {"1,234.5", english, K::Number, 1234.5},       {"12,345,678", english, K::Number, 12345678},
        {"1,234", english, K::Number, 1234},           {"-.5", english, K::Number, -0.5},
        {"2.5e-3", english, K::Number, 0.0025},        {"1e-400", english, K::Number, 0},
        {"2,5", english, K::TwoWays, 25},              {"1,2345", english, K::TwoWays, 12345},
        {"1234,5", english, K::TwoWays, 12345},        {"1,23,456", english, K::NotANumber, 0},
        {"1.234,5", english, K::NotANumber, 0},        {"1,234.5.6", english, K::NotANumber, 0},
        {"1.234,5", german, K::Number, 1234.5},        {"12.345.678", german, K::Number, 12345678},
        {"1.234", german, K::Number, 1234},            {",5", german, K::Number, 0.5},
        {"1,5e3", german, K::Number, 1500},            {"1.5", german, K::TwoWays, 15},
        {"0.25", german, K::TwoWays, 25},              {"1,234.5", german, K::NotANumber, 0},
        {"12 345,25", french, K::Number, 12345.25},    {"12\xA0" "345,25", french, K::Number, 12345.25},
        {"1'234.5", swiss, K::Number, 1234.5},          {"1\x92" "234.5", swiss, K::Number, 1234.5},
        {"1'23.5", swiss, K::NotANumber, 0},            {"1,234.5", swiss, K::NotANumber, 0},
        {"2.5", french, K::Number, 2.5},               {"1 2 3", french, K::NotANumber, 0},
        {"1e400", english, K::TooLarge, 0},            {"-1,5e400", german, K::TooLarge, 0},
        {"", english, K::Empty, 0},                    {"  ", german, K::Empty, 0},
        {"abc", english, K::NotANumber, 0},            {"inf", english, K::NotANumber, 0},
        {"0x10", english, K::NotANumber, 0},           {"12 kg", english, K::NotANumber, 0},
        {"1e", english, K::NotANumber, 0},             {"$12", english, K::NotANumber, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber read = ReadTypedNumber(c.text, c.punctuation);
        EXPECT_EQ(read.kind, c.kind);
        // For refused and empty texts the table's 0 just fills the field, so the value is compared
        // for numbers alone.
        if (c.kind == K::Number) {
            EXPECT_EQ(read.value, c.value);
        }
        // The reading without the mark is held apart from the value: "2,5" under English settings
        // gives 25, and "0.25" under German settings also gives 25, its leading zero having no
        // weight.
        if (c.kind == K::TwoWays) {
            EXPECT_EQ(read.one, c.value);
        }
    }
    for (const GraphPunctuation* p : {&english, &german, &french, &swiss})
        for (double v : {1234.5, 1.0 / 3, -2.5e-300, 1e40, 0.0, -0.1, 1e21}) {
            // Unlike the shortened text of a cell, this text must carry every digit needed to get
            // the same double back, 1/3 included. It must also not look like grouped thousands
            // under its own setting, or the reader would refuse it or take another value, so the
            // comparison below is exact.
            const std::string shown = TypedNumberText(v, *p);
            const TypedNumber read = ReadTypedNumber(shown, *p);
            EXPECT_EQ(read.kind, K::Number) << shown;
            EXPECT_EQ(read.value, v) << shown;
        }
}

TEST(DataEditor, RowsAndColumnsShownByKindAndType) {
    struct Case {
        const char* what;
        std::function<void(CGraph&)> chart;
        int kind, rows, cols;
    };
    // The counts are captured by value because the returned function runs after this call has
    // ended. They go through int16_t, so counts in the table have to fit 16 bits; the negative
    // ones do and reach EditorShape unchanged.
    auto bars = [](int sets, int points) {
        return [=](CGraph& g) {
            g.GraphType = 4;
            g.NumSets = static_cast<int16_t>(sets);
            g.NumPoints = static_cast<int16_t>(points);
        };
    };
    auto typed = [](int type, int sets, int points) {
        return [=](CGraph& g) {
            g.GraphType = static_cast<int16_t>(type);
            g.NumSets = static_cast<int16_t>(sets);
            g.NumPoints = static_cast<int16_t>(points);
        };
    };
    // Sizes come from the type and the counts, then from a limit: 120 sets by 150 points are cut
    // to 80 by 100, and counts of -5 give 0. A legend of one set of bars has a cell for each of
    // its 6 points, three sets have a cell each, and an overlay adds one to make 4. The Y labels,
    // and the Z labels of type 21, have 50 columns although these charts have 6 points.
    const Case cases[] = {
        {"values: sets by points", bars(3, 6), 1, 3, 6},
        {"values cut to 80 by 100", bars(120, 150), 1, 80, 100},
        {"bubble values: one row", typed(12, 2, 6), 1, 1, 6},
        {"extra data of type 22: one column", typed(22, 3, 6), 3, 3, 1},
        {"x data of type 22: one column", typed(22, 3, 6), 8, 3, 1},
        {"x data of a line chart: per set", typed(6, 3, 6), 8, 3, 6},
        {"x data of a bar chart: one row", typed(3, 3, 6), 8, 1, 6},
        {"x data of a 3-D bar chart: one row", typed(4, 3, 6), 8, 1, 6},
        {"x data of an area chart: one row", typed(8, 3, 6), 8, 1, 6},
        {"x data of HLC: one row", typed(11, 3, 6), 8, 1, 6},
        {"x data of box-whisker: one row", typed(17, 7, 6), 8, 1, 6},
        {"x data of types 18, 19: one row", typed(19, 4, 6), 8, 1, 6},
        {"error bars and z data: sets by points", bars(2, 5), 15, 2, 5},
        {"overlay data: sets by points", bars(2, 5), 19, 2, 5},
        {"labels: the points needed", bars(3, 6), 4, 1, 6},
        {"legend of one set of bars: by point", bars(1, 6), 5, 1, 6},
        {"legend of three sets: by set", bars(3, 6), 5, 1, 3},
        {"legend with an overlay: one more", [=](CGraph& g) { typed(6, 3, 6)(g), g.OverlayGraph = 1; }, 5, 1, 4},
        {"y labels: one row of 50", bars(3, 6), 11, 1, 50},
        {"y labels with a second axis: two rows", [=](CGraph& g) { typed(6, 3, 6)(g), g.OverlayGraph = 2; }, 11, 2, 50},
        {"z labels of 3-D bars: by set", bars(3, 6), 12, 1, 3},
        {"z labels of a 3-D scatter: by point", typed(21, 3, 6), 12, 1, 50},
        {"data labels: sets by points", bars(3, 6), 18, 3, 6},
        {"a kind without data: nothing", bars(3, 6), 2, 0, 0},
        {"negative counts show nothing", bars(-5, -5), 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new chart for each case keeps one case's counts or overlay from showing in the next.
        // It has no window and no values filled in, so the shape must follow from its settings
        // alone.
        CGraph chart;
        c.chart(chart);
        const GridShape shape = EditorShape(chart, c.kind);
        EXPECT_EQ(shape.rows, c.rows);
        EXPECT_EQ(shape.cols, c.cols);
    }
}

TEST(DataEditor, ShowsTheChartsValuesAndStoresTyping) {
    ChartHost host;
    CGraph& g = *host.chart;
    valuesChart(g, 4, 2, 3);
    // These two cells are set apart from the fill: a zero, to see it shown as empty, and 1.5, to
    // see a value other than zero emptied by the typing below.
    g.GraphData.GetRow(0).ElementAt(1) = 0;
    g.GraphData.GetRow(1).ElementAt(2) = 1.5;
    // Random data starts switched on so that the test can see typed values switch it off.
    g.RandomData.value = 1;
    host.Notices();
    // The count before the dialog is the base, so that notices from setting the chart up are not
    // taken for the editor's.
    const int before = host.Notices();
    runEditor(g, 1, {[&](CEditPropPage& editor, HWND dialog) {
        char caption[64] = {};
        GetWindowTextA(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Graph Data");
        EXPECT_FALSE(IsWindowEnabled(host.window)) << "the thread's other windows wait";
        EXPECT_EQ(editor.Grid().Rows(), 2);
        EXPECT_EQ(editor.Grid().Cols(), 3);
        EXPECT_EQ(editor.Grid().CellText(0, 0), "0.33333");
        EXPECT_EQ(editor.Grid().CellText(0, 1), "") << "zero shows as an empty cell";
        EXPECT_EQ(editor.Grid().CellText(1, 2), "1.5");
        typeCell(editor, 0, 2, "-4.25");
        typeCell(editor, 1, 2, "");
        Press(dialog, IDOK);
    }});
    // The host's window was disabled while the dialog ran; left that way it would take no input
    // from the user.
    EXPECT_TRUE(IsWindowEnabled(host.window));
    EXPECT_EQ(valueAt(g.GraphData, 0, 2), -4.25);
    EXPECT_EQ(valueAt(g.GraphData, 1, 2), 0) << "an emptied cell stores 0";
    // The cell showed "0.33333". Storing that text on OK would have changed the value, so the
    // editor has to write back only what was edited.
    EXPECT_EQ(valueAt(g.GraphData, 0, 0), 1.0 / 3) << "an untouched cell keeps its every digit";
    EXPECT_EQ(g.RandomData.value, 0);
    EXPECT_EQ(g.RandomData.changed, 1);
    // Two cells were typed, yet OK stores them together and the host hears of it once.
    EXPECT_EQ(host.Notices() - before, 1);
}

// Each case sets up a chart, drives the dialog and then looks at the chart after the dialog has
// closed. The act step must close the dialog itself, for runEditor gets no other step.
TEST(DataEditor, ApplyResetOkAndCancel) {
    struct Case {
        const char* what;
        int kind;
        std::function<void(CGraph&)> before;
        EditorStep act;
        std::function<void(const CGraph&)> after;
        bool notice;
    };
    // Random data is off and the extra data holds a 7, so that a reset of the values shows by
    // switching random data on, and a reset of the extra data shows by emptying that table without
    // touching the switch.
    auto twoByThree = [](CGraph& g) {
        valuesChart(g, 4, 2, 3);
        g.RandomData.value = 0;
        g.ExtraData.GetRow(0).ElementAt(0) = 7;
    };
    const Case cases[] = {
        {"apply, then cancel reads Close", 1, twoByThree,
         [](CEditPropPage& e, HWND d) {
             EXPECT_EQ(TextOf(d, IDCANCEL), "Cancel");
             typeCell(e, 1, 0, "9");
             Press(d, IDC_EDITOR_APPLY);
             // What was applied is already in the chart and is not taken back by this button, as
             // the 9 still there afterwards shows; hence the new wording.
             EXPECT_EQ(TextOf(d, IDCANCEL), "Close");
             Press(d, IDCANCEL);
         },
         [](const CGraph& g) { EXPECT_EQ(valueAt(g.GraphData, 1, 0), 9); }, true},
        {"reset, then cancel changes nothing", 1, twoByThree,
         [](CEditPropPage& e, HWND d) {
             // Reset empties the cells of the grid while the chart keeps its values until OK. The
             // grid keeps its two rows, and Cancel drops the reset together with anything else
             // pending.
             Press(d, IDC_EDITOR_RESET);
             EXPECT_EQ(e.Grid().CellText(0, 0), "");
             EXPECT_EQ(e.Grid().Rows(), 2);
             Press(d, IDCANCEL);
         },
         [](const CGraph& g) {
             EXPECT_EQ(valueAt(g.GraphData, 0, 0), 1.0 / 3);
             EXPECT_EQ(g.RandomData.value, 0);
         },
         false},
        {"reset, then OK resets the values and turns random data on", 1, twoByThree,
         [](CEditPropPage&, HWND d) {
             Press(d, IDC_EDITOR_RESET);
             Press(d, IDOK);
         },
         [](const CGraph& g) {
             // With nothing typed after the reset, OK empties the table altogether instead of
             // storing a region of zeros.
             EXPECT_EQ(g.GraphData.GetSize(), 0u);
             EXPECT_EQ(g.RandomData.value, 1);
         },
         true},
        {"reset of extra data, then OK empties it", 3, twoByThree,
         [](CEditPropPage&, HWND d) {
             Press(d, IDC_EDITOR_RESET);
             Press(d, IDOK);
         },
         [](const CGraph& g) {
             EXPECT_EQ(g.ExtraData.GetSize(), 0u);
             EXPECT_EQ(valueAt(g.GraphData, 0, 0), 1.0 / 3);
             // Resetting extra data leaves the random data switch alone; just the reset of the
             // values turns it on.
             EXPECT_EQ(g.RandomData.value, 0);
         },
         true},
        {"reset, one cell typed, OK: the shown region is written, the rest kept", 1,
         [&](CGraph& g) { twoByThree(g), g.NumPoints = 2; },
         [](CEditPropPage& e, HWND d) {
             // A cell typed after the reset turns it into an ordinary store of the shown 2 by 2
             // region: 5 where it was typed and 0 in the other shown cells. Point 3 of each set
             // lies outside the region, so 1002.333... at set 2 stays, where a plain reset would
             // have emptied the table.
             Press(d, IDC_EDITOR_RESET);
             typeCell(e, 0, 1, "5");
             Press(d, IDOK);
         },
         [](const CGraph& g) {
             EXPECT_EQ(valueAt(g.GraphData, 0, 0), 0);
             EXPECT_EQ(valueAt(g.GraphData, 0, 1), 5);
             EXPECT_EQ(valueAt(g.GraphData, 1, 2), 1000 + 2 + 1.0 / 3);
         },
         true},
        {"legend texts typed and kept", 5,
         [](CGraph& g) {
             g.GraphType = 4;
             g.NumSets = 3;
             g.LegendText.SetAtGrow(0, "North");
             g.LegendText.SetAtGrow(1, "0");
         },
         [](CEditPropPage& e, HWND d) {
             // In a table of numbers a zero shows as an empty cell. Texts must not go through that
             // rule, or a legend named "0" would vanish and be stored back empty.
             EXPECT_EQ(e.Grid().CellText(0, 1), "0") << "a text 0 is a text";
             typeCell(e, 0, 2, "South");
             Press(d, IDOK);
         },
         [](const CGraph& g) {
             EXPECT_STREQ(g.LegendText.GetAt(0), "North");
             EXPECT_STREQ(g.LegendText.GetAt(1), "0");
             EXPECT_STREQ(g.LegendText.GetAt(2), "South");
         },
         true},
        {"a huge value shows in exponent form and is stored back", 19,
         [](CGraph& g) {
             g.GraphType = 6;
             g.NumSets = 1;
             g.NumPoints = 2;
             g.OverlayData.GetRow(0).ElementAt(0) = 1e40;
         },
         [](CEditPropPage& e, HWND d) {
             EXPECT_EQ(e.Grid().CellText(0, 0), "1e+40");
             typeCell(e, 0, 1, "-2.5e+35");
             Press(d, IDOK);
         },
         [](const CGraph& g) {
             EXPECT_EQ(valueAt(g.OverlayData, 0, 0), 1e40);
             EXPECT_EQ(valueAt(g.OverlayData, 0, 1), -2.5e35);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartHost host;
        c.before(*host.chart);
        host.Notices();
        const int before = host.Notices();
        runEditor(*host.chart, c.kind, {c.act});
        c.after(*host.chart);
        // The number of notices is left open here; the cases ask only whether there were some, and
        // a cancelled reset must give none.
        EXPECT_EQ(host.Notices() > before, c.notice);
    }
}

TEST(DataEditor, KeepsEveryValueOutsideTheShownRegion) {
    ChartHost host;
    CGraph& g = *host.chart;
    // The table is larger than the 80 by 100 cells the editor shows, in both directions, and the
    // 60 labels pass the 50 the editor shows of them. Each leaves a part that the editor must
    // carry over unseen.
    valuesChart(g, 4, 90, 120);
    for (uint32_t p = 0; p < 60; ++p) {
        char label[16];
        std::snprintf(label, sizeof label, "L%u", static_cast<unsigned>(p));
        g.LabelText.SetAtGrow(p, label);
    }
    runEditor(g, 1, {[](CEditPropPage& e, HWND d) {
        EXPECT_EQ(e.Grid().Rows(), 80);
        EXPECT_EQ(e.Grid().Cols(), 100);
        typeCell(e, 1, 1, "42");
        Press(d, IDOK);
    }});
    for (int s = 0; s < 90; ++s)
        for (int p = 0; p < 120; ++p)
            if (s != 1 || p != 1) {
                // The expected value is computed just as fillValues does it, so equality can be
                // exact. Cells inside the shown region count as well: they were displayed
                // shortened, and only the one typed may change. ASSERT stops at the first loss,
                // where EXPECT could report up to 10799 of them.
                ASSERT_EQ(valueAt(g.GraphData, s, p), s * 1000 + p + 1.0 / 3) << s << "," << p;
            }
    EXPECT_EQ(valueAt(g.GraphData, 1, 1), 42);
    runEditor(g, 4, {[](CEditPropPage& e, HWND d) {
        EXPECT_EQ(e.Grid().Cols(), 50);
        typeCell(e, 0, 0, "first");
        Press(d, IDOK);
    }});
    // Storing the 50 shown labels must not cut the list to 50: the ten beyond keep their places,
    // as "L59" at the end shows.
    EXPECT_EQ(g.LabelText.GetSize(), 60u);
    EXPECT_STREQ(g.LabelText.GetAt(0), "first");
    EXPECT_STREQ(g.LabelText.GetAt(59), "L59");
}

TEST(DataEditor, CaptionAndPositionLabel) {
    ChartHost host;
    host.chart->NumSets = 3;
    runEditor(*host.chart, 1, {[](CEditPropPage& e, HWND d) {
                  char caption[64] = {};
                  GetWindowTextA(d, caption, sizeof caption);
                  // The caption passed to runEditor takes the place of the one the editor has for
                  // this kind of data, "Graph Data" in the tests that pass 0.
                  EXPECT_STREQ(caption, "Radial Data");
                  // The grid has the focus from the start, at the top left cell.
                  MSG msg;
                  while (PeekMessageA(&msg, d, WM_GRID_POSITION, WM_GRID_POSITION, PM_REMOVE)) DispatchMessageA(&msg);
                  // The grid tells of its position by a message waiting in the dialog's queue, and
                  // the label is right only once that message has been dispatched, hence the loop
                  // before each reading. The label counts from 1, while CellText and CurrentCol
                  // count from 0.
                  EXPECT_EQ(TextOf(d, IDC_EDITOR_POSITION), "(1,1)");
                  EXPECT_EQ(GetFocus(), e.Grid().Editor().GetSafeHwnd());
                  SendMessageA(e.Grid().Editor().GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 1);
                  SendMessageA(e.Grid().Editor().GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 1);
                  while (PeekMessageA(&msg, d, WM_GRID_POSITION, WM_GRID_POSITION, PM_REMOVE)) DispatchMessageA(&msg);
                  EXPECT_EQ(TextOf(d, IDC_EDITOR_POSITION), "(2,2)");
                  // Through the dialog's own key handling: Tab and Escape belong to the cell.
                  for (UINT key : {VK_TAB, VK_ESCAPE}) {
                      // The key is posted and then taken through IsDialogMessage, as a dialog's
                      // message loop does. Sent straight to the cell, it would bypass the handling
                      // that normally moves the focus on Tab and cancels on Escape, and the test
                      // would show nothing.
                      PostMessageA(GetFocus(), WM_KEYDOWN, key, 1);
                      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                          if (!IsDialogMessageA(d, &msg)) {
                              TranslateMessage(&msg);
                              DispatchMessageA(&msg);
                          }
                  }
                  EXPECT_TRUE(StillOpen(d));
                  // Tab moved one column on from (2,2), and Escape moved nothing and left the
                  // dialog open.
                  EXPECT_EQ(TextOf(d, IDC_EDITOR_POSITION), "(2,3)");
                  EXPECT_EQ(GetFocus(), e.Grid().Editor().GetSafeHwnd());
                  Press(d, IDCANCEL);
              }},
              IDS_CAP_RADIAL);
}

// Numbers typed with real keys as users type them: read by the system's punctuation, or
// refused with a message that says why (no number, two readings, too large), the cell
// open again with its text selected for correction and nothing stored until every cell
// reads.
TEST(DataEditor, TypedNumbersAreReadOrRefusedForCorrection) {
    struct Case {
        const char* what;
        int kind;
        const char* thousand;
        const char* decimal;
        std::vector<std::string> typed;  // cells of the first row, from the left
        int button;                      // OK or "&Apply"
        int refused;                     // the column refused, -1 none
        std::vector<double> stored;      // the first row afterwards (after "42" typed over a refusal)
        std::string message = "Please enter a number.";  // of a refusal
    };
    const std::string tooLarge = "The number is too large. Please enter a number between -1.79769e+308 and 1.79769e+308.";
    // Refusal depends on the settings, not on the text alone: "1.234,5" is 1234.5 by German
    // settings and no number by English ones. Marks in kind 3 have a narrower range than values,
    // so 3000000000 is too large there. Several cases put a good number to the right of a bad one,
    // so that the cell refused is not the one being edited when the button is clicked.
    const Case cases[] = {
        {"thousands and a decimal point", 1, ",", ".", {"1,234.5", "-1,000,000", " 12 ", "2.5e3"}, IDOK, -1,
         {1234.5, -1e6, 12, 2500}},
        {"the system's own punctuation", 1, ".", ",", {"1234,5", "0,25", "7"}, IDOK, -1, {1234.5, 0.25, 7}},
        {"thousands by German settings", 1, ".", ",", {"1.234,5", "12.345.678", "1.234", "-1,5e3"}, IDOK, -1,
         {1234.5, 12345678, 1234, -1500}},
        {"blanks between thousands, a point where the system has no use for it", 1, " ", ",", {"12 345,25", "2.5"}, IDOK,
         -1, {12345.25, 2.5}},
        {"a decimal comma under English settings", 1, ",", ".", {"7", "2,5"}, IDOK, 1, {7, 42},
         "\"2,5\" can be read as 25 or as 2.5: please type it again with \".\" before its decimals."},
        {"a decimal point under German settings", 1, ".", ",", {"1.5"}, IDC_EDITOR_APPLY, 0, {42},
         "\"1.5\" can be read as 15 or as 1,5: please type it again with \",\" before its decimals."},
        {"German thousands under English settings", 1, ",", ".", {"1.234,5"}, IDOK, 0, {42},
         "Please enter a number, with \",\" between the thousands and \".\" before the decimals."},
        // Swiss settings give U+2019 for their thousands; users type the keyboard's "'".
        {"Swiss thousands typed with the keyboard's apostrophe", 1, "\x92", ".", {"1'234.5", "-12'345'678", "7"}, IDOK, -1,
         {1234.5, -12345678, 7}},
        {"a blank between Swiss thousands", 1, "\x92", ".", {"1 234.5"}, IDOK, 0, {42},
         "Please enter a number, with \"'\" between the thousands and \".\" before the decimals."},
        {"a number past a double's range", 1, ",", ".", {"3", "1e400"}, IDOK, 1, {3, 42}, tooLarge},
        {"a loss past a double's range", 19, ",", ".", {"-2e308"}, IDOK, 0, {42}, tooLarge},
        {"a mark past 32 bits", 3, ",", ".", {"3000000000"}, IDOK, 0, {42},
         "The number is too large. Please enter a number between -2147483647 and 2147483647."},
        {"a word", 1, ",", ".", {"abc", "7"}, IDOK, 0, {42, 7}},
        {"a number with a unit, left of a good one", 1, ",", ".", {"12 kg", "3"}, IDOK, 0, {42, 3}},
        {"a currency sign", 1, ",", ".", {"5", "$12"}, IDC_EDITOR_APPLY, 1, {5, 42}},
        {"a word for no number", 1, ",", ".", {"inf", "5"}, IDOK, 0, {42, 5}},
        {"missing-data marks", 3, ",", ".", {"1,000", "x"}, IDOK, 1, {1000, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared ahead of the chart and the editor, the setting is in force when they are made
        // and, as locals end in reverse order, still there when they are destroyed.
        IntlSetting intl(c.thousand, c.decimal);
        ChartHost host;
        CGraph& g = *host.chart;
        valuesChart(g, 6, 2, 4);
        // All three tables get a first row of four cells whichever kind the case edits, so that
        // chartRow can read four values from each of them.
        g.ExtraData.Resize(2, 4);
        g.ExtraData.GetRow(0).Fill(2);
        g.OverlayGraph = 1;
        g.OverlayNumSets = 1;
        fillValues(g.OverlayData, 1, 4);
        auto chartRow = [&] {
            std::vector<double> row;
            for (uint32_t p = 0; p < 4; ++p)
                row.push_back(c.kind == 3 ? g.ExtraData.RowAt(0)->GetAt(p)
                                          : valueAt(c.kind == 19 ? g.OverlayData : g.GraphData, 0, static_cast<int>(p)));
            return row;
        };
        const std::vector<double> before = chartRow();
        std::string boxText;
        // The editor is run here without runEditor, because a refusal brings up a second dialog,
        // the message box, which needs a step of its own in RunDialogs.
        CEditPropPage editor(&g, nullptr, c.kind, 0);
        std::vector<DialogStep> steps = {[&](HWND dialog) {
            for (size_t i = 0; i < c.typed.size(); ++i) {
                if (i) {
                    // The arrow key leaves the cell just typed, and its input is handled before
                    // more keys come, or the next text could land in the same cell.
                    InputKey(VK_RIGHT);
                    HandleInput();
                }
                TypeKeys(c.typed[i]);
            }
            ClickControl(dialog, c.button);
            // An accepted row was confirmed with OK, so the dialog is closed and its grid must not
            // be asked any more.
            if (c.refused < 0) return;
            ASSERT_TRUE(StillOpen(dialog));
            // One bad cell holds back the whole row: with "7" and "2,5" typed, the good 7 is not
            // in the chart yet either.
            EXPECT_EQ(chartRow(), before) << "nothing stored while a cell is no number";
            EXPECT_EQ(TextOf(dialog, IDCANCEL), "Cancel");
            CGrid& grid = editor.Grid();
            // The editor goes back to the bad cell even if the user had moved on: with "12 kg"
            // then "3", column 0 is current again.
            EXPECT_EQ(grid.CurrentCol(), c.refused) << "the refused cell is open again";
            EXPECT_EQ(GetFocus(), grid.Editor().GetSafeHwnd());
            EXPECT_EQ(grid.CellText(0, c.refused), c.typed[static_cast<size_t>(c.refused)]) << "as typed";
            const DWORD selection = static_cast<DWORD>(SendMessageA(grid.Editor().GetSafeHwnd(), EM_GETSEL, 0, 0));
            // EM_GETSEL packs the start of the selection in the low word and its end in the high
            // word, so "2,5" selected whole gives 0 and 3.
            EXPECT_EQ(LOWORD(selection), 0);
            EXPECT_EQ(HIWORD(selection), c.typed[static_cast<size_t>(c.refused)].size()) << "selected whole";
            // These keys replace the refused text only because it is selected; otherwise "42"
            // would be added to it and be refused again or stored as another number.
            TypeKeys("42");
            ClickControl(dialog, c.button);
            // Apply leaves the dialog open, and DoModal would not return without this second
            // click.
            if (c.button == IDC_EDITOR_APPLY) ClickControl(dialog, IDCANCEL);
        }};
        // The step for the box is added just where a refusal is due. Otherwise boxText stays
        // empty, which is what the comparison after the run expects.
        if (c.refused >= 0)
            steps.push_back([&](HWND box) {
                boxText = BoxText(box);
                ClickControl(box, IDOK);
            });
        RunDialogs([&] { editor.DoModal(); }, steps);
        EXPECT_EQ(boxText, c.refused >= 0 ? c.message : "");
        std::vector<double> expected = before;
        // The stored values replace the start of the row and the rest must be as before: {7, 42}
        // leaves 2.333... and 3.333... in the last two cells. A case may list four values at most,
        // or the copy would run past the row.
        std::copy(c.stored.begin(), c.stored.end(), expected.begin());
        EXPECT_EQ(chartRow(), expected);
    }
}

// The cells show the chart's numbers as the user types them, with the system's decimal
// character, so that a number shown and typed again reads as itself.
TEST(DataEditor, CellsShowNumbersAsTheUserTypesThem) {
    IntlSetting intl(".", ",");
    ChartHost host;
    CGraph& g = *host.chart;
    valuesChart(g, 6, 1, 3);
    g.GraphData.GetRow(0).ElementAt(1) = 1234.5;
    g.GraphData.GetRow(0).ElementAt(2) = -0.25;
    runEditor(g, 1, {[&](CEditPropPage& editor, HWND dialog) {
        EXPECT_EQ(editor.Grid().CellText(0, 0), "0,33333");
        // No thousands mark is shown: "1.234,5" would read back as well, but the cells write the
        // plain digits with the decimal character alone.
        EXPECT_EQ(editor.Grid().CellText(0, 1), "1234,5");
        EXPECT_EQ(editor.Grid().CellText(0, 2), "-0,25");
        typeCell(editor, 0, 2, "-0,5");
        Press(dialog, IDOK);
    }});
    EXPECT_EQ(valueAt(g.GraphData, 0, 0), 1.0 / 3) << "untouched, every digit kept";
    EXPECT_EQ(valueAt(g.GraphData, 0, 1), 1234.5);
    EXPECT_EQ(valueAt(g.GraphData, 0, 2), -0.5);
}

// The cells show and read numbers by the regional settings (English, German, and French
// with the narrow no-break space U+202F that current Windows sets for its thousands),
// whatever C locale the host has set: tiny values shown with their figures, numbers
// typed with the settings' own punctuation stored exactly.
TEST(DataEditor, NumbersFollowTheRegionalSettingsWhateverTheCLocale) {
    // The rows stand in the order in which ForEachLocaleAndSettings numbers its settings, for its
    // index picks the row; a setting added there needs a row here. The French number is typed with
    // an ordinary blank, which must serve for the narrow no-break space of the settings.
    const struct {
        std::vector<std::string> shown;  // of 1234.5, 1e-7, 0.000004, -0.25, 1/3
        std::string typedThousands, typedExponent;
    } settings[] = {
        {{"1234.5", "1e-07", "4e-06", "-0.25", "0.33333"}, "1,234.5", "-1.5e3"},
        {{"1234,5", "1e-07", "4e-06", "-0,25", "0,33333"}, "1.234,5", "-1,5e3"},
        {{"1234,5", "1e-07", "4e-06", "-0,25", "0,33333"}, "1 234,5", "-1,5e3"},
    };
    const double values[] = {1234.5, 1e-7, 0.000004, -0.25, 1.0 / 3};
    ForEachLocaleAndSettings([&](size_t i) {
        const auto& setting = settings[i];
        ChartHost host;
        CGraph& g = *host.chart;
        valuesChart(g, 6, 1, 5);
        for (uint32_t p = 0; p < 5; ++p) g.GraphData.GetRow(0).ElementAt(p) = values[p];
        runEditor(g, 1, {[&](CEditPropPage& editor, HWND dialog) {
            for (int p = 0; p < 5; ++p) EXPECT_EQ(editor.Grid().CellText(0, p), setting.shown[static_cast<size_t>(p)]) << p;
            // The typed texts go over -0.25 and 1/3. The first uses the setting's thousands mark
            // and the second its decimal mark with an exponent, so that under each setting both
            // come to the same doubles, 1234.5 and -1500.
            typeCell(editor, 0, 3, setting.typedThousands.c_str());
            typeCell(editor, 0, 4, setting.typedExponent.c_str());
            Press(dialog, IDOK);
        }});
        EXPECT_EQ(valueAt(g.GraphData, 0, 1), 1e-7) << "untouched, kept";
        EXPECT_EQ(valueAt(g.GraphData, 0, 2), 0.000004);
        EXPECT_EQ(valueAt(g.GraphData, 0, 3), 1234.5);
        EXPECT_EQ(valueAt(g.GraphData, 0, 4), -1500);
    });
}
