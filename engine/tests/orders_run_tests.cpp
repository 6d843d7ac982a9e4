// The grouped orders report run over the orders data as a host runs it, read back from
// its exports: a detail taller than a page, city groups kept on a page with the page
// footer of the page they leave, the report control's report keeping its groups, and
// order values that are no numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "../../examples/control_host.h"
#include "engine_fixture.h"
#include "file_fixture.h"
#include "orders_fixture.h"
#include "output_fixture.h"
#include "rtf_fixture.h"
#include "unixshell.h"

namespace {

using Pages = std::vector<std::vector<std::string>>;

// The line of a page that holds the text, squeezed; "" when none does.
std::string LineWith(const std::vector<std::string>& page, const std::string& text) {
    for (const std::string& line : page)
        if (line.find(text) != std::string::npos) return OrdersRun::squeezed(line);
    return "";
}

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

// City groups kept on a page, with a page footer naming the record it was made for.
// Central's Zentamar fills page 1 up to Coastal's region header; Berandor's group does
// not fit under it and starts page 2. The last record on page 1 is the region header's,
// Berandor's first order, and page 1's footer shows it.
TEST(OrdersRun, APageThatEndsWithARegionHeaderHasThatRecordInItsFooter) {
    OrdersRun r;
    const uint32_t footer = r.report.blockOf(GRE_GROUP_PAGE, GRE_SLOT_FOOTER);
    r.report.field(r.report.line(footer, 0), 0, "'Footer: ' & Region & ' ' & City & ' ' & Customer", 0,
                   GRE_AUTOMATIC);
    const uint32_t cities = r.report.send(WM_GRE_GET_GROUP, 0, 2);
    ASSERT_NE(cities, 0u);
    r.report.send(WM_GRE_SET_KEEP, 1, cities);
    ASSERT_EQ(r.open(), 1);

    const Pages pages = r.pages();
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::string> body = pages[0];
    const std::string last = LastLine(body);
    body.erase(std::find_if(body.rbegin(), body.rend(), [](const std::string& l) { return !l.empty(); }).base() - 1,
               body.end());
    EXPECT_EQ(LastLine(body), "Region: Coastal");
    EXPECT_EQ(PageHolding(pages, "City: Berandor"), 2);
    EXPECT_EQ(last, "Footer: Coastal Berandor " + r.rows[40].customer);
    EXPECT_EQ(LastLine(pages[1]), "Footer: Coastal Goryorra " + r.rows.back().customer);
}

// The orders report as the sample host hands it to the report control, run over
// orders unlike the demo's (long names, cities of one to a dozen orders, big and
// negative amounts): no page ends with a region's or a city's header, and each city's
// header, orders and total stand on one page.
TEST(OrdersRun, TheControlsReportLeavesNoGroupHeaderAtAPagesFoot) {
    orders::Api api;
    ASSERT_TRUE(api.load());
    const std::vector<uint8_t> design = control_host::ordersDesign(api);
    ASSERT_FALSE(design.empty());
    OrdersRun r(design);
    r.rows.clear();
    const char* regions[] = {"Northern Highlands and the Western Isles", "South"};
    for (int region = 0; region < 2; ++region)
        for (int city = 0; city < 16; ++city)
            for (int i = 0, count = 1 + (city * 7 + region * 3) % 12; i < count; ++i) {
                orders::Order o;
                o.region = regions[region];
                o.city = (city % 3 ? "Town " : "Saint Mary's-in-the-Marsh upon Wendle ") + std::to_string(10 + city);
                o.date = "2025-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10);
                o.customer = i % 4 ? "Ida Reyes" : "Maximiliana Oberhausen-Castellanos";
                const std::string amount = i % 5 == 3 ? "-12345678.90" : std::to_string(1000000 * i) + ".05";
                r.api.numFromText(o.quantity, i % 5 == 3 ? "-1" : "1");
                r.api.numFromText(o.price, i % 5 == 3 ? "12345678.90" : amount.c_str());
                r.api.numFromText(o.amount, amount.c_str());
                r.rows.push_back(std::move(o));
            }
    ASSERT_EQ(r.open(), 1);

    const Pages pages = r.pages();
    ASSERT_GE(pages.size(), 5u);
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::string last = LastLine(pages[p]);
        EXPECT_NE(last.rfind("Region: ", 0), 0u) << "page " << p + 1 << " ends with " << last;
        EXPECT_NE(last.rfind("City: ", 0), 0u) << "page " << p + 1 << " ends with " << last;
    }
    for (size_t i = 0; i < r.rows.size(); ++i) {
        if (i > 0 && r.rows[i].city == r.rows[i - 1].city) continue;
        const std::string& city = r.rows[i].city;
        const int header = PageHolding(pages, "City: " + city);
        EXPECT_NE(header, 0) << city;
        EXPECT_EQ(PageHolding(pages, "Total " + city + ":"), header) << city;
    }
}

// An order whose amount cell holds no decimal number: its amount is blank, the totals
// leave it out, the rest of the orders follow, and the host is told the row and input.
TEST(OrdersRun, AnAmountThatIsNoNumberIsBlankAndTheOrdersGoOn) {
    // The log and what it keeps outlive the report's window, which tells it of its end.
    std::vector<Seen> told;
    NoticeLog log;
    OrdersRun r;
    r.rows.resize(4);
    std::memset(r.rows[1].amount, 0xEE, sizeof r.rows[1].amount);
    log.react = [&](const Seen& s) {
        if (s.action == GRE_NOTE_DATA_ENDED_EARLY || s.action == GRE_NOTE_VALUE_DROPPED) told.push_back(s);
    };
    ASSERT_EQ(r.report.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback)), 1u);
    ASSERT_EQ(r.open(), 1);

    const Pages pages = r.pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(LineWith(pages[0], r.rows[1].customer), r.rows[1].date + " " + r.rows[1].customer + " 13 836.02");
    EXPECT_EQ(LineWith(pages[0], r.rows[3].customer),
              DetailOf(r.rows[3], "92", "267.34", "24,595.28"));
    // 31,273.92 + 53,863.92 + 24,595.28, without the second order's 10,868.26.
    EXPECT_EQ(LineWith(pages[0], "Total Zentamar"), "Total Zentamar: 4 orders 109,733.12");
    EXPECT_EQ(LineWith(pages[0], "Grand total"), "Grand total 109,733.12");
    const uint32_t amount = r.report.send(WM_GRE_FIND_INPUT, 0, "Amount");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], (Seen{UserOf(log), 0, GRE_NOTE_VALUE_DROPPED, 2, amount, 0, GRE_ROW_BAD_NUMBER}));
    EXPECT_TRUE(std::all_of(told.begin(), told.end(), [&](const Seen& s) { return s == told[0]; }))
        << "every pass over the data tells the same";
    r.report.send(WM_GRE_REMOVE_LISTENER, UserOf(log));
}

// What a strict rich-text reader refuses: braces that do not balance, and a font number
// (\fN, and the default font of \deffN) that the font table does not define. The
// problems found, one a line; empty when none.
std::string StrictRtfProblems(const std::string& rtf) {
    std::string problems;
    std::vector<int> defined, used;
    int depth = 0;
    bool inFontTable = false;
    int fontTableDepth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (inFontTable && depth == fontTableDepth) inFontTable = false;
            if (--depth < 0) problems += "a closing brace without its opening one\n";
        } else if (c == '\\' && i + 1 < rtf.size()) {
            size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
            const std::string word = rtf.substr(i + 1, end - i - 1);
            size_t digits = end;
            while (digits < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[digits])) || rtf[digits] == '-'))
                ++digits;
            const std::string number = rtf.substr(end, digits - end);
            if (word.empty()) {
                ++i;  // an escaped symbol
                continue;
            }
            if (word == "fonttbl") {
                inFontTable = true;
                fontTableDepth = depth;
            } else if ((word == "f" || word == "deff") && !number.empty()) {
                // In the table, \fN opens a font's entry; elsewhere it uses one.
                const bool defines = inFontTable && word == "f" && i > 0 && rtf[i - 1] == '{';
                (defines ? defined : used).push_back(std::stoi(number));
            }
            i = digits - 1;
        }
    }
    if (depth != 0) problems += "braces do not balance: " + std::to_string(depth) + " left open\n";
    for (int n : used)
        if (std::find(defined.begin(), defined.end(), n) == defined.end()) {
            problems += "font " + std::to_string(n) + " is used but not in the font table\n";
            break;
        }
    return problems;
}

// The orders as rich text: a document a strict reader takes, every font it names
// defined in its table, and one that a real reader turns back into the orders.
TEST(OrdersRun, RichTextDefinesEveryFontItUses) {
    OrdersRun r;
    ASSERT_EQ(r.open(), 1);
    const std::string rtf = r.exported(GRE_OUTPUT_RTF);
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(StrictRtfProblems(rtf), "");
    // The check itself: a font used and never defined, and a brace left open.
    EXPECT_NE(StrictRtfProblems(R"({\rtf1\deff0{\fonttbl{\f1\fswiss Arial;}}{\f0 a}})"), "");
    EXPECT_NE(StrictRtfProblems(R"({\rtf1\deff1{\fonttbl{\f1\fswiss Arial;}}{\f1 a})"), "");
    EXPECT_EQ(StrictRtfProblems(R"({\rtf1\deff1{\fonttbl{\f1\fswiss Arial;}}{\f1\fs20 a\{b\}}})"), "");

    const std::string path = TempPath("velmora-orders-read.rtf");
    WriteBytes(path, Bytes(rtf.begin(), rtf.end()));
    const ReaderResult read = ReadWithUnrtf(path);
    DeleteFileA(path.c_str());
    ASSERT_TRUE(read.available) << read.text;
    for (const std::string& text : {std::string("Sales by Region and City"), r.rows[0].customer,
                                    r.rows.back().customer, std::string("Grand total")})
        EXPECT_NE(read.text.find(text), std::string::npos) << text;
}

// The orders printed on the PDF printer: the printed text reads back with the hyphens
// and blanks the report drew, so that a printed date can be copied and searched.
TEST(OrdersRun, PrintedDatesReadBackWithTheirHyphens) {
    OrdersRun r;
    ASSERT_EQ(r.open(), 1);
    const std::string token = UniqueJobTitle("velmoraorders");
    r.report.send(WM_GRE_SET_PRINT_TEXT_2, 0, token.c_str());
    GrePrintOptions options{};
    options.firstPage = 1;
    options.lastPage = 1;
    options.copies = 1;
    options.flags = GRE_PRINT_QUIET | GRE_PRINT_NO_PAPER_QUESTION | GRE_PRINT_NO_MARGIN_CHECK | GRE_PRINT_NO_FAILURE_BOX;
    ASSERT_EQ(r.report.send(WM_GRE_PRINT, 0, &options), 1u);
    ASSERT_EQ(options.result, GRE_PRINTED);

    const PrintedPdf pdf = ReadPrintedPdf(token);
    ASSERT_EQ(pdf.pages, 1) << pdf.text;
    for (const orders::Order& o : {r.rows[0], r.rows[1]}) {
        EXPECT_NE(pdf.text.find(o.date), std::string::npos) << o.date << " in\n" << pdf.text.substr(0, 600);
        EXPECT_NE(pdf.text.find(o.customer), std::string::npos) << o.customer;
    }
    EXPECT_EQ(pdf.text.find("\xC2\xAD"), std::string::npos) << "a soft hyphen";
    EXPECT_EQ(pdf.text.find("\xC2\xA0"), std::string::npos) << "a no-break space";
}

}  // namespace
