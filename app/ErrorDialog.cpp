/*
 * Builds a fixed-size question box whose two buttons end the dialog through accept and reject; all
 * positions are dialog units scaled by its font.
 */
#include "ErrorDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "DialogUnits.h"

ErrorDialog::ErrorDialog(QWidget* parent, const QString& msg) : QDialog(parent), message(msg) {
    setWindowFlags(kTitleAndCloseOnly);
    setWindowTitle(QStringLiteral("Error"));
    setFont(DialogTemplateFont("Arial", 10));
    // Must follow setFont, because the units are measured from the font in force here.
    const DialogUnits du(font());
    setFixedSize(du.Size(196, 82));

    yes = AddDefaultButton(this, QStringLiteral("&Yes"), du.Rect(32, 57, 50, 18));
    no = new QPushButton(QStringLiteral("&No"), this);
    no->setGeometry(du.Rect(113, 57, 50, 18));
    // Otherwise No would become the default on gaining focus, and Enter would stop meaning Yes.
    no->setAutoDefault(false);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    text = new QLabel(message, this);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    text->setGeometry(du.Rect(45, 16, 144, 31));

    auto* icon = new QLabel(this);
    const QRect iconRect = du.Rect(14, 16, 16, 15);
    // Keeps the icon square and at least 16 pixels wide, even with a small font.
    const int side = std::max(std::min(iconRect.width(), iconRect.height()), 16);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(side, side));
    icon->setGeometry(QRect(iconRect.topLeft(), QSize(side, side)));
    yes->setFocus(Qt::OtherFocusReason);
}
