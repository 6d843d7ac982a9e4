// Numbers as the chart reads them: from its settings files, written in their own fixed
// form (a point before the decimals, no thousand character) and read with the system's
// number punctuation besides (the system profile's [INTL] STHOUSAND and SDECIMAL, read
// when asked); and as its user types them, by the system's punctuation alone.
#pragma once
#include <string>

struct GraphPunctuation {
    char thousand = ',', decimal = '.';
    static GraphPunctuation System();
    // The text with every thousand character left out (unless it is the point) and every
    // decimal character turned into the point.
    std::string Plain(const std::string& text) const;
    // A number written with a point before its decimals, written as the user reads and
    // types it: the system's decimal character in the point's place.
    std::string Written(const std::string& plain) const;
};

// What a text typed as a number reads as, by the system's punctuation: the thousand
// character only between the groups of three digits of the whole part, the decimal
// character before the decimals (and a point where the system has no use for one), an
// exponent after them ("1,5e3"). A text that two readings could mean (a thousand "," or
// "." with no group of three after it: "2,5" under English settings, "1.5" under German
// ones) is refused for correction rather than read the one way; so is a number past a
// double's range.
struct TypedNumber {
    enum Kind { Number, Empty, NotANumber, TwoWays, TooLarge } kind = Empty;
    double value = 0;
    double one = 0, other = 0;  // the two readings of a TwoWays text
};
TypedNumber ReadTypedNumber(const std::string& text, const GraphPunctuation& punctuation);
// A number as the user types it: the fewest digits that read back as the value, with the
// system's decimal character.
std::string TypedNumberText(double value, const GraphPunctuation& punctuation);
// What the user is told of a text that is not a number of at most `largest` (in size):
// "Please enter a number.", that it reads two ways and how to type it, or that it is too
// large, with the range a number may have. Empty for a text that reads as such a number.
std::string TypedNumberRefusal(const std::string& text, const TypedNumber& read, const GraphPunctuation& punctuation,
                               double largest);

// True when the text (blanks around it allowed) is one number, then in value. Otherwise
// value is the number the text begins with, 0 when it begins with none, as the settings
// files have always been read ("12.7" for a whole number reads 12). Words such as "inf"
// and "nan", and hexadecimal forms, are no numbers.
bool ReadGraphNumber(const std::string& text, const GraphPunctuation& punctuation, double& value);
