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
    // Framed with a title and a close box only.
    explicit CTavrolinDialog(QWidget* parent = nullptr);

    QWidget* GetModalDialog() const { return modalDialog_; }
    // With query: returns locked and changes nothing; otherwise locked = active, modal = dialog.
    bool SetModalDialog(bool query, bool active, QWidget* dialog);
    bool IsLocked() const { return locked_; }
    WinRect KeptRect() const { return keptRect_; }

    // The window rectangle with title bar and borders, as the settings keep it.
    WinRect WindowRect() const;
    // Places the window so that its rectangle with title bar and borders is r. Before the window
    // manager has framed the window this uses the owner's borders, and once the real frame is
    // known the rectangle is put right should it differ, through PlaceFramed.
    void ApplyWindowRect(const WinRect& r);
    // The title bar and borders around the client area. Until the window manager has framed this
    // window, those of the owner's window, which carry the same decorations.
    QMargins FrameMargins() const;
    // Width and height of the title bar and borders (of FrameMargins).
    QSize FrameBorder() const;

  public slots:
    // Enter and Escape (the dialog's OK and Cancel) never close a tool window.
    void accept() override {}
    void reject() override {}

  protected:
    // Puts the window at r once its real frame is known; windows that size themselves to their
    // content mark the move as their own.
    virtual void PlaceFramed(const WinRect& r) { ApplyWindowRect(r); }
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    void HandFocusToModal();
    void RestoreKeptRect();
    // After a move or resize: while locked the window goes back to where it was, otherwise the
    // new rectangle is the one to keep.
    void KeepOrRestoreRect();
    void ApplyOnceFramed();
    QRect ClientRectFor(const WinRect& r) const;

    bool locked_ = false;
    bool restoring_ = false;
    WinRect keptRect_;
    // The rectangle last applied while the frame was not known yet.
    WinRect pendingRect_;
    QPointer<QWidget> modalDialog_;
};
