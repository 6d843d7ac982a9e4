// Inputs through the engine messages: creation and its refusals, positions, names,
// data types and their named items, ordering by break groups, deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gregee.h"
#include "report_fixture.h"

namespace {

// Creates, moves, renames, retypes and deletes inputs by message, each test on a fresh Report. The
// effects are read back in up to four places: the answer, the input list, the input's named item
// in the expression context, and the notices sent. Calling take() returns the notices gathered so
// far and empties them, so tests call it just before the step they check. Notices are compared in
// order, which makes their sequence part of what is tested.
const std::string k64(64, 'n');
// One character over the longest name accepted.
const std::string k65(65, 'n');

// The data type of an input's named item in the expression context, -1 without one.
int itemType(const Report& r, uint32_t input) {
    const auto* rec = GreRecordAs<GreInputRec>(r.ctx(), input, GRE_KIND_INPUT);
    // An object input has no named item, so this is the answer expected for it.
    if (!rec || !rec->expression) return -1;
    return GEEGetExpressionDataType(r.expressions(), GreHexp(rec->expression));
}

TEST(Inputs, CreationChecksNameTypeAndPlace) {
    Report r;
    const uint32_t first = r.input("Amount", GRE_TYPE_NUMBER);
    ASSERT_NE(first, 0u);
    // A valid handle of the wrong kind, to show that "after" must name an input and not just an
    // existing object.
    const uint32_t group = r.group(GRE_GROUP_DETAIL);
    const struct {
        const char* name;
        std::string text;
        uint16_t type;
        uint32_t after;
        bool made;
    } cases[] = {
        {"64 characters", k64, GRE_TYPE_STRING, 0, true},
        {"65 characters", k65, GRE_TYPE_STRING, 0, false},
        {"empty name", "", GRE_TYPE_STRING, 0, false},
        {"name in use, other case", "AMOUNT", GRE_TYPE_STRING, 0, false},
        {"type 2", "Two", 2, 0, false},
        {"type 0", "Zero", 0, 0, false},
        {"an object input", "Photo", GRE_TYPE_OBJECT, 0, true},
        {"a date after an input", "When", GRE_TYPE_DATE, first, true},
        {"after a group", "Where", GRE_TYPE_STRING, group, false},
        {"after a made-up handle", "Who", GRE_TYPE_STRING, 0x7FFFFFF0u, false},
    };
    for (const auto& c : cases) {
        r.take();
        const uint32_t input = r.input(c.text.c_str(), c.type, c.after);
        EXPECT_EQ(input != 0, c.made) << c.name;
        if (!input) {
            EXPECT_TRUE(r.take().empty()) << c.name;
            continue;
        }
        const auto* rec = GreRecordAs<GreInputRec>(r.ctx(), input, GRE_KIND_INPUT);
        // The binding notice comes before the creation notice. An object input gets it too, with 0
        // as its expression.
        EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(input, GRE_NOTE_FORMULA_BOUND, GRE_KIND_INPUT, rec->expression),
                                               r.seen(input, GRE_NOTE_CREATED, GRE_KIND_INPUT)}))
            << c.name;
        EXPECT_EQ(rec->expression != 0, c.type != GRE_TYPE_OBJECT) << c.name;
        const GreInputInfo info = r.inputInfo(input);
        EXPECT_EQ(info.name, c.text) << c.name;
        EXPECT_EQ(info.type, c.type) << c.name;
        EXPECT_EQ(info.length, 10u) << c.name;
    }
    // Named values of the library's types: 0 number, 1 date, 2 string.
    EXPECT_EQ(itemType(r, first), GEE_TYPE_NUMBER);
    // Without an "after" an input goes to the head: Amount, then k64 before it, then Photo before
    // both. When was placed after Amount and so ends the list.
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"Photo", k64, "Amount", "When"}));

    // Refused while a run is open, and without a report.
    r.ctx()->runOpen = 1;
    EXPECT_EQ(r.input("Late"), 0u);
    EngineWindow bare;
    GreInputCreateRecord record = {0, GRE_TYPE_STRING, 0, "Name"};
    EXPECT_EQ(bare.send(WM_GRE_INPUT_CREATE, 0, &record), 0);
}

TEST(Inputs, PositionsFollowTheListAndCanBeChanged) {
    Report r;
    const uint32_t a = r.input("A");
    const uint32_t b = r.input("B", GRE_TYPE_STRING, a);
    const uint32_t c = r.input("C");  // no "after": at the head
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(r.send(WM_GRE_GET_INPUT_COUNT) & 0xFFFF, 3);
    const GreInputInfo info = r.inputInfo(a);
    EXPECT_EQ(info.previous, c);
    EXPECT_EQ(info.next, b);
    EXPECT_EQ(r.pageInfo().firstInput, c);
    // Positions count from 1, so 4 is one past the end of three inputs.
    EXPECT_EQ(r.send(WM_GRE_INPUT_FROM_INDEX, 4), 0);

    r.take();
    // The index is the position the input has after the move: C, A, B with C sent to 3 becomes A,
    // B, C.
    EXPECT_EQ(r.send(WM_GRE_INPUT_SET_INDEX, 3, static_cast<LPARAM>(c)), 1);
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(c, GRE_NOTE_CHANGED, GRE_KIND_INPUT)}));
    EXPECT_EQ(r.send(WM_GRE_INPUT_SET_INDEX, 1, static_cast<LPARAM>(b)), 1);
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(r.send(WM_GRE_INPUT_SET_INDEX, 1, static_cast<LPARAM>(b)), 1);  // where it is already
    // Two calls were made since the last take(), but only the one that moved B sent a notice.
    EXPECT_TRUE(r.take().size() == 1);
    for (WPARAM refused : {0, 4}) EXPECT_EQ(r.send(WM_GRE_INPUT_SET_INDEX, refused, static_cast<LPARAM>(a)), 0);
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"B", "A", "C"}));
}

TEST(Inputs, RenamingKeepsTheCreationRulesAndTheNamedItem) {
    Report r;
    const uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER);
    r.input("Other");
    const uint32_t item = GreRecordAs<GreInputRec>(r.ctx(), amount, GRE_KIND_INPUT)->expression;
    r.take();
    auto rename = [&](const std::string& name) {
        return r.sendBlock(WM_GRE_INPUT_SET_NAME, amount, reinterpret_cast<uintptr_t>(name.c_str()));
    };
    // The last name differs from the existing "Other" only in case, which counts as in use.
    for (const std::string& refused : {k65, std::string(200, 'x'), std::string(), std::string("other")})
        EXPECT_EQ(rename(refused), 0) << refused.size();
    EXPECT_EQ(r.inputInfo(amount).name, std::string("Amount"));
    EXPECT_TRUE(r.take().empty());

    // Allowed during a run; the named item and its expression follow the new name.
    r.ctx()->runOpen = 1;
    EXPECT_EQ(rename(k64), 1);
    EXPECT_EQ(r.inputInfo(amount).name, k64);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(amount, GRE_NOTE_CHANGED, GRE_KIND_INPUT)}));
    char text[80] = {};
    GEEGetExpressionText(r.expressions(), GreHexp(item), sizeof text, text);
    EXPECT_EQ(text, k64);
    // The handle is the one read before the rename, so whatever refers to the expression by handle
    // still finds it.
    EXPECT_EQ(GreRecordAs<GreInputRec>(r.ctx(), amount, GRE_KIND_INPUT)->expression, item);
}

TEST(Inputs, ChangingTheTypeRegistersTheNameAgain) {
    Report r;
    const uint32_t input = r.input("Price", GRE_TYPE_NUMBER);
    auto setType = [&](uint32_t type) {
        GreInputTypeRecord record = {input, type};
        return r.send(WM_GRE_INPUT_SET_TYPE, 0, &record);
    };
    r.take();
    EXPECT_EQ(setType(GRE_TYPE_STRING), 1);
    EXPECT_EQ(itemType(r, input), GEE_TYPE_STRING);
    EXPECT_EQ(r.inputInfo(input).length, 0u);  // the message sets no length
    // Turning the input into an object drops its named item; the date type below gives it one
    // again.
    EXPECT_EQ(setType(GRE_TYPE_OBJECT), 1);
    EXPECT_EQ(itemType(r, input), -1);
    EXPECT_EQ(setType(GRE_TYPE_DATE), 1);
    EXPECT_EQ(itemType(r, input), GEE_TYPE_DATETIME);
    // Only the input's own change notices are counted, so others sent while the named item is
    // replaced do not matter.
    auto changes = [&] {
        const auto notices = r.take();
        return std::count(notices.begin(), notices.end(), r.seen(input, GRE_NOTE_CHANGED, GRE_KIND_INPUT));
    };
    // One for each of the three accepted changes: string, object and date.
    EXPECT_EQ(changes(), 3);
    EXPECT_EQ(setType(GRE_TYPE_DATE), 1);  // the same type: no change
    EXPECT_EQ(setType(2), 0);
    EXPECT_EQ(setType(6), 0);
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(r.inputInfo(input).type, GRE_TYPE_DATE);
}

TEST(Inputs, OrderingByBreaksPutsBreakInputsFirstInLevelOrder) {
    Report r;
    r.input("D");
    const uint32_t c = r.input("C");
    r.input("B");
    const uint32_t a = r.input("A");
    // Creation at the head left the list as A, B, C, D. Breaks at level 1 on C and level 2 on A
    // bring those two to the front in that order, and B and D follow as they stood.
    r.group(1, c);
    r.group(2, a);
    r.group(GRE_GROUP_DETAIL);
    r.take();
    EXPECT_EQ(r.send(WM_GRE_INPUTS_ORDER_BY_BREAKS), 1);
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"C", "A", "B", "D"}));
    // The new order is told once, for the report, not once per moved input.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(r.handle, GRE_NOTE_CHANGED, GRE_KIND_REPORT)}));
}

TEST(Inputs, DeletingAnInputRenumbersTheRestAndLeavesNoGroupOnIt) {
    Report r;
    const uint32_t a = r.input("A");
    const uint32_t b = r.input("B", GRE_TYPE_STRING, a);
    const uint32_t group = r.group(1, a);
    const uint32_t item = GreRecordAs<GreInputRec>(r.ctx(), a, GRE_KIND_INPUT)->expression;
    r.take();
    // Deletion answers 0 on success and the handle itself when it fails, as the last check shows.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(a)), 0);
    // Its named item's expression is unbound and gone, then the input itself.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(0, GRE_NOTE_FORMULA_BOUND, 0, item),
                                           r.seen(a, GRE_NOTE_DELETED, GRE_KIND_INPUT)}));
    EXPECT_EQ(GEEGetExpressionOrdinal(r.expressions(), GreHexp(item)), -1);
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(r.inputInfo(b).position, 1u);
    // The group outlives its input and is left with no break input.
    EXPECT_EQ(r.groupInfo(group).breakInput, 0u);
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(a)), static_cast<LRESULT>(a));  // gone
}

}  // namespace
