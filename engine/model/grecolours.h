// The colours of lines and fields with their drawing objects from the shared caches:
// the background (colour1) with a brush, the border colour (colour2) with a thin and
// a border pen. Each acquire here is balanced by a release of the same colour.
#pragma once
#include <cstdint>

#include "gregdi.h"
#include "greproto.h"

// A new line's or field's: no background, black borders.
template <typename Item>
void GreTakeDefaultColours(Item* item) {
    item->colour1 = GRE_TRANSPARENT;
    item->brush = GreAcquireBrush(GRE_TRANSPARENT);
    item->thinPen = GreAcquireThinPen(0);
    item->borderPen = GreAcquireBorderPen(0);
}

template <typename Item>
void GreSetBackgroundColour(Item* item, uint32_t colour) {
    const uint32_t old = item->colour1;
    item->colour1 = colour;
    item->brush = GreAcquireBrush(colour);
    GreReleaseBrush(old);
}

template <typename Item>
void GreSetBorderColour(Item* item, uint32_t colour) {
    const uint32_t old = item->colour2;
    item->colour2 = colour;
    item->thinPen = GreAcquireThinPen(colour);
    item->borderPen = GreAcquireBorderPen(colour);
    GreReleaseThinPen(old);
    GreReleaseBorderPen(old);
}

// When the line or field goes.
template <typename Item>
void GreReleaseColours(const Item* item) {
    GreReleaseBrush(item->colour1);
    GreReleaseThinPen(item->colour2);
    GreReleaseBorderPen(item->colour2);
}
