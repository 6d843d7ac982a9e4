// Formulas as the designer shows and takes them: a formula with a name of its own
// shows as "Name()", any other as its text; typed texts become formulas again.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "exvoral.h"

std::string GetExpressionDisplayText(HEC context, HEXP expression);
// The first expression of the context whose display text is exactly the text; 0 if none.
HEXP FindExpressionByDisplayText(HEC context, const char* text);
// The expression with that display text, else a new one parsed from the text; a parse
// error is shown over the edit control with its span selected, and 0 comes back.
HEXP ParseOrFindExpression(HEC context, const char* text, HWND edit);
// A new expression parsed from the expression's text; an error is shown on the window.
HEXP ReparseExpression(HEC context, HEXP expression, HWND window);
// A formula of its own: named by the user, or more than a single value.
bool IsFormulaExpression(HEC context, HEXP expression);
// The context's formulas in their order, as lists offer them: plain values whose names
// the library made are left out; with numbersOnly, so is every formula not a number.
std::vector<HEXP> ListedExpressions(HEC context, bool numbersOnly);
bool IsSimpleInputSubclass2(HEC context, HEXP expression);

// Background text is kept as a string formula: enclosed in quotes, each quote doubled.
std::string QuoteBackgroundText(const std::string& text);
// The typed text of such a formula: one leading and one trailing quote dropped,
// doubled quotes made single.
std::string UnquoteBackgroundText(const std::string& formula);
