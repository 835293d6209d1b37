/*
 * Stretches an image by working out, for each axis on its own, which source pixels a target pixel
 * covers and by how much. HalftoneStretch blends columns first, into a floating-point buffer that
 * has the target width but still the source height, then blends the rows of that buffer into the
 * result. Keeping fractions between the two passes means each channel is rounded once, at the end.
 */
#include "display/HalftoneStretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One target pixel's share of the source: weights of the source pixels first .. first + n - 1.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

// Both sizes must be positive. Three source pixels onto two give a step of 1.5: target 0 covers 0
// to 1.5 with weights 2/3 and 1/3, target 1 covers 1.5 to 3 with 1/3 and 2/3.
std::vector<Span> BuildSpans(int sourceSize, int targetSize) {
    std::vector<Span> spans(static_cast<size_t>(targetSize));
    const double step = static_cast<double>(sourceSize) / targetSize;
    for (int t = 0; t < targetSize; ++t) {
        const double from = t * step;
        const double to = std::min(static_cast<double>(sourceSize), (t + 1) * step);
        Span& span = spans[static_cast<size_t>(t)];
        span.first = std::min(sourceSize - 1, static_cast<int>(from));
        // A span that ends exactly on a pixel border must leave out the next pixel: an end of 3.0
        // gives 2 as the last, an end of 1.5 gives 1.
        const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(to)) - 1);
        for (int s = span.first; s <= last; ++s) {
            const double overlap = std::min(to, s + 1.0) - std::max(from, static_cast<double>(s));
            // Dividing by the step makes the weights of a span add up to 1, within rounding, so
            // brightness is kept.
            span.weights.push_back(std::max(0.0, overlap) / step);
        }
        // Without a weight the target pixel would come out black.
        if (span.weights.empty()) span.weights.push_back(1.0);
    }
    return spans;
}

}  // namespace

QImage HalftoneStretch(const QImage& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.isNull()) return QImage();
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();
    const std::vector<Span> xs = BuildSpans(sw, width);
    const std::vector<Span> ys = BuildSpans(sh, height);

    // Horizontal pass into a floating-point buffer of width x sh, three channels.
    std::vector<double> mid(static_cast<size_t>(width) * static_cast<size_t>(sh) * 3);
    for (int y = 0; y < sh; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const Span& span = xs[static_cast<size_t>(x)];
            double r = 0, g = 0, b = 0;
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const QRgb c = line[span.first + static_cast<int>(k)];
                r += qRed(c) * span.weights[k];
                g += qGreen(c) * span.weights[k];
                b += qBlue(c) * span.weights[k];
            }
            double* out =
                &mid[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
    }

    QImage result(width, height, QImage::Format_RGB32);
    // Adding 0.5 before the cast rounds to nearest, so 127.5 becomes 128.
    auto clampByte = [](double v) { return std::clamp(static_cast<int>(v + 0.5), 0, 255); };
    for (int y = 0; y < height; ++y) {
        const Span& span = ys[static_cast<size_t>(y)];
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const size_t sy = static_cast<size_t>(span.first) + k;
                const double* in = &mid[(sy * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
                r += in[0] * span.weights[k];
                g += in[1] * span.weights[k];
                b += in[2] * span.weights[k];
            }
            line[x] = qRgb(clampByte(r), clampByte(g), clampByte(b));
        }
    }
    return result;
}
