// A host program that runs the grouped orders report with a bar chart in each region
// footer (the amounts summed by city over the region's own rows): every page as a PNG
// picture, the report printed on the PDF printer and written as rich text. Then a
// report chart window as the designer shows one (visible, not bound to data, with a
// block whose definition names a category, a value and a statistic): its sample chart
// captured from the screen.
//
// Usage: charts_report_demo [orders.csv] [output folder]   (default: made-up orders, ".")
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output_folder.h"
#include "page_png.h"
#include "report_output.h"
#include "window_capture.h"

namespace {

// A definition block (header and three field records) after a fresh chart's record.
HGLOBAL SampleBlock() {
    HWND chart = CreateWindowA(GRE_CHART_CLASS, "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    if (!chart) return nullptr;
    auto fresh = reinterpret_cast<HGLOBAL>(SendMessageA(chart, WM_RG_SAVE_BLOCK, 0, 0));
    DestroyWindow(chart);
    if (!fresh) return nullptr;
    const SIZE_T size = GRE_CHART_DEFINITION_AT + 105 + 3 * GRE_CHART_DEFINITION_ENTRY;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    std::memcpy(bytes, GlobalLock(fresh), GRE_CHART_DEFINITION_AT);
    GlobalUnlock(fresh);
    GlobalFree(fresh);
    const int32_t type = 3;  // bars
    std::memcpy(bytes + GRE_CHART_GRAPH_TYPE_AT, &type, 4);
    std::strcpy(reinterpret_cast<char*>(bytes + GRE_CHART_MAIN_TITLE_AT), "Sales by city");
    uint8_t* d = bytes + GRE_CHART_DEFINITION_AT;
    std::strcpy(reinterpret_cast<char*>(d), "[Report]");
    const int32_t headings = 1, one = 1;
    std::memcpy(d + 84, &headings, 4);
    std::memcpy(d + 88, &one, 4);   // a category
    std::memcpy(d + 96, &one, 4);   // a value
    std::memcpy(d + 100, &one, 4);  // a statistic
    uint8_t* record = d + GRE_CHART_DEFINITION_HEAD;
    std::strcpy(reinterpret_cast<char*>(record), "City");
    const int16_t text = 2, options = 3;
    std::memcpy(record + 80, &text, 2);
    std::memcpy(record + 162, &options, 2);
    record += GRE_CHART_DEFINITION_ENTRY;
    std::strcpy(reinterpret_cast<char*>(record), "Amount");
    std::strcpy(reinterpret_cast<char*>(record + 82), "Amount");
    record += GRE_CHART_DEFINITION_ENTRY;
    std::strcpy(reinterpret_cast<char*>(record), "Sum");
    std::strcpy(reinterpret_cast<char*>(record + 82), "Sum");
    GlobalUnlock(block);
    return block;
}

bool CaptureSample(const std::string& path) {
    HGLOBAL block = SampleBlock();
    if (!block) return false;
    RepGraphBlockRef ref{1, block};
    RepGraphCreate create{0, 0, &ref};
    HWND frame = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 520, 380, nullptr, nullptr, nullptr, nullptr);
    HWND chart = CreateWindowA(GRE_CHART_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | 0x8 |
                                   REPGRAPH_STYLE_CREATE_RECORD,
                               10, 10, 500, 360, frame, reinterpret_cast<HMENU>(INT_PTR{1}), nullptr, &create);
    GlobalFree(block);
    if (!chart) return false;
    SendMessageA(chart, WM_RG_SET_SELECTED, 1, 0);
    PumpMessages();
    const bool captured = CaptureWindow(frame, path);
    DestroyWindow(frame);
    return captured;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string csv = argc > 1 ? argv[1] : "";
    const std::string folder = argc > 2 ? argv[2] : ".";
    orders::Api api;
    if (!orders::LoadApi(api)) return 1;
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, csv, 3000, rows)) return 1;
    const std::string pages = folder + "\\charts-report";
    if (!demo::OutputFolder(folder) || !demo::OutputFolder(pages)) return 1;
    orders::Report report(api);
    orders::Host host;
    if (!report.build(false) || !report.keepGroups() || !report.addChart(1, "'Sales in ' & Region") ||
        !report.open(host, rows)) {
        std::printf("the report with its charts could not be built or run\n");
        return 1;
    }
    int count = 0;
    for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more;
         more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0) {
        char name[32];
        std::snprintf(name, sizeof name, "\\page-%03d.png", ++count);
        if (!orders::SavePagePng(report, pages + name)) {
            std::printf("page %d could not be saved\n", count);
            return 1;
        }
    }
    std::printf("pages:      %s\\page-001.png ... page-%03d.png\n", pages.c_str(), count);
    if (!host.ranToTheEnd(count)) return 1;
    bool ok = orders::SaveOutput(report, GRE_OUTPUT_RTF, folder + "\\orders-charts.rtf");
    ok = orders::PrintToPdf(report, folder + "\\orders-charts.pdf") && ok;
    const std::string sample = folder + "\\chart-sample.png";
    const bool captured = CaptureSample(sample);
    std::printf("sample:     %s (%s)\n", sample.c_str(), captured ? "captured" : "failed");
    return ok && captured && count > 0 ? 0 : 1;
}
