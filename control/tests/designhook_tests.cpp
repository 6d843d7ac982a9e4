// The report control's notification hook, called through parvane.dll as the host's
// design environment calls it, over the sample form of the code writer.
#include <gtest/gtest.h>

#include <string>

#include "api_fixture.h"
#include "bastrel.h"
#include "bastreltest.h"
#include "wired_form.h"

namespace {

using NotifyItem = LONG(WINAPI*)(DWORD outline, DWORD item, LONG value, LONG kind, LONG detail);

// Looked up by name at run time, so the result can be null; the tests assert on it before calling
// through it.
NotifyItem notifyItem() { return reinterpret_cast<NotifyItem>(reinterpret_cast<void*>(ApiProc("SWinPropNotifyItem"))); }

struct HookFixture : testing::Test {
    // GoogleTest builds a new fixture for each test, so properties one test writes do not reach
    // the next; TearDown closes the handle.
    HostOutline outline = BastrelTestOutlineFromText(kWiredForm);
    void TearDown() override { BastrelOutlineClose(outline); }

    // Two lookups: frmOrders under the root's first child, then the name under that form. The
    // tests take 0 as not found.
    HostItem Window(const char* name) {
        const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
        const HostItem form = BastrelItemFind734(outline, application, 0, "frmOrders");
        return BastrelItemFind734(outline, form, 114, name);
    }
    // A key without data and a key with empty text both come back as "", and the text is copied
    // before its handle is freed.
    std::string Property(HostItem item, const char* key) {
        HostString data = 0;
        std::string text;
        if (BastrelItemGetData(outline, item, key, &data)) text = BastrelStringLock(data, nullptr);
        if (data) BastrelStringFree(data);
        return text;
    }
    std::string Dump() {
        HostString text = 0;
        BastrelTestOutlineDump(outline, &text);
        std::string dump = BastrelStringLock(text, nullptr);
        BastrelStringFree(text);
        return dump;
    }
};

}  // namespace

TEST_F(HookFixture, FormatsAVisualizerThroughItsPlugin) {
    const NotifyItem notify = notifyItem();
    ASSERT_NE(notify, nullptr);
    const HostItem df1 = Window("df1");
    ASSERT_NE(df1, 0u);
    EXPECT_EQ(notify(outline, 0, 0, 1, 0), 0) << "no item";
    EXPECT_EQ(notify(0, df1, 0, 1, 0), 0) << "no outline";
    // Still empty after both refused calls, so the text checked below comes from the valid one.
    EXPECT_EQ(Property(df1, "FORMATTED"), "");
    EXPECT_EQ(notify(outline, df1, 0, 1, 0), 1);
    EXPECT_EQ(Property(df1, "FORMATTED"), "tblOrders:A,B");
}

TEST_F(HookFixture, ChangeOfAVisualizerWhoseSourceIsNotWiredChangesNothing) {
    const NotifyItem notify = notifyItem();
    ASSERT_NE(notify, nullptr);
    const std::string before = Dump();
    notify(outline, Window("df1"), 0, 4, 1);
    notify(outline, Window("df1"), 0, 4, 4);
    EXPECT_EQ(Dump(), before);
}

TEST_F(HookFixture, ANestedCallFromThePluginAnswersAtOnce) {
    const NotifyItem notify = notifyItem();
    ASSERT_NE(notify, nullptr);
    const HostItem df1 = Window("df1");
    // The length counts the closing zero byte: 2 for "1", 1 for the empty texts below.
    ASSERT_TRUE(BastrelItemSetData(outline, df1, "REENTER", "1", 2));
    EXPECT_EQ(notify(outline, df1, 0, 1, 0), 1);
    EXPECT_EQ(Property(df1, "REENTERED"), "1") << "the plug-in's call into the hook";
    EXPECT_EQ(Property(df1, "FORMATTED"), "tblOrders:A,B") << "the outer call went on";
    // The flag went with the outer call: the next notification is handled again.
    ASSERT_TRUE(BastrelItemSetData(outline, df1, "REENTER", "", 1));
    // Without this the text left by the first call would pass the last check even if the second
    // did nothing.
    ASSERT_TRUE(BastrelItemSetData(outline, df1, "FORMATTED", "", 1));
    EXPECT_EQ(notify(outline, df1, 0, 1, 0), 1);
    EXPECT_EQ(Property(df1, "FORMATTED"), "tblOrders:A,B");
}
