/*
 * Turns formula text into tokens one at a time and holds the rules for names. Lexer::next and
 * Lexer::peek both draw on scan, which skips blanks, picks a branch by the first byte and moves
 * the position past the token. A malformed token comes back as Tok::Error with a code and a span,
 * so no exception is needed. Text is walked by character, not byte, because the second byte of a
 * double-byte character can look like an ASCII letter or sign. Which bytes lead such a character
 * depends on the system's ANSI code page.
 */
#include "lexer.h"

#include <windows.h>

#include <cstring>

#include "exvoral.h"
#include "numcore.h"
#include "value.h"

namespace exv {

namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Length of the character at s[i]: 2 for a double-byte character that is complete.
size_t charLength(std::string_view s, size_t i) {
    // A lead byte at the very end counts as 1, which keeps callers from stepping past the text.
    return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// The text ends in a byte that leads a double-byte character with nothing after it:
// not a character at all. In a formula it would take the next character as its own.
bool endsInLoneLead(std::string_view s) {
    // Walks from the start because the last byte alone does not tell: a second byte may have a
    // value that is also a lead byte. Two such bytes make one whole character, three leave the
    // last one alone.
    size_t i = 0;
    while (i < s.size()) {
        const size_t n = charLength(s, i);
        if (n == 1 && i + 1 == s.size()) return IsDBCSLeadByte(static_cast<BYTE>(s[i])) != 0;
        i += n;
    }
    return false;
}

// The word must be given in capitals, since just the text is folded: 'a' is 97, less 32 is 65,
// 'A'.
bool equalsFolded(std::string_view a, const char* word) {
    const size_t n = std::strlen(word);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

// Takes an unsigned char; a signed one would turn bytes above 127 negative and fail the last test.
bool isNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128; }
bool isNameChar(unsigned char c) { return isNameStart(c) || isDigit(c); }

bool isReservedWord(std::string_view s) {
    return equalsFolded(s, "AND") || equalsFolded(s, "OR") || equalsFolded(s, "NOT") || equalsFolded(s, "NULL");
}

bool isValidName(std::string_view s) { return isStoredName(s) && !endsInLoneLead(s); }

bool isStoredName(std::string_view s) {
    if (s.empty() || s.size() > static_cast<size_t>(kMaxNameLength) || !isNameStart(static_cast<unsigned char>(s[0])))
        return false;
    // Tests the first byte of each character and steps over the second, which may be a sign that a
    // name could not hold by itself.
    for (size_t i = 0; i < s.size(); i += charLength(s, i))
        if (!isNameChar(static_cast<unsigned char>(s[i]))) return false;
    return !isReservedWord(s);
}

std::string foldName(std::string_view s) {
    std::string k(s);
    // Stepping by character leaves second bytes alone. In code page 932 the bytes 0x83 0x41 are
    // one character, and folding 0x41 as the letter A would change it.
    for (size_t i = 0; i < k.size(); i += charLength(k, i))
        if (k[i] >= 'A' && k[i] <= 'Z') k[i] = static_cast<char>(k[i] + 32);
    return k;
}

bool sameFoldedName(std::string_view a, std::string_view b) {
    // Folding does not change the length, so texts of different sizes cannot match.
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (size_t i = 0; i < a.size();) {
        // A lead byte is never a letter that folds, so both strings' characters start alike.
        const size_t n = charLength(a, i);
        if (n != charLength(b, i) || fold(a[i]) != fold(b[i])) return false;
        // Second bytes are compared unfolded, in line with foldName.
        if (n == 2 && a[i + 1] != b[i + 1]) return false;
        i += n;
    }
    return true;
}

// The reference points into the lexer. The following next() moves the token out, so take what is
// needed before calling it.
const Token& Lexer::peek() {
    if (!peeked_) {
        ahead_ = scan();
        peeked_ = true;
    }
    return ahead_;
}

Token Lexer::next() {
    if (peeked_) {
        peeked_ = false;
        return std::move(ahead_);
    }
    return scan();
}

Token Lexer::scan() {
    while (i_ < s_.size() && isSpace(static_cast<unsigned char>(s_[i_]))) ++i_;
    Token t;
    t.pos = static_cast<int>(i_);
    // end is the offset just behind the token. Scanning resumes there, so each branch must pass an
    // end beyond the start; the end of the text is the exception and can be returned repeatedly.
    auto finish = [&](Tok k, size_t end) {
        t.kind = k;
        t.len = static_cast<int>(end - t.pos);
        i_ = end;
        return t;
    };
    auto fail = [&](long code, size_t end) {
        t.error = code;
        return finish(Tok::Error, end);
    };
    if (i_ >= s_.size()) return finish(Tok::End, i_);

    const unsigned char c = static_cast<unsigned char>(s_[i_]);
    const size_t start = i_;

    // A point starts a number when a digit follows, as in .5; a point alone ends up as a syntax
    // error.
    if (isDigit(c) || (c == '.' && i_ + 1 < s_.size() && isDigit(static_cast<unsigned char>(s_[i_ + 1])))) {
        size_t j = i_;
        while (j < s_.size() && isDigit(static_cast<unsigned char>(s_[j]))) ++j;
        if (j < s_.size() && s_[j] == '.') {
            ++j;
            while (j < s_.size() && isDigit(static_cast<unsigned char>(s_[j]))) ++j;
        }
        // The exponent is taken when it has at least one digit. In 2e the number stops before the
        // e, and the check below then reports it.
        if (j < s_.size() && (s_[j] == 'e' || s_[j] == 'E')) {
            size_t k = j + 1;
            if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
            if (k < s_.size() && isDigit(static_cast<unsigned char>(s_[k]))) {
                while (k < s_.size() && isDigit(static_cast<unsigned char>(s_[k]))) ++k;
                j = k;
            }
        }
        // A number running into a name is one error, not two tokens: 12abc is reported with all
        // five characters as its span.
        if (j < s_.size() && isNameChar(static_cast<unsigned char>(s_[j]))) {
            size_t k = j;
            while (k < s_.size() && isNameChar(static_cast<unsigned char>(s_[k]))) k += charLength(s_, k);
            return fail(GEE_ERR_BAD_NUMBER, k);
        }
        const std::string digits(s_.substr(start, j - start));
        // numstn must use up the whole text; any other result means that it could not read the
        // number.
        if (numstn(digits.c_str(), t.cell) != static_cast<int>(digits.size())) return fail(GEE_ERR_BAD_NUMBER, j);
        return finish(Tok::Number, j);
    }

    if (isNameStart(c)) {
        size_t j = i_;
        while (j < s_.size() && isNameChar(static_cast<unsigned char>(s_[j]))) j += charLength(s_, j);
        if (j > s_.size()) j = s_.size();
        const std::string_view word = s_.substr(start, j - start);
        if (j == s_.size() && endsInLoneLead(word)) return fail(GEE_ERR_SYNTAX, j);
        // The limit is in bytes, as in isStoredName.
        if (word.size() > static_cast<size_t>(kMaxNameLength)) return fail(GEE_ERR_NAME_TOO_LONG, j);
        if (equalsFolded(word, "AND")) return finish(Tok::And, j);
        if (equalsFolded(word, "OR")) return finish(Tok::Or, j);
        if (equalsFolded(word, "NOT")) return finish(Tok::Not, j);
        if (equalsFolded(word, "NULL")) return finish(Tok::Null, j);
        t.text = std::string(word);
        return finish(Tok::Name, j);
    }

    if (c == '\'') {
        size_t j = i_ + 1;
        for (;;) {
            if (j >= s_.size()) return fail(GEE_ERR_UNTERMINATED_STRING, s_.size());
            if (s_[j] == '\'') {
                // Two quotes in a row stand for one. The literal 'it''s' spans seven characters
                // and yields the four of it's.
                if (j + 1 < s_.size() && s_[j + 1] == '\'') {
                    t.text += '\'';
                    j += 2;
                    continue;
                }
                return finish(Tok::String, j + 1);
            }
            // Copies a double-byte character whole, so its second byte is not tested as a quote.
            const size_t n = charLength(s_, j);
            t.text.append(s_.substr(j, n));
            j += n;
        }
    }

    if (c == '#') {
        const size_t close = s_.find('#', i_ + 1);
        if (close == std::string_view::npos) return fail(GEE_ERR_UNTERMINATED_DATE, s_.size());
        const std::string_view body = s_.substr(i_ + 1, close - i_ - 1);
        // Blank text between the marks is refused here, without asking dateFromText.
        if (body.find_first_not_of(" \t") == std::string_view::npos || !dateFromText(body, t.cell))
            return fail(GEE_ERR_BAD_DATE, close + 1);
        return finish(Tok::Date, close + 1);
    }

    auto two = [&](char second) { return i_ + 1 < s_.size() && s_[i_ + 1] == second; };
    switch (c) {
    case '(': return finish(Tok::LParen, i_ + 1);
    case ')': return finish(Tok::RParen, i_ + 1);
    case ',': return finish(Tok::Comma, i_ + 1);
    case '+': return finish(Tok::Plus, i_ + 1);
    case '-': return finish(Tok::Minus, i_ + 1);
    case '*': return finish(Tok::Star, i_ + 1);
    case '/': return finish(Tok::Slash, i_ + 1);
    case '&': return finish(Tok::Amp, i_ + 1);
    case '=': return finish(Tok::Eq, i_ + 1);
    // The two-character signs are tried first; otherwise <= would split into Lt and Eq.
    case '<':
        if (two('>')) return finish(Tok::Ne, i_ + 2);
        if (two('=')) return finish(Tok::Le, i_ + 2);
        return finish(Tok::Lt, i_ + 1);
    case '>':
        if (two('=')) return finish(Tok::Ge, i_ + 2);
        return finish(Tok::Gt, i_ + 1);
    // The error takes in the character, so the next call goes on behind it.
    default: return fail(GEE_ERR_SYNTAX, i_ + charLength(s_, i_));
    }
}

}  // namespace exv
