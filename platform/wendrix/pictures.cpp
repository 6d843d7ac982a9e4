// The picture operations of the request block, the picture checks and the stored form
// of pictures in the report file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <charconv>
#include <new>
#include <string_view>

#include "fixednumber.h"
#include "numcore.h"
#include "picture.h"
#include "twodigityear.h"
#include "wendrix.h"

using namespace wendrix;

namespace {

// Carries out the picture requests: a request block names pictures, a value or a text, and the
// functions format or parse by them and write the result back into the block or its output buffer.
// Picture texts are compiled on the way and kept in the request's cache, so repeated calls with
// the same request skip that work; keyword pictures are then replaced by the international ones.
// The block has to be initialised by ToolsPictureInit before its first use, because the cache
// state is read from it. The last group of functions converts pictures to and from their marked
// form in the report file.
static_assert(sizeof(DatePicture) <= sizeof(ToolsPictureCache::compiled[0]), "compiled date picture fits the cache");
static_assert(sizeof(NumberPicture) <= sizeof(ToolsPictureCache::compiled[0]),
              "compiled number picture fits the cache");

// kEmpty has to stay 0, because a block cleared by ToolsPictureInit must read as an empty cache.
// The states also tell the sorts apart, since slot 0 serves date and number pictures alike.
enum CacheState : unsigned char { kEmpty, kDate, kNumber, kInvalidDate, kInvalidNumber };

// The compiled form of a request's picture, made once while the request keeps it.
template <typename Picture>
const Picture* compiled(ToolsPictureRequest& r, int slot, const char* text, bool (*compile)(const char*, Picture&),
                        CacheState good, CacheState bad, Picture& scratch) {
    ToolsPictureCache& c = r.cache;
    const size_t len = std::strlen(text);
    const bool cacheable = len <= TOOLS_PICTURE_SIZE;
    // A hit needs the same address and the same characters. The address alone would miss a buffer
    // that the caller has refilled in place; the same text at another address is simply compiled
    // again. A remembered failure answers null without a new attempt.
    if (cacheable && c.source[slot] == text && (c.state[slot] == good || c.state[slot] == bad) &&
        std::memcmp(c.text[slot], text, len + 1) == 0)
        return c.state[slot] == good ? reinterpret_cast<const Picture*>(c.compiled[slot]) : nullptr;
    // The placement new resets the fields to their defaults before compiling. A cached result
    // stays valid until its slot is compiled again, a scratch result as long as the caller's
    // object.
    Picture* target = cacheable ? new (c.compiled[slot]) Picture : &scratch;
    const bool ok = compile(text, *target);
    if (cacheable) {
        c.source[slot] = text;
        std::memcpy(c.text[slot], text, len + 1);
        c.state[slot] = ok ? good : bad;
    }
    return ok ? target : nullptr;
}

const DatePicture* datePicture(ToolsPictureRequest& r, int slot, const char* text, DatePicture& scratch) {
    return compiled<DatePicture>(r, slot, text, compileDatePicture, kDate, kInvalidDate, scratch);
}

const NumberPicture* numberPicture(ToolsPictureRequest& r, const char* text, NumberPicture& scratch) {
    return compiled<NumberPicture>(r, 0, text, compileNumberPicture, kNumber, kInvalidNumber, scratch);
}

bool empty(const char* s) { return s == nullptr || *s == '\0'; }

// The keyword pictures stand for the system's pictures.
const DatePicture* resolve(const DatePicture* pic, const ToolsPictureRequest& r) {
    // Null passes through, so callers can test for an invalid picture after resolving.
    if (!pic || !pic->keyword) return pic;
    if (pic->keyword == 'L') return &intlLongDate();
    if (pic->keyword == 'S') return &intlShortDate();
    return r.timeForm == 1 ? &intlTime24() : &intlTime();
}

struct Output {
    char* buffer;
    int32_t size;
};

Output outputOf(const ToolsPictureRequest& r) {
    return Output{r.output, r.outputSize > 0 ? r.outputSize : TOOLS_PICTURE_TEXT_SIZE};
}

// Ends the text; a text that did not fit is no result at all.
BOOL finish(TextSink& out, const Output& o) {
    // The sink ends one byte before the buffer does, which leaves room for the closing zero below.
    if (out.overflow) {
        o.buffer[0] = '\0';
        return FALSE;
    }
    *out.p = '\0';
    return TRUE;
}

bool validDate(const DateTimeRecord& d) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    // 1900 is divisible by 100 but not by 400 and has no February 29; 2000 has one.
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int dim = days[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    return d.day <= dim && d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 &&
           d.second < 60 && d.microsecond >= 0 && d.microsecond < 1000000;
}

int currentYear() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st.wYear;
}

// Two-digit years fall in 1930..2029 (twodigityear.h).
int fullYear(int year, bool shortForm) { return shortForm ? YearOfTwoDigits(year) : year; }

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

bool parseTimePart(const char* text, const DatePicture* pic, const ToolsPictureRequest& r, bool strict,
                   DateFields& f, const char*& end) {
    const int used = pic ? parseDateText(*pic, text, r, strict, f) : parseGeneralTime(text, r, f);
    // On failure `end` keeps its old value. The caller may pass the same pointer as text and as
    // `end`, since text is a copy.
    if (used < 0) return false;
    end = text + used;
    return true;
}

void numberToText(const ToolsPictureRequest& r, NumberText& t) {
    if (r.valueMode == TOOLS_VALUE_DOUBLE) {
        unsigned char cell[13];
        // A double takes the way through a cell, so it is shown with the digits a cell keeps, like
        // a stored number.
        numftn(r.real, cell);
        cellToNumberText(cell, t);
    } else {
        cellToNumberText(r.number, t);
    }
}

double numberTextToDouble(const NumberText& t) {
    if (t.count == 0) return 0.0;
    char text[NumberText::kMaxDigits + 24];
    int n = 0;
    if (t.negative) text[n++] = '-';
    // The digits are written as a pure fraction: 12.5 has digits 1 2 5 and exponent 2 and becomes
    // ".125e2".
    text[n++] = '.';
    for (int i = 0; i < t.count; ++i) text[n++] = static_cast<char>('0' + t.digits[i]);
    text[n++] = 'e';
    const auto end = std::to_chars(text + n, text + sizeof text, t.exponent).ptr;
    // Read in the fixed form: strtod would stop at the "." under a host's German C locale.
    return fixednumber::ReadStart(std::string_view(text, static_cast<size_t>(end - text))).value;
}

}  // namespace

extern "C" {

BOOL WINAPI ToolsPictureInit(ToolsPictureRequest* r) {
    if (!r) return FALSE;
    // Clearing the block also empties the picture cache. It drops pictures and buffers set
    // earlier, so the caller fills in its own fields after this call.
    std::memset(r, 0, sizeof *r);
    const ToolsIntlSettings& s = intl();
    r->valueMode = TOOLS_VALUE_CELL;
    std::memcpy(r->dateSep, s.dateSep, sizeof r->dateSep);
    std::memcpy(r->timeSep, s.timeSep, sizeof r->timeSep);
    std::memcpy(r->decimalSep, s.decimal, sizeof r->decimalSep);
    std::memcpy(r->thousandSep, s.thousand, sizeof r->thousandSep);
    return TRUE;
}

BOOL WINAPI ToolsPictureFormatDate(ToolsPictureRequest* r) {
    if (!r || !r->output) return FALSE;
    const Output o = outputOf(*r);
    // The output is emptied before the checks, so a request that fails later leaves an empty text
    // instead of an old one.
    r->output[0] = '\0';
    DatePicture scratch1, scratch2;
    DateFormatting how;
    const char* p1 = empty(r->picture1) ? nullptr : r->picture1;
    const char* p2 = empty(r->picture2) ? nullptr : r->picture2;
    switch (r->kind) {
    case TOOLS_PIC_DATE:
        how.first = p1 ? resolve(datePicture(*r, 0, p1, scratch1), *r) : &intlShortDate();
        if (!how.first) return FALSE;
        break;
    case TOOLS_PIC_TIME: {
        // A time request prefers the second picture and falls back to the first. The slot follows
        // the choice, so the cached form stays with its own field.
        const char* p = p2 ? p2 : p1;
        how.first = p ? resolve(datePicture(*r, p2 ? 1 : 0, p, scratch1), *r) : resolve(&intlTime(), *r);
        if (!how.first) return FALSE;
        break;
    }
    case TOOLS_PIC_DATETIME:
        how.first = p1 ? resolve(datePicture(*r, 0, p1, scratch1), *r) : &intlShortDate();
        if (!how.first) return FALSE;
        // A first picture that shows a time itself is complete; the second picture and the numeric
        // order are then ignored.
        if (!how.first->hasTime) {
            // The same text in both fields is written once. With a first picture alone no time is
            // appended, and with neither picture the international time follows the short date.
            if (p2 && !(p1 && std::strcmp(p1, p2) == 0)) {
                // Slot 1 is needed here: how.first may point into slot 0 and is still in use.
                how.second = resolve(datePicture(*r, 1, p2, scratch2), *r);
                if (!how.second) return FALSE;
            } else if (!p1 && !p2) {
                how.second = &intlTime();
            }
            // Unless the whole form is asked for, midnight drops the time part.
            how.secondOnlyWithTime = !(r->flags & TOOLS_PICF_WHOLE);
            if (r->dateForm >= 1 && r->dateForm <= 3 && !(r->flags & TOOLS_PICF_PICTURES))
                how.numericOrder = r->dateForm;
        }
        break;
    default: return FALSE;
    }
    if (!validDate(r->date)) return FALSE;
    TextSink out{o.buffer, o.buffer + o.size - 1};
    formatDate(how, r->date, *r, out);
    return finish(out, o);
}

BOOL WINAPI ToolsPictureParseDate(ToolsPictureRequest* r) {
    if (!r || !r->text) return FALSE;
    const bool strict = (r->flags & TOOLS_PICF_STRICT) != 0;
    DatePicture scratch1, scratch2;
    const char* p1 = empty(r->picture1) ? nullptr : r->picture1;
    const char* p2 = empty(r->picture2) ? nullptr : r->picture2;
    DateFields f;
    const char* p = r->text;
    if (!strict) p = skipBlanks(p);
    bool sawDate = false;
    if (r->kind == TOOLS_PIC_TIME) {
        const char* text = p2 ? p2 : p1;
        const DatePicture* pic = text ? resolve(datePicture(*r, p2 ? 1 : 0, text, scratch1), *r) : nullptr;
        if (text && !pic) return FALSE;
        // A picture without time fields cannot read a time, so the general time reader takes over.
        if (pic && !pic->hasTime) pic = nullptr;
        if (!parseTimePart(p, pic, *r, strict, f, p)) return FALSE;
    } else if (r->kind == TOOLS_PIC_DATE || r->kind == TOOLS_PIC_DATETIME) {
        const DatePicture* first = p1 ? resolve(datePicture(*r, 0, p1, scratch1), *r) : &intlShortDate();
        if (!first) return FALSE;
        const int used = parseDateText(*first, p, *r, strict, f);
        if (used < 0) return FALSE;
        p += used;
        sawDate = first->hasDate;
        // A time may follow the date; a date request reads it and keeps the date only.
        if (!first->hasTime && *skipBlanks(p) != '\0' && !(strict && r->kind == TOOLS_PIC_DATE)) {
            const DatePicture* second = nullptr;
            // As in formatting, a second picture equal to the first does not count as a time
            // picture.
            if (p2 && !(p1 && std::strcmp(p1, p2) == 0)) {
                second = resolve(datePicture(*r, 1, p2, scratch2), *r);
                if (!second) return FALSE;
                if (!second->hasTime) second = nullptr;
            }
            // Strict reading takes a time just by a second picture that has time fields. Otherwise
            // the rest stays unread and the end check below refuses the text.
            if (!strict || second) {
                // Strict reading passes over one blank between date and time, lenient reading over
                // a run of blanks and tabs.
                const char* q = strict ? (*p == ' ' ? p + 1 : p) : skipBlanks(p);
                if (!parseTimePart(q, second, *r, strict, f, p)) return FALSE;
            }
        }
        if (r->kind == TOOLS_PIC_DATE) {
            // The time was read to get past it. Clearing the fields keeps an odd hour or an AM/PM
            // mark from failing a date request.
            f.hour = f.minute = f.second = f.microsecond = -1;
            f.ampm = -1;
        }
    } else {
        return FALSE;
    }
    if (!strict) p = skipBlanks(p);
    // Unread characters fail the request, so "1.2.2020 x" is not taken for a date.
    if (*p != '\0') return FALSE;

    DateTimeRecord d{};
    if (!sawDate && f.year < 0 && f.month < 0 && f.day < 0) {
        d.year = 1899, d.month = 12, d.day = 30;  // a time alone is a time of day 0
    } else {
        // Parts the picture lacks are filled in: month and year alone give the first of that
        // month, day and month alone the current year.
        d.year = f.year >= 0 ? fullYear(f.year, f.yearDigitsShort) : currentYear();
        d.month = f.month >= 0 ? f.month : 1;
        d.day = f.day >= 0 ? f.day : 1;
    }
    d.hour = f.hour >= 0 ? f.hour : 0;
    if (f.ampm >= 0) {
        // With AM/PM the hour must be 1 to 12, except that 0 AM is accepted. 12 AM becomes 0, 12
        // PM stays 12, 1 PM becomes 13, and 13 PM fails.
        if (d.hour < 1 || d.hour > 12) {
            if (!(d.hour == 0 && f.ampm == 0)) return FALSE;
        }
        d.hour %= 12;
        if (f.ampm == 1) d.hour += 12;
    }
    d.minute = f.minute >= 0 ? f.minute : 0;
    d.second = f.second >= 0 ? f.second : 0;
    d.microsecond = f.microsecond >= 0 ? f.microsecond : 0;
    // Impossible dates such as February 30 are refused here. r->date is written after this check,
    // so a failed parse leaves the old date in place.
    if (!validDate(d)) return FALSE;
    r->date = d;
    return TRUE;
}

BOOL WINAPI ToolsPictureFormatNumber(ToolsPictureRequest* r) {
    if (!r || !r->output) return FALSE;
    const Output o = outputOf(*r);
    r->output[0] = '\0';
    // An infinite or NaN double counts as null. The output is already empty, so the flag just
    // decides whether that is a success.
    const bool isNull = r->valueMode == TOOLS_VALUE_DOUBLE ? !std::isfinite(r->real) : r->number[0] == 0;
    if (isNull) return (r->flags & TOOLS_PICF_NULL_EMPTY) ? TRUE : FALSE;
    NumberText t;
    numberToText(*r, t);
    TextSink out{o.buffer, o.buffer + o.size - 1};
    // Without a picture the general form is used whatever the kind says; the kind matters from
    // here on when a picture is given.
    if (r->kind == TOOLS_PIC_NUMBER || empty(r->picture1)) {
        formatGeneralNumber(t, *r, out);
    } else if (r->kind == TOOLS_PIC_NUMBER_PICTURE) {
        NumberPicture scratch;
        const NumberPicture* pic = numberPicture(*r, r->picture1, scratch);
        if (!pic) return FALSE;
        formatNumber(*pic, t, *r, out);
    } else {
        return FALSE;
    }
    return finish(out, o);
}

BOOL WINAPI ToolsPictureParseNumber(ToolsPictureRequest* r) {
    if (!r) return FALSE;
    NumberText t;
    // Success writes just the value that valueMode selects. A number out of range for that target
    // falls through to the clearing below, which resets both the cell and the double.
    if (r->text && parseNumberText(r->text, *r, t)) {
        if (r->valueMode == TOOLS_VALUE_DOUBLE) {
            const double v = numberTextToDouble(t);
            if (std::isfinite(v)) {
                r->real = v;
                return TRUE;
            }
        } else if (packNumberText(t, r->number)) {
            return TRUE;
        }
    }
    std::memset(r->number, 0, sizeof r->number);
    r->real = 0.0;
    return FALSE;
}

BOOL WINAPI ToolsIsNumberPicture(const ToolsPictureRequest* r) {
    if (!r) return FALSE;
    if (empty(r->picture1)) return TRUE;
    NumberPicture pic;
    // The request is const, so the picture is compiled into a local object and the cache is left
    // alone.
    return compileNumberPicture(r->picture1, pic);
}

BOOL WINAPI ToolsIsDatePicture(const char* picture) {
    if (empty(picture)) return TRUE;
    DatePicture pic;
    return compileDatePicture(picture, pic);
}

// ---- stored form: a mark byte in front of a picture that has room for it

BOOL WINAPI ToolsPictureForFile(char* out, const char* picture) {
    if (!out) return FALSE;
    char text[TOOLS_PICTURE_SIZE];
    // Working on a local copy lets out and picture be the same buffer. Longer text is cut to
    // TOOLS_PICTURE_SIZE - 1 characters.
    lstrcpynA(text, picture ? picture : "", sizeof text);
    const char* body = (text[0] == kStoredDateMark || text[0] == kStoredNumberMark) ? text + 1 : text;
    const size_t len = std::strlen(body);
    DatePicture d;
    NumberPicture n;
    char mark = 0;
    // One-letter keyword pictures are stored without a mark.
    const bool keyword = len == 1 && std::strchr("LSTE$", body[0]) != nullptr;
    if (!keyword && len > 0) {
        // The number form is tried first, so a text valid as both sorts is marked as a number. An
        // old mark was skipped above, so the sort is decided anew.
        if (compileNumberPicture(body, n)) mark = kStoredNumberMark;
        else if (compileDatePicture(body, d)) mark = kStoredDateMark;
    }
    // A picture of the full 64 characters is stored as it is; readers sort it by its form.
    if (mark && len + 1 < TOOLS_PICTURE_SIZE) {
        // Mark, text and closing zero together fit into TOOLS_PICTURE_SIZE bytes, which out must
        // provide.
        out[0] = mark;
        std::memmove(out + 1, body, len + 1);
    } else {
        std::memmove(out, body, len + 1);
    }
    return TRUE;
}

BOOL WINAPI ToolsIsDatePictureText(const char* stored) {
    if (empty(stored)) return FALSE;
    if (stored[0] == kStoredNumberMark) return FALSE;
    NumberPicture n;
    // Unmarked text is sorted in the same order as in ToolsPictureForFile, number before date.
    // With a date mark the number test is skipped, but the text must still compile as a date
    // picture.
    if (stored[0] != kStoredDateMark && compileNumberPicture(stored, n)) return FALSE;
    DatePicture d;
    return compileDatePicture(stored, d);
}

BOOL WINAPI ToolsDatePictureFromFile(char* out, const char* stored) {
    if (!out) return FALSE;
    const char* body = stored ? stored : "";
    // Either mark is removed, so the picture is judged by its form and not by the stored sort.
    if (*body == kStoredDateMark || *body == kStoredNumberMark) ++body;
    lstrcpynA(out, body, TOOLS_PICTURE_SIZE);
    // The text is copied even when the answer is FALSE, so callers have to look at the result
    // before using out.
    return ToolsIsDatePicture(out);
}

BOOL WINAPI ToolsNumberPictureFromFile(char* out, const char* stored) {
    if (!out) return FALSE;
    const char* body = stored ? stored : "";
    if (*body == kStoredDateMark || *body == kStoredNumberMark) ++body;
    lstrcpynA(out, body, TOOLS_PICTURE_SIZE);
    NumberPicture n;
    // An empty picture counts as valid, in line with ToolsIsNumberPicture.
    return out[0] == '\0' || compileNumberPicture(out, n);
}

}  // extern "C"
