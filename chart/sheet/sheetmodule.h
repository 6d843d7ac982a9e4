// The sheet's strings, from the module the chart code is linked into (the class
// library's module).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The string resource, empty when it is missing.
std::string SheetString(UINT id);
// A string resource cut at each line feed (an empty last piece is dropped); empty when
// the string is missing.
std::vector<std::string> SheetStringList(UINT id);
