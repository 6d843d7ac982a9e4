// The library's window classes: their registration and the procedures behind them.
#pragma once
#include <windows.h>

namespace quorvel {

// A button's window text "name|0x00BBGGRR": the picture's name and its background
// colour (the button face's colour when the text has no valid colour).
struct PictureText {
    char name[16];
    COLORREF background;
    bool hasColour;
};
PictureText parsePictureText(const char* text);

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
LRESULT CALLBACK optionButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quorvel
