// The exchange of values between a page's controls and its members. A text that does
// not read as a number shows "Please enter an integer." or "Please enter a number.",
// focuses its control with the text selected, and the exchange answers false.
#pragma once
#include <windows.h>

bool IsChecked(HWND page, int id);
void SetChecked(HWND page, int id, bool checked);
void EnableItem(HWND page, int id, bool enabled);
// The index of the checked radio among count consecutive ids (loading checks the
// value's radio and clears the others); -1 when none is checked.
void ExchangeRadio(HWND page, int firstId, int count, int& value, bool save);
bool ExchangeInt(HWND page, int id, int& value, bool save);
bool ExchangeDouble(HWND page, int id, double& value, bool save);
// Reads a text as the exchange does: blanks around a number (whole numbers are read
// by the class library's ClParseInt).
bool ParseDouble(const char* text, double& value);
