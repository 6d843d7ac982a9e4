// Backgrounds of a part: the band of a line that has a background colour, and the box
// of a field that has one. Filled on the screen's page and recorded as the page's
// fill rectangles.
#include <algorithm>

#include "grectx.h"
#include "greerror.h"
#include "gregdi.h"
#include "greline.h"
#include "grepagemf.h"
#include "grepagestore.h"
#include "grergdraw.h"

namespace {

constexpr char kModule[] = "GRERGBKD";

// Callers pass a rectangle whose top is already clamped to the part, so just the left, right and
// bottom edges are cut to the clip rectangle here. Recording goes on in every mode, painting only
// in mode 1.
void fill(GreDrawFrame& f, RECT page, COLORREF colour, HBRUSH brush) {
    if (f.output) return;
    page.left = std::max<LONG>(page.left, f.clipLeft);
    page.right = std::min<LONG>(page.right, f.clipRight);
    page.bottom = std::min<LONG>(page.bottom, f.clipBottom);
    // Also drops a band that lies outside the part: a line from 500 to 700 on a part from 0 to 400
    // clamps to top 500 and bottom 400. GreDrawLineBackground relies on this, as it makes no
    // overlap test.
    if (page.right <= page.left || page.bottom <= page.top) return;
    if (page.bottom > 65535 || page.top > 65535) GreInternalError(kModule, 175);
    if (f.record) {
        const RECT recorded = GreDrawFrame::recordingRect(page);
        GreAddFillRect(f.ctx, &recorded, colour, brush);
    }
    if (f.mode == 1 && f.screen) {
        const RECT screen = f.screenRect(page);
        f.screen->fillRect(screen, brush);
    }
}

}  // namespace

RECT GreFieldBox(const GreInstanceLine& line, const GreFieldInstance& fi) {
    int32_t right = fi.left + fi.width;
    if (fi.field->width == GRE_AUTOMATIC) {
        // A flexible field's box ends after its widest row.
        int32_t widest = fi.left;
        // Row positions count from the same origin as the field's left, so the ends compare
        // directly. With rows ending at 2500 and 3100 and a right border 20 wide, the box ends at
        // 3120; without rows only the border's width remains.
        for (uint32_t c = 0; c < fi.columnCount; ++c)
            for (GreRowBlock* b = fi.columns[c].rows; b; b = b->next)
                for (uint32_t r = 0; r < b->used; ++r)
                    widest = std::max(widest, GreRowsOf(b)[r].left + GreRowsOf(b)[r].width);
        right = widest + GreBorderWidth(fi.field->borders[2]);
    }
    return RECT{fi.left, line.top + fi.top, right, line.top + fi.textBottom};
}

void GreDrawLineBackground(GreDrawFrame& f, const GreInstanceLine& line) {
    if (!(line.flags & GRE_IL_BACKGROUND)) return;
    const GreLineRec* l = line.line;
    const int32_t width = f.clipRight - f.clipLeft;
    const RECT page = f.pageRect(0, f.clampTop(line.top), width, f.clampBottom(line.top + line.height));
    fill(f, page, l->colour1, l->brush);
}

void GreDrawFieldBackground(GreDrawFrame& f, const GreInstanceLine& line, const GreFieldInstance& fi) {
    const GreFieldRec* field = fi.field;
    if ((field->colour1 & GRE_TRANSPARENT) || !field->brush || field->brush == GreNullBrush()) return;
    if (fi.flags & GRE_FI_SUPPRESSED) return;
    const RECT box = GreFieldBox(line, fi);
    if (!f.overlaps(box.top, box.bottom)) return;
    // A box split over pages fills its own slice on each: 300 to 900 on a part ending at 600 fills
    // 300 to 600, and the part starting there fills the rest.
    fill(f, f.pageRect(box.left, f.clampTop(box.top), box.right, f.clampBottom(box.bottom)), field->colour1,
         field->brush);
}
