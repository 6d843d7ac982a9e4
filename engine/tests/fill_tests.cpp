// The fillers of dialog lists: inputs, built-in functions, object symbols, adjustments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "report_fixture.h"

namespace {

// The parent is a popup that these tests never show, and both boxes are its children, so
// destroying the parent in the destructor takes the boxes with it. gtest builds a new fixture per
// test, so contents and selections do not carry over from one test to the next.
struct FillTest : ::testing::Test {
    Report r;
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 10, 100, parent, nullptr, nullptr,
                               nullptr);
    HWND list = CreateWindowA("LISTBOX", "", WS_CHILD, 0, 0, 10, 100, parent, nullptr, nullptr, nullptr);
    ~FillTest() override { DestroyWindow(parent); }

    WPARAM w(HWND box) { return reinterpret_cast<WPARAM>(box); }
};

// Inputs are made as B, A, C but expected as A, B, C: A goes in front of B, and C follows B
// because B's id is passed with it. The order is therefore that of the input list and not that of
// creation.
TEST_F(FillTest, InputsInListOrderAndTheBuiltInNames) {
    const uint32_t b = r.input("B");
    r.input("A");
    r.input("C", GRE_TYPE_NUMBER, b);
    // An entry left from before shows that the fill empties the box first.
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale"));
    EXPECT_EQ(r.send(WM_GRE_FILL_INPUT_LIST, w(list)), 1);
    EXPECT_EQ(BoxEntries(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(r.send(WM_GRE_FILL_INPUT_COMBO, w(combo)), 1);
    EXPECT_EQ(BoxEntries(combo), (std::vector<std::string>{"A", "B", "C"}));
    // The formula list puts the inputs first when asked; without fields that is all.
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMULA_LIST, w(combo), 1), 1);
    // The combo already held the three names, so a fill that appended would leave six.
    EXPECT_EQ(BoxEntries(combo).size(), 3u);
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMULA_LIST, w(combo), 0), 1);
    EXPECT_TRUE(BoxEntries(combo).empty());
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMULA_LIST, 0x7FFF0000, 1), 0);

    EXPECT_EQ(r.send(WM_GRE_FILL_BUILTIN_COMBO, w(combo)), 1);
    const auto names = BoxEntries(combo);
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names.front(), "Average");
    EXPECT_EQ(names.back(), "StrTabRowSuppress");
}

TEST_F(FillTest, FormatPicturesFontsAndFormulaTextsOfTheFields) {
    r.input("Day", GRE_TYPE_DATE, r.input("Amount", GRE_TYPE_NUMBER));
    r.group(GRE_GROUP_DETAIL);
    const uint32_t line = r.line(r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    const struct {
        const char* formula;
        const char* picture;
    } fields[] = {{"Amount", "#,##0.00"}, {"Amount * 2", "#,##0.00"}, {"'text'", ""}, {"Day", "dd-MMM-yy"}};
    uint32_t made[4] = {};
    int n = 0;
    for (const auto& f : fields) {
        // Each field is placed after the one made before it; the first passes 0, having none. The
        // fillers below report the fields in this order.
        made[n] = r.field(line, r.formula(f.formula), GRE_AUTOMATIC, GRE_AUTOMATIC, n ? made[n - 1] : 0);
        ASSERT_EQ(r.sendBlock(WM_GRE_FIELD_SET_PICTURE, made[n], reinterpret_cast<uintptr_t>(f.picture)), 1);
        ++n;
    }
    // Numbers: the fields' pictures once each, then the stock pictures.
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMAT_COMBO, w(combo), GEE_TYPE_NUMBER), 1);
    // Two number fields share the first picture and it is listed once. The text field's empty
    // picture adds no entry, and the date picture stays out because the type asked for is number.
    EXPECT_EQ(BoxEntries(combo),
              (std::vector<std::string>{"#,##0.00", "0", "0.00", "#,##0", "$#,##0.00", "$", "0.00E+00"}));
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMAT_LIST, w(list), GEE_TYPE_DATETIME), 1);
    const auto dates = BoxEntries(list);
    ASSERT_GE(dates.size(), 3u);
    EXPECT_EQ(dates[0], "dd-MMM-yy");
    EXPECT_EQ(dates[1], "hh:mm:ss AMPM");
    EXPECT_EQ(dates[2], "hhhh.mm.ss.mmmmmm");
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMAT_LIST, 0x7FFF0000, 0), 0);

    // Fonts: the box keeps what its owner put there and gains each face once.
    LOGFONTA font = {};
    font.lfHeight = 1000;
    std::strcpy(font.lfFaceName, "Arial");
    ASSERT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FONT, made[1], reinterpret_cast<uintptr_t>(&font)), 1);
    // This filler appends, so the pictures left by the fill above are cleared by hand.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Courier New"));
    EXPECT_EQ(r.send(WM_GRE_FILL_FONT_LIST, w(combo)), 1);
    EXPECT_EQ(BoxEntries(combo), (std::vector<std::string>{"Courier New", "Times New Roman", "Arial"}));

    // Formula texts of the fields' data formulas, after the inputs when asked.
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMULA_LIST, w(combo), 1), 1);
    // Repeats stay here, unlike in the picture and font lists: Amount and Day come once as inputs
    // and once more as the texts of fields.
    EXPECT_EQ(BoxEntries(combo),
              (std::vector<std::string>{"Amount", "Day", "Amount", "Amount * 2", "'text'", "Day"}));
}

// Name and Rate have the right kinds but are not objects, so no mask brings them in. A mask of 0
// still answers 1 and leaves the box empty.
TEST_F(FillTest, ObjectSymbolsOfTheKindsInTheMask) {
    r.input("Photo", GRE_TYPE_OBJECT);
    r.input("Name");
    r.variable("Logo", GRE_TYPE_OBJECT);
    r.variable("Rate");
    const struct {
        uint32_t mask;
        std::vector<std::string> names;
    } cases[] = {
        {GRE_KIND_INPUT, {"Photo"}},
        {GRE_KIND_VARIABLE, {"Logo"}},
        {GRE_KIND_INPUT | GRE_KIND_VARIABLE, {"Photo", "Logo"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        for (HWND box : {combo, list}) {
            // The mask travels in wParam and the box in lParam, whereas the other fill messages
            // here take the box in wParam.
            EXPECT_EQ(r.send(WM_GRE_FILL_OBJECT_SYMBOL_LIST, c.mask, reinterpret_cast<LPARAM>(box)), 1);
            EXPECT_EQ(BoxEntries(box), c.names) << c.mask;
        }
    }
}

TEST_F(FillTest, AdjustmentsByTheirNames) {
    for (HWND box : {combo, list}) {
        EXPECT_EQ(r.send(WM_GRE_FILL_ADJUST_LIST, w(box)), 1);
        EXPECT_EQ(BoxEntries(box), (std::vector<std::string>{"Left", "Center", "Right"}));
        EXPECT_EQ(r.send(WM_GRE_GET_ADJUST_FROM_LIST, w(box)), 0xFFFF);  // nothing selected
        // Code 1 comes last on purpose: the refused code 3 below must leave that selection
        // standing.
        for (LPARAM code : {2, 0, 1}) {
            EXPECT_EQ(r.send(WM_GRE_SELECT_ADJUST_IN_LIST, w(box), code), 1);
            EXPECT_EQ(r.send(WM_GRE_GET_ADJUST_FROM_LIST, w(box)), code);
        }
        EXPECT_EQ(r.send(WM_GRE_SELECT_ADJUST_IN_LIST, w(box), 3), 0);
        EXPECT_EQ(r.send(WM_GRE_GET_ADJUST_FROM_LIST, w(box)), 1);  // unchanged
    }
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // With one name in the list, the refusal shows that selecting needs the matching entry to be
    // present.
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Left"));
    EXPECT_EQ(r.send(WM_GRE_SELECT_ADJUST_IN_LIST, w(list), 2), 0);  // "Right" is not there
}

}  // namespace
