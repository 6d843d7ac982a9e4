/*
 * Sets up an orders report with rows read from orders.csv and turns its exports into text that can
 * be searched. A constructor fills the report and rows, open() runs the report over whatever the
 * rows then hold, so they can be changed before it, and pages() splits what exported() wrote to a
 * file and read back.
 */
#include "orders_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "output_fixture.h"

OrdersRun::OrdersRun() {
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(report.build(false));
    rows = orders::ReadOrders(api, std::string(ENGINE_TEST_DATA) + "/orders.csv");
    EXPECT_EQ(rows.size(), 65u);
}

OrdersRun::OrdersRun(const std::vector<uint8_t>& design) {
    EXPECT_TRUE(loaded);
    // A movable block is a handle, not an address, so it is locked for the copy and unlocked
    // before the handle is sent. It is freed here whether or not the design loads.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, design.size());
    std::memcpy(GlobalLock(block), design.data(), design.size());
    GlobalUnlock(block);
    EXPECT_NE(report.send(WM_GRE_REPORT_LOAD_MEMORY, reinterpret_cast<WPARAM>(block)), 0u) << "the design did not load";
    GlobalFree(block);
    rows = orders::ReadOrders(api, std::string(ENGINE_TEST_DATA) + "/orders.csv");
}

int OrdersRun::open() { return report.open(host, rows) ? 1 : 0; }

std::string OrdersRun::exported(uint16_t format) const {
    const std::string path = TempPath(format == GRE_OUTPUT_TEXT ? "velmora-orders.txt" : "velmora-orders.rtf");
    GreOutputRequest request{};
    request.allPages = 1;
    request.format = format;
    lstrcpynA(request.fileName, path.c_str(), sizeof request.fileName);
    if (report.send(WM_GRE_SAVE_OUTPUT, 0, &request) != 1 || request.result != GRE_OUTPUT_DONE) return "";
    const std::string text = FileText(path);
    DeleteFileA(path.c_str());
    return text;
}

std::vector<std::vector<std::string>> OrdersRun::pages() const {
    std::vector<std::vector<std::string>> out;
    for (const std::string& page : SplitPages(exported())) {
        std::vector<std::string> lines;
        std::istringstream in(page);
        // Lines split at '\n', so a '\r' stays at the end and goes with the trailing blanks. Empty
        // lines are kept.
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            lines.push_back(line);
        }
        out.push_back(lines);
    }
    return out;
}

// A blank is added only after a character that is no blank: "  a   b " becomes "a b ", then "a b".
// Tabs stay.
std::string OrdersRun::squeezed(const std::string& line) {
    std::string out;
    for (char c : line)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The first match wins, and a text broken over two lines is not found.
int PageHolding(const std::vector<std::vector<std::string>>& pages, const std::string& text) {
    for (size_t p = 0; p < pages.size(); ++p)
        for (const std::string& line : pages[p])
            if (line.find(text) != std::string::npos) return static_cast<int>(p + 1);
    return 0;
}
