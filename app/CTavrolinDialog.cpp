#include "CTavrolinDialog.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <algorithm>

CTavrolinDialog::CTavrolinDialog(QWidget* parent) : QDialog(parent) {}

bool CTavrolinDialog::SetModalDialog(bool query, bool active, QWidget* dialog) {
    if (query) return locked_;
    locked_ = active;
    modalDialog_ = dialog;
    // The place to hold is taken at registration too, so a window that was never dragged keeps
    // its real rectangle rather than an empty one.
    if (active) keptRect_ = ToWinRect(geometry());
    return active;
}

QSize CTavrolinDialog::FrameBorder() const {
    const QSize own = frameGeometry().size() - size();
    if (own != QSize(0, 0) || parentWidget() == nullptr) return own;
    const QWidget* owner = parentWidget()->window();
    return owner->frameGeometry().size() - owner->size();
}

WinRect CTavrolinDialog::WindowRect() const {
    // pos() is the frame's corner; the frame's size is the client size plus the borders.
    const QSize border = FrameBorder();
    return {x(), y(), x() + width() + border.width(), y() + height() + border.height()};
}

void CTavrolinDialog::ApplyWindowRect(const WinRect& r) {
    const QSize border = FrameBorder();
    resize(std::max(r.Width() - border.width(), 1), std::max(r.Height() - border.height(), 1));
    move(r.left, r.top);
}

void CTavrolinDialog::RestoreKeptRect() {
    // Qt cannot veto a move or resize the window manager already made: put the window back.
    if (restoring_ || RectIsEmpty(keptRect_)) return;
    const QRect want = ToQRect(keptRect_);
    if (geometry() == want) return;
    restoring_ = true;
    setGeometry(want);
    restoring_ = false;
}

void CTavrolinDialog::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    if (locked_)
        RestoreKeptRect();
    else
        keptRect_ = ToWinRect(geometry());
}

void CTavrolinDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (locked_)
        RestoreKeptRect();
    else
        keptRect_ = ToWinRect(geometry());
}

void CTavrolinDialog::HandFocusToModal() {
    if (!modalDialog_) return;
    modalDialog_->activateWindow();
    modalDialog_->setFocus(Qt::ActiveWindowFocusReason);
    modalDialog_->update();
}

void CTavrolinDialog::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && locked_) HandFocusToModal();
}

void CTavrolinDialog::contextMenuEvent(QContextMenuEvent* e) {
    if (!locked_) {
        QDialog::contextMenuEvent(e);
        return;
    }
    e->accept();
    HandFocusToModal();
}
