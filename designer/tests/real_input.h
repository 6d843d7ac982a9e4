// Mouse and keys as the user gives them: input sent to the system at screen points,
// dispatched by the test's own message loop.
#pragma once
#include <windows.h>

namespace dsntest {

// Moves the pointer to a point of the window's client area.
void PointAt(HWND window, POINT client);
// Presses or releases a button (left or right) where the pointer is, then dispatches
// what the press brought.
void Button(bool right, bool down);
// A press and release at a point of the window's client area.
void ClickAt(HWND window, POINT client, bool right = false);
// A key pressed and released, with Shift held when asked.
void Key(WORD key, bool shift = false);
// A left click at the middle of a dialog's control.
void ClickControlOf(HWND dialog, int id);
// The whole text of the edit (or a combo box's edit) with the focus selected as a user
// does: End, then Shift+Home.
void SelectAllTyped();
// Characters typed one by one.
void TypeText(const wchar_t* text);
// The top-level popup menu shown now, if any.
HWND ShownPopupMenu();
// A key pressed and released with a modifier held (VK_MENU and VK_F4: Alt+F4).
void Chord(WORD modifier, WORD key);
// A press and release at a point of the screen.
void ClickScreen(POINT screen);
// The frame's close box on the screen: a point where the frame answers HTCLOSE.
POINT CloseBoxOf(HWND frame);

}  // namespace dsntest
