#include "WebAddress.h"

#include <QDesktopServices>

namespace {
// Longer texts are not web addresses a person meant to open (browsers cut them anyway).
constexpr qsizetype kMaxAddressLength = 2048;
}  // namespace

QUrl WebAddressToOpen(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxAddressLength) return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    if (url.host().isEmpty()) return {};
    return url;
}

bool OpenWebAddress(const QString& text) {
    const QUrl url = WebAddressToOpen(text);
    return url.isValid() && QDesktopServices::openUrl(url);
}
