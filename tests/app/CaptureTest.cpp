// The display capture as the user gets it: every command and shortcut that captures, the zoom and
// frame settings, a blanked display, a stored zoom out of range; and, under Xvfb, the picture read
// back from the real X clipboard by a second process (xclip).
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

#include "EmulatorWindow.h"
#include "app/AppIds.h"
#include "app/Profile.h"
#include "app/Tavrolin_ToolBar.h"
#include "display/DisplayDialog.h"
#include "tests/display/CaptureLayout.h"

namespace {

// Drives the real main window through its capture commands and compares what lands on the
// clipboard with the test pattern put into display memory. Tests start the window, freeze the core
// so the pattern stays put, show it, set zoom and frame, trigger a capture and hand the image to
// capture_layout::Matches with the same settings. The derived X fixture repeats this under the xcb
// platform, but takes the data through a separate xclip process instead of Qt's own clipboard
// object.
class CaptureTest : public EmulatorWindow {
  protected:
    // Sets zoom and frame through the "Capture Setting" menu items.
    void Configure(int zoom, bool frame) {
        // The zoom command ids must be consecutive: zoom 3 gives kZoom1 + 2, which has to be
        // kZoom3.
        dlg->MenuAction(cmd::kZoom1 + zoom - 1)->trigger();
        // The frame item is a toggle, so it is triggered only when the current setting differs; an
        // unconditional trigger would turn a wanted frame off again.
        if ((dlg->Settings().frame != 0) != frame) dlg->MenuAction(cmd::kOuterFrame)->trigger();
    }
    void CtrlKey(QWidget* target, int key) {
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        // sendEvent delivers each event before it returns and takes no ownership, so events on the
        // stack are fine here. The order is that of a real shortcut: Ctrl down, key down, key up,
        // Ctrl up.
        for (QKeyEvent* e : {&ctrl, &press, &release, &ctrlUp}) QApplication::sendEvent(target, e);
    }
};

TEST_F(CaptureTest, EveryCaptureCommandPutsTheDisplayOnTheClipboard) {
    Start();
    FreezeCore();
    const LcdImage lcd = capture_layout::TestPattern();
    ShowLcd(lcd);
    // The pop-up has to exist before the table is run, because two of its captures act on it.
    dlg->OnCommand(cmd::kPopupDisplay);
    DisplayDialog* popup = dlg->PopupDisplay();
    ASSERT_NE(popup, nullptr);
    const struct {
        const char* what;
        int zoom;
        bool frame;
        std::function<void()> capture;
    } cases[] = {
        {"menu Capture Screen", 1, false, [&] { dlg->MenuAction(cmd::kMenuCaptureScreen)->trigger(); }},
        {"main toolbar Capture", 2, true, [&] { dlg->ToolBar()->ActionFor(cmd::kCaptureScreen)->trigger(); }},
        {"pop-up toolbar Capture", 3, false, [&] { popup->ToolBar()->ActionFor(cmd::kCaptureScreen)->trigger(); }},
        {"Ctrl+C", 3, true, [&] { CtrlKey(dlg->FaceArea(), Qt::Key_C); }},
        {"Ctrl+Insert", 2, false, [&] { CtrlKey(dlg->FaceArea(), Qt::Key_Insert); }},
        {"Ctrl+C typed in the pop-up", 1, true, [&] { CtrlKey(popup, Qt::Key_C); }},
    };
    // The six rows use each pairing of zoom 1 to 3 with frame on or off once, so an image left by
    // an earlier row cannot match a later one.
    for (const auto& c : cases) {
        Configure(c.zoom, c.frame);
        // Text put there first exposes a command that does nothing: the clipboard would then still
        // hold text and no image.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        c.capture();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr) << c.what;
        EXPECT_TRUE(data->hasImage()) << c.what;
        EXPECT_FALSE(data->hasText()) << c.what << ": only the image is offered";
        EXPECT_TRUE(capture_layout::Matches(QGuiApplication::clipboard()->image(), lcd.data(), c.zoom, c.frame, false))
            << c.what;
    }
    // FreezeCore emptied the queue and stopped the firmware from taking keys, so a key queued by
    // any of the shortcuts above would still be here.
    EXPECT_EQ(Queued(), (std::vector<std::pair<int, int>>{})) << "the capture keys press no calculator key";
}

TEST_F(CaptureTest, BlankDisplayKeepsItsStrip) {
    Start();
    FreezeCore();
    const LcdImage lcd = capture_layout::TestPattern();
    ShowLcd(lcd);
    // Blanked after the pattern is shown, so display memory still holds the pattern while the
    // capture must show none of it.
    dlg->Core().SetLcdBlank(true);
    Configure(2, true);
    dlg->OnCommand(cmd::kCaptureScreen);
    EXPECT_TRUE(capture_layout::Matches(QGuiApplication::clipboard()->image(), lcd.data(), 2, true, true));
}

TEST_F(CaptureTest, StoredZoomOutOfRangeCapturesAtOneUntilAZoomIsChosen) {
    // 0 and 4 lie just outside the valid range 1 to 3.
    for (int stored : {0, 4, 7, -1}) {
        // Written before Start so the new window finds it, and on every pass because the pass
        // before left 3 in the profile.
        profile::WriteInt("CAPTZOOM", stored);
        Start();
        FreezeCore();
        const LcdImage lcd = capture_layout::TestPattern();
        ShowLcd(lcd);
        for (int id : {cmd::kZoom1, cmd::kZoom2, cmd::kZoom3}) EXPECT_FALSE(MenuChecked(id)) << stored << " " << id;
        dlg->OnCommand(cmd::kMenuCaptureScreen);
        EXPECT_TRUE(capture_layout::Matches(QGuiApplication::clipboard()->image(), lcd.data(), 1, false, false))
            << stored;
        dlg->MenuAction(cmd::kZoom3)->trigger();
        EXPECT_TRUE(MenuChecked(cmd::kZoom3));
        EXPECT_FALSE(MenuChecked(cmd::kZoom1));
        // Read while the window is still open, so a value saved only on closing would fail; the
        // default 0 cannot pass for the expected 3.
        EXPECT_EQ(profile::GetInt("CAPTZOOM", 0), 3) << "saved at once";
        dlg->OnCommand(cmd::kMenuCaptureScreen);
        // Without the frame the picture is 194 by 73 at zoom 1, and three times that is 582 by
        // 219.
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(582, 219));
        Close();
    }
}

// ---------------------------------------------------------------- the real X clipboard

class XClipboardTest : public CaptureTest {
  protected:
    // A skip or a fatal failure here keeps the test body from running; TearDown still runs and
    // finds no window to close.
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display (tests/app/xvfb.sh runs it under Xvfb)";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            << "xclip is missing (scripts/install-deps.sh installs it)";
    }
    // Runs xclip while this process keeps serving the clipboard it owns.
    QByteArray ReadClipboard(const QStringList& args) {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard", "-o"} + args);
        // The wait has to keep the event loop running, because this process owns the selection and
        // must answer xclip's request. A blocking waitForFinished would leave both processes
        // waiting for each other.
        EXPECT_TRUE(WaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 15000))
            << args.join(' ').toStdString();
        EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
        return xclip.readAllStandardOutput();
    }
};

TEST_F(XClipboardTest, SecondProcessReadsOnlyTheImageAtEveryZoomAndFrame) {
    Start();
    FreezeCore();
    const LcdImage lcd = capture_layout::TestPattern();
    ShowLcd(lcd);
    // X's own protocol targets; everything else offered must be the picture (in an image format,
    // or as an X pixmap), never text.
    const QStringList protocol{"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"};
    const QStringList picture{"PIXMAP", "BITMAP", "application/x-qt-image"};
    for (int zoom = 1; zoom <= 3; ++zoom) {
        for (bool frame : {false, true}) {
            Configure(zoom, frame);
            CtrlKey(dlg->FaceArea(), Qt::Key_C);
            const QStringList targets =
                QString::fromLatin1(ReadClipboard({"-t", "TARGETS"})).split('\n', Qt::SkipEmptyParts);
            // Fatal, since the PNG read below depends on this target.
            ASSERT_TRUE(targets.contains(QStringLiteral("image/png"))) << targets.join(' ').toStdString();
            for (const QString& t : targets) {
                EXPECT_TRUE(protocol.contains(t) || picture.contains(t) || t.startsWith(QLatin1String("image/")))
                    << "offered: " << t.toStdString();
            }
            // PNG is lossless, so the decoded image can be held to the same layout check as one
            // taken directly from the clipboard.
            const QImage image = QImage::fromData(ReadClipboard({"-t", "image/png"}), "PNG");
            EXPECT_TRUE(capture_layout::Matches(image, lcd.data(), zoom, frame, false));
        }
    }
}

}  // namespace
