// Base of the tool windows (pop-up display, QR-code window, key-log window). While the main window
// runs a modal dialog, a tool window stays where it is and hands the focus to that dialog when it
// is activated or right-clicked, since the modal dialog blocks only the main window.
#pragma once

#include <QDialog>
#include <QPointer>

#include "RectOps.h"

class CTavrolinDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CTavrolinDialog(QWidget* parent = nullptr);

    QWidget* GetModalDialog() const { return modalDialog_; }
    // With query: returns locked and changes nothing; otherwise locked = active, modal = dialog.
    bool SetModalDialog(bool query, bool active, QWidget* dialog);
    bool IsLocked() const { return locked_; }
    WinRect KeptRect() const { return keptRect_; }

    // The window rectangle with title bar and borders, as the settings keep it.
    WinRect WindowRect() const;
    // Places the window so that its rectangle with title bar and borders is r.
    void ApplyWindowRect(const WinRect& r);
    // Width and height of the title bar and borders. Until the window manager has framed this
    // window, those of the owner's window, which carry the same decorations.
    QSize FrameBorder() const;

  protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    void HandFocusToModal();
    void RestoreKeptRect();

    bool locked_ = false;
    bool restoring_ = false;
    WinRect keptRect_;
    QPointer<QWidget> modalDialog_;
};
