// The orders' totals of the amount column by region, read from the orders CSV file
// (region,city,order_date,customer,quantity,unit_price,amount), or made-up totals of
// eight cities when there is no file: the data of the chart demos, one set of values
// with the names as labels, titled "Order totals".
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cgraph.h"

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

inline Totals readTotals(const char* path) {
    Totals t;
    std::ifstream in(path ? path : "");
    std::string line;
    if (in && std::getline(in, line)) {
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            std::stringstream s(line);
            for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
            if (cells.size() >= 7) t.add(cells[0], std::atof(cells[6].c_str()));
        }
    }
    if (t.names.empty()) {
        const char* cities[] = {"Ashford", "Brookvale", "Carlow", "Dunmore", "Eastport", "Fairhaven", "Glenwood", "Harbor"};
        for (int c = 0; c < 8; ++c) t.add(cities[c], 1200.0 + 350.0 * ((c * 7) % 5));
    }
    return t;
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
