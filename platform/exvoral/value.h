// Values of the formula language and the conversions between its three types.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace exv {

enum class Type : uint8_t { Number = 0, Date = 1, String = 2 };

// A number or date lives in a 13-byte cell (length byte, then the stored bytes; length 0
// is null); a string in text (empty is null).
struct Value {
    Type type = Type::Number;
    uint8_t cell[13] = {};
    std::string text;

    bool isNull() const { return type == Type::String ? text.empty() : cell[0] == 0; }
    void setNull(Type t) {
        type = t;
        cell[0] = 0;
        text.clear();
    }
    void setString(std::string s) {
        type = Type::String;
        text = std::move(s);
    }
};

// Cells.
void cellFromInt(uint8_t* cell, int64_t v);
bool cellIsZero(const uint8_t* cell);  // a non-null zero
int cellCompare(const uint8_t* a, const uint8_t* b);  // both non-null

// Text forms (README: Conversions).
std::string numberText(const uint8_t* cell);
std::string dateText(const uint8_t* cell);
std::string valueText(const Value& v);

// Text to number or date; the empty text gives null. False when the text is not one.
bool numberFromText(std::string_view text, uint8_t* cell);
bool dateFromText(std::string_view text, uint8_t* cell);

// Date parts; false (cell untouched) when they do not name a real day and time.
bool dateFromParts(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
                   uint8_t* cell);

// The parts of a non-null date: year, month, day, hour, minute, second, weekday (1 Sunday).
struct DateParts {
    int year, month, day, hour, minute, second, weekday;
};
DateParts dateParts(const uint8_t* cell);

// Integer part of a non-null number, saturated to the 64-bit range.
int64_t cellToInt(const uint8_t* cell);

// Decimal helpers on cells (results in out; false when the result has no cell form).
bool cellRound(const uint8_t* cell, int places, uint8_t* out);  // half away from zero
bool cellTruncate(const uint8_t* cell, uint8_t* out);           // toward zero

// Three-way comparison of two values of one type, null first (README: Null values).
int compareValues(const Value& a, const Value& b);

}  // namespace exv
