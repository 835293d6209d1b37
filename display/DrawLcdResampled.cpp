/*
 * Resizes the composed dot-matrix canvas with OpenCV and paints the outcome. The canvas is
 * repacked from four bytes a pixel to three, interpolated, then packed back into a QImage; the
 * colour bytes keep their order throughout. A canvas or target size that cannot be used gives a
 * null image, and then nothing is painted.
 */
#include "display/DrawLcdResampled.h"

#include <QPainter>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/LcdImage.h"
#include "display/DisplayManager.h"

QImage ResampleLcdCanvas(const QImage& canvas, double factor) {
    // The copy loop below reads a fixed 63 rows of 192 four-byte pixels, so another canvas could
    // be misread or read past its end.
    if (canvas.width() != kLcdDotColumns || canvas.height() != kLcdDotRows || canvas.depth() != 32)
        return QImage();
    // One factor serves both sides, each truncated separately: 1.5 gives 288 x 94, the height
    // coming from 94.5.
    const int targetW = TruncToInt(kLcdDotColumns * factor);
    const int targetH = TruncToInt(kLcdDotRows * factor);
    if (targetW <= 0 || targetH <= 0) return QImage();

    // Every pixel is copied in below, so the background fill would be overwritten whole (and
    // OpenCV's three-channel fill costs more than the copy).
    cv::Mat source(kLcdDotRows, kLcdDotColumns, CV_8UC3);
    for (int y = 0; y < kLcdDotRows; ++y) {
        const uchar* in = canvas.constScanLine(y);
        auto* out = source.ptr<uchar>(y);
        for (int x = 0; x < kLcdDotColumns; ++x) {
            out[x * 3 + 0] = in[x * 4 + 0];
            out[x * 3 + 1] = in[x * 4 + 1];
            out[x * 3 + 2] = in[x * 4 + 2];
        }
    }
    cv::Mat resized;
    cv::resize(source, resized, cv::Size(targetW, targetH), 0, 0, cv::INTER_LINEAR);

    QImage result(targetW, targetH, QImage::Format_RGB32);
    for (int y = 0; y < targetH; ++y) {
        const auto* in = resized.ptr<uchar>(y);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < targetW; ++x) {
            out[x * 4 + 0] = in[x * 3 + 0];
            out[x * 4 + 1] = in[x * 3 + 1];
            out[x * 4 + 2] = in[x * 3 + 2];
            out[x * 4 + 3] = 0xFF;  // Qt's 32-bit RGB wants an opaque fourth byte
        }
    }
    return result;
}

void DrawLcdResampled(const QImage* canvas, QPainter* dc, int x, int y, double factor) {
    if (canvas == nullptr || dc == nullptr) return;
    const QImage resampled = ResampleLcdCanvas(*canvas, factor);
    if (!resampled.isNull()) dc->drawImage(QPoint(x, y), resampled);
}
