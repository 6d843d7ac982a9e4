// The module whose resources the sheet and its pages load (the library the chart code
// is linked into), and its strings.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

HINSTANCE SheetInstance();
// The string resource, empty when it is missing.
std::string SheetString(UINT id);
// A string resource cut at each line feed (an empty last piece is dropped); empty when
// the string is missing.
std::vector<std::string> SheetStringList(UINT id);
