// Value pictures: stored-form conversions, number and date formatting, the current
// date and time, and the default pictures of formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "diclave.h"
#include "engine_fixture.h"
#include "exvoral.h"
#include "grectx.h"
#include "grevalue.h"
#include "wendrix.h"

namespace {

// A picture in a model-sized buffer with a guard byte after it.
struct PictureBuffer {
    // The text is cut to leave room for a terminator, and the rest of the array is zero. The guard
    // is a char right behind a char array, so no padding separates them and a write one byte too
    // far changes it.
    char text[GRE_PICTURE_SIZE];
    char guard = '\x5A';
    explicit PictureBuffer(const std::string& s) {
        std::memset(text, 0, sizeof text);
        std::memcpy(text, s.data(), std::min(s.size(), sizeof text - 1));
    }
};

// A null text makes the null number, so the tables of cases can use a null pointer for it. The
// cell is filled in place and also returned.
unsigned char* numberCell(unsigned char* cell, const char* text) {
    if (!text) ToolsNumSetNull(cell);
    else EXPECT_TRUE(ToolsNumFromText(cell, text)) << text;
    return cell;
}

// A date cell begins with the length of its data, which datdti returns after writing the data from
// the second byte on. recordOf reads it back the same way.
unsigned char* dateCell(unsigned char* cell, DateTimeRecord r) {
    cell[0] = static_cast<unsigned char>(datdti(cell + 1, &r));
    return cell;
}

DateTimeRecord recordOf(const unsigned char* cell) {
    DateTimeRecord r{};
    datitd(cell + 1, cell[0], &r);
    return r;
}

// make_unique value-initializes the object, so a test sets just the fields it is about.
std::unique_ptr<GreEngineContext> zeroContext() { return std::make_unique<GreEngineContext>(); }

}  // namespace

// Stored forms -------------------------------------------------------------------------

TEST(NumberPictureToTools, ConvertsTheOlderDigitPlaces) {
    // Z turns into # and 9 into 0, while commas and points stay. Only the first dollar sign
    // remains one, so "$$Z9" becomes "$##0", with the second $ as a digit place. A minus sign
    // outside quotes is dropped, in front or at the end.
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"ZZ9.99", "##0.00"},
        {"$$Z9", "$##0"},
        {"-Z9", "#0"},
        {"zz9", "##0"},
        {"9,999.99", "0,000.00"},
        {"$Z,ZZ9.99-", "$#,##0.00"},
        // Quoted and escaped text is the user's: a currency name with a Z stays.
        {"ZZ9.99 'Zl'", "##0.00 'Zl'"},
        {"\"-$9\" Z9", "\"-$9\" #0"},
        {"Z9\\Z", "#0\\Z"},
    };
    for (const auto& c : cases) {
        char out[GRE_PICTURE_SIZE];
        GreNumberPictureToTools(out, c.from, sizeof out);
        EXPECT_STREQ(out, c.to) << c.from;
    }
}

// Size 4 leaves three characters and the terminator, hence "###". The array is really 8 bytes long
// and prefilled, so out[4] shows whether anything was written past the stated size.
TEST(NumberPictureToTools, StopsAtTheDestinationSize) {
    char out[8];
    std::memset(out, '\x5A', sizeof out);
    GreNumberPictureToTools(out, "ZZZZZZZZZZ9", 4);
    EXPECT_STREQ(out, "###");
    EXPECT_EQ(out[4], '\x5A');
}

// MI becomes mm and MON becomes MMM, so minutes and months can't be confused afterwards. The hour
// depends on the rest of the picture: with AMPM it stays hh, and without it becomes hhhh for the
// 24-hour clock, even if it was written in lower case. Single keyword letters must not be taken
// for date parts.
TEST(DateTimePicture, ConvertsStoredTokens) {
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"DD-MON-YY", "dd-MMM-yy"},
        {"MI:SS", "mm:ss"},
        {"HH:MI AMPM", "hh:mm AMPM"},
        {"HH:MI", "hhhh:mm"},
        {"DD/MM/YYYY HH:MI:SS", "dd/MM/yyyy hhhh:mm:ss"},
        {"MON 'YY", "MMM 'yy"},
        {"hh.mm.ss", "hhhh.mm.ss"},
        {" DD, MON ", " dd, MMM "},
        // Pictures of the picture language pass unchanged.
        {"dd-MMM-yy", "dd-MMM-yy"},
        {"M/d/yy", "M/d/yy"},
        {"hh:mm:ss AMPM", "hh:mm:ss AMPM"},
        // Keywords stay.
        {"L", "L"},
        {"S", "S"},
        {"T", "T"},
        {"E", "E"},
        {"", ""},
    };
    for (const auto& c : cases) {
        PictureBuffer p(c.from);
        GreDateTimePicture(p.text);
        EXPECT_STREQ(p.text, c.to) << c.from;
    }
}

// "HH" grows to "hhhh"; a full-length picture must neither overrun nor lose its
// meaning: the short hour form is 24-hour without AMPM as well.
TEST(DateTimePicture, FullLengthPictureStaysInItsBufferAndKeepsTheClock) {
    // 21 times "HH:" makes 63 characters and the point makes 64. Growing each hour to "hhhh" would
    // need 106 characters, far more than the buffer holds.
    std::string hours;
    while (hours.size() < 63) hours += "HH:";
    hours += ".";
    ASSERT_EQ(hours.size(), 64u);
    PictureBuffer p(hours);
    GreDateTimePicture(p.text);
    EXPECT_EQ(p.guard, '\x5A');
    EXPECT_EQ(std::strlen(p.text), 64u);
    // The hours turn to lower case but keep their two letters, so the length stays at 64.
    EXPECT_EQ(std::string(p.text, 6), "hh:hh:");

    unsigned char cell[13];
    // An hour after noon is needed to tell the clocks apart: 15 would show as 03 on a 12-hour
    // clock.
    dateCell(cell, {5, 9, 1996, 15, 4, 5, 0});
    auto ctx = zeroContext();
    char out[GRE_FORMATTED_SIZE];
    ASSERT_EQ(GreFormatDateValue(ctx.get(), cell, p.text, out, sizeof out), 1);
    EXPECT_EQ(std::string(out, 6), "15:15:");
}

TEST(CheckNumberPicture, BringsPicturesBack) {
    // The stored forms are made by ToolsPictureForFile and not written out here, so the cases
    // check that the reader undoes the writer, whatever the stored form looks like.
    char storedDate[GRE_PICTURE_SIZE], storedNumber[GRE_PICTURE_SIZE];
    ASSERT_TRUE(ToolsPictureForFile(storedDate, "dd-MMM-yy"));
    ASSERT_TRUE(ToolsPictureForFile(storedNumber, "#,##0.00"));
    // The check also rewrites the picture in place: a lone "E" grows to the full scientific
    // picture, older digit places are converted and stored forms are turned back. An E inside a
    // longer picture is left alone. The refused "abc" keeps its text.
    const struct {
        const char* from;
        const char* to;
        int result;
    } cases[] = {
        {"$", "$", 1},
        {"E", "0.0000000000E+00", 1},
        {"0.%E_0%", "0.%E_0%", 1},
        {"0.%e_0%", "0.%e_0%", 1},
        {"ZZ9.99", "##0.00", 1},
        {"$$Z9", "$##0", 1},
        {"#,##0.00", "#,##0.00", 1},
        {storedNumber, "#,##0.00", 1},
        {storedDate, "dd-MMM-yy", 1},
        {"#0 'Zl'", "#0 'Zl'", 1},
        {"abc", "abc", 0},
    };
    for (const auto& c : cases) {
        PictureBuffer p(c.from);
        // Both sides are reduced to zero or not zero, because only that difference is being
        // checked.
        EXPECT_EQ(GreCheckNumberPicture(p.text) != 0, c.result != 0) << c.from;
        EXPECT_STREQ(p.text, c.to) << c.from;
    }
}

// Writing and reading back gives the picture again, also at the full 64 characters.
TEST(PictureForFile, RoundTripsThroughTheReader) {
    // The opening part is 10 characters long, so 64 - 10 - 1 = 53 times x and the closing quote
    // bring the picture to exactly 64.
    std::string longest = "#,##0.00 '";
    longest += std::string(64 - longest.size() - 1, 'x') + "'";
    ASSERT_EQ(longest.size(), 64u);
    for (const std::string& picture : {std::string("#,##0.00"), std::string("$"), std::string("E"),
                                       std::string("$#,##0.00"), longest}) {
        PictureBuffer p(picture);
        ASSERT_EQ(GrePictureForFile(p.text), 1) << picture;
        // The guard is checked after writing and again after reading, since each step rewrites the
        // text in the same buffer.
        EXPECT_EQ(p.guard, '\x5A');
        ASSERT_NE(GreCheckNumberPicture(p.text), 0) << picture;
        EXPECT_EQ(p.guard, '\x5A');
        // "E" is the one picture here that doesn't come back as it was, because the reader expands
        // it.
        const std::string expected = picture == "E" ? "0.0000000000E+00" : picture;
        EXPECT_EQ(std::string(p.text), expected);
    }
}

// Formatting -----------------------------------------------------------------------------

TEST(FormatText, NumbersByPicture) {
    // Digits beyond the picture are rounded, so -1234.567 shows as -1,234.57. An empty picture and
    // a null one both give the plain number. The null number is a success with empty text, not a
    // failure.
    const struct {
        const char* value;  // null: the null number
        const char* picture;
        const char* text;
    } cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},
        {"-1234.567", "#,##0.00", "-1,234.57"},
        {"7", "#0", "7"},
        {"0.5", "0.00", "0.50"},
        {"1234.5", "", "1234.5"},
        {"1234.5", nullptr, "1234.5"},
        {"12345", "E", "1.2345000000E+04"},
        {nullptr, "#,##0.00", ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        unsigned char cell[13];
        numberCell(cell, c.value);
        char out[GRE_FORMATTED_SIZE];
        EXPECT_EQ(GreFormatText(cell, c.picture, out, sizeof out), 1) << (c.value ? c.value : "null");
        EXPECT_STREQ(out, c.text) << (c.value ? c.value : "null") << " " << (c.picture ? c.picture : "null");
    }
}

// A failure answers 0 and leaves an empty string, so a caller that ignores the answer doesn't
// print half a number.
TEST(FormatText, TooSmallOutputAndBadPictureGiveNoText) {
    unsigned char cell[13];
    numberCell(cell, "1234.5");
    char out[8];
    std::memset(out, '\x5A', sizeof out);
    // "1,234.50" needs 9 bytes with its terminator, and only 5 are offered. The sixth byte must
    // keep its fill.
    EXPECT_EQ(GreFormatText(cell, "#,##0.00", out, 5), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(out[5], '\x5A');
    // Older digit places are not understood here; they have to go through GreNumberPictureToTools
    // or GreCheckNumberPicture first.
    EXPECT_EQ(GreFormatText(cell, "ZZ9", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    // A first byte of 40 with nothing but zeros after it is not accepted as a number, and the
    // answer is 0 although the picture is good.
    unsigned char corrupt[13] = {40};
    EXPECT_EQ(GreFormatText(corrupt, "#0", out, sizeof out), 0);
}

// A field's picture is used row after row; a new picture at the same place, and
// other pictures in between, must each be honoured.
TEST(FormatText, PictureChangedInPlaceIsHonoured) {
    // The buffer keeps its address throughout the test while its text changes, as when a user
    // edits the picture of a field.
    unsigned char cell[13];
    numberCell(cell, "1234.5");
    char picture[GRE_PICTURE_SIZE] = "#,##0.00";
    char out[GRE_FORMATTED_SIZE];
    ASSERT_EQ(GreFormatText(cell, picture, out, sizeof out), 1);
    EXPECT_STREQ(out, "1,234.50");
    // Anything remembered by address alone would still print "1,234.50" here; the text of the
    // picture has to decide.
    std::strcpy(picture, "#0");
    ASSERT_EQ(GreFormatText(cell, picture, out, sizeof out), 1);
    EXPECT_STREQ(out, "1235");
    ASSERT_EQ(GreFormatText(cell, "0.000", out, sizeof out), 1);
    EXPECT_STREQ(out, "1234.500");
    // Going back to the first buffer after a different picture must give "#0" again, neither
    // "0.000" nor the buffer's first text. The half in 1234.5 is rounded up to 1235.
    ASSERT_EQ(GreFormatText(cell, picture, out, sizeof out), 1);
    EXPECT_STREQ(out, "1235");
}

TEST(FormatDateValue, DatesByPicture) {
    auto ctx = zeroContext();
    unsigned char cell[13];
    // The record begins with the month, then day and year, so this is 9 May 1996, 15:04:05. Day
    // and month differ, which would reveal a swap of the two.
    dateCell(cell, {5, 9, 1996, 15, 4, 5, 0});
    const struct {
        const char* picture;
        const char* text;
    } cases[] = {
        {"dd-MMM-yy", "09-May-96"},
        {"dd-MMM-yy hh:mm", "09-May-96 15:04"},
        {"hh:mm AMPM", "03:04 PM"},
        {"hhhh.mm.ss", "15.04.05"},
        {"yyyy/MM/dd", "1996/05/09"},
    };
    for (const auto& c : cases) {
        char out[GRE_FORMATTED_SIZE];
        EXPECT_EQ(GreFormatDateValue(ctx.get(), cell, c.picture, out, sizeof out), 1) << c.picture;
        EXPECT_STREQ(out, c.text) << c.picture;
    }
}

TEST(FormatDateValue, KeywordPictures) {
    auto ctx = zeroContext();
    // The expected text is built from the settings of the machine, since the short date differs
    // from system to system.
    const ToolsIntlSettings* intl = ToolsLoadIntlSettings();
    unsigned char cell[13];
    dateCell(cell, {5, 9, 1996, 15, 4, 5, 0});
    char shortDate[GRE_FORMATTED_SIZE], out[GRE_FORMATTED_SIZE];
    ASSERT_EQ(GreFormatDateValue(ctx.get(), cell, intl->shortDate, shortDate, sizeof shortDate), 1);
    // "S" and "L" show the date alone, "T" the time alone.
    ASSERT_EQ(GreFormatDateValue(ctx.get(), cell, "S", out, sizeof out), 1);
    EXPECT_STREQ(out, shortDate);
    ASSERT_EQ(GreFormatDateValue(ctx.get(), cell, "L", out, sizeof out), 1);
    // The layout of the long date isn't known here, so only its content is checked: the full year
    // is there and the minutes are not. The "T" check further down does the reverse.
    EXPECT_NE(std::strstr(out, "1996"), nullptr) << out;
    EXPECT_EQ(std::strstr(out, ":04"), nullptr) << out;
    ASSERT_EQ(GreFormatDateValue(ctx.get(), cell, "T", out, sizeof out), 1);
    EXPECT_NE(std::strstr(out, ":04"), nullptr) << out;
    EXPECT_EQ(std::strstr(out, "96"), nullptr) << out;
}

TEST(FormatDateValue, NullDateIsEmptyWhateverThePicture) {
    auto ctx = zeroContext();
    // With a default in place, an empty picture would have something to print, so the empty result
    // can only come from the null date.
    std::strcpy(ctx->defaultDatePicture, "dd-MMM-yy");
    // A length byte of 0 marks the null date.
    const unsigned char null[13] = {};
    // Even "not a picture" answers 1, so a null date succeeds before the picture can matter.
    for (const char* picture : {"", "dd-MMM-yy", "L", "S", "T", "hh:mm AMPM", "not a picture"}) {
        // The "x" shows that the output is really emptied and not just left alone.
        char out[GRE_FORMATTED_SIZE] = "x";
        EXPECT_EQ(GreFormatDateValue(ctx.get(), null, picture, out, sizeof out), 1) << picture;
        EXPECT_STREQ(out, "") << picture;
    }
    char out[GRE_FORMATTED_SIZE] = "x";
    EXPECT_EQ(GreFormatDateDefault(ctx.get(), null, out, sizeof out), 1);
    EXPECT_STREQ(out, "");
}

// A null picture counts as an empty one. Without a default in the report the system's forms apply,
// and the time is added only if the value has one.
TEST(FormatDateValue, EmptyPictureTakesTheReportDefaultThenTheSystemForms) {
    auto ctx = zeroContext();
    ctx->defaultDateFormat = 1;
    const ToolsIntlSettings* intl = ToolsLoadIntlSettings();
    // The same day twice, once without a time and once with 15:04:05, so that a difference in the
    // output can only come from the time.
    unsigned char midnight[13], afternoon[13];
    dateCell(midnight, {5, 9, 1996, 0, 0, 0, 0});
    dateCell(afternoon, {5, 9, 1996, 15, 4, 5, 0});
    char expectedDate[GRE_FORMATTED_SIZE], expectedTime[GRE_FORMATTED_SIZE], out[GRE_FORMATTED_SIZE];
    ASSERT_EQ(GreFormatDateValue(ctx.get(), midnight, intl->shortDate, expectedDate, sizeof expectedDate), 1);
    ASSERT_EQ(GreFormatDateValue(ctx.get(), afternoon, intl->timePicture, expectedTime, sizeof expectedTime), 1);

    // The system's short date, with the time only when there is one.
    ASSERT_EQ(GreFormatDateValue(ctx.get(), midnight, "", out, sizeof out), 1);
    EXPECT_STREQ(out, expectedDate);
    ASSERT_EQ(GreFormatDateValue(ctx.get(), afternoon, nullptr, out, sizeof out), 1);
    // The date and the time are joined by a single space.
    EXPECT_EQ(std::string(out), std::string(expectedDate) + " " + expectedTime);

    // Once the report has its own default, that picture alone decides: the time of the afternoon
    // value is no longer added.
    std::strcpy(ctx->defaultDatePicture, "yyyy-MM-dd");
    ASSERT_EQ(GreFormatDateValue(ctx.get(), afternoon, "", out, sizeof out), 1);
    EXPECT_STREQ(out, "1996-05-09");
}

TEST(DefaultDatePicture, IsTheSystemShortDate) {
    const ToolsIntlSettings* intl = ToolsLoadIntlSettings();
    char buffer[GRE_PICTURE_SIZE];
    ASSERT_EQ(GreDefaultDatePicture(buffer, sizeof buffer), 1);
    // When dateForm is 2 the answer is an empty picture, and it still counts as a success.
    if (intl->dateForm == 2) EXPECT_STREQ(buffer, "");
    else EXPECT_STREQ(buffer, intl->shortDate);
    // One byte holds nothing but the terminator, so this succeeds only for the empty picture.
    EXPECT_EQ(GreDefaultDatePicture(buffer, 1), intl->dateForm == 2 ? 1 : 0);
}

// SYSTEMTIME has the day of the week between month and day, so {2000, 2, 2, 29, ...} is Tuesday,
// 29 February 2000. Without the time of day the cell holds that date at midnight. With it, the
// cell holds the time on 30 December 1899, the zero day of OLE dates. Milliseconds are dropped in
// both cases.
TEST(CurrentDate, CellsFromTheClock) {
    const struct {
        SYSTEMTIME clock;
        bool timeOfDay;
        DateTimeRecord expected;
    } cases[] = {
        {{2000, 2, 2, 29, 13, 45, 30, 250}, false, {2, 29, 2000, 0, 0, 0, 0}},
        {{2099, 12, 4, 31, 23, 59, 59, 999}, false, {12, 31, 2099, 0, 0, 0, 0}},
        {{1996, 5, 4, 9, 13, 45, 30, 250}, true, {12, 30, 1899, 13, 45, 30, 0}},
        {{1996, 5, 4, 9, 0, 0, 0, 0}, true, {12, 30, 1899, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        unsigned char cell[13] = {};
        ASSERT_EQ(GreDateCellFromClock(c.clock, c.timeOfDay, cell), 1);
        const DateTimeRecord r = recordOf(cell);
        EXPECT_EQ(r.year, c.expected.year);
        EXPECT_EQ(r.month, c.expected.month);
        EXPECT_EQ(r.day, c.expected.day);
        EXPECT_EQ(r.hour, c.expected.hour);
        EXPECT_EQ(r.minute, c.expected.minute);
        EXPECT_EQ(r.second, c.expected.second);
        EXPECT_EQ(r.microsecond, 0);
    }
    unsigned char today[13] = {};
    ASSERT_EQ(GreCurrentDate(today), 1);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Only the year is compared, because the clock is read a second time here and has moved on
    // since.
    EXPECT_EQ(recordOf(today).year, now.wYear);
}

// Default pictures of formulas --------------------------------------------------------

namespace {

// An engine window stand-in that answers the report's expression context and its
// totals, as the report and the totals do.
struct FakeReport {
    // Null stands for an engine without a report: the page info message then answers 0.
    HEC expressions = nullptr;
    // The ids given out below are positions in this map's sorted order, so adding a total later
    // can shift the ids of others.
    std::map<std::string, uint16_t> totals;  // name -> aggregate kind

    // A window procedure gets no pointer to the test, so the current report is kept in a static.
    // That allows one fake report at a time.
    static FakeReport*& current() {
        static FakeReport* report = nullptr;
        return report;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        FakeReport* r = current();
        // Creating and destroying the window also sends messages, at times when no report is set;
        // those take the default path.
        if (!r) return DefWindowProcA(window, message, wParam, lParam);
        if (message == WM_GRE_REPORT_GET_PAGE_INFO) {
            if (!r->expressions) return 0;
            // The handle is written as 32 bits at byte 44 of the block that the caller points to,
            // so that block has to be at least 48 bytes long. memcpy makes no demand on its
            // alignment.
            auto* block = reinterpret_cast<GreObjectBlock*>(lParam);
            const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(r->expressions));
            std::memcpy(static_cast<unsigned char*>(block->pointer) + 44, &handle, sizeof handle);
            return 1;
        }
        if (message == WM_GRE_FIND_TOTAL) {
            // Ids start at 1000 so that 0 can mean "not found". Sorted, the names are Customers,
            // Empties, Largest, Orders and Revenue, which gives Orders 1003.
            const auto it = r->totals.find(reinterpret_cast<const char*>(lParam));
            return it == r->totals.end() ? 0 : 1000 + std::distance(r->totals.begin(), it);
        }
        if (message == WM_GRE_TOTAL_GET_KIND) {
            // Turns the id back into a position: 1003 - 1000 steps from the beginning reach
            // Orders. Only ids that WM_GRE_FIND_TOTAL gave out are valid here.
            auto it = r->totals.begin();
            std::advance(it, lParam - 1000);
            return it->second;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

// Every callback name resolves; no formula is evaluated here.
FARPROC WINAPI anyCallback(LPCSTR) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&anyCallback));
}

// Values get a callback address directly, while functions carry only its name, which the resolver
// given to GEECreateEC answers. ASSERT_TRUE leaves only this helper when it fails; the caller goes
// on with the next item.
void addItem(HEC ec, WORD kind, const char* name, WORD type, WORD category, std::initializer_list<GEEARG> args = {}) {
    // Starts out zeroed, so the argument places beyond argumentCount are empty.
    GEEITEM4 item{};
    item.kind = kind;
    item.dataType = type;
    item.callbackName = "GreGeeAny";
    item.callback = kind == GEE_ITEM_VALUE ? anyCallback("") : nullptr;
    std::strcpy(item.name, name);
    item.category = category;
    item.argumentCount = static_cast<WORD>(args.size());
    int i = 0;
    for (const GEEARG& a : args) item.arguments[i++] = a;
    ASSERT_TRUE(GEEAddExpressionItem(ec, reinterpret_cast<const GEEITEM*>(&item))) << name;
}

// Gives the picture code a small report to question. The context points to a window, the window's
// procedure answers from report_, and report_ holds a real expression context with a few
// functions, inputs and totals.
class DefaultPicture : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = FakeReport::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ValuePictureFakeReport";
        // The answer isn't checked: from the second test on, the class already exists, the call
        // fails, and the first registration still serves.
        RegisterClassA(&wc);
        window_ = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        // Set before any message of the tests is sent, since without it the window answers like a
        // plain one.
        FakeReport::current() = &report_;
        ctx_->window = window_;
        ctx_->resourceInstance = Parvane();

        report_.expressions = GEECreateEC(0, anyCallback, 0, 0);
        ASSERT_NE(report_.expressions, nullptr);
        HEC ec = report_.expressions;
        const GEEARG input{1, GEE_TYPE_NUMBER, GEE_CAT_INPUT}, xtab{1, GEE_TYPE_STRING, GEE_CAT_CROSSTAB};
        for (const char* n : {"Count", "ReportCount", "PageNumber"}) addItem(ec, GEE_ITEM_FUNCTION, n, GEE_TYPE_NUMBER, 0);
        for (const char* n : {"XTabGetColCount", "XTabGetRowCount"})
            addItem(ec, GEE_ITEM_FUNCTION, n, GEE_TYPE_NUMBER, 0, {xtab});
        addItem(ec, GEE_ITEM_FUNCTION, "Sum", GEE_TYPE_NUMBER, 0, {input});
        addItem(ec, GEE_ITEM_VALUE, "Amount", GEE_TYPE_NUMBER, GEE_CAT_INPUT);
        addItem(ec, GEE_ITEM_VALUE, "Region", GEE_TYPE_STRING, GEE_CAT_INPUT);
        addItem(ec, GEE_ITEM_VALUE, "Sales", GEE_TYPE_STRING, GEE_CAT_CROSSTAB);
        // The numbers are aggregate kinds: 2, 5 and 7 are Count, CountNull and CountUnique, whose
        // results are whole numbers; 6 is Sum and 3 is Maximum, whose results need not be.
        const std::pair<const char*, uint16_t> totals[] = {
            {"Orders", 2}, {"Empties", 5}, {"Customers", 7}, {"Revenue", 6}, {"Largest", 3}};
        for (const auto& [name, kind] : totals) {
            addItem(ec, GEE_ITEM_VALUE, name, GEE_TYPE_NUMBER, GEE_CAT_TOTAL);
            // Each total is known in two places: the expression context needs it to parse the
            // name, and the map answers for its kind.
            report_.totals[name] = kind;
        }
    }
    // gtest calls this even after a failed SetUp, so the expression context may still be null. The
    // report is detached first, which sends the messages of DestroyWindow down the default path.
    void TearDown() override {
        FakeReport::current() = nullptr;
        if (report_.expressions) GEEDestroyEC(report_.expressions);
        DestroyWindow(window_);
    }
    // The handle is passed on as 32 bits, the form in which GreDefaultPictureForExpression takes
    // it. If a formula doesn't parse, its text and the error code in hex go into the failure
    // message.
    uint32_t parse(const char* text) {
        GEEERROR error{};
        HEXP exp = GEEParseString(report_.expressions, text, "", &error, nullptr);
        EXPECT_NE(exp, nullptr) << text << " error " << std::hex << error.code;
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(exp));
    }

    HWND window_ = nullptr;
    FakeReport report_;
    std::unique_ptr<GreEngineContext> ctx_ = zeroContext();
};

}  // namespace

TEST_F(DefaultPicture, CountsShowWholeNumbers) {
    // A long formula that only begins with a total's name is not that total.
    const std::string padded = "Orders" + std::string(70, ' ') + "+ 0.5";
    // A total counts only when it is the whole formula, so "Orders + 0.5" gets no picture, while
    // "ReportCount() * 2" still does. The padded formula has 81 characters; cut to the 64 of a
    // name, nothing but "Orders" and spaces would be left.
    const struct {
        const char* formula;
        int result;
        const char* picture;
    } cases[] = {
        {"Count()", 1, "#0"},
        {"count()", 1, "#0"},
        {"PageNumber()", 1, "#0"},
        {"ReportCount() * 2", 1, "#0"},
        {"XTabGetColCount(Sales)", 1, "#0"},
        {"XTabGetRowCount(Sales)", 1, "#0"},
        {"Orders", 1, "#0"},
        {"Empties", 1, "#0"},
        {"Customers", 1, "#0"},
        {"Revenue", 0, ""},
        {"Largest", 0, ""},
        {"Sum(Amount)", 0, ""},
        {"Amount", 0, ""},
        {"Region", 0, ""},
        {"Orders + 0.5", 0, ""},
        {padded.c_str(), 0, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the rows with result 0 also prove that the buffer is emptied.
        char buffer[GRE_DEFAULT_PICTURE_SIZE] = "x";
        EXPECT_EQ(GreDefaultPictureForExpression(ctx_.get(), parse(c.formula), buffer), c.result) << c.formula;
        EXPECT_STREQ(buffer, c.picture) << c.formula;
    }
}

TEST_F(DefaultPicture, NoFormulaNoBufferNoReport) {
    char buffer[GRE_DEFAULT_PICTURE_SIZE] = "x";
    // No formula is a success with an empty picture, whereas a missing buffer or a missing report
    // answers 0.
    EXPECT_EQ(GreDefaultPictureForExpression(ctx_.get(), 0, buffer), 1);
    EXPECT_STREQ(buffer, "");
    // Parsed while the expression context is still attached, as parse() needs it.
    const uint32_t count = parse("Count()");
    EXPECT_EQ(GreDefaultPictureForExpression(ctx_.get(), count, nullptr), 0);
    HEC ec = report_.expressions;
    report_.expressions = nullptr;  // no report: nothing to ask about the formula
    EXPECT_EQ(GreDefaultPictureForExpression(ctx_.get(), count, buffer), 0);
    // Put back so that TearDown destroys the expression context.
    report_.expressions = ec;
}

TEST(FormatValueMessage, AnswersThroughTheEngineWindow) {
    EngineWindow engine;
    char buffer[GRE_DEFAULT_PICTURE_SIZE] = "x";
    // The request is all zeros apart from the buffer, so it names no formula and gets the same
    // answer as a direct call with 0: 1 and an empty picture.
    GreFormatValueRequest request{};
    request.buffer = buffer;
    EXPECT_EQ(engine.send(WM_GRE_FORMAT_VALUE, 0, &request), 1);
    EXPECT_STREQ(buffer, "");
    // The same request without a buffer, and then no request at all, must answer 0 and not write
    // through a null pointer.
    request.buffer = nullptr;
    EXPECT_EQ(engine.send(WM_GRE_FORMAT_VALUE, 0, &request), 0);
    EXPECT_EQ(engine.send(WM_GRE_FORMAT_VALUE, 0, 0), 0);
}
