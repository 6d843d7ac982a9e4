// What the designer says about report files that it cannot take whole: one message for
// one fault, naming the file, on both roads a user opens a report by (a file given to the
// program, File > Open); a report that lost a record names once, when it opens, the
// formulas that show no value, and previews without another word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer_fixture.h"
#include "exvoral.h"
#include "plxprev.h"
#include "report_records.h"

namespace {

// The boxes and dialogs that making a Design window over the file brings up, each
// answered OK; the Design window is gone again.
std::vector<dsntest::SeenDialog> OpenedAtStart(HWND frame, const std::string& path, bool linked = false) {
    struct Start {
        HWND frame;
        DesignCreateRecord record;
        HWND design = nullptr;
    } start = {frame, dsntest::Record(path.c_str())};
    start.record.linkSampleData = linked ? 1 : 0;
    std::vector<dsntest::SeenDialog> seen = dsntest::AnswerDialogs(
        [](void* s) {
            auto* p = static_cast<Start*>(s);
            p->design = dsntest::CreateDesign(p->frame, &p->record);
        },
        &start, {{dsntest::Press, IDOK}, {dsntest::Press, IDOK}, {dsntest::Press, IDOK}});
    if (IsWindow(start.design)) {
        SendMessageA(dsntest::EngineOf(start.design), WM_GRE_SET_MODIFIED, 0, 0);
        DestroyWindow(start.design);
    }
    return seen;
}

// File > Open... over a Design window without a report: the file dialog, then what the
// designer says (the file dialog itself is left out).
std::vector<dsntest::SeenDialog> OpenedByCommand(HWND frame, const std::string& path) {
    DesignCreateRecord record = dsntest::Record();
    HWND design = dsntest::CreateDesign(frame, &record);
    std::vector<dsntest::SeenDialog> seen;
    dsntest::SendAnswered(design, WM_DSN_COMMAND, DSNCMD_OPEN, 0,
                          {{dsntest::ChooseFile, reinterpret_cast<LPARAM>(path.c_str())},
                           {dsntest::Press, IDOK},
                           {dsntest::Press, IDOK}},
                          &seen);
    if (!seen.empty()) seen.erase(seen.begin());
    DestroyWindow(design);
    return seen;
}

std::string Texts(const std::vector<dsntest::SeenDialog>& seen) {
    std::string texts;
    for (const auto& d : seen) texts += "[" + d.caption + ": " + d.text + "]";
    return texts;
}

TEST(ReportFileMessages, AFileThatCannotBeOpenedIsToldOnceWithItsName) {
    ASSERT_NE(dsntest::Library(), nullptr);
    std::vector<uint8_t> report = FileBytes(VELMORA_SAMPLE_REPORT);
    ASSERT_GT(report.size(), 36u);
    SetReportVersion(report, 104);
    const std::string newer = dsntest::TempPath("dsn-newer.hvl"), rows = dsntest::TempPath("dsn-rows.hvl"),
                      missing = dsntest::TempPath("dsn-no-such-report.hvl");
    PutFileBytes(newer, report);
    dsntest::WriteFileText(rows, "region,amount\r\n");
    DeleteFileA(missing.c_str());
    // The file dialog takes no missing file: a missing one comes only from the program's
    // command line.
    const struct {
        std::string path, message;
        bool byCommand;
    } files[] = {
        {newer, "File version 1.04 is not supported by this program.", true},
        {rows, rows + " is not a report file, or it is damaged.", true},
        {missing, "The report could not be opened.\n\n" + missing + ": there is no such file.", false},
    };
    dsntest::HostFrame frame;
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        std::vector<std::vector<dsntest::SeenDialog>> roads = {OpenedAtStart(frame.hwnd(), file.path)};
        if (file.byCommand) roads.push_back(OpenedByCommand(frame.hwnd(), file.path));
        for (const auto& seen : roads) {
            ASSERT_EQ(seen.size(), 1u) << Texts(seen);
            EXPECT_EQ(seen[0].text, file.message);
        }
    }
    DeleteFileA(newer.c_str());
    DeleteFileA(rows.c_str());
}

uint32_t Formula(HWND engine, const char* text) {
    GrePageInfo page = {};
    GreObjectBlock ob = {};
    ob.pointer = &page;
    SendMessageA(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    HEC context = reinterpret_cast<HEC>(static_cast<uintptr_t>(page.expressions));
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GEEParseString(context, text, "", nullptr, nullptr)));
}

// Over rows of region and amount: the default layout, a break group on region whose
// header says "Region: " and the region, and in the report footer a crosstab of the
// amounts by region; saved linked to the rows.
void SaveRegionReport(const std::string& csv, const std::string& report) {
    dsntest::HostFrame frame;
    std::vector<uint32_t> inputs;
    HWND design = dsntest::NewReportOverCsv(frame.hwnd(), csv, {{"region", GRE_TYPE_STRING}, {"amount", GRE_TYPE_NUMBER}},
                                            &inputs);
    HWND engine = dsntest::EngineOf(design);
    GreGroupCreateRecord group = {1, inputs[0], 0};
    ASSERT_NE(SendMessageA(engine, WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, reinterpret_cast<LPARAM>(&group)), 0);
    auto fieldIn = [&](int row, int slot, uint32_t formula) {
        GreLineCreateRecord line = {};
        line.block = dsntest::BlockOf(engine, row, slot);
        GreFieldCreateRecord field = {};
        field.line = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line)));
        field.formula = formula;
        field.left = 0;
        field.width = GRE_AUTOMATIC;
        field.adjust = GRE_ADJUST_DEFAULT;
        return static_cast<uint32_t>(SendMessageA(engine, WM_GRE_FIELD_CREATE, 0, reinterpret_cast<LPARAM>(&field)));
    };
    ASSERT_NE(fieldIn(1, GRE_SLOT_HEADER, Formula(engine, "'Region: ' & region")), 0u);
    const auto sales = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_CROSSTAB_CREATE, 1, reinterpret_cast<LPARAM>("Sales")));
    uint32_t rows[8] = {Formula(engine, "region")};
    GreObjectBlock ob = {};
    ob.object = sales;
    ob.pointer = rows;
    SendMessageA(engine, WM_GRE_CROSSTAB_SET_ROW_FORMULAS, 0, reinterpret_cast<LPARAM>(&ob));
    ob.pointer = nullptr;
    ob.value = Formula(engine, "amount");
    SendMessageA(engine, WM_GRE_CROSSTAB_SET_SERIES_OPTION, 0, reinterpret_cast<LPARAM>(&ob));
    const uint32_t table = fieldIn(9, GRE_SLOT_FOOTER, Formula(engine, "Sales"));
    ASSERT_NE(table, 0u);
    ob = {};
    ob.object = table;
    SendMessageA(engine, WM_GRE_FIELD_DEFAULT_TABS, 0, reinterpret_cast<LPARAM>(&ob));
    ASSERT_TRUE(dsntest::SaveAndClose(design, report));
}

// The demo's own kind of damage: the record of the input region gets a type this program
// does not know, and the user chooses to go on. The formulas that name region are told of
// once when the report opens; the preview and a copy of its pages say nothing more.
TEST(ReportFileMessages, AReportThatLostAnInputTellsItsFormulasOnceAtOpening) {
    ASSERT_NE(dsntest::Library(), nullptr);
    const std::string csv = dsntest::TempPath("dsn-lost-input.csv"), report = dsntest::TempPath("dsn-lost-input.hvl");
    dsntest::WriteFileText(csv, "region,amount\r\nNorth,125.5\r\nNorth,-3.25\r\nSouth,1000000\r\n");
    SaveRegionReport(csv, report);
    std::vector<uint8_t> bytes = FileBytes(report);
    ASSERT_TRUE(SetRecordType(bytes, 22, "region", 999));
    PutFileBytes(report, bytes);

    dsntest::HostFrame frame;
    struct Start {
        HWND frame;
        DesignCreateRecord record;
        HWND design = nullptr;
    } start = {frame.hwnd(), dsntest::Record(report.c_str())};
    start.record.linkSampleData = 1;
    std::vector<dsntest::SeenDialog> seen = dsntest::AnswerDialogs(
        [](void* s) {
            auto* p = static_cast<Start*>(s);
            p->design = dsntest::CreateDesign(p->frame, &p->record);
        },
        &start, {{dsntest::Press, IDOK}, {dsntest::Press, IDOK}});
    ASSERT_EQ(seen.size(), 2u) << Texts(seen);
    EXPECT_EQ(seen[0].text, "The report file holds a part this program does not know. Open the rest of it?");
    EXPECT_EQ(seen[1].caption, "Report File");
    EXPECT_EQ(seen[1].text, "These formulas name what the report does not have, or cannot be read, and "
                            "show no value:\nregion\n'Region: ' & region");
    HWND design = start.design;
    ASSERT_TRUE(IsWindow(design));

    // Previewed to its last page: the pages are made, and what the data file's lines no
    // longer fit (the lost input's column now meets the amounts' input) is told once.
    seen = dsntest::AnswerDialogs(
        [](void* d) {
            const HWND design = static_cast<HWND>(d);
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_LASTPAGE, 0);
            const DWORD end = GetTickCount() + 1500;  // what a page holds is told within milliseconds
            while (GetTickCount() < end) {
                dsntest::Pump();
                Sleep(10);
            }
        },
        design, {{dsntest::Press, IDOK}});
    ASSERT_EQ(seen.size(), 1u) << Texts(seen);
    EXPECT_EQ(seen[0].caption, "Report Data");
    EXPECT_NE(seen[0].text.find("amount: 3 values are no numbers and are left out of the totals"), std::string::npos)
        << seen[0].text;
    EXPECT_NE(seen[0].text.find("3 lines hold fields past the report's inputs"), std::string::npos) << seen[0].text;
    SendMessageA(dsntest::EngineOf(design), WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(design);
    DeleteFileA(report.c_str());
    DeleteFileA(csv.c_str());
}

}  // namespace
