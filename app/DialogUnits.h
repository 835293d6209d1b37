// Dialog layouts are given in dialog units: x in quarters of the dialog font's average character
// width, y in eighths of its height. One conversion, shared by every dialog of the program.
#pragma once

#include <QFont>
#include <QRect>

class QPushButton;
class QWidget;

struct DialogUnits {
    explicit DialogUnits(const QFont& font);
    int X(int units) const { return (units * baseX + 2) / 4; }
    int Y(int units) const { return (units * baseY + 4) / 8; }
    QRect Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }
    QSize Size(int cx, int cy) const { return QSize(X(cx), Y(cy)); }

    int baseX;  // average character width of the font, pixels
    int baseY;  // character height of the font, pixels
};

// The frame of the dialogs and tool windows: a title and a close box, no minimise or maximise box.
inline constexpr Qt::WindowFlags kTitleAndCloseOnly = Qt::Dialog | Qt::CustomizeWindowHint |
                                                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                      Qt::WindowCloseButtonHint;

// The font the dialogs are laid out in ("Arial" 8, or the family that fontconfig puts in its place).
QFont DialogTemplateFont(const char* family = "Arial", int points = 8);

// The dialog's default button at r: Enter presses it.
QPushButton* AddDefaultButton(QWidget* dialog, const QString& text, const QRect& r);
