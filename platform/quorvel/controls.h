// The library's window classes: their registration and the procedures behind them.
#pragma once
#include <windows.h>

namespace quorvel {

// The library's own module, for the classes it registers.
HINSTANCE module();

// Each superclass keeps the procedure of the system class it builds on.
LRESULT callBase(int index, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Indices of callBase.
enum BaseClass { BaseDialog, BaseButton, BaseEdit, BaseCombo, BaseList, BaseStatic, BaseCount };

LRESULT CALLBACK borDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK commandButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK canvasProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK pictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK rulerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK toolBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quorvel
