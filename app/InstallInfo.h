// The installation record: a read-only INI file that the installation puts beside the program's
// data (<prefix>/share/tavrolin-emulator/TavrolinEmulator1.ini; the build tree has its own, so a
// program run from the build tree finds its documents too). Its values keep the installer's
// names: "VERSION", "Dir", "HELP" (the folder of the documents) and "MANUAL", in the group named
// after the model designation and "Version". Every user reads a fresh record, so a record
// installed or changed while the program runs counts from the next command on.
#pragma once

#include <QString>
#include <cstdint>

class InstallInfo {
  public:
    InstallInfo();

    // Reads the record; true when its file could be opened for reading.
    bool Load();
    // The folder of the documents; false (out unchanged) when the record gives none.
    bool GetHelpDir(QString& out) const;

    // Where the record is read from: <program folder>/../share/tavrolin-emulator/TavrolinEmulator1.ini.
    static QString RecordPath();
    // Lets a test read its own record (an empty path restores the program's own).
    static void SetRecordPathForTest(const QString& path);
    // The group of the record's values: the model designation (with '%' and '/' escaped as in the
    // profile) and "Version".
    static QString RecordGroup();

    bool found = false;
    uint32_t version = 0;
    QString dir;
    QString helpDir;
    QString manual;
};

// The program's own version text, shown in the About box and sent with the update check.
class ProductInfo {
  public:
    ProductInfo();
    QString GetVersion() const { return version; }

  private:
    QString version;
};
