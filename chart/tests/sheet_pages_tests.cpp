// The Background, System, Design and About pages over a chart, as a user changes them:
// tables of cases {chart before, controls set, how the sheet ends, properties after,
// whether the owner was told}.
#include <gtest/gtest.h>

#include <cstdio>

#include "backgroundpage.h"
#include "designpage.h"
#include "modalsheet.h"
#include "page_fixture.h"
#include "pictures.h"
#include "sheetmodule.h"
#include "sheetids.h"

namespace {

// Colour list positions: 0 none, 1-16 the table colours 0-15.
constexpr int kNonePosition = 0, kWhitePosition = 16;

// Answers the full path and leaves an empty file there, so the name already exists when the file
// dialog is asked to pick it; a file left from an earlier run is emptied. GetTempPathA ends the
// folder with a backslash, which is why the name is joined on directly.
std::string tempPath(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
    return path;
}

}  // namespace

// Each case states the chart's properties before, presses the page's controls in one or more
// steps, ends the sheet, and compares the stored properties. The fixed cases cover the objects,
// the window colour and the backdrop; the loop further down adds one case for each legend
// position, and a single call then runs them all.
TEST(BackgroundPage, EditsEachObjectTheLegendAndTheBackdrop) {
    // Declared ahead of the cases because one of them holds it by reference; the file is deleted
    // only after they have run.
    const std::string picture = tempPath("velmora-backdrop.bmp");
    std::vector<PageCase> cases = {
        {"a visit changes nothing", [](CGraph&) {}, {[](HWND p) {
             EXPECT_TRUE(Checked(p, IDC_BACK_OBJ_TITLE)) << "the graph title first";
             EXPECT_FALSE(Enabled(p, IDC_BACK_FILE)) << "no backdrop: no file";
         }},
         PageEnd::Ok, [](const CGraph& g) { EXPECT_EQ(g.Background.GetAt(0), 7); }, false},
        {"each object keeps its values across switching",
         [](CGraph& g) { g.Foreground.ElementAt(1) = 4; },
         {[](HWND p) {
              Press(p, IDC_BACK_OBJ_LEFT);
              // The list puts "none" first, so a position is the colour plus one: colour 4 stands
              // at position 5.
              EXPECT_EQ(Selection(p, IDC_BACK_TEXT_COLOR), 5) << "the left title's text colour 4";
              Press(p, IDC_BACK_STYLE_RAISED);
              ChooseIndex(p, IDC_BACK_COLOR, kWhitePosition);
              // Position 3 is colour 2, the value expected in Foreground once OK has stored the
              // page.
              ChooseIndex(p, IDC_BACK_TEXT_COLOR, 3);
              Press(p, IDC_BACK_LEGEND);
          },
          [](HWND p) {
              // Switching objects must refill the controls from the object now chosen. Had the
              // Raised style pressed for the left title stayed on show, the legend would have
              // taken it over.
              EXPECT_TRUE(Checked(p, IDC_BACK_STYLE_NONE)) << "the legend's own style";
              Press(p, IDC_BACK_STYLE_BORDER);
              Press(p, IDC_BACK_OBJ_LEFT);
          },
          [](HWND p) {
              // Back on the left title, the edits come from what the page remembered, as OK has
              // not yet written anything to the chart.
              EXPECT_TRUE(Checked(p, IDC_BACK_STYLE_RAISED));
              EXPECT_EQ(Selection(p, IDC_BACK_COLOR), kWhitePosition);
          }},
         PageEnd::Ok,
         [](const CGraph& g) {
             // The left title is entry 3 of BackgroundStyle and Background but entry 1 of
             // Foreground, so the arrays cannot share one index. The styles read here are 3 for
             // Raised, 1 for a border and 0 for none.
             EXPECT_EQ(g.BackgroundStyle.GetAt(3), 3);
             EXPECT_EQ(g.Background.GetAt(3), 15) << "white is colour 15";
             EXPECT_EQ(g.Foreground.GetAt(1), 2);
             EXPECT_EQ(g.BackgroundStyle.GetAt(6), 1);
             // No step chose the object of entry 2, so its style must still be 0 after the others
             // were stored.
             EXPECT_EQ(g.BackgroundStyle.GetAt(2), 0);
         },
         true},
        {"the window colour: none is -1",
         [](CGraph& g) { g.Background.ElementAt(0) = 7; },
         {[](HWND p) { ChooseIndex(p, IDC_BACK_WINDOW_COLOR, kNonePosition); }}, PageEnd::Apply,
         [](const CGraph& g) { EXPECT_EQ(g.Background.GetAt(0), -1); }, true},
        {"backdrop None disables the file",
         [](CGraph& g) {
             // A style other than 0 is set first, so that the file controls start enabled and the
             // change to disabled can be seen.
             g.BackdropStyle = 2;
             g.Backdrop = "C:\\sky.bmp";
         },
         {[](HWND p) {
             EXPECT_TRUE(Enabled(p, IDC_BACK_BROWSE));
             ChooseIndex(p, IDC_BACK_BACKDROP_STYLE, 0);
             EXPECT_FALSE(Enabled(p, IDC_BACK_FILE));
             EXPECT_FALSE(Enabled(p, IDC_BACK_BROWSE));
         }},
         PageEnd::Ok,
         [](const CGraph& g) {
             EXPECT_EQ(g.BackdropStyle, 0);
             EXPECT_STREQ(g.Backdrop, "C:\\sky.bmp") << "the name is kept";
         },
         true},
        {"a backdrop file chosen in the file dialog",
         [](CGraph&) {},
         {[&](HWND p) {
             // The style comes first: under None the browse button is disabled and could not open
             // the dialog.
             ChooseIndex(p, IDC_BACK_BACKDROP_STYLE, 3);
             // The press goes in as a callable because it does not come back until the file dialog
             // has closed; the steps beside it work that dialog in the meantime.
             RunDialogs([&] { Press(p, IDC_BACK_BROWSE); }, {[&](HWND files) { PickFile(files, picture.c_str()); }});
             // Only the file's name is looked for, since the folder may come back spelled
             // differently from what GetTempPathA gave.
             EXPECT_NE(TextOf(p, IDC_BACK_FILE).find("velmora-backdrop.bmp"), std::string::npos) << TextOf(p, IDC_BACK_FILE);
         }},
         PageEnd::Ok,
         [](const CGraph& g) {
             EXPECT_EQ(g.BackdropStyle, 3);
             EXPECT_NE(std::string(g.Backdrop).find("velmora-backdrop.bmp"), std::string::npos);
         },
         true},
    };
    // The legend's eight positions, by their radios in order.
    const int positions[8] = {IDC_BACK_POS_0, IDC_BACK_POS_1, IDC_BACK_POS_2, IDC_BACK_POS_3,
                              IDC_BACK_POS_4, IDC_BACK_POS_5, IDC_BACK_POS_6, IDC_BACK_POS_7};
    // The chart starts on a position other than the one pressed, or there would be no change to
    // report to the owner: position 0 starts from 3, the others from 0. The index is captured by
    // value, as the steps run after the loop has ended.
    for (int i = 0; i < 8; ++i)
        cases.push_back({"a legend position", [i](CGraph& g) { g.LegendPos = static_cast<int16_t>(i == 0 ? 3 : 0); },
                         {[&positions, i](HWND p) { Press(p, positions[i]); }}, PageEnd::Ok,
                         [i](const CGraph& g) { EXPECT_EQ(g.LegendPos, i); }, true});
    RunPageCases(Make<CPPBackground>(), cases);
    DeleteFileA(picture.c_str());
}

namespace {

// What the clipboard holds: a picture of the format, read back.
bool clipboardHolds(UINT format) {
    // The clipboard can be open in only one window at a time; when it cannot be opened the answer
    // is false, the same as for a missing format.
    if (!OpenClipboard(nullptr)) return false;
    // The handle stays the clipboard's property, so it is only compared with null and not freed.
    // Windows also converts between related formats on request, so a format can be answered that
    // was not itself put there.
    const bool held = GetClipboardData(format) != nullptr;
    CloseClipboard();
    return held;
}

// Used just before a copy, so that a picture left by an earlier case or another program cannot
// pass for the new one. If the clipboard cannot be opened, its content stays as it was.
void emptyClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

}  // namespace

// The copy cases end with Cancel and still expect a picture and a changed draw mode: Copy acts on
// the chart at once, Cancel does not take that back, and the owner gets no notice of it. The print
// style and palette are stored by OK.
TEST(SystemPage, CopiesAtOnceAndStoresThePrintStyleAndPalette) {
    RunPageCases(
        Make<CPPSystem>(),
        {
            {"Copy as a metafile before OK",
             [](CGraph& g) { g.SetDrawMode(GRAPH_DRAW_BITMAP); },
             {[](HWND p) {
                 // No format is pressed in this case: the page offers the metafile on opening
                 // although the chart was in bitmap mode, which is why the draw mode afterwards is
                 // GRAPH_DRAW.
                 EXPECT_FALSE(Visible(p, IDC_SYS_PRINT)) << "no Print";
                 EXPECT_FALSE(Visible(p, IDC_SYS_FILE_TARGET)) << "no target but the clipboard";
                 emptyClipboard();
                 Press(p, IDC_SYS_COPY);
                 EXPECT_TRUE(clipboardHolds(CF_METAFILEPICT) || clipboardHolds(CF_ENHMETAFILE));
             }},
             PageEnd::Cancel, [](const CGraph& g) { EXPECT_EQ(g.GetDrawMode(), GRAPH_DRAW); }, false},
            {"Copy as a bitmap before OK",
             [](CGraph& g) { g.SetDrawMode(GRAPH_DRAW); },
             {[](HWND p) {
                 // The draw mode starts at GRAPH_DRAW here, so the bitmap mode found after Cancel
                 // can only come from this choice and the copy.
                 Press(p, IDC_SYS_BITMAP);
                 emptyClipboard();
                 Press(p, IDC_SYS_COPY);
                 EXPECT_TRUE(clipboardHolds(CF_BITMAP) || clipboardHolds(CF_DIB));
             }},
             PageEnd::Cancel, [](const CGraph& g) { EXPECT_EQ(g.GetDrawMode(), GRAPH_DRAW_BITMAP); }, false},
            {"colour printing with a border, palette 128 Rainbow",
             [](CGraph& g) { g.PrintStyle = 8; },
             {[](HWND p) {
                 // A print style of 8 has neither the colour bit 2 nor the border bit 4, and the
                 // page shows that as monochrome.
                 EXPECT_TRUE(Checked(p, IDC_SYS_MONO));
                 EXPECT_EQ(TextOf(p, IDC_SYS_PALETTE), "16  Default");
                 Press(p, IDC_SYS_COLOR);
                 Press(p, IDC_SYS_BORDER);
                 // The list index is itself the stored palette number, with no offset as in the
                 // colour lists.
                 ChooseIndex(p, IDC_SYS_PALETTE, 6);
             }},
             PageEnd::Ok,
             [](const CGraph& g) {
                 // Colour adds 2 and the border adds 4 to the 8 that was there, giving 14. A page
                 // that rebuilt the style from its own controls alone would store 6 and lose the
                 // 8.
                 EXPECT_EQ(g.PrintStyle, 8 | 2 | 4) << "other bits kept";
                 EXPECT_EQ(g.Palette, 6);
             },
             true},
            {"a visit changes nothing", [](CGraph&) {}, {}, PageEnd::Ok, [](const CGraph&) {}, false},
        });
}

TEST(DesignPage, PageBoxesFollowTheRunTimeOptionAndRightClickTurnsHotOff) {
    RunPageCases(
        Make<CPPDesign>(),
        {
            {"page boxes under options 1 and 2",
             [](CGraph& g) {
                 // The first argument is the state and the second the page's index: 3 is Data, 5
                 // Axis and 11 the error bars. A box is checked under the option whose number is
                 // the state, so Data (2) is unchecked while option 1 is shown and Axis (1) is
                 // checked; a state of 3 leaves its box unchecked.
                 g.SetPageState(2, 3);   // Data off under option 2
                 g.SetPageState(1, 5);   // Axis off under option 1
                 g.SetPageState(3, 11);  // both: shown under neither
             },
             {[](HWND p) {
                  EXPECT_FALSE(Checked(p, IDC_DESIGN_DATA));
                  EXPECT_TRUE(Checked(p, IDC_DESIGN_AXIS));
                  EXPECT_FALSE(Checked(p, IDC_DESIGN_ERRORBAR));
                  // Pressed while option 1 is shown, then the option changes. The edit has to
                  // survive the refilling of the boxes and be stored as 1 for both gallery pages.
                  Press(p, IDC_DESIGN_GALLERY);
                  Press(p, IDC_DESIGN_OPTION2);
              },
              [](HWND p) {
                  EXPECT_TRUE(Checked(p, IDC_DESIGN_DATA));
                  EXPECT_FALSE(Checked(p, IDC_DESIGN_AXIS));
                  EXPECT_FALSE(Checked(p, IDC_DESIGN_GALLERY)) << "checked under option 1 only";
                  // Titles was clear under option 1, so checking it under option 2 stores 2, not
                  // 3. Data goes the other way: its state 2 loses that bit and becomes 0.
                  Press(p, IDC_DESIGN_TITLES);
                  Press(p, IDC_DESIGN_DATA);
              }},
             PageEnd::Ok,
             [](const CGraph& g) {
                 EXPECT_EQ(g.GetPageState(0), 1) << "the gallery box edits both galleries";
                 EXPECT_EQ(g.GetPageState(1), 1);
                 EXPECT_EQ(g.GetPageState(3), 0) << "unchecked clears the option's bit";
                 EXPECT_EQ(g.GetPageState(4), 2);
                 EXPECT_EQ(g.GetPageState(5), 1);
                 EXPECT_EQ(g.GetPageState(11), 3) << "left as it was";
                 EXPECT_EQ(g.GetPageState(14), 1) << "carried";
             },
             true},
            {"boxes turned back after Apply Now",
             [](CGraph& g) { g.SetPageState(1, 3); },
             {[](HWND p) {
                  Press(p, IDC_DESIGN_GALLERY);
                  Press(p, IDC_DESIGN_DATA);
                  // The page's parent is the sheet, which owns the Apply Now button.
                  Press(GetParent(p), ID_SHEET_APPLY_NOW);
              },
              [](HWND p) {
                  // The same presses again bring the boxes back to how they stood when the sheet
                  // opened. OK must compare with the values just applied: measured against the
                  // opening values nothing would seem changed, and the chart would keep gallery 1
                  // and Data 0.
                  Press(p, IDC_DESIGN_GALLERY);
                  Press(p, IDC_DESIGN_DATA);
              }},
             PageEnd::Ok,
             [](const CGraph& g) {
                 EXPECT_EQ(g.GetPageState(0), 0) << "checked, applied, unchecked";
                 EXPECT_EQ(g.GetPageState(1), 0);
                 EXPECT_EQ(g.GetPageState(3), 1) << "unchecked, applied, checked";
             },
             true},
            {"right-click opening turns hot graphing off",
             [](CGraph& g) {
                 // Hot graphing and right-click opening exclude each other, and the cursor list is
                 // enabled only with hot graphing. The pointer is set to 3 to show that disabling
                 // the list does not reset the stored value.
                 g.SetHot(1);
                 g.SetMousePointer(3);
             },
             {[](HWND p) {
                 EXPECT_TRUE(Checked(p, IDC_DESIGN_HOT));
                 EXPECT_TRUE(Enabled(p, IDC_DESIGN_CURSOR));
                 EXPECT_EQ(TextOf(p, IDC_DESIGN_CURSOR), "Crosshair");
                 Press(p, IDC_DESIGN_RIGHT_CLICK);
                 EXPECT_FALSE(Checked(p, IDC_DESIGN_HOT));
                 EXPECT_FALSE(Enabled(p, IDC_DESIGN_CURSOR));
             }},
             PageEnd::Ok,
             [](const CGraph& g) {
                 EXPECT_EQ(g.Hot.Get(), 0);
                 EXPECT_EQ(g.PropertyPages.Get(), 1);
                 EXPECT_EQ(g.MousePointer.Get(), 3);
             },
             true},
            {"blit, mono, run-time bar, caption",
             [](CGraph& g) { g.Toolbar = 1; },
             {[](HWND p) {
                 EXPECT_TRUE(Checked(p, IDC_DESIGN_DRAW));
                 Press(p, IDC_DESIGN_BLIT);
                 Press(p, IDC_DESIGN_MONO);
                 Press(p, IDC_DESIGN_BAR_RUN);
                 Type(p, IDC_DESIGN_CAPTION, "Orders");
             }},
             PageEnd::Ok,
             [](const CGraph& g) {
                 EXPECT_EQ(g.GetDrawMode(), GRAPH_DRAW_BITMAP);
                 EXPECT_EQ(g.DrawStyle, 0);
                 EXPECT_EQ(g.Toolbar, 3);
                 EXPECT_STREQ(g.PropertyCaption, "Orders");
             },
             true},
            {"a visit changes nothing", [](CGraph&) {}, {}, PageEnd::Ok, [](const CGraph&) {}, false},
        });
}

// The first part checks the angle arithmetic without a window; the second runs the page in a
// sheet, leaves it for another tab and comes back, measuring the sample's rotation over real time.
TEST(AboutPage, TheSampleTurnsTenDegreesATickOnlyWhileShown) {
    // Angles stay within -170 to 180: ten degrees past 180 would be 190, which is written as -170.
    const int steps[][2] = {{0, 10}, {170, 180}, {180, -170}, {-170, -160}, {-10, 0}};
    for (const auto& s : steps) EXPECT_EQ(CAboutPropPage::NextRotation(s[0]), s[1]) << s[0];

    ChartHost host;
    CAboutPropPage about(host.chart.get(), host.window);
    // A second page is there only to give the sheet a tab to switch to, which takes the About
    // page's window away.
    CGraphPropertyPage other(IDD_STYLE_NOOP, 0);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&about);
    sheet.AddPage(&other);
    int first = 0;
    RunSheet(sheet, {
        [&] {
            ASSERT_NE(about.Sample(), nullptr);
            EXPECT_EQ(about.Sample()->GraphType, 4);
            first = about.Sample()->Rotation;
            SheetWait(1300);
        },
        [&] {
            // The difference is brought into 0 to 359 because the angle may wrap during the wait:
            // from 170 to -170 is -340, and adding 360 gives the 20 degrees really turned. The
            // upper bound catches a timer that runs too fast.
            const int turned = (about.Sample()->Rotation - first + 360) % 360;
            EXPECT_GE(turned, 20) << "two ticks or more in 1.3 s";
            EXPECT_LE(turned, 40);
            sheet.TabControl().SetCurSel(1);
        },
        [&] {
            EXPECT_EQ(about.GetSafeHwnd(), nullptr);
            // The sample object outlives its window, so its rotation can still be read; only its
            // window goes with the page.
            EXPECT_EQ(about.Sample()->GetSafeHwnd(), nullptr) << "no sample, no turning";
            sheet.TabControl().SetCurSel(0);
        },
        [&] {
            // Read afresh, so that only turning since the return to the page counts.
            first = about.Sample()->Rotation;
            SheetWait(900);
        },
        [&] { EXPECT_GE((about.Sample()->Rotation - first + 360) % 360, 10) << "turning again"; },
    });
    // The turning belongs to the page's own sample; the chart being edited must not count as
    // changed by it.
    EXPECT_FALSE(host.chart->IsModified());
}

// The about texts, drawn by the page in Arial of the control's height shared by its
// lines: each fits its control and is drawn dark enough to read (a font of a few
// pixels comes out as faint grey smudges).
TEST(AboutPage, ItsTextsFitAndReadDark) {
    ChartHost host;
    CAboutPropPage about(host.chart.get(), host.window);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&about);
    // Each entry names a control, the string it shows and the number of lines that share the
    // control's height.
    const struct {
        int id;
        UINT text;
        int lines;
    } texts[] = {{IDC_ABOUT_TEXT, IDS_ABOUT_TEXT, 10}, {IDC_ABOUT_LINE1, IDS_ABOUT_LINE1, 1},
                 {IDC_ABOUT_LINE2, IDS_ABOUT_LINE2, 4}, {IDC_ABOUT_LINE3, IDS_ABOUT_LINE3, 4},
                 {IDC_ABOUT_LINE4, IDS_ABOUT_LINE4, 4}};
    RunSheet(sheet, {[&] {
        for (const auto& t : texts) {
            SCOPED_TRACE(t.id);
            HWND control = GetDlgItem(ActivePage(sheet), t.id);
            RECT client;
            GetClientRect(control, &client);
            // A client rectangle starts at 0, so its bottom is the height. The division rounds
            // down: 55 pixels for 4 lines give 13 a line.
            const int height = client.bottom / t.lines;
            EXPECT_GE(height, 11) << "pixels a line";
            HDC dc = GetDC(control);
            // The measurement is only valid with the font the page draws in. A positive height
            // asks for the whole cell, so the given number of lines fills the control and no more.
            HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
            HGDIOBJ old = SelectObject(dc, font);
            RECT needs = {0, 0, client.right, 0};
            const std::string text = SheetString(t.text);
            // DT_CALCRECT draws nothing: it sets the rectangle to the size the wrapped text needs,
            // growing downwards, and wider only if a single word does not fit the width. Both
            // checks below therefore mean something.
            DrawTextA(dc, text.c_str(), -1, &needs, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
            // The font must be out of the device context before it is deleted.
            SelectObject(dc, old);
            DeleteObject(font);
            ReleaseDC(control, dc);
            EXPECT_LE(needs.right, client.right);
            EXPECT_LE(needs.bottom, client.bottom) << "all of \"" << text << "\" within its lines";
            const gswtest::Image shown = gswtest::Screen(control);
            int dark = 0;
            for (int y = 0; y < shown.height; ++y)
                for (int x = 0; x < shown.width; ++x) {
                    const COLORREF c = shown.At(x, y);
                    dark += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
                }
            // This asks for two dark pixels a character on average: a text of 50 characters needs
            // 20 * 50 / 10 = 100.
            EXPECT_GE(dark, 20 * static_cast<int>(text.size()) / 10) << "dark pixels of the text";
        }
    }});
}
