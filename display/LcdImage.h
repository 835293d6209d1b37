// Layout of the LCD image: a copy of the calculator's display memory (0xF800 to 0xFFFF).
// Bytes 0-31 are the indicator row; each following 32 bytes hold one dot row, of which the
// first 24 bytes (192 dots, bit 7 leftmost, 1 = lit) are shown.
#pragma once

#include <cstddef>

inline constexpr int kLcdImageBytes = 2048;
inline constexpr int kLcdRowBytes = 32;
inline constexpr int kLcdShownRowBytes = 24;
inline constexpr int kLcdDotColumns = 192;
inline constexpr int kLcdDotRows = 63;
inline constexpr int kLcdFirstDotRowByte = 32;  // byte where dot row 0 starts
inline constexpr int kLcdSegmentCount = 20;
