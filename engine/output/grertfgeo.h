// Inside the rich-text glue: the engine's border codes and the page drawing's
// rectangles as the rich-text writer takes them.
#pragma once
#include <windows.h>

#include <cstdint>

// A rectangle in thousandths of an inch from the page's top left, y downward, with
// left <= right and top <= bottom.
struct GreRtfRect {
    int32_t left, top, right, bottom;
};

// A rectangle of the page recording (y upward) on the page.
GreRtfRect GreRtfPageRect(const RECT& recorded);

// The width of a border code (only its low byte is read): thin one screen pixel in
// thousandths of an inch, thick three of them, none 0.
int32_t GreRtfBorderWidth(uint32_t code);

// Queues the border of a side for the next paragraph: thin as "brdrs", thick in the
// style given; none queues nothing.
void GreRtfQueueBorder(HGLOBAL document, int32_t side, uint32_t code, int32_t thickStyle);
