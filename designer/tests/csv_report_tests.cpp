// A new report from a user's CSV file, made as the report designer program makes one
// (csv_columns.h: the columns read, an input each, the link, the default layout) in a
// Design window, and its first preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "csv_columns.h"
#include "designer_fixture.h"
#include "grectx.h"
#include "grepagefill.h"
#include "grepagestore.h"

using namespace dsntest;

namespace {

std::string g_csv;  // the file the next new report is made over

BOOL CALLBACK MakeFromCsv(HWND, HWND engine, uint32_t) {
    std::string why;
    const std::vector<csvcols::Column> columns = csvcols::ReadColumns(g_csv, csvcols::ListSeparator(), &why);
    if (!columns.empty()) csvcols::MakeReport(engine, g_csv, columns);
    return TRUE;
}

struct Shown {
    std::string text;
    int32_t width;  // as the report's device measures it in the run's font
    int32_t room;   // of the box it was laid out in
};

// The texts of the preview's current page.
std::vector<Shown> PreviewTexts(HWND engine) {
    std::vector<Shown> shown;
    GreEngineContext* ctx = GreContextOf(engine);
    const GrePageStores* stores = ctx ? GreCurrentPageStores(ctx) : nullptr;
    if (!stores) return shown;
    HDC dc = CreateCompatibleDC(nullptr);
    for (uint32_t i = 0; i < stores->textRunCount; ++i) {
        const auto* run =
            static_cast<const GreTextRun*>(GreStoreEntry(stores->textRuns, stores->textRunCount, i, GRE_TEXT_RUN_STORE));
        const HGDIOBJ old = SelectObject(dc, run->font);
        SIZE size = {};
        GetTextExtentPoint32A(dc, run->text, static_cast<int>(run->length), &size);
        SelectObject(dc, old);
        shown.push_back({std::string(run->text, run->length), size.cx, run->extentX});
    }
    DeleteDC(dc);
    return shown;
}

}  // namespace

// Amounts of 5, 7 and 9 digits before the point, negative ones, one and two decimals in
// one column, and dates with their times: the first preview shows every value whole,
// with no "#" in place of a number, and a column's amounts with one number of decimals.
TEST(CsvReport, TheFirstPreviewShowsEveryAmountAndDateWholeWithOneNumberOfDecimals) {
    const struct {
        const char* what;
        std::string csv;
        std::vector<std::string> amounts;  // as the preview shows them
    } cases[] = {
        {"wide and negative amounts",
         "region,amount,paid_on\r\nNorth,94759.52,2024-12-28 23:59:59\r\nSouth,-12345.67,2024-09-30\r\n"
         "East,1234567.5,2024-12-18T08:15\r\nWest,-123456789.25,2024-11-30\r\n",
         {"94759.52", "-12345.67", "1234567.50", "-123456789.25"}},
        {"decimals down a column", "region,amount,paid_on\r\nNorth,3.01,2024-01-31\r\nNorth,30.1,2024-12-28\r\nSouth,33.11,\r\n",
         {"3.01", "30.10", "33.11"}},
    };
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_csv = std::string(folder) + "dsn-csv-report.csv";
        std::string bytes = c.csv;
        for (char& ch : bytes)
            if (ch == ',') ch = csvcols::ListSeparator();
        HANDLE file = CreateFileA(g_csv.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);

        HostFrame host;
        DesignCreateRecord record = Record(nullptr, DSN_CREATE_NEW);
        record.linkSampleData = 1;
        record.loadHook = MakeFromCsv;
        const HWND design = CreateDesign(host.hwnd(), &record);
        ASSERT_TRUE(design);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        Pump();
        const std::vector<Shown> shown = PreviewTexts(EngineOf(design));
        std::string all;
        for (const Shown& s : shown) all += "[" + s.text + "] ";
        for (const Shown& s : shown) {
            EXPECT_EQ(s.text.find('#'), std::string::npos) << all;
            EXPECT_LE(s.width, s.room) << s.text << " is cut";
        }
        for (const std::string& amount : c.amounts)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.text == amount; }))
                << amount << " is not among " << all;
        DestroyWindow(design);
        DeleteFileA(g_csv.c_str());
    }
}
