// The character grid: the page's text runs laid onto rows of fixed-width cells for
// character-stream devices and the plain-text export.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "grectx.h"
#include "grepagestore.h"
#include "gresaveddc.h"
#include "numbertext.h"
#include "spm.h"

namespace {

// A grid larger than this is refused rather than allocated (a cell of a few thousandths
// of an inch on a large page).
constexpr int64_t kMostCells = int64_t{1} << 24;

constexpr SIZE kDefaultCell{100, 166};

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A run on its way into the grid.
struct Placed {
    const GreTextRun* run;
    int64_t below;      // baseline, down from the page's top
    int64_t column;     // first cell
    int32_t take;       // bytes that fit a row
    int64_t left;       // where its text really starts and ends on the page
    int64_t right;
    int32_t row = 0;
};

class Text {
public:
    explicit Text(UINT codePage) : codePage_(codePage) {
        CPINFO info{};
        singleByte_ = !GetCPInfo(codePage, &info) || info.MaxCharSize == 1;
    }

    bool lead(unsigned char byte) const { return byte >= 0x80 && IsDBCSLeadByteEx(codePage_, byte); }

    // Bytes of the whole characters of text that fit in `room` cells.
    int32_t fitting(const char* text, uint32_t length, int64_t room) const {
        uint32_t n = 0;
        while (n < length) {
            const uint32_t size = lead(static_cast<unsigned char>(text[n])) && n + 1 < length && text[n + 1] ? 2 : 1;
            if (n + size > room) break;
            n += size;
        }
        return static_cast<int32_t>(n);
    }

    // Where a cut after `take` bytes may fall: never inside a number, which is shown
    // whole, so a cut inside one moves to the number's end.
    uint32_t wholeNumbers(const char* text, uint32_t length, uint32_t take) const {
        return static_cast<uint32_t>(numbertext::WholeNumbers(std::string_view(text, length), take, singleByte_));
    }

    // Bytes of the first character.
    int32_t first(const char* text, uint32_t length) const {
        if (length == 0) return 0;
        return lead(static_cast<unsigned char>(text[0])) && length > 1 && text[1] ? 2 : 1;
    }

    // Writes `take` bytes of text from cells[0]. Control characters and a lead byte
    // without its second byte leave the cell empty (a blank, as a cell no text reached).
    void put(char* cells, const char* text, int32_t take) const {
        for (int32_t i = 0; i < take;) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (lead(byte) && i + 1 < take && text[i + 1]) {
                cells[i] = text[i];
                cells[i + 1] = text[i + 1];
                i += 2;
                continue;
            }
            cells[i] = byte < 0x20 || lead(byte) ? '\0' : text[i];
            ++i;
        }
    }

private:
    UINT codePage_;
    bool singleByte_ = true;
};

bool onlyBlanks(const char* text, uint32_t length) {
    return std::all_of(text, text + length, [](char c) { return c == ' '; });
}

// The run's width on the page: as its font measures it, else a cell per byte.
int64_t widthOf(const GreTextRun* r, int32_t cellWidth) {
    if (const uint32_t realized = SpmFindRealizedFont(r->font)) {
        int32_t height = 0;
        const int32_t measured = SpmGetTextSize(realized, r->text, static_cast<int32_t>(r->length), &height);
        if (measured > 0) return measured;
    }
    return int64_t{r->length} * cellWidth;
}

// Rows: the runs of one line (baselines within half a line of the first) share a row,
// and the next line takes the next row, however its spacing compares with the cell's
// height; a gap of whole line heights more stays as that many blank rows. The first
// line keeps the row of its baseline. Answers the rows used (at most twice the page's:
// a new row needs half a line height of the page).
int32_t assignRows(std::vector<Placed>& runs, int32_t lineHeight) {
    std::stable_sort(runs.begin(), runs.end(), [](const Placed& a, const Placed& b) { return a.below < b.below; });
    int64_t row = -1, rowBaseline = 0;
    for (Placed& p : runs) {
        if (row < 0) {
            row = p.below / lineHeight;
            rowBaseline = p.below;
        } else if (2 * (p.below - rowBaseline) >= lineHeight) {
            row += std::max<int64_t>(1, (p.below - rowBaseline) / lineHeight);
            rowBaseline = p.below;
        }
        p.row = static_cast<int32_t>(row);
    }
    return static_cast<int32_t>(row + 1);
}

// Columns: within a row, left to right by where the texts really start. Values apart
// on the page by a cell or more keep the columns of their places: a text whose
// characters would reach the next such value (one longer than its field, or wider in
// cells than on the page), or that runs into it on the page, is cut where that value
// starts, with a blank between; it keeps at least its first character, and the value
// then starts after that and the blank. A number is never cut: it moves left into the
// free cells before it as far as it needs and they allow, and what is left of its
// reach moves the next value on. Texts nearer than a cell to each other (fields that
// flow one after the other) follow each other whole, with a blank between those that
// were apart at all. A run never writes over the characters of one before it.
// Answers the widest row.
int64_t assignColumns(std::vector<Placed>& runs, const Text& text, int32_t cellWidth) {
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Placed& a, const Placed& b) { return a.row != b.row ? a.row < b.row : a.left < b.left; });
    int64_t widest = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        Placed& p = runs[i];
        if (i > 0 && runs[i - 1].row == p.row) {
            Placed& before = runs[i - 1];
            const int64_t overlap = before.right - p.left;
            // Half a cell of overlap is the measures' rounding, not a text that runs on.
            const bool runsInto = 2 * overlap > cellWidth;
            const bool ownColumn = runsInto || -overlap >= cellWidth;
            if (ownColumn && before.column + before.take >= p.column) {
                const int64_t room = p.column - 1 - before.column;
                const char* shown = before.run->text;
                const auto taken = static_cast<uint32_t>(before.take);
                const int32_t fits = std::max(text.fitting(shown, taken, room), text.first(shown, taken));
                before.take = static_cast<int32_t>(text.wholeNumbers(shown, taken, static_cast<uint32_t>(fits)));
                // Still reaching the value: the cells after the run before it are free.
                const bool earlier = i > 1 && runs[i - 2].row == p.row;
                const int64_t freeFrom = earlier ? runs[i - 2].column + runs[i - 2].take + 1 : 0;
                const int64_t reach = before.column + before.take + 1 - p.column;
                if (reach > 0) before.column -= std::min(reach, std::max<int64_t>(0, before.column - freeFrom));
            }
            // A text right-aligned to its column's edge and the next column's text that
            // begins there keep a blank between them in the grid: joined, "100.0" and
            // "#####" would read as one value. Texts that meet otherwise are one text drawn
            // in pieces, and follow each other.
            const bool columnEdge = (before.run->alignment & TA_CENTER) == TA_RIGHT && p.left >= before.right;
            const int64_t end = before.column + before.take;
            p.column = std::max(p.column, end + (runsInto || columnEdge || p.left > before.right ? 1 : 0));
        }
        widest = std::max(widest, p.column + p.take);
    }
    return widest;
}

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
    if (columns * rows > kMostCells) return false;

    grid->cellWidth = cellWidth;
    grid->lineHeight = lineHeight;
    if (columns * rows == 0) return true;  // a page narrower or lower than one cell holds nothing

    // The recording's y axis points up: the page's top is its higher edge.
    const int64_t left = std::min(page.left, page.right);
    const int64_t top = std::max(page.top, page.bottom);
    const Text text(codePage);
    std::vector<Placed> runs;
    try {
        runs.reserve(ctx->pageStores.textRunCount);
        for (uint32_t i = 0; i < ctx->pageStores.textRunCount; ++i) {
            const GreTextRun* r = GreGetTextRun(ctx, i);
            const int64_t below = top - r->y;
            if (below < 0 || below / lineHeight >= rows) continue;  // above or below the page
            if (onlyBlanks(r->text, r->length)) continue;         // nothing to show
            const auto take = static_cast<int32_t>(
                text.wholeNumbers(r->text, r->length, static_cast<uint32_t>(text.fitting(r->text, r->length, columns))));
            if (take == 0) continue;
            int64_t column = floorDiv(r->x - left, cellWidth);
            const int64_t width = widthOf(r, cellWidth);
            int64_t start = r->x;
            if ((r->alignment & TA_CENTER) == TA_CENTER) {
                column -= r->length / 2;
                start -= width / 2;
            } else if (r->alignment & TA_RIGHT) {
                column -= r->length;
                start -= width;
            }
            column = std::max<int64_t>(0, std::min<int64_t>(column, columns - take));
            runs.push_back(Placed{r, below, column, take, start, start + width});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int64_t used = std::max<int64_t>(rows, assignRows(runs, lineHeight));
    const int64_t wide = std::max<int64_t>(columns, assignColumns(runs, text, cellWidth));
    if (wide * used > kMostCells) return false;
    grid->cells.reset(new (std::nothrow) char[wide * used]());
    if (!grid->cells) {
        *grid = GreCharGrid{};
        return false;
    }
    grid->columns = static_cast<int32_t>(wide);
    grid->rows = static_cast<int32_t>(used);
    for (const Placed& p : runs)
        text.put(grid->cells.get() + static_cast<size_t>(p.row) * grid->columns + p.column, p.run->text, p.take);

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
