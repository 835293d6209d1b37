#include "InstallInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "Profile.h"

namespace {

constexpr const char* kRecordFolder = "share/tavrolin-emulator";
constexpr const char* kRecordFile = "TavrolinEmulator1.ini";

QString& TestRecordPath() {
    static QString path;
    return path;
}

// A text value; false (out unchanged) when it is missing or empty.
bool ReadRecordString(const QSettings& record, const char* name, QString& out) {
    const QVariant v = record.value(QLatin1String(name));
    if (!v.isValid()) return false;
    const QString text = v.toString();
    if (text.isEmpty()) return false;
    // A value ends at its first zero character, as the installer's strings always did.
    const qsizetype zero = text.indexOf(QChar(0));
    out = zero < 0 ? text : text.left(zero);
    return true;
}

// The version is a 32-bit value; anything else (missing, not a number, too large) reads as 0.
bool ReadRecordVersion(const QSettings& record, uint32_t* out) {
    bool ok = false;
    const qulonglong v = record.value(QStringLiteral("VERSION")).toString().trimmed().toULongLong(&ok, 0);
    if (!ok || v > 0xFFFFFFFFull) {
        *out = 0;
        return false;
    }
    *out = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

InstallInfo::InstallInfo() { found = Load(); }

QString InstallInfo::RecordPath() {
    if (!TestRecordPath().isEmpty()) return TestRecordPath();
    const QDir programDir(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(programDir.filePath(QStringLiteral("../") + QLatin1String(kRecordFolder) + '/' +
                                               QLatin1String(kRecordFile)));
}

void InstallInfo::SetRecordPathForTest(const QString& path) { TestRecordPath() = path; }

QString InstallInfo::RecordGroup() { return profile::SectionName() + QStringLiteral("/Version"); }

bool InstallInfo::Load() {
    found = false;
    const QString path = RecordPath();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return false;
    // Read only: QSettings writes back only what is set, and nothing is.
    QSettings record(path, QSettings::IniFormat);
    if (record.status() != QSettings::NoError) return false;
    record.beginGroup(RecordGroup());
    ReadRecordVersion(record, &version);
    ReadRecordString(record, "Dir", dir);
    ReadRecordString(record, "HELP", helpDir);
    ReadRecordString(record, "MANUAL", manual);
    record.endGroup();
    return true;
}

bool InstallInfo::GetHelpDir(QString& out) const {
    if (helpDir.isEmpty()) return false;
    out = helpDir;
    return true;
}

ProductInfo::ProductInfo() : version(QStringLiteral("01.00.0000.") + QStringLiteral("0000")) {}
