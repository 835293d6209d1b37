// Paints the calculator face: body, display window and every key of the key table with its
// legends, at scale 1 (one face-bitmap pixel per image pixel).
#pragma once

#include <QImage>
#include <QString>

// families: the sans-serif family for legends (bold weight is asked for where needed).
QImage PaintFace(const QString& family);
