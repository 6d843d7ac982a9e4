// The chart's containers: growth, reading past the end, and the packed blocks the
// engine is handed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphdata.h"

TEST(GraphContainers, GrowthKeepsExactCapacityAndClearsRecreatedSlots) {
    CGraphIntArray ints;
    ints.SetSize(3);
    ints.Fill(7);
    ints.SetSize(1);
    ints.SetSize(3);
    EXPECT_EQ(ints.GetAt(0), 7);
    EXPECT_EQ(ints.GetAt(1), 0) << "shrunk and grown again: zero, not the old value";
    EXPECT_EQ(ints.GetAt(2), 0);

    CGraphStringArray texts;
    texts.Add("a");
    texts.Add("b");
    texts.SetSize(1);
    texts.SetSize(2);
    EXPECT_STREQ(texts.GetAt(1), "");
    EXPECT_EQ(texts.Add("c"), 2u);

    CGraphDoubleArray doubles;
    EXPECT_EQ(doubles.GetData(), nullptr);
    doubles.SetAtGrow(4, 2.5);
    EXPECT_EQ(doubles.GetSize(), 5u);
    EXPECT_EQ(doubles.GetAt(4), 2.5);
    EXPECT_EQ(doubles.GetAt(9), 0.0);
    EXPECT_EQ(doubles.GetSize(), 5u) << "reading past the end does not grow";
    doubles.ElementAt(6) = 1;
    EXPECT_EQ(doubles.GetSize(), 7u);
    // Numbers live in locked global memory the engine can take as it is.
    EXPECT_NE(GlobalHandle(doubles.GetData()), nullptr);
    doubles.RemoveAll();
    EXPECT_EQ(doubles.GetData(), nullptr);
}

TEST(GraphContainers, TableRowsGrowEmptyUntilThePointCountIsSet) {
    CGraphDoubleTable table;
    table.GetRow(2).SetAtGrow(0, 1.0);
    EXPECT_EQ(table.GetSize(), 3u);
    EXPECT_EQ(table.GetRow(0).GetSize(), 0u) << "rows made by growing start empty";
    table.SetPointCount(4);
    for (uint32_t r = 0; r < 3; ++r) EXPECT_EQ(table.GetRow(r).GetSize(), 4u);
    CGraphIntTable empty;
    empty.SetPointCount(5);
    EXPECT_EQ(empty.GetPointCount(), 5u) << "kept also without rows";
}

TEST(GraphContainers, EmptyContainersPackToNull) {
    CGraphStringArray texts;
    EXPECT_EQ(texts.Pack(), nullptr);
    CGraphStringTable table;
    EXPECT_EQ(table.Pack(), nullptr);
    table.Resize(2, 0);
    EXPECT_EQ(table.Pack(), nullptr);
    GraphFreePacked(nullptr);  // ignored
}

// Two rows at three points, row 1 holding one value: point-major, missing values 0.
TEST(GraphContainers, TablesPackPointMajor) {
    CGraphIntTable ints;
    ints.Resize(2, 3);
    for (uint32_t p = 0; p < 3; ++p) ints.GetRow(0).ElementAt(p) = 10 + static_cast<int>(p);
    ints.GetRow(1).SetSize(1);
    ints.GetRow(1).ElementAt(0) = 20;
    ints.GetRow(0).SetAtGrow(5, 99);  // beyond the point count: not packed
    auto* v = static_cast<int32_t*>(ints.Pack());
    ASSERT_NE(v, nullptr);
    const int32_t expected[6] = {10, 20, 11, 0, 12, 0};
    EXPECT_EQ(std::memcmp(v, expected, sizeof expected), 0);
    EXPECT_EQ(GlobalSize(GlobalHandle(v)), sizeof expected);
    GraphFreePacked(v);

    CGraphDoubleTable doubles;
    doubles.Resize(2, 2);
    doubles.GetRow(0).ElementAt(1) = 1.5;
    doubles.GetRow(1).ElementAt(0) = -2;
    auto* d = static_cast<double*>(doubles.Pack());
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], -2.0);
    EXPECT_EQ(d[2], 1.5);
    EXPECT_EQ(d[3], 0.0);
    GraphFreePacked(d);
}

// Texts behind a pointer-sized table; each cut to 80 characters.
TEST(GraphContainers, TextsPackBehindTheirPointers) {
    CGraphStringArray texts;
    texts.Add(std::string(200, 'x').c_str());
    texts.Add("");
    texts.Add("end");
    auto* block = static_cast<char**>(texts.Pack());
    ASSERT_NE(block, nullptr);
    const size_t bytes = 3 * sizeof(char*) + 81 + 1 + 4;
    EXPECT_EQ(GlobalSize(GlobalHandle(block)), bytes);
    EXPECT_EQ(std::strlen(block[0]), 80u);
    EXPECT_EQ(block[0], reinterpret_cast<char*>(block) + 3 * sizeof(char*)) << "texts follow the table";
    EXPECT_STREQ(block[1], "");
    EXPECT_EQ(block[1], block[0] + 81);
    EXPECT_STREQ(block[2], "end");
    GraphFreePacked(block);

    // A table: pointers point-major, texts row by row, missing cells empty.
    CGraphStringTable table;
    table.Resize(2, 2);
    table.GetRow(0).ElementAt(0) = "a";
    table.GetRow(0).ElementAt(1) = "b";
    table.GetRow(1).SetSize(1);
    table.GetRow(1).ElementAt(0) = "c";
    auto* cells = static_cast<char**>(table.Pack());
    EXPECT_STREQ(cells[0], "a");
    EXPECT_STREQ(cells[1], "c");
    EXPECT_STREQ(cells[2], "b");
    EXPECT_STREQ(cells[3], "");
    EXPECT_EQ(cells[2], cells[0] + 2) << "row 0's texts first";
    GraphFreePacked(cells);
}

// Texts longer than the 80 characters the engine takes are cut so that the cut shows and
// names that part only past it keep their telling ends: in lists and in tables (data
// labels), whatever the order, with a long word or a difference in the middle; texts
// that fit are handed over as they are.
TEST(GraphContainers, LongTextsAreCutApart) {
    const std::string stem = "Quarterly revenue of the northern and western sales regions, all branches, fiscal ";
    const std::string word(100, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::vector<std::string> kept;  // what each packed text holds (a part of it), in order
    } cases[] = {
        {"years past the 80th character", {stem + "2023", stem + "2024", stem + "2025"}, {"2023", "2024", "2025"}},
        {"the same, another order, a short name between",
         {stem + "2025", "Total", stem + "2023", stem + "2024"}, {"2025", "Total", "2023", "2024"}},
        {"a difference in the middle of long names",
         {stem + "north " + std::string(60, '-'), stem + "south " + std::string(60, '-')}, {"north", "south"}},
        {"a long word parting late", {word + "A", word + "B"}, {"...A", "...B"}},
        {"one long title alone", {std::string(60, 'a') + " " + std::string(60, 'b')}, {std::string(60, 'a')}},
        {"texts that fit", {std::string(80, 'c'), "", "Region 1"}, {std::string(80, 'c'), "", "Region 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGraphStringArray list;
        CGraphStringTable table;
        table.Resize(1, static_cast<uint32_t>(c.texts.size()));
        for (size_t i = 0; i < c.texts.size(); ++i) {
            list.Add(c.texts[i].c_str());
            table.GetRow(0).ElementAt(static_cast<uint32_t>(i)) = c.texts[i].c_str();
        }
        for (auto* block : {static_cast<char**>(list.Pack()), static_cast<char**>(table.Pack())}) {
            ASSERT_NE(block, nullptr);
            for (size_t i = 0; i < c.texts.size(); ++i) {
                const std::string packed = block[i];
                EXPECT_LE(packed.size(), 80u) << packed;
                EXPECT_NE(packed.find(c.kept[i]), std::string::npos) << packed;
                if (c.texts[i].size() <= 80) {
                    EXPECT_EQ(packed, c.texts[i]);
                    continue;
                }
                EXPECT_NE(packed.find("..."), std::string::npos) << "the cut shows: " << packed;
                EXPECT_EQ(packed.substr(0, 8), c.texts[i].substr(0, 8)) << "its beginning first: " << packed;
                for (size_t j = 0; j < i; ++j) EXPECT_NE(packed, std::string(block[j])) << "read apart";
            }
            GraphFreePacked(block);
        }
    }
}
