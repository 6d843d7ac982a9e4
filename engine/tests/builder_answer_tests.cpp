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

// A report with the inputs Price (a number), Name (a text) and Ordered (a date), and a
// detail line.
struct PriceReport : Report {
    PriceReport() {
        send(WM_GRE_REPORT_NEW_LAYOUT);
        const uint32_t price = input("Price", GRE_TYPE_NUMBER);
        const uint32_t name = input("Name", GRE_TYPE_STRING, price);
        input("Ordered", GRE_TYPE_DATE, name);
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

// An entry of a drop-down list chosen with the keys: a click opens it, Home and Down
// walk to the entry, Enter takes it.
void ChooseWithKeys(HWND dialog, int id, const std::string& entry) {
    const LRESULT at = SendDlgItemMessageA(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(entry.c_str()));
    ASSERT_GE(at, 0) << entry;
    ClickControl(dialog, id);
    PressKey(VK_HOME);
    for (LRESULT i = 0; i < at; ++i) PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_EQ(TextOf(dialog, id), entry);
}

// Define Total over the builder's answer of each type with each statistic: the
// statistics that total the answer's type keep it as the new total's formula; another
// (a Sum of a text) is refused with the types it totals, the dialog stays open and no
// total is made.
TEST(BuilderAnswer, DefineTotalKeepsEveryFormulaItsStatisticTotals) {
    const char* const statistics[] = {"Value", "Average", "Count", "Maximum", "Minimum", "CountNull", "Sum",
                                      "CountUnique"};
    struct Case {
        std::string answer, statistic, refusal;  // no refusal: saved
    };
    std::vector<Case> cases = {{"Price * 2", "Sum", ""}};
    for (const char* statistic : statistics) {
        const std::string s = statistic;
        const bool counts = s == "Count" || s == "CountNull" || s == "CountUnique";
        const bool extreme = s == "Maximum" || s == "Minimum";
        cases.push_back({"Price", s, ""});
        cases.push_back({"Ordered", s, counts || extreme ? "" : s + " totals number formulas only."});
        cases.push_back({"Name", s,
                         counts ? "" : s + (extreme ? " totals number and date formulas only." : " totals number formulas only.")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer + " with " + c.statistic);
        PriceReport r;
        LRESULT result = 0;
        std::string refusal;
        bool stayed = false;
        int focus = 0;
        std::vector<DialogStep> steps = {[&](HWND d) {
                                             ClickControl(d, IDC_ET_NAME);
                                             TypeKeys("AnswerTotal");
                                             ClickControl(d, IDC_ET_BUILD);
                                             EXPECT_EQ(TextOf(d, IDC_ET_FORMULA), c.answer);
                                             ChooseWithKeys(d, IDC_ET_STATISTIC, c.statistic);
                                             ClickControl(d, IDOK);
                                             stayed = StillOpen(d);
                                             focus = FocusId(d);
                                             if (stayed) ClickControl(d, IDCANCEL);
                                         },
                                         BuilderAnswers(c.answer)};
        if (!c.refusal.empty())
            steps.push_back([&](HWND box) {
                refusal = BoxText(box);
                ClickControl(box, IDOK);
            });
        const int ran = RunDialogs([&] { result = r.send(WM_GRE_TOTAL_DIALOG); }, steps);
        EXPECT_EQ(ran, static_cast<int>(steps.size()));
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(stayed, !c.refusal.empty());
        const uint32_t total = r.ctx()->firstTotal;
        if (!c.refusal.empty()) {
            EXPECT_EQ(focus, IDC_ET_STATISTIC);
            EXPECT_EQ(total, 0u) << "nothing made";
            EXPECT_EQ(result, 0);
            continue;
        }
        ASSERT_NE(total, 0u);
        EXPECT_EQ(static_cast<uint32_t>(result), total);
        EXPECT_EQ(r.text(static_cast<uint32_t>(r.send(WM_GRE_TOTAL_GET_FORMULA, 0, static_cast<LPARAM>(total)))),
                  c.answer);
        char kind[32] = {};
        r.send(WM_GRE_TOTAL_FUNCTION_GET_NAME, static_cast<WPARAM>(r.send(WM_GRE_TOTAL_GET_KIND, 0, static_cast<LPARAM>(total))),
               reinterpret_cast<LPARAM>(kind));
        EXPECT_EQ(kind, c.statistic);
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
