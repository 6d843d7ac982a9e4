// String arrays through the wrapper: ownership, bounds, adding after the last element,
// the tokenizer, and the failures that must leave nothing behind.
#include <gtest/gtest.h>

#include "clexcept.h"
#include "hostarray.h"
#include "bastreltest.h"

// Both counts are measured against arraysBefore, read before borrowedHandle exists, so the
// borrowed array is part of each sum. The inner braces matter: they end the wrappers' lives before
// the second count.
TEST(HostArray, OwnedFreedOnceBorrowedKept) {
    const LONG arraysBefore = BastrelTestLiveArrays();
    HostArray borrowedHandle = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    {
        CHostArray owned;
        ASSERT_EQ(owned.Create(BASTREL_ARRAY_STRING), 1);
        CHostArray tokenized;
        EXPECT_EQ(tokenized.Tokenize("a;b", ";", ";"), 2) << "made on demand, the host's count passed on";
        EXPECT_STREQ(tokenized.ElementAt(1), "b");
        CHostArray borrowed(borrowedHandle);
        EXPECT_EQ(borrowed.Add("x"), 0);
        // Three arrays live here: borrowedHandle, the one Create made for owned and the one
        // Tokenize made for tokenized. Wrapping borrowedHandle made no fourth.
        EXPECT_EQ(BastrelTestLiveArrays(), arraysBefore + 3);
    }
    EXPECT_EQ(BastrelTestLiveArrays(), arraysBefore + 1) << "the two made here are gone, the borrowed one stays";
    // The borrower's destructor left this handle alone, so freeing it still succeeds and stays the
    // test's duty.
    EXPECT_TRUE(BastrelArrayFree(borrowedHandle));
}

TEST(HostArray, BoundsCountAddAndElements) {
    // Without an array behind it the wrapper answers -1 where an index or count is asked, 0 from
    // SetAt and GetAt, and only ElementAt throws.
    CHostArray none;
    CHostString out("unchanged");
    EXPECT_EQ(none.GetCount(), -1);
    EXPECT_EQ(none.GetUpperBound(), -1);
    EXPECT_EQ(none.RemoveAll(), -1);
    EXPECT_EQ(none.Add("a"), -1);
    EXPECT_EQ(none.SetAt(0, "a"), 0);
    EXPECT_EQ(none.GetAt(0, out), 0);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_THROW(none.ElementAt(0), CUserException);

    CHostArray array;
    ASSERT_EQ(array.Create(BASTREL_ARRAY_STRING), 1);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.Add("first"), 0) << "an empty array takes its first element at 0";
    EXPECT_EQ(array.Add("second"), 1);
    EXPECT_EQ(array.GetCount(), 2);
    // Bounds 3 to 4 give a count of 4 - 3 + 1 = 2, which separates the count from the next free
    // index: Add must use 4 + 1 = 5.
    ASSERT_TRUE(BastrelArraySetBounds(array.GetHandle(), 3, 4));
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.Add("after"), 5) << "after the upper bound, not at the count";
    EXPECT_EQ(array.GetAt(5, out), 1);
    EXPECT_STREQ(out, "after");
    EXPECT_EQ(array.GetAt(9, out), 0);
    EXPECT_STREQ(out, "after") << "a failed read leaves out alone";
    EXPECT_EQ(array.GetAt(5, out, 2), 0);
    EXPECT_EQ(array.RemoveAll(), 1);
    EXPECT_EQ(array.GetLowerBound(), 0);
    EXPECT_EQ(array.GetUpperBound(), -1);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_THROW(array.ElementAt(0), CUserException);
}

TEST(HostArray, FailedPutsLeaveNoString) {
    CHostArray array;
    ASSERT_EQ(array.Create(BASTREL_ARRAY_NUMBER), 1);
    // Taken after Create, so a difference can only come from strings made by the puts.
    const LONG before = BastrelTestLiveStrings();
    EXPECT_EQ(array.SetAt(0, "refused"), 0) << "a number array takes no string";
    EXPECT_EQ(array.SetAt(-1, "refused"), 0);
    EXPECT_EQ(BastrelTestLiveStrings(), before) << "the new handle was freed";

    CHostArray strings;
    ASSERT_EQ(strings.Create(BASTREL_ARRAY_STRING), 1);
    // Lets the next buffer request fail, so the string handle is made but gets no text, and SetAt
    // must free it itself.
    ASSERT_TRUE(BastrelTestFailNth(4, 1));
    EXPECT_EQ(strings.SetAt(0, "no buffer"), 0);
    EXPECT_EQ(strings.GetCount(), 0) << "a string without its text is not put";
    EXPECT_EQ(BastrelTestLiveStrings(), before);
}
