// Bilinear resampling of the 32-bit colour canvas of the dot matrix through OpenCV, used when
// a dot gets fewer than two screen pixels: the smooth blend keeps single dots visible.
#pragma once

#include <QImage>

class QPainter;

// The canvas (192 x 63, 32 bits: blue, green, red, unused) resized to trunc(192 * factor) x
// trunc(63 * factor) with bilinear interpolation. A null image for a canvas of another size or
// depth, or a target size below one pixel.
QImage ResampleLcdCanvas(const QImage& canvas, double factor);

// Draws the resampled canvas at (x, y), at its own size.
void DrawLcdResampled(const QImage* canvas, QPainter* dc, int x, int y, double factor);
