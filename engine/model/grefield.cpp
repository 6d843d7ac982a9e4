// Fields: creation and deletion, their setters and getters, their fonts, and the
// notices that their changes raise.
#include <algorithm>
#include <cstring>

#include "greblock.h"
#include "greclip.h"
#include "grecolours.h"
#include "grectx.h"
#include "grefonts.h"
#include "gregee.h"
#include "greitems.h"
#include "gremain.h"
#include "grenotif.h"
#include "grerec.h"
#include "grevalue.h"
#include "spm.h"
#include "wendrix.h"

namespace {

// The lookup that nearly all the functions here begin with. They test its result for null and turn
// that into their own failure value, and the next of a line's last field, which is 0, goes through
// it as well.
GreFieldRec* fieldOf(GreEngineContext* ctx, uint32_t handle) {
    return GreRecordAs<GreFieldRec>(ctx, handle, GRE_KIND_FIELD);
}
GreLineRec* lineOf(GreEngineContext* ctx, uint32_t handle) { return GreRecordAs<GreLineRec>(ctx, handle, GRE_KIND_LINE); }
// Takes a null line, so that it can be fed straight from lineOf and the caller tests only the
// block.
GreBlockRec* blockOfLine(GreEngineContext* ctx, const GreLineRec* line) {
    return line ? GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK) : nullptr;
}
bool inPageBlock(GreEngineContext* ctx, const GreFieldRec* field) {
    const GreBlockRec* block = blockOfLine(ctx, lineOf(ctx, field->line));
    return block && block->row == GRE_GROUP_PAGE;
}

// A negative data type stands for an expression that the library does not know. Without an
// expression context no formula is known, so a caller that got true may use ctx->expressions
// without testing it.
bool formulaKnown(GreEngineContext* ctx, uint32_t formula) {
    return ctx->expressions && GEEGetExpressionDataType(ctx->expressions, GreHexp(formula)) >= 0;
}

// The field before this one in its line, 0 for the first.
uint32_t previousOf(GreEngineContext* ctx, const GreFieldRec* field) {
    // Fields are linked forwards only, so the predecessor is found by walking from the head of the
    // line. The field must still be linked: if the walk never met it, the last field of the line
    // would come back. The step limit ends the walk even on a chain that loops.
    const GreLineRec* line = lineOf(ctx, field->line);
    uint32_t previous = 0;
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t f = line ? line->firstField : 0; f && f != field->head.handle && steps; --steps) {
        const GreFieldRec* rec = fieldOf(ctx, f);
        if (!rec) return 0;
        previous = f;
        f = rec->next;
    }
    return previous;
}

// True when the next field has no fixed left and is placed from this one by the layout. A change
// of this field's right edge then moves its neighbour too.
bool nextFollows(GreEngineContext* ctx, const GreFieldRec* field) {
    const GreFieldRec* next = fieldOf(ctx, field->next);
    return next && GreIsAutomaticLeft(next->left);
}

// Flows of a one-row field, or of a field that cannot grow by rows, keep to the left.
bool keepsLeft(const GreFieldRec* field) { return field->dropDown == 0 || (field->flags & GRE_FIELD_ONE_ROW); }

// Gives back what the field holds in colours and fonts and clears the ids, so that a second call
// finds nothing to release. The two window-system handles are only forgotten here, not deleted.
void releaseGdi(GreFieldRec* field) {
    GreReleaseColours(field);
    if (field->realized) SpmReleaseRealizedFont(field->realized);
    if (field->scaled) SpmReleaseScaledFont(field->scaled);
    if (field->font) SpmReleaseFont(field->font);
    field->realized = field->font = field->scaled = 0;
    field->fontHandle = field->scaledHandle = nullptr;
}

// found is written anew for each field, so the walk has to end at the first match. Returning false
// from the callback asks for that; otherwise a later field would overwrite the answer.
bool usedByAnotherField(GreEngineContext* ctx, uint32_t formula, uint32_t except) {
    bool found = false;
    GreForEachField(ctx, [&](uint32_t field) {
        const GreFieldRec* rec = fieldOf(ctx, field);
        found = field != except && rec && rec->formula == formula;
        return !found;
    });
    return found;
}

// A data formula that a field let go of: a formula the library named for it goes
// too, when nothing else uses it.
void releaseFormula(GreEngineContext* ctx, uint32_t field, uint32_t formula, int release) {
    if (!formula) return;
    // The prepared state goes even when the expression itself is kept, because the field no longer
    // uses it.
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    if (!release || !ctx->expressions || usedByAnotherField(ctx, formula, field)) return;
    // An expression whose name was not generated by the library outlives its last field.
    if (!GEEIsExpNameGenerated(ctx->expressions, GreHexp(formula))) return;
    if (GreReleaseExpression(ctx, formula)) GreNotify(ctx, field, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, formula, 0, 0);
}

// The flags that the data formula gives: a single value, a crosstab's name.
void formulaFlags(GreEngineContext* ctx, GreFieldRec* field) {
    // Both flags are worked out afresh, so a field that lost its formula ends with neither of them
    // set.
    field->flags &= ~(GRE_FIELD_SIMPLE | GRE_FIELD_CROSSTAB);
    if (!field->formula || !ctx->expressions) return;
    HEXP expression = GreHexp(field->formula);
    if (GEEIsExpressionSimple(ctx->expressions, expression)) field->flags |= GRE_FIELD_SIMPLE;
    // The subclass is asked for only once the expression is known to be a simple input.
    if (GEEIsExpressionSimpleInput(ctx->expressions, expression) &&
        GEEGetSimpleInputSubClass(ctx->expressions, expression) == GEE_CAT_CROSSTAB)
        field->flags |= GRE_FIELD_CROSSTAB;
}

// After a change of the field: the line laid out, the field told, and the fields
// that it moved. With replace, the notice to the moved fields stands for its own.
void announce(GreEngineContext* ctx, uint32_t handle, uint32_t detail, uint32_t moveDetail, bool replace,
              int32_t oldRight) {
    // oldRight must be the right edge from before the change, since the layout below replaces
    // laidRight. Callers that pass field->laidRight directly are right as well, because the
    // argument is read before this function runs.
    const GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return;
    const uint32_t line = field->line;
    const bool resized = GreLayoutLine(ctx, line);
    // Looked up again after the layout, so that the comparison uses the new right edge and a field
    // that is gone is not touched.
    field = fieldOf(ctx, handle);
    // Neighbours count as moved only if the next one flows and the edge really shifted. With an
    // old right edge of 500 and a new one of 620, a flowing next field moves, while one with a
    // fixed left stays where it is.
    const bool moved = field && nextFollows(ctx, field) && field->laidRight != oldRight;
    if (!(moved && replace)) GreNoteField(ctx, handle, GRE_NOTE_CHANGED, detail);
    if (moved) GreNoteLineFields(ctx, line, moveDetail, false);
    if (resized) GreNoteLineResized(ctx, line);
}

// The first two colours go through their own setters, the third is a plain value. A selector
// outside 1 to 3 would land in the third, so the caller has to check the range first.
void setColour(GreFieldRec* field, int selector, uint32_t colour) {
    if (selector == 1) GreSetBackgroundColour(field, colour);
    else if (selector == 2) GreSetBorderColour(field, colour);
    else field->colour3 = colour;
}

// Takes the field out of its line. A field that flowed after it takes its place.
void unlinkField(GreEngineContext* ctx, GreFieldRec* field, int32_t placeOfNext) {
    // placeOfNext is the left that a flowing successor is pinned to, and a negative value leaves
    // it flowing. The field's own line handle stays as it was, so the caller sets it when linking
    // the field elsewhere.
    GreLineRec* line = lineOf(ctx, field->line);
    if (!line) return;
    GreFieldRec* next = fieldOf(ctx, field->next);
    // Example: a field at left 100 is followed by a flowing one. Unlinked with a place of 100, the
    // follower gets a fixed left of 100 and does not slide to the field before.
    if (next && GreIsAutomaticLeft(next->left) && placeOfNext >= 0) next->left = static_cast<uint32_t>(placeOfNext);
    // The predecessor is searched while the field is still in the chain, so this has to come
    // before its next is cleared.
    if (GreFieldRec* previous = fieldOf(ctx, previousOf(ctx, field))) previous->next = field->next;
    else line->firstField = field->next;
    field->next = 0;
    if (line->fieldCount) --line->fieldCount;
}

// Puts a field first in a line. A first field that flowed from the line's start
// keeps its place instead of flowing after the newcomer.
void linkAtHead(GreEngineContext* ctx, GreFieldRec* field, uint32_t lineHandle) {
    GreLineRec* line = lineOf(ctx, lineHandle);
    if (!line) return;
    // The place comes from the last layout, so the line must have been laid out with its old first
    // field. It is held at 0 or more because a negative left is a valid setting only for the
    // automatic kinds.
    if (GreFieldRec* first = fieldOf(ctx, line->firstField); first && GreIsAutomaticLeft(first->left))
        first->left = static_cast<uint32_t>(std::max(0, first->laidLeft));
    field->line = lineHandle;
    field->next = line->firstField;
    line->firstField = field->head.handle;
    ++line->fieldCount;
}

// The line that a field lands in when it moves down by dy: the one that holds the
// middle of the field there, or the first or last line of its block.
uint32_t landingLine(GreEngineContext* ctx, const GreFieldRec* field, int32_t dy) {
    // Follows the middle of the field, not its top. With a line top of 200, a field top of 10, a
    // height of 40 and dy 60, y is 200 + 10 + 20 + 60 = 290, which lands in a line reaching from
    // 250 to 300.
    const GreLineRec* line = lineOf(ctx, field->line);
    const GreBlockRec* block = blockOfLine(ctx, line);
    if (!block || dy == 0) return field->line;
    const int32_t y = line->top + field->top + field->laidHeight / 2 + dy;
    uint32_t last = field->line;
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t l = block->firstLine; l && steps; --steps) {
        const GreLineRec* rec = lineOf(ctx, l);
        if (!rec) break;
        // Only the bottom edge is compared. The lines are walked in chain order, so a point above
        // them all lands in the first line, and one below them all falls through to the last.
        if (y < rec->top + rec->height) return l;
        last = l;
        l = rec->next;
    }
    return last;
}

// Whether a picture reads as one for the values of the formula (no formula yet: any).
bool pictureHolds(GreEngineContext* ctx, uint32_t formula, const char* picture) {
    if (!formula || !ctx->expressions) return true;
    return GrePictureHolds(GEEGetExpressionDataType(ctx->expressions, GreHexp(formula)), picture);
}

}  // namespace

// Makes a field from the record, links it into its line, lays the line out and then sends the
// notices. The refusals come before the record is made, so they leave nothing to undo. With notify
// 0 the picture and drop-down checks are skipped, along with all notices.
uint32_t GreFieldCreate(GreEngineContext* ctx, const GreFieldCreateRecord* r, const LOGFONTA* font, int notify) {
    if (!ctx || !r) return 0;
    // Reaching the full size means that no terminator was found within the array.
    if (notify && strnlen(r->picture, GRE_FIELD_PICTURE_SIZE) >= GRE_FIELD_PICTURE_SIZE) return 0;
    GreLineRec* line = lineOf(ctx, r->line);
    GreBlockRec* block = blockOfLine(ctx, line);
    if (!block) return 0;
    GreFieldRec* after = nullptr;
    // The predecessor must be in the same line, or the new field would be linked into one line and
    // counted in another.
    if (r->after) {
        after = fieldOf(ctx, r->after);
        if (!after || after->line != r->line) return 0;
    }
    if (notify && r->dropDown < -1) return 0;
    if (r->formula && !formulaKnown(ctx, r->formula)) return 0;
    // A picture outside the format language would show the field empty: refused, as the
    // Format Fields dialog refuses it.
    if (notify && !pictureHolds(ctx, r->formula, r->picture)) return 0;
    auto* field = static_cast<GreFieldRec*>(GreNewRecord(ctx, GRE_KIND_FIELD, sizeof(GreFieldRec)));
    if (!field) {
        GreOutOfMemoryMessage(ctx->window);
        return 0;
    }
    const uint32_t handle = field->head.handle;

    // Without a font from the caller the field takes the engine's current default, which
    // GreFieldSetFont keeps up to date. The last byte of the face name is forced to zero so that
    // the name always ends inside its array.
    LOGFONTA description = font ? *font : ctx->defaultFont;
    description.lfFaceName[LF_FACESIZE - 1] = '\0';
    field->font = SpmAddFont(&description);
    GreFieldRealizeFont(ctx, field);

    field->line = r->line;
    field->left = r->left;
    field->width = r->width;
    GreTakeDefaultColours(field);
    field->flags = GRE_FIELD_RESET_ON_GROUP | GRE_FIELD_RESET_ON_PAGE;
    if (r->flags & GRE_FIELD_CREATE_ONE_ROW) field->flags |= GRE_FIELD_ONE_ROW;
    if (r->flags & GRE_FIELD_CREATE_SIMPLE) field->flags |= GRE_FIELD_SIMPLE;
    if (r->flags & GRE_FIELD_CREATE_CROSSTAB) field->flags |= GRE_FIELD_CROSSTAB;
    if (r->suppressRepeating & 1) field->flags |= GRE_FIELD_SUPPRESS_REPEATING;
    // The kind of block goes first: a page block never lets its fields grow, whatever the record
    // says. A one-row field elsewhere gets -1. Otherwise the record's value is taken, and one
    // below -1, which gets this far only with notify 0, is raised to -1.
    if (block->row == GRE_GROUP_PAGE) {
        field->dropDown = 0;
    } else if (field->flags & GRE_FIELD_ONE_ROW) {
        field->dropDown = -1;
        field->flags &= ~(GRE_FIELD_WRAP | GRE_FIELD_WRAP_2);
    } else {
        field->dropDown = r->dropDown < -1 ? -1 : r->dropDown;
    }
    // An explicit alignment also becomes the default for later fields. The default marker reads
    // that value without changing it, and an unknown value sets both the field and the default to
    // left.
    if (r->adjust < 3) {
        field->adjust = r->adjust;
        ctx->defaultAdjust = r->adjust;
    } else if (r->adjust == GRE_ADJUST_DEFAULT) {
        field->adjust = ctx->defaultAdjust;
    } else {
        field->adjust = GRE_ADJUST_LEFT;
        ctx->defaultAdjust = GRE_ADJUST_LEFT;
    }
    field->formula = r->formula;
    // The record's own simple flag does not count: the expression decides. The crosstab flag stays
    // as the record gave it.
    field->flags &= ~GRE_FIELD_SIMPLE;
    if (field->formula) {
        // No test of ctx->expressions is needed, since formulaKnown has already refused a formula
        // without a context.
        if (GEEIsExpressionSimple(ctx->expressions, GreHexp(field->formula))) field->flags |= GRE_FIELD_SIMPLE;
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    }
    // At most GRE_FIELD_PICTURE_SIZE - 1 characters are taken, which cuts an overlong picture that
    // came in with notify 0.
    std::memcpy(field->picture, r->picture, strnlen(r->picture, GRE_FIELD_PICTURE_SIZE - 1));

    // Without a predecessor the field becomes the first of its line. Unlike in linkAtHead, an old
    // first field with an automatic left is not pinned and now flows after the new one.
    if (after) {
        field->next = after->next;
        after->next = handle;
    } else {
        field->next = line->firstField;
        line->firstField = handle;
    }
    ++line->fieldCount;
    ++ctx->fieldCount;

    // Laid out before any notice, so that a receiver asking for the field's place gets the final
    // one.
    const bool resized = GreLayoutLine(ctx, r->line);
    if (!notify) return handle;
    // An automatic width is as wide as the text needs and leaves nothing to align in, so such a
    // field goes left. The default alignment set above is not touched.
    if (field->width == GRE_AUTOMATIC && keepsLeft(field)) field->adjust = GRE_ADJUST_LEFT;
    GreNotify(ctx, handle, GRE_NOTE_CREATED, GRE_KIND_FIELD, line->block, r->line, 0);
    if (resized) GreNoteLineResized(ctx, r->line);
    if (r->formula) GreNotify(ctx, handle, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, r->formula, 0, 0);
    return handle;
}

// Returns 0 when the field was deleted and the handle itself when there was no such field. The
// line stays and is laid out again.
uint32_t GreFieldDelete(GreEngineContext* ctx, uint32_t handle) { return GreFieldRemove(ctx, handle, false); }

// Shared by a single deletion and the removal of a whole line. With lineGoing the layout and the
// notices to the neighbours are left out, since the line itself is about to go; the formula is
// still released and the deletion still announced.
uint32_t GreFieldRemove(GreEngineContext* ctx, uint32_t handle, bool lineGoing) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return handle;
    // Line, block and, further down, the formula are copied out first, because the record is freed
    // before the notices that need them.
    const uint32_t lineHandle = field->line;
    const GreLineRec* line = lineOf(ctx, lineHandle);
    const uint32_t block = line ? line->block : 0;
    // A field with a fixed left hands its place to a flowing successor. One that flowed itself
    // passes -1, so the successor goes on flowing after the field before.
    unlinkField(ctx, field, GreIsAutomaticLeft(field->left) ? -1 : static_cast<int32_t>(field->left));
    if (ctx->fieldCount) --ctx->fieldCount;
    releaseGdi(field);
    ToolsMemFree(field->tabs);
    const uint32_t formula = field->formula;
    GreFreeRecord(ctx, field);
    // While everything is being deleted, formulas, layout and notices are all skipped.
    if (ctx->deletingAll) return 0;
    // Runs after the record is freed, so the field no longer counts as a user of its formula.
    releaseFormula(ctx, handle, formula, 1);
    if (lineGoing) {
        GreNotify(ctx, handle, GRE_NOTE_DELETED, GRE_KIND_FIELD, block, lineHandle, 0);
        return 0;
    }
    const bool resized = GreLayoutLine(ctx, lineHandle);
    GreNotify(ctx, handle, GRE_NOTE_DELETED, GRE_KIND_FIELD, block, lineHandle, 0);
    GreNoteBlock(ctx, block);
    GreNoteLineFields(ctx, lineHandle, GRE_DETAIL_PLACE, resized);
    return 0;
}

// The record works both ways: the caller sets textBuffer, textSize and the higher flag bits
// beforehand, and the rest is filled in. The formula text is fetched only if there is a buffer
// with a size above 0.
int GreFieldGetInfo(GreEngineContext* ctx, uint32_t handle, GreFieldInfo* info) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || !info) return 0;
    info->line = field->line;
    info->next = field->next;
    info->position = field->position;
    info->laidLeft = field->laidLeft;
    info->top = field->top;
    info->laidRight = field->laidRight;
    info->laidHeight = field->laidHeight;
    info->formula = field->formula;
    info->left = field->left;
    info->width = field->width;
    info->dropDown = field->dropDown;
    info->adjust = field->adjust;
    if (info->textBuffer && info->textSize) {
        info->textBuffer[0] = '\0';
        if (field->formula && ctx->expressions) {
            // The size is capped to fit the library's signed length. The terminator written at
            // size - 1 then ends the text even when it was cut.
            const LONG size = static_cast<LONG>(std::min<uint32_t>(info->textSize, 0x7FFFFFFF));
            GEEGetExpressionText(ctx->expressions, GreHexp(field->formula), size, info->textBuffer);
            info->textBuffer[size - 1] = '\0';
        }
    }
    std::memcpy(info->picture, field->picture, sizeof info->picture);
    info->picture[GRE_FIELD_PICTURE_SIZE - 1] = '\0';
    std::memset(&info->font, 0, sizeof info->font);
    if (field->font) SpmGetLogFont(field->font, &info->font);
    // The low three bits are cleared before the field's own flags go in, and the higher bits keep
    // what the caller put there.
    info->flags = (info->flags & ~7u) | ((field->flags & GRE_FIELD_ONE_ROW) ? GRE_FIELD_CREATE_ONE_ROW : 0) |
                  ((field->flags & GRE_FIELD_SIMPLE) ? GRE_FIELD_CREATE_SIMPLE : 0) |
                  ((field->flags & GRE_FIELD_CROSSTAB) ? GRE_FIELD_CREATE_CROSSTAB : 0);
    std::memcpy(info->borders, field->borders, sizeof info->borders);
    info->suppressRepeating = (field->flags & GRE_FIELD_SUPPRESS_REPEATING) ? 1 : 0;
    return 1;
}

int GreFieldSetAdjust(GreEngineContext* ctx, uint32_t handle, uint32_t adjust) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || (adjust > GRE_ADJUST_RIGHT && adjust != GRE_ADJUST_DEFAULT)) return 0;
    if (adjust == GRE_ADJUST_DEFAULT) adjust = ctx->defaultAdjust;
    // The choice becomes the default for later fields even when this field already has that
    // alignment and nothing else happens.
    ctx->defaultAdjust = static_cast<uint16_t>(adjust);
    if (field->adjust == adjust) return 1;
    field->adjust = static_cast<uint16_t>(adjust);
    uint32_t detail = GRE_DETAIL_ADJUST;
    // A centred or right-aligned text needs a width to align in: the one it has now.
    if (adjust && field->width == GRE_AUTOMATIC && keepsLeft(field)) {
        // Example: laid out from 100 to 340, the field gets a fixed width of 240, so it keeps its
        // size while the text moves inside it.
        field->width = static_cast<uint32_t>(field->laidRight - field->laidLeft);
        detail = GRE_DETAIL_FIXED_WIDTH;
    }
    announce(ctx, handle, detail, GRE_DETAIL_MOVED, false, field->laidRight);
    return 1;
}

int GreFieldSetPicture(GreEngineContext* ctx, uint32_t handle, const char* picture) {
    GreFieldRec* field = fieldOf(ctx, handle);
    // A null picture means an empty one.
    if (!picture) picture = "";
    const size_t length = strnlen(picture, GRE_FIELD_PICTURE_SIZE);
    if (!field || length >= GRE_FIELD_PICTURE_SIZE) return 0;
    // Tested before the format check, so setting the picture that the field already has succeeds
    // without being judged again.
    if (std::strcmp(field->picture, picture) == 0) return 1;
    if (!pictureHolds(ctx, field->formula, picture)) return 0;
    // The whole array is cleared first. The new text is copied without its terminator and relies
    // on these zeros, and nothing of a longer old picture stays behind it.
    std::memset(field->picture, 0, sizeof field->picture);
    std::memcpy(field->picture, picture, length);
    announce(ctx, handle, GRE_DETAIL_PICTURE, GRE_DETAIL_MOVED, false, field->laidRight);
    return 1;
}

// Binds another data formula, or none with 0. release says whether the old expression may be
// destroyed when no other field uses it and its name was generated.
int GreFieldSetFormula(GreEngineContext* ctx, uint32_t handle, uint32_t formula, int release) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || (formula && !formulaKnown(ctx, formula))) return 0;
    const uint32_t old = field->formula;
    // Kept before the notice and the release, so that announce compares with the edge the field
    // had before any of them.
    const int32_t oldRight = field->laidRight;
    field->formula = formula;
    formulaFlags(ctx, field);
    if (formula) ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreNotify(ctx, handle, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, formula, 0, 0);
    // By now the field points to the new formula. The same formula set again must not be released,
    // as the field still uses it.
    if (old != formula) releaseFormula(ctx, handle, old, release);
    announce(ctx, handle, GRE_DETAIL_FORMULA, GRE_DETAIL_PLACE, false, oldRight);
    return 1;
}

// Puts a field and the run flowing after it right behind the anchor in the same line. Example: in
// A, B, C, D with only C flowing, moving B behind D takes C along and gives A, D, B, C.
int GreFieldReorder(GreEngineContext* ctx, uint32_t anchorHandle, uint32_t movedHandle) {
    GreFieldRec* anchor = fieldOf(ctx, anchorHandle);
    GreFieldRec* moved = fieldOf(ctx, movedHandle);
    if (!anchor || !moved || anchor == moved || anchor->line != moved->line) return 0;
    GreLineRec* line = lineOf(ctx, moved->line);
    if (!line) return 0;
    // The moved field takes the fields that flow after it along. An anchor among
    // them would link the chain after itself.
    GreFieldRec* last = moved;
    for (uint32_t n = ctx->handles.count + 1; n; --n) {
        GreFieldRec* next = fieldOf(ctx, last->next);
        if (!next || !GreIsAutomaticLeft(next->left)) break;
        if (next == anchor) return 0;
        last = next;
    }
    // The run is cut out before it is put in again. If the anchor stood directly before it,
    // anchor->next changes here, and the insertion below has to read the changed value.
    if (GreFieldRec* previous = fieldOf(ctx, previousOf(ctx, moved))) previous->next = last->next;
    else line->firstField = last->next;
    // The moved field now flows, so it starts where the anchor ends instead of at its old fixed
    // place.
    moved->left = GRE_AUTOMATIC;
    last->next = anchor->next;
    anchor->next = movedHandle;
    const bool resized = GreLayoutLine(ctx, moved->line);
    GreNoteLineFields(ctx, anchor->line, GRE_DETAIL_ORDER, false);
    if (resized) GreNoteLineResized(ctx, anchor->line);
    return 1;
}

// Besides the field's font this sets the default font for fields created later. With notify 0 the
// line is not laid out here, so the caller has to do that once its changes are made.
int GreFieldSetFont(GreEngineContext* ctx, uint32_t handle, const LOGFONTA* font, int notify) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || !font) return 0;
    LOGFONTA description = *font;
    description.lfFaceName[LF_FACESIZE - 1] = '\0';
    // The face gives the family and pitch.
    if (ctx->device) {
        BYTE charSet = description.lfCharSet;
        SpmGetFaceInfo(ctx->device, description.lfFaceName, &description.lfPitchAndFamily, &charSet);
    }
    LOGFONTA current = {};
    if (field->font && SpmGetLogFont(field->font, &current) && std::memcmp(&current, &description, sizeof current) == 0)
        return 1;
    // The new font is taken before the old one is given back, so a failure leaves the field with
    // the font it had.
    const uint32_t newFont = SpmAddFont(&description);
    if (!newFont) return 0;
    const uint32_t oldFont = field->font;
    field->font = newFont;
    GreFieldRealizeFont(ctx, field);
    if (oldFont) SpmReleaseFont(oldFont);
    // A file's fields mostly share one font: the letter is measured again only when
    // the default font changes.
    if (std::memcmp(&ctx->defaultFont, &description, sizeof description) != 0) {
        ctx->defaultFont = description;
        GreMeasureLetter(ctx, description);
    }
    if (notify) announce(ctx, handle, GRE_DETAIL_FONT, GRE_DETAIL_MOVED, false, field->laidRight);
    return 1;
}

// A negative left is accepted only if it is one of the automatic values; other negative numbers
// are refused.
int GreFieldSetLeft(GreEngineContext* ctx, uint32_t handle, int32_t left) {
    GreFieldRec* field = fieldOf(ctx, handle);
    const auto value = static_cast<uint32_t>(left);
    if (!field || (left < 0 && !GreIsAutomaticLeft(value))) return 0;
    if (field->left == value) return 1;
    const bool switched = GreIsAutomaticLeft(field->left) != GreIsAutomaticLeft(value);
    // Has to be read here, since a switch of kind lays the line out before announce is reached.
    const int32_t oldRight = field->laidRight;
    field->left = value;
    // Going from fixed to flowing or back changes whether the field before is followed closely.
    // That field is told too if its width is automatic.
    if (switched) {
        GreLayoutLine(ctx, field->line);
        if (const GreFieldRec* previous = fieldOf(ctx, previousOf(ctx, field)))
            if (previous->width == GRE_AUTOMATIC) GreNoteField(ctx, previousOf(ctx, field), GRE_NOTE_CHANGED, GRE_DETAIL_ORDER);
    }
    // If the flowing neighbours moved as well, the notice to them takes the place of this field's
    // own.
    announce(ctx, handle, GRE_DETAIL_MOVED, GRE_DETAIL_MOVED, true, oldRight);
    return 1;
}

// Negative widths are refused apart from the automatic one. An automatic width sets a field that
// keeps left back to left alignment, the reverse of GreFieldSetAdjust, which gives such a field a
// fixed width.
int GreFieldSetWidth(GreEngineContext* ctx, uint32_t handle, int32_t width) {
    GreFieldRec* field = fieldOf(ctx, handle);
    const auto value = static_cast<uint32_t>(width);
    if (!field || (width < 0 && value != GRE_AUTOMATIC)) return 0;
    if (field->width == value) return 1;
    const bool switched = (field->width == GRE_AUTOMATIC) != (value == GRE_AUTOMATIC);
    const int32_t oldRight = field->laidRight;
    field->width = value;
    uint32_t detail = GRE_DETAIL_WIDTH;
    if (value == GRE_AUTOMATIC && keepsLeft(field)) {
        field->adjust = GRE_ADJUST_LEFT;
        detail = GRE_DETAIL_FIXED_WIDTH;
    }
    // The next field flows from this one, so the notice also says that the kind of width changed,
    // not just its size.
    if (switched && nextFollows(ctx, field)) detail |= GRE_DETAIL_WIDTH_KIND;
    announce(ctx, handle, detail, GRE_DETAIL_MOVED, false, oldRight);
    return 1;
}

// Sets both values in one step, so the line is laid out and announced once, and no notice shows
// the new left with the old width.
int GreFieldSetLeftWidth(GreEngineContext* ctx, uint32_t handle, int32_t left, int32_t width) {
    GreFieldRec* field = fieldOf(ctx, handle);
    const auto l = static_cast<uint32_t>(left), w = static_cast<uint32_t>(width);
    if (!field || (left < 0 && !GreIsAutomaticLeft(l)) || (width < 0 && w != GRE_AUTOMATIC)) return 0;
    if (field->left == l && field->width == w) return 1;
    const int32_t oldRight = field->laidRight;
    field->left = l;
    field->width = w;
    if (w == GRE_AUTOMATIC && keepsLeft(field)) field->adjust = GRE_ADJUST_LEFT;
    announce(ctx, handle, GRE_DETAIL_PLACE, GRE_DETAIL_PLACE, true, oldRight);
    return 1;
}

int GreFieldSetDropDown(GreEngineContext* ctx, uint32_t handle, int32_t dropDown) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || dropDown < -1) return 0;
    if (field->dropDown == dropDown) return 1;
    // Page headers and footers do not grow.
    const int32_t value = inPageBlock(ctx, field) ? 0 : dropDown;
    // Compared a second time because a page block may have turned the value into 0. Asking for -1
    // on such a field that already has 0 ends here without a notice.
    if (field->dropDown == value) return 1;
    field->dropDown = value;
    announce(ctx, handle, GRE_DETAIL_WIDTH, GRE_DETAIL_MOVED, false, field->laidRight);
    return 1;
}

int GreFieldSetSuppressRepeating(GreEngineContext* ctx, uint32_t handle, int on) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return 0;
    const uint32_t flags = on ? (field->flags | GRE_FIELD_SUPPRESS_REPEATING) : (field->flags & ~GRE_FIELD_SUPPRESS_REPEATING);
    if (flags == field->flags) return 1;
    field->flags = flags;
    GreNoteField(ctx, handle, GRE_NOTE_CHANGED, GRE_DETAIL_SUPPRESS);
    return 1;
}

// mask chooses which of the two settings to change and value gives their new state: bit 1 for the
// group, bit 2 for the page. Mask 3 with value 2 turns the group off and the page on; mask 1 with
// value 2 turns the group off and leaves the page alone.
int GreFieldSetSuppressBreak(GreEngineContext* ctx, uint32_t handle, uint32_t value, uint32_t mask) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return 0;
    uint32_t flags = field->flags;
    if (mask & 1) flags = (value & 1) ? (flags | GRE_FIELD_RESET_ON_GROUP) : (flags & ~GRE_FIELD_RESET_ON_GROUP);
    if (mask & 2) flags = (value & 2) ? (flags | GRE_FIELD_RESET_ON_PAGE) : (flags & ~GRE_FIELD_RESET_ON_PAGE);
    if (flags == field->flags) return 1;
    field->flags = flags;
    GreNoteField(ctx, handle, GRE_NOTE_CHANGED, GRE_DETAIL_SUPPRESS);
    return 1;
}

// Uses the same two bits as the setter, so the result can be passed back as its value with mask 3.
uint32_t GreFieldGetSuppressBreak(GreEngineContext* ctx, uint32_t handle) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return 0;
    return ((field->flags & GRE_FIELD_RESET_ON_GROUP) ? 1u : 0u) | ((field->flags & GRE_FIELD_RESET_ON_PAGE) ? 2u : 0u);
}

int GreFieldSetWrap(GreEngineContext* ctx, uint32_t handle, int on) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return 0;
    // Turning wrap on sets only the first flag, while turning it off clears both.
    const uint32_t flags = on ? (field->flags | GRE_FIELD_WRAP) : (field->flags & ~(GRE_FIELD_WRAP | GRE_FIELD_WRAP_2));
    if (GreEditValue(ctx, field->flags, flags)) GreNoteField(ctx, handle, GRE_NOTE_CHANGED, GRE_DETAIL_WRAP);
    return 1;
}

int GreFieldGetWrap(GreEngineContext* ctx, uint32_t handle) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    return field && (field->flags & GRE_FIELD_WRAP) ? 1 : 0;
}

int GreFieldSetBorders(GreEngineContext* ctx, uint32_t handle, const GreBorders* borders) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || !GreBordersValid(borders)) return 0;
    // Read before the edit, so that announce can tell whether the new borders shifted the right
    // edge.
    const int32_t oldRight = field->laidRight;
    if (GreEditBorders(ctx, field->borders, *borders))
        announce(ctx, handle, GRE_DETAIL_BORDERS, GRE_DETAIL_MOVED, false, oldRight);
    return 1;
}

int GreFieldGetBorders(GreEngineContext* ctx, uint32_t handle, GreBorders* borders) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || !borders) return 0;
    *borders = GreBordersOf(field->borders);
    return 1;
}

// Returns the colour that was replaced. 0 also comes back for an unknown field, a wrong selector
// or an unchanged colour, so it does not tell failure from an old colour of 0.
uint32_t GreFieldSetColor(GreEngineContext* ctx, uint32_t handle, int selector, uint32_t colour) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || selector < 1 || selector > 3) return 0;
    const uint32_t old = GreFieldGetColor(ctx, handle, selector);
    if (old == colour) return 0;
    GreEdit(ctx, [&] { setColour(field, selector, colour); });
    GreNoteField(ctx, handle, GRE_NOTE_ITEM_EVENT, static_cast<uint32_t>(selector));
    return old;
}

uint32_t GreFieldGetColor(GreEngineContext* ctx, uint32_t handle, int selector) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return 0;
    switch (selector) {
    case 1: return field->colour1;
    case 2: return field->colour2;
    case 3: return field->colour3;
    default: return 0;
    }
}

// Sets the field's condition, not its data formula; 0 removes it. A change drops the prepared
// state, as a new data formula does, but nothing is laid out and no notice is sent from here.
int GreFieldSetObjectFormula(GreEngineContext* ctx, uint32_t handle, uint32_t formula) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || (formula && !formulaKnown(ctx, formula))) return 0;
    if (GreEditValue(ctx, field->condition, formula)) ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    return 1;
}

uint32_t GreFieldGetPrevious(GreEngineContext* ctx, uint32_t handle) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    return field ? previousOf(ctx, field) : 0;
}

// Either output may be null. On failure neither is written.
int GreFieldGetParents(GreEngineContext* ctx, uint32_t handle, uint32_t* line, uint32_t* block) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    const GreLineRec* rec = field ? lineOf(ctx, field->line) : nullptr;
    if (!rec) return 0;
    if (line) *line = field->line;
    if (block) *block = rec->block;
    return 1;
}

// Gives the run that the field belongs to as a list of handles ending in 0, and returns the count
// without that end mark. Example: in A, B, C, D with B and C flowing, asking for B gives A, B, C
// and 3. D stands alone, and a run of one returns 0.
uint32_t GreFieldGetChain(GreEngineContext* ctx, uint32_t handle, bool global, void** chain) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    const GreLineRec* line = field ? lineOf(ctx, field->line) : nullptr;
    if (chain) *chain = nullptr;
    if (!line || line->fieldCount < 2) return 0;
    // Runs start at a field with a fixed left (or the first field) and go on with
    // the fields that flow after it.
    uint32_t start = 0, count = 0;
    bool found = false;
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t f = line->firstField; f && steps; --steps) {
        const GreFieldRec* rec = fieldOf(ctx, f);
        if (!rec) break;
        if (f == line->firstField || !GreIsAutomaticLeft(rec->left)) {
            // The next run begins here, so the one holding the field is complete and start and
            // count must stay as they are.
            if (found) break;
            start = f;
            count = 0;
        }
        ++count;
        if (f == handle) found = true;
        f = rec->next;
    }
    if (!found || count < 2) return 0;
    const uint32_t bytes = (count + 1) * static_cast<uint32_t>(sizeof(uint32_t));
    HGLOBAL block = nullptr;
    uint32_t* list = nullptr;
    // The caller owns the result and frees it to match: a movable global block, handed over as its
    // handle, or memory from ToolsMemAlloc. Without a chain pointer the list is freed here and
    // only the count is returned.
    if (global) {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        list = block ? static_cast<uint32_t*>(GlobalLock(block)) : nullptr;
    } else {
        list = static_cast<uint32_t*>(ToolsMemAlloc(bytes));
    }
    if (!list) {
        if (block) GlobalFree(block);
        return 0;
    }
    uint32_t f = start;
    for (uint32_t i = 0; i < count; ++i) {
        list[i] = f;
        // The lookup needs no test, since the walk above has just resolved these same fields.
        f = fieldOf(ctx, f)->next;
    }
    list[count] = 0;
    if (global) {
        GlobalUnlock(block);
        if (chain) *chain = block;
        else GlobalFree(block);
    } else if (chain) {
        *chain = list;
    } else {
        ToolsMemFree(list);
    }
    return count;
}

uint32_t GreFieldLandingLine(GreEngineContext* ctx, uint32_t handle, int32_t dy) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    return field && lineOf(ctx, field->line) ? landingLine(ctx, field, dy) : 0;
}

// Moves the field to the head of another line of known handle. It does nothing if either line is
// unknown or the field is already there.
void GreFieldMoveToLine(GreEngineContext* ctx, uint32_t handle, uint32_t newLine) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || !lineOf(ctx, field->line) || !lineOf(ctx, newLine) || field->line == newLine) return;
    const uint32_t oldLine = field->line;
    // The field that flowed after it takes the place it had, as after a deletion.
    unlinkField(ctx, field, field->laidLeft);
    // The old line is laid out while the field is in neither chain, and the new one only after it
    // has been linked.
    const bool oldResized = GreLayoutLine(ctx, oldLine);
    linkAtHead(ctx, field, newLine);
    const bool newResized = GreLayoutLine(ctx, newLine);
    GreNoteField(ctx, handle, GRE_NOTE_CHANGED, GRE_DETAIL_PLACE);
    GreNoteLineFields(ctx, oldLine, GRE_DETAIL_PLACE, false);
    if (oldResized) GreNoteLineResized(ctx, oldLine);
    if (newResized) GreNoteLineResized(ctx, newLine);
}

// Drops a field at a fixed left, raised to 0 if negative. An unknown target line counts as staying
// in the present one.
void GreFieldMoveTo(GreEngineContext* ctx, uint32_t handle, int32_t left, uint32_t newLine) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || !lineOf(ctx, field->line)) return;
    const uint32_t place = static_cast<uint32_t>(std::max(0, left));
    if (newLine == field->line || !lineOf(ctx, newLine)) {
        const int32_t oldRight = field->laidRight;
        field->left = place;
        announce(ctx, handle, GRE_DETAIL_PLACE, GRE_DETAIL_PLACE, true, oldRight);
        return;
    }
    // Setting the left first does not disturb the old line: the move pins the follower to
    // laidLeft, which still holds the old place.
    field->left = place;
    GreFieldMoveToLine(ctx, handle, newLine);
}

// Takes the field out of its line and links it directly behind the partner, to flow from it. A
// left that is not automatic is refused, as is a field following itself.
void GreFieldFollow(GreEngineContext* ctx, uint32_t handle, uint32_t partner, uint32_t left) {
    GreFieldRec* field = fieldOf(ctx, handle);
    GreFieldRec* after = fieldOf(ctx, partner);
    GreLineRec* newLine = after ? lineOf(ctx, after->line) : nullptr;
    if (!field || !newLine || field == after || !lineOf(ctx, field->line) || !GreIsAutomaticLeft(left)) return;
    const uint32_t oldLine = field->line;
    unlinkField(ctx, field, GreIsAutomaticLeft(field->left) ? -1 : static_cast<int32_t>(field->left));
    field->left = left;
    field->line = after->line;
    // Read only after the unlinking. If the field already stood right behind the partner,
    // after->next would otherwise be the field itself and the chain would loop.
    field->next = after->next;
    after->next = handle;
    // Balances the decrease in unlinkField, so a move within one line leaves the count unchanged.
    ++newLine->fieldCount;
    // Within a single line this layout is skipped, since the one below covers it.
    const bool oldResized = oldLine != after->line && GreLayoutLine(ctx, oldLine);
    const bool newResized = GreLayoutLine(ctx, after->line);
    GreNoteField(ctx, handle, GRE_NOTE_CHANGED, GRE_DETAIL_PLACE);
    if (oldLine != after->line) GreNoteLineFields(ctx, oldLine, GRE_DETAIL_PLACE, false);
    if (oldResized) GreNoteLineResized(ctx, oldLine);
    if (newResized) GreNoteLineResized(ctx, after->line);
}

// How wide the field may get, counted from its left edge. A field with a flowing successor gets
// just its present width.
int32_t GreFieldGetRoom(GreEngineContext* ctx, uint32_t handle) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    const GreLineRec* line = field ? lineOf(ctx, field->line) : nullptr;
    const GreBlockRec* block = blockOfLine(ctx, line);
    if (!block) return 0;
    if (nextFollows(ctx, field)) return field->laidRight - field->laidLeft;
    bool any = false;
    int32_t limit = 0;
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t f = line->firstField; f && steps; --steps) {
        const GreFieldRec* rec = fieldOf(ctx, f);
        if (!rec) break;
        // Looks for the nearest field that starts at or beyond this one's right edge. With the
        // field from 100 to 300 and others at 500 and 350, the limit is 350 and the room 250.
        // Fields that start further left do not limit it.
        if (f != handle && rec->laidLeft >= field->laidRight && (!any || rec->laidLeft < limit)) {
            limit = rec->laidLeft;
            any = true;
        }
        f = rec->next;
    }
    if (!any)
        limit = block->row == GRE_GROUP_REPORT || block->row == GRE_GROUP_PAGE ? block->width : ctx->columnWidth;
    return limit - field->laidLeft;
}

// Either output may be null, and an unknown field gives 0 for both.
void GreFieldFormulasOf(GreEngineContext* ctx, uint32_t handle, uint32_t* data, uint32_t* condition) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    if (data) *data = field ? field->formula : 0;
    if (condition) *condition = field ? field->condition : 0;
}

// An automatic width with a flowing successor: when the text changes its width, the next field
// shifts with it.
bool GreFieldFollowedClosely(GreEngineContext* ctx, uint32_t handle) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    return field && field->width == GRE_AUTOMATIC && nextFollows(ctx, field);
}
