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
#include <string>

namespace csvtext {

enum class Encoding : uint8_t { Ansi, Utf8, Utf16LE, Utf16BE, NotText };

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
        // Counts, not a single flaw: text of another code page is almost never valid
        // UTF-8 beyond ASCII, and UTF-8 with a few damaged spots is mostly valid.
        return characters_ > broken_ ? Encoding::Utf8 : Encoding::Ansi;
    }
    // Bytes of the byte-order mark at the file's start.
    uint32_t markSize() const {
        if (utf16() != Encoding::Ansi) return 2;
        return utf8Mark() && encoding() == Encoding::Utf8 ? 3 : 0;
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
        if (encoding_ == Encoding::Utf8) utf8(p, n, out);
        else utf16(p, n, out);
        if (last && (utf8_.inside() || haveByte_ || high_)) broken(out);
        if (last) utf8_.reset(), haveByte_ = false, high_ = 0;
        flush(out);
    }

private:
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
};

// Where a record ends: at a line end outside quotes. A field whose first character
// (after blanks) is a double quote runs to the next lone one ("" stands for one), line
// ends and separators inside it included; any other quote is a character like another.
class RecordQuotes {
public:
    explicit RecordQuotes(char separator) : separator_(separator) {}
    // A new record.
    void restart() { open_ = false; }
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
                if (at + 1 < to && record[at + 1] == '"') ++i;  // "" stands for one
                else open_ = false;  // what follows up to the separator is no part of the field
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
    bool open_ = false;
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

// The separator of a file: the system's list separator, unless every record of the
// file's start splits by another (",", ";" or TAB) into as many fields as the others,
// two or more, and the list separator does not split them so: a file written where
// another separator is the custom ("Alpha;10" while the list separator is a comma) is
// read by what it uses. Every reader of a file asks this of the same start of it, so
// that they agree.
class SeparatorOf {
public:
    // Bytes of the file's start looked at, after its byte-order mark.
    static constexpr size_t kSample = 64 * 1024;

    // The file's first bytes after its mark (at most kSample are looked at); whole: the
    // file ends within them, and its last record is whole.
    static char guess(const unsigned char* bytes, size_t n, bool whole, Encoding encoding, char list) {
        if (n > kSample) n = kSample, whole = false;
        std::string text;
        if (encoding == Encoding::Ansi || encoding == Encoding::NotText) {
            text.assign(reinterpret_cast<const char*>(bytes), n);
        } else {
            Decoder decoder(encoding);
            decoder.decode(bytes, n, whole, text);
        }
        const bool decoded = encoding != Encoding::Ansi;
        size_t listFields = 0;
        if (splitsAlike(text, whole, list, decoded, &listFields)) return list;
        char best = list;
        size_t most = 0;
        for (const char candidate : {',', ';', '\t'}) {
            size_t fields = 0;
            if (candidate != list && splitsAlike(text, whole, candidate, decoded, &fields) && fields > most)
                best = candidate, most = fields;
        }
        return best;
    }

private:
    // Whether every record of the text that is a row splits by the separator into as
    // many fields as the first, two or more (*fields). A record cut by the text's end
    // (not whole), or whose quote is still open there, is not looked at.
    static bool splitsAlike(const std::string& text, bool whole, char separator, bool decoded, size_t* fields) {
        size_t count = 1, records = 0;
        bool quoted = false, fieldStart = true, content = false;
        const auto blankOf = [&](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
        const auto endRecord = [&]() {
            if (content) {
                if (records++ == 0) *fields = count;
                else if (count != *fields) return false;
            }
            count = 1, fieldStart = true, content = false;
            return true;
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
                if (!endRecord()) return false;
                continue;
            }
            const auto u = static_cast<unsigned char>(c);
            if (u > ' ' || (decoded && (c == kUnshown || c == kBroken))) content = true;
            if (c == separator) {
                ++count, fieldStart = true;
            } else if (c == '"' && fieldStart) {
                quoted = true, fieldStart = false;
            } else if (!blankOf(c)) {
                fieldStart = false;
            }
        }
        if (whole && !quoted && !endRecord()) return false;
        return records != 0 && *fields >= 2;
    }
};

}  // namespace csvtext
