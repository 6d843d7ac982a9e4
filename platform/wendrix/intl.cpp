// International settings from [intl] of the system profile, read once per process, and
// the compiled forms of its date and time pictures.
#include <cstdio>
#include <cstring>

#include "intlmarks.h"
#include "picture.h"
#include "wendrix.h"

namespace wendrix {
namespace {

void readString(const char* key, const char* fallback, char* out, int size) {
    GetProfileStringA("intl", key, fallback, out, size);
    // GetProfileStringA uses its default only for a missing key; a key that is present but empty
    // comes back empty, and this line gives it the fallback too.
    if (out[0] == '\0') lstrcpynA(out, fallback, size);
}

int readInt(const char* key, int fallback) { return static_cast<int>(GetProfileIntA("intl", key, fallback)); }

bool hasKey(const char* key) {
    char probe[8];
    // The default is a character no setting is expected to start with, so getting it back means
    // the key is missing. An empty value has length 0 and counts as missing too.
    return GetProfileStringA("intl", key, "\x7f", probe, sizeof probe) > 0 && probe[0] != '\x7f';
}

// The system's pictures use "H" for the 24-hour clock, "t" for the AM/PM marker and
// "g" for the era; they become "hhhh", "AMPM" and nothing here.
void convertSystemPicture(const char* in, char* out, int size) {
    // The sink ends one byte early to leave room for the terminator written after the loop.
    TextSink o{out, out + size - 1};
    for (const char* p = in; *p;) {
        const char c = *p;
        // Quoted text is copied with its quotes, so that letters inside it are not converted.
        // Without a closing quote the rest of the picture counts as quoted.
        if (c == '\'') {
            const char* q = std::strchr(p + 1, '\'');
            const int n = q ? static_cast<int>(q - p) + 1 : static_cast<int>(std::strlen(p));
            o.put(p, n);
            p += n;
            continue;
        }
        // A run of the same letter is handled as one element: "HH:mm:ss" becomes "hhhh:mm:ss" and
        // "h:mm tt" becomes "h:mm AMPM". "H" and "HH" end up the same.
        int run = 1;
        while (p[run] == c) ++run;
        if (c == 'H') o.put("hhhh");
        else if (c == 'h') o.put(run == 1 ? "h" : "hh");
        else if (c == 't') o.put("AMPM");
        else if (c == 'g') {
            // The era and the blank that follows it go.
            if (p[run] == ' ') ++run;
        } else o.put(p, run);
        p += run;
    }
    *o.p = '\0';
}

void setPicture(char* field, const char* system, const char* built, DatePicture& compiled) {
    char converted[TOOLS_PICTURE_SIZE];
    convertSystemPicture(system, converted, sizeof converted);
    // The system's picture is used only if it is not empty and compiles after conversion;
    // otherwise the built one is. Either way field and compiled are made from the same text, which
    // callers of the two rely on.
    if (system[0] != '\0' && compileDatePicture(converted, compiled)) {
        lstrcpynA(field, converted, TOOLS_PICTURE_SIZE);
        return;
    }
    lstrcpynA(field, built, TOOLS_PICTURE_SIZE);
    compileDatePicture(field, compiled);
}

// The settings and the compiled pictures are filled together by load(), so a picture's text and
// its compiled form cannot drift apart.
struct IntlState {
    ToolsIntlSettings s{};
    DatePicture shortDate, longDate, time, time24;
};

void localeText(LCTYPE type, char* out, int size, const char* fallback) {
    // GetLocaleInfoA gives 0 also when the text does not fit the buffer, so a name that is too
    // long is replaced by the English one, not cut.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, out, size) <= 0) lstrcpynA(out, fallback, size);
}

// The order matters in two places: timeForm is read before the time picture is built from it, and
// shortDate is set before dateForm may be derived from it.
IntlState load() {
    IntlState st;
    ToolsIntlSettings& s = st.s;
    readString("sList", ",", s.list, sizeof s.list);
    readString("sDecimal", ".", s.decimal, sizeof s.decimal);
    // An empty thousands separator is the system's word for grouping no digits: it
    // stays empty. Only a missing one is the comma.
    GetProfileStringA("intl", "sThousand", ",", s.thousand, sizeof s.thousand);
    // A blank the code page lacks (current French settings give the narrow no-break
    // space U+202F) groups as a blank: read through the ANSI call alone it is a "?".
    if (intlmarks::Mark(L"sThousand", '\0') == ' ') lstrcpynA(s.thousand, " ", sizeof s.thousand);
    readString("sDate", "/", s.dateSep, sizeof s.dateSep);
    readString("sTime", ":", s.timeSep, sizeof s.timeSep);
    // Read directly and not through readString, so that an AM or PM marker set to nothing stays
    // empty.
    GetProfileStringA("intl", "s1159", "AM", s.am, sizeof s.am);
    GetProfileStringA("intl", "s2359", "PM", s.pm, sizeof s.pm);
    readString("sCurrency", "$", s.currency, sizeof s.currency);
    s.measure = readInt("iMeasure", 1);
    s.timeForm = readInt("iTime", 0) != 0 ? 1 : 0;
    s.leadingZero = readInt("iLZero", 1);
    s.digits = readInt("iDigits", 2);
    s.currencyForm = readInt("iCurrency", 0);
    s.currencyDigits = readInt("iCurrDigits", 2);
    s.negativeCurrency = readInt("iNegCurr", 0);

    // The short date: sShortDate, else built from the order, separator and zeros.
    const int order = readInt("iDate", 0);
    char built[TOOLS_PICTURE_SIZE];
    const char* day = readInt("iDayLZero", 0) ? "dd" : "d";
    const char* month = readInt("iMonLZero", 0) ? "MM" : "M";
    const char* year = readInt("iCentury", 0) ? "yyyy" : "yy";
    // Month, day, year is the order for 0 and for unknown values. With iDate 1 and the other three
    // keys at 1 the picture is "dd/MM/yyyy"; with no keys at all it is "M/d/yy".
    const char *a = month, *b = day, *c = year;
    if (order == 1) a = day, b = month;
    if (order == 2) a = year, b = month, c = day;
    std::snprintf(built, sizeof built, "%s/%s/%s", a, b, c);
    char system[TOOLS_PICTURE_SIZE];
    GetProfileStringA("intl", "sShortDate", "", system, sizeof system);
    setPicture(s.shortDate, system, built, st.shortDate);
    GetProfileStringA("intl", "sLongDate", "", system, sizeof system);
    setPicture(s.longDate, system, "dddd, MMMM d, yyyy", st.longDate);

    // The order of the short date as it is shown.
    s.dateForm = order >= 0 && order <= 2 ? order : 0;
    // Without the key the order comes from where the letters first stand: "yyyy-MM-dd" has the
    // year before the month and gives 2, "dd.MM.yyyy" the day before the month and gives 1,
    // "M/d/yy" gives 0.
    if (!hasKey("iDate")) {
        const char* pd = std::strpbrk(s.shortDate, "d");
        const char* pm = std::strpbrk(s.shortDate, "M");
        const char* py = std::strpbrk(s.shortDate, "y");
        if (pd && pm && py) s.dateForm = py < pm ? 2 : (pd < pm ? 1 : 0);
    }

    const char* hour = readInt("iTLZero", 0) ? "hh" : "h";
    // "hhhh" is the 24-hour clock, so iTLZero has a say only in the 12-hour form: "h:mm:ss AMPM"
    // or "hh:mm:ss AMPM".
    std::snprintf(built, sizeof built, s.timeForm ? "%s:mm:ss" : "%s:mm:ss AMPM", s.timeForm ? "hhhh" : hour);
    GetProfileStringA("intl", "sTimeFormat", "", system, sizeof system);
    setPicture(s.timePicture, system, built, st.time);
    // This picture is fixed, whatever clock the user has chosen.
    compileDatePicture("hhhh:mm:ss", st.time24);

    static const LCTYPE months[12] = {LOCALE_SMONTHNAME1,  LOCALE_SMONTHNAME2,  LOCALE_SMONTHNAME3,
                                      LOCALE_SMONTHNAME4,  LOCALE_SMONTHNAME5,  LOCALE_SMONTHNAME6,
                                      LOCALE_SMONTHNAME7,  LOCALE_SMONTHNAME8,  LOCALE_SMONTHNAME9,
                                      LOCALE_SMONTHNAME10, LOCALE_SMONTHNAME11, LOCALE_SMONTHNAME12};
    static const LCTYPE monthAbbrevs[12] = {
        LOCALE_SABBREVMONTHNAME1, LOCALE_SABBREVMONTHNAME2,  LOCALE_SABBREVMONTHNAME3,  LOCALE_SABBREVMONTHNAME4,
        LOCALE_SABBREVMONTHNAME5, LOCALE_SABBREVMONTHNAME6,  LOCALE_SABBREVMONTHNAME7,  LOCALE_SABBREVMONTHNAME8,
        LOCALE_SABBREVMONTHNAME9, LOCALE_SABBREVMONTHNAME10, LOCALE_SABBREVMONTHNAME11, LOCALE_SABBREVMONTHNAME12};
    static const char* const englishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                  "July",    "August",   "September", "October", "November", "December"};
    for (int i = 0; i < 12; ++i) {
        localeText(months[i], s.monthNames[i], sizeof s.monthNames[i], englishMonths[i]);
        // The English fallback is cut from the full name: "September" gives "Sep".
        char abbrev[4] = {englishMonths[i][0], englishMonths[i][1], englishMonths[i][2], 0};
        localeText(monthAbbrevs[i], s.monthAbbrevs[i], sizeof s.monthAbbrevs[i], abbrev);
    }
    // The system counts its day names from Monday; these start on Sunday.
    static const LCTYPE days[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                                   LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
    static const LCTYPE dayAbbrevs[7] = {LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2,
                                         LOCALE_SABBREVDAYNAME3, LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5,
                                         LOCALE_SABBREVDAYNAME6};
    static const char* const englishDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i) {
        localeText(days[i], s.dayNames[i], sizeof s.dayNames[i], englishDays[i]);
        char abbrev[4] = {englishDays[i][0], englishDays[i][1], englishDays[i][2], 0};
        localeText(dayAbbrevs[i], s.dayAbbrevs[i], sizeof s.dayAbbrevs[i], abbrev);
    }
    s.stale = 0;
    return st;
}

const IntlState& state() {
    // Built on the first call, and only once even if threads arrive together. The references and
    // pointers handed out below therefore stay valid while the process runs.
    static const IntlState st = load();
    return st;
}

}  // namespace

const ToolsIntlSettings& intl() { return state().s; }
const DatePicture& intlShortDate() { return state().shortDate; }
const DatePicture& intlLongDate() { return state().longDate; }
const DatePicture& intlTime() { return state().time; }
const DatePicture& intlTime24() { return state().time24; }

}  // namespace wendrix

extern "C" {

// The caller gets the shared structure itself: it must not be freed or changed.
const ToolsIntlSettings* WINAPI ToolsLoadIntlSettings(void) { return &wendrix::intl(); }

BOOL WINAPI ToolsDefaultDatePicture(char* buffer, int32_t size) {
    if (!buffer || size <= 0) return FALSE;
    const char* picture = wendrix::intl().shortDate;
    // The size counts the terminator: "M/d/yyyy" has 8 characters and needs 9. A picture that does
    // not fit is not cut, which would make it another picture; the buffer is emptied instead.
    if (static_cast<int32_t>(std::strlen(picture)) >= size) {
        buffer[0] = '\0';
        return FALSE;
    }
    std::strcpy(buffer, picture);
    return TRUE;
}

}  // extern "C"
