// Hit testing: which line or field of a block lies under a point, and in which
// quarter of it, for the designer's insertion marks, drop targets and selections.
// The answers come from the laid-out model: line heights and the fields' laid-out
// rectangles.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// Part codes: the point lies in the upper half, in the left half of what was hit.
constexpr uint16_t GRE_HIT_UPPER = 0x8000;
constexpr uint16_t GRE_HIT_LEFT = 0x4000;

struct GreHit {
    uint32_t object;  // 0: nothing
    uint16_t code;
};

// The line at a point in thousandths of an inch relative to the block: 1 (with no
// line below the last one: object 0), or 0 when the handle is not a block.
int GreHitTestLine(GreEngineContext* ctx, uint32_t block, GrePoint point, GreHit* hit);
// The same in screen pixels; a point one pixel below the last line still hits it.
int GreHitTestLinePixels(GreEngineContext* ctx, uint32_t block, GrePoint point, GreHit* hit);
// The field at a point in thousandths: its handle, 0 when no field is hit.
uint32_t GreHitTestBlock(GreEngineContext* ctx, uint32_t block, GrePoint point, GreHit* hit);
// The field, else the line, else below the last line of a break group's block that
// group (code 0): its handle, 0 when nothing is hit.
uint32_t GreHitTestItem(GreEngineContext* ctx, uint32_t block, GrePoint point, GreHit* hit);

// The hit-test messages: an object block with the block at 0 and a point at 8; the
// object found is written at 16 and the part code at 20.
LRESULT GreOnHitTestBlock(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnHitTestLine(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnHitTestItem(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnHitTestBlockItem(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
