// The list and combo boxes of dialogs that the engine fills with the model's names.
#pragma once
#include <windows.h>

// Empties the box; false when it is not a window.
bool GreBoxReset(HWND box, bool combo);
// Adds a text at the end (list boxes with sorting keep their own order).
void GreBoxAdd(HWND box, bool combo, const char* text);
// Whether a box is a combo box, for messages that take either kind.
bool GreIsComboBox(HWND box);
// The string of the engine's table into a buffer; the empty text when it is missing.
void GreLoadString(HINSTANCE instance, UINT id, char* buffer, int size);
