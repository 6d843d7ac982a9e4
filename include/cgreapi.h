// Parvane's object-model API: the exported CGRE_ and CGEE_ functions through which
// host programs open, build, change, run, print, save and close reports.
//
// Handles:
// - A report handle names one open report from its open call to its close call.
// - Item handles (inputs, groups, blocks, lines, fields, variables) are the engine's
//   32-bit handles of the report's items; each family's functions take only items of
//   their own kind of the report given.
// - An event handle names a report's event source; the event it describes is the one
//   being delivered to the host's event callback.
// - A formula context handle is a report's expression context (CGRE_ReportAttachFormulas)
//   and a formula handle one formula of it.
// Every function checks every handle it takes: a null, closed, forged or stale handle,
// an item of another kind or of another report, and a formula of another report are
// refused with 0, and nothing changes. Null pointers and out-of-range values are
// refused the same way. Positions of inputs, variables, lines and fields count from 0.
// Lengths are thousandths of an inch. Texts come back in host strings, sized to fit.
#pragma once
#include <windows.h>

#include <cstddef>

#include "bastrel.h"

#ifndef CGRE_API
#define CGRE_API __declspec(dllimport)
#endif

typedef struct CGREReportHandle__* HGREREPORT;
typedef struct CGREEventHandle__* HGREEVENT;
typedef DWORD HGEECONTEXT;  // a report's formulas
typedef DWORD HGEEFORMULA;  // one formula

// Data types of inputs, variables and formulas.
enum { CGRE_TYPE_DATE = 1, CGRE_TYPE_NUMBER = 3, CGRE_TYPE_STRING = 4, CGRE_TYPE_OBJECT = 5 };

// Events (CGRE_EventGetEvent). Block output comes in three phases, 0 before the block
// is formatted and 1 and 2 once it is on the page: the code is the phase's base plus
// the block's offset below; break headers and footers carry their level 1-8
// (CGRE_EventGetBreakGroup).
enum {
    CGRE_EVENT_RUN_CLOSED = 6,
    CGRE_EVENT_RUN_OPENED = 7,
    CGRE_EVENT_PAGE = 8,  // a page was made or shown again
    CGRE_EVENT_PRINT_BEGIN = 13,
    CGRE_EVENT_PRINT_END = 14,
    CGRE_EVENT_BLOCK_PHASE0 = 16,
    CGRE_EVENT_DRAW_BEGIN = 23,  // around a page drawn on request
    CGRE_EVENT_DRAW_END = 24,
    CGRE_EVENT_RENDER_BEGIN = 25,  // around clipboard data being rendered
    CGRE_EVENT_RENDER_END = 26,
    CGRE_EVENT_BLOCK_PHASE1 = 28,
    CGRE_EVENT_BLOCK_PHASE2 = 35,
    // The data ended early: a row could not be taken (the host's value callback failed
    // or gave a value that is not of the input's type, or the report's data file could
    // not be read on). The rows before it are output as usual and no further row is
    // asked for. It comes while rows are read: at the first page, or at the run's
    // opening when the run reads its rows ahead for totals.
    CGRE_EVENT_DATA_ENDED_EARLY = 42,
    // A value of a row was taken as no value (a number or date whose bytes are no
    // decimal number; of a data file, a text that does not read, a control character,
    // fields past the inputs): the row is output with that value blank and left out of
    // the totals, and the data go on. It comes when the row is read, as the event above.
    CGRE_EVENT_VALUE_DROPPED = 43,
    // A text of the data file held characters the code page cannot show, or bytes that
    // are no character of the file's encoding: read as "?" each.
    CGRE_EVENT_VALUE_UNSHOWN = 44,
    // A quote of the data file is never closed: its field ends with its line.
    CGRE_EVENT_QUOTE_UNCLOSED = 45,
    // More values of one kind were told of than one by one: how many in all, told once
    // the rows end (CGRE_EventGetDataNotice: the count and the first one).
    CGRE_EVENT_VALUES_COUNTED = 46,
    // Values of the data file are read one way where they could mean another: a number
    // of more digits than a number holds, rounded (detail 13); or what the file's text
    // decided (detail 14: its separator, its decimal mark, a column's date order, codes
    // read as numbers, lines of another code page), told once a run, the text saying it.
    CGRE_EVENT_VALUE_READ_AS = 47,
    // The blocks' offsets from a phase's base.
    CGRE_BLOCK_PAGE_HEADER = 0,
    CGRE_BLOCK_PAGE_FOOTER = 1,
    CGRE_BLOCK_REPORT_HEADER = 2,
    CGRE_BLOCK_REPORT_FOOTER = 3,
    CGRE_BLOCK_BREAK_HEADER = 4,
    CGRE_BLOCK_BREAK_FOOTER = 5,
    CGRE_BLOCK_DETAIL = 6,
};

// The host's rows of a report object (its C++ operations; hosts give rows through the
// report control). The row callback is asked for the first row (mode 1) and then for
// the next (mode 2) and answers TRUE while there is a row. The value callback fills
// the value of one input (handle and position from 0) of the current row by the
// type given: a date or number as the 13-byte decimal cell (length byte first, 0 for
// no value), a string as a text that is copied at once (null for no value), an object
// value as a long. It answers TRUE when it filled the value; FALSE ends the data.
enum { CGRE_ROW_FIRST = 1, CGRE_ROW_NEXT = 2 };
typedef struct CGREValue {
    WORD type;
    BYTE number[13];
    LPCSTR text;
    LONG_PTR object;
} CGREValue;
// Laid out by the rule at the head of greproto.h: the text and the object value are of
// the pointer's width.
#if defined(__i386__)
static_assert(sizeof(CGREValue) == 24 && offsetof(CGREValue, number) == 2 && offsetof(CGREValue, text) == 16 &&
              offsetof(CGREValue, object) == 20);
#elif defined(__x86_64__)
static_assert(sizeof(CGREValue) == 32 && offsetof(CGREValue, number) == 2 && offsetof(CGREValue, text) == 16 &&
              offsetof(CGREValue, object) == 24);
#endif
// What an event about the data is about (CGRE_EventGetDataNotice). The same bytes on
// both widths.
typedef struct CGREDataNotice {
    DWORD event;   // the event; of CGRE_EVENT_VALUES_COUNTED, the event it counts
    DWORD detail;  // why (GreRowFault of greproto.h: 3 wrong type, 9 no number, 10 no date, ...)
    DWORD row;     // from 1; of a count, the first row told of
    DWORD input;   // the input's item, 0 for none (fields past the inputs)
    DWORD column;  // the data file's column, from 1; 0 for a host's rows
    DWORD count;   // 1, or how many a count counts
    CHAR input_name[68];  // the input's name, empty for none
    CHAR text[256];       // the value as the data file holds it (cut to 255 bytes), empty for a host's rows
} CGREDataNotice;
static_assert(sizeof(CGREDataNotice) == 348, "data notice");
typedef BOOL(CALLBACK* CGREROWPROC)(HGREREPORT report, LONG mode, LPARAM user);
typedef BOOL(CALLBACK* CGREVALUEPROC)(HGREREPORT report, DWORD input, LONG index, CGREValue* value, LPARAM user);
// A listener of the report object told of every event; the event handle is valid
// during the call.
typedef void(CALLBACK* CGREEVENTPROC)(HGREEVENT event, LPARAM user);

extern "C" {

// Reports ------------------------------------------------------------------------

// Opening: a new report handle, or 0.
CGRE_API HGREREPORT WINAPI CGRE_ReportOpenReportFromFile(LPCSTR path);
CGRE_API HGREREPORT WINAPI CGRE_ReportOpenReportFromMemory(HGLOBAL block);  // the block stays the caller's
CGRE_API HGREREPORT WINAPI CGRE_ReportOpenReportNew(void);
// Saving: 1 saved, 0 not. The memory form writes into the caller's movable block,
// whose handle there may change.
CGRE_API LONG WINAPI CGRE_ReportSaveToFile(HGREREPORT report, LPCSTR path);
CGRE_API LONG WINAPI CGRE_ReportSaveToMemory(HGREREPORT report, HGLOBAL* block);
// Closing: 1, and the handle is refused from then on. Called from an event callback,
// the report goes once the call that raised the event returns.
CGRE_API LONG WINAPI CGRE_ReportClose(HGREREPORT report);

// Items of the report by type or position; new items.
CGRE_API DWORD WINAPI CGRE_ReportAttachGroup(HGREREPORT report, WORD groupType);  // 0 detail, 1-8 break, 9 report, 10 page
CGRE_API DWORD WINAPI CGRE_ReportAttachInput(HGREREPORT report, WORD index);
CGRE_API DWORD WINAPI CGRE_ReportAttachVariable(HGREREPORT report, WORD index);
CGRE_API HGEECONTEXT WINAPI CGRE_ReportAttachFormulas(HGREREPORT report);
// position -1 appends; else the new input goes before the input at that position.
CGRE_API DWORD WINAPI CGRE_ReportCreateInput(HGREREPORT report, LPCSTR name, WORD dataType, LONG position);
CGRE_API DWORD WINAPI CGRE_ReportCreateGroup(HGREREPORT report, WORD groupType, DWORD breakInput);
CGRE_API DWORD WINAPI CGRE_ReportCreateVariable(HGREREPORT report, LPCSTR name, WORD dataType);
CGRE_API WORD WINAPI CGRE_ReportGetInputCount(HGREREPORT report);
CGRE_API WORD WINAPI CGRE_ReportGetVariableCount(HGREREPORT report);

// Properties.
CGRE_API WORD WINAPI CGRE_ReportGetColumns(HGREREPORT report);
CGRE_API WORD WINAPI CGRE_ReportGetColumnsGutter(HGREREPORT report);
CGRE_API WORD WINAPI CGRE_ReportGetColumnWidth(HGREREPORT report);
CGRE_API LONG WINAPI CGRE_ReportSetColumns(HGREREPORT report, WORD columns);
CGRE_API LONG WINAPI CGRE_ReportSetColumnsGutter(HGREREPORT report, WORD gutter);
// The host's data block kept with the report: its length and type, and up to size
// bytes of it (no terminator added).
CGRE_API LONG WINAPI CGRE_ReportGetDataHeaderLength(HGREREPORT report);
CGRE_API WORD WINAPI CGRE_ReportGetDataHeaderType(HGREREPORT report);
CGRE_API LONG WINAPI CGRE_ReportGetDataHeaderValue(HGREREPORT report, LONG size, void* buffer);
CGRE_API LONG WINAPI CGRE_ReportSetDataHeader(HGREREPORT report, WORD type, LONG length, const void* data);
CGRE_API WORD WINAPI CGRE_ReportGetDefaultAdjust(HGREREPORT report);
CGRE_API LONG WINAPI CGRE_ReportSetDefaultAdjust(HGREREPORT report, WORD adjust);  // 0 left, 1 center, 2 right
// The report's default font: the face name into the host string, the height, and 1 or
// 0 for bold (weight 700), italic, strike-out and underline.
CGRE_API LONG WINAPI CGRE_ReportGetDefaultFont(HGREREPORT report, HostString* faceName, LONG* height, LONG* bold,
                                               LONG* italic, LONG* strikeOut, LONG* underline);
// A face name of at most 31 characters.
CGRE_API LONG WINAPI CGRE_ReportSetDefaultFont(HGREREPORT report, LPCSTR faceName, LONG height, LONG bold,
                                               LONG italic, LONG strikeOut, LONG underline);
CGRE_API LONG WINAPI CGRE_ReportGetGrid(HGREREPORT report);
CGRE_API WORD WINAPI CGRE_ReportGetGridUnits(HGREREPORT report);  // sixteenths of an inch
CGRE_API LONG WINAPI CGRE_ReportSetGrid(HGREREPORT report, LONG on);
CGRE_API LONG WINAPI CGRE_ReportSetGridUnits(HGREREPORT report, LONG step);
CGRE_API WORD WINAPI CGRE_ReportGetOrientation(HGREREPORT report);  // 0 portrait, 1 landscape
// The orientation in force afterwards: 0 portrait, 1 landscape.
CGRE_API LONG WINAPI CGRE_ReportSetOrientation(HGREREPORT report, LONG orientation);
CGRE_API WORD WINAPI CGRE_ReportGetReportMode(HGREREPORT report);
CGRE_API LONG WINAPI CGRE_ReportSetReportMode(HGREREPORT report, LONG mode);  // 0, 1 or 2
CGRE_API LONG WINAPI CGRE_ReportGetPageMargins(HGREREPORT report, LONG* left, LONG* top, LONG* right, LONG* bottom);
CGRE_API LONG WINAPI CGRE_ReportSetPageMargins(HGREREPORT report, LONG left, LONG top, LONG right, LONG bottom);
CGRE_API LONG WINAPI CGRE_ReportGetPageSize(HGREREPORT report, LONG* width, LONG* height);
CGRE_API LONG WINAPI CGRE_ReportSetPageSize(HGREREPORT report, LONG width, LONG height);
// The report's printer.
CGRE_API HDC WINAPI CGRE_ReportGetPrinterhIC(HGREREPORT report);
CGRE_API LONG WINAPI CGRE_ReportGetPrinterDevice(HGREREPORT report, HostString* device);
CGRE_API LONG WINAPI CGRE_ReportGetPrinterDriver(HGREREPORT report, HostString* driver);
CGRE_API LONG WINAPI CGRE_ReportGetPrinterPort(HGREREPORT report, HostString* port);
CGRE_API LONG WINAPI CGRE_ReportSetPrinter(HGREREPORT report, LPCSTR device, LPCSTR driver, LPCSTR port);

// Runs over the host's rows, their pages, printing and events reach hosts through the
// report control (hvctl.h), which tells the events to its own window.

// Events -------------------------------------------------------------------------

CGRE_API WORD WINAPI CGRE_EventGetEvent(HGREEVENT event);
CGRE_API WORD WINAPI CGRE_EventGetBreakGroup(HGREEVENT event);  // 1-8 for break blocks, else 0
CGRE_API HGREREPORT WINAPI CGRE_EventGetReport(HGREEVENT event);
// What an event about the data (CGRE_EVENT_DATA_ENDED_EARLY to CGRE_EVENT_VALUE_READ_AS)
// is about, into the record: 1; 0 (the record zeroed) for any other event.
CGRE_API LONG WINAPI CGRE_EventGetDataNotice(HGREEVENT event, CGREDataNotice* notice);

// Any item ------------------------------------------------------------------------

// Deletes the item: 1 once it is gone; 0 when the engine keeps it (a run is open).
CGRE_API LONG WINAPI CGRE_BaseDestroy(HGREREPORT report, DWORD item);
CGRE_API LONG WINAPI CGRE_BaseGetUserLong(HGREREPORT report, DWORD item);
CGRE_API LONG WINAPI CGRE_BaseSetUserLong(HGREREPORT report, DWORD item, LONG value);

// Inputs ---------------------------------------------------------------------------

CGRE_API WORD WINAPI CGRE_InputGetDataType(HGREREPORT report, DWORD input);
CGRE_API LONG WINAPI CGRE_InputGetIndex(HGREREPORT report, DWORD input);
CGRE_API LONG WINAPI CGRE_InputGetName(HGREREPORT report, DWORD input, HostString* name);
CGRE_API LONG WINAPI CGRE_InputSetDataType(HGREREPORT report, DWORD input, WORD dataType);
CGRE_API LONG WINAPI CGRE_InputSetIndex(HGREREPORT report, DWORD input, WORD index);
CGRE_API LONG WINAPI CGRE_InputSetName(HGREREPORT report, DWORD input, LPCSTR name);

// Report variables (their values exist while a run is open; string variables only).
CGRE_API WORD WINAPI CGRE_VariableGetDataType(HGREREPORT report, DWORD variable);
CGRE_API LONG WINAPI CGRE_VariableGetIndex(HGREREPORT report, DWORD variable);
CGRE_API LONG WINAPI CGRE_VariableGetName(HGREREPORT report, DWORD variable, HostString* name);
CGRE_API LONG WINAPI CGRE_VariableGetValueString(HGREREPORT report, DWORD variable, HostString* value);
CGRE_API LONG WINAPI CGRE_VariableSetDataType(HGREREPORT report, DWORD variable, WORD dataType);
CGRE_API LONG WINAPI CGRE_VariableSetName(HGREREPORT report, DWORD variable, LPCSTR name);
CGRE_API LONG WINAPI CGRE_VariableSetValueString(HGREREPORT report, DWORD variable, LPCSTR value);

// Groups and blocks (slots 0 header, 1 detail, 2 footer; keep 0 none, 1 on a page,
// 2 in a column).
CGRE_API DWORD WINAPI CGRE_GroupAttachBlock(HGREREPORT report, DWORD group, WORD slot);
CGRE_API DWORD WINAPI CGRE_GroupCreateBlock(HGREREPORT report, DWORD group, WORD slot);
CGRE_API WORD WINAPI CGRE_GroupGetGroupType(HGREREPORT report, DWORD group);
CGRE_API WORD WINAPI CGRE_GroupGetKeep(HGREREPORT report, DWORD group);
CGRE_API LONG WINAPI CGRE_GroupSetKeep(HGREREPORT report, DWORD group, WORD keep);

CGRE_API DWORD WINAPI CGRE_BlockAttachLine(HGREREPORT report, DWORD block, LONG position);
CGRE_API LONG WINAPI CGRE_BlockAttachObjectFormula(HGREREPORT report, DWORD block, HGEECONTEXT* context,
                                                   HGEEFORMULA* formula);
// position -1 appends; else the new line goes before the line at that position.
CGRE_API DWORD WINAPI CGRE_BlockCreateLine(HGREREPORT report, DWORD block, LONG position);
CGRE_API WORD WINAPI CGRE_BlockGetBlockType(HGREREPORT report, DWORD block);
CGRE_API WORD WINAPI CGRE_BlockGetKeep(HGREREPORT report, DWORD block);
CGRE_API LONG WINAPI CGRE_BlockGetLineCount(HGREREPORT report, DWORD block);
CGRE_API LONG WINAPI CGRE_BlockGetMinimumHeight(HGREREPORT report, DWORD block);
CGRE_API LONG WINAPI CGRE_BlockSetKeep(HGREREPORT report, DWORD block, WORD keep);
CGRE_API LONG WINAPI CGRE_BlockSetMinimumHeight(HGREREPORT report, DWORD block, WORD height);
// The block is output only when its formula is true; formula 0 takes the condition off.
CGRE_API LONG WINAPI CGRE_BlockSetObjectFormula(HGREREPORT report, DWORD block, HGEECONTEXT context,
                                                HGEEFORMULA formula);

// Lines -----------------------------------------------------------------------------

CGRE_API DWORD WINAPI CGRE_LineAttachField(HGREREPORT report, DWORD line, LONG position);
CGRE_API LONG WINAPI CGRE_LineAttachObjectFormula(HGREREPORT report, DWORD line, HGEECONTEXT* context,
                                                  HGEEFORMULA* formula);
CGRE_API DWORD WINAPI CGRE_LineCreateField(HGREREPORT report, DWORD line);  // appended to the line
CGRE_API LONG WINAPI CGRE_LineGetAscent(HGREREPORT report, DWORD line);
CGRE_API LONG WINAPI CGRE_LineGetBlankSuppress(HGREREPORT report, DWORD line);
CGRE_API LONG WINAPI CGRE_LineGetBlankSuppressConcat(HGREREPORT report, DWORD line);
CGRE_API WORD WINAPI CGRE_LineGetEject(HGREREPORT report, DWORD line);  // 0 none, 1 new page, 2 new column
CGRE_API LONG WINAPI CGRE_LineGetFieldCount(HGREREPORT report, DWORD line);
CGRE_API LONG WINAPI CGRE_LineGetHeight(HGREREPORT report, DWORD line);
CGRE_API LONG WINAPI CGRE_LineGetIndex(HGREREPORT report, DWORD line);
CGRE_API LONG WINAPI CGRE_LineGetMinimumHeight(HGREREPORT report, DWORD line);
CGRE_API LONG WINAPI CGRE_LineGetTop(HGREREPORT report, DWORD line);
CGRE_API LONG WINAPI CGRE_LineSetBlankSuppress(HGREREPORT report, DWORD line, LONG flag);
CGRE_API LONG WINAPI CGRE_LineSetBlankSuppressConcat(HGREREPORT report, DWORD line, LONG flag);
CGRE_API LONG WINAPI CGRE_LineSetEject(HGREREPORT report, DWORD line, WORD eject);
CGRE_API LONG WINAPI CGRE_LineSetMinimumHeight(HGREREPORT report, DWORD line, WORD height);
CGRE_API LONG WINAPI CGRE_LineSetObjectFormula(HGREREPORT report, DWORD line, HGEECONTEXT context,
                                               HGEEFORMULA formula);

// Fields ----------------------------------------------------------------------------

CGRE_API LONG WINAPI CGRE_FieldAttachDataFormula(HGREREPORT report, DWORD field, HGEECONTEXT* context,
                                                 HGEEFORMULA* formula);
CGRE_API LONG WINAPI CGRE_FieldAttachObjectFormula(HGREREPORT report, DWORD field, HGEECONTEXT* context,
                                                   HGEEFORMULA* formula);
CGRE_API WORD WINAPI CGRE_FieldGetAdjust(HGREREPORT report, DWORD field);  // 0 left, 1 center, 2 right
// 1 with the value; 0 (value untouched) when it follows the data.
CGRE_API LONG WINAPI CGRE_FieldGetDropDown(HGREREPORT report, DWORD field, LONG* value);
CGRE_API LONG WINAPI CGRE_FieldGetFont(HGREREPORT report, DWORD field, HostString* faceName, LONG* height,
                                       LONG* bold, LONG* italic, LONG* strikeOut, LONG* underline);
CGRE_API LONG WINAPI CGRE_FieldGetIndex(HGREREPORT report, DWORD field);
CGRE_API LONG WINAPI CGRE_FieldGetLeft(HGREREPORT report, DWORD field, LONG* value);
CGRE_API LONG WINAPI CGRE_FieldGetPicture(HGREREPORT report, DWORD field, HostString* picture);
CGRE_API LONG WINAPI CGRE_FieldGetSuppressRepeating(HGREREPORT report, DWORD field);
CGRE_API LONG WINAPI CGRE_FieldGetSuppressRepeatingGroupBreak(HGREREPORT report, DWORD field);
CGRE_API LONG WINAPI CGRE_FieldGetSuppressRepeatingPageBreak(HGREREPORT report, DWORD field);
CGRE_API LONG WINAPI CGRE_FieldGetTextColor(HGREREPORT report, DWORD field, BYTE* red, BYTE* green, BYTE* blue);
CGRE_API LONG WINAPI CGRE_FieldGetWidth(HGREREPORT report, DWORD field, LONG* value);
// Makes the field flow on after the other field of its line.
CGRE_API LONG WINAPI CGRE_FieldLinkField(HGREREPORT report, DWORD field, DWORD other);
CGRE_API LONG WINAPI CGRE_FieldSetAdjust(HGREREPORT report, DWORD field, WORD adjust);  // 65535: the report's default
CGRE_API LONG WINAPI CGRE_FieldSetDataFormula(HGREREPORT report, DWORD field, HGEECONTEXT context,
                                              HGEEFORMULA formula);
CGRE_API LONG WINAPI CGRE_FieldSetDropDown(HGREREPORT report, DWORD field, WORD value);
CGRE_API LONG WINAPI CGRE_FieldSetDropDownDynamic(HGREREPORT report, DWORD field);
CGRE_API LONG WINAPI CGRE_FieldSetFont(HGREREPORT report, DWORD field, LPCSTR faceName, LONG height, LONG bold,
                                       LONG italic, LONG strikeOut, LONG underline);
CGRE_API LONG WINAPI CGRE_FieldSetLeft(HGREREPORT report, DWORD field, WORD left);
CGRE_API LONG WINAPI CGRE_FieldSetObjectFormula(HGREREPORT report, DWORD field, HGEECONTEXT context,
                                                HGEEFORMULA formula);
CGRE_API LONG WINAPI CGRE_FieldSetPicture(HGREREPORT report, DWORD field, LPCSTR picture);
CGRE_API LONG WINAPI CGRE_FieldSetSuppressRepeating(HGREREPORT report, DWORD field, LONG flag);
CGRE_API LONG WINAPI CGRE_FieldSetSuppressRepeatingGroupBreak(HGREREPORT report, DWORD field, LONG flag);
CGRE_API LONG WINAPI CGRE_FieldSetSuppressRepeatingPageBreak(HGREREPORT report, DWORD field, LONG flag);
CGRE_API LONG WINAPI CGRE_FieldSetTextColor(HGREREPORT report, DWORD field, BYTE red, BYTE green, BYTE blue);
CGRE_API LONG WINAPI CGRE_FieldSetWidth(HGREREPORT report, DWORD field, WORD width);
CGRE_API LONG WINAPI CGRE_FieldSetWidthDynamic(HGREREPORT report, DWORD field);
// The standard tab settings of a crosstab field.
CGRE_API LONG WINAPI CGRE_FieldSetXTabTabs(HGREREPORT report, DWORD field);

// Formulas --------------------------------------------------------------------------

CGRE_API LONG WINAPI CGEE_FormulasGetFormulaCount(HGEECONTEXT context);
CGRE_API HGEEFORMULA WINAPI CGEE_FormulasAttachFormula(HGEECONTEXT context, WORD index);
// A new formula of the text (an empty name lets the library make one); 0 on a syntax error.
CGRE_API HGEEFORMULA WINAPI CGEE_FormulasCreateFormula(HGEECONTEXT context, LPCSTR name, LPCSTR text);
CGRE_API LONG WINAPI CGEE_FormulaDestroy(HGEECONTEXT context, HGEEFORMULA formula);
CGRE_API WORD WINAPI CGEE_FormulaGetDataType(HGEECONTEXT context, HGEEFORMULA formula);  // 1, 3, 4, or 0
// The formula's place from 0; -1 for a formula that the context does not hold.
CGRE_API LONG WINAPI CGEE_FormulaGetIndex(HGEECONTEXT context, HGEEFORMULA formula);
CGRE_API LONG WINAPI CGEE_FormulaGetName(HGEECONTEXT context, HGEEFORMULA formula, HostString* name);
CGRE_API LONG WINAPI CGEE_FormulaGetText(HGEECONTEXT context, HGEEFORMULA formula, HostString* text);
CGRE_API LONG WINAPI CGEE_FormulaGetTextLength(HGEECONTEXT context, HGEEFORMULA formula);

}  // extern "C"
