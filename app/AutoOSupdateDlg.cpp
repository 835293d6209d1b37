/*
 * Builds the update notice at fixed positions and turns the user's answer into notify. The
 * constructor creates the controls, then has OnInitDialog fill in the texts, the link and the
 * check state. OK and Enter both reach accept, which runs OnOK, so notify is set before the dialog
 * closes.
 */
#include "AutoOSupdateDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "AppIds.h"
#include "CUrlLinkedStaticText.h"
#include "DialogUnits.h"

namespace {
// The notice's texts (strings 130 to 134).
constexpr const char* kCaption = "Auto Notification of Update";
constexpr const char* kAvailable = "A new update is available.";
constexpr const char* kAccess = "To access the update page.";
constexpr const char* kClickHere = "click here:";
constexpr const char* kDisable = "Disable Auto Notification of Update.";
}  // namespace

AutoOSupdateDlg::AutoOSupdateDlg(QWidget* parent)
    : QDialog(parent, kTitleAndCloseOnly | Qt::MSWindowsFixedSizeDialogHint) {
    // The font must be set before du is made: du is built from font(), and the size and positions
    // below are converted with it.
    setFont(DialogTemplateFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(211, 113));

    okButton = AddDefaultButton(this, QStringLiteral("OK"), du.Rect(81, 91, 50, 14));
    connect(okButton, &QPushButton::clicked, this, &AutoOSupdateDlg::accept);

    const auto text = [&](int x, int y, int cx, int cy) {
        auto* label = new QLabel(this);
        label->setGeometry(du.Rect(x, y, cx, cy));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    available = text(14, 17, 182, 8);
    access = text(14, 37, 182, 8);
    clickHere = text(14, 53, 53, 8);
    link = new CUrlLinkedStaticText(this);
    link->setGeometry(du.Rect(74, 53, 113, 8));
    disableCheck = new QCheckBox(this);
    disableCheck->setGeometry(du.Rect(14, 73, 163, 10));
    setTabOrder(okButton, disableCheck);
    // Comes last because it writes through the control pointers, which are null until the lines
    // above set them.
    OnInitDialog();
}

void AutoOSupdateDlg::OnInitDialog() {
    setWindowTitle(QLatin1String(kCaption));
    available->setText(QLatin1String(kAvailable));
    access->setText(QLatin1String(kAccess));
    clickHere->setText(QLatin1String(kClickHere));
    disableCheck->setText(QLatin1String(kDisable));
    disableCheck->setChecked(false);
    link->SetUrl(QLatin1String(apptext::kSiteAddress));
    link->SetText(QLatin1String(apptext::kSiteAddress));
    okButton->setFocus(Qt::OtherFocusReason);
}

void AutoOSupdateDlg::accept() { OnOK(); }

void AutoOSupdateDlg::OnOK() {
    // The check box asks to disable, so its state is inverted: ticked gives 0, clear gives 1. The
    // base call below is qualified because a plain accept() would come back here without end.
    notify = disableCheck->isChecked() ? 0 : 1;
    QDialog::accept();
}
