// Totals: creation, deletion, names and settings, and the break levels that follow
// their groups.
#include "gretotal.h"

#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "greexprtexts.h"
#include "gregee.h"
#include "grenameindex.h"
#include "grenames.h"
#include "grenotif.h"
#include "greobj.h"
#include "grextab.h"
#include "unique.h"
#include "wendrix.h"

namespace {

// Manages the totals of a report as records in a list that starts at the context's firstTotal. A
// total's name lives in three places, the record, an item of the expression context and the name
// index, and creating, renaming and deleting keep them in step. The setters check the value first
// and send a change notice only when something was really stored. A break level is kept together
// with the handle of the group that had it, so that GreTotalsFollowGroups can derive the level
// again after groups have moved.
GreTotalRec* totalOf(GreEngineContext* ctx, uint32_t handle) {
    return ctx && ctx->report ? GreRecordAs<GreTotalRec>(ctx, handle, GRE_KIND_TOTAL) : nullptr;
}

// Walks with first and next stop at the first handle that yields no total record.
GreTotalRec* first(GreEngineContext* ctx) { return GreRecordAs<GreTotalRec>(ctx, ctx->firstTotal, GRE_KIND_TOTAL); }
GreTotalRec* next(GreEngineContext* ctx, const GreTotalRec* rec) {
    return GreRecordAs<GreTotalRec>(ctx, rec->next, GRE_KIND_TOTAL);
}

// Also guards the index into the context's blocks: first fetch (0) and page (65535) are valid
// settings of a total but no rows of that table.
bool isBreakLevel(uint32_t level) { return level >= GRE_GROUP_BREAK_FIRST && level <= GRE_GROUP_BREAK_LAST; }

// The break group that has the level now, or 0.
uint32_t groupAtLevel(GreEngineContext* ctx, uint32_t level) {
    return isBreakLevel(level) && GreRecordAs<GreGroupRec>(ctx, ctx->blocks[level][GRE_GROUP_COLUMN], GRE_KIND_GROUP)
               ? ctx->blocks[level][GRE_GROUP_COLUMN]
               : 0;
}

// The common end of every setter that changed something.
void changed(GreEngineContext* ctx, uint32_t total) { GreNotify(ctx, total, GRE_NOTE_CHANGED, GRE_KIND_TOTAL, 0, 0, 0); }

}  // namespace

uint32_t GreTotalCreate(GreEngineContext* ctx, const char* name) {
    if (!ctx || !ctx->report || !GreIsNameFree(ctx, name)) return 0;
    auto* rec = static_cast<GreTotalRec*>(GreNewRecord(ctx, GRE_KIND_TOTAL, sizeof(GreTotalRec)));
    if (!rec) return 0;
    // Stored before the item is added, because the item is made from the record's name.
    GreStoreName(rec->name, name);
    rec->expression = GreAddTotalItem(ctx, rec->name, GRE_TYPE_NUMBER);
    if (!rec->expression) {
        // The record is not yet in the list or the index at this point, so freeing it is all there
        // is to undo.
        GreFreeRecord(ctx, rec);
        return 0;
    }
    ToolsNumSetNull(rec->result);
    ToolsNumSetNull(rec->previous);
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreNamedListAppend(ctx, ctx->firstTotal, GRE_KIND_TOTAL, rec);
    const uint32_t handle = rec->head.handle;
    GreNameIndexAppended(ctx, GRE_KIND_TOTAL, handle);
    // Sent last, when the list and the index know the total, so that a receiver can already find
    // it.
    GreNotify(ctx, handle, GRE_NOTE_CREATED, GRE_KIND_TOTAL, 0, 0, 0);
    return handle;
}

uint32_t GreTotalDelete(GreEngineContext* ctx, uint32_t total) {
    GreTotalRec* rec = totalOf(ctx, total);
    if (!rec) return total;
    GreNamedListUnlink(ctx, ctx->firstTotal, GRE_KIND_TOTAL, rec);
    GreNameIndexChanged(ctx, GRE_KIND_TOTAL);
    // When everything is being deleted, the expression item, the flag and the notice are left out
    // for each total.
    if (!ctx->deletingAll) {
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
        // Needs the record's name, so it must come before the record is freed.
        GreDeleteExpressionItem(ctx, GEE_ITEM_VALUE, rec->name);
    }
    // The distinct values and the pre-pass results belong to the record and would leak if it were
    // freed first.
    GreUniqueListDestroy(rec->distinct);
    ToolsMemFree(rec->prepass);
    GreFreeRecord(ctx, rec);
    // Uses the handle passed in, since the record no longer exists.
    if (!ctx->deletingAll) GreNotify(ctx, total, GRE_NOTE_DELETED, GRE_KIND_TOTAL, 0, 0, 0);
    return 0;
}

int GreTotalsDeleteAll(GreEngineContext* ctx) {
    if (!ctx) return 0;
    GreNamedListDeleteAll(ctx, ctx->firstTotal, GreTotalDelete);
    GreNameIndexChanged(ctx, GRE_KIND_TOTAL);
    return 1;
}

// The handle from the index passes through totalOf, so the result is a total record or null.
GreTotalRec* GreFindTotalByName(GreEngineContext* ctx, const char* name) {
    return ctx && ctx->report ? totalOf(ctx, GreNameIndexFind(ctx, GRE_KIND_TOTAL, name)) : nullptr;
}

// Counts by walking the list each time; no counter is stored that could get out of step.
uint32_t GreTotalCount(GreEngineContext* ctx) {
    uint32_t n = 0;
    for (GreTotalRec* rec = ctx ? first(ctx) : nullptr; rec; rec = next(ctx, rec)) ++n;
    return n;
}

int GreTotalGetName(GreEngineContext* ctx, uint32_t total, char* buffer) {
    const GreTotalRec* rec = totalOf(ctx, total);
    if (!rec || !buffer) return 0;
    // Looks at 64 characters at most and copies one byte more for the terminator: "Net" takes 4
    // bytes, the longest name 65.
    std::memcpy(buffer, rec->name, strnlen(rec->name, GRE_NAME_SIZE - 1) + 1);
    return 1;
}

int GreTotalSetName(GreEngineContext* ctx, uint32_t total, const char* name) {
    GreTotalRec* rec = totalOf(ctx, total);
    if (!rec || !name) return 0;
    // Its own name is in use too; the name field takes 64 characters. Names are unique
    // without regard to case, so its own name in another case is used by no other item.
    const bool ownInOtherCase = lstrcmpiA(rec->name, name) == 0 && std::strcmp(rec->name, name) != 0;
    if (!ownInOtherCase && !GreIsNameFree(ctx, name)) return 0;
    // Has to run while the record still holds the old name, by which the item is found. When it
    // refuses, nothing has been changed yet.
    if (!GEERenameExpressionItem(ctx->expressions, GEE_ITEM_VALUE, rec->name, name)) return 0;
    GreExpressionTextsChanged(ctx);
    GreEdit(ctx, [&] {
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
        GreStoreName(rec->name, name);
    });
    GreNameIndexChanged(ctx, GRE_KIND_TOTAL);
    changed(ctx, total);
    // Comes after the new name is stored, so the fields are looked up by the name the item has
    // now.
    GreResetFieldsUsingItem(ctx, rec->name);
    return 1;
}

int GreTotalSetFormula(GreEngineContext* ctx, uint32_t total, uint32_t formula) {
    GreTotalRec* rec = totalOf(ctx, total);
    if (!rec) return 0;
    // The same formula counts as success without an edit or a notice, and without asking the
    // expression context again.
    if (rec->formula == formula) return 1;
    // A handle the report's context does not know would fail every row.
    if (formula && GEEGetExpressionOrdinal(ctx->expressions, GreHexp(formula)) < 0) return 0;
    GreEdit(ctx, [&] {
        rec->formula = formula;
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    });
    changed(ctx, total);
    return 1;
}

uint32_t GreTotalGetFormula(GreEngineContext* ctx, uint32_t total) {
    const GreTotalRec* rec = totalOf(ctx, total);
    return rec ? rec->formula : 0;
}

int GreTotalSetPrepass(GreEngineContext* ctx, uint32_t total, int prepass) {
    GreTotalRec* rec = totalOf(ctx, total);
    if (!rec) return 0;
    // Any non-zero value sets the bit; the other flags of the total are carried over unchanged.
    const uint32_t flags = prepass ? rec->flags | GRE_TOTAL_PREPASS : rec->flags & ~GRE_TOTAL_PREPASS;
    if (GreEditValue(ctx, rec->flags, flags)) changed(ctx, total);
    return 1;
}

int GreTotalGetPrepass(GreEngineContext* ctx, uint32_t total) {
    const GreTotalRec* rec = totalOf(ctx, total);
    return rec && (rec->flags & GRE_TOTAL_PREPASS) ? 1 : 0;
}

int GreTotalSetKind(GreEngineContext* ctx, uint32_t total, uint32_t kind) {
    GreTotalRec* rec = totalOf(ctx, total);
    // A kind that no list names and no run computes is refused rather than stored.
    if (!rec || kind >= GRE_AGGREGATE_KINDS) return 0;
    if (GreEditValue(ctx, rec->aggregate, kind)) changed(ctx, total);
    return 1;
}

// Numbers take the whole range of kinds, the other types only those listed by name. A kind added
// to the enumeration thus applies to numbers as soon as GRE_AGGREGATE_KINDS grows, but to dates
// and texts only when it is added here.
bool GreAggregateTakes(uint32_t aggregate, int dataType) {
    switch (dataType) {
    case GEE_TYPE_NUMBER: return aggregate < GRE_AGGREGATE_KINDS;
    case GEE_TYPE_DATETIME:
        return aggregate == GRE_AGGREGATE_COUNT || aggregate == GRE_AGGREGATE_COUNT_NULL ||
               aggregate == GRE_AGGREGATE_COUNT_UNIQUE || aggregate == GRE_AGGREGATE_MAXIMUM ||
               aggregate == GRE_AGGREGATE_MINIMUM;
    case GEE_TYPE_STRING:
        return aggregate == GRE_AGGREGATE_COUNT || aggregate == GRE_AGGREGATE_COUNT_NULL ||
               aggregate == GRE_AGGREGATE_COUNT_UNIQUE;
    default: return false;
    }
}

// The 0 for a handle that is no total equals GRE_AGGREGATE_VALUE, so the answer alone does not
// tell the two apart.
uint16_t GreTotalGetKind(GreEngineContext* ctx, uint32_t total) {
    const GreTotalRec* rec = totalOf(ctx, total);
    return rec ? rec->aggregate : 0;
}

int GreTotalSetBreakLevel(GreEngineContext* ctx, uint32_t total, uint32_t level) {
    GreTotalRec* rec = totalOf(ctx, total);
    if (!rec || !(level == GRE_TOTAL_FIRST_FETCH || isBreakLevel(level) || level == GRE_TOTAL_PAGE)) return 0;
    // Setting the level it already has leaves the remembered group alone and sends no notice.
    if (!GreEditValue(ctx, rec->breakLevel, level)) return 1;
    // Becomes 0 for first fetch and page, and for a break level that no group has yet;
    // GreTotalsFollowGroups binds the latter once a group is there.
    rec->breakGroup = groupAtLevel(ctx, level);
    changed(ctx, total);
    return 1;
}

uint16_t GreTotalGetBreakLevel(GreEngineContext* ctx, uint32_t total) {
    const GreTotalRec* rec = totalOf(ctx, total);
    return rec ? rec->breakLevel : 0;
}

void GreTotalsClearGroup(GreEngineContext* ctx, uint32_t group) {
    // Group 0 must be turned away: it would match each total without a group and reset even page
    // totals to first fetch.
    if (!ctx || !group) return;
    for (GreTotalRec* rec = first(ctx); rec; rec = next(ctx, rec))
        if (rec->breakGroup == group) {
            rec->breakLevel = GRE_TOTAL_FIRST_FETCH;
            rec->breakGroup = 0;
        }
}

// Relies on the groups' levels and the context's blocks being up to date already, as both are read
// here. Page and first-fetch totals have no group and no break level, so they pass through
// unchanged.
void GreTotalsFollowGroups(GreEngineContext* ctx) {
    if (!ctx) return;
    for (GreTotalRec* rec = first(ctx); rec; rec = next(ctx, rec)) {
        if (rec->breakGroup) {
            const auto* group = GreRecordAs<GreGroupRec>(ctx, rec->breakGroup, GRE_KIND_GROUP);
            // The group must name a level and that level's block must name the group in return. If
            // a group moved from level 2 to 3 and both sides agree, the total's level becomes 3;
            // if they disagree, the group counts as gone.
            if (group && isBreakLevel(group->level) && ctx->blocks[group->level][GRE_GROUP_COLUMN] == rec->breakGroup) {
                rec->breakLevel = group->level;
            } else {
                // A group that is gone without telling: the total resets at the start only.
                rec->breakLevel = GRE_TOTAL_FIRST_FETCH;
                rec->breakGroup = 0;
            }
        } else if (isBreakLevel(rec->breakLevel)) {
            // Set before its group existed (a report being read): bound to the group
            // that has the level now.
            rec->breakGroup = groupAtLevel(ctx, rec->breakLevel);
        }
    }
}

void GreBreakGroupsRenumbered(GreEngineContext* ctx) {
    GreTotalsFollowGroups(ctx);
    GreCrosstabsFollowGroups(ctx);
}
