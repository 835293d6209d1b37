// Area-averaging stretch: every target pixel is the average of the source area it covers.
// Enlarging by a whole factor replicates pixels (a dot stays a crisp block); reducing or
// stretching by a fraction blends the pixels at the edges, which keeps thin strokes visible.
#pragma once

#include <QImage>

// Returns a Format_RGB32 image of width x height (a null image when either is not positive).
QImage HalftoneStretch(const QImage& source, int width, int height);
