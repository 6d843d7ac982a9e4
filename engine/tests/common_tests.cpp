// Properties common to several kinds: the caller's value, symbols by handle, the
// enumeration requests, condition formulas.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "grecommon.h"
#include "grecond.h"
#include "report_fixture.h"

namespace {

// Set answers the value that was there before, and get answers the present one. The counter gives
// the eleven cases 101 to 111. Every case leaves 7 behind where a value is kept, so two kinds
// sharing one store would show at once: the later one's first set would answer 7 instead of 0.
// Variables, totals and unknown handles answer 0 throughout, without an error.
TEST(CommonProperties, TheCallersValueOfEachKindThatHasOne) {
    Report r;
    const uint32_t input = r.input("Name");
    const uint32_t group = r.group(GRE_GROUP_DETAIL);
    const uint32_t block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t variable = r.variable("Rate");
    const uint32_t total = r.total("Sum");
    const uint32_t line = r.line(block);
    const uint32_t field = r.field(line, r.formula("Name"));
    const uint32_t box = r.item(WM_GRE_BOX_CREATE, block, 0, 0, 100, 100);
    const uint32_t picture = r.item(WM_GRE_PICTURE_CREATE, block, 0, 0, 100, 100);
    ASSERT_TRUE(line && field && box && picture);
    // Drops the notices of the creations above, so that the empty check after the loop speaks of
    // the set and get requests alone.
    r.take();
    const struct {
        const char* what;
        uint32_t object;
        bool has;
    } cases[] = {
        {"report by handle 0", 0, true}, {"input", input, true},     {"group", group, true},
        {"block", block, true},          {"line", line, true},       {"field", field, true},
        {"box", box, true},              {"picture", picture, true}, {"variable", variable, false},
        {"total", total, false},         {"no object", 0x7FFFFF00u, false},
    };
    uint32_t value = 100;
    for (const auto& c : cases) {
        ++value;
        EXPECT_EQ(r.sendBlock(WM_GRE_SET_USER_DATA, c.object, value), 0) << c.what;  // 0 at creation
        EXPECT_EQ(r.send(WM_GRE_GET_USER_DATA, 0, c.object), c.has ? value : 0) << c.what;
        EXPECT_EQ(r.sendBlock(WM_GRE_SET_USER_DATA, c.object, 7), c.has ? value : 0) << c.what;
    }
    // The report's own handle names the same value as 0; no notices, no change mark.
    EXPECT_EQ(r.send(WM_GRE_GET_USER_DATA, 0, r.handle), 7);
    EXPECT_TRUE(r.take().empty());
    EXPECT_EQ(r.ctx()->modified, 1);  // from the creations only
    // The creations left the mark at 1, so it has to be cleared first; otherwise a set that marks
    // the report could not be told from one that does not.
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.sendBlock(WM_GRE_SET_USER_DATA, input, 9);
    EXPECT_EQ(r.ctx()->modified, 0);
}

// GreEvalBlockCondition answers 1 when the block is held back and 0 when it prints, and on the way
// writes the suppressed bits into the flags of the block's lines and fields. The test goes from a
// block without lines, to conditions on lines and fields, to conditions that change between two
// evaluations.
TEST(Conditions, ABlockSetsTheSuppressedMarksOfItsLinesAndFields) {
    Report r;
    r.group(GRE_GROUP_DETAIL);
    r.group(GRE_GROUP_REPORT);
    const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t header = r.block(GRE_GROUP_REPORT, GRE_SLOT_HEADER);
    // Tries the kinds in turn, since GreRecordAs gives null for another kind. The last one is not
    // checked, so the handle must be of a block, a line or a field.
    auto flags = [&](uint32_t object) -> uint32_t {
        if (auto* b = GreRecordAs<GreBlockRec>(r.ctx(), object, GRE_KIND_BLOCK)) return b->flags;
        if (auto* l = GreRecordAs<GreLineRec>(r.ctx(), object, GRE_KIND_LINE)) return l->flags;
        return GreRecordAs<GreFieldRec>(r.ctx(), object, GRE_KIND_FIELD)->flags;
    };
    // A null formula sends handle 0, which takes the object's condition away again.
    auto condition = [&](uint32_t object, const char* formula) {
        r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, object, formula ? r.formula(formula) : 0);
    };
    // Blocks without lines: a detail block needs a minimum height to print.
    EXPECT_EQ(GreEvalBlockCondition(r.ctx(), detail), 1);
    EXPECT_EQ(GreEvalBlockCondition(r.ctx(), header), 0);
    // The block still has no lines; the height of 100 alone turns the answer from 1 to 0.
    r.send(WM_GRE_SET_MINIMUM_HEIGHT, 100, detail);
    EXPECT_EQ(GreEvalBlockCondition(r.ctx(), detail), 0);
    EXPECT_EQ(flags(detail) & GRE_BLOCK_SUPPRESSED, 0u);

    const uint32_t shown = r.line(detail);
    const uint32_t hidden = r.line(detail, shown);
    const uint32_t kept = r.field(shown, r.formula("'a'"));
    const uint32_t dropped = r.field(shown, r.formula("'b'"));
    const uint32_t inHidden = r.field(hidden, r.formula("'c'"));
    // Zero and the empty text both count as false, 1 as true. That gives one held-back line, and
    // one held-back field beside a kept one in the line that prints.
    condition(hidden, "0");
    condition(dropped, "''");
    condition(kept, "1");
    // The block has no condition of its own, so it prints although parts of it are held back.
    EXPECT_EQ(GreEvalBlockCondition(r.ctx(), detail), 0);
    EXPECT_EQ(flags(shown) & GRE_LINE_SUPPRESSED, 0u);
    EXPECT_NE(flags(hidden) & GRE_LINE_SUPPRESSED, 0u);
    EXPECT_EQ(flags(kept) & GRE_FIELD_SUPPRESSED, 0u);
    EXPECT_NE(flags(dropped) & GRE_FIELD_SUPPRESSED, 0u);
    EXPECT_EQ(flags(inHidden) & GRE_FIELD_SUPPRESSED, 0u);  // its line is held back whole
    // Conditions that change are read again; a held-back block stops there.
    condition(hidden, nullptr);
    // The hidden line has just lost its condition, but the block's own is looked at first and is
    // false. The evaluation ends before the lines, so the line's old mark stays set.
    condition(detail, "0");
    EXPECT_EQ(GreEvalBlockCondition(r.ctx(), detail), 1);
    EXPECT_NE(flags(detail) & GRE_BLOCK_SUPPRESSED, 0u);
    EXPECT_NE(flags(hidden) & GRE_LINE_SUPPRESSED, 0u);  // left as it was
    // With the block's condition gone the evaluation reaches the lines again, and the line without
    // a condition has its mark cleared.
    condition(detail, nullptr);
    EXPECT_EQ(GreEvalBlockCondition(r.ctx(), detail), 0);
    EXPECT_EQ(flags(hidden) & GRE_LINE_SUPPRESSED, 0u);
}

// A lookup by handle must match in kind as well: the total's handle asked for as a variable gives
// null, and so does the report's own handle, as a report is no symbol. The lookup by name keeps to
// inputs in the same way, so the variable "Rate" is not found there.
TEST(CommonProperties, SymbolsAreFoundByHandleAndKind) {
    Report r;
    const uint32_t input = r.input("Name");
    const uint32_t variable = r.variable("Rate");
    const uint32_t total = r.total("Sum");
    // The two lookups must give the same record, not merely some record.
    EXPECT_EQ(GreFindSymbol(r.ctx(), input, GRE_KIND_INPUT), GreRecordOf(r.ctx(), input, GRE_KIND_INPUT));
    EXPECT_NE(GreFindSymbol(r.ctx(), variable, GRE_KIND_VARIABLE), nullptr);
    EXPECT_NE(GreFindSymbol(r.ctx(), total, GRE_KIND_TOTAL), nullptr);
    EXPECT_EQ(GreFindSymbol(r.ctx(), total, GRE_KIND_VARIABLE), nullptr);
    EXPECT_EQ(GreFindSymbol(r.ctx(), r.handle, GRE_KIND_REPORT), nullptr);
    EXPECT_EQ(r.send(WM_GRE_FIND_INPUT, 0, "Name"), static_cast<LRESULT>(input));
    EXPECT_EQ(r.send(WM_GRE_FIND_INPUT, 0, "Rate"), 0);
}

// Collect is a plain function without state of its own, so its visits gather here. Clear it before
// an enumeration whose visits are to be counted.
std::vector<uint32_t> g_visits;
// The user value serves as the limit. The object is recorded before the test, so a limit of 1
// still takes one visit: 1 < 1 is false and the enumeration stops there. With 10 and two inputs it
// runs to its end.
BOOL CALLBACK Collect(HWND, uint32_t object, uint32_t, uintptr_t user) {
    g_visits.push_back(object);
    return g_visits.size() < user;
}

// The answer tells whether the request could be carried out, not how far it went: 1 also when the
// callback stops early or the mask selects nothing, 0 without a callback, with a message below
// WM_USER, or in a window without a report.
TEST(CommonProperties, EnumerationRequestsOfCallersAndWindows) {
    Report r;
    const uint32_t a = r.input("A");
    const uint32_t b = r.input("B", GRE_TYPE_STRING, a);
    GreEnumObjectsRequest request = {GRE_KIND_INPUT, Collect, 10};
    g_visits.clear();
    EXPECT_EQ(r.send(WM_GRE_ENUM_OBJECTS, 0, &request), 1);
    EXPECT_EQ(g_visits, (std::vector<uint32_t>{a, b}));
    request.user = 1;  // the callback stops after one
    g_visits.clear();
    EXPECT_EQ(r.send(WM_GRE_ENUM_OBJECTS, 0, &request), 1);
    EXPECT_EQ(g_visits.size(), 1u);
    // The list is left uncleared here: its size staying at 1 shows that an empty mask makes no
    // visit.
    request.kindMask = 0;
    EXPECT_EQ(r.send(WM_GRE_ENUM_OBJECTS, 0, &request), 1);
    EXPECT_EQ(g_visits.size(), 1u);
    request.callback = nullptr;
    EXPECT_EQ(r.send(WM_GRE_ENUM_OBJECTS, 0, &request), 0);

    {
        VisitWindow receiver(WM_USER + 500);
        GreEnumToWindowRequest packed = {GRE_KIND_INPUT, GreWindowWord(receiver.hwnd()), WM_USER + 500, 0};
        EXPECT_EQ(r.send(WM_GRE_ENUM_OBJECTS_TO_WINDOW, 0, &packed), 1);
        EXPECT_EQ(receiver.objects(), (std::vector<uint32_t>{a, b}));
        packed.message = WM_USER - 1;  // a system message is no visit
        EXPECT_EQ(r.send(WM_GRE_ENUM_OBJECTS_TO_WINDOW, 0, &packed), 0);
    }
    EngineWindow bare;  // no report
    // The callback was set to null above. It is put back so that the 0 below comes from the
    // missing report and not from the request.
    request.callback = Collect;
    request.kindMask = GRE_KIND_ALL_MASK;
    EXPECT_EQ(bare.send(WM_GRE_ENUM_OBJECTS, 0, &request), 0);
}

// The answer 1 means held back. Zero, null and the empty text do that; any other value in the
// table prints, a negative or very small number included. N, D and S are never given a value here,
// yet "N = NULL" prints, since the comparison itself is true.
TEST(Conditions, AConditionHoldsItsObjectBackWhenItIsFalse) {
    Report r;
    r.variable("N");
    r.variable("D", GRE_TYPE_DATE);
    r.variable("S", GRE_TYPE_STRING);
    const struct {
        const char* formula;
        int suppressed;
    } cases[] = {
        {"0", 1},          {"1", 0},          {"-5", 0},     {"N", 1},  // N is null
        {"0.0001", 0},     {"D", 1},          {"#2024-01-31#", 0},       {"''", 1},
        {"'x'", 0},        {"S", 1},          {"Number(S & 'x')", 0},  // a failed evaluation lets it print
        {"N = NULL", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GreEvalConditionFormula(r.ctx(), r.formula(c.formula)), c.suppressed) << c.formula;
    // An object without a condition prints.
    EXPECT_EQ(GreEvalConditionFormula(r.ctx(), 0), 0);
}

}  // namespace

// The records that carry window handles, written and read byte by byte as callers of
// either width lay them out: each window is a 32-bit field, user values and pointers
// are of the pointer's width.
TEST(CommonProperties, WindowHandlesTravelInThirtyTwoBitFields) {
#if defined(__x86_64__)
    // The 16-bit mask is padded to 4 for the window, the message ends at 10, and the pointer-wide
    // user value is aligned up to 16. In the visit the kind ends at 10 too, which again gives 16.
    constexpr size_t kWindowAt = 4, kMessageAt = 8, kUserAt = 16, kVisitUserAt = 16;
#else
    // Here the fields follow each other without padding: 2 + 4 + 2 puts the request's user value
    // at 8, and 4 + 4 + 2 the visit's at 10.
    constexpr size_t kWindowAt = 2, kMessageAt = 6, kUserAt = 8, kVisitUserAt = 10;
#endif
    // The type of the value decides how many bytes are written, hence the explicit uint16_t and
    // uintptr_t below. Copying bytes also works at places that are not aligned, such as 2 and 6.
    const auto put = [](unsigned char* at, auto value) { std::memcpy(at, &value, sizeof value); };
    // The value passed in only names the type to read; it is overwritten.
    const auto get = [](const unsigned char* at, auto value) {
        std::memcpy(&value, at, sizeof value);
        return value;
    };

    // The creation record: the owner in its first 32 bits, and nothing read after them.
    EngineWindow owner;
    unsigned char creation[8];
    put(creation, GreWindowWord(owner.hwnd()));
    // Set bits behind the owner: if the engine read a handle of 64 bits, they would become part of
    // it and the owner would not match.
    put(creation + 4, 0xFFFFFFFFu);
    EngineWindow owned(reinterpret_cast<const GreEngineCreateRecord*>(creation));
    ASSERT_NE(owned.ctx(), nullptr);
    EXPECT_EQ(owned.ctx()->owner, owner.hwnd());

    // The request to visit a window, and the visit that the window receives.
    Report r;
    const uint32_t input = r.input("A");
    VisitWindow receiver(WM_USER + 500);
    // Room for both layouts, which end at byte 24 or 12; the gaps between the fields are zero.
    unsigned char request[32] = {};
    put(request, uint16_t{GRE_KIND_INPUT});
    put(request + kWindowAt, GreWindowWord(receiver.hwnd()));
    put(request + kMessageAt, uint16_t{WM_USER + 500});
    // The value fits in 32 bits, so the same one can be sent and compared in both widths.
    put(request + kUserAt, uintptr_t{0x5A5A1234});
    ASSERT_EQ(r.send(WM_GRE_ENUM_OBJECTS_TO_WINDOW, 0, request), 1);
    ASSERT_EQ(receiver.visits.size(), 1u);
    unsigned char visit[sizeof(GreEnumVisit)];
    // Taken apart as bytes, so that the checks rest on the offsets and not on how the structure is
    // declared here.
    std::memcpy(visit, &receiver.visits[0], sizeof visit);
    EXPECT_EQ(GreWordWindow(get(visit, uint32_t{})), r.engine.hwnd());
    EXPECT_EQ(get(visit + 4, uint32_t{}), input);
    EXPECT_EQ(get(visit + 8, uint16_t{}), GRE_KIND_INPUT);
    EXPECT_EQ(get(visit + kVisitUserAt, uintptr_t{}), uintptr_t{0x5A5A1234});
}
