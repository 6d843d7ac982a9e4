// The line layout: where each field of a line stands, how high the line is and
// where its baseline lies, from the fields' fonts on the report's device and the
// borders of the fields and the line.
#include <algorithm>

#include "greblock.h"
#include "grectx.h"
#include "gregdi.h"
#include "gregee.h"
#include "greitems.h"
#include "grerec.h"
#include "spm.h"
#include "wendrix.h"

namespace {

constexpr int32_t kWidthWithoutText = 500;
constexpr int32_t kLongestSample = 30000;

// The height, descent, ascent and external leading of the field's font.
void takeMetrics(GreFieldRec* field) {
    TEXTMETRICA tm = {};
    if (field->realized && SpmGetTextMetrics(field->realized, &tm)) {
        field->metrics[0] = tm.tmHeight;
        field->metrics[1] = tm.tmDescent;
        field->metrics[2] = tm.tmAscent;
        field->metrics[3] = tm.tmExternalLeading;
    } else {
        field->metrics[0] = field->metrics[1] = field->metrics[2] = field->metrics[3] = 0;
    }
}

// The width of an automatic-width field: its formula's design text in its font,
// with its side borders; 500 without a text.
int32_t automaticWidth(GreEngineContext* ctx, uint32_t handle, const GreFieldRec* field) {
    int32_t length = 0;
    char* text = GreGetExpressionInfo(ctx, handle, &length);
    if (!text) return kWidthWithoutText;
    int32_t width = field->realized ? SpmGetTextWidth(field->realized, text, static_cast<uint32_t>(length), nullptr) : 0;
    ToolsMemFree(text);
    const int32_t page = std::max(0, ctx->pageWidth - ctx->marginLeft - ctx->marginRight);
    width = std::min({width, kLongestSample, page});
    return width + GreBorderWidth(field->borders[0]) + GreBorderWidth(field->borders[2]);
}

// The lines below one that grew or shrank move by as much, and the block's height with
// them: the block's lines stand where a whole new layout of them would put them (each
// change of a line's height, place or presence goes through here or through
// GreLayoutBlockLines), and a line added at a long block's end costs no walk of it.
void shiftBelow(GreEngineContext* ctx, const GreLineRec* line, int32_t delta) {
    auto* block = GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK);
    if (!block || delta == 0) return;
    uint32_t steps = ctx->handles.count + 1;  // a damaged list cannot hold the walk
    for (uint32_t l = line->next; l && steps; --steps) {
        auto* below = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
        if (!below) break;
        below->top += delta;
        l = below->next;
    }
    block->height += delta;
    block->heightPixels = GreGetScreenPixels(block->height, 1);
}

}  // namespace

void GreLayoutLineAdded(GreEngineContext* ctx, uint32_t handle, uint32_t after) {
    auto* line = GreRecordAs<GreLineRec>(ctx, handle, GRE_KIND_LINE);
    if (!line) return;
    const auto* above = GreRecordAs<GreLineRec>(ctx, after, GRE_KIND_LINE);
    line->top = above ? above->top + above->height : 0;
    shiftBelow(ctx, line, line->height);
}

void GreLayoutLineGoing(GreEngineContext* ctx, uint32_t handle) {
    if (const auto* line = GreRecordAs<GreLineRec>(ctx, handle, GRE_KIND_LINE)) shiftBelow(ctx, line, -line->height);
}

int32_t GreBorderWidth(uint32_t code) {
    switch (code & 0xFF) {
    case GRE_BORDER_THIN: return GreThinBorderWidth();
    case GRE_BORDER_THICK: return GreTripleBorderWidth();
    default: return 0;
    }
}

bool GreBordersValid(const GreBorders* b) {
    if (!b || b->left > 2 || b->top > 2 || b->right > 2) return false;
    // The bottom holds the bottom code and the inside rule's code, a byte each.
    return (b->bottom & 0xFF) <= 2 && ((b->bottom >> 8) & 0xFF) <= 2 && (b->bottom >> 16) == 0;
}

bool GreLayoutLine(GreEngineContext* ctx, uint32_t handle) {
    auto* line = GreRecordAs<GreLineRec>(ctx, handle, GRE_KIND_LINE);
    if (!line) return false;
    const int32_t oldHeight = line->height;

    // The running state of the walk.
    uint32_t count = 0;
    int32_t nextX = 0, topPart = 0, descent = 0, leading = 0, bottomPart = 0, largest = 0;
    uint32_t steps = ctx->handles.count + 1;  // a damaged list cannot hold the walk
    for (uint32_t f = line->firstField; f && steps; --steps) {
        auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
        if (!field) break;
        field->position = ++count;
        field->laidLeft = GreIsAutomaticLeft(field->left) ? nextX : static_cast<int32_t>(field->left);
        field->top = 0;
        takeMetrics(field);
        const int32_t ascent = field->metrics[2], fieldDescent = field->metrics[1], fieldLeading = field->metrics[3];
        const int32_t width =
            field->width == GRE_AUTOMATIC ? automaticWidth(ctx, f, field) : static_cast<int32_t>(field->width);
        const int32_t topBorder = GreBorderWidth(field->borders[1]);
        const int32_t bottomBorder = GreBorderWidth(field->borders[3]);
        field->laidRight = field->laidLeft + width;
        field->laidHeight = ascent + fieldDescent + fieldLeading + topBorder + bottomBorder;

        bool changed = false;
        if (fieldLeading + ascent + topBorder > topPart + leading) {
            topPart = ascent + topBorder;
            leading = fieldLeading;
            changed = true;
        }
        if (bottomPart + descent < fieldDescent + bottomBorder) {
            descent = fieldDescent;
            bottomPart = bottomBorder;
            changed = true;
        }
        if (changed) largest = std::max(largest, bottomPart + topPart + descent + leading);
        nextX = field->laidRight;
        f = field->next;
    }

    if (topPart) {
        line->textHeight = leading + topPart + descent;
        line->descent = descent;
    } else {
        line->textHeight = ctx->defaultLineHeight;
        line->descent = 0;
    }
    line->baseline = leading + topPart;
    if (largest == 0) largest = ctx->defaultLineHeight;
    const int32_t lineTop = GreBorderWidth(line->borders[1]);
    const int32_t lineBottom = GreBorderWidth(line->borders[3]);
    line->height = largest + lineTop + lineBottom;
    if (line->minimumHeight > line->height) {
        line->height = line->minimumHeight;
        line->baseline = line->minimumHeight - lineTop - lineBottom - bottomPart - descent;
    }
    line->heightPixels = GreGetScreenPixels(line->height, 1);

    steps = ctx->handles.count + 1;
    for (uint32_t f = line->firstField; f && steps; --steps) {
        auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
        if (!field) break;
        field->top = line->baseline - field->metrics[2] - GreBorderWidth(field->borders[1]) + lineTop;
        f = field->next;
    }
    shiftBelow(ctx, line, line->height - oldHeight);
    return line->height != oldHeight;
}

int32_t GreLineRecalcLayout(GreEngineContext* ctx, uint32_t handle) {
    const auto* line = GreRecordAs<GreLineRec>(ctx, handle, GRE_KIND_LINE);
    if (!line) return 0;
    GreLayoutLine(ctx, handle);
    const auto* block = GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK);
    return block ? block->heightPixels : 0;
}

void GreLayoutBlockLines(GreEngineContext* ctx, uint32_t handle) {
    const auto* block = GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
    if (!block) return;
    int32_t top = 0;
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t l = block->firstLine; l && steps; --steps) {
        auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
        if (!line) break;
        line->top = top;
        top += line->height;
        l = line->next;
    }
    GreBlockRecalcHeight(ctx, handle);
}
