// Exports: the stored contents of a context.
#include <climits>
#include <cstring>

#include "api.h"
#include "block.h"

using namespace exv;

namespace {

// With no procedure the error is dropped silently. Position and length are zero because a storage
// error belongs to a stored item or to the whole block, not to a place in a formula's text.
void report(GEEERRORPROC procedure, long code, const char* text) {
    if (!procedure) return;
    const GEEERROR e{0, 0, code};
    procedure(&e, text);
}

}  // namespace

extern "C" {

// Writes the whole block only to measure it, so the cost is that of a full save. The flags fill a
// fixed 16-bit header word and do not change the size.
LONG WINAPI GEEGetECBlockSize(HEC context, LONG flags) {
    return guarded<LONG>(0, [&]() -> LONG {
        const Context* ctx = findContext(context);
        if (!ctx) return 0;
        const size_t n = writeBlock(*ctx, static_cast<uint16_t>(flags)).size();
        return n > static_cast<size_t>(LONG_MAX) ? 0 : static_cast<LONG>(n);
    });
}

// Writes the block anew with a flags word of 1. A size taken from GEEGetECBlockSize fits as long
// as the context has not changed in between. A buffer that is too small gets nothing and the
// result is 0, so a partial block is not handed out.
LONG WINAPI GEEGetECBlock(HEC context, LONG size, void* buffer) {
    return guarded<LONG>(0, [&]() -> LONG {
        const Context* ctx = findContext(context);
        if (!ctx || !buffer || size <= 0) return 0;
        const std::vector<uint8_t> block = writeBlock(*ctx, 1);
        if (block.size() > static_cast<size_t>(size)) return 0;
        std::memcpy(buffer, block.data(), block.size());
        return static_cast<LONG>(block.size());
    });
}

BOOL WINAPI GEESetECContents(HEC context, LONG size, const void* data, LONG, GEEERRORPROC procedure) {
    return guarded<BOOL>(FALSE, [&] {
        Context* ctx = findContext(context);
        if (!ctx) return FALSE;
        StoredContents stored;
        if (size <= 0 || !readBlock(static_cast<const uint8_t*>(data), static_cast<size_t>(size), stored)) {
            // Nothing of a damaged block is trusted: the context stays as it was.
            report(procedure, GEE_ERR_BAD_BLOCK, nullptr);
            return FALSE;
        }
        // Values go in before the expressions, because the compiler looks names up in the context
        // and rejects a formula whose value is not there yet.
        for (StoredValue& v : stored.values) {
            Item item;
            item.kind = GEE_ITEM_VALUE;
            item.type = v.type;
            item.name = v.name;
            item.category = v.category;
            item.callbackName = v.callbackName;
            if (ctx->link && !item.callbackName.empty()) item.callback = ctx->link(item.callbackName.c_str());
            // A value without a callback is reported but still added. A name already in use is
            // reported too, and the loop goes on with the next value.
            if (!item.callback) report(procedure, GEE_ERR_NO_CALLBACK, v.name.c_str());
            if (!ctx->addItem(std::move(item), true)) report(procedure, GEE_ERR_NAME_IN_USE, v.name.c_str());
        }
        ctx->replaceExpressions(std::move(stored.expressions), stored.generatedCounter,
                                [&](const GEEERROR& e, const std::string& text) {
                                    if (procedure) procedure(&e, text.c_str());
                                });
        // TRUE means the block was read. Single values or formulas that failed are told only
        // through the procedure.
        return TRUE;
    });
}

}  // extern "C"
