// Borders of a part: around a field's box (a thin side one line, a thick side two lines
// with the inner one two thin widths inside), the rules between a field's rows, and the
// band of a line. Drawn on the screen's page and recorded as the page's line segments.
#include <algorithm>

#include "grectx.h"
#include "greerror.h"
#include "gregdi.h"
#include "greline.h"
#include "grepagemf.h"
#include "grepagestore.h"
#include "grergdraw.h"

namespace {

constexpr char kModule[] = "GRERGBOR";

// One segment in page coordinates.
void segment(GreDrawFrame& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2, HPEN screenPen, HPEN recordPen) {
    // While an export takes the elements, nothing is recorded or drawn here.
    if (f.output) return;
    // A segment too far down the page is reported and dropped before it reaches the store or the
    // screen.
    if (y1 > 65535 || y2 > 65535) {
        GreInternalError(kModule, 214);
        return;
    }
    if (f.record) GreAddLineSegment(f.ctx, x1, -y1, x2, -y2, recordPen);
    if (f.mode == 1 && f.screen) {
        HPEN pen = screenPen ? screenPen : GreDefaultThinPen();
        // The page run remembers the pen selected in the metafile, so a run of segments with one
        // pen selects it once. Code that selects another pen there must update this field too, or
        // later segments come out in the wrong pen.
        if (f.ctx->pages.screenPen != pen) f.screen->selectObject(f.ctx->pages.screenPen = pen);
        f.screen->moveTo(f.screenX(x1), f.screenY(y1));
        f.screen->lineTo(f.screenX(x2), f.screenY(y2));
    }
}

// Same order as the border arrays of fields and lines; each value is a border code, 0 for no side.
struct Sides {
    uint32_t left, top, right, bottom;
};

// The sides of a box (page coordinates); top and bottom only when asked.
void box(GreDrawFrame& f, RECT r, Sides s, bool withTop, bool withBottom, HPEN screenPen, HPEN recordPen) {
    const int32_t thin = GreThinBorderWidth();
    const int32_t inner = 2 * thin;
    // The direction points into the box, 1 from the top or left and -1 from the bottom or right,
    // so the second line of a thick side falls inside.
    auto horizontal = [&](int32_t y, uint32_t code, int32_t dir) {
        if (!code) return;
        segment(f, r.left, y, r.right, y, screenPen, recordPen);
        if (code == GRE_BORDER_THICK) {
            // The inner line stops short at a thick neighbour so that the two inner lines meet in
            // the corner instead of crossing to the outer line. With a thin width of 10 and the
            // box at 0, both start at 20.
            const int32_t l = r.left + (s.left == GRE_BORDER_THICK ? inner : 0);
            const int32_t rr = r.right - (s.right == GRE_BORDER_THICK ? inner : 0);
            segment(f, l, y + dir * inner, rr, y + dir * inner, screenPen, recordPen);
        }
    };
    auto vertical = [&](int32_t x, uint32_t code, int32_t dir) {
        if (!code) return;
        segment(f, x, r.top, x, r.bottom, screenPen, recordPen);
        if (code == GRE_BORDER_THICK) {
            // Where the top or bottom is cut off by a page break there is no corner to meet, so
            // the inner line runs right to the cut.
            const int32_t t = r.top + (withTop && s.top == GRE_BORDER_THICK ? inner : 0);
            const int32_t b = r.bottom - (withBottom && s.bottom == GRE_BORDER_THICK ? inner : 0);
            segment(f, x + dir * inner, t, x + dir * inner, b, screenPen, recordPen);
        }
    };
    if (withTop) horizontal(r.top, s.top, 1);
    // Bottom and right lines start one thin width before the edge, which keeps their thickness
    // within the box.
    if (withBottom) horizontal(r.bottom - thin, s.bottom, -1);
    vertical(r.left, s.left, 1);
    vertical(r.right - thin, s.right, -1);
}

}  // namespace

void GreDrawFieldBorders(GreDrawFrame& f, const GreInstanceLine& line, const GreFieldInstance& fi) {
    const GreFieldRec* field = fi.field;
    const Sides s{field->borders[0] & 0xFF, field->borders[1] & 0xFF, field->borders[2] & 0xFF,
                  field->borders[3] & 0xFF};
    // The fourth border value holds two codes: the low byte is the bottom side, the next byte the
    // rule between rows. 0x0201 gives bottom 1 and inside 2.
    const uint32_t inside = (field->borders[3] >> 8) & 0xFF;
    if (!s.left && !s.top && !s.right && !s.bottom && !inside) return;
    if (fi.flags & GRE_FI_SUPPRESSED) return;
    const RECT b = GreFieldBox(line, fi);
    if (!f.overlaps(b.top, b.bottom)) return;
    // Tested on the unclamped box: one from 300 to 900 on a part starting at 400 gets no top line
    // here, since its real top lies on an earlier part. The clamped rectangle below could not
    // tell.
    const bool withTop = b.top >= f.part->start;
    const bool withBottom = b.bottom <= f.part->end;
    RECT page = f.pageRect(b.left, f.clampTop(b.top), b.right, f.clampBottom(b.bottom));
    box(f, page, s, withTop, withBottom, field->thinPen, field->borderPen);
    if (!inside) return;
    // The rule between rows, above every row after the first.
    const int32_t thin = GreThinBorderWidth();
    // The first column's rows alone decide where the rules go, though each rule spans the whole
    // box.
    const GreTabColumn& column = fi.columns[0];
    for (GreRowBlock* rb = column.rows; rb; rb = rb->next)
        for (uint32_t r = 0; r < rb->used; ++r) {
            const GreTextRow& row = GreRowsOf(rb)[r];
            if (row.flags & GRE_ROW_FIRST) continue;
            const int32_t y = line.top + row.top;
            // The part's end is exclusive: a row starting exactly there has its rule drawn with
            // the part that begins at that position.
            if (y < f.part->start || y >= f.part->end) continue;
            const int32_t py = f.pageY(y);
            segment(f, page.left, py, page.right, py, field->thinPen, field->borderPen);
            if (inside == GRE_BORDER_THICK)
                segment(f, page.left, py + 2 * thin, page.right, py + 2 * thin, field->thinPen, field->borderPen);
        }
}

void GreDrawLineBorders(GreDrawFrame& f, const GreInstanceLine& line) {
    const GreLineRec* l = line.line;
    const Sides s{l->borders[0], l->borders[1], l->borders[2], l->borders[3]};
    if (!s.left && !s.top && !s.right && !s.bottom) return;
    const int32_t top = line.top, bottom = line.top + line.height;
    const RECT page = f.pageRect(0, f.clampTop(top), f.clipRight - f.clipLeft, f.clampBottom(bottom));
    // As with fields, a band split over parts gets its top line only where it really starts and
    // its bottom line only where it really ends.
    box(f, page, s, top >= f.part->start, bottom <= f.part->end, l->thinPen, l->borderPen);
}
