// Opening and closing a run through the engine messages: the outcomes and their
// result record, what a close leaves behind, two runs side by side, and a window that
// goes away with its run open.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "grectx.h"
#include "grefetch.h"
#include "grergput.h"
#include "run_fixture.h"

namespace {

// The 46 bytes of a result, followed by two bytes that the engine must not touch.
struct Outcome {
    LRESULT answer;
    unsigned char bytes[48];
    // The code is stored low byte first: bytes 02 01 read as 0x0102.
    uint16_t code() const { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
    uint32_t object() const {
        uint32_t v;
        // The object handle starts at offset 2, which is not aligned for a 32-bit read, hence the
        // copy.
        std::memcpy(&v, bytes + 2, 4);
        return v;
    }
    std::string text() const { return std::string(reinterpret_cast<const char*>(bytes + 6)); }
};

Outcome open(const EngineWindow& engine) {
    Outcome o = {};
    // A fill that is not zero tells bytes the engine cleared from bytes it never wrote.
    std::memset(o.bytes, 0xCC, sizeof o.bytes);
    o.answer = engine.send(WM_GRE_RUN_OPEN, 0, o.bytes);
    return o;
}

TEST(RunOpen, OutcomesAndTheirResultRecord) {
    // No report.
    EngineWindow bare;
    Outcome o = open(bare);
    EXPECT_EQ(o.answer, 0);
    EXPECT_EQ(o.code(), GRE_RUN_NO_REPORT);
    EXPECT_EQ(o.object(), 0u);
    EXPECT_EQ(o.text(), "No report exists.");

    // Break groups on levels 1 and 3 only, the one on level 3 without an input.
    SalesReport r;
    // Removing the City group leaves a gap at level 2, so the open has to get past an empty level
    // before it finds the faulty group on level 3.
    r.send(WM_GRE_OBJECT_DELETE, 0, r.cityGroup);
    ASSERT_EQ(r.ctx()->blocks[2][GRE_GROUP_COLUMN], 0u);
    const uint32_t third = ModelBuilder(r.ctx()).group(3);
    o = open(r.engine);
    EXPECT_EQ(o.answer, 0);
    EXPECT_EQ(o.code(), GRE_RUN_GROUP_WITHOUT_INPUT);
    EXPECT_EQ(o.object(), third);
    EXPECT_EQ(o.text(), "Break Group has no assigned Input.");
    EXPECT_EQ(r.ctx()->runOpen, 0);
    for (const auto& row : r.ctx()->runBlocks)
        for (uint32_t cell : row) EXPECT_EQ(cell, 0u) << "a refused open keeps no run table";
    // The rest of the record is zero, and nothing past its 46 bytes was written.
    const size_t end = 6 + o.text().size();
    // The message has 34 characters, so end is 40 and the loop checks bytes 40 to 45, the
    // terminator among them.
    for (size_t i = end; i < 46; ++i) EXPECT_EQ(o.bytes[i], 0) << i;
    EXPECT_EQ(o.bytes[46], 0xCC);
    EXPECT_EQ(o.bytes[47], 0xCC);

    // With an input on level 3 it opens; a second open is refused.
    GreRecordAs<GreGroupRec>(r.ctx(), third, GRE_KIND_GROUP)->breakInput = r.city;
    o = open(r.engine);
    EXPECT_EQ(o.answer, 1);
    EXPECT_EQ(o.code(), GRE_RUN_OPENED);
    EXPECT_EQ(o.text(), "");
    // Opening turned the input's handle into its position: City is the second input, counted from
    // 1.
    EXPECT_EQ(GreRecordAs<GreGroupRec>(r.ctx(), third, GRE_KIND_GROUP)->breakPosition, 2u);
    o = open(r.engine);
    EXPECT_EQ(o.answer, 0);
    EXPECT_EQ(o.code(), GRE_RUN_ALREADY_OPEN);
    EXPECT_EQ(o.text(), "Report is already open.");
    EXPECT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);

    // Without a result record.
    EXPECT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    // The refusal still shows in the answer alone when no record is passed.
    EXPECT_EQ(r.send(WM_GRE_RUN_OPEN), 0);
}

// Runs a report to its end, closes it, and then looks through the context and the model for
// anything the run left there. The context pointer is taken before the close and used after it,
// since it belongs to the window and not to the run.
TEST(RunClose, ClosingReleasesTheRunAndTellsOnce) {
    SalesReport r;
    r.sumTotal("Ahead", 1, true);
    Host host;
    host.rows = {{"East", "Ayr", "1", "45000"}, {"West", "Bala", "2", "45001"}};
    host.buffers = true;
    host.attach(r);
    // Drops the notices gathered while the report was built, so that the front of the next batch
    // is the opening of the run.
    r.take();
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    ASSERT_EQ(GreRunAllRecords(r.ctx()), 1);
    std::vector<Seen> notices = r.take();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), r.seen(0, GRE_NOTE_RUN_OPENED, 0));

    GreEngineContext* ctx = r.ctx();
    const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    // Shows that the run did set this link; without it the zero checks after the close would pass
    // even if no link had ever been made.
    EXPECT_NE(GreRecordAs<GreBlockRec>(ctx, detail, GRE_KIND_BLOCK)->runFirstLine, 0u);
    ASSERT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(0, GRE_NOTE_RUN_CLOSED, 0)}));
    // A second close finds no open run: it answers 0 and sends no second notice.
    EXPECT_EQ(r.send(WM_GRE_RUN_CLOSE), 0);
    EXPECT_TRUE(r.take().empty());

    EXPECT_EQ(ctx->runOpen, 0);
    EXPECT_EQ(ctx->prefetch, nullptr);
    EXPECT_EQ(ctx->stringPool, nullptr);
    EXPECT_EQ(ctx->statsPool, nullptr);
    EXPECT_EQ(ctx->textPool, nullptr);
    EXPECT_EQ(ctx->reportStats[0], nullptr);
    EXPECT_EQ(ctx->levelStats[0][0], nullptr);
    EXPECT_EQ(ctx->currentRow.cells, nullptr);
    EXPECT_EQ(ctx->previousRow.cells, nullptr);
    EXPECT_EQ(ctx->aheadRow.cells, nullptr);
    // No run link is left in any block, line or field of the model.
    for (const auto& row : ctx->blocks)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) {
            // An empty slot holds handle 0, for which the lookup gives null; the line and field
            // loops below end in the same way.
            const auto* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK);
            if (!block) continue;
            EXPECT_EQ(block->runFirstLine, 0u);
            // Follows the model's own next links, because the run's links are the ones expected to
            // be zero and could not lead anywhere.
            for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
                 l = line->next) {
                EXPECT_EQ(line->runNext, 0u);
                EXPECT_EQ(line->runFirstField, 0u);
                for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
                     f = field->next)
                    EXPECT_EQ(field->runNext, 0u);
            }
        }
    for (const auto& row : ctx->runBlocks)
        for (uint32_t cell : row) EXPECT_EQ(cell, 0u);
    // The host has its own callbacks back, and the model may change again.
    EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_VALUE_3, 0), 1);
    EXPECT_NE(r.input("Later", GRE_TYPE_NUMBER, r.day), 0u);
}

// Interleaves two runs record by record, so that any run state shared between the windows would
// mix their sums.
TEST(RunClose, TwoRunsInTwoWindowsKeepTheirOwnRows) {
    SalesReport a, b;
    Host hostA, hostB;
    hostA.buffers = hostB.buffers = true;
    hostA.rows = {{"East", "Ayr", "1", {}}, {"East", "Ayr", "2", {}}, {"East", "Bala", "3", {}}};
    hostB.rows = {{"North", "Cork", "10", {}}, {"North", "Derry", "20", {}}, {"North", "Derry", "40", {}}};
    hostA.attach(a);
    hostB.attach(b);
    std::vector<std::string> sums[2];
    SalesReport* reports[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        SalesReport& r = *reports[i];
        // Reads the sum while the City footer is being announced, when it still covers the city
        // just ended. The index is captured by value because the notices arrive after this loop
        // has finished.
        r.log.react = [&, i](const Seen& s) {
            if (BlockLabel(s) == "F2") sums[i].push_back(std::to_string(NumberOf(r, "Sum(Amount)").value_or(-1)));
        };
        ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
        // The run is driven by hand from here, in place of GreRunAllRecords, so that the loop
        // below can switch between reports after each record.
        GreRestartData(r.ctx());
    }
    // Record by record, the two runs taking turns.
    bool more[2] = {GreFetchNext(a.ctx(), GRE_FETCH_FIRST) != 0, GreFetchNext(b.ctx(), GRE_FETCH_FIRST) != 0};
    while (more[0] || more[1])
        for (int i = 0; i < 2; ++i)
            if (more[i]) {
                // The current record has to be output before the fetch moves on to the next one.
                GreOutputRecord(reports[i]->ctx());
                more[i] = GreFetchNext(reports[i]->ctx(), GRE_FETCH_NEXT) != 0;
            }
    // No further record comes to end the last city, so its footer needs this call; without it each
    // list would lack its second sum.
    for (SalesReport* r : reports) GreOutputBreakFooters(r->ctx());
    // Ayr gives 1 + 2 = 3 and Bala 3; in the other report Cork gives 10 and Derry 20 + 40 = 60.
    EXPECT_EQ(sums[0], (std::vector<std::string>{"3.000000", "3.000000"}));
    EXPECT_EQ(sums[1], (std::vector<std::string>{"10.000000", "60.000000"}));
    // Their buffers were never the same block at the same time: each run has its pool.
    EXPECT_NE(a.ctx()->stringPool, b.ctx()->stringPool);
    for (SalesReport* r : reports) {
        EXPECT_EQ(r->send(WM_GRE_RUN_CLOSE), 1);
        // The reaction refers to sums, which is declared after the reports and so destroyed before
        // them; a notice sent while a report goes away must not reach it.
        r->log.react = nullptr;
    }
}

TEST(RunClose, AWindowDestroyedWithItsRunOpenClosesTheRun) {
    SalesReport r;
    Host host;
    host.rows = {{"East", "Ayr", "1", "45000"}};
    host.attach(r);
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    ASSERT_EQ(GreRunAllRecords(r.ctx()), 1);
    r.take();
    r.engine.destroy();
    // The log belongs to the fixture and not to the window, so it can still be read after the
    // window is gone.
    const std::vector<Seen> notices = r.take();
    // Front and back are read next and must be two separate notices.
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices.front(), r.seen(0, GRE_NOTE_RUN_CLOSED, 0)) << "the run closes before the report goes";
    EXPECT_EQ(notices.back(), r.seen(0, GRE_NOTE_ENGINE_DESTROYED, 0));
    size_t closed = 0;
    // Each comparison adds 0 or 1, so this counts the close notices over the whole teardown, not
    // just at its front.
    for (const Seen& s : notices) closed += s.action == GRE_NOTE_RUN_CLOSED;
    EXPECT_EQ(closed, 1u);
}

}  // namespace

namespace {

TEST(RunNotices, BlockPhasesNameTheBlockAndItsLevel) {
    SalesReport r;
    // The sales report has no page group of its own, and the first two cases need its blocks.
    r.group(GRE_GROUP_PAGE);
    ASSERT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    r.take();
    // The first three fields are what is signalled, the last three what must be seen. Actions are
    // written as plain numbers, so a changed constant makes the test fail. The level is 0 except
    // for break groups, and the detail case asks for the header slot yet expects the detail block.
    const struct {
        uint16_t kind, slot;
        uint32_t phase;
        uint32_t action;
        uint32_t object;
        uint32_t level;
    } cases[] = {
        {GRE_GROUP_PAGE, GRE_SLOT_HEADER, 0, 16, r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), 0},
        {GRE_GROUP_PAGE, GRE_SLOT_FOOTER, 1, 29, r.block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), 0},
        {GRE_GROUP_REPORT, GRE_SLOT_HEADER, 2, 37, r.block(GRE_GROUP_REPORT, GRE_SLOT_HEADER), 0},
        {GRE_GROUP_REPORT, GRE_SLOT_FOOTER, 0, 19, r.block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER), 0},
        {1, GRE_SLOT_HEADER, 1, 32, r.block(1, GRE_SLOT_HEADER), 1},
        {2, GRE_SLOT_FOOTER, 2, 40, r.block(2, GRE_SLOT_FOOTER), 2},
        {GRE_GROUP_DETAIL, GRE_SLOT_HEADER, 0, 22, r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), 0},
    };
    for (const auto& c : cases) {
        GreSignalBlockEvent(r.ctx(), c.kind, c.slot, c.phase);
        // Comparing the whole list also proves that one signal sends exactly one notice.
        EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(c.object, c.action, c.level)})) << c.kind << "/" << c.slot;
    }
    // A level without a group, a phase or slot that has no notice: nothing.
    GreSignalBlockEvent(r.ctx(), 3, GRE_SLOT_HEADER, 0);
    // The same block does give a notice in phase 1 above, so here it is the phase alone that
    // silences it.
    GreSignalBlockEvent(r.ctx(), 1, GRE_SLOT_HEADER, 3);
    GreSignalBlockEvent(r.ctx(), GRE_GROUP_REPORT, GRE_SLOT_DETAIL, 0);
    EXPECT_TRUE(r.take().empty());
    r.send(WM_GRE_RUN_CLOSE);
}

}  // namespace
