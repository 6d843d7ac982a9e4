// The grouped orders report of the sample programs, built through the engine messages
// as a host builds it and run over an excerpt of the orders data
// (engine/tests/data/orders.csv: the last 40 orders of Central's Zentamar, then 20 of
// Coastal's Berandor and 5 of Goryorra), and its pages as plain-text lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "../../examples/orders_report.h"

struct OrdersRun {
    OrdersRun();
    // The report of a design saved into memory (as a host keeps one), in place of the
    // one built here.
    explicit OrdersRun(const std::vector<uint8_t>& design);
    orders::Api api;
    bool loaded = api.load();
    orders::Report report{api};
    std::vector<orders::Order> rows;
    orders::Host host;

    // Opens the run over the rows (1 when it opened).
    int open();
    // A plain-text or rich-text export of every page to a file: its text, "" when refused.
    std::string exported(uint16_t format = GRE_OUTPUT_TEXT) const;
    // The plain-text export's pages, each as its lines without trailing blanks.
    std::vector<std::vector<std::string>> pages() const;
    // The text of a line with every run of blanks as one, without the blanks at its ends.
    static std::string squeezed(const std::string& line);
};

// The page with a line that holds the text (from 1), 0 when none does.
int PageHolding(const std::vector<std::vector<std::string>>& pages, const std::string& text);
