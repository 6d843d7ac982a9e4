// Delimited text files: lines read through a buffer, fields cut by the list
// separator, values converted by the tools library's number and date reading.
#include "gretxtfile.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "diclave.h"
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
    bool lead[256] = {};
};
const LeadBytes& Leads() {
    static const LeadBytes table = [] {
        LeadBytes t;
        if (ToolsIsDbcs())
            for (int c = 128; c < 256; ++c) t.lead[c] = ToolsIsLeadByte(c) != FALSE;
        return t;
    }();
    return table;
}

// Bytes of the character at p (a lead byte before the terminator is a byte alone).
inline int CharBytes(const unsigned char* p, const bool* lead) { return (lead[*p] && p[1]) ? 2 : 1; }

uint32_t CutField(const char** position, char separator, char* out, uint32_t size) {
    const bool* lead = Leads().lead;
    const auto sep = static_cast<unsigned char>(separator);
    const auto* p = reinterpret_cast<const unsigned char*>(*position);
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
    } else {
        const unsigned char* start = p;
        bool plain = true;  // no double-byte character: one copy at the end
        while (*p && *p != sep) {
            if (lead[*p] && p[1]) {
                plain = false;
                p += 2;
            } else {
                ++p;
            }
        }
        if (plain) {
            length = static_cast<uint32_t>(p - start);
            copied = length < room ? length : room;
            if (copied) std::memcpy(out, start, copied);
        } else {
            for (const unsigned char* c = start; c < p;) {
                const int n = CharBytes(c, lead);
                put(c, n);
                c += n;
            }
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

    // Where the fields were last cut: field fieldIndex starts at fieldStart.
    uint16_t fieldIndex = 1;
    const char* fieldStart = nullptr;

    ToolsPictureRequest request{};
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
        CutField(&s.fieldStart, s.separator, nullptr, 0);
        ++s.fieldIndex;
    }
    return s.fieldStart;
}

bool HasColumn(const TextSource* s, uint16_t column) { return s && column >= 1 && column <= s->types.size(); }

uint32_t ReadNumber(TextSource& s, const char* field, uint32_t size, unsigned char* out) {
    if (size != 8 && size < 13) return 0;
    char work[TEXT_NUMBER_FIELD + 1];
    const uint32_t length = CutField(&field, s.separator, work, sizeof work);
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
    // The bytes past the number's length are zero, as in every value cell.
    std::memset(out, 0, 13);
    if (ok) {
        std::memcpy(out, r.number, 1 + (r.number[0] < 12 ? r.number[0] : 12));
        return 13;
    }
    ToolsNumSetNull(out);
    return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint32_t ReadDate(TextSource& s, const char* field, uint32_t size, unsigned char* out, uint16_t type) {
    if (size < kDateSize) return 0;
    std::memset(out, 0, kDateSize);
    char work[TEXT_NUMBER_FIELD + 1];
    if (CutField(&field, s.separator, work, sizeof work) > TEXT_NUMBER_FIELD) return 0;
    ToolsPictureRequest& r = s.request;
    r.kind = type == TEXT_COLUMN_DATETIME ? TOOLS_PIC_DATETIME : (type == TEXT_COLUMN_DATE ? TOOLS_PIC_DATE : TOOLS_PIC_TIME);
    r.text = work;
    r.picture1 = r.picture2 = nullptr;
    if (r.kind != TOOLS_PIC_TIME && IsDigit(work[0]) && IsDigit(work[1]) && IsDigit(work[2]) && IsDigit(work[3]) &&
        work[4] == '-') {
        r.picture1 = kIsoDate;
        if (std::strlen(work) > 11 && work[10] == 'T' && IsDigit(work[11])) work[10] = ' ';
    }
    if (!ToolsPictureParseDate(&r)) return 0;
    out[0] = static_cast<unsigned char>(datdti(out + 1, &r.date));
    return kDateSize;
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
    return CutField(position, separator, out, size);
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
    if (readFirstLine && (!Rewind(*s) || ReadLine(*s) != 1)) return nullptr;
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
    if (!next && !Rewind(*source)) return 0;
    return ReadLine(*source) == 1 ? 1 : 0;
}

int TextFileReadLine(HTEXTSRC source) { return source ? ReadLine(*source) : -1; }

uint32_t TextFileFieldWidth(HTEXTSRC source, uint16_t column) {
    if (!HasColumn(source, column)) return 0;
    switch (source->types[column - 1]) {
    case TEXT_COLUMN_TEXT: {
        const char* field = FieldAt(*source, column);
        return CutField(&field, source->separator, nullptr, 0) + 1;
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

uint32_t TextFileGetField(HTEXTSRC source, uint16_t column, uint32_t size, void* buffer, BOOL* cut) {
    if (cut) *cut = FALSE;
    if (!HasColumn(source, column) || (!buffer && size)) return 0;
    const char* field = FieldAt(*source, column);
    auto* out = static_cast<unsigned char*>(buffer);
    const uint16_t type = source->types[column - 1];
    switch (type) {
    case TEXT_COLUMN_TEXT: {
        const uint32_t length = CutField(&field, source->separator, static_cast<char*>(buffer), size);
        if (cut && length + 1 > size) *cut = TRUE;
        return length + 1;
    }
    case TEXT_COLUMN_NUMBER:
        return ReadNumber(*source, field, size, out);
    case TEXT_COLUMN_DATETIME:
    case TEXT_COLUMN_DATE:
    case TEXT_COLUMN_TIME:
        return ReadDate(*source, field, size, out, type);
    default:
        return 0;
    }
}

uint32_t TextFileReadRow(HTEXTSRC source, uint16_t column, uint32_t size, void* buffer) {
    return TextFileGetField(source, column, size, buffer, nullptr);
}
