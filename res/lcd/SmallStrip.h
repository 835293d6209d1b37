// The lit capture strip of zoom 1 (192 x 8): at 8 pixels a symbol is too small for outlines to
// stay legible, so each symbol is hand-placed pixel art with grey corner pixels.
#pragma once

#include <QImage>

QImage SmallLitStrip();
