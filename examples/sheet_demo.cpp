// A host program over the chart library: a 3-D bar chart of the orders' totals by
// region, with the chart's property sheet opened over it. Each of the Style,
// Axis, 3D, Fonts and Markers pages is shown in turn and captured from the screen with
// the chart behind it (chart-sheet-<page>.png); then the sheet is cancelled. Then the
// chart's whole sheet is opened as a user asks for it (PropertyPages = 2) and its
// galleries, Background and About pages are captured the same way, and it is cancelled.
//
// Usage: sheet_demo [output folder] [orders CSV: region,city,order_date,customer,quantity,unit_price,amount]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "axispage.h"
#include "cgraph.h"
#include "dataids.h"
#include "demo_steps.h"
#include "fontspage.h"
#include "markerspage.h"
#include "modalsheet.h"
#include "page3d.h"
#include "propsheet.h"
#include "stylepages.h"
#include "order_totals.h"
#include "output_folder.h"
#include "trendspage.h"
#include "window_capture.h"

namespace {

std::string g_folder = ".";
CModalPropSheet* g_sheet = nullptr;
HWND g_host = nullptr;
int g_written = 0;

// The tabs of the whole sheet pictured, by their captions: the file name of each.
const struct {
    const char* caption;
    const char* name;
} kWholeSheet[] = {
    {"2D Gallery", "gallery-2d"}, {"3D Gallery", "gallery-3d"},
    {"Data Source", "data-source"},
    {"Background", "background"}, {"About", "about"},
};

// The data-sheet editor over the chart's values, opened by the Data Source page's
// button: its modal loop runs inside the click, and the editor's own step pictures and
// closes it.
void pictureEditor(HWND editor) {
    if (CaptureWindows(g_host, editor, g_folder + "/chart-sheet-editor.png")) ++g_written;
    PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
}

// The whole sheet, once it is up: each page shown, waited for and pictured.
void pictureWholeSheet(HWND window) {
    auto* sheet = dynamic_cast<CGraphPropertySheet*>(CWnd::FromHandlePermanent(window));
    if (!sheet) return;
    for (const auto& wanted : kWholeSheet)
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            if (sheet->GetPage(i)->Caption() != wanted.caption) continue;
            sheet->TabControl().SetCurSel(i);
            const DWORD until = GetTickCount() + 500;  // the about page's sample turns meanwhile
            while (GetTickCount() < until) {
                PumpMessages();
                Sleep(20);
            }
            const std::string path = g_folder + "/chart-sheet-" + wanted.name + ".png";
            if (CaptureWindows(g_host, sheet->GetSafeHwnd(), path)) ++g_written;
            if (std::string(wanted.name) == "data-source") {
                HWND page = sheet->GetPage(i)->GetSafeHwnd();
                SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DATA_VALUES, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_DATA_VALUES)));
            }
        }
    PostMessageA(sheet->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
}

// The first five pages of the sheet, each shown and pictured; then the sheet is cancelled.
void pictureFivePages(HWND) {
    const char* names[] = {"style", "axis", "3d", "fonts", "markers"};
    for (int i = 0; i < 5; ++i) {
        g_sheet->TabControl().SetCurSel(i);
        PumpMessages();
        const std::string path = g_folder + "/chart-sheet-" + names[i] + ".png";
        if (CaptureWindows(g_host, g_sheet->GetSafeHwnd(), path)) ++g_written;
    }
    PostMessageA(g_sheet->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_folder = argv[1];
    Totals totals;
    if (!readTotals(argc > 2 ? argv[2] : nullptr, totals)) return 1;
    if (!demo::OutputFolder(g_folder)) return 1;

    g_host = CreateWindowA("STATIC", "Order totals by region", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20,
                           20, 900, 620, nullptr, nullptr, nullptr, nullptr);
    CGraph chart;
    chart.GraphType = 4;  // 3-D bars, one per region
    chart.GraphStyle = 0;
    ChartTotals(chart, totals);
    RECT client;
    GetClientRect(g_host, &client);
    chart.Create("chart", WS_CHILD | WS_VISIBLE, client, g_host, 100);
    PumpMessages();

    CPPStyleBar3D style(&chart, g_host);
    CPPAxis axis(&chart, g_host);
    CPP3D view(&chart, g_host);
    CPPFonts fonts(&chart, g_host);
    CPPMarkers markers(&chart, g_host);
    CPPTrends trends(&chart, g_host);
    CModalPropSheet sheet("Chart Properties", g_host, 0);
    for (CGraphPropertyPage* page : std::initializer_list<CGraphPropertyPage*>{&style, &axis, &view, &fonts, &markers, &trends})
        sheet.AddPage(page);
    g_sheet = &sheet;

    INT_PTR result = 0;
    bool ran = demo::RunWindowSteps([&] { result = sheet.DoModal(); },
                                    {{"the sheet's five pages pictured", "Chart Properties", pictureFivePages}});
    ran = demo::RunWindowSteps([&] { chart.SetPropertyPages(2); },
                               {{"the whole sheet's pages pictured", "", pictureWholeSheet},
                                {"the data-sheet editor pictured", "", pictureEditor}}) &&
          ran;
    const int expected = 6 + static_cast<int>(sizeof kWholeSheet / sizeof kWholeSheet[0]);  // and the editor
    std::printf("the chart's property sheet over a 3-D bar chart: %d pages pictured, closed with %d (Cancel)\n", g_written,
                static_cast<int>(result));
    DestroyWindow(g_host);
    return ran && g_written == expected && result == IDCANCEL ? 0 : 1;
}
