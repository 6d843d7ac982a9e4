// The engine messages of graphs.
#include "greclip.h"
#include "grectx.h"
#include "gregraph.h"
#include "grehandlers.h"
#include "greproto.h"

namespace {

// Passes graph messages on to the graph functions, taking the graph's handle either straight from
// lParam or from the GreObjectBlock that lParam points to. Apart from new data, which is refused
// during a run and marks the report modified, the handlers add no state changes of their own.
uint32_t handleOf(LPARAM lParam) { return static_cast<uint32_t>(lParam); }
const GreObjectBlock* block(LPARAM lParam) { return reinterpret_cast<const GreObjectBlock*>(lParam); }

}  // namespace

// Names all four parameters for every handler, so the bodies can use ctx, wParam and lParam
// without declaring them.
#define HANDLER(name) LRESULT name(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam)

HANDLER(GreOnGraphGetInfo) {
    return GreGraphGetInfo(ctx, block(lParam)->object, static_cast<GreGraphInfoOut*>(block(lParam)->pointer));
}

HANDLER(GreOnGraphGetValue) { return GreGraphGetCrosstab(ctx, handleOf(lParam)); }

HANDLER(GreOnGraphPackData) { return reinterpret_cast<LRESULT>(GreGraphPackData(ctx, handleOf(lParam))); }

HANDLER(GreOnGraphSetData) {
    // Taking new data may rebind the graph's crosstab, whose run tables a run has made.
    if (ctx->runOpen) return 0;
    const int result = GreGraphUnpackData(ctx, block(lParam)->object, static_cast<HGLOBAL>(block(lParam)->pointer));
    // Data that was not accepted leaves the modified mark alone.
    if (result) GreSetModified(ctx, 1);
    return result;
}

HANDLER(GreOnGraphGetSeriesCount) { return GreGraphGetSeriesCount(ctx, handleOf(lParam)); }

HANDLER(GreOnGraphSetSeriesCount) {
    return GreGraphSetSeriesCount(ctx, handleOf(lParam), static_cast<uint32_t>(wParam));
}

HANDLER(GreOnGraphGetSeries) {
    return GreGraphGetSeries(ctx, handleOf(lParam), static_cast<int32_t>(wParam));
}

HANDLER(GreOnGraphGetLabel) {
    auto* record = static_cast<GreIndexedLabel*>(block(lParam)->pointer);
    // The record supplies the index and also the text buffer; without a record the answer is 0.
    return record ? GreGraphGetLabel(ctx, block(lParam)->object, record->index, record->text) : 0;
}

#undef HANDLER
