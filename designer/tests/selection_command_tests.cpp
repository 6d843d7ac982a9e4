// The designer's commands over a selection: which commands the host may offer for each
// kind of selection (with and without a report, and with an edit field focused), the
// alignment of fields whose widths are odd, and copying and pasting fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "designer_fixture.h"
#include "report_items.h"

using namespace dsntest;

namespace {

constexpr int kDetail = 0;

size_t FieldCount(HWND engine, uint32_t line) {
    size_t n = 0;
    for (uint32_t field : ObjectsOf(engine, GRE_KIND_FIELD))
        if (FieldInfo(engine, field).line == line) ++n;
    return n;
}

// A Design window over the sample report with two new lines in the detail block: the
// first holds fields A and B, the second field C.
class SelectionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
        design = CreateDesign(frame.hwnd(), &record);
        ASSERT_NE(design, nullptr);
        engine = EngineOf(design);
        block = BlockOf(engine, kDetail, GRE_SLOT_DETAIL);
        ASSERT_NE(block, 0u);
        first = NewLine(0);
        second = NewLine(first);
        a = NewField(first, 0, 1000, 301);
        b = NewField(first, a, 2000, 500);
        c = NewField(second, 0, 3000, 201);
        ASSERT_TRUE(a && b && c);
        Pump();
    }
    void TearDown() override {
        SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
        DestroyWindow(design);
    }
    uint32_t NewLine(uint32_t after) {
        return AddLine(engine, block, after);
    }
    uint32_t NewField(uint32_t line, uint32_t after, uint32_t left, uint32_t width) {
        return AddField(engine, line, after, left, width);
    }
    // Clears the selection, then Shift-selects each object.
    void Select(std::initializer_list<uint32_t> objects) {
        SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
        for (uint32_t object : objects) SendMessageA(design, WM_DSN_SELECTOBJECT, MK_SHIFT, object);
        Pump();
    }
    LRESULT Enabled(UINT command) { return SendMessageA(design, WM_DSN_QUERYCOMMAND, command, 0); }

public:
    HostFrame frame;
    HWND design = nullptr, engine = nullptr;
    uint32_t block = 0, first = 0, second = 0, a = 0, b = 0, c = 0;
};

TEST_F(SelectionCommands, StatesFollowTheSelection) {
    const UINT commands[] = {DSNCMD_ALIGNLEFT,   DSNCMD_CLEAR,      DSNCMD_COPY,        DSNCMD_FORMATBLOCK,
                             DSNCMD_FORMATFIELDS, DSNCMD_INSERTLINE, DSNCMD_LINKFIELDS,  DSNCMD_ALIGNTOGRID,
                             DSNCMD_PASTEFROM,   DSNCMD_TABS,       DSNCMD_BORDERS,     DSNCMD_COLORS,
                             DSNCMD_SELECTALL,   DSNCMD_SAVE,       DSNCMD_NEW};
    struct Profile {
        const char* what;
        std::vector<uint32_t SelectionCommands::*> objects;
        const char* states;  // one digit per command above
    };
    using S = SelectionCommands;
    const Profile profiles[] = {
        //                                         align clear copy blk fld ins link grid from tabs bord col all save new
        {"nothing", {}, "000000000000111"},
        {"one field", {&S::a}, "011011011111111"},
        {"two fields in one line", {&S::a, &S::b}, "011011111111111"},
        {"two fields in two lines", {&S::a, &S::c}, "111011011111111"},
        {"one line", {&S::first}, "011001001011111"},
        {"a field and a line", {&S::a, &S::first}, "011011011100111"},
        {"a block", {&S::block}, "000101001000111"},
    };
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.what);
        SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
        for (auto member : p.objects) SendMessageA(design, WM_DSN_SELECTOBJECT, MK_SHIFT, this->*member);
        Pump();
        for (size_t i = 0; i < std::size(commands); ++i)
            EXPECT_EQ(Enabled(commands[i]), p.states[i] - '0') << "command " << commands[i];
    }
    // Without a report only what needs none stays on.
    Select({a});
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSE, 0);
    Pump();
    ASSERT_EQ(SendMessageA(design, WM_DSN_GETREPORT, 0, 0), 0);
    for (size_t i = 0; i < std::size(commands); ++i)
        EXPECT_EQ(Enabled(commands[i]), commands[i] == DSNCMD_NEW ? 1 : 0) << "no report, command " << commands[i];
}

// A focused edit field decides Copy, Cut, Clear and Paste in the host's menu: its own
// selected text, whatever the designer's selection.
TEST_F(SelectionCommands, AFocusedEditFieldRulesTheEditCommands) {
    constexpr UINT kCopyId = 1007, kClearId = 1004;
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
    record.commandIds[DSNCMD_COPY] = kCopyId;
    record.commandIds[DSNCMD_CLEAR] = kClearId;
    HWND mapped = CreateDesign(frame.hwnd(), &record, 400, 300);
    ASSERT_NE(mapped, nullptr);
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, kCopyId, "Copy");
    AppendMenuA(menu, MF_STRING, kClearId, "Clear");
    HWND edit = CreateWindowExA(0, "EDIT", "some text", WS_CHILD | WS_VISIBLE, 500, 0, 200, 24, frame.hwnd(), nullptr,
                                nullptr, nullptr);
    auto enabled = [&](UINT id) {
        SendMessageA(mapped, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        return !(GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    };
    // Nothing selected in the designer: off.
    SetFocus(frame.hwnd());
    EXPECT_FALSE(enabled(kCopyId));
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, 4);
    EXPECT_TRUE(enabled(kCopyId));
    EXPECT_TRUE(enabled(kClearId));
    SendMessageA(edit, EM_SETSEL, 2, 2);
    EXPECT_FALSE(enabled(kCopyId));
    EXPECT_FALSE(enabled(kClearId));
    DestroyWindow(edit);
    DestroyMenu(menu);
    DestroyWindow(mapped);
}

// The menu update keeps to the commands that have a state: a host's items for Exit, the
// ribbon's Bold, Print Directly and Links stay as the host made them (enabled, or grayed
// by the host), while their state query answers 0 and Save's item follows its state.
TEST_F(SelectionCommands, TheMenuUpdateLeavesCommandsWithoutAStateAlone) {
    const UINT stateless[] = {DSNCMD_EXIT, DSNCMD_BOLD, DSNCMD_PRINTDIRECT, DSNCMD_LINKS};
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
    HMENU menu = CreateMenu();
    for (UINT n : stateless) {
        record.commandIds[n] = static_cast<uint16_t>(2000 + n);
        AppendMenuA(menu, MF_STRING, 2000 + n, "stateless");
    }
    record.commandIds[DSNCMD_SAVE] = 2000 + DSNCMD_SAVE;
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 2000 + DSNCMD_SAVE, "Save");
    EnableMenuItem(menu, 2000 + DSNCMD_LINKS, MF_BYCOMMAND | MF_GRAYED);
    HWND mapped = CreateDesign(frame.hwnd(), &record, 400, 300);
    ASSERT_NE(mapped, nullptr);
    SendMessageA(mapped, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    auto grayed = [&](UINT n) { return (GetMenuState(menu, 2000 + n, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    for (UINT n : stateless) {
        EXPECT_EQ(grayed(n), n == DSNCMD_LINKS) << "command " << n << " as the host made it";
        EXPECT_EQ(SendMessageA(mapped, WM_DSN_QUERYCOMMAND, n, 0), 0) << "command " << n;
    }
    EXPECT_FALSE(grayed(DSNCMD_SAVE)) << "Save follows its state";
    DestroyMenu(menu);
    DestroyWindow(mapped);
}

// Left, centre and right alignment on the first selected field, with odd widths: the
// centre's half widths truncate toward zero.
TEST_F(SelectionCommands, AlignWithOddWidths) {
    const struct {
        UINT command;
        uint32_t c;  // the new left of C (width 201) against A at 1000, width 301
    } cases[] = {
        {DSNCMD_ALIGNLEFT, 1000},
        {DSNCMD_ALIGNCENTERS, 1000 + 301 / 2 - 201 / 2},  // centre 1150, half of 201 is 100
        {DSNCMD_ALIGNRIGHT, 1000 + 301 - 201},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.command);
        SendMessageA(engine, WM_GRE_OBJECT_SET_LEFT, 3000, c);
        Select({a, c});
        ASSERT_EQ(Enabled(k.command), 1);
        SendMessageA(design, WM_DSN_COMMAND, k.command, 0);
        Pump();
        EXPECT_EQ(FieldInfo(engine, c).left, k.c);
        EXPECT_EQ(FieldInfo(engine, c).width, 201u);
        EXPECT_EQ(FieldInfo(engine, a).left, 1000u) << "the reference stays";
    }
}

// Copy then Paste puts a copy of the field into the selected line; the new field is
// selected; with nothing on the report clipboard Paste is off.
TEST_F(SelectionCommands, CopyAndPasteAField) {
    ASSERT_TRUE(OpenClipboard(frame.hwnd()));
    EmptyClipboard();
    CloseClipboard();
    Select({c});
    EXPECT_EQ(Enabled(DSNCMD_PASTE), 0);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_COPY, 0);
    Select({first});
    EXPECT_EQ(Enabled(DSNCMD_PASTE), 1);
    const size_t before = FieldCount(engine, first);
    const auto fields = ObjectsOf(engine, GRE_KIND_FIELD);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PASTE, 0);
    Pump();
    EXPECT_EQ(FieldCount(engine, first), before + 1);
    EXPECT_EQ(FieldCount(engine, second), 1u) << "the copied field stays where it was";
    uint32_t pasted = 0;
    for (uint32_t field : ObjectsOf(engine, GRE_KIND_FIELD))
        if (std::find(fields.begin(), fields.end(), field) == fields.end()) pasted = field;
    ASSERT_NE(pasted, 0u);
    EXPECT_EQ(FieldInfo(engine, pasted).width, 201u);
    EXPECT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, pasted), 1) << "the pasted field is selected";
    EXPECT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, first), 0);
}

// Colors over fields whose colours differ: the colour the user picked goes to every
// field, the others stay each field's own; OK without a pick writes nothing.
TEST_F(SelectionCommands, ColorsMergeWritesOnlyThePickedColour) {
    constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kGrey = RGB(192, 192, 192);
    auto set = [&](UINT message, uint32_t object, COLORREF colour) {
        GreObjectBlock block = {};
        block.object = object;
        block.value = colour;
        SendMessageA(engine, message, 0, reinterpret_cast<LPARAM>(&block));
    };
    auto text = [&](uint32_t f) { return static_cast<COLORREF>(SendMessageA(engine, WM_GRE_GET_TEXT_COLOR, 0, f)); };
    auto back = [&](uint32_t f) { return static_cast<COLORREF>(SendMessageA(engine, WM_GRE_GET_COLOR1, 0, f)); };
    auto border = [&](uint32_t f) { return static_cast<COLORREF>(SendMessageA(engine, WM_GRE_GET_COLOR2, 0, f)); };
    set(WM_GRE_SET_TEXT_COLOR, a, kRed);
    set(WM_GRE_SET_TEXT_COLOR, b, kGreen);
    set(WM_GRE_SET_COLOR2, b, kGrey);
    ASSERT_EQ(text(a), kRed);
    ASSERT_EQ(text(b), kGreen);
    const COLORREF borderA = border(a);
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    Select({a, b});
    ASSERT_EQ(Enabled(DSNCMD_COLORS), 1);

    std::vector<SeenDialog> seen;
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_COLORS, 0, {{Press, IDOK}}, &seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(text(a), kRed);
    EXPECT_EQ(text(b), kGreen);
    EXPECT_EQ(SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0), 0);

    // Blue picked as the background (the list's third entry).
    auto pickBlueBackground = [](HWND dialog, LPARAM) {
        constexpr int kBackgroundList = 301;
        SendDlgItemMessageA(dialog, kBackgroundList, CB_SETCURSEL, 2, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kBackgroundList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, kBackgroundList)));
        Press(dialog, IDOK);
    };
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_COLORS, 0, {{pickBlueBackground, 0}});
    EXPECT_EQ(back(a), RGB(0, 0, 255));
    EXPECT_EQ(back(b), RGB(0, 0, 255));
    EXPECT_EQ(text(a), kRed);
    EXPECT_EQ(text(b), kGreen);
    EXPECT_EQ(border(a), borderA);
    EXPECT_EQ(border(b), kGrey);
    EXPECT_NE(SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0), 0);
}

// Paste From: a picture file becomes a new 667 by 667 picture in the block of the
// selected line; with pictures selected, each gets its own copy of the file's picture;
// cancelling the file dialog changes nothing.
TEST_F(SelectionCommands, PasteFromAPictureFile) {
    const std::string path = BitmapFile("designer-paste-from.bmp");
    const auto pictures = [&] { return ObjectsOf(engine, GRE_KIND_PICTURE); };
    const size_t before = pictures().size();
    Select({second});
    ASSERT_EQ(Enabled(DSNCMD_PASTEFROM), 1);
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PASTEFROM, 0, {{Press, IDCANCEL}});
    EXPECT_EQ(pictures().size(), before);

    std::vector<SeenDialog> seen;
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PASTEFROM, 0, {{ChooseFile, reinterpret_cast<LPARAM>(path.c_str())}},
                 &seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Paste From");
    const auto after = pictures();
    ASSERT_EQ(after.size(), before + 1);
    const uint32_t made = after.back();
    GreItemInfo info = {};
    GreObjectBlock ob = {};
    ob.object = made;
    ob.pointer = &info;
    ASSERT_NE(SendMessageA(engine, WM_GRE_PICTURE_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob)), 0);
    EXPECT_EQ(info.block, block);
    EXPECT_EQ(info.width, 667);
    EXPECT_EQ(info.height, 667);
    const auto objectOf = [&](uint32_t picture) { return SendMessageA(engine, WM_GRE_PICTURE_GET_OBJECT, 0, picture); };
    const LRESULT first = objectOf(made);
    EXPECT_NE(first, 0);

    // The picture selected: it gets a copy of its own, no new picture is made.
    Select({made});
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PASTEFROM, 0, {{ChooseFile, reinterpret_cast<LPARAM>(path.c_str())}});
    EXPECT_EQ(pictures().size(), before + 1);
    EXPECT_NE(objectOf(made), 0);
    EXPECT_NE(objectOf(made), first);
    DeleteFileA(path.c_str());
}

}  // namespace
