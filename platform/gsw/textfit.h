// Texts made to fit the room they are given: broken into lines at their spaces, or set
// in a smaller font (Painter::Fit cuts one short with an ellipsis).
#pragma once
#include <string>
#include <vector>

#include "painter.h"

namespace gsw {

// The text broken at its spaces into at most `most` lines, each fitting `room`; a word
// wider than the room, and the last line when the text needs more, are shortened.
std::vector<std::string> Wrapped(Painter& p, const FontSpec& font, const std::string& text, double room, int most);

// The font with its size (a chart-relative or a fixed one) scaled by `factor`.
FontSpec Scaled(FontSpec font, double factor);

}  // namespace gsw
