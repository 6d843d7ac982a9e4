// The table behind object handles.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "grehandle.h"
#include "greproto.h"

namespace {

// Calls the object table directly, with plain ints as records because their addresses are what is
// compared. Tables start zero-initialised, give out a handle for each record added, and go to
// GreObjectTableFree near the end of a test. In between, the tests mix adds, lookups and removals
// and check that a handle leads to its own record until it is removed.
TEST(ObjectTable, HandlesAreNeverIssuedTwice) {
    GreObjectTable table = {};
    int records[3];
    std::set<uint32_t> issued;
    for (int round = 0; round < 200; ++round) {
        const uint32_t h = GreObjectTableAdd(&table, &records[round % 3], GRE_KIND_FIELD);
        ASSERT_NE(h, 0u);
        EXPECT_TRUE(issued.insert(h).second) << "handle " << h << " issued again";
        GreObjectTableRemove(&table, h);
    }
    // A second table (another engine window) never gets the first one's handles.
    GreObjectTable other = {};
    // This table starts zeroed like the first, so a counter kept inside the table would start over
    // and repeat a handle.
    EXPECT_EQ(issued.count(GreObjectTableAdd(&other, &records[0], GRE_KIND_BOX)), 0u);
    GreObjectTableFree(&table);
    GreObjectTableFree(&other);
}

TEST(ObjectTable, LooksUpOnlyWhatIsInTheTable) {
    GreObjectTable table = {};
    int a = 0, b = 0;
    const uint32_t ha = GreObjectTableAdd(&table, &a, GRE_KIND_LINE);
    const uint32_t hb = GreObjectTableAdd(&table, &b, GRE_KIND_BLOCK);
    uint16_t kind = 0;
    EXPECT_EQ(GreObjectTableLookup(&table, ha, &kind), &a);
    EXPECT_EQ(kind, GRE_KIND_LINE);
    EXPECT_EQ(GreObjectTableLookup(&table, hb, &kind), &b);
    EXPECT_EQ(kind, GRE_KIND_BLOCK);
    EXPECT_EQ(GreObjectTableLookup(&table, 0, &kind), nullptr);
    EXPECT_EQ(GreObjectTableLookup(&table, hb + 1000, &kind), nullptr);
    EXPECT_TRUE(GreObjectTableRemove(&table, ha));
    EXPECT_FALSE(GreObjectTableRemove(&table, ha));
    EXPECT_EQ(GreObjectTableLookup(&table, ha, nullptr), nullptr);
    EXPECT_EQ(GreObjectTableLookup(&table, hb, nullptr), &b);
    EXPECT_EQ(GreObjectTableAdd(&table, nullptr, GRE_KIND_BOX), 0u);
    GreObjectTableFree(&table);
    EXPECT_EQ(GreObjectTableLookup(&table, hb, nullptr), nullptr);
}

// Removals in any order keep every other entry reachable, through many growths.
TEST(ObjectTable, SurvivesRandomAddsAndRemovals) {
    GreObjectTable table = {};
    std::map<uint32_t, int*> live;
    static int cells[4096];
    std::mt19937 random(3);
    for (int step = 0; step < 20000; ++step) {
        // Two steps in three add on average, so about 6,700 entries remain after 20,000 steps. An
        // empty map forces an add, which keeps the modulo below from dividing by zero.
        if (live.empty() || random() % 3 != 0) {
            // One cell can be stored under several handles at once, so the model is keyed by
            // handle.
            int* record = &cells[random() % 4096];
            const uint32_t h = GreObjectTableAdd(&table, record, GRE_KIND_INPUT);
            ASSERT_NE(h, 0u);
            live[h] = record;
        } else {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            ASSERT_TRUE(GreObjectTableRemove(&table, it->first));
            live.erase(it);
        }
    }
    EXPECT_EQ(table.count, live.size());
    for (const auto& [h, record] : live) ASSERT_EQ(GreObjectTableLookup(&table, h, nullptr), record) << h;
    GreObjectTableFree(&table);
}

}  // namespace
