/*
 * Runs dates and times through ToolsPictureFormatDate and ToolsPictureParseDate and compares the
 * exact text or record that comes back. The helpers `format` and `parse` build a request, run it
 * and return a string, with "<failed>" standing for a false return, so that good and bad input
 * share one table column. The expected texts are those of US English settings, which the fixture
 * asserts before each test body runs. The last tests cover which pictures are accepted and the
 * settings structure that callers share.
 */
#include <gtest/gtest.h>

#include <string>

#include "wendrix.h"

namespace {

// Takes the year first, the order the tests read in, while the record's own fields begin month,
// day, year. A date given alone is midnight, which the default form treats as having no time of
// day.
DateTimeRecord at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
    return DateTimeRecord{mo, d, y, h, mi, s, us};
}

bool same(const DateTimeRecord& a, const DateTimeRecord& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.microsecond == b.microsecond;
}

// Fixed widths let a whole record compare as one string, such as 2024-03-05 14:07:09.123456, and a
// failure message then shows which field is wrong.
std::string show(const DateTimeRecord& d) {
    char s[64];
    wsprintfA(s, "%04d-%02d-%02d %02d:%02d:%02d.%06d", d.year, d.month, d.day, d.hour, d.minute, d.second,
              d.microsecond);
    return s;
}

// The engine's request for a field with an explicit picture: kind 3 (1 for "L" and "S"),
// the picture as both pictures, every part shown.
std::string format(const char* picture, const DateTimeRecord& d, ToolsPictureRequest* base = nullptr) {
    ToolsPictureRequest r;
    // A base request passes on its separators and clock form. Kind, pictures, date and output are
    // overwritten below in the copy, so the caller's request stays as it was.
    if (base) r = *base;
    else ToolsPictureInit(&r);
    const bool dateKeyword = picture && (std::string(picture) == "L" || std::string(picture) == "S");
    r.kind = dateKeyword ? TOOLS_PIC_DATE : TOOLS_PIC_DATETIME;
    r.picture1 = r.picture2 = picture;
    r.flags |= TOOLS_PICF_WHOLE;
    r.date = d;
    char out[TOOLS_PICTURE_TEXT_SIZE];
    r.output = out;
    r.outputSize = sizeof out;
    // The text is copied into a string here because `out` ends with this call.
    return ToolsPictureFormatDate(&r) ? std::string(out) : std::string("<failed>");
}

// Reads a text; "<failed>" when it does not parse.
std::string parse(int kind, const char* picture, const char* text, uint32_t flags = 0, const char* picture2 = nullptr) {
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = static_cast<int16_t>(kind);
    r.picture1 = picture;
    r.picture2 = picture2;
    r.text = text;
    r.flags = flags;
    lstrcpyA(r.timeSep, ":");
    return ToolsPictureParseDate(&r) ? show(r.date) : std::string("<failed>");
}

class DatePictures : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so other regional settings
        // show as one clear failure and not as a table of wrong texts.
        const ToolsIntlSettings* s = ToolsLoadIntlSettings();
        ASSERT_STREQ(s->shortDate, "M/d/yyyy");
        ASSERT_STREQ(s->timePicture, "h:mm:ss AMPM");
        ASSERT_STREQ(s->dateSep, "/");
        ASSERT_STREQ(s->timeSep, ":");
    }
    // Chosen so that mix-ups show: month and day differ, single digits reveal padding, 14 hours
    // separates the two clocks, and the six digits of the fraction all differ.
    const DateTimeRecord tuesday = at(2024, 3, 5, 14, 7, 9, 123456);
};

TEST_F(DatePictures, FormatTable) {
    // Case and length of a run decide the field: "MM" is the month, "mm" the minutes, and a run of
    // m after the seconds is the fraction, cut and not rounded, so .123456 under "mmm" gives .123.
    // AMPM anywhere in the picture turns "hh" to the 12-hour clock, 14 becoming 02. Quoted text is
    // copied as it stands.
    struct Case {
        const char* picture;
        const char* out;
    } cases[] = {
        {"M/d/yy", "3/5/24"},
        {"MM/dd/yyyy", "03/05/2024"},
        {"dd-MMM-yy", "05-Mar-24"},
        {"dddd, MMMM d, yyyy", "Tuesday, March 5, 2024"},
        {"ddd d MMM", "Tue 5 Mar"},
        {"y", "24"},
        {"hh:mm:ss", "14:07:09"},  // no AMPM: the 24-hour clock
        {"hh:mm:ss AMPM", "02:07:09 PM"},
        {"h:mm AMPM", "2:07 PM"},
        {"hhhh:mm", "14:07"},
        {"hhhh.mm.ss.mmmmmm", "14.07.09.123456"},
        {"hh:mm:ss.mmm", "14:07:09.123"},
        {"dd-MMM-yy hh:mm", "05-Mar-24 14:07"},
        {"d 'de' MMMM", "5 de March"},
        {"dd MMM 'yy", "05 Mar '24"},
        {"\"Day\" d", "Day 5"},
        {"L", "Tuesday, March 5, 2024"},
        {"S", "3/5/2024"},
        {"T", "2:07:09 PM"},
    };
    for (const Case& k : cases) EXPECT_EQ(format(k.picture, tuesday), k.out) << k.picture;
    // The 12-hour clock has no hour 0: 0:30 shows as 12:30 AM, and noon as 12:00 PM.
    EXPECT_EQ(format("hh:mm AMPM", at(2024, 1, 1, 0, 30)), "12:30 AM");
    EXPECT_EQ(format("hh:mm AMPM", at(2024, 1, 1, 12, 0)), "12:00 PM");
    EXPECT_EQ(format("hhhh:mm", at(2024, 1, 1, 0, 5)), "00:05");
    EXPECT_EQ(format("yyyy", at(987, 1, 1)), "0987");
    EXPECT_EQ(format("ddd", at(1899, 12, 30)), "Sat");
}

TEST_F(DatePictures, TwentyFourHourKeywordAndSeparatorsOfTheRequest) {
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.timeForm = 1;
    EXPECT_EQ(format("T", tuesday, &r), "14:07:09");
    // A fresh start drops the 24-hour setting of the first half, so only the separators differ.
    // The "/" and ":" of a picture are places for the request's separators, not literal
    // characters.
    ToolsPictureInit(&r);
    lstrcpyA(r.dateSep, ".");
    lstrcpyA(r.timeSep, "-");
    EXPECT_EQ(format("M/d/yy hh:mm", tuesday, &r), "3.5.24 14-07");
}

TEST_F(DatePictures, DefaultForm) {
    // The engine's default date: the system's two pictures; the time of day only when
    // there is one.
    const ToolsIntlSettings* s = ToolsLoadIntlSettings();
    auto defaultForm = [&](const DateTimeRecord& d, int form, bool pictures) {
        ToolsPictureRequest r;
        ToolsPictureInit(&r);
        r.kind = TOOLS_PIC_DATETIME;
        r.picture1 = s->shortDate;
        r.picture2 = s->timePicture;
        r.dateForm = static_cast<int16_t>(form);
        // Assigned and not added, so the pictures flag is the only one set, or none is.
        r.flags = pictures ? TOOLS_PICF_PICTURES : 0;
        r.date = d;
        char out[TOOLS_PICTURE_TEXT_SIZE];
        r.output = out;
        r.outputSize = sizeof out;
        return ToolsPictureFormatDate(&r) ? std::string(out) : std::string("<failed>");
    };
    // With the pictures flag the system's pictures win over the form number, so form 2 still gives
    // 3/5/2024. Without it the number sets the order: 1 is day first, 2 is year first. A record at
    // midnight gets no time part.
    EXPECT_EQ(defaultForm(tuesday, 0, true), "3/5/2024 2:07:09 PM");
    EXPECT_EQ(defaultForm(at(2024, 3, 5), 0, true), "3/5/2024");
    EXPECT_EQ(defaultForm(at(2024, 3, 5), 1, false), "05/03/2024");
    EXPECT_EQ(defaultForm(at(2024, 3, 5), 2, false), "2024/03/05");
    EXPECT_EQ(defaultForm(at(2024, 3, 5), 2, true), "3/5/2024");
    // Both pictures empty: the system's short date and time.
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_DATETIME;
    r.date = tuesday;
    char out[64];
    r.output = out;
    r.outputSize = sizeof out;
    ASSERT_TRUE(ToolsPictureFormatDate(&r));
    EXPECT_STREQ(out, "3/5/2024 2:07:09 PM");
    r.kind = TOOLS_PIC_TIME;
    ASSERT_TRUE(ToolsPictureFormatDate(&r));
    EXPECT_STREQ(out, "2:07:09 PM");
}

TEST_F(DatePictures, BadRequestsFail) {
    EXPECT_EQ(format("M/d/yy", at(2024, 13, 1)), "<failed>");
    EXPECT_EQ(format("M/d/yy", at(2023, 2, 29)), "<failed>");
    EXPECT_EQ(format("Q", tuesday), "<failed>");
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_DATETIME;
    r.picture1 = "dddd, MMMM d, yyyy";
    r.date = tuesday;
    // The full text, "Tuesday, March 5, 2024", needs 23 bytes with its terminator. The call must
    // fail and leave an empty string, not a date cut short.
    char out[10];
    r.output = out;
    r.outputSize = sizeof out;
    EXPECT_FALSE(ToolsPictureFormatDate(&r));
    EXPECT_STREQ(out, "");
    r.kind = 4;
    EXPECT_FALSE(ToolsPictureFormatDate(&r));
}

TEST_F(DatePictures, ParseTable) {
    // Kind 1 reads a date, 2 a time of day, 3 either or both. Two-digit years up to 29 fall in
    // 2000 and later, those from 30 in the 1900s: 29 gives 2029, 30 gives 1930. A time without a
    // date gets 1899-12-30. AM and PM are understood even where the picture has no AMPM: 12:15 am
    // is 00:15, while 13:00 PM is refused.
    struct Case {
        int kind;
        const char* picture;
        const char* text;
        const char* out;
    } cases[] = {
        {1, "M/d/yy", "12/31/99", "1999-12-31 00:00:00.000000"},
        {1, "M/d/yy", "1/2/05", "2005-01-02 00:00:00.000000"},
        {1, "M/d/yy", "02/29/2000", "2000-02-29 00:00:00.000000"},  // four digits under "yy"
        {1, "M/d/yy", "1/1/29", "2029-01-01 00:00:00.000000"},
        {1, "M/d/yy", "1/1/30", "1930-01-01 00:00:00.000000"},
        {1, "M/d/yy", "2/30/2000", "<failed>"},
        {1, "M/d/yy", "13/1/99", "<failed>"},
        {1, "M/d/yy", "3/5/24 x", "<failed>"},
        {1, "M/d/yy", "", "<failed>"},
        {1, "M/d/yy", "3-5-24", "2024-03-05 00:00:00.000000"},  // any separator
        {1, "M/d/yy", "3/5/24 10:30", "2024-03-05 00:00:00.000000"},  // a date keeps the date
        {3, "M/d/yy", "12/31/99 13:45:00", "1999-12-31 13:45:00.000000"},
        {3, "M/d/yy", "3/5/24 2:07 PM", "2024-03-05 14:07:00.000000"},
        {3, "M/d/yy", "3/5/24 12:15 am", "2024-03-05 00:15:00.000000"},
        {3, "M/d/yy", "3/5/24 13:00 PM", "<failed>"},
        {3, "M/d/yy", "3/5/24 25:00", "<failed>"},
        {3, "hh:mm:ss", "23:59:58", "1899-12-30 23:59:58.000000"},
        {2, "hh:mm:ss", "07:08:09", "1899-12-30 07:08:09.000000"},
        {2, "", "7:08:09.25 PM", "1899-12-30 19:08:09.250000"},
        {3, "dd-MMM-yy", "05-Mar-24", "2024-03-05 00:00:00.000000"},
        {3, "dd-MMM-yy", "5-MARCH-24", "2024-03-05 00:00:00.000000"},
        {3, "dd-MMM-yy", "05-Mrz-24", "<failed>"},
        {3, "dddd, MMMM d, yyyy", "Tuesday, March 5, 2024", "2024-03-05 00:00:00.000000"},
        {3, "hhhh.mm.ss.mmmmmm", "14.07.09.123456", "1899-12-30 14:07:09.123456"},
        {3, "dd-MMM-yy hh:mm", "05-Mar-24 14:07", "2024-03-05 14:07:00.000000"},
        {1, "", "3/5/2024", "2024-03-05 00:00:00.000000"},
        {1, "L", "Tuesday, March 5, 2024", "2024-03-05 00:00:00.000000"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(parse(k.kind, k.picture, k.text), k.out) << k.kind << " " << k.picture << " [" << k.text << "]";
}

TEST_F(DatePictures, StrictParsing) {
    // Strict reading holds the text to the picture: "3" does not fill "MM", "-" does not stand for
    // "/", and a time after the date is refused unless a second picture describes it. Without the
    // flag, ParseTable accepts such looseness.
    EXPECT_EQ(parse(1, "MM/dd/yyyy", "3/5/2024", TOOLS_PICF_STRICT), "<failed>");
    EXPECT_EQ(parse(1, "MM/dd/yyyy", "03/05/2024", TOOLS_PICF_STRICT), "2024-03-05 00:00:00.000000");
    EXPECT_EQ(parse(1, "MM/dd/yyyy", "03-05-2024", TOOLS_PICF_STRICT), "<failed>");
    EXPECT_EQ(parse(1, "MM/dd/yyyy", "03/05/2024 10:00", TOOLS_PICF_STRICT), "<failed>");
    EXPECT_EQ(parse(3, "MM/dd/yy", "03/05/24 10:20:30", TOOLS_PICF_STRICT, "hh:mm:ss"),
              "2024-03-05 10:20:30.000000");
}

TEST_F(DatePictures, FormattedTextsParseBack) {
    // Each picture shows a four-digit year and the seconds, so nothing of the values below is
    // lost. Their microseconds stay 0 because only one picture has a fraction.
    const char* pictures[] = {"MM/dd/yyyy hh:mm:ss", "dd-MMM-yyyy hh:mm:ss AMPM", "dddd, MMMM d, yyyy hhhh:mm:ss",
                              "yyyy.MM.dd hhhh.mm.ss.mmmmmm", "d MMM yyyy h:mm:ss AMPM"};
    // Includes a leap day at midnight and a second past noon, the hours at which the AMPM pictures
    // show 12.
    const DateTimeRecord values[] = {at(2024, 3, 5, 14, 7, 9), at(1999, 12, 31, 23, 59, 59), at(2000, 2, 29, 0, 0, 0),
                                     at(1900, 1, 1, 12, 0, 1), at(2099, 7, 4, 11, 59, 0)};
    for (const char* p : pictures)
        for (const DateTimeRecord& v : values) {
            const std::string shown = format(p, v);
            ToolsPictureRequest r;
            ToolsPictureInit(&r);
            r.kind = TOOLS_PIC_DATETIME;
            r.picture1 = p;
            // The request points into `shown`, which must live until the parse is done.
            r.text = shown.c_str();
            ASSERT_TRUE(ToolsPictureParseDate(&r)) << p << " [" << shown << "]";
            EXPECT_TRUE(same(r.date, v)) << p << " [" << shown << "] " << show(r.date);
        }
}

TEST_F(DatePictures, PictureChecks) {
    // The length of a run matters: "yyy" and "hhhh" pass, "hhh" and "yyyyy" do not. So does case,
    // as "DD-MON-YY" fails, and separators alone make no picture. An empty picture is valid.
    const char* valid[] = {"", "L", "S", "T", "M/d/yy", "hh:mm:ss", "hhhh", "AMPM", "dd-MMM-yy", "hh:mm:ss AMPM",
                           "hhhh.mm.ss.mmmmmm", "d 'de' MMMM", "\x01M/d/yy", "yyy"};
    for (const char* p : valid) EXPECT_TRUE(ToolsIsDatePicture(p)) << p;
    const char* invalid[] = {"abc", "dddddd", "hhh", "yyyyy", "sss", "mmmmmmm", "#0", "Q", "DD-MON-YY", "HH:MI",
                             "E", "$", "-/-"};
    for (const char* p : invalid) EXPECT_FALSE(ToolsIsDatePicture(p)) << p;
}

TEST_F(DatePictures, IntlSettingsAreLoadedOnce) {
    const ToolsIntlSettings* a = ToolsLoadIntlSettings();
    // Compares addresses: a second call must hand out the same structure, not an equal one.
    EXPECT_EQ(a, ToolsLoadIntlSettings());
    EXPECT_EQ(a->stale, 0);
    EXPECT_EQ(a->dateForm, 0);
    EXPECT_EQ(a->timeForm, 0);
    EXPECT_EQ(a->measure, 1);
    EXPECT_STREQ(a->list, ",");
    EXPECT_STREQ(a->am, "AM");
    EXPECT_STREQ(a->longDate, "dddd, MMMM d, yyyy");
    EXPECT_STREQ(a->monthNames[11], "December");
    EXPECT_STREQ(a->dayAbbrevs[0], "Sun");
    char buf[32];
    ASSERT_TRUE(ToolsDefaultDatePicture(buf, sizeof buf));
    EXPECT_STREQ(buf, "M/d/yyyy");
    // "M/d/yyyy" needs nine bytes. The buffer still holds the text of the call before, so the
    // empty string shows that a failure clears it.
    EXPECT_FALSE(ToolsDefaultDatePicture(buf, 4));
    EXPECT_STREQ(buf, "");
}

}  // namespace
