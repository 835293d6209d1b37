// The documents of the Help menu: the emulator's user's guide and the licence, opened with the
// desktop's viewer from the help folder of the installation record, and the model's online
// manual page, opened in the browser.
#pragma once

#include <QString>

namespace helpdoc {
constexpr int kUsersGuide = 1;
constexpr int kLicense = 2;
constexpr const char* kUsersGuideFile = "EmulatorUsersGuide.pdf";
constexpr const char* kLicenseFile = "License.rtf";
}  // namespace helpdoc

// Joins the help folder and the file name with one '/' between them.
QString JoinHelpPath(const QString& folder, const QString& fileName);
// Hands the document of the help folder to the desktop's viewer: 1 when it was handed on, 0 when
// the record names no help folder or the document is not there (then nothing is shown either).
// outPath receives the document's path, empty when there is no help folder.
int OpenHelpDocument(QString& outPath, const QString& fileName);
// kind 1 (user's guide) or 2 (licence): OpenHelpDocument with its file; any other kind: false.
bool OpenManual(int kind);
// The model's online manual page (in the browser); false when it could not be handed on.
bool OpenOnlineManual();
