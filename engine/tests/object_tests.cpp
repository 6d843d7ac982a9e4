// Object handles in a report: lookup by kind and place, stale, forged and wrong-kind
// handles, the walk over all objects, and the messages every kind answers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "greobj.h"

namespace {

// A report with fields in every row of the block table, built out of walk order.
struct Bands {
    // Groups are made in the row order 0, 2, 1, 10, 9, and below them footers go in before
    // headers. The walk's order matches neither, so a walk that merely followed creation order
    // would fail the test that uses this.
    explicit Bands(GreEngineContext* ctx) : m(ctx) {
        m.report();
        for (int row : {0, 2, 1, 10, 9}) m.group(static_cast<uint16_t>(row));  // detail, breaks, page, report
        add("D", GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        add("B2F", 2, GRE_SLOT_FOOTER);
        add("B2H", 2, GRE_SLOT_HEADER);
        add("B1F", 1, GRE_SLOT_FOOTER);
        add("B1H", 1, GRE_SLOT_HEADER);
        add("PF", GRE_GROUP_PAGE, GRE_SLOT_FOOTER);
        add("PH", GRE_GROUP_PAGE, GRE_SLOT_HEADER);
        add("RF", GRE_GROUP_REPORT, GRE_SLOT_FOOTER);
        add("RH", GRE_GROUP_REPORT, GRE_SLOT_HEADER);
    }
    // Makes a block in the given cell, one line in it and one field in that line. The field's
    // handle alone is kept, so a walk masked to fields can be read back as a list of block names.
    void add(const std::string& name, uint16_t row, uint16_t slot) {
        const uint32_t block = m.block(row, slot);
        names[m.field(m.line(block))] = name;
    }
    ModelBuilder m;
    std::map<uint32_t, std::string> names;  // field -> the block it is in
};

// Compared member by member, so a whole walk can be checked against an expected list in one
// EXPECT_EQ, order and kinds included.
struct Visit {
    uint32_t object, kind;
    bool operator==(const Visit&) const = default;
};

struct WalkState {
    std::vector<Visit> visits;
    // The count of visits at which Record ends the walk. A vector's size never equals -1, so that
    // value lets the walk run to its end.
    int stopAfter;
};

// Finds its WalkState through the user value. The visit is stored before the count is compared, so
// the one that stops the walk is recorded too: with stopAfter 3 the third call returns 0 and three
// visits remain.
BOOL CALLBACK Record(HWND, uint32_t object, uint32_t kind, uintptr_t user) {
    auto* s = reinterpret_cast<WalkState*>(user);
    s->visits.push_back({object, kind});
    return static_cast<int>(s->visits.size()) != s->stopAfter;
}

// Runs one enumeration with Record as its callback and returns what was visited. The state is a
// local whose address goes out in request.user, so this relies on the callbacks being done when
// GreEnumerateObjects returns. The answer is expected to be 1 even when Record cuts the walk
// short.
std::vector<Visit> Walk(GreEngineContext* ctx, uint16_t mask, int stopAfter = -1) {
    WalkState state{{}, stopAfter};
    GreEnumRequest request = {};
    request.delivery = GRE_ENUM_TO_FUNCTION;
    request.kindMask = mask;
    request.user = reinterpret_cast<uintptr_t>(&state);
    request.function = Record;
    EXPECT_EQ(GreEnumerateObjects(ctx, &request), 1);
    return state.visits;
}

TEST(ObjectWalk, FieldsComeReportPageBreakLevelsThenDetail) {
    EngineWindow engine;
    Bands bands(engine.ctx());
    std::vector<std::string> order;
    for (const Visit& v : Walk(engine.ctx(), GRE_KIND_FIELD)) {
        EXPECT_EQ(v.kind, static_cast<uint32_t>(GRE_KIND_FIELD));
        // An unknown handle would add an empty name here instead of failing at once, and the
        // comparison below would then show it.
        order.push_back(bands.names[v.object]);
    }
    // Break levels come in ascending order and each header before its footer, but detail comes
    // last although its row is 0, so this is not plain row order.
    EXPECT_EQ(order, (std::vector<std::string>{"RH", "RF", "PH", "PF", "B1H", "B1F", "B2H", "B2F", "D"}));
}

TEST(ObjectWalk, EachBlockIsFollowedByItsItemsThenTheListsComeLast) {
    EngineWindow engine;
    ModelBuilder m(engine.ctx());
    const uint32_t report = m.report();
    const uint32_t group = m.group(GRE_GROUP_DETAIL);
    const uint32_t block = m.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t line1 = m.line(block);
    const uint32_t field1 = m.field(line1);
    const uint32_t field2 = m.field(line1);
    const uint32_t line2 = m.line(block);
    const uint32_t graph = m.graph(block);
    const uint32_t picture = m.picture(block);
    const uint32_t box = m.box(block);
    const uint32_t total = m.total("T");
    const uint32_t input = m.input("I");
    const uint32_t crosstab = m.crosstab("X");
    const uint32_t variable = m.variable("V");
    // The order differs from that of creation above: boxes, pictures and graphs come before the
    // lines, which were made first, and each line is followed at once by its fields. Likewise the
    // input and variable lists come before the total, which was made ahead of them.
    EXPECT_EQ(Walk(engine.ctx(), GRE_KIND_ALL_MASK),
              (std::vector<Visit>{{report, 1},
                                  {group, 4},
                                  {block, 8},
                                  {box, 16},
                                  {picture, 256},
                                  {graph, 2048},
                                  {line1, 32},
                                  {field1, 64},
                                  {field2, 64},
                                  {line2, 32},
                                  {input, 2},
                                  {variable, 128},
                                  {total, 512},
                                  {crosstab, 1024}}));
    // A visit that answers 0 ends the walk.
    EXPECT_EQ(Walk(engine.ctx(), GRE_KIND_ALL_MASK, 3).size(), 3u);
}

TEST(ObjectWalk, AWindowGetsOneMessagePerObject) {
    // The receiver is set up for one message number, and request.message below must name the same
    // one for the visits to be collected.
    VisitWindow receiver(WM_USER + 900);
    EngineWindow engine;
    ModelBuilder m(engine.ctx());
    m.report();
    const uint32_t a = m.input("A");
    const uint32_t b = m.input("B");
    GreEnumRequest request = {};
    request.delivery = GRE_ENUM_TO_WINDOW;
    request.kindMask = GRE_KIND_INPUT;
    request.user = 0xC0FFEE;
    request.window = receiver.hwnd();
    request.message = WM_USER + 900;
    GreEnumerateObjects(engine.ctx(), &request);
    // Read straight after the call with no message loop run here, so the test depends on the
    // messages having been handled by the time the enumeration returns.
    const std::vector<GreEnumVisit>& visits = receiver.visits;
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(GreWordWindow(visits[0].engine), engine.hwnd());
    EXPECT_EQ(visits[0].object, a);
    EXPECT_EQ(visits[1].object, b);
    EXPECT_EQ(visits[1].kind, GRE_KIND_INPUT);
    EXPECT_EQ(visits[1].user, 0xC0FFEEu);
    // The OR is 0 only if both fields are, so one check covers the two.
    EXPECT_EQ(visits[1].zero1 | visits[1].zero2, 0u);
}

// The members are built by their initialisers in the order they are declared, and later ones use
// earlier ones: the engine gives the context, the context the builder, the block its line, the
// line its field. Moving a member above one it uses would read a value not yet set.
struct ObjectTest : ::testing::Test {
    EngineWindow engine;
    GreEngineContext* ctx = engine.ctx();
    ModelBuilder m{ctx};
    uint32_t report = m.report();
    uint32_t group = m.group(GRE_GROUP_DETAIL);
    uint32_t block = m.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    uint32_t line = m.line(block);
    uint32_t field = m.field(line);
    uint32_t box = m.box(block);
    uint32_t picture = m.picture(block);
    uint32_t graph = m.graph(block);
    uint32_t breakGroup = m.group(1);
    uint32_t header = m.block(1, GRE_SLOT_HEADER);
    uint32_t firstInput = m.input("First");
    // Deliberately the second input: its position, 2, can be told apart from a default of 0 or 1.
    uint32_t input = m.input("Second");
    uint32_t variable = m.variable("Rate");
    uint32_t total = m.total("Sum1");
    uint32_t crosstab = m.crosstab("Sales");

    // Asks for an object's kind by message. The answer structure starts at 0xFFFF so that a field
    // left unwritten shows up; when the message answers 0 the caller gets {0, 0} instead, and the
    // raw answer goes to result if one is given.
    GreObjectKindInfo kindOf(uint32_t object, LRESULT* result = nullptr) {
        GreObjectKindInfo info = {0xFFFF, 0xFFFF};
        GreObjectBlock ob = {};
        ob.object = object;
        ob.pointer = &info;
        const LRESULT r = engine.send(WM_GRE_GET_OBJECT_KIND, 0, &ob);
        if (result) *result = r;
        return r ? info : GreObjectKindInfo{0, 0};
    }
};

// What place means depends on the kind: a group's row, a block's slot, the block that holds a
// line, box, picture or graph, the line that holds a field, and 0 for the report and the named
// items. The slot is the address of the context's cell holding the handle, or null for objects
// that have no such cell.
TEST_F(ObjectTest, EveryKindIsFoundWithItsPlace) {
    const struct {
        uint32_t object;
        uint16_t kind;
        uint32_t place;
        uint32_t* slot;
    } cases[] = {
        {report, GRE_KIND_REPORT, 0, &ctx->report},
        {group, GRE_KIND_GROUP, GRE_GROUP_DETAIL, &ctx->blocks[0][GRE_GROUP_COLUMN]},
        {breakGroup, GRE_KIND_GROUP, 1, &ctx->blocks[1][GRE_GROUP_COLUMN]},
        {block, GRE_KIND_BLOCK, GRE_SLOT_DETAIL, &ctx->blocks[0][GRE_SLOT_DETAIL]},
        {header, GRE_KIND_BLOCK, GRE_SLOT_HEADER, &ctx->blocks[1][GRE_SLOT_HEADER]},
        {line, GRE_KIND_LINE, block, nullptr},
        {field, GRE_KIND_FIELD, line, nullptr},
        {box, GRE_KIND_BOX, block, nullptr},
        {picture, GRE_KIND_PICTURE, block, nullptr},
        {graph, GRE_KIND_GRAPH, block, nullptr},
        {input, GRE_KIND_INPUT, 0, nullptr},
        {variable, GRE_KIND_VARIABLE, 0, nullptr},
        {total, GRE_KIND_TOTAL, 0, nullptr},
        {crosstab, GRE_KIND_CROSSTAB, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Starts as neither null nor a real cell, so the cases expecting nullptr prove that the
        // lookup wrote it. The 0xFFFF in place does the same for the places that are 0.
        uint32_t* slot = reinterpret_cast<uint32_t*>(1);
        uint16_t kind = 0;
        uint32_t place = 0xFFFF;
        void* record = nullptr;
        ASSERT_EQ(GreFindObject(ctx, c.object, &slot, &kind, &place, &record), 1);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(place, c.place);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(static_cast<GreRecordHead*>(record)->handle, c.object);
        // The message answers the kind, and for inputs their position.
        LRESULT result = 0;
        const GreObjectKindInfo info = kindOf(c.object, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(info.kind, c.kind);
        // The index has 16 bits, so where the place is a handle just its low word is compared:
        // 0x12345 would be expected as 0x2345.
        EXPECT_EQ(info.index, c.kind == GRE_KIND_INPUT ? 2u : (c.place & 0xFFFF));
    }
}

TEST_F(ObjectTest, StaleAndForgedHandlesAreRefused) {
    EngineWindow other;
    ModelBuilder otherModel(other.ctx());
    otherModel.report();
    // A live handle, but of another engine's report: it must mean nothing in this context.
    const uint32_t foreign = otherModel.input("Foreign");
    for (uint32_t forged : {0u, foreign, 0xDEADBEEFu, crosstab + 100000}) {
        LRESULT result = 1;
        kindOf(forged, &result);
        EXPECT_EQ(result, 0) << forged;
        EXPECT_EQ(GreFindObject(ctx, forged, nullptr, nullptr, nullptr, nullptr), 0) << forged;
    }
    // Deleting a block takes what it holds with it; none of their handles is found
    // again, and new objects get new handles.
    const std::set<uint32_t> gone = {block, line, field, box, picture, graph};
    // Deletion answers 0 when it is done and the handle itself when it is refused, which is why
    // the same call repeated below expects block back.
    EXPECT_EQ(engine.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(block)), 0);
    for (uint32_t h : gone) {
        LRESULT result = 1;
        kindOf(h, &result);
        EXPECT_EQ(result, 0) << h;
    }
    EXPECT_EQ(engine.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(block)), static_cast<LRESULT>(block));
    EXPECT_EQ(engine.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)), 0);
    // The same cell is filled again and again. If a dead handle were given out anew, a caller
    // still holding it would reach the wrong object.
    for (int i = 0; i < 50; ++i) {
        const uint32_t fresh = m.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        EXPECT_EQ(gone.count(fresh), 0u);
    }
    // Without a report nothing is found at all.
    ctx->report = 0;
    // The input was not deleted, so the refusal comes from the zeroed report handle alone.
    LRESULT result = 1;
    kindOf(input, &result);
    EXPECT_EQ(result, 0);
}

TEST_F(ObjectTest, HandlesOfTheWrongKindAreRefused) {
    // Size: blocks (and lines); anything else answers 0 and writes nothing.
    GreObjectSize size = {-1, -1};
    GreObjectBlock ob = {};
    ob.pointer = &size;
    for (uint32_t object : {field, input, group, report}) {
        ob.object = object;
        EXPECT_EQ(engine.send(WM_GRE_GET_OBJECT_SIZE, 0, &ob), 0);
    }
    EXPECT_EQ(size.width, -1);
    ob.object = block;
    // The same request now succeeds with only the handle changed, so the refusals above were due
    // to the kind of object. The header's extent below overwrites these figures, which shows that
    // the second message writes its own.
    EXPECT_EQ(engine.send(WM_GRE_GET_OBJECT_SIZE, 0, &ob), 1);
    EXPECT_EQ(size.width, 7500);
    EXPECT_EQ(size.height, 401);
    ob.object = header;
    EXPECT_EQ(engine.send(WM_GRE_GET_OBJECT_EXTENT, 0, &ob), 1);
    EXPECT_EQ(size.width, 720);
    EXPECT_EQ(size.height, 38);

    // Expanded and keep: groups and blocks only.
    for (uint32_t object : {line, field, box, input, report}) {
        EXPECT_EQ(engine.send(WM_GRE_SET_EXPANDED, 1, static_cast<LPARAM>(object)), 0);
        EXPECT_EQ(engine.send(WM_GRE_GET_EXPANDED, 0, static_cast<LPARAM>(object)), 0);
        EXPECT_EQ(engine.send(WM_GRE_GET_KEEP, 0, static_cast<LPARAM>(object)), 0);
    }
    // Ejects: lines only, settings 0-2.
    EXPECT_EQ(engine.send(WM_GRE_LINE_SET_EJECT, 1, static_cast<LPARAM>(block)), 0);
    // The kind is right here, so it is the setting, one past the range, that is refused.
    EXPECT_EQ(engine.send(WM_GRE_LINE_SET_EJECT, 3, static_cast<LPARAM>(line)), 0);
}

TEST_F(ObjectTest, ExpandedFlagsOfGroupsAndBlocks) {
    // Stands in for data the context holds for the clipboard. Setting a flag to the value it has
    // leaves it alone; a real change drops it and clears the pointer, so the test does not free it
    // itself.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 8);
    ctx->clipboardData = data;
    EXPECT_EQ(engine.send(WM_GRE_GET_EXPANDED, 0, static_cast<LPARAM>(group)), 1);
    EXPECT_EQ(engine.send(WM_GRE_SET_EXPANDED, 1, static_cast<LPARAM>(group)), 1);
    EXPECT_EQ(ctx->clipboardData, data);  // unchanged: nothing released
    EXPECT_EQ(engine.send(WM_GRE_SET_EXPANDED, 0, static_cast<LPARAM>(group)), 1);
    EXPECT_EQ(ctx->clipboardData, nullptr);
    EXPECT_EQ(GreRecordAs<GreGroupRec>(ctx, group, GRE_KIND_GROUP)->flags, 0u);
    EXPECT_EQ(engine.send(WM_GRE_SET_EXPANDED, 0, static_cast<LPARAM>(block)), 1);
    EXPECT_EQ(engine.send(WM_GRE_GET_EXPANDED, 0, static_cast<LPARAM>(block)), 0);
    EXPECT_EQ(GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK)->flags, 0u);
    // Collapsing changed both records, yet it does not count as an edit of the report.
    EXPECT_EQ(ctx->modified, 0);
}

TEST_F(ObjectTest, GroupAndBlockTables) {
    EXPECT_EQ(engine.send(WM_GRE_GET_GROUP, 0, 1), static_cast<LRESULT>(breakGroup));
    EXPECT_EQ(engine.send(WM_GRE_GET_GROUP, 0, 0), static_cast<LRESULT>(group));
    EXPECT_EQ(engine.send(WM_GRE_GET_GROUP, 0, 11), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(0, GRE_SLOT_DETAIL)), static_cast<LRESULT>(block));
    EXPECT_EQ(engine.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(1, GRE_SLOT_HEADER)), static_cast<LRESULT>(header));
    // Row 1 is in use, so slot 3 is what gets 0 here; in the next call it is row 11. The row
    // travels in the low word and the slot in the high word.
    EXPECT_EQ(engine.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(1, 3)), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(11, 0)), 0);
}

TEST_F(ObjectTest, IteratorsAndTheRunCopyOfTheBlockTable) {
    std::vector<uint32_t> seen;
    // Captures nothing, so it can be passed as a plain function pointer; the vector travels
    // through the user argument. Returning 1 lets the iteration go on.
    auto collect = [](GreEngineContext*, uint32_t object, uint16_t, void*, void* user) {
        static_cast<std::vector<uint32_t>*>(user)->push_back(object);
        return 1;
    };
    GreForEachItem(ctx, line, collect, &seen);
    EXPECT_EQ(seen, std::vector<uint32_t>{field});
    seen.clear();
    // The block also holds a line, a picture and a graph, none of which may turn up here.
    GreForEachBlockBox(ctx, block, collect, &seen);
    EXPECT_EQ(seen, std::vector<uint32_t>{box});
    // A run's copy of a cell stands for the cell.
    seen.clear();
    auto* copy = static_cast<GreBlockRec*>(GreNewRecord(ctx, GRE_KIND_BLOCK, sizeof(GreBlockRec)));
    copy->slot = GRE_SLOT_DETAIL;
    ctx->runBlocks[0][GRE_SLOT_DETAIL] = copy->head.handle;
    GreForEachBandObject(ctx, collect, &seen);
    // The copy's handle appears where block would have been, while the header, whose cell was
    // given no copy, appears as itself.
    EXPECT_EQ(seen, (std::vector<uint32_t>{header, copy->head.handle}));
}

TEST_F(ObjectTest, NamesAreOneNameSpaceWithoutRegardToCase) {
    // One name from each of the four lists, three of them in a different case from the one they
    // were created with.
    for (const char* used : {"first", "SUM1", "rate", "Sales"}) EXPECT_EQ(GreIsNameInUse(ctx, used), 1) << used;
    EXPECT_EQ(GreIsNameInUse(ctx, "Other"), 0);
}

TEST(SharedRoutines, MillimetresToThousandthsOfAnInch) {
    // The rectangle is converted in place. The expected results are one short of 1000 and 10000,
    // and -2540 gives -999, the mirror of 2540, so a change in rounding or in the treatment of
    // sign shows up here.
    RECT r = {2540, 0, -2540, 25400};
    GreMillimetersToInches(&r);
    EXPECT_EQ(r.left, 999);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, -999);
    EXPECT_EQ(r.bottom, 9999);
}

}  // namespace
