// The kit's outline: built from text and dumped back, its statement keywords and type
// names, handles refused once dead, and the failures that tests ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bastrel.h"
#include "bastreltest.h"

namespace {

// Copies the text before freeing the string, since the buffer goes with it. The handle is dead
// afterwards, so each one can be taken only once. A lock that gives null reads as an empty text.
std::string take(HostString text) {
    const char* p = BastrelStringLock(text, nullptr);
    std::string value = p ? p : "";
    BastrelStringFree(text);
    return value;
}

// The dump arrives as a new string, which take() frees, so callers have nothing to clean up.
std::string dump(HostOutline outline) {
    HostString text = 0;
    EXPECT_TRUE(BastrelTestOutlineDump(outline, &text));
    return take(text);
}

std::string textOf(HostOutline outline, HostItem item) {
    HostString text = 0;
    return BastrelItemGetText(outline, item, 1, &text) ? take(text) : "<none>";
}

}  // namespace

TEST(KitOutline, BuiltFromTextAndDumpedBackIdentical) {
    // Two blanks of indent make one level: the 135 line has four, so it is a child of the 134
    // above it. After the type come the text and the parts, each begun by a bar. A bar inside a
    // text is therefore written with a backslash, or it would start a part.
    const char* const text =
        "29* App |471=a.exe,,,,, \\| x\n"
        "  134\n"
        "    135 fnTwo\\nlines \\\\ |@BLOB=\\x00\\x01A\\x7C\\x5C |@ReportProp=abc\\x00\n"
        "      70^\n"
        "        300 x > 0\n"
        "  1 frmMain |56=12 |229=1.5\"\n"
        "    114\n"
        "      4  \n"
        "      4 dfName |56=Class Default |57=Date/Time\n"
        "  1  |232=shown\n";
    const HostOutline outline = BastrelTestOutlineFromText(text);
    ASSERT_NE(outline, 0u);
    EXPECT_EQ(dump(outline), text);

    const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
    EXPECT_EQ(BastrelItemGetType(outline, application), 29);
    const HostItem function = BastrelItemGetFirstChild(outline, BastrelItemGetFirstChild(outline, application));
    // The escapes are undone on the way in: \n is a line break and the doubled backslash a single
    // one. The blank before the first bar is not part of the text.
    EXPECT_EQ(textOf(outline, function), "fnTwo\nlines \\");
    HostString data = 0;
    ASSERT_TRUE(BastrelItemGetData(outline, function, "BLOB", &data));
    LONG length = 0;
    const char* bytes = BastrelStringLock(data, &length);
    // Both sides are built with an explicit length of 5, because the data begins with a zero byte
    // and would otherwise end there. In the literal, \1 stops before A, which is no octal digit.
    // The escaped \x7C and \x5C have become the bar and the backslash.
    EXPECT_EQ(std::string(bytes, 5), std::string("\0\1A|\\", 5)) << "binary data kept byte for byte";
    BastrelStringFree(data);
    EXPECT_FALSE(BastrelItemGetData(outline, function, "NONE", &data));
    // Deleting data that is not there counts as a failure, not as already done.
    EXPECT_FALSE(BastrelItemDeleteData(outline, function, "NONE"));
    ASSERT_TRUE(BastrelItemDeleteData(outline, function, "BLOB"));
    EXPECT_FALSE(BastrelItemGetData(outline, function, "BLOB", &data));
    EXPECT_EQ(dump(outline).find("BLOB"), std::string::npos) << "gone, not kept empty";
    EXPECT_TRUE(BastrelOutlineClose(outline));

    struct Bad {
        const char* text;
        const char* why;
    };
    // Each text breaks one rule and must give no outline at all. In the first, four blanks mean
    // level 2 directly under level 0.
    const Bad bad[] = {
        {"29 a\n    1 b\n", "a level skipped"},
        {" 29 a\n", "odd indent"},
        {"x a\n", "no type"},
        {"29 a \\q\n", "broken escape"},
        {"29 a |=x\n", "a part without its type"},
        {"29a\n", "no blank after the type"},
    };
    for (const Bad& b : bad) EXPECT_EQ(BastrelTestOutlineFromText(b.text), 0u) << b.why;
}

TEST(KitOutline, StatementKeywordsAndTypeNames) {
    struct Line {
        const char* text;
        LONG type;
        const char* rest;
    };
    // A null rest marks a line that is no statement, and "" one with nothing after its keyword.
    // "Else If" has to win over the shorter "Else", and "Iffy" shows that a keyword must end where
    // the word does. Only "!" needs no blank behind it. Blanks around the line are dropped.
    const Line lines[] = {
        {"If nA > 0", 300, "nA > 0"},
        {"Else If sItem = 'A'", 301, "sItem = 'A'"},
        {"Else", 302, ""},
        {"  Call SalDisableWindow( pbOk )  ", 303, "SalDisableWindow( pbOk )"},
        {"Set nA = 1", 304, "nA = 1"},
        {"Return", 305, ""},
        {"! Begin x", 188, "Begin x"},
        {"!no blank", 188, "no blank"},
        {"Iffy", 0, nullptr},
        {"nA = 1", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const Line& l : lines) {
        // A line that is not recognized must leave this untouched, which is why it starts at a
        // value no statement has.
        LONG type = -1;
        const HostString rest = BastrelLineGetType(l.text, 0, 0, &type);
        if (!l.rest) {
            EXPECT_EQ(rest, 0u) << l.text;
            EXPECT_EQ(type, -1) << l.text;
            continue;
        }
        EXPECT_EQ(type, l.type) << l.text;
        EXPECT_EQ(take(rest), l.rest) << l.text;
    }

    // Declares the class that the name table looks up. The lookup is given no outline, so this one
    // has to stay open until the loop is done.
    const HostOutline outline = BastrelTestOutlineFromText("29 App\n  244\n    246 cMyForm\n");
    struct Name {
        const char* name;
        LONG type;
    };
    // Case counts here: "String" is 206 but "string" is unknown. The names go in without a colon,
    // although BastrelTypeGetName gives "Form Window:" with one.
    const Name names[] = {{"Boolean", 37},     {"Date/Time", 58}, {"Long String", 154},  {"Number", 172},
                          {"Sql Handle", 204}, {"String", 206},   {"Window Handle", 234}, {"cMyForm", 261},
                          {"Form Window", 1},  {"string", 0},     {"Nothing", 0},        {"", 0}};
    for (const Name& n : names) EXPECT_EQ(BastrelQuery731(223, n.name), n.type) << n.name;
    BastrelOutlineClose(outline);
    EXPECT_EQ(BastrelQuery731(223, "cMyForm"), 0) << "the class went with its outline";

    HostString name = 0;
    ASSERT_TRUE(BastrelTypeGetName(301, &name));
    EXPECT_EQ(take(name), "Else If");
    // take() has freed the string, so the variable is cleared before it is passed in again.
    name = 0;
    ASSERT_TRUE(BastrelTypeGetName(1, &name));
    EXPECT_EQ(take(name), "Form Window:");
    name = 0;
    EXPECT_FALSE(BastrelTypeGetName(999, &name));
    // Blanks before a line end are dropped and each \r\n becomes a single \n.
    EXPECT_EQ(take(BastrelTextConvert("a  \r\nb \r\n")), "a\nb\n");
}

// Children inserted first, between two, last and behind an only child, and deleted from
// the front, the middle and the end: each step walks the same order forwards and back.
TEST(KitOutline, SiblingStepsFollowInsertsAndDeletions) {
    // The 134 is the empty section under test. The item behind it brings a child of its own,
    // needed later as a parent that does not own the section's children.
    const HostOutline outline = BastrelTestOutlineFromText("29 App\n  134\n  1 frmOther\n    114\n");
    const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
    const HostItem section = BastrelItemGetFirstChild(outline, application);
    // The order the section should have. Each step changes the outline and this list alike, then
    // compares the two.
    std::vector<HostItem> expected;
    // The backward walk starts at the last child and puts each item in front, so both lists end up
    // in forward order and can be compared with the same expectation. A link mended in one
    // direction only would show in one of them.
    const auto walksAsExpected = [&](const std::string& step) {
        std::vector<HostItem> forward, backward;
        for (HostItem c = BastrelItemGetFirstChild(outline, section); c; c = BastrelItemGetNextSibling(outline, c))
            forward.push_back(c);
        for (HostItem c = BastrelItemGetLastChild(outline, section); c; c = BastrelItemQuery330(outline, c))
            backward.insert(backward.begin(), c);
        EXPECT_EQ(forward, expected) << step;
        EXPECT_EQ(backward, expected) << step;
        for (HostItem c : expected) EXPECT_EQ(BastrelItemGetParent(outline, c), section) << step;
    };
    // The number counts the children that stay in front of the new one. 0 passes no predecessor
    // and inserts first; 2 would insert behind expected[1].
    const auto insert = [&](size_t behind, const std::string& step) {
        const HostItem after = behind ? expected[behind - 1] : 0;
        const HostItem made = BastrelItemInsert(outline, section, after, 135);
        // A failed ASSERT leaves only this lambda, so the steps that follow it still run.
        ASSERT_NE(made, 0u) << step;
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(behind), made);
        walksAsExpected(step);
    };
    const auto remove = [&](size_t at, const std::string& step) {
        ASSERT_TRUE(BastrelItemDelete(outline, expected[at])) << step;
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        walksAsExpected(step);
    };
    walksAsExpected("none");
    // With the items lettered as they are made, the five inserts give A, then AB, CAB, CDAB and
    // CDABE.
    insert(0, "an only child");
    insert(1, "behind the only child");
    insert(0, "first");
    insert(1, "between two");
    insert(4, "last");
    // From CDABE the three deletions leave DABE, then DBE, then DB.
    remove(0, "the first deleted");
    remove(1, "one in the middle deleted");
    remove(2, "the last deleted");
    const HostItem otherSection = BastrelItemGetFirstChild(outline, BastrelItemGetNextSibling(outline, section));
    // expected[0] is alive but its parent is the first section. The insert is refused, and the
    // walk after it shows that the section was not changed.
    EXPECT_EQ(BastrelItemInsert(outline, otherSection, expected[0], 4), 0u) << "behind a child of another item";
    walksAsExpected("nothing inserted");
    remove(0, "all but one deleted");
    remove(0, "none left");
    EXPECT_TRUE(BastrelOutlineClose(outline));
}

TEST(KitOutline, DeadAndForeignHandlesAreRefused) {
    const HostOutline outline = BastrelTestOutlineFromText("29 App\n  134\n    135 fnA\n");
    const HostOutline other = BastrelTestOutlineFromText("29 Other\n");
    const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
    const HostItem section = BastrelItemGetFirstChild(outline, application);
    const HostItem function = BastrelItemGetFirstChild(outline, section);
    // The item is alive, and only the outline it is asked through is wrong.
    EXPECT_EQ(BastrelItemGetType(other, function), 0) << "an item of another outline";
    EXPECT_EQ(BastrelItemFind734(outline, application, 134, "FNA"), function) << "names without regard to case";

    ASSERT_TRUE(BastrelItemDelete(outline, section));
    // Read after the delete, so the single call that follows accounts for the whole difference of
    // 1.
    const LONG dead = BastrelTestDeadItemCalls();
    EXPECT_EQ(BastrelItemGetType(outline, function), 0) << "deleted with its parent";
    EXPECT_EQ(BastrelTestDeadItemCalls(), dead + 1) << "a call through a stale handle is counted";
    EXPECT_EQ(BastrelItemInsert(outline, section, 0, 135), 0u);
    EXPECT_FALSE(BastrelItemSetText(outline, function, "x", 1));
    EXPECT_FALSE(BastrelItemDelete(outline, function));
    // Same parent and same type as the deleted section, the likeliest case for an old handle to
    // come back.
    const HostItem made = BastrelItemInsert(outline, application, 0, 134);
    EXPECT_NE(made, 0u);
    EXPECT_NE(made, section) << "handles are not reused";
    EXPECT_NE(made, function);
    EXPECT_FALSE(BastrelItemDelete(outline, BastrelOutlineGetRoot(outline))) << "the root stays";
    // The text has two lines but the call says 1.
    EXPECT_FALSE(BastrelItemSetText(outline, made, "a\nb", 1)) << "the line count must fit the text";

    ASSERT_TRUE(BastrelOutlineClose(outline));
    // This item was alive until the close, so closing an outline kills its items just as deleting
    // does.
    EXPECT_EQ(BastrelItemGetType(outline, made), 0);
    EXPECT_EQ(BastrelOutlineGetRoot(outline), 0u);
    EXPECT_EQ(BastrelOutlineQuery620(outline), 0);
    EXPECT_FALSE(BastrelOutlineClose(outline));
    EXPECT_EQ(BastrelItemGetType(0x6FFF0000, 0x5FFF0000), 0) << "forged handles";
    EXPECT_TRUE(BastrelOutlineClose(other));
}

// Items are kept by handle in pages of a thousand or so: outlines whose items share pages,
// items deleted from the middle, and outlines closed while another stays open, so that
// pages empty, go and are never handed out again.
TEST(KitOutline, ItemsOfOutlinesSharingPagesAnswerUntilTheyGo) {
    // Taken before either outline exists. The last check compares with it once both are closed.
    const LONG entries = BastrelTestKitEntries();
    std::string text = "29 Big\n  134\n";
    // At about a thousand items a page, 3000 functions spread over several pages.
    for (int n = 0; n < 3000; ++n) text += "    135 fn" + std::to_string(n) + "\n";
    const HostOutline big = BastrelTestOutlineFromText(text.c_str());
    const HostOutline small = BastrelTestOutlineFromText("29 Small\n  134\n    135 fnKept\n");
    ASSERT_TRUE(big && small);
    // Collects the handles up front, because a deleted item can no longer be used to step to its
    // neighbour.
    const auto functionsOf = [](HostOutline outline) {
        std::vector<HostItem> items;
        const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
        const HostItem section = BastrelItemGetFirstChild(outline, application);
        for (HostItem f = BastrelItemGetFirstChild(outline, section); f; f = BastrelItemGetNextSibling(outline, f))
            items.push_back(f);
        return items;
    };
    const std::vector<HostItem> functions = functionsOf(big);
    ASSERT_EQ(functions.size(), 3000u);
    // Items made after the small outline's share a page with it.
    const HostItem section = BastrelItemGetParent(big, functions[0]);
    std::vector<HostItem> later;
    // With no predecessor given, each new item goes in front of the section's other children. The
    // list of functions was taken before and does not contain them.
    for (int n = 0; n < 1500; ++n) later.push_back(BastrelItemInsert(big, section, 0, 135));
    // Deletes the even indexes, 1500 of 3000, so that gaps and live items alternate. The odd ones
    // are then checked by their text.
    for (size_t n = 0; n < functions.size(); n += 2) ASSERT_TRUE(BastrelItemDelete(big, functions[n]));
    for (size_t n = 1; n < functions.size(); n += 2)
        ASSERT_EQ(textOf(big, functions[n]), "fn" + std::to_string(n)) << "the items left answer with their text";

    const LONG dead = BastrelTestDeadItemCalls();
    int refused = 0;
    // One call for each deleted item, so the counter of dead calls must rise by the same 1500.
    for (size_t n = 0; n < functions.size(); n += 2) refused += BastrelItemGetType(big, functions[n]) == 0;
    EXPECT_EQ(refused, 1500) << "every deleted item answers as gone";
    EXPECT_EQ(BastrelTestDeadItemCalls(), dead + 1500);

    ASSERT_TRUE(BastrelOutlineClose(big));
    refused = 0;
    // Asks for all 3000 functions, including those deleted earlier, and for the 1500 later items,
    // which makes the 4500 expected.
    for (HostItem item : functions) refused += BastrelItemGetType(big, item) == 0;
    for (HostItem item : later) refused += BastrelItemGetType(big, item) == 0;
    EXPECT_EQ(refused, 4500) << "a closed outline's items, their pages given back or not";
    const std::vector<HostItem> kept = functionsOf(small);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(textOf(small, kept[0]), "fnKept") << "the other outline's items stay";
    // Made after the big outline has gone. A handle above the last one given before the close
    // shows that numbering went on and did not return to freed ones.
    const HostItem made = BastrelItemInsert(small, BastrelItemGetParent(small, kept[0]), kept[0], 135);
    EXPECT_GT(made, later.back()) << "no handle is handed out again";
    EXPECT_EQ(BastrelItemGetType(small, made), 135);
    ASSERT_TRUE(BastrelOutlineClose(small));
    EXPECT_EQ(BastrelTestKitEntries(), entries) << "the kit's tables as they were";
}

TEST(KitOutline, FailsTheNthOperationAsked) {
    const HostOutline outline = BastrelTestOutlineFromText("29 App\n");
    const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
    // The first number picks the operation, here 1 for insert, 2 for setting text and 3 for
    // deleting. The second says which call from now on fails, so 2 lets one insert through.
    ASSERT_TRUE(BastrelTestFailNth(1, 2));
    const HostItem first = BastrelItemInsert(outline, application, 0, 134);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(BastrelItemInsert(outline, application, first, 130), 0u) << "the second insert fails";
    EXPECT_NE(BastrelItemInsert(outline, application, first, 130), 0u) << "and only that one";
    ASSERT_TRUE(BastrelTestFailNth(2, 1));
    EXPECT_FALSE(BastrelItemSetText(outline, first, "x", 1));
    ASSERT_TRUE(BastrelTestFailNth(3, 1));
    EXPECT_FALSE(BastrelItemDelete(outline, first));
    // The same delete works on the second try: the forced failure used itself up and left the item
    // in place.
    EXPECT_TRUE(BastrelItemDelete(outline, first));
    // A number that stands for no operation is refused.
    EXPECT_FALSE(BastrelTestFailNth(9, 1));
    BastrelOutlineClose(outline);
}

TEST(KitOutline, ProgramStartRefusesWhatCannotRun) {
    // Starts at -1 to show that a failed start writes 0.
    LONG process = -1;
    EXPECT_FALSE(BastrelProgramStart("\"C:\\no such folder\\nothing.exe\" x", 0, 1, &process));
    EXPECT_EQ(process, 0);
    HostString command = 0;
    // The command is recorded even though the start failed. The count is only checked to be at
    // least 1, which leaves room for starts asked for earlier in the same process.
    const LONG asked = BastrelTestLastStart(&command);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(take(command), "\"C:\\no such folder\\nothing.exe\" x");
    EXPECT_FALSE(BastrelProgramStart("", 0, 1, &process));
}
