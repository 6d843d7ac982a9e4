/*
 * Drives the engine's formula picker by sending one message with different operations and checking
 * both its answers and what the combo or list box then shows. The tests share one picker structure
 * per report: they set its options, box, current formula and object, fill the box, make a
 * selection, then ask, build, commit or release. The engine writes back into the same structure,
 * so a later step depends on what an earlier one left there. The builder tests also run a dialog
 * and follow the private copy it makes until an object takes it or it is dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "gredlgids.h"
#include "gregee.h"
#include "report_fixture.h"

namespace {

// A report with two inputs and a total, a field to choose formulas for, and a combo
// box and a list box in a window of their own.
struct PickerReport : Report {
    // The windows have to exist before the last lines store their handles in the picker. A test
    // then sets just the options, the current formula and the object, and switches the box itself
    // if it wants the list.
    PickerReport() {
        send(WM_GRE_REPORT_NEW_LAYOUT);
        const uint32_t amount = input("Amount", GRE_TYPE_NUMBER);
        input("Name", GRE_TYPE_STRING, amount);
        total("Sum1");
        detail = block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        line1 = blockInfo(detail).firstLine;
        // Made without WS_VISIBLE, so nothing appears on screen. Both boxes are its children, so
        // destroying this window destroys them too.
        owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        // Neither box has a sort style, so entries keep the order in which they are added, and the
        // tests compare that order.
        combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL, 0, 0, 200,
                                150, owner, nullptr, nullptr, nullptr);
        list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_HASSTRINGS, 0, 0, 200, 150, owner, nullptr, nullptr,
                               nullptr);
        picker.noneInstance = Parvane();
        picker.noneId = IDS_PICKER_NONE;
        picker.owner = GreWindowWord(owner);
        picker.box = GreWindowWord(combo);
    }
    // This body runs before the base class is destroyed, so the report can still answer the
    // release. A test may have released already, so a second release has to be harmless.
    ~PickerReport() {
        pick(GRE_PICKER_RELEASE);
        DestroyWindow(owner);
    }
    // The operation travels in wParam and the picker's address in lParam. The structure is both
    // input and output: privateCopy, for one, is read back after a build.
    LRESULT pick(GrePickerOperation operation) { return send(WM_GRE_FORMULA_PICKER, operation, &picker); }
    std::string text(uint32_t formula) const {
        char buffer[128] = {};
        GEEGetExpressionText(expressions(), GreHexp(formula), sizeof buffer, buffer);
        return buffer;
    }
    LONG count() const { return GEEGetExpressionCount(expressions()); }
    // Setting the selection by message sends the owner no change notification, so the engine
    // learns of it at the next pick(). An index of -1, such as indexOf() gives for a missing
    // entry, clears the selection.
    void choose(int index) { SendMessageA(GreWordWindow(picker.box), picker.options & GRE_PICKER_LIST_BOX ? LB_SETCURSEL : CB_SETCURSEL, index, 0); }
    // Gives -1 when nothing is selected, as CB_ERR and LB_ERR are both -1.
    int chosen() const {
        return static_cast<int>(SendMessageA(GreWordWindow(picker.box), picker.options & GRE_PICKER_LIST_BOX ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
    }
    // Finds the first exact match, so of two entries that read alike it cannot reach the second.
    int indexOf(const std::string& entry) const {
        const std::vector<std::string> entries = BoxEntries(GreWordWindow(picker.box));
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return static_cast<int>(i);
        return -1;
    }

    uint32_t detail = 0, line1 = 0;
    HWND owner = nullptr, combo = nullptr, list = nullptr;
    GreFormulaPicker picker{};
};

TEST(FormulaPicker, TheOptionsChooseWhichFormulasAreListed) {
    PickerReport r;
    r.formula("Amount * 2", "Tax");  // named
    r.formula("Amount + 1");         // compound number
    r.formula("Name + 'x'");         // compound string
    r.formula("Amount");             // a simple input reference
    r.formula("Sum1");               // a simple total reference
    // The current formula is a bare reference like "Amount", yet the first and last cases list it
    // while leaving "Amount" out.
    const uint32_t current = r.formula("Name");
    const struct {
        uint32_t options;
        std::vector<std::string> entries;
    } cases[] = {
        {GRE_PICKER_NONE, {"(None)", "Tax()", "Amount + 1", "Name + 'x'", "Name"}},
        {GRE_PICKER_NUMBERS, {"Tax()", "Amount + 1"}},
        {GRE_PICKER_ALL | GRE_PICKER_NUMBERS, {"Tax()", "Amount + 1", "Amount"}},
        {GRE_PICKER_ALL | GRE_PICKER_NUMBERS | GRE_PICKER_TOTALS, {"Tax()", "Amount + 1", "Amount", "Sum1"}},
        {GRE_PICKER_LIST_BOX | GRE_PICKER_HIDE, {"Tax()", "Amount + 1", "Name + 'x'", "Name"}},
    };
    for (const auto& c : cases) {
        r.picker.options = c.options;
        // pick(), choose() and chosen() work on picker.box, and the last two pick their messages
        // by the list box option, so box and options must change together.
        r.picker.box = GreWindowWord(c.options & GRE_PICKER_LIST_BOX ? r.list : r.combo);
        r.picker.current = current;
        EXPECT_EQ(r.pick(GRE_PICKER_FILL), 1);
        std::vector<std::string> entries = BoxEntries(GreWordWindow(r.picker.box));
        // Only the formulas made here: the report's own may come first.
        std::vector<std::string> tail(entries.end() - static_cast<long>(std::min(entries.size(), c.entries.size())),
                                      entries.end());
        if (c.options & GRE_PICKER_NONE) {
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries.front(), "(None)");
            entries.erase(entries.begin());
            // With "(None)" removed, one entry fewer is expected: for the first case, the last
            // four of what remains. The min keeps the iterator inside the vector when the box
            // holds too few entries, so the comparison fails cleanly.
            tail.assign(entries.end() - static_cast<long>(std::min(entries.size(), c.entries.size() - 1)), entries.end());
            EXPECT_EQ(tail, std::vector<std::string>(c.entries.begin() + 1, c.entries.end())) << c.options;
        } else {
            EXPECT_EQ(tail, c.entries) << c.options;
        }
        // The cases limited to numbers do not list "Name", a string, so there is no selection to
        // check for them.
        const bool listsCurrent = r.indexOf("Name") >= 0;
        if (listsCurrent) {
            EXPECT_EQ(r.pick(GRE_PICKER_SELECTED), static_cast<LRESULT>(current)) << c.options;
        }
    }
}

TEST(FormulaPicker, TheNoneEntryIsNoChoiceButAFirstFormulaIs) {
    PickerReport r;
    const uint32_t tax = r.formula("Amount * 2", "Tax");
    r.picker.options = GRE_PICKER_NONE;
    r.pick(GRE_PICKER_FILL);
    EXPECT_EQ(r.chosen(), -1);  // no current formula
    r.choose(0);
    // Index 0 holds "(None)" here. The answer is -1 and the selection is cleared, so the selected
    // formula that follows is 0.
    EXPECT_EQ(r.pick(GRE_PICKER_CHOICE), -1);
    EXPECT_EQ(r.chosen(), -1);
    EXPECT_EQ(r.pick(GRE_PICKER_SELECTED), 0);

    r.picker.options = 0;
    r.pick(GRE_PICKER_FILL);
    const int at = r.indexOf("Tax()");
    // The rest of the test is about a real formula at index 0, the place "(None)" had before, so
    // another position would make it pointless.
    ASSERT_EQ(at, 0);
    r.choose(at);
    EXPECT_EQ(r.pick(GRE_PICKER_CHOICE), 0);
    EXPECT_EQ(r.pick(GRE_PICKER_SELECTED), static_cast<LRESULT>(tax));
}

TEST(FormulaPicker, FormulasThatReadAlikeAreToldApartByTheirEntry) {
    PickerReport r;
    const uint32_t tax = r.formula("Amount * 2", "Tax");
    // A formula named Tax is listed as "Tax()", which is also the full text of this unnamed
    // formula that calls it.
    const uint32_t call = r.formula("Tax()");
    r.picker.options = GRE_PICKER_ALL;
    r.pick(GRE_PICKER_FILL);
    std::vector<int> both;
    const std::vector<std::string> entries = BoxEntries(r.combo);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == "Tax()") both.push_back(static_cast<int>(i));
    ASSERT_EQ(both.size(), 2u);
    r.choose(both[0]);
    EXPECT_EQ(r.pick(GRE_PICKER_SELECTED), static_cast<LRESULT>(tax));
    r.choose(both[1]);
    EXPECT_EQ(r.pick(GRE_PICKER_SELECTED), static_cast<LRESULT>(call));
    // Filled again with the call as the current formula, the call's entry is selected.
    r.picker.current = call;
    r.pick(GRE_PICKER_FILL);
    // A search by text would stop at both[0]; landing on both[1] shows that the fill goes by the
    // formula itself.
    EXPECT_EQ(r.chosen(), both[1]);
}

TEST(FormulaPicker, CommittingANamedFormulaGivesTheObjectACallOfItsOwn) {
    PickerReport r;
    const uint32_t tax = r.formula("Amount * 2", "Tax");
    const uint32_t old = r.formula("Amount - 3");
    const uint32_t field = r.field(r.line1, 0);
    // The field becomes the sole user of the old formula, which is what lets the commit below
    // release it.
    r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, field, old);  // the field's condition
    r.picker.object = field;
    r.picker.current = old;
    r.picker.options = GRE_PICKER_NONE;
    r.pick(GRE_PICKER_FILL);
    // The fill selected "Amount - 3", the formula the field already has, so the commit answers 0.
    EXPECT_EQ(r.pick(GRE_PICKER_COMMIT), 0);  // the current formula: nothing to do
    r.choose(r.indexOf("Tax()"));
    EXPECT_EQ(r.pick(GRE_PICKER_COMMIT), 1);
    const auto now = static_cast<uint32_t>(r.send(WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(field)));
    // The field does not get Tax itself but a new formula whose text calls it, so the named one
    // stays separate.
    EXPECT_NE(now, tax);
    EXPECT_EQ(r.text(now), "Tax()");
    EXPECT_EQ(GEEGetExpressionOrdinal(r.expressions(), GreHexp(old)), -1);  // no one used it: released
    EXPECT_NE(GEEGetExpressionOrdinal(r.expressions(), GreHexp(tax)), -1);
}

// The builder's step: the formula's text replaced, or the builder cancelled.
DialogStep Builder(const char* text) {
    // The step keeps the pointer, not a copy of the text, so the string must live until the dialog
    // has run; the literals passed here do.
    return [text](HWND d) {
        if (!text) return Press(d, IDCANCEL);
        SetDlgItemTextA(d, 1002, text);
        Press(d, IDOK);
    };
}

// The picker chooses an object's condition formula; another field shows the formula.
TEST(FormulaPicker, BuildingOnAFormulaAnotherFieldUsesEditsACopy) {
    PickerReport r;
    const uint32_t shared = r.formula("Amount + 1");
    const uint32_t second = r.field(r.line1, shared);
    const uint32_t first = r.field(r.line1, 0, GRE_AUTOMATIC, GRE_AUTOMATIC, second);
    r.picker.object = first;
    r.picker.options = GRE_PICKER_NONE;
    r.pick(GRE_PICKER_FILL);
    r.choose(r.indexOf("Amount + 1"));
    // The second field uses the shared formula too, so the builder's edit must land in a copy.
    EXPECT_EQ(RunDialogs([&] { r.pick(GRE_PICKER_BUILD); }, {Builder("Amount + 5")}), 1);
    ASSERT_NE(r.picker.privateCopy, 0u);
    EXPECT_NE(r.picker.privateCopy, shared);
    EXPECT_EQ(r.text(shared), "Amount + 1");
    EXPECT_EQ(r.text(r.picker.privateCopy), "Amount + 5");
    EXPECT_EQ(r.pick(GRE_PICKER_SELECTED), static_cast<LRESULT>(r.picker.privateCopy));
    // Saved first because the commit sets privateCopy to 0 once the object has taken the copy.
    const uint32_t copy = r.picker.privateCopy;
    EXPECT_EQ(r.pick(GRE_PICKER_COMMIT), 1);
    EXPECT_EQ(r.picker.privateCopy, 0u);
    EXPECT_EQ(r.send(WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(first)), static_cast<LRESULT>(copy));
    EXPECT_EQ(r.fieldInfo(second).formula, shared);
}

TEST(FormulaPicker, ACancelledBuilderDropsTheCopyAndReleaseKeepsAFormulaInUse) {
    PickerReport r;
    const uint32_t shared = r.formula("Amount + 1");
    r.field(r.line1, shared);
    r.picker.options = GRE_PICKER_NONE;
    r.pick(GRE_PICKER_FILL);
    // Counted after the fill and before the build, so a copy left behind by the cancelled builder
    // would show as one formula more.
    const LONG before = r.count();
    r.choose(r.indexOf("Amount + 1"));
    RunDialogs([&] { r.pick(GRE_PICKER_BUILD); }, {Builder(nullptr)});
    EXPECT_EQ(r.picker.privateCopy, 0u);
    EXPECT_EQ(r.count(), before);
    EXPECT_EQ(r.pick(GRE_PICKER_SELECTED), static_cast<LRESULT>(shared));

    // A copy that an object took meanwhile outlives the release.
    r.choose(r.indexOf("Amount + 1"));
    RunDialogs([&] { r.pick(GRE_PICKER_BUILD); }, {Builder("Amount + 7")});
    const uint32_t copy = r.picker.privateCopy;
    ASSERT_NE(copy, 0u);
    const uint32_t total = static_cast<uint32_t>(r.send(WM_GRE_FIND_TOTAL, 0, "Sum1"));
    // The total takes the copy without a commit, so the picker still regards it as its own private
    // copy when the release comes.
    r.sendBlock(WM_GRE_TOTAL_SET_FORMULA, total, copy);
    EXPECT_EQ(r.pick(GRE_PICKER_RELEASE), 1);
    EXPECT_NE(GEEGetExpressionOrdinal(r.expressions(), GreHexp(copy)), -1);
}

}  // namespace
