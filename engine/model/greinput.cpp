// Inputs: creation, deletion, renaming, retyping and reordering.
#include "greinput.h"

#include <cstring>
#include <vector>

#include "greblock.h"
#include "grectx.h"
#include "grelist.h"
#include "gregee.h"
#include "gregroup.h"
#include "greexprtexts.h"
#include "greitems.h"
#include "grenameindex.h"
#include "grenames.h"
#include "grenotif.h"
#include "greobj.h"
#include "greproto.h"
#include "wendrix.h"

namespace {

// Gives null for a null context, for no open report and for a handle that is not an input, so the
// public functions test only this result before they change anything.
GreInputRec* inputOf(GreEngineContext* ctx, uint32_t handle) {
    return ctx && ctx->report ? GreRecordAs<GreInputRec>(ctx, handle, GRE_KIND_INPUT) : nullptr;
}

GreInputRec* next(GreEngineContext* ctx, const GreInputRec* rec) {
    return GreRecordAs<GreInputRec>(ctx, rec->next, GRE_KIND_INPUT);
}

// The record keeps its link in two fields that must agree, so every relink in the list code goes
// through here.
void setNext(GreInputRec* rec, uint32_t handle) {
    rec->next = handle;
    rec->nextAgain = handle;
}

// Positions from 1 in list order, and the count, from the record at `from` (1-based)
// on: a record appended renumbers itself alone.
void renumberFrom(GreEngineContext* ctx, GreInputRec* rec, uint32_t from) {
    // The caller passes the place that `rec` is to have, and the places before it must already be
    // right. From 3 with two records left they become 3 and 4 and the count 4; with no record from
    // 1 the count is 0.
    uint32_t n = from - 1;
    for (; rec; rec = next(ctx, rec)) rec->position = ++n;
    ctx->inputCount = n;
}

void renumber(GreEngineContext* ctx) {
    renumberFrom(ctx, GreRecordAs<GreInputRec>(ctx, ctx->firstInput, GRE_KIND_INPUT), 1);
}

// The input at a position (1-based) by the list's order, when the index has it.
GreInputRec* atPosition(GreEngineContext* ctx, uint32_t position) {
    // The index can be absent or not match the list, so its entry counts only when the record's
    // own position agrees. Null therefore means "not known here", not "no such input", and callers
    // fall back to walking the list.
    const std::vector<uint32_t>* order = GreNameIndexOrder(ctx, GRE_KIND_INPUT);
    if (!order || position < 1 || position > order->size()) return nullptr;
    GreInputRec* rec = GreRecordAs<GreInputRec>(ctx, (*order)[position - 1], GRE_KIND_INPUT);
    return rec && rec->position == position ? rec : nullptr;
}

GreInputRec* previousOf(GreEngineContext* ctx, const GreInputRec* target) {
    if (ctx->firstInput == target->head.handle) return nullptr;
    // The neighbour by position is taken only when its link really leads to the target; otherwise
    // the walk below finds the predecessor from the links alone.
    if (target->position > 1)
        if (GreInputRec* prev = atPosition(ctx, target->position - 1); prev && prev->next == target->head.handle)
            return prev;
    GreInputRec* prev = nullptr;
    for (GreInputRec* rec = GreRecordAs<GreInputRec>(ctx, ctx->firstInput, GRE_KIND_INPUT); rec;
         prev = rec, rec = next(ctx, rec))
        if (rec == target) return prev;
    return nullptr;
}

// Takes the record out of the list; those after it move up a place.
void unlink(GreEngineContext* ctx, GreInputRec* rec) {
    // The predecessor is looked up while the record is still linked and the index still matches
    // the list; both are changed further down.
    GreInputRec* prev = previousOf(ctx, rec);
    if (prev)
        setNext(prev, rec->next);
    else if (ctx->firstInput == rec->head.handle)
        ctx->firstInput = rec->next;
    // Read before the record's own link is cleared on the next line, since the rest of the list is
    // reached only through it.
    GreInputRec* after = next(ctx, rec);
    setNext(rec, 0);
    GreNameIndexChanged(ctx, GRE_KIND_INPUT);
    if (ctx->deletingAll) return;  // every input goes: no places to keep
    // With A, B, C at 1, 2, 3, taking out B renumbers C from 2 and leaves a count of 2. Taking out
    // C leaves nothing to renumber, so the count is B's position, 2; taking out a lone input gives
    // 0.
    if (after)
        renumberFrom(ctx, after, prev ? prev->position + 1 : 1);
    else
        ctx->inputCount = prev ? prev->position : 0;
}

// Links the record after another, or at the head when there is none; it and those
// after it take their places.
void linkAfter(GreEngineContext* ctx, GreInputRec* rec, GreInputRec* after) {
    // The record must be out of the list by now, and `after` must be another record in it. Its own
    // link is set first, because setting the link of `after` overwrites the only way to the rest.
    if (after) {
        setNext(rec, after->next);
        setNext(after, rec->head.handle);
    } else {
        setNext(rec, ctx->firstInput);
        ctx->firstInput = rec->head.handle;
    }
    renumberFrom(ctx, rec, after ? after->position + 1 : 1);
    // At the tail no other input changes its place, so the index is told of one more entry; an
    // insertion further up shifts the others, and the whole order counts as changed.
    if (rec->next)
        GreNameIndexChanged(ctx, GRE_KIND_INPUT);
    else
        GreNameIndexAppended(ctx, GRE_KIND_INPUT, rec->head.handle);
}

// Inputs of these types have a value item among the expressions, which fields can use as their
// formula. An object input has none; pictures show it instead.
bool hasValueItem(uint32_t type) { return type == GRE_TYPE_DATE || type == GRE_TYPE_NUMBER || type == GRE_TYPE_STRING; }

}  // namespace

bool GreIsInputType(uint32_t type) { return hasValueItem(type) || type == GRE_TYPE_OBJECT; }

uint32_t GreInputCreate(GreEngineContext* ctx, const GreInputCreateRecord* record) {
    if (!ctx || !ctx->report || !record) return 0;
    if (!GreIsNameFree(ctx, record->name) || !GreIsInputType(record->type)) return 0;
    // An `after` of 0 puts the new input at the head. A handle that is given but is no input
    // refuses the creation before anything is allocated.
    GreInputRec* after = nullptr;
    if (record->after && !(after = inputOf(ctx, record->after))) return 0;
    auto* rec = static_cast<GreInputRec*>(GreNewRecord(ctx, GRE_KIND_INPUT, sizeof(GreInputRec)));
    if (!rec) return 0;
    rec->dataType = record->type;
    rec->length = record->length;
    std::memcpy(rec->name, record->name, strnlen(record->name, GRE_NAME_SIZE));
    // The value item is made before the record is linked, so when that fails there is only the
    // record to free: list, positions and index are untouched and no notice has gone out.
    if (hasValueItem(rec->dataType)) {
        rec->expression = GreAddInputItem(ctx, rec->name, rec->dataType);
        if (!rec->expression) {
            GreFreeRecord(ctx, rec);
            return 0;
        }
    }
    linkAfter(ctx, rec, after);
    const uint32_t handle = rec->head.handle;
    GreNotify(ctx, handle, GRE_NOTE_FORMULA_BOUND, GRE_KIND_INPUT, rec->expression, 0, 0);
    GreNotify(ctx, handle, GRE_NOTE_CREATED, GRE_KIND_INPUT, 0, 0, 0);
    return handle;
}

// Returns 0 when the input is gone and the handle itself when it was not an input. While
// everything is being deleted, the groups, the value item and the notice are left out.
uint32_t GreInputDelete(GreEngineContext* ctx, uint32_t input) {
    GreInputRec* rec = inputOf(ctx, input);
    if (!rec) return input;
    unlink(ctx, rec);
    if (!ctx->deletingAll) {
        // Groups that broke on it break on nothing rather than on a handle that is gone.
        for (auto& row : ctx->blocks)
            if (auto* group = GreRecordAs<GreGroupRec>(ctx, row[GRE_GROUP_COLUMN], GRE_KIND_GROUP))
                if (group->breakInput == input) {
                    group->breakInput = 0;
                    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
                }
        if (rec->expression) GreDeleteExpressionItem(ctx, GEE_ITEM_VALUE, rec->name);
    }
    // Freed only now, since the value item above is deleted by the record's name. The notice after
    // it carries just the handle, which no longer leads to a record.
    GreFreeRecord(ctx, rec);
    if (!ctx->deletingAll) GreNotify(ctx, input, GRE_NOTE_DELETED, GRE_KIND_INPUT, 0, 0, 0);
    return 0;
}

int GreInputDeleteAll(GreEngineContext* ctx) {
    if (!ctx) return 0;
    GreNamedListDeleteAll(ctx, ctx->firstInput, GreInputDelete);
    // Unlinking leaves the count alone while everything is being deleted, so it is set here.
    ctx->inputCount = 0;
    GreNameIndexChanged(ctx, GRE_KIND_INPUT);
    return 1;
}

int GreInputGetInfo(GreEngineContext* ctx, uint32_t input, GreInputInfo* info) {
    GreInputRec* rec = inputOf(ctx, input);
    if (!rec || !info) return 0;
    const GreInputRec* prev = previousOf(ctx, rec);
    info->next = rec->next;
    info->previous = prev ? prev->head.handle : 0;
    info->type = rec->dataType;
    info->position = rec->position;
    info->length = rec->length;
    std::memcpy(info->name, rec->name, sizeof info->name);
    return 1;
}

int GreInputSetName(GreEngineContext* ctx, uint32_t input, const char* name) {
    GreInputRec* rec = inputOf(ctx, input);
    // The creation rules hold for a new name too: the name field takes 64 characters.
    if (!rec || !GreIsNameFree(ctx, name)) return 0;
    // The value item is renamed first: if that is refused, the record still has its old name and
    // the two stay in step.
    if (rec->expression && !GEERenameExpressionItem(ctx->expressions, GEE_ITEM_VALUE, rec->name, name)) return 0;
    GreExpressionTextsChanged(ctx);
    // The whole field is cleared so that a shorter name leaves no tail of the old one;
    // GreInputGetInfo copies the field in full.
    std::memset(rec->name, 0, sizeof rec->name);
    std::memcpy(rec->name, name, strnlen(name, GRE_NAME_SIZE));
    GreNameIndexChanged(ctx, GRE_KIND_INPUT);
    GreNotify(ctx, input, GRE_NOTE_CHANGED, GRE_KIND_INPUT, 0, 0, 0);
    if (rec->expression) GreResetFieldsUsingItem(ctx, rec->name);
    return 1;
}

int GreInputSetType(GreEngineContext* ctx, uint32_t input, uint32_t type, uint32_t length) {
    GreInputRec* rec = inputOf(ctx, input);
    if (!rec || !GreIsInputType(type)) return 0;
    if (rec->dataType == type) return 1;
    const uint32_t old = rec->dataType;
    rec->dataType = static_cast<uint16_t>(type);
    rec->length = length;
    uint32_t* fields = nullptr;
    if (old == GRE_TYPE_OBJECT) {
        // Pictures that showed the object input show nothing now.
        GreUnlinkPicturesOf(ctx, input);
    } else {
        // The fields are found by the old value item's handle, so they are collected before it is
        // deleted. A change from date to number also deletes and adds an item under the same name,
        // and the fields must be bound to the new one.
        fields = GreCollectFieldsUsingItem(ctx, rec->expression);
        GreDeleteExpressionItem(ctx, GEE_ITEM_VALUE, rec->name);
        rec->expression = 0;
    }
    int result = 1;
    if (type != GRE_TYPE_OBJECT) {
        rec->expression = GreAddInputItem(ctx, rec->name, rec->dataType);
        if (!rec->expression) result = 0;
    }
    // The list is null when the input was an object, and then nothing is rebound. When it becomes
    // an object, the expression is 0 and the fields lose their formula. The call also frees the
    // list.
    GreRebindFields(ctx, fields, rec->expression);
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreNotify(ctx, input, GRE_NOTE_CHANGED, GRE_KIND_INPUT, 0, 0, 0);
    return result;
}

int GreInputSetPosition(GreEngineContext* ctx, uint32_t input, uint32_t position) {
    GreInputRec* rec = inputOf(ctx, input);
    if (!rec || position < 1 || position > ctx->inputCount) return 0;
    if (rec->position == position) return 1;
    unlink(ctx, rec);
    // The position counts in the finished list. Moving B in A, B, C, D to 4 first leaves A, C, D
    // at 1 to 3; D at 3 becomes `after`, and B lands at 4. Position 1 has no `after` and means the
    // head.
    GreInputRec* after = position > 1 ? atPosition(ctx, position - 1) : nullptr;
    if (position > 1 && !after)
        for (uint32_t n = 1; n < position; ++n)
            after = after ? next(ctx, after) : GreRecordAs<GreInputRec>(ctx, ctx->firstInput, GRE_KIND_INPUT);
    linkAfter(ctx, rec, after);
    GreNotify(ctx, input, GRE_NOTE_CHANGED, GRE_KIND_INPUT, 0, 0, 0);
    return 1;
}

int GreInputsOrderByBreaks(GreEngineContext* ctx) {
    if (!ctx || !ctx->report) return 0;
    // The tail of the part already ordered: each group's break input is placed behind it, and
    // inputs that no group breaks on drift to the end in their old order.
    GreInputRec* last = nullptr;
    GreForEachGroup(ctx, [&](uint32_t group, uint32_t) {
        const auto* g = GreRecordAs<GreGroupRec>(ctx, group, GRE_KIND_GROUP);
        GreInputRec* rec = g ? inputOf(ctx, g->breakInput) : nullptr;
        // Two groups in a row may break on one input. Linking a record after itself would make its
        // link lead back to itself, and the renumbering would never end.
        if (!rec || rec == last) return true;
        unlink(ctx, rec);
        linkAfter(ctx, rec, last);
        last = rec;
        return true;
    });
    renumber(ctx);
    GreNotify(ctx, ctx->report, GRE_NOTE_CHANGED, GRE_KIND_REPORT, 0, 0, 0);
    return 1;
}

uint32_t GreInputFromIndex(GreEngineContext* ctx, uint32_t position) {
    if (!ctx || !ctx->report || position < 1 || position > ctx->inputCount) return 0;
    if (const GreInputRec* rec = atPosition(ctx, position)) return rec->head.handle;
    for (GreInputRec* rec = inputOf(ctx, ctx->firstInput); rec; rec = next(ctx, rec))
        if (rec->position == position) return rec->head.handle;
    return 0;
}

uint32_t GreInputGetIndex(GreEngineContext* ctx, uint32_t input) {
    const GreInputRec* rec = inputOf(ctx, input);
    return rec ? rec->position : 0;
}

uint32_t GreInputGetPrevious(GreEngineContext* ctx, uint32_t input) {
    const GreInputRec* rec = inputOf(ctx, input);
    const GreInputRec* prev = rec ? previousOf(ctx, rec) : nullptr;
    return prev ? prev->head.handle : 0;
}

GreInputRec* GreInputGetLast(GreEngineContext* ctx) {
    if (!ctx || !ctx->inputCount) return nullptr;
    // The indexed record is trusted as the last one only when nothing follows it; otherwise the
    // list is walked to its end.
    if (GreInputRec* rec = atPosition(ctx, ctx->inputCount); rec && !rec->next) return rec;
    GreInputRec* last = nullptr;
    for (GreInputRec* rec = ctx ? inputOf(ctx, ctx->firstInput) : nullptr; rec; rec = next(ctx, rec)) last = rec;
    return last;
}

GreInputRec* GreFindInputByName(GreEngineContext* ctx, const char* name) {
    if (!ctx || !ctx->report || !name) return nullptr;
    return inputOf(ctx, GreNameIndexFind(ctx, GRE_KIND_INPUT, name));
}

void GreInputCountByType(GreEngineContext* ctx, uint32_t* dates, uint32_t* numbers, uint32_t* strings,
                         uint32_t* objects) {
    uint32_t counts[4] = {};
    for (GreInputRec* rec = ctx ? inputOf(ctx, ctx->firstInput) : nullptr; rec; rec = next(ctx, rec)) {
        switch (rec->dataType) {
        case GRE_TYPE_DATE: ++counts[0]; break;
        case GRE_TYPE_NUMBER: ++counts[1]; break;
        case GRE_TYPE_STRING: ++counts[2]; break;
        case GRE_TYPE_OBJECT: ++counts[3]; break;
        default: break;
        }
    }
    // A caller passes null for the counts it does not need. Without a context the others are set
    // to 0.
    if (dates) *dates = counts[0];
    if (numbers) *numbers = counts[1];
    if (strings) *strings = counts[2];
    if (objects) *objects = counts[3];
}

void GreRebindFields(GreEngineContext* ctx, uint32_t* fields, uint32_t expression) {
    if (!fields) return;
    // The list ends with a 0 handle, and this function takes it over: the caller must not use or
    // free it afterwards.
    for (const uint32_t* f = fields; *f; ++f) {
        GreFieldSetPicture(ctx, *f, "");
        GreFieldSetFormula(ctx, *f, expression, 0);
    }
    ToolsMemFree(fields);
}

uint32_t* GreCollectFieldsUsingItem(GreEngineContext* ctx, uint32_t expression) {
    // Without this test an expression of 0 would match every field that has no formula. Null means
    // no list; otherwise the caller owns what is returned and passes it on to GreRebindFields.
    if (!ctx || !expression) return nullptr;
    GreHandleList fields;
    GreForEachField(ctx, [&](uint32_t field) {
        uint32_t formula = 0;
        GreFieldFormulasOf(ctx, field, &formula, nullptr);
        if (formula == expression) fields.add(field);
        return true;
    });
    return fields.release();
}
