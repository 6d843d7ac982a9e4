// Totals through the engine messages: creation, names, settings and their refusals,
// break levels that follow their groups, the lists of the totals dialogs, deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gregee.h"
#include "gretotal.h"
#include "report_fixture.h"

namespace {

// 64 characters is the longest name a total can have, so k64 is created and read back whole, while
// k65 is one too many and is refused by creation and renaming alike.
const std::string k64(64, 't');
const std::string k65(65, 't');

// Each test gets its own Report, since gtest builds a new fixture per test, so names, events and
// flags never carry over. The helpers show the two ways a message reaches a total: sendBlock pairs
// the total with a value or an address, while send passes the total itself as the last argument.
struct TotalTest : ::testing::Test {
    Report r;

    // The buffer holds 64 characters and the terminator, just enough for the longest name. A
    // refused request gives "(none)", so it can't be mistaken for a total whose name came back
    // empty.
    std::string name(uint32_t total) {
        char buffer[65] = {};
        return r.sendBlock(WM_GRE_TOTAL_GET_NAME, total, reinterpret_cast<uintptr_t>(buffer)) ? buffer : "(none)";
    }
    LRESULT rename(uint32_t total, const std::string& text) {
        return r.sendBlock(WM_GRE_TOTAL_SET_NAME, total, reinterpret_cast<uintptr_t>(text.c_str()));
    }
    LRESULT level(uint32_t total) { return r.send(WM_GRE_TOTAL_GET_BREAK_LEVEL, 0, total); }
    // The new level travels in the place where the getter passes 0; the total stays last in both.
    // The answer is 1 when the level is accepted and 0 when it is refused.
    LRESULT setLevel(uint32_t total, uint32_t value) { return r.send(WM_GRE_TOTAL_SET_BREAK_LEVEL, value, total); }
};

// Names are shared between kinds of objects and compared without case: "amount" collides with the
// input Amount and "RATE" with the variable Rate. The empty name and the 65-character one are
// refused as well.
TEST_F(TotalTest, CreationRegistersANumberItemUnderAFreeName) {
    r.input("Amount", GRE_TYPE_NUMBER);
    r.variable("Rate");
    for (const std::string& refused : {std::string(), k65, std::string("amount"), std::string("RATE")})
        EXPECT_EQ(r.total(refused.c_str()), 0u) << refused;
    // A null address is tried apart from the empty string, because the loop above can only pass
    // real strings.
    EXPECT_EQ(r.send(WM_GRE_TOTAL_CREATE, 0, 0), 0);
    // Drops the events of the input and the variable, so that the comparison below sees the
    // creation and nothing else.
    r.take();
    const uint32_t sum = r.total("SumAmount");
    ASSERT_NE(sum, 0u);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(sum, GRE_NOTE_CREATED, GRE_KIND_TOTAL)}));
    // The record leads to the total's item in the expression context, which has the number type
    // although no formula is set yet.
    const auto* rec = GreRecordAs<GreTotalRec>(r.ctx(), sum, GRE_KIND_TOTAL);
    EXPECT_EQ(GEEGetExpressionDataType(r.expressions(), GreHexp(rec->expression)), GEE_TYPE_NUMBER);
    EXPECT_EQ(r.ctx()->engineFlags & GRE_FLAG_PREPARED, 0u);
    // A new total: Value, reset at the start only, no formula, no pre-pass.
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_KIND, 0, sum), 0);
    EXPECT_EQ(level(sum), 0);
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_FORMULA, 0, sum), 0);
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_PREPASS, 0, sum), 0);
    const uint32_t longest = r.total(k64.c_str());
    EXPECT_EQ(name(longest), k64);
    EXPECT_EQ(r.send(WM_GRE_FIND_TOTAL, 0, "SumAmount"), static_cast<LRESULT>(sum));
    EXPECT_EQ(r.send(WM_GRE_FIND_TOTAL, 0, "Nothing"), 0);
    // The two are SumAmount and the 64-character one, so the five refused creations left no record
    // behind.
    EXPECT_EQ(GreTotalCount(r.ctx()), 2u);
    // Creation goes on during a run.
    r.ctx()->runOpen = 1;
    // Deletion behaves differently: the last test shows it refused while runOpen is set.
    EXPECT_NE(r.total("Late"), 0u);
}

// Even the total's present name counts as taken, so a caller that offers an unchanged name gets 0,
// not a quiet success.
TEST_F(TotalTest, RenamingRefusesNamesInUseIncludingItsOwn) {
    const uint32_t total = r.total("Sales");
    r.input("Region");
    const uint32_t uses = r.formula("Sales * 2");
    // Clears the modified mark and the waiting events, so that the checks after the loop prove a
    // refused name touches neither.
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    for (const std::string& refused : {std::string("Sales"), std::string("region"), k65, std::string()})
        EXPECT_EQ(rename(total, refused), 0) << refused;
    EXPECT_TRUE(r.take().empty());
    EXPECT_EQ(r.ctx()->modified, 0);
    EXPECT_EQ(rename(total, "Revenue"), 1);
    EXPECT_EQ(name(total), "Revenue");
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(total, GRE_NOTE_CHANGED, GRE_KIND_TOTAL)}));
    EXPECT_EQ(r.ctx()->modified, 1);
    // The formula was parsed before the renaming and is not parsed again. Its text still shows the
    // new name, so it refers to the item and not to the characters "Sales".
    char text[64] = {};
    GEEGetExpressionText(r.expressions(), GreHexp(uses), sizeof text, text);
    EXPECT_STREQ(text, "Revenue * 2");
}

// The rows run in order on one total and depend on each other: "the same kind" is only the same
// because the row before stored Sum. A row moved or removed changes what the next one tests.
TEST_F(TotalTest, SettersStoreOnceAndRefuseWhatNoRunCanUse) {
    const uint32_t total = r.total("T");
    r.input("Amount", GRE_TYPE_NUMBER);
    const uint32_t formula = r.formula("Amount * 2");
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        uintptr_t value;  // the object block's value for the formula
        LRESULT answer;
        // Tells a stored change from a mere success. Setting the same kind again answers 1 but
        // must neither mark the report modified nor send an event.
        bool changes;
    } cases[] = {
        {"kind Sum", WM_GRE_TOTAL_SET_KIND, GRE_AGGREGATE_SUM, 0, 1, true},
        {"the same kind", WM_GRE_TOTAL_SET_KIND, GRE_AGGREGATE_SUM, 0, 1, false},
        {"kind 8", WM_GRE_TOTAL_SET_KIND, 8, 0, 0, false},
        {"pre-pass", WM_GRE_TOTAL_SET_PREPASS, 5, 0, 1, true},
        {"pre-pass again", WM_GRE_TOTAL_SET_PREPASS, 1, 0, 1, false},
        {"page level", WM_GRE_TOTAL_SET_BREAK_LEVEL, 65535, 0, 1, true},
        {"level 9", WM_GRE_TOTAL_SET_BREAK_LEVEL, 9, 0, 0, false},
        {"level 65534", WM_GRE_TOTAL_SET_BREAK_LEVEL, 65534, 0, 0, false},
        {"a formula", WM_GRE_TOTAL_SET_FORMULA, 0, formula, 1, true},
        {"the same formula", WM_GRE_TOTAL_SET_FORMULA, 0, formula, 1, false},
        {"an unknown formula", WM_GRE_TOTAL_SET_FORMULA, 0, 0x7FFFFF00, 0, false},
    };
    for (const auto& c : cases) {
        // Each row starts unmodified, prepared and without waiting events, so whatever is seen
        // afterwards comes from that row's message.
        r.send(WM_GRE_SET_MODIFIED, 0);
        r.ctx()->engineFlags |= GRE_FLAG_PREPARED;
        r.take();
        const LRESULT answer = c.message == WM_GRE_TOTAL_SET_FORMULA ? r.sendBlock(c.message, total, c.value)
                                                                     : r.send(c.message, c.wParam, total);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(r.ctx()->modified, c.changes ? 1 : 0) << c.what;
        EXPECT_EQ(r.take().size(), c.changes ? 1u : 0u) << c.what;
        // Only the formula decides what a run needs.
        const bool prepared = (r.ctx()->engineFlags & GRE_FLAG_PREPARED) != 0;
        // Only a formula that really changes clears the flag. The row "a formula" gives !(true &&
        // true), so not prepared; the row "the same formula" gives !(false && true), so still
        // prepared.
        EXPECT_EQ(prepared, !(c.changes && c.message == WM_GRE_TOTAL_SET_FORMULA)) << c.what;
    }
    // The refused rows left the accepted values in place. Pre-pass was set with 5 but reads back
    // as 1, which is why setting 1 afterwards counted as no change.
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_KIND, 0, total), GRE_AGGREGATE_SUM);
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_PREPASS, 0, total), 1);
    EXPECT_EQ(level(total), 65535);
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_FORMULA, 0, total), static_cast<LRESULT>(formula));
    // Messages for other kinds of objects answer nothing.
    const uint32_t input = r.input("Other");
    EXPECT_EQ(r.send(WM_GRE_TOTAL_SET_KIND, 1, input), 0);
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_BREAK_LEVEL, 0, input), 0);
}

// A total stores a level number, yet it must stay with the group it was set for. Each step
// therefore renumbers the groups and checks that the totals moved along.
TEST_F(TotalTest, BreakLevelsFollowTheirGroupsWhenGroupsMove) {
    const uint32_t outer = r.group(1, r.input("Region"));
    const uint32_t inner = r.group(2, r.input("City"));
    const uint32_t onInner = r.total("OnInner");
    const uint32_t onOuter = r.total("OnOuter");
    const uint32_t page = r.total("PerPage");
    ASSERT_EQ(setLevel(onInner, 2), 1);
    ASSERT_EQ(setLevel(onOuter, 1), 1);
    ASSERT_EQ(setLevel(page, 65535), 1);

    // A new outermost group pushes both in by one level.
    const uint32_t country = r.group(1, r.input("Country"));
    // Region goes from 1 to 2 and City from 2 to 3, and their totals follow.
    EXPECT_EQ(level(onOuter), 2);
    EXPECT_EQ(level(onInner), 3);
    // Moving the inner group to the top.
    ASSERT_EQ(r.send(WM_GRE_GROUP_SET_LEVEL, 1, inner), 1);
    // City goes from 3 to 1, which pushes Country from 1 to 2 and Region from 2 to 3.
    EXPECT_EQ(level(onInner), 1);
    EXPECT_EQ(r.groupInfo(country).level, 2);
    EXPECT_EQ(level(onOuter), 3);
    // Deleting a group: its totals reset at the start only; the others follow.
    ASSERT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, inner), 0);
    // With City gone from level 1, Country returns to 1 and Region to 2, so OnOuter drops from 3
    // to 2.
    EXPECT_EQ(level(onInner), 0);
    EXPECT_EQ(level(onOuter), 2);
    ASSERT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, outer), 0);
    EXPECT_EQ(level(onOuter), 0);
    EXPECT_EQ(level(page), 65535);  // not a group's level
}

TEST_F(TotalTest, LevelsSetBeforeTheirGroupsExistTakeThemWhenTheyCome) {
    // A report being read sets the totals' levels before it makes the groups.
    const uint32_t first = r.total("First");
    const uint32_t second = r.total("Second");
    // No group exists yet, but levels 1 and 2 are accepted all the same; refusing them would lose
    // the settings during reading.
    ASSERT_EQ(setLevel(first, 1), 1);
    ASSERT_EQ(setLevel(second, 2), 1);
    r.group(1, r.input("Region"));
    r.group(2, r.input("City"));
    // Region and City took over First and Second at levels 1 and 2. Country now pushes both in,
    // and the totals move with them to 2 and 3.
    r.group(1, r.input("Country"));
    EXPECT_EQ(level(first), 2);
    EXPECT_EQ(level(second), 3);
}

TEST_F(TotalTest, ListsOfTheTotalsDialogs) {
    // The popup is never shown. It owns both boxes, so destroying it at the end destroys them too.
    HWND dialog = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 10, 100, dialog, nullptr, nullptr,
                               nullptr);
    HWND list = CreateWindowA("LISTBOX", "", WS_CHILD, 0, 0, 10, 100, dialog, nullptr, nullptr, nullptr);
    const std::vector<std::string> functions = {"Value", "Average", "Count",  "Maximum",
                                                "Minimum", "CountNull", "Sum", "CountUnique"};
    // This entry must be gone after the filling, which shows that the box is emptied first and not
    // just added to.
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale"));
    EXPECT_EQ(r.send(WM_GRE_FILL_TOTAL_FUNCTION_COMBO, reinterpret_cast<WPARAM>(combo)), 1);
    EXPECT_EQ(BoxEntries(combo), functions);
    // The position in the list is the kind number itself, so a dialog can use the selected index
    // directly; Sum, for example, is 6 both ways.
    for (uint32_t kind = 0; kind < functions.size(); ++kind) {
        char text[32] = {};
        EXPECT_EQ(r.send(WM_GRE_TOTAL_FUNCTION_GET_NAME, kind, text), 1);
        EXPECT_EQ(text, functions[kind]);
        EXPECT_EQ(r.send(WM_GRE_TOTAL_FUNCTION_FROM_NAME, 0, functions[kind].c_str()), static_cast<LRESULT>(kind));
    }
    char text[32] = {};
    EXPECT_EQ(r.send(WM_GRE_TOTAL_FUNCTION_GET_NAME, 8, text), 0);
    // 0 can't mean "not found" here because it is the kind Value. Unlike the names of objects,
    // function names are matched with case.
    EXPECT_EQ(r.send(WM_GRE_TOTAL_FUNCTION_FROM_NAME, 0, "sum"), 0xFFFF);

    // Restart events: entry k from 2 on stands for level k - 1.
    r.group(1, r.input("Region"));
    r.group(2);  // a level without a break input keeps its entry
    r.group(3, r.input("City"));
    EXPECT_EQ(r.send(WM_GRE_FILL_TOTAL_RESET_COMBO, reinterpret_cast<WPARAM>(combo)), 1);
    // City is entry 4 and so level 3. If the empty entry of group 2 were left out, City would move
    // to entry 3 and be taken for level 2.
    EXPECT_EQ(BoxEntries(combo), (std::vector<std::string>{"First Fetch", "Page Break", "Region", "", "City"}));

    r.total("B");
    r.total("A");
    EXPECT_EQ(r.send(WM_GRE_FILL_TOTAL_LIST, reinterpret_cast<WPARAM>(list)), 1);
    // The list keeps the order of creation and does not sort.
    EXPECT_EQ(BoxEntries(list), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(r.send(WM_GRE_FILL_TOTAL_LIST, 0x7FFF0000), 0);  // not a window
    DestroyWindow(dialog);
}

TEST_F(TotalTest, DeletingRemovesTheNamedItemAndIsRefusedDuringARun) {
    const uint32_t total = r.total("T");
    // The item has to be read now, since the record can't be asked for it after the deletion.
    const uint32_t item = GreRecordAs<GreTotalRec>(r.ctx(), total, GRE_KIND_TOTAL)->expression;
    r.ctx()->runOpen = 1;
    r.send(WM_GRE_OBJECT_DELETE, 0, total);
    // The deletion sent during the run had no effect: the name still finds the same total.
    EXPECT_EQ(r.send(WM_GRE_FIND_TOTAL, 0, "T"), static_cast<LRESULT>(total));
    r.ctx()->runOpen = 0;
    // Set by hand so that the check below can see the deletion clear it.
    r.ctx()->engineFlags |= GRE_FLAG_PREPARED;
    r.take();
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, total), 0);
    // The event for the item comes first and carries no object, only the item; the event for the
    // total itself follows.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(0, GRE_NOTE_FORMULA_BOUND, 0, item),
                                           r.seen(total, GRE_NOTE_DELETED, GRE_KIND_TOTAL)}));
    EXPECT_EQ(r.send(WM_GRE_FIND_TOTAL, 0, "T"), 0);
    EXPECT_EQ(r.ctx()->engineFlags & GRE_FLAG_PREPARED, 0u);
    // With the item gone from the expression context, a formula naming T no longer parses.
    EXPECT_EQ(GEEParseString(r.expressions(), "T", "", nullptr, nullptr), nullptr);
}

}  // namespace
