// The 20 indicator symbols, each drawn into its own box of the 576-column strip's geometry
// (the box's width is its segment's width there, its height 24); the caller's transform maps
// that box onto the segment in whichever strip is being drawn.
#pragma once

#include <QColor>

class QPainter;

void DrawStripSymbol(QPainter& p, int segment, double boxWidth, const QColor& ink, const QColor& paper);
