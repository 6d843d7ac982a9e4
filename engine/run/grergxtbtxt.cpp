// Crosstab results as text: the headings of one level for the expression functions,
// the size of the table, and the whole table written into a field's text columns, in
// bands down the field where it is wider than the field.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exvoral.h"
#include "grectx.h"
#include "greheld.h"
#include "gremain.h"
#include "grergrec.h"
#include "grergxtb.h"
#include "grergxtbrun.h"
#include "grestrings.h"
#include "gretabs.h"
#include "grevalue.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

constexpr uint32_t kMinimumChunk = 1024;

// The length error: once per run state, which is then left out.
void tooLong(GreEngineContext* ctx, GreCrosstabRun* run) {
    if (run->flags & GRE_XTAB_RUN_FAILED) return;
    run->flags |= GRE_XTAB_RUN_FAILED;
    GreMessageBoxFromTable(ctx->window, IDS_XTAB_TOO_LONG, IDS_REPORT, MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

uint32_t shownLevels(const uint16_t* options, uint32_t levels) {
    uint32_t n = 0;
    for (uint32_t k = 0; k < levels; ++k) n += (options[k] & GRE_XTAB_LEVEL_SHOW) ? 1 : 0;
    return n;
}

bool hasTotalColumn(const GreCrosstabRec* rec) {
    return (rec->totalOptions & (GRE_XTAB_TOTAL_COLUMN | GRE_XTAB_GRAND_TOTALS)) != 0;
}
bool hasTotalRow(const GreCrosstabRec* rec) {
    return (rec->totalOptions & (GRE_XTAB_TOTAL_ROW | GRE_XTAB_GRAND_TOTALS)) != 0;
}

// Whether a category agrees with the one before on every shown level up to this one.
bool repeats(const GreCrosstabCategory* at, const GreCrosstabCategory* before, const GreCrosstabAxis& axis,
             const uint16_t* options, uint32_t level) {
    if (!before) return false;
    for (uint32_t k = 0; k <= level; ++k)
        if ((options[k] & GRE_XTAB_LEVEL_SHOW) && GreCrosstabCompareValues(axis.types[k], at->values[k], before->values[k]))
            return false;
    return true;
}

// Headings --------------------------------------------------------------------------------

struct HeadingText {
    char* text;
    uint32_t used = 0;
    bool put(const char* piece) {
        const size_t length = std::strlen(piece);
        if (used + length >= GRE_XTAB_TEXT_LIMIT) return false;
        std::memcpy(text + used, piece, length + 1);
        used += static_cast<uint32_t>(length);
        return true;
    }
};

// The headings text into the run's buffer; its length, 0 when there is none.
uint32_t buildHeadings(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level, const char* picture) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    GreCrosstabRun* run = GreCrosstabRunOf(rec);
    if (!run) return 0;
    const GreCrosstabAxis& axis = columns ? run->columns : run->rows;
    if (level < 1 || static_cast<uint32_t>(level) > axis.levels) return 0;
    if (!run->headings && !(run->headings = static_cast<char*>(ToolsMemAlloc(GRE_XTAB_TEXT_LIMIT)))) {
        GreCrosstabRunFail(ctx, run);
        return 0;
    }
    HeadingText out{run->headings};
    out.text[0] = '\0';
    const uint32_t k = static_cast<uint32_t>(level) - 1;
    uint32_t stats[GRE_STAT_COUNT];
    const uint32_t statCount = GreCrosstabShownStats(rec, stats);
    char value[GRE_FORMATTED_SIZE];
    bool ok = true;
    for (const GreCrosstabCategory* at = columns ? run->firstColumn : run->firstRow; ok && at; at = at->next) {
        GreCrosstabFormatValue(ctx, axis.types[k], at->values[k], picture ? picture : "", value, sizeof value);
        if (columns) {
            for (uint32_t s = 0; ok && s < statCount; ++s) ok = out.put("\t") && out.put(value);
        } else {
            ok = (at == run->firstRow || out.put("\r\n")) && out.put(value);
        }
    }
    if (ok) return out.used;
    out.text[0] = '\0';
    tooLong(ctx, run);
    return 0;
}

// The table -------------------------------------------------------------------------------

// Lines of cells into the text chains, one chain per text column of the field. The
// table's own columns are its heading levels, then one per shown statistic under each
// column category and under the total column: a group of columns each. A table wider
// than the field is written in bands down the field, each band the heading columns and
// as many groups as the field holds beside them, a blank line between bands, so that
// every group is shown. Only a field too narrow for the headings and one group cuts
// the table.
class TableWriter {
public:
    TableWriter(GreEngineContext* ctx, GreCrosstabRun* run, GreTextChain* chains, uint32_t columns, uint32_t headings,
                uint32_t stats, const GreCrosstabRoom* room, uint32_t chunkSize)
        : ctx_(ctx), run_(run), chains_(chains), columns_(columns), headings_(headings), stats_(stats), room_(room),
          chunkSize_(chunkSize) {}

    bool failed() const { return failed_; }

    // The groups that the lines show from now on: count of them from first (from 0).
    // Every band's lines are as wide as the first band's.
    void band(uint32_t first, uint32_t count) {
        first_ = first;
        count_ = count;
        if (!width_) width_ = std::min<uint64_t>(columns_, headings_ + uint64_t{count} * stats_);
    }

    void cell(const char* text) {
        const uint32_t at = place(logical_++);
        if (at < width_) put(at, text);
    }
    // A number's text: "#" filling its column where it does not fit.
    void number(const char* text) {
        const uint32_t at = place(logical_);
        if (at >= width_ || fits(text)) {
            cell(text);
            return;
        }
        char hashes[GRE_FORMATTED_SIZE];
        const uint32_t count = std::min<uint32_t>(GreHashCount(room_->realized, columnWidth(at)), sizeof hashes - 1);
        std::memset(hashes, '#', count);
        hashes[count] = '\0';
        cell(hashes);
    }
    // Whether a text fits the column of the next cell, or the column that a table's
    // column takes in its band (any text fits a column the field does not show, or one
    // of no known size).
    bool fits(const char* text) const { return fitsAt(place(logical_), text); }
    bool fitsInBand(uint32_t logical, const char* text) const {
        if (logical < headings_ || !stats_ || !count_) return fitsAt(logical, text);
        const uint32_t group = (logical - headings_) / stats_;
        return fitsAt(headings_ + (group % count_) * stats_ + (logical - headings_) % stats_, text);
    }
    // Passes over cells that the band leaves out, as cell() would, without their texts.
    void skip(uint32_t cells) { logical_ += cells; }
    // Every line has a cell in every column, so that the columns' lines stay together.
    void endLine() {
        while (next_ < width_) put(next_, "");
        logical_ = next_ = 0;
    }

private:
    static constexpr uint32_t kNowhere = UINT32_MAX;

    // The field's column of the table's column, kNowhere when the band leaves it out.
    uint32_t place(uint32_t logical) const {
        if (logical < headings_) return logical;
        if (stats_ == 0) return kNowhere;
        const uint32_t group = (logical - headings_) / stats_;
        if (group < first_ || group - first_ >= count_) return kNowhere;
        return headings_ + (group - first_) * stats_ + (logical - headings_) % stats_;
    }

    bool fitsAt(uint32_t at, const char* text) const {
        if (!room_ || !room_->realized || !room_->tabs || at >= width_) return true;
        return GreTextFits(room_->realized, text, static_cast<uint32_t>(std::strlen(text)), columnWidth(at));
    }

    int32_t columnWidth(uint32_t column) const {
        int32_t position = 0, width = 0;
        uint16_t alignment = 0;
        GreTabsColumnPosition(room_->tabs, static_cast<int32_t>(column), &position, &width, &alignment);
        return width;
    }

    void put(uint32_t at, const char* text) {
        while (next_ < at) put(next_, "");
        if (!failed_) append(chains_[at], text);
        next_ = at + 1;
    }

    void append(GreTextChain& chain, const char* text) {
        const auto length = static_cast<uint32_t>(std::strlen(text));
        if (GreTextChunk* last = chain.last; last && last->used + 2 + length <= last->capacity) {
            char* at = GreChunkText(last) + last->used;
            std::memcpy(at, "\r\n", 2);
            std::memcpy(at + 2, text, length + 1);
            last->used += 2 + length;
            return;
        }
        // A new chunk begins a new line: the line break is the chunk boundary.
        if (length > chunkSize_) {
            failed_ = true;
            tooLong(ctx_, run_);
            return;
        }
        auto* chunk = static_cast<GreTextChunk*>(ToolsMemAlloc(sizeof(GreTextChunk) + chunkSize_ + 1));
        if (!chunk) {
            failed_ = true;
            GreCrosstabRunFail(ctx_, run_);
            return;
        }
        chunk->capacity = chunkSize_;
        chunk->used = length;
        std::memcpy(GreChunkText(chunk), text, length + 1);
        if (chain.last)
            chain.last->next = chunk;
        else
            chain.first = chunk;
        chain.last = chunk;
    }

    GreEngineContext* ctx_;
    GreCrosstabRun* run_;
    GreTextChain* chains_;
    uint32_t columns_;
    uint32_t headings_;
    uint32_t stats_;
    const GreCrosstabRoom* room_;
    uint32_t chunkSize_;
    uint32_t first_ = 0;
    uint32_t count_ = UINT32_MAX;
    uint32_t width_ = 0;
    uint32_t logical_ = 0;  // the table's column of the next cell
    uint32_t next_ = 0;     // the field's column that the line has reached
    bool failed_ = false;
};

class TableText {
public:
    TableText(GreEngineContext* ctx, GreCrosstabRec* rec, GreCrosstabRun* run, TableWriter& out)
        : ctx_(ctx), rec_(rec), run_(run), out_(out) {
        statCount_ = GreCrosstabShownStats(rec, stats_);
        seriesType_ = run->seriesTypes[0];
    }
    ~TableText() {
        ToolsMemFree(columnSpans_);
        ToolsMemFree(rowSpans_);
        ToolsMemFree(rowCells_);
    }

    // The table in bands of perBand groups (every group in one band when 0). Each band
    // goes over its own column groups alone: the rows' and columns' totals are taken
    // once, and each row keeps its place among its cells from band to band.
    bool write(uint32_t perBand) {
        GreCrosstabSpanOver(run_, nullptr, GreCrosstabSpanOf::Table, 0, &table_);
        const uint32_t rows = run_->head.rowCount;
        if (run_->head.columnCount) {
            columnSpans_ = static_cast<GreCrosstabSpan*>(ToolsMemAlloc(run_->head.columnCount * sizeof(GreCrosstabSpan)));
            if (!columnSpans_) {
                GreCrosstabRunFail(ctx_, run_);
                return false;
            }
            for (const GreCrosstabCategory* c = run_->firstColumn; c; c = c->next)
                if (c->index < run_->head.columnCount)
                    GreCrosstabSpanOver(run_, c, GreCrosstabSpanOf::Column, 0, &columnSpans_[c->index]);
        }
        if (rows) {
            rowSpans_ = static_cast<GreCrosstabSpan*>(ToolsMemAlloc(rows * sizeof(GreCrosstabSpan)));
            rowCells_ = static_cast<const GreCrosstabCell**>(ToolsMemAlloc(rows * sizeof(GreCrosstabCell*)));
            if (!rowSpans_ || !rowCells_) {
                GreCrosstabRunFail(ctx_, run_);
                return false;
            }
            for (const GreCrosstabCategory* row = run_->firstRow; row; row = row->next)
                if (row->index < rows) {
                    GreCrosstabSpanOver(run_, row, GreCrosstabSpanOf::Row, 0, &rowSpans_[row->index]);
                    rowCells_[row->index] = row->firstCell;
                }
        }
        const uint32_t groups = run_->head.columnCount + (hasTotalColumn(rec_) ? 1 : 0);
        if (perBand == 0) perBand = std::max<uint32_t>(groups, 1);
        out_.band(0, perBand);
        const int dataDecimals = seriesDecimals();
        for (uint32_t s = 0; s < statCount_; ++s) decimals_[s] = shownDecimals(s, dataDecimals);
        bandColumn_ = run_->firstColumn;
        for (uint32_t first = 0; first == 0 || first < groups; first += perBand) {
            if (first > 0) out_.endLine();  // a blank line between bands
            out_.band(first, perBand);
            enterBand(first, perBand);
            columnHeadings();
            labels();
            for (const GreCrosstabCategory* row = run_->firstRow, *before = nullptr; row; before = row, row = row->next)
                rowLine(row, before);
            if (hasTotalRow(rec_)) totalRow();
        }
        return !out_.failed();
    }

private:
    // The band's first column group and the column before it; each row's first cell in
    // the band or after it.
    void enterBand(uint32_t first, uint32_t count) {
        bandFirst_ = first;
        bandEnd_ = count > UINT32_MAX - first ? UINT32_MAX : first + count;
        while (bandColumn_ && bandColumn_->index < first) {
            bandBefore_ = bandColumn_;
            bandColumn_ = bandColumn_->next;
        }
        for (const GreCrosstabCategory* row = run_->firstRow; row; row = row->next)
            if (row->index < run_->head.rowCount)
                for (const GreCrosstabCell*& cell = rowCells_[row->index]; cell && cell->column->index < first;)
                    cell = cell->nextInRow;
    }
    // The cells of the groups before the band: none of them shows.
    void skipBefore() { out_.skip(bandFirst_ * statCount_); }
    // Whether the band shows the total column's group.
    bool bandHasTotals() const { return run_->head.columnCount < bandEnd_; }

    // The most decimals of the first series' values that the cells gathered (their
    // smallest, largest, last and sum): what a statistic of those values shows without
    // a picture of its own.
    int seriesDecimals() const {
        if (seriesType_ != GEE_TYPE_NUMBER) return 0;
        int decimals = 0;
        for (const GreCrosstabCategory* c = run_->firstColumn; c; c = c->next)
            for (const GreCrosstabCell* cell = c->firstCell; cell; cell = cell->nextInColumn) {
                const GreCrosstabAccumulator& acc = GreCellSeries(cell)[0];
                for (const unsigned char* value : {acc.minimum, acc.maximum, acc.last, acc.sum})
                    decimals = std::max(decimals, GreNumberDecimals(value));
            }
        return decimals;
    }

    // Every value that the shown statistic s takes in the table, cells and totals, with
    // the table's column it stands in.
    template <typename Visit>
    void eachValue(uint32_t s, Visit&& visit) const {
        const uint32_t stat = stats_[s];
        const auto column = [&](uint32_t group) { return headingColumns() + group * statCount_ + s; };
        GreNumber value;
        for (const GreCrosstabCategory* row = run_->firstRow; row; row = row->next) {
            GreCrosstabSpan rowSpan;
            GreCrosstabSpanOver(run_, row, GreCrosstabSpanOf::Row, 0, &rowSpan);
            for (const GreCrosstabCell* cell = row->firstCell; cell; cell = cell->nextInRow) {
                GreCrosstabCellStat(cell, 0, stat, columnSpans_[cell->column->index], rowSpan, table_, value);
                visit(column(cell->column->index), value);
            }
            if (rec_->totalOptions & GRE_XTAB_TOTAL_COLUMN) {
                GreCrosstabTotalStat(rowSpan, table_, stat, false, value);
                visit(column(run_->head.columnCount), value);
            }
        }
        if (!hasTotalRow(rec_)) return;
        for (const GreCrosstabCategory* c = run_->firstColumn; c; c = c->next) {
            GreCrosstabTotalStat(columnSpans_[c->index], table_, stat, false, value);
            visit(column(c->index), value);
        }
        if (rec_->totalOptions & GRE_XTAB_GRAND_TOTALS) {
            GreCrosstabTotalStat(table_, table_, stat, true, value);
            visit(column(run_->head.columnCount), value);
        }
    }

    uint32_t headingColumns() const { return shownLevels(rec_->rowLevels, run_->rows.levels); }

    // The decimals that the shown statistic s shows when it has no picture of its own
    // (-1: its picture decides): for the series' values their own decimals, for a
    // ratio or an average its values' most, for a count none; fewer where its columns
    // cannot hold that many, so that every value of the statistic shows the same
    // decimals. A value too wide for its column even as a whole number shows "#"
    // whatever the count, so it takes no decimals from the others.
    int shownDecimals(uint32_t s, int dataDecimals) const {
        const uint32_t stat = stats_[s];
        const bool counts = GreCrosstabStatCounts(stat);
        if (rec_->statFormats[stat][0] || (!counts && seriesType_ != GEE_TYPE_NUMBER)) return -1;
        int decimals = counts ? 0 : dataDecimals;
        if (GreCrosstabStatIsRatio(stat) || stat == GRE_STAT_AVERAGE)
            eachValue(s, [&](uint32_t, const unsigned char* value) {
                decimals = std::max(decimals, GreNumberDecimals(value));
            });
        char picture[GRE_PICTURE_SIZE], text[GRE_FORMATTED_SIZE];
        const auto fits = [&](uint32_t column, const unsigned char* value, int count) {
            GreDecimalsPicture(count, picture, sizeof picture);
            return GreFormatText(value, picture, text, sizeof text) && out_.fitsInBand(column, text);
        };
        for (; decimals > 0; --decimals) {
            bool fit = true;
            eachValue(s, [&](uint32_t column, const unsigned char* value) {
                fit = fit && (fits(column, value, decimals) || !fits(column, value, 0));
            });
            if (fit) break;
        }
        return decimals;
    }

    // A heading value: a number keeps its digits ("#" where it does not fit).
    void headingCell(int16_t type) {
        if (type == GEE_TYPE_NUMBER)
            out_.number(text_);
        else
            out_.cell(text_);
    }

    void emptyHeadingCells() {
        for (uint32_t k = 0; k < run_->rows.levels; ++k)
            if (rec_->rowLevels[k] & GRE_XTAB_LEVEL_SHOW) out_.cell("");
    }

    void columnHeadings() {
        bool first = true;
        for (uint32_t k = 0; k < run_->columns.levels; ++k) {
            const uint16_t option = rec_->columnLevels[k];
            if (!(option & GRE_XTAB_LEVEL_SHOW)) continue;
            emptyHeadingCells();
            skipBefore();
            for (const GreCrosstabCategory* c = bandColumn_, *before = bandBefore_; c && c->index < bandEnd_;
                 before = c, c = c->next) {
                GreCrosstabFormatValue(ctx_, run_->columns.types[k], c->values[k], rec_->columnHeadings[k], text_,
                                       sizeof text_);
                for (uint32_t s = 0; s < statCount_; ++s) {
                    const bool blank = (option & GRE_XTAB_LEVEL_SUPPRESS) &&
                                       (s > 0 || repeats(c, before, run_->columns, rec_->columnLevels, k));
                    if (blank)
                        out_.cell("");
                    else
                        headingCell(run_->columns.types[k]);
                }
            }
            if (hasTotalColumn(rec_) && bandHasTotals())
                for (uint32_t s = 0; s < statCount_; ++s) out_.cell(first ? rec_->columnTotalLabel : "");
            out_.endLine();
            first = false;
        }
    }

    void labels() {
        emptyHeadingCells();
        skipBefore();
        const uint32_t groups = std::min(run_->head.columnCount + (hasTotalColumn(rec_) ? 1 : 0), bandEnd_);
        for (uint32_t g = bandFirst_; g < groups; ++g)
            for (uint32_t s = 0; s < statCount_; ++s) out_.cell(rec_->statLabels[stats_[s]]);
        out_.endLine();
    }

    void rowLine(const GreCrosstabCategory* row, const GreCrosstabCategory* before) {
        for (uint32_t k = 0; k < run_->rows.levels; ++k) {
            const uint16_t option = rec_->rowLevels[k];
            if (!(option & GRE_XTAB_LEVEL_SHOW)) continue;
            const bool blank = (option & GRE_XTAB_LEVEL_SUPPRESS) && repeats(row, before, run_->rows, rec_->rowLevels, k);
            if (blank) {
                out_.cell("");
                continue;
            }
            GreCrosstabFormatValue(ctx_, run_->rows.types[k], row->values[k], rec_->rowHeadings[k], text_, sizeof text_);
            headingCell(run_->rows.types[k]);
        }
        // A row numbered past the count (never so in a sound run) walks its cells itself.
        const bool held = rowSpans_ && row->index < run_->head.rowCount;
        GreCrosstabSpan ownSpan;
        const GreCrosstabCell* ownCell = row->firstCell;
        if (!held) {
            GreCrosstabSpanOver(run_, row, GreCrosstabSpanOf::Row, 0, &ownSpan);
            while (ownCell && ownCell->column->index < bandFirst_) ownCell = ownCell->nextInRow;
        }
        const GreCrosstabSpan& rowSpan = held ? rowSpans_[row->index] : ownSpan;
        const GreCrosstabCell*& cell = held ? rowCells_[row->index] : ownCell;
        skipBefore();
        for (const GreCrosstabCategory* c = bandColumn_; c && c->index < bandEnd_; c = c->next) {
            const GreCrosstabCell* here = cell && cell->column == c ? cell : nullptr;
            if (here) cell = cell->nextInRow;
            for (uint32_t s = 0; s < statCount_; ++s) {
                const uint32_t stat = stats_[s];
                GreNumber value;
                if (here) {
                    GreCrosstabCellStat(here, 0, stat, columnSpans_[c->index], rowSpan, table_, value);
                } else if (GreCrosstabStatCounts(stat)) {
                    ToolsNumSetZero(value, 0);
                } else {
                    out_.cell("");
                    continue;
                }
                statCell(s, value);
            }
        }
        if ((rec_->totalOptions & GRE_XTAB_TOTAL_COLUMN) && bandHasTotals()) totals(rowSpan, false);
        out_.endLine();
    }

    void totalRow() {
        bool labelled = false;
        for (uint32_t k = 0; k < run_->rows.levels; ++k) {
            if (!(rec_->rowLevels[k] & GRE_XTAB_LEVEL_SHOW)) continue;
            out_.cell(labelled ? "" : rec_->rowTotalLabel);
            labelled = true;
        }
        skipBefore();
        for (const GreCrosstabCategory* c = bandColumn_; c && c->index < bandEnd_; c = c->next)
            totals(columnSpans_[c->index], false);
        if ((rec_->totalOptions & GRE_XTAB_GRAND_TOTALS) && bandHasTotals()) totals(table_, true);
        out_.endLine();
    }

    void totals(const GreCrosstabSpan& line, bool grand) {
        for (uint32_t s = 0; s < statCount_; ++s) {
            GreNumber value;
            GreCrosstabTotalStat(line, table_, stats_[s], grand, value);
            statCell(s, value);
        }
    }

    // The shown statistic s rounded to the decimals it shows; "#" where even so it does
    // not fit its column.
    void statCell(uint32_t s, const unsigned char* value) {
        GreCrosstabFormatStat(ctx_, rec_, seriesType_, stats_[s], value, decimals_[s], text_, sizeof text_);
        out_.number(text_);
    }

    GreEngineContext* ctx_;
    GreCrosstabRec* rec_;
    GreCrosstabRun* run_;
    TableWriter& out_;
    uint32_t stats_[GRE_STAT_COUNT] = {};
    uint32_t statCount_ = 0;
    int16_t seriesType_ = 0;
    int decimals_[GRE_STAT_COUNT] = {};
    GreCrosstabSpan table_ = {};
    GreCrosstabSpan* columnSpans_ = nullptr;
    GreCrosstabSpan* rowSpans_ = nullptr;          // by row index
    const GreCrosstabCell** rowCells_ = nullptr;   // by row index: the first cell not yet written
    const GreCrosstabCategory* bandColumn_ = nullptr;  // the band's first column category
    const GreCrosstabCategory* bandBefore_ = nullptr;  // the one before it
    uint32_t bandFirst_ = 0;
    uint32_t bandEnd_ = UINT32_MAX;
    char text_[GRE_FORMATTED_SIZE] = {};
};

// A field too narrow for the headings and one group beside them: the table is cut, and
// the message says what it needs and how to make room.
void truncationMessage(GreEngineContext* ctx, const GreCrosstabRec* rec, uint32_t needed, uint32_t columns) {
    char format[512] = {};
    char caption[81] = {};
    if (!LoadStringA(ctx->resourceInstance, IDS_XTAB_TRUNCATED, format, sizeof format) ||
        !LoadStringA(ctx->resourceInstance, IDS_REPORT, caption, sizeof caption))
        return;
    char text[sizeof format + GRE_XTAB_TEXT_SIZE + 32];
    std::snprintf(text, sizeof text, format, rec->link.name, static_cast<int>(needed), static_cast<int>(columns));
    GreMessageBox(ctx->window, text, caption, MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

}  // namespace

uint32_t GreCrosstabHeadingsLength(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level,
                                   const char* picture) {
    return ctx ? buildHeadings(ctx, crosstab, columns, level, picture) : 0;
}

uint32_t GreCrosstabGetHeadingsText(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level,
                                    const char* picture, char* buffer, uint32_t capacity) {
    if (!buffer || capacity == 0) return 0;
    buffer[0] = '\0';
    const uint32_t length = ctx ? buildHeadings(ctx, crosstab, columns, level, picture) : 0;
    if (!length) return 0;
    const uint32_t copied = length < capacity ? length : capacity - 1;
    std::memcpy(buffer, GreCrosstabRunOf(GreCrosstabFromHandle(ctx, crosstab))->headings, copied);
    buffer[copied] = '\0';
    return copied;
}

uint32_t GreCrosstabTextColumns(const GreCrosstabRec* rec) {
    const GreCrosstabRun* run = GreCrosstabRunOf(rec);
    if (!run) return 0;
    uint32_t stats[GRE_STAT_COUNT];
    const uint32_t groups = run->head.columnCount + (hasTotalColumn(rec) ? 1 : 0);
    return groups * GreCrosstabShownStats(rec, stats) + shownLevels(rec->rowLevels, run->rows.levels);
}

uint32_t GreCrosstabTextRows(const GreCrosstabRec* rec) {
    const GreCrosstabRun* run = GreCrosstabRunOf(rec);
    if (!run) return 0;
    return run->head.rowCount + 1 + (hasTotalRow(rec) ? 1 : 0) + shownLevels(rec->columnLevels, run->columns.levels);
}

int GreCrosstabFormatText(GreEngineContext* ctx, GreCrosstabRec* rec, uint32_t columns, GreTextChain* chains,
                          const GreCrosstabRoom* room) {
    GreCrosstabRun* run = GreCrosstabRunOf(rec);
    if (!ctx || !run || !chains || columns == 0) return 1;
    uint32_t stats[GRE_STAT_COUNT];
    const uint32_t statCount = GreCrosstabShownStats(rec, stats);
    const uint32_t headings = shownLevels(rec->rowLevels, run->rows.levels);
    // Groups beside the headings in the field; none: the table is cut where the field ends.
    uint32_t perBand = 0;
    if (GreCrosstabTextColumns(rec) > columns) {
        if (statCount && columns > headings) perBand = (columns - headings) / statCount;
        if (!perBand) truncationMessage(ctx, rec, headings + std::max<uint32_t>(statCount, 1), columns);
    }
    uint32_t chunkSize = run->head.rowCount > GRE_XTAB_TEXT_LIMIT / 8 ? GRE_XTAB_TEXT_LIMIT : run->head.rowCount * 8;
    if (chunkSize < kMinimumChunk) chunkSize = kMinimumChunk;
    TableWriter out(ctx, run, chains, columns, headings, statCount, room, chunkSize);
    return TableText(ctx, rec, run, out).write(perBand) ? 1 : 0;
}

void GreTextChainFree(GreTextChain* chain) {
    if (!chain) return;
    for (GreTextChunk* chunk = chain->first; chunk;) {
        GreTextChunk* next = chunk->next;
        ToolsMemFree(chunk);
        chunk = next;
    }
    chain->first = chain->last = nullptr;
}

uint32_t GreTextChainLength(const GreTextChain* chain) {
    uint32_t length = 0;
    for (const GreTextChunk* chunk = chain ? chain->first : nullptr; chunk; chunk = chunk->next)
        length += chunk->used + (chunk == chain->first ? 0 : 2);
    return length;
}

uint32_t GreTextChainCopy(const GreTextChain* chain, char* buffer, uint32_t capacity) {
    if (!buffer || capacity == 0) return 0;
    uint32_t used = 0;
    const auto put = [&](const char* text, uint32_t length) {
        const uint32_t room = capacity - 1 - used;
        if (length > room) length = room;
        std::memcpy(buffer + used, text, length);
        used += length;
    };
    for (const GreTextChunk* chunk = chain ? chain->first : nullptr; chunk; chunk = chunk->next) {
        if (chunk != chain->first) put("\r\n", 2);
        put(GreChunkText(chunk), chunk->used);
    }
    buffer[used] = '\0';
    return used;
}
