/*
 * Turns an error code into text and shows it in a modal critical box, or hands the text to the
 * installed hook instead.
 */
#include "ErrorBox.h"

#include <QMessageBox>
#include <cstring>

#include "AppIds.h"

namespace {
// A function-local static is built on first use, so a hook can be set even during static
// initialisation.
std::function<void(const QString&)>& Hook() {
    static std::function<void(const QString&)> hook;
    return hook;
}
}  // namespace

void SetErrorBoxHook(std::function<void(const QString&)> hook) { Hook() = std::move(hook); }

QString GetSystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString ErrorCodeText(int code, int lastError) {
    if (code == 6) return QString();
    if (code == 7) return GetSystemErrorText(lastError);
    // Eight zero-padded hex digits: code 26 ends in 0x0000001a, and the unsigned cast makes -1
    // ffffffff.
    return QStringLiteral("%1\n 0x%2")
        .arg(QStringLiteral("An internal error occurred."))
        .arg(static_cast<unsigned>(code), 8, 16, QLatin1Char('0'));
}

void ShowErrorCode(int code, int lastError) {
    if (code == 6) return;
    const QString text = ErrorCodeText(code, lastError);
    if (Hook()) {
        Hook()(text);
        return;
    }
    QMessageBox::critical(nullptr, QLatin1String(apptext::kErrorCaption), text);
}
