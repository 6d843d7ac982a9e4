// Splits a formula text into tokens, with the span of each in the text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace exv {

enum class Tok {
    End, Number, String, Date, Name, Null, LParen, RParen, Comma,
    Plus, Minus, Star, Slash, Amp, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Not,
    Error,
};

struct Token {
    Tok kind = Tok::End;
    int pos = 0;  // offset of the first character
    int len = 0;
    std::string text;       // a name as written, or a string literal's characters
    uint8_t cell[13] = {};  // a number or date literal
    long error = 0;         // Error: the code
};

constexpr int kMaxNameLength = 64;

class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}
    Token next();
    // The next token without consuming it.
    const Token& peek();

private:
    Token scan();
    std::string_view s_;
    size_t i_ = 0;
    bool peeked_ = false;
    Token ahead_;
};

// Name characters: letters, digits, underscore and every character above 127.
bool isNameStart(unsigned char c);
bool isNameChar(unsigned char c);
// A name of 1 to 64 characters that is not a reserved word (README: Names).
bool isValidName(std::string_view s);
// The same rule for names read back from a stored block, which may end in a byte that
// leads a double-byte character: they were made under another code page, and are kept.
bool isStoredName(std::string_view s);
bool isReservedWord(std::string_view s);
// Folded key of a name: ASCII letters in small letters, other bytes as they are.
std::string foldName(std::string_view s);
// foldName(a) == foldName(b), without the copies.
bool sameFoldedName(std::string_view a, std::string_view b);

}  // namespace exv
