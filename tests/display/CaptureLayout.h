// What a display capture must look like, pixel by pixel, worked out from the layout rather than
// from the renderer: the optional black ring, z-pixel margins, the strip rows (a lit segment has
// dark pixels in its own columns, an unlit one and everything past the last segment is white)
// and the dot matrix in z x z blocks, black where a dot is lit and the display is not blanked.
// Shared by the renderer's tests and the tests that read the capture back from the clipboard.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <sstream>

#include "display/StripEdges.h"

namespace capture_layout {

inline int StripHeight(int zoom) { return zoom == 1 ? 8 : zoom == 2 ? 17 : 24; }
inline QSize Size(int zoom) { return QSize(194 * zoom, 65 * zoom + StripHeight(zoom)); }

inline bool DotLit(const uint8_t* lcd, int row, int column) {
    return (lcd[32 + row * 32 + column / 8] >> (7 - column % 8)) & 1;
}

inline const std::array<int, kLcdSegmentCount>& Edges(int zoom) {
    return zoom == 1 ? kStripEdgesX1 : zoom == 2 ? kStripEdgesX2 : kStripEdgesX3;
}

// Corners, a diagonal, every seventh dot of one row and segments 0, 5, 12 and 19, so that a dot
// out of place, a block of the wrong size or a segment at the wrong edge shows.
inline std::array<uint8_t, 2048> TestPattern() {
    std::array<uint8_t, 2048> lcd{};
    auto light = [&](int row, int column) {
        lcd[static_cast<size_t>(32 + row * 32 + column / 8)] |= static_cast<uint8_t>(0x80 >> (column % 8));
    };
    for (int i = 0; i < 63; ++i) light(i, i * 3);
    for (int c = 0; c < 192; c += 7) light(30, c);
    light(0, 191);
    light(62, 0);
    light(62, 191);
    for (int segment : {0, 5, 12, 19}) {
        const int p = kSegmentBitPositions[static_cast<size_t>(segment)];
        lcd[static_cast<size_t>(p / 8)] = 0x01;
    }
    return lcd;
}

// zoom is the zoom the image must have been made at (1 to 3).
inline ::testing::AssertionResult Matches(const QImage& image, const uint8_t* lcd, int zoom, bool frame,
                                          bool blank) {
    const int z = zoom;
    const int s = StripHeight(z);
    if (image.size() != Size(z)) {
        return ::testing::AssertionFailure() << "size " << image.width() << "x" << image.height() << ", want "
                                             << Size(z).width() << "x" << Size(z).height();
    }
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const int w = image.width(), h = image.height();
    std::ostringstream bad;
    int mismatches = 0;
    auto expect = [&](int x, int y, QRgb want, const char* what) {
        const QRgb got = image.pixel(x, y) & 0xFFFFFF;
        if (got == (want & 0xFFFFFF)) return;
        if (++mismatches <= 5) bad << " (" << x << "," << y << ") " << what << " is " << std::hex << got << std::dec << ";";
    };
    std::array<int, 20> darkInSegment{};
    int left = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (frame && ring) {
                expect(x, y, black, "frame");
            } else if (x >= z && x < z + 192 * z && y >= z + s && y < z + s + 63 * z) {
                const bool lit = !blank && DotLit(lcd, (y - z - s) / z, (x - z) / z);
                expect(x, y, lit ? black : white, lit ? "lit dot" : "unlit dot");
            } else if (y >= z && y < z + s && x >= z) {
                // A strip column belongs to the segment whose edges hold it.
                left = 0;
                int segment = -1;
                for (int i = 0; i < kLcdSegmentCount; ++i) {
                    const int right = Edges(z)[static_cast<size_t>(i)];
                    if (x - z >= left && x - z < right) segment = i;
                    left = right;
                }
                if (segment >= 0 && IsSegmentLit(lcd, segment)) {
                    if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++darkInSegment[static_cast<size_t>(segment)];
                } else {
                    expect(x, y, white, "unlit strip");
                }
            } else {
                expect(x, y, white, "margin");
            }
        }
    }
    for (int i = 0; i < kLcdSegmentCount; ++i) {
        if (IsSegmentLit(lcd, i) && darkInSegment[static_cast<size_t>(i)] == 0) {
            ++mismatches;
            bad << " lit segment " << i << " shows nothing;";
        }
    }
    if (mismatches == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches << " wrong pixels, zoom " << z << (frame ? " framed" : "")
                                         << (blank ? " blank" : "") << ":" << bad.str();
}

}  // namespace capture_layout
