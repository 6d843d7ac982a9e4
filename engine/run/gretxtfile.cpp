// Delimited text files: lines read through a buffer, fields cut by the list
// separator, values converted by the tools library's number and date reading.
#include "gretxtfile.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "diclave.h"
#include "numcore.h"
#include "wendrix.h"

namespace {

constexpr uint32_t kReadSize = 64 * 1024;
constexpr uint32_t kFirstLineSize = 256;
constexpr uint32_t kDateSize = 13;
// A text that begins with a four-digit year and a hyphen is an ISO 8601 date, which no
// system short date reads: it takes this picture (a time may follow, after a blank or
// a "T").
const char kIsoDate[] = "yyyy-MM-dd";

// Lead bytes of the system's code page, taken once from the tools library.
struct LeadBytes {
    bool dbcs = false;
    bool lead[256] = {};
};
const LeadBytes& Leads() {
    static const LeadBytes table = [] {
        LeadBytes t;
        t.dbcs = ToolsIsDbcs() != FALSE;
        if (t.dbcs)
            for (int c = 128; c < 256; ++c) t.lead[c] = ToolsIsLeadByte(c) != FALSE;
        return t;
    }();
    return table;
}

// Bytes of the character at p (a lead byte before the terminator is a byte alone).
inline int CharBytes(const unsigned char* p, const bool* lead) { return (lead[*p] && p[1]) ? 2 : 1; }

// Eight bytes at a time: whether a word holds a byte below n (n <= 128), a zero byte,
// or a given byte.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;
inline uint64_t Load8(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline bool HasLess(uint64_t v, uint8_t n) { return ((v - kOnes * n) & ~v & kHighs) != 0; }
inline bool HasZero(uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; }
inline bool HasByte(uint64_t v, uint8_t b) { return HasZero(v ^ (kOnes * b)); }

// Cuts the field at *position of a line that ends (with its NUL) at end.
uint32_t CutField(const char** position, const char* lineEnd, char separator, char* out, uint32_t size) {
    const LeadBytes& leads = Leads();
    const bool* lead = leads.lead;
    const auto sep = static_cast<unsigned char>(separator);
    const auto* p = reinterpret_cast<const unsigned char*>(*position);
    const auto* end = reinterpret_cast<const unsigned char*>(lineEnd);
    while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
    const uint32_t room = (out && size) ? size - 1 : 0;
    uint32_t length = 0, copied = 0;
    bool full = false;
    auto put = [&](const unsigned char* c, uint32_t n) {
        if (!full && copied + n <= room) {
            std::memcpy(out + copied, c, n);
            copied += n;
        } else {
            full = true;  // later characters are counted, not copied
        }
        length += n;
    };
    if (*p == '"') {
        ++p;
        while (*p) {
            if (*p == '"') {
                if (p[1] != '"') {
                    ++p;
                    break;
                }
                put(p, 1);
                p += 2;
                continue;
            }
            const int n = CharBytes(p, lead);
            put(p, n);
            p += n;
        }
        // What stands between the closing quote and the separator is not part of it.
        while (*p && *p != sep) p += CharBytes(p, lead);
    } else if (!leads.dbcs) {
        const unsigned char* start = p;
        while (p + 8 <= end) {
            const uint64_t v = Load8(p);
            if (HasZero(v) || HasByte(v, sep)) break;
            p += 8;
        }
        while (*p && *p != sep) ++p;
        length = static_cast<uint32_t>(p - start);
        copied = length < room ? length : room;
        // Short fields, the most common, move as one block of 16 when both sides
        // have the room (the terminator below ends the copy).
        if (copied <= 16 && room >= 16 && start + 16 <= end + 1) std::memcpy(out, start, 16);
        else if (copied) std::memcpy(out, start, copied);
    } else {
        while (*p && *p != sep) {
            const int n = CharBytes(p, lead);
            put(p, n);
            p += n;
        }
    }
    if (*p == sep && *p) ++p;
    if (out && size) out[copied] = '\0';
    *position = reinterpret_cast<const char*>(p);
    return length;
}

}  // namespace

struct TextSource {
    HANDLE file = nullptr;
    std::vector<uint16_t> types;
    std::vector<char> line;  // the current line, zero-terminated
    uint32_t lineLength = 0;
    bool hasLine = false;
    bool failed = false;  // a read error: nothing more until a rewind
    char separator = ',';

    // Bytes read from the file and not yet taken into a line.
    std::unique_ptr<char[]> buffer;
    uint32_t bufferPos = 0;
    uint32_t bufferEnd = 0;

    // Where the fields were last cut: field fieldIndex starts at fieldStart, and the
    // next one at nextStart when that is known.
    uint16_t fieldIndex = 1;
    const char* fieldStart = nullptr;
    const char* nextStart = nullptr;
    const char* lineEnd() const { return line.data() + lineLength; }

    ToolsPictureRequest request{};
    bool plainDecimals = false;  // the system's decimal point is "."
    int32_t dayZero = 0;         // the Julian day of day number 0, 1899-12-30
    // The month of the last ISO date read: its first Julian day and its length.
    int32_t isoYear = 0;
    int32_t isoMonth = 0;
    int32_t isoFirst = 0;
    int32_t isoDays = 0;
};

namespace {

// 1 bytes came, 0 end of file, -1 a failed read.
int Fill(TextSource& s) {
    DWORD got = 0;
    s.bufferPos = s.bufferEnd = 0;
    if (!ReadFile(s.file, s.buffer.get(), kReadSize, &got, nullptr)) return -1;
    s.bufferEnd = got;
    return got ? 1 : 0;
}

bool Append(TextSource& s, const char* bytes, uint32_t n) {
    if (!n) return true;
    if (n > TEXT_LINE_LIMIT - s.lineLength) return false;
    const size_t need = size_t{s.lineLength} + n + 1;
    if (need > s.line.size()) {
        size_t grown = s.line.size() * 2;
        if (grown < need) grown = need;
        if (grown > size_t{TEXT_LINE_LIMIT} + 1) grown = size_t{TEXT_LINE_LIMIT} + 1;
        try {
            s.line.resize(grown);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    std::memcpy(s.line.data() + s.lineLength, bytes, n);
    s.lineLength += n;
    return true;
}

void StartFields(TextSource& s) {
    s.fieldIndex = 1;
    s.fieldStart = s.line.data();
    s.nextStart = nullptr;
}

int ReadLine(TextSource& s) {
    s.hasLine = false;
    s.lineLength = 0;
    s.line[0] = '\0';
    StartFields(s);
    if (s.failed) return -1;
    auto fail = [&s] {
        s.failed = true;
        s.lineLength = 0;
        s.line[0] = '\0';
        return -1;
    };
    for (;;) {
        if (s.bufferPos == s.bufferEnd) {
            const int got = Fill(s);
            if (got < 0) return fail();
            if (got == 0) {
                // The end of the file: a last line without its line end is a line,
                // nothing (or only dropped control bytes) is none.
                if (s.lineLength == 0) return 0;
                break;
            }
        }
        const char* begin = s.buffer.get() + s.bufferPos;
        const char* end = s.buffer.get() + s.bufferEnd;
        const char* q = begin;
        while (q + 8 <= end && !HasLess(Load8(reinterpret_cast<const unsigned char*>(q)), 32)) q += 8;
        while (q < end && static_cast<unsigned char>(*q) >= 32) ++q;
        if (!Append(s, begin, static_cast<uint32_t>(q - begin))) return fail();
        s.bufferPos = static_cast<uint32_t>(q - s.buffer.get());
        if (q == end) continue;
        const char c = *q;
        ++s.bufferPos;
        if (c == '\n') break;
        if (c == '\r') {
            // CR LF is one line end: the LF is taken when it follows, else left.
            if (s.bufferPos == s.bufferEnd && Fill(s) < 0) return fail();
            if (s.bufferPos < s.bufferEnd && s.buffer[s.bufferPos] == '\n') ++s.bufferPos;
            break;
        }
        // other control bytes are dropped
    }
    s.line[s.lineLength] = '\0';
    s.hasLine = true;
    StartFields(s);  // the line may have moved while it grew
    return 1;
}

bool Rewind(TextSource& s) {
    s.bufferPos = s.bufferEnd = 0;
    s.failed = false;
    if (SetFilePointer(s.file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
        s.failed = true;
        return false;
    }
    return true;
}

// The start of a field of the current line, from 1.
const char* FieldAt(TextSource& s, uint16_t column) {
    if (column < s.fieldIndex) StartFields(s);
    while (s.fieldIndex < column) {
        if (s.nextStart) {
            s.fieldStart = s.nextStart;
            s.nextStart = nullptr;
        } else {
            CutField(&s.fieldStart, s.lineEnd(), s.separator, nullptr, 0);
        }
        ++s.fieldIndex;
    }
    return s.fieldStart;
}

// Cuts the field of a column into out; the cursor learns where the next one starts.
uint32_t CutColumn(TextSource& s, uint16_t column, char* out, uint32_t size) {
    const char* p = FieldAt(s, column);
    const uint32_t length = CutField(&p, s.lineEnd(), s.separator, out, size);
    s.nextStart = p;
    return length;
}

bool HasColumn(const TextSource* s, uint16_t column) { return s && column >= 1 && column <= s->types.size(); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal text ("-1234.50": a minus, digits, a point, digits, nothing else) of
// at most 18 significant digits, which the cell holds exactly, packed straight into
// the cell; false for any other text, which the tools library reads.
bool PackPlainDecimal(const char* text, unsigned char* cell) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    uint8_t digits[24];
    int count = 0, exponent = 0;  // the value is 0.d1d2... x 10^exponent
    bool any = false, point = false;
    for (;; ++p) {
        if (IsDigit(*p)) {
            any = true;
            if (count == 0 && *p == '0') {
                if (point) --exponent;  // zeros after the point move the first digit down
                continue;
            }
            if (count == 18) return false;
            digits[count++] = static_cast<uint8_t>(*p - '0');
            if (!point) ++exponent;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (*p || !any) return false;
    while (count > 0 && digits[count - 1] == 0) --count;
    // Base-100 pairs need an even decimal exponent.
    uint8_t dec[22];
    int n = 0;
    if (exponent % 2 != 0) {
        dec[n++] = 0;
        ++exponent;
    }
    for (int i = 0; i < count; ++i) dec[n++] = digits[i];
    if (n % 2 != 0) dec[n++] = 0;
    uint8_t pairs[11];
    for (int i = 0; i < n / 2; ++i) pairs[i] = static_cast<uint8_t>(dec[2 * i] * 10 + dec[2 * i + 1]);
    if (count == 0) n = 0;
    cell[0] = static_cast<unsigned char>(numpack(pairs, n / 2, negative, exponent / 2 + kNumBias, cell + 1));
    return true;
}

uint32_t ReadNumber(TextSource& s, uint16_t column, uint32_t size, unsigned char* out) {
    if (size != 8 && size < 13) return 0;
    char work[TEXT_NUMBER_FIELD + 1];
    const uint32_t length = CutColumn(s, column, work, sizeof work);
    if (size >= 13) {
        // The bytes past the number's length are zero, as in every value cell.
        std::memset(out, 0, 13);
        if (length <= TEXT_NUMBER_FIELD && s.plainDecimals && PackPlainDecimal(work, out)) return 13;
    }
    ToolsPictureRequest& r = s.request;
    r.kind = TOOLS_PIC_NUMBER;
    r.text = work;
    r.picture1 = r.picture2 = nullptr;
    r.valueMode = size == 8 ? TOOLS_VALUE_DOUBLE : TOOLS_VALUE_CELL;
    std::memset(r.number, 0, sizeof r.number);
    const bool ok = length <= TEXT_NUMBER_FIELD && ToolsPictureParseNumber(&r);
    if (size == 8) {
        const double value = ok ? r.real : std::numeric_limits<double>::quiet_NaN();
        std::memcpy(out, &value, sizeof value);
        return ok ? 8 : 0;
    }
    if (ok) {
        std::memcpy(out, r.number, 1 + (r.number[0] < 12 ? r.number[0] : 12));
        return 13;
    }
    ToolsNumSetNull(out);
    return 0;
}

// The day number of an ISO date alone ("2024-01-31"), when the text is one and the
// date is real; other texts go to the tools library. The month's first day and length
// come from the date library once per month met.
bool PackIsoDate(TextSource& s, const char* t, unsigned char* cell) {
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(t[i])) return false;
    if (t[4] != '-' || t[7] != '-' || t[10] != '\0') return false;
    const int32_t year = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    const int32_t month = (t[5] - '0') * 10 + (t[6] - '0');
    const int32_t day = (t[8] - '0') * 10 + (t[9] - '0');
    if (month < 1 || month > 12 || day < 1) return false;
    if (year != s.isoYear || month != s.isoMonth) {
        const DateTimeRecord first{month, 1, year, 0, 0, 0, 0};
        const DateTimeRecord next{month == 12 ? 1 : month + 1, 1, month == 12 ? year + 1 : year, 0, 0, 0, 0};
        s.isoFirst = datdtj(&first);
        s.isoDays = datdtj(&next) - s.isoFirst;
        s.isoYear = year;
        s.isoMonth = month;
    }
    if (day > s.isoDays) return false;
    cell[0] = static_cast<unsigned char>(numlltn(cell + 1, int64_t{s.isoFirst} + day - 1 - s.dayZero));
    return true;
}

uint32_t ReadDate(TextSource& s, uint16_t column, uint32_t size, unsigned char* out, uint16_t type) {
    if (size < kDateSize) return 0;
    std::memset(out, 0, kDateSize);
    char work[TEXT_NUMBER_FIELD + 1];
    if (CutColumn(s, column, work, sizeof work) > TEXT_NUMBER_FIELD) return 0;
    ToolsPictureRequest& r = s.request;
    r.kind = type == TEXT_COLUMN_DATETIME ? TOOLS_PIC_DATETIME : (type == TEXT_COLUMN_DATE ? TOOLS_PIC_DATE : TOOLS_PIC_TIME);
    r.text = work;
    r.picture1 = r.picture2 = nullptr;
    if (r.kind != TOOLS_PIC_TIME && IsDigit(work[0]) && IsDigit(work[1]) && IsDigit(work[2]) && IsDigit(work[3]) &&
        work[4] == '-') {
        if (PackIsoDate(s, work, out)) return kDateSize;
        r.picture1 = kIsoDate;
        if (std::strlen(work) > 11 && work[10] == 'T' && IsDigit(work[11])) work[10] = ' ';
    }
    if (!ToolsPictureParseDate(&r)) return 0;
    out[0] = static_cast<unsigned char>(datdti(out + 1, &r.date));
    return kDateSize;
}

// Whether the current line is the file's title line: at least one column is a number
// or a date, and every such column holds a text that is not empty and that its type
// does not read. A text column tells nothing (a name is as good a value as any), so a
// file read as text alone has no title line.
bool IsTitleLine(TextSource& s) {
    bool typed = false;
    unsigned char cell[kDateSize];
    for (size_t at = 0; at < s.types.size(); ++at) {
        const uint16_t type = s.types[at];
        const auto column = static_cast<uint16_t>(at + 1);
        const bool date = type == TEXT_COLUMN_DATETIME || type == TEXT_COLUMN_DATE || type == TEXT_COLUMN_TIME;
        if (type != TEXT_COLUMN_NUMBER && !date) continue;
        typed = true;
        if (CutColumn(s, column, nullptr, 0) == 0) return false;
        const uint32_t read = type == TEXT_COLUMN_NUMBER ? ReadNumber(s, column, sizeof cell, cell)
                                                         : ReadDate(s, column, sizeof cell, cell, type);
        if (read) return false;
    }
    return typed;
}

// Reads the file's first line, passing over its title line when it has one. 1 a line,
// 0 none, -1 an error.
int ReadFirstLine(TextSource& s) {
    const int got = ReadLine(s);
    if (got != 1 || !IsTitleLine(s)) return got;
    return ReadLine(s);
}

}  // namespace

char GetListSeparator() {
    static const char separator = [] {
        const ToolsIntlSettings* settings = ToolsLoadIntlSettings();
        const char c = settings ? settings->list[0] : '\0';
        // A separator that would stand for itself elsewhere in a field reads as ",".
        if (c == '\0' || c == '"' || c == ' ' || Leads().lead[static_cast<unsigned char>(c)]) return ',';
        return c;
    }();
    return separator;
}

uint32_t TextFileNextField(const char** position, char separator, char* out, uint32_t size) {
    if (!position || !*position) {
        if (out && size) out[0] = '\0';
        return 0;
    }
    return CutField(position, *position + std::strlen(*position), separator, out, size);
}

HTEXTSRC TextFileOpen(HANDLE file, uint16_t columnCount, const uint16_t* columnTypes, BOOL readFirstLine) {
    if (!file || file == INVALID_HANDLE_VALUE || (columnCount && !columnTypes)) return nullptr;
    std::unique_ptr<TextSource> s(new (std::nothrow) TextSource);
    if (!s) return nullptr;
    try {
        s->types.assign(columnTypes, columnTypes + columnCount);
        s->line.resize(kFirstLineSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    s->buffer.reset(new (std::nothrow) char[kReadSize]);
    if (!s->buffer) return nullptr;
    s->file = file;
    s->separator = GetListSeparator();
    StartFields(*s);
    ToolsPictureInit(&s->request);
    s->plainDecimals = std::strcmp(s->request.decimalSep, ".") == 0 || s->request.decimalSep[0] == '\0';
    const DateTimeRecord zero{12, 30, 1899, 0, 0, 0, 0};
    s->dayZero = datdtj(&zero);
    if (readFirstLine && (!Rewind(*s) || ReadFirstLine(*s) != 1)) return nullptr;
    return s.release();
}

int TextFileClose(HTEXTSRC source) {
    if (!source) return 0;
    // Bytes read ahead and not taken go back to the file.
    if (source->bufferEnd > source->bufferPos)
        SetFilePointer(source->file, -static_cast<LONG>(source->bufferEnd - source->bufferPos), nullptr, FILE_CURRENT);
    delete source;
    return 1;
}

int TextFileRewind(HTEXTSRC source, BOOL next) {
    if (!source) return 0;
    if (next) return ReadLine(*source) == 1 ? 1 : 0;
    if (!Rewind(*source)) return 0;
    return ReadFirstLine(*source) == 1 ? 1 : 0;
}

int TextFileFailed(HTEXTSRC source) { return source && source->failed ? 1 : 0; }

int TextFileReadLine(HTEXTSRC source) { return source ? ReadLine(*source) : -1; }

uint32_t TextFileFieldWidth(HTEXTSRC source, uint16_t column) {
    if (!HasColumn(source, column)) return 0;
    switch (source->types[column - 1]) {
    case TEXT_COLUMN_TEXT: {
        return CutColumn(*source, column, nullptr, 0) + 1;
    }
    case TEXT_COLUMN_NUMBER:
        return 8;
    case TEXT_COLUMN_DATETIME:
    case TEXT_COLUMN_DATE:
    case TEXT_COLUMN_TIME:
        return kDateSize;
    default:
        return 0;
    }
}

uint32_t TextFileFieldLength(HTEXTSRC source, uint16_t column) {
    return HasColumn(source, column) ? CutColumn(*source, column, nullptr, 0) : 0;
}

uint32_t TextFileGetField(HTEXTSRC source, uint16_t column, uint32_t size, void* buffer, BOOL* cut) {
    if (cut) *cut = FALSE;
    if (!HasColumn(source, column) || (!buffer && size)) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    const uint16_t type = source->types[column - 1];
    switch (type) {
    case TEXT_COLUMN_TEXT: {
        const uint32_t length = CutColumn(*source, column, static_cast<char*>(buffer), size);
        if (cut && length + 1 > size) *cut = TRUE;
        return length + 1;
    }
    case TEXT_COLUMN_NUMBER:
        return ReadNumber(*source, column, size, out);
    case TEXT_COLUMN_DATETIME:
    case TEXT_COLUMN_DATE:
    case TEXT_COLUMN_TIME:
        return ReadDate(*source, column, size, out, type);
    default:
        return 0;
    }
}

uint32_t TextFileReadRow(HTEXTSRC source, uint16_t column, uint32_t size, void* buffer) {
    return TextFileGetField(source, column, size, buffer, nullptr);
}
