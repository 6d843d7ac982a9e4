// Records of the report model and their handles.
#include "grerec.h"

#include "grectx.h"
#include "grenameindex.h"
#include "wendrix.h"

// Creates model records, finds them by handle and frees them. Creation enters the record in the
// context's table, a lookup compares the table entry with the record's own head, and freeing one
// record takes its entry out first. Both creating and freeing a single record report its kind to
// the name index.
void* GreNewRecord(GreEngineContext* ctx, uint16_t kind, uint32_t size) {
    if (!ctx || size < sizeof(GreRecordHead)) return nullptr;
    auto* head = static_cast<GreRecordHead*>(ToolsMemAlloc(size));
    if (!head) return nullptr;
    head->kind = kind;
    head->handle = GreObjectTableAdd(&ctx->handles, head, kind);
    if (head->handle == 0) {
        ToolsMemFree(head);
        return nullptr;
    }
    GreNameIndexRecordsChanged(ctx, kind);
    return head;
}

void GreFreeRecord(GreEngineContext* ctx, void* record) {
    if (!record) return;
    if (ctx) {
        const auto* head = static_cast<GreRecordHead*>(record);
        GreObjectTableRemove(&ctx->handles, head->handle);
        GreNameIndexRecordsChanged(ctx, head->kind);
    }
    ToolsMemFree(record);
}

void* GreRecordOf(const GreEngineContext* ctx, uint32_t handle, uint16_t kindMask) {
    if (!ctx || handle == 0) return nullptr;
    uint16_t kind = 0;
    void* record = GreObjectTableLookup(&ctx->handles, handle, &kind);
    // Kinds are tested as bits, so a mask may join several kinds.
    if (!record || !(kind & kindMask)) return nullptr;
    // A record always names itself; anything else is a broken table.
    const auto* head = static_cast<const GreRecordHead*>(record);
    if (head->handle != handle || head->kind != kind) return nullptr;
    return record;
}

void GreFreeAllRecords(GreEngineContext* ctx) {
    GreObjectTable& table = ctx->handles;
    // Goes through the whole capacity and skips empty slots. The records must be freed before the
    // table, which holds the pointers to them.
    for (uint32_t i = 0; i < table.capacity; ++i)
        if (table.slots[i].handle) ToolsMemFree(table.slots[i].record);
    GreObjectTableFree(&table);
}
