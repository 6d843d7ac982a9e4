// The small pictures that the library's buttons draw by name: alignment, font styles,
// the ruler's zero and the formula editor.
#pragma once
#include <windows.h>

namespace quorvel {

// Whether a picture of that name exists.
bool knownButtonPicture(const char* name);
// Draws the named picture centred in the rectangle in the colour; false for an unknown name.
bool drawButtonPicture(HDC dc, const char* name, const RECT& area, COLORREF colour);

}  // namespace quorvel
