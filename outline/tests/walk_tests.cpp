// Walks in pre-order that never leave their subtree, and the visitors over them: text
// matchers, the replacer, the deleter and marker ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actionblock.h"
#include "outlinefixture.h"
#include "walkers.h"

namespace {

// Notes each item as its type, a blank and its text, so an item without text leaves a trailing
// blank, as in "137 ". Returning 0 lets the walk go on to its end.
struct Recorder : CGItemVisitor {
    std::vector<std::string> seen;
    int Visit(CGItem& item) override {
        seen.push_back(std::to_string(item.GetStoredType()) + " " + static_cast<const char*>(item.GetText()));
        return 0;
    }
};

// The first two sItem lines differ only in the case of one letter, to tell matching with regard to
// case from matching without. Begin Open has no end marker, and nA stands both inside and outside
// the 300 line, for the range and deleter tests.
const char* const kLines =
    "29 App\n"
    "  70\n"
    "    300 sItem = 'a'\n"
    "      303 SalMessageBox( 'Total', 'Sum' )\n"
    "    301 sItem = 'A'\n"
    "      188 Begin Generated\n"
    "      304 nA = 1\n"
    "      300 nA > 0\n"
    "        305 nA\n"
    "      188 End Generated\n"
    "    303 SalDisableWindow( pbOk )\n"
    "    188 Begin Open\n"
    "    304 nB = 2\n";

}  // namespace

TEST_F(OutlineFixture, PreOrderInsideTheStartOnly) {
    Recorder recorder;
    CGTreeWalker walker(CGItem(outline, Find("134/fnSum")), recorder);
    EXPECT_EQ(walker.Walk(), 0);
    const std::vector<std::string> expected = {
        "135 fnSum", "137 ", "172 nA", "138 ", "172 ", "136 ", "206 sLocal", "281 ", "172 nStatic",
        "206 sLocal2", "70 ", "300 nA > 0", "305 nA", "305 0"};
    EXPECT_EQ(recorder.seen, expected) << "fnEmpty after it is not visited";

    Recorder alone;
    CGTreeWalker single(CGItem(outline, Find("134/fnEmpty/70")), alone);
    single.Walk();
    EXPECT_EQ(alone.seen, std::vector<std::string>{"70 "});
    // Restart keeps the walker's visitor, so the new items are added after "70 " in the same list.
    single.Restart(CGItem(outline, Find("134/fnSum/137")));
    single.Walk();
    EXPECT_EQ(alone.seen, (std::vector<std::string>{"70 ", "137 ", "172 nA"}));
}

TEST_F(OutlineFixture, TextMatchers) {
    Build(kLines);
    struct Case {
        const char* pattern;
        int matchCase, partial, withType;
        const char* found;  // the text of the line found, or null
    };
    // Without regard to case, sitem = 'A' stops at the earlier line 'a', the first in pre-order.
    // Unless partial is set the whole text must match, so leaving off the last quote finds
    // nothing. With withType the words for the line's type stand before its text: Else If for the
    // 301 line. An empty pattern matches nothing, even as a part.
    const Case cases[] = {
        {"sitem = 'A'", 0, 0, 0, "sItem = 'a'"},
        {"sItem = 'A'", 1, 0, 0, "sItem = 'A'"},
        {"sItem = 'A", 1, 0, 0, nullptr},
        {"total", 0, 1, 0, "SalMessageBox( 'Total', 'Sum' )"},
        {"total", 1, 1, 0, nullptr},
        {"'Sum'", 1, 1, 0, "SalMessageBox( 'Total', 'Sum' )"},
        {"", 0, 0, 0, nullptr},
        {"", 1, 1, 1, nullptr},
        {"Else If sItem = 'A'", 1, 0, 1, "sItem = 'A'"},
        {"else if SITEM", 0, 1, 1, "sItem = 'A'"},
        {"Else If sItem = 'A'", 1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Made anew for each case because a find moves the item itself to the line found. After a
        // miss it is still the 70 item, whose text is empty.
        CGItem start(outline, Find("70"));
        const int found = start.FindText(c.pattern, c.matchCase, c.partial, c.withType);
        EXPECT_EQ(found, c.found ? 1 : 0) << c.pattern << " " << c.matchCase << c.partial << c.withType;
        EXPECT_STREQ(start.GetText(), c.found ? c.found : "") << c.pattern << ": a miss leaves the item";
    }
    // The 0 and 1 given here, no regard to case and partial match, still hold for the pattern set
    // later: disable is found inside SalDisableWindow.
    CGTextMatcher later("x", 0, 1);
    later.SetPattern("disable");
    CGItem start(outline, Find("70"));
    EXPECT_EQ(start.FindInSubtree(start, later), 1) << "a pattern set later is made ready as the first";
    EXPECT_STREQ(start.GetText(), "SalDisableWindow( pbOk )");
}

TEST_F(OutlineFixture, ReplacerKeepsTheRestOfTheLine) {
    Build(kLines);
    CGItem block(outline, Find("70"));
    // The last two arguments are matchCase and partial, as in FindText. Each call works on the
    // text the calls before it left, so their order matters.
    EXPECT_EQ(block.ReplaceText("SAL", "Vel", 0, 1), 2) << "one change per line, two lines";
    EXPECT_STREQ(CGItem(outline, Find("70/303")).GetText(), "VelDisableWindow( pbOk )");
    EXPECT_STREQ(CGItem(outline, Find("70/300/303")).GetText(), "VelMessageBox( 'Total', 'Sum' )")
        << "the rest of the line keeps its case";
    // Three lines hold a quote: the two sItem lines and the message box. Each has its first quote
    // changed and the others left.
    EXPECT_EQ(block.ReplaceText("'", "\"", 1, 1), 3) << "only the first occurrence in each line";
    EXPECT_STREQ(CGItem(outline, Find("70/300/303")).GetText(), "VelMessageBox( \"Total', 'Sum' )");
    EXPECT_EQ(block.ReplaceText("nB", "mB", 1, 1), 1);
    EXPECT_EQ(block.ReplaceText("mB = 2", "nC = 3", 1, 0), 1);
    EXPECT_STREQ(CGItem(outline, Find("70/304")).GetText(), "nC = 3");
    EXPECT_EQ(block.ReplaceText("mb = 2", "x", 1, 0), 0) << "whole texts with regard to case";
}

TEST_F(OutlineFixture, MarkerRangesAndTheDeleter) {
    Build(kLines);
    CGActionBlock block(outline, Find("70"));
    CGObjectList range;
    // The range takes in both markers and goes down into children: the nA under nA > 0 is
    // collected as an element of its own.
    ASSERT_EQ(block.CollectBetweenMarkers("Begin Generated", "End Generated", range), 1);
    std::vector<std::string> texts;
    for (CObject* element : range) texts.emplace_back(static_cast<CGItem*>(element)->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"Begin Generated", "nA = 1", "nA > 0", "nA", "End Generated"}));

    CGObjectList open;
    CGMarkerRange collector("Begin Open", "End Open", open);
    CGTreeWalker walker(block, collector);
    EXPECT_EQ(walker.Walk(), 0) << "no end marker: no find";
    EXPECT_EQ(open.GetCount(), 2) << "from the begin marker to the end of the block";

    // The line nA = 1 also matches the deleter's pattern; passing its item as the one to skip is
    // what keeps it in the final dump.
    const HostItem keep = Find("70/301/304");
    {
        // The collected lines are deleted when the deleter goes out of scope, so the inner block
        // must close before the dump is compared. The two collected are nA > 0 and its child nA.
        CGItemDeleter deleter("nA", 1, 1, keep);
        CGTreeWalker deleting(block, deleter);
        EXPECT_EQ(deleting.Walk(), 0);
        EXPECT_EQ(deleter.GetCollected().GetCount(), 2) << "the line to skip is passed over";
        EXPECT_NE(BastrelItemGetType(outline, Find("70/301/300")), 0) << "nothing goes during the walk";
    }
    EXPECT_EQ(Dump(),
              "29 App\n"
              "  70\n"
              "    300 sItem = 'a'\n"
              "      303 SalMessageBox( 'Total', 'Sum' )\n"
              "    301 sItem = 'A'\n"
              "      188 Begin Generated\n"
              "      304 nA = 1\n"
              "      188 End Generated\n"
              "    303 SalDisableWindow( pbOk )\n"
              "    188 Begin Open\n"
              "    304 nB = 2\n");
}
