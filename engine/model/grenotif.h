// Change notices: the engine tells up to four listeners of an engine window about
// every change of its report, at once or, while a batch is open, queued and merged
// and then delivered kind by kind.
#pragma once
#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

#pragma pack(push, 1)
// One queued notice; an entry whose object is 0 is empty.
struct GreQueuedNotice {
    uint32_t object;
    uint16_t action;
    uint32_t kind;
    uint32_t parent;
    uint32_t parentId;
    uint32_t detail;
};
#pragma pack(pop)
static_assert(sizeof(GreQueuedNotice) == 22);

constexpr uint32_t GRE_QUEUE_STEP = 32;

// WM_GRE_ADD_LISTENER: 1 when added or already there; 0 when all slots are taken
// or the user value is 0 (which marks a free slot).
int GreAddListener(GreEngineContext* ctx, uintptr_t user, GreListenerProc callback);
// WM_GRE_REMOVE_LISTENER: clears every slot of that user value; 1 when one was.
int GreRemoveListener(GreEngineContext* ctx, uintptr_t user);

// Delivers one notice, or queues it while a batch is open. Nothing while quiet.
void GreNotify(GreEngineContext* ctx, uint32_t object, uint32_t action, uint32_t kind, uint32_t parent,
               uint32_t parentId, uint32_t detail);
// WM_GRE_NOTIFY_BATCH: non-zero opens a batch (1, or 0 when no queue can be made),
// 0 closes it and delivers what was queued (1).
int GreNotifyBatch(GreEngineContext* ctx, int open);
// The open batch's queue and its index freed with the engine.
void GreFreeNoticeQueue(GreEngineContext* ctx);
// Delivers the queued notices of one kind of the open batch and takes them out.
void GreFlushNoticesOfKind(GreEngineContext* ctx, uint32_t kind);
// The parent fields that notices about the object carry: 1, or 0 when the object
// has no parent link.
int GreGetParent(GreEngineContext* ctx, uint32_t object, uint32_t* parent, uint32_t* parentId);
