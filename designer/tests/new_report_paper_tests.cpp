// A new report takes the user's paper on every road of the designer that makes
// one: New, and New over a CSV file as the designer program makes it. Its page
// is the default printer's paper, or the regional settings' paper where there
// is no printer, and its margins are in the user's measure: 30 and 25 mm under
// metric settings, 1 1/4 and 1 inch under U.S. ones. Rows: an A4 and a Letter
// printer of the tests' own (CUPS queues of the PDF printer's driver,
// scripts/print-queues) and none, under German, French, UK and U.S. settings.
#include <gtest/gtest.h>

#include <string>

#include "csv_columns.h"
#include "designer_fixture.h"
#include "grectx.h"
#include "new_report_page.h"
#include "printerqueue.h"

using namespace dsntest;

namespace {

std::string g_csv;

BOOL CALLBACK MakeFromCsv(HWND, HWND engine, uint32_t) {
    std::string why;
    const std::vector<csvcols::Column> columns = csvcols::ReadColumns(g_csv, csvcols::ListSeparator(), &why);
    if (!columns.empty()) csvcols::MakeReport(engine, g_csv, columns);
    return TRUE;
}

}  // namespace

TEST(NewReportPaper, EveryRoadOfTheDesignerTakesTheUsersPaperAndMeasure) {
    const TestPrinters own = TheTestPrinters();
    ASSERT_TRUE(own.made()) << "no printers of the tests' own: "
                               "scripts/print-queues add BUILD makes them";
    g_csv = TempPath("new-report-paper.csv");
    WriteFileText(g_csv, "region,amount\nNorth,12\nSouth,7\n");
    HostFrame host;
    ForEachPrinterAndSettings(own, [&](const std::string& queue, bool a4, bool metric) {
        for (const bool overCsv : {false, true}) {
            SCOPED_TRACE(overCsv ? "New over a CSV file" : "New");
            DesignCreateRecord record = Record(nullptr, DSN_CREATE_NEW);
            if (overCsv) record.loadHook = MakeFromCsv;
            const HWND design = CreateDesign(host.hwnd(), &record);
            ASSERT_NE(design, nullptr);
            const GreEngineContext* ctx = GreContextOf(EngineOf(design));
            ExpectNewReportPage(ctx, queue, a4, metric);
            if (overCsv) {
                EXPECT_GT(ctx->inputCount, 0) << "the report was made over the file";
            }
            DestroyWindow(design);
            Pump();
        }
    });
    DeleteFileA(g_csv.c_str());
}
