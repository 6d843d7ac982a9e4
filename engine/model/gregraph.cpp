// Graphs: creation, deletion, place and size, and series.
#include "gregraph.h"

#include <cstring>

#include "greblock.h"
#include "greclip.h"
#include "grectx.h"
#include "grenotif.h"
#include "greobj.h"
#include "grestrings.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

// Creates, deletes, places and edits graph records. A block chains its graphs by handle, from
// firstGraph through link.next, so calls resolve a handle to a record before touching it and fail
// plainly when it does not resolve. Creation and deletion keep three things in step: the block's
// chain, the block's graphCount and the context's graphCount, which decides when the chart window
// exists. Changes of place, border, series count or series formula end in the CHANGED notice sent
// here, while a new label is stored without one.
void changed(GreEngineContext* ctx, const GreGraphRec* graph) {
    GreNotify(ctx, graph->link.head.handle, GRE_NOTE_CHANGED, GRE_KIND_GRAPH, graph->link.block, 0, 0);
}

// Accepts a null graph, so callers can pass the result of GreGraphOf straight in. The negative
// test comes before the unsigned cast: with three series, 0 to 2 give an entry, while -1 and 3
// give null.
GreGraphSeries* seriesAt(GreGraphRec* graph, int32_t index) {
    if (!graph || !graph->series || index < 0 || static_cast<uint32_t>(index) >= graph->seriesCount) return nullptr;
    return &graph->series[index];
}

// Copies place and border but not info->block: creation sets the block itself, and GreGraphSetInfo
// leaves it alone.
void takeInfo(GreGraphRec* graph, const GreGraphInfo* info) {
    graph->left = info->left;
    graph->top = info->top;
    graph->width = info->width;
    graph->height = info->height;
    graph->borderStyle = info->borderStyle;
    graph->borderOption = info->borderOption;
    std::memcpy(graph->borderSetting, info->borderSetting, sizeof graph->borderSetting);
}

}  // namespace

GreGraphRec* GreGraphOf(GreEngineContext* ctx, uint32_t graph) {
    return GreRecordAs<GreGraphRec>(ctx, graph, GRE_KIND_GRAPH);
}

void GreReportDataName(GreEngineContext* ctx, char* buffer) {
    // Clearing first leaves an empty, zero-padded text when the string resource cannot be loaded.
    std::memset(buffer, 0, GRE_XTAB_TEXT_SIZE);
    LoadStringA(ctx->resourceInstance, IDS_REPORT_DATA, buffer, GRE_XTAB_TEXT_SIZE);
}

uint32_t GreGraphCreate(GreEngineContext* ctx, const GreGraphInfo* info, uint32_t seriesCount, int notify) {
    if (!ctx || !info || !GreBlockOf(ctx, info->block)) return 0;
    if (seriesCount < 1) seriesCount = 1;
    // Too many series are refused, whereas zero was raised to one above.
    if (seriesCount > GRE_MAX_SERIES) return 0;
    auto* graph = static_cast<GreGraphRec*>(GreNewRecord(ctx, GRE_KIND_GRAPH, sizeof(GreGraphRec)));
    auto* series = graph ? static_cast<GreGraphSeries*>(ToolsMemAlloc(seriesCount * sizeof(GreGraphSeries)))
                         : nullptr;
    // One test covers both allocations, because series stays null when the record could not be
    // made. Nothing is linked or counted yet, so there is little to undo.
    if (!series) {
        GreFreeRecord(ctx, graph);
        return 0;
    }
    auto* block = GreRecordAs<GreBlockRec>(ctx, info->block, GRE_KIND_BLOCK);
    graph->link.block = info->block;
    takeInfo(graph, info);
    graph->dataOption1 = 0;
    graph->dataOption2 = 1;
    GreReportDataName(ctx, graph->crosstabName);
    // A negative entry ends the statistics list, so a new graph lists none; 0 would count as a
    // listed statistic.
    for (int32_t& stat : graph->stats) stat = -1;
    graph->seriesCount = seriesCount;
    graph->series = series;
    const uint32_t handle = graph->link.head.handle;
    // The new graph goes to the head of the chain, so a block's graphs run from newest to oldest.
    graph->link.next = block->firstGraph;
    block->firstGraph = handle;
    ++block->graphCount;
    // This count spans all blocks, so the chart window comes with the first graph of the report,
    // not of each block.
    if (++ctx->graphCount == 1) GreChartWindowCreate(ctx);
    if (notify) GreNotify(ctx, handle, GRE_NOTE_CREATED, GRE_KIND_GRAPH, info->block, 0, 0);
    return handle;
}

uint32_t GreGraphDelete(GreEngineContext* ctx, uint32_t handle) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph) return handle;
    const uint32_t blockHandle = graph->link.block;
    if (auto* block = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK)) {
        // The pointer designates the field that holds the current handle, first firstGraph and
        // then each next, so head and inner graphs are removed by the same store. In a chain 5, 7,
        // 9, deleting 7 writes 9 into the next field of 5.
        for (uint32_t* link = &block->firstGraph; *link;) {
            auto* at = GreRecordAs<GreGraphHead>(ctx, *link, GRE_KIND_GRAPH);
            if (!at) break;
            if (*link == handle) {
                *link = at->next;
                if (block->graphCount) --block->graphCount;
                break;
            }
            link = &at->next;
        }
    }
    // The zero test keeps the unsigned count from wrapping.
    if (ctx->graphCount && --ctx->graphCount == 0) GreChartWindowDestroy(ctx);
    // A hidden crosstab goes with its graph; a named one stays for others. The graph has already
    // left its block's chain, so a walk over the blocks no longer meets it.
    if (!ctx->deletingAll && GreCrosstabIsGraphOwned(ctx, graph->crosstab)) GreCrosstabDelete(ctx, graph->crosstab);
    // The series table is an allocation of its own and must be freed while the record still gives
    // its address.
    ToolsMemFree(graph->series);
    GreFreeRecord(ctx, graph);
    // The record is gone by now, which is why the block's handle was saved at the start.
    if (!ctx->deletingAll) GreNotify(ctx, handle, GRE_NOTE_DELETED, GRE_KIND_GRAPH, blockHandle, 0, 0);
    return 0;
}

void GreBlockDeleteGraphs(GreEngineContext* ctx, uint32_t blockHandle) {
    while (auto* block = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK)) {
        // Each round deletes the head, so the chain shrinks until it is empty. A head that cannot
        // be deleted would come up again forever, so the chain is cut there instead.
        if (!block->firstGraph || GreGraphDelete(ctx, block->firstGraph) != 0) {
            block->firstGraph = 0;  // what is left cannot be reached
            block->graphCount = 0;
            return;
        }
    }
}

int GreGraphSetGeometry(GreEngineContext* ctx, uint32_t handle, UINT message, int32_t a, int32_t b) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph) return 0;
    switch (message) {
    case WM_GRE_OBJECT_SET_LEFT: graph->left = a; break;
    case WM_GRE_OBJECT_SET_WIDTH: graph->width = a; break;
    case WM_GRE_OBJECT_SET_LEFT_WIDTH:
        graph->left = a;
        graph->width = b;
        break;
    case WM_GRE_OBJECT_SET_TOP: graph->top = a; break;
    case WM_GRE_OBJECT_SET_HEIGHT: graph->height = a; break;
    case WM_GRE_OBJECT_SET_TOP_HEIGHT:
        graph->top = a;
        graph->height = b;
        break;
    // An unknown message leaves before the notice, since nothing was changed.
    default: return 0;
    }
    changed(ctx, graph);
    return 1;
}

void GreGraphMove(GreEngineContext* ctx, uint32_t handle, int32_t dx, int32_t dy) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph) return;
    // The sum is formed in 64 bits so that a large negative offset cannot wrap before the test
    // against 0. A left of 100 moved by -150 gives -50, which is stored as 0.
    const int64_t left = static_cast<int64_t>(graph->left) + dx;
    const int64_t top = static_cast<int64_t>(graph->top) + dy;
    graph->left = left < 0 ? 0 : static_cast<int32_t>(left);
    graph->top = top < 0 ? 0 : static_cast<int32_t>(top);
    changed(ctx, graph);
}

int32_t GreGraphGetRightSpace(GreEngineContext* ctx, uint32_t handle) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    const auto* block = graph ? GreRecordAs<GreBlockRec>(ctx, graph->link.block, GRE_KIND_BLOCK) : nullptr;
    // The graph's own width plays no part: a block 800 wide with a graph at 300 gives 500. The
    // result is negative when the graph starts beyond the block's right edge.
    return block ? block->width - graph->left : 0;
}

bool GreGraphGetTop(GreEngineContext* ctx, uint32_t handle, int32_t* top) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph || !top) return false;
    *top = graph->top;
    return true;
}

int GreGraphGetInfo(GreEngineContext* ctx, uint32_t handle, GreGraphInfoOut* info) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph || !info) return 0;
    info->block = graph->link.block;
    info->next = graph->link.next;
    info->left = graph->left;
    info->top = graph->top;
    info->width = graph->width;
    info->height = graph->height;
    info->borderStyle = graph->borderStyle;
    info->borderOption = graph->borderOption;
    std::memcpy(info->borderSetting, graph->borderSetting, sizeof info->borderSetting);
    return 1;
}

int GreGraphSetInfo(GreEngineContext* ctx, uint32_t handle, const GreGraphInfo* info) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    // The record must name a block, but the graph stays in its own.
    if (!graph || !info || !GreBlockOf(ctx, info->block)) return 0;
    takeInfo(graph, info);
    changed(ctx, graph);
    return 1;
}

int32_t GreGraphGetSeriesCount(GreEngineContext* ctx, uint32_t handle) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    return graph ? static_cast<int32_t>(graph->seriesCount) : -1;
}

int GreGraphSetSeriesCount(GreEngineContext* ctx, uint32_t handle, uint32_t count) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph || count < 1 || count > GRE_MAX_SERIES) return 0;
    // An unchanged count succeeds without touching the table or sending a notice.
    if (count == graph->seriesCount) return 1;
    // The new entries come zero-filled; on failure the old table stays.
    auto* table = static_cast<GreGraphSeries*>(ToolsMemRealloc(graph->series, count * sizeof(GreGraphSeries)));
    if (!table) return 0;
    // The reallocation may have moved the table, so pointer and count are replaced together. Going
    // from 5 to 3 drops entries 3 and 4 with their formulas and labels.
    GreEdit(ctx, [&] {
        graph->series = table;
        graph->seriesCount = count;
    });
    changed(ctx, graph);
    return 1;
}

int GreGraphSetSeries(GreEngineContext* ctx, uint32_t handle, uint32_t expression, int32_t index) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    GreGraphSeries* entry = seriesAt(graph, index);
    if (!entry) return 0;
    // Setting the same formula again counts as success but sends no notice.
    if (entry->expression == expression) return 1;
    entry->expression = expression;
    changed(ctx, graph);
    return 1;
}

uint32_t GreGraphGetSeries(GreEngineContext* ctx, uint32_t handle, int32_t index) {
    const GreGraphSeries* entry = seriesAt(GreGraphOf(ctx, handle), index);
    return entry ? entry->expression : 0;
}

int GreGraphSetLabel(GreEngineContext* ctx, uint32_t handle, int32_t index, const char* label) {
    GreGraphSeries* entry = seriesAt(GreGraphOf(ctx, handle), index);
    // A label needs room for its terminator, so one of GRE_XTAB_TEXT_SIZE characters or more is
    // refused, not cut. A null label is accepted and clears the entry.
    if (!entry || (label && strnlen(label, GRE_XTAB_TEXT_SIZE) >= GRE_XTAB_TEXT_SIZE)) return 0;
    std::memset(entry->label, 0, sizeof entry->label);
    if (label) std::memcpy(entry->label, label, std::strlen(label));
    return 1;
}

int GreGraphGetLabel(GreEngineContext* ctx, uint32_t handle, int32_t index, char* buffer) {
    const GreGraphSeries* entry = seriesAt(GreGraphOf(ctx, handle), index);
    if (!entry || !buffer) return 0;
    // The whole field is copied, not just the text, so the buffer must be as large as the label
    // field.
    std::memcpy(buffer, entry->label, sizeof entry->label);
    return 1;
}

uint32_t GreGraphGetCrosstab(GreEngineContext* ctx, uint32_t handle) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    return graph ? graph->crosstab : 0;
}
