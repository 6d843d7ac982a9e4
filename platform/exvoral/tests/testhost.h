// Stands in for the report engine: callbacks of this program that the test link
// callback resolves by name, the engine's built-in functions registered the way the
// engine registers them, a few named values, and helpers to evaluate formulas.
#pragma once
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exvoral.h"

namespace testhost {

// The values the callbacks answer, and what they were asked.
struct Run {
    std::map<std::string, std::string> strings;  // input name -> text
    std::map<std::string, std::string> numbers;  // input name -> number as text
    std::map<std::string, std::string> dates;    // input name -> "yyyy-mm-dd"
    int page = 3;
    bool failValues = false;                     // named values answer 0
    std::vector<std::string> calledNames;        // names the callbacks were given
};
Run& run();

// The link callback: this program's callbacks by name, then the library's module.
FARPROC WINAPI link(LPCSTR name);

// A context with the library's functions, the engine's 24 built-ins and the named values
// Amount, Quantity (numbers), Region (string), OrderDate (date) as inputs, Sales as a
// crosstab, Counter as a variable and GrandTotal as a total.
HEC makeContext();
void addValue(HEC ctx, const char* name, int type, int category);
// The engine's 24 built-in functions, registered as the engine registers them.
void addBuiltins(HEC ctx);

// Parses (asserting success) and evaluates as text through GEEEvaluateExpressionExt.
HEXP parse(HEC ctx, const char* text, const char* name = "");
bool evalText(HEC ctx, HEXP e, std::string& out);
std::string text(HEC ctx, HEXP e);
std::string name(HEC ctx, HEXP e);

// A 13-byte cell of a number given as text, and the text of a cell.
std::string cellOf(const char* number);
std::string dateCell(int y, int m, int d);

// Runs action on the dialog with this caption once it shows, from a timer of this
// thread (so it runs inside the dialog's own message loop).
void whenDialogShows(const char* caption, std::function<void(HWND)> action);

}  // namespace testhost
