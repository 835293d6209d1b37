/*
 * Builds the About box and records the firmware's identification on the way. The constructor lays
 * out the controls in dialog units, then OnInitDialog fills them and copies the ROM version from
 * the core to the settings. That happens during construction, so the core must be readable by
 * then; the box itself shows only the program's version.
 */
#include "CAboutDlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "AppIds.h"
#include "CUrlLinkedStaticText.h"
#include "DialogUnits.h"
#include "EmulatorSettings.h"
#include "InstallInfo.h"
#include "core/U8Control.h"

QString MakeAboutCaption() {
    return QLatin1String(apptext::kAbout) + ' ' + AppModelName() + ' ' + QLatin1String(apptext::kEmulator);
}

CAboutDlg::CAboutDlg(U8Control& coreToRead, QWidget* parent) : QDialog(parent), core(coreToRead) {
    setWindowFlags(kTitleAndCloseOnly);
    setFont(DialogTemplateFont("Arial", 8));
    const DialogUnits du(font());
    setFixedSize(du.Size(279, 185));

    icon = new QLabel(this);
    icon->setGeometry(du.Rect(30, 65, 20, 20));
    // The pixmap is requested at the label's size, so the geometry has to be set first.
    icon->setPixmap(QIcon(QStringLiteral(":/app/tavrolin-emulator.png")).pixmap(icon->size()));

    versionLine = new QLabel(this);
    versionLine->setGeometry(du.Rect(81, 45, 184, 8));
    versionLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    siteText = new QLabel(QLatin1String(apptext::kVisitSite), this);
    siteText->setGeometry(du.Rect(14, 119, 128, 8));
    siteText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    link = new CUrlLinkedStaticText(this);
    link->setGeometry(du.Rect(155, 119, 117, 8));

    okButton = AddDefaultButton(this, QStringLiteral("OK"), du.Rect(114, 164, 50, 14));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
    const ProductInfo product;
    link->SetText(QLatin1String(apptext::kSiteAddress));
    link->SetUrl(QLatin1String(apptext::kSiteAddress));
    setWindowTitle(MakeAboutCaption());
    // The line ends with a blank, as it always has.
    versionLine->setText(QLatin1String(apptext::kVersion) + ' ' + product.GetVersion() + ' ');

    // Room for 6, 2 and 4 characters plus a terminator, zero-filled so that a part left unwritten
    // reads as empty. Joined with blanks, the longest text is 6 + 1 + 2 + 1 + 4 = 14 characters.
    wchar_t version[7] = {}, subVersion[3] = {}, check[5] = {};
    core.ReadRomVersion(version, subVersion, check);
    EmulatorSettings settings(true);
    settings.SetRomVersion(QString::fromWCharArray(version) + ' ' + QString::fromWCharArray(subVersion) +
                           ' ' + QString::fromWCharArray(check));
    okButton->setFocus(Qt::OtherFocusReason);
}
