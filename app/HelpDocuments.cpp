#include "HelpDocuments.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "AppIds.h"
#include "InstallInfo.h"
#include "WebAddress.h"

QString JoinHelpPath(const QString& folder, const QString& fileName) {
    if (folder.endsWith('/')) return folder + fileName;
    return folder + '/' + fileName;
}

int OpenHelpDocument(QString& outPath, const QString& fileName) {
    QString folder;
    InstallInfo().GetHelpDir(folder);
    outPath.clear();
    if (folder.isEmpty()) return 0;
    outPath = JoinHelpPath(folder, fileName);
    // A document that is not there would only bring up the desktop's own error; the command
    // does nothing instead, as it does without a record.
    if (!QFileInfo(outPath).isFile()) return 0;
    QDesktopServices::openUrl(QUrl::fromLocalFile(outPath));
    return 1;
}

bool OpenManual(int kind) {
    QString path;
    switch (kind) {
        case helpdoc::kUsersGuide:
            return OpenHelpDocument(path, QLatin1String(helpdoc::kUsersGuideFile)) != 0;
        case helpdoc::kLicense:
            return OpenHelpDocument(path, QLatin1String(helpdoc::kLicenseFile)) != 0;
        default:
            return false;
    }
}

bool OpenOnlineManual() { return OpenWebAddress(QLatin1String(apptext::kManualAddress)); }
