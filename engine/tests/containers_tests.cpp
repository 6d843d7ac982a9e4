// The engine's small containers: the sorted array, the list of distinct decimal
// values and the pool of freed blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine_fixture.h"
#include "gman.h"
#include "grearray.h"
#include "unique.h"
#include "wendrix.h"

namespace {

// Reads through GreArrayGet in index order. A null array has the count -1, so the loop does not
// run and the result is empty.
std::vector<int32_t> contents(const GreArray* array) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < GreArrayCount(array); ++i) v.push_back(GreArrayGet(array, i));
    return v;
}

// Insert takes the address of the pointer because growing may move the block, and answers the
// value's index whether it was added or already there. 5 goes to 0, 3 pushes it to 1, the second 5
// answers 1, 9 goes to 2, and -7 moves them all up by one.
TEST(GreArray, KeepsDistinctValuesInOrderAndAnswersTheirIndex) {
    GreArray* array = GreArrayCreate(0, 0);  // becomes capacity 1, growth 1
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->capacity, 1);
    EXPECT_EQ(array->growth, 1);
    EXPECT_EQ(GreArrayInsert(&array, 5), 0);
    EXPECT_EQ(GreArrayInsert(&array, 3), 0);
    EXPECT_EQ(GreArrayInsert(&array, 5), 1);  // already there: its index, nothing added
    EXPECT_EQ(GreArrayInsert(&array, 9), 2);
    EXPECT_EQ(GreArrayInsert(&array, -7), 0);  // negatives first
    EXPECT_EQ(contents(array), (std::vector<int32_t>{-7, 3, 5, 9}));
    EXPECT_EQ(array->self, array);  // the block moved as it grew; its own address follows
    EXPECT_EQ(GreArrayFree(array), 1);
    EXPECT_EQ(GreArrayFree(nullptr), 0);
    EXPECT_EQ(GreArrayCount(nullptr), -1);
    EXPECT_EQ(GreArrayInsert(nullptr, 1), -1);
}

// 2000 draws from the 1500 values -750 to 749 must repeat some, so insertion and finding are both
// exercised while the array grows by 3. The set holds the expected result, and the fixed seed
// gives the same draws in each run.
TEST(GreArray, StaysSortedAndUniqueThroughManyGrowths) {
    GreArray* array = GreArrayCreate(1, 3);
    std::mt19937 random(7);
    std::set<int32_t> expected;
    for (int i = 0; i < 2000; ++i) {
        const int32_t value = static_cast<int32_t>(random() % 1500) - 750;
        expected.insert(value);
        // The index holds for the moment only, since a smaller value inserted later moves this one
        // up; it is checked at once.
        const int32_t at = GreArrayInsert(&array, value);
        ASSERT_GE(at, 0);
        ASSERT_EQ(GreArrayGet(array, at), value);
    }
    EXPECT_EQ(contents(array), std::vector<int32_t>(expected.begin(), expected.end()));
    EXPECT_LT(array->count, array->capacity);  // one spare entry always
    GreArrayFree(array);
}

// A bad index and a null array both give 0 and an error box, but with different numbers in the
// text. WatchBoxes collects the boxes raised while its function runs.
TEST(GreArray, ReadingOutsideTheEntriesIsReportedAndGivesZero) {
    GreArray* array = GreArrayCreate(4, 4);
    GreArrayInsert(&array, 11);
    GreArrayInsert(&array, 12);
    std::vector<int32_t> values;
    const auto boxes = WatchBoxes([&] {
        values.push_back(GreArrayGet(array, -1));
        values.push_back(GreArrayGet(array, 2));  // index == count: the spare entry
        values.push_back(GreArrayGet(nullptr, 0));
    });
    EXPECT_EQ(values, (std::vector<int32_t>{0, 0, 0}));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Internal Error: GREARRAY164");
    EXPECT_EQ(boxes[1].text, "Internal Error: GREARRAY164");
    EXPECT_EQ(boxes[2].text, "Internal Error: GREARRAY162");
    EXPECT_EQ(boxes[0].caption, "Velmora");
    GreArrayFree(array);
}

// A decimal cell of a small integer, or the null value.
std::vector<unsigned char> number(int32_t n) {
    std::vector<unsigned char> cell(13);
    ToolsNumFromLong(cell.data(), n);
    return cell;
}

// Each add answers the number of distinct values so far. A null leaves that number as it is, so it
// is 0 on an empty list and 1 after the first value. A null list answers 0 as well.
TEST(GreUniqueList, CountsDistinctValuesIgnoringNulls) {
    GreUniqueList* list = GreUniqueListCreate();
    ASSERT_NE(list, nullptr);
    std::vector<unsigned char> null(13);
    ToolsNumSetNull(null.data());
    EXPECT_EQ(GreUniqueListAdd(list, null.data()), 0u);
    EXPECT_EQ(GreUniqueListAdd(list, number(1).data()), 1u);
    EXPECT_EQ(GreUniqueListAdd(list, number(1).data()), 1u);
    EXPECT_EQ(GreUniqueListAdd(list, null.data()), 1u);
    EXPECT_EQ(GreUniqueListAdd(list, number(2).data()), 2u);
    // Capacity is counted in bytes: 100 cells of 13.
    EXPECT_EQ(list->capacity, 1300u);
    // A reset gives up the block too, not just the count, and the list can be filled again
    // afterwards.
    GreUniqueListReset(list);
    EXPECT_EQ(list->count, 0u);
    EXPECT_EQ(list->capacity, 0u);
    EXPECT_EQ(GreUniqueListAdd(list, number(2).data()), 1u);
    GreUniqueListDestroy(list);
    EXPECT_EQ(GreUniqueListAdd(nullptr, number(2).data()), 0u);
}

TEST(GreUniqueList, DoublesItsBlockAndFindsValuesInAnyOrder) {
    GreUniqueList* list = GreUniqueListCreate();
    // 100 different values fill the first block exactly, so it has not grown yet.
    for (int32_t n = 0; n < 100; ++n) GreUniqueListAdd(list, number(n * 7).data());
    EXPECT_EQ(list->capacity, 1300u);
    // The 101st value no longer fits, and the block doubles to 200 cells, 2600 bytes.
    EXPECT_EQ(GreUniqueListAdd(list, number(100000).data()), 101u);
    EXPECT_EQ(list->capacity, 2600u);
    EXPECT_EQ(GreUniqueListAdd(list, number(7).data()), 101u);  // found after the growth too
    // Values arriving scattered, each again later in another order, count once each.
    std::vector<int32_t> values(3000);
    // 1237 and 3000 have no common factor, so this gives each number from -1500 to 1499 once,
    // scattered: -1500, -263, 974, -789 and so on.
    for (int32_t i = 0; i < 3000; ++i) values[i] = (i * 1237) % 3000 - 1500;
    GreUniqueListReset(list);
    for (int32_t v : values) GreUniqueListAdd(list, number(v).data());
    std::reverse(values.begin(), values.end());
    for (int32_t v : values) EXPECT_EQ(GreUniqueListAdd(list, number(v).data()), 3000u) << v;
    // Doubling from 100 cells, 3200 is the first size that holds 3000 values.
    EXPECT_EQ(list->capacity, 3200u * 13);
    GreUniqueListDestroy(list);
}

TEST(GreUniqueList, NumbersAreOneValueHoweverTheirCellsArePadded) {
    // A cell's length byte counts the stored bytes; a longer cell padded with what its
    // sign pads with holds the same number.
    std::vector<unsigned char> shortCell = number(5);
    std::vector<unsigned char> padded = shortCell;
    // Claims four more stored bytes. The cell was created zero-filled, and zero is what a positive
    // number is padded with.
    padded[0] = static_cast<unsigned char>(shortCell[0] + 4);
    // At most 8 stored bytes, 4 more and the length byte make 13, so the padded cell stays inside
    // its array.
    ASSERT_LE(shortCell[0], 8);
    ASSERT_EQ(ToolsNumCompare(shortCell.data(), padded.data()), 0);
    GreUniqueList* list = GreUniqueListCreate();
    EXPECT_EQ(GreUniqueListAdd(list, shortCell.data()), 1u);
    EXPECT_EQ(GreUniqueListAdd(list, padded.data()), 1u);
    EXPECT_EQ(GreUniqueListAdd(list, number(-5).data()), 2u);
    GreUniqueListDestroy(list);
}

// Eight texts, of which "fig" and "apple" come twice, leave six. An empty or null text is not
// counted, as a null number is not.
TEST(GreUniqueList, CountsTextsByTheirComparisonInAnyOrder) {
    GreUniqueList* list = GreUniqueListCreate();
    const char* const texts[] = {"pear", "Apple", "fig", "apple", "Pear", "fig", "kiwi", "apple"};
    uint32_t counted = 0;
    for (const char* text : texts) counted = GreUniqueListAddText(list, text);
    EXPECT_EQ(counted, 6u);  // lstrcmpA tells the cases apart
    EXPECT_EQ(GreUniqueListAddText(list, ""), 6u);
    EXPECT_EQ(GreUniqueListAddText(list, nullptr), 6u);
    // Frees the texts the list holds and empties it; the list itself stays usable until it is
    // destroyed, as the next add shows.
    GreUniqueListFreeTexts(list);
    EXPECT_EQ(list->count, 0u);
    EXPECT_EQ(GreUniqueListAddText(list, "fig"), 1u);
    GreUniqueListFreeTexts(list);
    GreUniqueListDestroy(list);
}

// The size goes in as the bytes wanted and comes back as those of the block given: 100 asked, 200
// received. The block is filled with 0xAB first to show that its whole length is cleared, not just
// the 100 bytes asked for.
TEST(Gman, ReusesTheFirstBlockThatFitsZeroFilled) {
    Gman* pool = GmanCreate(2);
    ASSERT_NE(pool, nullptr);
    auto* big = static_cast<unsigned char*>(ToolsMemAlloc(200));
    std::fill(big, big + 200, 0xAB);
    GmanRelease(pool, big);
    EXPECT_EQ(pool->held, 1u);
    uint32_t size = 100;
    auto* got = static_cast<unsigned char*>(GmanAlloc(pool, &size));
    EXPECT_EQ(got, big);
    EXPECT_EQ(size, 200u);
    EXPECT_TRUE(std::all_of(got, got + 200, [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(pool->held, 0u);
    GmanRelease(pool, got);
    GmanDestroy(pool);
}

// The held block of 16 bytes is taken and enlarged instead of being left in the pool, so nothing
// is held afterwards. The size then stays at the 64 asked for.
TEST(Gman, GrowsAHeldBlockThatIsTooSmall) {
    Gman* pool = GmanCreate(3);
    GmanRelease(pool, ToolsMemAlloc(16));
    uint32_t size = 64;
    auto* got = static_cast<unsigned char*>(GmanAlloc(pool, &size));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(size, 64u);
    EXPECT_GE(ToolsMemSize(got), 64u);
    EXPECT_TRUE(std::all_of(got, got + 64, [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(pool->held, 0u);
    // A block handed out belongs to the caller, so it is freed here and not by the pool.
    ToolsMemFree(got);
    GmanDestroy(pool);
}

TEST(Gman, KeepsNoMoreBlocksThanSlots) {
    Gman* pool = GmanCreate(2);
    // Releasing passes the block to the pool, so no pointer to it is kept here.
    for (int i = 0; i < 3; ++i) GmanRelease(pool, ToolsMemAlloc(32));
    EXPECT_EQ(pool->held, 2u);  // the third was freed
    EXPECT_NE(pool->slot[0], nullptr);
    EXPECT_NE(pool->slot[1], nullptr);
    GmanDestroy(pool);
}

// A pool without slots and the release of a null block are each reported; destroying the pool adds
// no third box.
TEST(Gman, ReportsMisuse) {
    const auto boxes = WatchBoxes([] {
        Gman* pool = GmanCreate(0);
        GmanRelease(pool, nullptr);
        GmanDestroy(pool);
    });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Internal Error: GMAN45");
    EXPECT_EQ(boxes[1].text, "Internal Error: GMAN104");
}

}  // namespace
