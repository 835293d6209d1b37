/*
 * Turns a font into the pixel scale for dialog layouts, and supplies the dialog font and default
 * button that go with it.
 */
#include "DialogUnits.h"

#include <QFontMetrics>
#include <QPushButton>

namespace {
// The average width of the Latin letters, as Windows measures a dialog font's base unit.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // Dividing the 52-letter width by 26 gives twice the average, so adding 1 before halving
    // rounds to nearest: 338 gives 13, then 7.
    baseX = (metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 26 + 1) / 2;
    baseY = metrics.height();
    if (baseX <= 0) baseX = 1;
    if (baseY <= 0) baseY = 1;
}

QFont DialogTemplateFont(const char* family, int points) {
    QFont font(QString::fromLatin1(family), points);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QPushButton* AddDefaultButton(QWidget* dialog, const QString& text, const QRect& r) {
    auto* button = new QPushButton(text, dialog);
    button->setGeometry(r);
    button->setDefault(true);
    button->setAutoDefault(true);
    return button;
}
