// The LCD image as the renderers index it. The layout itself (and the dot-matrix size) is the
// core's; this adds the int-typed offsets the drawing code works with.
#pragma once

#include "core/LcdImage.h"

inline constexpr int kLcdImageBytes = static_cast<int>(kLcdImageSize);
inline constexpr int kLcdRowBytes = static_cast<int>(kLcdRowStride);
inline constexpr int kLcdShownRowBytes = 24;
inline constexpr int kLcdFirstDotRowByte = kLcdRowBytes;  // byte where dot row 0 starts
inline constexpr int kLcdSegmentCount = 20;
