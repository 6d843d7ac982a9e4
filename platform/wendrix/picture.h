// Compiled forms of date and number pictures, and the routines that format and parse
// with them. The language is described in README.md.
#pragma once
#include <cstdint>

#include "numtext.h"
#include "wendrix.h"

namespace wendrix {

// Bytes that mark a picture of the report file.
constexpr char kStoredDateMark = '\x01';
constexpr char kStoredNumberMark = '\x02';

enum DateTok : uint8_t {
    kLiteral,      // arg: length, off: offset in literals
    kDateSep,      // "/"
    kTimeSep,      // ":"
    kDay,          // arg 1..4
    kMonth,        // arg 1..4
    kYear,         // arg 1, 2 or 4
    kHour,         // arg 1 or 2: 12-hour with AMPM in the picture, else 24-hour
    kHour24,       // "hhhh"
    kMinute,       // arg 1 or 2
    kFraction,     // arg: digits 3..6
    kSecond,       // arg 1 or 2
    kAmPm,
};

struct DateItem {
    uint8_t tok;
    uint8_t arg;
    uint8_t off;
};

struct DatePicture {
    static constexpr int kMaxItems = 64;
    static constexpr int kMaxLiteral = 96;
    char keyword = 0;  // 'L', 'S' or 'T' for the keyword pictures
    bool hasDate = false;
    bool hasTime = false;
    bool hasAmPm = false;
    uint8_t count = 0;
    uint8_t literalLength = 0;
    DateItem items[kMaxItems];
    char literals[kMaxLiteral];
};

struct NumberPicture {
    static constexpr int kMaxAffix = 96;
    char keyword = 0;          // '$' the currency form, 'G' the general form
    bool grouping = false;
    bool point = false;
    bool scientific = false;
    bool allDigits = false;    // scientific without decimal places: every digit shown
    bool expAlwaysSign = false;
    char expChar = 'E';
    uint8_t intZeros = 0;      // integer digits always shown
    uint8_t intPlaces = 0;     // integer placeholders
    uint8_t decMin = 0;        // decimals always shown
    uint8_t decMax = 0;        // decimals at most
    uint8_t expDigits = 0;
    uint8_t prefixLength = 0;
    uint8_t suffixLength = 0;
    char prefix[kMaxAffix];    // '\x01' stands for the currency symbol
    char suffix[kMaxAffix];
};

// Compiling: false for a text that is not a valid picture of that sort. A leading mark
// of the stored form is passed over.
bool compileDatePicture(const char* text, DatePicture& out);
bool compileNumberPicture(const char* text, NumberPicture& out);

// A bounded output: writing past the end sets overflow.
struct TextSink {
    char* p;
    char* end;
    bool overflow = false;
    void put(char c) {
        if (p < end) *p++ = c;
        else overflow = true;
    }
    void put(const char* s) {
        while (*s) put(*s++);
    }
    void put(const char* s, int n) {
        for (int i = 0; i < n; ++i) put(s[i]);
    }
};

// The pictures that a date request uses, with the keywords resolved.
struct DateFormatting {
    const DatePicture* first = nullptr;   // written whole
    const DatePicture* second = nullptr;  // appended after a blank, or null
    bool secondOnlyWithTime = false;      // left out when the time of day is 0
    int numericOrder = 0;                 // the date part as numbers in this order (1..3)
};

void formatDate(const DateFormatting& how, const DateTimeRecord& d, const ToolsPictureRequest& r, TextSink& out);
void formatNumber(const NumberPicture& pic, NumberText t, const ToolsPictureRequest& r, TextSink& out);
void formatGeneralNumber(NumberText t, const ToolsPictureRequest& r, TextSink& out);

// Date fields read from a text.
struct DateFields {
    int year = -1, month = -1, day = -1;
    int hour = -1, minute = -1, second = -1, microsecond = -1;
    int ampm = -1;  // 0 AM, 1 PM
    bool yearDigitsShort = false;
};
// Reads the text by the picture from `text`; answers the characters used, -1 when the
// text does not fit the picture.
int parseDateText(const DatePicture& pic, const char* text, const ToolsPictureRequest& r, bool strict,
                  DateFields& f);
// A time of day without picture: h[:mm[:ss[.ffffff]]] [AM|PM]; -1 when none.
int parseGeneralTime(const char* text, const ToolsPictureRequest& r, DateFields& f);
// Reads a number leniently: sign, currency, groups, decimal point, exponent, brackets.
bool parseNumberText(const char* text, const ToolsPictureRequest& r, NumberText& t);

// International settings and the compiled forms of its pictures.
const ToolsIntlSettings& intl();
const DatePicture& intlShortDate();
const DatePicture& intlLongDate();
const DatePicture& intlTime();
const DatePicture& intlTime24();

}  // namespace wendrix
