// Filling list and combo boxes from a string list: redrawing off while the strings go
// in, the control emptied first when asked.
#pragma once
#include <windows.h>

#include "clstrlist.h"

// The number of strings added.
int FillListBox(HWND listBox, const CStringList& strings, int reset);
int FillComboBox(HWND comboBox, const CStringList& strings, int reset);
