// The orders' totals of the amount column by region, read from the orders CSV file
// (region,city,order_date,customer,quantity,unit_price,amount), or made-up totals of
// eight cities when no file is named: the data of the chart demos, one set of values
// with the names as labels, titled "Order totals".
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cgraph.h"
#include "order_fields.h"

// Totals of the amount column, by region (or, for the made-up orders of two regions, by
// city): the names and their totals.
struct Totals {
    std::vector<std::string> names;
    std::vector<double> sums;
    void add(const std::string& name, double amount) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) {
                sums[i] += amount;
                return;
            }
        names.push_back(name);
        sums.push_back(amount);
    }
};

// The totals of the orders file at path, or, with no path, made-up totals of eight
// cities (and it says so). A first line whose amount is no number is the line of the
// columns' names. A named file that gives no totals is an error: false, told with the
// file's name and the reason; nothing is made up for it.
inline bool readTotals(const char* path, Totals& t) {
    t = Totals{};
    if (!path || !*path) {
        const char* cities[] = {"Ashford", "Brookvale", "Carlow", "Dunmore", "Eastport", "Fairhaven", "Glenwood", "Harbor"};
        for (int c = 0; c < 8; ++c) t.add(cities[c], 1200.0 + 350.0 * ((c * 7) % 5));
        std::printf("made-up totals (no orders file named)\n");
        return true;
    }
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "the orders file %s gives no totals: %s\n", path, why.c_str());
        return false;
    };
    std::ifstream in(path);
    if (!in) return fail("it cannot be opened");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> cells;
        if (!orders::OrderFields(line, cells)) continue;
        if (cells.size() != orders::kOrderFieldCount) return fail(orders::FieldCountFault(number, cells.size()));
        const char* amount = cells[6].c_str();
        char* end = nullptr;
        const double value = std::strtod(amount, &end);
        if (cells[6].empty()) continue;  // no amount: nothing to add
        if (end == amount || *end) {
            if (number == 1) continue;  // the columns' names
            return fail("line " + std::to_string(number) + ": its amount \"" + cells[6] + "\" is no number");
        }
        t.add(cells[0], value);
    }
    if (t.names.empty()) return fail("it holds no orders");
    return true;
}

inline void ChartTotals(CGraph& chart, const Totals& totals) {
    chart.NumSets = 1;
    chart.NumPoints = static_cast<int16_t>(totals.names.size());
    chart.GraphData.Resize(1, static_cast<uint32_t>(totals.names.size()));
    for (size_t i = 0; i < totals.names.size(); ++i) {
        chart.GraphData.GetRow(0).ElementAt(static_cast<uint32_t>(i)) = totals.sums[i];
        chart.LabelText.SetAtGrow(static_cast<uint32_t>(i), totals.names[i].c_str());
    }
    chart.GraphTitle = "Order totals";
}
