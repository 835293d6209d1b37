// The user's profile: one INI file per user and program under the configuration folder,
// "VORNE/ZORAQ/TAVROLIN/<program name>.ini", with every value in the section named after the model.
// Each call opens the file, does its one read or write and syncs, so a value is on disk the moment
// it is saved and a crash loses nothing already saved.
#pragma once

#include <QString>

namespace profile {

// Full path of the INI file ($XDG_CONFIG_HOME/VORNE/ZORAQ/TAVROLIN/<application name>.ini).
QString FilePath();
// The model designation with '%' and '/' percent-encoded, so that QSettings keeps it as one group.
QString SectionName();
QString EscapeSection(const QString& name);

// A missing or non-numeric value yields the default; values are 32-bit signed.
int GetInt(const char* key, int defaultValue);
void WriteInt(const char* key, int value);
QString GetString(const char* key, const QString& defaultValue);
void WriteString(const char* key, const QString& value);

}  // namespace profile
