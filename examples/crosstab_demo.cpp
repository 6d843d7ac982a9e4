// The Quick Crosstabs wizard in a host's Design window: the crosstab tool pressed on a new
// line of the orders report's footer runs the six pages (each pictured), which build a
// crosstab of the orders (how many, and their average amount) by region and order year; the report, linked to the orders
// CSV file and saved, is then previewed to its last page, where the crosstab stands.
//
// Usage: crosstab_demo output-folder orders-CSV-file
// An orders file that gives no orders ends the program with its reason and exit status 1.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "demo_steps.h"
#include "orders_report.h"
#include "output_folder.h"
#include "plxdesign.h"
#include "window_capture.h"

namespace {

enum : int {
    kCategories = 1308,
    kAdd = 1310,
    kRemove = 1311,
    kSelected = 1309,
    kStatistics = 1401,
    kStatFormat = 1414,
    kColumnSummary = 1302,
    kRowSummary = 1304,
    kNext = 1326,
    kName = 1307,
};

HWND g_design = nullptr;
std::string g_folder;
int g_page = 0;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && g_design) {
        MoveWindow(g_design, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Choose(HWND page, int list, const char* text) {
    HWND box = GetDlgItem(page, list);
    SendMessageA(box, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

using demo::Click;

// What the user does on each page before it is pictured and left (Next, or OK on the
// last page, once it is enabled).
void RunPage(HWND page) {
    switch (g_page) {
    case 0: Choose(page, kCategories, "Region"); Click(page, kAdd); break;
    case 1: Choose(page, kCategories, "OrderYear()"); Click(page, kAdd); break;
    case 2: Choose(page, kCategories, "Amount"); Click(page, kAdd); break;
    case 3: {
        // The average order in whole numbers and the number of orders, in place of the sum.
        Choose(page, kStatistics, "Average");
        Click(page, kAdd);
        SetDlgItemTextA(page, kStatFormat, "#,##0");
        HWND selected = GetDlgItem(page, kSelected);
        SendMessageA(selected, LB_SETCURSEL, 0, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(kSelected, LBN_SELCHANGE), reinterpret_cast<LPARAM>(selected));
        Click(page, kRemove);
        Choose(page, kStatistics, "Count");
        Click(page, kAdd);
        break;
    }
    case 4: Click(page, kColumnSummary); Click(page, kRowSummary); break;
    default: SetDlgItemTextA(page, kName, "SalesByYear"); break;
    }
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const std::string path =
        g_folder + (g_page == 0 ? "\\designer-crosstab.png" : "\\designer-crosstab-" + std::to_string(g_page + 1) + ".png");
    std::printf("wizard page %d: %s\n", g_page + 1, CaptureWindow(page, path) ? path.c_str() : "not captured");
    ++g_page;
    const int next = g_page == 6 ? IDOK : kNext;
    demo::WaitEnabled(page, next, g_page == 6 ? "the OK button enabled" : "the Next button enabled");
    Click(page, next);
}

HWND MakeDesign(HWND frame, DesignCreateRecord* record) {
    RECT client;
    GetClientRect(frame, &client);
    return CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, client.right,
                           client.bottom, frame, reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), record);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !argv[2][0]) {
        std::printf("usage: crosstab_demo output-folder orders-CSV-file\n");
        return 2;
    }
    g_folder = argv[1];
    orders::Api api;
    if (!orders::LoadApi(api)) return 1;
    // The orders file is read first, as every sample program reads it: one that gives no
    // orders ends the program here, named, before the designer is left to find out.
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, argv[2], 0, rows)) return 1;
    if (!demo::OutputFolder(g_folder)) return 1;
    orders::Report report(api);
    if (!report.build(true) || !report.keepGroups()) {
        std::printf("the report could not be built\n");
        return 1;
    }
    // A named formula for the columns: the year of the order date (kept as text).
    GEEERROR error = {};
    LONG info = 0;
    api.parse(report.expressions(), "Left(OrderDate, 4)", "OrderYear", &error, &info);
    // A new line at the end of the report footer, for the crosstab.
    const uint32_t footer = report.blockOf(GRE_GROUP_REPORT, GRE_SLOT_FOOTER);
    GreBlockInfo block = {};
    report.block(WM_GRE_BLOCK_GET_INFO, footer, &block);
    uint32_t last = block.firstLine;
    for (GreLineInfo line = {}; last && report.block(WM_GRE_LINE_GET_INFO, last, &line) && line.next; last = line.next) {
    }
    report.line(footer, last);
    // The footer kept whole on a page: the crosstab is never cut from its headings.
    report.send(WM_GRE_SET_KEEP, 1, footer);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "CrosstabDemoFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, wc.lpszClassName, "Orders report - crosstab", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 0, 0, 820, 640, nullptr, nullptr, wc.hInstance, nullptr);
    DesignCreateRecord record = {};
    record.engine = HandleToULong(report.window());
    record.flags = DSN_CREATE_KEEP_ENGINE;
    g_design = MakeDesign(frame, &record);
    if (!g_design) {
        std::printf("the Design window could not be made\n");
        return 1;
    }
    SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    ShowWindow(frame, SW_SHOW);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpMessages();

    // The crosstab tool pressed on the footer's new line: the wizard's pages follow.
    SendMessageA(g_design, WM_DSN_SELECTTOOL, DSN_TOOL_CROSSTAB, 0);
    HWND footerWindow = GetDlgItem(GetDlgItem(g_design, 1003), GRE_SLOT_FOOTER * GRE_GROUP_ROWS + GRE_GROUP_REPORT);
    RECT area = {};
    GetClientRect(footerWindow, &area);
    const LPARAM at = MAKELPARAM(60, area.bottom - 4);
    std::vector<demo::WindowStep> pages;
    for (int page = 1; page <= 6; ++page)
        pages.push_back({"the wizard's page " + std::to_string(page), "Quick Crosstab", RunPage});
    const bool stepsRan = demo::RunWindowSteps(
        [&] {
            SendMessageA(footerWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(footerWindow, WM_LBUTTONUP, 0, at);
        },
        std::move(pages));
    const uint32_t crosstab = report.send(WM_GRE_FIND_CROSSTAB, 0, "SalesByYear");
    std::printf("the crosstab %s\n", crosstab ? "SalesByYear was made and placed" : "was not made");
    DestroyWindow(g_design);

    // The report linked to the orders and saved; a Design window over it previews the
    // last page.
    demo::Step("the report with its crosstab previewed to its last page");
    struct {
        uint16_t notLinked;
        char path[520];
    } link = {};
    static_assert(sizeof link == GRE_FILE_DESC_SIZE);
    lstrcpynA(link.path, argv[2], sizeof link.path);
    report.send(WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
    const std::string saved = g_folder + "\\orders-crosstab.hvl";
    report.send(WM_GRE_REPORT_SAVE, 0, saved.c_str());
    DesignCreateRecord linked = {};
    lstrcpynA(linked.fileName, saved.c_str(), sizeof linked.fileName);
    linked.linkSampleData = 1;
    g_design = MakeDesign(frame, &linked);
    SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
    SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_LASTPAGE, 0);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const std::string pagePath = g_folder + "\\designer-crosstab-report.png";
    const bool pictured = crosstab && g_design && CaptureWindow(frame, pagePath);
    std::printf("the last page with the crosstab, previewed in the designer: %s\n",
                pictured ? pagePath.c_str() : "not captured");
    DestroyWindow(frame);
    return stepsRan && g_page == 6 && pictured ? 0 : 1;
}
