// DisplayManager's drawing: the indicator strip, the dot matrix and the LCD snapshot.
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>

#include "core/LcdImage.h"
#include "display/ComposeLcdPixels.h"
#include "display/CopyDcToClipboard.h"
#include "display/DisplayManager.h"
#include "display/DrawLcdResampled.h"
#include "display/HalftoneStretch.h"
#include "display/LcdBitmaps.h"

namespace {

// The colour canvas in the pixel format of a screen of that depth, so that inverting a lit
// dot's bytes gives what that screen would show.
QImage CanvasForDepth(const QImage& canvas, int bitsPerPixel) {
    switch (bitsPerPixel / 8) {
        case 4:
            return canvas.convertToFormat(QImage::Format_RGB32);
        case 3:
            return canvas.convertToFormat(QImage::Format_BGR888);
        case 2:
            return canvas.convertToFormat(QImage::Format_RGB16);
        case 1:
            return canvas.convertToFormat(QImage::Format_Grayscale8);
        default:
            return canvas;
    }
}

}  // namespace

uint8_t* DisplayManager::TakeLcdSnapshot(const uint8_t* lcd, bool blank) {
    // One buffer for every draw and capture; all of them run on the UI thread.
    static std::array<uint8_t, kLcdImageBytes> snapshot{};
    if (lcd != nullptr) std::memcpy(snapshot.data(), lcd, snapshot.size());
    if (blank) std::memset(snapshot.data() + kLcdFirstDotRowByte, 0, snapshot.size() - kLcdFirstDotRowByte);
    return snapshot.data();
}

void DisplayManager::StretchStripSegment(int bitmapId, int xSrc, int wSrc) {
    const QImage strip = LoadBitmapResource(bitmapId);
    if (strip.isNull()) return;
    stripHeight = strip.height();
    if (targetDc == nullptr) {
        // Nothing paints outside a paint event: ask the window for one instead.
        if (window != nullptr) window->update();
        return;
    }
    const double sx = compact ? xScale / 3 : xScale * 2 / 3;
    const double sy = compact ? yScale / 3 : yScale * 2 / 3;
    const int ox = GetLcdOrigin(true);
    const int oy = GetLcdOrigin(false);
    const QRect target(ox + TruncToInt(xSrc * sx), oy, TruncToInt(sx * wSrc), TruncToInt(stripHeight * sy));
    if (target.width() <= 0 || target.height() <= 0 || wSrc <= 0) return;
    // The strips never change: a segment stretched to a size is kept for the next draws at that
    // size, so a display refresh does not stretch the 20 segments again.
    const StripKey key{bitmapId, xSrc, wSrc, target.width(), target.height()};
    auto cached = stripCache.find(key);
    if (cached == stripCache.end()) {
        if (stripCache.size() >= kStripCacheLimit) stripCache.clear();
        const QImage part = strip.copy(xSrc, 0, wSrc, stripHeight);
        cached = stripCache.emplace(key, HalftoneStretch(part, target.width(), target.height())).first;
    }
    targetDc->drawImage(target.topLeft(), cached->second);
}

void DisplayManager::DrawLcd(QPainter* dc, const uint8_t* lcd, bool blank) {
    if (dc == nullptr || lcd == nullptr) return;
    targetDc = dc;
    DrawIndicatorStrip(lcd, false);
    targetDc = nullptr;

    const QImage loaded = LoadBitmapResource(kBmpLcdBackground);
    QImage mono = LoadBitmapResource(kBmpLcdMono);
    if (loaded.isNull() || mono.isNull()) return;
    // Depths beyond what a screen has are taken as the nearest one, so the composition never
    // writes more bytes a pixel than the canvas holds.
    const int depth = std::clamp(screenDepth, 1, 32);
    QImage colour = CanvasForDepth(loaded, depth);

    const uint8_t* snapshot = TakeLcdSnapshot(lcd, blank);
    const bool colourUsed = ComposeLcdPixels(depth < 8 ? depth : colour.depth(), colour.bits(),
                                             snapshot + kLcdFirstDotRowByte, mono.bits());

    const double m = compact ? 1.0 : 2.0;
    const int destW = TruncToInt(kLcdDotColumns * xScale * m);
    const int destH = TruncToInt(kLcdDotRows * yScale * m);
    const QPoint origin(GetDotMatrixOrigin(true, false), GetDotMatrixOrigin(false, false));
    if (colourUsed) {
        if (colour.depth() == 32) {
            // Inverting a lit dot also inverted the unused fourth byte; Qt reads it as opacity.
            const int w = colour.width();
            for (int y = 0; y < colour.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(colour.scanLine(y));
                for (int x = 0; x < w; ++x) line[x] |= 0xFF000000u;
            }
        }
        const double resampleBelow = compact ? 2.0 : 1.0;
        if (colour.depth() == 32 && xScale < resampleBelow) {
            DrawLcdResampled(&colour, dc, origin.x(), origin.y(), xScale * m);
        } else if (destW > 0 && destH > 0) {
            dc->drawImage(origin, HalftoneStretch(colour, destW, destH));
        }
    } else if (destW > 0 && destH > 0) {
        dc->drawImage(origin, mono.scaled(destW, destH, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

QImage DisplayManager::RenderCapture(const uint8_t* lcd, int zoom, bool outerFrame, bool blank) {
    if (lcd == nullptr) return {};
    captureZoom = zoom;
    int w = 0, h = 0;
    GetCaptureSize(&w, &h);  // also brings captureZoom into 1 to 3
    if (w <= 0 || h <= 0) return {};
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter mem(&image);
        captureMemDc = &mem;
        const QRect white = outerFrame ? QRect(1, 1, w - 2, h - 2) : QRect(0, 0, w, h);
        mem.fillRect(white, Qt::white);
        // The strip follows the caller's image, so blank never hides it.
        DrawIndicatorStrip(lcd, true);
        DrawCaptureDots(TakeLcdSnapshot(lcd, blank));
        captureMemDc = nullptr;
    }
    return image;
}

void DisplayManager::CaptureToClipboard(const QWidget* dc, const uint8_t* lcd, int zoom, bool outerFrame,
                                        bool blank) {
    if (dc == nullptr) return;
    const QImage image = RenderCapture(lcd, zoom, outerFrame, blank);
    CopyDcToClipboard(image, image.width(), image.height());
}

void DisplayManager::BlitStripSegment(int x, int bitmapId, int w) {
    const QImage strip = LoadBitmapResource(bitmapId);
    if (strip.isNull() || captureMemDc == nullptr) return;
    captureMemDc->drawImage(QPoint(x + captureZoom, captureZoom), strip, QRect(x, 0, w, strip.height()));
}

void DisplayManager::DrawCaptureDots(const uint8_t* snapshot) {
    QImage mono = LoadBitmapResource(kBmpLcdMono);
    if (mono.isNull() || snapshot == nullptr || captureMemDc == nullptr) return;
    ComposeLcdPixels(1, nullptr, snapshot + kLcdFirstDotRowByte, mono.bits());
    const QPoint origin(GetDotMatrixOrigin(true, true), GetDotMatrixOrigin(false, true));
    captureMemDc->drawImage(origin, mono.scaled(kLcdDotColumns * captureZoom, kLcdDotRows * captureZoom,
                                                Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
