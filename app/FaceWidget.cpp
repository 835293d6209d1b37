#include "FaceWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

FaceWidget::FaceWidget(FaceHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

bool FaceWidget::event(QEvent* e) {
    // Tab and Backtab would otherwise move the focus before keyPressEvent sees them; shortcuts
    // overridden here stay calculator keys (the menus keep their Alt access keys).
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::AltModifier)) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

bool FaceWidget::focusNextPrevChild(bool) { return false; }

void FaceWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    host_->PaintFace(p);
}

void FaceWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) host_->FaceMousePress(e->position().toPoint());
}

// A double click presses the key a second time, as the press before it did once.
void FaceWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) host_->FaceMousePress(e->position().toPoint());
}

void FaceWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) host_->FaceMouseRelease();
}

void FaceWidget::mouseMoveEvent(QMouseEvent* e) { host_->FaceMouseMove(e->position().toPoint()); }

void FaceWidget::keyPressEvent(QKeyEvent* e) { host_->FaceKeyPress(e); }

void FaceWidget::keyReleaseEvent(QKeyEvent* e) { host_->FaceKeyRelease(e); }

void FaceWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    host_->FaceResized();
}
