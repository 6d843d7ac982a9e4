// The report object: the engine context of a window is the report, a small record
// gives it a handle. Its creation and destruction, its first layout, its page
// geometry and grid, the caller's data stored with it and its description text.
#pragma once
#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// WM_GRE_REPORT_CREATE: refuses while the window holds a report; else sets the
// default font, binds the default printer (the screen when there is none), creates
// the report and defines the built-in functions. The report's handle, or 0.
uint32_t GreReportCreate(GreEngineContext* ctx, const GreReportCreateRecord* record);
// The report itself from a creation record (zeros when null): the embedded-object
// client, the record, the defaults, the expression context. 0 when refused.
uint32_t GreReportRec(GreEngineContext* ctx, const GreReportCreateRecord* record);
// Deletes the whole model and the report with it.
void GreReportDestroy(GreEngineContext* ctx);
// WM_GRE_REPORT_NEW_LAYOUT: report, page and detail groups with their blocks, and
// one line in the detail block. 1, or 0 when a part of it could not be made.
int GreReportInitLayout(GreEngineContext* ctx);
// WM_GRE_REPORT_GET_PAGE_INFO. 0 for a null record.
int GreReportGetPageInfo(GreEngineContext* ctx, GrePageInfo* info);

// The width of one page column; -1 when columns < 1, the gutter is negative, or the
// width falls outside 1 to 32767.
int32_t GreComputeColumnWidth(int32_t pageWidth, int32_t pageHeight, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, int32_t columns, int32_t gutter);
// Every setter of the page geometry refuses (0, nothing stored) a change that leaves
// a column narrower than this, in thousandths of an inch.
constexpr int32_t GRE_MIN_COLUMN_WIDTH = 125;
// Margins keep the report on its page when none is below 0 and they leave at least
// the narrowest column between them, across and down; every setter of the page
// geometry refuses a change that breaks it.
bool GreMarginsOnPage(int32_t pageWidth, int32_t pageHeight, const GreMargins& margins);
// A page that not even the narrowest column fits on, across or down, with no margins.
bool GrePageTooSmall(int32_t pageWidth, int32_t pageHeight);
// Whether two margins of one direction leave that room on a page so long.
bool GreMarginsLeaveRoom(int32_t page, int32_t before, int32_t after);
// The margins brought onto the page: one below 0 becomes 0, and where a pair leaves too
// little room each of the two is cut to half the page less that room.
GreMargins GreMarginsOntoPage(int32_t pageWidth, int32_t pageHeight, const GreMargins& margins);
// Margins brought onto the page: the box of the string (its insert the list of each
// margin that changed, before and now), the report left changed.
void GreTellMarginsBrought(GreEngineContext* ctx, UINT textId, const GreMargins& before);
// Notice details of the page geometry.
constexpr uint32_t GRE_PAGE_MARGINS = 1;
constexpr uint32_t GRE_PAGE_PAPER = 2;
constexpr uint32_t GRE_PAGE_COLUMNS = 4;
constexpr uint32_t GRE_PAGE_GUTTER = 8;

int GreReportSetPageMargins(GreEngineContext* ctx, const GreMargins* margins);
// A paper code (0: keep the printer's) and a size, or without a size the printer's
// size of that paper.
int GreReportSetPaperSize(GreEngineContext* ctx, uint16_t paperCode, const GrePageSize* size);
int GreReportSetColumns(GreEngineContext* ctx, int32_t columns);
int GreReportSetColumnsGutter(GreEngineContext* ctx, int32_t gutter);
// (step << 16) | on. Answers 1.
int GreReportSetGrid(GreEngineContext* ctx, uint32_t value);

int GreReportSetData(GreEngineContext* ctx, const GreReportData* data);
int GreReportGetData(GreEngineContext* ctx, GreReportData* data);
// A null text is refused, an empty one frees the stored text; mark makes the report
// modified.
int GreReportSetText(GreEngineContext* ctx, const char* text, int mark);
// Copies the text into a buffer of size bytes, cut to fit with its terminator;
// answers the characters copied.
int GreReportGetText(GreEngineContext* ctx, uint32_t size, char* buffer);
