// The pop-up display as the user meets it: opened and closed from the menu, the toolbar and its
// own close box, its place kept and brought back at the next start, kept inside the work area,
// its drawing at scale 1 and 2, the proportions after a resize, keys typed in it, and following
// the calculator's display.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "EmulatorWindow.h"
#include "app/AppIds.h"
#include "app/EmulatorSettings.h"
#include "app/Profile.h"
#include "app/Tavrolin_ToolBar.h"
#include "UserResize.h"
#include "display/DisplayDialog.h"
#include "tests/display/CaptureLayout.h"

namespace {

const QRgb kBackground = qRgb(214, 227, 214);
const QRgb kLitDot = qRgb(41, 28, 41);

int LitDotPixels(const QImage& shot, int fromRow) {
    int n = 0;
    for (int y = fromRow; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) n += (shot.pixel(x, y) & 0xFFFFFF) == (kLitDot & 0xFFFFFF);
    return n;
}

class PopupDisplayTest : public EmulatorWindow {
  protected:
    DisplayDialog* Open() {
        dlg->MenuAction(cmd::kMenuPopupDisplay)->trigger();
        DisplayDialog* popup = dlg->PopupDisplay();
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
        }
        return popup;
    }
    // A drag of the bottom-right corner by the user: the mouse button held while the window
    // takes a size the program did not ask for, then the snap when the button is let go.
    // The toolbar's empty end.
    static QPoint Grip(DisplayDialog* popup) { return QPoint(popup->width() - 1, 1); }
    void StartDrag(DisplayDialog* popup, QSize client) {
        QTest::mousePress(popup->windowHandle(), Qt::LeftButton, {}, Grip(popup));
        UserResize(popup, client);
        ASSERT_TRUE(WaitFor([&] { return popup->IsSizing(); }));
    }
    void EndDrag(DisplayDialog* popup) {
        QTest::mouseRelease(popup->windowHandle(), Qt::LeftButton, {}, Grip(popup));
        ASSERT_TRUE(WaitFor([&] { return !popup->IsSizing(); }));
        // The events of the snap's own resize and move are handled (on X11 the window system
        // reports them later; by then they start no drag of their own).
        ASSERT_TRUE(PostedEventsHandled());
    }
    void Drag(DisplayDialog* popup, QSize client) {
        StartDrag(popup, client);
        EndDrag(popup);
    }
    static QRect Work() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(PopupDisplayTest, OpensBesideTheMainWindowClosesAndComesBackWhereItWas) {
    Start();
    EXPECT_FALSE(MenuChecked(cmd::kMenuPopupDisplay));
    DisplayDialog* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("Pop-up Display"));
    EXPECT_TRUE(MenuChecked(cmd::kMenuPopupDisplay));
    EXPECT_TRUE(dlg->ToolBar()->IsButtonChecked(cmd::kPopupDisplay));
    EXPECT_EQ(profile::GetInt("POPUPDISP", 0), 1);
    // Nothing stored: beside the main window, top edges level, at the display's base size.
    EXPECT_EQ(popup->frameGeometry().left(), dlg->frameGeometry().right() + 1);
    EXPECT_EQ(popup->frameGeometry().top(), dlg->frameGeometry().top());
    EXPECT_EQ(popup->Display().width, 194);
    EXPECT_EQ(popup->Display().height, 73);
    EXPECT_EQ(popup->ToolBar()->Buttons().size(), 2u);

    // Moved by the user, then closed with its close box.
    popup->move(300, 240);
    ASSERT_TRUE(PostedEventsHandled());
    const WinRect placed = popup->WindowRect();
    popup->close();
    ASSERT_TRUE(WaitFor([&] { return dlg->PopupDisplay() == nullptr; }));
    EXPECT_FALSE(dlg->ToolBar()->IsButtonChecked(cmd::kPopupDisplay));
    EXPECT_FALSE(MenuChecked(cmd::kMenuPopupDisplay));
    EXPECT_EQ(profile::GetInt("POPUPDISP", 1), 0);
    EXPECT_EQ(EmulatorSettings(true).popupRect, placed);

    // The toolbar button opens it again where it was.
    dlg->ToolBar()->ActionFor(cmd::kPopupDisplay)->trigger();
    popup = dlg->PopupDisplay();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->WindowRect(), placed);
    EXPECT_TRUE(dlg->ToolBar()->IsButtonChecked(cmd::kPopupDisplay));

    // Open at exit: it comes back at the next start, at its place.
    Close();
    EXPECT_EQ(EmulatorSettings(true).popupDisp, 1);
    Start();
    ASSERT_TRUE(WaitFor([&] { return dlg->PopupDisplay() != nullptr; }));
    EXPECT_EQ(dlg->PopupDisplay()->WindowRect(), placed);
    // Switched off with the button: it stays closed at the next start.
    dlg->ToolBar()->ActionFor(cmd::kPopupDisplay)->trigger();
    EXPECT_EQ(dlg->PopupDisplay(), nullptr);
    Close();
    Start();  // ends once the first paint, which would bring the window back, is done
    EXPECT_EQ(dlg->PopupDisplay(), nullptr);
}

TEST_F(PopupDisplayTest, StoredPlaceIsKeptInsideTheWorkArea) {
    const QRect work = Work();
    const struct {
        const char* what;
        WinRect stored;
    } cases[] = {
        {"on a monitor to the right", {work.right() + 200, 100, work.right() + 400, 180}},
        {"above and left of the work area", {-500, -300, -300, -220}},
        {"below the work area", {100, work.bottom() + 50, 300, work.bottom() + 130}},
        {"absurd values", {-2147483647, -5, 2147483647, 2000000000}},
        {"inverted", {400, 400, 100, 100}},
    };
    for (const auto& c : cases) {
        EmulatorSettings(false).SetRect(EmulatorSettings::kPopupRect, c.stored);
        profile::WriteInt("POPUPDISP", 0);
        Start();
        DisplayDialog* popup = Open();
        ASSERT_NE(popup, nullptr);
        const QRect frame = popup->frameGeometry();
        EXPECT_TRUE(work.contains(frame)) << c.what << " " << frame.x() << "," << frame.y() << " " << frame.width()
                                          << "x" << frame.height() << " in " << work.width() << "x" << work.height() << " size "
                                          << popup->width() << " content " << popup->Display().width << " min "
                                          << popup->minimumWidth() << " bar " << popup->ToolBar()->width();
        EXPECT_GE(popup->Display().xScale, 1.0) << c.what;
        Close();
    }
}

TEST_F(PopupDisplayTest, DrawsTheDisplayAtScaleOneAndTwo) {
    Start();
    FreezeCore();
    const LcdImage lcd = capture_layout::TestPattern();
    ShowLcd(lcd);
    DisplayDialog* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int top = popup->Display().GetTopOffset();
    ASSERT_GT(top, 0) << "the toolbar sits above the display";
    for (int scale : {1, 2}) {
        if (scale == 2) {
            StartDrag(popup, QSize(388, 146 + top));
            EXPECT_EQ(LitDotPixels(popup->grab().toImage(), top), 0) << "no display while the drag lasts";
            EndDrag(popup);
        }
        ASSERT_EQ(popup->Display().xScale, scale);
        ASSERT_EQ(popup->Display().yScale, scale);
        ASSERT_TRUE(PostedEventsHandled());
        const QImage shot = popup->grab().toImage();
        // Nothing of the display shows through the toolbar right of its two buttons.
        int through = 0;
        for (int y = 0; y < top; ++y)
            for (int x = 60; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
                through += c == (kLitDot & 0xFFFFFF) || c == (kBackground & 0xFFFFFF);
            }
        EXPECT_EQ(through, 0) << "scale " << scale;
        // Each dot a scale x scale block below the strip, one block in from the left.
        int wrong = 0;
        for (int row = 0; row < 63; ++row)
            for (int column = 0; column < 192; ++column) {
                const QRgb want = capture_layout::DotLit(lcd.data(), row, column) ? kLitDot : kBackground;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const QRgb got = shot.pixel(scale + column * scale + dx, top + 9 * scale + row * scale + dy);
                        if ((got & 0xFFFFFF) != (want & 0xFFFFFF) && ++wrong <= 3)
                            ADD_FAILURE() << "scale " << scale << " dot " << column << "," << row << " is " << std::hex
                                          << got;
                    }
            }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
        // Below the dot matrix and right of it only the background.
        EXPECT_EQ(shot.pixel(1, top + 72 * scale) & 0xFFFFFF, kBackground & 0xFFFFFF);
        EXPECT_EQ(shot.pixel(193 * scale, top + 20 * scale) & 0xFFFFFF, kBackground & 0xFFFFFF);
        // The strip shows its lit segment 0 in dark pixels at the top left.
        bool dark = false;
        for (int y = top; y < top + 8 * scale; ++y)
            for (int x = scale; x < scale + 6 * scale; ++x) dark |= qGray(shot.pixel(x, y)) < 120;
        EXPECT_TRUE(dark) << "scale " << scale;
    }
}

TEST_F(PopupDisplayTest, BlankDisplayKeepsOnlyTheStrip) {
    Start();
    FreezeCore();
    DisplayDialog* popup = Open();
    ASSERT_NE(popup, nullptr);
    dlg->Core().SetLcdBlank(true);
    ShowLcd(capture_layout::TestPattern());
    EXPECT_TRUE(popup->ShownBlank());
    ASSERT_TRUE(PostedEventsHandled());
    const int top = popup->Display().GetTopOffset();
    const QImage shot = popup->grab().toImage();
    EXPECT_EQ(LitDotPixels(shot, top + 9), 0);
    bool dark = false;
    for (int y = top; y < top + 8; ++y)
        for (int x = 1; x < 7; ++x) dark |= qGray(shot.pixel(x, y)) < 120;
    EXPECT_TRUE(dark) << "segment 0 still lit";
}

TEST_F(PopupDisplayTest, ResizingKeepsTheDisplaysProportions) {
    Start();
    DisplayDialog* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int top = popup->Display().GetTopOffset();
    const struct {
        const char* what;
        QSize client;  // what the user drags the client area to; 0 keeps that side as it is
        double scale;  // the display's scale after the snap
    } cases[] = {
        {"right edge", QSize(400, 0), 400 / 194.0},
        {"bottom edge", QSize(0, 160 + top), 160 / 73.0},
        {"corner, wider than tall", QSize(700, 170 + top), 170 / 73.0},
        {"corner, taller than wide", QSize(300, 300 + top), 300 / 194.0},
        {"below the smallest", QSize(150, 40 + top), 1.0},
    };
    for (const auto& c : cases) {
        const QSize client(c.client.width() != 0 ? c.client.width() : popup->width(),
                           c.client.height() != 0 ? c.client.height() : popup->height());
        Drag(popup, client);
        const DisplayManager& d = popup->Display();
        EXPECT_NEAR(d.xScale, c.scale, 1e-9) << c.what;
        EXPECT_EQ(d.xScale, d.yScale) << c.what;
        int w = 0, h = 0;
        popup->Display().GetExtent(&w, &h);
        EXPECT_EQ(popup->size(), QSize(w, h + top)) << c.what << ": snapped to the display's extent";
        EXPECT_TRUE(Work().contains(popup->frameGeometry())) << c.what;
    }
}

// The user holds the window's corner (the mouse button stays down while the window manager
// resizes), pauses, and lets go: the drag ends at the release, as the main window's does, not
// after the pause.
TEST_F(PopupDisplayTest, ADragEndsWhenTheMouseIsReleased) {
    Start();
    DisplayDialog* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int top = popup->Display().GetTopOffset();
    StartDrag(popup, QSize(388, 146 + top));
    EXPECT_TRUE(DragLastsThroughAPause([&] { return popup->IsSizing(); })) << "a paused drag is still a drag";
    EndDrag(popup);
    EXPECT_EQ(popup->Display().xScale, 2.0);
    int w = 0, h = 0;
    popup->Display().GetExtent(&w, &h);
    EXPECT_TRUE(WaitFor([&] { return popup->size() == QSize(w, h + top); }))
        << "snapped to the display's extent";
}

TEST_F(PopupDisplayTest, KeysTypedInItReachTheCalculatorAndNeverCloseIt) {
    Start();
    FreezeCore();
    DisplayDialog* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->activateWindow();
    const struct {
        int key;
        const char* text;
        std::pair<int, int> pair;
    } keys[] = {
        {Qt::Key_7, "7", {0x01, 0x10}},
        {Qt::Key_S, "s", {0x20, 0x04}},
        {Qt::Key_Return, "\r", {0x08, 0x40}},
        {Qt::Key_Escape, "\x1b", {0x10, 0x10}},
    };
    for (const auto& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
        QApplication::sendEvent(popup, &press);
        QApplication::sendEvent(popup, &release);
        EXPECT_EQ(Queued(), (std::vector<std::pair<int, int>>{k.pair})) << k.text;
    }
    // A close would be handled by now: the window's close reaches the main window as a posted message.
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_TRUE(popup->isVisible()) << "Enter and Esc never close it";
    EXPECT_EQ(dlg->PopupDisplay(), popup);
}

TEST_F(PopupDisplayTest, FollowsTheCalculatorsDisplay) {
    Start();
    DisplayDialog* popup = Open();
    ASSERT_NE(popup, nullptr);
    const LcdImage before = dlg->Core().GetLcdImage();
    for (const char* key : {"7", "+", "8"}) {
        QTest::keyClicks(dlg->FaceArea(), QString::fromLatin1(key));
        ASSERT_TRUE(FirmwareTookTheKeys());
    }
    ASSERT_TRUE(WaitFor([&] { return dlg->Core().GetLcdImage() != before; }));
    EXPECT_TRUE(WaitFor([&] { return popup->ShownLcd() == dlg->Core().GetLcdImage(); }))
        << "the pop-up shows what the face shows";
    EXPECT_NE(popup->ShownLcd(), before);
}

}  // namespace
