// The year of a date whose year is written with two digits: 1930 to 2029. One rule for
// the tools library's reading of dates and for what the readers of delimited files tell
// the user of it.
#pragma once

inline int YearOfTwoDigits(int year) { return year < 30 ? 2000 + year : 1900 + year; }
