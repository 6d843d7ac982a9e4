// What a run tells of how it read its report's data file, beside the notices of its
// values in greproto.h (GRE_NOTE_VALUE_DROPPED to GRE_NOTE_VALUES_COUNTED): values read
// one way where they could mean another, and the file's line a notice is about.
#pragma once
#include <windows.h>

#include <cstdint>

// Object 0: values of the data file are read one way where they could mean another:
// detail GRE_ROW_DIGITS_LOST, a number of more digits than a number holds, rounded
// (kind = the row, parent = the input); GRE_ROW_READ_BY_FILE, what the file's text
// decided (its separator, its decimal mark, a column's date order, codes read as
// numbers, lines of another code page), told once a run as its first row is read, the
// notice's text saying it (kind = the row, parent = the input of the column it is
// about, 0 for the whole file). WM_GRE_GET_VALUE_NOTICE tells of it as of the others.
constexpr uint32_t GRE_NOTE_VALUE_READ_AS = 47;
// Its details (GreRowFault goes on from here).
constexpr uint32_t GRE_ROW_DIGITS_LOST = 13;
constexpr uint32_t GRE_ROW_READ_BY_FILE = 14;

// WM_GRE_GET_VALUE_NOTICE with this wParam answers, while a listener is told of a
// notice about the data file, the file's line (from 1) where the notice's row begins
// (a row of two lines, a title line, empty lines and a "sep=" line make rows and lines
// differ); 0 at any other time. lParam is not used.
constexpr WPARAM GRE_VALUE_NOTICE_LINE = 1;
// WM_GRE_GET_VALUE_NOTICE with this wParam, outside any notice: the run tells its
// listeners now how many values of each kind told past one by one it has read so far
// (GRE_NOTE_VALUES_COUNTED, during which the wParam GRE_VALUE_NOTICE_SO_FAR answers 1),
// as a box that shows the notices before the rows end asks: a count is never shown
// lower than the values read. Answers how many counts were told.
constexpr WPARAM GRE_VALUE_NOTICE_COUNTS = 2;
constexpr WPARAM GRE_VALUE_NOTICE_SO_FAR = 3;
