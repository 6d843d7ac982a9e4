// Hit testing on a laid-out block: lines by their running bottoms in thousandths
// and in pixels, fields by their laid-out spans, and the quarter of what was hit,
// at the edges of fields and lines.
#include <gtest/gtest.h>

#include "gregdi.h"
#include "grehit.h"
#include "item_fixture.h"

namespace {

// Lays out three lines in the detail block, the first with two fields, then sends points to the
// hit test messages and compares what comes back. SetUp makes the lines and fields, sets the
// minimum heights and then reads the laid-out sizes, from which the tests take their edge points.
// The hit helper packs a point and a block into one message and returns the result with both
// outputs as an Answer, so a case is checked in one comparison.
struct HitTest : ::testing::Test {
    SampleReport r;
    uint32_t line1 = 0, line2 = 0, line3 = 0, a = 0, b = 0;
    int32_t thin = GreThinBorderWidth();
    int32_t bottom1 = 0, bottom2 = 0, bottom3 = 0, width = 0;

    void SetUp() override {
        line1 = r.line(r.detail);
        line2 = r.line(r.detail, line1);
        line3 = r.line(r.detail, line2);
        a = r.field(line1, r.formula("Name"), 0, 1000);
        b = r.field(line1, r.formula("'text'"), 2000, 1000);
        // A tall first line: its fields sit on its baseline, low in the line.
        r.send(WM_GRE_SET_MINIMUM_HEIGHT, 800, line1);
        r.send(WM_GRE_SET_MINIMUM_HEIGHT, 400, line2);
        // A running bottom is the previous one plus the line's height and one thin border, so
        // bottom1 is 800 + thin. The heights are read after the minimum heights are set, since
        // those change the layout.
        bottom1 = r.lineInfo(line1).height + thin;
        bottom2 = bottom1 + r.lineInfo(line2).height + thin;
        bottom3 = bottom2 + r.lineInfo(line3).height + thin;
        width = r.blockInfo(r.detail).width;
        // A fatal failure here makes gtest skip the test body, which would otherwise work with
        // wrong edges.
        ASSERT_EQ(r.lineInfo(line1).height, 800);
    }
    // Sends a hit test; the object and part code found, and the answer.
    struct Answer {
        uint32_t result;
        uint32_t object;
        uint32_t code;
        bool operator==(const Answer&) const = default;
    };
    Answer hit(UINT message, uint32_t block, int32_t x, int32_t y) {
        GrePoint point{x, y};
        GreObjectBlock ob = {};
        ob.object = block;
        ob.pointer = &point;
        // Neither output may keep this value: an expected miss of {0, 0, 0} passes only if the
        // message wrote both zeros itself.
        ob.out1 = ob.out2 = 0xDEAD;
        const LRESULT result = r.send(message, 0, &ob);
        return Answer{static_cast<uint32_t>(result), ob.out1, ob.out2};
    }
};

std::ostream& operator<<(std::ostream& out, const HitTest::Answer& a) {
    // std::hex stays set on the stream, so std::dec puts it back for whatever is printed next.
    return out << "{" << a.result << ", " << a.object << ", 0x" << std::hex << a.code << std::dec << "}";
}

// The code has a bit for the upper and the left half only; a missing bit stands for the lower or
// right half, or for a point outside, as on the right edge.
constexpr uint32_t U = GRE_HIT_UPPER, L = GRE_HIT_LEFT;

TEST_F(HitTest, LinesInThousandths) {
    const struct {
        const char* where;
        int32_t x, y;
        uint32_t line, code;
    } cases[] = {
        {"top left corner", 0, 0, line1, U | L},
        {"last point of the upper half", 0, bottom1 / 2 - 1, line1, U | L},
        {"first point of the lower half", 0, bottom1 / 2, line1, L},
        {"right half", width / 2, 0, line1, U},
        {"on the right edge", width, 0, line1, 0},
        {"last point of the first line", width - 1, bottom1 - 1, line1, 0},
        {"boundary: the lower line", 0, bottom1, line2, U | L},
        {"above the block", 0, -5, line1, 0},
        {"last point of the last line", 0, bottom3 - 1, line3, L},
        {"below the last line", 0, bottom3, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hit(WM_GRE_HIT_TEST_LINE, r.detail, c.x, c.y), (Answer{1, c.line, c.code})) << c.where;
    EXPECT_EQ(hit(WM_GRE_HIT_TEST_LINE, line1, 0, 0).result, 0u);  // not a block
}

TEST_F(HitTest, LinesInPixels) {
    // The returned value serves as the line's top in pixels, measured from the top of the block.
    const int32_t top2 = static_cast<int32_t>(r.send(WM_GRE_LINE_GET_INDEX, 0, line2));
    const int32_t top3 = static_cast<int32_t>(r.send(WM_GRE_LINE_GET_INDEX, 0, line3));
    const int32_t last = top3 + GreGetScreenPixels(r.lineInfo(line3).height, 1);
    const int32_t widthPixels = GreGetScreenPixels(width, 0);
    ASSERT_GT(top2, 0);
    // Here the shared edge goes to the upper line, the opposite of the thousandths test: y = top2
    // is still line1. The last line also reaches one pixel past its bottom, so last + 1 hits it
    // and last + 2 does not.
    const struct {
        const char* where;
        int32_t x, y;
        uint32_t line, code;
    } cases[] = {
        {"boundary: the upper line, on its edge", 0, top2, line1, 0},
        {"just below it", 0, top2 + 1, line2, U | L},
        {"right half", widthPixels / 2, top2 + 1, line2, U},
        {"bottom of the last line", 0, last, line3, 0},
        {"one pixel below the last line", 0, last + 1, line3, 0},
        {"lower half of the last line", 0, last - 1, line3, L},
        {"two pixels below", 0, last + 2, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hit(WM_GRE_HIT_TEST_BLOCK_ITEM, r.detail, c.x, c.y), (Answer{1, c.line, c.code})) << c.where;
}

TEST_F(HitTest, FieldsByTheirLaidOutSpans) {
    const GreFieldInfo fa = r.fieldInfo(a);
    const GreFieldInfo fb = r.fieldInfo(b);
    ASSERT_EQ(fa.laidLeft, 0);
    ASSERT_EQ(fa.laidRight, 1000);
    ASSERT_EQ(fb.laidLeft, 2000);
    ASSERT_GT(fa.top, 0);  // low in its tall line
    const int32_t fieldTop = fa.top, fieldMiddle = fa.top + fa.laidHeight / 2;
    // Field a spans 0 to 1000, so its left half ends at 499. A point above a field but in its line
    // still finds the field, without the upper bit. Field b starts at 2000 and was made 1000 wide,
    // which puts 2600 right of its middle at 2500.
    const struct {
        const char* where;
        int32_t x, y;
        uint32_t field, code;
    } cases[] = {
        {"left edge, top of the field", 0, fieldTop, a, U | L},
        {"last point of the left half", 499, fieldMiddle - 1, a, U | L},
        {"middle of the field", 500, fieldMiddle - 1, a, U},
        {"lower half", 0, fieldMiddle, a, L},
        {"above the field, in its line", 0, 0, a, L},
        {"on its right edge", 1000, fieldTop, a, 0},
        {"right half of the second", 2600, fieldTop, b, U},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hit(WM_GRE_HIT_TEST_BLOCK, r.detail, c.x, c.y), (Answer{c.field, c.field, c.code})) << c.where;
        EXPECT_EQ(hit(WM_GRE_HIT_TEST_ITEM, r.detail, c.x, c.y), (Answer{c.field, c.field, c.code})) << c.where;
    }
    // Between the fields: no field, but the line; a line without fields: the line.
    EXPECT_EQ(hit(WM_GRE_HIT_TEST_BLOCK, r.detail, 1500, fieldTop), (Answer{0, 0, 0}));
    EXPECT_EQ(hit(WM_GRE_HIT_TEST_ITEM, r.detail, 1500, fieldTop), (Answer{line1, line1, 0}));
    EXPECT_EQ(hit(WM_GRE_HIT_TEST_ITEM, r.detail, 0, bottom2), (Answer{line3, line3, 0}));
}

TEST_F(HitTest, BelowTheLastLineABreakBlockGivesItsGroup) {
    // The detail block has no group to offer below its lines, unlike the header and footer that
    // follow.
    EXPECT_EQ(hit(WM_GRE_HIT_TEST_ITEM, r.detail, 0, bottom3), (Answer{0, 0, 0}));
    const uint32_t header = r.line(r.header1);
    const int32_t below = r.lineInfo(header).height + thin;
    const uint32_t group = r.blockInfo(r.header1).group;
    EXPECT_EQ(hit(WM_GRE_HIT_TEST_ITEM, r.header1, 0, below - 1), (Answer{header, header, 0}));
    EXPECT_EQ(hit(WM_GRE_HIT_TEST_ITEM, r.header1, 0, below), (Answer{group, group, 0}));
    // Nothing is added to this footer, so y = 0 is already below its last line.
    EXPECT_EQ(hit(WM_GRE_HIT_TEST_ITEM, r.footer2, 0, 0), (Answer{r.blockInfo(r.footer2).group,
                                                                  r.blockInfo(r.footer2).group, 0}));
}

}  // namespace
