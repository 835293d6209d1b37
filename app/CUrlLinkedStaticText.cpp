#include "CUrlLinkedStaticText.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "WebAddress.h"

CUrlLinkedStaticText::CUrlLinkedStaticText(QWidget* parent) : QWidget(parent) {
    // Moves must arrive without a button held, as they do for a static text that notifies.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

void CUrlLinkedStaticText::SetText(const QString& shown) {
    text = shown;
    extentKnown = false;
    updateGeometry();
    update();
}

// The link is the parent's font, underlined; a control without a parent draws in its own font
// and never knows its extent, so it opens nothing.
void CUrlLinkedStaticText::CreateLinkFont() {
    if (!parentWidget()) return;
    linkFont = parentWidget()->font();
    linkFont.setUnderline(true);
    fontReady = true;
}

void CUrlLinkedStaticText::MeasureText() {
    if (extentKnown || !fontReady) return;
    const QFontMetrics metrics(linkFont);
    textWidth = metrics.horizontalAdvance(text);
    textHeight = metrics.height();
    extentKnown = true;
}

bool CUrlLinkedStaticText::IsInText(const QPoint& p) const {
    return extentKnown && p.x() >= 0 && p.x() < textWidth && p.y() >= 0 && p.y() < textHeight;
}

QSize CUrlLinkedStaticText::sizeHint() const {
    QFont f = parentWidget() ? parentWidget()->font() : font();
    f.setUnderline(true);
    const QFontMetrics metrics(f);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void CUrlLinkedStaticText::paintEvent(QPaintEvent*) {
    if (!fontReady) CreateLinkFont();
    QPainter painter(this);
    if (fontReady) painter.setFont(linkFont);
    painter.setPen(textColour);
    painter.drawText(QPoint(0, painter.fontMetrics().ascent()), text);
}

void CUrlLinkedStaticText::mouseMoveEvent(QMouseEvent* e) {
    QWidget::mouseMoveEvent(e);
    // The first move only asks to be told when the mouse leaves; the cursor follows from the next.
    if (!tracking) {
        tracking = true;
        return;
    }
    MeasureText();
    setCursor(IsInText(e->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CUrlLinkedStaticText::leaveEvent(QEvent* e) {
    tracking = false;
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(e);
}

void CUrlLinkedStaticText::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        MeasureText();
        if (IsInText(e->position().toPoint())) emit linkActivated(url, OpenWebAddress(url));
    }
    QWidget::mousePressEvent(e);
}
