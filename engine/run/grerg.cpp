// Drawing the part of a block instance that placement put on the page being drawn:
// its boxes and pictures, the backgrounds of lines and fields, their borders and the
// text rows of every field. Coordinates: an instance's offset y lies at page y =
// top margin + part's place + (y - part start); x at the left margin plus the
// column's offset for body blocks.
#include "grerg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "grectx.h"
#include "greoutput.h"
#include "gregdi.h"
#include "greline.h"
#include "grepagemf.h"
#include "grepageobj.h"
#include "grepagestore.h"
#include "greproto.h"
#include "grergdraw.h"
#include "grergrec.h"
#include "gresaveddc.h"
#include "wendrix.h"

namespace {

// Picture and box frames as the custom controls draw them.
GrePageObject frameEntry(const GreBoxRec& box) {
    // Starts from all zeros, so the frame, clip, object and owner fields stay empty here;
    // addObject fills them once it knows the part being drawn.
    GrePageObject e = {};
    e.frameKind = box.border;
    e.style = box.settingWord;
    // The colour and picture settings are copied as raw bytes, so the two sides must keep the same
    // size; the assertion stops the build when one of them changes alone.
    static_assert(sizeof e.colours == sizeof box.settingBytes);
    std::memcpy(&e.colours, box.settingBytes, sizeof e.colours);
    e.sizeMode = box.scaleMode;
    e.scaleX = static_cast<uint32_t>(box.scaleX);
    e.scaleY = static_cast<uint32_t>(box.scaleY);
    e.sourceKind = box.sourceKind;
    static_assert(sizeof e.picture == sizeof box.image);
    std::memcpy(&e.picture, box.image, sizeof e.picture);
    return e;
}

// Same mapping as for a box. Both copies take the size of the destination, so settingBytes and
// image of a picture record must hold at least that many bytes.
GrePageObject frameEntry(const GrePictureRec& pic) {
    GrePageObject e = {};
    e.frameKind = pic.border;
    e.style = pic.settingWord;
    std::memcpy(&e.colours, pic.settingBytes, sizeof e.colours);
    e.sizeMode = pic.scaleMode;
    e.scaleX = static_cast<uint32_t>(pic.scaleX);
    e.scaleY = static_cast<uint32_t>(pic.scaleY);
    e.sourceKind = pic.sourceKind;
    std::memcpy(&e.picture, pic.image, sizeof e.picture);
    return e;
}

// A box or picture of the instance: recorded in the page's object list, the frame and
// clip in the list's units.
void addObject(GreDrawFrame& f, GrePageObject entry, int32_t left, int32_t top, int32_t width, int32_t height,
               GoomObject object, bool owned) {
    // Takes over the object when owned is set: each path below either passes it to a page list or
    // deletes it, so the caller must not use it afterwards.
    GreEngineContext* ctx = f.ctx;
    const RECT frame = f.pageRect(left, top, left + width, top + height);
    const RECT clip = f.clipRect();
    entry.object = object;
    entry.owned = owned ? 1 : 0;
    // Only top and bottom are tested, since a part cuts an instance across its height. A picture
    // from 0 to 3000 in a part that ends at 2000 counts as clipped; one that is merely too wide
    // does not.
    entry.clipped = (frame.top < clip.top || frame.bottom > clip.bottom) ? 1 : 0;
    if (f.output) {
        const RECT placed = f.recordingRect(frame), clipped = f.recordingRect(clip);
        if (object)
            GreOutputPicture(ctx, object, &placed, entry.clipped ? &clipped : nullptr, entry.frameKind);
        else
            GreOutputFrame(ctx, &placed, entry.clipped ? &clipped : nullptr, entry.frameKind);
        // In output mode no page list keeps the entry, so an owned object ends its life here,
        // after it has been put out.
        if (owned && object) GoomDeleteObject(object);
        return;
    }
    // Mode 1 lists the object in zoomed pixels with the screen objects; the other modes list it in
    // thousandths with the printer objects. logicalUnits records which of the two the rectangles
    // hold.
    if (f.mode == 1) {
        entry.frame = f.screenRect(frame);
        entry.clip = f.screenRect(clip);
        entry.logicalUnits = 0;
        // The list owns the object only when the add succeeds. After a failed add nobody else
        // would free an owned one, so it is deleted here.
        if (!GreAddPageObject(&ctx->screenObjects, &ctx->screenObjectCount, entry) && owned && object)
            GoomDeleteObject(object);
    } else {
        entry.frame = f.recordingRect(frame);
        entry.clip = f.recordingRect(clip);
        entry.logicalUnits = 1;
        if (!GreAddPageObject(&ctx->printerObjects, &ctx->printerObjectCount, entry) && owned && object)
            GoomDeleteObject(object);
    }
}

// A graph's frame: its border in the colour of its frame brush, the picture stretched
// over the inside at its natural scale.
GrePageObject frameEntry(const GreGraphRec& graph) {
    GrePageObject e = {};
    // Border styles above 2 count as no border.
    e.frameKind = graph.borderStyle <= 2 ? graph.borderStyle : uint16_t{0};
    LOGBRUSH brush = {};
    // Only the colour is used afterwards, and only when borderOption is set; otherwise the border
    // line is black.
    std::memcpy(&brush.lbStyle, graph.borderSetting, 4);
    std::memcpy(&brush.lbColor, graph.borderSetting + 4, 4);
    e.colours.line = graph.borderOption ? brush.lbColor : RGB(0, 0, 0);
    e.scaleX = e.scaleY = 100;
    return e;
}

// A picture or graph object that the instance holds, for the part being drawn: one
// that goes on past this part keeps its own copy for the next page and the page gets a
// copy; one that ends here is handed over.
GoomObject takeHeld(uint64_t& held, int32_t bottom, int32_t partEnd, bool& owned) {
    // An object the instance does not own is returned with owned false and held unchanged, so
    // nobody deletes it on the page's behalf.
    GoomObject object = GrePictureObject(held);
    owned = false;
    if (object && GrePictureOwned(held)) {
        // For a picture reaching down to 3000, the part ending at 2000 gets a clone and the
        // instance keeps the original; the part ending at 3000 gets the original. If cloning
        // fails, the object is 0 and owned stays false, so the entry is recorded without a
        // picture.
        if (bottom > partEnd) {
            object = GoomCloneObject(object);
            owned = object != 0;
        } else {
            // The instance must forget the object as it is handed over, or two owners would free
            // it.
            held = 0;
            owned = true;
        }
    }
    return object;
}

// Records boxes, then pictures, then graphs, each only if it overlaps the part. GrePaintPage draws
// these objects before it plays the page metafile, so the texts recorded there lie over them.
void drawObjects(GreDrawFrame& f) {
    GreEngineContext* ctx = f.ctx;
    GreBlockInstance* inst = f.inst;
    for (uint32_t i = 0; i < inst->boxCount; ++i) {
        const auto* box = GreRecordAs<GreBoxRec>(ctx, inst->boxes[i], GRE_KIND_BOX);
        if (!box || !f.overlaps(box->top, box->top + box->height)) continue;
        addObject(f, frameEntry(*box), box->left, box->top, box->width, box->height, 0, false);
    }
    // index runs in step with the record chain and also advances for pictures skipped by the
    // overlap test, because continue still runs the loop's increment. Without that, later pictures
    // would take a neighbour's object.
    uint32_t index = 0;
    for (uint32_t p = inst->block->firstPicture; const auto* pic = GreRecordAs<GrePictureRec>(ctx, p, GRE_KIND_PICTURE);
         p = pic->item.next, ++index) {
        // The chain may hold more records than the instance has slots; stopping here keeps the
        // index inside the array.
        if (index >= inst->pictureCount) break;
        if (!f.overlaps(pic->top, pic->top + pic->height)) continue;
        bool owned = false;
        const GoomObject object = takeHeld(inst->pictures[index], pic->top + pic->height, f.part->end, owned);
        addObject(f, frameEntry(*pic), pic->left, pic->top, pic->width, pic->height, object, owned);
    }
    index = 0;
    for (uint32_t g = inst->block->firstGraph; const auto* graph = GreRecordAs<GreGraphRec>(ctx, g, GRE_KIND_GRAPH);
         g = graph->link.next, ++index) {
        if (index >= inst->graphCount) break;
        if (!f.overlaps(graph->top, graph->top + graph->height)) continue;
        bool owned = false;
        const GoomObject object = takeHeld(inst->graphs[index], graph->top + graph->height, f.part->end, owned);
        addObject(f, frameEntry(*graph), graph->left, graph->top, graph->width, graph->height, object, owned);
    }
}

// Text ----------------------------------------------------------------------------------

void drawRow(GreDrawFrame& f, const GreInstanceLine& line, const GreFieldInstance& fi, const GreTabColumn& column,
             const GreTextRow& row) {
    GreEngineContext* ctx = f.ctx;
    const GreFieldRec* field = fi.field;
    const char* text = column.text ? column.text + row.offset : "";
    uint32_t bytes = row.bytes;
    // An empty row has nothing to record on a page, but output mode still gets it, as a single
    // blank.
    if (bytes == 0 && !f.output) return;
    // The box of the row: the column's, or from the row's start for a flowing row.
    const bool flowing = row.left != column.left;
    const int32_t boxLeft = row.left;
    const int32_t boxWidth = flowing ? row.width : column.width;
    uint16_t align = TA_BASELINE | TA_LEFT;
    int32_t x = boxLeft;
    // A flowing row ignores the column's alignment and is set from its own left edge.
    const uint16_t adjust = flowing ? uint16_t{GRE_ADJUST_LEFT} : column.alignment;
    // The reference point moves with the alignment: for a box at 1000 that is 2000 wide, x is 1000
    // for left, 2000 for centred and 3000 for right.
    if (adjust == GRE_ADJUST_CENTER) {
        x = boxLeft + boxWidth / 2;
        align = TA_BASELINE | TA_CENTER;
    } else if (adjust == GRE_ADJUST_RIGHT) {
        x = boxLeft + boxWidth;
        align = TA_BASELINE | TA_RIGHT;
    }
    const int32_t top = line.top + row.top;
    const int32_t baseline = top + fi.ascent;
    const int32_t px = f.pageX(x), py = f.pageY(baseline);
    const RECT box = f.pageRect(boxLeft, top, boxLeft + boxWidth, top + row.height);
    const COLORREF background = field->colour1;

    if (f.output) {
        GreOutputText out = {};
        for (int k = 0; k < 4; ++k) out.borders[k] = field->borders[k] & 0xFF;
        out.adjust = adjust;
        out.alignment = align;
        out.x = px;
        // py grows downwards while the recording's y axis points up, so a baseline 1500 below the
        // page's top is passed as -1500.
        out.y = -py;
        out.box = f.recordingRect(box);
        out.font = field->fontHandle;
        out.textColour = field->colour3;
        out.background = background;
        out.text = bytes ? text : " ";
        out.length = bytes ? bytes : 1;
        GreOutputTextRun(ctx, &out);
        return;
    }
    // The run is stored before any screen work, so a missing screen font below leaves it out of
    // the screen metafile only.
    if (f.record)
        GreAddTextRun(ctx, align, 0, field->fontHandle, px, -py, boxWidth, row.height, text, bytes, field->colour3,
                      background);
    if (f.mode == 1 && f.screen) {
        const int32_t* widths = nullptr;
        HFONT font = GreRunScaledFont(ctx, field, &widths);
        if (!font) return;
        // The part limits the clip vertically and the row's box narrows it horizontally, with one
        // pixel to spare on each side: a box from 100 to 200 inside a wider part clips at 99 and
        // 201.
        RECT clip = f.screenRect(f.clipRect());
        const RECT screenBox = f.screenRect(box);
        clip.left = std::max(clip.left, screenBox.left - 1);
        clip.right = std::min(clip.right, screenBox.right + 1);
        f.advances.resize(bytes);
        const int32_t width = GreBuildCharPositions(ctx, field, text, bytes, true, f.advances.data());
        // Where the text starts on the screen, whatever its alignment.
        int32_t sx = f.screenX(px);
        // The screen texts are recorded with left alignment, so centring and right alignment are
        // worked out here: with sx 300 and a width of 80, the text starts at 260 or 220.
        if (adjust == GRE_ADJUST_CENTER) sx -= width / 2;
        if (adjust == GRE_ADJUST_RIGHT) sx -= width;
        const int32_t sy = f.screenY(py);
        const COLORREF colour = field->colour3 & 0xFFFFFF;
        GreDrawFrame::Batch& b = f.batch;
        // Neighbouring texts share one output call if font, colour and baseline agree and the new
        // one does not start before the batch's end. With the end at 120, a text at 125 joins and
        // widens the last advance by 5; one at 118 starts a new batch.
        const bool joins = !b.text.empty() && (background & GRE_TRANSPARENT) && b.font == font && b.colour == colour &&
                           b.y == sy && sx >= b.end;
        if (!joins) f.flushTexts();
        if (!(background & GRE_TRANSPARENT)) {
            // A text over its own background goes out alone, with that background.
            GrePageRun& p = ctx->pages;
            GrePageMetafile& mf = *f.screen;
            // The page run remembers what the metafile has set, so each change must update that
            // copy together with the call; otherwise a later text would skip a setting it needs.
            if (p.screenFont != font) mf.selectObject(p.screenFont = font);
            if (p.screenAlign != (TA_BASELINE | TA_LEFT)) mf.setTextAlign(p.screenAlign = TA_BASELINE | TA_LEFT);
            if (p.screenColour != colour) mf.setTextColor(p.screenColour = colour);
            if (p.screenBkMode != OPAQUE) mf.setBkMode(p.screenBkMode = OPAQUE);
            if (p.screenBk != background) mf.setBkColor(p.screenBk = background);
            mf.extTextOut(sx, sy, ETO_CLIPPED, clip, text, bytes, f.advances.data());
            return;
        }
        if (b.text.empty()) {
            b.font = font;
            b.colour = colour;
            b.x = b.end = sx;
            b.y = sy;
            b.clip = clip;
        } else {
            // The gap up to this text goes onto the last character's advance.
            b.advances.back() += sx - b.end;
            // One call takes one clip rectangle, so the batch's grows to cover the clips of all
            // its texts.
            b.clip.left = std::min(b.clip.left, clip.left);
            b.clip.right = std::max(b.clip.right, clip.right);
            b.clip.top = std::min(b.clip.top, clip.top);
            b.clip.bottom = std::max(b.clip.bottom, clip.bottom);
        }
        b.text.insert(b.text.end(), text, text + bytes);
        b.advances.insert(b.advances.end(), f.advances.begin(), f.advances.end());
        b.end = sx + width;
    }
}

void drawFieldTexts(GreDrawFrame& f, const GreInstanceLine& line) {
    for (uint32_t k = 0; k < line.fieldCount; ++k) {
        const GreFieldInstance& fi = line.firstField[k];
        // Only the text is left out; GreDrawInstancePart still passes a suppressed field to the
        // background and border drawing.
        if (fi.flags & GRE_FI_SUPPRESSED) continue;
        if (!fi.field->fontHandle) continue;  // no font, no text
        for (uint32_t c = 0; c < fi.columnCount; ++c) {
            GreTabColumn& column = fi.columns[c];
            for (GreRowBlock* b = column.rows; b; b = b->next)
                for (uint32_t r = 0; r < b->used; ++r) {
                    GreTextRow& row = GreRowsOf(b)[r];
                    // A row belongs to the part its top lies in: drawn exactly once.
                    const int32_t top = line.top + row.top;
                    // The end is exclusive: with parts 0 to 2000 and 2000 to 4000, a row at 1980
                    // belongs to the first even if it reaches past 2000, and a row at 2000 to the
                    // second.
                    const bool here = top >= f.part->start && top < f.part->end;
                    // The flag is cleared as well as set, so it describes the part drawn last, not
                    // whether the row was ever drawn.
                    row.flags = here ? (row.flags | GRE_ROW_DRAWN) : (row.flags & ~GRE_ROW_DRAWN);
                    if (here) drawRow(f, line, fi, column, row);
                }
        }
    }
}

}  // namespace

// The frame of a part ------------------------------------------------------------------

void GreDrawFrame::flushTexts() {
    // Texts are batched only when there is a screen metafile, so this return also keeps the null
    // screen of the other modes from being dereferenced.
    if (batch.text.empty()) return;
    GrePageRun& p = ctx->pages;
    GrePageMetafile& mf = *screen;
    if (p.screenFont != batch.font) mf.selectObject(p.screenFont = batch.font);
    if (p.screenAlign != (TA_BASELINE | TA_LEFT)) mf.setTextAlign(p.screenAlign = TA_BASELINE | TA_LEFT);
    if (p.screenColour != batch.colour) mf.setTextColor(p.screenColour = batch.colour);
    if (p.screenBkMode != TRANSPARENT) mf.setBkMode(p.screenBkMode = TRANSPARENT);
    mf.extTextOut(batch.x, batch.y, ETO_CLIPPED, batch.clip, batch.text.data(), static_cast<UINT>(batch.text.size()),
                  batch.advances.data());
    // An empty text marks the batch as unused; its old font, colour and position are not read
    // again until the next text sets them.
    batch.text.clear();
    batch.advances.clear();
}

// Keeps the address of the part, not a copy, so the part must outlive the frame.
GreDrawFrame::GreDrawFrame(GreEngineContext* c, GreBlockInstance* i, const GrePart& p) : ctx(c), inst(i), part(&p) {
    GrePageRun& pages = ctx->pages;
    mode = pages.mode;
    screen = mode == 1 ? pages.screenMetafile : nullptr;
    output = GreOutputMode(ctx) != 0;
    record = !output;
    const uint16_t row = inst->block ? inst->block->row : uint16_t{GRE_GROUP_PAGE};
    const bool body = row <= GRE_GROUP_BREAK_LAST;
    const int32_t columnWidth = ctx->columns > 1 && ctx->columnWidth > 0 ? ctx->columnWidth : 0;
    offsetX = ctx->marginLeft;
    // Columns count from 1: with a width of 3000 and a gutter of 250, column 2 starts 3250 further
    // right. Blocks outside the body span the page between its margins.
    if (body && columnWidth) offsetX += (columnWidth + ctx->gutter) * (part->column - 1);
    // With a top margin of 500 and a part placed at 1000 that starts at offset 2000, offsetY is
    // -500, so offset 2000 lands at page y 1500.
    offsetY = ctx->marginTop + part->y - part->start;
    clipLeft = offsetX;
    clipRight = body && columnWidth ? offsetX + columnWidth : ctx->pageWidth - ctx->marginRight;
    clipTop = ctx->marginTop + part->y;
    // The maximum keeps the clip's bottom from rising above its top.
    clipBottom = ctx->marginTop + std::max(part->y, part->clipBottom);
    GreEffectiveZoom(ctx, &zoomNumerator, &zoomDenominator);
}

// Each edge is converted by itself, so rectangles that meet at a page coordinate also meet at the
// same pixel.
RECT GreDrawFrame::screenRect(const RECT& r) const {
    return RECT{screenX(r.left), screenY(r.top), screenX(r.right), screenY(r.bottom)};
}
int32_t GreDrawFrame::screenX(int32_t x) const { return GreZoomedPixels(ctx, x, 0); }
int32_t GreDrawFrame::screenY(int32_t y) const { return GreZoomedPixels(ctx, y, 1); }

// Drawing ---------------------------------------------------------------------------------

void GreDrawInstancePart(GreEngineContext* ctx, GreBlockInstance* inst, const GrePart& part) {
    // Returning before the flag changes leaves an instance marked as not drawn when pages are only
    // laid out or the part is empty.
    if (!inst->block || part.end <= part.start || ctx->pages.noDrawing) return;
    inst->flags &= ~GRE_INST_NOT_DRAWN;
    GreDrawFrame f(ctx, inst, part);
    drawObjects(f);
    for (uint32_t i = 0; i < inst->lineCount; ++i) {
        const GreInstanceLine& line = inst->lines[i];
        if (line.flags & GRE_IL_HIDDEN) continue;
        if (!f.overlaps(line.top, line.top + line.height)) continue;
        GreDrawLineBackground(f, line);
        for (uint32_t k = 0; k < line.fieldCount; ++k) GreDrawFieldBackground(f, line, line.firstField[k]);
        drawFieldTexts(f, line);
        // Pending texts must go out before the borders, or they would be recorded after them and
        // cover them.
        f.flushTexts();
        for (uint32_t k = 0; k < line.fieldCount; ++k) GreDrawFieldBorders(f, line, line.firstField[k]);
        GreDrawLineBorders(f, line);
    }
}
