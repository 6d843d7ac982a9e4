// The engine messages of graphs.
#include "greclip.h"
#include "grectx.h"
#include "gregraph.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "greproto.h"

// Turns graph messages into calls of the model functions. The handlers take the graph's handle
// from lParam, directly or from an argument block, and an index or count from wParam or a record,
// then hand the result back. Setting packed data has rules of its own: it is refused during an
// open run and marks the report as modified on success.
#define HANDLER(name) LRESULT name(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam)

HANDLER(GreOnGraphGetInfo) {
    return GreGraphGetInfo(ctx, GreArgBlock(lParam)->object, GreArgPointer<GreGraphInfoOut>(lParam));
}

HANDLER(GreOnGraphGetValue) { return GreGraphGetCrosstab(ctx, GreArgHandle(lParam)); }

HANDLER(GreOnGraphPackData) { return reinterpret_cast<LRESULT>(GreGraphPackData(ctx, GreArgHandle(lParam))); }

HANDLER(GreOnGraphSetData) {
    // Taking new data may rebind the graph's crosstab, whose run tables a run has made.
    if (ctx->runOpen) return 0;
    const int result =
        GreGraphUnpackData(ctx, GreArgBlock(lParam)->object, static_cast<HGLOBAL>(GreArgBlock(lParam)->pointer));
    if (result) GreSetModified(ctx, 1);
    return result;
}

HANDLER(GreOnGraphGetSeriesCount) { return GreGraphGetSeriesCount(ctx, GreArgHandle(lParam)); }

HANDLER(GreOnGraphSetSeriesCount) {
    return GreGraphSetSeriesCount(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

HANDLER(GreOnGraphGetSeries) {
    return GreGraphGetSeries(ctx, GreArgHandle(lParam), static_cast<int32_t>(wParam));
}

HANDLER(GreOnGraphGetLabel) {
    auto* record = GreArgPointer<GreIndexedLabel>(lParam);
    // The record serves both ways: its index chooses the series and its text receives the label.
    return record ? GreGraphGetLabel(ctx, GreArgBlock(lParam)->object, record->index, record->text) : 0;
}

#undef HANDLER
