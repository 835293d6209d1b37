// Small operations on window rectangles (right and bottom one past the last pixel).
#pragma once

#include "display/WinRect.h"

inline bool RectIsEmpty(const WinRect& r) { return r.Width() <= 0 || r.Height() <= 0; }
inline bool RectContains(const WinRect& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}
inline void OffsetRect(WinRect& r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}
