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

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "intlmarks.h"
#include "twodigityear.h"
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
        // character at all is the code page, no spot that is none is UTF-8.
        if (characters_ == 0) return Encoding::Ansi;
        if (broken_ == 0) return Encoding::Utf8;
        // Both. Text of the code page whose bytes here and there happen to form UTF-8
        // (a French "\xE9\xA0\xBB", Shift-JIS "\xC3\x89") forms characters the code
        // page mostly cannot show: a file that reads whole in the code page and holds
        // fewer characters of it as UTF-8 than spots that are no UTF-8 is the code page.
        if (codePageWhole() && shown_ < broken_) return Encoding::Ansi;
        // UTF-8. Lines of no UTF-8 character beside many lines of UTF-8 are a few stray
        // bytes of a damaged file, each read as "?"; more of them are lines of the code
        // page beside lines of UTF-8 (a file that two tools wrote to): each line is read
        // by what it holds (Decoder), and the user is told.
        const uint64_t codePageLines = codePageLines_ + (lineBroken_ && !lineWide_);
        const uint64_t utf8Lines = utf8Lines_ + (lineWide_ && !lineBroken_);
        return codePageLines * 20 >= utf8Lines ? Encoding::Mixed : Encoding::Utf8;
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
            // ASCII without NUL or LF, eight bytes at a time: most files are all of it.
            if (!utf8_.inside() && !lead_ && end - p >= 8) {
                constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
                uint64_t v;
                std::memcpy(&v, p, sizeof v);
                const uint64_t lf = v ^ (ones * '\n');
                if (((v - ones) & ~v & highs) == 0 && (v & highs) == 0 && ((lf - ones) & ~lf & highs) == 0) {
                    p += 8;
                    continue;
                }
            }
            step(*p++);
        }
    }
    void step(unsigned char c) {
        if (c == 0) nul_ = true;
        codePage(c);
        switch (utf8_.take(c)) {
        case Utf8Reader::Character:
            if (c >= 0x80) {
                ++characters_, lineWide_ = true;
                shown_ += shows(utf8_.codePoint());
            }
            break;
        case Utf8Reader::BrokenAgain:
            ++broken_, lineBroken_ = true;
            if (utf8_.take(c) == Utf8Reader::Broken) ++broken_;
            break;
        case Utf8Reader::Broken:
            ++broken_, lineBroken_ = true;
            break;
        case Utf8Reader::More:
            break;
        }
        if (c == '\n') {
            codePageLines_ += lineBroken_ && !lineWide_;
            utf8Lines_ += lineWide_ && !lineBroken_;
            lineBroken_ = lineWide_ = false;
        }
    }
    // The bytes as the system's code page reads them: a byte it has no character for, or
    // a lead byte of a double-byte code page whose second byte makes none, is not whole.
    void codePage(unsigned char c) {
        if (lead_) {
            const unsigned pair = lead_ << 8 | c;
            lead_ = 0;
            if (pairs_.empty()) pairs_.resize(65536);
            if (!pairs_[pair]) {
                const char bytes[2] = {static_cast<char>(pair >> 8), static_cast<char>(c)};
                wchar_t wide = 0;
                pairs_[pair] = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 2, &wide, 1) == 1 ? 1 : 2;
            }
            broke_ = broke_ || pairs_[pair] == 2;
            return;
        }
        if (c < 0x80) return;
        if (IsDBCSLeadByte(c)) lead_ = c;
        else broke_ = broke_ || !SingleByteReads(c);
    }
    static bool SingleByteReads(unsigned char c) {
        static const std::array<bool, 256> reads = [] {
            std::array<bool, 256> t{};
            for (int b = 0; b < 256; ++b) {
                const char one = static_cast<char>(b);
                wchar_t wide = 0;
                t[b] = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &one, 1, &wide, 1) == 1;
            }
            return t;
        }();
        return reads[c];
    }
    bool codePageWhole() const { return !broke_ && !lead_; }
    // Whether the code page has the character.
    bool shows(uint32_t codePoint) {
        if (codePoint > 0xFFFF) return false;
        if (known_.empty()) known_.resize(65536);
        uint8_t& known = known_[codePoint];
        if (!known) {
            const wchar_t wide = static_cast<wchar_t>(codePoint);
            char narrow[4];
            BOOL lost = FALSE;
            const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, narrow, sizeof narrow, nullptr, &lost);
            known = n > 0 && !lost ? 1 : 2;
        }
        return known == 1;
    }
    unsigned char head_[3] = {};
    uint32_t headCount_ = 0;
    bool nul_ = false;
    Utf8Reader utf8_;
    uint64_t characters_ = 0, broken_ = 0;  // UTF-8 characters beyond ASCII; spots that are none
    uint64_t shown_ = 0;                    // of those characters, the ones the code page has
    // Lines (by LF) of spots that are no UTF-8 and no UTF-8 character beyond ASCII, and
    // of UTF-8 characters and no such spot.
    uint64_t codePageLines_ = 0, utf8Lines_ = 0;
    bool lineBroken_ = false, lineWide_ = false;
    // The bytes read in the code page: a lead byte waiting for its second, whether some
    // byte made no character, and which pairs and characters were looked up.
    unsigned char lead_ = 0;
    bool broke_ = false;
    std::vector<uint8_t> pairs_, known_;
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
        if (last) release();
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
            release();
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
                if (p != run && held_) character(*run++);
                if (p != run) {
                    const size_t at = wide_.size();
                    wide_.resize(at + static_cast<size_t>(p - run));
                    for (wchar_t* w = wide_.data() + at; run < p;) *w++ = *run++;
                    lastDigit_ = p[-1] >= '0' && p[-1] <= '9';
                }
                if (p == end) break;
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
        if (held_) {
            // A blank or an apostrophe that the code page cannot show in one byte, between
            // two digits: a thousands mark ("400\u202F027,76", "33\u2019912.69" in a
            // code page without them), read as the code page's own blank or apostrophe.
            const uint32_t mark = held_;
            held_ = 0;
            put(c >= '0' && c <= '9' ? (intlmarks::BlankForm(static_cast<wchar_t>(mark)) ? ' ' : '\'') : mark);
        }
        const auto wide = static_cast<wchar_t>(c);
        if (lastDigit_ && c >= 0x80 && c <= 0xFFFF && (intlmarks::BlankForm(wide) || intlmarks::ApostropheForm(wide))) {
            char narrow[4];
            BOOL lost = FALSE;
            if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, narrow, sizeof narrow, nullptr, &lost) != 1 || lost) {
                held_ = c;
                return;
            }
        }
        put(c);
    }
    void put(uint32_t c) {
        lastDigit_ = c >= '0' && c <= '9';
        if (c < 32 && c != '\t' && c != '\r' && c != '\n') c = static_cast<unsigned char>(kControl);
        // No code page of the system holds a character past U+FFFF: one "?", where the
        // code page would be given its two halves and show two.
        if (c > 0xFFFF) c = 0xFFFF;
        wide_ += static_cast<wchar_t>(c);
    }
    // A mark held back for the character after it, as itself: none came.
    void release() {
        if (!held_) return;
        const uint32_t mark = held_;
        held_ = 0;
        put(mark);
    }
    void broken(std::string& out) {
        release();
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
    bool lastDigit_ = false;  // the last character given was a digit
    uint32_t held_ = 0;       // a mark after a digit, waiting for the character after it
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
// its type does not read. cell(c) answers {typed, empty, reads, missing} for column c.
// A column the line holds no field of at all (a file of fewer columns than the reader
// has, read by a report of more inputs) says nothing either way.
struct TitleCell {
    bool typed;  // the column is a number or a date column
    bool empty;
    bool reads;  // the column's type reads the text
    bool missing = false;  // the line ends before the column
};
template <typename Cell>
bool IsTitleLine(size_t columns, Cell&& cell) {
    bool typed = false;
    for (size_t c = 0; c < columns; ++c) {
        const TitleCell t = cell(c);
        if (!t.typed || t.missing) continue;
        typed = true;
        if (t.empty || t.reads) return false;
    }
    return typed;
}

// ---- Numbers as a country writes them
//
// A number's text: a sign (before or after it, or brackets round it), a currency's sign
// or code or a "%" before or after it (blanks between or not), digits with marks
// between them, and an exponent. The marks are a decimal mark ("." or ","), and
// thousands marks: the other of the two, and blanks of any width and apostrophes of any
// form always (intlmarks.h says which), each grouping three digits, or two before the
// last three as Indian numbers do ("4,72,65,876.38").

// What a byte of the code page is between a number's digits.
enum MarkKind : uint8_t { MARK_NONE, MARK_POINT, MARK_COMMA, MARK_BLANK, MARK_APOSTROPHE };
inline MarkKind MarkOf(char c) {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        t['.'] = MARK_POINT, t[','] = MARK_COMMA, t[' '] = MARK_BLANK, t['\''] = MARK_APOSTROPHE;
        for (int b = 0x80; b < 0x100; ++b) {
            if (IsDBCSLeadByte(static_cast<BYTE>(b))) continue;
            const char one = static_cast<char>(b);
            wchar_t wide = 0;
            if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &one, 1, &wide, 1) != 1) continue;
            if (intlmarks::BlankForm(wide)) t[b] = MARK_BLANK;
            else if (intlmarks::ApostropheForm(wide)) t[b] = MARK_APOSTROPHE;
        }
        return t;
    }();
    return static_cast<MarkKind>(table[static_cast<unsigned char>(c)]);
}
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The signs of currencies as the code page writes them (those it cannot show left out),
// the longest first, so that "R$" is met before "$".
inline const std::vector<std::string>& CurrencySigns() {
    static const std::vector<std::string> signs = [] {
        static const wchar_t* const wide[] = {
            L"US$", L"NZ$", L"HK$", L"R$", L"A$", L"C$", L"S$", L"$", L"\u20AC", L"\u00A3", L"\u00A5", L"\uFFE5",
            L"\u5186", L"\u5143", L"\u20B9", L"Rs.", L"Rs", L"\u20A9", L"\u20BD", L"\u0440\u0443\u0431.",
            L"\u0440\u0443\u0431", L"\u0440.", L"\u20BA", L"\u20B4", L"\u20AA", L"kr.", L"kr", L"z\u0142", L"K\u010D",
            L"Ft", L"lei", L"\u043B\u0432", L"Fr.", L"\u0433\u0440\u043D"};
        std::vector<std::string> out;
        for (const wchar_t* w : wide) {
            char narrow[16] = {};
            BOOL lost = FALSE;
            const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w, -1, narrow, sizeof narrow, nullptr, &lost);
            if (n > 1 && !lost) out.emplace_back(narrow);
        }
        std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        return out;
    }();
    return signs;
}

// The codes of the currencies users' files name most (ISO 4217).
inline bool IsCurrencyCode(const char* p) {
    static const char codes[] =
        "EUR USD GBP CHF JPY CNY INR BRL SEK NOK DKK ISK PLN CZK HUF RON BGN RUB UAH TRY ILS ZAR AUD CAD NZD HKD SGD "
        "KRW MXN ARS CLP COP PEN IDR MYR THB PHP VND EGP SAR AED";
    for (const char* c = codes; *c; c += 4)
        if (p[0] == c[0] && p[1] == c[1] && p[2] == c[2]) return true;
    return false;
}

// The length of the affix at v[i]: a currency's sign or code, or "%"; 0 for none. A
// sign or code made of letters is no affix where a letter follows it ("EURO", "krona").
inline size_t AffixAt(const std::string& v, size_t i) {
    if (i >= v.size()) return 0;
    if (v[i] == '%') return 1;
    size_t n = 0;
    if (i + 3 <= v.size() && IsCurrencyCode(v.c_str() + i)) n = 3;
    else
        for (const std::string& sign : CurrencySigns())
            if (v.compare(i, sign.size(), sign) == 0) {
                n = sign.size();
                break;
            }
    if (n && IsAsciiLetter(v[i + n - 1]) && i + n < v.size() && IsAsciiLetter(v[i + n])) return 0;
    return n;
}

// A number's text taken apart: sign, affix, the digits with their marks, the exponent.
struct NumberParts {
    bool ok = false;
    bool negative = false, plus = false;
    std::string affix;         // a currency's sign or code, or "%"
    bool affixBefore = false;  // before the digits
    bool affixApart = false;   // a blank between it and the digits
    std::string digits;        // digits and marks, no blank at either end
    std::string exponent;      // after the "E", with its sign; empty for none
};
inline NumberParts SplitNumber(const std::string& v) {
    NumberParts p;
    size_t i = 0;
    const size_t n = v.size();
    const auto blanks = [&] {
        size_t from = i;
        while (i < n && (v[i] == '\t' || MarkOf(v[i]) == MARK_BLANK)) ++i;
        return i != from;
    };
    bool signed_ = false;
    const auto sign = [&] {
        if (signed_ || i >= n || (v[i] != '-' && v[i] != '+')) return;
        p.negative = v[i] == '-', p.plus = v[i] == '+', signed_ = true;
        ++i;
        blanks();
    };
    blanks();
    const bool bracket = i < n && v[i] == '(';
    if (bracket) ++i, blanks();
    sign();
    if (const size_t a = AffixAt(v, i)) {
        p.affix = v.substr(i, a), p.affixBefore = true;
        i += a;
        p.affixApart = blanks();
        sign();
    }
    const size_t start = i;
    while (i < n && (IsAsciiDigit(v[i]) || MarkOf(v[i]) != MARK_NONE)) ++i;
    size_t end = i;
    while (end > start && MarkOf(v[end - 1]) == MARK_BLANK) --end;
    p.digits = v.substr(start, end - start);
    if (p.digits.empty()) return p;
    i = end;
    if (i < n && (v[i] == 'E' || v[i] == 'e')) {
        size_t e = i + 1;
        if (e < n && (v[e] == '+' || v[e] == '-')) ++e;
        const size_t first = e;
        while (e < n && IsAsciiDigit(v[e])) ++e;
        if (e > first && (e == n || !IsAsciiLetter(v[e]))) p.exponent = v.substr(i + 1, e - i - 1), i = e;
    }
    const bool apart = blanks();
    sign();
    if (p.affix.empty())
        if (const size_t a = AffixAt(v, i)) {
            p.affix = v.substr(i, a), p.affixApart = apart;
            i += a;
            blanks();
            sign();
        }
    if (bracket) {
        if (i >= n || v[i] != ')' || p.negative || p.plus) return p;
        p.negative = true;
        ++i;
        blanks();
    }
    p.ok = i == n;
    return p;
}

// The digits of a number's text in groups, with the marks between them.
struct DigitGroups {
    std::vector<std::string> groups;
    std::vector<MarkKind> marks;  // marks[k] stands between groups[k] and groups[k + 1]
};
// trailing: a decimal mark may end the digits ("5.").
inline bool GroupDigits(const std::string& digits, DigitGroups& out, bool trailing = false) {
    out.groups.assign(1, std::string());
    out.marks.clear();
    for (const char c : digits) {
        if (IsAsciiDigit(c)) {
            out.groups.back() += c;
            continue;
        }
        // Marks stand between digits: ".5" alone may begin with one.
        if (out.groups.back().empty() && !(out.marks.empty() && (c == '.' || c == ','))) return false;
        out.marks.push_back(MarkOf(c));
        out.groups.emplace_back();
    }
    const bool ends = !out.groups.back().empty() ||
                      (trailing && out.groups.size() > 1 && !out.groups[out.groups.size() - 2].empty() &&
                       (out.marks.back() == MARK_POINT || out.marks.back() == MARK_COMMA));
    return ends && out.marks.size() < 16;
}
// Groups 0..upTo as thousands marks part them: three digits each after the first (one
// to three digits), or the Indian way, two each and three last (the first of one or
// two digits).
inline bool Grouped(const DigitGroups& d, size_t upTo) {
    const std::vector<std::string>& g = d.groups;
    if (g[0].empty() || g[0].size() > 3 || g[0][0] == '0') return false;
    bool threes = true, indian = upTo >= 2 && g[0].size() <= 2 && g[upTo].size() == 3;
    for (size_t m = 0; m < upTo; ++m) indian = indian && d.marks[m] == MARK_COMMA;
    for (size_t k = 1; k <= upTo; ++k) {
        threes = threes && g[k].size() == 3;
        indian = indian && (k == upTo || g[k].size() == 2);
    }
    return threes || indian;
}
inline char MarkChar(MarkKind k) {
    return k == MARK_POINT ? '.' : k == MARK_COMMA ? ',' : k == MARK_BLANK ? ' ' : k == MARK_APOSTROPHE ? '\'' : 0;
}

// What a value's text shows as a number: which mark it proves a decimal mark or a
// thousands mark, or that one mark could be either ("1,500").
struct NumberLook {
    bool number = false;  // digits, marks between them, a sign, an exponent, an affix
    bool whole = false;   // digits alone (a sign before them)
    char decimal = 0, grouping = 0, either = 0;  // ' ' for blanks, '\'' for apostrophes
    bool zero = false, plus = false, exponent = false;
    std::string affix;
    bool affixBefore = false, affixApart = false;
};
inline NumberLook LookAtNumber(const std::string& v) {
    NumberLook n;
    const NumberParts p = SplitNumber(v);
    DigitGroups d;
    if (!p.ok || !GroupDigits(p.digits, d)) return n;
    n.plus = p.plus, n.exponent = !p.exponent.empty();
    n.affix = p.affix, n.affixBefore = p.affixBefore, n.affixApart = p.affixApart;
    const std::vector<std::string>& g = d.groups;
    const size_t count = d.marks.size();
    n.zero = g[0].size() > 1 && g[0][0] == '0';
    if (count == 0) {
        n.number = true, n.whole = !n.exponent && p.affix.empty();
        return n;
    }
    const MarkKind last = d.marks.back();
    bool same = true;
    for (size_t m = 0; m + 1 < count; ++m) same = same && d.marks[m] == d.marks[0];
    const bool groupOnly = last == MARK_BLANK || last == MARK_APOSTROPHE;
    if (g[0].empty()) {
        if (count != 1) return n;
        n.decimal = MarkChar(last);  // ".5"
    } else if (count == 1) {
        if (groupOnly) {
            if (!Grouped(d, 1)) return n;
            n.grouping = MarkChar(last);
        } else if (g[1].size() != 3 || g[0] == "0" || n.zero) {
            n.decimal = MarkChar(last);
        } else {
            n.either = MarkChar(last);
        }
    } else if (same && d.marks[0] == last) {
        if (!Grouped(d, count)) return n;  // "01.03.2025", "1.2.3": no number
        n.grouping = MarkChar(last);
    } else if (same && !groupOnly) {
        if (!Grouped(d, count - 1)) return n;
        n.grouping = MarkChar(d.marks[0]), n.decimal = MarkChar(last);
    } else {
        return n;
    }
    n.number = true;
    return n;
}

// How a column writes its numbers, as the file's values show it.
struct NumberForm {
    char decimal = '.';
    std::string affix;         // the currency's sign or code, or "%", that its numbers carry
    bool affixBefore = false;  // before the digits
    bool affixApart = false;   // a blank between them
};

// A number's text read by its column's form into the plain form "-1234.5E3" (a minus,
// digits, a point, digits, an exponent): its thousands marks left out, its decimal mark
// a point, its affix (none, or the column's) and brackets gone. False for a text that
// is no number of that form.
inline bool PlainNumber(const std::string& text, const NumberForm& form, std::string& plain) {
    plain.clear();
    const NumberParts p = SplitNumber(text);
    DigitGroups d;
    if (!p.ok || (!p.affix.empty() && p.affix != form.affix) || !GroupDigits(p.digits, d, true)) return false;
    const MarkKind decimal = form.decimal == ',' ? MARK_COMMA : MARK_POINT;
    size_t count = d.marks.size();
    const bool decimals = count && d.marks.back() == decimal;
    if (decimals) --count;  // the marks before it group thousands
    if (count) {
        for (size_t m = 0; m < count; ++m)
            if (d.marks[m] != d.marks[0] || d.marks[m] == decimal) return false;
        if (!Grouped(d, count)) return false;
    } else if (d.groups[0].empty() && !decimals) {
        return false;
    }
    if (p.negative) plain += '-';
    for (size_t k = 0; k <= count; ++k) plain += d.groups[k];
    if (plain.empty() || plain == "-") plain += '0';
    if (decimals && !d.groups.back().empty()) plain += '.', plain += d.groups.back();
    if (!p.exponent.empty()) plain += 'E', plain += p.exponent;
    return true;
}

// ---- Names

// A heading as the name of an input: its letters (every letter the code page holds, a
// double-byte character whole), digits and "_", every other run of characters one "_"
// (none at either end), a "_" before a leading digit; at most `most` bytes, cut between
// characters. Empty when the heading holds no letter or digit.
inline std::string NameOfHeading(const std::string& heading, size_t most = 60) {
    std::wstring wide(heading.size(), L'\0');
    const int count = heading.empty() ? 0
                                      : MultiByteToWideChar(CP_ACP, 0, heading.data(), static_cast<int>(heading.size()),
                                                            wide.data(), static_cast<int>(wide.size()));
    wide.resize(count > 0 ? static_cast<size_t>(count) : 0);
    std::string name;
    bool gap = false;
    for (const wchar_t c : wide) {
        char bytes[4];
        BOOL lost = FALSE;
        const int n = c == L'_' || IsCharAlphaNumericW(c)
                          ? WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr, &lost)
                          : 0;
        if (n <= 0 || lost) {
            gap = true;
            continue;
        }
        const bool apart = gap && !name.empty() && name.back() != '_';
        gap = false;
        if (name.size() + apart + static_cast<size_t>(n) > most) break;
        if (apart) name += '_';
        name.append(bytes, static_cast<size_t>(n));
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        name.insert(name.begin(), '_');
        // Cut again between characters when the "_" made it too long.
        while (name.size() > most) {
            size_t last = 0;
            for (size_t i = 0; i < name.size(); i += IsDBCSLeadByte(static_cast<BYTE>(name[i])) && i + 1 < name.size() ? 2 : 1)
                last = i;
            name.erase(last);
        }
    }
    return name;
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
    uint32_t fields = 0;         // the fields most rows hold (0: not known)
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
    // How a column writes its numbers: its decimal mark, its affix.
    std::vector<NumberForm> forms;
    NumberForm form(size_t column) const { return column < forms.size() ? forms[column] : NumberForm{decimal, {}, false, false}; }
};

// What a value's text shows as a date written in numbers: its parts' order where a part
// proves it.
struct DateLook {
    bool date = false;
    bool dayFirst = false, monthFirst = false, yearFirst = false, dotted = false;
    int shortYear = -1;  // a year written with two digits, last: its digits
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
    if (digits[0] <= 2 && digits[2] == 2) d.shortYear = part[2];
    if (digits[0] == 4) d.yearFirst = digits[2] <= 2;
    else if (digits[0] > 2 || (digits[2] != 2 && digits[2] != 4)) d.date = false;
    else if (part[0] > 12 && part[0] <= 31) d.dayFirst = true;
    else if (part[1] > 12 && part[1] <= 31) d.monthFirst = true;
    else d.dotted = mark == '.';
    return d;
}

// The picture a column's dates are read by (none: the system's short date).
inline const char* DatePictureOf(DateOrder order) {
    switch (order) {
    case DateOrder::DayFirst: return "dd/MM/yyyy";
    case DateOrder::MonthFirst: return "MM/dd/yyyy";
    case DateOrder::YearFirst: return "yyyy/MM/dd";
    default: return nullptr;
    }
}

// A date written as ISO's "2025-03-31" (a four-digit year and a hyphen first), which
// the picture kIsoDatePicture reads whatever the column's order, a time after a blank
// or a "T"; IsoDateText makes such a "T" a blank, as the picture takes it.
inline constexpr char kIsoDatePicture[] = "yyyy-MM-dd";
inline bool IsIsoDate(const char* text) {
    return IsAsciiDigit(text[0]) && IsAsciiDigit(text[1]) && IsAsciiDigit(text[2]) && IsAsciiDigit(text[3]) &&
           text[4] == '-';
}
inline void IsoDateText(char* text) {
    if (std::strlen(text) > 11 && text[10] == 'T' && IsAsciiDigit(text[11])) text[10] = ' ';
}

// A date's text as its picture reads it: a year-first dotted date's closing dot ("2025.03.01.")
// is no part of it.
inline void TrimDateText(char* text, DateOrder order) {
    const size_t n = std::strlen(text);
    if (order == DateOrder::YearFirst && n > 8 && text[n - 1] == '.' && IsAsciiDigit(text[n - 2])) text[n - 1] = '\0';
}

// The separator of a file, from its first records (text: the file's start in the
// system's code page; whole: the file ends within it). A first line is a heading, and
// headings are text ("Preis (netto, EUR)"): the separator is decided by the records
// below it (by all, where there is one record alone):
// - a first line "sep=X", as spreadsheets write it for other countries, names it (and
//   is no row);
// - ";" where every row splits by it into as many fields, two or more, and each comma
//   of the rows stands between digits: a file of decimal commas, whatever the list
//   separator; TAB so too, where the list separator splits them into fewer fields or
//   not alike;
// - the list separator where it splits every row into two fields or more (rows that
//   end early, as exports write them when trailing fields are empty, included);
// - else ",", ";" or TAB where every row splits alike by it, two fields or more, the
//   most fields winning; but not "," where each row is one number with a decimal comma
//   ("12,5"): that is a column of such numbers;
// - else the list separator.
// In ten rows or more, one in 50 that splits otherwise (a stray separator in a text)
// does not change the choice, and is told. A quote that opens a field and is closed by
// one that more than blanks follow before the separator, past a line end, is a stray
// one: its record ends with its own line, as the readers read it (RecordQuotes). A
// separator other than the list separator is told, and so is a heading that splits
// into other fields than the rows.
struct SeparatorChoice {
    char separator;
    bool line = false;
    std::string note = {};
    uint32_t fields = 0;  // the fields most rows hold; 0 not known
};
class SeparatorOf {
public:
    // Bytes of the file's start looked at, after its byte-order mark.
    static constexpr size_t kSample = 64 * 1024;

    static SeparatorChoice choose(const std::string& text, bool whole, bool decoded, char list) {
        if (const char named = namedLine(text)) return {named, true, ""};
        const Split semi = split(text, whole, ';', decoded);
        const Split byList = list == ';' ? semi : split(text, whole, list, decoded);
        SeparatorChoice choice{list};
        const Split* chosen = &byList;
        const Split tabs = list == '\t' ? byList : split(text, whole, '\t', decoded);
        if (semi.alike && semi.commasBetweenDigits) {
            choice.separator = ';', chosen = &semi;
        } else if (tabs.alike && tabs.commasBetweenDigits && (!byList.alike || tabs.fields > byList.fields)) {
            choice.separator = '\t', chosen = &tabs;
        } else if (byList.every) {
            // Rows that end early, or hold more, are the list separator's: told row by row.
            Split rows = byList;
            rows.oddCount = 0;
            return told(choice, rows, list);
        } else {
            size_t most = 0;
            Split others[3];
            const char candidates[3] = {',', ';', '\t'};
            for (int k = 0; k < 3; ++k) {
                if (candidates[k] == list) continue;
                others[k] = candidates[k] == ';' ? semi : split(text, whole, candidates[k], decoded);
                if (others[k].alike && others[k].fields > most)
                    choice.separator = candidates[k], most = others[k].fields, chosen = &others[k];
            }
            if (choice.separator == ',' && chosen->decimalLines)
                return {list, false,
                        "Each line holds one number with a decimal comma (as \"12,5\"): the file is read as one column "
                        "of such numbers, not as two columns apart by \",\"."};
            if (choice.separator == list) chosen = &byList;
            return told(choice, *chosen, list);
        }
        return told(choice, *chosen, list);
    }

private:
    static std::string shown(char c) { return c == '\t' ? "TAB" : std::string("\"") + c + "\""; }
    struct Split {
        bool alike = false;   // every row (all but one in 50 of ten or more) as many fields, two or more
        bool every = false;   // every row two fields or more
        size_t fields = 0;    // the rows' fields, where alike
        size_t heading = 0;   // the first record's fields, where rows follow it; 0 none
        bool commasBetweenDigits = true;
        bool decimalLines = false;  // every row one number with a decimal comma
        std::vector<uint32_t> odd;  // the lines of the rows that split otherwise (the first three)
        size_t oddCount = 0;
    };
    static SeparatorChoice told(SeparatorChoice choice, const Split& s, char list) {
        choice.fields = static_cast<uint32_t>(s.fields);
        const std::string by = shown(choice.separator);
        if (choice.separator != list)
            choice.note = "The fields are apart by " + by + ", which the file uses, not by " + shown(list) +
                          ", the list separator of the system's settings.";
        const auto add = [&](const std::string& text) { choice.note += (choice.note.empty() ? "" : " ") + text; };
        if (s.alike && s.oddCount) {
            std::string lines;
            for (size_t k = 0; k < s.odd.size(); ++k) lines += (k ? ", " : "") + std::to_string(s.odd[k]);
            if (s.oddCount > s.odd.size()) lines += " and " + std::to_string(s.oddCount - s.odd.size()) + " more";
            add((s.oddCount > 1 ? "Lines " + lines + " split" : "Line " + lines + " splits") + " by " + by +
                " into other fields than the " + std::to_string(s.fields) + " of the other rows: check them.");
        }
        if (s.alike && s.heading && s.heading != s.fields)
            add("The first line splits by " + by + " into " + std::to_string(s.heading) + (s.heading > 1 ? " fields" : " field") +
                ", the rows below it into " + std::to_string(s.fields) + ": its headings may not name the columns below them.");
        return choice;
    }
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
    // One record as the separator splits it.
    struct Shape {
        size_t fields;
        uint32_t line;       // its first line, from 1
        bool commas;         // each comma stands between digits
        bool oneDecimal;     // one number with a decimal comma
        bool stray;          // its quote is never closed: its fields tell nothing
    };
    // The records of the text that are rows, as the separator splits them. A record cut
    // by the text's end (not whole), or whose quote is still open there, is not looked at.
    static std::vector<Shape> records(const std::string& text, bool whole, char separator, bool decoded) {
        std::vector<Shape> out;
        size_t count = 1;
        bool quoted = false, fieldStart = true, content = false, commas = true;
        bool oneDecimal = true;  // the record so far: one number with one decimal comma
        int shape = 0;           // 0 nothing, 1 digits, 2 digits and a comma, 3 digits after it
        uint32_t line = 1, recordLine = 1;
        size_t recordAt = 0;       // where the record begins
        size_t quoteAt = 0;        // where the open quote stands
        bool quoteTookLine = false;  // the open quoted field holds a line end
        bool strayQuote = false;     // the record's quote is a stray one
        const auto blankOf = [&](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
        const auto endRecord = [&]() {
            if (content) out.push_back({count, recordLine, commas, oneDecimal && shape == 3, strayQuote});
            count = 1, fieldStart = true, content = false, oneDecimal = true, shape = 0, commas = true, strayQuote = false;
        };
        // Ends the open quote's record with the quote's own line: the scan goes on from
        // that line's end (i is set just before it).
        const auto strayAt = [&](size_t& i) {
            i = text.find_first_of("\r\n", quoteAt) - 1;
            line = recordLine;
            for (size_t k = recordAt; k <= i; ++k)
                line += text[k] == '\n' || (text[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'));
            quoted = false, strayQuote = true;
        };
        for (size_t i = 0;; ++i) {
            if (i >= text.size()) {
                // A quote never closed in the whole file is a stray one too.
                if (!(quoted && whole && quoteTookLine)) break;
                strayAt(i);
                continue;
            }
            const char c = text[i];
            if (quoted) {
                if (c == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        ++i;
                        continue;
                    }
                    size_t after = i + 1;
                    while (after < text.size() && blankOf(text[after])) ++after;
                    const bool ends = after == text.size() || text[after] == separator || text[after] == '\r' ||
                                      text[after] == '\n';
                    if (!ends && quoteTookLine) strayAt(i);  // its record ends with its own line
                    quoted = false;
                } else if (c == '\r' || c == '\n') {
                    quoteTookLine = true;
                    line += c == '\n' || i + 1 >= text.size() || text[i + 1] != '\n';
                }
                continue;
            }
            if (c == '\r' || c == '\n') {
                endRecord();
                line += c == '\n' || i + 1 >= text.size() || text[i + 1] != '\n';
                recordLine = line, recordAt = i + 1;
                continue;
            }
            if (c == ',' && (i == 0 || i + 1 >= text.size() || !IsAsciiDigit(text[i - 1]) || !IsAsciiDigit(text[i + 1])))
                commas = false;
            const auto u = static_cast<unsigned char>(c);
            if (u > ' ' || (decoded && (c == kUnshown || c == kBroken))) content = true;
            if (IsAsciiDigit(c)) shape = shape == 0 ? 1 : shape == 2 ? 3 : shape;
            else if (c == ',' && shape == 1) shape = 2;
            else if (!(c == ' ' || ((c == '-' || c == '+') && shape == 0) || c == separator)) oneDecimal = false;
            if (c == separator) {
                ++count, fieldStart = true;
            } else if (c == '"' && fieldStart) {
                quoted = true, fieldStart = false, quoteAt = i, quoteTookLine = false;
            } else if (!blankOf(c)) {
                fieldStart = false;
            }
        }
        if (whole && !quoted) endRecord();
        return out;
    }
    // How the rows split: the records after the first, or the first alone.
    static Split split(const std::string& text, bool whole, char separator, bool decoded) {
        Split out;
        const std::vector<Shape> all = records(text, whole, separator, decoded);
        if (all.empty()) return out;
        const size_t from = all.size() > 1 ? 1 : 0;
        if (from && !all[0].stray) out.heading = all[0].fields;
        // The count most rows have.
        std::vector<std::pair<size_t, size_t>> counts;
        size_t least = SIZE_MAX, decimals = 0;
        size_t rows = 0;
        for (size_t r = from; r < all.size(); ++r) {
            const Shape& s = all[r];
            if (s.stray) continue;
            ++rows;
            auto at = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == s.fields; });
            if (at == counts.end()) counts.push_back({s.fields, 1});
            else ++at->second;
            least = std::min(least, s.fields);
            out.commasBetweenDigits = out.commasBetweenDigits && s.commas;
            decimals += s.oneDecimal;
        }
        if (!rows) return out;
        const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        out.fields = most->first;
        out.oddCount = rows - most->second;
        const size_t allowed = rows >= 10 ? std::max<size_t>(1, rows / 50) : 0;
        out.alike = out.fields >= 2 && out.oddCount <= allowed;
        for (size_t r = from; r < all.size() && out.odd.size() < 3; ++r)
            if (all[r].fields != out.fields && !all[r].stray) out.odd.push_back(all[r].line);
        out.every = least >= 2;
        out.decimalLines = decimals == rows;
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
        // Values that prove "," or "." the decimal mark, the first of each and its line;
        // the first whose mark could be either.
        uint64_t commaProofs = 0, dotProofs = 0;
        std::string comma, dot, either;
        uint32_t commaLine = 0, dotLine = 0, eitherLine = 0;
        // The affixes its numbers carry (a currency's sign or code, "%"), how many each.
        struct Affix {
            std::string text;
            bool before = false, apart = false;
            uint64_t count = 0;
        };
        std::vector<Affix> affixes;
        // Dates whose year has two digits: the first, and whether one reads before 2000.
        std::string shortYear;
        uint32_t shortYearLine = 0;
        int shortYearDigits = -1;
        uint32_t dayFirst = 0, monthFirst = 0, yearFirst = 0, dotted = 0, undecided = 0;
        std::string undecidedDate, zero, plus, exponent;
        uint32_t undecidedLine = 0, zeroLine = 0, plusLine = 0, exponentLine = 0;
    };
    std::vector<Column> columns;
    uint64_t commaProofs = 0, dotProofs = 0;
    uint64_t groupings[4] = {};  // by '.', ',', blanks, apostrophes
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
            if (n.decimal == ',' || n.grouping == '.') {
                ++commaProofs;
                if (!col.commaProofs++) col.comma = field_, col.commaLine = line;
            }
            if (n.decimal == '.' || n.grouping == ',') {
                ++dotProofs;
                if (!col.dotProofs++) col.dot = field_, col.dotLine = line;
            }
            if (n.grouping) ++groupings[n.grouping == '.' ? 0 : n.grouping == ',' ? 1 : n.grouping == ' ' ? 2 : 3];
            if (n.either && either.empty()) either = field_, eitherLine = line;
            if (n.either && col.either.empty()) col.either = field_, col.eitherLine = line;
            if (!n.affix.empty()) {
                auto same = std::find_if(col.affixes.begin(), col.affixes.end(),
                                         [&](const Column::Affix& a) { return a.text == n.affix; });
                if (same == col.affixes.end() && col.affixes.size() < 8)
                    same = col.affixes.insert(col.affixes.end(), {n.affix, n.affixBefore, n.affixApart, 0});
                if (same != col.affixes.end()) ++same->count;
            }
            if (n.zero && col.zero.empty()) col.zero = field_, col.zeroLine = line;
            if (n.plus && col.plus.empty()) col.plus = field_, col.plusLine = line;
            if (n.exponent && col.exponent.empty() && !n.decimal && !n.grouping && !n.either)
                col.exponent = field_, col.exponentLine = line;
            return;
        }
        const DateLook d = LookAtDate(field_);
        if (!d.date) return;
        col.dayFirst += d.dayFirst, col.monthFirst += d.monthFirst, col.yearFirst += d.yearFirst, col.dotted += d.dotted;
        // The date of the two-digit year that is the greatest: where any is read into the
        // century before, it is one that is.
        if (d.shortYear >= 0 && (col.shortYear.empty() || d.shortYear > col.shortYearDigits))
            col.shortYear = field_, col.shortYearLine = line, col.shortYearDigits = d.shortYear;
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
        c.fields = choice_.fields;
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
    // The decimal mark of the file: the one the values prove, where they prove one only;
    // else "," in a file apart by ";", "." in one apart by ",", and the system's in any
    // other. Each column's: the one its own values prove, else the file's; a column
    // that proves both, and one that proves neither in a file whose columns prove both,
    // is told.
    void marks(Conventions& c) const {
        const ValueScan& s = *scan_;
        const char byDefault = c.separator == ';' ? ',' : c.separator == ',' ? '.' : custom_.decimal == ',' ? ',' : '.';
        const bool proved = (s.commaProofs != 0) != (s.dotProofs != 0);
        c.decimal = proved ? (s.commaProofs ? ',' : '.') : byDefault;
        // The thousands mark: the grouping the values show most that is not the decimal.
        static const char kGroupings[4] = {'.', ',', ' ', '\''};
        uint64_t most = 0;
        c.thousands = c.decimal == ',' ? '.' : ',';
        for (int g = 0; g < 4; ++g)
            if (kGroupings[g] != c.decimal && s.groupings[g] > most) most = s.groupings[g], c.thousands = kGroupings[g];
        const std::string why = c.separator == ';' || c.separator == ','
                                    ? std::string("as the fields are apart by \"") + c.separator + "\""
                                    : "as the system's settings have it";
        // Where the file shows each mark: the first column that proves it.
        const ValueScan::Column *commaAt = nullptr, *dotAt = nullptr;
        for (const ValueScan::Column& col : s.columns) {
            if (col.commaProofs && (!commaAt || col.commaLine < commaAt->commaLine)) commaAt = &col;
            if (col.dotProofs && (!dotAt || col.dotLine < dotAt->dotLine)) dotAt = &col;
        }
        for (size_t k = 0; k < s.columns.size(); ++k) {
            const ValueScan::Column& col = s.columns[k];
            const std::string column = "Column " + std::to_string(k + 1);
            NumberForm f;
            f.decimal = c.decimal;
            if (col.commaProofs && !col.dotProofs) {
                f.decimal = ',';
            } else if (col.dotProofs && !col.commaProofs) {
                f.decimal = '.';
            } else if (col.commaProofs) {
                f.decimal = col.commaProofs > col.dotProofs ? ',' : col.dotProofs > col.commaProofs ? '.' : byDefault;
                const bool comma = f.decimal == ',';
                c.told.push_back({comma ? col.dotLine : col.commaLine, static_cast<uint32_t>(k + 1), Conventions::NUMBERS,
                                  column + " writes both decimal marks: \"" + col.comma + "\" (line " +
                                      std::to_string(col.commaLine) + ") shows \",\", \"" + col.dot + "\" (line " +
                                      std::to_string(col.dotLine) + ") shows \".\". Its numbers are read with \"" +
                                      f.decimal + "\" as the decimal mark, as most of them show it; those written with \"" +
                                      (comma ? '.' : ',') + "\" are no numbers of the column."});
            } else if (!col.either.empty() && !proved) {
                f.decimal = byDefault;
                std::string read;
                PlainNumber(col.either, f, read);
                if (read.find('.') != std::string::npos) {
                    while (read.back() == '0') read.pop_back();
                    if (read.back() == '.') read.pop_back();
                }
                const std::string taken = "Numbers such as \"" + col.either + "\" are read with \"" + f.decimal +
                                          "\" as the decimal mark (\"" + col.either + "\" as " + read + "), " + why;
                if (commaAt && dotAt)
                    c.told.push_back({col.eitherLine, static_cast<uint32_t>(k + 1), Conventions::NUMBERS,
                                      column + ": " + taken + ": no value of the column shows which mark is meant, and the "
                                      "file's other columns show both (\"" + dotAt->dot + "\" on line " +
                                      std::to_string(dotAt->dotLine) + " \".\", \"" + commaAt->comma + "\" on line " +
                                      std::to_string(commaAt->commaLine) + " \",\")."});
                else if (col.eitherLine == s.eitherLine)
                    c.told.push_back({col.eitherLine, 0, Conventions::NUMBERS,
                                      taken + ": no value of the file shows which mark is meant."});
            }
            // The affix most of its numbers carry; numbers with another are no numbers of it.
            const ValueScan::Column::Affix* affix = nullptr;
            for (const ValueScan::Column::Affix& a : col.affixes)
                if ((!affix || a.count > affix->count) && a.count * 2 > col.numbers) affix = &a;
            if (affix) f.affix = affix->text, f.affixBefore = affix->before, f.affixApart = affix->apart;
            if (f.decimal == c.decimal && f.affix.empty()) continue;
            if (c.forms.size() <= k) c.forms.resize(k + 1, NumberForm{c.decimal, {}, false, false});
            c.forms[k] = f;
        }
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
        if (!col.shortYear.empty() && (col.dayFirst || col.monthFirst || col.dotted || col.undecided)) {
            // The century it is read in is said: another may be meant.
            c.told.push_back({col.shortYearLine, number, Conventions::DATES,
                              "Column " + std::to_string(number) + ": dates such as \"" + col.shortYear + "\" are read in " +
                                  std::to_string(YearOfTwoDigits(col.shortYearDigits)) +
                                  ": write the year with four digits where another century is meant."});
        }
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

// The separator of fields that the system's settings give (their list separator's first
// byte), or "," where that would stand for itself in a field: none, a quote, a blank, or
// a lead byte of a double-byte character.
inline char ListSeparatorOf(const ToolsIntlSettings* settings) {
    const char c = settings ? settings->list[0] : '\0';
    if (c == '\0' || c == '"' || c == ' ' || IsDBCSLeadByte(static_cast<BYTE>(c))) return ',';
    return c;
}

// A request of the tools library set to read numbers of the plain form PlainNumber
// makes ("-1234.5E3").
inline void ReadPlain(ToolsPictureRequest& r) {
    r.decimalSep[0] = '.', r.decimalSep[1] = '\0';
    r.thousandSep[0] = '\0';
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

}  // namespace csvtext
