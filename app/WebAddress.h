// Web addresses from outside the program (the firmware's QR text, the update notice) open in the
// desktop's browser only when they are plainly web addresses: http or https with a host. Nothing
// is ever run through a shell or a command line built from the text.
#pragma once

#include <QString>
#include <QUrl>

// Longer texts are not web addresses a person meant to open (browsers cut them anyway). The
// limit counts the text as given, blanks at its ends included.
inline constexpr int kMaxWebAddressLength = 2048;

// The address as a URL when it may be opened, else an invalid URL.
QUrl WebAddressToOpen(const QString& text);
// Opens the address with the desktop's handler; false when it is not one that may be opened or
// the desktop could not open it.
bool OpenWebAddress(const QString& text);
