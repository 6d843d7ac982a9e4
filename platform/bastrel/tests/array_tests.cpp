// Host arrays: string arrays that own what is put into them, bounds, growth, the
// tokenizer, and handles that are refused once freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bastrel.h"
#include "bastreltest.h"

namespace {

// The length asked for counts the terminator, so "c" asks for 2 bytes and the strcpy fits exactly.
// The handle goes out unfreed: an array that accepts it takes it over, and a string that is
// refused stays with the caller.
HostString text(const char* value) {
    HostString handle = 0;
    EXPECT_TRUE(BastrelStringSetLength(&handle, static_cast<LONG>(strlen(value) + 1)));
    strcpy(BastrelStringLock(handle, nullptr), value);
    return handle;
}

// Walks from the lower to the upper bound inclusive. An empty array answers 0 and -1, so the loop
// does not run and the result is an empty vector. The element handles are not freed here, because
// they still belong to the array.
std::vector<std::string> elements(HostArray array) {
    LONG lower = 0;
    LONG upper = -1;
    EXPECT_TRUE(BastrelArrayGetLowerBound(array, 1, &lower));
    EXPECT_TRUE(BastrelArrayGetUpperBound(array, 1, &upper));
    std::vector<std::string> out;
    for (LONG i = lower; i <= upper; ++i) {
        HostString element = 0;
        EXPECT_TRUE(BastrelArrayGetString(array, &element, i, 1));
        out.emplace_back(BastrelStringLock(element, nullptr));
    }
    return out;
}

}  // namespace

TEST(HostArrays, PutGrowsOwnsAndFrees) {
    // Read before any string is made, so that the count near the end measures this test's strings
    // alone.
    const LONG stringsBefore = BastrelTestLiveStrings();
    const HostArray array = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    ASSERT_NE(array, 0u);
    // Both start at 9, a value no empty array gives, so the 0 and -1 below must have been written
    // by the calls.
    LONG lower = 9;
    LONG upper = 9;
    ASSERT_TRUE(BastrelArrayGetLowerBound(array, 1, &lower));
    ASSERT_TRUE(BastrelArrayGetUpperBound(array, 1, &upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, -1) << "a new array is empty";

    ASSERT_TRUE(BastrelArrayPutString(array, text("c"), 2, 1));
    EXPECT_EQ(elements(array), (std::vector<std::string>{"", "", "c"})) << "a put grows the array";
    ASSERT_TRUE(BastrelArrayPutString(array, text("a"), 0, 1));
    // Replaces the "c" put above. Nothing here frees the old string, so the live count at the end
    // also shows that the array let it go.
    ASSERT_TRUE(BastrelArrayPutString(array, text("C"), 2, 1));
    EXPECT_EQ(elements(array), (std::vector<std::string>{"a", "", "C"}));

    const HostString twice = text("twice");
    ASSERT_TRUE(BastrelArrayPutString(array, twice, 1, 1));
    EXPECT_FALSE(BastrelArrayPutString(array, twice, 3, 1)) << "one string in two places";
    EXPECT_FALSE(BastrelArrayPutString(array, 0x7FFF0077, 0, 1)) << "a forged string";
    EXPECT_FALSE(BastrelArrayPutString(array, text("x"), -1, 1) ) << "below the lower bound";
    HostString element = 0;
    // The upper bound is still 2: the refused put at index 3 did not grow the array.
    EXPECT_FALSE(BastrelArrayGetString(array, &element, 3, 1));
    EXPECT_FALSE(BastrelArrayGetString(array, &element, 0, 2)) << "one dimension";
    EXPECT_EQ(element, 0u);

    // Only index 0 survives. "twice" at 1 and "C" at 2 are cut, and the array frees them.
    ASSERT_TRUE(BastrelArraySetBounds(array, 0, 0));
    EXPECT_EQ(elements(array), std::vector<std::string>{"a"}) << "shrinking frees what is cut";
    ASSERT_TRUE(BastrelArraySetBounds(array, 0, -1));
    EXPECT_TRUE(elements(array).empty());
    // An upper bound of -1 means empty and is the lowest accepted with a lower bound of 0.
    EXPECT_FALSE(BastrelArraySetBounds(array, 0, -2));

    ASSERT_TRUE(BastrelArrayPutString(array, text("kept"), 0, 1));
    ASSERT_TRUE(BastrelArrayFree(array));
    // One string is left over: the refused "x" stays the caller's.
    EXPECT_EQ(BastrelTestLiveStrings(), stringsBefore + 1) << "the array freed what it owned";
    EXPECT_FALSE(BastrelArrayFree(array));
    EXPECT_FALSE(BastrelArrayGetUpperBound(array, 1, &upper)) << "a dead handle";
    // Made after the live count was checked, so this refused string cannot upset it.
    EXPECT_FALSE(BastrelArrayPutString(array, text("late"), 0, 1));

    const HostArray next = BastrelArrayCreate(BASTREL_ARRAY_NUMBER);
    EXPECT_NE(next, array) << "handles are not reused";
    EXPECT_FALSE(BastrelArrayPutString(next, text("n"), 0, 1)) << "not a string array";
    EXPECT_TRUE(BastrelArrayFree(next));
    EXPECT_EQ(BastrelArrayCreate(0), 0u);
    EXPECT_EQ(BastrelArrayCreate(6), 0u);
}

// A string handed on for an array to keep: a free string's text moves (its buffer
// is not copied) and the giver's handle stays, empty; an array's element keeps its text
// and the receiver gets a copy. An array takes no string that an array holds.
TEST(HostArrays, HandedStringsAreKeptOnce) {
    const HostArray first = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    const HostArray second = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    const HostString giver = text("moved");
    // The buffer's address is kept because equal text alone could not tell a move from a copy.
    const char* buffer = BastrelStringLock(giver, nullptr);
    // The hand-off overwrites the handle it is given, so it works on a second variable and the
    // giver's handle stays known for the checks below.
    HostString handed = giver;
    ASSERT_TRUE(BastrelStringHandOff(&handed));
    EXPECT_NE(handed, giver);
    EXPECT_EQ(BastrelStringLock(handed, nullptr), buffer) << "moved, not copied";
    EXPECT_STREQ(BastrelStringLock(giver, nullptr), "");
    ASSERT_TRUE(BastrelArrayPutString(first, handed, 0, 1));
    EXPECT_TRUE(BastrelStringFree(giver)) << "the giver's handle is still the giver's";
    EXPECT_EQ(elements(first), std::vector<std::string>{"moved"});

    EXPECT_FALSE(BastrelArrayPutString(second, handed, 0, 1)) << "held by another array";
    // Starts out as the handle of an element of the first array. After the hand-off it names a new
    // string that no array holds, which is why the second array accepts it.
    HostString copy = handed;
    ASSERT_TRUE(BastrelStringHandOff(&copy));
    EXPECT_NE(BastrelStringLock(copy, nullptr), buffer) << "an element is copied";
    ASSERT_TRUE(BastrelArrayPutString(second, copy, 0, 1));
    EXPECT_EQ(elements(first), std::vector<std::string>{"moved"});
    EXPECT_EQ(elements(second), std::vector<std::string>{"moved"});

    // The giver was freed above. A failed hand-off leaves the caller's handle as it was.
    HostString dead = giver;
    EXPECT_FALSE(BastrelStringHandOff(&dead));
    EXPECT_EQ(dead, giver);
    EXPECT_FALSE(BastrelStringHandOff(nullptr));
    BastrelArrayFree(first);
    BastrelArrayFree(second);
}

TEST(HostArrays, Tokenize) {
    struct Case {
        const char* text;
        const char* skip;
        const char* end;
        std::vector<std::string> tokens;
    };
    // Skip characters are dropped before a token, and end characters finish it. With "," as both,
    // ",,a,,b," gives just a and b. With nothing to skip, "a::b" keeps the empty token between the
    // colons, yet "TO:" gives no empty token after its last colon.
    const Case cases[] = {
        {"a,b,c", ",", ",", {"a", "b", "c"}},
        {",,a,,b,", ",", ",", {"a", "b"}},
        {"a::b", "", ":", {"a", "", "b"}},
        {"TO:Ann", "", ":", {"TO", "Ann"}},
        {"TO:", "", ":", {"TO"}},
        {"", ";", ";", {}},
        {"one", ";", ";", {"one"}},
        {"x\ty\nz", "", "\t\n", {"x", "y", "z"}},
    };
    const HostArray array = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    // Leaves six elements, 0 to 5, before the first case, so anything not cleared would show up in
    // the comparison.
    ASSERT_TRUE(BastrelArrayPutString(array, text("stale"), 5, 1));
    for (const Case& c : cases) {
        EXPECT_EQ(BastrelStrTokenize(c.text, c.skip, c.end, array), static_cast<LONG>(c.tokens.size())) << c.text;
        EXPECT_EQ(elements(array), c.tokens) << c.text << ": each call starts from an empty array";
    }
    // A null text or a freed array answers -1, which keeps failure apart from the 0 tokens of an
    // empty text.
    EXPECT_EQ(BastrelStrTokenize(nullptr, ",", ",", array), -1);
    BastrelArrayFree(array);
    EXPECT_EQ(BastrelStrTokenize("a", ",", ",", array), -1);
}
