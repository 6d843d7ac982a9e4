/*
 * Checks that blocks from ToolsMemAlloc and ToolsMemRealloc start zeroed, report their exact size
 * and survive a failed resize.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "wendrix.h"

namespace {

TEST(Memory, BlocksAreZeroFilledAndKnowTheirSize) {
    auto* p = static_cast<unsigned char*>(ToolsMemAlloc(100));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(ToolsMemSize(p), 100u);
    std::memset(p, 0xAB, 100);
    p = static_cast<unsigned char*>(ToolsMemRealloc(p, 5000));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ToolsMemSize(p), 5000u);
    // The last old byte must survive the move.
    EXPECT_EQ(p[99], 0xAB);
    EXPECT_EQ(p[100], 0);  // the grown part starts at zero too
    EXPECT_EQ(p[4999], 0);
    ToolsMemFree(p);
    ToolsMemFree(nullptr);
}

TEST(Memory, FailedReallocKeepsTheOldBlock) {
    auto* p = static_cast<unsigned char*>(ToolsMemAlloc(16));
    ASSERT_NE(p, nullptr);
    p[3] = 7;
    // The result is not stored in p, so the old block can still be checked and freed.
    EXPECT_EQ(ToolsMemRealloc(p, 0xFFFFFFF0u), nullptr);
    EXPECT_EQ(ToolsMemSize(p), 16u);
    EXPECT_EQ(p[3], 7);
    EXPECT_EQ(ToolsMemAlloc(0xFFFFFFF8u), nullptr);
    ToolsMemFree(p);
}

}  // namespace
