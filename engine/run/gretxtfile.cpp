// Delimited text files: lines read through a buffer, fields cut by the list
// separator, values converted by the tools library's number and date reading.
#include "gretxtfile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "csvtext.h"
#include "diclave.h"
#include "numcore.h"
#include "wendrix.h"

static_assert(TEXT_LINE_LIMIT == csvtext::kLongestRecord, "a record is as long in every reader");

namespace {

constexpr uint32_t kReadSize = 64 * 1024;
constexpr uint32_t kFirstLineSize = 256;
constexpr uint32_t kDateSize = 13;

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

// Cuts the field at *position of a line that ends (with its NUL) at end. *flags gets
// what the field held besides its text (csvtext::ValueFlags; decoded: the line came
// through the decoder, whose marks of a character the code page cannot show and of
// bytes that are none are copied as "?").
uint32_t CutField(const char** position, const char* lineEnd, char separator, char* out, uint32_t size,
                  uint32_t* flags = nullptr, bool decoded = false) {
    const LeadBytes& leads = Leads();
    const bool* lead = leads.lead;
    const auto sep = static_cast<unsigned char>(separator);
    const auto* p = reinterpret_cast<const unsigned char*>(*position);
    const auto* end = reinterpret_cast<const unsigned char*>(lineEnd);
    uint32_t held = 0;
    // Blanks before the field are no part of it (a TAB is one, unless it parts fields).
    while (*p == ' ' || (*p == '\t' && sep != '\t')) ++p;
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
            if (*p == '\t') {
                // A TAB inside quotes in a file whose fields a TAB parts: a blank.
                put(reinterpret_cast<const unsigned char*>(" "), 1);
                ++p;
                continue;
            }
            const int n = CharBytes(p, lead);
            held |= csvtext::ValueFlagOf(*p, decoded);
            put(p, n);
            p += n;
        }
        // What stands between the closing quote and the separator is not part of it.
        while (*p && *p != sep) p += CharBytes(p, lead);
    } else if (!leads.dbcs) {
        const unsigned char* start = p;
        while (p + 8 <= end) {
            const uint64_t v = Load8(p);
            if (HasLess(v, 32) || HasByte(v, sep)) break;
            p += 8;
        }
        for (; *p && *p != sep; ++p) held |= csvtext::ValueFlagOf(*p, decoded);
        length = static_cast<uint32_t>(p - start);
        copied = length < room ? length : room;
        // Short fields, the most common, move as one block of 16 when both sides
        // have the room (the terminator below ends the copy).
        if (copied <= 16 && room >= 16 && start + 16 <= end + 1) std::memcpy(out, start, 16);
        else if (copied) std::memcpy(out, start, copied);
    } else {
        while (*p && *p != sep) {
            const int n = CharBytes(p, lead);
            held |= csvtext::ValueFlagOf(*p, decoded);
            put(p, n);
            p += n;
        }
    }
    if (*p == sep && *p) ++p;
    if (out && size) {
        out[copied] = '\0';
        if (held & (csvtext::VALUE_UNSHOWN | csvtext::VALUE_BROKEN))
            for (uint32_t i = 0; i < copied; ++i)
                if (out[i] == csvtext::kUnshown || out[i] == csvtext::kBroken) out[i] = '?';
    }
    if (flags) *flags = held;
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
    // How the file writes its values, decided once from its whole text (csvtext::Study).
    csvtext::Conventions conv;
    // The fields of the title line passed over at the last rewind (none: no title line).
    std::vector<std::string> titles;
    // The file's encoding; a UTF-8 or UTF-16 file's lines come through the decoder
    // into the system's code page, after the byte-order mark (markSize bytes).
    csvtext::Encoding encoding = csvtext::Encoding::Ansi;
    uint32_t markSize = 0;
    std::unique_ptr<csvtext::Decoder> decoder;
    // Decoded text not yet given to the buffer, from decodedPos; decodedEnd: the file's
    // bytes are all decoded.
    std::string decoded;
    size_t decodedPos = 0;
    bool decodedEnd = false;
    // The file's line (from 1) where the current record begins, and where the next byte
    // stands.
    uint32_t recordLine = 0;
    uint32_t nextLine = 1;
    bool decodes() const { return encoding != csvtext::Encoding::Ansi; }
    // What the value last read held (csvtext::ValueFlags).
    uint32_t valueFlags = 0;

    // Bytes read from the file (decoded) and not yet taken into a line.
    std::unique_ptr<char[]> buffer;
    uint32_t bufferPos = 0;
    uint32_t bufferEnd = 0;
    // Where a record's quoted fields stand: a line end inside one is part of the record.
    csvtext::RecordQuotes quotes{','};
    // The current line's quote is never closed: its field ends with the line.
    bool quoteUnclosed = false;
    // What followed the line of a quote never closed, read again before the buffer.
    std::string again;
    size_t againPos = 0;

    // Where the fields were last cut: field fieldIndex starts at fieldStart, and the
    // next one at nextStart when that is known.
    uint16_t fieldIndex = 1;
    const char* fieldStart = nullptr;
    const char* nextStart = nullptr;
    const char* lineEnd() const { return line.data() + lineLength; }

    ToolsPictureRequest request{};
    std::string plain;  // the number last read, in the plain form (csvtext::PlainNumber)
    int32_t dayZero = 0;         // the Julian day of day number 0, 1899-12-30
    // The month of the last ISO date read: its first Julian day and its length.
    int32_t isoYear = 0;
    int32_t isoMonth = 0;
    int32_t isoFirst = 0;
    int32_t isoDays = 0;
};

namespace {

// Room of the buffer: a piece read, and what a decoder held of the piece before.
constexpr uint32_t kBufferSize = kReadSize + 16;

// 1 bytes came, 0 end of file, -1 a failed read.
int Fill(TextSource& s) {
    DWORD got = 0;
    s.bufferPos = s.bufferEnd = 0;
    if (s.againPos < s.again.size()) {
        const size_t n = std::min<size_t>(kReadSize, s.again.size() - s.againPos);
        std::memcpy(s.buffer.get(), s.again.data() + s.againPos, n);
        s.againPos += n;
        if (s.againPos == s.again.size()) std::string().swap(s.again), s.againPos = 0;
        s.bufferEnd = static_cast<uint32_t>(n);
        return 1;
    }
    if (!s.decodes()) {
        if (!ReadFile(s.file, s.buffer.get(), kReadSize, &got, nullptr)) return -1;
        s.bufferEnd = got;
        return got ? 1 : 0;
    }
    // A piece may end inside a character (of a file whose lines differ, inside a line),
    // which then waits: read until a buffer's worth of text came, or the file ended.
    unsigned char raw[4096];
    while (s.decoded.size() - s.decodedPos < kReadSize && !s.decodedEnd) {
        if (!ReadFile(s.file, raw, sizeof raw, &got, nullptr)) return -1;
        try {
            s.decoder->decode(raw, got, got == 0, s.decoded);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        s.decodedEnd = got == 0;
    }
    const size_t n = std::min<size_t>(kReadSize, s.decoded.size() - s.decodedPos);
    std::memcpy(s.buffer.get(), s.decoded.data() + s.decodedPos, n);
    s.decodedPos += n;
    // What was given goes once it is half the text: each byte moves at most once more.
    if (s.decodedPos == s.decoded.size()) s.decoded.clear(), s.decodedPos = 0;
    else if (s.decodedPos > s.decoded.size() / 2) s.decoded.erase(0, s.decodedPos), s.decodedPos = 0;
    s.bufferEnd = static_cast<uint32_t>(n);
    return s.bufferEnd ? 1 : 0;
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

// A record whose quote is never closed ends with the line that opened the quote; what
// followed it (with the bytes taken from the buffer and not yet into the line, when
// there are), and what the buffer still holds, are read again. At the file's end a quote
// opened on the last line leaves that line whole; elsewhere (a record too long) a single
// line too long is no record: false, as when out of memory.
bool EndUnclosed(TextSource& s, bool atEnd, std::string_view taken = {}) {
    s.quoteUnclosed = true;
    size_t cut = 0, next = 0;
    if (!s.quotes.cutUnclosed(s.line.data(), s.lineLength, &cut, &next)) return atEnd;
    // The lines after the cut are read again, and counted again.
    uint32_t lines = 1;
    for (size_t i = 0; i < cut; ++i)
        lines += s.line[i] == '\n' || (s.line[i] == '\r' && (i + 1 == cut || s.line[i + 1] != '\n'));
    s.nextLine = s.recordLine + lines;
    try {
        std::string again(s.line.data() + next, s.lineLength - next);
        again += taken;
        again.append(s.buffer.get() + s.bufferPos, s.bufferEnd - s.bufferPos);
        again.append(s.again, s.againPos, std::string::npos);
        s.again = std::move(again);
    } catch (const std::bad_alloc&) {
        return false;
    }
    s.againPos = 0;
    s.bufferPos = s.bufferEnd = 0;
    s.lineLength = static_cast<uint32_t>(cut);
    return true;
}

// Reads the next record that is a row: an empty line, or one of blanks alone, is none.
// A line end inside a quoted field is part of the record.
int ReadLine(TextSource& s) {
    s.hasLine = false;
    s.quoteUnclosed = false;
    s.lineLength = 0;
    s.line[0] = '\0';
    s.quotes.restart();
    uint32_t taken = 0;  // bytes of the record whose quotes were looked at
    StartFields(s);
    s.recordLine = s.nextLine;
    if (s.failed) return -1;
    auto fail = [&s] {
        s.failed = true;
        s.lineLength = 0;
        s.line[0] = '\0';
        return -1;
    };
    auto quoteOpen = [&s, &taken] {
        const bool open = s.quotes.open(s.line.data(), taken, s.lineLength);
        taken = s.lineLength;
        return open;
    };
    for (;;) {
        if (s.bufferPos == s.bufferEnd) {
            const int got = Fill(s);
            if (got < 0) return fail();
            if (got == 0) {
                // The end of the file: a last line without its line end is a line, and a
                // quote still open is never closed.
                if (quoteOpen()) {
                    if (!EndUnclosed(s, true)) return fail();
                    break;
                }
                if (csvtext::IsBlankLine(s.line.data(), s.lineLength, s.decodes())) return 0;
                break;
            }
        }
        const char* begin = s.buffer.get() + s.bufferPos;
        const char* end = s.buffer.get() + s.bufferEnd;
        const char* q = begin;
        while (q + 8 <= end && !HasLess(Load8(reinterpret_cast<const unsigned char*>(q)), 32)) q += 8;
        while (q < end && static_cast<unsigned char>(*q) >= 32) ++q;
        if (!Append(s, begin, static_cast<uint32_t>(q - begin))) {
            // Too long for a record: a quote still open is never closed.
            if (!quoteOpen() || !EndUnclosed(s, false)) return fail();
            break;
        }
        s.bufferPos = static_cast<uint32_t>(q - s.buffer.get());
        if (q == end) continue;
        const char c = *q;
        ++s.bufferPos;
        if (c == '\n' || c == '\r') {
            // CR LF is one line end: the LF is taken when it follows, else left.
            bool pair = false;
            if (c == '\r') {
                if (s.bufferPos == s.bufferEnd && Fill(s) < 0) return fail();
                if (s.bufferPos < s.bufferEnd && s.buffer[s.bufferPos] == '\n') ++s.bufferPos, pair = true;
            }
            if (quoteOpen()) {
                // Inside a quoted field the line end is the value's, as the file has it;
                // after a stray quote the record ends with the line that opened it.
                const std::string_view lineEnd(pair ? "\r\n" : &c, pair ? 2 : 1);
                if (s.quotes.stray() || !Append(s, lineEnd.data(), static_cast<uint32_t>(lineEnd.size()))) {
                    if (!EndUnclosed(s, false, lineEnd)) return fail();
                    break;
                }
                ++s.nextLine;
                continue;
            }
            ++s.nextLine;
            if (!csvtext::IsBlankLine(s.line.data(), s.lineLength, s.decodes())) break;
            s.lineLength = 0;
            s.recordLine = s.nextLine;
            taken = 0;
            continue;
        }
        // A TAB is a blank, unless it parts the fields; another control byte stays (the
        // line's NUL excepted), and the value that holds it is dropped when it is read.
        const char kept = c == '\t' ? (s.separator == '\t' ? c : ' ') : (c == '\0' ? csvtext::kControl : c);
        if (!Append(s, &kept, 1)) {
            if (!quoteOpen() || !EndUnclosed(s, false, std::string_view(&kept, 1))) return fail();
            break;
        }
    }
    s.line[s.lineLength] = '\0';
    s.hasLine = true;
    StartFields(s);  // the line may have moved while it grew
    return 1;
}

bool Rewind(TextSource& s) {
    s.bufferPos = s.bufferEnd = 0;
    std::string().swap(s.again);
    s.againPos = 0;
    s.failed = false;
    s.nextLine = 1;
    s.recordLine = 0;
    if (s.decodes()) {
        s.decoder = std::make_unique<csvtext::Decoder>(s.encoding);
        s.decoded.clear();
        s.decodedPos = 0;
        s.decodedEnd = false;
    }
    if (SetFilePointer(s.file, static_cast<LONG>(s.markSize), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
        s.failed = true;
        return false;
    }
    return true;
}

// How the file writes its values, decided once from its whole text: its encoding
// from its start, then its separator, marks and date orders from past its mark to its
// end (csvtext::Study, as every reader of such files decides them). The file is left
// where it was, or past the mark when it was at the start. false when the file cannot
// be read.
bool Sniff(TextSource& s) {
    LONG high = 0;
    const DWORD at = SetFilePointer(s.file, 0, &high, FILE_CURRENT);
    if (at == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return false;
    if (SetFilePointer(s.file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    csvtext::Study study(csvtext::SystemCustom(ToolsLoadIntlSettings()));
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.buffer.get());
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(s.file, s.buffer.get(), kReadSize, &got, nullptr)) return false;
        if (!got) break;
        study.sniff(bytes, got);
        if (study.sniffed()) break;
    }
    s.encoding = study.encoding();
    s.markSize = study.markSize();
    s.separator = GetListSeparator();
    if (s.encoding != csvtext::Encoding::NotText) {
        if (SetFilePointer(s.file, static_cast<LONG>(s.markSize), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
            GetLastError() != NO_ERROR)
            return false;
        try {
            for (;;) {
                DWORD got = 0;
                if (!ReadFile(s.file, s.buffer.get(), kReadSize, &got, nullptr)) return false;
                study.read(bytes, got, got == 0);
                if (!got) break;
            }
            s.conv = study.finish();
        } catch (const std::bad_alloc&) {
            return false;
        }
        s.separator = s.conv.separator;
    }
    if (s.decodes()) s.decoder = std::make_unique<csvtext::Decoder>(s.encoding);
    const LONG back = at == 0 && high == 0 ? static_cast<LONG>(s.markSize) : static_cast<LONG>(at);
    SetFilePointer(s.file, back, high ? &high : nullptr, FILE_BEGIN);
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
    const uint32_t length = CutField(&p, s.lineEnd(), s.separator, out, size, &s.valueFlags, s.decodes());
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
    // A value that held a control byte is dropped, never read with the byte left out.
    const bool readable = length <= TEXT_NUMBER_FIELD && !(s.valueFlags & csvtext::VALUE_CONTROL);
    if (size >= 13) {
        // The bytes past the number's length are zero, as in every value cell.
        std::memset(out, 0, 13);
        if (readable && s.conv.form(column - 1u).decimal == '.' && PackPlainDecimal(work, out)) return 13;
    }
    // Read by the column's form (its marks, its currency or "%"): the plain form.
    const bool plain = readable && csvtext::PlainNumber(work, s.conv.form(column - 1u), s.plain);
    if (size >= 13 && plain && PackPlainDecimal(s.plain.c_str(), out)) return 13;
    ToolsPictureRequest& r = s.request;
    r.kind = TOOLS_PIC_NUMBER;
    r.text = s.plain.c_str();
    r.picture1 = r.picture2 = nullptr;
    r.valueMode = size == 8 ? TOOLS_VALUE_DOUBLE : TOOLS_VALUE_CELL;
    std::memset(r.number, 0, sizeof r.number);
    const bool ok = plain && ToolsPictureParseNumber(&r);
    if (size == 8) {
        const double value = ok ? r.real : std::numeric_limits<double>::quiet_NaN();
        std::memcpy(out, &value, sizeof value);
        return ok ? 8 : 0;
    }
    if (ok) {
        std::memcpy(out, r.number, 1 + (r.number[0] < 12 ? r.number[0] : 12));
        if (csvtext::DigitsLost(s.plain.c_str(), out)) s.valueFlags |= csvtext::VALUE_ROUNDED;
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
    if (CutColumn(s, column, work, sizeof work) > TEXT_NUMBER_FIELD || (s.valueFlags & csvtext::VALUE_CONTROL)) return 0;
    ToolsPictureRequest& r = s.request;
    r.kind = type == TEXT_COLUMN_DATETIME ? TOOLS_PIC_DATETIME : (type == TEXT_COLUMN_DATE ? TOOLS_PIC_DATE : TOOLS_PIC_TIME);
    r.text = work;
    // The column's date order, as the file's dates show it (none: the system's short date).
    const csvtext::DateOrder order = s.conv.dateOrder(column - 1u);
    r.picture1 = r.kind == TOOLS_PIC_TIME ? nullptr : csvtext::DatePictureOf(order);
    r.picture2 = nullptr;
    csvtext::TrimDateText(work, order);
    if (r.kind != TOOLS_PIC_TIME && csvtext::IsIsoDate(work)) {
        if (PackIsoDate(s, work, out)) return kDateSize;
        r.picture1 = csvtext::kIsoDatePicture;
        csvtext::IsoDateText(work);
    }
    if (!ToolsPictureParseDate(&r)) return 0;
    out[0] = static_cast<unsigned char>(datdti(out + 1, &r.date));
    return kDateSize;
}

// Whether the current line is the file's title line (csvtext::IsTitleLine). A text
// column tells nothing (a name is as good a value as any), so a file read as text alone
// has no title line.
// The fields of the current line (a trailing empty one not counted).
uint32_t FieldsOnLine(TextSource& s) {
    const char* p = s.line.data();
    const char* end = s.lineEnd();
    uint32_t count = 0;
    while (p < end) {
        const char* start = p;
        CutField(&p, end, s.separator, nullptr, 0);
        ++count;
        if (p == start) break;
    }
    return count;
}

bool IsTitleLine(TextSource& s) {
    unsigned char cell[kDateSize];
    const uint32_t fields = FieldsOnLine(s);
    return csvtext::IsTitleLine(s.types.size(), [&](size_t at) {
        const uint16_t type = s.types[at];
        const auto column = static_cast<uint16_t>(at + 1);
        const bool date = type == TEXT_COLUMN_DATETIME || type == TEXT_COLUMN_DATE || type == TEXT_COLUMN_TIME;
        if (type != TEXT_COLUMN_NUMBER && !date) return csvtext::TitleCell{false, false, false};
        if (at >= fields) return csvtext::TitleCell{true, true, false, true};
        if (CutColumn(s, column, nullptr, 0) == 0) return csvtext::TitleCell{true, true, false};
        const uint32_t read = type == TEXT_COLUMN_NUMBER ? ReadNumber(s, column, sizeof cell, cell)
                                                         : ReadDate(s, column, sizeof cell, cell, type);
        return csvtext::TitleCell{true, false, read != 0};
    });
}

// Reads the file's first line, passing over its title line when it has one. 1 a line,
// 0 none, -1 an error.
int ReadFirstLine(TextSource& s) {
    // A first line that names the separator ("sep=;") is no row.
    if (s.conv.separatorLine && ReadLine(s) != 1) return 0;
    s.titles.clear();
    const int got = ReadLine(s);
    if (got != 1 || !IsTitleLine(s)) return got;
    // Kept for what a run tells of them (headings of other columns than the inputs).
    try {
        const uint32_t fields = FieldsOnLine(s);
        char text[256];
        for (uint32_t c = 1; c <= fields && c <= 0xFFFF; ++c) {
            const char* p = FieldAt(s, static_cast<uint16_t>(c));
            CutField(&p, s.lineEnd(), s.separator, text, sizeof text, nullptr, s.decodes());
            s.titles.emplace_back(text);
        }
    } catch (const std::bad_alloc&) {
        s.titles.clear();
    }
    StartFields(s);
    return ReadLine(s);
}

}  // namespace

char GetListSeparator() {
    static const char separator = csvtext::ListSeparatorOf(ToolsLoadIntlSettings());
    return separator;
}

uint32_t TextFileNextField(const char** position, char separator, char* out, uint32_t size) {
    if (!position || !*position) {
        if (out && size) out[0] = '\0';
        return 0;
    }
    return CutField(position, *position + std::strlen(*position), separator, out, size);
}

HTEXTSRC TextFileOpen(HANDLE file, uint16_t columnCount, const uint16_t* columnTypes, BOOL readFirstLine,
                      TextOpenFault* fault) {
    TextOpenFault ignored;
    TextOpenFault& why = fault ? *fault : ignored;
    why = TEXT_OPEN_NO_MEMORY;
    if (!file || file == INVALID_HANDLE_VALUE || (columnCount && !columnTypes)) {
        why = TEXT_OPEN_READ_FAILED;
        return nullptr;
    }
    std::unique_ptr<TextSource> s(new (std::nothrow) TextSource);
    if (!s) return nullptr;
    try {
        s->types.assign(columnTypes, columnTypes + columnCount);
        s->line.resize(kFirstLineSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    s->buffer.reset(new (std::nothrow) char[kBufferSize]);
    if (!s->buffer) return nullptr;
    s->file = file;
    if (!Sniff(*s)) {
        why = TEXT_OPEN_READ_FAILED;
        return nullptr;
    }
    if (s->encoding == csvtext::Encoding::NotText) {
        why = TEXT_OPEN_NOT_TEXT;
        return nullptr;
    }
    s->quotes = csvtext::RecordQuotes(s->separator);
    StartFields(*s);
    ToolsPictureInit(&s->request);
    // Numbers are read by each column's form, in the plain form it gives.
    csvtext::ReadPlain(s->request);
    const DateTimeRecord zero{12, 30, 1899, 0, 0, 0, 0};
    s->dayZero = datdtj(&zero);
    if (readFirstLine) {
        const int got = Rewind(*s) ? ReadFirstLine(*s) : -1;
        if (got != 1) {
            why = got == 0 ? TEXT_OPEN_NO_ROW : TEXT_OPEN_READ_FAILED;
            return nullptr;
        }
    }
    why = TEXT_OPEN_OK;
    return s.release();
}

int TextFileClose(HTEXTSRC source) {
    if (!source) return 0;
    // Bytes read ahead and not taken go back to the file (a decoded file's bytes are
    // not those of its buffer: it stays where the reading left it).
    const size_t ahead = source->bufferEnd - source->bufferPos + (source->again.size() - source->againPos);
    if (!source->decodes() && ahead)
        SetFilePointer(source->file, -static_cast<LONG>(ahead), nullptr, FILE_CURRENT);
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
        if (source->valueFlags & csvtext::VALUE_CONTROL) {
            // Dropped: the empty text.
            if (size) static_cast<char*>(buffer)[0] = '\0';
            return 1;
        }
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

uint32_t TextFileValueFlags(HTEXTSRC source) { return source ? source->valueFlags : 0; }

uint32_t TextFileLineNumber(HTEXTSRC source) { return source && source->hasLine ? source->recordLine : 0; }

const csvtext::Conventions* TextFileConventions(HTEXTSRC source) { return source ? &source->conv : nullptr; }

const std::vector<std::string>* TextFileTitles(HTEXTSRC source) { return source ? &source->titles : nullptr; }

namespace {

// Copies the bytes from p to end as a field's text is copied: whole characters, at most
// size - 1 bytes and a NUL, the decoder's marks as "?". Answers the whole length.
uint32_t CopyText(const TextSource& s, const char* p, const char* end, char* out, uint32_t size) {
    const auto length = static_cast<uint32_t>(end - p);
    if (!out || !size) return length;
    const bool* lead = Leads().lead;
    uint32_t copied = 0;
    for (const auto* c = reinterpret_cast<const unsigned char*>(p); c < reinterpret_cast<const unsigned char*>(end);) {
        const uint32_t n = lead[*c] && c + 1 < reinterpret_cast<const unsigned char*>(end) ? 2 : 1;
        if (copied + n > size - 1) break;
        for (uint32_t i = 0; i < n; ++i, ++c) {
            const uint32_t flag = csvtext::ValueFlagOf(*c, s.decodes());
            out[copied++] = flag == csvtext::VALUE_UNSHOWN || flag == csvtext::VALUE_BROKEN ? '?' : static_cast<char>(*c);
        }
    }
    out[copied] = '\0';
    return length;
}

}  // namespace

uint32_t TextFileFieldText(HTEXTSRC source, uint16_t column, char* out, uint32_t size) {
    if (!HasColumn(source, column)) {
        if (out && size) out[0] = '\0';
        return 0;
    }
    const char* p = FieldAt(*source, column);
    return CutField(&p, source->lineEnd(), source->separator, out, size, nullptr, source->decodes());
}

uint32_t TextFileUnclosedField(HTEXTSRC source, uint32_t* column, char* out, uint32_t size) {
    if (column) *column = 0;
    if (out && size) out[0] = '\0';
    if (!source || !source->hasLine || !source->quoteUnclosed) return 0;
    // The field whose quote is never closed runs to the line's end: it is the last.
    const char* end = source->lineEnd();
    const char* p = source->line.data();
    const char* last = p;
    uint32_t count = 0;
    do {
        last = p;
        ++count;
        CutField(&p, end, source->separator, nullptr, 0);
    } while (p < end && p != last);
    if (column) *column = count;
    return CutField(&last, end, source->separator, out, size, nullptr, source->decodes());
}

uint32_t TextFileExtraField(HTEXTSRC source, uint32_t* column, char* out, uint32_t size) {
    if (column) *column = 0;
    if (out && size) out[0] = '\0';
    if (!source || !source->hasLine || source->types.empty()) return 0;
    const auto columns = static_cast<uint16_t>(source->types.size());
    const char* end = source->lineEnd();
    // Past the last column: where the cursor knows it after the column was read, else
    // cut again.
    const char* p = source->fieldIndex == columns ? source->nextStart : nullptr;
    if (!p) {
        p = FieldAt(*source, columns);
        CutField(&p, end, source->separator, nullptr, 0);
    }
    for (uint32_t n = uint32_t{columns} + 1; p < end; ++n) {
        const char* start = p;
        if (CutField(&p, end, source->separator, nullptr, 0) == 0) {
            if (p == start) break;
            continue;
        }
        while (*start == ' ') ++start;
        if (column) *column = n;
        return CopyText(*source, start, end, out, size);
    }
    return 0;
}

const char* TextOpenFaultText(TextOpenFault fault) {
    switch (fault) {
    case TEXT_OPEN_OK: return "";
    case TEXT_OPEN_NOT_TEXT: return "it is not a delimited text file";
    case TEXT_OPEN_NO_ROW: return "it holds no row";
    case TEXT_OPEN_READ_FAILED: return "it cannot be read";
    default: return "there is not enough memory";
    }
}
