/*
 * Visits the shown bytes of every dot row and changes one pixel per set bit, in the one buffer
 * that the colour depth selects.
 */
#include "display/ComposeLcdPixels.h"

#include "core/LcdImage.h"

bool ComposeLcdPixels(int bitsPerPixel, uint8_t* colourBits, const uint8_t* dotRows, uint8_t* monoBits) {
    const int bytesPerPixel = bitsPerPixel / 8;
    const bool useColour = bytesPerPixel >= 1;
    // Only the selected buffer has to exist; the other may be null.
    if (dotRows == nullptr || (useColour ? colourBits == nullptr : monoBits == nullptr)) return useColour;
    for (int row = 0; row < kLcdDotRows; ++row) {
        for (int j = 0; j < kLcdShownRowBytes; ++j) {
            const uint8_t dots = dotRows[row * kLcdRowBytes + j];
            if (dots == 0) continue;
            for (int bit = 7; bit >= 0; --bit) {
                if ((dots & (1u << bit)) == 0) continue;
                // Byte 2 with bit 5 set gives column 2 * 8 + 2 = 18.
                const int column = j * 8 + (7 - bit);
                if (useColour) {
                    uint8_t* pixel = colourBits + (row * kLcdDotColumns + column) * bytesPerPixel;
                    // Inverting twice restores the pixel, so each pass needs a freshly drawn
                    // background.
                    for (int b = 0; b < bytesPerPixel; ++b) pixel[b] = static_cast<uint8_t>(~pixel[b]);
                } else {
                    monoBits[row * kLcdShownRowBytes + j] &= static_cast<uint8_t>(~(1u << bit));
                }
            }
        }
    }
    return useColour;
}
