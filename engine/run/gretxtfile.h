// Reader of delimited text files (".CSV"): one line of an open file kept in memory,
// its fields split by the separator the file uses and converted one column at a time
// by the column's type, its numbers by the file's decimal and thousands marks and its
// dates by each column's order (csvtext::Study decides them all once, from the file's
// whole text, as every reader of such files does). The engine's data file input and
// the designer's sample data read their rows through it.
//
// The title line: most files begin with a line of the columns' names. The file's first
// line is taken for one, and passed over, when at least one column is a number or a
// date and every number and date column of that line holds a text that is not empty
// and that its type does not read ("amount" in a number column, "order_date" in a date
// column); a column the line does not reach says nothing. Any other first line is a
// row like the rest: one with an empty number, or a date column that holds no date
// while a number column holds a number, is a row whose unreadable values are the null
// value. A reader whose columns are all text cannot
// tell names from values, so it reads every line as a row.
//
// The file's bytes follow the rule of csvtext.h: a UTF-8 or UTF-16 file (by its mark, by
// UTF-8 beyond ASCII that is valid but for a few spots, by the NULs of UTF-16 text) is
// read in the system's code page, a character it cannot show as "?", and so bytes that
// are no character; a file with NUL bytes that is not UTF-16 is refused; a line end
// inside a quoted field is part of the value, and a quote never closed ends its field
// with its line; an empty line (or one of blanks) is no row; a TAB is a blank, and a
// value that held another control byte is dropped.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct TextSource;
// A reader over a file handle that the caller owns, or null.
using HTEXTSRC = TextSource*;

// Column types.
enum TextColumnType : uint16_t {
    TEXT_COLUMN_TEXT = 1,
    TEXT_COLUMN_NUMBER = 2,    // 8 bytes: a double; 13 bytes or more: the decimal cell
    TEXT_COLUMN_DATETIME = 3,  // the 13-byte cell of a day number with its time
    TEXT_COLUMN_DATE = 4,      // the same, read as a date alone
    TEXT_COLUMN_TIME = 5,      // the same, read as a time of day alone
};

// Lines hold at most this many bytes; a longer one is a read error, unless a quote
// still open there is taken as never closed.
constexpr uint32_t TEXT_LINE_LIMIT = 16u << 20;
// A number field longer than this many characters is not a number.
constexpr uint32_t TEXT_NUMBER_FIELD = 79;

// Why a reader could not be made.
enum TextOpenFault : uint16_t {
    TEXT_OPEN_OK = 0,
    TEXT_OPEN_NO_MEMORY = 1,
    TEXT_OPEN_NOT_TEXT = 2,     // NUL bytes, and no UTF-16 mark
    TEXT_OPEN_NO_ROW = 3,       // asked for the first row: the file has none
    TEXT_OPEN_READ_FAILED = 4,  // no file, or a failed read
};
// The reason as a message tells it ("it is not a delimited text file").
const char* TextOpenFaultText(TextOpenFault fault);

// A reader over the file (which stays the caller's: the reader never opens or closes
// it) for columnCount columns of the given types. The whole file is read once for its
// encoding. With readFirstLine the file is rewound and its first row read (past a title
// line); a file without one gives null. Null also when out of memory, for a file that
// is no delimited text, or one that cannot be read; *fault (when given) says which.
HTEXTSRC TextFileOpen(HANDLE file, uint16_t columnCount, const uint16_t* columnTypes, BOOL readFirstLine,
                      TextOpenFault* fault = nullptr);
// Frees the reader; the file stays open, positioned right after the last line read (a
// UTF-8 or UTF-16 file: after the last piece read).
// 1, 0 for a null source.
int TextFileClose(HTEXTSRC source);
// next 0: back to the file's start and its first row (its first line, or the second
// after a title line); next non-zero: the following line. 1 when a line was read, 0 at the end of the file or on an error (after an
// error only a rewind reads again).
int TextFileRewind(HTEXTSRC source, BOOL next);
// 1 when the last line could not be read for an error (not the file's end), until the
// next rewind; 0 otherwise and for a null source.
int TextFileFailed(HTEXTSRC source);

// The room a column's value needs (column from 1): text, the field's length + 1;
// number, 8; the date types, 13. 0 for a column the reader does not have.
uint32_t TextFileFieldWidth(HTEXTSRC source, uint16_t column);
// The length of a column's field (from 1) on the current line as it stands in the file,
// whatever the column's type: 0 for an empty or missing field.
uint32_t TextFileFieldLength(HTEXTSRC source, uint16_t column);
// The value of a column (from 1) of the current line into the buffer:
// - text: at most size - 1 bytes, never half a double-byte character, and a NUL. The
//   result is always the field's whole length + 1, the room it needs: a result above
//   size means the text was cut (and *cut, when given, is 1). An empty or missing
//   field gives 1 and the empty text.
// - number: size 8 takes a double, size 13 or more the 13-byte decimal cell (never
//   through a double); the result is 8 or 13. A field that is not a number gives 0
//   and the null value of that form: a NaN double, or the null cell. Sizes 0 to 7 and
//   9 to 12 give 0 and leave the buffer as it was.
// - date types: size 13 or more; the cell gets the day number, the result is 13. A
//   field that is no date gives 0 and 13 zero bytes (the null date); a smaller
//   buffer gives 0 and stays as it was.
// A column the reader does not have, or one of another type, gives 0.
// *cut is 0 for every value that was not cut.
uint32_t TextFileGetField(HTEXTSRC source, uint16_t column, uint32_t size, void* buffer, BOOL* cut);
// TextFileGetField without the flag.
uint32_t TextFileReadRow(HTEXTSRC source, uint16_t column, uint32_t size, void* buffer);
// What the value that TextFileGetField (or TextFileReadRow) read last held besides its
// text, csvtext::ValueFlags: VALUE_CONTROL, a control byte (the value was dropped: the
// empty text, the null number or date); VALUE_UNSHOWN, characters that the code page
// cannot show, and VALUE_BROKEN, bytes that are no character of the file's encoding
// (both read as "?"); VALUE_ROUNDED, a number of more digits than a number holds.
uint32_t TextFileValueFlags(HTEXTSRC source);
// The file's line (from 1) where the current record begins; 0 without one.
uint32_t TextFileLineNumber(HTEXTSRC source);
// How the file writes its values, as decided when it was opened.
namespace csvtext {
struct Conventions;
}
const csvtext::Conventions* TextFileConventions(HTEXTSRC source);
// The fields of the title line that the last rewind passed over, as a text column
// reads them (cut to 255 bytes); empty when the file's first line is a row.
const std::vector<std::string>* TextFileTitles(HTEXTSRC source);
// The text of a column's field (from 1) on the current line whatever the column's type,
// as a text column reads it (control bytes stay). Answers the whole length.
uint32_t TextFileFieldText(HTEXTSRC source, uint16_t column, char* out, uint32_t size);
// A quote of the current line that is never closed: *column gets its field's column
// (from 1; the line's last field, which ends with the line), out its text; 0 for a line
// whose quotes close. Answers the field's whole length.
uint32_t TextFileUnclosedField(HTEXTSRC source, uint32_t* column, char* out, uint32_t size);
// Fields of the current line past the reader's columns that hold something: *column
// gets the first one's column (from 1), out the rest of the line from it; 0 when there
// is none (an empty field past the columns is nothing). Answers the rest's whole length.
uint32_t TextFileExtraField(HTEXTSRC source, uint32_t* column, char* out, uint32_t size);

// The steps of the reader.
// Reads the next record that is a row into the source's line (empty lines passed over;
// a record of several lines when a quoted field holds line ends):
// 1 a line, 0 none (end of file), -1 an error (out of memory, a line over
// TEXT_LINE_LIMIT, a failed read).
int TextFileReadLine(HTEXTSRC source);
// Cuts the field at *position of a zero-terminated line: leading blanks and TABs
// skipped; a field that begins with '"' ends at the next lone '"'
// ("" stands for one '"'), or at the line's end when none follows; any other field
// ends at the separator. At most size - 1 bytes are copied (whole characters) and
// terminated when size > 0. *position moves past the separator that follows the
// field, or to the line's end. Answers the field's whole length.
uint32_t TextFileNextField(const char** position, char separator, char* out, uint32_t size);
// The first character of the system profile's [intl] sList, "," when there is none,
// read once per process.
char GetListSeparator();
