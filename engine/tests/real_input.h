// Mouse and keys as a user gives them to a dialog: input sent to the system, then handled
// by a message loop that treats dialog keys as a dialog's own loop does. A dialog that
// the input opens runs its own loop inside this one.
#pragma once
#include <windows.h>

#include <string>

// A left click at the middle of the dialog's control.
void ClickControl(HWND dialog, int id);
// Characters typed one by one where the focus is.
void TypeKeys(const std::string& text);
// The messages waiting, and those that arrive within a short, bounded wait, handled.
void HandleInput();
