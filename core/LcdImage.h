// The core's copy of the calculator's display memory (data 0xF800-0xFFFF). Bytes 0-31 are the
// indicator row (bit 0 of 20 of them); each following group of 32 bytes is one of the 63 dot rows,
// of which the first 24 bytes (192 dots, most significant bit leftmost, 1 = on) are shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kLcdAddress = 0xF800;
inline constexpr std::size_t kLcdImageSize = 2048;
inline constexpr std::size_t kLcdRowStride = 32;
inline constexpr int kLcdDotRows = 63;
inline constexpr int kLcdDotColumns = 192;

using LcdImage = std::array<uint8_t, kLcdImageSize>;

// The same layout as the int-typed offsets the drawing code works with.
inline constexpr int kLcdImageBytes = static_cast<int>(kLcdImageSize);
inline constexpr int kLcdRowBytes = static_cast<int>(kLcdRowStride);
inline constexpr int kLcdShownRowBytes = 24;
inline constexpr int kLcdFirstDotRowByte = kLcdRowBytes;  // byte where dot row 0 starts
inline constexpr int kLcdSegmentCount = 20;

// True when dot (x, y) of the dot matrix is on; y counts the dot rows from 0.
inline bool LcdDot(const LcdImage& image, int x, int y) {
    const uint8_t byte = image[kLcdRowStride * (1 + static_cast<std::size_t>(y)) + static_cast<std::size_t>(x) / 8];
    return (byte >> (7 - x % 8)) & 1;
}
