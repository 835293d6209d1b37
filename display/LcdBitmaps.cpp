#include "display/LcdBitmaps.h"

#include <QHash>
#include <QString>
#include <mutex>

namespace {

QImage Decode(int id) {
    QImage image(QStringLiteral(":/lcd/%1.png").arg(id));
    if (image.isNull()) return image;
    if (id == kBmpLcdMono) {
        // Built bit by bit so that the colour table is fixed (0 black, 1 white): the dot
        // composition clears bits to light dots and relies on that order.
        QImage mono(image.size(), QImage::Format_Mono);
        mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                mono.setPixel(x, y, qGray(image.pixel(x, y)) >= 128 ? 1 : 0);
        return mono;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage LoadBitmapResource(int id) {
    // Decoding a PNG costs far more than the draw that needs it, and the resources never
    // change: decode each once. The caller gets its own copy (QImage detaches on write).
    static std::mutex lock;
    static QHash<int, QImage> decoded;
    std::lock_guard<std::mutex> guard(lock);
    auto it = decoded.find(id);
    if (it == decoded.end()) it = decoded.insert(id, Decode(id));
    QImage copy = it.value();
    return copy;
}
