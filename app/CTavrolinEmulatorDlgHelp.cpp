// The Help menu's commands of the main window: the documents and the About box.
#include "CAboutDlg.h"
#include "CTavrolinEmulatorDlg.h"
#include "HelpDocuments.h"

void CTavrolinEmulatorDlg::OnManual() { OpenOnlineManual(); }

void CTavrolinEmulatorDlg::OnEmulatorManual() { OpenManual(helpdoc::kUsersGuide); }

void CTavrolinEmulatorDlg::OnLicense() { OpenManual(helpdoc::kLicense); }

void CTavrolinEmulatorDlg::OnAppAbout() {
    CAboutDlg about(core, this);
    // Registered while it runs, so the tool windows hand the focus to it and stay where they are.
    SetModalDialog(&about, true);
    about.exec();
    SetModalDialog(nullptr, false);
}
