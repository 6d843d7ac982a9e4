// A new report takes the user's paper on the roads of the report object: the
// API's new report, and the report object's own (the report control's property
// sheet and its class palette start a new report so). Its page is the default
// printer's paper, or the regional settings' paper where there is no printer;
// its margins are in the user's measure. Rows: an A4 and a Letter printer of
// the tests' own (scripts/print-queues) and none, under German, French, UK and
// U.S. settings.
#include <gtest/gtest.h>

#include <string>

#include "api_fixture.h"
#include "cgrereport.h"
#include "new_report_page.h"
#include "printerqueue.h"

TEST(NewReportPaper, TheApiAndTheReportObjectTakeTheUsersPaperAndMeasure) {
    const TestPrinters own = TheTestPrinters();
    ASSERT_TRUE(own.made()) << "no printers of the tests' own: "
                               "scripts/print-queues add BUILD makes them";
    ForEachPrinterAndSettings(own, [](const std::string& queue, bool a4, bool metric) {
        const auto check = [&](HWND engine) { ExpectNewReportPage(GreContextOf(engine), queue, a4, metric); };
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
    });
}
