// Mouse and PC-keyboard input of the main window: keys found on the face go to the core's key
// queue, the reset key resets the calculator. Releases only redraw; the core sees presses only.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "CTavrolinEmulatorDlg.h"
#include "PcKeyMap.h"
#include "model/ModelLibrary.h"

void CTavrolinEmulatorDlg::PressCurrentKey() {
    KeyCodePair key;
    if (!keyboard.GetPressedKey(&key)) return;
    // The key log (when its window exists) takes the key first, the reset key included; the key
    // goes on whether it was logged or not.
    AppendKeyLog(key.code1, key.code2);
    if (IsResetKey(key.code1, key.code2)) {
        core.ResetFromHost();
        return;
    }
    // A full queue drops the key; the face still shows it pressed.
    core.Push(key.code1, key.code2);
}

bool CTavrolinEmulatorDlg::PressPair(int code1, int code2) {
    const KeyCodePair pair{code1, code2};
    if (!keyboard.PressKey(nullptr, &pair)) return false;
    PressCurrentKey();
    return true;
}

void CTavrolinEmulatorDlg::FaceMousePress(const QPoint& point) {
    if (keyboard.PressKey(&point, nullptr)) PressCurrentKey();
}

void CTavrolinEmulatorDlg::FaceMouseRelease() { keyboard.ReleaseKey(); }

void CTavrolinEmulatorDlg::FaceMouseMove(const QPoint& point) {
    // Dragging off the held key releases it; coming back does not press it again.
    if (keyboard.HasKey() && !keyboard.IsOnPressedKey(&point)) keyboard.ReleaseKey();
}

void CTavrolinEmulatorDlg::OnKeyDown(int virtualKey) {
    if (virtualKey == vk::kControl) ctrlDown = true;
    if (ctrlDown && (virtualKey == vk::kC || virtualKey == vk::kInsert)) OnCaptureScreen();
}

void CTavrolinEmulatorDlg::FaceKeyPress(QKeyEvent* e) {
    // An open menu takes the keyboard: a key it does not know goes from the menu to the menu
    // bar and from there to this window, and must not press a calculator key on its way.
    if (QApplication::activePopupWidget() != nullptr) {
        e->ignore();
        return;
    }
    const int virtualKey = QtKeyToVirtualKey(e->key(), e->modifiers());
    OnKeyDown(virtualKey);
    // One key press is offered by its virtual key first, then by its characters; the first
    // that maps is the calculator key, so a PC key never presses two calculator keys. Held keys
    // repeat: every auto-repeated press queues the key again.
    int pair[2] = {0, 0};
    if (virtualKey != 0 && MapPcKey(0, virtualKey, pair)) {
        PressPair(pair[0], pair[1]);
        return;
    }
    // The keypad's decimal key types "," on some layouts, which no calculator key takes: it is
    // the calculator's decimal point on every layout.
    const QString text = virtualKey == vk::kDecimal ? QStringLiteral(".") : e->text();
    for (QChar c : text) {
        if (c.isHighSurrogate() || c.isLowSurrogate()) continue;
        if (MapPcKey(c.unicode(), 0, pair)) PressPair(pair[0], pair[1]);
    }
}

void CTavrolinEmulatorDlg::FaceKeyRelease(QKeyEvent* e) {
    // X11 sends a release before every auto-repeated press: only the real release counts.
    if (e->isAutoRepeat()) return;
    ctrlDown = false;
    keyboard.ReleaseKey();
}

void CTavrolinEmulatorDlg::keyPressEvent(QKeyEvent* e) { FaceKeyPress(e); }

void CTavrolinEmulatorDlg::keyReleaseEvent(QKeyEvent* e) { FaceKeyRelease(e); }

void CTavrolinEmulatorDlg::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    // A key held with the mouse while another window comes to the front is drawn released.
    if (!keylogBusy) keyboard.ReleaseKey();
    if (isActiveWindow()) face->setFocus(Qt::ActiveWindowFocusReason);
}

// The face holds the keyboard focus, as the hidden OK button did: a menu bar left with the focus
// (a lone Alt press, a menu closed with Esc) would take Enter, Esc and the arrows for its own
// navigation. Opening the menus with the mouse or Alt+letter still works.
bool CTavrolinEmulatorDlg::eventFilter(QObject* watched, QEvent* e) {
    if (watched == menuBar && e->type() == QEvent::FocusIn && face != nullptr) face->setFocus(Qt::OtherFocusReason);
    return QWidget::eventFilter(watched, e);
}

// The capture commands, Ctrl+C and Ctrl+Insert.
void CTavrolinEmulatorDlg::OnCaptureScreen() {
    const bool frame = settings->frame != 0;
    const int zoom = settings->captZoom;
    const bool blank = core.LcdBlank();
    // Display memory read afresh into a copy of this thread's own, which the simulator thread
    // never writes.
    const LcdImage lcd = core.ReadLcd();
    keyboard.CaptureToClipboard(this, lcd.data(), zoom, frame, blank);
}
