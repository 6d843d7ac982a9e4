// Word wrap and tab columns of field texts, measured with a real font of the report's
// device; numbers too wide for their field; screen advances that end where the print
// ends.
#include <gtest/gtest.h>

#include <numeric>

#include "grectx.h"
#include "gregdi.h"
#include "grerg.h"
#include "grergrec.h"
#include "item_fixture.h"
#include "page_fixture.h"
#include "spm.h"

namespace {

// The rows a text wraps into in a field of the given room, by the field's font.
std::vector<std::string> rowsOf(uint32_t realized, const std::string& text, int32_t width, bool wraps = true,
                                bool flexible = false, int32_t fullWidth = 6000, bool tabColumn = false) {
    GreWrapSpec spec;
    spec.realized = realized;
    spec.width = width;
    spec.fullWidth = fullWidth;
    spec.wraps = wraps;
    spec.flexible = flexible;
    spec.tabColumn = tabColumn;
    std::vector<std::string> rows;
    const auto length = static_cast<uint32_t>(text.size());
    for (uint32_t offset = 0; offset < length && rows.size() < 50;) {
        const GreRowCut cut = GreNextTextRow(spec, text.c_str(), length, offset);
        if (!cut.made) break;
        rows.push_back(text.substr(offset, cut.bytes));
        offset = cut.next;
    }
    return rows;
}

// A font of the screen realized here, as the run realizes a field's.
struct WrapTest : ::testing::Test {
    uint32_t device = 0, font = 0, realized = 0;
    Metrics metrics;
    void SetUp() override {
        const LOGFONTA logfont = Font("Times New Roman", 1000);
        device = SpmAddDevice("", "DISPLAY", "");
        font = SpmAddFont(&logfont);
        realized = SpmRealizeFont(device, font);
        ASSERT_NE(realized, 0u);
        metrics = MetricsOf(logfont);
    }
    void TearDown() override {
        SpmReleaseRealizedFont(realized);
        SpmReleaseFont(font);
        SpmReleaseDevice(device);
    }
};

TEST_F(WrapTest, RowsEndAtWordsLineEndsAndTheRoomOfTheRow) {
    const int32_t ab = metrics.width("alpha beta");
    struct Case {
        const char* text;
        int32_t width;
        std::vector<std::string> rows;
    } cases[] = {
        {"a\n\nb", 5000, {"a", "b"}},                       // line ends after a line end collapse
        {"a\r\n\r\nb", 5000, {"a", "", "b"}},               // CR LF twice: an empty row between
        {"alpha beta gamma", ab + 5, {"alpha beta", "gamma"}},
        {"alpha   beta", metrics.width("alpha"), {"alpha", "beta"}},  // blanks at a break are skipped
        {"", 5000, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(rowsOf(realized, c.text, c.width), c.rows) << c.text;
}

TEST_F(WrapTest, AWordLongerThanTheRoomIsCutAtTheLastCharacterThatFits) {
    const int32_t room = metrics.width("abcd") + 1;
    EXPECT_EQ(rowsOf(realized, "abcdefghij", room), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    // Even a room narrower than one character takes a character: the rows move on.
    EXPECT_EQ(rowsOf(realized, "xyz", 1), (std::vector<std::string>{"x", "y", "z"}));
    // A field that may not grow cuts the row at the room, words or not.
    EXPECT_EQ(rowsOf(realized, "ab cdefgh", metrics.width("ab cd") + 1, false).front(), "ab cd");
}

TEST_F(WrapTest, AFlexibleFieldMovesAWholeWordToTheNextRowWhenTheFullWidthHoldsIt) {
    // Little room left on this row (the field flows after another), the full width ample.
    GreWrapSpec spec;
    spec.realized = realized;
    spec.width = metrics.width("won");
    spec.fullWidth = 6000;
    spec.wraps = spec.flexible = true;
    const GreRowCut cut = GreNextTextRow(spec, "wonderful", 9, 0);
    EXPECT_TRUE(cut.made);
    EXPECT_EQ(cut.bytes, 0u) << "an empty row here";
    EXPECT_EQ(cut.next, 0u) << "the word starts the next row";
}

struct Split : GreSplitSink {
    std::vector<std::string> columns;
    explicit Split(size_t n) : columns(n) {}
    bool append(uint32_t column, const char* text, uint32_t length) override {
        columns[column].append(text, length);
        return true;
    }
};

TEST(TabColumns, TextIsSplitAtTabsAndLineEnds) {
    struct Case {
        const char* text;
        uint32_t columns;
        std::vector<std::string> expected;
    } cases[] = {
        {"a\tb", 2, {"a", "b"}},
        {"a\tb\rc\td", 2, {"a\r\nc", "b\r\nd"}},
        {"a\r\nb\tc", 2, {"a\r\nb", " \r\nc"}},   // a CR fills the rest of the line with blanks
        {"a\t\tc", 3, {"a", " ", "c"}},            // an empty part is a blank
        {"a\tb\tc", 2, {"a\r\n ", "b\r\nc"}},      // past the last column: a new line
    };
    for (const Case& c : cases) {
        Split split(c.columns);
        ASSERT_TRUE(GreSplitTabText(c.text, static_cast<uint32_t>(strlen(c.text)), c.columns, split));
        EXPECT_EQ(split.columns, c.expected) << c.text;
    }
}

// Fields in a page: one that may not grow shows one row; a number too wide for its
// fixed width shows "#" over the width.
TEST(FieldRows, AFieldThatMayNotGrowShowsOneRowAndAWideNumberShowsHashes) {
    ListReport r;
    const uint32_t narrow = r.field(r.line(r.detail, r.detailLine), r.formula("Amount * 1000000"), 0, 300);
    r.host.rows = {Row{"first line\r\nsecond line", "123"}};
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    const std::vector<std::string> texts = TextsOf(CurrentPageTexts(r));
    const GreFieldInfo info = r.fieldInfo(narrow);
    const Metrics m = MetricsOf(info.font);
    const int32_t room = 300;
    std::string hashes(static_cast<size_t>(room / m.widths['#']), '#');
    EXPECT_NE(std::find(texts.begin(), texts.end(), hashes), texts.end()) << ::testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "first line  second line"), texts.end())
        << ::testing::PrintToString(texts);
}

// The preview's advances of a text add up to its printed width on the screen.
TEST(CharPositions, AdvancesSpreadTheDifferenceToThePrintedWidth) {
    ListReport r;
    const uint32_t field = r.lineInfo(r.detailLine).firstField;
    const char* text = "Illustrated widths";
    std::vector<int32_t> advances(64, -1);
    GreCharPositionsRequest request = {text, 0, advances.data(), static_cast<uint32_t>(advances.size())};
    ASSERT_EQ(r.send(WM_GRE_GET_TEXT_CHAR_POSITIONS, field, &request), static_cast<LRESULT>(strlen(text)));
    // The printed width on the report's device (its printer), in screen pixels.
    const int32_t printed = MetricsOf(r.fieldInfo(field).font, r.ctx()->printerIC).width(text);
    HDC screen = GetDC(nullptr);
    const int32_t dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int32_t sum = std::accumulate(advances.begin(), advances.begin() + static_cast<ptrdiff_t>(strlen(text)), 0);
    EXPECT_EQ(sum, (printed * dpi + 500) / 1000);
    for (size_t i = 0; i < strlen(text); ++i) EXPECT_GE(advances[i], 0) << i;
    GreCharPositionsRequest small = {text, 0, advances.data(), 3};
    EXPECT_EQ(r.send(WM_GRE_GET_TEXT_CHAR_POSITIONS, field, &small), 0) << "no room for the advances";
}

}  // namespace
