// Window items over real windows: data length and type texts, widths in characters,
// positions between inches and pixels whatever the user's decimal separator, the
// containers above a window, and the class test through base classes.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "gapplication.h"
#include "gcontainer.h"
#include "gwindowitem.h"
#include "outlinefixture.h"

namespace {

// Attaches real windows to the form and to dfName in frmMain/114. The outline must be built first,
// since the windows are set on its items. pbOk is left without a window, and later tests use it
// for the default sizes. Destroying the form destroys the field too, as its child.
struct WindowFixture : OutlineFixture {
    HWND form = nullptr;
    HWND field = nullptr;
    void SetUp() override {
        OutlineFixture::SetUp();
        form = CreateWindowExA(0, "STATIC", "frmMain", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
        field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, form, nullptr, nullptr,
                                nullptr);
        ASSERT_TRUE(form && field);
        ASSERT_TRUE(BastrelItemSetWindow(outline, Find("frmMain"), form));
        ASSERT_TRUE(BastrelItemSetWindow(outline, Find("frmMain/114/dfName"), field));
    }
    void TearDown() override {
        DestroyWindow(form);
        OutlineFixture::TearDown();
    }
    // The axis is LOGPIXELSX or LOGPIXELSY. Expected positions are worked out from this value, so
    // the tests do not depend on one screen resolution.
    int PixelsPerInch(int axis) const {
        HDC dc = GetDC(form);
        const int perInch = GetDeviceCaps(dc, axis);
        ReleaseDC(form, dc);
        return perInch;
    }
};

// The user's decimal separator set for a test, and put back.
struct DecimalSeparator {
    char saved[8] = {};
    explicit DecimalSeparator(const char* separator) {
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, sizeof saved);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator);
    }
    // The separator is a setting of the user's account, not of this process, so it would outlast
    // the test if it were not put back. The destructor also runs when an ASSERT leaves the test
    // early.
    ~DecimalSeparator() { SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved); }
};

}  // namespace

TEST_F(WindowFixture, DataLengthAndTypeTexts) {
    CGDataField name(outline, Find("frmMain/114/dfName"));
    EXPECT_EQ(name.GetWindowHandle(), field);
    EXPECT_EQ(name.GetMaxLength(), 20);
    EXPECT_EQ(name.GetDataType(), 172);
    struct Length {
        LONG value;
        const char* text;
    };
    // Negative lengths stand for texts: -3 is written to part 56 as Class Default and -2 as
    // Default, and each reads back as the same number.
    for (const Length& l : {Length{-3, "Class Default"}, Length{-2, "Default"}, Length{40, "40"}}) {
        ASSERT_EQ(name.SetMaxLength(l.value), 1);
        CHostString text;
        ASSERT_EQ(name.GetChildText(56, text), 1);
        EXPECT_STREQ(text, l.text);
        EXPECT_EQ(name.GetMaxLength(), l.value);
    }
    struct Type {
        const char* text;
        LONG type;
    };
    // The names are matched with regard to case: Number gives 172, number gives 0. A text that
    // names no type is still stored, so SetDataTypeText answers 1 and it is GetDataType that gives
    // 0.
    for (const Type& t : {Type{"String", 206}, Type{"Number", 172}, Type{"Long String", 154},
                          Type{"Date/Time", 58}, Type{"number", 0}, Type{"Boolean", 0}}) {
        ASSERT_EQ(name.SetDataTypeText(t.text), 1);
        EXPECT_EQ(name.GetDataType(), t.type) << t.text;
    }
    // Set by number, the type is written as its text, which is what a copy to the other field
    // needs. A number with no text, such as 37, is refused with 0.
    ASSERT_EQ(name.SetDataType(154), 1);
    CGDataField other(outline, Find("frmMain/270/114/dfName"));
    ASSERT_EQ(other.CopyDataType(name), 1);
    EXPECT_EQ(other.GetDataType(), 154);
    EXPECT_EQ(name.SetDataType(37), 0) << "no text for that type";

    CGChildWindow button(outline, Find("frmMain/114/pbOk"));
    EXPECT_EQ(button.GetMaxLength(), -1) << "a push button has no data length";
    EXPECT_EQ(button.SetMaxLength(10), 0);
    EXPECT_EQ(button.GetDataType(), 0);
}

TEST_F(WindowFixture, WidthsInCharacters) {
    CGDataField name(outline, Find("frmMain/114/dfName"));
    const int charWidth = name.GetCharWidth();
    EXPECT_GT(charWidth, 0);
    EXPECT_GT(name.GetLineHeight(), 0);
    LONG width = 0;
    struct Case {
        const char* maxLength;
        int minimum, maximum, defaultLength, extra;
        LONG characters;  // the width written, in characters
    };
    // The length in characters plus extra, held between minimum and maximum, where 0 sets no
    // limit. 20 + 2 gives 22; Default takes defaultLength, 8 + 2 = 10; a maximum of 15 cuts 22 to
    // 15; a minimum of 6 raises 2 to 6.
    const Case cases[] = {
        {"20", 0, 0, 8, 2, 22},
        {"Default", 0, 0, 8, 2, 10},
        {"Class Default", 0, 0, 12, 0, 12},
        {"20", 0, 15, 8, 2, 15},
        {"2", 6, 0, 8, 0, 6},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(name.SetChildText(56, c.maxLength, 0), 1);
        ASSERT_EQ(name.SetWidthInChars(c.minimum, c.maximum, c.defaultLength, c.extra), 1) << c.maxLength;
        ASSERT_EQ(name.GetPosition(235, width), 1);
        EXPECT_EQ(width, charWidth * c.characters) << c.maxLength << " " << c.maximum;
    }
    // The 3 characters are raised to 5 before the extra 2 are added, which makes 7.
    ASSERT_EQ(name.SetWidthChars(3, 2), 1);
    ASSERT_EQ(name.GetPosition(235, width), 1);
    EXPECT_EQ(width, charWidth * 7) << "fewer than 5 characters count as 5";

    CGChildWindow button(outline, Find("frmMain/114/pbOk"));
    EXPECT_EQ(button.GetCharWidth(), 11) << "no window: the default width";
    EXPECT_EQ(button.GetLineHeight(), 16);
    // The dump taken before and after shows that the refused call wrote nothing to the outline.
    const std::string before = Dump();
    EXPECT_EQ(button.SetWidthInChars(0, 0, 8, 0), 0) << "no data length: nothing to size by";
    EXPECT_EQ(Dump(), before);
}

// Under each C locale a host may set, and each decimal separator of the user's: the
// positions are stored in the fixed form and read back as they were.
TEST_F(WindowFixture, PositionsWithTheUsersDecimalSeparator) {
    // Four C locales by two separators make eight runs. Both settings can change how a number is
    // read or written as text, and they are independent of each other.
    for (const char* locale : {"German_Germany.1252", "French_France.1252", "English_United States.1252", "C"})
        for (const char* separator : {".", ","}) {
            SCOPED_TRACE(std::string(locale) + " '" + separator + "'");
            ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
            DecimalSeparator user(separator);
            char now[8] = {};
            GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, now, sizeof now);
            // Reads the setting back first, since a separator that did not take effect would let
            // the checks below pass without testing it.
            ASSERT_STREQ(now, separator);
            CGDataField name(outline, Find("frmMain/114/dfName"));
            LONG top = 0;
            ASSERT_EQ(name.GetPosition(233, top), 1);
            // The sample keeps 1.5 inches in part 233: at 96 pixels per inch that is 144 pixels.
            EXPECT_EQ(top, std::lround(1.5 * PixelsPerInch(LOGPIXELSY)));
            // Half an inch in pixels, 48 at 96 per inch, which is stored as 0.500000 and must read
            // back as the same pixel count.
            ASSERT_EQ(name.SetPosition(230, PixelsPerInch(LOGPIXELSX) / 2, 1), 1);
            CHostString left;
            ASSERT_EQ(name.GetChildText(230, left), 1);
            EXPECT_STREQ(left, "0.500000") << "stored with '.' whatever the user's separator";
            LONG back = 0;
            ASSERT_EQ(name.GetPosition(230, back), 1);
            EXPECT_EQ(back, PixelsPerInch(LOGPIXELSX) / 2);
        }
    // The C locale belongs to the whole process, so it is put back for the tests that run after
    // this one.
    std::setlocale(LC_ALL, "C");
    CGDataField name(outline, Find("frmMain/114/dfName"));
    // Left, top, right and bottom in pixels: 192 wide and 24 high. Part 229 then reads back as the
    // height, 24.
    const RECT rect{96, 48, 96 + 192, 48 + 24};
    ASSERT_EQ(name.SetRect(rect), 1);
    LONG height = 0;
    ASSERT_EQ(name.GetPosition(229, height), 1);
    EXPECT_EQ(height, 24);
    CGChildWindow button(outline, Find("frmMain/114/pbOk"));
    // A value no conversion gave, so the check after the call shows that the output is left alone
    // when the part is empty.
    LONG unchanged = 7;
    EXPECT_EQ(button.GetPosition(233, unchanged), 0) << "an empty part converts to nothing";
    EXPECT_EQ(unchanged, 7);
}

TEST_F(WindowFixture, ContainersAboveAWindow) {
    CGCheckBox flag(outline, Find("frmMain/270/114/cbFlag"));
    CGWindow found;
    // The last argument chooses the container: 0 the nearest one, 1 the top-level one. The 114
    // items on the way up from cbFlag are passed over; they only group the windows.
    ASSERT_EQ(flag.FindContainer(found, 0), 1);
    EXPECT_EQ(found.GetItem(), Find("frmMain/270")) << "the nested container first";
    ASSERT_EQ(flag.FindContainer(found, 1), 1);
    EXPECT_EQ(found.GetItem(), Find("frmMain")) << "the top-level form";
    EXPECT_EQ(found.GetWindowHandle(), form);
    CGForm main(outline, Find("frmMain"));
    EXPECT_EQ(main.FindContainer(found, 0), 0) << "nothing above the form";

    // The window's item and outline from its handle, as the mail library reads a flag.
    CGWindow byHandle(field);
    EXPECT_EQ(byHandle.GetItem(), Find("frmMain/114/dfName"));
    EXPECT_EQ(byHandle.GetNumber(56, -1), 20);
    EXPECT_EQ(byHandle.GetNumber(230, -1), 0) << "0.5 inches read as a number";
    // The desktop window has no item in the outline, and the answer is 0, not the -1 passed in.
    EXPECT_EQ(CGWindow(GetDesktopWindow()).GetNumber(56, -1), 0) << "a window the host does not show";
}

TEST_F(WindowFixture, DerivedClasses) {
    CGForm main(outline, Find("frmMain"));
    struct Case {
        const char* base;
        int derived;
    };
    // frmMain names cTopForm as its class. The search must go on past cMissing, which has no
    // definition, to reach cMidForm and through it cBaseForm.
    const Case cases[] = {
        {"cTopForm", 1},   // its own class
        {"cMidForm", 1},   // the direct base, after a base that is not defined
        {"cBaseForm", 1},  // through the direct base
        {"cOther", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(main.IsDerivedFrom(c.base), c.derived) << c.base;

    CGApplication application(outline);
    CGWindowItem loop;
    // cLoopA and cLoopB are each other's base. cLoopB is found one step up, while cOther makes the
    // search go round the whole cycle, where it must stop by itself.
    ASSERT_EQ(application.FindClass("cLoopA", loop), 1);
    EXPECT_EQ(loop.IsDerivedFrom("cLoopB"), 1);
    EXPECT_EQ(loop.IsDerivedFrom("cOther"), 0) << "a cycle of bases ends";
    // This dfName has no part 287, so there is no class to start from and the answer is 0.
    CGDataField noClass(outline, Find("frmMain/114/dfName"));
    EXPECT_EQ(noClass.IsDerivedFrom("cBaseForm"), 0);
}
