// Rows of a run from the delimited text file that the report's file description
// names, in place of the host's fetch callbacks.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "csvtext.h"
#include "greproto.h"

struct GreEngineContext;

// True when the report's file description says the report reads its rows from its
// data file (its 16-bit not-linked value is 0) and names that file.
bool GreReportUsesDataFile(GreEngineContext* ctx);
// Opens the data file that the file description names, makes its reader (one column
// a input, none without inputs) and installs the engine's own fetch callbacks below
// (row positioner code 5, value getter code 4). 1, or 0 with nothing installed and
// nothing left open (*notText, when given, is set when the file is no delimited text).
// A data file that is open already is closed first.
int GreInputFileOpen(GreEngineContext* ctx, bool* notText = nullptr);
// The first rows (at most `rows`) of the report's data file as a run reads them: per
// row, a 13-byte cell for each input in list order, the value of a number or date input
// (zero for the others). Empty when the report reads no data file or it cannot be read.
// `forms`, when given, gets how each input's column writes its numbers (its decimal
// mark, its currency or "%").
using GreSampleCell = std::array<unsigned char, 13>;
std::vector<std::vector<GreSampleCell>> GreSampleDataFile(GreEngineContext* ctx, uint32_t rows,
                                                          std::vector<csvtext::NumberForm>* forms = nullptr);
// Closes the reader and the file, after the listeners heard what was left to tell of
// the values read (the counts of GRE_NOTE_VALUES_COUNTED). 1.
int GreInputFileClose(GreEngineContext* ctx);
// WM_GRE_GET_VALUE_NOTICE: while a listener is told of a value of the data file, what
// the notice is about into the record: 1; else the record zeroed and 0. With wParam
// GRE_VALUE_NOTICE_LINE: the file's line of the notice's row, 0 at any other time.
LRESULT GreGetValueNotice(GreEngineContext* ctx, WPARAM wParam, LPARAM lParam);

// The row positioner: mode (low 16 bits) 1 the file's first line, 2 the next line.
// Non-zero when the reader stands on a line. The listeners hear of a quote never closed
// as the line is read, of fields past the inputs as it is left, and of the counts
// (GRE_NOTE_VALUES_COUNTED) when the rows end.
BOOL CALLBACK GreInputFilePosition(HWND engine, uint32_t report, uint32_t mode, uintptr_t user);
// The same for a context in hand: the run calls these while they are in place.
BOOL GreInputFileRow(GreEngineContext* ctx, uint32_t mode);
BOOL GreInputFileValue(GreEngineContext* ctx, GreValueCell* cell, uint32_t index);
// The value getter: the input's column (index from 1) of the current line into the
// cell, by the cell's type: dates and numbers straight into their 13-byte cell (an
// empty or unreadable field is the null value), a string as a new block of the tools
// allocator holding the whole field (the run owns it), an object as 0. 0 for another
// type, a column the reader lacks, or no memory for the string. The listeners hear of
// a value dropped (a control byte, a number or date that does not read) and of one
// read with "?" (GRE_NOTE_VALUE_DROPPED, GRE_NOTE_VALUE_UNSHOWN), with its row, its
// column and its text (WM_GRE_GET_VALUE_NOTICE).
BOOL CALLBACK GreInputFileGetValue(HWND engine, uint32_t report, uint32_t input, GreValueCell* cell,
                                   uint32_t index, uint32_t hostWord, uintptr_t user);
