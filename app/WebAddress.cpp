#include "WebAddress.h"

#include <QDesktopServices>

QUrl WebAddressToOpen(const QString& text) {
    if (text.size() > kMaxWebAddressLength) return {};
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    // Strict parsing: a text with blanks or stray characters inside is not taken as an address.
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
