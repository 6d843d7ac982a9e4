// Tab columns of a field: how many a field's text takes, the text split over them at
// TAB and CR, and what fits a column's width.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "grergrec.h"
#include "gretabs.h"
#include "spm.h"

uint32_t GreCountTabColumns(const GreTabSettings* tabs, int32_t fieldWidth, const char* text, uint32_t length) {
    if (!tabs || tabs->count <= 0) return 1;
    // The columns whose position lies within the field, and no more than the text's
    // tab-separated parts.
    int32_t maxTabs = 0, rows = 0;
    bool hasText = false;
    // No text: every column within the field (a crosstab's table brings its own).
    uint32_t parts = text ? 1 : UINT32_MAX;
    if (text && length) {
        // The scan stops at a zero byte; texts here are always ended.
        GreTabsScanText(text, &maxTabs, &rows, &hasText);
        parts = static_cast<uint32_t>(maxTabs) + 1;
    }
    uint32_t count = 0;
    for (int32_t n = 0; count < parts; ++n) {
        int32_t position = 0, width = 0;
        uint16_t alignment = 0;
        if (!GreTabsColumnPosition(tabs, n, &position, &width, &alignment) || position >= fieldWidth) break;
        ++count;
    }
    return std::max<uint32_t>(count, 1);
}

bool GreSplitTabText(const char* text, uint32_t length, uint32_t columns, GreSplitSink& sink) {
    if (columns == 0) columns = 1;
    // Lines the column has received so far: a later line is joined with CR LF.
    uint32_t line = 0;
    std::vector<uint32_t> lines(columns, 0);
    auto put = [&](uint32_t column, const char* part, uint32_t n) {
        // Columns that missed lines (a short line before) get blank lines for them.
        while (lines[column] <= line) {
            if (lines[column] > 0 && !sink.append(column, "\r\n", 2)) return false;
            const bool last = lines[column] == line;
            ++lines[column];
            if (!last) {
                if (!sink.append(column, " ", 1)) return false;
                continue;
            }
            // An empty part is a single blank.
            return n ? sink.append(column, part, n) : sink.append(column, " ", 1);
        }
        return sink.append(column, part, n);  // more of the same line: not reached
    };
    uint32_t column = 0, start = 0;
    for (uint32_t i = 0; i <= length; ++i) {
        const char c = i < length ? text[i] : '\0';
        if (i < length && c != '\t' && c != '\r') continue;
        if (!put(column, text + start, i - start)) return false;
        if (i == length) break;
        if (c == '\t') {
            if (++column >= columns) {
                // Past the last column: a new line, its first column blank.
                ++line;
                if (columns > 1) {
                    if (!put(0, nullptr, 0)) return false;
                    column = 1;
                } else {
                    column = 0;
                }
            }
            start = i + 1;
        } else {
            for (uint32_t k = column + 1; k < columns; ++k)
                if (!put(k, nullptr, 0)) return false;
            ++i;
            while (i < length && text[i] == '\n') ++i;
            --i;
            ++line;
            column = 0;
            start = i + 1;
        }
    }
    return true;
}

uint32_t GreHashCount(uint32_t realized, int32_t width) {
    const int32_t hash = std::max(1, realized ? SpmGetTextSize(realized, "#", 1, nullptr) : 1);
    return static_cast<uint32_t>(std::max(1, width / hash));
}

bool GreTextFits(uint32_t realized, const char* text, uint32_t length, int32_t width) {
    if (!realized || !text || length == 0) return true;
    return SpmGetTextSize(realized, text, static_cast<int32_t>(length), nullptr) <= width;
}
