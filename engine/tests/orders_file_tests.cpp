// The orders file of the sample programs as they read it: a named file gives its own
// orders or an error with the reason, never orders made up in its place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "orders_fixture.h"
#include "sample_programs.h"
#include "wendrix.h"

namespace {

TEST(OrdersFile, ANamedFileGivesItsOrdersOrTheReasonItGivesNone) {
    orders::Api api;
    ASSERT_TRUE(api.load());
    TempFolder folder("gre_orders_file");
    const std::string titles = "region,city,order_date,customer,quantity,unit_price,amount\r\n";
    const std::string order = "North,Ayr,2024-01-05,Ann Lee,2,1.25,2.50\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool file;  // false: no file at all
        size_t orders;
        const char* reason;  // a part of the reason when there are none
    };
    const std::string withTitles = titles + order + "\r\nSouth,Bala,2024-01-06,Bo Ek,,2.00,\r\n";
    const std::string untitled = order;
    const std::string namesAlone = titles;
    const std::string otherColumns = "name,size\r\nAnn,3\r\n";
    const std::string textAmount = order + "South,Bala,2024-01-06,Bo Ek,1,2.00,lots\r\n";
    const std::string shortLine = order + "South,Bala,2024-01-06\r\n";
    // A quoted field keeps its commas and its doubled quotes, and loses its own quotes.
    const std::string quoted = "\"North\",Ayr,2024-01-05,\"Ann Lee\",2,\"1.25\",2.50\r\n"
                               "North,Ayr,2024-01-06,\"Lee, Ann \"\"Annie\"\"\",-3,1.25,-3.75\r\n";
    // Files as everyday tools write them: a UTF-8 mark with no title line, texts beyond
    // ASCII in UTF-8, UTF-16 with its mark, empty lines before the title line.
    const std::string marked = "\xEF\xBB\xBF" + order + "North,Ayr,2024-01-06,Bo Ek,1,2.00,2.00\r\n";
    const std::string accented = titles + order + "Nord,Ayr,2024-01-06,C\xC3\xA9line Garc\xC3\xAD" "a,1,2.00,2.00\r\n";
    std::string wide = "\xFF\xFE";
    for (char c : titles + order) wide += std::string{c, '\0'};
    const std::string blankFirst = "\r\n  \r\n" + titles + order + "South,Bala,2024-01-06,Bo Ek,1,2.00,x\r\n";
    const std::string binary = std::string("PK\x03\x04\0\0", 6) + order;
    const Case cases[] = {
        {"a title line, an empty line and empty numbers", withTitles, true, 2, ""},
        {"a UTF-8 mark and no title line", marked, true, 2, ""},
        {"UTF-8 texts beyond ASCII", accented, true, 2, ""},
        {"empty lines before the title line", blankFirst, true, 0, "line 5: its amount \"x\" is no number"},
        {"a file that is no text", binary, true, 0, "not a delimited text file"},
        {"UTF-16 with its mark", wide, true, 1, ""},
        {"no title line", untitled, true, 1, ""},
        {"quoted fields, one with a comma and quotes", quoted, true, 2, ""},
        {"a missing file", "", false, 0, "cannot be opened"},
        {"an empty file", "", true, 0, "holds no orders"},
        {"the columns' names alone", namesAlone, true, 0, "holds no orders"},
        {"other columns", otherColumns, true, 0, "line 1 has 2 fields"},
        {"an amount that is no number", textAmount, true, 0, "line 2: its amount \"lots\" is no number"},
        {"a line of three fields", shortLine, true, 0, "line 2 has 3 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("orders.csv");
        DeleteFileA(path.c_str());
        if (c.file) WriteBytes(path, Bytes(c.bytes.begin(), c.bytes.end()));
        std::string why = "unchanged";
        const std::vector<orders::Order> read = orders::ReadOrders(api, path, &why);
        EXPECT_EQ(read.size(), c.orders);
        std::vector<orders::Order> rows;
        EXPECT_EQ(orders::OrdersFrom(api, path, 3000, rows), c.orders > 0);
        EXPECT_EQ(rows.size(), c.orders) << "nothing made up for a named file";
        if (c.orders) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(read.empty() ? "" : read[0].customer, "Ann Lee");
        } else {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
    // The mark is no part of the first region; UTF-8 letters come in the system's code page.
    const std::string path = folder.file("orders.csv");
    WriteBytes(path, Bytes(marked.begin(), marked.end()));
    const std::vector<orders::Order> unmarked = orders::ReadOrders(api, path);
    ASSERT_EQ(unmarked.size(), 2u);
    EXPECT_EQ(unmarked[0].region, "North");
    WriteBytes(path, Bytes(accented.begin(), accented.end()));
    const std::vector<orders::Order> letters = orders::ReadOrders(api, path);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[1].customer, "C\xE9line Garc\xED" "a");
    // The quoted customer whole, its numbers read.
    WriteBytes(path, Bytes(quoted.begin(), quoted.end()));
    const std::vector<orders::Order> unquoted = orders::ReadOrders(api, path);
    ASSERT_EQ(unquoted.size(), 2u);
    EXPECT_EQ(unquoted[0].region, "North");
    EXPECT_EQ(unquoted[1].customer, "Lee, Ann \"Annie\"");
    EXPECT_DOUBLE_EQ(api.numToDouble(unquoted[0].price), 1.25);
    EXPECT_DOUBLE_EQ(api.numToDouble(unquoted[1].amount), -3.75);
    // Empty numbers are no values.
    WriteBytes(path, Bytes(withTitles.begin(), withTitles.end()));
    const std::vector<orders::Order> read = orders::ReadOrders(api, path);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(ToolsNumIsNull(read[1].quantity));
    EXPECT_TRUE(ToolsNumIsNull(read[1].amount));
    EXPECT_FALSE(ToolsNumIsNull(read[1].price));
    // Made-up orders only when no file is named.
    std::vector<orders::Order> madeUp;
    EXPECT_TRUE(orders::OrdersFrom(api, "", 30, madeUp));
    EXPECT_EQ(madeUp.size(), 30u);
}

// Every sample program that takes an orders file, given one that is not there, says so
// with the file's name and ends at once with status 1: none goes on to wait on a window
// of the libraries that finds the file missing, and none tells it in words of its own.
TEST(OrdersFile, EverySampleProgramNamesAMissingOrdersFileAndEndsAtOnce) {
    TempFolder folder("gre_orders_missing");
    const std::string csv = folder.file("no such orders.csv");
    const std::string out = folder.path;
    struct Program {
        const char* name;
        bool folderFirst;  // the output folder before the orders file
    };
    const Program programs[] = {
        {"pages_demo", false},       {"output_demo", false},    {"charts_report_demo", false},
        {"report_sheet_demo", false}, {"control_demo", false},  {"designer_demo", true},
        {"crosstab_demo", true},     {"design_demo", true},     {"chart_window_demo", true},
        {"sheet_demo", true},
    };
    std::vector<SampleRun> runs;
    for (const Program& p : programs)
        runs.emplace_back(p.name, p.folderFirst ? std::vector<std::string>{out, csv} : std::vector<std::string>{csv, out});
    // All started at once.
    RunSamples(runs, folder.path, 60000);
    for (const SampleRun& run : runs) {
        SCOPED_TRACE(run.program);
        EXPECT_TRUE(run.ended) << run.program << " had not ended within 60 s of its start over a missing orders file";
        EXPECT_EQ(run.status, 1u);
        EXPECT_NE(run.said.find("the orders file " + csv + " gives no orders: it cannot be opened"), std::string::npos)
            << run.said;
    }
}

// What the sample programs' reader took otherwise than the file holds it is told, by
// the rule of every reader of such files: in what ReadOrders tells, and on one line of a
// sample program's output over the file.
TEST(OrdersFile, WhatTheReaderLeftOutIsToldOnTheProgramsOutput) {
    orders::Api api;
    ASSERT_TRUE(api.load());
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string bin = self;
    bin.resize(bin.find_last_of('\\') + 1);
    TempFolder folder("gre_orders_told");
    const std::string titles = "region,city,order_date,customer,quantity,unit_price,amount\r\n";
    const std::string order = "North,Ayr,2024-01-05,Ann Lee,2,1.25,2.50\r\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* told;  // a part of the one line told; null: nothing told
    } cases[] = {
        {"a quote never closed in the last field", titles + order + "North,Ayr,2024-01-06,Bo Ek,1,2.00,\"2.00\r\n" + order,
         "Line 3: a quote is never closed"},
        {"a control byte in a customer", titles + order + "North,Ayr,2024-01-06,Bo\x07" "Ek,1,2.00,2.00\r\n",
         "1 value of the file holds control characters: the report leaves such values empty."},
        {"a character the code page lacks", titles + order + "North,Ayr,2024-01-06,Party \xF0\x9F\x8E\x89,1,2.00,2.00\r\n",
         "1 value of the file holds characters that the report's character set cannot show"},
        {"semicolons", "region;city;order_date;customer;quantity;unit_price;amount\r\nNorth;Ayr;2024-01-05;Ann Lee;2;1.25;2.50\r\n",
         nullptr},
        {"a clean file", titles + order, nullptr},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string csv = folder.file(("orders" + std::to_string(++made) + ".csv").c_str());
        WriteBytes(csv, Bytes(c.bytes.begin(), c.bytes.end()));
        std::string why;
        std::vector<std::string> told;
        const std::vector<orders::Order> read = orders::ReadOrders(api, csv, &why, &told);
        ASSERT_FALSE(read.empty()) << why;
        EXPECT_EQ(read[0].customer, "Ann Lee");
        EXPECT_EQ(told.size(), c.told ? 1u : 0u);
        if (c.told && !told.empty()) {
            EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
        }

        // The program says it on its output, on one line with the file's name.
        const std::string said = folder.file(("said" + std::to_string(made) + ".txt").c_str());
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileA(said.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                                 0, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = out;
        const std::string exe = bin + "pages_demo.exe";
        std::string line = "\"" + exe + "\" \"" + csv + "\" \"" + folder.file(("pages" + std::to_string(made)).c_str()) + "\"";
        PROCESS_INFORMATION process = {};
        const BOOL started =
            CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, bin.c_str(), &startup, &process);
        CloseHandle(out);
        ASSERT_TRUE(started);
        CloseHandle(process.hThread);
        if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "pages_demo had not ended within 120 s";
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 10000);
        }
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hProcess);
        EXPECT_EQ(status, 0u);
        const Bytes bytes = ReadBytes(said);
        const std::string text(bytes.begin(), bytes.end());
        const std::string head = "the orders file " + csv + ":";
        if (c.told) {
            const size_t at = text.find(head);
            ASSERT_NE(at, std::string::npos) << text;
            const std::string toldLine = text.substr(at, text.find('\n', at) - at);
            EXPECT_NE(toldLine.find(c.told), std::string::npos) << toldLine;
        } else {
            EXPECT_EQ(text.find(head), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("The report's rows:"), std::string::npos) << "the run over the orders read tells nothing";
    }
}

}  // namespace
