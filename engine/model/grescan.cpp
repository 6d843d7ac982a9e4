// The reference scan. The expression library says whether an expression uses a named
// value, directly or through named formulas; it cannot say inside which function
// call, so the marks of use inside the statistics functions are given to every input
// of an expression that calls the function: more than needed at times, never less.
//
// A formula names what it uses in its text or in the texts of the named formulas it
// calls, so only the items of the names found there are asked about: a report of many
// formulas and many inputs is scanned in time linear in them, not in their product.
#include "grescan.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "grectx.h"
#include "grefield.h"
#include "gregee.h"
#include "gregraph.h"
#include "greline.h"
#include "grelist.h"
#include "grepict.h"
#include "grerec.h"
#include "grestrings.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

constexpr uint32_t kInputMarks = GRE_INPUT_USED | GRE_INPUT_FETCHED | GRE_INPUT_IN_MAXIMUM | GRE_INPUT_IN_MINIMUM |
                                 GRE_INPUT_IN_SUM;

// The built-in functions whose inputs the run keeps statistics of, and the mark each
// gives.
struct Statistic {
    UINT id;
    uint32_t mark;
};
constexpr Statistic kStatistics[] = {
    {IDS_FN_MAXIMUM, GRE_INPUT_IN_MAXIMUM}, {IDS_FN_REPORT_MAXIMUM, GRE_INPUT_IN_MAXIMUM},
    {IDS_FN_MINIMUM, GRE_INPUT_IN_MINIMUM}, {IDS_FN_REPORT_MINIMUM, GRE_INPUT_IN_MINIMUM},
    {IDS_FN_SUM, GRE_INPUT_IN_SUM},         {IDS_FN_REPORT_SUM, GRE_INPUT_IN_SUM},
    {IDS_FN_AVERAGE, GRE_INPUT_IN_SUM},     {IDS_FN_REPORT_AVERAGE, GRE_INPUT_IN_SUM},
};

constexpr size_t kStatisticCount = std::size(kStatistics);
using StatisticNames = char[kStatisticCount][GRE_BUILTIN_NAME_SIZE];

bool contains(const GreHandleList& list, uint32_t handle) {
    return std::find(list.begin(), list.end(), handle) != list.end();
}

// The handles a list has taken, asked in constant time: a report of many fields is
// scanned in time linear in them. Without memory for the set the list itself is read.
struct Seen {
    std::unordered_set<uint32_t> set;
    bool whole = true;
    bool firstTime(const GreHandleList& list, uint32_t handle) {
        if (whole) {
            try {
                return set.insert(handle).second;
            } catch (const std::bad_alloc&) {
                whole = false;
                set.clear();
            }
        }
        return !contains(list, handle);
    }
};

// A name as the expression library matches names: ASCII letters in either case.
std::string folded(std::string_view name) {
    std::string key(name);
    for (size_t i = 0; i < key.size(); i += IsDBCSLeadByte(static_cast<BYTE>(key[i])) && i + 1 < key.size() ? 2 : 1)
        if (key[i] >= 'A' && key[i] <= 'Z') key[i] = static_cast<char>(key[i] + 32);
    return key;
}

// The text of an expression, empty when it has none.
std::string textOf(HEC expressions, uint32_t expression) {
    const LONG length = GEEGetExpressionTextLength(expressions, GreHexp(expression));
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        text.resize(static_cast<size_t>(GEEGetExpressionText(expressions, GreHexp(expression), length + 1, text.data())));
    return text;
}

// Each name of a formula's text: a run of letters, digits, "_" and characters past
// ASCII (a double-byte character whole) that does not begin with a digit. Names inside
// literals come too: what they name is asked about and found unused.
template <typename Visit>
void eachName(std::string_view text, Visit&& visit) {
    const auto nameByte = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 128;
    };
    for (size_t i = 0; i < text.size();) {
        if (!nameByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && nameByte(static_cast<unsigned char>(text[i])))
            i += IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (text[start] < '0' || text[start] > '9') visit(text.substr(start, i - start));
    }
}

// The items and named formulas of the report by their names, made once per scan.
struct Names {
    struct Item {
        uint16_t kind;
        uint32_t handle;
    };
    std::unordered_map<std::string, std::vector<Item>> items;
    std::unordered_map<std::string, uint32_t> formulas;  // named (not generated) expressions

    bool make(GreEngineContext* ctx, HEC expressions) {
        try {
            for (uint32_t h = ctx->firstCrosstab; auto* x = GreRecordAs<GreCrosstabHead>(ctx, h, GRE_KIND_CROSSTAB); h = x->next)
                items[folded(x->name)].push_back({GRE_KIND_CROSSTAB, h});
            for (uint32_t h = ctx->firstTotal; auto* t = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL); h = t->next)
                items[folded(t->name)].push_back({GRE_KIND_TOTAL, h});
            for (uint32_t h = ctx->firstInput; auto* in = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = in->next)
                items[folded(in->name)].push_back({GRE_KIND_INPUT, h});
            const LONG count = GEEGetExpressionCount(expressions);
            for (LONG ordinal = 0; ordinal < count; ++ordinal) {
                HEXP e = GEEHEXPFromOrdinal(expressions, ordinal);
                if (!e || GEEIsExpNameGenerated(expressions, e)) continue;
                const LONG length = GEEGetExpressionNameLength(expressions, e);
                std::string name(length > 0 ? static_cast<size_t>(length) : 0, '\0');
                if (length > 0) name.resize(static_cast<size_t>(GEEGetExpressionName(expressions, e, length + 1, name.data())));
                formulas.emplace(folded(name), GreExpHandle(e));
            }
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
};

struct Scan {
    GreEngineContext* ctx;
    HEC expressions;
    GreHandleList formulas;   // every formula the run evaluates, each once
    GreHandleList crosstabs;  // the crosstabs marked so far
    Seen formulasSeen, crosstabsSeen;

    void add(uint32_t formula) {
        if (formula && formulasSeen.firstTime(formulas, formula)) formulas.add(formula);
    }
    bool uses(uint32_t formula, uint32_t item, const char* name) const {
        return formula == item || GEEIsItemUsed(expressions, GreHexp(formula), GEE_ITEM_VALUE, name);
    }
    // A crosstab is used: the run keeps it active, and its formulas are followed.
    void markCrosstab(uint32_t crosstab) {
        GreCrosstabRec* x = GreCrosstabFromHandle(ctx, crosstab);
        if (!x || !crosstabsSeen.firstTime(crosstabs, crosstab)) return;
        crosstabs.add(crosstab);
        x->flags |= GRE_XTAB_USED_BY_GRAPH;
        for (uint32_t formula : x->rowFormulas) add(formula);
        for (uint32_t formula : x->columnFormulas) add(formula);
        for (uint32_t i = 0; x->series && i < x->seriesCount; ++i) add(x->series[i].expression);
    }

    // The formulas of the layout: every block's condition, its graphs, its lines'
    // conditions and its fields' data and conditions. Single names are kept too: a
    // value shown only by its name must still be fetched or accumulated.
    void collectLayout() {
        for (const auto& row : ctx->blocks)
            for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) {
                const auto* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK);
                if (!block) continue;
                add(block->condition);
                // Graphs: their titles and the crosstab whose results they draw; their own
                // formulas too, which a graph not bound yet keeps by itself.
                for (uint32_t g = block->firstGraph; const GreGraphRec* graph = GreGraphOf(ctx, g);
                     g = graph->link.next) {
                    for (uint32_t title : {graph->mainTitle, graph->bottomTitle, graph->leftTitle}) add(title);
                    for (uint32_t formula : graph->rowFormulas) add(formula);
                    for (uint32_t formula : graph->columnFormulas) add(formula);
                    for (uint32_t i = 0; graph->series && i < graph->seriesCount; ++i)
                        add(graph->series[i].expression);
                    markCrosstab(graph->crosstab);
                }
                for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE);
                     l = line->next) {
                    add(GreLineConditionOf(ctx, l));
                    for (uint32_t f = line->firstField;
                         auto* field = GreRecordAs<GreFieldHead>(ctx, f, GRE_KIND_FIELD); f = field->next) {
                        uint32_t data = 0, condition = 0;
                        GreFieldFormulasOf(ctx, f, &data, &condition);
                        add(data);
                        add(condition);
                    }
                }
            }
    }

    // What one formula uses: crosstabs and totals (whose own formulas join the list)
    // and inputs.
    void follow(uint32_t formula, const StatisticNames& statistics) {
        uint32_t inside = 0;
        bool insideKnown = false;
        const auto visit = [&](uint16_t kind, uint32_t h) {
            if (kind == GRE_KIND_CROSSTAB) {
                auto* x = GreRecordAs<GreCrosstabHead>(ctx, h, GRE_KIND_CROSSTAB);
                if (x && !contains(crosstabs, h) && uses(formula, GreCrosstabOwnExpression(ctx, h), x->name)) markCrosstab(h);
            } else if (kind == GRE_KIND_TOTAL) {
                auto* t = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL);
                if (t && !(t->flags & GRE_TOTAL_USED) && uses(formula, t->expression, t->name)) {
                    t->flags |= GRE_TOTAL_USED;
                    add(t->formula);
                }
            } else if (auto* in = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); in && uses(formula, in->expression, in->name)) {
                if (!insideKnown) {
                    for (size_t i = 0; i < kStatisticCount; ++i)
                        if (statistics[i][0] &&
                            GEEIsItemUsed(expressions, GreHexp(formula), GEE_ITEM_FUNCTION, statistics[i]))
                            inside |= kStatistics[i].mark;
                    insideKnown = true;
                }
                in->flags |= GRE_INPUT_USED | inside;
            }
        };
        if (namesReady && visitNamed(formula, visit)) return;
        // Without the names (no memory for them): every item is asked about.
        for (uint32_t h = ctx->firstCrosstab; auto* x = GreRecordAs<GreCrosstabHead>(ctx, h, GRE_KIND_CROSSTAB); h = x->next)
            visit(GRE_KIND_CROSSTAB, h);
        for (uint32_t h = ctx->firstTotal; auto* t = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL); h = t->next)
            visit(GRE_KIND_TOTAL, h);
        for (uint32_t h = ctx->firstInput; auto* in = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = in->next)
            visit(GRE_KIND_INPUT, h);
    }

    // The items named in the formula's text and in the texts of the named formulas it
    // calls, each visited once; false when the texts could not be read.
    template <typename Visit>
    bool visitNamed(uint32_t formula, Visit&& visit) {
        try {
            std::vector<uint32_t> texts{formula};
            std::unordered_set<uint32_t> read{formula};
            std::unordered_set<uint32_t> asked;
            while (!texts.empty()) {
                const std::string text = textOf(expressions, texts.back());
                texts.pop_back();
                eachName(text, [&](std::string_view name) {
                    const std::string key = folded(name);
                    if (const auto f = named.formulas.find(key); f != named.formulas.end() && read.insert(f->second).second)
                        texts.push_back(f->second);
                    if (const auto found = named.items.find(key); found != named.items.end())
                        for (const Names::Item& item : found->second)
                            if (asked.insert(item.handle).second) visit(item.kind, item.handle);
                });
            }
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    Names named;
    bool namesReady;
};

}  // namespace

int GreScanReferences(GreEngineContext* ctx) {
    if (!ctx) return 0;
    ctx->engineFlags |= GRE_FLAG_PREPARED;
    if (!ctx->firstInput && !ctx->firstTotal && !ctx->firstCrosstab) return 1;
    for (uint32_t h = ctx->firstInput; auto* in = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = in->next)
        in->flags &= ~kInputMarks;
    for (uint32_t h = ctx->firstTotal; auto* t = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL); h = t->next)
        t->flags &= ~GRE_TOTAL_USED;
    for (uint32_t h = ctx->firstCrosstab; auto* x = GreCrosstabFromHandle(ctx, h); h = x->link.next)
        x->flags &= ~GRE_XTAB_USED_BY_GRAPH;

    Scan scan{ctx, ctx->expressions, {}, {}, {}, {}, {}, false};
    // Break groups need their inputs, and pictures the inputs that they show.
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; level <= GRE_GROUP_BREAK_LAST; ++level)
        if (const auto* group = GreRecordAs<GreGroupRec>(ctx, ctx->blocks[level][GRE_GROUP_COLUMN], GRE_KIND_GROUP))
            if (auto* in = GreRecordAs<GreInputRec>(ctx, group->breakInput, GRE_KIND_INPUT)) in->flags |= GRE_INPUT_USED;
    for (uint32_t h = ctx->firstInput; auto* in = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = in->next)
        if (uint32_t* pictures = GrePicturesOfSymbol(ctx, h)) {
            if (pictures[0]) in->flags |= GRE_INPUT_USED;
            ToolsMemFree(pictures);
        }
    scan.collectLayout();

    if (scan.expressions) {
        scan.namesReady = scan.named.make(ctx, scan.expressions);
        StatisticNames statistics = {};
        for (size_t i = 0; i < kStatisticCount; ++i)
            if (LoadStringA(ctx->resourceInstance, kStatistics[i].id, statistics[i], GRE_BUILTIN_NAME_SIZE) <= 0)
                statistics[i][0] = '\0';
        // The list grows while crosstabs and totals are found; each formula is
        // followed once.
        for (uint32_t i = 0; i < scan.formulas.count; ++i) scan.follow(scan.formulas.items[i], statistics);
    }
    for (uint32_t h = ctx->firstInput; auto* in = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = in->next)
        if (in->flags & GRE_INPUT_USED) in->flags |= GRE_INPUT_FETCHED;
    return 1;
}

int GreMarkBreakInputs(GreEngineContext* ctx) {
    if (!ctx) return 0;
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; level <= GRE_GROUP_BREAK_LAST; ++level)
        if (const auto* group = GreRecordAs<GreGroupRec>(ctx, ctx->blocks[level][GRE_GROUP_COLUMN], GRE_KIND_GROUP))
            if (auto* in = GreRecordAs<GreInputRec>(ctx, group->breakInput, GRE_KIND_INPUT))
                in->flags |= GRE_INPUT_FETCHED;
    return 1;
}
