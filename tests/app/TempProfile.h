// A fresh configuration folder for one test: the profile INI starts empty and is removed after.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

class TempProfile {
  public:
    TempProfile() : old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }
    ~TempProfile() { qputenv("XDG_CONFIG_HOME", old_); }
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;
    QString Path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    QByteArray old_;
};
