// What the drawing of one part of an instance shares: where the part lies on the page,
// the conversions to screen pixels and to recording coordinates, and the clip
// rectangle; and the backgrounds and borders drawn with it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "grergrec.h"

struct GreEngineContext;
class GrePageMetafile;

struct GreDrawFrame {
    GreDrawFrame(GreEngineContext* ctx, GreBlockInstance* inst, const GrePart& part);

    GreEngineContext* ctx;
    GreBlockInstance* inst;
    const GrePart* part;
    int mode = 1;            // 1 screen pixels; 2 or 4 a device in thousandths
    GrePageMetafile* screen = nullptr;  // where mode 1 draws
    bool record = true;      // the page's stores take the part's elements
    bool output = false;     // an export takes them instead
    int32_t offsetX = 0;     // page x of the block's x 0
    int32_t offsetY = 0;     // page y of the instance's y 0
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // page coordinates
    int32_t zoomNumerator = 1, zoomDenominator = 1;
    std::vector<int32_t> advances;
    // Screen texts on one baseline in one font and colour over no background, gathered
    // into one text output: the page metafile's records cost more than the texts.
    struct Batch {
        HFONT font = nullptr;
        COLORREF colour = 0;
        int32_t x = 0, y = 0;     // pixels: where the first character starts, the baseline
        int32_t end = 0;          // pixels: where the last character ends
        RECT clip = {};
        std::vector<char> text;
        std::vector<int32_t> advances;
    } batch;
    void flushTexts();

    // Page coordinates (thousandths of an inch, y down from the paper's top).
    int32_t pageX(int32_t x) const { return offsetX + x; }
    int32_t pageY(int32_t y) const { return offsetY + y; }
    RECT pageRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
        return RECT{pageX(left), pageY(top), pageX(right), pageY(bottom)};
    }
    RECT clipRect() const { return RECT{clipLeft, clipTop, clipRight, clipBottom}; }
    // Whether an instance range {top, bottom} has something on this part.
    bool overlaps(int32_t top, int32_t bottom) const { return bottom > part->start && top < part->end; }
    // The same range cut to the part, in instance coordinates.
    int32_t clampTop(int32_t top) const { return std::max(top, part->start); }
    int32_t clampBottom(int32_t bottom) const { return std::min(bottom, part->end); }

    // Recording coordinates: y negated.
    static RECT recordingRect(const RECT& r) { return RECT{r.left, -r.top, r.right, -r.bottom}; }
    // Screen pixels at the zoom.
    RECT screenRect(const RECT& r) const;
    int32_t screenX(int32_t x) const;
    int32_t screenY(int32_t y) const;
};

// Backgrounds: the line's band across its block, a field's box.
void GreDrawLineBackground(GreDrawFrame& f, const GreInstanceLine& line);
void GreDrawFieldBackground(GreDrawFrame& f, const GreInstanceLine& line, const GreFieldInstance& field);
// Borders: a field's box and the rules between its rows; the line's band.
void GreDrawFieldBorders(GreDrawFrame& f, const GreInstanceLine& line, const GreFieldInstance& field);
void GreDrawLineBorders(GreDrawFrame& f, const GreInstanceLine& line);
// A field's box in instance coordinates: {left, top, right, bottom}.
RECT GreFieldBox(const GreInstanceLine& line, const GreFieldInstance& field);
