// The fillers of dialog lists: inputs, built-in functions, object symbols, adjustments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace {

struct FillTest : ::testing::Test {
    Report r;
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 10, 100, parent, nullptr, nullptr,
                               nullptr);
    HWND list = CreateWindowA("LISTBOX", "", WS_CHILD, 0, 0, 10, 100, parent, nullptr, nullptr, nullptr);
    ~FillTest() override { DestroyWindow(parent); }

    std::vector<std::string> entries(HWND box) {
        const bool isCombo = box == combo;
        std::vector<std::string> out;
        const LRESULT count = SendMessageA(box, isCombo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[100] = {};
            SendMessageA(box, isCombo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    WPARAM w(HWND box) { return reinterpret_cast<WPARAM>(box); }
};

TEST_F(FillTest, InputsInListOrderAndTheBuiltInNames) {
    const uint32_t b = r.input("B");
    r.input("A");
    r.input("C", GRE_TYPE_NUMBER, b);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale"));
    EXPECT_EQ(r.send(WM_GRE_FILL_INPUT_LIST, w(list)), 1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(r.send(WM_GRE_FILL_INPUT_COMBO, w(combo)), 1);
    EXPECT_EQ(entries(combo), (std::vector<std::string>{"A", "B", "C"}));
    // The formula list puts the inputs first when asked; without fields that is all.
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMULA_LIST, w(combo), 1), 1);
    EXPECT_EQ(entries(combo).size(), 3u);
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMULA_LIST, w(combo), 0), 1);
    EXPECT_TRUE(entries(combo).empty());
    EXPECT_EQ(r.send(WM_GRE_FILL_FORMULA_LIST, 0x7FFF0000, 1), 0);

    EXPECT_EQ(r.send(WM_GRE_FILL_BUILTIN_COMBO, w(combo)), 1);
    const auto names = entries(combo);
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names.front(), "Average");
    EXPECT_EQ(names.back(), "StrTabRowSuppress");
}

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
        // The picture dialog sends the mask with its combo box; the box first works too.
        EXPECT_EQ(r.send(WM_GRE_FILL_OBJECT_SYMBOL_LIST, c.mask, reinterpret_cast<LPARAM>(combo)), 1);
        EXPECT_EQ(entries(combo), c.names) << c.mask;
        EXPECT_EQ(r.send(WM_GRE_FILL_OBJECT_SYMBOL_LIST, w(list), c.mask), 1);
        EXPECT_EQ(entries(list), c.names) << c.mask;
    }
}

TEST_F(FillTest, AdjustmentsByTheirNames) {
    for (HWND box : {combo, list}) {
        EXPECT_EQ(r.send(WM_GRE_FILL_ADJUST_LIST, w(box)), 1);
        EXPECT_EQ(entries(box), (std::vector<std::string>{"Left", "Center", "Right"}));
        EXPECT_EQ(r.send(WM_GRE_GET_ADJUST_FROM_LIST, w(box)), 0xFFFF);  // nothing selected
        for (LPARAM code : {2, 0, 1}) {
            EXPECT_EQ(r.send(WM_GRE_SELECT_ADJUST_IN_LIST, w(box), code), 1);
            EXPECT_EQ(r.send(WM_GRE_GET_ADJUST_FROM_LIST, w(box)), code);
        }
        EXPECT_EQ(r.send(WM_GRE_SELECT_ADJUST_IN_LIST, w(box), 3), 0);
        EXPECT_EQ(r.send(WM_GRE_GET_ADJUST_FROM_LIST, w(box)), 1);  // unchanged
    }
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Left"));
    EXPECT_EQ(r.send(WM_GRE_SELECT_ADJUST_IN_LIST, w(list), 2), 0);  // "Right" is not there
}

}  // namespace
