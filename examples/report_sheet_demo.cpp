// A host that plays the designer's part for one chart of the orders report: a visible
// report chart window over the graph's block, its notifications answered from the
// report's engine (sources, the report's formulas with their types, the numeric ones,
// the engine's statistic names, number and date pictures, the expression context, and
// the block stored back into the graph). The chart's own sheet is opened from the
// chart's commands and pictured at its data-source, sample, categories and titles
// pages; a user's change is made there (another category, a title formula) and, after
// OK, the report is saved, reopened and run: its pages show the changed chart.
//
// Usage: report_sheet_demo [orders.csv] [output folder]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo_steps.h"
#include "output_folder.h"
#include "page_png.h"
#include "window_capture.h"

namespace {

orders::Report* g_report = nullptr;
uint32_t g_graph = 0;
HWND g_frame = nullptr;
std::string g_folder = ".";
int g_written = 0, g_stored = 0;

constexpr UINT kCommandDataSource = 75, kCommandTitles = 76;

void send(HWND window, UINT message, WPARAM wParam, const char* text) {
    SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(text));
}

// The report's expressions offered for a list: every one but a crosstab's value, the
// numeric ones only for values.
void offerExpressions(HWND chart, UINT clear, UINT add, bool numbersOnly) {
    SendMessageA(chart, clear, 0, 0);
    HEC context = g_report->expressions();
    const LONG count = GEEGetExpressionCount(context);
    for (LONG i = 0; i < count; ++i) {
        HEXP e = GEEHEXPFromOrdinal(context, i);
        if (GEEIsExpressionSimpleInput(context, e) && GEEGetSimpleInputSubClass(context, e) == GEE_CAT_CROSSTAB) continue;
        const SHORT type = GEEGetExpressionDataType(context, e);
        if (numbersOnly && type != GEE_TYPE_NUMBER) continue;
        char text[80] = {};
        GEEGetExpressionText(context, e, sizeof text, text);
        if (*text) send(chart, add, static_cast<WPARAM>(type), text);
    }
}

void offerPictures(HWND chart, WPARAM numbers) {
    SendMessageA(chart, WM_RG_CLEAR_LABELS, numbers, 0);
    HWND list = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_report->send(WM_GRE_FILL_FORMAT_LIST, reinterpret_cast<WPARAM>(list), numbers ? 0 : 1);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        if (*text) send(chart, WM_RG_ADD_LABEL, numbers, text);
    }
    DestroyWindow(list);
}

int32_t CALLBACK Answer(HWND chart, uint16_t code) {
    switch (code) {
    case RG_NOTIFY_SHEET_OPENING:  // the orders report has no crosstab
        SendMessageA(chart, WM_RG_CLEAR_SOURCES, 0, 0);
        send(chart, WM_RG_ADD_SOURCE, 0, "[Report]");
        return 1;
    case RG_NOTIFY_SOURCE_CHOSEN: SendMessageA(chart, WM_RG_SET_SOURCE_DEFINITION, 0, 0); return 1;
    case RG_NOTIFY_FILL_ROWS: offerExpressions(chart, WM_RG_CLEAR_ROW_FIELDS, WM_RG_ADD_ROW_FIELD, false); return 1;
    case RG_NOTIFY_FILL_SERIES: offerExpressions(chart, WM_RG_CLEAR_SERIES_FIELDS, WM_RG_ADD_SERIES_FIELD, false); return 1;
    case RG_NOTIFY_FILL_VALUES: offerExpressions(chart, WM_RG_CLEAR_VALUE_FIELDS, WM_RG_ADD_VALUE_FIELD, true); return 1;
    case RG_NOTIFY_FILL_STATS:
        SendMessageA(chart, WM_RG_CLEAR_STATS, 0, 0);
        for (WPARAM index = 1; index <= 12; ++index) {
            char title[64] = {};
            g_report->send(WM_GRE_AGGREGATE_GET_TITLE, index, title);
            if (*title) send(chart, WM_RG_ADD_STAT, 0, title);
        }
        return 1;
    case RG_NOTIFY_FILL_NUMBER_PICTURES: offerPictures(chart, 1); return 1;
    case RG_NOTIFY_FILL_DATE_PICTURES: offerPictures(chart, 0); return 1;
    case RG_NOTIFY_CALLBACK_SET:
        SendMessageA(chart, WM_RG_SET_CONTEXT, 0, reinterpret_cast<LPARAM>(g_report->expressions()));
        return 1;
    case RG_NOTIFY_CHANGED: {
        auto block = reinterpret_cast<HGLOBAL>(SendMessageA(chart, WM_RG_SAVE_BLOCK, 0, 0));
        if (!block) return 0;
        GreObjectBlock ob = {};
        ob.object = g_graph;
        ob.value = reinterpret_cast<uintptr_t>(block);
        if (g_report->send(WM_GRE_GRAPH_SET_DATA, 0, &ob)) ++g_stored;
        GlobalFree(block);
        return 1;
    }
    default: return 0;
    }
}

// The sheet's visible page that holds the control, or none.
HWND pageWith(HWND sheet, int control) {
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetDlgItem(child, control)) return child;
    return nullptr;
}

void picture(HWND sheet, const char* name) {
    RedrawWindow(g_frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // What was painted reaches the screen when the thread next looks at its queue (under
    // Wine the windows' pixels are handed to the display then): look, take nothing.
    MSG waiting;
    PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE);
    const std::string path = g_folder + "\\chart-sheet-report-" + name + ".png";
    if (CaptureWindows(g_frame, sheet, path)) ++g_written;
}

// The entry of a list that reads the text, or -1.
int entryOf(HWND list, const char* text) {
    return static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

// An offered field checked or unchecked as a click on its box does.
void checkOffered(HWND page, int id, const char* name, bool checked) {
    HWND list = GetDlgItem(page, id);
    const int index = entryOf(list, name);
    if (index < 0) return;
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    InvalidateRect(list, nullptr, TRUE);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Ctrl+Tab to the next tab, as the user types it: the sheet's own loop reads it (the
// Ctrl key is let go at the next step).
void nextTab(HWND sheet) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    HWND target = GetFocus() ? GetFocus() : GetDlgItem(sheet, IDOK);
    PostMessageA(target, WM_KEYDOWN, VK_TAB, 1);
}

void releaseCtrl() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

void pressButton(HWND sheet, int id) { PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(sheet, id))); }

// The steps, named, run in the sheet that the command opens, one after another from the
// sheet's own loop, so that it handles what each step posted before the next one.
using Step = std::pair<std::string, std::function<void(HWND)>>;

bool openSheet(HWND chart, UINT command, const char* what, const std::vector<Step>& steps) {
    std::vector<demo::WindowStep> script;
    for (const auto& [name, act] : steps)
        script.push_back({std::string(what) + ": " + name, "",
                          [act](HWND sheet) {
                              releaseCtrl();
                              act(sheet);
                          },
                          !script.empty()});
    const bool ran = demo::RunWindowSteps([&] { SendMessageA(chart, WM_COMMAND, command, 0); }, std::move(script));
    releaseCtrl();
    return ran;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string csv = argc > 1 ? argv[1] : "";
    if (argc > 2) g_folder = argv[2];
    orders::Api api;
    if (!orders::LoadApi(api)) return 1;
    // The orders of the first region, at most a page's worth: its footer's chart comes
    // on an early page.
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, csv, 3000, rows)) return 1;
    if (!demo::OutputFolder(g_folder)) return 1;
    size_t kept = 0;
    while (kept < rows.size() && kept < 40 && rows[kept].region == rows.front().region) ++kept;
    rows.resize(kept);
    orders::Report report(api);
    g_report = &report;
    g_graph = report.build(false) && report.keepGroups() ? report.addChart(1, "'Sales in ' & Region") : 0;
    if (!g_graph) {
        std::printf("the report with its chart could not be built\n");
        return 1;
    }

    // The graph's window as the designer makes it: visible, over the graph's block, in a
    // frame that clips its children (as the designer's surface does): a static control
    // paints itself straight onto the screen when the sheet disables and enables it, and
    // without the clipping it would paint over the chart.
    auto packed = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(report.send(WM_GRE_GRAPH_PACK_DATA, 0, g_graph)));
    RepGraphBlockRef ref{packed ? 1 : 0, packed};
    RepGraphCreate create{0, 0, &ref};
    g_frame = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 20, 20, 420, 300, nullptr, nullptr, nullptr, nullptr);
    HWND window = CreateWindowA(GRE_CHART_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | 0x8 | REPGRAPH_STYLE_CREATE_RECORD,
                                8, 8, 400, 280, g_frame, reinterpret_cast<HMENU>(static_cast<uintptr_t>(g_graph)), nullptr, &create);
    if (packed) GlobalFree(packed);
    if (!window) return 1;
    SendMessageA(window, WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(&Answer));
    HWND chart = GetDlgItem(window, REPGRAPH_CHART_ID);
    PumpMessages();

    demo::Step("the report chart's sheet");
    bool ok = openSheet(chart, kCommandDataSource, "the sheet at its data source",
                        {{"pictured", [](HWND sheet) { picture(sheet, "source"); }},
                         {"cancelled", [](HWND sheet) { pressButton(sheet, IDCANCEL); }}});
    // From the titles on to the sample page, and the next tab: the categories, where the
    // chart takes the customers in place of the cities.
    std::vector<Step> toCategories;
    for (int tab = 4; tab < 14; ++tab) toCategories.push_back({"Ctrl+Tab to tab " + std::to_string(tab + 1), nextTab});
    toCategories.push_back({"the sample pictured", [](HWND sheet) { picture(sheet, "sample"); }});
    toCategories.push_back({"Ctrl+Tab to the categories", nextTab});
    toCategories.push_back({"the customers in place of the cities", [](HWND sheet) {
                                HWND page = nullptr;
                                demo::WaitFor("the categories page", [&] { return (page = pageWith(sheet, 121)) != nullptr; });
                                checkOffered(page, 121, "City", false);
                                checkOffered(page, 121, "Customer", true);
                            }});
    toCategories.push_back({"the categories pictured", [](HWND sheet) { picture(sheet, "categories"); }});
    toCategories.push_back({"OK", [](HWND sheet) { pressButton(sheet, IDOK); }});
    ok = openSheet(chart, kCommandTitles, "the sheet from its titles to the categories", toCategories) && ok;
    ok = openSheet(chart, kCommandTitles, "the sheet at its titles",
                   {{"a title formula typed",
                     [](HWND sheet) {
                         HWND page = nullptr;
                         demo::WaitFor("the titles page", [&] { return (page = pageWith(sheet, 172)) != nullptr; });
                         HWND combo = GetDlgItem(page, 172);
                         SetWindowTextA(combo, "'Customers in ' & Region");
                         SendMessageA(page, WM_COMMAND, MAKEWPARAM(172, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
                     }},
                    {"the titles pictured", [](HWND sheet) { picture(sheet, "titles"); }},
                    {"OK", [](HWND sheet) { pressButton(sheet, IDOK); }}}) &&
         ok;
    demo::Step("the changed chart pictured, the report saved, reopened and run");
    PumpMessages();
    const std::string changed = g_folder + "\\chart-sheet-report-window.png";
    const bool window_pictured = CaptureWindow(g_frame, changed);
    DestroyWindow(g_frame);

    // Saved and reopened: the report's pages draw the changed chart.
    const std::string file = g_folder + "\\orders-chart-sheet.rpt";
    orders::Host host;
    int pages = 0;
    orders::Report reopened(api);
    if (report.send(WM_GRE_REPORT_SAVE, 1, file.c_str()) && reopened.send(WM_GRE_REPORT_LOAD_FILE, 0, file.c_str()) &&
        reopened.open(host, rows)) {
        for (bool more = reopened.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more && pages < 4;
             more = reopened.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0) {
            char name[48];
            std::snprintf(name, sizeof name, "\\chart-sheet-report-page-%d.png", ++pages);
            if (!orders::SavePagePng(reopened, g_folder + name)) return 1;
        }
    }
    DeleteFileA(file.c_str());
    std::printf("sheet pictures: %s\\chart-sheet-report-{source,sample,categories,titles}.png (%d), chart %s, "
                "%d change(s) stored, %d page(s) of the reopened report\n",
                g_folder.c_str(), g_written, window_pictured ? "pictured" : "not pictured", g_stored, pages);
    return ok && g_written == 4 && g_stored >= 2 && pages > 0 ? 0 : 1;
}
