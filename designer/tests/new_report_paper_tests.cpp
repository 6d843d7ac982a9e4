// A new report takes the user's paper on every road of the designer that makes one: New,
// and New over a CSV file as the designer program makes it. Its page is the default
// printer's paper, or the regional settings' paper where there is no printer, and its
// margins are in the user's measure: 30 and 25 mm under metric settings, 1 1/4 and 1
// inch under U.S. ones. Rows: an A4 and a Letter printer of the tests' own (CUPS queues
// of the PDF printer's driver, scripts/print-queues) and none, under German, French, UK
// and U.S. settings.
#include <gtest/gtest.h>

#include <string>

#include "csv_columns.h"
#include "defaultprinter.h"
#include "designer_fixture.h"
#include "grectx.h"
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
    ASSERT_TRUE(own.made()) << "no printers of the tests' own: scripts/print-queues add BUILD makes them";
    const struct {
        std::string queue;
        int32_t width, height;  // 0: the regional settings' paper
    } printers[] = {{own.a4, 8268, 11693}, {own.letter, 8500, 11000}, {"", 0, 0}};
    g_csv = TempPath("new-report-paper.csv");
    WriteFileText(g_csv, "region,amount\nNorth,12\nSouth,7\n");
    const DefaultPrinterGuard keep;
    HostFrame host;
    for (const auto& printer : printers)
        for (const RegionalSettings& settings : kRegionalSettings) {
            SCOPED_TRACE((printer.queue.empty() ? std::string("no printer") : printer.queue) + ", " + settings.country +
                         " settings");
            UseAsDefaultPrinter(printer.queue);
            const RegionalSettingsInUse regional(settings);
            const bool metric = settings.measure[0] == '0';
            const bool a4 = printer.queue.empty() ? settings.paper[0] == '9' : printer.width == 8268;
            for (const bool overCsv : {false, true}) {
                SCOPED_TRACE(overCsv ? "New over a CSV file" : "New");
                DesignCreateRecord record = Record(nullptr, DSN_CREATE_NEW);
                if (overCsv) record.loadHook = MakeFromCsv;
                const HWND design = CreateDesign(host.hwnd(), &record);
                ASSERT_NE(design, nullptr);
                const GreEngineContext* ctx = GreContextOf(EngineOf(design));
                ASSERT_NE(ctx, nullptr);
                EXPECT_EQ(ctx->pageWidth, a4 ? 8268 : 8500);
                EXPECT_EQ(ctx->pageHeight, a4 ? 11693 : 11000);
                EXPECT_EQ(ctx->landscape, 0);
                EXPECT_STREQ(ctx->deviceName, printer.queue.c_str());
                // 30 and 25 mm to the thousandth of an inch; 1 1/4 and 1 inch.
                EXPECT_EQ(ctx->marginLeft, metric ? 1181 : 1250);
                EXPECT_EQ(ctx->marginRight, metric ? 1181 : 1250);
                EXPECT_EQ(ctx->marginTop, metric ? 984 : 1000);
                EXPECT_EQ(ctx->marginBottom, metric ? 984 : 1000);
                if (overCsv) {
                    EXPECT_GT(ctx->inputCount, 0) << "the report was made over the file";
                }
                DestroyWindow(design);
                Pump();
            }
        }
    DeleteFileA(g_csv.c_str());
}
