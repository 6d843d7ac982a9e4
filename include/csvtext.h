// What a delimited text file's bytes are, and how its lines become lines of the
// report's character set: one rule for every reader of such files (the engine's reader
// of a report's data file and a program's reader of a file's columns).
//
// - Encoding: a file that begins with a UTF-16 byte-order mark is UTF-16, and so is one
//   without it whose start is text with a NUL in every other byte (ASCII in UTF-16: the
//   NULs tell the order); one that begins with the UTF-8 mark, or whose sequences
//   beyond ASCII are valid UTF-8 more often than not, is UTF-8 (a file cut in its last
//   character, a stray byte of another code page, a byte lost: still UTF-8, each bad
//   spot a "?"); any other file with a NUL byte is no delimited text file; any other
//   file is in the system's code page. The mark is no part of the first line.
// - Texts of UTF-8 and UTF-16 files are brought into the system's code page: a
//   character it cannot show stands as kUnshown in the line, one for each character (a
//   UTF-16 surrogate pair is one), and bytes that are no character as kBroken; both
//   read as "?".
// - Records: lines end at CR, LF or CR LF, except inside a field in double quotes, which
//   holds line ends as it holds separators (RecordQuotes). A quote never closed by the
//   file's end, or within kLongestRecord bytes, ends its field with its line, and the
//   next line is the next record. A record that is empty or holds blanks (and control
//   bytes) alone is no row; a record of separators alone is a row of empty values.
// - Separator: the system's list separator, unless the file's first records split
//   alike by another (",", ";" or TAB) and not by it (SeparatorOf).
// - A TAB is a blank (unless it parts the fields). A line end inside quotes is part of
//   the value. Any other control
//   byte stays in the line, and the value that holds it is dropped (no value, never the
//   bytes around it glued together).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "wendrix.h"

namespace csvtext {

// Mixed: UTF-8 beside lines of the system's code page (a file that two tools wrote
// to): each line is read by what it holds.
enum class Encoding : uint8_t { Ansi, Utf8, Utf16LE, Utf16BE, NotText, Mixed };

// In a decoded line: a character the code page cannot show, and bytes that are no
// character of the file's encoding. Control bytes of the file itself never stand as
// these (a decoded SUB or STX becomes kControl).
constexpr char kUnshown = '\x1A';
constexpr char kBroken = '\x02';
constexpr char kControl = '\x01';

// A record whose quote is still open after this many bytes takes the quote as never
// closed: one stray quote never makes the rest of a file one value.
constexpr size_t kLongestRecord = size_t{16} << 20;

// What a value held, besides its text.
enum ValueFlags : uint32_t {
    VALUE_CONTROL = 1,  // a control byte: the value is dropped
    VALUE_UNSHOWN = 2,  // a character the code page cannot show: read as "?"
    VALUE_BROKEN = 4,   // bytes that are no character of the file's encoding: read as "?"
    VALUE_ROUNDED = 8,  // a number of more digits than a number holds: rounded
};

// UTF-8, one byte at a time: whole characters, and the spots where the bytes are none
// (a byte that begins nothing, a sequence cut short). No overlong forms, no
// surrogates, nothing past U+10FFFF.
class Utf8Reader {
public:
    enum Step { More, Character, Broken, BrokenAgain };
    // Character: codePoint() is whole. Broken: the byte is no character. BrokenAgain:
    // the sequence before the byte was cut short, and the byte begins afresh (take it
    // again).
    Step take(unsigned char c) {
        if (pending_) {
            if (c < low_ || c > high_) {
                pending_ = 0;
                return BrokenAgain;
            }
            low_ = 0x80, high_ = 0xBF;
            codePoint_ = codePoint_ << 6 | (c & 0x3Fu);
            return --pending_ ? More : Character;
        }
        if (c < 0x80) {
            codePoint_ = c;
            return Character;
        }
        low_ = 0x80, high_ = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) pending_ = 1, codePoint_ = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF) pending_ = 2, codePoint_ = c & 0x0Fu, low_ = c == 0xE0 ? 0xA0 : 0x80, high_ = c == 0xED ? 0x9F : 0xBF;
        else if (c >= 0xF0 && c <= 0xF4) pending_ = 3, codePoint_ = c & 0x07u, low_ = c == 0xF0 ? 0x90 : 0x80, high_ = c == 0xF4 ? 0x8F : 0xBF;
        else return Broken;
        return More;
    }
    // Inside a sequence: the bytes end here, the character is cut.
    bool inside() const { return pending_ != 0; }
    void reset() { pending_ = 0; }
    uint32_t codePoint() const { return codePoint_; }

private:
    uint32_t pending_ = 0, codePoint_ = 0;
    unsigned char low_ = 0x80, high_ = 0xBF;
};

// Looks at a file's bytes from its start, given in pieces, and decides its encoding.
class Sniffer {
public:
    void feed(const unsigned char* p, size_t n) {
        for (; n && headCount_ < 3; --n) head_[headCount_++] = *p, scan(p++, 1);
        scan(p, n);
    }
    // Whether the rest of the file could change the answer.
    bool decided() const { return utf16() != Encoding::Ansi || (nul_ && sampled_ == kSample); }
    Encoding encoding() const {
        if (const Encoding wide = utf16(); wide != Encoding::Ansi) return wide;
        if (nul_) return unmarkedUtf16();
        if (utf8Mark()) return Encoding::Utf8;
        // Text of another code page is almost never valid UTF-8 beyond ASCII: no UTF-8
        // character at all is the code page, no spot that is none is UTF-8. Both: lines
        // of either kind, each read by what it holds (Decoder), and the user is told.
        if (characters_ == 0) return Encoding::Ansi;
        return broken_ == 0 ? Encoding::Utf8 : Encoding::Mixed;
    }
    // Bytes of the byte-order mark at the file's start.
    uint32_t markSize() const {
        if (utf16() != Encoding::Ansi) return 2;
        return utf8Mark() ? 3 : 0;
    }

private:
    // The start of the file that tells UTF-16 without its mark.
    static constexpr uint32_t kSample = 4096;

    Encoding utf16() const {
        if (headCount_ >= 2 && head_[0] == 0xFF && head_[1] == 0xFE) return Encoding::Utf16LE;
        if (headCount_ >= 2 && head_[0] == 0xFE && head_[1] == 0xFF) return Encoding::Utf16BE;
        return Encoding::Ansi;
    }
    // Text with a NUL in every other byte: NULs on one side of the pairs alone (the
    // second byte of little-endian ASCII, the first of big-endian), and at least a
    // quarter of the pairs an ASCII character beside its NUL.
    Encoding unmarkedUtf16() const {
        const uint32_t pairs = sampled_ / 2;
        for (uint32_t side = 0; side < 2; ++side)
            if (zeros_[side] != 0 && zeros_[1 - side] == 0 && asciiPairs_[side] != 0 && asciiPairs_[side] * 4 >= pairs)
                return side == 1 ? Encoding::Utf16LE : Encoding::Utf16BE;
        return Encoding::NotText;
    }
    bool utf8Mark() const { return headCount_ == 3 && head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF; }
    void sample(unsigned char c) {
        const uint32_t side = sampled_ & 1;  // 0: the first byte of a pair
        if (c == 0) ++zeros_[side];
        if (side == 1) {
            // A little-endian ASCII character is {c, 0}, its NUL on side 1; a big-endian
            // one {0, c}.
            const auto ascii = [](unsigned char b) { return b >= 0x20 ? b < 0x7F : b == '\t' || b == '\r' || b == '\n'; };
            if (c == 0 && ascii(previous_)) ++asciiPairs_[1];
            if (previous_ == 0 && ascii(c)) ++asciiPairs_[0];
        }
        previous_ = c;
        ++sampled_;
    }
    void scan(const unsigned char* p, size_t n) {
        const unsigned char* end = p + n;
        while (p < end && sampled_ < kSample) {
            sample(*p);
            step(*p++);
        }
        while (p < end) {
            // ASCII without NUL, eight bytes at a time: most files are all of it.
            if (!utf8_.inside() && end - p >= 8) {
                uint64_t v;
                std::memcpy(&v, p, sizeof v);
                if (((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) == 0 && (v & 0x8080808080808080ull) == 0) {
                    p += 8;
                    continue;
                }
            }
            step(*p++);
        }
    }
    void step(unsigned char c) {
        if (c == 0) nul_ = true;
        switch (utf8_.take(c)) {
        case Utf8Reader::Character:
            characters_ += c >= 0x80;
            break;
        case Utf8Reader::BrokenAgain:
            ++broken_;
            if (utf8_.take(c) == Utf8Reader::Broken) ++broken_;
            break;
        case Utf8Reader::Broken:
            ++broken_;
            break;
        case Utf8Reader::More:
            break;
        }
    }
    unsigned char head_[3] = {};
    uint32_t headCount_ = 0;
    bool nul_ = false;
    Utf8Reader utf8_;
    uint64_t characters_ = 0, broken_ = 0;  // UTF-8 characters beyond ASCII; spots that are none
    uint32_t sampled_ = 0, zeros_[2] = {}, asciiPairs_[2] = {};
    unsigned char previous_ = 0;
};

// Brings the bytes of a UTF-8 or UTF-16 file, after its mark, into the system's code
// page, piece by piece: a character cut at a piece's end waits for the next piece.
// Control characters other than TAB, CR and LF become kControl, a character the code
// page cannot show kUnshown (a character past U+FFFF, a surrogate pair in UTF-16, is
// one), and each spot of bytes that are no character kBroken.
class Decoder {
public:
    explicit Decoder(Encoding encoding) : encoding_(encoding) {}
    // Appends the text of the bytes; `last`: the file ends there, and a character cut
    // there is broken.
    void decode(const unsigned char* p, size_t n, bool last, std::string& out) {
        wide_.reserve(wide_.size() + n);
        if (encoding_ == Encoding::Mixed) mixed(p, n, last, out);
        else if (encoding_ == Encoding::Utf8) utf8(p, n, out);
        else utf16(p, n, out);
        if (last && (utf8_.inside() || haveByte_ || high_)) broken(out);
        if (last) utf8_.reset(), haveByte_ = false, high_ = 0;
        flush(out);
    }
    // Of a Mixed file: the lines read in the system's code page so far, and the number
    // (from 1, by LF) of the first of them.
    uint64_t codePageLines() const { return codePageLines_; }
    uint64_t firstCodePageLine() const { return firstCodePageLine_; }

private:
    // A line at a time: one that holds bytes that are no UTF-8 and no UTF-8 character
    // beyond ASCII is in the code page, its bytes as they are (control bytes marked as
    // the decoder marks them); any other line is UTF-8.
    void mixed(const unsigned char* p, size_t n, bool last, std::string& out) {
        for (const unsigned char* end = p + n; p < end;) {
            const auto* lf = static_cast<const unsigned char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const unsigned char* stop = lf ? lf + 1 : end;
            line_.append(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
            p = stop;
            if (lf) endLine(out);
        }
        if (last && !line_.empty()) endLine(out);
    }
    void endLine(std::string& out) {
        ++lineNumber_;
        Utf8Reader probe;
        bool wide = false, bad = false;
        for (const char ch : line_) {
            const auto c = static_cast<unsigned char>(ch);
            Utf8Reader::Step step = probe.take(c);
            if (step == Utf8Reader::BrokenAgain) bad = true, step = probe.take(c);
            if (step == Utf8Reader::Broken) bad = true;
            else if (step == Utf8Reader::Character && probe.codePoint() >= 0x80) wide = true;
        }
        bad = bad || probe.inside();
        if (bad && !wide) {
            flush(out);
            if (!codePageLines_++) firstCodePageLine_ = lineNumber_;
            for (const char ch : line_) {
                const auto c = static_cast<unsigned char>(ch);
                out += c < 32 && c != '\t' && c != '\r' && c != '\n' ? kControl : ch;
            }
        } else {
            utf8(reinterpret_cast<const unsigned char*>(line_.data()), line_.size(), out);
            if (utf8_.inside()) broken(out);
            utf8_.reset();
        }
        line_.clear();
    }
    void utf8(const unsigned char* p, size_t n, std::string& out) {
        for (const unsigned char* end = p + n; p < end; ++p) {
            if (!utf8_.inside()) {
                // A run of ASCII without control bytes, most of most files, as it is.
                const unsigned char* run = p;
                while (p < end && *p >= 0x20 && *p < 0x80) ++p;
                if (p != run) {
                    const size_t at = wide_.size();
                    wide_.resize(at + static_cast<size_t>(p - run));
                    for (wchar_t* w = wide_.data() + at; run < p;) *w++ = *run++;
                    if (p == end) break;
                }
                if (*p < 0x80) {
                    character(*p);
                    continue;
                }
            }
            Utf8Reader::Step step = utf8_.take(*p);
            if (step == Utf8Reader::BrokenAgain) {
                broken(out);
                step = utf8_.take(*p);
            }
            if (step == Utf8Reader::Character) character(utf8_.codePoint());
            else if (step == Utf8Reader::Broken) broken(out);
        }
    }
    void utf16(const unsigned char* p, size_t n, std::string& out) {
        for (const unsigned char* end = p + n; p < end; ++p) {
            if (!haveByte_) {
                byte_ = *p, haveByte_ = true;
                continue;
            }
            haveByte_ = false;
            const uint32_t unit = encoding_ == Encoding::Utf16LE ? byte_ | *p << 8 : byte_ << 8 | *p;
            const bool highSurrogate = unit >= 0xD800 && unit <= 0xDBFF, lowSurrogate = unit >= 0xDC00 && unit <= 0xDFFF;
            if (high_) {
                high_ = 0;
                if (lowSurrogate) {
                    character(0x10000);
                    continue;
                }
                broken(out);  // a high surrogate without its pair
            }
            if (highSurrogate) high_ = unit;
            else if (lowSurrogate) broken(out);
            else character(unit);
        }
    }
    void character(uint32_t c) {
        if (c < 32 && c != '\t' && c != '\r' && c != '\n') c = static_cast<unsigned char>(kControl);
        // No code page of the system holds a character past U+FFFF: one "?", where the
        // code page would be given its two halves and show two.
        if (c > 0xFFFF) c = 0xFFFF;
        wide_ += static_cast<wchar_t>(c);
    }
    void broken(std::string& out) {
        flush(out);
        out += kBroken;
    }
    void flush(std::string& out) {
        if (wide_.empty()) return;
        const size_t at = out.size();
        const int room = static_cast<int>(wide_.size()) * 2;
        out.resize(at + static_cast<size_t>(room));
        const char unshown[2] = {kUnshown, 0};
        const int made = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide_.data(), static_cast<int>(wide_.size()),
                                             out.data() + at, room, unshown, nullptr);
        out.resize(at + static_cast<size_t>(made > 0 ? made : 0));
        wide_.clear();
    }
    Encoding encoding_;
    std::wstring wide_;  // characters not yet brought into the code page
    Utf8Reader utf8_;
    bool haveByte_ = false;  // UTF-16: the first byte of a unit, in byte_
    unsigned char byte_ = 0;
    uint32_t high_ = 0;  // UTF-16: a high surrogate waiting for its pair
    std::string line_;   // Mixed: the bytes of a line not yet whole
    uint64_t lineNumber_ = 0, codePageLines_ = 0, firstCodePageLine_ = 0;
};

// Where a record ends: at a line end outside quotes. A field whose first character
// (after blanks) is a double quote runs to the next lone one ("" stands for one), line
// ends and separators inside it included; any other quote is a character like another.
class RecordQuotes {
public:
    explicit RecordQuotes(char separator) : separator_(separator) {}
    // A new record.
    void restart() { open_ = false, stray_ = false; }
    // Takes the record's bytes up to `to`, where a line end or the record's end stands
    // (those before `from` were taken before): whether a quoted field is open there, so
    // that the line end belongs to the record.
    bool open(const char* record, size_t from, size_t to) {
        for (size_t i = from; i < to;) {
            const char* found = findQuote(record + i, record + to);
            if (!found) break;
            const size_t at = static_cast<size_t>(found - record);
            i = at + 1;
            if (open_) {
                if (at + 1 < to && record[at + 1] == '"') {
                    ++i;  // "" stands for one
                    continue;
                }
                // A field that took in line ends and whose closing quote is followed by
                // more than blanks before the separator: the quote that opened it was a
                // stray one, and the "closing" one opens a later field. The record
                // ends with its own line (cutUnclosed), as for a quote never closed.
                size_t after = at + 1;
                while (after < to && IsBlank(record[after])) ++after;
                if (after < to && record[after] != separator_ && tookLineEnds(record, at)) {
                    stray_ = true;
                    return true;
                }
                open_ = false;  // what follows up to the separator is no part of the field
                continue;
            }
            size_t before = at;
            while (before > 0 && IsBlank(record[before - 1])) --before;
            if (before == 0 || record[before - 1] == separator_) open_ = true, openedAt_ = at;
        }
        return open_;
    }
    // Where the quote that is open stands in the record.
    size_t openedAt() const { return openedAt_; }
    // The quote that is open is a stray one (open answered true for it): the record
    // ends with the line that opened it.
    bool stray() const { return stray_; }
    // A record whose quote is never closed: its length when it ends with the line that
    // opened the quote, and where the next record begins; false when no line end
    // follows the quote (the record is one line already).
    bool cutUnclosed(const char* record, size_t length, size_t* cut, size_t* next) const {
        size_t at = openedAt_;
        while (at < length && record[at] != '\r' && record[at] != '\n') ++at;
        if (at == length) return false;
        *cut = at;
        *next = at + (record[at] == '\r' && at + 1 < length && record[at + 1] == '\n' ? 2 : 1);
        return true;
    }

private:
    // A blank before a field, which a TAB is unless it parts the fields.
    bool IsBlank(char c) const { return c == ' ' || (c == '\t' && separator_ != '\t'); }
    // The quoted field open since openedAt_ holds a line end before `at`.
    bool tookLineEnds(const char* record, size_t at) const {
        for (size_t i = openedAt_; i < at; ++i)
            if (record[i] == '\r' || record[i] == '\n') return true;
        return false;
    }
    // The first quote from p on, eight bytes at a time: most lines hold none.
    static const char* findQuote(const char* p, const char* end) {
        constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        for (; end - p >= 8; p += 8) {
            uint64_t v;
            std::memcpy(&v, p, sizeof v);
            v ^= ones * '"';
            if ((v - ones) & ~v & highs) break;
        }
        for (; p < end; ++p)
            if (*p == '"') return p;
        return nullptr;
    }
    char separator_;
    bool open_ = false, stray_ = false;
    size_t openedAt_ = 0;
};

// Whether a line (its end taken off) is no row: empty, or blanks and control bytes
// alone (a closing Ctrl+Z of old tools); decoded: the line came through a Decoder, whose
// kUnshown and kBroken stand for characters.
inline bool IsBlankLine(const char* line, size_t length, bool decoded) {
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c > ' ' || (decoded && (c == static_cast<unsigned char>(kUnshown) || c == static_cast<unsigned char>(kBroken))))
            return false;
    }
    return true;
}

// What a byte of a line's value tells (decoded: the line came through a Decoder). A
// line end stands in a value only inside quotes, where it is part of it.
inline uint32_t ValueFlagOf(unsigned char c, bool decoded) {
    if (c >= 32 || c == '\r' || c == '\n') return 0;
    if (decoded && c == static_cast<unsigned char>(kUnshown)) return VALUE_UNSHOWN;
    if (decoded && c == static_cast<unsigned char>(kBroken)) return VALUE_BROKEN;
    return VALUE_CONTROL;
}

// A value as a report takes it: TABs as blanks, a character the code page cannot show
// and bytes that are none as "?"; a value that held another control byte is dropped
// (empty). The flags say which happened.
inline uint32_t CleanValue(std::string& value, bool decoded) {
    uint32_t flags = 0;
    for (char& c : value) {
        if (c == '\t') c = ' ';
        const uint32_t f = ValueFlagOf(static_cast<unsigned char>(c), decoded);
        if (f == VALUE_UNSHOWN || f == VALUE_BROKEN) c = '?';
        flags |= f;
    }
    if (flags & VALUE_CONTROL) value.clear();
    return flags;
}

// The title line rule: the first line names the columns when at least one column is a
// number or a date and every such column holds a text there that is not empty and that
// its type does not read. cell(c) answers {typed, empty, reads} for column c.
struct TitleCell {
    bool typed;  // the column is a number or a date column
    bool empty;
    bool reads;  // the column's type reads the text
};
template <typename Cell>
bool IsTitleLine(size_t columns, Cell&& cell) {
    bool typed = false;
    for (size_t c = 0; c < columns; ++c) {
        const TitleCell t = cell(c);
        if (!t.typed) continue;
        typed = true;
        if (t.empty || t.reads) return false;
    }
    return typed;
}

// ---- A file's conventions
//
// How a file writes its values is decided once, from the file's whole text, and carried
// to the reading of every value by every reader of it: the separator, the decimal and
// thousands marks, each column's date order, the encoding, and whether a column holds
// codes rather than amounts. Whatever is decided that the file could mean another way
// is said once (Conventions::told), where the user looks.

// The order of a date written in numbers alone ("03/04/2025", "03.04.2025").
enum class DateOrder : uint8_t { System, MonthFirst, DayFirst, YearFirst };

// The customs of the system the file is read on.
struct Custom {
    char list = ',';     // the list separator
    char decimal = '.';  // the decimal mark
    DateOrder dates = DateOrder::MonthFirst;  // the short date's order
};

// A column's values that are codes rather than amounts: as numbers they would lose what
// they hold.
enum CodeFlags : uint8_t {
    CODE_LEADING_ZERO = 1,  // "02100": the zeros go
    CODE_PLUS = 2,          // "+14155550000": the "+" goes
    CODE_EXPONENT = 4,      // "2E3" among whole numbers: read as 2000
};

struct Conventions {
    Encoding encoding = Encoding::Ansi;
    uint32_t markSize = 0;
    char separator = ',';
    bool separatorLine = false;  // the first line names the separator ("sep=;") and is no row
    char decimal = '.';
    char thousands = ',';           // '\0' where digits are not grouped
    std::vector<DateOrder> dates;   // each column's (from 0); System: the system's short date
    std::vector<uint8_t> codes;     // each column's CodeFlags
    // What was decided that the file could mean another way.
    enum About : uint8_t { FILE_WIDE, NUMBERS, DATES };
    struct Note {
        uint32_t line = 0;    // the file's line it shows at (from 1); 0 the whole file
        uint32_t column = 0;  // from 1; 0 the whole file
        About about = FILE_WIDE;  // said only where the column is read as numbers, or as dates
        std::string text;
    };
    std::vector<Note> told;
    DateOrder dateOrder(size_t column) const { return column < dates.size() ? dates[column] : DateOrder::System; }
    uint8_t code(size_t column) const { return column < codes.size() ? codes[column] : 0; }
};

// What a value's text shows as a number: which mark it proves a decimal mark or a
// thousands mark, or that one mark could be either ("1,500").
struct NumberLook {
    bool number = false;  // digits, marks between them, a sign, an exponent
    bool whole = false;   // digits alone (a sign before them)
    char decimal = 0, grouping = 0, either = 0;
    bool zero = false, plus = false, exponent = false;
};
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline NumberLook LookAtNumber(const std::string& v) {
    NumberLook n;
    size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) n.plus = v[i++] == '+';
    const size_t begin = i;
    std::string groups[8];
    char marks[7];
    size_t count = 0;  // marks
    while (i < v.size() && (IsAsciiDigit(v[i]) || v[i] == '.' || v[i] == ',' || v[i] == ' ' || v[i] == '\xA0')) {
        if (IsAsciiDigit(v[i])) {
            groups[count] += v[i];
        } else {
            if (count == 7 || groups[count].empty()) return n;
            marks[count++] = v[i];
        }
        ++i;
    }
    if (i == begin || groups[count].empty()) return n;
    if (i < v.size()) {
        if (v[i] != 'E' && v[i] != 'e') return n;
        size_t e = i + 1;
        if (e < v.size() && (v[e] == '+' || v[e] == '-')) ++e;
        const size_t digits = e;
        while (e < v.size() && IsAsciiDigit(v[e])) ++e;
        if (e == digits || e != v.size()) return n;
        n.exponent = true;
    }
    n.zero = groups[0].size() > 1 && groups[0][0] == '0';
    const auto grouped = [&](size_t upTo) {  // groups 0..upTo as a thousands mark parts them
        if (groups[0].size() > 3 || (groups[0][0] == '0')) return false;
        for (size_t g = 1; g <= upTo; ++g)
            if (groups[g].size() != 3) return false;
        return true;
    };
    if (count == 0) {
        n.number = true, n.whole = !n.exponent;
        return n;
    }
    const char last = marks[count - 1];
    bool same = true;
    for (size_t m = 0; m + 1 < count; ++m) same = same && marks[m] == marks[0];
    const bool blank = last == ' ' || last == '\xA0';
    if (count == 1) {
        if (blank) {
            if (!grouped(1)) return n;
            n.grouping = last;
        } else if (groups[1].size() != 3 || groups[0] == "0" || n.zero) {
            n.decimal = last;
        } else {
            n.either = last;
        }
    } else if (same && marks[0] == last) {
        if (!grouped(count)) return n;  // "01.03.2025", "1.2.3": no number
        n.grouping = last;
    } else if (same && !blank && marks[0] != last) {
        if (!grouped(count - 1)) return n;
        n.grouping = marks[0], n.decimal = last;
    } else {
        return n;
    }
    n.number = true;
    return n;
}

// What a value's text shows as a date written in numbers: its parts' order where a part
// proves it.
struct DateLook {
    bool date = false;
    bool dayFirst = false, monthFirst = false, yearFirst = false, dotted = false;
};
inline DateLook LookAtDate(const std::string& v) {
    DateLook d;
    size_t i = 0;
    int part[3] = {};
    size_t digits[3] = {};
    char mark = 0;
    for (int k = 0; k < 3; ++k) {
        if (k) {
            if (i >= v.size() || (k == 1 ? (v[i] != '.' && v[i] != '/' && v[i] != '-') : v[i] != mark)) return d;
            mark = v[i++];
        }
        while (i < v.size() && IsAsciiDigit(v[i]) && digits[k] < 5) part[k] = part[k] * 10 + (v[i++] - '0'), ++digits[k];
        if (digits[k] == 0 || digits[k] > 4 || (k == 1 && digits[k] > 2)) return d;
    }
    if (i < v.size() && v[i] == '.' && mark == '.') ++i;  // "2025.03.01."
    if (i < v.size() && v[i] != ' ' && v[i] != 'T') return d;
    d.date = true;
    if (digits[0] == 4) d.yearFirst = digits[2] <= 2;
    else if (digits[0] > 2 || (digits[2] != 2 && digits[2] != 4)) d.date = false;
    else if (part[0] > 12 && part[0] <= 31) d.dayFirst = true;
    else if (part[1] > 12 && part[1] <= 31) d.monthFirst = true;
    else d.dotted = mark == '.';
    return d;
}

// The separator of a file, from its first records (text: the file's start in the
// system's code page; whole: the file ends within it):
// - a first line "sep=X", as spreadsheets write it for other countries, names it (and
//   is no row);
// - ";" where every record splits by it into as many fields, two or more, and each
//   comma stands between digits: a file of decimal commas, whatever the list separator;
// - the list separator where it splits every record into two fields or more (records
//   that end early, as exports write them when trailing fields are empty, included);
// - else ",", ";" or TAB where every record splits alike by it, two fields or more,
//   the most fields winning; but not "," where each line (the first aside) is one
//   number with a decimal comma ("12,5"): that is a column of such numbers;
// - else the list separator.
// A separator other than the list separator is told.
struct SeparatorChoice {
    char separator;
    bool line = false;
    std::string note = {};
};
class SeparatorOf {
public:
    // Bytes of the file's start looked at, after its byte-order mark.
    static constexpr size_t kSample = 64 * 1024;

    static SeparatorChoice choose(const std::string& text, bool whole, bool decoded, char list) {
        if (const char named = namedLine(text)) return {named, true, ""};
        const auto other = [&](char c) {
            return SeparatorChoice{c, false,
                                   std::string("The fields are apart by ") + shown(c) + ", which the file uses, not by " +
                                       shown(list) + ", the list separator of the system's settings."};
        };
        Split semi = split(text, whole, ';', decoded);
        if (semi.alike && semi.commasBetweenDigits) return list == ';' ? SeparatorChoice{';', false, {}} : other(';');
        if (split(text, whole, list, decoded).every) return {list, false, {}};
        char best = list;
        size_t most = 0;
        bool decimalLines = false;
        for (const char candidate : {',', ';', '\t'}) {
            if (candidate == list) continue;
            const Split s = candidate == ';' ? semi : split(text, whole, candidate, decoded);
            if (s.alike && s.fields > most) best = candidate, most = s.fields, decimalLines = s.decimalLines;
        }
        if (best == ',' && decimalLines)
            return {list, false,
                    "Each line holds one number with a decimal comma (as \"12,5\"): the file is read as one column "
                    "of such numbers, not as two columns apart by \",\"."};
        return best == list ? SeparatorChoice{list, false, {}} : other(best);
    }

private:
    static std::string shown(char c) { return c == '\t' ? "TAB" : std::string("\"") + c + "\""; }
    // "sep=;" (in quotes or not) as the first line: the separator it names.
    static char namedLine(const std::string& text) {
        size_t end = text.find_first_of("\r\n");
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(0, end);
        while (!line.empty() && (line.back() == ' ' || line.back() == '"')) line.pop_back();
        size_t at = 0;
        while (at < line.size() && (line[at] == ' ' || line[at] == '"')) ++at;
        line.erase(0, at);
        if (line.size() != 5 || (line.compare(0, 4, "sep=") != 0 && line.compare(0, 4, "SEP=") != 0)) return 0;
        const char c = line[4];
        return c == '"' || (static_cast<unsigned char>(c) < ' ' && c != '\t') ? 0 : c;
    }
    struct Split {
        bool alike = false;   // every record as many fields as the first, two or more
        bool every = false;   // every record two fields or more
        size_t fields = 0;    // the first record's
        bool commasBetweenDigits = true;
        bool decimalLines = false;  // every record but the first one number with a decimal comma
    };
    // How the records of the text that are rows split by the separator. A record cut by
    // the text's end (not whole), or whose quote is still open there, is not looked at.
    static Split split(const std::string& text, bool whole, char separator, bool decoded) {
        Split out;
        size_t count = 1, records = 0, least = SIZE_MAX, digitCommaRecords = 0;
        bool quoted = false, fieldStart = true, content = false, alike = true;
        bool oneDecimal = true;  // the record so far: one number with one decimal comma
        int shape = 0;           // 0 nothing, 1 digits, 2 digits and a comma, 3 digits after it
        const auto blankOf = [&](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
        const auto endRecord = [&]() {
            if (content) {
                if (records++ == 0) out.fields = count;
                else if (count != out.fields) alike = false;
                if (count < least) least = count;
                if (records > 1 && oneDecimal && shape == 3) ++digitCommaRecords;
            }
            count = 1, fieldStart = true, content = false, oneDecimal = true, shape = 0;
        };
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') ++i;
                    else quoted = false;
                }
                continue;
            }
            if (c == '\r' || c == '\n') {
                endRecord();
                continue;
            }
            if (c == ',' && (i == 0 || i + 1 >= text.size() || !IsAsciiDigit(text[i - 1]) || !IsAsciiDigit(text[i + 1])))
                out.commasBetweenDigits = false;
            const auto u = static_cast<unsigned char>(c);
            if (u > ' ' || (decoded && (c == kUnshown || c == kBroken))) content = true;
            if (IsAsciiDigit(c)) shape = shape == 0 ? 1 : shape == 2 ? 3 : shape;
            else if (c == ',' && shape == 1) shape = 2;
            else if (!(c == ' ' || ((c == '-' || c == '+') && shape == 0) || c == separator)) oneDecimal = false;
            if (c == separator) {
                ++count, fieldStart = true;
            } else if (c == '"' && fieldStart) {
                quoted = true, fieldStart = false;
            } else if (!blankOf(c)) {
                fieldStart = false;
            }
        }
        if (whole && !quoted) endRecord();
        out.alike = records != 0 && alike && out.fields >= 2;
        out.every = records != 0 && least >= 2;
        out.decimalLines = records > 1 && digitCommaRecords == records - 1;
        return out;
    }
};

// Looks at a file's whole text, field by field, for what its values show of the marks
// and date orders they are written with.
class ValueScan {
public:
    // Columns looked at: past them, a line's fields tell nothing more.
    static constexpr size_t kColumns = 4096;
    // Longer values are no numbers or dates.
    static constexpr size_t kLongest = 48;

    explicit ValueScan(char separator, bool skipFirst) : separator_(separator), skip_(skipFirst) {}
    void feed(const char* p, size_t n) {
        for (const char* end = p + n; p < end; ++p) take(*p);
    }
    void finish() {
        if (!field_.empty() || column_ || quoted_) endField(), endRecord();
    }

    struct Column {
        uint64_t numbers = 0, wholes = 0;
        uint32_t dayFirst = 0, monthFirst = 0, yearFirst = 0, dotted = 0, undecided = 0;
        std::string undecidedDate, zero, plus, exponent;
        uint32_t undecidedLine = 0, zeroLine = 0, plusLine = 0, exponentLine = 0;
    };
    std::vector<Column> columns;
    uint64_t commaProofs = 0, dotProofs = 0;
    uint64_t groupings[4] = {};  // by '.', ',', ' ', NBSP
    std::string either;          // the first value whose mark could be either
    uint32_t eitherLine = 0;

private:
    void take(char c) {
        if (quoted_) {
            if (quoteSeen_) {
                quoteSeen_ = false;
                if (c == '"') {
                    put(c);
                    return;
                }
                quoted_ = false, after_ = true;  // past the closing quote
            } else {
                if (c == '"') quoteSeen_ = true;
                else {
                    if (c == '\n') ++line_;
                    put(c);
                }
                return;
            }
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r') crSeen_ = true;
            else if (crSeen_) {
                crSeen_ = false;
                return;  // the LF of a CR LF
            }
            if (c == '\n') crSeen_ = false;
            endField();
            endRecord();
            ++line_;
            return;
        }
        crSeen_ = false;
        if (c == separator_) {
            endField();
            ++column_;
            return;
        }
        if (after_) return;
        if (c == '"' && field_.empty() && !long_) {
            quoted_ = true;
            return;
        }
        if (field_.empty() && (c == ' ' || c == '\t')) return;
        put(c);
    }
    void put(char c) {
        if (long_) return;
        if (field_.size() == kLongest) {
            long_ = true;
            field_.clear();
            return;
        }
        field_ += c;
    }
    void endField() {
        while (!field_.empty() && (field_.back() == ' ' || field_.back() == '\t')) field_.pop_back();
        if (!field_.empty() && !long_ && column_ < kColumns && !(skip_ && record_ == 0)) look();
        field_.clear();
        long_ = after_ = quoted_ = quoteSeen_ = false;
    }
    void endRecord() {
        record_ += 1;
        column_ = 0;
    }
    void look() {
        if (columns.size() <= column_) columns.resize(column_ + 1);
        Column& col = columns[column_];
        const uint32_t line = line_ + 1;
        const NumberLook n = LookAtNumber(field_);
        if (n.number) {
            ++col.numbers;
            col.wholes += n.whole || (n.exponent && !n.decimal && !n.grouping && !n.either);
            if (n.decimal == ',' || n.grouping == '.') ++commaProofs;
            if (n.decimal == '.' || n.grouping == ',') ++dotProofs;
            if (n.grouping) ++groupings[n.grouping == '.' ? 0 : n.grouping == ',' ? 1 : n.grouping == ' ' ? 2 : 3];
            if (n.either && either.empty()) either = field_, eitherLine = line;
            if (n.zero && col.zero.empty()) col.zero = field_, col.zeroLine = line;
            if (n.plus && col.plus.empty()) col.plus = field_, col.plusLine = line;
            if (n.exponent && col.exponent.empty() && !n.decimal && !n.grouping && !n.either)
                col.exponent = field_, col.exponentLine = line;
            return;
        }
        const DateLook d = LookAtDate(field_);
        if (!d.date) return;
        col.dayFirst += d.dayFirst, col.monthFirst += d.monthFirst, col.yearFirst += d.yearFirst, col.dotted += d.dotted;
        if (!d.dayFirst && !d.monthFirst && !d.yearFirst && !d.dotted && !col.undecided++)
            col.undecidedDate = field_, col.undecidedLine = line;
    }
    char separator_;
    bool skip_;  // the first record is the "sep=" line
    std::string field_;
    bool quoted_ = false, quoteSeen_ = false, after_ = false, long_ = false, crSeen_ = false;
    size_t column_ = 0;
    uint64_t record_ = 0;
    uint32_t line_ = 0;
};

// Decides a file's conventions from its bytes, read twice: first from the file's start
// until the encoding is known (sniff), then from past its mark to its end (read). Every
// reader of delimited files asks this, so that they agree.
class Study {
public:
    explicit Study(Custom custom) : custom_(custom) {}
    void sniff(const unsigned char* p, size_t n) { sniffer_.feed(p, n); }
    bool sniffed() const { return sniffer_.decided(); }
    // After sniffing: the encoding (NotText: no delimited text), and the mark's bytes,
    // where the second reading starts.
    Encoding encoding() const { return sniffer_.encoding(); }
    uint32_t markSize() const { return sniffer_.markSize(); }
    // The bytes after the mark, in pieces; last: the file ends with this piece.
    void read(const unsigned char* p, size_t n, bool last) {
        if (!begun_) begin();
        std::string text;
        if (decoder_) decoder_->decode(p, n, last, text);
        else if (n) text.assign(reinterpret_cast<const char*>(p), n);
        if (!scan_) {
            start_ += text;
            if (start_.size() < SeparatorOf::kSample && !last) return;
            const bool whole = last && start_.size() <= SeparatorOf::kSample;
            choice_ = SeparatorOf::choose(start_.substr(0, SeparatorOf::kSample), whole, decoder_ != nullptr, custom_.list);
            scan_ = std::make_unique<ValueScan>(choice_.separator, choice_.line);
            scan_->feed(start_.data(), start_.size());
            std::string().swap(start_);
        } else {
            scan_->feed(text.data(), text.size());
        }
        if (last) scan_->finish();
    }
    Conventions finish() {
        if (!scan_) read(nullptr, 0, true);
        Conventions c;
        c.encoding = encoding();
        c.markSize = markSize();
        c.separator = choice_.separator;
        c.separatorLine = choice_.line;
        if (!choice_.note.empty()) c.told.push_back({0, 0, Conventions::FILE_WIDE, choice_.note});
        if (decoder_ && decoder_->codePageLines()) {
            const uint64_t n = decoder_->codePageLines();
            const std::string first = std::to_string(decoder_->firstCodePageLine());
            c.told.push_back({static_cast<uint32_t>(decoder_->firstCodePageLine()), 0, Conventions::FILE_WIDE,
                              n == 1 ? "Line " + first + " is not UTF-8 as the rest of the file is: it is read in the "
                                                         "system's code page."
                                     : std::to_string(n) + " lines (the first is line " + first +
                                           ") are not UTF-8 as the rest of the file is: they are read in the system's "
                                           "code page."});
        }
        marks(c);
        for (size_t k = 0; k < scan_->columns.size(); ++k) column(c, k);
        return c;
    }

private:
    void begin() {
        begun_ = true;
        const Encoding e = encoding();
        if (e != Encoding::Ansi && e != Encoding::NotText) decoder_ = std::make_unique<Decoder>(e);
    }
    // The decimal mark: the one the values prove, where they prove one only; else "," in
    // a file apart by ";", "." in one apart by ",", and the system's in any other.
    void marks(Conventions& c) const {
        const ValueScan& s = *scan_;
        const char byDefault = c.separator == ';' ? ',' : c.separator == ',' ? '.' : custom_.decimal == ',' ? ',' : '.';
        const bool proved = (s.commaProofs != 0) != (s.dotProofs != 0);
        c.decimal = proved ? (s.commaProofs ? ',' : '.') : byDefault;
        // The thousands mark: the grouping the values show most that is not the decimal.
        static const char kGroupings[4] = {'.', ',', ' ', '\xA0'};
        uint64_t most = 0;
        c.thousands = c.decimal == ',' ? '.' : ',';
        for (int g = 0; g < 4; ++g)
            if (kGroupings[g] != c.decimal && s.groupings[g] > most) most = s.groupings[g], c.thousands = kGroupings[g];
        if (proved || s.either.empty()) return;
        const std::string& v = s.either;
        const size_t at = v.find_first_of(".,");
        const bool asDecimal = v[at] == c.decimal;
        std::string read = v.substr(0, at) + (asDecimal ? "." : "") + v.substr(at + 1);
        if (asDecimal)
            while (read.back() == '0') read.pop_back();
        if (!read.empty() && read.back() == '.') read.pop_back();
        const std::string why = c.separator == ';' || c.separator == ','
                                    ? std::string("as the fields are apart by \"") + c.separator + "\""
                                    : "as the system's settings have it";
        c.told.push_back({s.eitherLine, 0, Conventions::NUMBERS,
                          "Numbers such as \"" + v + "\" are read with \"" + c.decimal + "\" as the decimal mark (\"" + v +
                              "\" as " + read + "), " + why + ": no value of the file shows which mark is meant."});
    }
    static const char* orderText(DateOrder o) {
        return o == DateOrder::DayFirst ? "day first" : o == DateOrder::YearFirst ? "year first" : "month first";
    }
    void column(Conventions& c, size_t k) const {
        const ValueScan::Column& col = scan_->columns[k];
        const auto number = static_cast<uint32_t>(k + 1);
        // The date order: the one the column's dates prove, where they prove one only; a
        // dotted date is day first; else the system's, told.
        DateOrder order = DateOrder::System;
        if (col.yearFirst && !col.dayFirst && !col.monthFirst && !col.dotted && !col.undecided) order = DateOrder::YearFirst;
        else if (col.dayFirst && !col.monthFirst) order = DateOrder::DayFirst;
        else if (col.monthFirst && !col.dayFirst) order = DateOrder::MonthFirst;
        else if (!col.dayFirst && !col.monthFirst && col.dotted) order = DateOrder::DayFirst;
        else if (!col.dayFirst && !col.monthFirst && col.undecided)
            c.told.push_back({col.undecidedLine, number, Conventions::DATES,
                              "Column " + std::to_string(number) + ": dates such as \"" + col.undecidedDate + "\" are read " +
                                  orderText(custom_.dates) +
                                  ", as the system's settings have it: no date of the column shows its order."});
        if (order == custom_.dates) order = DateOrder::System;
        if (order != DateOrder::System) {
            if (c.dates.size() <= k) c.dates.resize(k + 1, DateOrder::System);
            c.dates[k] = order;
        }
        // Codes: a column of numbers (most of its values) written as codes are.
        if (col.numbers == 0) return;
        uint8_t code = 0;
        std::string text;
        uint32_t line = 0;
        if (!col.zero.empty()) {
            code |= CODE_LEADING_ZERO, line = col.zeroLine;
            text = "values such as \"" + col.zero + "\" lose their leading zeros as numbers";
        } else if (!col.plus.empty()) {
            code |= CODE_PLUS, line = col.plusLine;
            text = "values such as \"" + col.plus + "\" lose their \"+\" as numbers";
        } else if (!col.exponent.empty() && col.wholes == col.numbers) {
            code |= CODE_EXPONENT, line = col.exponentLine;
            text = "values such as \"" + col.exponent + "\" among whole numbers read as a power of ten as numbers";
        }
        if (!code) return;
        if (c.codes.size() <= k) c.codes.resize(k + 1, 0);
        c.codes[k] = code;
        c.told.push_back({line, number, Conventions::NUMBERS,
                          "Column " + std::to_string(number) + ": " + text +
                              "; they look like codes, which an input of text keeps as they are written."});
    }
    Custom custom_;
    Sniffer sniffer_;
    bool begun_ = false;
    std::unique_ptr<Decoder> decoder_;
    std::string start_;
    SeparatorChoice choice_{',', false, {}};
    std::unique_ptr<ValueScan> scan_;
};

// The customs of the system the program runs on, as the tools library reads them: the
// list separator (a comma where it would stand for itself in a field), the decimal mark
// and the short date's order.
inline Custom SystemCustom(const ToolsIntlSettings* settings) {
    Custom c;
    if (!settings) return c;
    const char list = settings->list[0];
    c.list = list == '\0' || list == '"' || list == ' ' || static_cast<unsigned char>(list) >= 0x80 ? ',' : list;
    c.decimal = settings->decimal[0] == ',' ? ',' : '.';
    c.dates = settings->dateForm == 1 ? DateOrder::DayFirst : settings->dateForm == 2 ? DateOrder::YearFirst
                                                                                       : DateOrder::MonthFirst;
    return c;
}

// A request of the tools library set to read a column's values as the file writes them:
// its marks, and the picture of its date order (none: the system's short date). The
// texts handed live in the conventions and in static storage.
inline void ReadAsWritten(const Conventions& c, ToolsPictureRequest& r) {
    r.decimalSep[0] = c.decimal, r.decimalSep[1] = '\0';
    r.thousandSep[0] = c.thousands, r.thousandSep[1] = '\0';
}
inline const char* DatePictureOf(DateOrder order) {
    switch (order) {
    case DateOrder::DayFirst: return "dd/MM/yyyy";
    case DateOrder::MonthFirst: return "MM/dd/yyyy";
    case DateOrder::YearFirst: return "yyyy/MM/dd";
    default: return nullptr;
    }
}
// The significant digits of a number's text: its leading and trailing zeros, marks and
// sign left out, none past an exponent letter.
inline std::string SignificantDigits(const char* text) {
    std::string digits;
    for (const char* p = text; *p && *p != 'E' && *p != 'e'; ++p)
        if (IsAsciiDigit(*p) && !(digits.empty() && *p == '0')) digits += *p;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}
// Whether a number cell read from the text keeps fewer of its digits than the text has:
// a number longer than a number holds, rounded. Texts of 18 digits or fewer, which
// every cell keeps, are not looked at again.
inline bool DigitsLost(const char* text, const unsigned char* cell) {
    size_t count = 0;
    for (const char* p = text; *p && count <= 18; ++p) count += IsAsciiDigit(*p);
    if (count <= 18) return false;
    const std::string written = SignificantDigits(text);
    if (written.size() <= 18) return false;
    char shown[TOOLS_PICTURE_TEXT_SIZE];
    ToolsPictureRequest r = {};
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_NUMBER;
    r.valueMode = TOOLS_VALUE_CELL;
    std::memcpy(r.number, cell, sizeof r.number);
    r.decimalSep[0] = '.', r.decimalSep[1] = '\0';
    r.output = shown;
    r.outputSize = sizeof shown;
    if (!ToolsPictureFormatNumber(&r)) return false;
    return SignificantDigits(shown) != written;
}

// A date's text as its picture reads it: a year-first dotted date's closing dot ("2025.03.01.")
// is no part of it.
inline void TrimDateText(char* text, DateOrder order) {
    const size_t n = std::strlen(text);
    if (order == DateOrder::YearFirst && n > 8 && text[n - 1] == '.' && IsAsciiDigit(text[n - 2])) text[n - 1] = '\0';
}
}  // namespace csvtext
