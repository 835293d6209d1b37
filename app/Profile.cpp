/*
 * Reads and writes single settings through a QSettings object made afresh in each call. Readers
 * and writers share FilePath and Key, so both reach the same entry.
 */
#include "Profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "AppIds.h"

namespace profile {
namespace {

QString Key(const char* key) { return SectionName() + '/' + QLatin1String(key); }

}  // namespace

QString FilePath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString app = QCoreApplication::applicationName();
    // Without a name the file would be called just ".ini".
    if (app.isEmpty()) app = QStringLiteral("tavrolin-emulator");
    return QDir(base).filePath(QLatin1String(apptext::kProfileKey) + '/' + app + QStringLiteral(".ini"));
}

// Escaping '%' as well keeps different names apart: "A/B" gives "A%2FB", while a literal "A%2FB"
// gives "A%252FB".
QString EscapeSection(const QString& name) {
    QString out;
    for (QChar c : name) {
        if (c == '%')
            out += QStringLiteral("%25");
        else if (c == '/')
            out += QStringLiteral("%2F");
        else
            out += c;
    }
    return out;
}

QString SectionName() { return EscapeSection(AppModelName()); }

int GetInt(const char* key, int defaultValue) {
    QSettings s(FilePath(), QSettings::IniFormat);
    bool ok = false;
    // Parsed as 64 bits so that 3000000000 is seen as out of range and yields the default instead
    // of wrapping.
    const qlonglong v = s.value(Key(key)).toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX) return defaultValue;
    return static_cast<int>(v);
}

void WriteInt(const char* key, int value) {
    QSettings s(FilePath(), QSettings::IniFormat);
    s.setValue(Key(key), value);
    s.sync();
}

QString GetString(const char* key, const QString& defaultValue) {
    QSettings s(FilePath(), QSettings::IniFormat);
    const QVariant v = s.value(Key(key));
    // A stored empty string counts as present and is returned; only a missing key gives the
    // default.
    return v.isValid() ? v.toString() : defaultValue;
}

void WriteString(const char* key, const QString& value) {
    QSettings s(FilePath(), QSettings::IniFormat);
    s.setValue(Key(key), value);
    s.sync();
}

}  // namespace profile
