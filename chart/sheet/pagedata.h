// The exchange of values between a page's controls and its members, through the class
// library's data exchange. A text that does not read as a number shows "Please enter
// an integer." or "Please enter a number." (or why the number cannot be taken) in the
// chart's message box, focuses its control with the text selected, and the exchange
// answers false.
#pragma once
#include <windows.h>

#include <cfloat>
#include <string>

#include "graphranges.h"

// The chart's message box as the data exchange's prompt.
void ChartPrompt(const char* text);

bool IsChecked(HWND page, int id);
void SetChecked(HWND page, int id, bool checked);
void EnableItem(HWND page, int id, bool enabled);
// The control's text (a path's length at most).
std::string ItemText(HWND page, int id);
// The index of the checked radio of the group that starts at the id (loading checks the
// value's radio and clears the others); -1 when none is checked.
void ExchangeRadio(HWND page, int firstId, int& value, bool save);
bool ExchangeInt(HWND page, int id, int& value, bool save);
// A whole number of a property with a range: one outside it is refused with "Please
// enter an integer between <low> and <high>." as a text that is no number is.
bool ExchangeIntIn(HWND page, int id, int& value, bool save, const GraphRange& range);
// A whole number of which those above the range are refused as ExchangeIntIn refuses
// them; lower ones are the caller's to take.
bool ExchangeIntUpTo(HWND page, int id, int& value, bool save, const GraphRange& range);
// A number shown and read as the user types it (ReadTypedNumber): one that is no number,
// reads two ways or is larger in size than `largest` is refused saying so.
bool ExchangeDouble(HWND page, int id, double& value, bool save, double largest = DBL_MAX);
