#include "CTavrolinDialog.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <algorithm>
#include <utility>

#include "DialogUnits.h"

CTavrolinDialog::CTavrolinDialog(QWidget* parent) : QDialog(parent) { setWindowFlags(kTitleAndCloseOnly); }

bool CTavrolinDialog::SetModalDialog(bool query, bool active, QWidget* dialog) {
    if (query) return locked_;
    locked_ = active;
    modalDialog_ = dialog;
    // The place to hold is taken at registration too, so a window that was never dragged keeps
    // its real rectangle rather than an empty one.
    if (active) keptRect_ = WindowRect();
    return active;
}

namespace {
QMargins MarginsOf(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}
}  // namespace

QMargins CTavrolinDialog::FrameMargins() const {
    const QMargins own = MarginsOf(this);
    if (!own.isNull() || parentWidget() == nullptr) return own;
    return MarginsOf(parentWidget()->window());
}

QSize CTavrolinDialog::FrameBorder() const {
    const QMargins m = FrameMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

WinRect CTavrolinDialog::WindowRect() const { return ToWinRect(geometry().marginsAdded(FrameMargins())); }

QRect CTavrolinDialog::ClientRectFor(const WinRect& r) const {
    const QMargins m = FrameMargins();
    return {r.left + m.left(), r.top + m.top(), std::max(r.Width() - m.left() - m.right(), 1),
            std::max(r.Height() - m.top() - m.bottom(), 1)};
}

void CTavrolinDialog::ApplyWindowRect(const WinRect& r) {
    // The client rectangle is what every platform places exactly; where the frame goes follows.
    setGeometry(ClientRectFor(r));
    pendingRect_ = MarginsOf(this).isNull() ? r : WinRect{};
}

void CTavrolinDialog::ApplyOnceFramed() {
    if (RectIsEmpty(pendingRect_) || MarginsOf(this).isNull()) return;
    const WinRect want = std::exchange(pendingRect_, WinRect{});
    if (WindowRect() != want) PlaceFramed(want);
}

void CTavrolinDialog::RestoreKeptRect() {
    // Qt cannot veto a move or resize the window manager already made: put the window back.
    if (restoring_ || RectIsEmpty(keptRect_)) return;
    if (WindowRect() == keptRect_) return;
    restoring_ = true;
    setGeometry(ClientRectFor(keptRect_));
    restoring_ = false;
}

// The window manager's frame becomes known after the window is mapped, with its first move,
// resize, paint or activation, whichever comes first.
bool CTavrolinDialog::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            ApplyOnceFramed();
            break;
        default:
            break;
    }
    return handled;
}

void CTavrolinDialog::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    KeepOrRestoreRect();
}

void CTavrolinDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    KeepOrRestoreRect();
}

void CTavrolinDialog::KeepOrRestoreRect() {
    if (locked_)
        RestoreKeptRect();
    else
        keptRect_ = WindowRect();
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
