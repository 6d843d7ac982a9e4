// One line of the orders CSV file (region,city,order_date,customer,quantity,unit_price,
// amount) split into its fields as the sample programs' CSV reader splits a line: a
// field that begins with a double quote ends at the next lone one ("" stands for one
// quote), so a quoted customer may hold a comma. The one reader of those lines for the
// report and chart sample programs.
#pragma once
#include <string>
#include <vector>

#include "../designer/program/csv_columns.h"

namespace orders {

constexpr const char* kOrderColumns = "region,city,order_date,customer,quantity,unit_price,amount";
constexpr size_t kOrderFieldCount = 7;

// The fields of the line (its carriage return dropped; a trailing separator ends an
// empty last field); false for an empty line, which holds no order.
inline bool OrderFields(std::string line, std::vector<std::string>& cells, char separator = ',') {
    cells.clear();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return false;
    cells = csvcols::SplitLine(line, separator);
    return true;
}

// Why the line numbered `number` is no order when its field count is wrong.
inline std::string FieldCountFault(int number, size_t count) {
    return "line " + std::to_string(number) + " has " + std::to_string(count) +
           " fields; an order has the 7 fields " + kOrderColumns;
}

}  // namespace orders
