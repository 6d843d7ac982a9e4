// The format ribbon over a real Design window: its buttons clicked and its fields typed
// into, the engine's fields read back; what it shows for each kind of selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "designer_fixture.h"
#include "itemwnd.h"
#include "plxexpr.h"
#include "plxribbon.h"
#include "quorvel.h"

using namespace dsntest;

namespace {

void SetFont(HWND engine, uint32_t field, const char* face, int32_t height) {
    GreFieldInfo info = FieldInfo(engine, field);
    std::memset(info.font.lfFaceName, 0, sizeof info.font.lfFaceName);
    std::strcpy(info.font.lfFaceName, face);
    info.font.lfHeight = height;
    info.font.lfWeight = FW_NORMAL;
    GreObjectBlock ob = {};
    ob.object = field;
    ob.pointer = &info.font;
    SendMessageA(engine, WM_GRE_FIELD_SET_FONT, 0, reinterpret_cast<LPARAM>(&ob));
}

void ClickButton(HWND button) {
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    Pump();
}

// The edit of a ribbon field (the edit inside a combo box).
HWND EditOf(HWND control) {
    HWND child = GetWindow(control, GW_CHILD);
    return child ? child : control;
}

// Types the text into a ribbon field the way a user does (focus, text, change notice)
// and presses Enter in it.
struct Typing {
    HWND design;
    int id;
    const char* text;
};
void TypeAndEnter(void* context) {
    auto* t = static_cast<Typing*>(context);
    HWND control = GetDlgItem(t->design, t->id);
    HWND edit = EditOf(control);
    SetFocus(edit);
    SetWindowTextA(edit, t->text);
    SendMessageA(t->design, WM_COMMAND, MAKEWPARAM(t->id, edit == control ? EN_CHANGE : CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(control));
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
}

class Ribbon : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
        design = CreateDesign(frame.hwnd(), &record, 1000, 560);
        ASSERT_NE(design, nullptr);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        Pump();
        engine = EngineOf(design);
        for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD)) {
            const std::string text = FormulaText(engine, f);
            if (text == "Customer") customer = f;
            if (text == "Ordered") ordered = f;
            if (text == "Amount") amount = f;
        }
        ASSERT_TRUE(customer && ordered && amount);
    }
    void TearDown() override {
        if (IsWindow(design)) DestroyWindow(design);
    }
    void Select(std::initializer_list<uint32_t> objects) {
        SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
        for (uint32_t o : objects) SendMessageA(design, WM_DSN_SELECTOBJECT, MK_SHIFT, o);
        Pump();
    }
    HWND Control(int id) const { return GetDlgItem(design, id); }
    std::vector<SeenDialog> Type(int id, const char* text, std::vector<DialogAnswer> answers = {}) {
        Typing t = {design, id, text};
        auto seen = AnswerDialogs(TypeAndEnter, &t, std::move(answers));
        Pump();
        return seen;
    }
    HostFrame frame;
    HWND design = nullptr, engine = nullptr;
    uint32_t customer = 0, ordered = 0, amount = 0;
};

TEST(RibbonTables, TypedPointSizes) {
    struct Case {
        const char* text;
        int result;
        int32_t hundredths;
    } cases[] = {{"1", 0, 100},   {"0.9", 1, 0},  {"327.5", 0, 32750}, {"327.6", 1, 0}, {"10.3", 1, 0},
                 {"10.5", 0, 1050}, {" 12 ", 0, 1200}, {"abc", 2, 0},     {"", 2, 0},      {"12.25", 2, 0},
                 {"99999999999", 1, 0}};
    for (const Case& c : cases) {
        int32_t size = 0;
        EXPECT_EQ(CheckPointSize(c.text, &size), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(size, c.hundredths) << c.text;
        }
    }
}

TEST(RibbonTables, MergeMarksWhatDiffers) {
    RibbonFieldValues a = {};
    a.left = 500;
    a.width = 1000;
    std::strcpy(a.font.lfFaceName, "Arial");
    a.font.lfHeight = 1000;
    a.font.lfWeight = FW_BOLD;
    a.content = 7;
    a.picture = "#,##0";
    a.dataType = 0;
    RibbonFieldValues b = a;
    b.left = 700;
    std::strcpy(b.font.lfFaceName, "Courier New");
    b.dataType = 1;
    b.picture = "";
    RibbonMerge m = {};
    MergeRibbonField(&m, a, true);
    EXPECT_EQ(m.left, 500);
    EXPECT_STREQ(m.face, "Arial");
    EXPECT_EQ(m.bold, 1);
    MergeRibbonField(&m, b, false);
    EXPECT_EQ(m.left, RIB_MIXED);
    EXPECT_EQ(m.width, 1000);
    EXPECT_EQ(m.size, 1000);
    EXPECT_EQ(m.bold, 1);
    EXPECT_EQ(m.faceMixed, 1);
    EXPECT_EQ(m.pictureMixed, 1);
    EXPECT_EQ(m.dataType, RIB_MIXED);
    EXPECT_EQ(m.content, 7);
}

TEST_F(Ribbon, BoldOnThreeFieldsKeepsEachFieldsFaceAndSize) {
    SetFont(engine, customer, "Arial", 900);
    SetFont(engine, ordered, "Courier New", 1200);
    SetFont(engine, amount, "Times New Roman", 1450);
    Select({customer, ordered, amount});
    // Mixed faces: no face chosen in the font box, which stays usable; mixed sizes too.
    EXPECT_EQ(SendMessageA(Control(RIB_FONT), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(IsWindowEnabled(Control(RIB_FONT)));
    EXPECT_EQ(SendMessageA(Control(RIB_SIZE), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(Control(RIB_BOLD), BM_GETCHECK, 0, 0), 0);
    // A number and a date field share no picture kind: the format box is off.
    EXPECT_FALSE(IsWindowEnabled(Control(RIB_FORMAT)));

    ClickButton(Control(RIB_BOLD));
    const struct {
        uint32_t field;
        const char* face;
        int32_t height;
    } expected[] = {{customer, "Arial", 900}, {ordered, "Courier New", 1200}, {amount, "Times New Roman", 1450}};
    for (const auto& e : expected) {
        const GreFieldInfo info = FieldInfo(engine, e.field);
        EXPECT_EQ(info.font.lfWeight, FW_BOLD) << e.face;
        EXPECT_STREQ(info.font.lfFaceName, e.face);
        EXPECT_EQ(info.font.lfHeight, e.height) << e.face;
    }
    EXPECT_EQ(SendMessageA(Control(RIB_BOLD), BM_GETCHECK, 0, 0), 1);
    // The command does what the button does: bold off again. Then italic on two of them
    // and the third added makes the italic button indeterminate.
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_BOLD, 0);
    Pump();
    EXPECT_EQ(FieldInfo(engine, ordered).font.lfWeight, FW_NORMAL);
    Select({customer, ordered});
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_ITALIC, 0);
    Select({customer, ordered, amount});
    EXPECT_EQ(SendMessageA(Control(RIB_ITALIC), BM_GETCHECK, 0, 0), 2);
    // Right alignment for all three.
    ClickButton(Control(RIB_RIGHT));
    for (uint32_t f : {customer, ordered, amount}) EXPECT_EQ(FieldInfo(engine, f).adjust, 2);
    EXPECT_EQ(SendMessageA(Control(RIB_LEFT), BM_GETCHECK, 0, 0), 0);
}

TEST_F(Ribbon, ShowsWhatTheSelectionAllows) {
    // Nothing selected: the report's default font, no position.
    Select({});
    EXPECT_FALSE(IsWindowEnabled(Control(RIB_POS)));
    EXPECT_TRUE(IsWindowEnabled(Control(RIB_FONT)));
    EXPECT_TRUE(IsWindowEnabled(Control(RIB_BOLD)));
    EXPECT_FALSE(IsWindowEnabled(Control(RIB_CONTENT)));
    // One number field: every control, its position and its content.
    Select({amount});
    EXPECT_TRUE(IsWindowEnabled(Control(RIB_POS)));
    EXPECT_TRUE(IsWindowEnabled(Control(RIB_FORMAT)));
    char text[64] = {};
    GetWindowTextA(Control(RIB_CONTENT), text, sizeof text);
    EXPECT_STREQ(text, "Amount");
    GetWindowTextA(Control(RIB_POS), text, sizeof text);
    EXPECT_NE(text[0], '\0');
}

TEST_F(Ribbon, TypedPointSizesAreCheckedBeforeTheyApply) {
    Select({amount});
    const int32_t before = FieldInfo(engine, amount).font.lfHeight;
    // Out of range: the information box, the value refused, the field unchanged.
    auto seen = Type(RIB_SIZE, "327.6", {{Press, IDOK}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Point size must be between 1.0 and 327.5.");
    EXPECT_EQ(FieldInfo(engine, amount).font.lfHeight, before);
    // The refusal holds the user in the box: no other editor may start.
    EXPECT_EQ(AnswerDialogs([](void* d) { SendMessageA(static_cast<HWND>(d), WM_DSN_SETEDITOR, 0, 0); }, design,
                            {{Press, IDOK}}).size(), 1u);
    // Not a number: No keeps it, Yes drops it and shows the field's size again.
    seen = Type(RIB_SIZE, "abc", {{Press, IDNO}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Value <abc> is not allowed.  Should it be ignored?");
    seen = Type(RIB_SIZE, "abc", {{Press, IDYES}});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(FieldInfo(engine, amount).font.lfHeight, before);
    char text[16] = {};
    GetWindowTextA(Control(RIB_SIZE), text, sizeof text);
    EXPECT_STRNE(text, "abc");
    // A valid half point applies.
    EXPECT_TRUE(Type(RIB_SIZE, "10.5").empty());
    EXPECT_EQ(FieldInfo(engine, amount).font.lfHeight, 1050);
}

TEST_F(Ribbon, ContentCommits) {
    Select({customer});
    // Two single quotes alone mean no content.
    EXPECT_TRUE(Type(RIB_CONTENT, "''").empty());
    EXPECT_EQ(FieldInfo(engine, customer).formula, 0u);
    // An existing expression's display text is taken as it is, not parsed again.
    GrePageInfo page = {};
    GreObjectBlock ob = {};
    ob.object = static_cast<uint32_t>(SendMessageA(design, WM_DSN_GETREPORT, 0, 0));
    ob.pointer = &page;
    SendMessageA(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    HEC context = reinterpret_cast<HEC>(static_cast<uintptr_t>(page.expressions));
    const LONG expressions = GEEGetExpressionCount(context);
    const auto amountFormula =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(FindExpressionByDisplayText(context, "Amount")));
    ASSERT_NE(amountFormula, 0u);
    EXPECT_TRUE(Type(RIB_CONTENT, "Amount").empty());
    EXPECT_EQ(FieldInfo(engine, customer).formula, amountFormula);
    EXPECT_EQ(GEEGetExpressionCount(context), expressions);
    // A parse error: shown, refused, and the next editor refused until it is fixed.
    auto seen = Type(RIB_CONTENT, "Amount +", {{Press, IDOK}});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(FieldInfo(engine, customer).formula, amountFormula);
    seen = AnswerDialogs([](void* d) { SendMessageA(static_cast<HWND>(d), WM_DSN_SETEDITOR, 0, 0); }, design,
                         {{Press, IDOK}});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0), reinterpret_cast<LRESULT>(EditOf(Control(RIB_CONTENT))));
    EXPECT_TRUE(Type(RIB_CONTENT, "Amount * 2").empty());
    EXPECT_EQ(FormulaText(engine, customer), "Amount * 2");
}

TEST_F(Ribbon, PositionAndWidthTypedInTheCurrentUnits) {
    Select({amount, ordered});
    EXPECT_TRUE(Type(RIB_POS, "2.5").empty());
    EXPECT_EQ(FieldInfo(engine, amount).left, 2500u);
    EXPECT_EQ(FieldInfo(engine, ordered).left, 2500u);
    // Esc commits like Enter.
    Select({amount});
    HWND pos = Control(RIB_POS);
    SetFocus(pos);
    SetWindowTextA(pos, "3");
    SendMessageA(design, WM_COMMAND, MAKEWPARAM(RIB_POS, EN_CHANGE), reinterpret_cast<LPARAM>(pos));
    SendMessageA(pos, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(FieldInfo(engine, amount).left, 3000u);
    EXPECT_TRUE(Type(RIB_WIDTH, "Dynamic").empty());
    EXPECT_EQ(FieldInfo(engine, amount).width, 0xFFFFFFFFu);
    auto seen = Type(RIB_WIDTH, "wide", {{Press, IDYES}});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(FieldInfo(engine, amount).width, 0xFFFFFFFFu);
}

TEST_F(Ribbon, MaximumGivesEachFieldItsOwnRoom) {
    Select({customer, amount});
    const auto room = [&](uint32_t f) { return static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_OBJECT_ROOM, 0, f)); };
    const uint32_t customerRoom = room(customer), amountRoom = room(amount);
    ASSERT_NE(customerRoom, amountRoom);
    EXPECT_TRUE(Type(RIB_WIDTH, "Maximum").empty());
    EXPECT_EQ(FieldInfo(engine, customer).width, customerRoom);
    EXPECT_EQ(FieldInfo(engine, amount).width, amountRoom);
}

// Pictures typed in the format box are checked against the fields' type: Retry keeps
// the box and refuses the next editor, Cancel drops the change; a sound one applies.
TEST_F(Ribbon, InvalidFormatPicturesAreQuestioned) {
    struct Case {
        uint32_t field;
        const char* bad;
        const char* message;
        const char* good;
    } cases[] = {{amount, "abc", "Invalid Number Format Picture", "#,##0.0"},
                 {ordered, "qq", "Invalid Date/Time Format Picture", "dd.mm.yyyy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        const uint32_t field = c.field;
        Select({field});
        const std::string before = FieldInfo(engine, field).picture;
        auto seen = Type(RIB_FORMAT, c.bad, {{Press, IDRETRY}});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].caption, "Format Validation Error");
        EXPECT_EQ(seen[0].text, c.message);
        EXPECT_EQ(FieldInfo(engine, field).picture, before);
        EXPECT_EQ(GetFocus(), EditOf(Control(RIB_FORMAT)));
        // Another editor asks the box to stop first: it asks again, and Retry refuses.
        EXPECT_EQ(SendAnswered(design, WM_DSN_SETEDITOR, 0, 0, {{Press, IDRETRY}}, &seen), 0);
        EXPECT_EQ(seen.size(), 1u);
        // Cancel drops the typed picture: the field keeps its own, the box lets go.
        EXPECT_NE(SendAnswered(design, WM_DSN_SETEDITOR, 0, 0, {{Press, IDCANCEL}}, &seen), 0);
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(FieldInfo(engine, field).picture, before);
        EXPECT_EQ(TextOf(Control(RIB_FORMAT)), before);
        EXPECT_TRUE(Type(RIB_FORMAT, c.good).empty());
        EXPECT_STREQ(FieldInfo(engine, field).picture, c.good);
    }
}

// A box selected: only its position and width can be given, and they apply to it.
TEST_F(Ribbon, ABoxSelectedTakesPositionAndWidth) {
    HWND detail = GetDlgItem(GetDlgItem(design, 1003), GRE_SLOT_DETAIL * GRE_GROUP_ROWS + GRE_GROUP_DETAIL);
    ASSERT_NE(detail, nullptr);
    const int inch = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_BOX, 0);
    RECT block;
    GetClientRect(detail, &block);
    const int x = 4 + inch * 6;
    SendMessageA(detail, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 1));
    SendMessageA(detail, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + inch / 2, block.bottom - 2));
    SendMessageA(detail, WM_LBUTTONUP, 0, MAKELPARAM(x + inch / 2, block.bottom - 2));
    Pump();
    const auto boxes = ObjectsOf(engine, GRE_KIND_BOX);
    ASSERT_EQ(boxes.size(), 1u);
    Select({boxes[0]});
    for (int id : {RIB_POS, RIB_WIDTH}) EXPECT_TRUE(IsWindowEnabled(Control(id))) << id;
    for (int id : {RIB_FONT, RIB_SIZE, RIB_CONTENT, RIB_FORMAT, RIB_BOLD, RIB_LEFT, RIB_EDITOR})
        EXPECT_FALSE(IsWindowEnabled(Control(id))) << id;
    const auto boxInfo = [&] {
        GreItemInfo info = {};
        GreObjectBlock ob = {};
        ob.object = boxes[0];
        ob.pointer = &info;
        SendMessageA(engine, WM_GRE_BOX_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
        return info;
    };
    char shown[32];
    std::snprintf(shown, sizeof shown, "%d.%03d", boxInfo().left / 1000, boxInfo().left % 1000);
    EXPECT_EQ(TextOf(Control(RIB_POS)), shown);
    EXPECT_TRUE(Type(RIB_POS, "1.5").empty());
    EXPECT_EQ(boxInfo().left, 1500);
    EXPECT_TRUE(Type(RIB_WIDTH, "0.75").empty());
    EXPECT_EQ(boxInfo().width, 750);
}

// The editor button opens the formula builder on the selection's formula: for a
// formula that two fields share, on a private copy, which a cancel throws away and an
// OK gives to both fields.
TEST_F(Ribbon, TheEditorButtonBuildsTheFieldsFormula) {
    Select({customer, amount});
    ASSERT_TRUE(Type(RIB_CONTENT, "Amount").empty());
    const uint32_t shared = FieldInfo(engine, amount).formula;
    ASSERT_EQ(FieldInfo(engine, customer).formula, shared);
    Select({customer, amount});
    GrePageInfo page = {};
    GreObjectBlock ob = {};
    ob.object = static_cast<uint32_t>(SendMessageA(design, WM_DSN_GETREPORT, 0, 0));
    ob.pointer = &page;
    SendMessageA(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    HEC context = reinterpret_cast<HEC>(static_cast<uintptr_t>(page.expressions));
    const LONG expressions = GEEGetExpressionCount(context);
    HWND button = Control(RIB_EDITOR);
    ASSERT_TRUE(IsWindowEnabled(button));
    std::vector<SeenDialog> seen;
    SendAnswered(design, WM_COMMAND, MAKEWPARAM(RIB_EDITOR, BN_CLICKED), reinterpret_cast<LPARAM>(button), {}, &seen);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(GEEGetExpressionCount(context), expressions);
    EXPECT_EQ(FieldInfo(engine, amount).formula, shared);
    SendAnswered(design, WM_COMMAND, MAKEWPARAM(RIB_EDITOR, BN_CLICKED), reinterpret_cast<LPARAM>(button),
                 {{Press, IDOK}}, &seen);
    EXPECT_EQ(seen.size(), 1u);
    const uint32_t copy = FieldInfo(engine, amount).formula;
    EXPECT_NE(copy, shared);
    EXPECT_EQ(FieldInfo(engine, customer).formula, copy);
    EXPECT_EQ(FormulaText(engine, amount), "Amount");
}

// The tab ruler shows the selected field's columns as stops from the field's left; a
// stop dragged there moves the column in every selected field.
TEST_F(Ribbon, TabRulerStopsAreTheFieldsColumns) {
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_TABRULER, 0);
    Pump();
    HWND ruler = Control(RIB_RULER);
    RECT rc;
    GetClientRect(ruler, &rc);
    EXPECT_EQ(rc.bottom, 30);
    std::vector<uint8_t> bytes(sizeof(GreTabSettings) + 2 * sizeof(GreTabEntry));
    auto* tabs = reinterpret_cast<GreTabSettings*>(bytes.data());
    tabs->count = 2;
    tabs->entries[0] = GreTabEntry{0, 500, GRE_ADJUST_LEFT, 0, 0};
    tabs->entries[1] = GreTabEntry{500, 600, GRE_ADJUST_RIGHT, 0, 0};
    GreObjectBlock ob = {};
    ob.object = amount;
    ob.pointer = tabs;
    ASSERT_NE(SendMessageA(engine, WM_GRE_FIELD_SET_TABS, 0, reinterpret_cast<LPARAM>(&ob)), 0);
    Select({amount});
    const int32_t left = FieldInfo(engine, amount).laidLeft;
    std::vector<int32_t> stops(static_cast<size_t>(SendMessageA(ruler, CTL_RULER_GET_TAB_COUNT, 0, 0)));
    SendMessageA(ruler, CTL_RULER_GET_TABS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
    EXPECT_EQ(stops, (std::vector<int32_t>{left, left + 500}));
    // The ruler's zero lies under the field's left edge less its left.
    HWND detail = GetDlgItem(GetDlgItem(design, 1003), GRE_SLOT_DETAIL * GRE_GROUP_ROWS + GRE_GROUP_DETAIL);
    RECT field, bar;
    GetWindowRect(FindItemWindow(detail, amount), &field);
    GetWindowRect(ruler, &bar);
    const int inch = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    const int from = field.left - bar.left + MulDiv(500, inch, 1000), to = from + inch / 4;
    SendMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 22));
    SendMessageA(ruler, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 22));
    SendMessageA(ruler, WM_LBUTTONUP, 0, MAKELPARAM(to, 22));
    Pump();
    ob.pointer = bytes.data();
    std::fill(bytes.begin(), bytes.end(), 0);
    tabs->count = 2;
    ASSERT_EQ(SendMessageA(engine, WM_GRE_FIELD_GET_TAB_COUNT, 0, amount), 2);
    SendMessageA(engine, WM_GRE_FIELD_GET_TABS, 0, reinterpret_cast<LPARAM>(&ob));
    EXPECT_EQ(tabs->entries[0].position, 0);
    EXPECT_NEAR(tabs->entries[1].position, 750, 15);
    EXPECT_EQ(tabs->entries[0].width, tabs->entries[1].position);
    EXPECT_EQ(tabs->entries[1].width, 600);
    EXPECT_EQ(tabs->entries[1].alignment, GRE_ADJUST_RIGHT);
    // Without a field the ruler shows no stops.
    Select({});
    EXPECT_EQ(SendMessageA(ruler, CTL_RULER_GET_TAB_COUNT, 0, 0), 0);
}

}  // namespace
