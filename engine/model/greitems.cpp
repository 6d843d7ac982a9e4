// What blocks hold: the operations over every kind of item, and the notices about
// lines and fields.
#include "greitems.h"

#include "grectx.h"
#include "gregraph.h"
#include "grenotif.h"
#include "grerec.h"

namespace {

// Routes an operation to the box, picture, graph or field code by the item's kind, and turns
// changes of lines, fields and blocks into notices that name their parent. The notice functions
// look up the record behind the handle and stay silent when it is no longer of the expected kind.
// A resized line is told in two steps: its block first, then the fields from that line down, which
// pass one by one through GreNoteField.
uint32_t lineCountOf(GreEngineContext* ctx, uint32_t block) {
    const auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK);
    return rec ? rec->lineCount : 0;
}

}  // namespace

void GreDeleteBlockContents(GreEngineContext* ctx, uint32_t block) {
    if (!GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK)) return;
    GreDeleteBlockLines(ctx, block);
    GreBlockDeleteBoxes(ctx, block);
    GreDeleteBlockPictures(ctx, block);
    GreBlockDeleteGraphs(ctx, block);
}

void GreMoveItemBy(GreEngineContext* ctx, uint32_t item, uint16_t kind, int32_t dx, int32_t dy) {
    switch (kind) {
    case GRE_KIND_BOX: GreBoxMove(ctx, item, dx, dy); return;
    case GRE_KIND_PICTURE: GrePictureMove(ctx, item, dx, dy); return;
    case GRE_KIND_GRAPH: GreGraphMove(ctx, item, dx, dy); return;
    // Fields and lines end up here: their places come from the line layout, so they are not moved
    // by an offset.
    default: return;
    }
}

int32_t GreGetRoomOfKind(GreEngineContext* ctx, uint32_t object, uint16_t kind) {
    switch (kind) {
    case GRE_KIND_FIELD: return GreFieldGetRoom(ctx, object);
    case GRE_KIND_BOX: return GreBoxRoom(ctx, object);
    case GRE_KIND_PICTURE: return GrePictureRoom(ctx, object);
    case GRE_KIND_GRAPH: return GreGraphGetRightSpace(ctx, object);
    default: return 0;
    }
}

bool GreBlockItemTop(GreEngineContext* ctx, uint32_t item, uint16_t kind, int32_t* top) {
    // The result is gathered in a local, so the caller's variable stays untouched when the item is
    // unknown.
    int32_t value = 0;
    if (kind == GRE_KIND_BOX) {
        const auto* box = GreRecordAs<GreBoxRec>(ctx, item, GRE_KIND_BOX);
        if (!box) return false;
        value = box->top;
    } else if (kind == GRE_KIND_PICTURE) {
        const auto* picture = GreRecordAs<GrePictureRec>(ctx, item, GRE_KIND_PICTURE);
        if (!picture) return false;
        value = picture->top;
    } else if (kind == GRE_KIND_GRAPH) {
        if (!GreGraphGetTop(ctx, item, &value)) return false;
    } else {
        return false;
    }
    // A null top is allowed and turns the call into a test of whether the item exists.
    if (top) *top = value;
    return true;
}

void GreNoteLine(GreEngineContext* ctx, uint32_t line, uint32_t action, uint32_t detail) {
    const auto* rec = GreRecordAs<GreLineRec>(ctx, line, GRE_KIND_LINE);
    if (!rec) return;
    GreNotify(ctx, line, action, GRE_KIND_LINE, rec->block, lineCountOf(ctx, rec->block), detail);
}

void GreNoteField(GreEngineContext* ctx, uint32_t field, uint32_t action, uint32_t detail) {
    const auto* rec = GreRecordAs<GreFieldRec>(ctx, field, GRE_KIND_FIELD);
    // A field without a valid line has no block to name as its parent, so no notice goes out.
    const auto* line = rec ? GreRecordAs<GreLineRec>(ctx, rec->line, GRE_KIND_LINE) : nullptr;
    if (!line) return;
    GreNotify(ctx, field, action, GRE_KIND_FIELD, line->block, rec->line, detail);
}

void GreNoteBlock(GreEngineContext* ctx, uint32_t block) {
    const auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK);
    if (!rec) return;
    // Row 2 and slot 3, for example, give the detail 0x00020003.
    GreNotify(ctx, block, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0, (static_cast<uint32_t>(rec->row) << 16) | rec->slot);
}

void GreNoteLineFields(GreEngineContext* ctx, uint32_t line, uint32_t detail, bool below) {
    // Listeners may change the model while they hear: the next link is read after
    // each notice, and the walk is bounded by the number of records.
    uint32_t steps = ctx ? ctx->handles.count + 1 : 0;
    // One step budget covers lines and fields together, so neither a looped line list nor a looped
    // field list can run on for ever. A null context gives no steps at all.
    for (uint32_t l = line; steps && l; --steps) {
        const auto* rec = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
        if (!rec) return;
        for (uint32_t f = rec->firstField; steps && f; --steps) {
            const auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
            if (!field) break;
            // A field's link is taken before its notice, so the walk can go on even when the
            // listener deletes that field.
            const uint32_t next = field->next;
            GreNoteField(ctx, f, GRE_NOTE_CHANGED, detail);
            f = next;
        }
        if (!below) return;
        // The line is looked up again because a listener may have deleted it meanwhile; the walk
        // then ends here.
        rec = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
        l = rec ? rec->next : 0;
    }
}

void GreNoteLineResized(GreEngineContext* ctx, uint32_t line) {
    const auto* rec = GreRecordAs<GreLineRec>(ctx, line, GRE_KIND_LINE);
    if (!rec) return;
    GreNoteBlock(ctx, rec->block);
    // The resized line is included, since its own fields may stand differently within it after the
    // layout.
    GreNoteLineFields(ctx, line, GRE_DETAIL_PLACE, true);
}
