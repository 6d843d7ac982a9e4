// The report's page geometry (paper, margins, page columns) and its grid.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "greblock.h"
#include "grectx.h"
#include "grenotif.h"
#include "grergprt.h"
#include "grereport.h"
#include "wendrix.h"

namespace {

// Keeps the report's paper size, margins and page columns consistent with one another, and stores
// its grid setting. The geometry setters copy the context's current values, change their own part
// and hand the whole set to one gate, which checks it, stores it with the derived column width,
// updates the bands and sends the notice. The paper setter first brings the printer settings block
// to the paper, since it may have to ask the printer for the size. The grid setter bypasses the
// gate.
struct Geometry {
    int32_t width, height, left, top, right, bottom, columns, gutter;
};

// The values fill the struct by position, so their order must match its declaration.
Geometry current(const GreEngineContext* ctx) {
    return {ctx->pageWidth,  ctx->pageHeight,   ctx->marginLeft, ctx->marginTop,
            ctx->marginRight, ctx->marginBottom, ctx->columns,    ctx->gutter};
}

// The rule of every geometry setter: a change that puts the report off its page or
// leaves a column narrower than the minimum is refused and nothing is stored; an accepted one lays the blocks out again
// and tells the listeners which part changed.
int apply(GreEngineContext* ctx, const Geometry& g, uint32_t detail) {
    if (!ctx || !ctx->report) return 0;
    if (!GreMarginsOnPage(g.width, g.height, {g.left, g.top, g.right, g.bottom})) return 0;
    // The width calculation ignores the height and the top and bottom margins; only the check
    // above covers them.
    const int32_t width = GreComputeColumnWidth(g.width, g.height, g.left, g.top, g.right, g.bottom, g.columns,
                                                g.gutter);
    if (width < GRE_MIN_COLUMN_WIDTH) return 0;
    const Geometry old = current(ctx);
    // Setting the same values again succeeds without a new layout or notice. Comparing bytes works
    // because eight 32-bit integers leave no padding.
    if (std::memcmp(&old, &g, sizeof g) == 0) return 1;
    ctx->pageWidth = g.width;
    ctx->pageHeight = g.height;
    ctx->marginLeft = g.left;
    ctx->marginTop = g.top;
    ctx->marginRight = g.right;
    ctx->marginBottom = g.bottom;
    ctx->columns = g.columns;
    ctx->gutter = g.gutter;
    ctx->columnWidth = width;
    GreUpdateBandPixels(ctx);
    GreNotify(ctx, ctx->report, GRE_NOTE_CHANGED, GRE_KIND_REPORT, 0, 0, detail);
    return 1;
}

bool devModeHasPaper(HGLOBAL block, uint16_t code) {
    bool has = false;
    // The paper code counts only when its field bit is set; a missing or unlockable block has no
    // paper.
    if (const auto* mode = block ? static_cast<const DEVMODEA*>(GlobalLock(block)) : nullptr) {
        has = (mode->dmFields & DM_PAPERSIZE) && mode->dmPaperSize == static_cast<short>(code);
        GlobalUnlock(block);
    }
    return has;
}

// Brings the printer settings block to a paper code; the block is only replaced
// when the printer gives a new one.
void bringToPaper(GreEngineContext* ctx, uint16_t code) {
    if (code == 0 || devModeHasPaper(ctx->devMode, code)) return;
    HGLOBAL block = ToolsGetDevMode(ctx->deviceName, ctx->driverName, ctx->portName, code);
    if (!block) return;
    if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(block))) {
        mode->dmOrientation = ctx->landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        mode->dmFields |= DM_ORIENTATION;
        GlobalUnlock(block);
    }
    // The old block is freed only once its replacement is in hand, so a failed request leaves the
    // previous settings usable.
    if (ctx->devMode) GlobalFree(ctx->devMode);
    ctx->devMode = block;
}

}  // namespace

int32_t GreComputeColumnWidth(int32_t pageWidth, int32_t, int32_t left, int32_t, int32_t right, int32_t,
                              int32_t columns, int32_t gutter) {
    // A negative gutter would widen the columns beyond the page; it is refused even
    // with a single column, where it takes no room.
    if (columns < 1 || gutter < 0) return -1;
    // For a width of 2100, side margins of 100, three columns and a gutter of 50, (2100 - 200 -
    // 100) / 3 gives 600. The 64-bit arithmetic keeps extreme arguments from overflowing, and a
    // remainder is dropped.
    const int64_t width =
        (static_cast<int64_t>(pageWidth) - left - right - static_cast<int64_t>(columns - 1) * gutter) / columns;
    return width < 1 || width > 32767 ? -1 : static_cast<int32_t>(width);
}

bool GreMarginsLeaveRoom(int32_t page, int32_t before, int32_t after) {
    return static_cast<int64_t>(page) - before - after >= GRE_MIN_COLUMN_WIDTH;
}

bool GreMarginsOnPage(int32_t pageWidth, int32_t pageHeight, const GreMargins& m) {
    if (m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0) return false;
    return GreMarginsLeaveRoom(pageWidth, m.left, m.right) && GreMarginsLeaveRoom(pageHeight, m.top, m.bottom);
}

bool GrePageTooSmall(int32_t pageWidth, int32_t pageHeight) {
    return pageWidth < GRE_MIN_COLUMN_WIDTH || pageHeight < GRE_MIN_COLUMN_WIDTH;
}

// Negative margins become 0, and a pair that then leaves room stays as it is. Otherwise each is
// capped at half the space beyond the minimum: with 200 to spare, 250 and 30 become 100 and 30. On
// a page below the minimum both end at 0.
GreMargins GreMarginsOntoPage(int32_t pageWidth, int32_t pageHeight, const GreMargins& margins) {
    const auto pair = [](int32_t page, int32_t& a, int32_t& b) {
        a = std::max(a, 0);
        b = std::max(b, 0);
        if (GreMarginsLeaveRoom(page, a, b)) return;
        const int32_t most = std::max((page - GRE_MIN_COLUMN_WIDTH) / 2, 0);
        a = std::min(a, most);
        b = std::min(b, most);
    };
    GreMargins m = margins;
    pair(pageWidth, m.left, m.right);
    pair(pageHeight, m.top, m.bottom);
    return m;
}

int GreReportSetPageMargins(GreEngineContext* ctx, const GreMargins* margins) {
    if (!ctx || !margins) return 0;
    Geometry g = current(ctx);
    g.left = margins->left;
    g.top = margins->top;
    g.right = margins->right;
    g.bottom = margins->bottom;
    return apply(ctx, g, GRE_PAGE_MARGINS);
}

int GreReportSetPaperSize(GreEngineContext* ctx, uint16_t paperCode, const GrePageSize* size) {
    if (!ctx || !ctx->report) return 0;
    Geometry g = current(ctx);
    bringToPaper(ctx, paperCode);
    if (size) {
        g.width = size->width;
        g.height = size->height;
    } else {
        ToolsPrinterMetrics metrics = {};
        // Locked only after the paper change above, which may have replaced the block.
        const auto* mode = ctx->devMode ? static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode)) : nullptr;
        const BOOL read = ToolsGetPrinterMetrics(ctx->driverName, ctx->deviceName, ctx->portName, mode, &metrics);
        if (mode) GlobalUnlock(ctx->devMode);
        if (!read) return 0;
        const SIZE paper = GrePaperFromTenths({metrics.paperWidth, metrics.paperHeight});
        g.width = paper.cx;
        g.height = paper.cy;
    }
    // The code is stored before the geometry is applied, so listeners notified in there already
    // find the new one; a refusal puts the old one back.
    const uint16_t oldCode = ctx->paperCode;
    ctx->paperCode = paperCode;
    if (!apply(ctx, g, GRE_PAGE_PAPER)) {
        ctx->paperCode = oldCode;
        return 0;
    }
    return 1;
}

int GreReportSetColumns(GreEngineContext* ctx, int32_t columns) {
    if (!ctx) return 0;
    Geometry g = current(ctx);
    g.columns = columns;
    return apply(ctx, g, GRE_PAGE_COLUMNS);
}

int GreReportSetColumnsGutter(GreEngineContext* ctx, int32_t gutter) {
    if (!ctx) return 0;
    Geometry g = current(ctx);
    g.gutter = gutter;
    return apply(ctx, g, GRE_PAGE_GUTTER);
}

int GreReportSetGrid(GreEngineContext* ctx, uint32_t value) {
    if (!ctx) return 0;
    // The low word switches the grid and the high word is its step: 0x00080001 means on with step
    // 8. The notice carries the same packing, with any non-zero low word reduced to 1.
    ctx->gridOn = (value & 0xFFFF) != 0 ? 1 : 0;
    ctx->gridStep = static_cast<int32_t>(value >> 16);
    GreNotify(ctx, ctx->report, GRE_NOTE_GRID_CHANGED, GRE_KIND_REPORT, 0, 0,
              (static_cast<uint32_t>(ctx->gridStep) << 16) | static_cast<uint32_t>(ctx->gridOn));
    return 1;
}
