// Report handles that name no open report (null, closed, forged) are refused by every
// export that takes one, and nothing is sent or touched.
#include <gtest/gtest.h>

#include <cstring>

#include "api_fixture.h"

namespace {

// Every export that takes a report, called with the handle: how many answered non-zero.
int answersFor(HGREREPORT report) {
    const Api& a = api();
    ScratchFile file("rph");
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    // SaveToMemory gets the address of block and could put another handle there, so the first
    // value is kept for the comparison below.
    const HGLOBAL given = block;
    HostString face = 0;
    // Filled with -7, so that an export which clears its out values to 0 before refusing is caught
    // as well.
    LONG v[6] = {-7, -7, -7, -7, -7, -7};
    // Each export that accepts the handle adds 1. The sum must be 0, so one acceptance is enough
    // to fail the case.
    int answered = 0;
    answered += a.SaveToFile(report, file.path()) != 0;
    answered += a.SaveToMemory(report, &block) != 0;
    answered += a.BaseDestroy(report, 1) != 0;
    answered += a.BaseGetUserLong(report, 1) != 0;
    answered += a.BaseSetUserLong(report, 1, 5) != 0;
    answered += a.GetDefaultFont(report, &face, &v[0], &v[1], &v[2], &v[3], &v[4]) != 0;
    answered += a.GetPageMargins(report, &v[0], &v[1], &v[2], &v[3]) != 0;
    answered += a.SetPageMargins(report, 1, 2, 3, 4) != 0;
    // Close comes last so that the calls before it meet the handle in the state the test passed it
    // in.
    answered += a.Close(report) != 0;
    EXPECT_EQ(GetFileAttributesA(file.path()), INVALID_FILE_ATTRIBUTES) << "nothing saved";
    EXPECT_EQ(block, given) << "the caller's block is left alone";
    EXPECT_EQ(face, 0u) << "no host string made";
    for (LONG value : v) EXPECT_EQ(value, -7) << "no out value written";
    GlobalFree(block);
    return answered;
}

}  // namespace

TEST(ReportHandles, NullClosedAndForgedHandlesAreRefused) {
    HGREREPORT closed = api().OpenReportNew();
    ASSERT_NE(closed, nullptr);
    ASSERT_EQ(api().Close(closed), 1);

    // Opened after the close, when a freed slot or address would be free to come round again. If
    // it did, the closed handle would name this report and the closed case below would be
    // accepted.
    HGREREPORT live = api().OpenReportNew();
    ASSERT_NE(live, nullptr);
    EXPECT_NE(live, closed) << "a closed report's handle is not given again";

    // Something that looks like an object in memory, all of it junk.
    unsigned char junk[256];
    std::memset(junk, 0xCC, sizeof junk);

    struct Case {
        const char* what;
        HGREREPORT handle;
    };
    // The handle next to the live one differs from it by 1, so a lookup that drops low bits or
    // takes the nearest entry would accept it.
    const Case cases[] = {
        {"null", nullptr},
        {"closed", closed},
        {"forged number", reinterpret_cast<HGREREPORT>(static_cast<uintptr_t>(0x1234))},
        {"forged pointer", reinterpret_cast<HGREREPORT>(junk)},
        {"next to a live one", reinterpret_cast<HGREREPORT>(reinterpret_cast<uintptr_t>(live) + 1)},
        {"all ones", reinterpret_cast<HGREREPORT>(~static_cast<uintptr_t>(0))},
    };
    const auto windows = EngineWindows().size();
    for (const Case& c : cases) EXPECT_EQ(answersFor(c.handle), 0) << c.what;
    EXPECT_EQ(EngineWindows().size(), windows) << "no engine window made or lost";

    // The live report is untouched by all of that, and its handle works.
    LONG left = 0, top = 0, right = 0, bottom = 0;
    // answersFor tried to set the margins to 1, 2, 3 and 4 through each bad handle. A left margin
    // still at 1250 shows that none of those calls reached this report.
    EXPECT_EQ(api().GetPageMargins(live, &left, &top, &right, &bottom), 1);
    EXPECT_EQ(left, 1250);
    EXPECT_EQ(api().Close(live), 1);
    EXPECT_EQ(api().Close(live), 0) << "a second close is refused";
}

TEST(ReportHandles, NullArgumentsBesideALiveReportAreRefused) {
    HGREREPORT report = api().OpenReportNew();
    ASSERT_NE(report, nullptr);
    LONG v = 0;
    HostString face = 0;
    HGLOBAL none = nullptr;
    EXPECT_EQ(api().SaveToFile(report, nullptr), 0);
    EXPECT_EQ(api().SaveToMemory(report, nullptr), 0);
    // Here the pointer is good and the handle behind it is null, unlike the call above, where the
    // pointer itself is null.
    EXPECT_EQ(api().SaveToMemory(report, &none), 0) << "a 0 block is not the caller's block";
    EXPECT_EQ(api().GetDefaultFont(report, nullptr, &v, &v, &v, &v, &v), 0);
    EXPECT_EQ(api().GetDefaultFont(report, &face, &v, &v, &v, &v, nullptr), 0);
    EXPECT_EQ(api().GetPageMargins(report, &v, &v, nullptr, &v), 0);
    // One refused call had a good face pointer and only its last argument null. The arguments must
    // be checked before a host string is made, or the caller would be left with a string from a
    // failed call.
    EXPECT_EQ(face, 0u);
    EXPECT_EQ(api().Close(report), 1);
}
