// Graphs on report pages through parvane.dll and its report chart window: the orders
// report with a chart in each region footer (fed from the graph's own crosstab of the
// region's rows) and one chart without data in the report footer, on the preview pages,
// in the rich text and in the printed PDF.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "../../examples/dib_capture.h"
#include "../../examples/metafile_texts.h"
#include "orders_fixture.h"
#include "output_fixture.h"
#include "unixshell.h"

namespace {

// The orders excerpt with its charts; the run is open.
struct ChartedOrders {
    OrdersRun r;
    uint32_t unbound = 0;
    ChartedOrders() {
        EXPECT_NE(r.report.addChart(1, "'Sales in ' & Region"), 0u);
        GreGraphInfo info = {};
        info.block = r.report.blockOf(GRE_GROUP_REPORT, GRE_SLOT_FOOTER);
        info.left = 250, info.top = 250, info.width = 3000, info.height = 2000;
        unbound = r.report.send(WM_GRE_GRAPH_CREATE, 1, &info);
        EXPECT_NE(unbound, 0u);
        r.report.send(WM_GRE_SET_MINIMUM_HEIGHT, 2400, info.block);
        EXPECT_EQ(r.open(), 1);
    }
};


// The pictures of a rich text, each as the texts its metafile draws.
std::vector<std::string> PictureTexts(const std::string& rtf) {
    std::vector<std::string> out;
    for (size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1)) {
        size_t i = at + 1;
        // Control words (the picture's sizes, its borders), then the hexadecimal bytes.
        while (i < rtf.size()) {
            if (rtf[i] == '\\') {
                ++i;
                while (i < rtf.size() && (std::isalpha(static_cast<unsigned char>(rtf[i])) || rtf[i] == '-' ||
                                          std::isdigit(static_cast<unsigned char>(rtf[i]))))
                    ++i;
            } else if (std::isspace(static_cast<unsigned char>(rtf[i]))) {
                ++i;
            } else {
                break;
            }
        }
        std::vector<uint8_t> bits;
        for (; i + 1 < rtf.size() && std::isxdigit(static_cast<unsigned char>(rtf[i])); i += 2)
            bits.push_back(static_cast<uint8_t>(std::stoi(rtf.substr(i, 2), nullptr, 16)));
        std::string texts;
        if (HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data())) {
            texts = MetafileTexts(mf);
            DeleteMetaFile(mf);
        }
        out.push_back(texts);
    }
    return out;
}

bool Has(const std::string& text, const char* piece) { return text.find(piece) != std::string::npos; }

}  // namespace

TEST(ChartPages, RichTextCarriesEachChartWithItsOwnData) {
    ChartedOrders c;
    const std::vector<std::string> pictures = PictureTexts(c.r.exported(GRE_OUTPUT_RTF));
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_TRUE(Has(pictures[0], "Sales in Central|")) << pictures[0];
    EXPECT_TRUE(Has(pictures[0], "Zentamar|"));
    EXPECT_FALSE(Has(pictures[0], "SAMPLE GRAPH"));
    EXPECT_TRUE(Has(pictures[1], "Sales in Coastal|")) << pictures[1];
    EXPECT_TRUE(Has(pictures[1], "Berandor|"));
    EXPECT_TRUE(Has(pictures[1], "Goryorra|"));
    EXPECT_FALSE(Has(pictures[1], "Zentamar")) << "each region's chart has its own rows";
    // The chart without data shows a sample, never what the window drew before it.
    EXPECT_TRUE(Has(pictures[2], "SAMPLE GRAPH|")) << pictures[2];
    EXPECT_TRUE(Has(pictures[2], "No data source defined.|"));
    EXPECT_FALSE(Has(pictures[2], "Berandor"));
    EXPECT_FALSE(Has(pictures[2], "Sales in"));

    EXPECT_FALSE(Has(c.r.exported(GRE_OUTPUT_TEXT), "SAMPLE GRAPH")) << "plain text leaves charts out";
}

TEST(ChartPages, PreviewPagesShowTheBarsInTheChartsFrame) {
    ChartedOrders c;
    const orders::Report& report = c.r.report;
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int width = MulDiv(8500, dpiX, 1000), height = MulDiv(11000, dpiY, 1000);
    // Colours of the frame's inside (left edge of the chart: margin + its left) by page.
    const int chartLeft = MulDiv(750 + 250, dpiX, 1000), chartRight = MulDiv(750 + 250 + 4500, dpiX, 1000);
    int blue = 0, red = 0, outside = 0, pages = 0;
    for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more && pages < 20;
         more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0) {
        ++pages;
        const std::vector<uint8_t> rgb = DrawnRgb(width, height, [&](HDC dc) {
            // The paper's outline is drawn with the context's brush.
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            GrePagePlayOptions options = {1, 0};
            return report.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc), &options) != 0;
        });
        ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                const bool isBlue = p[0] == 0 && p[1] == 0 && p[2] == 255, isRed = p[0] == 255 && p[1] == 0 && p[2] == 0;
                if (!isBlue && !isRed) continue;
                if (x < chartLeft || x > chartRight) ++outside;
                (isBlue ? blue : red) += 1;
            }
    }
    EXPECT_GT(blue, 2000) << "the first bar of each chart";
    EXPECT_GT(red, 1000) << "Coastal's second city, and the sample";
    EXPECT_EQ(outside, 0) << "bars stay in their charts' frames";
}

TEST(ChartPages, PrintedPdfCarriesTheCharts) {
    ChartedOrders c;
    const std::string token = UniqueJobTitle("velmoracharts");
    c.r.report.send(WM_GRE_SET_PRINT_TEXT_2, 0, token.c_str());
    GrePrintOptions options{};
    options.allPages = 1;
    options.copies = 1;
    options.flags = GRE_PRINT_QUIET | GRE_PRINT_NO_PAPER_QUESTION | GRE_PRINT_NO_MARGIN_CHECK | GRE_PRINT_NO_FAILURE_BOX;
    ASSERT_EQ(c.r.report.send(WM_GRE_PRINT, 0, &options), 1u);
    const PrintedPdf pdf = ReadPrintedPdf(token);
    ASSERT_GT(pdf.pages, 0) << pdf.text;
    for (const char* text : {"Sales in Central", "Sales in Coastal", "Zentamar", "Berandor", "Goryorra", "SAMPLE GRAPH"})
        EXPECT_TRUE(Has(pdf.text, text)) << text;
}

namespace {

// A run of rows of a preview page, top first, where a column shows a colour other than
// the paper's white: where a chart stands when the column crosses only the chart.
struct Extent {
    int top = -1, bottom = -1;
    int height() const { return top < 0 ? 0 : bottom - top + 1; }
};

}  // namespace

// A chart given its height (2 inches) in a block of one text line, by each road that
// sets an item's height: the preview draws it at that height, whole, on each page that
// holds it (in a region footer, one chart per region; in the page footer, on every page).
TEST(ChartPages, AChartIsDrawnAtTheHeightItWasGiven) {
    const struct Road {
        const char* what;
        uint16_t row, slot;
        bool byInfo;  // Format Graph's set info; else the item height message
    } roads[] = {
        {"region footer, Format Graph", 1, GRE_SLOT_FOOTER, true},
        {"region footer, height message", 1, GRE_SLOT_FOOTER, false},
        {"page footer, Format Graph", GRE_GROUP_PAGE, GRE_SLOT_FOOTER, true},
    };
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int width = MulDiv(8500, dpiX, 1000), height = MulDiv(11000, dpiY, 1000);
    const int expected = MulDiv(2000, dpiY, 1000);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        OrdersRun r;
        const uint32_t graph = r.report.addChart(1, "'Sales in ' & Region");
        ASSERT_NE(graph, 0u);
        const uint32_t block = r.report.blockOf(road.row, road.slot);
        ASSERT_NE(block, 0u);
        if (road.row == GRE_GROUP_PAGE) r.report.line(block, 0);
        // Back to the block of one text line that a user's new footer has, the chart at
        // its top as first drawn there.
        r.report.send(WM_GRE_SET_MINIMUM_HEIGHT, 0, r.report.blockOf(1, GRE_SLOT_FOOTER));
        GreGraphInfo info = {};
        info.block = block;
        info.left = 250, info.top = 0, info.width = 4500, info.height = 200;
        info.borderStyle = 1;
        if (road.row == GRE_GROUP_PAGE) {
            const uint32_t moved = r.report.send(WM_GRE_GRAPH_CREATE, 1, &info);
            ASSERT_NE(moved, 0u);
            r.report.send(WM_GRE_OBJECT_DELETE, 0, graph);
            GreGraphInfoOut shown = {};
            ASSERT_EQ(r.report.block(WM_GRE_GRAPH_GET_INFO, moved, &shown), 1u);
        }
        const uint32_t item = road.row == GRE_GROUP_PAGE ? r.report.send(WM_GRE_BLOCK_FIRST_GRAPH, 0, block) : graph;
        ASSERT_NE(item, 0u);
        if (road.byInfo) {
            info.height = 2000;
            ASSERT_EQ(r.report.block(WM_GRE_GRAPH_SET_INFO, item, &info), 1u);
        } else {
            ASSERT_EQ(r.report.block(WM_GRE_GRAPH_SET_INFO, item, &info), 1u);
            r.report.send(WM_GRE_OBJECT_SET_HEIGHT, 2000, item);
        }
        ASSERT_EQ(r.open(), 1);
        // A column through the chart, clear of the report's texts (between the quantity
        // and the price columns).
        const int column = MulDiv(750 + 4150, dpiX, 1000);
        int pages = 0, charts = 0;
        for (bool more = r.report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more && pages < 20;
             more = r.report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0) {
            ++pages;
            const std::vector<uint8_t> rgb = DrawnRgb(width, height, [&](HDC dc) {
                SelectObject(dc, GetStockObject(NULL_BRUSH));
                GrePagePlayOptions options = {1, 0};
                return r.report.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc), &options) != 0;
            });
            ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * height * 3);
            // Each run of rows in the column that are not the paper's white (the chart's
            // frame, backdrop and bars) is one chart: from its frame's top to its bottom.
            Extent run;
            auto close = [&] {
                // A rule under the column heads crosses the column too: a chart is taller.
                if (run.top < 0 || run.height() < 8) {
                    run = {};
                    return;
                }
                ++charts;
                EXPECT_NEAR(run.height(), expected, 6) << "page " << pages << ", chart from row " << run.top;
                run = {};
            };
            for (int y = 0; y < height; ++y) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + column) * 3];
                const bool paper = p[0] == 255 && p[1] == 255 && p[2] == 255;
                if (!paper && run.top < 0) run.top = y;
                if (!paper) run.bottom = y;
                if (paper && run.top >= 0 && y - run.bottom > 3) close();
            }
            close();
        }
        EXPECT_GT(charts, 0) << "a chart on the pages";
    }
}
