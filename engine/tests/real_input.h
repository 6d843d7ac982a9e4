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
// A key (a virtual-key code) pressed and released where the focus is, with Shift held
// when asked.
void PressKey(WORD key, bool shift = false);
// The whole text of an edit (or of a combo box's edit) selected as a user does: a click
// in it, End, then Shift+Home.
void SelectAllOf(HWND dialog, int id);
// The messages waiting, and those that arrive within a short, bounded wait, handled.
void HandleInput();
