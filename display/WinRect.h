// The one conversion between window rectangles whose right and bottom edges lie outside the
// rectangle (WinRect), and QRect, whose right() and bottom() are the last pixel inside it.
// Every part of the program that meets both kinds converts here, so no off-by-one creeps in.
#pragma once

#include <QRect>

struct WinRect {
    int left = 0;
    int top = 0;
    int right = 0;   // first column outside
    int bottom = 0;  // first row outside

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const WinRect&) const = default;
};

inline WinRect ToWinRect(const QRect& r) {
    return WinRect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

inline QRect ToQRect(const WinRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
