// A new report takes the user's paper on the roads of the report object: the API's new
// report, and the report object's own (the report control's property sheet and its class
// palette start a new report so). Its page is the default printer's paper, or the
// regional settings' paper where there is no printer; its margins are in the user's
// measure. Rows: an A4 and a Letter printer of the tests' own (scripts/print-queues) and
// none, under German, French, UK and U.S. settings.
#include <gtest/gtest.h>

#include <string>

#include "api_fixture.h"
#include "cgrereport.h"
#include "defaultprinter.h"
#include "grectx.h"
#include "printerqueue.h"

TEST(NewReportPaper, TheApiAndTheReportObjectTakeTheUsersPaperAndMeasure) {
    const TestPrinters own = TheTestPrinters();
    ASSERT_TRUE(own.made()) << "no printers of the tests' own: scripts/print-queues add BUILD makes them";
    const struct {
        std::string queue;
        bool a4;  // without a printer: the regional settings' paper
    } printers[] = {{own.a4, true}, {own.letter, false}, {"", false}};
    const DefaultPrinterGuard keep;
    for (const auto& printer : printers)
        for (const RegionalSettings& settings : kRegionalSettings) {
            SCOPED_TRACE((printer.queue.empty() ? std::string("no printer") : printer.queue) + ", " + settings.country +
                         " settings");
            UseAsDefaultPrinter(printer.queue);
            const RegionalSettingsInUse regional(settings);
            const bool metric = settings.measure[0] == '0';
            const bool a4 = printer.queue.empty() ? settings.paper[0] == '9' : printer.a4;
            const auto check = [&](HWND engine) {
                const GreEngineContext* ctx = GreContextOf(engine);
                ASSERT_NE(ctx, nullptr);
                EXPECT_STREQ(ctx->deviceName, printer.queue.c_str());
                EXPECT_EQ(ctx->pageWidth, a4 ? 8268 : 8500);
                EXPECT_EQ(ctx->pageHeight, a4 ? 11693 : 11000);
                EXPECT_EQ(ctx->landscape, 0);
                EXPECT_EQ(ctx->marginLeft, metric ? 1181 : 1250);
                EXPECT_EQ(ctx->marginRight, metric ? 1181 : 1250);
                EXPECT_EQ(ctx->marginTop, metric ? 984 : 1000);
                EXPECT_EQ(ctx->marginBottom, metric ? 984 : 1000);
            };
            {
                SCOPED_TRACE("the API");
                const auto before = EngineWindows();
                HGREREPORT made = api().OpenReportNew();
                ASSERT_NE(made, nullptr);
                check(NewEngineWindow(before));
                api().Close(made);
            }
            {
                SCOPED_TRACE("the report object");
                CGREReport report;
                ASSERT_EQ(report.OpenNew(), 1);
                check(report.GetEngineWindow());
            }
        }
}
