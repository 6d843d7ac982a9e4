// The dialogs that format one item: a line with its borders and colours, a field's
// colours, a box, a graph and a picture, driven as a user drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart_stand_in.h"
#include "dialog_fixture.h"
#include "ferrity.h"
#include "gredlg.h"
#include "gredlgids.h"
#include "picturefixtures.h"
#include "report_fixture.h"

namespace {

// The Report base is built first, so the message that makes the layout goes to a finished report.
// detail() looks the block up anew at each call and stores nothing.
struct LayoutReport : Report {
    LayoutReport() { send(WM_GRE_REPORT_NEW_LAYOUT); }
    uint32_t detail() const { return block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL); }
};

// Sends the message that opens a dialog for one object and plays the steps on the windows that
// come up, one step for each window in the order they appear. The result starts at -1, which
// neither OK (1) nor Cancel (0) gives, so a message that was never sent shows up in the caller's
// check. ran, when given, receives the number of dialogs that RunDialogs counted.
LRESULT Open(const Report& r, UINT message, uint32_t object, std::vector<DialogStep> steps, int* ran = nullptr) {
    LRESULT result = -1;
    const int count = RunDialogs([&] { result = r.send(message, 0, static_cast<LPARAM>(object)); }, std::move(steps));
    if (ran) *ran = count;
    return result;
}

// Format Line -------------------------------------------------------------------------

struct LineState {
    // The members stand in the order in which a test writes its expected values as a braced list,
    // so moving one means changing those lists too.
    uint16_t breakSetting;
    uint32_t suppress, toBottom;
    int32_t minimum;
    uint32_t borders[4];
    uint32_t background, border, alternate;
    // The defaulted comparison covers each member, the four borders included, so one EXPECT_EQ on
    // two states checks the whole line.
    bool operator==(const LineState&) const = default;
};

// Gathers a line's settings from two places: the line info gives break, blank handling and
// borders, while height and colours each take a message of their own. Two calls, one before and
// one after a dialog, can then be compared as plain values.
LineState StateOf(const Report& r, uint32_t line) {
    const GreLineInfo info = r.lineInfo(line);
    LineState s{info.breakSetting, info.blankSuppress, info.blankToBottom,
                static_cast<int32_t>(r.send(WM_GRE_GET_MINIMUM_HEIGHT, 0, static_cast<LPARAM>(line))),
                {info.borders[0], info.borders[1], info.borders[2], info.borders[3]},
                static_cast<uint32_t>(r.send(WM_GRE_GET_COLOR1, 0, static_cast<LPARAM>(line))),
                static_cast<uint32_t>(r.send(WM_GRE_GET_COLOR2, 0, static_cast<LPARAM>(line))),
                static_cast<uint32_t>(r.send(WM_GRE_LINE_GET_ALTERNATE, 0, static_cast<LPARAM>(line)))};
    return s;
}

// One pass through the dialog and both of its sub-dialogs, all closed with OK. The checks on
// enabled controls are made along the way, and the written line is compared as a whole at the end.
TEST(LineDialog, OKWritesTheBreakBlankLinesHeightAndTheBordersAndColoursOfItsSubDialogs) {
    LayoutReport r;
    const uint32_t line = r.line(r.detail());
    int ran = 0;
    const LRESULT result = Open(r, WM_GRE_LINE_DIALOG, line,
                                {[](HWND d) {
                                     char caption[80] = {};
                                     GetWindowTextA(d, caption, sizeof caption);
                                     EXPECT_STREQ(caption, "Format Line: Detail Block Line-1");
                                     EXPECT_TRUE(Checked(d, IDC_EL_NONE));
                                     // The to-bottom box depends on the suppress box: it is
                                     // disabled until suppress is pressed, so the order of these
                                     // presses matters.
                                     EXPECT_FALSE(Enabled(d, IDC_EL_TO_BOTTOM));
                                     Press(d, IDC_EL_SUPPRESS);
                                     EXPECT_TRUE(Enabled(d, IDC_EL_TO_BOTTOM));
                                     Press(d, IDC_EL_TO_BOTTOM);
                                     Press(d, IDC_EL_PAGE);
                                     // The dialog takes inches with three decimals and the report
                                     // keeps thousandths, so 0.500 is read back as 500.
                                     Type(d, IDC_EL_MIN_HEIGHT, "0.500");
                                     // Borders is pressed before Colors, and the steps after this
                                     // one stand in the same order. Swapping the presses would
                                     // hand each sub-dialog the other one's step.
                                     Press(d, IDC_EL_BORDERS);
                                     Press(d, IDC_EL_COLORS);
                                     Press(d, IDOK);
                                 },
                                 [](HWND borders) {
                                     // The outline choice sets all four sides at once: Double is
                                     // expected back as 2 in each of the four borders.
                                     Choose(borders, IDC_BD_OUTLINE, "Double");
                                     Press(borders, IDOK);
                                 },
                                 [](HWND colours) {
                                     Choose(colours, IDC_EC_BACKGROUND, "Lt Gray");
                                     Choose(colours, IDC_EC_BORDER, "Red");
                                     Press(colours, IDC_EC_ALTERNATE);
                                     Press(colours, IDOK);
                                 }},
                                &ran);
    // Three windows must have come up: the line dialog, the borders and the colours. A lower count
    // would mean that one of the steps and its checks never ran.
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(result, 1);
    // In member order: page break, suppress, to bottom, minimum height 500, four double borders,
    // light gray background, red border, alternate on.
    const LineState expected{GRE_BREAK_PAGE, 1, 1, 500, {2, 2, 2, 2}, RGB(192, 192, 192), RGB(255, 0, 0), 1};
    EXPECT_EQ(StateOf(r, line), expected);
}

// Both sub-dialogs are closed with OK here, yet the line must not change: their results wait in
// the line dialog and reach the report only with its own OK.
TEST(LineDialog, ABadHeightOrCancelLeavesTheLineAsItWasWhateverWasEditedBefore) {
    LayoutReport r;
    const uint32_t line = r.line(r.detail());
    const LineState before = StateOf(r, line);
    // Making the layout and the line may already have marked the report as modified, so the flag
    // is cleared here and at the end tells only what the dialog did.
    r.send(WM_GRE_SET_MODIFIED, 0);
    const LRESULT result = Open(r, WM_GRE_LINE_DIALOG, line,
                                {[](HWND d) {
                                     Press(d, IDC_EL_COLUMN);
                                     Press(d, IDC_EL_SUPPRESS);
                                     Press(d, IDC_EL_BORDERS);
                                     Press(d, IDC_EL_COLORS);
                                     // A word in place of a number makes OK refuse: the dialog
                                     // stays open and puts the focus on the height field. Cancel
                                     // then has to drop the valid edits as well.
                                     Type(d, IDC_EL_MIN_HEIGHT, "tall");
                                     Press(d, IDOK);
                                     EXPECT_TRUE(StillOpen(d));
                                     EXPECT_EQ(FocusId(d), IDC_EL_MIN_HEIGHT);
                                     Press(d, IDCANCEL);
                                 },
                                 [](HWND borders) {
                                     Choose(borders, IDC_BD_OUTLINE, "Single");
                                     Press(borders, IDOK);
                                 },
                                 [](HWND colours) {
                                     Choose(colours, IDC_EC_BACKGROUND, "Blue");
                                     Press(colours, IDOK);
                                 }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(StateOf(r, line), before);
    EXPECT_FALSE(r.ctx()->modified);
}

// Controls that make no sense for a page header are disabled, while height and borders stay usable
// and OK still reports 1.
TEST(LineDialog, APageHeaderLineTakesNoBreakBlankLineHandlingOrFormula) {
    LayoutReport r;
    const uint32_t line = r.line(r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER));
    // A zero handle would make the dialog fail for a different reason than the one tested, so the
    // test stops here.
    ASSERT_NE(line, 0u);
    EXPECT_EQ(Open(r, WM_GRE_LINE_DIALOG, line,
                   {[](HWND d) {
                       // The control's id is added to the failure text, since the loop would
                       // otherwise not tell which of the seven was enabled.
                       for (int id : {IDC_EL_NONE, IDC_EL_COLUMN, IDC_EL_PAGE, IDC_EL_SUPPRESS, IDC_EL_TO_BOTTOM, IDC_EL_FORMULA,
                                      IDC_EL_BUILD})
                           EXPECT_FALSE(Enabled(d, id)) << id;
                       EXPECT_TRUE(Enabled(d, IDC_EL_MIN_HEIGHT));
                       EXPECT_TRUE(Enabled(d, IDC_EL_BORDERS));
                       Press(d, IDOK);
                   }}),
              1);
    // Starts at -1 so that the 0 checked below must have been written by Open and is not just the
    // initial value.
    int ran = -1;
    EXPECT_EQ(Open(r, WM_GRE_LINE_DIALOG, 12345, {}, &ran), 0);  // no such line: no dialog
    EXPECT_EQ(ran, 0);
}

TEST(LineDialog, TheChosenFormulaBecomesTheLinesCondition) {
    LayoutReport r;
    // The input has to exist before the formula below is made, because the formula's text refers
    // to it by name.
    r.input("Amount", GRE_TYPE_NUMBER);
    const uint32_t line = r.line(r.detail());
    const uint32_t formula = r.formula("Amount > 10");
    EXPECT_EQ(Open(r, WM_GRE_LINE_DIALOG, line,
                   {[](HWND d) {
                       // The list offers formulas by their text, so the choice is made with the
                       // same string that created the formula.
                       Choose(d, IDC_EL_FORMULA, "Amount > 10");
                       Press(d, IDOK);
                   }}),
              1);
    // The line is given its own copy of the chosen formula.
    const auto given = static_cast<uint32_t>(r.send(WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(line)));
    // Zero would mean that the line has no condition, and the handle is about to be used to read
    // the text.
    ASSERT_NE(given, 0u);
    char text[64] = {};
    // Handles travel as 32-bit numbers in messages, so this one is widened to pointer size before
    // it is cast to the expression type. The comparison goes by text because the handle may differ
    // from the chosen formula's.
    GEEGetExpressionText(r.expressions(), reinterpret_cast<HEXP>(static_cast<uintptr_t>(given)), sizeof text, text);
    EXPECT_STREQ(text, "Amount > 10");
    EXPECT_NE(formula, 0u);
}

// Line and Text Colors ------------------------------------------------------------------

GreColorEditRecord Colours(uint16_t kind, uint32_t background, uint32_t border, uint32_t text = 0) {
    // Zeroes the record first, so members that the caller doesn't set, such as the alternate flag,
    // start at 0.
    GreColorEditRecord c{};
    c.kind = kind;
    c.background = background;
    c.border = border;
    c.text = text;
    // Fills the carried bytes with a pattern that can be told from zeroed memory. A test can then
    // see that the dialog hands them back untouched.
    std::memset(c.carried, 0x5A, sizeof c.carried);
    return c;
}

// The counterpart of Open for the colours message, which takes a caller's record in place of an
// object handle. The dialog edits that record in place: 1 means OK after a choice, 0 means that
// the record was left alone.
LRESULT EditColours(const Report& r, GreColorEditRecord* record, std::vector<DialogStep> steps, int* ran = nullptr) {
    LRESULT result = -1;
    const int count = RunDialogs([&] { result = r.send(WM_GRE_EDIT_COLORS, 0, record); }, std::move(steps));
    if (ran) *ran = count;
    return result;
}

TEST(ColourDialogs, EachColourShowsAsTheFirstEntryOfItsValueAndAnUnlistedOneAsCustom) {
    Report r;
    // One colour for each way of showing: the transparent value has its own entry, black matches
    // two entries, and 10, 20, 30 matches none and so appears as Custom.
    GreColorEditRecord c = Colours(GRE_KIND_FIELD, GRE_TRANSPARENT, RGB(0, 0, 0), RGB(10, 20, 30));
    const GreColorEditRecord before = c;
    EXPECT_EQ(EditColours(r, &c,
                          {[](HWND d) {
                              EXPECT_EQ(TextOf(d, IDC_EC_BACKGROUND), "Transparent");
                              EXPECT_EQ(TextOf(d, IDC_EC_BORDER), "Auto");  // black is Auto, never Black
                              EXPECT_EQ(TextOf(d, IDC_EC_TEXT), "Custom");
                              EXPECT_EQ(TextOf(d, IDC_EC_SAMPLE), "aAbByYzZ");
                              EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_EC_BORDER)).size(), 17u);
                              // OK without any choice counts as no change: the message gives 0 and
                              // the record must stay the same byte for byte.
                              Press(d, IDOK);
                          }}),
              0);
    EXPECT_EQ(std::memcmp(&c, &before, sizeof c), 0);
}

TEST(ColourDialogs, AChoiceMarksTheRecordChangedEvenForTheSameValueAndOKCopiesItBack) {
    Report r;
    // The border starts at 0, which is also the value of Black. Choosing Black below therefore
    // changes no value, and yet the result must be 1.
    GreColorEditRecord c = Colours(GRE_KIND_FIELD, RGB(255, 255, 255), 0, 0);
    EXPECT_EQ(EditColours(r, &c,
                          {[](HWND d) {
                              Choose(d, IDC_EC_BORDER, "Black");
                              Choose(d, IDC_EC_TEXT, "Dk Red");
                              Press(d, IDOK);
                          }}),
              1);
    EXPECT_EQ(c.border, 0u);
    EXPECT_EQ(c.text, static_cast<uint32_t>(RGB(127, 0, 0)));
    // The last of the bytes looked at here still has the pattern that Colours put in, so OK did
    // not wipe it along with the colours.
    EXPECT_EQ(c.carried[15], 0x5A);

    // Reset throws the choices away; Cancel leaves the record as it was.
    const GreColorEditRecord before = c;
    // Taken after the first edit, so the state to return to is dark red text. Choosing Green and
    // then Reset shows Dk Red again, and the following OK gives 0: Reset also takes back the mark
    // that a choice was made.
    EXPECT_EQ(EditColours(r, &c,
                          {[](HWND d) {
                              Choose(d, IDC_EC_TEXT, "Green");
                              Press(d, IDC_EC_RESET);
                              EXPECT_EQ(TextOf(d, IDC_EC_TEXT), "Dk Red");
                              Press(d, IDOK);
                          }}),
              0);
    EXPECT_EQ(EditColours(r, &c,
                          {[](HWND d) {
                              Choose(d, IDC_EC_BACKGROUND, "Red");
                              Press(d, IDCANCEL);
                          }}),
              0);
    EXPECT_EQ(std::memcmp(&c, &before, sizeof c), 0);
}

TEST(ColourDialogs, LinesEditTheAlternateBackgroundAndOtherKindsOpenNothing) {
    Report r;
    // A line has no text, so for this kind the dialog has no text colour control at all and its
    // sample stays empty.
    GreColorEditRecord c = Colours(GRE_KIND_LINE, GRE_TRANSPARENT, 0);
    EXPECT_EQ(EditColours(r, &c,
                          {[](HWND d) {
                              EXPECT_EQ(GetDlgItem(d, IDC_EC_TEXT), nullptr);
                              EXPECT_EQ(TextOf(d, IDC_EC_SAMPLE), "");
                              Press(d, IDC_EC_ALTERNATE);
                              Press(d, IDOK);
                          }}),
              1);
    // The flag was 0 from the zeroed record, and a single press turns it on. That press alone is
    // enough for a result of 1.
    EXPECT_EQ(c.alternate, 1u);
    // The kind must be exactly line or exactly field. Zero, a box and the two bits combined are
    // all turned down with 0 and without a window, so the kind is not tested bit by bit.
    for (uint16_t kind : {uint16_t{0}, uint16_t{GRE_KIND_BOX}, uint16_t{GRE_KIND_LINE | GRE_KIND_FIELD}}) {
        GreColorEditRecord other = Colours(kind, 0, 0);
        int ran = -1;
        EXPECT_EQ(EditColours(r, &other, {}, &ran), 0) << kind;
        EXPECT_EQ(ran, 0) << kind;
    }
}

TEST(ColourDialogs, CustomOpensThePlatformsColourChooserAndItsCancelChangesNothing) {
    Report r;
    GreColorEditRecord c = Colours(GRE_KIND_FIELD, 0, 0);
    // Filled by the second step. That it isn't empty at the end proves that a chooser came up; its
    // wording is left open because it belongs to the platform.
    std::string chooser;
    EXPECT_EQ(EditColours(r, &c,
                          {[](HWND d) {
                               Press(d, IDC_EC_TEXT_CUSTOM);
                               // Read after the chooser was cancelled: the text colour is still 0,
                               // shown as Auto. The OK that follows gives 0, so opening the
                               // chooser does not count as a choice.
                               EXPECT_EQ(TextOf(d, IDC_EC_TEXT), "Auto");
                               Press(d, IDOK);
                           },
                           [&](HWND choose) {
                               char caption[64] = {};
                               GetWindowTextA(choose, caption, sizeof caption);
                               chooser = caption;
                               Press(choose, IDCANCEL);
                           }}),
              0);
    EXPECT_FALSE(chooser.empty());
}

// Format Box ------------------------------------------------------------------------------

TEST(BoxDialog, ASizeBelowATenthOfAHundredthIsSetToItAndMustBeConfirmed) {
    LayoutReport r;
    // Place and size are in thousandths of an inch: left 100, top 100, width 2000, height 600. The
    // width therefore shows as 2.000 in the dialog.
    const uint32_t box = r.item(WM_GRE_BOX_CREATE, r.detail(), 100, 100, 2000, 600);
    EXPECT_EQ(Open(r, WM_GRE_BOX_DIALOG, box,
                   {[](HWND d) {
                       EXPECT_EQ(TextOf(d, IDC_BX_WIDTH), "2.000");
                       EXPECT_EQ(Selection(d, IDC_BX_BORDER), 1);
                       EXPECT_NE(GetDlgItem(d, IDC_BX_SAMPLE), nullptr);
                       // 0.005 inch is 5 thousandths, below the least size of 10. OK writes 0.010
                       // into the field, moves the focus there and stays open, so that the user
                       // sees the new value before accepting it.
                       Type(d, IDC_BX_WIDTH, "0.005");
                       // Typed before the two refused attempts, and expected as 250 at the end: a
                       // refusal keeps what stands in the other fields.
                       Type(d, IDC_BX_LEFT, "0.250");
                       Press(d, IDOK);
                       EXPECT_TRUE(StillOpen(d));
                       EXPECT_EQ(TextOf(d, IDC_BX_WIDTH), "0.010");
                       EXPECT_EQ(FocusId(d), IDC_BX_WIDTH);
                       // The width is now valid, so this second OK gets as far as the top field
                       // and stops there. Only the third one closes the dialog.
                       Type(d, IDC_BX_TOP, "x");
                       Press(d, IDOK);
                       EXPECT_EQ(FocusId(d), IDC_BX_TOP);
                       Type(d, IDC_BX_TOP, "0.300");
                       Choose(d, IDC_BX_BORDER, "Thick");
                       Press(d, IDOK);
                   }}),
              1);
    const GreItemInfo info = r.itemInfo(WM_GRE_BOX_GET_INFO, box);
    EXPECT_EQ(info.left, 250);
    EXPECT_EQ(info.top, 300);
    // The raised width was accepted as it stood, 0.010 inch or 10 thousandths, while the height
    // that nobody touched is still 600.
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.height, 600);
    EXPECT_EQ(info.border, 2);
}

TEST(BoxDialog, OKKeepsTheBoxsPictureAndScalingAndUpdateSampleOrCancelChangeNothing) {
    LayoutReport r;
    // Lives until the end of the test, because OK needs the file: a box whose picture can't be
    // loaded keeps its dialog open.
    fixtures::TempFile picture(fixtures::bitmapFile(), ".bmp");
    GreItemCreateRecord record{};
    record.block = r.detail();
    record.left = 100;
    record.top = 100;
    record.width = 1500;
    record.height = 1500;
    record.border = 1;
    // Mode 12 is what the picture dialog writes for Scale. The two percentages differ, so swapping
    // them on the way through the dialog would be noticed.
    record.scaleMode = 12;
    record.scaleX = 50;
    record.scaleY = 75;
    record.sourceKind = GRE_SOURCE_FILE;
    std::strcpy(record.fileName, picture.path());
    const auto box = static_cast<uint32_t>(r.send(WM_GRE_BOX_CREATE, 0, &record));
    ASSERT_NE(box, 0u);
    r.send(WM_GRE_SET_MODIFIED, 0);
    EXPECT_EQ(Open(r, WM_GRE_BOX_DIALOG, box,
                   {[](HWND d) {
                       Choose(d, IDC_BX_BORDER, " ** None **");
                       // Update redraws the sample with the chosen border but must not write to
                       // the box: after Cancel the border is still 1 and the report unmodified.
                       Press(d, IDC_BX_UPDATE);
                       Press(d, IDCANCEL);
                   }}),
              0);
    EXPECT_FALSE(r.ctx()->modified);
    EXPECT_EQ(r.itemInfo(WM_GRE_BOX_GET_INFO, box).border, 1);
    // OK with nothing edited still gives 1. The picture, its scaling and the size must come
    // through that write unchanged.
    EXPECT_EQ(Open(r, WM_GRE_BOX_DIALOG, box, {[](HWND d) { Press(d, IDOK); }}), 1);
    const GreItemInfo info = r.itemInfo(WM_GRE_BOX_GET_INFO, box);
    EXPECT_EQ(info.sourceKind, GRE_SOURCE_FILE);
    EXPECT_STREQ(info.fileName, picture.path());
    EXPECT_EQ(info.scaleMode, 12);
    EXPECT_EQ(info.scaleX, 50);
    EXPECT_EQ(info.scaleY, 75);
    EXPECT_EQ(info.width, 1500);
}

TEST(BoxDialog, APictureFileThatDoesNotLoadIsToldAndKeepsTheDialogOpen) {
    LayoutReport r;
    // A picture file that went away after the box was made.
    std::string gone;
    // Declared outside the inner block, as the box has to outlive the picture. The temporary file
    // goes when that block ends, and the box is left with a path to nothing.
    uint32_t box = 0;
    {
        fixtures::TempFile picture(fixtures::bitmapFile(), ".bmp");
        gone = picture.path();
        box = r.item(WM_GRE_BOX_CREATE, r.detail(), 100, 100, 900, 900, picture.path());
    }
    std::vector<std::string> told;
    int pressed = 0;
    // The message and the dialog may come up in either order.
    const auto step = [&](HWND w) {
        char caption[64] = {};
        GetWindowTextA(w, caption, sizeof caption);
        if (std::string(caption) == "Report") {
            told.push_back(BoxText(w));
            Press(w, IDOK);
            return;
        }
        // Only the first visit tries OK. Its failure must leave the dialog open, and Cancel below
        // then ends it, so the message gives 0.
        if (pressed++ == 0) {
            Press(w, IDOK);  // the message comes up over the dialog
            EXPECT_TRUE(StillOpen(w));
        }
        Press(w, IDCANCEL);
    };
    EXPECT_EQ(Open(r, WM_GRE_BOX_DIALOG, box, {step, step, step}), 0);
    // Told at OK, and for the sample when the dialog came up first.
    ASSERT_FALSE(told.empty());
    // Each message must name the missing file, no matter whether the sample or OK caused it.
    for (const std::string& text : told) EXPECT_EQ(text, "Unable to use " + gone + " as a picture.");
}

// Format Graph ----------------------------------------------------------------------------

GreGraphInfoOut GraphInfo(const Report& r, uint32_t graph) {
    // The message writes through the address it is given, so info has to stay in place until
    // sendBlock returns. It starts zeroed, so a failed call reads as an empty graph.
    GreGraphInfoOut info{};
    r.sendBlock(WM_GRE_GRAPH_GET_INFO, graph, reinterpret_cast<uintptr_t>(&info));
    return info;
}

TEST(GraphDialog, OKWritesThePlaceSizeAndBorderAndASmallWidthIsRaisedToTen) {
    ChartStandIn chart;
    LayoutReport r;
    const uint32_t graph = r.graph(r.detail(), 100, 50, 3000, 2000);
    ASSERT_NE(graph, 0u);
    EXPECT_EQ(Open(r, WM_GRE_GRAPH_DIALOG, graph,
                   {[](HWND d) {
                       EXPECT_EQ(TextOf(d, IDC_BX_HEIGHT), "2.000");
                       EXPECT_EQ(Selection(d, IDC_BX_BORDER), 0);
                       // The same least size as for a box applies: 5 thousandths become 10, and
                       // the first OK only shows the raised value.
                       Type(d, IDC_BX_WIDTH, "0.005");
                       Press(d, IDOK);
                       EXPECT_TRUE(StillOpen(d));
                       EXPECT_EQ(TextOf(d, IDC_BX_WIDTH), "0.010");
                       Choose(d, IDC_BX_BORDER, "Thick");
                       Press(d, IDC_BX_UPDATE);
                       // Edited after the sample was updated, to show that OK takes the fields as
                       // they stand then: 0.125 is stored as 125.
                       Type(d, IDC_BX_TOP, "0.125");
                       Press(d, IDOK);
                   }}),
              1);
    const GreGraphInfoOut info = GraphInfo(r, graph);
    EXPECT_EQ(info.left, 100);
    EXPECT_EQ(info.top, 125);
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.height, 2000);
    // Thick is stored as style 2 together with option 1. The graph started with the first entry of
    // the border list selected.
    EXPECT_EQ(info.borderStyle, 2);
    EXPECT_EQ(info.borderOption, 1u);
}

TEST(GraphDialog, ResetBringsBackTheGraphsValuesAndCancelChangesNothing) {
    ChartStandIn chart;
    LayoutReport r;
    const uint32_t graph = r.graph(r.detail(), 100, 50, 3000, 2000);
    r.send(WM_GRE_SET_MODIFIED, 0);
    EXPECT_EQ(Open(r, WM_GRE_GRAPH_DIALOG, graph,
                   {[](HWND d) {
                       Type(d, IDC_BX_LEFT, "4.000");
                       Choose(d, IDC_BX_BORDER, "Single");
                       // Reset goes back to the graph's own values: left 100 shows as 0.100 and
                       // the border returns to the first entry. A further edit then makes sure
                       // that Cancel has something to throw away.
                       Press(d, IDC_RESET);
                       EXPECT_EQ(TextOf(d, IDC_BX_LEFT), "0.100");
                       EXPECT_EQ(Selection(d, IDC_BX_BORDER), 0);
                       Type(d, IDC_BX_LEFT, "4.000");
                       Press(d, IDCANCEL);
                   }}),
              0);
    EXPECT_EQ(GraphInfo(r, graph).left, 100);
    EXPECT_FALSE(r.ctx()->modified);
}

// Format Picture --------------------------------------------------------------------------

struct PictureReport : LayoutReport {
    // Members are initialised in this order after the LayoutReport base, so detail() already finds
    // its block when the picture is made. The input must exist before the first dialog opens,
    // since the dialog lists it.
    uint32_t photo = input("Photo", GRE_TYPE_OBJECT);
    uint32_t picture = item(WM_GRE_PICTURE_CREATE, detail(), 100, 100, 1000, 800);
    // Asks the report which symbol the picture is linked to. The answer comes back in out1 of the
    // same block; 0 means that there is no link.
    uint32_t symbol() const {
        GreObjectBlock link{};
        link.object = picture;
        send(WM_GRE_PICTURE_GET_SYMBOL, 0, &link);
        return link.out1;
    }
};

TEST(PictureDialog, OKWritesSizeBorderAndScaleModeAndLinksTheChosenInput) {
    PictureReport r;
    r.variable("Logo", GRE_TYPE_OBJECT);
    EXPECT_EQ(Open(r, WM_GRE_PICTURE_DIALOG, r.picture,
                   {[](HWND d) {
                       // A new picture starts as static and fitted, so the input list and the
                       // percentages are disabled until Item and Scale are pressed.
                       EXPECT_TRUE(Checked(d, IDC_EP_STATIC));
                       EXPECT_TRUE(Checked(d, IDC_EP_FIT));
                       EXPECT_FALSE(Enabled(d, IDC_EP_INPUTS));
                       EXPECT_FALSE(Enabled(d, IDC_EP_SCALE_X));
                       Press(d, IDC_EP_SCALE);
                       EXPECT_TRUE(Enabled(d, IDC_EP_SCALE_X));
                       Type(d, IDC_EP_SCALE_X, "50");
                       Type(d, IDC_EP_SCALE_Y, "60");
                       Type(d, IDC_EP_HEIGHT, "1.200");
                       Choose(d, IDC_EP_BORDER, "Thick");
                       Press(d, IDC_EP_VARIABLE);
                       // Only Logo is listed: Photo has the object type too, but it is an input
                       // and belongs to the other list.
                       EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_EP_VARIABLES)), std::vector<std::string>{"Logo"});
                       // Going from Variable to Item empties the variables list again and disables
                       // Paste, since a linked picture takes its content from the symbol.
                       Press(d, IDC_EP_ITEM);
                       EXPECT_FALSE(Enabled(d, IDC_EP_PASTE));
                       EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_EP_VARIABLES)).size(), 0u);
                       Choose(d, IDC_EP_INPUTS, "Photo");
                       Press(d, IDOK);
                   }}),
              1);
    const GreItemInfo info = r.itemInfo(WM_GRE_PICTURE_GET_INFO, r.picture);
    EXPECT_EQ(info.height, 1200);
    EXPECT_EQ(info.border, 2);
    // Scale is stored as mode 12 with the percentages 50 and 60 beside it, and the height 1.200 as
    // 1200.
    EXPECT_EQ(info.scaleMode, 12);
    EXPECT_EQ(info.scaleX, 50);
    EXPECT_EQ(info.scaleY, 60);
    EXPECT_EQ(r.symbol(), r.photo);

    // Opened again it shows the link; Best Fit is written as 3.
    EXPECT_EQ(Open(r, WM_GRE_PICTURE_DIALOG, r.picture,
                   {[](HWND d) {
                       EXPECT_TRUE(Checked(d, IDC_EP_ITEM));
                       EXPECT_EQ(TextOf(d, IDC_EP_INPUTS), "Photo");
                       EXPECT_TRUE(Checked(d, IDC_EP_SCALE));
                       Press(d, IDC_EP_BEST_FIT);
                       Press(d, IDOK);
                   }}),
              1);
    EXPECT_EQ(r.itemInfo(WM_GRE_PICTURE_GET_INFO, r.picture).scaleMode, 3);
    // The second OK changed only the scaling, so the link made by the first one has to be still
    // there.
    EXPECT_EQ(r.symbol(), r.photo);
}

TEST(PictureDialog, ChoosingStaticUnlinksAndAnItemWithoutChoiceKeepsTheLink) {
    PictureReport r;
    // Links the picture by message, so the dialog opens with an existing link and not with the
    // static state of a new picture.
    r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, r.picture, r.photo);
    // No object-type variable: the combo box stays empty and the link stays.
    EXPECT_EQ(Open(r, WM_GRE_PICTURE_DIALOG, r.picture,
                   {[](HWND d) {
                       Press(d, IDC_EP_VARIABLE);
                       EXPECT_TRUE(BoxEntries(GetDlgItem(d, IDC_EP_VARIABLES)).empty());
                       // This edit shows that OK did write the picture: left becomes 500 while the
                       // link is kept.
                       Type(d, IDC_EP_LEFT, "0.500");
                       Press(d, IDOK);
                   }}),
              1);
    EXPECT_EQ(r.itemInfo(WM_GRE_PICTURE_GET_INFO, r.picture).left, 500);
    EXPECT_EQ(r.symbol(), r.photo);
    EXPECT_EQ(Open(r, WM_GRE_PICTURE_DIALOG, r.picture,
                   {[](HWND d) {
                       // Static, unlike a list without a choice, is a choice of its own: OK
                       // removes the link and symbol() gives 0.
                       Press(d, IDC_EP_STATIC);
                       EXPECT_EQ(TextOf(d, IDC_EP_DESCRIPTION), " ** None **");
                       Press(d, IDOK);
                   }}),
              1);
    EXPECT_EQ(r.symbol(), 0u);
}

TEST(PictureDialog, AWidthTooSmallOrAnUnreadablePercentageKeepsTheDialogOpenAndWritesNothing) {
    PictureReport r;
    r.send(WM_GRE_SET_MODIFIED, 0);
    // Each case names the field to fill, the text typed, the field that must get the focus, and
    // the text expected afterwards. Just the width is corrected, from 0.005 to 0.010; the empty
    // height and the unreadable percentage stay as typed.
    const struct {
        int id;
        const char* text;
        int focus;
        const char* after;
    } cases[] = {{IDC_EP_WIDTH, "0.005", IDC_EP_WIDTH, "0.010"},
                 {IDC_EP_HEIGHT, "", IDC_EP_HEIGHT, ""},
                 {IDC_EP_SCALE_Y, "half", IDC_EP_SCALE_Y, "half"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Open(r, WM_GRE_PICTURE_DIALOG, r.picture,
                       {[&](HWND d) {
                           // The percentage fields are disabled until Scale is pressed, which the
                           // third case needs. The other two cases are not disturbed by it.
                           Press(d, IDC_EP_SCALE);
                           Type(d, c.id, c.text);
                           Press(d, IDOK);
                           EXPECT_TRUE(StillOpen(d)) << c.text;
                           EXPECT_EQ(FocusId(d), c.focus) << c.text;
                           EXPECT_EQ(TextOf(d, c.id), c.after);
                           Press(d, IDCANCEL);
                       }}),
                  0);
    }
    // Checked once after the loop: nothing clears the flag between the cases, so a write in any of
    // the three would show here.
    EXPECT_FALSE(r.ctx()->modified);
}

TEST(PictureDialog, APastedObjectIsHandedOverAtOKAndFreedAtCancel) {
    PictureReport r;
    fixtures::TempFile file(fixtures::bitmapFile(), ".bmp");
    std::string shown;
    EXPECT_EQ(Open(r, WM_GRE_PICTURE_DIALOG, r.picture,
                   {[&](HWND d) {
                        // Paste opens a file dialog, which the second step answers. The
                        // description is read once that is done, so it tells of the picked file.
                        Press(d, IDC_EP_PASTE);
                        shown = TextOf(d, IDC_EP_DESCRIPTION);
                        Press(d, IDCANCEL);
                    },
                    [&](HWND files) { PickFile(files, file.path()); }}),
              0);
    EXPECT_FALSE(shown.empty());
    EXPECT_NE(shown, " ** None **");
    // Cancel must not leave the pasted object with the picture: asking for it gives 0.
    EXPECT_EQ(r.send(WM_GRE_PICTURE_GET_OBJECT, 0, static_cast<LPARAM>(r.picture)), 0);

    EXPECT_EQ(Open(r, WM_GRE_PICTURE_DIALOG, r.picture,
                   {[&](HWND d) {
                        Press(d, IDC_EP_PASTE);
                        Press(d, IDOK);
                    },
                    [&](HWND files) { PickFile(files, file.path()); }}),
              1);
    const auto object = static_cast<GoomObject>(r.send(WM_GRE_PICTURE_GET_OBJECT, 0, static_cast<LPARAM>(r.picture)));
    ASSERT_NE(object, 0u);
    // After OK the picture owns an object that is still live, so closing the dialog did not free
    // it.
    EXPECT_NE(GoomQueryState(object) & GOOM_STATE_LIVE, 0u);
}

}  // namespace
