// Change notices and their listeners.
#include "grenotif.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "grectx.h"
#include "grerec.h"
#include "wendrix.h"

namespace {

// Kinds in the order a closing batch delivers them: children before their parents.
constexpr uint32_t kFlushOrder[] = {GRE_KIND_FIELD, GRE_KIND_LINE,  GRE_KIND_BOX,   GRE_KIND_PICTURE, GRE_KIND_GRAPH,
                                    GRE_KIND_BLOCK, GRE_KIND_GROUP, GRE_KIND_INPUT, GRE_KIND_REPORT};

// The queue of an open batch: entries [0, used) were filled in order; an entry
// whose action is 0 was delivered already. (The object cannot mark empty entries:
// notices about the engine itself carry object 0.)

void deliver(GreEngineContext* ctx, const GreQueuedNotice& n) {
    // Slots are read one at a time: a listener removed by an earlier one in this
    // round is not called, one added to a later slot is.
    for (int i = 0; i < GRE_MAX_LISTENERS && !ctx->destroyed; ++i) {
        const uintptr_t user = ctx->listenerUsers[i];
        const GreListenerProc callback = ctx->listeners[i];
        if (user && callback) callback(user, ctx->window, n.object, n.action, n.kind, n.parent, n.parentId, n.detail);
    }
}

// What an entry of the same object makes of a new notice: merged into it (1), not
// this entry (0), or appended whatever follows (-1).
int mergeInto(GreQueuedNotice& e, const GreQueuedNotice& n) {
    if (e.action == 0 || e.object != n.object) return 0;
    if (n.action == GRE_NOTE_CHANGED) {
        // A change of an object created in this batch, or changed before, is one notice.
        if (e.action == GRE_NOTE_CREATED) return 1;
        if (e.action == GRE_NOTE_CHANGED) {
            e.detail |= n.detail & 0xFFFF;
            return 1;
        }
        return 0;
    }
    if (n.action == GRE_NOTE_FORMULA_BOUND) return e.kind == n.kind && e.parent == n.parent ? 1 : 0;
    return -1;
}

}  // namespace

// The entries of the open batch by object, in queue order, so that a notice finds the
// entries it may merge into without reading the whole queue: a batch that touches
// many objects stays linear in them.
struct GreNoticeIndex {
    std::unordered_map<uint32_t, std::vector<uint32_t>> byObject;
};

namespace {

void dropIndex(GreEngineContext* ctx) {
    delete ctx->queueIndex;
    ctx->queueIndex = nullptr;
}

// Offers a notice to the queue: merged into an entry, or appended. False when full.
bool offer(GreEngineContext* ctx, const GreQueuedNotice& n) {
    GreQueuedNotice* entries = ctx->queue;
    if (GreNoticeIndex* index = ctx->queueIndex) {
        const auto found = index->byObject.find(n.object);
        if (found != index->byObject.end()) {
            for (uint32_t i : found->second) {
                const int merged = mergeInto(entries[i], n);
                if (merged > 0) return true;
                if (merged < 0) break;
            }
        }
    } else {
        for (uint32_t i = 0; i < ctx->queueUsed; ++i) {
            const int merged = mergeInto(entries[i], n);
            if (merged > 0) return true;
            if (merged < 0) break;
        }
    }
    if (ctx->queueUsed == ctx->queueCapacity) return false;
    if (ctx->queueIndex) {
        try {
            ctx->queueIndex->byObject[n.object].push_back(ctx->queueUsed);
        } catch (const std::bad_alloc&) {
            dropIndex(ctx);  // the queue is read whole from here on
        }
    }
    entries[ctx->queueUsed++] = n;
    return true;
}

// Delivers a detached queue: the listed kinds in their order, then everything else
// (variables, totals, crosstabs and notices whose kind is a value) in queue order.
void deliverQueue(GreEngineContext* ctx, GreQueuedNotice* entries, uint32_t used) {
    auto pass = [&](bool all, uint32_t kind) {
        for (uint32_t i = 0; i < used; ++i) {
            GreQueuedNotice& e = entries[i];
            if (e.action == 0 || (!all && e.kind != kind)) continue;
            const GreQueuedNotice n = e;
            e.action = 0;
            deliver(ctx, n);
        }
    };
    for (uint32_t kind : kFlushOrder) pass(false, kind);
    pass(true, 0);
}

}  // namespace

int GreAddListener(GreEngineContext* ctx, uintptr_t user, GreListenerProc callback) {
    if (!ctx || user == 0) return 0;
    for (int i = 0; i < GRE_MAX_LISTENERS; ++i)
        if (ctx->listenerUsers[i] == user && ctx->listeners[i] == callback) return 1;
    for (int i = 0; i < GRE_MAX_LISTENERS; ++i) {
        if (ctx->listenerUsers[i] == 0) {
            ctx->listeners[i] = callback;
            ctx->listenerUsers[i] = user;
            return 1;
        }
    }
    return 0;
}

int GreRemoveListener(GreEngineContext* ctx, uintptr_t user) {
    if (!ctx || user == 0) return 0;
    int cleared = 0;
    for (int i = 0; i < GRE_MAX_LISTENERS; ++i) {
        if (ctx->listenerUsers[i] == user) {
            ctx->listeners[i] = nullptr;
            ctx->listenerUsers[i] = 0;
            cleared = 1;
        }
    }
    return cleared;
}

void GreNotify(GreEngineContext* ctx, uint32_t object, uint32_t action, uint32_t kind, uint32_t parent,
               uint32_t parentId, uint32_t detail) {
    if (!ctx || ctx->quiet) return;
    const GreQueuedNotice n{object, static_cast<uint16_t>(action), kind, parent, parentId, detail};
    if (!ctx->batchOpen) {
        deliver(ctx, n);
        return;
    }
    if (offer(ctx, n)) return;
    // Twice the room: a long batch copies its queue a few times, not once a step.
    const uint32_t capacity = ctx->queueCapacity > UINT32_MAX / 2 / sizeof(GreQueuedNotice)
                                  ? 0
                                  : std::max(ctx->queueCapacity * 2, GRE_QUEUE_STEP);
    auto* grown = capacity ? static_cast<GreQueuedNotice*>(ToolsMemRealloc(ctx->queue, capacity * sizeof(GreQueuedNotice)))
                           : nullptr;
    if (!grown) return;  // the notice that did not fit is dropped; the queue stays as it was
    std::memset(grown + ctx->queueCapacity, 0, (capacity - ctx->queueCapacity) * sizeof(GreQueuedNotice));
    ctx->queue = grown;
    ctx->queueCapacity = capacity;
    offer(ctx, n);
}

int GreNotifyBatch(GreEngineContext* ctx, int open) {
    if (!ctx) return 0;
    if (open) {
        if (ctx->batchOpen) return 1;  // batches do not nest: the first close ends it
        auto* queue = static_cast<GreQueuedNotice*>(ToolsMemAlloc(GRE_QUEUE_STEP * sizeof(GreQueuedNotice)));
        if (!queue) return 0;
        ctx->queue = queue;
        ctx->queueCapacity = GRE_QUEUE_STEP;
        ctx->queueUsed = 0;
        ctx->batchOpen = 1;
        // Without room for the index the queue is read whole: slower, the same notices.
        ctx->queueIndex = new (std::nothrow) GreNoticeIndex;
        return 1;
    }
    if (!ctx->batchOpen) return 1;
    // The queue leaves the context before anything is delivered: a listener may
    // open and close batches of its own meanwhile.
    GreQueuedNotice* entries = ctx->queue;
    const uint32_t used = ctx->queueUsed;
    ctx->batchOpen = 0;
    ctx->queue = nullptr;
    ctx->queueCapacity = 0;
    ctx->queueUsed = 0;
    dropIndex(ctx);
    deliverQueue(ctx, entries, used);
    ToolsMemFree(entries);
    return 1;
}

void GreFlushNoticesOfKind(GreEngineContext* ctx, uint32_t kind) {
    if (!ctx || !ctx->batchOpen) return;
    // The queue is looked up again after every delivery: a listener may grow it.
    for (uint32_t i = 0; ctx->batchOpen && i < ctx->queueUsed; ++i) {
        GreQueuedNotice& e = ctx->queue[i];
        if (e.action == 0 || e.kind != kind) continue;
        const GreQueuedNotice n = e;
        e.action = 0;
        deliver(ctx, n);
    }
}

int GreGetParent(GreEngineContext* ctx, uint32_t object, uint32_t* parent, uint32_t* parentId) {
    uint32_t p = 0, id = 0;
    if (auto* field = GreRecordAs<GreFieldHead>(ctx, object, GRE_KIND_FIELD)) {
        auto* line = GreRecordAs<GreLineHead>(ctx, field->line, GRE_KIND_LINE);
        if (!line) return 0;
        p = line->block;
        id = field->line;
    } else if (auto* line = GreRecordAs<GreLineHead>(ctx, object, GRE_KIND_LINE)) {
        auto* block = GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK);
        if (!block) return 0;
        p = line->block;
        id = block->lineCount;
    } else if (auto* item = GreRecordAs<GreBlockItemHead>(ctx, object, GRE_KIND_BOX | GRE_KIND_PICTURE)) {
        p = item->block;
    } else if (auto* graph = GreRecordAs<GreGraphHead>(ctx, object, GRE_KIND_GRAPH)) {
        p = graph->block;
    } else {
        return 0;
    }
    if (parent) *parent = p;
    if (parentId) *parentId = id;
    return 1;
}

void GreFreeNoticeQueue(GreEngineContext* ctx) {
    if (!ctx) return;
    dropIndex(ctx);
    ToolsMemFree(ctx->queue);
    ctx->queue = nullptr;
}
