// Helpers of the page tests: a report whose blocks hold lines of fields, fed by a host,
// run page by page through the engine messages; what each page holds as text runs
// (text, reference point, alignment), and the positions that the model's line metrics
// give for each line of a block placed at a height.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "run_fixture.h"

// One text run of a page: its text, its reference point in thousandths of an inch from
// the paper's top left (y downward, baseline), and its horizontal alignment.
struct PageText {
    std::string text;
    int32_t x = 0;
    int32_t y = 0;
    char align = 'L';  // L, C, R
    bool operator==(const PageText&) const = default;
};
using PageTexts = std::vector<PageText>;
std::ostream& operator<<(std::ostream& out, const PageText& t);

// The text runs of the run's current page, in drawing order.
PageTexts CurrentPageTexts(const Report& r);
// Fills every page (first-page request, then next-page requests until one answers 0),
// at most `limit` pages; the text runs of each.
std::vector<PageTexts> AllPages(const Report& r, int limit = 200);
// The texts of a page, alone.
std::vector<std::string> TextsOf(const PageTexts& page);

// A report with one text input "Name", one number input "Amount", a detail line
// showing both, and rows given as {name, amount}.
struct ListReport : Report {
    explicit ListReport(const GreReportCreateRecord& page = kLetter);
    uint32_t name = 0, amount = 0;
    uint32_t detail = 0, detailLine = 0;
    Host host;
    // Rows of {name, amount}.
    void rows(const std::vector<std::pair<std::string, std::string>>& values);
    // A block's line with one field of a formula at a fixed left and width (automatic
    // when width is GRE_AUTOMATIC).
    uint32_t text(uint32_t block, const char* formula, uint32_t left = 0, uint32_t width = GRE_AUTOMATIC,
                  uint32_t line = 0);
    // A crosstab of the sums of Amount by a row and a column formula, both levels shown.
    uint32_t sumsCrosstab(const char* name, const char* rowsBy, const char* columnsBy);
    // Opens the run (1 when opened).
    int open();
};

// Line metrics of the model: the height and baseline (from the line's top) of a line.
struct LineMetrics {
    int32_t height = 0;
    int32_t baseline = 0;
};
LineMetrics MetricsOfLine(const Report& r, uint32_t line);
