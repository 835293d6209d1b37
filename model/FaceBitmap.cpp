// The face image, read from the embedded PNG on every call: callers own and may change it.
#include "FaceBitmap.h"

#include <QImage>
#include <QString>
#include <mutex>

#include "ModelResources.h"

// Q_INIT_RESOURCE must be used outside any namespace.
void InitModelResources() {
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(modelface); });
}

bool LoadFaceBitmap(QImage* out) {
    if (!out) return false;
    InitModelResources();
    QImage face(QString::fromLatin1(kFaceResource));
    if (face.isNull()) return false;
    *out = face.convertToFormat(QImage::Format_RGB32);
    return true;
}
