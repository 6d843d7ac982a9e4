// Numbers as the chart reads them, from its settings files and from what its user types
// in the data sheet: the system's number punctuation (the system profile's [INTL]
// STHOUSAND and SDECIMAL, read when asked) with the point always read as the point, since
// the chart writes its numbers with one.
#pragma once
#include <string>

struct GraphPunctuation {
    char thousand = ',', decimal = '.';
    static GraphPunctuation System();
    // The text with every thousand character left out (unless it is the point) and every
    // decimal character turned into the point.
    std::string Plain(const std::string& text) const;
};

// True when the text (blanks around it allowed) is one number, then in value. Otherwise
// value is the number the text begins with, 0 when it begins with none, as the settings
// files have always been read ("12.7" for a whole number reads 12). Words such as "inf"
// and "nan", and hexadecimal forms, are no numbers.
bool ReadGraphNumber(const std::string& text, const GraphPunctuation& punctuation, double& value);
