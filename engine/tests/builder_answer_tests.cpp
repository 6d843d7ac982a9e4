// The formula builder's answer taken by the dialogs that pick an object's formula: a
// total's, a field's visibility formula and a line's condition. Whatever the answer's form (a plain input
// name as much as an expression), the box lists and selects it and OK gives it to the
// object. Driven with the mouse and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "gredlgids.h"
#include "gregee.h"
#include "real_input.h"
#include "report_fixture.h"

namespace {

constexpr int kBuilderText = 1002;

// A report with the number input Price and a detail line.
struct PriceReport : Report {
    PriceReport() {
        send(WM_GRE_REPORT_NEW_LAYOUT);
        input("Price", GRE_TYPE_NUMBER);
        line1 = blockInfo(block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)).firstLine;
    }
    std::string text(uint32_t formula) const {
        char buffer[128] = {};
        if (formula) GEEGetExpressionText(expressions(), GreHexp(formula), sizeof buffer, buffer);
        return buffer;
    }
    uint32_t line1 = 0;
};

// The builder: the answer typed into its formula text, then a click on OK.
DialogStep BuilderAnswers(const std::string& answer) {
    return [answer](HWND builder) {
        ClickControl(builder, kBuilderText);
        TypeKeys(answer);
        ClickControl(builder, IDOK);
        EXPECT_FALSE(StillOpen(builder));
    };
}

const char* const kAnswers[] = {"Price", "Price * 2"};

TEST(BuilderAnswer, DefineTotalListsSelectsAndSavesIt) {
    for (const std::string answer : kAnswers) {
        SCOPED_TRACE(answer);
        PriceReport r;
        LRESULT result = 0;
        const int ran = RunDialogs([&] { result = r.send(WM_GRE_TOTAL_DIALOG); },
                                   {[&](HWND d) {
                                        ClickControl(d, IDC_ET_NAME);
                                        TypeKeys("PriceTotal");
                                        ClickControl(d, IDC_ET_BUILD);
                                        EXPECT_EQ(TextOf(d, IDC_ET_FORMULA), answer);
                                        ClickControl(d, IDOK);
                                        EXPECT_FALSE(StillOpen(d));
                                    },
                                    BuilderAnswers(answer)});
        EXPECT_EQ(ran, 2);
        const uint32_t total = r.ctx()->firstTotal;
        ASSERT_NE(total, 0u);
        EXPECT_EQ(static_cast<uint32_t>(result), total);
        EXPECT_EQ(r.text(static_cast<uint32_t>(r.send(WM_GRE_TOTAL_GET_FORMULA, 0, static_cast<LPARAM>(total)))),
                  answer);
    }
}

TEST(BuilderAnswer, FormatLineTakesItAsTheConditionFormula) {
    for (const std::string answer : kAnswers) {
        SCOPED_TRACE(answer);
        PriceReport r;
        const int ran = RunDialogs([&] { r.send(WM_GRE_LINE_DIALOG, 0, static_cast<LPARAM>(r.line1)); },
                                   {[&](HWND d) {
                                        ClickControl(d, IDC_EL_BUILD);
                                        EXPECT_EQ(TextOf(d, IDC_EL_FORMULA), answer);
                                        ClickControl(d, IDOK);
                                        EXPECT_FALSE(StillOpen(d));
                                    },
                                    BuilderAnswers(answer)});
        EXPECT_EQ(ran, 2);
        EXPECT_EQ(r.text(static_cast<uint32_t>(r.send(WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(r.line1)))),
                  answer);
    }
}

// A field's visibility formula box, as Format Fields holds it: the box filled, the
// builder run on it, the choice committed.
TEST(BuilderAnswer, AFieldsPickerTakesItAsTheFieldsVisibilityFormula) {
    for (const std::string answer : kAnswers) {
        SCOPED_TRACE(answer);
        PriceReport r;
        const uint32_t field = r.field(r.line1, 0);
        const HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        const HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL,
                                           0, 0, 200, 150, owner, nullptr, nullptr, nullptr);
        GreFormulaPicker picker{};
        picker.noneInstance = Parvane();
        picker.noneId = IDS_PICKER_NONE;
        picker.owner = GreWindowWord(owner);
        picker.box = GreWindowWord(combo);
        picker.object = field;
        picker.options = GRE_PICKER_NONE | GRE_PICKER_TOTALS;
        r.send(WM_GRE_FORMULA_PICKER, GRE_PICKER_FILL, &picker);
        EXPECT_EQ(RunDialogs([&] { r.send(WM_GRE_FORMULA_PICKER, GRE_PICKER_BUILD, &picker); },
                             {BuilderAnswers(answer)}),
                  1);
        const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        ASSERT_GE(at, 0) << "the answer is selected";
        char text[128] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::string(text), answer);
        EXPECT_EQ(r.send(WM_GRE_FORMULA_PICKER, GRE_PICKER_COMMIT, &picker), 1);
        EXPECT_EQ(r.text(static_cast<uint32_t>(r.send(WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(field)))),
                  answer);
        r.send(WM_GRE_FORMULA_PICKER, GRE_PICKER_RELEASE, &picker);
        DestroyWindow(owner);
    }
}

}  // namespace
