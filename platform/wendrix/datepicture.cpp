// Date and time pictures: compiling, formatting a date record, reading a text.
#include <cstring>
#include <ctime>

#include "picture.h"
#include "textcore.h"

namespace wendrix {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Appends items and literal text to a picture. Once either table is full, ok turns false and stays
// so, which ends the compile loop and makes the compilation fail.
struct Builder {
    DatePicture& pic;
    bool ok = true;

    void item(uint8_t tok, uint8_t arg) {
        if (pic.count >= DatePicture::kMaxItems) {
            ok = false;
            return;
        }
        pic.items[pic.count++] = DateItem{tok, arg, 0};
    }
    void literal(const char* s, int n) {
        if (n <= 0) return;
        if (pic.literalLength + n > DatePicture::kMaxLiteral) {
            ok = false;
            return;
        }
        DateItem* last = pic.count ? &pic.items[pic.count - 1] : nullptr;
        // Literal text that directly follows the previous literal extends that item instead of
        // using a new one, as long as the length still fits its one-byte field. The comma and
        // blank of "dd, yyyy" arrive in two calls and become one item of length 2.
        if (last && last->tok == kLiteral && last->off + last->arg == pic.literalLength && last->arg + n < 256) {
            last->arg = static_cast<uint8_t>(last->arg + n);
        } else {
            item(kLiteral, static_cast<uint8_t>(n));
            if (!ok) return;
            pic.items[pic.count - 1].off = pic.literalLength;
        }
        std::memcpy(pic.literals + pic.literalLength, s, n);
        pic.literalLength = static_cast<uint8_t>(pic.literalLength + n);
    }
};

// Collects the digits from the lowest up, pads with zeros, then writes them in reverse: 7 with two
// digits gives "07". A value longer than minDigits is written whole, and a negative one is written
// as zero.
void putNumber(TextSink& out, int value, int minDigits) {
    char buf[12];
    int n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 11);
    while (n < minDigits && n < 11) buf[n++] = '0';
    while (n > 0) out.put(buf[--n]);
}

int weekday(const DateTimeRecord& d) {
    const int32_t jd = datdtj(&d);
    // The second remainder keeps the result within 0 to 6 even for a negative day number, since it
    // indexes the name tables: -3 gives -2, then 5.
    return static_cast<int>(((jd + 1) % 7 + 7) % 7);  // 0 Sunday
}

const char* amText(const ToolsIntlSettings& s) { return s.am[0] ? s.am : "AM"; }
const char* pmText(const ToolsIntlSettings& s) { return s.pm[0] ? s.pm : "PM"; }

void formatOne(const DatePicture& pic, const DateTimeRecord& d, const ToolsPictureRequest& r, TextSink& out) {
    const ToolsIntlSettings& s = intl();
    for (int i = 0; i < pic.count; ++i) {
        const DateItem& it = pic.items[i];
        switch (it.tok) {
        case kLiteral: out.put(pic.literals + it.off, it.arg); break;
        case kDateSep: out.put(r.dateSep); break;
        case kTimeSep: out.put(r.timeSep); break;
        case kDay:
            // For days and months arg is the number of letters in the picture: one or two write a
            // number, three the short name, four the full name.
            if (it.arg <= 2) putNumber(out, d.day, it.arg);
            else {
                const int wd = weekday(d);
                out.put(it.arg == 3 ? s.dayAbbrevs[wd] : s.dayNames[wd]);
            }
            break;
        case kMonth:
            if (it.arg <= 2) putNumber(out, d.month, it.arg);
            else if (d.month >= 1 && d.month <= 12) out.put(it.arg == 3 ? s.monthAbbrevs[d.month - 1] : s.monthNames[d.month - 1]);
            break;
        case kYear:
            if (it.arg == 4) putNumber(out, d.year, 4);
            else putNumber(out, ((d.year % 100) + 100) % 100, it.arg);
            break;
        case kHour: {
            int h = d.hour;
            // The flag belongs to the whole picture, so the 12-hour clock applies even when the
            // marker stands after the hour. Hour 0 becomes 12 and 13 becomes 1.
            if (pic.hasAmPm) {
                h %= 12;
                if (h == 0) h = 12;
            }
            putNumber(out, h, it.arg);
            break;
        }
        case kHour24: putNumber(out, d.hour, 2); break;
        case kMinute: putNumber(out, d.minute, it.arg); break;
        case kSecond: putNumber(out, d.second, it.arg); break;
        case kFraction: {
            int v = d.microsecond;
            // Cuts the microseconds down to the wanted digits without rounding: 45678 with three
            // digits becomes 45 and is written "045".
            for (int k = it.arg; k < 6; ++k) v /= 10;
            putNumber(out, v, it.arg);
            break;
        }
        case kAmPm: out.put(d.hour < 12 ? amText(s) : pmText(s)); break;
        }
    }
}

// The date alone as numbers in one of three orders, two-digit day and month.
const DatePicture& numericDate(int order) {
    // Compiled once, on first use, and kept until the program ends, so formatDate can hold a
    // pointer to the result.
    static const struct Forms {
        DatePicture dmy, ymd, mdy;
        Forms() {
            compileDatePicture("dd/MM/yyyy", dmy);
            compileDatePicture("yyyy/MM/dd", ymd);
            compileDatePicture("MM/dd/yyyy", mdy);
        }
    } forms;
    return order == 1 ? forms.dmy : (order == 2 ? forms.ymd : forms.mdy);
}

// ---- reading

struct Reader {
    // The place in the text, moved past whatever has been read. In the lenient mode a failed
    // number or word may still have passed over blanks, so a caller that wants to go on must
    // restore it.
    const char* p;
    bool strict;

    void skipBlanks() {
        while (*p == ' ' || *p == '\t') ++p;
    }
    // Looks past blanks without moving, so that the caller can choose between a number and a name.
    bool digitAhead() const {
        const char* q = p;
        while (*q == ' ' || *q == '\t') ++q;
        return isDigit(*q);
    }
    // Separators between fields: anything that is neither a letter nor a digit.
    void skipSeparators() {
        while (*p && !isDigit(*p) && !isAsciiLetter(*p) && !isLead(static_cast<unsigned char>(*p))) ++p;
    }
    // Stops after maxDigits and leaves the rest for the next field, so "150324" can be read as 15,
    // 03 and 24 with no separators. Callers ask for at most 6 digits, so the value cannot
    // overflow.
    bool number(int minDigits, int maxDigits, int& value, int* digitsRead = nullptr) {
        if (!strict) skipBlanks();
        int n = 0, v = 0;
        while (n < maxDigits && isDigit(p[n])) v = v * 10 + (p[n++] - '0');
        if (n < minDigits || n == 0) return false;
        p += n;
        value = v;
        if (digitsRead) *digitsRead = n;
        return true;
    }
    // The text ahead starts with the n bytes of s, letters in either case. It must hold
    // n bytes of whole characters: characters that the code page cannot convert all compare equal, so a
    // shorter text (a lone lead byte at its end) could match and be passed over.
    bool sameText(const char* s, size_t n) const {
        if (n == 0 || strnlen(p, n) < n) return false;
        size_t whole = 0;  // nor may it end inside a character of the text
        while (whole < n) whole += charLen(p + whole);
        if (whole != n) return false;
        return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, p, static_cast<int>(n), s, static_cast<int>(n)) ==
               CSTR_EQUAL;
    }
    // Matches one of the texts without regard to case; the longest match wins.
    int word(const char* const* texts, int count) {
        if (!strict) skipBlanks();
        int best = -1;
        size_t bestLen = 0;
        for (int i = 0; i < count; ++i) {
            const size_t n = std::strlen(texts[i]);
            // Of equal lengths the first in the list stays, and an empty text cannot match because
            // its length never exceeds bestLen.
            if (n > bestLen && sameText(texts[i], n)) {
                best = i;
                bestLen = n;
            }
        }
        if (best >= 0) p += bestLen;
        return best;
    }
    // An exact match is tried first in both modes. The lenient mode then lets punctuation differ
    // or be absent, so a picture with "-" after the day accepts "5/jan", "5 jan" and "5jan".
    bool literal(const char* s, int n) {
        if (std::strncmp(p, s, n) == 0) {
            p += n;
            return true;
        }
        if (strict) return false;
        // Punctuation and blanks match any separators; a literal word must be there.
        bool letters = false;
        for (int i = 0; i < n; ++i) letters = letters || isAsciiLetter(s[i]) || isDigit(s[i]);
        if (!letters) {
            skipSeparators();
            return true;
        }
        skipBlanks();
        if (sameText(s, static_cast<size_t>(n))) {
            p += n;
            return true;
        }
        return false;
    }
    // The strict mode wants exactly this text; the lenient one takes any run of separators, even
    // an empty one, and so cannot fail.
    bool separator(const char* sep) {
        if (strict) {
            const size_t n = std::strlen(sep);
            if (std::strncmp(p, sep, n) != 0) return false;
            p += n;
            return true;
        }
        skipSeparators();
        return true;
    }
};

bool readAmPm(Reader& rd, DateFields& f) {
    const ToolsIntlSettings& s = intl();
    // Morning texts sit at even places and evening ones at odd places, so the remainder by 2 gives
    // 0 for AM and 1 for PM. Since the longest match wins, "PM" is taken whole and not as "P".
    const char* texts[6] = {amText(s), pmText(s), "AM", "PM", "A", "P"};
    const int k = rd.word(texts, 6);
    if (k < 0) return false;
    f.ampm = k % 2;
    return true;
}

}  // namespace

bool compileDatePicture(const char* text, DatePicture& pic) {
    // Clears whatever an earlier compilation left, since the builder appends to the counts it
    // finds.
    pic = DatePicture{};
    if (!text) return false;
    const char* p = text;
    if (*p == kStoredDateMark) ++p;
    // A picture of just one of these letters is a keyword. It succeeds with an empty item list, so
    // passing it to formatOne would write nothing; the caller has to act on the keyword.
    if ((p[0] == 'L' || p[0] == 'S' || p[0] == 'T') && p[1] == '\0') {
        pic.keyword = p[0];
        pic.hasDate = p[0] != 'T';
        pic.hasTime = p[0] == 'T';
        return true;
    }
    Builder b{pic};
    // Set by date, time and AMPM fields only. A picture of nothing but literals and separators is
    // refused at the end.
    bool tokens = false;
    while (*p && b.ok) {
        const char c = *p;
        if (c == '\'' || c == '"') {
            const char* close = std::strchr(p + 1, c);
            if (!close) {  // a lone quote is a character of its own
                b.literal(p, 1);
                ++p;
                continue;
            }
            if (close == p + 1) {
                b.literal(p, 1);  // '' is one quote
            } else {
                b.literal(p + 1, static_cast<int>(close - p - 1));
            }
            p = close + 1;
            continue;
        }
        // The character after a backslash is taken as it stands, by its whole length if it has
        // several bytes. A backslash at the very end falls through and becomes a literal itself.
        if (c == '\\' && p[1]) {
            const int n = charLen(p + 1);
            b.literal(p + 1, n);
            p += 1 + n;
            continue;
        }
        // Tested before the single letters, because the "A" would otherwise be refused as a letter
        // without meaning.
        if (std::strncmp(p, "AMPM", 4) == 0) {
            b.item(kAmPm, 0);
            pic.hasAmPm = pic.hasTime = tokens = true;
            p += 4;
            continue;
        }
        if (c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'm' || c == 's') {
            int run = 1;
            while (p[run] == c) ++run;
            p += run;
            tokens = true;
            switch (c) {
            case 'd':
            case 'M':
                if (run > 4) return false;
                b.item(c == 'd' ? kDay : kMonth, static_cast<uint8_t>(run));
                pic.hasDate = true;
                break;
            case 'y':
                if (run > 4) return false;
                // Three letters count as four, so formatting and reading meet only the lengths 1,
                // 2 and 4.
                b.item(kYear, static_cast<uint8_t>(run >= 3 ? 4 : run));
                pic.hasDate = true;
                break;
            case 'h':
                if (run == 3 || run > 4) return false;
                // Four letters mean the 24-hour clock in two digits, whatever AMPM says.
                b.item(run == 4 ? kHour24 : kHour, static_cast<uint8_t>(run == 4 ? 2 : run));
                pic.hasTime = true;
                break;
            case 'm':
                if (run > 6) return false;
                // One or two letters are minutes; three to six are a fraction of a second with
                // that many digits. Upper case is the month, so "MM" and "mm" differ.
                b.item(run <= 2 ? kMinute : kFraction, static_cast<uint8_t>(run));
                pic.hasTime = true;
                break;
            case 's':
                if (run > 2) return false;
                b.item(kSecond, static_cast<uint8_t>(run));
                pic.hasTime = true;
                break;
            }
            continue;
        }
        if (isAsciiLetter(c)) return false;  // letters that mean nothing must be quoted
        // Stored as items of their own and not as literals, so that each request can supply its
        // own separator text.
        if (c == '/') b.item(kDateSep, 0);
        else if (c == ':') b.item(kTimeSep, 0);
        else {
            const int n = charLen(p);
            b.literal(p, n);
            p += n;
            continue;
        }
        ++p;
    }
    return b.ok && tokens;
}

void formatDate(const DateFormatting& how, const DateTimeRecord& d, const ToolsPictureRequest& r, TextSink& out) {
    const DatePicture* first = how.first;
    // The numeric order replaces only a picture without a time, because the numeric forms hold
    // just the date and would lose it.
    if (how.numericOrder != 0 && first && !first->hasTime) first = &numericDate(how.numericOrder);
    if (first) formatOne(*first, d, r, out);
    if (how.second) {
        const bool midnight = d.hour == 0 && d.minute == 0 && d.second == 0 && d.microsecond == 0;
        // A date at exactly midnight can be shown without its time part: with this option on,
        // 00:00:00 writes the first picture alone, while one microsecond later writes both.
        if (!(how.secondOnlyWithTime && midnight)) {
            if (first) out.put(' ');
            formatOne(*how.second, d, r, out);
        }
    }
}

// Returns the number of bytes read, or -1 when an item does not match; text after the last item is
// left to the caller. Values are stored as read with no range check, so "45" is accepted as a day,
// and fields read before a failure keep their values.
int parseDateText(const DatePicture& pic, const char* text, const ToolsPictureRequest& r, bool strict, DateFields& f) {
    const ToolsIntlSettings& s = intl();
    Reader rd{text, strict};
    for (int i = 0; i < pic.count; ++i) {
        const DateItem& it = pic.items[i];
        // In the strict mode a two-letter field needs exactly two digits: "dd" takes "05" but not
        // "5".
        const bool fixed = strict && it.arg == 2;
        switch (it.tok) {
        case kLiteral:
            if (!rd.literal(pic.literals + it.off, it.arg)) return -1;
            break;
        case kDateSep:
            if (!rd.separator(r.dateSep[0] ? r.dateSep : "/")) return -1;
            break;
        case kTimeSep:
            if (!rd.separator(r.timeSep[0] ? r.timeSep : ":")) return -1;
            break;
        case kDay:
            if (it.arg <= 2) {
                if (!rd.number(fixed ? 2 : 1, 2, f.day)) return -1;
            } else {
                const char* names[14];
                for (int k = 0; k < 7; ++k) names[k] = s.dayNames[k], names[7 + k] = s.dayAbbrevs[k];
                if (rd.word(names, 14) < 0) return -1;  // the weekday is read and not kept
            }
            break;
        case kMonth:
            // The lenient mode takes a number where the picture has a month name, so "dd-MMM-yy"
            // also reads "05-03-24".
            if (it.arg <= 2 || (!strict && rd.digitAhead())) {
                if (!rd.number(fixed ? 2 : 1, 2, f.month)) return -1;
            } else {
                const char* names[24];
                for (int k = 0; k < 12; ++k) names[k] = s.monthNames[k], names[12 + k] = s.monthAbbrevs[k];
                const int m = rd.word(names, 24);
                if (m < 0) return -1;
                // Full names fill places 0 to 11 and short names 12 to 23, so the remainder brings
                // both to the same month: 14 gives 2, then 3 for March.
                f.month = m % 12 + 1;
            }
            break;
        case kYear: {
            int digits = 0;
            // Strictly, "yyyy" needs four digits, "yy" two, and "y" one or two. The lenient mode
            // takes one to four for each of them.
            const int least = strict && it.arg > 1 ? it.arg : 1;
            const int most = strict ? (it.arg == 1 ? 2 : it.arg) : 4;
            if (!rd.number(least, most, f.year, &digits)) return -1;
            // Goes by the digits typed and not by the value, so "24" is marked as short while
            // "0024" is the year 24.
            f.yearDigitsShort = digits <= 2;
            break;
        }
        case kHour:
        case kHour24:
            if (!rd.number(fixed ? 2 : 1, 2, f.hour)) return -1;
            break;
        case kMinute:
            if (!rd.number(fixed ? 2 : 1, 2, f.minute)) return -1;
            break;
        case kSecond:
            if (!rd.number(fixed ? 2 : 1, 2, f.second)) return -1;
            break;
        case kFraction: {
            int digits = 0, v = 0;
            if (!rd.number(strict ? it.arg : 1, strict ? it.arg : 6, v, &digits)) return -1;
            // Scales the digits read to microseconds: "5" becomes 500000 and "045" becomes 45000.
            for (int k = digits; k < 6; ++k) v *= 10;
            f.microsecond = v;
            break;
        }
        case kAmPm:
            if (!strict) rd.skipBlanks();
            if (!readAmPm(rd, f)) return -1;
            break;
        }
    }
    return static_cast<int>(rd.p - text);
}

// Reads a time without a picture: an hour, then optional minutes, seconds, fraction and AM or PM
// marker. Only a missing hour fails. "10:30 pm" sets 10, 30 and the evening marker and returns 8.
int parseGeneralTime(const char* text, const ToolsPictureRequest& r, DateFields& f) {
    Reader rd{text, false};
    const char* sep = r.timeSep[0] ? r.timeSep : ":";
    const size_t sepLen = std::strlen(sep);
    auto takeSeparator = [&]() {
        // The request's own separator goes first; a colon or a point is accepted besides it, so
        // "10.30" is half past ten.
        if (std::strncmp(rd.p, sep, sepLen) == 0) {
            rd.p += sepLen;
            return true;
        }
        if (*rd.p == ':' || *rd.p == '.') {
            ++rd.p;
            return true;
        }
        return false;
    };
    if (!rd.number(1, 2, f.hour)) return -1;
    // The end of the last complete part. A separator with no digit after it is given back, so
    // "10:" reads as the hour alone and returns 2.
    const char* save = rd.p;
    if (takeSeparator() && isDigit(*rd.p)) {
        rd.number(1, 2, f.minute);
        save = rd.p;
        if (takeSeparator() && isDigit(*rd.p)) {
            rd.number(1, 2, f.second);
            save = rd.p;
            // After the seconds a point starts the fraction, but only with a digit behind it, so a
            // full stop that ends a sentence is not consumed.
            if (*rd.p == '.' && isDigit(rd.p[1])) {
                ++rd.p;
                int digits = 0, v = 0;
                rd.number(1, 6, v, &digits);
                for (int k = digits; k < 6; ++k) v *= 10;
                f.microsecond = v;
                save = rd.p;
            }
        }
    }
    rd.p = save;
    const char* beforeMarker = rd.p;
    rd.skipBlanks();
    // Without a marker the position returns to before the blanks, so trailing blanks are not
    // counted as read.
    if (!readAmPm(rd, f)) rd.p = beforeMarker;
    return static_cast<int>(rd.p - text);
}

}  // namespace wendrix
