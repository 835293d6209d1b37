// Command ids of the menus and toolbars, and the fixed texts of the main window. The numbers are
// those the menu resources, toolbar tables and settings have always used, so that command routing
// and tests can name them.
#pragma once

#include <QString>

#include "core/ModelName.h"
#include "core/UserFolders.h"

namespace cmd {
// Window menu and main toolbar.
constexpr int kMenuPopupDisplay = 32771;
constexpr int kMenuNormal = 32772;
constexpr int kMenuFit = 32773;
constexpr int kMenuCaptureScreen = 32774;
constexpr int kOuterFrame = 32775;
constexpr int kEmulatorManual = 32777;
constexpr int kLicense = 32778;
constexpr int kMenuKeyLog = 32781;
constexpr int kPopupDisplay = 32782;
constexpr int kCaptureScreen = 32783;
constexpr int kToolbarOuterFrame = 32784;
constexpr int kKeyLog = 32785;
constexpr int kNormal = 32786;
constexpr int kFit = 32787;
constexpr int kExit = 32793;
// Key-log window toolbar and context menu.
constexpr int kKeylogCopy = 32794;
constexpr int kKeylogSelectAll = 32795;
constexpr int kKeylogFontLarger = 32796;
constexpr int kKeylogFontSmaller = 32798;
constexpr int kKeylogClearAll = 32799;
constexpr int kKeylogMenuCopy = 32800;
constexpr int kKeylogMenuSelectAll = 32801;
constexpr int kKeylogMenuClearAll = 32802;
// QR-code window toolbar.
constexpr int kQrZoom1 = 32803;
constexpr int kQrCopy = 32805;
constexpr int kQrFit = 32806;
// Help menu and capture settings.
constexpr int kAutoUpdateNotify = 32807;
constexpr int kZoom1 = 32809;
constexpr int kZoom2 = 32810;
constexpr int kZoom3 = 32811;
constexpr int kManual = 32812;
constexpr int kAppAbout = 57664;
}  // namespace cmd

// Bitmap strips of the toolbars, by resource id.
namespace strip {
constexpr int kMain = 130;
constexpr int kPopup = 133;
constexpr int kKeylog = 149;
constexpr int kQr = 153;
}  // namespace strip

namespace apptext {
constexpr const char* kEmulator = "Emulator";     // string 103, second half of the window title
constexpr const char* kManualSuffix = "&Manual";  // string 120
// The model's online manual page (string 121) and the maker's education site (string 104).
constexpr const char* kManualAddress = "https://edu.vorne.example/manual/calc/";
constexpr const char* kSiteAddress = "https://edu.vorne.example/";
constexpr const char* kAbout = "About";      // string 102
constexpr const char* kVersion = "Version";  // string 106
constexpr const char* kVisitSite = "Visit our Education website at:";
constexpr const char* kErrorCaption = "ERROR";
// The update server when the profile's UPDATE_HOST names none: the maker's web host.
constexpr const char* kUpdateServer = "http://www.vorne.example";
constexpr const char* kProfileKey = ::kProfileKey;  // shared with the core's state folder
constexpr const char* kGlobalInstanceName = "Global\\VORNE kv-QD Emulator Gb";
constexpr const char* kLocalInstanceName = "VORNE kv-QD Emulator";
}  // namespace apptext

// The model designation as the windows show it (profile section, About caption, manual menu).
inline QString AppModelName() { return QString::fromLatin1(MODEL_NAME); }
// The main window's title: the model designation, one blank and "Emulator".
inline QString MakeEmulatorTitle() { return AppModelName() + ' ' + QLatin1String(apptext::kEmulator); }
