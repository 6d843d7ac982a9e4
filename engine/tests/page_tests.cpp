// Pages of a run: what each page holds, where, and in which order.
#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

TEST(PagesProbe, PrintsPages) {
    ListReport r;
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 70; ++i) rows.emplace_back("Name " + std::to_string(i), std::to_string(i * 10));
    r.rows(rows);
    r.group(GRE_GROUP_PAGE);
    r.text(r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), "'Header'");
    r.text(r.block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), "PageNumber()", 3000, 1000);
    ASSERT_EQ(r.open(), 1);
    const auto pages = AllPages(r);
    for (size_t p = 0; p < pages.size(); ++p) {
        std::cout << "page " << p + 1 << "\n";
        for (const auto& t : pages[p]) std::cout << "  " << t << "\n";
    }
    std::cout << "detail line " << MetricsOfLine(r, r.detailLine).height << " " << MetricsOfLine(r, r.detailLine).baseline << "\n";
}

}  // namespace
