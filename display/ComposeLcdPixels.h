// Marks the lit dots of an LCD image's dot rows in the pixel bits of the two canvases.
#pragma once

#include <cstdint>

// dotRows: the image from byte 32 on (63 rows of 32 bytes, bytes 0-23 of each shown).
// colourBits: 192 x 63 pixels of bitsPerPixel / 8 bytes each, rows packed; every byte of a
// lit dot's pixel is inverted. monoBits: 192 x 63 pixels at 1 bit, 24 bytes a row, bit 7 the
// leftmost; a lit dot's bit is cleared. With 8 or more bits per pixel the colour bits are used
// and the result is true; below 8 the mono bits are used and the result is false.
bool ComposeLcdPixels(int bitsPerPixel, uint8_t* colourBits, const uint8_t* dotRows, uint8_t* monoBits);
