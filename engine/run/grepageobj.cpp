// The page-object lists: a growable array whose free entries are reused.
#include "grepageobj.h"

#include "grectx.h"
#include "grepagestore.h"
#include "wendrix.h"

int GreAddPageObject(GrePageObject** list, uint32_t* count, const GrePageObject& entry) {
    if (!list || !count) return 0;
    const GrePageObject added = entry;  // the entry may be one of the list's, which may move
    GrePageObject* slot = nullptr;
    for (uint32_t i = 0; *list && i < *count; ++i) {
        if (!(*list)[i].inUse) {
            slot = &(*list)[i];
            break;
        }
    }
    if (!slot) {
        const uint32_t used = *list ? *count : 0;
        const uint32_t grown = used + GRE_PAGE_OBJECTS_GROWTH;
        // The new entries come zero-filled: free until used.
        auto* array = static_cast<GrePageObject*>(ToolsMemRealloc(*list, grown * sizeof(GrePageObject)));
        if (!array) return 0;
        *list = array;
        *count = grown;
        slot = &array[used];
    }
    *slot = added;
    slot->inUse = 1;
    return 1;
}

void GreFreePageObjectList(GrePageObject** list, uint32_t* count) {
    if (list && *list && count) {
        for (uint32_t i = 0; i < *count; ++i) {
            const GrePageObject& e = (*list)[i];
            if (e.inUse && e.owned && e.object) GoomDeleteObject(e.object);
        }
    }
    if (list) {
        ToolsMemFree(*list);
        *list = nullptr;
    }
    if (count) *count = 0;
}

void GreFreePageObjects(GreEngineContext* ctx) {
    if (!ctx) return;
    GreFreePageStores(ctx);
    GreFreePageObjectList(&ctx->screenObjects, &ctx->screenObjectCount);
    GreFreePageObjectList(&ctx->printerObjects, &ctx->printerObjectCount);
}
