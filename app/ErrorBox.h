// The program's error box: caption "ERROR", the system's text for an error, no owner window.
#pragma once

#include <QString>
#include <functional>

// Code 6 shows nothing; 7 the system text of lastError (an errno value); any other code the text
// of an internal error, a line feed, a blank and the code as "0x%08x".
void ShowErrorCode(int code, int lastError);
QString ErrorCodeText(int code, int lastError);
QString GetSystemErrorText(int error);

// Tests replace the box with a recorder; an empty function restores the message box.
void SetErrorBoxHook(std::function<void(const QString&)> hook);
