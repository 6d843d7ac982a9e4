// Keys pressed and the mouse clicked as a user does it: real input through the system's
// input queue (so thread hooks, the focus and the window under the pointer decide where
// it goes), then this thread's messages handled until none wait.
#pragma once
#include <windows.h>

#include <initializer_list>

// The modifiers go down, the key goes down and up, the modifiers come up; the input is
// then handled.
void PressKey(std::initializer_list<WORD> modifiers, WORD key);
// The same inside a modal dialog's step: the keys are handled as the dialog's own loop
// handles them, so Enter, Escape and Tab reach the dialog manager.
void PressKeyIn(HWND dialog, std::initializer_list<WORD> modifiers, WORD key);
// The left button pressed at a point of the screen and released at another, the pointer
// moving between them; a click where both are the same, or at a point of a window's
// client area.
void DragOnScreen(POINT from, POINT to);
void ClickAtScreen(POINT screen);
void ClickAt(HWND window, POINT client);
// Handles the messages waiting for this thread, and those that arrive within a short,
// bounded wait (as the dialog's loop does, when one is given).
void HandleWaitingMessages(HWND dialog = nullptr);
// Makes the window the foreground window with the focus on it (or on the child given).
void FocusOn(HWND top, HWND child = nullptr);
