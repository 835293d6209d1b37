// The update check of the main window: the manager made at start, the Help menu's option
// (OSUPDATE) and the notice that shows a positive answer.
#include <QtGlobal>

#include "AppIds.h"
#include "AutoOSupdateDlg.h"
#include "CTavrolinEmulatorDlg.h"
#include "InstallInfo.h"
#include "Profile.h"
#include "core/ModelName.h"

namespace {
// The version the user agent names.
constexpr const char* kAgentVersion = "1.0.0.0";
constexpr const char* kAppName = "Tavrolin Emulator";
}  // namespace

void CTavrolinEmulatorDlg::CreateUpdateManager() {
    updateManager =
        std::make_unique<CAppUpdateManager>([this](uint32_t message, uintptr_t wParam, intptr_t lParam) {
            PostAppMessage(message, wParam, lParam);
        });
    const QString server = profile::GetString("UPDATE_HOST", QLatin1String(apptext::kUpdateServer));
    if (!updateManager->SetServer(server))
        qWarning(
            "UPDATE_HOST \"%s\" is not a server address such as http://127.0.0.1:8123 (scheme, host and "
            "port only); no update check is made",
            qUtf8Printable(server));
    updateManager->version = ProductInfo().GetVersion();
    updateManager->SetAppName(QLatin1String(kAppName));
    updateManager->lang = GetSystemLanguage();
    updateManager->os = QStringLiteral("%1").arg(1, 2, 10, QLatin1Char('0'));
    updateManager->SetAppSubName(QString::fromLatin1(MODEL_NAME));
    updateManager->userAgent =
        QStringLiteral("%1/%2; %3")
            .arg(updateManager->app, QLatin1String(kAgentVersion), OsVersion::Current().GetDisplayName());
}

void CTavrolinEmulatorDlg::StartUpdateCheckIfEnabled() {
    if (settings->osUpdate == 0 || !updateManager) return;
    updateManager->CheckUpdate();
    updatePending = 1;
}

intptr_t CTavrolinEmulatorDlg::OnUpdateAvailable(uintptr_t, intptr_t) {
    if (!updatePending) return 0;
    if (!updateManager || !updateManager->IsUpdateAvailable()) return 0;
    // Shown when that dialog has closed (SetModalDialog).
    if (modalDialog) return 0;
    updatePending = 0;
    AutoOSupdateDlg notice(this);
    SetModalDialog(&notice, true);
    const int answer = notice.exec();
    SetModalDialog(nullptr, false);
    if (answer == QDialog::Accepted) {
        settings->osUpdate = notice.notify;
        settings->Save(EmulatorSettings::kOsUpdate);
    }
    return 0;
}

void CTavrolinEmulatorDlg::OnAutoUpdateNotify() {
    if (settings->osUpdate != 0) {
        // A check already out is not withdrawn: its notice may still come.
        settings->osUpdate = 0;
        settings->Save(EmulatorSettings::kOsUpdate);
        return;
    }
    settings->osUpdate = 1;
    settings->Save(EmulatorSettings::kOsUpdate);
    if (updateManager) updateManager->CheckUpdate();
    updatePending = 1;
}
