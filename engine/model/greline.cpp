// Lines: creation and deletion, their flags, break setting, borders, minimum height,
// condition and colours, and their place in the block.
#include <cstring>

#include "greblock.h"
#include "greclip.h"
#include "grecolours.h"
#include "grectx.h"
#include "gregdi.h"
#include "gregee.h"
#include "greitems.h"
#include "gremain.h"
#include "grenotif.h"
#include "greobj.h"
#include "grerec.h"

namespace {

// Maintains the lines of a block as a singly linked list that starts at the block's firstLine,
// together with lineCount and the lines' tops. Setters resolve the handle, refuse bad values,
// store through GreEditValue or GreEdit, and send notices only after a real change; changes that
// can alter the height run the layout before the notices. Creation and removal bring list, count
// and layout into step before listeners hear of them. Listeners may change the model, so records
// needed after a notice are looked up again by handle.
GreLineRec* lineOf(GreEngineContext* ctx, uint32_t handle) { return GreRecordAs<GreLineRec>(ctx, handle, GRE_KIND_LINE); }

bool inPageBlock(GreEngineContext* ctx, const GreLineRec* line) {
    const auto* block = GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK);
    // A line whose block cannot be found counts as outside the page group.
    return block && block->row == GRE_GROUP_PAGE;
}

// A page break before a line contradicts keeping its block, its group and the
// groups around it together: those keeps end.
void endKeeps(GreEngineContext* ctx, uint32_t blockHandle) {
    auto* block = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK);
    if (!block) return;
    block->keep = 0;
    uint32_t highest = 0;
    // A detail line lies inside all the break groups, so all their keeps end. A line in a block of
    // the second break level ends the keeps of levels one and two and leaves deeper ones alone.
    if (block->row == GRE_GROUP_DETAIL) highest = GRE_GROUP_BREAK_LAST;
    else if (block->row >= GRE_GROUP_BREAK_FIRST && block->row <= GRE_GROUP_BREAK_LAST) highest = block->row;
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; level <= highest; ++level)
        if (auto* group = GreRecordAs<GreGroupRec>(ctx, ctx->blocks[level][GRE_GROUP_COLUMN], GRE_KIND_GROUP))
            group->keep = 0;
}

// Lines hold no link back, so the one above is found by walking from the block's head. The answer
// is 0 for the first line and when the list holds a handle that is not a line.
uint32_t previousOf(GreEngineContext* ctx, const GreLineRec* line) {
    const auto* block = GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK);
    uint32_t previous = 0;
    uint32_t steps = ctx->handles.count + 1;
    // No list can hold more lines than there are records, so the step limit stops a list that runs
    // in a circle.
    for (uint32_t l = block ? block->firstLine : 0; l && l != line->head.handle && steps; --steps) {
        const auto* rec = lineOf(ctx, l);
        if (!rec) return 0;
        previous = l;
        l = rec->next;
    }
    return previous;
}

// A change of the line that may change its size: laid out, told.
void changed(GreEngineContext* ctx, uint32_t line) {
    // The layout runs first so that listeners read the new heights. It has already moved the lines
    // below by then, and the wider notices follow only if the height differs.
    const bool resized = GreLayoutLine(ctx, line);
    GreNoteLine(ctx, line, GRE_NOTE_CHANGED, 0);
    if (resized) GreNoteLineResized(ctx, line);
}

}  // namespace

uint32_t GreLineCreate(GreEngineContext* ctx, const GreLineCreateRecord* r, int notify) {
    if (!ctx || !r || r->breakSetting > GRE_BREAK_COLUMN) return 0;
    GreBlockRec* block = GreBlockOf(ctx, r->block);
    if (!block) return 0;
    GreLineRec* after = nullptr;
    if (r->after) {
        after = lineOf(ctx, r->after);
        // The line to insert after must be in the same block; otherwise the new line would join
        // one block's list and be counted in another.
        if (!after || after->block != r->block) return 0;
    }
    auto* line = static_cast<GreLineRec*>(GreNewRecord(ctx, GRE_KIND_LINE, sizeof(GreLineRec)));
    if (!line) {
        GreOutOfMemoryMessage(ctx->window);
        return 0;
    }
    const uint32_t handle = line->head.handle;
    line->block = r->block;
    // The default height must be set before GreLayoutLineAdded, which moves the lines below by it;
    // GreLayoutLine then adds only the difference. With a default of 200 and a final height of
    // 240, they move by 200 and then by 40.
    line->height = ctx->defaultLineHeight;
    line->heightPixels = GreGetScreenPixels(line->height, 1);
    GreTakeDefaultColours(line);
    // Page headers and footers are never left out and never break the page.
    if (block->row != GRE_GROUP_PAGE) {
        // Only the lowest bit of each value counts, so a 2 leaves the flag off.
        line->flags = ((r->blankSuppress & 1) ? GRE_LINE_BLANK_SUPPRESS : 0) |
                      ((r->blankToBottom & 1) ? GRE_LINE_BLANK_TO_BOTTOM : 0);
        line->breakSetting = r->breakSetting;
        if (line->breakSetting) endKeeps(ctx, r->block);
    }
    // Without a line to follow, the new one becomes the first of the block, not the last.
    if (after) {
        line->next = after->next;
        after->next = handle;
    } else {
        line->next = block->firstLine;
        block->firstLine = handle;
    }
    ++block->lineCount;
    // Needs the finished link: the lines to move are found through the new line's next, and its
    // top comes from the line above.
    GreLayoutLineAdded(ctx, handle, after ? after->head.handle : 0);
    GreLayoutLine(ctx, handle);
    if (notify) {
        GreNotify(ctx, handle, GRE_NOTE_CREATED, GRE_KIND_LINE, r->block, block->lineCount, 0);
        GreNoteBlock(ctx, r->block);
        // The line is fetched again because a listener to the two notices before may have deleted
        // it.
        if (const GreLineRec* rec = lineOf(ctx, handle)) GreNoteLineFields(ctx, rec->next, GRE_DETAIL_MOVED, true);
    }
    return handle;
}

// Answers 0 once the line is gone and the handle itself when it names no line.
uint32_t GreLineDelete(GreEngineContext* ctx, uint32_t handle) { return GreLineRemove(ctx, handle, false); }

// With blockGoing the layout and the notices about neighbours are left out, since the whole block
// is on its way; the line's own deletion is still told. While everything is being deleted, that
// notice is dropped too.
uint32_t GreLineRemove(GreEngineContext* ctx, uint32_t handle, bool blockGoing) {
    GreLineRec* line = lineOf(ctx, handle);
    if (!line) return handle;
    const uint32_t blockHandle = line->block;
    // Its fields go first, each with its own notice.
    for (uint32_t n = ctx->handles.count + 1; n && line->firstField; --n) {
        // A field that refuses to go ends the loop, which would otherwise try the same first field
        // again.
        if (GreFieldRemove(ctx, line->firstField, true) != 0) break;
        // Removing a field sends notices, and a listener may delete this line. It is then gone as
        // wanted, so the answer is 0.
        line = lineOf(ctx, handle);
        if (!line) return 0;
    }
    GreReleaseColours(line);
    // Must run while the line is still linked and holds its height, as both are used to move the
    // lines below up.
    if (!blockGoing && !ctx->deletingAll) GreLayoutLineGoing(ctx, handle);
    // Kept in a local because the record is freed before the lines below are told.
    const uint32_t below = line->next;
    if (GreBlockRec* block = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK)) {
        if (block->firstLine == handle) {
            block->firstLine = below;
        } else if (GreLineRec* previous = lineOf(ctx, previousOf(ctx, line))) {
            previous->next = below;
        }
        if (block->lineCount) --block->lineCount;
    }
    GreFreeRecord(ctx, line);
    if (ctx->deletingAll) return 0;
    const auto* block = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK);
    // The handle is already invalid at this point; listeners can compare it but not look the line
    // up. The count no longer includes the line.
    GreNotify(ctx, handle, GRE_NOTE_DELETED, GRE_KIND_LINE, blockHandle, block ? block->lineCount : 0, 0);
    if (blockGoing) return 0;
    // When the last line was removed, below is 0 and no fields are told.
    GreNoteLineFields(ctx, below, GRE_DETAIL_MOVED, true);
    GreNoteBlock(ctx, blockHandle);
    return 0;
}

void GreDeleteBlockLines(GreEngineContext* ctx, uint32_t blockHandle) {
    for (uint32_t n = ctx ? ctx->handles.count + 1 : 0; n; --n) {
        const auto* block = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK);
        // The first line is removed again and again until none is left; a refusal ends the loop,
        // since the same line would come up next.
        if (!block || !block->firstLine || GreLineRemove(ctx, block->firstLine, true) != 0) return;
    }
}

int GreLineGetInfo(GreEngineContext* ctx, uint32_t handle, GreLineInfo* info) {
    const GreLineRec* line = lineOf(ctx, handle);
    if (!line || !info) return 0;
    // Clearing the record first means members not filled below read as 0.
    std::memset(info, 0, sizeof *info);
    info->block = line->block;
    info->previous = previousOf(ctx, line);
    info->next = line->next;
    info->firstField = line->firstField;
    info->height = line->height;
    info->top = line->top;
    info->baseline = line->baseline;
    // The index counts from 1: the walk adds one for each line passed, so the third line of a
    // block gets 3.
    uint32_t index = 1;
    const auto* block = GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK);
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t l = block ? block->firstLine : 0; l && l != handle && steps; --steps, ++index) {
        const GreLineRec* rec = lineOf(ctx, l);
        if (!rec) break;
        l = rec->next;
    }
    info->index = index;
    info->fieldCount = line->fieldCount;
    info->breakSetting = line->breakSetting;
    info->blankSuppress = (line->flags & GRE_LINE_BLANK_SUPPRESS) ? 1 : 0;
    info->blankToBottom = (line->flags & GRE_LINE_BLANK_TO_BOTTOM) ? 1 : 0;
    std::memcpy(info->borders, line->borders, sizeof info->borders);
    return 1;
}

int GreLineSetFlag(GreEngineContext* ctx, uint32_t handle, uint32_t flag, int on) {
    GreLineRec* line = lineOf(ctx, handle);
    if (!line) return 0;
    const bool alternate = flag == GRE_LINE_ALTERNATE;
    // The earlier state is saved before the edit because the alternate flag returns it.
    const int old = (line->flags & flag) ? 1 : 0;
    // Page headers and footers are never left out.
    if (!alternate && on && inPageBlock(ctx, line)) return 0;
    // Setting a flag that is already set leaves the value as it was, so no notice goes out, yet
    // the call still succeeds.
    if (GreEditValue(ctx, line->flags, on ? (line->flags | flag) : (line->flags & ~flag)))
        GreNoteLine(ctx, handle, GRE_NOTE_CHANGED, 0);
    return alternate ? old : 1;
}

int GreLineGetColorFlag(GreEngineContext* ctx, uint32_t handle) {
    const GreLineRec* line = lineOf(ctx, handle);
    return line && (line->flags & GRE_LINE_ALTERNATE) ? 1 : 0;
}

int GreLineSetBreak(GreEngineContext* ctx, uint32_t handle, uint16_t setting) {
    GreLineRec* line = lineOf(ctx, handle);
    // A setting of 0 passes the page test below, so a break can be cleared in any block.
    if (!line || setting > GRE_BREAK_COLUMN) return 0;
    // A break before a page header's line would break every page again.
    if (setting && inPageBlock(ctx, line)) return 0;
    // An unchanged setting is still answered as success, but neither ends keeps nor sends a
    // notice. Clearing a break answers 0, which is also the answer of a refusal.
    if (!GreEditValue(ctx, line->breakSetting, setting)) return setting;
    if (setting) endKeeps(ctx, line->block);
    GreNoteLine(ctx, handle, GRE_NOTE_CHANGED, 0);
    return setting;
}

void GreLineClearBreak(GreEngineContext* ctx, uint32_t handle) {
    // Written directly, without the edit helper and without a notice, unlike GreLineSetBreak.
    if (GreLineRec* line = lineOf(ctx, handle)) line->breakSetting = GRE_BREAK_NONE;
}

int GreLineSetBorders(GreEngineContext* ctx, uint32_t handle, const GreBorders* borders) {
    GreLineRec* line = lineOf(ctx, handle);
    if (!line || !GreBordersValid(borders)) return 0;
    // Borders add to the line's height, so a change needs a new layout as well as a notice.
    if (GreEditBorders(ctx, line->borders, *borders)) changed(ctx, handle);
    return 1;
}

int GreLineGetBorders(GreEngineContext* ctx, uint32_t handle, GreBorders* borders) {
    const GreLineRec* line = lineOf(ctx, handle);
    if (!line || !borders) return 0;
    *borders = GreBordersOf(line->borders);
    return 1;
}

int32_t GreLineSetMinimumHeight(GreEngineContext* ctx, uint32_t handle, int32_t height) {
    GreLineRec* line = lineOf(ctx, handle);
    if (!line || height < 0) return 0;
    const int32_t old = line->minimumHeight;
    // The minimum is a floor: the layout uses it only when fields and borders need less. A line
    // that needs 240 keeps 240 under a minimum of 200 and grows to 300 under one of 300.
    if (GreEditValue(ctx, line->minimumHeight, height)) changed(ctx, handle);
    return old;
}

int32_t GreLineGetMinimumHeight(GreEngineContext* ctx, uint32_t handle) {
    const GreLineRec* line = lineOf(ctx, handle);
    return line ? line->minimumHeight : 0;
}

int GreLineSetCondition(GreEngineContext* ctx, uint32_t handle, uint32_t formula) {
    GreLineRec* line = lineOf(ctx, handle);
    if (!line) return 0;
    // Formula 0 removes the condition and needs no test; another is refused when its data type
    // comes back negative.
    if (formula && GEEGetExpressionDataType(ctx->expressions, GreHexp(formula)) < 0) return 0;
    // Only a real change of the condition drops the prepared state; setting the same formula again
    // keeps it.
    if (GreEditValue(ctx, line->condition, formula)) ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    return 1;
}

uint32_t GreLineConditionOf(GreEngineContext* ctx, uint32_t handle) {
    const GreLineRec* line = lineOf(ctx, handle);
    return line ? line->condition : 0;
}

uint32_t GreLineSetColor(GreEngineContext* ctx, uint32_t handle, int selector, uint32_t colour) {
    GreLineRec* line = lineOf(ctx, handle);
    if (!line || (selector != 1 && selector != 2)) return 0;
    const uint32_t old = selector == 1 ? line->colour1 : line->colour2;
    // Setting the present colour answers 0, as a refusal does, so 0 does not prove that the call
    // failed.
    if (old == colour) return 0;
    // Colours go through their own setters instead of plain assignment; GreReleaseColours is their
    // counterpart when the line is removed.
    GreEdit(ctx, [&] {
        if (selector == 1) GreSetBackgroundColour(line, colour);
        else GreSetBorderColour(line, colour);
    });
    GreNoteLine(ctx, handle, GRE_NOTE_ITEM_EVENT, static_cast<uint32_t>(selector));
    return old;
}

uint32_t GreLineGetColor(GreEngineContext* ctx, uint32_t handle, int selector) {
    const GreLineRec* line = lineOf(ctx, handle);
    if (!line) return 0;
    return selector == 1 ? line->colour1 : selector == 2 ? line->colour2 : 0;
}

int32_t GreLineGetIndex(GreEngineContext* ctx, uint32_t handle) {
    const GreLineRec* line = lineOf(ctx, handle);
    const auto* block = line ? GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK) : nullptr;
    if (!block) return 0;
    int32_t pixels = 0;
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t l = block->firstLine; l && l != handle && steps; --steps) {
        const GreLineRec* rec = lineOf(ctx, l);
        if (!rec) break;
        // Adds the pixel heights as stored per line, so the result is the sum of the converted
        // heights and can differ slightly from converting the line's top at once.
        pixels += rec->heightPixels;
        l = rec->next;
    }
    return pixels;
}

bool GreLineGetHeight(GreEngineContext* ctx, uint32_t handle, int32_t* height) {
    const GreLineRec* line = lineOf(ctx, handle);
    if (!line) return false;
    // A null height is allowed when the caller only wants to know whether the line exists.
    if (height) *height = line->height;
    return true;
}

bool GreEditBorders(GreEngineContext* ctx, uint32_t (&codes)[4], const GreBorders& borders) {
    // The order left, top, right, bottom is fixed: the layout reads index 1 as top and index 3 as
    // bottom.
    const uint32_t wanted[4] = {borders.left, borders.top, borders.right, borders.bottom};
    // Equal codes answer false, which spares the caller a layout and its notices.
    if (std::memcmp(codes, wanted, sizeof wanted) == 0) return false;
    GreEdit(ctx, [&] { std::memcpy(codes, wanted, sizeof wanted); });
    return true;
}

// The inverse of the order used in GreEditBorders; the two must be changed together.
GreBorders GreBordersOf(const uint32_t (&codes)[4]) { return GreBorders{codes[0], codes[1], codes[2], codes[3]}; }
