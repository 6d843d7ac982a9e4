// The orders' totals of the amount column by region, read from the orders CSV file
// (region,city,order_date,customer,quantity,unit_price,amount), or made-up totals of
// eight cities when no file is named: the data of the chart demos, one set of values
// with the names as labels, titled "Order totals".
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "cgraph.h"
#include "orders_report.h"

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

// The totals of the orders file at path, read by the sample programs' one orders reader
// (orders_report.h), or, with no path, made-up totals of eight cities (and it says so). A
// named file that gives no orders is an error: false, told with the file's name and the
// reason, as every sample program tells it; nothing is made up for it. An order without
// an amount adds nothing to its region's total.
inline bool readTotals(const char* path, Totals& t) {
    t = Totals{};
    if (!path || !*path) {
        const char* cities[] = {"Ashford", "Brookvale", "Carlow", "Dunmore", "Eastport", "Fairhaven", "Glenwood", "Harbor"};
        for (int c = 0; c < 8; ++c) t.add(cities[c], 1200.0 + 350.0 * ((c * 7) % 5));
        std::printf("made-up totals (no orders file named)\n");
        return true;
    }
    orders::Api api;
    std::vector<orders::Order> rows;
    if (!orders::LoadApi(api) || !orders::OrdersFrom(api, path, 0, rows)) return false;
    for (const orders::Order& o : rows) t.add(o.region, api.numToDouble(o.amount));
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
