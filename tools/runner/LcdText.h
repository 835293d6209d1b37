// Reading a display image as text: the lit indicator segments, the text rows decoded with the
// firmware's own font, and the dot matrix as rows of '#' (on) and '.' (off).
#pragma once

#include <string>
#include <vector>

#include "core/LcdImage.h"

// Names of the lit indicator segments, in segment order.
std::vector<std::string> LitIndicators(const LcdImage& image);
// One string per text row of the firmware's grid, trailing blanks removed; a cell that matches
// no glyph reads as '?'.
std::vector<std::string> DecodeTextRows(const LcdImage& image);
// The 63 dot rows, 192 characters each.
std::vector<std::string> DotRows(const LcdImage& image);
