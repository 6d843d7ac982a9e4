// The plain-text writer of page output.
#include "gretextout.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "greblock.h"
#include "grectx.h"
#include "grefilebeside.h"
#include "grepagestore.h"
#include "greoutput.h"
#include "grerec.h"
#include "spm.h"

// What lasts from page to page of one output; the runs of the page being drawn are in the
// context's page store instead. Once failed is set it stays set, so one lost page makes the close
// give up the whole output.
struct GreTextOutput {
    GreFileBeside file;
    bool toFile = false;
    bool pageHasText = false;
    bool firstPage = true;       // no page written yet
    bool failed = false;
    SIZE cell{GRE_TEXT_CELL_WIDTH, GRE_TEXT_CELL_HEIGHT};
    std::string clipboardText;   // every page so far, for the clipboard
};

namespace {

// The clipboard takes a moveable block of the text with its terminating zero.
bool handToClipboard(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, text.size() + 1);
    void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) {
        if (block) GlobalFree(block);
        return false;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // Once the clipboard has taken the block it belongs to the system, so it is freed only when
    // refused.
    if (SetClipboardData(CF_TEXT, block)) return true;
    GlobalFree(block);
    return false;
}

}  // namespace

// Width and height are searched separately and may come from different fonts: 80 by 150 and 70 by
// 160 give a cell of 70 by 150. Fields without a realized font or metrics are passed over.
SIZE GreTextOutputCell(GreEngineContext* ctx) {
    SIZE cell{0, 0};
    GreForEachField(ctx, [&](uint32_t handle) {
        const auto* field = GreRecordAs<GreFieldRec>(ctx, handle, GRE_KIND_FIELD);
        const uint32_t realized = field && field->fontHandle ? SpmFindRealizedFont(field->fontHandle) : 0;
        TEXTMETRICA metrics{};
        if (!realized || !SpmGetTextMetrics(realized, &metrics)) return true;
        const int32_t height = SpmGetFontLineHeight(realized);
        if (metrics.tmAveCharWidth > 0 && (cell.cx == 0 || metrics.tmAveCharWidth < cell.cx))
            cell.cx = metrics.tmAveCharWidth;
        if (height > 0 && (cell.cy == 0 || height < cell.cy)) cell.cy = height;
        return true;
    });
    if (cell.cx == 0) cell.cx = GRE_TEXT_CELL_WIDTH;
    if (cell.cy == 0) cell.cy = GRE_TEXT_CELL_HEIGHT;
    return cell;
}

bool GreTextOutputLines(GreEngineContext* ctx, SIZE cell, std::string* lines) {
    lines->clear();
    if (!ctx->pageStores.textRunCount) return true;
    // The page in the recording's terms: y up from the paper's top edge.
    const RECT page{0, 0, ctx->pageWidth, -ctx->pageHeight};
    GreCharGrid grid;
    if (!GreBuildCharGrid(ctx, page, cell.cx, cell.cy, &grid)) return false;
    try {
        // An estimate, two bytes a row for CR LF and a quarter of the cells: 85 columns by 65 rows
        // reserve 130 + 1381 = 1511 bytes. A fuller page makes the string grow.
        lines->reserve(static_cast<size_t>(grid.rows) * 2 + static_cast<size_t>(grid.columns) * grid.rows / 4);
        for (int32_t i = 0; i < grid.rows; ++i) {
            // A row without text still gives its CR LF, which keeps the vertical gaps of the page.
            lines->append(grid.row(i));
            lines->append("\r\n");
        }
    } catch (const std::bad_alloc&) {
        lines->clear();
        return false;
    }
    return true;
}

int GreTextOutputOpen(GreEngineContext* ctx, const char* fileName) {
    if (!ctx || ctx->textOutput) return 0;
    auto* out = new (std::nothrow) GreTextOutput;
    if (!out) return 0;
    if (fileName) {
        out->toFile = true;
        if (!out->file.open(fileName)) {
            delete out;
            return 0;
        }
    }
    // Measured once, so that all pages share one cell size; runs left in the store are dropped so
    // that they do not end up on the first page.
    out->cell = GreTextOutputCell(ctx);
    GreFreeTextRuns(ctx);
    ctx->textOutput = out;
    return 1;
}

int GreTextOutputRun(GreEngineContext* ctx, const GreOutputText* t) {
    GreTextOutput* out = ctx ? ctx->textOutput : nullptr;
    if (!out || !t) return 0;
    const int stored = GreAddTextRun(ctx, t->alignment, 0, t->font, t->x, t->y, t->box.right - t->box.left,
                                     std::abs(t->box.top - t->box.bottom), t->text, t->length, t->textColour,
                                     t->background);
    if (stored) out->pageHasText = true;
    return stored;
}

int GreTextOutputPage(GreEngineContext* ctx) {
    GreTextOutput* out = ctx ? ctx->textOutput : nullptr;
    if (!out) return 0;
    // A page without text leaves firstPage alone and adds no form feed: text, empty, text gives
    // two pages with one form feed between.
    if (!out->pageHasText) {
        GreFreeTextRuns(ctx);
        return 1;
    }
    std::string lines;
    const bool laid = GreTextOutputLines(ctx, out->cell, &lines);
    // The store and the flag are reset before the result is looked at, so the next page starts
    // empty after a failure too.
    GreFreeTextRuns(ctx);
    out->pageHasText = false;
    // A page whose text cannot be laid out (memory) fails the output rather than
    // leaving a gap in it.
    if (!laid) {
        out->failed = true;
        return 0;
    }
    bool written = true;
    if (out->toFile) {
        static const char kFormFeed = '\f';
        // The separator goes ahead of each page but the first, so the file does not end with one.
        if (!out->firstPage) written = out->file.write(&kFormFeed, 1);
        written = written && out->file.write(lines.data(), static_cast<uint32_t>(lines.size()));
    } else {
        try {
            out->clipboardText += lines;
        } catch (const std::bad_alloc&) {
            written = false;
        }
    }
    out->firstPage = false;
    if (!written) out->failed = true;
    return written ? 1 : 0;
}

int GreTextOutputClose(GreEngineContext* ctx) {
    GreTextOutput* out = ctx ? ctx->textOutput : nullptr;
    if (!out) return 0;
    bool ok = !out->pageHasText || GreTextOutputPage(ctx);
    // A last page that went out does not make up for an earlier failure: the file is then
    // discarded, or the text kept off the clipboard.
    ok = ok && !out->failed;
    if (out->toFile) {
        if (ok)
            ok = out->file.commit();
        else
            out->file.discard();
    } else
        ok = ok && handToClipboard(out->clipboardText);
    GreFreeTextRuns(ctx);
    ctx->textOutput = nullptr;
    delete out;
    return ok ? 1 : 0;
}

void GreTextOutputDiscard(GreEngineContext* ctx) {
    if (!ctx || !ctx->textOutput) return;
    GreFreeTextRuns(ctx);
    // Without a commit the target file keeps what it had.
    delete ctx->textOutput;
    ctx->textOutput = nullptr;
}
