// Texts to and from host strings.
#include <gtest/gtest.h>

#include "hoststring.h"
#include "bastreltest.h"

namespace {
// Starting from 0 makes ToHandle create a new string, which the caller must free.
HostString hostText(const char* text) {
    HostString handle = 0;
    EXPECT_TRUE(CHostString(text).ToHandle(&handle));
    return handle;
}
}  // namespace

TEST(HostString, FromHandles) {
    struct Case {
        HostString handle;
        const char* text;
    };
    const HostString abc = hostText("abc");
    const HostString empty = hostText("");
    // Neither 0 nor 0x7FFF0001 comes from hostText; both must read as an empty text, without an
    // error.
    const Case cases[] = {{0, ""}, {empty, ""}, {abc, "abc"}, {0x7FFF0001, ""}};
    for (const Case& c : cases) {
        const CHostString made(c.handle);
        EXPECT_STREQ(made, c.text) << c.handle;
        EXPECT_EQ(made.GetLength(), static_cast<int>(strlen(c.text)));
        // The old text is there so that an assignment which does nothing for a bad handle is
        // noticed.
        CHostString assigned("old");
        assigned = c.handle;
        EXPECT_STREQ(assigned, c.text) << c.handle;
    }
    BastrelStringFree(abc);
    BastrelStringFree(empty);
}

TEST(HostString, ToHandleMakesOrFillsTheString) {
    HostString handle = 0;
    ASSERT_EQ(CHostString("Times New Roman").ToHandle(&handle), 1);
    ASSERT_NE(handle, 0u) << "a 0 handle becomes a new string";
    EXPECT_STREQ(BastrelStringLock(handle, nullptr), "Times New Roman");

    const HostString same = handle;
    ASSERT_EQ(CHostString("Arial").ToHandle(&handle), 1);
    EXPECT_EQ(handle, same) << "an existing string is filled";
    LONG length = 0;
    EXPECT_STREQ(BastrelStringLock(handle, &length), "Arial");
    EXPECT_EQ(length, 5);

    ASSERT_EQ(CHostString().ToHandle(&handle), 1);
    EXPECT_STREQ(BastrelStringLock(handle, nullptr), "");
    BastrelStringFree(handle);

    // Freeing did not change the number in handle, so gone is a stale handle other than 0:
    // ToHandle tries to fill it and fails instead of making a new string.
    HostString gone = handle;
    EXPECT_EQ(CHostString("x").ToHandle(&gone), 0) << "a freed string takes no text";
    EXPECT_EQ(CHostString("x").ToHandle(nullptr), 0);
}

TEST(HostString, NewHandles) {
    const HostString made = CHostString("copy").ToNewHandle();
    ASSERT_NE(made, 0u);
    // The constructor taking a pointer reads the string behind it and leaves the handle to the
    // test, which frees it below. A null pointer gives an empty text.
    EXPECT_STREQ(CHostString(&made), "copy");
    EXPECT_STREQ(CHostString(static_cast<const HostString*>(nullptr)), "");
    BastrelStringFree(made);

    const LONG before = BastrelTestLiveStrings();
    // The handle is made first and the buffer fails after it, the one moment where a handle could
    // be left over.
    ASSERT_TRUE(BastrelTestFailNth(4, 1));
    EXPECT_EQ(CHostString("lost").ToNewHandle(), 0u) << "no buffer: no handle";
    EXPECT_EQ(BastrelTestLiveStrings(), before) << "and the handle made for it is freed";
}
