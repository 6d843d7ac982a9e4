// Crosstabs: creation, deletion, names, and their links to expressions and groups.
#include "grextab.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "greclip.h"
#include "grectx.h"
#include "greexprtexts.h"
#include "gregee.h"
#include "gregraph.h"
#include "gregroup.h"
#include "gremain.h"
#include "grenameindex.h"
#include "grenames.h"
#include "grenotif.h"
#include "greobj.h"
#include "grergxtb.h"
#include "wendrix.h"

namespace {

// 1 to 64 characters.
bool validName(const char* name) {
    if (!name) return false;
    // The scan stops at the buffer size, so a longer text is not read to its end: 64 characters
    // give 64 and pass, 65 or more give 65 and are refused.
    const size_t n = strnlen(name, GRE_XTAB_TEXT_SIZE);
    return n >= 1 && n < GRE_XTAB_TEXT_SIZE;
}

// A hidden crosstab's name: "GraphXTab" and the time in seconds, counted on while
// the name is taken, so that two made within one second are told apart by name.
void hiddenName(GreEngineContext* ctx, char* name) {
    for (long seconds = static_cast<long>(std::time(nullptr));; ++seconds) {
        std::snprintf(name, GRE_XTAB_TEXT_SIZE, "GraphXTab%ld", seconds);
        if (!GreIsNameInUse(ctx, name)) return;
    }
}

// Makes both kinds of crosstab. Whatever can fail comes before the record joins the list, so a
// refused creation leaves no half-built crosstab there.
uint32_t create(GreEngineContext* ctx, const char* given, bool graphOwned, uint32_t seriesCount) {
    if (!ctx || !ctx->report) return 0;
    char name[GRE_XTAB_TEXT_SIZE] = {};
    // A name given for a graph's crosstab still has to be 1 to 64 characters long, but is not
    // compared with the names in use.
    if (graphOwned && !given) {
        hiddenName(ctx, name);
    } else {
        if (!validName(given)) return 0;
        // Copied without its terminator; the zeroed array supplies it.
        std::memcpy(name, given, std::strlen(given));
    }
    // A count too low is raised to 1, while one above the maximum is refused, not cut down.
    if (seriesCount < 1) seriesCount = 1;
    if (seriesCount > GRE_MAX_SERIES) return 0;
    uint32_t own = 0;
    if (!graphOwned) {
        if (GreIsNameInUse(ctx, name)) return 0;
        own = GreAddXTabItem(ctx, name);
        if (!own) return 0;
    }
    auto* rec = static_cast<GreCrosstabRec*>(GreNewRecord(ctx, GRE_KIND_CROSSTAB, sizeof(GreCrosstabRec)));
    auto* series = rec ? static_cast<GreCrosstabSeries*>(ToolsMemAlloc(seriesCount * sizeof(GreCrosstabSeries)))
                       : nullptr;
    // One test covers both allocations, as series stays null when there is no record. The
    // expression item added above has to go again, or its name would stay taken.
    if (!series) {
        GreOutOfMemoryMessage(ctx->window);
        if (own) GreDeleteExpressionItem(ctx, GEE_ITEM_VALUE, name);
        GreFreeRecord(ctx, rec);
        return 0;
    }
    std::memcpy(rec->link.name, name, sizeof name);
    rec->ownExpression = own;
    rec->cell = 1;
    rec->flags = graphOwned ? GRE_XTAB_GRAPH_OWNED : 0;
    rec->seriesCount = seriesCount;
    rec->series = series;
    const uint32_t handle = rec->link.head.handle;
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    // Appended at the end of the list.
    GreNamedListAppend(ctx, ctx->firstCrosstab, GRE_KIND_CROSSTAB, &rec->link);
    // Told only now that the record stands in the list with its name filled in.
    GreNameIndexAppended(ctx, GRE_KIND_CROSSTAB, handle);
    GreNotify(ctx, handle, GRE_NOTE_CREATED, GRE_KIND_CROSSTAB, 0, 0, 0);
    return handle;
}

}  // namespace

GreCrosstabRec* GreCrosstabFromHandle(GreEngineContext* ctx, uint32_t crosstab) {
    return GreRecordAs<GreCrosstabRec>(ctx, crosstab, GRE_KIND_CROSSTAB);
}

uint32_t GreCrosstabCreate(GreEngineContext* ctx, const char* name, uint32_t seriesCount) {
    return create(ctx, name, false, seriesCount);
}

uint32_t GreCrosstabCreateForGraph(GreEngineContext* ctx, const char* name, uint32_t seriesCount) {
    return create(ctx, name, true, seriesCount);
}

uint32_t GreCrosstabDelete(GreEngineContext* ctx, uint32_t crosstab) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    // An unknown handle is answered with itself, so 0 remains the sign of a deletion.
    if (!rec) return crosstab;
    // link points at the field that holds the current handle: the list's head or the previous
    // record's next. One write therefore unlinks at either place: in 5, 7, 9, deleting 7 puts 9
    // into the next of 5.
    for (uint32_t* link = &ctx->firstCrosstab; *link;) {
        auto* at = GreRecordAs<GreCrosstabHead>(ctx, *link, GRE_KIND_CROSSTAB);
        if (!at) break;
        if (*link == crosstab) {
            *link = at->next;
            GreNameIndexChanged(ctx, GRE_KIND_CROSSTAB);
            break;
        }
        link = &at->next;
    }
    // Skipped while everything is being deleted. Otherwise it has to run before the record is
    // freed, since the item is found by the record's name.
    if (!ctx->deletingAll) {
        if (rec->ownExpression) GreDeleteExpressionItem(ctx, GEE_ITEM_VALUE, rec->link.name);
        GreGraphsDropCrosstab(ctx, crosstab);
    }
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreCrosstabFreeRun(rec);
    ToolsMemFree(rec->series);
    GreFreeRecord(ctx, rec);
    // The record is gone by now; the notice carries just the handle.
    if (!ctx->deletingAll) GreNotify(ctx, crosstab, GRE_NOTE_DELETED, GRE_KIND_CROSSTAB, 0, 0, 0);
    return 0;
}

int GreCrosstabDeleteAll(GreEngineContext* ctx) {
    if (!ctx) return 0;
    GreNamedListDeleteAll(ctx, ctx->firstCrosstab, GreCrosstabDelete);
    GreNameIndexChanged(ctx, GRE_KIND_CROSSTAB);
    return 1;
}

uint32_t GreFindCrosstabByName(GreEngineContext* ctx, const char* name) {
    if (!ctx || !ctx->report || !name) return 0;
    return GreNameIndexFind(ctx, GRE_KIND_CROSSTAB, name);
}

uint32_t GreFindCrosstabByExpression(GreEngineContext* ctx, uint32_t expression) {
    if (!ctx || !ctx->expressions || !expression) return 0;
    char name[GRE_XTAB_TEXT_SIZE] = {};
    // The expression's whole text serves as the crosstab name to look for, so a text with anything
    // more than the name finds none.
    GEEGetExpressionText(ctx->expressions, GreHexp(expression), sizeof name, name);
    return GreFindCrosstabByName(ctx, name);
}

int GreCrosstabGetName(GreEngineContext* ctx, uint32_t crosstab, char* buffer) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec || !buffer) return 0;
    // Copies the full size even for a short name, so a buffer cut to the name's length would be
    // overrun.
    std::memcpy(buffer, rec->link.name, GRE_XTAB_TEXT_SIZE);
    return 1;
}

int GreCrosstabSetName(GreEngineContext* ctx, uint32_t crosstab, const char* name) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec || !validName(name)) return 0;
    // The same name again succeeds without an edit or a notice.
    if (std::strcmp(rec->link.name, name) == 0) return 1;
    // Names are unique without regard to case, so a name equal to its own but for
    // case is used by no other item.
    if (lstrcmpiA(rec->link.name, name) != 0 && GreIsNameInUse(ctx, name)) return 0;
    // Renamed first because it can refuse, and the record is then still unchanged. A graph's
    // crosstab has no item and skips this.
    if (rec->ownExpression && !GEERenameExpressionItem(ctx->expressions, GEE_ITEM_VALUE, rec->link.name, name))
        return 0;
    GreExpressionTextsChanged(ctx);
    GreEdit(ctx, [&] {
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
        // Cleared first because the copy brings no terminator: "Sum" written over "Totals" would
        // otherwise read "Sumals".
        std::memset(rec->link.name, 0, sizeof rec->link.name);
        std::memcpy(rec->link.name, name, std::strlen(name));
        GreNameIndexChanged(ctx, GRE_KIND_CROSSTAB);
        GreGraphsSyncCrosstab(ctx, crosstab);
    });
    GreNotify(ctx, crosstab, GRE_NOTE_CHANGED, GRE_KIND_CROSSTAB, 0, 0, 0);
    // The record holds the new name by now, so fields are looked up by that one.
    if (rec->ownExpression) GreResetFieldsUsingItem(ctx, rec->link.name);
    return 1;
}

int GreCrosstabIsGraphOwned(GreEngineContext* ctx, uint32_t crosstab) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    return rec && (rec->flags & GRE_XTAB_GRAPH_OWNED) ? 1 : 0;
}

uint32_t GreCrosstabOwnExpression(GreEngineContext* ctx, uint32_t crosstab) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    return rec ? rec->ownExpression : 0;
}

bool GreCrosstabRefersTo(GreEngineContext* ctx, uint32_t crosstab, uint32_t expression) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    // 0 marks an empty slot, so looking for it would match the unused levels.
    if (!rec || !expression) return false;
    return rec->ownExpression == expression || GreAxesReferTo(rec, expression);
}

void GreCrosstabUnbindExpression(GreEngineContext* ctx, uint32_t crosstab, uint32_t expression) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    // 0 must not get through: GreDropAxisFormula would keep finding it in the slots it has just
    // emptied and not return.
    if (!rec || !expression) return;
    if (GreAxesUnbind(rec, expression)) ctx->engineFlags &= ~GRE_FLAG_PREPARED;
}

int32_t GreCrosstabResultCount(GreEngineContext* ctx, uint32_t crosstab, bool columns) {
    return static_cast<int32_t>(GreCrosstabGetCount(GreCrosstabFromHandle(ctx, crosstab), columns ? 1 : 0));
}

void GreCrosstabsFollowGroups(GreEngineContext* ctx) {
    if (!ctx) return;
    for (uint32_t h = ctx->firstCrosstab; auto* rec = GreCrosstabFromHandle(ctx, h); h = rec->link.next) {
        // Without a group there is nothing to follow, and the level set stays as it is.
        if (!rec->breakGroup) continue;
        uint16_t kind = 0;
        uint32_t level = 0;
        // The group has to exist still and lie at a break level; its present level then replaces
        // the stored one.
        if (GreFindObject(ctx, rec->breakGroup, nullptr, &kind, &level, nullptr) && kind == GRE_KIND_GROUP &&
            level >= GRE_GROUP_BREAK_FIRST && level <= GRE_GROUP_BREAK_LAST) {
            rec->breakLevel = static_cast<uint16_t>(level);
        } else {
            // Level 0 is the whole report. The group is cleared too, so later calls pass this
            // crosstab by.
            rec->breakLevel = 0;
            rec->breakGroup = 0;
        }
    }
}

bool GreDropAxisFormula(uint32_t formulas[8], uint16_t levels[8], char headings[8][65], uint32_t expression) {
    bool changed = false;
    // i stays put after a removal, because the next formula has moved into its slot. Dropping 7
    // from 4, 7, 7, 2 gives 4, 7, 2, then 4, 2, and only then does i go on.
    for (uint32_t i = 0; i < GRE_AXIS_LEVELS;) {
        if (formulas[i] != expression) {
            ++i;
            continue;
        }
        // Formula, option word and heading move together, so each remaining formula keeps its own.
        // The loop ends one short, as the last slot has no successor.
        for (uint32_t j = i; j + 1 < GRE_AXIS_LEVELS; ++j) {
            formulas[j] = formulas[j + 1];
            levels[j] = levels[j + 1];
            std::memcpy(headings[j], headings[j + 1], GRE_XTAB_TEXT_SIZE);
        }
        // Emptying the last slot keeps its old formula from standing there twice, and lets the
        // loop end, given that expression is not 0.
        formulas[GRE_AXIS_LEVELS - 1] = 0;
        levels[GRE_AXIS_LEVELS - 1] = 0;
        std::memset(headings[GRE_AXIS_LEVELS - 1], 0, GRE_XTAB_TEXT_SIZE);
        changed = true;
    }
    return changed;
}
