// Keys pressed as a user presses them: real keyboard input through the system's input
// queue (so thread hooks and the focus decide where each key goes), then this
// thread's messages handled until none wait.
#pragma once
#include <windows.h>

#include <initializer_list>

// The modifiers go down, the key goes down and up, the modifiers come up; the input is
// then handled.
void PressKey(std::initializer_list<WORD> modifiers, WORD key);
// Handles the messages waiting for this thread, and those that arrive within a short,
// bounded wait.
void HandleWaitingMessages();
// Makes the window the foreground window with the focus on it (or on the child given).
void FocusOn(HWND top, HWND child = nullptr);
