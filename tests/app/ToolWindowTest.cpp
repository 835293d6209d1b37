// The tool-window base: while a modal dialog is registered the window keeps its place.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>

#include "app/CTavrolinDialog.h"

namespace {

// Counts context menus that reach the derived window.
class Probe : public CTavrolinDialog {
  public:
    int menus = 0;

  protected:
    void contextMenuEvent(QContextMenuEvent* e) override {
        const bool locked = IsLocked();
        CTavrolinDialog::contextMenuEvent(e);
        if (!locked) ++menus;
    }
};

TEST(ToolWindow, LockedWindowReturnsToItsPlace) {
    Probe w;
    w.setGeometry(100, 120, 200, 150);
    w.show();
    QCoreApplication::processEvents();
    QDialog modal;
    EXPECT_TRUE(w.SetModalDialog(false, true, &modal));
    EXPECT_TRUE(w.SetModalDialog(true, false, nullptr)) << "a query changes nothing";
    EXPECT_EQ(w.GetModalDialog(), &modal);
    // The kept place is the window rectangle, borders included.
    EXPECT_EQ(w.KeptRect(), ToWinRect(QRect(100, 120, 200, 150).marginsAdded(w.FrameMargins())))
        << "the place is taken at registration";

    w.move(400, 400);
    w.resize(50, 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.geometry(), QRect(100, 120, 200, 150));

    EXPECT_FALSE(w.SetModalDialog(false, false, nullptr));
    w.move(400, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.pos(), QPoint(400, 400));
    EXPECT_EQ(w.KeptRect(), w.WindowRect()) << "moves are followed while unlocked";
}

TEST(ToolWindow, WindowRectRoundTrip) {
    // Placed before it is shown, with the shown owner's borders standing in for its own.
    QWidget owner;
    owner.show();
    QCoreApplication::processEvents();
    Probe w;
    w.setParent(&owner, w.windowFlags());
    const WinRect r{150, 90, 450, 290};
    w.ApplyWindowRect(r);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.WindowRect(), r);
}

TEST(ToolWindow, NoContextMenuWhileLocked) {
    Probe w;
    QDialog modal;
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    w.SetModalDialog(false, true, &modal);
    QCoreApplication::sendEvent(&w, &e);
    EXPECT_EQ(w.menus, 0);
    w.SetModalDialog(false, false, nullptr);
    QCoreApplication::sendEvent(&w, &e);
    EXPECT_EQ(w.menus, 1);
}

TEST(ToolWindow, ModalDialogThatGoesAwayIsForgotten) {
    Probe w;
    auto* modal = new QDialog;
    w.SetModalDialog(false, true, modal);
    delete modal;
    EXPECT_EQ(w.GetModalDialog(), nullptr);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QCoreApplication::sendEvent(&w, &e);  // must not touch the deleted dialog
    EXPECT_EQ(w.menus, 0);
}

}  // namespace
