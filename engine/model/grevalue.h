// Value pictures: formatting numbers and dates by the pictures of fields, crosstab
// statistics and graphs, the keyword pictures, the default pictures, and the
// conversion of pictures between the report file's stored form and the tools
// library's picture language. The language itself is the tools library's.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

// A picture in the model records: at most 64 characters and the NUL. The in-place
// conversions below work within a buffer of this size.
constexpr int32_t GRE_PICTURE_SIZE = 65;
// An output buffer that holds any value formatted by any model picture.
constexpr int32_t GRE_FORMATTED_SIZE = 256;

// Formatting. The output is always ended with NUL; a text that does not fit the
// output size is no result (empty output, 0). Null numbers and null dates give the
// empty text and 1.

// A 13-byte number cell by a number picture; null or empty picture: the tools
// library's default number form.
int GreFormatText(const unsigned char* number, const char* picture, char* output, int32_t outputSize);
// The decimals of a number as the tools library's default form shows it (every
// significant digit), at most GRE_MOST_DECIMALS: the digits after the point; none for a
// null, a whole number or the scientific form.
constexpr int GRE_MOST_DECIMALS = 9;
int GreNumberDecimals(const unsigned char* number);
// The default form's picture with a fixed count of decimals (at most GRE_MOST_DECIMALS),
// so that the points of a column stand one under the other: "0", "0.0", "0.00" and on.
void GreDecimalsPicture(int decimals, char* picture, int32_t size);
// Whether a picture reads in the format language of a value of the data type (a GEE
// type): a number picture for numbers, a date picture for dates; any picture for other
// types, and the empty picture (the default form) for every type. The one check that
// the field messages and the designer's format boxes make.
bool GrePictureHolds(int dataType, const char* picture);
// A 13-byte date cell by a date picture; null or empty picture: the report's
// default date picture, else the system's forms (GreFormatDateDefault).
int GreFormatDateValue(const GreEngineContext* ctx, const unsigned char* date, const char* picture, char* output,
                       int32_t outputSize);
// A 13-byte date cell by the system's date and time pictures; the report's default
// date option decides whether the pictures or the system's numeric order hold.
int GreFormatDateDefault(const GreEngineContext* ctx, const unsigned char* date, char* output,
                         int32_t outputSize);
// The system's short date picture, or the empty text when the system orders dates
// year first. 1, or 0 when the buffer is too small.
int GreDefaultDatePicture(char* buffer, int32_t size);

// The current local date (time of day 0) or time (on day 0) as a 13-byte date cell.
int GreCurrentDate(unsigned char* cell);
int GreCurrentTime(unsigned char* cell);
// The same from a given clock reading: its date, or its time of day.
int GreDateCellFromClock(const SYSTEMTIME& clock, bool timeOfDay, unsigned char* cell);

// The default picture of a formula: "#0" for counts (the counting built-ins, and
// totals that count), written into a buffer of GRE_DEFAULT_PICTURE_SIZE bytes. 1
// with the picture, 1 with the empty text for no formula, 0 for formulas that have
// no default picture of their own.
int GreDefaultPictureForExpression(GreEngineContext* ctx, uint32_t expression, char* buffer);

// Stored form. Each works in place on a picture buffer of GRE_PICTURE_SIZE bytes.

// A number picture of a field, graph or crosstab into the report file's form.
int GrePictureForFile(char* picture);
// A number picture read from a report file back into the picture language; non-zero
// when the result is usable.
int GreCheckNumberPicture(char* picture);
// The older number pictures: "Z" and "9" digit places, a floating "$", a "-" sign
// place, into the picture language. Quoted text stays as it is. The destination
// holds `size` bytes; the result is never longer than the source.
void GreNumberPictureToTools(char* destination, const char* source, int32_t size);
// A date and time picture of the report file's form ("DD-MON-YY HH:MI:SS") into the
// picture language ("dd-MMM-yy hhhh:mm:ss").
void GreDateTimePicture(char* picture);

// WM_GRE_FORMAT_VALUE.
LRESULT GreOnFormatValue(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
