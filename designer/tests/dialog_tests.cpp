// The designer's own dialogs driven as a user would: Format Block on blocks of each
// place, View Groups with break groups that share an input, and About.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "dialog_fixture.h"
#include "plxdlgs.h"

namespace {

// Control ids of three dialogs in one enum. Format Block and View Groups use the same numbers for
// different controls, so 1301 is the redisplay box in one and the available list in the other; an
// id means something only together with its dialog.
enum : int {
    kRedisplay = 1301,
    kUseWithReportHeader = 1302,
    kFormula = 1303,
    kGroupKeep = 1304,
    kBlockKeep = 1305,
    kMinimumHeight = 1306,
    kAvailable = 1301,
    kAdd = 1302,
    kRemove = 1303,
    kRemoveAll = 1304,
    kAddAll = 1305,
    kView = 1306,
    kVersions = 1300,
};

// Wraps an object handle and a record in the block that the engine takes as its message parameter.
// The block lives on this stack frame, which is enough because SendMessageA returns only after the
// engine has handled the message.
LRESULT Send(HWND engine, UINT message, uint32_t object, void* pointer) {
    GreObjectBlock ob = {};
    ob.object = object;
    ob.pointer = pointer;
    return SendMessageA(engine, message, 0, reinterpret_cast<LPARAM>(&ob));
}

// A break group with its blocks on the report's first input; its handle.
uint32_t AddBreakGroup(HWND engine, uint16_t level) {
    // The first input is taken each time, so two calls with different levels give two groups that
    // break on the same input. A report without inputs gives 0, which callers assert against.
    const std::vector<uint32_t> inputs = dsntest::ObjectsOf(engine, GRE_KIND_INPUT);
    if (inputs.empty()) return 0;
    GreGroupCreateRecord record = {};
    record.type = level;
    record.breakInput = inputs.front();
    return static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0,
                                              reinterpret_cast<LPARAM>(&record)));
}

// Keep and expanded flags belong to a group while the tests start from a block, so this leads from
// one to the other. The info starts zeroed: the result is 0 when the engine fills in nothing.
uint32_t GroupOfBlock(HWND engine, uint32_t block) {
    GreBlockInfo info = {};
    Send(engine, WM_GRE_BLOCK_GET_INFO, block, &info);
    return info.group;
}

// A design window over the sample report in a host frame of its own, with the preview closed so
// that the tests work on the design view. The frame is declared first: it must exist when the
// constructor creates the design in it, and it is destroyed after the other members.
struct Designer {
    dsntest::HostFrame frame;
    DesignCreateRecord record = dsntest::Record(VELMORA_SAMPLE_REPORT);
    HWND design = nullptr;
    HWND engine = nullptr;
    Designer() {
        design = dsntest::CreateDesign(frame.hwnd(), &record);
        engine = dsntest::EngineOf(design);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        dsntest::Pump();
    }
    // Format Block on the block, the steps answering the dialogs; the command's result.
    LRESULT FormatBlock(uint32_t block, std::vector<DialogStep> steps) {
        // The command works on the selection, so the block is selected first.
        SendMessageA(design, WM_DSN_SELECTOBJECT, 0, block);
        // The tests expect 0 for nothing changed and 1 for changes written; -1 is neither, so a
        // command that never returned a result shows up as a failure.
        LRESULT result = -1;
        RunDialogs([&] { result = SendMessageA(design, WM_DSN_FORMATBLOCK, 0, 0); }, std::move(steps));
        return result;
    }
    // The host's command (its result is not passed on).
    void Command(UINT command, std::vector<DialogStep> steps) {
        RunDialogs([&] { SendMessageA(design, WM_DSN_COMMAND, command, 0); }, std::move(steps));
    }
};

// Reads the texts of a combo box or a list box, which answer different messages. The window class
// decides which set is sent; a control that does not exist has no class name, takes the list box
// way and yields an empty list.
std::vector<std::string> Entries(HWND dialog, int id) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dialog, id);
    char cls[32] = {};
    GetClassNameA(list, cls, sizeof cls);
    const bool combo = std::strstr(cls, "Combo") != nullptr;
    const auto n = SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[128] = {};
        SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

TEST(FormatBlock, TemplateAndControlsByPlace) {
    // Each place expects one template and the options its dialog offers. Break headers have the
    // fullest set, and break footers the same without redisplay; a null name stands for a place
    // that cannot be formatted.
    struct Case {
        uint16_t row, slot;
        const char* templateName;
        uint32_t options;
    } cases[] = {
        {GRE_GROUP_DETAIL, GRE_SLOT_DETAIL, "PLXDLGBR", DSN_BLOCK_KEEP},
        {GRE_GROUP_REPORT, GRE_SLOT_HEADER, "PLXDLGBP", 0},
        {GRE_GROUP_REPORT, GRE_SLOT_FOOTER, "PLXDLGBR", DSN_BLOCK_KEEP},
        {GRE_GROUP_PAGE, GRE_SLOT_HEADER, "PLXDLGBH", DSN_BLOCK_USE_WITH_REPORT_HEADER},
        {GRE_GROUP_PAGE, GRE_SLOT_FOOTER, "PLXDLGBP", 0},
        {1, GRE_SLOT_HEADER, "PLXDLGBD", DSN_BLOCK_KEEP | DSN_BLOCK_GROUP_KEEP | DSN_BLOCK_REDISPLAY},
        {8, GRE_SLOT_FOOTER, "PLXDLGBG", DSN_BLOCK_KEEP | DSN_BLOCK_GROUP_KEEP},
        // The engine numbers a footer 2: slot 1 outside the detail row has no template.
        {3, GRE_SLOT_DETAIL, nullptr, 0},
        {GRE_GROUP_REPORT, GRE_SLOT_DETAIL, nullptr, 0},
        {11, GRE_SLOT_HEADER, nullptr, 0},
    };
    for (const Case& c : cases) {
        // 99 is no expected value, so the check on the options also proves that they are written,
        // as 0, for a place without a template.
        uint32_t options = 99;
        const char* name = FormatBlockTemplate(c.row, c.slot, &options);
        EXPECT_STREQ(name, c.templateName) << c.row << "/" << c.slot;
        EXPECT_EQ(options, c.options) << c.row << "/" << c.slot;
    }
    // Combo positions: none, "In Column" (code 2), "On Page" (code 1); code 0 shows nothing.
    const int positions[] = {-1, 2, 1};
    // Codes and positions are crossed, so both directions are tried: code 1 goes to position 2 and
    // back to 1, code 2 to position 1 and back to 2.
    for (uint16_t code = 0; code < 3; ++code) {
        EXPECT_EQ(KeepComboPosition(code), positions[code]);
        EXPECT_EQ(KeepCodeOfPosition(positions[code]), code);
    }
    // Position 0 is the "** None **" entry. It gives code 0 just as an empty combo does, but code
    // 0 is shown as -1, so this pair does not round-trip.
    EXPECT_EQ(KeepCodeOfPosition(0), 0);
}

// Three passes through the same dialog: OK untouched, OK after a refused entry, and Cancel. Each
// pass relies on the state that the one before left in the engine.
TEST(FormatBlock, BreakHeaderWritesOnlyWhatChanged) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    ASSERT_NE(d.engine, nullptr);
    const uint32_t group = AddBreakGroup(d.engine, 1);
    ASSERT_NE(group, 0u);
    dsntest::Pump();
    const uint32_t header = dsntest::BlockOf(d.engine, 1, GRE_SLOT_HEADER);
    ASSERT_NE(header, 0u);
    // Code 2 is "In Column", so the group's combo must open at position 1, while the block's own
    // keep is still 0 and its combo opens empty.
    SendMessageA(d.engine, WM_GRE_SET_KEEP, 2, GroupOfBlock(d.engine, header));
    // The set-up itself changes the report, so the modified flag is cleared after it; otherwise
    // the check after the untouched OK could not tell who set it.
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);

    // Unchanged: nothing is sent, the report stays unmodified.
    std::string caption;
    // Starts as the opposite of what is expected, so the check fails when the dialog step never
    // ran.
    bool redisplayVisible = true;
    std::vector<std::string> keeps;
    EXPECT_EQ(d.FormatBlock(header, {[&](HWND dialog) {
                  caption = dsntest::TextOf(dialog);
                  redisplayVisible = Visible(dialog, kRedisplay);
                  keeps = Entries(dialog, kBlockKeep);
                  EXPECT_EQ(Selection(dialog, kBlockKeep), -1);
                  EXPECT_EQ(Selection(dialog, kGroupKeep), 1);
                  Press(dialog, IDOK);
              }}),
              0);
    EXPECT_EQ(caption.rfind("Format Block: ", 0), 0u) << caption;
    // The caption must go on after its prefix, so the block is named there; the name itself is
    // left open.
    EXPECT_GT(caption.size(), std::strlen("Format Block: "));
    EXPECT_FALSE(redisplayVisible);
    EXPECT_EQ(keeps, (std::vector<std::string>{"** None **", "In Column", "On Page"}));
    EXPECT_EQ(SendMessageA(d.engine, WM_GRE_GET_MODIFIED, 0, 0), 0);

    // A bad height keeps the dialog; then "On Page" for the block, none for the group
    // (the combo left empty) and a new height.
    bool stayed = false;
    int groupSelection = 5;
    EXPECT_EQ(d.FormatBlock(header, {[&](HWND dialog) {
                  // The height is no number, so OK must leave the dialog open with the focus back
                  // on that edit.
                  Type(dialog, kMinimumHeight, "abc");
                  Press(dialog, IDOK);
                  stayed = StillOpen(dialog) && FocusId(dialog) == kMinimumHeight;
                  ChooseIndex(dialog, kBlockKeep, 2);
                  ChooseIndex(dialog, kGroupKeep, 0);
                  // Choosing "** None **" empties the combo again, so the selection reads -1
                  // instead of the chosen 0.
                  groupSelection = Selection(dialog, kGroupKeep);
                  Type(dialog, kMinimumHeight, "0.5");
                  Press(dialog, IDOK);
              }}),
              1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(groupSelection, -1);
    // Position 2 is "On Page", stored as code 1. The group went from 2 to 0 in the same OK.
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_GET_KEEP, 0, header)), 1);
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_GET_KEEP, 0, GroupOfBlock(d.engine, header))), 0);
    // Heights are stored in thousandths of the typed unit: 0.5 becomes 500.
    EXPECT_EQ(SendMessageA(d.engine, WM_GRE_GET_MINIMUM_HEIGHT, 0, header), 500);

    // Cancel after changes sends nothing.
    EXPECT_EQ(d.FormatBlock(header, {[&](HWND dialog) {
                  // These entries would give keep code 2 and height 1000 if they were written; the
                  // engine must still answer 1 and 500 from the pass before.
                  ChooseIndex(dialog, kBlockKeep, 1);
                  Type(dialog, kMinimumHeight, "1");
                  Press(dialog, IDCANCEL);
              }}),
              0);
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_GET_KEEP, 0, header)), 1);
    EXPECT_EQ(SendMessageA(d.engine, WM_GRE_GET_MINIMUM_HEIGHT, 0, header), 500);
}

// The two fixed headers have dialogs of their own: the report header without keep combos, the page
// header with a check box that stands for a setting of the whole report rather than of the block.
TEST(FormatBlock, ReportAndPageHeaders) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    const uint32_t reportHeader = dsntest::BlockOf(d.engine, GRE_GROUP_REPORT, GRE_SLOT_HEADER);
    const uint32_t pageHeader = dsntest::BlockOf(d.engine, GRE_GROUP_PAGE, GRE_SLOT_HEADER);
    ASSERT_NE(reportHeader, 0u);
    ASSERT_NE(pageHeader, 0u);
    bool keepOffered = true;
    EXPECT_EQ(d.FormatBlock(reportHeader, {[&](HWND dialog) {
                  // The template lacks these controls altogether, so they are looked up instead of
                  // being tested for visibility.
                  keepOffered = GetDlgItem(dialog, kBlockKeep) || GetDlgItem(dialog, kGroupKeep);
                  Press(dialog, IDOK);
              }}),
              0);
    EXPECT_FALSE(keepOffered);

    // The sample's setting is read rather than assumed; the test then works from either state,
    // expecting the box to show it and one press to reverse it.
    const LRESULT before = LOWORD(SendMessageA(d.engine, WM_GRE_GET_OPTION_16, 0, 0));
    // Set to the opposite of the current setting, so a step that never ran cannot pass.
    bool shown = !before;
    EXPECT_EQ(d.FormatBlock(pageHeader, {[&](HWND dialog) {
                  shown = Checked(dialog, kUseWithReportHeader);
                  Press(dialog, kUseWithReportHeader);
                  Press(dialog, IDOK);
              }}),
              1);
    EXPECT_EQ(shown, before != 0);
    EXPECT_EQ(LOWORD(SendMessageA(d.engine, WM_GRE_GET_OPTION_16, 0, 0)) != 0, before == 0);
}

// A new report has no break groups, so Report, Page and Detail are left, and all three start out
// in the view list.
TEST(ViewGroups, NewReportOffersTheFixedGroupsOnly) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    SendMessageA(d.design, WM_DSN_COMMAND, DSNCMD_NEW, 0);
    dsntest::Pump();
    std::vector<std::string> available, view;
    d.Command(DSNCMD_GROUPS, {[&](HWND dialog) {
                  available = Entries(dialog, kAvailable);
                  view = Entries(dialog, kView);
                  Press(dialog, IDOK);
              }});
    EXPECT_EQ(available, (std::vector<std::string>{"Report", "Page", "Detail"}));
    EXPECT_EQ(view, available);
}

// Two groups on one input have the same text in the lists, so the dialog must keep them apart by
// something other than their text. The test hides one of them and checks that the other's flag and
// caption are untouched.
TEST(ViewGroups, LevelsOnOneInputKeepTheirOwnFlags) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    ASSERT_NE(d.engine, nullptr);
    // The sample breaks on one level; two more levels break on one input.
    const uint32_t first = AddBreakGroup(d.engine, 2);
    const uint32_t second = AddBreakGroup(d.engine, 3);
    ASSERT_TRUE(first && second);
    dsntest::Pump();
    std::vector<std::string> available, view;
    bool okWhenEmpty = true;
    d.Command(DSNCMD_GROUPS, {[&](HWND dialog) {
                  available = Entries(dialog, kAvailable);
                  Press(dialog, kRemoveAll);
                  // With an empty view list there is nothing to remove and nothing to accept, so
                  // both buttons must be disabled.
                  okWhenEmpty = Enabled(dialog, IDOK) || Enabled(dialog, kRemove);
                  Press(dialog, kAddAll);
                  // Add All has put the six groups back. Without Page the view list is Report,
                  // Detail and levels 1 to 3, which puts level 3 at index 4.
                  ChooseIndex(dialog, kView, 1);  // "Page"
                  Press(dialog, kRemove);
                  ChooseIndex(dialog, kAvailable, 5);  // already shown: not added twice
                  Press(dialog, kAdd);
                  ChooseIndex(dialog, kView, 4);  // the second level on the shared input
                  Press(dialog, kRemove);
                  // Six entries less Page and level 3 leave four. Had the repeated Add made a
                  // duplicate, there would be five.
                  view = Entries(dialog, kView);
                  Press(dialog, IDOK);
              }});
    ASSERT_EQ(available.size(), 6u);
    // The precondition of the whole test: levels 2 and 3 really read the same in the list.
    EXPECT_EQ(available[4], available[5]);
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_EQ(view.size(), 4u);
    EXPECT_NE(SendMessageA(d.engine, WM_GRE_GET_EXPANDED, 0, first), 0);
    EXPECT_EQ(SendMessageA(d.engine, WM_GRE_GET_EXPANDED, 0, second), 0);
    // Page has no handle from the set-up, so its group is found through its header block.
    const uint32_t page = GroupOfBlock(d.engine, dsntest::BlockOf(d.engine, GRE_GROUP_PAGE, GRE_SLOT_HEADER));
    EXPECT_EQ(SendMessageA(d.engine, WM_GRE_GET_EXPANDED, 0, page), 0);
    // The flags must also reach the design view: captions of hidden groups disappear, while level
    // 2 keeps its own.
    EXPECT_FALSE(IsWindowVisible(dsntest::CaptionOf(d.design, GRE_GROUP_PAGE, GRE_SLOT_HEADER)));
    EXPECT_TRUE(IsWindowVisible(dsntest::CaptionOf(d.design, 2, GRE_SLOT_HEADER)));
    EXPECT_FALSE(IsWindowVisible(dsntest::CaptionOf(d.design, 3, GRE_SLOT_HEADER)));

    // Shown again through a double-click in the available list; Page stays hidden.
    d.Command(DSNCMD_GROUPS, {[&](HWND dialog) {
                  // The available list keeps its six entries whatever is shown, so level 3 is
                  // still at index 5.
                  ChooseIndex(dialog, kAvailable, 5);
                  DoubleClick(dialog, kAvailable);
                  view = Entries(dialog, kView);
                  Press(dialog, IDOK);
              }});
    // The four groups left from the first run and level 3 make five. This also proves that the
    // dialog opens with the stored flags and not with a full list.
    EXPECT_EQ(view.size(), 5u);
    EXPECT_NE(SendMessageA(d.engine, WM_GRE_GET_EXPANDED, 0, second), 0);
    EXPECT_EQ(SendMessageA(d.engine, WM_GRE_GET_EXPANDED, 0, page), 0);
    EXPECT_TRUE(IsWindowVisible(dsntest::CaptionOf(d.design, 3, GRE_SLOT_HEADER)));
}

// The version numbers change with the build, so each line is checked for its prefix and for having
// something after it. The first line must come up selected.
TEST(About, TwoVersionLines) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    std::vector<std::string> lines;
    int selected = -1;
    d.Command(DSNCMD_ABOUT, {[&](HWND dialog) {
        lines = Entries(dialog, kVersions);
        selected = Selection(dialog, kVersions);
        Press(dialog, IDOK);
    }});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Fanteska, ", 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), std::strlen("Fanteska, "));
    EXPECT_EQ(lines[1].rfind("Parvane.DLL, ", 0), 0u) << lines[1];
    EXPECT_GT(lines[1].size(), std::strlen("Parvane.DLL, "));
    EXPECT_EQ(selected, 0);
}

}  // namespace

namespace {

// Ids of the field and background text dialogs. The unnamed namespaces of one source file are the
// same namespace, so these names must not clash with those of the first enum.
enum : int {
    kBold = 1500,
    kFace = 1508,
    kPoints = 1509,
    kWidth = 1511,
    kLines = 1512,
    kMaximum = 1522,
    kPosition = 1513,
    kText = 1514,
};

using dsntest::FieldInfo;

// The sample's fields of one sort: data fields, or background texts.
std::vector<uint32_t> FieldsOf(HWND engine, bool texts) {
    std::vector<uint32_t> out;
    for (uint32_t field : dsntest::ObjectsOf(engine, GRE_KIND_FIELD))
        if (((FieldInfo(engine, field).flags & GRE_FIELD_CREATE_ONE_ROW) != 0) == texts) out.push_back(field);
    return out;
}

// Selecting object 0 clears the old selection. The first object then goes in plainly and the rest
// with MK_SHIFT, which adds them to it; an empty list leaves nothing selected.
void SelectOnly(HWND design, const std::vector<uint32_t>& objects) {
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
    for (size_t i = 0; i < objects.size(); ++i)
        SendMessageA(design, WM_DSN_SELECTOBJECT, i ? MK_SHIFT : 0, objects[i]);
}

// Runs either field dialog on the current selection, so callers select first. As with Format
// Block, 0 means nothing was written, 1 that something was, and -1 that no result came back.
LRESULT FormatFields(Designer& d, UINT message, std::vector<DialogStep> steps) {
    LRESULT result = -1;
    RunDialogs([&] { result = SendMessageA(d.design, message, 0, 0); }, std::move(steps));
    return result;
}

// Fields with different fonts are formatted together. What they do not share must show as blank,
// and a blank entry must not overwrite the fields' own values.
TEST(FormatFields, BoldAloneKeepsEachFieldsFaceAndSize) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    std::vector<uint32_t> fields = FieldsOf(d.engine, false);
    ASSERT_GE(fields.size(), 3u);
    fields.resize(3);
    // The second field gets a face, size and weight of its own.
    LOGFONTA other = FieldInfo(d.engine, fields[1]).font;
    std::strcpy(other.lfFaceName, "Courier New");
    // The engine keeps font heights in hundredths of a point, so this is 14 points.
    other.lfHeight = 1400;
    other.lfWeight = FW_BOLD;
    Send(d.engine, WM_GRE_FIELD_SET_FONT, fields[1], &other);
    std::vector<LOGFONTA> before;
    // Taken after the second field got its font, since these are the values that must survive both
    // runs of the dialog.
    for (uint32_t f : fields) before.push_back(FieldInfo(d.engine, f).font);
    SelectOnly(d.design, fields);

    // Shown as shared nothing; OK untouched writes nothing.
    int face = 0;
    // A text the dialog would not show, so that the empty result is known to come from the dialog.
    std::string points = "x";
    UINT bold = 0;
    EXPECT_EQ(FormatFields(d, WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                  face = Selection(dialog, kFace);
                  points = TextOf(dialog, kPoints);
                  bold = IsDlgButtonChecked(dialog, kBold);
                  Press(dialog, IDOK);
              }}),
              0);
    EXPECT_EQ(face, -1);
    EXPECT_EQ(points, "");
    // The third state of the check box stands for bold in some of the fields and not in others.
    EXPECT_EQ(bold, static_cast<UINT>(BST_INDETERMINATE));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const GreFieldInfo info = FieldInfo(d.engine, fields[i]);
        // The whole structure is compared byte by byte, which also covers the members that the
        // dialog does not show.
        EXPECT_EQ(std::memcmp(&info.font, &before[i], sizeof(LOGFONTA)), 0) << i;
    }

    // Bold checked: every field bold, each with its own face and size.
    EXPECT_EQ(FormatFields(d, WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                  // A press moves a three-state box on by one state, and from the mixed state it
                  // may take more than one to reach checked. The bound of three keeps a stuck box
                  // from looping forever.
                  for (int i = 0; i < 3 && !Checked(dialog, kBold); ++i) Press(dialog, kBold);
                  Press(dialog, IDOK);
              }}),
              1);
    for (size_t i = 0; i < fields.size(); ++i) {
        const LOGFONTA font = FieldInfo(d.engine, fields[i]).font;
        EXPECT_EQ(font.lfWeight, FW_BOLD) << i;
        EXPECT_STREQ(font.lfFaceName, before[i].lfFaceName) << i;
        EXPECT_EQ(font.lfHeight, before[i].lfHeight) << i;
    }
}

// Runs the dialog once per entry on one field. The accepted entries add up there, and the check at
// the end shows that the refused ones left nothing behind.
TEST(FormatFields, EntriesAreCheckedBeforeAnythingIsWritten) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    const std::vector<uint32_t> fields = FieldsOf(d.engine, false);
    ASSERT_FALSE(fields.empty());
    const uint32_t field = fields.front();
    struct Case {
        int control;
        const char* typed;
        bool accepted;
        // Refused point sizes lie on either side of the range 1.0 to 327.5 and bring up a message
        // box; the other refusals just keep the dialog open.
        bool message;  // the point-size message comes up
    } cases[] = {
        {kLines, "abc", false, false}, {kLines, "0", false, false},    {kLines, "3", true, false},
        {kWidth, "abc", false, false}, {kWidth, "1.5", true, false},   {kPosition, "x", false, false},
        {kPosition, "0.25", true, false}, {kPoints, "0.5", false, true}, {kPoints, "400", false, true},
        {kPoints, "12", true, false},
    };
    for (const Case& c : cases) {
        SelectOnly(d.design, {field});
        bool stayed = false;
        std::string message;
        std::vector<DialogStep> steps = {[&](HWND dialog) {
            // The line count belongs to the Maximum choice, so that is pressed before the count is
            // typed.
            if (c.control == kLines) Press(dialog, kMaximum);
            Type(dialog, c.control, c.typed);
            Press(dialog, IDOK);
            stayed = StillOpen(dialog);
            // The refused edit has the focus back (a combo's focus is its own edit's).
            if (stayed && (c.control == kLines || c.control == kPosition)) {
                EXPECT_EQ(FocusId(dialog), c.control) << c.typed;
            }
            // An accepted entry has closed the dialog already. A refused one leaves it open, and
            // the command cannot return until it is closed.
            if (stayed) Press(dialog, IDCANCEL);
        }};
        // The message box comes up inside the dialog's OK.
        if (c.message) {
            // OK does not return while the message box is up, so the second step runs inside the
            // first one's press, and the dialog is examined after the box has gone.
            steps = {[&](HWND dialog) {
                         Type(dialog, c.control, c.typed);
                         Press(dialog, IDOK);
                         stayed = StillOpen(dialog);
                         Press(dialog, IDCANCEL);
                     },
                     [&](HWND box) {
                         message = BoxText(box);
                         Press(box, IDOK);
                     }};
        }
        FormatFields(d, WM_DSN_FORMATFIELDS, steps);
        EXPECT_EQ(stayed, !c.accepted) << c.control << " " << c.typed;
        if (c.message) {
            EXPECT_EQ(message, "Point size must be between 1.0 and 327.5.");
        }
    }
    // The last accepted entry of each control is what remains: 3 lines, width 1.5 as 1500,
    // position 0.25 as 250 and 12 points as 1200.
    const GreFieldInfo info = FieldInfo(d.engine, field);
    EXPECT_EQ(info.dropDown, 3);
    EXPECT_EQ(info.width, 1500u);
    EXPECT_EQ(info.left, 250u);
    EXPECT_EQ(info.font.lfHeight, 1200);
}

// Types texts with apostrophes, reopens the dialog to see them unchanged, and then does the same
// across a save and a load. However the stored formula writes a quote, the user must see it once.
TEST(FormatBackgroundText, QuotesSurviveAndShowSingle) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    // A background text of its own, at the head of a data field's line.
    const std::vector<uint32_t> fields = FieldsOf(d.engine, false);
    ASSERT_FALSE(fields.empty());
    GreFieldCreateRecord record = {};
    // The text joins the line of an existing data field, which spares the test a line of its own;
    // left and width are left to the engine.
    record.line = FieldInfo(d.engine, fields.front()).line;
    record.left = GRE_AUTOMATIC;
    record.width = GRE_AUTOMATIC;
    record.adjust = GRE_ADJUST_DEFAULT;
    record.dropDown = -1;
    record.flags = GRE_FIELD_CREATE_ONE_ROW;
    ASSERT_NE(SendMessageA(d.engine, WM_GRE_FIELD_CREATE, 0, reinterpret_cast<LPARAM>(&record)), 0);
    dsntest::Pump();
    const std::vector<uint32_t> texts = FieldsOf(d.engine, true);
    ASSERT_FALSE(texts.empty());
    // One quote gives "It's", seven give "It" followed by seven times "'s", and thirteen make a
    // text of 28 characters.
    for (int quotes : {1, 7, 13}) {
        std::string typed = "It";
        for (int i = 0; i < quotes; ++i) typed += "'s";
        SelectOnly(d.design, {texts.front()});
        EXPECT_EQ(FormatFields(d, WM_DSN_FORMATTEXT, {[&](HWND dialog) {
                      Type(dialog, kText, typed);
                      Press(dialog, IDOK);
                  }}),
                  1)
            << quotes;
        std::string shown;
        // A second run of the dialog reads the text back from the engine, and Cancel keeps this
        // look from changing it.
        FormatFields(d, WM_DSN_FORMATTEXT, {[&](HWND dialog) {
                         shown = TextOf(dialog, kText);
                         Press(dialog, IDCANCEL);
                     }});
        EXPECT_EQ(shown, typed) << quotes;
    }
    // Saved and loaded again: the last text (13 quotes) comes back as typed.
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    // GetTempPathA ends the folder with a backslash, so the name is appended directly.
    const std::string saved = std::string(folder) + "designer-quotes.hvl";
    ASSERT_NE(SendMessageA(d.engine, WM_GRE_REPORT_SAVE, 0, reinterpret_cast<LPARAM>(saved.c_str())), 0);
    SendMessageA(d.engine, WM_GRE_SET_MODIFIED, 0, 0);
    // The saved file is opened in a second frame and design, next to the first one, so the text
    // shown must have come from the file.
    dsntest::HostFrame frame;
    DesignCreateRecord reload = dsntest::Record(saved.c_str());
    HWND design = dsntest::CreateDesign(frame.hwnd(), &reload);
    HWND engine = dsntest::EngineOf(design);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    const std::vector<uint32_t> again = FieldsOf(engine, true);
    ASSERT_FALSE(again.empty());
    std::string shown;
    // Handles of the first design mean nothing in the reloaded one, so the text is searched for by
    // its beginning. Each background text is opened in turn and cancelled.
    for (uint32_t text : again) {
        SelectOnly(design, {text});
        RunDialogs([&] { SendMessageA(design, WM_DSN_FORMATTEXT, 0, 0); }, {[&](HWND dialog) {
                       if (TextOf(dialog, kText).rfind("It'", 0) == 0) shown = TextOf(dialog, kText);
                       Press(dialog, IDCANCEL);
                   }});
    }
    std::string typed = "It";
    for (int i = 0; i < 13; ++i) typed += "'s";
    EXPECT_EQ(shown, typed);
    // The design goes first, then the file it was loaded from.
    DestroyWindow(design);
    DeleteFileA(saved.c_str());
}

}  // namespace

namespace {

// Controls of four dialogs: the field dialog, the formula builder and the colour dialog opened
// from it, and the Template Options page, which has the ids from 2119 on.
enum : int { kFormat = 1510, kEditor = 1516, kBuilderText = 1002, kColors = 1526, kColourSample = 308, kNone = 1523, kDynamic = 1521, kOverlay = 1507,
             kTemplateText = 2119, kCrossTab = 2122, kAutoLink = 2123, kTabular = 2124 };

// Finds a data field by the exact text of its formula, which spares the tests any knowledge of
// handles. The first match wins; 0 means there is none, and callers assert on it.
uint32_t FieldShowing(HWND engine, const char* formula) {
    for (uint32_t field : FieldsOf(engine, false))
        if (dsntest::FormulaText(engine, field) == formula) return field;
    return 0;
}

// The format box offers its data type's pictures and checks a typed one on OK and on
// leaving it: Retry keeps the text, Cancel brings the stored picture back; either way
// the dialog stays.
TEST(FormatFields, TheFormatIsCheckedForTheFieldsDataType) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    const uint32_t amount = FieldShowing(d.engine, "Amount"), ordered = FieldShowing(d.engine, "Ordered");
    ASSERT_TRUE(amount && ordered);
    // Kept as a string of its own because the case table below points into it.
    const std::string stored = FieldInfo(d.engine, amount).picture;

    // Amount is a number and Ordered a date, so with both selected the format box has no common
    // list to offer.
    SelectOnly(d.design, {amount, ordered});
    bool enabled = true;
    FormatFields(d, WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                     enabled = Enabled(dialog, kFormat);
                     Press(dialog, IDCANCEL);
                 }});
    EXPECT_FALSE(enabled) << "a number and a date share no picture";

    // The cases run in order on the same two fields. The first one writes the picture that Amount
    // already has, so the later cases on Amount can still expect the stored one after Cancel.
    struct Case {
        uint32_t field;
        const char* typed;
        int answer;           // the message's button, 0 for no message
        const char* message;  // its text
        bool leave;           // checked on leaving the box rather than on OK
        const char* shown;    // the box's text after the check
    } cases[] = {
        {amount, "#,##0.00", 0, "", false, "#,##0.00"},
        {amount, "abc", IDRETRY, "Invalid Number Format Picture", false, "abc"},
        {amount, "abc", IDCANCEL, "Invalid Number Format Picture", false, stored.c_str()},
        {amount, "ZZ9", IDCANCEL, "Invalid Number Format Picture", true, "#,##0.00"},
        {ordered, "#0", IDRETRY, "Invalid Date/Time Format Picture", true, "#0"},
        {ordered, "dd-MMM-yy", 0, "", false, "dd-MMM-yy"},
    };
    for (const Case& c : cases) {
        SelectOnly(d.design, {c.field});
        // Read anew for each case, since an accepted case changes the picture that the next one
        // starts from.
        const std::string before = FieldInfo(d.engine, c.field).picture;
        int pictures = 0;
        bool stayed = false;
        std::string message, shown;
        std::vector<DialogStep> steps = {[&](HWND dialog) {
            pictures = static_cast<int>(SendDlgItemMessageA(dialog, kFormat, CB_GETCOUNT, 0, 0));
            Type(dialog, kFormat, c.typed);
            if (c.leave) {
                // Moves the focus to the width box as the Tab key would, so that the format box is
                // checked on losing it without OK being pressed.
                SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kWidth)), TRUE);
                dsntest::Pump();
            } else {
                Press(dialog, IDOK);
            }
            stayed = StillOpen(dialog);
            shown = TextOf(dialog, kFormat);
            if (stayed) Press(dialog, IDCANCEL);
        }};
        // The step for the message is added just where one is expected; it runs while the first
        // step is still inside its press or its focus change.
        if (c.answer)
            steps.push_back([&](HWND box) {
                message = BoxText(box);
                Press(box, c.answer);
            });
        FormatFields(d, WM_DSN_FORMATFIELDS, steps);
        EXPECT_GT(pictures, 0) << c.typed;
        EXPECT_EQ(message, c.message) << c.typed;
        // A case that leaves the box never presses OK, so its dialog stays open even if the
        // picture is valid.
        EXPECT_EQ(stayed, c.answer != 0 || c.leave) << c.typed;
        if (stayed) {
            EXPECT_EQ(shown, c.shown) << c.typed;
        }
        // A dialog that stayed was cancelled, so the field must still have its earlier picture;
        // one that closed has written the typed one.
        EXPECT_EQ(std::string(FieldInfo(d.engine, c.field).picture), stayed ? before : c.typed) << c.typed;
    }
}

// The colour dialog's sample shows the font as the dialog has it (Bold just checked); a
// field of the page header offers no line wrapping and no Overlay.
TEST(FormatFields, ColourSampleFontAndPageHeaderFields) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    const uint32_t amount = FieldShowing(d.engine, "Amount");
    ASSERT_TRUE(amount);
    const LOGFONTA own = FieldInfo(d.engine, amount).font;
    SelectOnly(d.design, {amount});
    LOGFONTA sample = {};
    FormatFields(d, WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                                              // Pressed only when not yet checked, because another
                                              // press would take Bold away again.
                                              if (!Checked(dialog, kBold)) Press(dialog, kBold);
                                              Press(dialog, kColors);
                                              Press(dialog, IDCANCEL);
                                          },
                                          [&](HWND colours) {
                                              // The font belongs to the colour dialog, so it is
                                              // read while that dialog is open and is not deleted
                                              // here. Without a font the sample stays zeroed and
                                              // the weight check below fails.
                                              auto font = reinterpret_cast<HFONT>(
                                                  SendDlgItemMessageA(colours, kColourSample, WM_GETFONT, 0, 0));
                                              if (font) GetObjectA(font, sizeof sample, &sample);
                                              Press(colours, IDCANCEL);
                                          }});
    EXPECT_EQ(sample.lfWeight, FW_BOLD);
    EXPECT_STREQ(sample.lfFaceName, own.lfFaceName);
    // A negative height is the Windows way of giving the character height in pixels, unlike the
    // engine's positive hundredths of a point.
    EXPECT_LT(sample.lfHeight, 0) << "a character height in pixels";

    // A data field of its own on a new line of the page header.
    GreLineCreateRecord line = {};
    // The order is fixed by the handles: the block is needed to create the line, and the line to
    // create the field.
    line.block = dsntest::BlockOf(d.engine, GRE_GROUP_PAGE, GRE_SLOT_HEADER);
    GreFieldCreateRecord record = {};
    record.line = static_cast<uint32_t>(SendMessageA(d.engine, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line)));
    record.left = GRE_AUTOMATIC;
    record.width = 1000;
    record.adjust = GRE_ADJUST_DEFAULT;
    record.dropDown = -1;
    // Sharing the formula of Amount and leaving out the one-row flag makes this a data field, not
    // a background text.
    record.formula = FieldInfo(d.engine, amount).formula;
    const auto header = static_cast<uint32_t>(SendMessageA(d.engine, WM_GRE_FIELD_CREATE, 0, reinterpret_cast<LPARAM>(&record)));
    dsntest::Pump();
    ASSERT_TRUE(header);
    SelectOnly(d.design, {header});
    std::vector<int> enabled;
    FormatFields(d, WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                     // The ids come from two different unnamed enums, and a braced list in a loop
                     // needs one type, hence the casts. Collecting the enabled ones lets a failure
                     // show which controls they were.
                     for (int id : {int(kNone), int(kDynamic), int(kMaximum), int(kLines), int(kOverlay)})
                         if (Enabled(dialog, id)) enabled.push_back(id);
                     Press(dialog, IDCANCEL);
                 }});
    EXPECT_TRUE(enabled.empty());
}

// A formula of another data type built in the editor: the format box offers that type's
// pictures with its default format, and OK writes both.
TEST(FormatFields, ANewFormulaOfAnotherTypeTakesItsDefaultFormat) {
    ASSERT_NE(dsntest::Library(), nullptr);
    Designer d;
    const uint32_t amount = FieldShowing(d.engine, "Amount");
    ASSERT_TRUE(amount);
    SelectOnly(d.design, {amount});
    std::string before, after;
    FormatFields(d, WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                                              before = TextOf(dialog, kFormat);
                                              // The press returns after the builder has closed, so
                                              // the next read already sees the format chosen for
                                              // the new formula.
                                              Press(dialog, kEditor);
                                              after = TextOf(dialog, kFormat);
                                              Press(dialog, IDOK);
                                          },
                                          [&](HWND builder) {
                                              // Replaces the whole formula: Amount, a number,
                                              // gives way to Ordered, a date.
                                              SetDlgItemTextA(builder, kBuilderText, "Ordered");
                                              Press(builder, IDOK);
                                          }});
    EXPECT_EQ(before, "#,##0.00");
    EXPECT_EQ(after, "hh:mm:ss AMPM") << "the date/time default";
    // One OK must store formula and picture together; a date formula with the old number picture
    // would not match.
    EXPECT_EQ(dsntest::FormulaText(d.engine, amount), "Ordered");
    EXPECT_STREQ(FieldInfo(d.engine, amount).picture, "hh:mm:ss AMPM");
}

// The buffer size goes along as the message's first parameter, and 300 leaves room for the longest
// description of 254 characters. An untouched buffer reads as an empty text.
std::string Description(HWND engine) {
    char text[300] = {};
    SendMessageA(engine, WM_GRE_REPORT_GET_TEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Command 116: the description's kind shown by its prefix (exact, case-sensitive) and
// stored back in front of the text; the prefix counts against the 254 characters.
TEST(TemplateOptions, PrefixesAndLengths) {
    ASSERT_NE(dsntest::Library(), nullptr);
    {
        // A scope of its own, so that the frame of the design without a report is gone before the
        // sample is opened.
        dsntest::HostFrame frame;
        DesignCreateRecord record = dsntest::Record();
        HWND empty = dsntest::CreateDesign(frame.hwnd(), &record);
        std::string error;
        RunDialogs([&] { EXPECT_EQ(SendMessageA(empty, WM_DSN_COMMAND, DSNCMD_TEMPLATE, 0), 0); },
                   {[&](HWND box) {
                       error = BoxText(box);
                       Press(box, IDOK);
                   }});
        EXPECT_EQ(error, "Internal Error: PLXCMD 116") << "no report: no sheet";
    }
    Designer d;
    // "CROSSTAB:" has 9 characters: 245 and 9 make exactly 254 and fit, while 250 and 9 make 259
    // and are refused. A text of 254 fits when no prefix is added.
    const std::string a254(254, 'a'), a250(250, 'a'), b245(245, 'b');
    // The lower-case "tabular:x" is no prefix, so it shows as plain text and gets the real prefix
    // in front when Tabular is pressed. Going back to the kind without a prefix removes it, and a
    // refused sheet leaves the stored text as it was.
    struct Case {
        const char* stored;
        int shownKind;
        const char* shownText;
        const char* typed;  // null: the text left as shown
        int kind;           // pressed, 0 for none
        bool refused;
        std::string result;
    } cases[] = {
        {"TABULAR:Sales by month", kTabular, "Sales by month", nullptr, 0, false, "TABULAR:Sales by month"},
        {"Plain", kAutoLink, "Plain", nullptr, kCrossTab, false, "CROSSTAB:Plain"},
        {"tabular:x", kAutoLink, "tabular:x", nullptr, kTabular, false, "TABULAR:tabular:x"},
        {"CROSSTAB:", kCrossTab, "", nullptr, kAutoLink, false, ""},
        {"", kAutoLink, "", a254.c_str(), 0, false, a254},
        {"", kAutoLink, "", a250.c_str(), kCrossTab, true, ""},
        {"", kAutoLink, "", b245.c_str(), kCrossTab, false, "CROSSTAB:" + b245},
    };
    for (const Case& c : cases) {
        // Each case sets its own starting description, so none depends on the result of the one
        // before.
        SendMessageA(d.engine, WM_GRE_REPORT_SET_TEXT, 0, reinterpret_cast<LPARAM>(c.stored));
        std::string caption, tab, text, message;
        int kind = 0;
        LRESULT limit = 0;
        bool stayed = false;
        std::vector<DialogStep> steps = {[&](HWND sheet) {
            caption = dsntest::TextOf(sheet);
            // The text and the kinds sit on the page, which is a window of its own inside the
            // sheet; OK and Cancel belong to the sheet.
            HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            for (int id : {kAutoLink, kCrossTab, kTabular})
                if (Checked(page, id)) kind = id;
            text = TextOf(page, kTemplateText);
            // The edit's limit bounds the typed text alone. It cannot know about the prefix, which
            // is why the sheet counts again on OK.
            limit = SendDlgItemMessageA(page, kTemplateText, EM_GETLIMITTEXT, 0, 0);
            if (c.typed) Type(page, kTemplateText, c.typed);
            if (c.kind) Press(page, c.kind);
            Press(sheet, IDOK);
            // A sheet that took OK has no current page left.
            stayed = SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
            if (stayed) Press(sheet, IDCANCEL);
        }};
        if (c.refused)
            steps.push_back([&](HWND box) {
                message = BoxText(box);
                Press(box, IDOK);
            });
        RunDialogs([&] { SendMessageA(d.design, WM_DSN_COMMAND, DSNCMD_TEMPLATE, 0); }, steps);
        EXPECT_EQ(caption, "Template Options") << c.stored;
        EXPECT_EQ(kind, c.shownKind) << c.stored;
        EXPECT_EQ(text, c.shownText) << c.stored;
        EXPECT_EQ(limit, 254);
        EXPECT_EQ(stayed, c.refused) << c.stored;
        EXPECT_EQ(message, c.refused ? "Enter no more than 254 characters." : "") << c.stored;
        // Read from the engine after the sheet has closed, so it shows what was stored and not
        // what was displayed.
        EXPECT_EQ(Description(d.engine), c.result) << c.stored;
    }
}

}  // namespace
