// The crosstab that Quick Crosstabs makes over a date column of a user's CSV file, in a
// report with break groups that was saved and opened again: previewed to its last page
// with the preview's own button and copied as text, every year's cells the sums of the
// file's rows, in bands down the page. A fault of the page (a crosstab whose headings and
// one year's statistics are wider than its field) is told once, after the page is drawn,
// in a box that the frame owns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "dialog_fixture.h"
#include "plxprev.h"
#include "real_input.h"

namespace {

enum : int { kCategories = 1308, kAdd = 1310, kEditor = 1313, kNext = 1326, kName = 1307, kFormulaText = 1002 };
constexpr int kReportRow = 9;
const char* const kRegions[] = {"Coast", "North", "Hills"};
constexpr int kFirstYear = 2012, kLastYear = 2025;

// Orders of three regions over fourteen years, sorted by region and date: negative and big
// amounts, a zero, one without an amount. The sums by region and year go to `sums`.
std::string OrdersCsv(std::map<std::string, std::map<int, double>>& sums) {
    std::string csv = "region,order_date,amount\r\n";
    int n = 0;
    for (const char* region : kRegions)
        for (int year = kFirstYear; year <= kLastYear; ++year)
            for (int month : {2, 7, 11}) {
                ++n;
                char line[96];
                if (n == 17) {
                    std::snprintf(line, sizeof line, "%s,%d-%02d-%02d,\r\n", region, year, month, 3 + n % 20);
                } else {
                    const double amount = n % 11 == 0 ? 0.0 : (n % 3 == 0 ? -1.0 : 1.0) * (n * 7919 % 1000000) / 4.0;
                    std::snprintf(line, sizeof line, "%s,%d-%02d-%02d,%.2f\r\n", region, year, month, 3 + n % 20, amount);
                    sums[region][year] += amount;
                }
                csv += line;
            }
    return csv;
}

// A report over the file as the designer program makes one (inputs, link, default
// layout), with break groups on region and order_date, saved.
void SaveGroupedReport(const std::string& csv, const std::string& report) {
    dsntest::HostFrame frame;
    std::vector<uint32_t> inputs;
    HWND design = dsntest::NewReportOverCsv(
        frame.hwnd(), csv, {{"region", GRE_TYPE_STRING}, {"order_date", GRE_TYPE_DATE}, {"amount", GRE_TYPE_NUMBER}},
        &inputs);
    HWND engine = dsntest::EngineOf(design);
    for (GreGroupCreateRecord group : {GreGroupCreateRecord{1, inputs[0], 0}, GreGroupCreateRecord{2, inputs[1], 0}})
        ASSERT_NE(SendMessageA(engine, WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, reinterpret_cast<LPARAM>(&group)), 0);
    ASSERT_TRUE(dsntest::SaveAndClose(design, report));
}

// Boxes as they come up: what they say, who owns them, and how often the preview had
// painted by then. Each is answered OK.
struct BoxSeen {
    std::string text;
    HWND owner;
    int paints;
};
std::vector<BoxSeen>* g_seen = nullptr;
int g_paints = 0;
HHOOK g_hook = nullptr;
WNDPROC g_barProc = nullptr;

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++g_paints;
    return CallWindowProcA(g_barProc, window, message, wParam, lParam);
}

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    HWND box = reinterpret_cast<HWND>(wParam);
    char cls[16] = {};
    if (code == HCBT_ACTIVATE && g_seen && GetClassNameA(box, cls, sizeof cls) && std::string(cls) == "#32770") {
        char text[512] = {};
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        g_seen->push_back({text, GetWindow(box, GW_OWNER), g_paints});
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

// The boxes of what the action and the two seconds after it dispatch.
std::vector<BoxSeen> Watch(const std::function<void()>& action) {
    std::vector<BoxSeen> seen;
    g_seen = &seen;
    g_hook = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
    action();
    const DWORD end = GetTickCount() + 2000;  // what is held is shown within milliseconds
    while (GetTickCount() < end) {
        dsntest::Pump();
        Sleep(10);
    }
    UnhookWindowsHookEx(g_hook);
    g_seen = nullptr;
    return seen;
}

// A number as the crosstab shows it, and half of its last shown digit.
struct Shown {
    double value;
    double half;
};

// The numbers after the region's name on its lines of the crosstab (below the lines of
// the statistics' labels), band after band.
std::vector<Shown> NumbersOf(const std::string& text, const std::string& region) {
    std::istringstream lines(text);
    bool table = false;
    std::vector<Shown> numbers;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        table = table || first == "Sum";
        if (!table || first != region) continue;
        for (std::string word; words >> word;) {
            std::string digits;
            for (char c : word)
                if (c != ',') digits += c;
            const size_t point = digits.find('.');
            const size_t decimals = point == std::string::npos ? 0 : digits.size() - point - 1;
            numbers.push_back({std::strtod(digits.c_str(), nullptr), 0.5 * std::pow(10.0, -double(decimals)) + 1e-9});
        }
    }
    return numbers;
}

TEST(DateCrosstab, TheWizardsCrosstabOverADateColumnPreviewsWithItsSums) {
    ASSERT_NE(dsntest::Library(), nullptr);
    std::map<std::string, std::map<int, double>> sums;
    const std::string csv = dsntest::TempPath("dsn-date-xtab.csv"), report = dsntest::TempPath("dsn-date-xtab.hvl");
    dsntest::WriteFileText(csv, OrdersCsv(sums));
    SaveGroupedReport(csv, report);

    // Opened again, linked to its file; the crosstab tool on a line of the report footer.
    dsntest::HostFrame frame;
    DesignCreateRecord record = dsntest::Record(report.c_str());
    record.linkSampleData = 1;
    HWND design = dsntest::CreateDesign(frame.hwnd(), &record);
    HWND engine = dsntest::EngineOf(design);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    dsntest::Pump();
    GreLineCreateRecord line = {};
    line.block = dsntest::BlockOf(engine, kReportRow, GRE_SLOT_FOOTER);
    ASSERT_NE(SendMessageA(engine, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line)), 0);
    dsntest::Pump();
    HWND footer = GetDlgItem(GetDlgItem(design, 1003), GRE_SLOT_FOOTER * 11 + kReportRow);
    ASSERT_NE(footer, nullptr);
    SendMessageA(engine, WM_GRE_SET_GRID, 0, 0);
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_CROSSTAB, 0);
    // Rows by region; the columns' formula typed in the Editor; the sum of amount.
    const int ran = RunDialogs(
        [&] {
            SendMessageA(footer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 3));
            SendMessageA(footer, WM_LBUTTONUP, 0, MAKELPARAM(40, 3));
        },
        {[](HWND page) {
             Choose(page, kCategories, "region");
             Press(page, kAdd);
             Press(page, kNext);
         },
         [](HWND page) {
             Press(page, kEditor);
             Choose(page, kCategories, "Year(order_date)");
             Press(page, kAdd);
             Press(page, kNext);
         },
         [](HWND builder) {
             Type(builder, kFormulaText, "Year(order_date)");
             Press(builder, IDOK);
         },
         [](HWND page) {
             Choose(page, kCategories, "amount");
             Press(page, kAdd);
             Press(page, kNext);
         },
         [](HWND page) { Press(page, kNext); }, [](HWND page) { Press(page, kNext); },
         [](HWND page) {
             Type(page, kName, "Sales");
             Press(page, IDOK);
         }});
    ASSERT_EQ(ran, 7);
    dsntest::Pump();
    ASSERT_NE(SendMessageA(engine, WM_GRE_FIND_CROSSTAB, 0, reinterpret_cast<LPARAM>("Sales")), 0);

    // View > Preview, then the preview's last-page button clicked.
    const auto lastPage = [&] {
        HWND bar = GetDlgItem(design, PREVIEW_BAR_ID);
        HWND last = bar ? GetDlgItem(bar, PVB_ID_LASTPAGE) : nullptr;
        if (!last) {
            ADD_FAILURE() << "no preview bar";
            return std::vector<BoxSeen>{};
        }
        std::vector<BoxSeen> seen = Watch([&] { SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0); });
        EXPECT_TRUE(seen.empty()) << seen.front().text;
        g_paints = 0;
        g_barProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountPaints)));
        RECT button;
        GetClientRect(last, &button);
        seen = Watch([&] { dsntest::ClickAt(last, {button.right / 2, button.bottom / 2}); });
        SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_barProc));
        EXPECT_GE(g_paints, 1) << "the last page was drawn";
        return seen;
    };
    // Fourteen years and the regions' heading: wider than the field, shown in bands.
    std::vector<BoxSeen> seen = lastPage();
    EXPECT_TRUE(seen.empty()) << seen.front().text;

    // The last page copied as text: every year, each cell the sum of its rows.
    std::vector<dsntest::SeenDialog> dialogs;
    dsntest::SendAnswered(design, WM_DSN_COMMAND, DSNCMD_EXPORTCOPY, 0, {{dsntest::Press, IDOK}}, &dialogs);
    seen = Watch([&] {
        const std::string text = dsntest::ClipboardText(frame.hwnd());
        for (const char* region : kRegions) {
            SCOPED_TRACE(region);
            const std::vector<Shown> cells = NumbersOf(text, region);
            ASSERT_EQ(cells.size(), static_cast<size_t>(kLastYear - kFirstYear + 1)) << text;
            for (size_t k = 0; k < cells.size(); ++k)
                EXPECT_NEAR(cells[k].value, sums[region][kFirstYear + static_cast<int>(k)], cells[k].half)
                    << kFirstYear + k;
        }
        for (int year = kFirstYear; year <= kLastYear; ++year)
            EXPECT_NE(text.find(std::to_string(year)), std::string::npos) << year;
    });
    EXPECT_TRUE(seen.empty());

    // Every statistic shown: the regions' heading and one year's statistics are wider than
    // the field. Said once, after the page was drawn, by a box of the frame, with how to
    // make it fit.
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    const auto crosstab = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_FIND_CROSSTAB, 0, reinterpret_cast<LPARAM>("Sales")));
    for (uint32_t stat = 0; stat < 13; ++stat) {
        struct {
            uint32_t crosstab, stat, shown;
        } values = {crosstab, stat, 1};
        SendMessageA(engine, WM_GRE_CROSSTAB_SET_STAT_SHOWN, 0, reinterpret_cast<LPARAM>(&values));
    }
    seen = lastPage();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.rfind("Crosstab, Sales, needs 14 tab columns side by side", 0), 0u) << seen[0].text;
    EXPECT_NE(seen[0].text.find("To fit it, narrow its tab columns"), std::string::npos) << seen[0].text;
    EXPECT_GE(seen[0].paints, 1) << "the box came before the page was drawn";
    EXPECT_EQ(GetAncestor(seen[0].owner, GA_ROOT), frame.hwnd());

    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(design);
    DeleteFileA(report.c_str());
    DeleteFileA(csv.c_str());
}

}  // namespace
