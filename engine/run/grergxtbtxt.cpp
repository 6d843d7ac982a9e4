// Crosstab results as text: the headings of one level for the expression functions,
// the size of the table, and the whole table written into a field's text columns.
#include <cstdio>
#include <cstring>

#include "grectx.h"
#include "greheld.h"
#include "gremain.h"
#include "grergxtb.h"
#include "grergxtbrun.h"
#include "grestrings.h"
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

// Lines of cells into the text chains, one chain per text column.
class TableWriter {
public:
    TableWriter(GreEngineContext* ctx, GreCrosstabRun* run, GreTextChain* chains, uint32_t columns, uint32_t width,
                uint32_t chunkSize)
        : ctx_(ctx), run_(run), chains_(chains), columns_(columns), width_(width), chunkSize_(chunkSize) {}

    bool failed() const { return failed_; }

    void cell(const char* text) {
        if (!failed_ && column_ < columns_) append(chains_[column_], text);
        ++column_;
    }
    // Every line has a cell in every column, so that the columns' lines stay together.
    void endLine() {
        while (column_ < width_) cell("");
        column_ = 0;
    }

private:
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
    uint32_t width_;
    uint32_t chunkSize_;
    uint32_t column_ = 0;
    bool failed_ = false;
};

class TableText {
public:
    TableText(GreEngineContext* ctx, GreCrosstabRec* rec, GreCrosstabRun* run, TableWriter& out)
        : ctx_(ctx), rec_(rec), run_(run), out_(out) {
        statCount_ = GreCrosstabShownStats(rec, stats_);
        seriesType_ = run->seriesTypes[0];
    }
    ~TableText() { ToolsMemFree(columnSpans_); }

    bool write() {
        GreCrosstabSpanOver(run_, nullptr, GreCrosstabSpanOf::Table, 0, &table_);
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
        columnHeadings();
        labels();
        for (const GreCrosstabCategory* row = run_->firstRow, *before = nullptr; row; before = row, row = row->next)
            rowLine(row, before);
        if (hasTotalRow(rec_)) totalRow();
        return !out_.failed();
    }

private:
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
            for (const GreCrosstabCategory* c = run_->firstColumn, *before = nullptr; c; before = c, c = c->next) {
                GreCrosstabFormatValue(ctx_, run_->columns.types[k], c->values[k], rec_->columnHeadings[k], text_,
                                       sizeof text_);
                for (uint32_t s = 0; s < statCount_; ++s) {
                    const bool blank = (option & GRE_XTAB_LEVEL_SUPPRESS) &&
                                       (s > 0 || repeats(c, before, run_->columns, rec_->columnLevels, k));
                    out_.cell(blank ? "" : text_);
                }
            }
            if (hasTotalColumn(rec_))
                for (uint32_t s = 0; s < statCount_; ++s) out_.cell(first ? rec_->columnTotalLabel : "");
            out_.endLine();
            first = false;
        }
    }

    void labels() {
        emptyHeadingCells();
        const uint32_t groups = run_->head.columnCount + (hasTotalColumn(rec_) ? 1 : 0);
        for (uint32_t g = 0; g < groups; ++g)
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
            out_.cell(text_);
        }
        GreCrosstabSpan rowSpan;
        GreCrosstabSpanOver(run_, row, GreCrosstabSpanOf::Row, 0, &rowSpan);
        const GreCrosstabCell* cell = row->firstCell;
        for (const GreCrosstabCategory* c = run_->firstColumn; c; c = c->next) {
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
                statCell(stat, value);
            }
        }
        if (rec_->totalOptions & GRE_XTAB_TOTAL_COLUMN) totals(rowSpan, false);
        out_.endLine();
    }

    void totalRow() {
        bool labelled = false;
        for (uint32_t k = 0; k < run_->rows.levels; ++k) {
            if (!(rec_->rowLevels[k] & GRE_XTAB_LEVEL_SHOW)) continue;
            out_.cell(labelled ? "" : rec_->rowTotalLabel);
            labelled = true;
        }
        for (const GreCrosstabCategory* c = run_->firstColumn; c; c = c->next) totals(columnSpans_[c->index], false);
        if (rec_->totalOptions & GRE_XTAB_GRAND_TOTALS) totals(table_, true);
        out_.endLine();
    }

    void totals(const GreCrosstabSpan& line, bool grand) {
        for (uint32_t s = 0; s < statCount_; ++s) {
            GreNumber value;
            GreCrosstabTotalStat(line, table_, stats_[s], grand, value);
            statCell(stats_[s], value);
        }
    }

    void statCell(uint32_t stat, const unsigned char* value) {
        GreCrosstabFormatStat(ctx_, rec_, seriesType_, stat, value, text_, sizeof text_);
        out_.cell(text_);
    }

    GreEngineContext* ctx_;
    GreCrosstabRec* rec_;
    GreCrosstabRun* run_;
    TableWriter& out_;
    uint32_t stats_[GRE_STAT_COUNT] = {};
    uint32_t statCount_ = 0;
    int16_t seriesType_ = 0;
    GreCrosstabSpan table_ = {};
    GreCrosstabSpan* columnSpans_ = nullptr;
    char text_[GRE_FORMATTED_SIZE] = {};
};

void truncationMessage(GreEngineContext* ctx, const GreCrosstabRec* rec, uint32_t textColumns, uint32_t columns) {
    char format[256] = {};
    char caption[81] = {};
    if (!LoadStringA(ctx->resourceInstance, IDS_XTAB_TRUNCATED, format, sizeof format) ||
        !LoadStringA(ctx->resourceInstance, IDS_REPORT, caption, sizeof caption))
        return;
    char text[sizeof format + GRE_XTAB_TEXT_SIZE + 32];
    std::snprintf(text, sizeof text, format, rec->link.name, static_cast<int>(textColumns), static_cast<int>(columns));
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

int GreCrosstabFormatText(GreEngineContext* ctx, GreCrosstabRec* rec, uint32_t columns, GreTextChain* chains) {
    GreCrosstabRun* run = GreCrosstabRunOf(rec);
    if (!ctx || !run || !chains || columns == 0) return 1;
    const uint32_t textColumns = GreCrosstabTextColumns(rec);
    if (textColumns > columns) truncationMessage(ctx, rec, textColumns, columns);
    uint32_t chunkSize = run->head.rowCount > GRE_XTAB_TEXT_LIMIT / 8 ? GRE_XTAB_TEXT_LIMIT : run->head.rowCount * 8;
    if (chunkSize < kMinimumChunk) chunkSize = kMinimumChunk;
    TableWriter out(ctx, run, chains, columns, textColumns, chunkSize);
    return TableText(ctx, rec, run, out).write() ? 1 : 0;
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
