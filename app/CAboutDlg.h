// The About box: the emulator's title, its version, the program icon and a link to the maker's
// education site. Every opening records the firmware's identification in the profile ("R_VER").
// Laid out from its dialog template in dialog units (279 x 185, "Arial" 8).
#pragma once

#include <QDialog>

class CUrlLinkedStaticText;
class QLabel;
class QPushButton;
class U8Control;

// "About", the model designation and "Emulator", one blank between them.
QString MakeAboutCaption();

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    // core gives the firmware identification; parent only places the box.
    explicit CAboutDlg(U8Control& core, QWidget* parent = nullptr);

    CUrlLinkedStaticText* Link() const { return link; }
    QLabel* VersionLine() const { return versionLine; }
    QLabel* SiteText() const { return siteText; }
    QLabel* Icon() const { return icon; }
    QPushButton* OkButton() const { return okButton; }

  private:
    void OnInitDialog();

    U8Control& core;
    QLabel* icon = nullptr;
    QLabel* versionLine = nullptr;  // control 1002
    QLabel* siteText = nullptr;
    CUrlLinkedStaticText* link = nullptr;  // control 1003
    QPushButton* okButton = nullptr;
};
