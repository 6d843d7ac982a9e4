// Graphs and crosstabs: binding a graph to its crosstab, keeping bound graphs in
// step with their crosstab, and the graphs' formulas.
#include <cstring>
#include <initializer_list>

#include "grectx.h"
#include "gregraph.h"
#include "gregroup.h"
#include "grenotif.h"
#include "grextab.h"

namespace {

// Calls the visitor with every graph of the model's blocks.
template <typename Visit>
void forEachGraph(GreEngineContext* ctx, Visit visit) {
    // Empty slots do not resolve to a block and are skipped. Graphs come in chain order within
    // each block.
    for (const auto& row : ctx->blocks) {
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) {
            const auto* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK);
            if (!block) continue;
            // The handle is resolved anew each round, so the 0 that ends a chain, or a handle that
            // no longer names a graph, stops the walk.
            for (uint32_t g = block->firstGraph; auto* graph = GreGraphOf(ctx, g);) {
                g = graph->link.next;  // read first: the visitor may change the list
                visit(graph);
            }
        }
    }
}

// The list ends at its first negative entry or at the end of the array. 0 is a real statistic: {2,
// 0, -1} counts as two.
uint32_t statCount(const GreGraphRec* graph) {
    uint32_t n = 0;
    while (n < GRE_STAT_COUNT && graph->stats[n] >= 0) ++n;
    return n;
}

// One formula at any position is enough, and a missing table counts as none.
bool hasSeriesFormula(const GreGraphRec* graph) {
    for (uint32_t i = 0; graph->series && i < graph->seriesCount; ++i)
        if (graph->series[i].expression) return true;
    return false;
}

// A hidden crosstab made from the graph: the same formulas, levels and statistics.
bool matches(const GreCrosstabRec* xtab, const GreGraphRec* graph) {
    // An ordinary crosstab does not match, even with equal formulas. Equal series counts let the
    // loop below index both tables by the graph's count.
    if (!(xtab->flags & GRE_XTAB_GRAPH_OWNED) || xtab->seriesCount != graph->seriesCount) return false;
    if (std::memcmp(xtab->rowFormulas, graph->rowFormulas, sizeof xtab->rowFormulas) != 0 ||
        std::memcmp(xtab->columnFormulas, graph->columnFormulas, sizeof xtab->columnFormulas) != 0 ||
        std::memcmp(xtab->rowLevels, graph->rowLevels, sizeof xtab->rowLevels) != 0 ||
        std::memcmp(xtab->columnLevels, graph->columnLevels, sizeof xtab->columnLevels) != 0)
        return false;
    for (uint32_t i = 0; i < graph->seriesCount; ++i) {
        // A missing table reads as formula 0 on either side. Labels are not compared, so a changed
        // label alone does not cause a new crosstab.
        const uint32_t own = xtab->series ? xtab->series[i].expression : 0;
        if (own != (graph->series ? graph->series[i].expression : 0)) return false;
    }
    const uint32_t listed = statCount(graph);
    for (uint32_t p = 0; p < GRE_STAT_COUNT; ++p) {
        // The graph ends its list with -1 where the crosstab holds 0, so positions past the listed
        // ones are compared with 0: {3, 1, -1} has to meet {3, 1, 0}.
        const uint32_t wanted = p < listed ? static_cast<uint32_t>(graph->stats[p]) : 0;
        if (xtab->statOrder[p] != wanted) return false;
    }
    return true;
}

// Copies formulas and option words up to the first empty formula.
void copyAxis(uint32_t to[8], uint16_t toLevels[8], const uint32_t from[8], const uint16_t fromLevels[8]) {
    // A gap ends the axis: {12, 0, 15} copies just 12, and the later entries of the target stay as
    // they were.
    for (uint32_t i = 0; i < GRE_AXIS_LEVELS && from[i]; ++i) {
        to[i] = from[i];
        toLevels[i] = fromLevels[i];
    }
}

// Builds a crosstab from the graph's formulas, labels and statistics, but leaves the binding to
// the caller. A failed creation gives 0, which the caller stores as no binding.
uint32_t makeHidden(GreEngineContext* ctx, GreGraphRec* graph) {
    const uint32_t handle = GreCrosstabCreateForGraph(ctx, nullptr, graph->seriesCount);
    GreCrosstabRec* xtab = GreCrosstabFromHandle(ctx, handle);
    if (!xtab) return 0;
    // The graph's own crosstab restarts where the graph's block does.
    const auto* block = GreRecordAs<GreBlockRec>(ctx, graph->link.block, GRE_KIND_BLOCK);
    // A block in a break group's row gives that row as the level, and the group found there
    // becomes the break group. A block in another row, or none, gives 0 for both.
    const uint32_t level = block && block->row >= GRE_GROUP_BREAK_FIRST && block->row <= GRE_GROUP_BREAK_LAST ? block->row : 0;
    xtab->breakLevel = static_cast<uint16_t>(level);
    xtab->breakGroup = level ? GreGroupFindByLevel(ctx, level) : 0;
    for (uint32_t i = 0; i < graph->seriesCount && graph->series; ++i) {
        xtab->series[i].expression = graph->series[i].expression;
        std::memcpy(xtab->series[i].label, graph->series[i].label, sizeof xtab->series[i].label);
    }
    copyAxis(xtab->rowFormulas, xtab->rowLevels, graph->rowFormulas, graph->rowLevels);
    copyAxis(xtab->columnFormulas, xtab->columnLevels, graph->columnFormulas, graph->columnLevels);
    const uint32_t listed = statCount(graph);
    for (uint32_t p = 0; p < listed; ++p) {
        const auto stat = static_cast<uint32_t>(graph->stats[p]);
        // statOrder keeps the statistics by position and statShown keeps a flag for each
        // statistic. A list {3, 1} sets statOrder to 3, 1 and raises flags 3 and 1. Both are
        // needed, since GreGraphsSyncCrosstab drops statistics whose flag is not set.
        xtab->statOrder[p] = static_cast<uint16_t>(stat);
        xtab->statShown[stat] = 1;
    }
    xtab->flags |= GRE_XTAB_USED_BY_GRAPH;
    // Without a first column formula the graph has row formulas at most, and counts as
    // single-axis.
    graph->singleAxis = graph->columnFormulas[0] ? 0 : 1;
    return handle;
}

// The crosstab of a name: an ordinary one before one that a graph owns, since names
// of hidden crosstabs are not checked against the others.
uint32_t namedCrosstab(GreEngineContext* ctx, const char* name) {
    uint32_t hidden = 0;
    for (uint32_t h = ctx->firstCrosstab; auto* xtab = GreCrosstabFromHandle(ctx, h); h = xtab->link.next) {
        if (std::strcmp(xtab->link.name, name) != 0) continue;
        if (!(xtab->flags & GRE_XTAB_GRAPH_OWNED)) return h;
        // The walk goes on after a hidden match, because an ordinary crosstab of the same name may
        // still follow.
        if (!hidden) hidden = h;
    }
    return hidden;
}

}  // namespace

// Chooses by the graph's stored name: a crosstab's name looks that crosstab up, an empty name
// binds nothing, and the report's own name keeps or builds a hidden crosstab. The old handle is
// held until the end, where it shows whether the binding changed and whether a hidden crosstab is
// left over.
void GreGraphBindCrosstab(GreEngineContext* ctx, uint32_t handle) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph) return;
    const uint32_t old = graph->crosstab;
    // Cleared first, so a branch that finds no crosstab leaves the graph unbound.
    graph->crosstab = 0;
    char report[GRE_XTAB_TEXT_SIZE];
    GreReportDataName(ctx, report);
    if (graph->crosstabName[0] && std::strcmp(graph->crosstabName, report) != 0) {
        // A named crosstab: the name ends at its first blank.
        char name[GRE_XTAB_TEXT_SIZE] = {};
        std::memcpy(name, graph->crosstabName, strnlen(graph->crosstabName, GRE_XTAB_TEXT_SIZE - 1));
        // The cut is made on a local copy: "Sales 2" looks for "Sales" while the graph keeps its
        // full name.
        if (char* blank = std::strchr(name, ' ')) *blank = '\0';
        if (GreCrosstabRec* xtab = GreCrosstabFromHandle(ctx, namedCrosstab(ctx, name))) {
            graph->crosstab = xtab->link.head.handle;
            xtab->flags |= GRE_XTAB_USED_BY_GRAPH;
        }
        graph->singleAxis = 0;
    } else if (!graph->crosstabName[0]) {
        graph->singleAxis = 0;
    } else if (hasSeriesFormula(graph) && statCount(graph) > 0) {
        // If the old crosstab still fits the graph's formulas it is kept, so the handle stays the
        // same and the report stays prepared. Otherwise a new one is built beside it and the old
        // one is removed below.
        GreCrosstabRec* kept = GreCrosstabFromHandle(ctx, old);
        if (kept && matches(kept, graph)) {
            graph->crosstab = old;
            kept->flags |= GRE_XTAB_USED_BY_GRAPH;
        } else {
            graph->crosstab = makeHidden(ctx, graph);
        }
    }
    // The old hidden crosstab is deleted after the graph has let go of it, so the graph is not
    // bound to it during the deletion. A named crosstab is left alone.
    if (graph->crosstab != old) {
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
        if (old && GreCrosstabIsGraphOwned(ctx, old)) GreCrosstabDelete(ctx, old);
    }
}

void GreGraphsSyncCrosstab(GreEngineContext* ctx, uint32_t crosstab) {
    const GreCrosstabRec* xtab = GreCrosstabFromHandle(ctx, crosstab);
    if (!xtab) return;
    forEachGraph(ctx, [&](GreGraphRec* graph) {
        if (graph->crosstab != crosstab) return;
        // Differences are gathered so that a graph gets one notice at most, and none when it was
        // already in step.
        bool changed = false;
        // A hidden crosstab's graph keeps naming the report's own data.
        if (!(xtab->flags & GRE_XTAB_GRAPH_OWNED) && std::strcmp(graph->crosstabName, xtab->link.name) != 0) {
            std::memcpy(graph->crosstabName, xtab->link.name, sizeof graph->crosstabName);
            changed = true;
        }
        if (std::memcmp(graph->rowFormulas, xtab->rowFormulas, sizeof graph->rowFormulas) != 0) {
            std::memcpy(graph->rowFormulas, xtab->rowFormulas, sizeof graph->rowFormulas);
            changed = true;
        }
        if (std::memcmp(graph->columnFormulas, xtab->columnFormulas, sizeof graph->columnFormulas) != 0) {
            std::memcpy(graph->columnFormulas, xtab->columnFormulas, sizeof graph->columnFormulas);
            changed = true;
        }
        // Just the first series follows the crosstab; the graph's other series keep their
        // formulas.
        const uint32_t option = xtab->series ? xtab->series[0].expression : 0;
        if (graph->series && graph->seriesCount && graph->series[0].expression != option) {
            graph->series[0].expression = option;
            changed = true;
        }
        // Statistics the crosstab no longer shows leave the list; later ones move up.
        uint32_t kept = 0;
        const uint32_t listed = statCount(graph);
        for (uint32_t p = 0; p < listed; ++p) {
            const int32_t stat = graph->stats[p];
            // The list is packed in place, which works because kept cannot run ahead of p. If 5 is
            // no longer shown, {2, 5, 1} becomes {2, 1}. The range test guards the index into
            // statShown; statCount has already ruled out negative values.
            if (stat < static_cast<int32_t>(GRE_STAT_COUNT) && xtab->statShown[stat]) graph->stats[kept++] = stat;
        }
        if (kept != listed) {
            // The freed tail must become negative again, or statCount would go on counting the old
            // entries.
            for (uint32_t p = kept; p < GRE_STAT_COUNT; ++p) graph->stats[p] = -1;
            changed = true;
        }
        if (changed) GreNotify(ctx, graph->link.head.handle, GRE_NOTE_CHANGED, GRE_KIND_GRAPH, graph->link.block, 0, 0);
    });
}

void GreGraphsDropCrosstab(GreEngineContext* ctx, uint32_t crosstab) {
    // Unbound graphs hold 0 as well, so a crosstab of 0 would match every one of them and send
    // needless notices.
    if (!ctx || !crosstab) return;
    forEachGraph(ctx, [&](GreGraphRec* graph) {
        if (graph->crosstab != crosstab) return;
        graph->crosstab = 0;
        GreNotify(ctx, graph->link.head.handle, GRE_NOTE_CHANGED, GRE_KIND_GRAPH, graph->link.block, 0, 0);
    });
}

bool GreGraphRefersTo(GreEngineContext* ctx, uint32_t handle, uint32_t expression) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    // 0 marks an empty title, so without this test a graph lacking a title would seem to refer to
    // expression 0.
    if (!graph || !expression) return false;
    return graph->mainTitle == expression || graph->bottomTitle == expression || graph->leftTitle == expression ||
           GreAxesReferTo(graph, expression);
}

void GreGraphUnbindExpression(GreEngineContext* ctx, uint32_t handle, uint32_t expression) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph || !expression) return;
    bool changed = GreAxesUnbind(graph, expression);
    // The same expression can serve several titles as well as the axes, so all three are checked
    // without stopping at the first match.
    for (uint32_t* title : {&graph->mainTitle, &graph->bottomTitle, &graph->leftTitle}) {
        if (*title == expression) {
            *title = 0;
            changed = true;
        }
    }
    // Preparation is dropped only when a reference was really removed. No notice is sent from
    // here.
    if (changed) ctx->engineFlags &= ~GRE_FLAG_PREPARED;
}
