// The character grid: the page's text runs laid onto rows of fixed-width cells for
// character-stream devices and the plain-text export.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "grectx.h"
#include "grepagestore.h"
#include "gresaveddc.h"
#include "spm.h"

namespace {

// A grid larger than this is refused rather than allocated (a cell of a few thousandths
// of an inch on a large page).
constexpr int64_t kMostCells = int64_t{1} << 24;

constexpr SIZE kDefaultCell{100, 166};

// What a cell holds, so that a double-byte character is never left half overwritten.
enum : uint8_t { kSingle = 0, kLead = 1, kTrail = 2 };

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

class Layout {
public:
    Layout(GreCharGrid& grid, uint8_t* kinds, UINT codePage) : grid_(grid), kinds_(kinds), codePage_(codePage) {}

    bool lead(unsigned char byte) const { return byte >= 0x80 && IsDBCSLeadByteEx(codePage_, byte); }

    // Bytes of the whole characters of text that fit in the row.
    int32_t fitting(const char* text, uint32_t length) const {
        uint32_t n = 0;
        while (n < length) {
            const uint32_t size = lead(static_cast<unsigned char>(text[n])) && n + 1 < length && text[n + 1] ? 2 : 1;
            if (n + size > static_cast<uint32_t>(grid_.columns)) break;
            n += size;
        }
        return static_cast<int32_t>(n);
    }

    // Writes `take` bytes of text at (column, row); the caller keeps them within the row.
    void put(int32_t row, int32_t column, const char* text, int32_t take) {
        char* cells = grid_.cells.get() + static_cast<size_t>(row) * grid_.columns;
        uint8_t* kinds = kinds_ + static_cast<size_t>(row) * grid_.columns;
        const int32_t end = column + take;
        // A character that the new text cuts at either edge: its other half is emptied.
        if (column > 0 && kinds[column] == kTrail) blank(cells, kinds, column - 1);
        if (end < grid_.columns && kinds[end] == kTrail) blank(cells, kinds, end);
        for (int32_t i = 0; i < take;) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (lead(byte) && i + 1 < take && text[i + 1]) {
                cells[column + i] = text[i];
                kinds[column + i] = kLead;
                cells[column + i + 1] = text[i + 1];
                kinds[column + i + 1] = kTrail;
                i += 2;
                continue;
            }
            // Control characters and a lead byte without its second byte leave the cell
            // blank (empty, as a cell that no text reached).
            cells[column + i] = byte < 0x20 || lead(byte) ? '\0' : text[i];
            kinds[column + i] = kSingle;
            ++i;
        }
    }

private:
    static void blank(char* cells, uint8_t* kinds, int32_t at) {
        cells[at] = '\0';
        kinds[at] = kSingle;
    }

    GreCharGrid& grid_;
    uint8_t* kinds_;
    UINT codePage_;
};

}  // namespace

std::string_view GreCharGrid::row(int32_t i) const {
    if (!cells || i < 0 || i >= rows) return {};
    const char* r = cells.get() + static_cast<size_t>(i) * columns;
    return {r, static_cast<size_t>(std::find(r, r + columns, '\0') - r)};
}

bool GreBuildCharGrid(GreEngineContext* ctx, const RECT& page, int32_t cellWidth, int32_t lineHeight,
                      GreCharGrid* grid, UINT codePage) {
    if (!grid) return false;
    *grid = GreCharGrid{};
    if (!ctx || cellWidth <= 0 || lineHeight <= 0) return false;
    const int64_t columns = std::abs(int64_t{page.right} - page.left) / cellWidth;
    const int64_t rows = std::abs(int64_t{page.bottom} - page.top) / lineHeight;
    const int64_t cells = columns * rows;
    if (cells > kMostCells) return false;

    grid->cellWidth = cellWidth;
    grid->lineHeight = lineHeight;
    if (cells == 0) return true;  // a page narrower or lower than one cell holds nothing
    grid->cells.reset(new (std::nothrow) char[cells]());
    std::unique_ptr<uint8_t[]> kinds(new (std::nothrow) uint8_t[cells]());
    if (!grid->cells || !kinds) {
        *grid = GreCharGrid{};
        return false;
    }
    grid->columns = static_cast<int32_t>(columns);
    grid->rows = static_cast<int32_t>(rows);

    // The recording's y axis points up: the page's top is its higher edge.
    const int64_t left = std::min(page.left, page.right);
    const int64_t top = std::max(page.top, page.bottom);
    Layout layout(*grid, kinds.get(), codePage);
    for (uint32_t i = 0; i < ctx->pageStores.textRunCount; ++i) {
        const GreTextRun* r = GreGetTextRun(ctx, i);
        const int64_t below = top - r->y;
        if (below < 0 || below / lineHeight >= rows) continue;  // above or below the page
        const auto row = static_cast<int32_t>(below / lineHeight);
        int64_t column = floorDiv(r->x - left, cellWidth);
        if ((r->alignment & TA_CENTER) == TA_CENTER)
            column -= r->length / 2;
        else if (r->alignment & TA_RIGHT)
            column -= r->length;
        const int32_t take = layout.fitting(r->text, r->length);
        column = std::max<int64_t>(0, std::min<int64_t>(column, columns - take));
        layout.put(row, static_cast<int32_t>(column), r->text, take);
    }

    // Empty cells before a row's last character are blanks; the cells after it stay empty.
    for (int32_t y = 0; y < grid->rows; ++y) {
        char* row = grid->cells.get() + static_cast<size_t>(y) * grid->columns;
        const char* last = row + grid->columns;
        while (last > row && last[-1] == '\0') --last;
        std::replace(row, const_cast<char*>(last), '\0', ' ');
    }
    return true;
}

SIZE GreCharGridCell(GreEngineContext* ctx) {
    SIZE cell{0, 0};
    HFONT seen = nullptr;
    for (uint32_t i = 0; ctx && i < ctx->pageStores.textRunCount; ++i) {
        const GreTextRun* r = GreGetTextRun(ctx, i);
        if (r->font == seen) continue;
        seen = r->font;
        const uint32_t realized = SpmFindRealizedFont(seen);
        TEXTMETRICA metrics{};
        if (!realized || !SpmGetTextMetrics(realized, &metrics)) continue;
        const int32_t height = SpmGetFontLineHeight(realized);
        if (metrics.tmAveCharWidth > 0 && (cell.cx == 0 || metrics.tmAveCharWidth < cell.cx))
            cell.cx = metrics.tmAveCharWidth;
        if (height > 0 && (cell.cy == 0 || height < cell.cy)) cell.cy = height;
    }
    if (cell.cx == 0) cell.cx = kDefaultCell.cx;
    if (cell.cy == 0) cell.cy = kDefaultCell.cy;
    return cell;
}

int GreDrawCharGrid(GreEngineContext* ctx, HDC dc, const RECT& page) {
    if (!ctx || !dc) return 0;
    const SIZE cell = GreCharGridCell(ctx);
    GreCharGrid grid;
    if (!GreBuildCharGrid(ctx, page, cell.cx, cell.cy, &grid)) return 0;
    GreSavedDC state(dc);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    const int32_t left = std::min(page.left, page.right);
    const int32_t top = std::max(page.top, page.bottom);
    for (int32_t y = 0; y < grid.rows; ++y) {
        const std::string_view text = grid.row(y);
        if (!text.empty())
            TextOutA(dc, left, top - (y + 1) * grid.lineHeight, text.data(), static_cast<int>(text.size()));
    }
    return 1;
}
