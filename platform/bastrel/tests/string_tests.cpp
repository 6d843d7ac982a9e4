// Host strings: made on demand, grown with their text kept, refused once freed, and
// reached by the ordinals that callers bind.
#include <gtest/gtest.h>

#include <cstring>

#include "bastrel.h"

TEST(HostStrings, MadeGrownAndFreed) {
    HostString handle = 0;
    ASSERT_TRUE(BastrelStringSetLength(&handle, 6));
    ASSERT_NE(handle, 0u);
    LONG length = -1;
    char* text = BastrelStringLock(handle, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 0) << "a new string is empty";
    std::strcpy(text, "hello");
    EXPECT_EQ(BastrelStringLock(handle, &length), text);
    EXPECT_EQ(length, 5);

    const HostString before = handle;
    ASSERT_TRUE(BastrelStringSetLength(&handle, 4000));
    EXPECT_EQ(handle, before) << "an existing handle stays";
    text = BastrelStringLock(handle, &length);
    EXPECT_STREQ(text, "hello");
    EXPECT_TRUE(BastrelStringSetLength(&handle, 2)) << "asking for less keeps what is there";
    EXPECT_STREQ(BastrelStringLock(handle, nullptr), "hello");

    EXPECT_TRUE(BastrelStringFree(handle));
    length = 9;
    EXPECT_EQ(BastrelStringLock(handle, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(BastrelStringFree(handle));
    EXPECT_FALSE(BastrelStringSetLength(&handle, 10)) << "a freed handle is not made again";

    HostString next = 0;
    ASSERT_TRUE(BastrelStringSetLength(&next, 0));
    EXPECT_NE(next, handle) << "handles are not reused";
    EXPECT_STREQ(BastrelStringLock(next, nullptr), "");
    EXPECT_TRUE(BastrelStringFree(next));
}

TEST(HostStrings, RefusesBadArguments) {
    EXPECT_FALSE(BastrelStringSetLength(nullptr, 4));
    HostString handle = 0;
    EXPECT_FALSE(BastrelStringSetLength(&handle, -1));
    EXPECT_EQ(handle, 0u);
    HostString forged = 0x7FFF1234;
    EXPECT_FALSE(BastrelStringSetLength(&forged, 4));
    EXPECT_EQ(BastrelStringLock(forged, nullptr), nullptr);
    EXPECT_FALSE(BastrelStringFree(0));
}
