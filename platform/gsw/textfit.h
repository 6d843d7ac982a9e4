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

// Texts each fitted to its room (Painter::Fit: the beginning and "..."), and told apart:
// a text shortened to a beginning that another one shares (names numbered after a long
// stem) keeps after its "..." its end from the word or number where it parts from them
// ("Series wi...24"), with as much of its beginning before it as the room holds.
std::vector<std::string> FitApart(Painter& p, const FontSpec& font, const std::vector<std::string>& texts,
                                  const std::vector<double>& rooms);
std::vector<std::string> FitApart(Painter& p, const FontSpec& font, const std::vector<std::string>& texts, double room);

// The font with its size (a chart-relative or a fixed one) scaled by `factor`.
FontSpec Scaled(FontSpec font, double factor);

}  // namespace gsw
