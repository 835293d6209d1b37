// The model designation as the application uses it: profile section, window title.
#pragma once

#include <QString>

QString AppModelName();
// The main window's title: the model designation, one blank and "Emulator".
QString MakeEmulatorTitle();
