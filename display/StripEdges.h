// The 20 indicator segments: which byte of the LCD image lights each one, and where each one
// ends in the three strip widths (192, 384 and 576 columns). Segment i covers the columns from
// the right edge of segment i - 1 (0 for the first) up to, not including, its own right edge.
// Shared by the renderer and by the build-time generator of the strip bitmaps.
#pragma once

#include <array>

#include "core/LcdImage.h"

// Image bit positions counted from bit 7 of byte 0; position p is bit 7 - p % 8 of byte p / 8.
inline constexpr std::array<int, kLcdSegmentCount> kSegmentBitPositions = {
    7, 15, 23, 31, 47, 55, 63, 71, 79, 87, 95, 103, 111, 127, 135, 143, 151, 159, 175, 183};

inline constexpr std::array<int, kLcdSegmentCount> kStripEdgesX1 = {
    6, 16, 25, 38, 56, 63, 70, 80, 93, 108, 117, 123, 131, 141, 148, 156, 163, 170, 182, 191};
inline constexpr std::array<int, kLcdSegmentCount> kStripEdgesX2 = {
    13, 28, 47, 71, 105, 126, 141, 156, 187, 214, 232, 248, 263, 280, 297, 312, 325, 341, 363, 383};
inline constexpr std::array<int, kLcdSegmentCount> kStripEdgesX3 = {
    21, 45, 72, 114, 165, 192, 213, 234, 282, 321, 351, 372, 397, 420, 447, 468, 489, 510, 546, 575};

// Whether segment i is lit in an LCD image: bit 0 of its byte, read as the position rule says.
inline bool IsSegmentLit(const unsigned char* lcd, int segment) {
    const int p = kSegmentBitPositions[static_cast<size_t>(segment)];
    const unsigned char shifted = static_cast<unsigned char>(lcd[p / 8] << (p % 8));
    return (shifted & 0x80) != 0;
}
