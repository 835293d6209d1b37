#include "display/CopyDcToClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

void CopyDcToClipboard(const QImage& src, int width, int height) {
    if (qGuiApp == nullptr || src.isNull() || width <= 0 || height <= 0) return;
    // Image data alone: the clipboard offers the picture in image formats and no text.
    auto* data = new QMimeData;
    data->setImageData(src.copy(0, 0, width, height));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
