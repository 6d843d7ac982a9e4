// The grouped orders report run over the orders data as a host runs it, read back from
// its exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "orders_fixture.h"

namespace {

using Pages = std::vector<std::vector<std::string>>;

// The last line of a page that holds text, squeezed.
std::string LastLine(const std::vector<std::string>& page) {
    for (auto at = page.rbegin(); at != page.rend(); ++at)
        if (!at->empty()) return OrdersRun::squeezed(*at);
    return "";
}

// The line a detail shows for an order, squeezed.
std::string DetailOf(const orders::Order& o, const char* quantity, const char* price, const char* amount) {
    return o.date + " " + o.customer + " " + quantity + " " + price + " " + amount;
}

// A detail line 1.3 pages high, kept on a page, over three orders: each order takes a
// page of its own, clipped at the page's end, and its fields stand on that page (the
// line's text sits at its bottom).
TEST(OrdersRun, ADetailTallerThanAPageShowsEachOrderOnAPageOfItsOwn) {
    OrdersRun r;
    r.rows.resize(3);
    const uint32_t detail = r.report.blockOf(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    r.report.send(WM_GRE_SET_KEEP, 1, detail);
    GreBlockInfo info = {};
    ASSERT_EQ(r.report.block(WM_GRE_BLOCK_GET_INFO, detail, &info), 1u);
    r.report.send(WM_GRE_SET_MINIMUM_HEIGHT, 9000 * 13 / 10, info.firstLine);
    ASSERT_EQ(r.open(), 1);

    const Pages pages = r.pages();
    ASSERT_EQ(pages.size(), 5u) << "the headers, a page for each order, the footers";
    const std::string details[] = {DetailOf(r.rows[0], "96", "325.77", "31,273.92"),
                                   DetailOf(r.rows[1], "13", "836.02", "10,868.26"),
                                   DetailOf(r.rows[2], "72", "748.11", "53,863.92")};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LastLine(pages[i + 1]), details[i]);
        EXPECT_EQ(PageHolding(pages, r.rows[i].customer), i + 2);
    }
    EXPECT_EQ(LastLine(pages[4]), "Grand total 96,006.10");

    // The rich text draws the same parts: every order's fields, each in its page's section.
    const std::string rtf = r.exported(GRE_OUTPUT_RTF);
    for (int i = 0; i < 3; ++i) {
        const size_t at = rtf.find(r.rows[i].customer);
        ASSERT_NE(at, std::string::npos) << r.rows[i].customer;
        int breaks = 0;
        for (size_t b = rtf.find("\\sect "); b < at; b = rtf.find("\\sect ", b + 1)) ++breaks;
        EXPECT_EQ(breaks, i + 1) << r.rows[i].customer;
    }
}

}  // namespace
