// The key-log window with the main window, the real core, face and model: opening and closing
// by the menu and the toolbars, every key pressed logged, the question at the limit, the font
// steps and their setting, the window's place, its context menu and toolbar, and (under Xvfb)
// the X11 clipboard read back by a second process.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/AppIds.h"
#include "app/CTavrolinEmulatorDlg.h"
#include "app/EmulatorSettings.h"
#include "app/ErrorDialog.h"
#include "app/MonitorList.h"
#include "app/Profile.h"
#include "app/Tavrolin_ToolBar.h"
#include "keylog/CmRichEdit.h"
#include "keylog/KeylogClipboard.h"
#include "keylog/KeylogEditor.h"
#include "model/KeyLogFont.h"
#include "model/ModelLibrary.h"
#include "tests/app/EmulatorWindow.h"

namespace {

// A calculator key by its two codes, in a plain form that can be a constant; Click looks the key
// up by them.
struct Pair {
    int code1, code2;
};
constexpr Pair kSeven{0x01, 0x10};
constexpr Pair kSin{0x20, 0x04};
constexpr Pair kReset{0x80, 0x01};

QChar LogChar(Pair p) { return QChar(GetKeyLogChar(p.code1, p.code2)); }

// The size a logged character is shown in: its own, else the log's default.
double ShownSize(const QTextEdit* edit, int position) {
    QTextCursor c(edit->document());
    // charFormat() describes the character before the cursor, so the format of character 0 is read
    // from position 1.
    c.setPosition(position + 1);
    const QTextCharFormat f = c.charFormat();
    return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                     : edit->document()->defaultFont().pointSizeF();
}

// Drives the running emulator from outside: clicks and key events go to the calculator face,
// commands to the toolbars and menus, and the log's text, sizes and stored settings are read back.
// Start comes first in a test, because the helpers use dlg without a check; Open expects a closed
// log, since it works by toggling.
class KeylogWindowTest : public EmulatorWindow {
  protected:
    // The font is registered before a test calls Start, so it is already there when the main
    // window comes up.
    void SetUp() override { ASSERT_TRUE(RegisterKeyLogFont()); }
    void Start() {
        EmulatorWindow::Start();
        // A failed ASSERT in the base Start returns from that function alone, so the failure has
        // to be asked for before dlg is used.
        if (HasFatalFailure()) return;
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    // Opens or closes the log with the main toolbar's button, as the user clicks it.
    KeylogEditor* ToggleByToolbar() {
        dlg->ToolBar()->ActionFor(cmd::kKeyLog)->trigger();
        QCoreApplication::processEvents();
        return dlg->Keylog();
    }
    KeylogEditor* Open() {
        // A log that is already open would be closed here, and the check would fail on null.
        KeylogEditor* log = ToggleByToolbar();
        EXPECT_NE(log, nullptr);
        if (log) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(log));
        }
        return log;
    }
    void CloseLog() {
        ToggleByToolbar();
        // The window waits for a deferred delete, which processEvents leaves queued; it is sent
        // here so that the window is gone before the next step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString LogText() const { return dlg->Keylog()->Log()->toPlainText(); }
    void Click(Pair p) {
        KeyInfo k{};
        // A pair the face does not know fails the test here, and nothing is clicked.
        ASSERT_TRUE(dlg->Face().FindKey(KeyCodePair{p.code1, p.code2}, &k));
        QTest::mouseClick(dlg->FaceArea(), Qt::LeftButton, {}, dlg->Face().KeyScreenRect(k).center());
    }
    void Type(int qtKey, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(dlg->FaceArea(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(dlg->FaceArea(), &release);
    }
    // The menu's update runs when it opens.
    QAction* MenuItem() {
        QAction* a = dlg->MenuAction(cmd::kMenuKeyLog);
        // Finds the menu that holds the item and announces it without showing it, so the states
        // read from the result are current. A pointer kept from earlier would show old states.
        for (QMenu* m : dlg->findChildren<QMenu*>())
            if (m->actions().contains(a)) emit m->aboutToShow();
        return a;
    }
    void Command(int id) {
        dlg->OnCommand(id);
        QCoreApplication::processEvents();
    }
    // Answers the next modal question once it is up; returns what it saw there.
    struct Seen {
        bool asked = false;
        QString text;
        bool logLocked = false;
    };
    std::shared_ptr<Seen> AnswerQuestion(bool yes) {
        // Shared between the caller and the timer's handler, because the answer comes after this
        // function has returned. The caller must arm it before the click that raises the question.
        auto seen = std::make_shared<Seen>();
        auto* timer = new QTimer(dlg.get());
        // Polls every 10 ms, because the question comes up at some later moment. Until it is
        // visible nothing happens; then the timer stops first, so that one call gives one answer,
        // and the lock is read before the click ends the question.
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, seen, yes] {
            auto* question = qobject_cast<ErrorDialog*>(QApplication::activeModalWidget());
            if (!question || !question->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            seen->asked = true;
            seen->text = question->MessageLabel()->text();
            seen->logLocked = dlg->Keylog() && dlg->Keylog()->IsLocked();
            QTest::mouseClick(yes ? question->YesButton() : question->NoButton(), Qt::LeftButton);
        });
        timer->start(10);
        return seen;
    }
};

TEST_F(KeylogWindowTest, OpensAndClosesByToolbarAndMenu) {
    Start();
    EXPECT_TRUE(dlg->ToolBar()->IsKeylogButtonEnabled()) << "the key-log font is installed";
    EXPECT_TRUE(MenuItem()->isEnabled());
    EXPECT_FALSE(MenuItem()->isChecked());

    KeylogEditor* log = Open();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->windowTitle(), "KeyLog");
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(dlg->ToolBar()->IsButtonChecked(cmd::kKeyLog));
    EXPECT_TRUE(MenuItem()->isChecked());
    EXPECT_EQ(log->Log()->toPlainText(), "") << "every new window starts empty";
    EXPECT_TRUE(log->Log()->isReadOnly());
    EXPECT_EQ(QApplication::activeWindow(), dlg.get()) << "opening the log leaves the main window active";
    ASSERT_NE(log->ToolBar(), nullptr);
    EXPECT_EQ(log->ToolBar()->actions().size(), 5);
    EXPECT_EQ(log->Log()->y(), log->ToolBar()->height()) << "the log lies below the toolbar";
    EXPECT_EQ(log->Log()->width(), log->width());
    EXPECT_EQ(log->Log()->y() + log->Log()->height(), log->height());

    MenuItem()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->Keylog(), nullptr);
    // The main window has let go of the log already; its destruction comes with the deferred
    // delete, and the stored place is read after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dlg->ToolBar()->IsButtonChecked(cmd::kKeyLog));
    EXPECT_FALSE(MenuItem()->isChecked());
    EXPECT_NE(EmulatorSettings(true).keylogRect, WinRect{}) << "closing stores the window's place";
}

TEST_F(KeylogWindowTest, EveryKeyPressedIsLoggedAndStillReachesTheCalculator) {
    Start();
    FreezeCore();
    Click(kSeven);  // not logged: the window is closed
    // Queued() hands over the keys since it was last asked: one here, then three after the next
    // keys, not four.
    EXPECT_EQ(Queued().size(), 1u);
    Open();
    Click(kSeven);
    // S stands for the sine key, so two typed keys and one click make the three expected entries.
    Type(Qt::Key_S, "s");
    Type(Qt::Key_7, "7");
    Type(Qt::Key_Tab, "\t");  // no calculator key: nothing logged
    EXPECT_EQ(Queued().size(), 3u);
    Click(kReset);
    EXPECT_EQ(LogText(), QString() + LogChar(kSeven) + LogChar(kSin) + LogChar(kSeven) + LogChar(kReset))
        << "the reset key is logged like every other key";
    const QTextCursor caret = dlg->Keylog()->Log()->textCursor();
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_EQ(caret.position(), 4) << "the caret follows the last key";
    EXPECT_EQ(QApplication::focusWidget(), dlg->FaceArea()) << "the keyboard focus stays on the face";
}

TEST_F(KeylogWindowTest, FullLogAsksAndTheKeyStillReachesTheCalculator) {
    Start();
    FreezeCore();
    KeylogEditor* log = Open();
    // One short of the limit of 1500, so the next click fits and the one after it raises the
    // question.
    const QString full(1499, LogChar(kSin));
    log->Log()->setPlainText(full);
    Click(kSeven);
    EXPECT_EQ(LogText(), full + LogChar(kSeven)) << "the 1500th key is logged";
    EXPECT_EQ(Queued().size(), 1u);

    auto seen = AnswerQuestion(false);
    Click(kSeven);
    ASSERT_TRUE(WaitFor([&] { return seen->asked; }));
    EXPECT_EQ(seen->text, "No more key logs can be added.\nDelete all current key logs?");
    EXPECT_TRUE(seen->logLocked) << "the log is locked while the question is up";
    EXPECT_FALSE(log->IsLocked());
    EXPECT_EQ(LogText(), full + LogChar(kSeven)) << "No keeps the log";
    EXPECT_EQ(Queued().size(), 1u) << "the refused key still reaches the calculator";

    seen = AnswerQuestion(true);
    Click(kSin);
    ASSERT_TRUE(WaitFor([&] { return seen->asked; }));
    EXPECT_TRUE(WaitFor([&] { return LogText().isEmpty(); })) << "Yes clears the log";
    EXPECT_EQ(Queued().size(), 1u);
    Click(kSeven);
    EXPECT_EQ(LogText(), QString(LogChar(kSeven))) << "the refused key stays unlogged";
}

TEST_F(KeylogWindowTest, NoticesQueuedMeanwhileAreAskedOneAfterAnother) {
    Start();
    FreezeCore();
    KeylogEditor* log = Open();
    log->Log()->setPlainText(QString(1500, LogChar(kSin)));
    // Three refused keys before the first notice is handled (a held key repeating).
    for (int i = 0; i < 3; ++i) {
        // Three presses go out without a release and without returning to the event loop; the last
        // two carry the auto-repeat flag.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7", i > 0);
        QApplication::sendEvent(dlg->FaceArea(), &press);
    }
    // AnswerQuestion gives one answer, so a separate timer answers here: No, Yes, No. The third
    // question still comes although the second answer emptied the log, and each round counts the
    // visible dialogs to catch two at once.
    int asked = 0, mostAtOnce = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        int up = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ErrorDialog*>(w) && w->isVisible()) ++up;
        mostAtOnce = std::max(mostAtOnce, up);
        if (auto* q = qobject_cast<ErrorDialog*>(QApplication::activeModalWidget()); q && q->isVisible()) {
            ++asked;
            QTest::mouseClick(asked == 2 ? q->YesButton() : q->NoButton(), Qt::LeftButton);
        }
    });
    answerer.start(10);
    EXPECT_TRUE(WaitFor([&] { return asked == 3; }));
    // Each refused key posts its question: one more would be open (and answered) before this ends.
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_EQ(asked, 3) << "one question per refused key";
    EXPECT_EQ(mostAtOnce, 1) << "the questions come one after another";
    EXPECT_EQ(LogText(), "") << "the second answer cleared the log; the refused keys stay unlogged";
    EXPECT_EQ(Queued().size(), 3u);
}

TEST_F(KeylogWindowTest, FontStepsAndTheirSetting) {
    // The steps are 12, 24 and 48, and a step past either end stays there. A stored size from 6 to
    // 72 is used as it is; 5 and 73 open as 24. From a size that is no step the button leads to 24
    // and leaves the setting alone: 30 shows 24 and stays stored as 30.
    const struct {
        int stored;  // -1: nothing stored
        int opened;  // the size shown when the window opens
        bool larger;
        int shown, written;  // after one step
    } cases[] = {
        {-1, 24, true, 48, 48},  {48, 48, true, 48, 48}, {48, 48, false, 24, 24}, {24, 24, false, 12, 12},
        {12, 12, false, 12, 12}, {12, 12, true, 24, 24}, {30, 30, true, 24, 30},  {6, 6, false, 24, 6},
        {72, 72, true, 24, 72},  {5, 24, true, 48, 48},  {73, 24, false, 12, 12},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << (c.larger ? " larger" : " smaller"));
        // The case with nothing stored must come first, because from then on a value is stored.
        if (c.stored >= 0) profile::WriteInt("KEYLOGFONT", c.stored);
        KeylogEditor* log = Open();
        Click(kSeven);
        EXPECT_EQ(log->fontSize, c.opened);
        EXPECT_EQ(ShownSize(log->Log(), 0), c.opened);
        log->ToolBar()->ActionFor(c.larger ? cmd::kKeylogFontLarger : cmd::kKeylogFontSmaller)->trigger();
        EXPECT_EQ(log->fontSize, c.shown);
        EXPECT_EQ(ShownSize(log->Log(), 0), c.shown) << "the logged keys change size at once";
        Click(kSeven);
        EXPECT_EQ(ShownSize(log->Log(), 1), c.shown);
        // -99 is no size, so a setting that was never written cannot pass for one.
        EXPECT_EQ(profile::GetInt("KEYLOGFONT", -99), c.written);
        EXPECT_EQ(log->Log()->document()->defaultFont().family(), "Tavrolin Keys");
        CloseLog();
    }
    // The size survives closing and reopening.
    profile::WriteInt("KEYLOGFONT", 24);
    Open()->ToolBar()->ActionFor(cmd::kKeylogFontSmaller)->trigger();
    CloseLog();
    EXPECT_EQ(Open()->fontSize, 12);
}

TEST_F(KeylogWindowTest, PlacedBesideTheMainWindowOrWhereItWasStored) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    Start();
    const int mainWidth = dlg->frameGeometry().width();
    // Beside the main window the first placement, made before the toolbar exists, is 120 high;
    // it grows by the toolbar only when the clamp reports a move (a right edge on the work
    // area's counts as one).
    const struct {
        const char* what;
        int mainLeft;
        WinRect stored;
        WinRect expected;  // bottom: 0 beside the main window, see taller
        bool taller;
    } cases[] = {
        {"more room on the right", 100, {}, {100 + mainWidth + 1, 50, screen.width(), 0}, true},
        {"more room on the left",
         screen.width() - mainWidth - 100,
         {},
         {0, 50, screen.width() - mainWidth - 101, 0},
         false},
        {"equal room goes right",
         (screen.width() - mainWidth) / 2,
         {},
         {(screen.width() - mainWidth) / 2 + mainWidth + 1, 50, screen.width(), 0},
         true},
        {"stored inside", 100, {300, 200, 700, 400}, {300, 200, 700, 400}, false},
        {"stored partly outside",
         100,
         {work.right() - 100, 200, work.right() + 300, 400},
         {work.right() + 1 - 400, 200, work.right() + 1, 400},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An odd difference cannot be halved into equal sides, so the case has no meaning then.
        if ((screen.width() - mainWidth) % 2 != 0 && std::string(c.what) == "equal room goes right") continue;
        EmulatorSettings s(false);
        // Overwrites the place that the last round's CloseLog stored; an empty rectangle counts as
        // nothing stored.
        s.SetRect(EmulatorSettings::kKeylogRect, c.stored);
        dlg->move(c.mainLeft, 50);
        QCoreApplication::processEvents();
        KeylogEditor* log = Open();
        const WinRect r = log->WindowRect();
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        if (c.stored == WinRect{}) {
            EXPECT_EQ(r.bottom, 50 + 120 + (c.taller ? log->ToolBar()->height() : 0));
        } else {
            EXPECT_EQ(r.bottom, c.expected.bottom);
        }
        CloseLog();
        EXPECT_EQ(EmulatorSettings(true).keylogRect, r) << "closing stores where it was";
    }
}

TEST_F(KeylogWindowTest, EnterAndEscapeStayTheCloseBoxCloses) {
    Start();
    KeylogEditor* log = Open();
    log->activateWindow();
    // Return, Enter and Escape would close an ordinary Qt dialog, so they are sent both to the
    // window and to the control inside it.
    for (QWidget* target : {static_cast<QWidget*>(log), static_cast<QWidget*>(log->Log())}) {
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Escape ? "\x1b" : "\r");
            QApplication::sendEvent(target, &press);
        }
    }
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(dlg->Keylog(), log);

    // Moved away from where it opened, so that the stored place can be told from the opening one.
    log->move(log->pos() + QPoint(10, 10));
    QCoreApplication::processEvents();
    const WinRect place = log->WindowRect();
    log->close();  // the close box
    EXPECT_FALSE(log->isVisible()) << "hidden at once";
    // The window hides at once, but the main window lets go of it later, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return dlg->Keylog() == nullptr; }));
    EXPECT_FALSE(dlg->ToolBar()->IsButtonChecked(cmd::kKeyLog));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(EmulatorSettings(true).keylogRect, place);
}

TEST_F(KeylogWindowTest, ToolbarAndContextMenuCommands) {
    Start();
    FreezeCore();
    KeylogEditor* log = Open();
    Click(kSeven);
    Click(kSin);
    CmRichEdit* edit = log->Log();
    QApplication::clipboard()->setText("before");
    log->ToolBar()->ActionFor(cmd::kKeylogCopy)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "before") << "nothing selected, nothing copied";
    log->ToolBar()->ActionFor(cmd::kKeylogSelectAll)->trigger();
    EXPECT_EQ(edit->textCursor().selectedText().size(), 2);
    log->ToolBar()->ActionFor(cmd::kKeylogCopy)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "7sin");
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("Rich Text Format"));

    // The context menu, chosen with the mouse.
    const auto choose = [&](const QString& item) {
        // Runs inside the menu's own loop (QMenu::exec), once the menu is up.
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                if (a->text() == item) {
                    // trigger() runs the action but leaves the menu open; close() ends its loop.
                    a->trigger();
                    menu->close();
                }
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit->viewport(), &e);
        QCoreApplication::processEvents();
    };
    // Drops the selection left by the toolbar, otherwise the size of 2 would prove nothing about
    // the menu.
    edit->setTextCursor(QTextCursor(edit->document()));
    choose("&Select All");
    EXPECT_EQ(edit->textCursor().selectedText().size(), 2);
    choose("Clear &All");
    EXPECT_EQ(edit->toPlainText(), "");
    Click(kSeven);
    EXPECT_EQ(edit->toPlainText(), QString(LogChar(kSeven)));
    log->ToolBar()->ActionFor(cmd::kKeylogClearAll)->trigger();
    EXPECT_EQ(edit->toPlainText(), "");
}

TEST_F(KeylogWindowTest, NoContextMenuWhileTheMainWindowShowsAModalDialog) {
    Start();
    KeylogEditor* log = Open();
    QDialog modal(dlg.get());
    // show() and not exec(), so the test goes on running while the dialog is up; the main window
    // learns of it through SetModalDialog.
    modal.show();
    dlg->SetModalDialog(&modal, true);
    bool menuShown = false, looked = false;
    // The menu runs its own loop (QMenu::exec): this look comes inside it, or after the event was
    // handled without a menu.
    QTimer::singleShot(0, log, [&] {
        looked = true;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            // Without this a menu that did open would keep sendEvent from returning, and the test
            // would hang instead of failing.
            popup->close();
        }
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), log->Log()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(log->Log()->viewport(), &e);
    ASSERT_TRUE(WaitFor([&] { return looked; }));
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &modal; }))
        << "the focus goes to the dialog";
    // The dialog is a local object, so the main window must forget it before it goes out of scope.
    dlg->SetModalDialog(nullptr, false);
}

// Under Xvfb (tests/app/xvfb.sh): the copy as another program on the display reads it.
TEST_F(KeylogWindowTest, X11ClipboardReadByAnotherProgram) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (tests/app/xvfb.sh)";
    Start();
    KeylogEditor* log = Open();
    for (Pair p : {kSeven, kSin, kSeven}) Click(p);
    log->ToolBar()->ActionFor(cmd::kKeylogSelectAll)->trigger();
    ClipboardContext context;
    context.edit = log->Log();
    // Built while the selection stands, so it can be compared byte for byte with what xclip
    // prints.
    const ClipboardDocuments expected = BuildClipboardData(context);
    log->ToolBar()->ActionFor(cmd::kKeylogCopy)->trigger();

    // xclip reads from this process, which must keep serving the selection meanwhile.
    const auto xclip = [](const QString& target) {
        QProcess p;
        p.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", target});
        // Waiting this way runs the event loop, which answers xclip's request;
        // QProcess::waitForFinished would block it and xclip would get no data.
        EXPECT_TRUE(WaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000))
            << target.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << target.toStdString() << ": " << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    };
    // TARGETS is the X selection target that lists the formats on offer, which xclip prints one
    // per line.
    const QList<QByteArray> targets = xclip("TARGETS").split('\n');
    for (const char* format :
         {"UTF8_STRING", "text/plain", "text/html", "text/rtf", "HTML Format", "Rich Text Format"})
        EXPECT_TRUE(targets.contains(format)) << format << " is not offered";
    EXPECT_EQ(xclip("UTF8_STRING"), "7sin7");
    EXPECT_EQ(xclip("text/plain"), "7sin7");
    EXPECT_EQ(xclip("HTML Format"), *expected.html);
    EXPECT_EQ(xclip("text/html"), HtmlDocumentBody(*expected.html));
    EXPECT_EQ(xclip("Rich Text Format"), *expected.rtf);
    EXPECT_EQ(xclip("text/rtf"), *expected.rtf);
    // The last key selected is a seven, so the RTF must end with its one byte and the closing
    // brace.
    const char seven = static_cast<char>(LogChar(kSeven).unicode());
    EXPECT_TRUE(expected.rtf->endsWith(QByteArray("\\f0\\fs48 ") + seven + "}"))
        << expected.rtf->toStdString();
}

}  // namespace
