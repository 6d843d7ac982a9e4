// What a delimited text file's bytes are, and how its lines become lines of the
// report's character set: one rule for every reader of such files (the engine's reader
// of a report's data file and a program's reader of a file's columns).
//
// - Encoding: a file that begins with a UTF-16 byte-order mark is UTF-16; one that
//   begins with the UTF-8 mark, or that is valid UTF-8 and holds characters beyond
//   ASCII, is UTF-8; a file with a NUL byte that is neither is no delimited text file;
//   any other file is in the system's code page. The mark is no part of the first line.
// - Texts of UTF-8 and UTF-16 files are brought into the system's code page: a
//   character it cannot show stands as kUnshown in the line, and reads as "?".
// - Lines end at CR, LF or CR LF. A line that is empty or holds blanks (and control
//   bytes) alone is no row; a line of separators alone is a row of empty values.
// - A TAB is a blank. Any other control byte stays in the line, and the value that holds
//   it is dropped (no value, never the bytes around it glued together).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace csvtext {

enum class Encoding : uint8_t { Ansi, Utf8, Utf16LE, Utf16BE, NotText };

// In a decoded line: a character the code page cannot show. Control bytes of the file
// itself never stand as this one (a decoded SUB becomes kControl).
constexpr char kUnshown = '\x1A';
constexpr char kControl = '\x01';

// What a value held, besides its text.
enum ValueFlags : uint32_t {
    VALUE_CONTROL = 1,  // a control byte: the value is dropped
    VALUE_UNSHOWN = 2,  // a character the code page cannot show: read as "?"
};

// Looks at a file's bytes from its start, given in pieces, and decides its encoding.
class Sniffer {
public:
    void feed(const unsigned char* p, size_t n) {
        for (; n && headCount_ < 3; --n) head_[headCount_++] = *p, scan(p++, 1);
        scan(p, n);
    }
    // Whether the rest of the file could change the answer.
    bool decided() const { return utf16() != Encoding::Ansi || nul_; }
    Encoding encoding() const {
        if (const Encoding wide = utf16(); wide != Encoding::Ansi) return wide;
        if (nul_) return Encoding::NotText;
        if (utf8Mark()) return Encoding::Utf8;
        return valid_ && pending_ == 0 && beyondAscii_ ? Encoding::Utf8 : Encoding::Ansi;
    }
    // Bytes of the byte-order mark at the file's start.
    uint32_t markSize() const {
        const Encoding e = encoding();
        return e == Encoding::Utf16LE || e == Encoding::Utf16BE ? 2 : (e == Encoding::Utf8 && utf8Mark() ? 3 : 0);
    }

private:
    Encoding utf16() const {
        if (headCount_ >= 2 && head_[0] == 0xFF && head_[1] == 0xFE) return Encoding::Utf16LE;
        if (headCount_ >= 2 && head_[0] == 0xFE && head_[1] == 0xFF) return Encoding::Utf16BE;
        return Encoding::Ansi;
    }
    bool utf8Mark() const { return headCount_ == 3 && head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF; }
    void scan(const unsigned char* p, size_t n) {
        const unsigned char* end = p + n;
        while (p < end) {
            // ASCII without NUL, eight bytes at a time: most files are all of it.
            if (pending_ == 0 && end - p >= 8) {
                uint64_t v;
                std::memcpy(&v, p, sizeof v);
                if (((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) == 0 && (v & 0x8080808080808080ull) == 0) {
                    p += 8;
                    continue;
                }
            }
            const unsigned char c = *p++;
            if (c == 0) nul_ = true;
            if (c < 0x80) {
                if (pending_) valid_ = false, pending_ = 0;
                continue;
            }
            beyondAscii_ = true;
            if (pending_) {
                if ((c & 0xC0) != 0x80 || (first_ && (c < low_ || c > high_))) valid_ = false, pending_ = 0;
                else --pending_, first_ = false;
                continue;
            }
            // The lead byte: how many follow, and the range of the first of them (no
            // overlong forms, no surrogates, nothing past U+10FFFF).
            low_ = 0x80, high_ = 0xBF, first_ = true;
            if (c >= 0xC2 && c <= 0xDF) pending_ = 1;
            else if (c >= 0xE0 && c <= 0xEF) pending_ = 2, low_ = c == 0xE0 ? 0xA0 : 0x80, high_ = c == 0xED ? 0x9F : 0xBF;
            else if (c >= 0xF0 && c <= 0xF4) pending_ = 3, low_ = c == 0xF0 ? 0x90 : 0x80, high_ = c == 0xF4 ? 0x8F : 0xBF;
            else valid_ = false;
        }
    }
    unsigned char head_[3] = {};
    uint32_t headCount_ = 0;
    bool nul_ = false, valid_ = true, beyondAscii_ = false, first_ = false;
    uint32_t pending_ = 0;
    unsigned char low_ = 0x80, high_ = 0xBF;
};

// Brings the bytes of a UTF-8 or UTF-16 file, after its mark, into the system's code
// page, piece by piece: a character cut at a piece's end waits for the next piece.
// Control characters other than TAB, CR and LF become kControl, characters the code
// page cannot show kUnshown.
class Decoder {
public:
    explicit Decoder(Encoding encoding) : encoding_(encoding) {}
    // Appends the text of the bytes; `last` flushes a cut character (as kUnshown).
    void decode(const unsigned char* p, size_t n, bool last, std::string& out) {
        held_.append(reinterpret_cast<const char*>(p), n);
        size_t whole = encoding_ == Encoding::Utf8 ? utf8Whole() : utf16Whole();
        std::wstring wide;
        if (encoding_ == Encoding::Utf8) {
            if (whole) {
                wide.resize(whole);
                wide.resize(static_cast<size_t>(
                    MultiByteToWideChar(CP_UTF8, 0, held_.data(), static_cast<int>(whole), wide.data(), static_cast<int>(whole))));
            }
        } else {
            for (size_t i = 0; i + 1 < whole; i += 2) {
                const auto a = static_cast<unsigned char>(held_[i]), b = static_cast<unsigned char>(held_[i + 1]);
                wide += static_cast<wchar_t>(encoding_ == Encoding::Utf16LE ? a | b << 8 : a << 8 | b);
            }
        }
        held_.erase(0, whole);
        if (last && !held_.empty()) {
            wide += L'\xFFFF';  // no character of any code page
            held_.clear();
        }
        for (wchar_t& c : wide)
            if (c < 32 && c != L'\t' && c != L'\r' && c != L'\n') c = static_cast<wchar_t>(kControl);
        if (wide.empty()) return;
        const size_t at = out.size();
        const int room = static_cast<int>(wide.size()) * 2;
        out.resize(at + static_cast<size_t>(room));
        const char unshown[2] = {kUnshown, 0};
        const int made = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                             out.data() + at, room, unshown, nullptr);
        out.resize(at + static_cast<size_t>(made > 0 ? made : 0));
    }

private:
    // Bytes of held_ that end with a whole character.
    size_t utf8Whole() const {
        size_t n = held_.size(), back = 0;
        while (back < n && back < 3 && (static_cast<unsigned char>(held_[n - 1 - back]) & 0xC0) == 0x80) ++back;
        if (back == n) return n;
        const auto lead = static_cast<unsigned char>(held_[n - 1 - back]);
        const size_t needs = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        return needs > back ? n - 1 - back : n;
    }
    size_t utf16Whole() const {
        size_t n = held_.size() & ~size_t{1};
        if (n >= 2) {
            const size_t i = n - 2;
            const auto a = static_cast<unsigned char>(held_[i]), b = static_cast<unsigned char>(held_[i + 1]);
            const unsigned unit = encoding_ == Encoding::Utf16LE ? a | b << 8 : a << 8 | b;
            if (unit >= 0xD800 && unit <= 0xDBFF) n -= 2;  // a high surrogate waits for its pair
        }
        return n;
    }
    Encoding encoding_;
    std::string held_;
};

// Whether a line (its end taken off) is no row: empty, or blanks and control bytes
// alone (a closing Ctrl+Z of old tools); decoded: the line came through a Decoder, whose
// kUnshown stands for a character.
inline bool IsBlankLine(const char* line, size_t length, bool decoded) {
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c > ' ' || (decoded && c == static_cast<unsigned char>(kUnshown))) return false;
    }
    return true;
}

// What a byte of a line's value tells (decoded: the line came through a Decoder).
inline uint32_t ValueFlagOf(unsigned char c, bool decoded) {
    if (c >= 32) return 0;
    return decoded && c == static_cast<unsigned char>(kUnshown) ? VALUE_UNSHOWN : VALUE_CONTROL;
}

// A value as a report takes it: TABs as blanks, a character the code page cannot show
// as "?"; a value that held another control byte is dropped (empty). The flags say
// which happened.
inline uint32_t CleanValue(std::string& value, bool decoded) {
    uint32_t flags = 0;
    for (char& c : value) {
        if (c == '\t') c = ' ';
        const uint32_t f = ValueFlagOf(static_cast<unsigned char>(c), decoded);
        if (f == VALUE_UNSHOWN) c = '?';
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

}  // namespace csvtext
