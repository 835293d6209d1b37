// Every persistent option and window rectangle of the program, each with a small numeric id.
// A setting is changed in memory and saved at once by its id; records do not share state, so a
// short-lived record used by a tool window never changes the main window's loaded values.
#pragma once

#include <QString>
#include <utility>

#include "RectOps.h"

class EmulatorSettings {
  public:
    // Setting ids; 1, 14, 15 and 16 belong to no setting.
    enum Id {
        kMainRect = 0,
        kPopupDisp = 2,
        kFrame = 3,
        kCaptDot = 4,
        kCaptZoom = 5,
        kPopupRect = 6,
        kPosTop = 7,
        kPosLeft = 8,
        kRomVersion = 9,
        kQrZoom = 10,
        kQrRect = 11,
        kOsUpdate = 12,
        kSizeMaxZoom = 13,
        kKeylogRect = 17,
        kKeylogFont = 18,
    };

    explicit EmulatorSettings(bool load);

    void LoadAll();
    // Reads one integer setting straight from the profile (not from the field).
    int LoadInt(int id) const;
    // Reads the four keys of rectangle id into both out and field; returns out.
    WinRect& LoadRect(int id, WinRect& out, WinRect& field) const;
    QString LoadRomVersion() const;

    void Save(int id) const;
    void SaveRect(int id) const;
    void SaveRomVersion() const;
    void SaveAll(bool skipWindows) const;

    int GetInt(int id) const;
    void SetInt(int value, int id);
    WinRect GetRect(int id) const;
    void SetRect(int id, const WinRect& rect);
    void SetRomVersion(const QString& text);

    WinRect mainRect;
    int popupDisp = 0;
    int frame = 0;
    int captDot = 0;
    int osUpdate = 1;
    int captZoom = 1;
    WinRect popupRect;
    int posTop = 0;
    int posLeft = 0;
    QString romVersion;
    int sizeMaxZoom = 0;
    WinRect keylogRect;
    int keylogFont = 24;
    WinRect qrRect;
    int qrZoom = 1;

  private:
    const int* IntField(int id) const;
    int* IntField(int id) { return const_cast<int*>(std::as_const(*this).IntField(id)); }
    const WinRect* RectField(int id) const;
    WinRect* RectField(int id) { return const_cast<WinRect*>(std::as_const(*this).RectField(id)); }
};

// Writes code as the integer "LAST_ER" of the profile section; needs no record.
void SaveLastError(int code);
