#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "unixshell.h"
#include "wendrix.h"

namespace {

std::string forFile(const char* picture) {
    char out[TOOLS_PICTURE_SIZE];
    EXPECT_TRUE(ToolsPictureForFile(out, picture));
    return out;
}

TEST(StoredPictures, NumberAndDatePicturesRoundTrip) {
    struct Case {
        const char* picture;
        bool date;
    } cases[] = {{"#,##0.00", false}, {"#0", false},     {"0.0000000000E+00", false}, {"$##0", false},
                 {"0.%E_0%", false},  {"M/d/yy", true},  {"dd-MMM-yy", true},         {"hh:mm:ss AMPM", true},
                 {"hhhh", true},      {"hhhh.mm.ss.mmmmmm", true}};
    for (const Case& k : cases) {
        const std::string stored = forFile(k.picture);
        ASSERT_EQ(stored.size(), strlen(k.picture) + 1) << k.picture;
        EXPECT_EQ(stored[0], k.date ? '\x01' : '\x02') << k.picture;
        EXPECT_EQ(ToolsIsDatePictureText(stored.c_str()), k.date ? TRUE : FALSE) << k.picture;
        char back[TOOLS_PICTURE_SIZE];
        if (k.date) EXPECT_TRUE(ToolsDatePictureFromFile(back, stored.c_str())) << k.picture;
        else EXPECT_TRUE(ToolsNumberPictureFromFile(back, stored.c_str())) << k.picture;
        EXPECT_STREQ(back, k.picture);
    }
}

TEST(StoredPictures, KeywordsEmptyAndUnknownPicturesStayAsTheyAre) {
    for (const char* p : {"", "$", "E", "L", "S", "T", "ZZ9.99", "DD-MON-YY", "nonsense"})
        EXPECT_EQ(forFile(p), p) << p;
    EXPECT_TRUE(ToolsIsDatePictureText("L"));
    EXPECT_TRUE(ToolsIsDatePictureText("T"));
    EXPECT_FALSE(ToolsIsDatePictureText("$"));
    EXPECT_FALSE(ToolsIsDatePictureText("E"));
    EXPECT_FALSE(ToolsIsDatePictureText(""));
    EXPECT_FALSE(ToolsIsDatePictureText("DD-MON-YY"));
    char out[TOOLS_PICTURE_SIZE];
    EXPECT_FALSE(ToolsNumberPictureFromFile(out, "nonsense"));
    EXPECT_STREQ(out, "nonsense");  // nothing is lost
    EXPECT_TRUE(ToolsNumberPictureFromFile(out, ""));
    EXPECT_FALSE(ToolsDatePictureFromFile(out, "\x02#0"));
    EXPECT_STREQ(out, "#0");
}

TEST(StoredPictures, FullLengthPicturesFitTheirFieldAndAreStillKnown) {
    // 64 characters leave no room for the mark: stored as they are, sorted by their form.
    std::string date = "dddd, MMMM d, yyyy";
    while (date.size() < 64) date += ' ';
    date.replace(58, 6, "hh:mm:");
    date.resize(64);
    ASSERT_TRUE(ToolsIsDatePicture(date.c_str()));
    EXPECT_EQ(forFile(date.c_str()), date);
    EXPECT_TRUE(ToolsIsDatePictureText(date.c_str()));
    std::string number(61, '#');
    number += "0.0";
    EXPECT_EQ(forFile(number.c_str()), number);
    EXPECT_FALSE(ToolsIsDatePictureText(number.c_str()));
}

TEST(StoredPictures, ConvertedInPlace) {
    char picture[TOOLS_PICTURE_SIZE] = "#,##0.00";
    ASSERT_TRUE(ToolsPictureForFile(picture, picture));
    EXPECT_STREQ(picture, "\x02#,##0.00");
    ASSERT_TRUE(ToolsNumberPictureFromFile(picture, picture));
    EXPECT_STREQ(picture, "#,##0.00");
    // A picture already in the stored form is not marked twice.
    char stored[TOOLS_PICTURE_SIZE] = "\x01M/d/yy";
    ASSERT_TRUE(ToolsPictureForFile(stored, stored));
    EXPECT_STREQ(stored, "\x01M/d/yy");
}

// A request for a number shown through the grouping picture "#,##0.00" into out, with
// the separators of the settings.
ToolsPictureRequest groupedNumber(char* out, int32_t size) {
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.output = out;
    r.outputSize = size;
    r.kind = TOOLS_PIC_NUMBER_PICTURE;
    r.picture1 = "#,##0.00";
    return r;
}

// [intl] read from the system profile: the values are written, a second run of this
// program reads them, and the old values are put back.
class IntlProfile : public ::testing::Test {
protected:
    struct Saved {
        const char* key;
        std::string value;
        bool present;
    };
    std::vector<Saved> saved;

    void set(const char* key, const char* value) {
        char old[256];
        const bool present = GetProfileStringA("intl", key, "\x7f", old, sizeof old) > 0 && old[0] != '\x7f';
        saved.push_back({key, present ? old : "", present});
        WriteProfileStringA("intl", key, value);
    }
    std::string savedLocale, savedName;
    void SetUp() override {
        // Wine rewrites every [intl] value when a program starts under a locale other
        // than the one recorded beside them (as the double-byte test's program does);
        // the record is made to name this program's locale.
        savedLocale = readValue("Locale");
        savedName = readValue("LocaleName");
        char id[16], name[LOCALE_NAME_MAX_LENGTH];
        wsprintfA(id, "%08x", GetUserDefaultLCID());
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SNAME, name, sizeof name);
        writeValue("Locale", id);
        writeValue("LocaleName", name);
    }
    static std::string readValue(const char* name) {
        char text[128] = {};
        DWORD size = sizeof text;
        RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\International", name, RRF_RT_REG_SZ, nullptr, text, &size);
        return text;
    }
    static void writeValue(const char* name, const std::string& text) {
        HKEY key;
        if (text.empty() ||
            RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            WriteProfileStringA("intl", it->key, it->present ? it->value.c_str() : nullptr);
        writeValue("Locale", savedLocale);
        writeValue("LocaleName", savedName);
    }
};

TEST_F(IntlProfile, SettingsComeFromTheSystemProfile) {
    set("sShortDate", "dd.MM.yyyy");
    set("sTimeFormat", "HH:mm:ss");
    set("iDate", "1");
    set("iTime", "1");
    set("sDate", ".");
    set("sDecimal", ",");
    set("sThousand", ".");
    set("sList", ";");
    set("iMeasure", "0");
    EXPECT_EQ(RunThisProgramAgain("IntlChild.*", "WENDRIX_INTL_CHILD"), 0u) << "the second run saw other settings";
}

// Each setting of the separators, read by a run of its own: a number as a grouping
// picture shows it, and that text read back as the same number. An empty thousands
// separator groups no digits.
TEST_F(IntlProfile, EachSettingOfTheSeparatorsShowsANumberThatReadsBack) {
    const struct {
        const char *decimal, *thousand, *shown;
    } cases[] = {
        {".", ",", "123,458,025,304.03"}, {",", ".", "123.458.025.304,03"}, {",", "", "123458025304,03"},
        {".", "", "123458025304.03"},     {",", " ", "123 458 025 304,03"}, {".", "'", "123'458'025'304.03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("decimal '") + c.decimal + "', thousands '" + c.thousand + "'");
        set("sDecimal", c.decimal);
        set("sThousand", c.thousand);
        SetEnvironmentVariableA("WENDRIX_SEPARATORS_SHOWN", c.shown);
        SetEnvironmentVariableA("WENDRIX_SEPARATORS_THOUSAND", c.thousand);
        EXPECT_EQ(RunThisProgramAgain("SeparatorsChild.*", "WENDRIX_SEPARATORS_CHILD"), 0u);
    }
    // Current French settings: the narrow no-break space (U+202F), which the code page
    // lacks, groups the thousands as a blank and reads back.
    set("sDecimal", ",");
    set("sThousand", "");
    WriteProfileStringW(L"intl", L"sThousand", L"\u202F");
    SetEnvironmentVariableA("WENDRIX_SEPARATORS_SHOWN", "123 458 025 304,03");
    SetEnvironmentVariableA("WENDRIX_SEPARATORS_THOUSAND", " ");
    EXPECT_EQ(RunThisProgramAgain("SeparatorsChild.*", "WENDRIX_SEPARATORS_CHILD"), 0u) << "thousands of U+202F";
    SetEnvironmentVariableA("WENDRIX_SEPARATORS_SHOWN", nullptr);
    SetEnvironmentVariableA("WENDRIX_SEPARATORS_THOUSAND", nullptr);
}

TEST(SeparatorsChild, ShowsTheNumberAndReadsItBack) {
    if (!GetEnvironmentVariableA("WENDRIX_SEPARATORS_CHILD", nullptr, 0)) GTEST_SKIP() << "runs inside IntlProfile";
    char shown[64] = {}, thousand[8] = {};
    GetEnvironmentVariableA("WENDRIX_SEPARATORS_SHOWN", shown, sizeof shown);
    GetEnvironmentVariableA("WENDRIX_SEPARATORS_THOUSAND", thousand, sizeof thousand);
    EXPECT_STREQ(ToolsLoadIntlSettings()->thousand, thousand);
    char out[64];
    ToolsPictureRequest r = groupedNumber(out, sizeof out);
    unsigned char number[13];
    ASSERT_TRUE(ToolsNumFromText(number, "123458025304.03"));
    std::memcpy(r.number, number, sizeof number);
    ASSERT_TRUE(ToolsPictureFormatNumber(&r));
    EXPECT_STREQ(out, shown);
    r.kind = TOOLS_PIC_NUMBER;
    r.text = out;
    ToolsNumSetZero(r.number, 0);
    ASSERT_TRUE(ToolsPictureParseNumber(&r)) << out;
    EXPECT_EQ(ToolsNumCompare(r.number, number), 0) << out << " read back as " << ToolsNumToDouble(r.number);
}

// A host that sets its C locale (setlocale(LC_ALL, "") on a German or French machine)
// under each setting of the separators: a double taken into a number cell keeps its
// value, a number the user types in the settings' form reads as the double it says, and
// a double shows in the settings' form, never in the C locale's.
TEST_F(IntlProfile, NumbersKeepTheirValueWhateverTheHostsCLocale) {
    const struct {
        const char *decimal, *thousand;
    } settings[] = {{".", ","}, {",", "."}, {",", " "}};
    for (const auto& c : settings) {
        SCOPED_TRACE(std::string("decimal '") + c.decimal + "', thousands '" + c.thousand + "'");
        set("sDecimal", c.decimal);
        set("sThousand", c.thousand);
        EXPECT_EQ(RunThisProgramAgain("CLocaleChild.*", "WENDRIX_CLOCALE_CHILD"), 0u);
    }
}

TEST(CLocaleChild, ConvertsInTheFixedFormAndShowsInTheSettingsForm) {
    if (!GetEnvironmentVariableA("WENDRIX_CLOCALE_CHILD", nullptr, 0)) GTEST_SKIP() << "runs inside IntlProfile";
    const char decimal = ToolsLoadIntlSettings()->decimal[0];
    const struct {
        double value;
        const char* text;
    } numbers[] = {{1.5, "1.5"},           {-1234.0625, "-1234.0625"}, {0.000001, "0.000001"},
                   {123456789012.25, "123456789012.25"}, {0, "0"},  {-0.5, "-0.5"}};
    for (const char* locale : {"German_Germany.1252", "French_France.1252", "English_United States.1252", "C"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        const bool comma = locale[0] == 'G' || locale[0] == 'F';
        EXPECT_STREQ(probe, comma ? "1,5" : "1.5") << "the C runtime writes in the locale set";
        for (const auto& n : numbers) {
            SCOPED_TRACE(n.text);
            unsigned char fromDouble[13], fromText[13];
            ASSERT_TRUE(ToolsNumFromText(fromText, n.text));
            ASSERT_TRUE(ToolsNumFromDouble(fromDouble, n.value));
            EXPECT_EQ(ToolsNumCompare(fromDouble, fromText), 0) << ToolsNumToDouble(fromDouble);
            EXPECT_DOUBLE_EQ(ToolsNumToDouble(fromText), n.value);
        }
        // "1,5" typed under German settings, "1.5" under English ones: 1.5.
        const std::string typed = std::string("-12") + decimal + "75";
        ToolsPictureRequest read;
        ToolsPictureInit(&read);
        read.kind = TOOLS_PIC_NUMBER;
        read.valueMode = TOOLS_VALUE_DOUBLE;
        read.text = typed.c_str();
        ASSERT_TRUE(ToolsPictureParseNumber(&read)) << typed;
        EXPECT_EQ(read.real, -12.75) << typed;
        // A double shown by a picture: the settings' mark.
        char out[64] = {};
        ToolsPictureRequest shown = groupedNumber(out, sizeof out);
        shown.valueMode = TOOLS_VALUE_DOUBLE;
        shown.real = 2.5;
        ASSERT_TRUE(ToolsPictureFormatNumber(&shown));
        EXPECT_EQ(std::string(out), std::string("2") + decimal + "50");
    }
    std::setlocale(LC_ALL, "C");
}

TEST(IntlChild, ReadsTheWrittenSettings) {
    if (!GetEnvironmentVariableA("WENDRIX_INTL_CHILD", nullptr, 0)) GTEST_SKIP() << "runs inside IntlProfile";
    const ToolsIntlSettings* s = ToolsLoadIntlSettings();
    EXPECT_STREQ(s->shortDate, "dd.MM.yyyy");
    EXPECT_STREQ(s->timePicture, "hhhh:mm:ss");
    EXPECT_EQ(s->dateForm, 1);
    EXPECT_EQ(s->timeForm, 1);
    EXPECT_EQ(s->measure, 0);
    EXPECT_STREQ(s->list, ";");
    char out[64];
    ToolsPictureRequest r = groupedNumber(out, sizeof out);
    ToolsNumFromText(r.number, "1234.5");
    ASSERT_TRUE(ToolsPictureFormatNumber(&r));
    EXPECT_STREQ(out, "1.234,50");
    r.kind = TOOLS_PIC_DATETIME;
    r.picture1 = s->shortDate;
    r.picture2 = s->timePicture;
    r.flags = TOOLS_PICF_PICTURES;
    r.date = DateTimeRecord{3, 5, 2024, 14, 7, 9, 0};
    ASSERT_TRUE(ToolsPictureFormatDate(&r));
    EXPECT_STREQ(out, "05.03.2024 14:07:09");
    r.picture1 = r.picture2 = "M/d/yy";
    r.flags = TOOLS_PICF_WHOLE;
    ASSERT_TRUE(ToolsPictureFormatDate(&r));
    EXPECT_STREQ(out, "3.5.24");
    r.kind = TOOLS_PIC_NUMBER;
    r.text = "1.234,5";
    ASSERT_TRUE(ToolsPictureParseNumber(&r));
    r.kind = TOOLS_PIC_NUMBER;
    r.picture1 = nullptr;
    ASSERT_TRUE(ToolsPictureFormatNumber(&r));
    EXPECT_STREQ(out, "1234,5");
}

}  // namespace
