// Groups and the rows of the block table.
#include "gregroup.h"

#include <cstring>
#include <initializer_list>

#include "greblock.h"
#include "greclip.h"
#include "grectx.h"
#include "greinput.h"
#include "greitems.h"
#include "grenotif.h"
#include "greobj.h"
#include "greproto.h"
#include "grerec.h"
#include "gretotal.h"

namespace {

// Keeps the report's groups in a table whose row number is the group's level; a row holds the
// handles of its blocks and, in GRE_GROUP_COLUMN, of its group. Break groups fill the rows from 1
// to groupCount without gaps, while detail, report and page each have a fixed row. Creating,
// deleting or moving a break group shifts whole rows and rewrites the level and row numbers stored
// in the records. After a lasting change of that order the code calls GreBreakGroupsRenumbered and
// clears GRE_FLAG_PREPARED, so that what was derived from the old order is not relied on.
bool isBreakLevel(uint32_t level) { return level >= GRE_GROUP_BREAK_FIRST && level <= GRE_GROUP_BREAK_LAST; }

// A group of the table (a handle of a group record that no row holds is none).
GreGroupRec* groupOf(GreEngineContext* ctx, uint32_t handle) {
    uint16_t kind = 0;
    void* record = nullptr;
    if (!GreFindObject(ctx, handle, nullptr, &kind, nullptr, &record) || kind != GRE_KIND_GROUP) return nullptr;
    return static_cast<GreGroupRec*>(record);
}

// Row r: its group's level and its blocks' row become r.
void renumberRow(GreEngineContext* ctx, uint32_t row) {
    if (auto* group = GreRecordAs<GreGroupRec>(ctx, ctx->blocks[row][GRE_GROUP_COLUMN], GRE_KIND_GROUP))
        group->level = static_cast<uint16_t>(row);
    for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot)
        if (auto* block = GreRecordAs<GreBlockRec>(ctx, ctx->blocks[row][slot], GRE_KIND_BLOCK))
            block->row = static_cast<uint16_t>(row);
}

// Puts a row's contents at a break level; the rows from there up to the highest in
// use move up one, top first. The level given: the smaller of the wish and count + 1.
uint32_t insertBreakRow(GreEngineContext* ctx, uint32_t wanted, const uint32_t (&contents)[GRE_BLOCK_COLUMNS]) {
    // The limit keeps the levels free of gaps: with three groups, a wish of 7 gives level 4. A
    // wish of 2 moves row 3 to 4 and row 2 to 3, then fills row 2. Going from the top down, no row
    // is overwritten before it has been copied.
    const uint32_t level = wanted < ctx->groupCount + 1 ? wanted : ctx->groupCount + 1;
    for (uint32_t row = ctx->groupCount; row >= level; --row) {
        std::memcpy(ctx->blocks[row + 1], ctx->blocks[row], sizeof ctx->blocks[row]);
        renumberRow(ctx, row + 1);
    }
    std::memcpy(ctx->blocks[level], contents, sizeof contents);
    renumberRow(ctx, level);
    ++ctx->groupCount;
    return level;
}

// Takes a break level out of the table; the rows above move down one.
void removeBreakRow(GreEngineContext* ctx, uint32_t level) {
    // Here the lowest row goes first, for the same reason: with four groups, removing level 2
    // copies row 3 to 2, then row 4 to 3.
    for (uint32_t row = level; row < ctx->groupCount; ++row) {
        std::memcpy(ctx->blocks[row], ctx->blocks[row + 1], sizeof ctx->blocks[row]);
        renumberRow(ctx, row);
    }
    // The top row still holds the handles just copied down. Left there, they would stand in two
    // rows at once.
    std::memset(ctx->blocks[ctx->groupCount], 0, sizeof ctx->blocks[ctx->groupCount]);
    --ctx->groupCount;
}

void clearLineBreaks(GreEngineContext* ctx, uint32_t block) {
    if (const auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK))
        for (uint32_t l = rec->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE); l = line->next)
            GreLineClearBreak(ctx, l);
}

}  // namespace

uint32_t GreGroupCreateByType(GreEngineContext* ctx, GreGroupCreateRecord* record) {
    if (!ctx || !ctx->report || !record || record->keep > 2) return 0;
    if (record->breakInput && !GreRecordAs<GreInputRec>(ctx, record->breakInput, GRE_KIND_INPUT)) return 0;
    const uint32_t type = record->type;
    const bool fixed = type == GRE_GROUP_DETAIL || type == GRE_GROUP_REPORT || type == GRE_GROUP_PAGE;
    // A fixed row takes one group, so an occupied one is refused. Break groups are limited to
    // eight, which also keeps insertBreakRow from shifting a row past the last break level.
    if (fixed ? ctx->blocks[type][GRE_GROUP_COLUMN] != 0 : !isBreakLevel(type) || ctx->groupCount >= 8) return 0;
    auto* group = static_cast<GreGroupRec*>(GreNewRecord(ctx, GRE_KIND_GROUP, sizeof(GreGroupRec)));
    if (!group) return 0;
    // For a break group this is the level asked for; insertBreakRow replaces it with the level it
    // gets.
    group->level = static_cast<uint16_t>(type);
    group->breakInput = record->breakInput;
    group->keep = record->keep;
    group->flags = GRE_GROUP_EXPANDED;
    const uint32_t handle = group->head.handle;
    uint32_t level = type;
    if (fixed) {
        ctx->blocks[type][GRE_GROUP_COLUMN] = handle;
    } else {
        // A new row starts with its three block slots empty and the group's handle in the last
        // column.
        const uint32_t contents[GRE_BLOCK_COLUMNS] = {0, 0, 0, handle};
        level = insertBreakRow(ctx, type, contents);
        GreBreakGroupsRenumbered(ctx);
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
        // The caller's record is changed to the level really given, which may be lower than the
        // one asked for.
        record->type = static_cast<uint16_t>(level);
    }
    GreNotify(ctx, handle, GRE_NOTE_CREATED, GRE_KIND_GROUP, level, 0, 0);
    return handle;
}

uint32_t GreGroupCreateWithBlocks(GreEngineContext* ctx, GreGroupCreateRecord* record) {
    const uint32_t group = GreGroupCreateByType(ctx, record);
    if (!group) return 0;
    const bool detail = record->type == GRE_GROUP_DETAIL;
    for (uint16_t slot : {GRE_SLOT_HEADER, GRE_SLOT_DETAIL, GRE_SLOT_FOOTER}) {
        // A detail group gets just the detail block; the others get a header and a footer.
        if ((slot == GRE_SLOT_DETAIL) != detail) continue;
        const GreBlockCreateRecord block = {group, slot, 0};
        if (!GreBlockCreate(ctx, &block)) {
            // Deleting the group also removes a header made before the footer failed, so no
            // half-built group remains.
            GreGroupDelete(ctx, group);
            return 0;
        }
    }
    return group;
}

int GreGroupCreatePerInput(GreEngineContext* ctx) {
    if (!ctx || !ctx->report) return 0;
    for (uint32_t i = 1; i <= ctx->breakInputCount; ++i) {
        const uint32_t input = GreInputFromIndex(ctx, i);
        // Asking for level i in rising order puts the group of input i at level i; break groups
        // that existed before are pushed above. A failure stops the loop but keeps the groups
        // already made.
        GreGroupCreateRecord record = {static_cast<uint16_t>(i), input, 0};
        if (!input || !GreGroupCreateWithBlocks(ctx, &record)) return 0;
    }
    return 1;
}

uint32_t GreGroupDelete(GreEngineContext* ctx, uint32_t handle) {
    GreGroupRec* group = groupOf(ctx, handle);
    if (!group) return handle;
    // Saved now because the record is freed before the final notice.
    const uint32_t level = group->level;
    // The blocks go quietly; the group's own notice tells the listeners.
    const int32_t quiet = ctx->quiet;
    ctx->quiet = 1;
    for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot)
        if (const uint32_t block = ctx->blocks[level][slot]) GreDeleteObject(ctx, block);
    if (isBreakLevel(level)) {
        // The totals are cleared while the group still has its record and its row in the table.
        GreTotalsClearGroup(ctx, handle);
        removeBreakRow(ctx, level);
        GreFreeRecord(ctx, group);
        GreBreakGroupsRenumbered(ctx);
    } else {
        GreFreeRecord(ctx, group);
        ctx->blocks[level][GRE_GROUP_COLUMN] = 0;
    }
    // The earlier value is restored rather than 0, so a caller that was already quiet stays quiet.
    ctx->quiet = quiet;
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    if (!ctx->deletingAll) GreNotify(ctx, handle, GRE_NOTE_DELETED, GRE_KIND_GROUP, level, 0, 0);
    return 0;
}

int GreGroupSetLevel(GreEngineContext* ctx, uint32_t handle, uint32_t level) {
    GreGroupRec* group = groupOf(ctx, handle);
    // Fixed groups cannot be moved, nor can a break group take a fixed row. Asking for the level
    // it already has returns 0, the same as a refusal.
    if (!group || !isBreakLevel(level) || !isBreakLevel(group->level) || group->level == level) return 0;
    const uint32_t old = group->level;
    uint32_t contents[GRE_BLOCK_COLUMNS];
    // Removal overwrites or clears this row, so it is copied out first. The copy holds the block
    // handles too, so the blocks move along with their group.
    std::memcpy(contents, ctx->blocks[old], sizeof contents);
    removeBreakRow(ctx, old);
    // Removal has lowered groupCount, so the highest level that can be given is the number of
    // groups before the move: with four groups, moving level 2 to 4 gives 4. Asking for 6 with the
    // last of three groups puts it back at 3, the case caught next.
    const uint32_t now = insertBreakRow(ctx, level, contents);
    if (now == old) return static_cast<int>(now);  // the level asked for lies beyond the last one
    GreBreakGroupsRenumbered(ctx);
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreNotify(ctx, handle, GRE_NOTE_CHANGED, GRE_KIND_GROUP, now, 0, 0);
    return static_cast<int>(now);
}

int GreGroupSetBreakInput(GreEngineContext* ctx, uint32_t handle, uint32_t input) {
    GreGroupRec* group = groupOf(ctx, handle);
    // An input of 0 is allowed and clears the break input; another value must name an input
    // record.
    if (!group || (input && !GreRecordAs<GreInputRec>(ctx, input, GRE_KIND_INPUT))) return 0;
    if (group->breakInput == input) return 1;
    group->breakInput = input;
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreNotify(ctx, handle, GRE_NOTE_CHANGED, GRE_KIND_GROUP, input ? GreInputGetIndex(ctx, input) : group->level, 0, 0);
    return 1;
}

int GreGroupGetInfo(GreEngineContext* ctx, uint32_t handle, GreGroupInfo* info) {
    const GreGroupRec* group = groupOf(ctx, handle);
    if (!group || !info) return 0;
    info->kind = GRE_KIND_GROUP;
    info->level = group->level;
    info->breakInput = group->breakInput;
    info->keep = group->keep;
    return 1;
}

uint32_t GreGroupFindByInput(GreEngineContext* ctx, uint32_t input) {
    if (!ctx || !input) return 0;
    uint32_t found = 0;
    // The visitor returns false once a group is found, which ends the walk, so the first match in
    // visiting order wins.
    GreForEachGroup(ctx, [&](uint32_t group, uint32_t) {
        const auto* rec = GreRecordAs<GreGroupRec>(ctx, group, GRE_KIND_GROUP);
        if (rec && rec->breakInput == input) found = group;
        return !found;
    });
    return found;
}

uint32_t GreGroupFindByLevel(GreEngineContext* ctx, uint32_t level) {
    // Works for the fixed rows as well as for break levels; a row without a group gives 0.
    return ctx && level < GRE_GROUP_ROWS ? ctx->blocks[level][GRE_GROUP_COLUMN] : 0;
}

int GreGetBreakGroupInputs(GreEngineContext* ctx, uint32_t positions[8]) {
    for (uint32_t level = 1; level <= GRE_GROUP_BREAK_LAST; ++level) {
        auto* group = ctx ? GreRecordAs<GreGroupRec>(ctx, ctx->blocks[level][GRE_GROUP_COLUMN], GRE_KIND_GROUP)
                          : nullptr;
        // The position is also stored in the group's record, so this call refreshes it and does
        // not merely report it. Rows without a group, or a null context, give 0.
        if (group) group->breakPosition = GreInputGetIndex(ctx, group->breakInput);
        positions[level - 1] = group ? group->breakPosition : 0;
    }
    return 1;
}

int GreGroupSetKeep(GreEngineContext* ctx, uint32_t handle, uint16_t keep) {
    GreGroupRec* group = groupOf(ctx, handle);
    // The detail, report and page groups keep nothing together.
    if (!group || keep > 2 || !isBreakLevel(group->level)) return 0;
    const uint16_t old = group->keep;
    // The return value is the setting before the call. When no edit is reported, line breaks and
    // listeners are left alone.
    if (!GreEditValue(ctx, group->keep, keep)) return old;
    if (keep) {
        // Page breaks before lines inside the kept group would contradict it.
        for (uint32_t row = group->level; row <= GRE_GROUP_BREAK_LAST; ++row) {
            clearLineBreaks(ctx, ctx->blocks[row][GRE_SLOT_HEADER]);
            clearLineBreaks(ctx, ctx->blocks[row][GRE_SLOT_FOOTER]);
        }
        clearLineBreaks(ctx, ctx->blocks[GRE_GROUP_DETAIL][GRE_SLOT_DETAIL]);
    }
    GreNotify(ctx, handle, GRE_NOTE_CHANGED, GRE_KIND_GROUP, 0, 0, 0);
    return old;
}

uint16_t GreGroupGetKeep(GreEngineContext* ctx, uint32_t handle) {
    const GreGroupRec* group = groupOf(ctx, handle);
    return group ? group->keep : 0;
}

int GreForEachGroup(GreEngineContext* ctx, GreGroupVisitor visit, void* user) {
    if (!ctx || !visit) return 1;
    // Visiting order is report, page, break levels from 1 up, then detail. The list holds row
    // numbers, not handles, so each handle is read just before its visit.
    uint32_t rows[GRE_GROUP_ROWS];
    uint32_t n = 0;
    rows[n++] = GRE_GROUP_REPORT;
    rows[n++] = GRE_GROUP_PAGE;
    for (uint32_t level = 1; level <= ctx->groupCount && level <= GRE_GROUP_BREAK_LAST; ++level) rows[n++] = level;
    rows[n++] = GRE_GROUP_DETAIL;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t group = ctx->blocks[rows[i]][GRE_GROUP_COLUMN];
        if (!group) continue;
        const uint32_t run = ctx->runBlocks[rows[i]][GRE_GROUP_COLUMN];
        // The visitor gets the group and its run-time counterpart, or the group twice when the run
        // table has none. A visitor that returns 0 ends the walk, and the 0 is passed on.
        if (!visit(ctx, group, run ? run : group, user)) return 0;
    }
    return 1;
}
