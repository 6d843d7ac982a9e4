// Numbers as the chart reads them: from its settings files, written in the fixed form of
// stored text (include/fixednumber.h: a point before the decimals, no thousand character,
// whatever the host's C locale) and read with the system's number punctuation besides
// (the system profile's [intl] sThousand and sDecimal, read when asked); and as its user
// types them, by the system's punctuation alone.
#pragma once
#include <string>

struct GraphPunctuation {
    char thousand = ',', decimal = '.';
    // The regional settings' own: a thousand character that is a blank of any width (the
    // narrow no-break space U+202F of current French settings, U+00A0) is ' ', and stands
    // for any blank.
    static GraphPunctuation System();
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

// A number of a settings file or another text the chart is handed: the fixed form first
// ("1.5", "-2e-07", whatever the system's punctuation), then as its user would have typed
// it by the system's punctuation (ReadTypedNumber: "1,234" under English settings, "1,5"
// under German ones). A text that two readings could mean ("1,5" under English settings)
// is TwoWays, never read the one way; one that is no number has for its value the number
// it begins with (0 where it begins with none), as the files have always been read
// ("12 ticks" is 12). Words such as "inf" and "nan", and hexadecimal forms, are no numbers.
TypedNumber ReadStoredNumber(const std::string& text, const GraphPunctuation& punctuation);
