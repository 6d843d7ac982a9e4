// Host strings: made on demand, grown with their text kept, refused once freed, and
// reached by the ordinals that callers bind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bastrel.h"
#include "bastreltest.h"

TEST(HostStrings, MadeGrownAndFreed) {
    HostString handle = 0;
    // Six bytes hold the five letters of "hello" and the terminator.
    ASSERT_TRUE(BastrelStringSetLength(&handle, 6));
    ASSERT_NE(handle, 0u);
    LONG length = -1;
    char* text = BastrelStringLock(handle, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 0) << "a new string is empty";
    std::strcpy(text, "hello");
    // Locking again gives the same address and measures the text afresh: the length is now 5, the
    // letters written since, not the 6 asked for.
    EXPECT_EQ(BastrelStringLock(handle, &length), text);
    EXPECT_EQ(length, 5);

    const HostString before = handle;
    ASSERT_TRUE(BastrelStringSetLength(&handle, 4000));
    EXPECT_EQ(handle, before) << "an existing handle stays";
    // The text is locked again after the growth instead of being read through the old pointer,
    // which need not outlast a change of size.
    text = BastrelStringLock(handle, &length);
    EXPECT_STREQ(text, "hello");
    EXPECT_TRUE(BastrelStringSetLength(&handle, 2)) << "asking for less keeps what is there";
    EXPECT_STREQ(BastrelStringLock(handle, nullptr), "hello");

    EXPECT_TRUE(BastrelStringFree(handle));
    // The 9 shows that a refused lock still sets the length, to 0.
    length = 9;
    EXPECT_EQ(BastrelStringLock(handle, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(BastrelStringFree(handle));
    EXPECT_FALSE(BastrelStringSetLength(&handle, 10)) << "a freed handle is not made again";

    // A length of 0 still makes a string: the handle is not 0, and its text is empty yet ended.
    HostString next = 0;
    ASSERT_TRUE(BastrelStringSetLength(&next, 0));
    EXPECT_NE(next, handle) << "handles are not reused";
    EXPECT_STREQ(BastrelStringLock(next, nullptr), "");
    EXPECT_TRUE(BastrelStringFree(next));
}

TEST(HostStrings, RefusesBadArguments) {
    EXPECT_FALSE(BastrelStringSetLength(nullptr, 4));
    // A handle of 0 asks for a new string, but a negative length must fail without making one, so
    // the handle stays 0.
    HostString handle = 0;
    EXPECT_FALSE(BastrelStringSetLength(&handle, -1));
    EXPECT_EQ(handle, 0u);
    // A handle that is not 0 has to name a living string; an unknown one is refused, not taken as
    // a request for a new string.
    HostString forged = 0x7FFF1234;
    EXPECT_FALSE(BastrelStringSetLength(&forged, 4));
    EXPECT_EQ(BastrelStringLock(forged, nullptr), nullptr);
    EXPECT_FALSE(BastrelStringFree(0));
}

// Strings are kept in blocks of slots; a block whose strings all went is given back.
// Its handles must stay refused, and its neighbours' texts untouched.
TEST(HostStrings, ManyMadeAndFreedStayApart) {
    // The count is taken first and compared at the end, so strings held elsewhere in the process
    // do not disturb the test.
    const LONG live = BastrelTestLiveStrings();
    std::vector<HostString> made(3000, 0);
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_TRUE(BastrelStringSetLength(&made[i], 12));
        std::snprintf(BastrelStringLock(made[i], nullptr), 12, "s%zu", i);
    }
    // The first 2500 strings go and the last 500 stay, which leaves freed handles and living ones
    // to check side by side.
    for (size_t i = 0; i < 2500; ++i) ASSERT_TRUE(BastrelStringFree(made[i]));
    // Every hundredth handle is looked at: 25 freed ones, 0 to 2400, and 5 living ones, 2500 to
    // 2900.
    for (size_t i = 0; i < made.size(); i += 100) {
        // BastrelStringSetLength takes the handle by address and could change it, so it gets a
        // copy.
        HostString again = made[i];
        if (i < 2500) {
            EXPECT_EQ(BastrelStringLock(made[i], nullptr), nullptr) << i;
            EXPECT_FALSE(BastrelStringFree(made[i])) << i;
            EXPECT_FALSE(BastrelStringSetLength(&again, 4)) << i;
        } else {
            char expected[12];
            std::snprintf(expected, sizeof expected, "s%zu", i);
            EXPECT_STREQ(BastrelStringLock(made[i], nullptr), expected) << i;
        }
    }
    HostString next = 0;
    ASSERT_TRUE(BastrelStringSetLength(&next, 4));
    // Handles only rise: a new one lies above the last one made, even though 2500 lower ones are
    // free by now.
    EXPECT_GT(next, made.back()) << "handles are not reused";
    // A text that fills all it asked for still ends.
    std::memcpy(BastrelStringLock(next, nullptr), "abcd", 4);
    // Four letters were copied without a terminator into a string of length 4, so the lock has to
    // supply the end itself.
    LONG length = 0;
    EXPECT_STREQ(BastrelStringLock(next, &length), "abcd");
    EXPECT_EQ(length, 4);
    for (size_t i = 2500; i < made.size(); ++i) BastrelStringFree(made[i]);
    BastrelStringFree(next);
    EXPECT_EQ(BastrelTestLiveStrings(), live);
}

// Two threads making, filling, reading and freeing strings at once keep apart.
TEST(HostStrings, TwoThreadsAtOnce) {
    const LONG live = BastrelTestLiveStrings();
    // Each thread has its own Work. Failures are counted in it rather than asserted in the thread,
    // and the counts are read only after both threads have ended, so they need no lock.
    struct Work {
        char mark;
        int wrong = 0;
        static DWORD WINAPI run(void* self) {
            auto* w = static_cast<Work*>(self);
            for (int i = 0; i < 20000; ++i) {
                HostString s = 0;
                if (!BastrelStringSetLength(&s, 8)) {
                    ++w->wrong;
                    continue;
                }
                // Only seven of the eight bytes are filled and no terminator is written. The
                // length of 7 read below therefore also shows that nothing of an earlier string
                // was left behind the marks.
                std::memset(BastrelStringLock(s, nullptr), w->mark, 7);
                LONG length = 0;
                const char* text = BastrelStringLock(s, &length);
                if (length != 7 || text[0] != w->mark || text[6] != w->mark) ++w->wrong;
                if (!BastrelStringFree(s)) ++w->wrong;
            }
            return 0;
        }
    } a{'a'}, b{'b'};
    HANDLE threads[2] = {CreateThread(nullptr, 0, Work::run, &a, 0, nullptr),
                         CreateThread(nullptr, 0, Work::run, &b, 0, nullptr)};
    ASSERT_NE(threads[0], nullptr);
    ASSERT_NE(threads[1], nullptr);
    // Both threads must be over before the test goes on: they work on a and b, which live on this
    // stack.
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    CloseHandle(threads[0]);
    CloseHandle(threads[1]);
    EXPECT_EQ(a.wrong, 0);
    EXPECT_EQ(b.wrong, 0);
    EXPECT_EQ(BastrelTestLiveStrings(), live);
}
