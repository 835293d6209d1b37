// The display's bitmaps, kept as images in the program's resources under their numeric ids.
#pragma once

#include <QImage>

enum LcdBitmapId : int {
    kBmpLcdBackground = 135,     // 192 x 63, the colour canvas of the dot matrix
    kBmpLcdMono = 138,           // 192 x 63, 1 bit, white: the mono canvas
    kBmpStripLit = 136,          // 576 x 24, display strip with the symbols
    kBmpStripUnlit = 146,        // 575 x 24, display strip, background only
    kBmpCaptureStrip1Lit = 140,  // 192 x 8
    kBmpCaptureStrip1Unlit = 145,
    kBmpCaptureStrip2Lit = 139,  // 384 x 17
    kBmpCaptureStrip2Unlit = 141,
    kBmpCaptureStrip3Lit = 144,  // 576 x 24
    kBmpCaptureStrip3Unlit = 142,
};

// A fresh image of the bitmap with that id; a null image for an unknown id. The colour bitmaps
// come as Format_RGB32, the mono canvas as Format_Mono (colour 0 black, 1 white).
QImage LoadBitmapResource(int id);
