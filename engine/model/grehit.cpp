// Hit testing of lines and fields.
#include "grehit.h"

#include "grectx.h"
#include "gregdi.h"
#include "grerec.h"

namespace {

bool inside(const RECT& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Upper half {left, top, right, top + h/2} and left half {left, top, left + w/2,
// bottom}; a point on a half's right or bottom edge is outside it.
uint16_t partCode(const RECT& r, int32_t x, int32_t y) {
    uint16_t code = 0;
    if (inside(RECT{r.left, r.top, r.right, r.top + (r.bottom - r.top) / 2}, x, y)) code |= GRE_HIT_UPPER;
    if (inside(RECT{r.left, r.top, r.left + (r.right - r.left) / 2, r.bottom}, x, y)) code |= GRE_HIT_LEFT;
    return code;
}

GreBlockRec* blockOf(GreEngineContext* ctx, uint32_t handle) {
    return ctx && ctx->report ? GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK) : nullptr;
}

// The line whose band holds y, in thousandths: each line's band is its height and
// one thin border width; a point on the boundary belongs to the lower line.
GreLineRec* lineAt(GreEngineContext* ctx, const GreBlockRec* block, int32_t y, RECT* rect) {
    const int32_t thin = GreThinBorderWidth();
    int32_t bottom = 0;
    uint32_t steps = ctx->handles.count + 1;  // a damaged list cannot hold the walk
    for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
         l = line->next) {
        if (!steps--) break;
        bottom += line->height + thin;
        if (bottom > y) {
            *rect = RECT{0, bottom - line->height - thin, block->width, bottom};
            return line;
        }
    }
    return nullptr;
}

// The first field of the line whose laid-out span holds x.
GreFieldRec* fieldAt(GreEngineContext* ctx, const GreLineRec* line, const RECT& lineRect, GrePoint point,
                     GreHit* hit) {
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
         f = field->next) {
        if (!steps--) break;
        if (point.x < field->laidLeft || point.x > field->laidRight) continue;
        // The field's own rectangle in the block: its offset in the line, its height.
        const int32_t top = lineRect.top + field->top;
        const RECT own{field->laidLeft, top, field->laidRight, top + field->laidHeight};
        hit->object = f;
        hit->code = partCode(own, point.x, point.y) & GRE_HIT_UPPER;
        if (point.x < own.left + (own.right - own.left) / 2) hit->code |= GRE_HIT_LEFT;
        return field;
    }
    return nullptr;
}

GreObjectBlock* request(LPARAM lParam) { return reinterpret_cast<GreObjectBlock*>(lParam); }

// Runs a hit test on the request's block and point and writes what it found.
template <typename Test>
LRESULT answer(GreEngineContext* ctx, LPARAM lParam, Test test) {
    GreObjectBlock* ob = request(lParam);
    const auto* point = static_cast<const GrePoint*>(ob->pointer);
    if (!point) return 0;
    GreHit hit = {};
    const LRESULT result = test(ctx, ob->object, *point, &hit);
    ob->out1 = hit.object;
    ob->out2 = hit.code;
    return result;
}

}  // namespace

int GreHitTestLine(GreEngineContext* ctx, uint32_t blockHandle, GrePoint point, GreHit* hit) {
    const GreBlockRec* block = blockOf(ctx, blockHandle);
    *hit = GreHit{};
    if (!block) return 0;
    RECT rect = {};
    if (const GreLineRec* line = lineAt(ctx, block, point.y, &rect)) {
        hit->object = line->head.handle;
        hit->code = partCode(rect, point.x, point.y);
    }
    return 1;
}

int GreHitTestLinePixels(GreEngineContext* ctx, uint32_t blockHandle, GrePoint point, GreHit* hit) {
    const GreBlockRec* block = blockOf(ctx, blockHandle);
    *hit = GreHit{};
    if (!block) return 0;
    int32_t bottom = 0;
    uint32_t steps = ctx->handles.count + 1;
    for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
         l = line->next) {
        if (!steps--) break;
        bottom += line->heightPixels;
        int32_t y = point.y;
        // One pixel of slack below the last line, where the block's edge is drawn.
        if (!GreRecordAs<GreLineRec>(ctx, line->next, GRE_KIND_LINE) && y == bottom + 1) y = bottom;
        if (bottom >= y) {
            const RECT rect{0, bottom - line->heightPixels - 1, block->widthPixels, bottom};
            hit->object = l;
            hit->code = partCode(rect, point.x, y);
            break;
        }
    }
    return 1;
}

uint32_t GreHitTestBlock(GreEngineContext* ctx, uint32_t blockHandle, GrePoint point, GreHit* hit) {
    const GreBlockRec* block = blockOf(ctx, blockHandle);
    *hit = GreHit{};
    RECT rect = {};
    const GreLineRec* line = block ? lineAt(ctx, block, point.y, &rect) : nullptr;
    if (!line || !fieldAt(ctx, line, rect, point, hit)) return 0;
    return hit->object;
}

uint32_t GreHitTestItem(GreEngineContext* ctx, uint32_t blockHandle, GrePoint point, GreHit* hit) {
    const GreBlockRec* block = blockOf(ctx, blockHandle);
    *hit = GreHit{};
    if (!block) return 0;
    RECT rect = {};
    if (const GreLineRec* line = lineAt(ctx, block, point.y, &rect)) {
        if (!fieldAt(ctx, line, rect, point, hit)) *hit = GreHit{line->head.handle, 0};
        return hit->object;
    }
    // Below the last line of a break header or footer: its group.
    if (block->row >= GRE_GROUP_BREAK_FIRST && block->row <= GRE_GROUP_BREAK_LAST &&
        GreRecordAs<GreGroupRec>(ctx, block->group, GRE_KIND_GROUP))
        *hit = GreHit{block->group, 0};
    return hit->object;
}

LRESULT GreOnHitTestBlock(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return answer(ctx, lParam, GreHitTestBlock);
}

LRESULT GreOnHitTestLine(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return answer(ctx, lParam, GreHitTestLine);
}

LRESULT GreOnHitTestItem(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return answer(ctx, lParam, GreHitTestItem);
}

LRESULT GreOnHitTestBlockItem(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return answer(ctx, lParam, GreHitTestLinePixels);
}
