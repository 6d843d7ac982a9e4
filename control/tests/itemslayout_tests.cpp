// The layout record built from chosen columns, byte by byte, and the report the engine
// lays out from it.
#include <gtest/gtest.h>

#include <cstring>

#include "cgreinput.h"
#include "failing_allocation.h"
#include "cgrereport.h"
#include "greproto.h"
#include "itemslayout.h"
#include "reportctlprops.h"

// Checks the raw record first, then frees it and has the report laid out from the same sources and
// columns. Offsets are written as numbers so that a change in the record's layout shows up here.
TEST(ItemsLayout, EntriesAreSpacedByDataTypeAndTheEngineLaysThemOut) {
    CGREReport report;
    ASSERT_TRUE(report.OpenNew());
    SourceInputList sources;
    const struct {
        const char* name;
        int32_t type;
    } columns[] = {{"Ordered", 1}, {"Amount", 3}, {"Photo", 5}, {"Customer", 4}};
    for (const auto& c : columns) {
        sources.Add(new SourceInputRecord("Orders", c.name, c.type));
        // Photo, of type 5, is listed as a source but gets no input in the report, so its entry
        // must carry 0 where the others carry an input's handle.
        if (c.type != 5) {
            ASSERT_TRUE(CGREInput(&report, 0u).Create(c.name, uint16_t(c.type), 0));
        }
    }
    const std::vector<CString> chosen = {"Ordered", "Amount", "Photo", "Customer"};
    HGLOBAL block = MakeItemsLayout(&report, sources, chosen);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalSize(block), 532u + 4 * 240);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    // Copies the bytes out instead of casting the pointer, which avoids alignment and aliasing
    // trouble at arbitrary offsets.
    auto word = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    };
    auto half = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, bytes + at, 2);
        return v;
    };
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), "Title");
    EXPECT_EQ(word(524), 2u | 8u | 16u);
    EXPECT_EQ(word(528), 4u);
    // Each column starts 250 after the end of the one before: 0 + 1500 + 250 = 1750, then 1750 +
    // 1250 + 250 = 3250. Photo takes no room, so Customer follows Amount directly.
    const struct {
        int32_t left, width;
        uint16_t adjust;
    } expected[] = {{0, 1500, 2}, {1750, 1250, 2}, {0, 0, 0}, {3250, 2000, 0}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(chosen[i]);
        const size_t at = 532 + 240 * i;
        EXPECT_EQ(word(at) != 0, columns[i].type != 5) << "the report's input of that name";
        EXPECT_EQ(int32_t(word(at + 4)), expected[i].left);
        EXPECT_EQ(int32_t(word(at + 8)), expected[i].width);
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + at + 12), static_cast<const char*>(chosen[i]));
        EXPECT_EQ(bytes[at + 76], 0) << "no format picture";
        EXPECT_EQ(half(at + 148), expected[i].adjust);
        EXPECT_EQ(half(at + 150), expected[i].adjust);
    }
    GlobalUnlock(block);
    GlobalFree(block);

    EXPECT_NE(BuildLayoutFromItems(&report, sources, chosen), 0);
    const uint32_t detail = report.GetBlock(0, 1);
    ASSERT_NE(detail, 0u);
    CPtrList fields;
    report.GetFields(fields);
    // A lower bound, because the layout may hold fields besides those of the three columns.
    EXPECT_GE(fields.GetCount(), 3) << "a field for each column of the report";
}

namespace {
// Has the signature of GlobalLock because it is called in its place, and fails as the real one
// does, with null.
LPVOID WINAPI refusedLock(HGLOBAL) { return nullptr; }
}  // namespace

// A block that cannot be locked gives no layout record and builds nothing.
TEST(ItemsLayout, ABlockThatCannotBeLockedGivesNoLayout) {
    CGREReport report;
    ASSERT_TRUE(report.OpenNew());
    SourceInputList sources;
    sources.Add(new SourceInputRecord("Orders", "Amount", 3));
    ASSERT_TRUE(CGREInput(&report, 0u).Create("Amount", 3, 0));
    const std::vector<CString> chosen = {"Amount"};
    // Installed only after the report and its input exist, so that their setup is not affected by
    // the refused lock.
    ReplacedImport lock(GetModuleHandleA(nullptr), "kernel32.dll", "GlobalLock",
                        reinterpret_cast<void*>(&refusedLock));
    ASSERT_TRUE(lock.armed());
    EXPECT_EQ(MakeItemsLayout(&report, sources, chosen), nullptr);
    EXPECT_EQ(BuildLayoutFromItems(&report, sources, chosen), 0);
    CPtrList fields;
    report.GetFields(fields);
    EXPECT_EQ(fields.GetCount(), 0);
}
