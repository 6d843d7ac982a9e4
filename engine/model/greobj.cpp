// Object handles, the walk over a report's objects, and the per-kind operations
// that one message serves for every kind.
#include "greobj.h"

#include <cstring>
#include <initializer_list>

#include "greblock.h"
#include "greclip.h"
#include "grectx.h"
#include "gregdi.h"
#include "grefield.h"
#include "gregraph.h"
#include "gregroup.h"
#include "greitems.h"
#include "grenameindex.h"
#include "grenotif.h"
#include "greproto.h"
#include "grereport.h"
#include "grerec.h"
#include "wendrix.h"

namespace {

// Group types in the order of the walk: report, page, the break levels, detail.
int walkRows(const GreEngineContext* ctx, int* rows) {
    // The answer is the number of entries filled, and the caller's array must have room for
    // GRE_GROUP_ROWS of them. With a groupCount of 2 the result is report, page, 1, 2, detail:
    // five rows.
    int n = 0;
    rows[n++] = GRE_GROUP_REPORT;
    rows[n++] = GRE_GROUP_PAGE;
    // The second bound caps the break levels, so a groupCount beyond GRE_GROUP_BREAK_LAST adds no
    // more rows.
    for (uint32_t level = 1; level <= ctx->groupCount && level <= GRE_GROUP_BREAK_LAST; ++level)
        rows[n++] = static_cast<int>(level);
    rows[n++] = GRE_GROUP_DETAIL;
    return n;
}

// The visits below a block: boxes, pictures, graphs, then each line and its fields.
template <typename Visit>
bool walkBlock(GreEngineContext* ctx, GreBlockRec* block, Visit&& visit) {
    // Each list here ends at the first handle that does not resolve to a record of the expected
    // kind. The next link is read after the visit, so a visitor must not free the record it is
    // given.
    for (uint32_t h = block->firstBox; auto* box = GreRecordAs<GreBlockItemHead>(ctx, h, GRE_KIND_BOX); h = box->next)
        if (!visit(h, GRE_KIND_BOX, box)) return false;
    for (uint32_t h = block->firstPicture; auto* pic = GreRecordAs<GreBlockItemHead>(ctx, h, GRE_KIND_PICTURE);
         h = pic->next)
        if (!visit(h, GRE_KIND_PICTURE, pic)) return false;
    for (uint32_t h = block->firstGraph; auto* graph = GreRecordAs<GreGraphHead>(ctx, h, GRE_KIND_GRAPH); h = graph->next)
        if (!visit(h, GRE_KIND_GRAPH, graph)) return false;
    // A line is visited before its fields, and its own next link is read only after the last of
    // them. The line has to outlive the visits of its fields too.
    for (uint32_t h = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, h, GRE_KIND_LINE); h = line->next) {
        if (!visit(h, GRE_KIND_LINE, line)) return false;
        for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldHead>(ctx, f, GRE_KIND_FIELD);
             f = field->next)
            if (!visit(f, GRE_KIND_FIELD, field)) return false;
    }
    return true;
}

// The blocks of a row in walk order: header and footer, or the detail block.
int rowBlocks(int row, int* slots) {
    // Detail is the one row with a single block. Callers pass room for two slots and use just as
    // many as the answer says.
    if (row == GRE_GROUP_DETAIL) {
        slots[0] = GRE_SLOT_DETAIL;
        return 1;
    }
    slots[0] = GRE_SLOT_HEADER;
    slots[1] = GRE_SLOT_FOOTER;
    return 2;
}

// Walks the band part of the model: groups, blocks and what the blocks hold.
template <typename Visit>
bool walkBands(GreEngineContext* ctx, bool runCopy, Visit&& visit) {
    int rows[GRE_GROUP_ROWS];
    const int rowCount = walkRows(ctx, rows);
    for (int r = 0; r < rowCount; ++r) {
        const int row = rows[r];
        // The group shares its row of the block table with the blocks, in a column of its own. A
        // row without a group record still has its blocks walked.
        const uint32_t group = ctx->blocks[row][GRE_GROUP_COLUMN];
        if (auto* rec = GreRecordAs<GreGroupRec>(ctx, group, GRE_KIND_GROUP))
            if (!visit(group, GRE_KIND_GROUP, rec)) return false;
        int slots[2];
        const int slotCount = rowBlocks(row, slots);
        for (int s = 0; s < slotCount; ++s) {
            uint32_t handle = ctx->blocks[row][slots[s]];
            // With runCopy set, a run block takes the place of the model block in the same cell,
            // so just one of the two is visited. Cells without a run block fall back to the model.
            if (runCopy && ctx->runBlocks[row][slots[s]]) handle = ctx->runBlocks[row][slots[s]];
            auto* block = GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
            if (!block) continue;
            if (!visit(handle, GRE_KIND_BLOCK, block)) return false;
            if (!walkBlock(ctx, block, visit)) return false;
        }
    }
    return true;
}

template <typename Head>
bool walkList(GreEngineContext* ctx, uint32_t first, uint16_t kind, auto&& visit) {
    // Head only has to give the type with the next link, while the kind check is left to
    // GreRecordAs. As in walkBlock, the record must survive its visit.
    for (uint32_t h = first; auto* rec = GreRecordAs<Head>(ctx, h, kind); h = rec->next)
        if (!visit(h, kind, rec)) return false;
    return true;
}

// Adapts an item visitor to the walkers above.
auto adapt(GreEngineContext* ctx, GreItemVisitor visit, void* user) {
    // The captures are copies, so the adapter does not depend on the caller's variables. Any
    // non-zero answer of the visitor becomes true, which means go on.
    return [=](uint32_t handle, uint16_t kind, void* record) { return visit(ctx, handle, kind, record, user) != 0; };
}

// The geometry setters of boxes, pictures and graphs take the message and two values.
int setGeometry(GreEngineContext* ctx, uint32_t object, UINT message, int32_t a, int32_t b, bool horizontal) {
    // The kind picks the setter, and the message travels along to tell that setter which value or
    // pair of values is meant. Kinds without geometry answer 0, as does an unknown handle.
    uint16_t kind = 0;
    if (!GreFindObject(ctx, object, nullptr, &kind, nullptr, nullptr)) return 0;
    switch (kind) {
    case GRE_KIND_BOX:
        return GreBoxSetGeometry(ctx, object, message, a, b);
    case GRE_KIND_PICTURE:
        return GrePictureSetGeometry(ctx, object, message, a, b);
    case GRE_KIND_GRAPH:
        return GreGraphSetGeometry(ctx, object, message, a, b);
    case GRE_KIND_FIELD:
        // Fields take their vertical place from their line.
        if (!horizontal) return 0;
        // Fields have one setter per message instead of a common one. The last return serves the
        // left and width pair, the only other message that the callers below send with horizontal
        // set.
        if (message == WM_GRE_OBJECT_SET_LEFT) return GreFieldSetLeft(ctx, object, a);
        if (message == WM_GRE_OBJECT_SET_WIDTH) return GreFieldSetWidth(ctx, object, a);
        return GreFieldSetLeftWidth(ctx, object, a, b);
    default:
        return 0;
    }
}

}  // namespace

// The handle table gives record and kind, and the switch then checks that a report, group or block
// is really held by its cell in the context. For the other kinds the table entry is enough.
// Nothing is written to the out pointers until all checks have passed, so on failure the caller's
// variables keep their values.
int GreFindObject(GreEngineContext* ctx, uint32_t handle, uint32_t** slot, uint16_t* kind, uint32_t* place,
                  void** record) {
    if (!ctx || !ctx->report || handle == 0) return 0;
    uint32_t* cell = nullptr;
    uint32_t where = 0;
    uint16_t k = 0;
    void* rec = GreObjectTableLookup(&ctx->handles, handle, &k);
    // The record must carry the very handle that was asked for; a table entry whose record names
    // another handle counts as no object.
    if (!rec || static_cast<GreRecordHead*>(rec)->handle != handle) return 0;
    switch (k) {
    case GRE_KIND_REPORT:
        if (handle != ctx->report) return 0;
        cell = &ctx->report;
        break;
    // These kinds live in lists of the context, so they have neither a cell nor a place: the null
    // and 0 set above stand.
    case GRE_KIND_INPUT:
    case GRE_KIND_VARIABLE:
    case GRE_KIND_TOTAL:
    case GRE_KIND_CROSSTAB:
        break;
    case GRE_KIND_GROUP: {
        // The level comes from the record and is used as an index, so its range is tested before
        // the table is read.
        const uint16_t row = static_cast<GreGroupRec*>(rec)->level;
        // A group is in the model only while its row holds it.
        if (row >= GRE_GROUP_ROWS || ctx->blocks[row][GRE_GROUP_COLUMN] != handle) return 0;
        cell = &ctx->blocks[row][GRE_GROUP_COLUMN];
        where = row;
        break;
    }
    case GRE_KIND_BLOCK: {
        const auto* block = static_cast<GreBlockRec*>(rec);
        // A block counts when either table holds it at its own row and slot: the model's or the
        // run's. Both indexes are checked before either table is read.
        if (block->row >= GRE_GROUP_ROWS || block->slot >= GRE_BLOCK_SLOTS ||
            (ctx->blocks[block->row][block->slot] != handle && ctx->runBlocks[block->row][block->slot] != handle))
            return 0;
        // The cell returned is the one that really holds the handle, with the model table tried
        // first. A caller that writes through it therefore changes the right table.
        cell = ctx->blocks[block->row][block->slot] == handle ? &ctx->blocks[block->row][block->slot]
                                                             : &ctx->runBlocks[block->row][block->slot];
        where = block->slot;
        break;
    }
    // For items inside a block or a line the place is the handle of the owner, not an index.
    case GRE_KIND_BOX:
    case GRE_KIND_PICTURE:
        where = static_cast<GreBlockItemHead*>(rec)->block;
        break;
    case GRE_KIND_GRAPH:
        where = static_cast<GreGraphHead*>(rec)->block;
        break;
    case GRE_KIND_LINE:
        where = static_cast<GreLineHead*>(rec)->block;
        break;
    case GRE_KIND_FIELD:
        where = static_cast<GreFieldHead*>(rec)->line;
        break;
    default:
        return 0;
    }
    if (slot) *slot = cell;
    if (kind) *kind = k;
    if (place) *place = where;
    if (record) *record = rec;
    return 1;
}

uint16_t GreKindOf(GreEngineContext* ctx, uint32_t handle) {
    uint16_t kind = 0;
    return GreFindObject(ctx, handle, nullptr, &kind, nullptr, nullptr) ? kind : 0;
}

int GreVisitObject(GreEngineContext* ctx, const GreEnumRequest* request, uint32_t object, uint16_t kind) {
    if (request->delivery == GRE_ENUM_TO_WINDOW) {
        GreEnumVisit visit = {};
        // The visit lives on the stack. SendMessageA returns only after the window has handled the
        // message, so the structure is valid for that time and the receiver must not keep its
        // address.
        visit.engine = GreWindowWord(ctx->window);
        visit.object = object;
        visit.kind = kind;
        visit.user = request->user;
        return SendMessageA(request->window, request->message, 0, reinterpret_cast<LPARAM>(&visit)) != 0;
    }
    if (request->delivery == GRE_ENUM_TO_FUNCTION && request->function)
        return request->function(ctx->window, object, kind, request->user) != 0;
    // An unknown delivery, or delivery to a function that is null, answers 0 and so ends the walk
    // at the first object that the mask lets through.
    return 0;
}

int GreEnumerateObjects(GreEngineContext* ctx, const GreEnumRequest* request) {
    if (!ctx || !request) return 1;
    const uint16_t mask = request->kindMask;
    // Kinds are single bits of the mask. An object outside the mask answers true without a visit,
    // so the walk goes on past it to what it holds: a mask of fields alone still reaches the
    // fields of each line.
    auto visit = [&](uint32_t handle, uint16_t kind, void*) {
        return !(mask & kind) || GreVisitObject(ctx, request, handle, kind) != 0;
    };
    // walkBands starts at the groups, so the report gets its visit here.
    if (ctx->report && (mask & GRE_KIND_REPORT) && !GreVisitObject(ctx, request, ctx->report, GRE_KIND_REPORT))
        return 1;
    // The false keeps the walk on the model's own blocks; run copies are not enumerated.
    if (!walkBands(ctx, false, visit)) return 1;
    // The && chain carries a stop across the lists: when a visit of an input answers 0, variables,
    // totals and crosstabs are skipped. The outcome itself is dropped.
    walkList<GreInputHead>(ctx, ctx->firstInput, GRE_KIND_INPUT, visit) &&
        walkList<GreVariableHead>(ctx, ctx->firstVariable, GRE_KIND_VARIABLE, visit) &&
        walkList<GreTotalHead>(ctx, ctx->firstTotal, GRE_KIND_TOTAL, visit) &&
        walkList<GreCrosstabHead>(ctx, ctx->firstCrosstab, GRE_KIND_CROSSTAB, visit);
    return 1;
}

int GreForEachBlockEntry(GreEngineContext* ctx, uint32_t block, GreItemVisitor visit, void* user) {
    // A handle that is no block gives the same answer as an empty block, 1, because no visitor
    // stopped anything. The box, picture and graph iterators below keep the same rule.
    auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK);
    // The visitor gets the lines alone; the fields in them are left to GreForEachItem.
    return !rec || walkList<GreLineHead>(ctx, rec->firstLine, GRE_KIND_LINE, adapt(ctx, visit, user)) ? 1 : 0;
}

int GreForEachBlockBox(GreEngineContext* ctx, uint32_t block, GreItemVisitor visit, void* user) {
    auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK);
    return !rec || walkList<GreBlockItemHead>(ctx, rec->firstBox, GRE_KIND_BOX, adapt(ctx, visit, user)) ? 1 : 0;
}

int GreForEachBlockPicture(GreEngineContext* ctx, uint32_t block, GreItemVisitor visit, void* user) {
    auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK);
    return !rec || walkList<GreBlockItemHead>(ctx, rec->firstPicture, GRE_KIND_PICTURE, adapt(ctx, visit, user)) ? 1
                                                                                                                   : 0;
}

int GreForEachBlockGraph(GreEngineContext* ctx, uint32_t block, GreItemVisitor visit, void* user) {
    auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK);
    return !rec || walkList<GreGraphHead>(ctx, rec->firstGraph, GRE_KIND_GRAPH, adapt(ctx, visit, user)) ? 1 : 0;
}

int GreForEachItem(GreEngineContext* ctx, uint32_t object, GreItemVisitor visit, void* user) {
    // The object is tried as line, block and group in turn, and what lies below it is walked. The
    // object itself is not passed to the visitor. Other kinds hold nothing and answer 1.
    auto v = adapt(ctx, visit, user);
    if (auto* line = GreRecordAs<GreLineHead>(ctx, object, GRE_KIND_LINE))
        return walkList<GreFieldHead>(ctx, line->firstField, GRE_KIND_FIELD, v) ? 1 : 0;
    if (auto* block = GreRecordAs<GreBlockRec>(ctx, object, GRE_KIND_BLOCK)) return walkBlock(ctx, block, v) ? 1 : 0;
    if (auto* group = GreRecordAs<GreGroupRec>(ctx, object, GRE_KIND_GROUP)) {
        if (group->level >= GRE_GROUP_ROWS) return 1;
        // All slots of the row are tried, and cells that hold no block are passed over. The cells
        // come from the model table, so run copies are not seen here, unlike in
        // GreForEachBandObject.
        for (int s = 0; s < GRE_BLOCK_SLOTS; ++s) {
            const uint32_t handle = ctx->blocks[group->level][s];
            auto* block = GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
            if (block && (!v(handle, GRE_KIND_BLOCK, block) || !walkBlock(ctx, block, v))) return 0;
        }
    }
    return 1;
}

int GreForEachBandObject(GreEngineContext* ctx, GreItemVisitor visit, void* user) {
    auto v = adapt(ctx, visit, user);
    // walkBands also offers the groups. Answering true for them skips the group but keeps its
    // blocks in the walk.
    return walkBands(ctx, true, [&](uint32_t h, uint16_t kind, void* rec) { return kind == GRE_KIND_GROUP || v(h, kind, rec); })
               ? 1
               : 0;
}

uint32_t GreDeleteObject(GreEngineContext* ctx, uint32_t object) {
    if (object == 0) return 0xFFFFFFFFu;  // names nothing; must not read as "deleted"
    uint16_t kind = 0;
    // An unknown handle is non-zero here, so handing it back reads as "not deleted".
    if (!GreFindObject(ctx, object, nullptr, &kind, nullptr, nullptr)) return object;
    // The answer is what the context holds after the call: 0 once the report is gone, or the
    // handle of a report that is still there.
    if (kind == GRE_KIND_REPORT) {
        GreReportDestroy(ctx);
        return ctx->report;
    }
    if (kind == GRE_KIND_BLOCK) return GreBlockDelete(ctx, object);
    return GreDeleteObjectOfKind(ctx, object, kind);
}

// Works in passes: read every entry, link fields to their partners, settle landing lines, move,
// then attach followers again. The passes must keep this order, since each move can change the
// layout that the earlier ones read. The list belongs to this function from the call on, so it is
// freed on each path, also when memory runs out.
int GreMoveObjects(GreEngineContext* ctx, uint32_t* list, int32_t dx, int32_t dy) {
    if (!list) return 1;
    uint32_t count = 0;
    while (list[count]) ++count;
    struct Entry {
        uint32_t handle;
        uint16_t kind;       // 0: nothing to move (unknown, or named twice)
        uint32_t line;       // fields: the line they start in
        uint32_t order;      // fields: their place in that line
        uint32_t partner;    // fields: the listed field they flow after, else 0
        uint32_t left;       // fields: the left they had
        int32_t laidLeft;    // fields: where they were laid out
        uint32_t landing;    // fields: the line they land in
    };
    auto* entries = count ? static_cast<Entry*>(ToolsMemAlloc(count * sizeof(Entry))) : nullptr;
    if (count && !entries) {
        ToolsMemFree(list);
        return 0;
    }
    auto find = [&](uint32_t handle) -> Entry* {
        for (uint32_t i = 0; i < count; ++i)
            if (entries[i].handle == handle && entries[i].kind) return &entries[i];
        return nullptr;
    };
    // Everything is read before anything moves: later moves lay lines out again.
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        e = Entry{};
        if (find(list[i])) continue;
        uint16_t kind = 0;
        void* record = nullptr;
        if (!GreFindObject(ctx, list[i], nullptr, &kind, nullptr, &record)) continue;
        e.handle = list[i];
        e.kind = kind;
        if (kind != GRE_KIND_FIELD) continue;
        // The field's old line, left and laid-out left are kept because the later passes still
        // need them after the record has changed.
        const auto* field = static_cast<GreFieldRec*>(record);
        e.line = field->line;
        e.left = field->left;
        e.laidLeft = field->laidLeft;
        e.landing = GreFieldLandingLine(ctx, e.handle, dy);
        const auto* line = GreRecordAs<GreLineRec>(ctx, field->line, GRE_KIND_LINE);
        // The count of steps ends the loop even if the next links form a ring: a line cannot hold
        // more fields than there are handles.
        uint32_t steps = ctx->handles.count + 1;
        for (uint32_t f = line ? line->firstField : 0; f && f != e.handle && steps; --steps) {
            const auto* rec = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
            if (!rec) break;
            // The order is the number of fields that stand before this one, so the third field of
            // a line gets 2.
            ++e.order;
            f = rec->next;
        }
    }
    // A field that flows after another listed field goes along with it, to the line
    // that the first of its run lands in; one that flows after a field left behind
    // is cut from its run and moves on its own.
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        // Only a field with an automatic left flows after its neighbour; one with a left of its
        // own moves by itself even when its neighbour is listed.
        if (e.kind != GRE_KIND_FIELD || !GreIsAutomaticLeft(e.left)) continue;
        // A field with nothing before it finds no partner, because unused entries have kind 0 and
        // find passes over them.
        const Entry* previous = find(GreFieldGetPrevious(ctx, e.handle));
        if (previous && previous->kind == GRE_KIND_FIELD) e.partner = previous->handle;
    }
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        // With A, B after A and C after B all listed, C goes by B to A and takes the landing line
        // of A. Entries with a partner may be overwritten in any order, since only the landing of
        // a head, which keeps its own, is read. The counter n bounds the chain.
        const Entry* head = &e;
        // find cannot fail here: each partner was taken from a live entry, and no entry is cleared
        // before the last pass.
        for (uint32_t n = count; head->partner && n; --n) head = find(head->partner);
        e.landing = head->landing;
    }
    // A count of 0 skips both passes below but still reaches the calls that free the memory.
    if (dx == 0 && dy == 0) count = 0;  // nothing moves
    for (uint32_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        // Entries of kind 0 match no case, and neither do lines, blocks and the other kinds that
        // cannot be moved. They are ignored without making the call fail.
        switch (e.kind) {
        case GRE_KIND_BOX:
        case GRE_KIND_PICTURE:
        case GRE_KIND_GRAPH:
            GreMoveItemBy(ctx, e.handle, e.kind, dx, dy);
            break;
        // The new left starts from where the field was laid out, because the stored left may be
        // the automatic mark and not a position. A field laid out at 1000 with a dx of 250 goes to
        // 1250, whatever its stored left says.
        case GRE_KIND_FIELD:
            // A field that flows after a listed one moves with it (within its line
            // through the layout, to another line below).
            if (!e.partner) GreFieldMoveTo(ctx, e.handle, e.laidLeft + dx, e.landing);
            break;
        default:
            break;
        }
    }
    // Fields that went to another line follow their partner there again, in the
    // order they had, so that each partner stands before its followers.
    for (uint32_t placed = 0; placed < count;) {
        // Each round takes the waiting follower with the lowest order, so orders 3, 1 and 2 are
        // attached as 1, 2, 3. Followers from different lines can share an order; the one listed
        // first then goes first.
        Entry* next = nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            Entry& e = entries[i];
            if (e.kind == GRE_KIND_FIELD && e.partner && e.landing != e.line && (!next || e.order < next->order))
                next = &e;
        }
        if (!next) break;
        // The left from before the move is passed on, so the field gets its automatic left back
        // and flows again.
        GreFieldFollow(ctx, next->handle, next->partner, next->left);
        // Kind 0 takes the entry out of the search. Without it the same follower would be chosen
        // in every round.
        next->kind = 0;
        ++placed;
    }
    ToolsMemFree(entries);
    ToolsMemFree(list);
    return 1;
}

int GreSetObjectLeft(GreEngineContext* ctx, uint32_t object, int32_t left) {
    // The second value is used by the pair messages alone, so the single setters pass 0.
    return setGeometry(ctx, object, WM_GRE_OBJECT_SET_LEFT, left, 0, true);
}
int GreSetObjectWidth(GreEngineContext* ctx, uint32_t object, int32_t width) {
    return setGeometry(ctx, object, WM_GRE_OBJECT_SET_WIDTH, width, 0, true);
}
int GreSetObjectLeftWidth(GreEngineContext* ctx, uint32_t object, int32_t left, int32_t width) {
    return setGeometry(ctx, object, WM_GRE_OBJECT_SET_LEFT_WIDTH, left, width, true);
}
int GreSetObjectTop(GreEngineContext* ctx, uint32_t object, int32_t top) {
    // The false marks a vertical setting, which makes setGeometry answer 0 for fields.
    return setGeometry(ctx, object, WM_GRE_OBJECT_SET_TOP, top, 0, false);
}
int GreSetObjectHeight(GreEngineContext* ctx, uint32_t object, int32_t height) {
    return setGeometry(ctx, object, WM_GRE_OBJECT_SET_HEIGHT, height, 0, false);
}
int GreSetObjectTopHeight(GreEngineContext* ctx, uint32_t object, int32_t top, int32_t height) {
    return setGeometry(ctx, object, WM_GRE_OBJECT_SET_TOP_HEIGHT, top, height, false);
}

int GreGetObjectKind(GreEngineContext* ctx, uint32_t object, GreObjectKindInfo* out) {
    uint16_t kind = 0;
    uint32_t place = 0;
    void* record = nullptr;
    if (!out || !GreFindObject(ctx, object, nullptr, &kind, &place, &record)) return 0;
    out->kind = kind;
    // Inputs report their position in place of the 0 that GreFindObject gives them. For a group
    // the index is its type, for a block its slot.
    out->index = static_cast<uint16_t>(kind == GRE_KIND_INPUT ? static_cast<GreInputHead*>(record)->position : place);
    return 1;
}

// Gives the stored measures, where GreGetObjectExtent gives pixels. Only blocks and lines have a
// size here; on any failure *out is left as it was.
int GreGetObjectSize(GreEngineContext* ctx, uint32_t object, GreObjectSize* out) {
    uint16_t kind = 0;
    void* record = nullptr;
    if (!out || !GreFindObject(ctx, object, nullptr, &kind, nullptr, &record)) return 0;
    if (kind == GRE_KIND_BLOCK) {
        const auto* block = static_cast<GreBlockRec*>(record);
        *out = GreObjectSize{block->width, block->height};
        return 1;
    }
    if (kind == GRE_KIND_LINE) {
        // A line has no width of its own and takes that of its block, so it fails when the block
        // cannot be found.
        const auto* block = GreRecordAs<GreBlockRec>(ctx, static_cast<GreLineHead*>(record)->block, GRE_KIND_BLOCK);
        int32_t height = 0;
        if (!block || !GreLineGetHeight(ctx, object, &height)) return 0;
        *out = GreObjectSize{block->width, height};
        return 1;
    }
    return 0;
}

int GreGetObjectExtent(GreEngineContext* ctx, uint32_t object, GreObjectSize* out) {
    uint16_t kind = 0;
    void* record = nullptr;
    if (!out || !GreFindObject(ctx, object, nullptr, &kind, nullptr, &record)) return 0;
    if (kind == GRE_KIND_BLOCK) {
        const auto* block = static_cast<GreBlockRec*>(record);
        // The block's own pixel height counts only while it has no lines; otherwise the sum of its
        // lines replaces it.
        int32_t height = block->heightPixels;
        if (block->firstLine) {
            height = 0;
            for (uint32_t h = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, h, GRE_KIND_LINE);
                 h = line->next) {
                int32_t lineHeight = 0;
                // One line without a height fails the whole call, and *out is not touched.
                if (!GreLineGetHeight(ctx, h, &lineHeight)) return 0;
                // Each line is converted by itself and the pixels are then added. The sum thus
                // equals what the same lines answer one by one below, which converting the total
                // once would not ensure.
                height += GreGetScreenPixels(lineHeight, 1);
            }
        }
        *out = GreObjectSize{block->widthPixels, height};
        return 1;
    }
    if (kind == GRE_KIND_LINE) {
        const auto* block = GreRecordAs<GreBlockRec>(ctx, static_cast<GreLineHead*>(record)->block, GRE_KIND_BLOCK);
        int32_t height = 0;
        if (!block || !GreLineGetHeight(ctx, object, &height)) return 0;
        *out = GreObjectSize{block->widthPixels, GreGetScreenPixels(height, 1)};
        return 1;
    }
    return 0;
}

int32_t GreGetObjectRoom(GreEngineContext* ctx, uint32_t object) {
    uint16_t kind = 0;
    if (!GreFindObject(ctx, object, nullptr, &kind, nullptr, nullptr)) return 0;
    if (kind == GRE_KIND_GRAPH) return GreGraphGetRightSpace(ctx, object);
    // Kinds are single bits, so one mask tests all three. A 0 can mean no room, a kind without
    // room or an unknown handle.
    if (!(kind & (GRE_KIND_BOX | GRE_KIND_FIELD | GRE_KIND_PICTURE))) return 0;
    return GreGetRoomOfKind(ctx, object, kind);
}

int GreSetKeepMode(GreEngineContext* ctx, uint32_t object, uint32_t keep) {
    uint16_t kind = 0;
    // Settings run from 0 to 2. A larger one is refused before the lookup, so the narrowing to 16
    // bits below loses nothing.
    if (keep > 2 || !GreFindObject(ctx, object, nullptr, &kind, nullptr, nullptr)) return 0;
    if (kind == GRE_KIND_GROUP) GreGroupSetKeep(ctx, object, static_cast<uint16_t>(keep));
    if (kind == GRE_KIND_BLOCK) GreBlockSetKeep(ctx, object, static_cast<uint16_t>(keep));
    return 0;
}

uint16_t GreGetKeepMode(GreEngineContext* ctx, uint32_t object) {
    if (auto* group = GreRecordAs<GreGroupRec>(ctx, object, GRE_KIND_GROUP)) return group->keep;
    if (auto* block = GreRecordAs<GreBlockRec>(ctx, object, GRE_KIND_BLOCK)) return block->keep;
    // 0 is also a valid setting, so this answer does not tell an object without a keep mode from
    // one whose mode is 0.
    return 0;
}

int GreSetExpanded(GreEngineContext* ctx, uint32_t object, int expanded) {
    uint16_t kind = 0;
    void* record = nullptr;
    if (!GreFindObject(ctx, object, nullptr, &kind, nullptr, &record)) return 0;
    // Groups and blocks keep the state in different records under different bits. Pointer and bit
    // are chosen together so that one piece of code below serves both.
    uint32_t* flags = nullptr;
    uint32_t bit = 0;
    if (kind == GRE_KIND_GROUP) {
        flags = &static_cast<GreGroupRec*>(record)->flags;
        bit = GRE_GROUP_EXPANDED;
    } else if (kind == GRE_KIND_BLOCK) {
        flags = &static_cast<GreBlockRec*>(record)->flags;
        bit = GRE_BLOCK_EXPANDED;
    } else {
        return 0;
    }
    const int old = (*flags & bit) ? 1 : 0;
    const int now = expanded ? 1 : 0;
    if (old != now) {
        // The clipboard data is released before the flag changes, and only when it really changes:
        // setting the state an object already has touches nothing.
        GreReleaseClipboardData(ctx, 1);
        *flags = now ? (*flags | bit) : (*flags & ~bit);
    }
    // The answer is the state before the call, so a caller can put it back later. It is 0 as well
    // for objects that cannot be expanded.
    return old;
}

int GreGetExpanded(GreEngineContext* ctx, uint32_t object) {
    if (auto* group = GreRecordAs<GreGroupRec>(ctx, object, GRE_KIND_GROUP))
        return (group->flags & GRE_GROUP_EXPANDED) ? 1 : 0;
    if (auto* block = GreRecordAs<GreBlockRec>(ctx, object, GRE_KIND_BLOCK))
        return (block->flags & GRE_BLOCK_EXPANDED) ? 1 : 0;
    return 0;
}

uint16_t GreLineSetEject(GreEngineContext* ctx, uint32_t line, uint32_t setting) {
    uint16_t kind = 0;
    // Settings above 2 and objects other than lines answer 0 and change nothing.
    if (setting > 2 || !GreFindObject(ctx, line, nullptr, &kind, nullptr, nullptr) || kind != GRE_KIND_LINE) return 0;
    return static_cast<uint16_t>(GreLineSetBreak(ctx, line, static_cast<uint16_t>(setting)));
}

void GreScaleByZoom(GreEngineContext* ctx, POINT* point) {
    // The test for a zero denominator is needed because MulDiv answers -1 for it, which would pass
    // as a coordinate.
    if (!ctx || !point || !ctx->zoomActive || ctx->zoomDenominator == 0) return;
    // MulDiv multiplies in 64 bits and rounds to the nearest value: 100 at a zoom of 2 to 3 gives
    // 67, where plain integer division would give 66.
    point->x = MulDiv(point->x, ctx->zoomNumerator, ctx->zoomDenominator);
    point->y = MulDiv(point->y, ctx->zoomNumerator, ctx->zoomDenominator);
}

void GreMillimetersToInches(RECT* rect) {
    if (!rect) return;
    // The product is formed in 64 bits because it leaves the 32-bit range once a value exceeds
    // 545461. The division drops the fraction toward zero: 2540 * 3937 is 9999980, which gives 999
    // and not 1000.
    for (LONG* v : {&rect->left, &rect->top, &rect->right, &rect->bottom})
        *v = static_cast<LONG>(static_cast<int64_t>(*v) * 3937 / 10000);
}

uint16_t GreNameHolder(GreEngineContext* ctx, const char* name, uint32_t* holder) {
    // Cleared first, so a caller that ignores the answer finds 0 and not an old handle when the
    // name is not held.
    if (holder) *holder = 0;
    if (!ctx || !name) return 0;
    // Names are one name space and, as in formulas, case does not tell them apart
    // (lstrcmpiA): inputs, totals, variables, crosstabs, each list in its order.
    return GreNameIndexHolder(ctx, name, holder);
}

// A null name counts as not in use here, so GreIsNameFree has to refuse null by itself.
int GreIsNameInUse(GreEngineContext* ctx, const char* name) { return GreNameHolder(ctx, name) != 0 ? 1 : 0; }

bool GreIsNameFree(GreEngineContext* ctx, const char* name) {
    if (!ctx || !name) return false;
    // strnlen looks at no more than 65 bytes. A length of 65 means that no terminator was found,
    // and the name is refused before the index sees it; 64 characters still pass.
    const size_t length = strnlen(name, GRE_NAME_SIZE);
    return length >= 1 && length < GRE_NAME_SIZE && !GreIsNameInUse(ctx, name);
}

void* GreDuplicateBuffer(GreEngineContext*, HGLOBAL block) {
    if (!block) return nullptr;
    const SIZE_T size = GlobalSize(block);
    // A block of size 0 is not locked, so the early return below leaves no lock behind.
    const void* source = size ? GlobalLock(block) : nullptr;
    if (!source) return nullptr;
    // The caller owns the copy. Its size is that of the global block, which Windows may have made
    // larger than was asked for, so the data can be followed by spare bytes.
    void* copy = ToolsMemAlloc(static_cast<uint32_t>(size));
    if (copy) std::memcpy(copy, source, size);
    // The unlock also runs when no memory was had for the copy, which keeps the lock count even on
    // both paths.
    GlobalUnlock(block);
    return copy;
}
