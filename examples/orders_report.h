// The grouped orders report, as a host program builds and feeds it through the engine
// window of parvane.dll: letter paper, Arial 10 on 12-point lines, a page header with
// the title, the page number and the column heads over a rule, break groups on region
// and city with a header line and a total line each, one detail line per order and the
// grand total. The rows come from a CSV file of the columns
//   region,city,order_date,customer,quantity,unit_price,amount
// (or are made up when no file is named), held in memory and served through the fetch
// callbacks. Shared by the sample program and the benchmark.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exvoral.h"
#include "order_fields.h"
#include "greproto.h"
#include "repgraph.h"
#include "runnotices.h"

namespace orders {

// The libraries' calls, found by name as a host finds them.
struct Api {
    HMODULE parvane = nullptr, exvoral = nullptr, wendrix = nullptr;
    decltype(&GEEParseString) parse = nullptr;
    BOOL(WINAPI* numFromText)(unsigned char*, const char*) = nullptr;
    double(WINAPI* numToDouble)(const unsigned char*) = nullptr;
    bool load() {
        parvane = LoadLibraryA("parvane.dll");
        exvoral = LoadLibraryA("exvoral.dll");
        wendrix = LoadLibraryA("wendrix.dll");
        if (!parvane || !exvoral || !wendrix) return false;
        parse = reinterpret_cast<decltype(parse)>(reinterpret_cast<void*>(GetProcAddress(exvoral, "GEEParseString")));
        numFromText = reinterpret_cast<decltype(numFromText)>(
            reinterpret_cast<void*>(GetProcAddress(wendrix, "ToolsNumFromText")));
        numToDouble = reinterpret_cast<decltype(numToDouble)>(
            reinterpret_cast<void*>(GetProcAddress(wendrix, "ToolsNumToDouble")));
        return parse && numFromText && numToDouble;
    }
};

struct Order {
    std::string region, city, date, customer;
    unsigned char quantity[13] = {}, price[13] = {}, amount[13] = {};
};


// The orders of a CSV file of those columns, one line an order (empty lines skipped).
// A first line whose quantity, unit price and amount all hold a text that is no number
// is the line of the columns' names, and no order. An empty number is no value. The
// orders, or none with the reason in *why: the file cannot be opened, a line is not an
// order (not 7 fields, a number field that is no number), or there is no order at all.
// `told`, when given, gets what was read otherwise than the file holds it, by the rule
// of csvtext.h: quotes never closed, values read with "?", values left empty for a
// control character.
inline std::vector<Order> ReadOrders(const Api& api, const std::string& path, std::string* why = nullptr,
                                     std::vector<std::string>* told = nullptr) {
    std::vector<Order> rows;
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return std::vector<Order>{};
    };
    // The file by the one rule of delimited text (a byte-order mark, UTF-8 and UTF-16,
    // empty lines, the separator), its lines numbered as the file numbers them.
    std::vector<std::string> lines;
    std::vector<size_t> lineNumbers;
    bool decoded = false;
    std::string unread;
    csvcols::ValueTally tally;
    char separator = ',';
    if (!csvcols::ReadLines(path, SIZE_MAX, lines, &decoded, &unread, &lineNumbers, ',', &tally.unclosed, &separator))
        return fail(unread == "it holds no line" ? "it holds no orders (the columns: " + std::string(kOrderColumns) + ")" : unread);
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t number = lineNumbers[i];
        std::vector<std::string> cells;
        if (!OrderFields(lines[i], cells, separator)) continue;
        for (std::string& cell : cells) tally.take(csvtext::CleanValue(cell, decoded));
        const std::string at = "line " + std::to_string(number);
        if (cells.size() != kOrderFieldCount) return fail(FieldCountFault(static_cast<int>(number), cells.size()));
        Order o;
        o.region = cells[0];
        o.city = cells[1];
        o.date = cells[2];
        o.customer = cells[3];
        unsigned char* numbers[] = {o.quantity, o.price, o.amount};
        const char* names[] = {"quantity", "unit_price", "amount"};
        int words = 0;
        std::string bad;
        for (int k = 0; k < 3; ++k) {
            const std::string& text = cells[4 + k];
            if (api.numFromText(numbers[k], text.c_str()) || text.empty()) continue;
            ++words;
            if (bad.empty()) bad = std::string(names[k]) + " \"" + text + "\" is no number";
        }
        if (i == 0 && words == 3) continue;  // the columns' names
        if (!bad.empty()) return fail(at + ": its " + bad);
        rows.push_back(std::move(o));
    }
    if (rows.empty()) return fail("it holds no orders (the columns: " + std::string(kOrderColumns) + ")");
    if (why) why->clear();
    if (told) tally.tell(*told, "of the file");
    return rows;
}

// Orders made up in the same shape: 2 regions of 4 cities, sorted.
inline std::vector<Order> MakeOrders(const Api& api, int count) {
    static const char* regions[] = {"Central", "Coastal"};
    static const char* cities[] = {"Barvin", "Colem", "Dorsal", "Fenwick", "Galor", "Hollin", "Istra", "Jorvale"};
    static const char* names[] = {"Talem Orvis", "Kira Selwin", "Dorn Valen", "Pela Ostrin", "Marro Finch"};
    std::vector<Order> rows;
    for (int i = 0; i < count; ++i) {
        Order o;
        const int city = i * 8 / count;
        o.region = regions[city / 4];
        o.city = cities[city];
        char text[32];
        std::snprintf(text, sizeof text, "2024-%02d-%02d", 1 + i % 12, 1 + i % 28);
        o.date = text;
        o.customer = names[i % 5];
        const int quantity = 1 + (i * 37) % 100;
        const int cents = 100 + (i * 7919) % 99900;
        std::snprintf(text, sizeof text, "%d", quantity);
        api.numFromText(o.quantity, text);
        std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
        api.numFromText(o.price, text);
        const long long amount = static_cast<long long>(quantity) * cents;
        std::snprintf(text, sizeof text, "%lld.%02lld", amount / 100, amount % 100);
        api.numFromText(o.amount, text);
        rows.push_back(std::move(o));
    }
    return rows;
}

// Loads the libraries; false, told, when they did not load.
inline bool LoadApi(Api& api) {
    if (api.load()) return true;
    std::printf("parvane.dll, exvoral.dll or wendrix.dll did not load\n");
    return false;
}

// The orders a sample program runs over: those of the named file, or, when no file is
// named, `count` made up. Says which on the output. A named file that gives no orders is
// an error: false, told with the file's name and the reason; nothing is made up for it.
inline bool OrdersFrom(const Api& api, const std::string& csv, int count, std::vector<Order>& rows) {
    if (csv.empty()) {
        rows = MakeOrders(api, count);
        std::printf("%zu orders made up (no orders file named)\n", rows.size());
        return true;
    }
    std::string why;
    std::vector<std::string> told;
    rows = ReadOrders(api, csv, &why, &told);
    if (rows.empty()) {
        std::fprintf(stderr, "the orders file %s gives no orders: %s\n", csv.c_str(), why.c_str());
        return false;
    }
    std::printf("%zu orders from %s\n", rows.size(), csv.c_str());
    // What was read otherwise than the file holds it, on one line.
    if (!told.empty()) std::printf("%s\n", runnotes::OneLine("the orders file " + csv, told).c_str());
    return true;
}

// The host: serves the rows of one engine window.
struct Host {
    const std::vector<Order>* rows = nullptr;
    size_t cursor = 0;
    // Whether a run that made the given pages read every row: a run whose pages stop
    // early (its window taken away, the engine out of memory) ends the program with a
    // status that says so, naming how far it came, instead of passing for a short report.
    bool ranToTheEnd(int pages) const {
        if (rows && cursor >= rows->size()) return true;
        std::fprintf(stderr, "the run ended at page %d, after %zu of %zu rows: the pages after it are missing\n",
                     pages, cursor, rows ? rows->size() : size_t{0});
        return false;
    }
    static Host*& current() {
        static Host* host = nullptr;
        return host;
    }
    static BOOL CALLBACK Record(HWND, uint32_t, uint32_t mode) {
        Host* h = current();
        if (!h) return FALSE;
        h->cursor = mode == GRE_FETCH_FIRST ? 0 : h->cursor + 1;
        return h->cursor < h->rows->size();
    }
    // Texts go into the engine's own buffers (at least 64 bytes each).
    static BOOL CALLBACK Value(HWND, uint32_t, uint32_t, GreValueCell* cell, uint32_t index, uint32_t, uintptr_t) {
        Host* h = current();
        if (!h || h->cursor >= h->rows->size()) return FALSE;
        const Order& o = (*h->rows)[h->cursor];
        auto text = [&](const std::string& s) {
            char* buffer = nullptr;
            std::memcpy(&buffer, cell->value, sizeof buffer);
            if (!buffer) return FALSE;
            const size_t n = std::min<size_t>(s.size(), 63);
            std::memcpy(buffer, s.data(), n);
            buffer[n] = '\0';
            return TRUE;
        };
        switch (index) {
        case 1: return text(o.region);
        case 2: return text(o.city);
        case 3: return text(o.date);
        case 4: return text(o.customer);
        case 5: std::memcpy(cell->value, o.quantity, 13); return TRUE;
        case 6: std::memcpy(cell->value, o.price, 13); return TRUE;
        case 7: std::memcpy(cell->value, o.amount, 13); return TRUE;
        default: return FALSE;
        }
    }
};

class Report {
public:
    explicit Report(const Api& api) : api_(api) {
        window_ = CreateWindowA("Velmora:Report:Engine", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (window_) send(WM_GRE_ADD_LISTENER, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&Hear));
    }
    ~Report() {
        if (window_) {
            send(WM_GRE_RUN_CLOSE);
            send(WM_GRE_REMOVE_LISTENER, reinterpret_cast<WPARAM>(this));
            DestroyWindow(window_);
        }
        // What the runs told of the rows, once, on one line of the program's output.
        if (!told_.empty()) std::printf("%s\n", told_.line("The report's rows:").c_str());
    }
    // What the runs told of the rows so far.
    const runnotes::Summary& told() const { return told_; }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    HWND window() const { return window_; }

    template <typename T = LPARAM>
    uint32_t send(UINT message, WPARAM wParam = 0, T lParam = 0) const {
        return static_cast<uint32_t>(SendMessageA(window_, message, wParam, (LPARAM)(lParam)));
    }
    uint32_t block(UINT message, uint32_t object, const void* pointer) const {
        GreObjectBlock ob = {};
        ob.object = object;
        ob.pointer = const_cast<void*>(pointer);
        return send(message, 0, &ob);
    }

    // Builds the report; keep pages as the page setup's option says.
    bool build(bool keepPages) {
        const GreReportCreateRecord page = {8500, 11000, 750, 1000, 750, 1000};
        if (!window_ || !send(WM_GRE_REPORT_CREATE, 0, &page)) return false;
        send(WM_GRE_SET_CACHE_PAGES, keepPages ? 1 : 0);
        const char* names[] = {"Region", "City", "OrderDate", "Customer", "Quantity", "UnitPrice", "Amount"};
        const uint16_t types[] = {GRE_TYPE_STRING, GRE_TYPE_STRING, GRE_TYPE_STRING, GRE_TYPE_STRING,
                                  GRE_TYPE_NUMBER, GRE_TYPE_NUMBER, GRE_TYPE_NUMBER};
        uint32_t after = 0, inputs[7] = {};
        for (int i = 0; i < 7; ++i) {
            GreInputCreateRecord r = {};
            r.after = after;
            r.type = types[i];
            r.length = 40;
            std::strncpy(r.name, names[i], sizeof r.name - 1);
            after = inputs[i] = send(WM_GRE_INPUT_CREATE, 0, &r);
            if (!after) return false;
        }
        for (uint16_t type : {GRE_GROUP_REPORT, GRE_GROUP_PAGE, GRE_GROUP_DETAIL}) {
            GreGroupCreateRecord g = {type, 0, 0};
            if (!send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &g)) return false;
        }
        GreGroupCreateRecord byRegion = {1, inputs[0], 0};
        GreGroupCreateRecord byCity = {2, inputs[1], 0};
        if (!send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &byRegion) || !send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &byCity))
            return false;

        // Page header: title and page number, column heads over a rule; half an inch.
        const uint32_t ph = blockOf(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
        uint32_t l = line(ph, 0);
        uint32_t f = field(l, 0, "'Sales by Region and City'", 0, GRE_AUTOMATIC, GRE_ADJUST_LEFT, "", true);
        f = field(l, f, "'Page'", 5600, 800, GRE_ADJUST_RIGHT);
        field(l, f, "PageNumber()", 6450, 550, GRE_ADJUST_LEFT, "#0");
        const uint32_t heads = line(ph, l);
        f = field(heads, 0, "'Date'", 0, 950);
        f = field(heads, f, "'Customer'", 1000, 2400);
        f = field(heads, f, "'Qty'", 3500, 600, GRE_ADJUST_RIGHT);
        f = field(heads, f, "'Price'", 4200, 1100, GRE_ADJUST_RIGHT);
        field(heads, f, "'Amount'", 5400, 1600, GRE_ADJUST_RIGHT);
        GreBorders rule = {0, 0, 0, GRE_BORDER_THIN};
        block(WM_GRE_SET_BORDERS, heads, &rule);
        send(WM_GRE_SET_MINIMUM_HEIGHT, 500, ph);

        // Break headers.
        l = line(blockOf(1, GRE_SLOT_HEADER), 0);
        field(l, 0, "'Region: ' & Region", 0, GRE_AUTOMATIC, GRE_ADJUST_LEFT, "", true);
        l = line(blockOf(2, GRE_SLOT_HEADER), 0);
        field(l, 0, "'City: ' & City", 250, GRE_AUTOMATIC, GRE_ADJUST_LEFT, "", true);

        // The detail.
        l = line(blockOf(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), 0);
        f = field(l, 0, "OrderDate", 0, 950);
        f = field(l, f, "Customer", 1000, 2400);
        f = field(l, f, "Quantity", 3500, 600, GRE_ADJUST_RIGHT, "#0");
        f = field(l, f, "UnitPrice", 4200, 1100, GRE_ADJUST_RIGHT, "#,##0.00");
        field(l, f, "Amount", 5400, 1600, GRE_ADJUST_RIGHT, "#,##0.00");

        // Break footers: "Total <name>: <count> orders" flowing, and the sum.
        for (uint16_t level : {2, 1}) {
            l = line(blockOf(level, GRE_SLOT_FOOTER), 0);
            f = field(l, 0, level == 1 ? "'Total ' & Region & ':'" : "'Total ' & City & ':'", level == 1 ? 0 : 250,
                      GRE_AUTOMATIC, GRE_ADJUST_LEFT, "", level == 1);
            f = field(l, f, "Count()", GRE_AUTOMATIC, GRE_AUTOMATIC, GRE_ADJUST_LEFT, "#0", level == 1);
            f = field(l, f, "'orders'", GRE_AUTOMATIC, GRE_AUTOMATIC, GRE_ADJUST_LEFT, "", level == 1);
            field(l, f, "Sum(Amount)", 5400, 1600, GRE_ADJUST_RIGHT, "#,##0.00", level == 1);
        }
        // The report footer: the grand total.
        l = line(blockOf(GRE_GROUP_REPORT, GRE_SLOT_FOOTER), 0);
        f = field(l, 0, "'Grand total'", 0, GRE_AUTOMATIC, GRE_ADJUST_LEFT, "", true);
        field(l, f, "ReportSum(Amount)", 5000, 2000, GRE_ADJUST_RIGHT, "#,##0.00", true);
        return true;
    }

    // Keeps the groups of the report together as a reader wants them: each city's
    // header, orders and total on one page (a city that does not fit under the orders
    // before it starts the next page, so no city header stands at a page's foot without
    // its orders), and each region's header with its first city (a region starts a page
    // unless all of it fits on the one begun).
    bool keepGroups() const {
        for (uint16_t level : {1, 2}) {
            const uint32_t group = send(WM_GRE_GET_GROUP, 0, level);
            if (!group) return false;
            send(WM_GRE_SET_KEEP, 1, group);
            if (send(WM_GRE_GET_KEEP, 0, group) != 1) return false;
        }
        return true;
    }

    // A bar chart in the footer of a break level: the amounts summed by a category input
    // over the group's own rows (the chart is bound to the report's rows), titled by a
    // formula, below the footer's total line in a thin frame. The chart's drawing
    // settings are a fresh report chart's; the graph's handle, or 0.
    uint32_t addChart(uint16_t level, const char* title, const char* category = "City") {
        const uint32_t footer = blockOf(level, GRE_SLOT_FOOTER);
        GreGraphInfo info = {};
        info.block = footer;
        info.left = 250, info.top = 250, info.width = 4500, info.height = 2600;
        info.borderStyle = 1;
        const uint32_t graph = send(WM_GRE_GRAPH_CREATE, 1, &info);
        if (!graph) return 0;
        send(WM_GRE_SET_MINIMUM_HEIGHT, 3000, footer);
        send(WM_GRE_SET_KEEP, 1, footer);  // the chart is not cut across pages

        // A fresh chart's settings, from a report chart window of the library's class.
        HWND chart = CreateWindowA(GRE_CHART_CLASS, "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        if (!chart) return 0;
        SendMessageA(chart, WM_RG_SET_GRAPH_TYPE, 3, 0);
        auto fresh = reinterpret_cast<HGLOBAL>(SendMessageA(chart, WM_RG_SAVE_BLOCK, 0, 0));
        DestroyWindow(chart);
        if (!fresh) return 0;
        const uint32_t entries = 3;
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, GRE_GRAPH_DATA_BASE + entries * GRE_GRAPH_DATA_ENTRY);
        auto* bytes = static_cast<uint8_t*>(GlobalLock(data));
        std::memcpy(bytes, GlobalLock(fresh), GRE_CHART_DEFINITION_AT);
        GlobalUnlock(fresh);
        GlobalFree(fresh);
        formula(title);
        std::strncpy(reinterpret_cast<char*>(bytes + GRE_CHART_MAIN_TITLE_AT), title, GRE_FORMULA_TEXT_SIZE - 1);
        auto* header = reinterpret_cast<GreGraphDataHeader*>(bytes);
        std::strcpy(header->crosstabName, "[Report]");
        header->dataOption2 = 1;
        header->rowCount = header->seriesCount = header->statCount = 1;
        auto* entry = reinterpret_cast<GreGraphDataEntry*>(bytes + sizeof(GreGraphDataHeader));
        formula(category);
        formula("Amount");
        std::strncpy(entry[0].formula, category, sizeof entry[0].formula - 1);
        entry[0].dataType = 2;
        entry[0].level = 3;  // shown, repeats suppressed
        std::strcpy(entry[1].formula, "Amount");
        std::strcpy(entry[1].text, "Amount");
        std::strcpy(entry[2].formula, "Sum");
        std::strcpy(entry[2].text, "Sum");
        GlobalUnlock(data);
        const uint32_t taken = block(WM_GRE_GRAPH_SET_DATA, graph, data);
        GlobalFree(data);
        return taken ? graph : 0;
    }

    // Installs the host's callbacks for these rows and opens the run.
    bool open(Host& host, const std::vector<Order>& rows) {
        host.rows = &rows;
        Host::current() = &host;
        send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_RECORD, reinterpret_cast<LPARAM>(&Host::Record));
        send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_VALUE_BUFFERS, reinterpret_cast<LPARAM>(&Host::Value));
        return send(WM_GRE_RUN_OPEN) != 0;
    }

    // The parts the report is built of, for hosts and tests that change it.
    uint32_t blockOf(uint16_t row, uint16_t slot) const { return send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(row, slot)); }
    HEC expressions() const {
        GrePageInfo info = {};
        block(WM_GRE_REPORT_GET_PAGE_INFO, 0, &info);
        return reinterpret_cast<HEC>(static_cast<uintptr_t>(info.expressions));
    }
    uint32_t formula(const char* text) const {
        GEEERROR error = {};
        LONG info = 0;
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(api_.parse(expressions(), text, "", &error, &info)));
    }
    // A 12-point line after `after` (0: first).
    uint32_t line(uint32_t blockHandle, uint32_t after) const {
        GreLineCreateRecord r = {};
        r.block = blockHandle;
        r.after = after;
        const uint32_t made = send(WM_GRE_LINE_CREATE, 0, &r);
        send(WM_GRE_SET_MINIMUM_HEIGHT, 167, made);
        return made;
    }
    uint32_t field(uint32_t lineHandle, uint32_t after, const char* text, uint32_t left, uint32_t width,
                   uint16_t adjust = GRE_ADJUST_LEFT, const char* picture = "", bool bold = false) const {
        GreFieldCreateRecord r = {};
        r.line = lineHandle;
        r.after = after;
        r.left = left;
        r.width = width;
        r.adjust = adjust;
        r.formula = formula(text);
        std::strncpy(r.picture, picture, sizeof r.picture - 1);
        const uint32_t made = send(WM_GRE_FIELD_CREATE, 0, &r);
        LOGFONTA font = {};
        font.lfHeight = 1000;  // hundredths of a point
        font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        std::strcpy(font.lfFaceName, "Arial");
        block(WM_GRE_FIELD_SET_FONT, made, &font);
        if (adjust != GRE_ADJUST_LEFT) send(WM_GRE_FIELD_SET_ADJUST, adjust, made);
        return made;
    }

private:
    static void CALLBACK Hear(uintptr_t user, HWND engine, uint32_t object, uint32_t action, uint32_t kind,
                              uint32_t parent, uint32_t parentId, uint32_t detail) {
        runnotes::Told told;
        if (object == 0 && runnotes::HearFromEngine(engine, action, kind, parent, parentId, detail, told))
            reinterpret_cast<Report*>(user)->told_.take(told);
    }
    runnotes::Summary told_;
    const Api& api_;
    HWND window_ = nullptr;
};

}  // namespace orders
