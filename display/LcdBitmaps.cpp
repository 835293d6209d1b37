#include "display/LcdBitmaps.h"

#include <QString>

QImage LoadBitmapResource(int id) {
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
