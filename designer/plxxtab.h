// Quick Crosstabs: the wizard that builds or changes one crosstab over six pages, and
// the Format Crosstabs list that starts it. The wizard keeps everything in its state
// and writes to the engine only when the final page is confirmed, and then only what
// differs from the crosstab as it was read.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exvoral.h"
#include "greproto.h"

struct DesignerInstance;

constexpr int XTAB_PAGES = 6;
constexpr int XTAB_TEXT = static_cast<int>(GRE_XTAB_TEXT_SIZE);  // 64 characters and the terminator
constexpr int XTAB_LEVELS = static_cast<int>(GRE_AXIS_LEVELS);
constexpr int XTAB_STATS = static_cast<int>(GRE_STAT_COUNT);
constexpr uint16_t XTAB_STAT_SUM = 10;

// Option word of a row or column level.
enum : uint16_t {
    XTAB_SHOW_HEADING = 1,
    XTAB_SUPPRESS_REPEATING = 2,  // only with XTAB_SHOW_HEADING
    XTAB_DESCENDING = 4,
    XTAB_NO_SORT = 8,
    XTAB_NEW_CATEGORY = XTAB_SHOW_HEADING | XTAB_SUPPRESS_REPEATING,
};
// Total options.
enum : uint16_t { XTAB_COLUMN_SUMMARY = 1, XTAB_ROW_SUMMARY = 2, XTAB_MATRIX_SUMMARY = 4 };
// The hidden lists that carry the chosen categories from page to page.
enum : int { XTAB_LIST_CELL = 4608, XTAB_LIST_ROWS = 4609, XTAB_LIST_COLUMNS = 4610 };

// The statistics of a crosstab: one block as read, one that the pages edit.
struct CrosstabStats {
    uint32_t shown[XTAB_STATS];
    uint16_t order[XTAB_STATS];  // the shown statistics in display order, first entries used
    char format[XTAB_STATS][XTAB_TEXT];
    char label[XTAB_STATS][XTAB_TEXT];
    uint32_t defaultHeadings;
};

// One level of an axis as read from the crosstab.
struct CrosstabLevel {
    uint32_t formula;
    uint16_t options;
    char format[XTAB_TEXT];
};

struct CrosstabWizardState {
    HWND owner;
    HWND engine;
    uint32_t report;
    uint32_t crosstab;  // 0 until created
    DesignerInstance* inst;
    char storedName[XTAB_TEXT], name[XTAB_TEXT];
    uint16_t storedLevel, level;
    CrosstabStats stored, working;
    uint16_t storedTotals, totals;
    char storedRowHeading[XTAB_TEXT], rowHeading[XTAB_TEXT];
    char storedColumnHeading[XTAB_TEXT], columnHeading[XTAB_TEXT];
    uint32_t cell;
    CrosstabLevel rows[XTAB_LEVELS], columns[XTAB_LEVELS];
    HEC context;
    int page;
    HWND lists[3];  // cell value, rows, columns
    POINT pagePosition;
    uint32_t havePosition;
    HBITMAP picture;
    SIZE pictureSize;
    HFONT font;
    WNDPROC canvasProc;
    int statSelection;  // the statistics page's entry whose heading and format are shown
    uint32_t busy;      // a format check is showing its message
};

// A row or column entry of the lists: "text TAB option TAB format".
std::string CategoryEntry(const std::string& display, uint16_t options, const std::string& format);
// The parts of an entry; an entry without tabs is a new category's text.
void SplitCategoryEntry(const std::string& entry, std::string* display, uint16_t* options, std::string* format);
// The statistics list shows statistics 1 to 12 and then 0 ("Value").
inline int StatisticAtListPosition(int position) { return (position + 1) % XTAB_STATS; }
inline int ListPositionOfStatistic(int stat) { return (stat + XTAB_STATS - 1) % XTAB_STATS; }
// The number of shown statistics; the order's first that many entries are used.
int ShownStatistics(const CrosstabStats& s);
// Adds a statistic at the end of the order with the label given; false when it is shown.
bool AddStatistic(CrosstabStats* s, int stat, const char* label);
// Removes the statistic at a display position (flag, label and format cleared, the
// order closed up).
bool RemoveStatistic(CrosstabStats* s, int position);
// Swaps the statistics at a display position and the next one.
bool SwapStatistics(CrosstabStats* s, int position);

// What the state holds for the navigation buttons.
struct CrosstabCounts {
    int rows, columns, cells, statistics;
};
struct CrosstabNavigation {
    bool first, previous, next, last;
};
CrosstabNavigation WizardNavigation(int page, const CrosstabCounts& counts);

// Reads the report's expression context and the crosstab (new: the defaults); false
// when the report information cannot be read.
bool CrosstabWizardLoad(CrosstabWizardState* s);
// Fills a hidden list (0 cell, 1 rows, 2 columns) from the crosstab as it was read.
void FillCarrierList(CrosstabWizardState* s, int which);
// The formula of a list text: the formula showing that text, else one parsed from it.
uint32_t CategoryFormula(const CrosstabWizardState* s, const std::string& display);
// The data type (GEE_TYPE_...) of a category text: its formula's or its input's; -1
// when neither is known.
int CategoryType(const CrosstabWizardState* s, const std::string& display);
// The report's inputs by name with their data types (GEE_TYPE_..., -1 for others).
struct CrosstabInput {
    std::string name;
    int type;
};
std::vector<CrosstabInput> ReportInputs(const CrosstabWizardState* s);
// Writes what differs into the engine, creating the crosstab when it is new. Answers
// -1 when the name was refused (nothing else is sent), else whether anything was sent.
int CrosstabApply(CrosstabWizardState* s);
// Whether a format picture suits a data type: empty always; numbers and dates by
// their picture rules; any other type only empty.
bool PictureSuitsType(int type, const char* picture);

// The wizard over the owner (0: the Design window) for a crosstab or a new one (0):
// the crosstab afterwards (the new or edited one, 0 when a new one was cancelled), 0
// when memory runs out or the report cannot be read.
uint32_t RunCrosstabWizard(DesignerInstance* inst, HWND owner, uint32_t crosstab);
// Format Crosstabs: 1 after Close, 0 after Cancel.
int FormatCrosstabsDialog(DesignerInstance* inst, HWND owner);
