// The page record that every road making a new report hands the engine
// (WM_GRE_REPORT_CREATE): the designer's New, the report object's (the API, the report
// control and its property sheet), and through them a report made over a CSV file. It
// gives no page, so that the engine gives the report the default printer's paper and
// orientation, or the user's paper size where there is no printer; and margins in the
// user's measure: 1 1/4 inches at the sides and 1 inch above and below, or 30 and 25 mm
// (whole millimetres, as a metric user types them).
#pragma once
#include <windows.h>

#include "greproto.h"

inline GreReportCreateRecord GreNewReportRecord() {
    char measure[4] = {};
    const bool metric = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, sizeof measure) > 0 &&
                        measure[0] == '0';
    // Millimetres in thousandths of an inch, to the nearest.
    const auto mm = [](int32_t n) { return (n * 10000 + 127) / 254; };
    GreReportCreateRecord record{};
    record.left = record.right = metric ? mm(30) : 1250;
    record.top = record.bottom = metric ? mm(25) : 1000;
    return record;
}
