// Change notices: listeners, delivery at once and in batches, merging, the order of
// a closing batch, and listeners that act on the engine while being told.
#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "grenotif.h"

namespace {

struct NoticeTest : ::testing::Test {
    // The logs outlive the window, which tells its listeners when destroyed.
    NoticeLog log;
    NoticeLog second;
    NoticeLog others[4];
    EngineWindow engine;
    GreEngineContext* ctx = engine.ctx();

    LRESULT listen(NoticeLog& l) {
        return engine.send(WM_GRE_ADD_LISTENER, UserOf(l), reinterpret_cast<LPARAM>(&NoticeLog::Callback));
    }
    void notify(uint32_t object, uint32_t action, uint32_t kind, uint32_t parent = 0, uint32_t detail = 0) {
        GreNotify(ctx, object, action, kind, parent, 0, detail);
    }
    Seen seen(uint32_t object, uint32_t action, uint32_t kind, uint32_t parent = 0, uint32_t detail = 0) {
        return Seen{UserOf(log), object, action, kind, parent, 0, detail};
    }
};

TEST_F(NoticeTest, ListenerSlots) {
    EXPECT_EQ(listen(log), 1);
    EXPECT_EQ(listen(log), 1);  // same user value and callback: still one slot
    EXPECT_EQ(engine.send(WM_GRE_ADD_LISTENER, 0, reinterpret_cast<LPARAM>(&NoticeLog::Callback)), 0);
    EXPECT_EQ(listen(others[0]), 1);
    EXPECT_EQ(listen(others[1]), 1);
    EXPECT_EQ(listen(others[2]), 1);
    EXPECT_EQ(listen(others[3]), 0);  // a fifth
    notify(5, GRE_NOTE_CHANGED, GRE_KIND_FIELD);
    EXPECT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(others[2].seen.size(), 1u);
    EXPECT_EQ(engine.send(WM_GRE_REMOVE_LISTENER, UserOf(others[0])), 1);
    EXPECT_EQ(engine.send(WM_GRE_REMOVE_LISTENER, UserOf(others[0])), 0);
    EXPECT_EQ(listen(others[3]), 1);  // the freed slot is taken again
    notify(5, GRE_NOTE_CHANGED, GRE_KIND_FIELD);
    EXPECT_EQ(others[0].seen.size(), 1u);
    EXPECT_EQ(others[3].seen.size(), 1u);
}

TEST_F(NoticeTest, WithoutABatchEachNoticeGoesOutAtOnceInSlotOrder) {
    std::vector<int> order;
    log.react = [&](const Seen&) { order.push_back(1); };
    second.react = [&](const Seen&) { order.push_back(2); };
    listen(log);
    listen(second);
    notify(7, GRE_NOTE_CREATED, GRE_KIND_LINE, 3);
    notify(7, GRE_NOTE_CHANGED, GRE_KIND_LINE, 3, 1);
    notify(7, GRE_NOTE_CHANGED, GRE_KIND_LINE, 3, 4);
    EXPECT_EQ(log.seen, (std::vector<Seen>{seen(7, 1, 32, 3), seen(7, 5, 32, 3, 1), seen(7, 5, 32, 3, 4)}));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(log.lastEngine, engine.hwnd());
}

// A scripted batch: what was queued and what the listener sees when it closes.
TEST_F(NoticeTest, ABatchMergesAndDeliversChildrenBeforeParents) {
    listen(log);
    ASSERT_EQ(engine.send(WM_GRE_NOTIFY_BATCH, 1), 1);
    EXPECT_EQ(engine.send(WM_GRE_NOTIFY_BATCH, 1), 1);  // batches do not nest
    notify(1, GRE_NOTE_CHANGED, GRE_KIND_REPORT, 0, 1);
    notify(10, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0x10001);
    notify(20, GRE_NOTE_CHANGED, GRE_KIND_LINE, 10, 1);
    notify(30, GRE_NOTE_CREATED, GRE_KIND_FIELD, 10);
    notify(30, GRE_NOTE_CHANGED, GRE_KIND_FIELD, 10, 4);  // absorbed by the creation
    notify(10, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0x20004);  // OR-ed into the low word only
    notify(40, GRE_NOTE_CHANGED, GRE_KIND_TOTAL, 0, 2);
    notify(20, GRE_NOTE_DELETED, GRE_KIND_LINE, 10);       // stops at the change: queued
    notify(50, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, 9);
    notify(50, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, 9);  // same kind and parent: one
    notify(50, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, 8);
    notify(0, GRE_NOTE_PALETTE_SHOWN, 1);                  // about the engine itself
    notify(60, GRE_NOTE_CHANGED, GRE_KIND_VARIABLE, 0, 1);
    EXPECT_TRUE(log.seen.empty());
    ASSERT_EQ(engine.send(WM_GRE_NOTIFY_BATCH, 0), 1);
    EXPECT_EQ(log.seen, (std::vector<Seen>{
                            seen(30, GRE_NOTE_CREATED, GRE_KIND_FIELD, 10),
                            seen(50, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, 9),
                            seen(50, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, 8),
                            seen(20, GRE_NOTE_CHANGED, GRE_KIND_LINE, 10, 1),
                            seen(20, GRE_NOTE_DELETED, GRE_KIND_LINE, 10),
                            seen(10, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0x10005),
                            // A kind field that carries a value goes with the kind it equals.
                            seen(1, GRE_NOTE_CHANGED, GRE_KIND_REPORT, 0, 1),
                            seen(0, GRE_NOTE_PALETTE_SHOWN, 1),
                            // Kinds outside the model's tree follow in the order they came.
                            seen(40, GRE_NOTE_CHANGED, GRE_KIND_TOTAL, 0, 2),
                            seen(60, GRE_NOTE_CHANGED, GRE_KIND_VARIABLE, 0, 1),
                        }));
    // Closed: notices go out at once again, and a second close does nothing.
    EXPECT_EQ(engine.send(WM_GRE_NOTIFY_BATCH, 0), 1);
    notify(70, GRE_NOTE_DELETED, GRE_KIND_CROSSTAB);
    EXPECT_EQ(log.seen.back(), seen(70, GRE_NOTE_DELETED, GRE_KIND_CROSSTAB));
}

TEST_F(NoticeTest, ABatchGrowsWithoutLosingOrRepeatingNotices) {
    listen(log);
    engine.send(WM_GRE_NOTIFY_BATCH, 1);
    for (uint32_t i = 1; i <= 100; ++i) notify(i, GRE_NOTE_CREATED, GRE_KIND_BOX);
    engine.send(WM_GRE_NOTIFY_BATCH, 0);
    ASSERT_EQ(log.seen.size(), 100u);
    for (uint32_t i = 1; i <= 100; ++i) EXPECT_EQ(log.seen[i - 1].object, i);
}

TEST_F(NoticeTest, QuietMeansNothingEvenInABatch) {
    listen(log);
    ctx->quiet = 1;
    notify(1, GRE_NOTE_CHANGED, GRE_KIND_FIELD);
    engine.send(WM_GRE_NOTIFY_BATCH, 1);
    notify(2, GRE_NOTE_CHANGED, GRE_KIND_FIELD);
    ctx->quiet = 0;
    engine.send(WM_GRE_NOTIFY_BATCH, 0);
    EXPECT_TRUE(log.seen.empty());
}

// A listener that opens, fills and closes a batch of its own while the engine
// delivers a closing batch: every notice arrives once, the engine's in their order.
TEST_F(NoticeTest, AListenerMayBatchWhileABatchIsDelivered) {
    bool nested = false;
    log.react = [&](const Seen& s) {
        if (s.object != 1 || nested) return;
        nested = true;
        EXPECT_EQ(engine.send(WM_GRE_NOTIFY_BATCH, 1), 1);
        notify(100, GRE_NOTE_CHANGED, GRE_KIND_LINE);
        notify(101, GRE_NOTE_CHANGED, GRE_KIND_FIELD);
        // Left open: the engine's delivery goes on regardless.
    };
    listen(log);
    engine.send(WM_GRE_NOTIFY_BATCH, 1);
    for (uint32_t i = 1; i <= 40; ++i) notify(i, GRE_NOTE_CHANGED, GRE_KIND_FIELD);
    notify(41, GRE_NOTE_CHANGED, GRE_KIND_LINE);
    engine.send(WM_GRE_NOTIFY_BATCH, 0);
    ASSERT_EQ(log.seen.size(), 41u);
    for (uint32_t i = 1; i <= 41; ++i) EXPECT_EQ(log.seen[i - 1].object, i);
    // The listener's own batch is still open and is delivered when closed.
    engine.send(WM_GRE_NOTIFY_BATCH, 0);
    ASSERT_EQ(log.seen.size(), 43u);
    EXPECT_EQ(log.seen[41].object, 101u);
    EXPECT_EQ(log.seen[42].object, 100u);
}

TEST_F(NoticeTest, ListenersAddedOrRemovedDuringDeliveryTakeEffectForLaterSlots) {
    NoticeLog added, removed;
    log.react = [&](const Seen& s) {
        if (s.object == 1) {
            listen(added);
            engine.send(WM_GRE_REMOVE_LISTENER, UserOf(removed));
        }
    };
    listen(log);
    listen(removed);
    notify(1, GRE_NOTE_CHANGED, GRE_KIND_FIELD);
    notify(2, GRE_NOTE_CHANGED, GRE_KIND_FIELD);
    EXPECT_EQ(log.seen.size(), 2u);
    EXPECT_TRUE(removed.seen.empty());
    // The new listener sits in a later slot: it already hears the notice that was
    // being delivered.
    EXPECT_EQ(added.seen.size(), 2u);
    engine.send(WM_GRE_REMOVE_LISTENER, UserOf(added));  // it goes before the window does
}

TEST_F(NoticeTest, ParentsOfNoticesComeFromTheModel) {
    ModelBuilder m(ctx);
    m.report();
    m.group(GRE_GROUP_DETAIL);
    const uint32_t block = m.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    m.line(block);
    const uint32_t line = m.line(block);
    const uint32_t field = m.field(line);
    const uint32_t box = m.box(block);
    uint32_t parent = 0, id = 0;
    EXPECT_EQ(GreGetParent(ctx, field, &parent, &id), 1);
    EXPECT_EQ(parent, block);
    EXPECT_EQ(id, line);
    EXPECT_EQ(GreGetParent(ctx, line, &parent, &id), 1);
    EXPECT_EQ(parent, block);
    EXPECT_EQ(id, 2u);  // the block's line count
    EXPECT_EQ(GreGetParent(ctx, box, &parent, &id), 1);
    EXPECT_EQ(parent, block);
    EXPECT_EQ(GreGetParent(ctx, block, &parent, &id), 0);
    EXPECT_EQ(GreGetParent(ctx, 0x7777, &parent, &id), 0);
}

}  // namespace
