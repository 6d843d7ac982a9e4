// The caller's data block stored with the report, and the report's description text.
#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "grereport.h"
#include "wendrix.h"

// Keeps two things for the report: an opaque block of caller bytes with a type number, and a
// description string. Each setter stores its own heap copy in the context and each getter copies
// out into the caller's buffer, so no pointer to the stored memory is handed over. The setters
// need an existing report, while the getters need only the context.
int GreReportSetData(GreEngineContext* ctx, const GreReportData* data) {
    // A negative length would be taken for a huge block.
    if (!ctx || !ctx->report || !data || data->length < 0 || (data->length > 0 && !data->bytes)) return 0;
    if (data->length == 0) {
        if (ctx->userDataLength != 0) GreSetModified(ctx, 1);
        ToolsMemFree(ctx->userData);
        ctx->userData = nullptr;
        ctx->userDataLength = 0;
        ctx->userDataType = data->type;
        return 1;
    }
    void* copy = ToolsMemAlloc(static_cast<uint32_t>(data->length));
    if (!copy) return 0;  // the old data stay as they were
    // The copy is complete before the old block is freed, so the caller may even pass bytes that
    // lie in the stored block.
    std::memcpy(copy, data->bytes, static_cast<size_t>(data->length));
    // Storing identical bytes again swaps the block but does not mark the report modified.
    const bool same = ctx->userData && ctx->userDataLength == data->length &&
                      std::memcmp(ctx->userData, copy, static_cast<size_t>(data->length)) == 0;
    ToolsMemFree(ctx->userData);
    ctx->userData = copy;
    ctx->userDataLength = data->length;
    ctx->userDataType = data->type;
    if (!same) GreSetModified(ctx, 1);
    return 1;
}

int GreReportGetData(GreEngineContext* ctx, GreReportData* data) {
    if (!ctx || !data) return 0;
    if (data->bytes && data->length > 0) {
        if (ctx->userData) {
            const int32_t n = data->length < ctx->userDataLength ? data->length : ctx->userDataLength;
            std::memcpy(data->bytes, ctx->userData, static_cast<size_t>(n));
        } else {
            *static_cast<char*>(data->bytes) = '\0';
        }
    }
    // The full stored length goes back even when less was copied: with 10 bytes stored and room
    // for 4, 4 are copied and length becomes 10. A call with null bytes therefore asks for the
    // size.
    data->length = ctx->userData ? ctx->userDataLength : 0;
    data->type = ctx->userDataType;
    return 1;
}

int GreReportSetText(GreEngineContext* ctx, const char* text, int mark) {
    if (!ctx || !ctx->report || !text) return 0;
    const size_t length = std::strlen(text);
    if (length == 0) {
        ToolsMemFree(ctx->reportText);
        ctx->reportText = nullptr;
    } else {
        const uint32_t needed = static_cast<uint32_t>(length + 1);
        // A block that is already large enough is reused, so a shorter text does not shrink it.
        if (!ctx->reportText || ToolsMemSize(ctx->reportText) < needed) {
            auto* grown = static_cast<char*>(ToolsMemRealloc(ctx->reportText, needed));
            if (!grown) return 0;
            ctx->reportText = grown;
        }
        std::memcpy(ctx->reportText, text, needed);
    }
    if (mark) GreSetModified(ctx, 1);
    return 1;
}

int GreReportGetText(GreEngineContext* ctx, uint32_t size, char* buffer) {
    // Nothing is written into a buffer of no size.
    if (!ctx || !buffer || size == 0) return 0;
    buffer[0] = '\0';
    if (!ctx->reportText) return 0;
    size_t n = std::strlen(ctx->reportText);
    // The whole text only when its terminator fits too.
    if (n >= size) n = size - 1;
    std::memcpy(buffer, ctx->reportText, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
