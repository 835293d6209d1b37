// The main window with the real core, face and model: start order, key dispatch from the mouse
// and the PC keyboard, sizing, settings, restart with the saved memory, and the screenshot.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <thread>
#include <vector>

#include "EmulatorWindow.h"
#include "TempProfile.h"
#include "app/AppIds.h"
#include "app/AppMessages.h"
#include "app/CTavrolinEmulatorDlg.h"
#include "app/EmulatorSettings.h"
#include "app/InstanceMutex.h"
#include "app/Profile.h"
#include "app/Tavrolin_ToolBar.h"
#include "core/CoreMessages.h"
#include "model/ModelLibrary.h"
#include "sim/SimU8.h"
#include "tests/update/LocalHttpServer.h"

namespace {

struct Pair {
    int code1, code2;
    friend bool operator==(const Pair&, const Pair&) = default;
};
std::ostream& operator<<(std::ostream& os, const Pair& p) {
    return os << "(" << p.code1 << "," << p.code2 << ")";
}

constexpr Pair kSeven{0x01, 0x10};
constexpr Pair kDel{0x08, 0x10};
constexpr Pair kAc{0x10, 0x10};
constexpr Pair kEquals{0x08, 0x40};
constexpr Pair kDot{0x01, 0x40};
constexpr Pair kShift{0x01, 0x01};
constexpr Pair kSin{0x20, 0x04};
constexpr Pair kUp{0x04, 0x01};
constexpr Pair kLeft{0x10, 0x01};
constexpr Pair kReset{0x80, 0x01};

class MainWindowTest : public EmulatorWindow {
  protected:
    // The key's centre on the face, from the model's key table at the face's scale.
    QPoint Centre(Pair p) const {
        KeyInfo k{};
        EXPECT_TRUE(dlg->Face().FindKey(KeyCodePair{p.code1, p.code2}, &k));
        return dlg->Face().KeyScreenRect(k).center();
    }
    // The firmware hands the display over at every key wait, the first one after its start
    // included; the reset before blanks it.
    bool FirmwareBooted() {
        return WaitFor([&] { return dlg->Core().GetLcdImage() != LcdImage{}; });
    }
    // The display copy the window shows (the core publishes its image a moment earlier).
    LcdImage Shown() const {
        LcdImage out;
        const auto* shown = reinterpret_cast<const uint8_t*>(dlg->SendAppMessage(WM_EMU_GET_DISPLAY, 1, 0));
        std::copy(shown, shown + out.size(), out.begin());
        return out;
    }
    // Clicks the key on the face once the firmware waits for keys; true once it has taken the key
    // and the window shows the outcome (handed over at the firmware's next key wait).
    bool ClickAnswered(Pair p) {
        if (!FirmwareBooted()) return false;
        const LcdImage before = Shown();
        QTest::mouseClick(dlg->FaceArea(), Qt::LeftButton, {}, Centre(p));
        return FirmwareTookTheKeys() && WaitFor([&] { return Shown() != before; });
    }
    std::vector<Pair> Queued() {
        std::vector<Pair> out;
        int32_t a = 0, b = 0;
        while (dlg->Core().Pop(a, b)) out.push_back({a, b});
        return out;
    }
    void Key(int qtKey, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier,
             bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text, repeat);
        QApplication::sendEvent(dlg->FaceArea(), &press);
    }
    void KeyUp(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QKeyEvent release(QEvent::KeyRelease, qtKey, mods, QString(), repeat);
        QApplication::sendEvent(dlg->FaceArea(), &release);
    }
    void Type(int qtKey, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Key(qtKey, text, mods);
        KeyUp(qtKey, mods);
    }
    QSize FaceSize() const { return QSize(dlg->Face().width, dlg->Face().height); }
    static QSize Base() {
        int w = 0, h = 0;
        GetFaceBitmapSize(&w, &h);
        return QSize(w, h);
    }
};

TEST_F(MainWindowTest, StartsAtNormalSizeWithItsTitle) {
    Start();
    EXPECT_EQ(dlg->windowTitle(), MakeEmulatorTitle());
    EXPECT_EQ(FaceSize(), Base() / 2);
    EXPECT_EQ(dlg->FaceArea()->size(), Base() / 2);
    EXPECT_EQ(dlg->focusWidget(), dlg->FaceArea());
    const EmulatorSettings stored(true);
    EXPECT_EQ(stored.mainRect, dlg->WindowRect()) << "Normal stores the window rectangle";
    EXPECT_EQ(stored.qrRect, WinRect{});
}

TEST_F(MainWindowTest, MenusAndToolbarAsLaidOut) {
    Start();
    QStringList titles;
    for (QAction* a : dlg->findChild<QMenuBar*>()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Window", "&Tools", "&Help"}));
    // Every command is enabled except KeyLog, which follows the toolbar's KeyLog button.
    const struct {
        int id;
        bool enabled;
    } items[] = {
        {cmd::kMenuNormal, true},
        {cmd::kMenuFit, true},
        {cmd::kMenuPopupDisplay, true},
        {cmd::kExit, true},
        {cmd::kMenuCaptureScreen, true},
        {cmd::kOuterFrame, true},
        {cmd::kZoom1, true},
        {cmd::kZoom3, true},
        {cmd::kMenuKeyLog, false},  // this test program does not register the key-log font
        {cmd::kManual, true},
        {cmd::kEmulatorManual, true},
        {cmd::kAutoUpdateNotify, true},
        {cmd::kLicense, true},
        {cmd::kAppAbout, true},
    };
    for (const auto& i : items) {
        QAction* a = dlg->MenuAction(i.id);
        ASSERT_NE(a, nullptr) << i.id;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.id;
    }
    EXPECT_EQ(dlg->MenuAction(cmd::kManual)->text(), AppModelName() + " &Manual");
    // The capture settings configure a command that is there to use.
    for (int id : {cmd::kNormal, cmd::kFit, cmd::kPopupDisplay, cmd::kCaptureScreen})
        EXPECT_TRUE(dlg->ToolBar()->ActionFor(id)->isEnabled()) << id;
    EXPECT_FALSE(dlg->ToolBar()->IsKeylogButtonEnabled());
}

TEST_F(MainWindowTest, MouseAndKeyboardReachTheKeyQueue) {
    Start();
    FreezeCore();
    QWidget* face = dlg->FaceArea();
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<Pair> queued;
    } cases[] = {
        {"click", [&] { QTest::mouseClick(face, Qt::LeftButton, {}, Centre(kSeven)); }, {kSeven}},
        {"double click presses twice",
         [&] {
             QTest::mouseClick(face, Qt::LeftButton, {}, Centre(kSin));
             QTest::mouseDClick(face, Qt::LeftButton, {}, Centre(kSin));
             QTest::mouseRelease(face, Qt::LeftButton, {}, Centre(kSin));
         },
         {kSin, kSin}},
        {"press, drag off, release",
         [&] {
             QTest::mousePress(face, Qt::LeftButton, {}, Centre(kSeven));
             QTest::mouseMove(face, QPoint(1, 1));
             QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(1, 1));
         },
         {kSeven}},
        {"click outside every key", [&] { QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(2, 2)); }, {}},
        {"typed digit", [&] { Type(Qt::Key_7, "7"); }, {kSeven}},
        {"typed letter", [&] { Type(Qt::Key_S, "s"); }, {kSin}},
        {"Backspace by its key", [&] { Type(Qt::Key_Backspace, "\b"); }, {kDel}},
        {"Escape", [&] { Type(Qt::Key_Escape, "\x1b"); }, {kAc}},
        {"Return", [&] { Type(Qt::Key_Return, "\r"); }, {kEquals}},
        {"keypad Enter", [&] { Type(Qt::Key_Enter, "\r", Qt::KeypadModifier); }, {kEquals}},
        {"F1", [&] { Type(Qt::Key_F1, ""); }, {kShift}},
        {"keypad decimal key typing '.'", [&] { Type(Qt::Key_Period, ".", Qt::KeypadModifier); }, {kDot}},
        {"keypad decimal key typing ','", [&] { Type(Qt::Key_Comma, ",", Qt::KeypadModifier); }, {kDot}},
        {"',' of the main keys is no calculator key", [&] { Type(Qt::Key_Comma, ","); }, {}},
        {"Tab is no calculator key", [&] { Type(Qt::Key_Tab, "\t"); }, {}},
        {"Ctrl+C is kept for the capture",
         [&] {
             Key(Qt::Key_Control, "", Qt::ControlModifier);
             Key(Qt::Key_C, "\x03", Qt::ControlModifier);
             KeyUp(Qt::Key_C, Qt::ControlModifier);
             KeyUp(Qt::Key_Control);
         },
         {}},
        {"held key repeats",
         [&] {
             Key(Qt::Key_7, "7");
             KeyUp(Qt::Key_7, Qt::NoModifier, true);
             Key(Qt::Key_7, "7", Qt::NoModifier, true);
             KeyUp(Qt::Key_7, Qt::NoModifier, true);
             Key(Qt::Key_7, "7", Qt::NoModifier, true);
             KeyUp(Qt::Key_7);
         },
         {kSeven, kSeven, kSeven}},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(Queued(), c.queued) << c.what;
        EXPECT_FALSE(dlg->Face().HasKey()) << c.what << ": the key must be released again";
    }
    EXPECT_TRUE(dlg->isVisible()) << "Enter and Esc never close the window";
    EXPECT_EQ(dlg->focusWidget(), face) << "Tab never moves the focus";
}

// Whatever the menus did, Enter, Esc and the arrows reach the calculator: the keys go in
// through the window as the window system delivers them, to whichever widget has the focus.
TEST_F(MainWindowTest, MenusNeverKeepTheKeyboardFocus) {
    Start();
    FreezeCore();
    QWindow* window = dlg->windowHandle();
    QMenuBar* bar = dlg->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QPoint windowMenu = bar->actionGeometry(bar->actions().at(0)).center();
    const auto waitPopup = [] { return WaitFor([] { return QApplication::activePopupWidget() != nullptr; }); };
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"menu opened with Alt+W, closed with Esc",
         [&] {
             QTest::keyClick(window, Qt::Key_W, Qt::AltModifier);
             ASSERT_TRUE(waitPopup());
             QTest::keyClick(window, Qt::Key_Escape);
         }},
        {"menu opened with the mouse, closed with Esc",
         [&] {
             QTest::mouseClick(bar, Qt::LeftButton, {}, windowMenu);
             ASSERT_TRUE(waitPopup());
             QTest::keyClick(window, Qt::Key_Escape);
         }},
        {"lone Alt press",
         [&] {
             QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(window, Qt::Key_Alt);
         }},
        {"Alt pressed twice",
         [&] {
             for (int i = 0; i < 2; ++i) {
                 QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
                 QTest::keyRelease(window, Qt::Key_Alt);
             }
         }},
    };
    const QRect placed = dlg->geometry();
    for (const auto& c : cases) {
        c.act();
        ASSERT_TRUE(PostedEventsHandled()) << c.what;
        for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
            popup->close();  // a menu left open (a failure) must not eat the next cases' keys
        // A window manager gives the activation back when a menu closes; the offscreen platform
        // does not always.
        if (!dlg->isActiveWindow()) {
            dlg->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get())) << c.what;
        }
        ASSERT_TRUE(Queued().empty()) << c.what;
        for (int key : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Left})
            QTest::keyClick(window, static_cast<Qt::Key>(key));
        ASSERT_TRUE(PostedEventsHandled()) << c.what;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.what << ": a key opened a menu";
        EXPECT_EQ(Queued(), (std::vector<Pair>{kEquals, kEquals, kAc, kUp, kLeft})) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), dlg->FaceArea()) << c.what;
        EXPECT_EQ(dlg->geometry(), placed) << c.what << ": a menu command ran";
    }
}

// Under a window manager, with real key presses (XTest): while a menu of the menu bar is open it
// takes the keyboard, so a 7 typed into it is no calculator key and Down and Enter run the item
// the menu shows; once the menu has closed the calculator takes the keys again.
TEST_F(MainWindowTest, UnderAWindowManagerAnOpenMenuTakesTheKeyboard) {
    if (qEnvironmentVariable("TAVROLIN_TEST_WM").isEmpty()) GTEST_SKIP() << "needs tests/app/xvfb.sh --wm";
    Start();
    FreezeCore();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    const auto keys = [](const QStringList& names) {
        return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + names) == 0;
    };
    const QRect placed = dlg->frameGeometry();
    ASSERT_TRUE(keys({"alt+w"}));
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    ASSERT_TRUE(keys({"7"}));
    std::vector<Pair> queued;
    EXPECT_FALSE(WaitFor(
        [&] {
            for (const Pair& p : Queued()) queued.push_back(p);
            return !queued.empty();
        },
        500))
        << "the menu's key reached the calculator";
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "7 is no key of the Window menu";
    // Normal is the first item: Down moves to Fit.
    ASSERT_TRUE(keys({"Down", "Return"}));
    EXPECT_TRUE(WaitFor([&] {
        return QApplication::activePopupWidget() == nullptr && dlg->frameGeometry() != placed;
    })) << "Fit did not run";
    EXPECT_TRUE(Queued().empty()) << "the menu's keys reached the calculator";
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    ASSERT_TRUE(keys({"7", "Return"}));
    EXPECT_TRUE(WaitFor([&] {
        for (const Pair& p : Queued()) queued.push_back(p);
        return queued.size() >= 2;
    }));
    EXPECT_EQ(queued, (std::vector<Pair>{kSeven, kEquals}))
        << "the calculator takes keys once the menu has closed";
}

TEST_F(MainWindowTest, HeldKeyStaysPressedThroughAutoRepeatReleases) {
    Start();
    FreezeCore();
    Key(Qt::Key_7, "7");
    KeyUp(Qt::Key_7, Qt::NoModifier, true);
    EXPECT_TRUE(dlg->Face().HasKey());
    KeyUp(Qt::Key_7);
    EXPECT_FALSE(dlg->Face().HasKey());
}

TEST_F(MainWindowTest, FullQueueDropsKeysAndResetEmptiesIt) {
    Start();
    FreezeCore();
    for (int i = 0; i < 40; ++i) Key(Qt::Key_7, "7");
    KeyUp(Qt::Key_7);
    EXPECT_EQ(dlg->Core().Count(), 32);
    QTest::mouseClick(dlg->FaceArea(), Qt::LeftButton, {}, Centre(kReset));
    EXPECT_EQ(dlg->Core().Count(), 0) << "the reset key empties the queue and is never queued";
}

TEST_F(MainWindowTest, FirmwareAnswersKeysOnTheDisplay) {
    Start();
    const LcdImage before = dlg->Core().GetLcdImage();
    for (Pair p : {kSeven, kSeven, kEquals}) {
        QTest::mouseClick(dlg->FaceArea(), Qt::LeftButton, {}, Centre(p));
        ASSERT_TRUE(FirmwareTookTheKeys());
    }
    EXPECT_TRUE(WaitFor([&] { return dlg->Core().GetLcdImage() != before; }))
        << "the firmware shows nothing after keys clicked on the face";
    const LcdImage afterClicks = dlg->Core().GetLcdImage();
    QTest::keyClicks(dlg->FaceArea(), "7");
    EXPECT_TRUE(WaitFor([&] { return dlg->Core().GetLcdImage() != afterClicks; }))
        << "the firmware shows nothing after a typed key";
}

// Records the paints of a widget: where each one painted.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    std::vector<QRect> painted;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(e)->region().boundingRect());
        return false;
    }
};

// The refreshes of a running calculation come faster than any screen shows them: a burst of them
// costs one paint of the display's rectangle, and that paint shows the last copy handed over.
TEST_F(MainWindowTest, DisplayRefreshesPaintOnlyTheDisplayOncePerFrame) {
    Start();
    FreezeCore();
    // The paints the start asked for are done before the recording begins.
    ASSERT_TRUE(LcdPaintsDone());
    PaintRecorder paints(dlg->FaceArea());
    const QRect face = dlg->FaceArea()->rect();
    LcdImage lit{};
    std::fill(lit.begin() + kLcdRowStride, lit.end(), uint8_t{0xFF});  // every dot on
    const LcdImage blank{};
    for (int i = 0; i < 200; ++i) {
        WriteDataMemory(kLcdAddress, kLcdImageSize, (i == 199 ? lit : blank).data());
        dlg->Core().ReadLcd();
        dlg->OnCoreMessage(WM_EMU_LCD_REFRESH, 0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return !paints.painted.empty(); }));
    // The burst is over once the paint that waited for the next frame (if one did) is done.
    ASSERT_TRUE(LcdPaintsDone());
    EXPECT_LE(paints.painted.size(), 2u) << "each refresh painted on its own";
    for (const QRect& r : paints.painted) {
        EXPECT_TRUE(face.contains(r));
        EXPECT_LT(r.width() * r.height(), face.width() * face.height() / 4) << "more than the display painted";
    }
    const auto* shown = reinterpret_cast<const uint8_t*>(dlg->SendAppMessage(WM_EMU_GET_DISPLAY, 1, 0));
    EXPECT_TRUE(std::equal(lit.begin(), lit.end(), shown)) << "the last refresh is the one shown";
    // The dot matrix now shows dark dots where the first refreshes showed none.
    const QImage picture = dlg->FaceArea()->grab().toImage();
    int x = 0, y = 0;
    GetFaceDotMatrixOrigin(&x, &y);
    const QColor dot = picture.pixelColor(x / 2 + 10, y / 2 + 10);
    EXPECT_LT(dot.lightness(), 128) << "the display does not show the last copy";
}

TEST_F(MainWindowTest, UserResizeSnapsToTheFaceProportions) {
    Start();
    const QRect before = dlg->geometry();
    dlg->resize(before.width() + 90, before.height());  // a drag of the right edge
    EXPECT_TRUE(dlg->IsSizing());
    ASSERT_TRUE(WaitFor([&] { return !dlg->IsSizing(); }));
    ASSERT_TRUE(PostedEventsHandled());
    const QSize face = dlg->FaceArea()->size();
    EXPECT_EQ(face, FaceSize()) << "the client area is exactly the face";
    EXPECT_GT(face.width(), Base().width() / 2);
    const double aspect = static_cast<double>(Base().width()) / Base().height();
    EXPECT_NEAR(static_cast<double>(face.width()) / face.height(), aspect, 0.01);
    EXPECT_EQ(EmulatorSettings(true).mainRect, dlg->WindowRect()) << "the end of a drag stores it";
}

// The user holds the window's right edge (the mouse button stays down while the window manager
// resizes), pauses, and lets go: the drag ends at the release, not after the pause, and the
// window keeps the width it was dragged to. 488 is a width whose face, derived once more from
// the window, came out a pixel narrower.
TEST_F(MainWindowTest, ADragEndsWhenTheMouseIsReleasedAndKeepsTheEdge) {
    Start();
    QWindow* window = dlg->windowHandle();
    const QRect before = dlg->geometry();
    int cx = 0, cy = 0;
    dlg->GetFrameExtent(&cx, &cy);
    const int draggedWidth = 488 + cx;
    const QPoint edge(before.width() - 1, before.height() - 3);
    QTest::mousePress(window, Qt::LeftButton, {}, edge);
    dlg->resize(draggedWidth, before.height());
    EXPECT_TRUE(DragLastsThroughAPause([&] { return dlg->IsSizing(); })) << "a paused drag is still a drag";
    EXPECT_EQ(dlg->width(), draggedWidth);
    QTest::mouseRelease(window, Qt::LeftButton, {}, edge);
    ASSERT_TRUE(WaitFor([&] { return !dlg->IsSizing(); }));
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_EQ(dlg->width(), draggedWidth) << "the user's edge stays where it was let go";
    EXPECT_EQ(dlg->FaceArea()->size(), FaceSize()) << "the client area is exactly the face";
    EXPECT_EQ(EmulatorSettings(true).mainRect, dlg->WindowRect()) << "the end of a drag stores it";
}

TEST_F(MainWindowTest, NormalOnAMaximisedWindowRestoresItFirst) {
    Start();
    dlg->move(dlg->pos() + QPoint(40, 30));
    ASSERT_TRUE(WaitFor([&] { return EmulatorSettings(true).mainRect == dlg->WindowRect(); }));
    const WinRect before = dlg->WindowRect();
    dlg->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return dlg->isMaximized() && dlg->WindowRect() != before; }));
    // Neither the maximising resize nor its move starts a drag: once their events are handled,
    // nothing more would store the frame.
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_EQ(EmulatorSettings(true).mainRect, before) << "a maximised frame is not the user's place";

    dlg->MenuAction(cmd::kMenuNormal)->trigger();
    ASSERT_TRUE(WaitFor([&] { return !dlg->isMaximized() && dlg->FaceArea()->size() == Base() / 2; }));
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_EQ(FaceSize(), Base() / 2);
    EXPECT_EQ(dlg->WindowRect().left, before.left) << "Normal keeps the restored window's corner";
    EXPECT_EQ(dlg->WindowRect().top, before.top);
    EXPECT_EQ(EmulatorSettings(true).mainRect, dlg->WindowRect());
}

TEST_F(MainWindowTest, NormalAndFit) {
    Start();
    dlg->OnFit();
    ASSERT_TRUE(PostedEventsHandled());
    const QRect work = dlg->screen()->availableGeometry();
    const QRect frame = dlg->frameGeometry();
    EXPECT_TRUE(work.contains(frame)) << "Fit stays inside the work area";
    EXPECT_EQ(frame.left(), work.left() + 1);
    EXPECT_TRUE(frame.height() == work.height() || frame.width() == work.width() - 1);
    EXPECT_EQ(dlg->FaceArea()->size(), FaceSize());
    EXPECT_GT(FaceSize().width(), Base().width() / 2 - 1);

    dlg->OnCommand(cmd::kNormal);
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_EQ(FaceSize(), Base() / 2);
    EXPECT_EQ(dlg->FaceArea()->size(), Base() / 2);
}

TEST_F(MainWindowTest, OptionsAndPlaceSurviveARestart) {
    Start();
    dlg->MenuAction(cmd::kOuterFrame)->trigger();
    dlg->MenuAction(cmd::kZoom3)->trigger();
    dlg->move(dlg->pos() + QPoint(30, 20));
    ASSERT_TRUE(WaitFor([&] { return EmulatorSettings(true).mainRect == dlg->WindowRect(); }));
    const WinRect place = dlg->WindowRect();
    Close();

    const EmulatorSettings stored(true);
    EXPECT_EQ(stored.frame, 1);
    EXPECT_EQ(stored.captZoom, 3);
    EXPECT_EQ(stored.mainRect, place);
    Start();
    EXPECT_EQ(dlg->WindowRect(), place);
    dlg->MenuAction(cmd::kOuterFrame)->menu();
    EXPECT_EQ(dlg->Settings().frame, 1);
}

TEST_F(MainWindowTest, BadStoredPlacesStillOpenVisible) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        WinRect stored;
    } cases[] = {
        {{-90000, -90000, -89700, -89400}},  {{5000000, 5000000, 5000300, 5000600}},
        {{0, 0, 2000000000, 2000000000}},    {{10, 10, 5, 5}},
        {{-2147483647, 0, 2147483647, 300}},
    };
    for (const auto& c : cases) {
        EmulatorSettings s(false);
        s.SetRect(EmulatorSettings::kMainRect, c.stored);
        Start();
        const QRect frame = dlg->frameGeometry();
        EXPECT_TRUE(work.intersects(frame)) << c.stored.left;
        EXPECT_GE(FaceSize().width(), Base().width() / 2) << c.stored.left;
        EXPECT_LE(frame.height(), work.height() + 1) << c.stored.left;
        Close();
    }
}

// A QR zoom out of range is healed to 1; a capture zoom is kept as stored (the capture makes it
// 1 and no zoom item is checked, see CaptureTest).
TEST_F(MainWindowTest, AbsurdZoomsAreTakenAsOne) {
    const struct {
        int captZoom, qrZoom, captOut, qrOut;
    } cases[] = {{7, 100000, 7, 1}, {0, 0, 0, 1}, {-2, -5, -2, 1}, {3, 16, 3, 16}, {2, 4, 2, 4}};
    for (const auto& c : cases) {
        profile::WriteInt("CAPTZOOM", c.captZoom);
        profile::WriteInt("QR_ZOOM", c.qrZoom);
        Start();
        EXPECT_EQ(dlg->Settings().captZoom, c.captOut) << c.captZoom;
        EXPECT_EQ(dlg->Settings().qrZoom, c.qrOut) << c.qrZoom;
        Close();
        EXPECT_EQ(EmulatorSettings(true).captZoom, c.captOut) << "written back at exit";
        EXPECT_EQ(EmulatorSettings(true).qrZoom, c.qrOut);
    }
}

TEST_F(MainWindowTest, CloseAndRestartKeepsTheCalculatorMemory) {
    Start();
    EXPECT_FALSE(dlg->RamRestored()) << "nothing saved yet";
    for (Pair p : {kSeven, kEquals}) ASSERT_TRUE(ClickAnswered(p));
    dlg->Core().Stop();
    std::vector<uint8_t> variables(100);
    ReadDataMemory(0xD31A, 100, variables.data());
    Close();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(ramPath)));

    Start();
    EXPECT_TRUE(dlg->RamRestored());
    ASSERT_TRUE(FirmwareBooted()) << "booted on the restored memory";
    std::vector<uint8_t> after(100);
    ReadDataMemory(0xD31A, 100, after.data());
    EXPECT_EQ(after, variables) << "the calculator's variables survive the restart";
}

TEST_F(MainWindowTest, SecondCopyRaisesTheRunningWindow) {
    Start();
    InstanceServer server([this] { dlg->RaiseFromOtherInstance(); });
    InstanceMutex first(apptext::kLocalInstanceName);
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(server.Listen());
    dlg->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return dlg->isMinimized(); }));
    InstanceMutex second(apptext::kLocalInstanceName);
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(WaitFor([&] { return !dlg->isMinimized(); }));
}

TEST_F(MainWindowTest, WindowMessages) {
    Start();
    const auto* shown = reinterpret_cast<const uint8_t*>(dlg->SendAppMessage(WM_EMU_GET_DISPLAY, 1, 0));
    ASSERT_NE(shown, nullptr);
    const LcdImage now = dlg->Core().GetLcdImage();
    EXPECT_TRUE(std::equal(now.begin(), now.end(), shown));
    EXPECT_EQ(dlg->SendAppMessage(WM_EMU_GET_DISPLAY, 2, 0), dlg->Core().LcdBlank() ? 1 : 0);
    EXPECT_EQ(dlg->SendAppMessage(WM_EMU_GET_DISPLAY, 3, 0), 0);

    // A QR window closed by the user stays closed until the core closes the code.
    EXPECT_TRUE(dlg->QrEnabled());
    dlg->SendAppMessage(WM_EMU_QR_CLOSED, 0, 0);
    EXPECT_FALSE(dlg->QrEnabled());
    dlg->SendAppMessage(WM_EMU_QR_CODE, 0, 0);
    EXPECT_TRUE(dlg->QrEnabled());

    // Posted from another thread, handled on the window's.
    std::thread poster([&] { dlg->PostAppMessage(WM_EMU_QR_CLOSED, 0, 0); });
    poster.join();
    EXPECT_TRUE(dlg->QrEnabled()) << "a posted message waits for the window's thread";
    EXPECT_TRUE(WaitFor([&] { return !dlg->QrEnabled(); }));
}

TEST_F(MainWindowTest, ClosingWhileTheFirmwareIsBusyEnds) {
    for (int round = 0; round < 4; ++round) {
        Start();
        for (int i = 0; i < 20; ++i) dlg->Core().Push(kSeven.code1, kSeven.code2);
        // Closed after the firmware has taken none, one, two and three of the keys.
        ASSERT_TRUE(WaitFor([&] { return dlg->Core().Count() <= 20 - round; }));
        Close();  // the simulator thread may be waiting on the window right now
    }
}

// Writes a picture of the running window where TAVROLIN_SCREENSHOT says (the CI artifact).
TEST_F(MainWindowTest, Screenshot) {
    const QString path = qEnvironmentVariable("TAVROLIN_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "TAVROLIN_SCREENSHOT not set";
    Start();
    for (Pair p : {kSeven, kSeven}) ASSERT_TRUE(ClickAnswered(p));
    ASSERT_TRUE(LcdPaintsDone());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPixmap shot = dlg->screen()->grabWindow(0, dlg->frameGeometry().x(), dlg->frameGeometry().y(),
                                             dlg->frameGeometry().width(), dlg->frameGeometry().height());
    if (shot.isNull() || shot.toImage().allGray()) shot = dlg->grab();
    ASSERT_TRUE(shot.save(path));
}

}  // namespace
