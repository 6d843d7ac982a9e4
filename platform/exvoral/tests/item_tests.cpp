// Named items: registration, deletion with its callback, renames, use tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "testhost.h"

using namespace testhost;

namespace {

// The callbacks carry no user data, so tests and callbacks meet in file-level variables:
// noteDeleted records each expression handed over, and keepOne refuses the one in g_keep. The
// tests build expressions on registered items, then delete, rename or register an item again and
// look at what became of the expressions. A test that reads the list clears it before the delete.
std::vector<HEXP> g_deleted;
// After the destroy, the handles in g_deleted are dead: compare them, but do not pass them to the
// library.
BOOL WINAPI noteDeleted(HEC ctx, HEXP e) {
    g_deleted.push_back(e);
    GEEDestroyEXP(ctx, e);  // as the engine does after unbinding
    return TRUE;
}

HEXP g_keep = nullptr;
// Returning FALSE keeps an expression in the context when its item is deleted.
BOOL WINAPI keepOne(HEC, HEXP e) { return e != g_keep; }

TEST(Items, DeletingAnItemHandsOverEachDependentCallersFirst) {
    HEC ctx = makeContext();
    HEXP own = parse(ctx, "Quantity");            // the item's own expression
    HEXP direct = parse(ctx, "Quantity * 2", "Twice");
    HEXP indirect = parse(ctx, "Twice() + 1");      // uses it through a named formula
    HEXP other = parse(ctx, "Amount + 1");
    HEXP byRef = parse(ctx, "Sum(Quantity)");
    g_deleted.clear();
    ASSERT_TRUE(GEEDeleteExpItem(ctx, GEE_ITEM_VALUE, "QUANTITY", noteDeleted));
    // Four of the five go: Quantity itself, Twice, the caller of Twice, and the Sum. Amount + 1
    // does not depend on the item.
    ASSERT_EQ(g_deleted.size(), 4u);
    // The caller comes before the formula it calls, so both can be destroyed.
    const auto at = [&](HEXP e) { return std::find(g_deleted.begin(), g_deleted.end(), e) - g_deleted.begin(); };
    EXPECT_LT(at(indirect), at(direct));
    // The lambda gives 4 for a handle missing from the list of four, so a result below 4 means it
    // was handed over.
    EXPECT_LT(at(own), 4);
    EXPECT_LT(at(byRef), 4);
    EXPECT_EQ(GEEGetExpressionCount(ctx), 1);
    EXPECT_EQ(GEEHEXPFromOrdinal(ctx, 0), other);
    EXPECT_FALSE(GEEDeleteExpItem(ctx, GEE_ITEM_VALUE, "Quantity", noteDeleted));  // gone
    GEEERROR e;
    EXPECT_EQ(GEEParseString(ctx, "Quantity", "", &e, nullptr), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_UNKNOWN_NAME);
    GEEDestroyEC(ctx);
}

// An expression that a model object keeps after its item is gone fails to evaluate, and
// works again when the item is registered again.
TEST(Items, AKeptExpressionOfADeletedItemFailsSafely) {
    HEC ctx = makeContext();
    HEXP kept = parse(ctx, "Amount * 2");
    HEXP viaFormula = parse(ctx, "Amount + 0", "Base");
    HEXP caller = parse(ctx, "Base() + 1");
    GEESetDelPermissionCallback(ctx, keepOne);
    g_keep = kept;
    g_deleted.clear();
    ASSERT_TRUE(GEEDeleteExpItem(ctx, GEE_ITEM_VALUE, "Amount", noteDeleted));
    EXPECT_EQ(GEEGetExpressionCount(ctx), 1);  // Base and its caller went, the kept one stays
    EXPECT_EQ(GEEHEXPFromOrdinal(ctx, 0), kept);
    EXPECT_EQ(text(ctx, kept), "Amount * 2");
    uint8_t cell[13];
    std::string v;
    EXPECT_FALSE(GEEEvaluateExpression(ctx, kept, 13, cell));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(GEE_ERR_ITEM_DELETED));
    EXPECT_FALSE(evalText(ctx, kept, v));
    // The type stays known without the item.
    EXPECT_EQ(GEEGetExpressionDataType(ctx, kept), GEE_TYPE_NUMBER);
    (void)viaFormula;
    (void)caller;

    // Registering the name again is enough; the kept expression is not parsed a second time.
    // 1250.75 * 2 gives 2501.5.
    addValue(ctx, "Amount", GEE_TYPE_NUMBER, GEE_CAT_INPUT);
    ASSERT_TRUE(evalText(ctx, kept, v));
    EXPECT_EQ(v, "2501.5");
    GEEDestroyEC(ctx);
}

TEST(Items, KeptCallersOfADeletedItemsFormulaFailSafely) {
    HEC ctx = makeContext();
    HEXP base = parse(ctx, "Amount + 0", "Base");
    HEXP caller = parse(ctx, "Base() + 1");
    g_keep = caller;
    GEESetDelPermissionCallback(ctx, keepOne);
    ASSERT_TRUE(GEEDeleteExpItem(ctx, GEE_ITEM_VALUE, "Amount", noteDeleted));
    EXPECT_EQ(GEEGetExpressionCount(ctx), 2);  // Base stays while its caller calls it
    std::string v;
    // The caller fails through Base, whose own text names the deleted Amount.
    EXPECT_FALSE(evalText(ctx, caller, v));
    EXPECT_FALSE(evalText(ctx, base, v));
    GEEDestroyEC(ctx);
}

TEST(Items, RenamingRewritesEveryTextThatUsesTheItem) {
    HEC ctx = makeContext();
    HEXP own = parse(ctx, "Region");
    // Three uses in different case, and one literal that only looks like the name.
    HEXP mixed = parse(ctx, "region & ' ' & Left(REGION, 1) & 'Region'");
    HEXP stat = parse(ctx, "Sum(Amount) + Amount");
    ASSERT_TRUE(GEERenameExpressionItem(ctx, GEE_ITEM_VALUE, "Region", "Area"));
    EXPECT_EQ(text(ctx, own), "Area");
    EXPECT_EQ(text(ctx, mixed), "Area & ' ' & Left(Area, 1) & 'Region'");  // literals are left alone
    std::string v;
    // Values are answered by item name, so after the rename the test data must know Area.
    run().strings = {{"Area", "West"}};
    ASSERT_TRUE(evalText(ctx, mixed, v));
    // West, a blank, W from Left, then the untouched literal.
    EXPECT_EQ(v, "West WRegion");
    ASSERT_TRUE(GEERenameExpressionItem(ctx, GEE_ITEM_VALUE, "Amount", "Total_Amount"));
    EXPECT_EQ(text(ctx, stat), "Sum(Total_Amount) + Total_Amount");
    // Refused: unknown item, a name in use, an invalid name.
    EXPECT_FALSE(GEERenameExpressionItem(ctx, GEE_ITEM_VALUE, "Nothing", "X"));
    // The clash with Quantity is found without regard to case.
    EXPECT_FALSE(GEERenameExpressionItem(ctx, GEE_ITEM_VALUE, "Area", "quantity"));
    EXPECT_FALSE(GEERenameExpressionItem(ctx, GEE_ITEM_VALUE, "Area", "no good"));
    EXPECT_EQ(text(ctx, own), "Area");
    // Functions too.
    HEXP count = parse(ctx, "Count() + 1");
    ASSERT_TRUE(GEERenameExpressionItem(ctx, GEE_ITEM_FUNCTION, "Count", "GroupCount"));
    EXPECT_EQ(text(ctx, count), "GroupCount() + 1");
    GEEDestroyEC(ctx);
}

TEST(Items, IsItemUsedLooksThroughNamedFormulas) {
    HEC ctx = makeContext();
    HEXP base = parse(ctx, "Sum(Amount) * 2", "Base");
    HEXP e = parse(ctx, "Base() + Quantity");
    // Amount does not occur in e itself: the search goes through Base() and into the argument of
    // Sum.
    EXPECT_TRUE(GEEIsItemUsed(ctx, e, GEE_ITEM_VALUE, "amount"));
    EXPECT_TRUE(GEEIsItemUsed(ctx, e, GEE_ITEM_VALUE, "Quantity"));
    EXPECT_FALSE(GEEIsItemUsed(ctx, e, GEE_ITEM_VALUE, "Region"));
    EXPECT_TRUE(GEEIsItemUsed(ctx, e, GEE_ITEM_FUNCTION, "Sum"));
    // A named formula counts as a function here.
    EXPECT_TRUE(GEEIsItemUsed(ctx, e, GEE_ITEM_FUNCTION, "Base"));
    EXPECT_FALSE(GEEIsItemUsed(ctx, e, GEE_ITEM_FUNCTION, "Maximum"));
    // The search runs from a caller to the formula it calls, not back: Quantity is used by e, not
    // by Base.
    EXPECT_FALSE(GEEIsItemUsed(ctx, base, GEE_ITEM_VALUE, "Quantity"));
    EXPECT_FALSE(GEEIsItemUsed(ctx, e, GEE_ITEM_VALUE, nullptr));
    GEEDestroyEC(ctx);
}

// The refusals on the first record spoil one field at a time and set it right before the next, so
// that a single cause explains each one.
TEST(Items, RegistrationChecksTheRecord) {
    HEC ctx = makeContext();
    GEEITEM item{};
    item.kind = GEE_ITEM_VALUE;
    item.dataType = GEE_TYPE_NUMBER;
    item.callbackName = "GreGeeEvalVar";
    std::strcpy(item.name, "Price");
    item.category = GEE_CAT_INPUT;
    EXPECT_TRUE(GEEAddExpressionItem(ctx, &item));  // the callback found by name
    item.dataType = 3;
    EXPECT_FALSE(GEEAddExpressionItem(ctx, &item));
    item.dataType = GEE_TYPE_NUMBER;
    item.callbackName = "NoSuchCallback";
    EXPECT_FALSE(GEEAddExpressionItem(ctx, &item));
    item.callbackName = "GreGeeEvalVar";
    std::memset(item.name, 'x', sizeof item.name);  // no terminator
    EXPECT_FALSE(GEEAddExpressionItem(ctx, &item));
    // The copy also brings back a terminator, so what is refused here is the word itself, an
    // operator in either case.
    std::strcpy(item.name, "and");
    EXPECT_FALSE(GEEAddExpressionItem(ctx, &item));
    EXPECT_FALSE(GEEAddExpressionItem(ctx, nullptr));
    // A name that a named formula has cannot become a function.
    parse(ctx, "1", "Bonus");
    GEEITEM fn{};
    fn.kind = GEE_ITEM_FUNCTION;
    fn.callbackName = "GreGeeCount";
    std::strcpy(fn.name, "bonus");
    EXPECT_FALSE(GEEAddExpressionItem(ctx, &fn));
    GEEDestroyEC(ctx);
}

TEST(Items, RegisteringAgainUpdatesTheItemAndItsExpressions) {
    HEC ctx = makeContext();
    HEXP e = parse(ctx, "Quantity");
    EXPECT_EQ(GEEGetExpressionDataType(ctx, e), GEE_TYPE_NUMBER);
    run().strings["Quantity"] = "four";
    // With the number gone, the evaluation below can only be answered with the string.
    run().numbers.erase("Quantity");
    addValue(ctx, "Quantity", GEE_TYPE_STRING, GEE_CAT_INPUT);
    // The expression parsed earlier takes on the new type without being parsed again.
    EXPECT_EQ(GEEGetExpressionDataType(ctx, e), GEE_TYPE_STRING);
    std::string v;
    ASSERT_TRUE(evalText(ctx, e, v));
    EXPECT_EQ(v, "four");
    GEEDestroyEC(ctx);
}

}  // namespace
