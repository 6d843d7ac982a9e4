// Opening, saving and closing reports through the exports, as a host calls them.
#include <gtest/gtest.h>

#include <cstring>

#include "api_fixture.h"

namespace {

// A movable block of the report image that the library writes for the report.
std::vector<unsigned char> memoryImage(HGREREPORT report) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    EXPECT_EQ(api().SaveToMemory(report, &block), 1);
    // The size is read after the save, from the handle that the save left in block. The comparison
    // with the file's bytes therefore also requires the block to be exactly as large as the image.
    std::vector<unsigned char> bytes(GlobalSize(block));
    std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
    GlobalFree(block);
    return bytes;
}

// Holds the four values in the order in which the API takes them. The defaulted comparison lets
// EXPECT_EQ check all four at once.
struct Margins {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
};

Margins marginsOf(HGREREPORT report) {
    Margins m;
    EXPECT_EQ(api().GetPageMargins(report, &m.left, &m.top, &m.right, &m.bottom), 1);
    return m;
}

}  // namespace

// Takes one report through three saves: from the new report, from the file reopened and from the
// memory image reopened. Each result is compared with the first file, so anything lost or
// reordered in loading shows as a difference.
TEST(ReportApi, NewReportSavedAndReopenedByteIdentical) {
    // Later window counts are relative to this list, so engine windows left by something else do
    // not disturb them.
    const auto before = EngineWindows();
    HGREREPORT made = api().OpenReportNew();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(EngineWindows().size(), before.size() + 1) << "one engine window per report";
    EXPECT_EQ(marginsOf(made), (Margins{1250, 1000, 1250, 1000}));

    ScratchFile first("rpa");
    ScratchFile second("rpb");
    ScratchFile third("rpc");
    ASSERT_EQ(api().SaveToFile(made, first.path()), 1);
    // Taken while the report is still open; the vector outlives it and supplies the block for the
    // open from memory below.
    const std::vector<unsigned char> image = memoryImage(made);
    EXPECT_EQ(image, first.bytes()) << "the memory image is the file image";
    EXPECT_EQ(api().Close(made), 1);
    EXPECT_EQ(EngineWindows().size(), before.size()) << "closing destroys the engine window";

    HGREREPORT fromFile = api().OpenReportFromFile(first.path());
    ASSERT_NE(fromFile, nullptr);
    ASSERT_EQ(api().SaveToFile(fromFile, second.path()), 1);
    EXPECT_EQ(second.bytes(), first.bytes());
    EXPECT_EQ(api().Close(fromFile), 1);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, image.size());
    std::memcpy(GlobalLock(block), image.data(), image.size());
    GlobalUnlock(block);
    HGREREPORT fromMemory = api().OpenReportFromMemory(block);
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(GlobalSize(block), image.size()) << "the block stays the caller's, untouched";
    ASSERT_EQ(api().SaveToFile(fromMemory, third.path()), 1);
    EXPECT_EQ(third.bytes(), first.bytes());
    EXPECT_EQ(api().Close(fromMemory), 1);
    // Freed only after the report opened from it is closed.
    GlobalFree(block);
}

// Reads the default font, changes the margins, saves to another file and reads them back, so the
// sample itself is not written.
TEST(ReportApi, SampleReportPropertyChangedSavedAndReadBack) {
    HGREREPORT report = api().OpenReportFromFile(SampleReportPath().c_str());
    ASSERT_NE(report, nullptr) << SampleReportPath();

    HostString face = 0;
    // The flags start at -1, so one that the call does not fill in fails the 0 or 1 check below.
    // The height starts at 0 for the same reason.
    LONG height = 0, bold = -1, italic = -1, strikeOut = -1, underline = -1;
    ASSERT_EQ(api().GetDefaultFont(report, &face, &height, &bold, &italic, &strikeOut, &underline), 1);
    ASSERT_NE(face, 0u) << "the face name comes back in a new host string";
    EXPECT_GT(std::strlen(BastrelStringLock(face, nullptr)), 0u);
    EXPECT_NE(height, 0);
    for (LONG flag : {bold, italic, strikeOut, underline}) EXPECT_TRUE(flag == 0 || flag == 1);
    // The string belongs to the caller, who has to free it.
    BastrelStringFree(face);

    const Margins original = marginsOf(report);
    // The sides move by 250 and the top and bottom by 125, relative to what the sample holds, so
    // the new values differ from the old whatever those are.
    const Margins changed{original.left + 250, original.top + 125, original.right + 250, original.bottom + 125};
    EXPECT_NE(api().SetPageMargins(report, changed.left, changed.top, changed.right, changed.bottom), 0);
    EXPECT_EQ(marginsOf(report), changed);
    ScratchFile copy("rps");
    ASSERT_EQ(api().SaveToFile(report, copy.path()), 1);
    EXPECT_EQ(api().Close(report), 1);

    HGREREPORT again = api().OpenReportFromFile(copy.path());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(marginsOf(again), changed);
    EXPECT_EQ(api().Close(again), 1);
}

// Two reports opened from one file must share neither window nor model: a change to one, and then
// its closing, must leave the other as it was.
TEST(ReportApi, ReportsOpenedFromOneFileAreIndependent) {
    ScratchFile file("rpi");
    HGREREPORT made = api().OpenReportNew();
    ASSERT_EQ(api().SaveToFile(made, file.path()), 1);
    api().Close(made);

    const auto before = EngineWindows();
    HGREREPORT a = api().OpenReportFromFile(file.path());
    // Found before the second open; afterwards there would be two new windows and no telling which
    // belongs to a.
    HWND windowA = NewEngineWindow(before);
    HGREREPORT b = api().OpenReportFromFile(file.path());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(EngineWindows().size(), before.size() + 2) << "each report has its own engine window";
    ASSERT_NE(windowA, nullptr);

    api().SetPageMargins(a, 500, 500, 500, 500);
    EXPECT_EQ(marginsOf(a), (Margins{500, 500, 500, 500}));
    // Still the margins of a new report, as saved in the file, although a now has 500 on all
    // sides.
    EXPECT_EQ(marginsOf(b), (Margins{1250, 1000, 1250, 1000}));
    EXPECT_EQ(api().Close(a), 1);
    EXPECT_FALSE(IsWindow(windowA));
    EXPECT_EQ(marginsOf(b), (Margins{1250, 1000, 1250, 1000})) << "the other report lives on";
    EXPECT_EQ(api().Close(b), 1);
}

// Tries null arguments, a path without a file, a file of 300 equal bytes and a zeroed block. Each
// open must return null, and the window count at the end must be what it was.
TEST(ReportApi, FailedOpensLeaveNothingBehind) {
    ScratchFile garbage("rpg");
    garbage.write(std::vector<unsigned char>(300, 0x5A));
    // The constructor deletes the file it reserves, so this path names no file.
    ScratchFile missing("rpm");
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);

    const auto before = EngineWindows();
    // The null opens run outside the BoxAnswerer: a message box shown here would wait for a user.
    EXPECT_EQ(api().OpenReportFromFile(nullptr), nullptr);
    EXPECT_EQ(api().OpenReportFromMemory(nullptr), nullptr);
    {
        // Boxes that these opens show are answered with OK, so the test does not stop at a modal
        // box. The hook goes with the scope.
        BoxAnswerer boxes;
        EXPECT_EQ(api().OpenReportFromFile(missing.path()), nullptr);
        EXPECT_EQ(api().OpenReportFromFile(garbage.path()), nullptr);
        EXPECT_EQ(api().OpenReportFromMemory(junk), nullptr);
    }
    EXPECT_EQ(EngineWindows().size(), before.size()) << "a failed open destroys the window it made";
    GlobalFree(junk);
}

// Mixes API calls with messages sent straight to the engine window, so the effect of an export is
// checked in the engine and not just by its return value.
TEST(ReportApi, ItemsOfAReport) {
    const auto before = EngineWindows();
    HGREREPORT report = api().OpenReportNew();
    ASSERT_NE(report, nullptr);
    HWND engine = NewEngineWindow(before);
    ASSERT_NE(engine, nullptr);
    const auto amount =
        static_cast<DWORD>(SendMessageA(engine, WM_GRE_VARIABLE_CREATE, 3, reinterpret_cast<LPARAM>("Amount")));
    ASSERT_NE(amount, 0u);

    // Values kept with an item (the detail group here; variables keep none).
    const auto detail = static_cast<DWORD>(SendMessageA(engine, WM_GRE_GET_GROUP, 0, 0));
    ASSERT_NE(detail, 0u);
    EXPECT_EQ(api().BaseGetUserLong(report, detail), 0);
    api().BaseSetUserLong(report, detail, 4711);
    EXPECT_EQ(api().BaseGetUserLong(report, detail), 4711);
    // Setting returns the value held before: the item goes from 0 to 4711 to 12, and this call
    // gives back 4711.
    EXPECT_EQ(api().BaseSetUserLong(report, detail, 12), 4711) << "the engine's reply comes back";
    EXPECT_EQ(api().BaseGetUserLong(report, detail), 12);
    // Item 0 stands for no item: setting and getting both answer 0.
    EXPECT_EQ(api().BaseSetUserLong(report, 0, 1), 0);
    EXPECT_EQ(api().BaseGetUserLong(report, 0), 0);

    EXPECT_EQ(api().BaseDestroy(report, 0x0BADF00D), 0) << "an item the engine does not know is refused";
    EXPECT_EQ(api().BaseDestroy(report, 0), 0);
    EXPECT_EQ(api().BaseDestroy(report, amount), 1);
    // Looked up by name, since the number of a destroyed item proves nothing.
    EXPECT_EQ(SendMessageA(engine, WM_GRE_FIND_VARIABLE, 0, reinterpret_cast<LPARAM>("Amount")), 0)
        << "the item is deleted in the engine";
    EXPECT_EQ(api().Close(report), 1);
}

namespace {
// File-level, since the listener is registered by its address alone; the test clears it before the
// part it checks.
std::vector<uint32_t> g_actions;
// Keeps just the action code, in order of arrival.
void CALLBACK recordNotice(uintptr_t, HWND, uint32_t, uint32_t action, uint32_t, uint32_t, uint32_t, uint32_t) {
    g_actions.push_back(action);
}
}  // namespace

TEST(ReportApi, ClosingAReportWithAnOpenRunClosesTheRunFirst) {
    const auto before = EngineWindows();
    HGREREPORT report = api().OpenReportNew();
    ASSERT_NE(report, nullptr);
    HWND engine = NewEngineWindow(before);
    ASSERT_NE(engine, nullptr);
    // Registered before the run opens; from here on the notices go to recordNotice.
    ASSERT_EQ(SendMessageA(engine, WM_GRE_ADD_LISTENER, 1, reinterpret_cast<LPARAM>(&recordNotice)), 1);
    ASSERT_NE(SendMessageA(engine, WM_GRE_RUN_OPEN, 0, 0), 0);
    // Drops the notices from opening the run, so that the front of the list is the first one
    // caused by closing.
    g_actions.clear();
    EXPECT_EQ(api().Close(report), 1);
    EXPECT_FALSE(IsWindow(engine));
    // Stops the test before front and back are read from an empty list, and makes sure that they
    // are two separate notices.
    ASSERT_GE(g_actions.size(), 2u);
    EXPECT_EQ(g_actions.front(), GRE_NOTE_RUN_CLOSED) << "the run closes first";
    EXPECT_EQ(g_actions.back(), GRE_NOTE_ENGINE_DESTROYED) << "then the model and the window go";
}
