// The windows under a real window manager (openbox on Xvfb), with a panel across the top of the
// screen and one or two monitors, as tests/app/x11desk sets them up from TAVROLIN_TEST_DESK:
// title bars and borders exist, the work area is smaller than the screen, and every rectangle the
// program keeps is the one with the frame.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "EmulatorWindow.h"
#include "UserResize.h"
#include "app/AppIds.h"
#include "app/CTavrolinEmulatorDlg.h"
#include "app/EmulatorSettings.h"
#include "app/QRDialog.h"
#include "display/DisplayDialog.h"
#include "keylog/KeylogEditor.h"

// Rectangles in failure messages: size and place.
inline std::ostream& operator<<(std::ostream& os, const QRect& r) {
    return os << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
}
inline void PrintTo(const QRect& r, std::ostream* os) { *os << r; }

namespace {

// The desktop as the test's X server was given it: the monitors (the first is the primary one)
// and the height of the panel across the top of the whole screen.
struct Desk {
    std::vector<QRect> monitors;
    int panel = 0;
    // In Qt's logical pixels: a screen scaled by a factor keeps its origin and scales the rest,
    // and only whole logical pixels that lie inside count.
    QRect WorkArea(int i) const {
        const QRect m = monitors[static_cast<size_t>(i)];
        const double s = QGuiApplication::primaryScreen()->devicePixelRatio();
        const int top = m.top() + static_cast<int>(std::ceil(panel / s - 1e-9));
        const int right = m.left() + static_cast<int>(std::floor(m.width() / s + 1e-9));
        const int bottom = m.top() + static_cast<int>(std::floor(m.height() / s + 1e-9));
        return QRect(QPoint(m.left(), top), QPoint(right - 1, bottom - 1));
    }
};

Desk ReadDesk() {
    Desk d;
    const QString args = qEnvironmentVariable("TAVROLIN_TEST_DESK");
    static const QRegularExpression monitor(QStringLiteral("--monitor (\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)"));
    for (auto it = monitor.globalMatch(args); it.hasNext();) {
        const auto m = it.next();
        d.monitors.emplace_back(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                                m.captured(2).toInt());
    }
    if (const QScreen* s = QGuiApplication::primaryScreen(); d.monitors.empty() && s != nullptr)
        d.monitors.emplace_back(s->geometry().topLeft(), s->size() * s->devicePixelRatio());
    static const QRegularExpression panel(QStringLiteral("--panel (\\d+)"));
    if (const auto m = panel.match(args); m.hasMatch()) d.panel = m.captured(1).toInt();
    return d;
}

// Framed once the window manager has put the title bar and borders around the window.
bool Framed(const QWidget* w) {
    return w != nullptr && w->isVisible() && w->frameGeometry() != w->geometry();
}

QRect Frame(const QWidget* w) { return w->frameGeometry(); }

// What a tool window is, for the cases that treat the three alike.
struct ToolCase {
    const char* name;
    std::function<QWidget*(CTavrolinEmulatorDlg*)> open;
    std::function<void(CTavrolinEmulatorDlg*)> close;
};

}  // namespace

class WindowManagerTest : public EmulatorWindow {
  protected:
    Desk desk = ReadDesk();
    std::unique_ptr<QRDialog> qr;

    void SetUp() override {
        if (qEnvironmentVariable("TAVROLIN_TEST_WM").isEmpty()) GTEST_SKIP() << "needs a window manager";
        // Qt learns the monitors when it connects: all of them must be there.
        ASSERT_EQ(QGuiApplication::screens().size(), static_cast<qsizetype>(desk.monitors.size()));
    }
    void TearDown() override {
        qr.reset();
        EmulatorWindow::TearDown();
    }
    // Started, and framed with its place settled.
    void StartFramed() {
        Start();
        ASSERT_TRUE(WaitFor([&] { return Framed(dlg.get()); }))
            << "the window manager never framed the window";
        Settle(dlg.get());
    }
    // Waits until the window stays where it is for a few rounds of events: the program's own
    // placement after the frame appeared has been made and answered.
    static void Settle(QWidget* w) {
        QRect last;
        int same = 0;
        WaitFor([&] {
            const QRect now = w->frameGeometry();
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 10;
        });
    }
    std::vector<ToolCase> Tools() {
        // The key log and the pop-up display open and close by their own command.
        const auto byCommand = [](const char* name, int id, QWidget* (*get)(CTavrolinEmulatorDlg*)) {
            const auto toggle = [id](CTavrolinEmulatorDlg* d) {
                d->OnCommand(id);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            };
            return ToolCase{name,
                            [toggle, get](CTavrolinEmulatorDlg* d) {
                                toggle(d);
                                return get(d);
                            },
                            toggle};
        };
        return {
            byCommand("key log", cmd::kKeyLog,
                      [](CTavrolinEmulatorDlg* d) -> QWidget* { return d->Keylog(); }),
            byCommand("pop-up display", cmd::kPopupDisplay,
                      [](CTavrolinEmulatorDlg* d) -> QWidget* { return d->PopupDisplay(); }),
            {"QR-code window",
             [this](CTavrolinEmulatorDlg* d) -> QWidget* {
                 qr = std::make_unique<QRDialog>(d);
                 qr->SetContent(3, nullptr, 0);
                 qr->Create();
                 return qr.get();
             },
             [this](CTavrolinEmulatorDlg*) { qr.reset(); }},
        };
    }
    QWidget* OpenFramed(const ToolCase& t) {
        QWidget* w = t.open(dlg.get());
        EXPECT_TRUE(WaitFor([&] { return Framed(w); })) << t.name << " was never framed";
        Settle(w);
        return w;
    }
    void ExpectInside(const QRect& frame, int monitor, const char* what) {
        const QRect work = desk.WorkArea(monitor);
        EXPECT_TRUE(work.contains(frame))
            << what << ": frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " outside the work area " << work.x() << "," << work.y() << " "
            << work.width() << "x" << work.height();
    }
    // The user drags the window to a client size and lets go; returns once the window has taken
    // another size and its drag (sizing) has ended.
    void Drag(QWidget* w, QSize client, const std::function<bool()>& sizing) {
        const QRect before = Frame(w);
        UserResize(w, client);
        ASSERT_TRUE(WaitFor([&] { return Frame(w) != before && !sizing(); })) << "the drag never ended";
    }
    static QRect Stored(int setting) {
        const EmulatorSettings stored(true);
        return ToQRect(setting == EmulatorSettings::kMainRect ? stored.mainRect : stored.GetRect(setting));
    }
    // Five restarts, each with the window that open() shows: it comes back with the frame that
    // the last exit stored, and close() and the exit store that frame again.
    void ExpectRestartsKeep(int setting, const std::function<QWidget*()>& open,
                            const std::function<void()>& close) {
        const QRect stored = Stored(setting);
        ASSERT_FALSE(stored.isEmpty());
        for (int restart = 1; restart <= 5; ++restart) {
            StartFramed();
            QWidget* w = open();
            // The window manager may answer the program's placement a moment later.
            WaitFor([&] { return Frame(w) == stored; });
            Settle(w);
            const QRect back = Frame(w);
            close();
            Close();
            if (back != stored || Stored(setting) != stored) {
                ADD_FAILURE() << "restart " << restart << ": " << back << ", stored again " << Stored(setting)
                              << ", stored at the exit before " << stored;
                return;
            }
        }
    }
};

// Fresh settings: the main window and each tool window open with the whole frame, title bar
// included, inside the primary monitor's work area, below the panel.
TEST_F(WindowManagerTest, FirstPlacementKeepsTheFrameInsideTheWorkArea) {
    StartFramed();
    ExpectInside(Frame(dlg.get()), 0, "main window");
    for (const ToolCase& t : Tools()) {
        QWidget* w = OpenFramed(t);
        ASSERT_NE(w, nullptr) << t.name;
        ExpectInside(Frame(w), 0, t.name);
        t.close(dlg.get());
    }
}

// Each tool window comes back with exactly the frame it had, over twenty reopenings and over a
// restart of the program.
TEST_F(WindowManagerTest, ToolWindowsKeepTheirFrameOverReopeningAndRestart) {
    StartFramed();
    for (const ToolCase& t : Tools()) {
        QRect first = Frame(OpenFramed(t));
        t.close(dlg.get());
        for (int i = 1; i <= 20; ++i) {
            const QRect again = Frame(OpenFramed(t));
            t.close(dlg.get());
            ASSERT_EQ(again, first) << t.name << " after reopening " << i << " times";
        }
    }
    std::vector<QRect> before;
    for (const ToolCase& t : Tools()) {
        before.push_back(Frame(OpenFramed(t)));
        t.close(dlg.get());
    }
    const QRect mainBefore = Frame(dlg.get());
    Close();
    StartFramed();
    EXPECT_EQ(Frame(dlg.get()), mainBefore) << "main window after a restart";
    const std::vector<ToolCase> tools = Tools();
    for (size_t i = 0; i < tools.size(); ++i) {
        EXPECT_EQ(Frame(OpenFramed(tools[i])), before[i]) << tools[i].name << " after a restart";
        tools[i].close(dlg.get());
    }
}

// Fit makes the window fill the work area of the monitor it stands on, frame included: the title
// bar below the panel and the bottom edge on the screen, at any scale factor.
TEST_F(WindowManagerTest, FitFillsTheWorkAreaOfEachMonitor) {
    StartFramed();
    for (int i = 0; i < static_cast<int>(desk.monitors.size()); ++i) {
        const QRect work = desk.WorkArea(i);
        dlg->move(work.left() + 50, work.top() + 50);
        ASSERT_TRUE(WaitFor([&] { return work.contains(Frame(dlg.get()).topLeft()); })) << "monitor " << i;
        dlg->OnCommand(cmd::kFit);
        Settle(dlg.get());
        const QRect fitted = Frame(dlg.get());
        ExpectInside(fitted, i, "fitted");
        // The face's whole pixels and a scaled screen's rounding may leave a little room.
        EXPECT_GE(fitted.height(), work.height() - 3) << "monitor " << i;
    }
}

// Fit on the larger second monitor fills its work area; at the next start the window comes back
// on the primary monitor, shrunk with the face's proportions rather than cut to its height, and
// keeps that size at the starts after.
TEST_F(WindowManagerTest, FitOnTheLargerMonitorComesBackWithTheFacesShape) {
    if (desk.monitors.size() < 2) GTEST_SKIP() << "needs two monitors";
    StartFramed();
    int baseW = 0, baseH = 0;
    dlg->Face().GetBaseSize(&baseW, &baseH);
    const QRect second = desk.WorkArea(1);
    dlg->move(second.left() + 100, second.top() + 100);
    ASSERT_TRUE(WaitFor([&] { return second.contains(Frame(dlg.get()).topLeft()); }));
    dlg->OnCommand(cmd::kFit);
    Settle(dlg.get());
    const QRect fitted = Frame(dlg.get());
    ExpectInside(fitted, 1, "fitted on the second monitor");
    EXPECT_GE(fitted.height(), second.height() - 2) << "Fit fills the work area's height";
    EXPECT_GT(fitted.height(), desk.WorkArea(0).height())
        << "the fitted window is taller than the first monitor";
    Close();

    StartFramed();
    const QRect back = Frame(dlg.get());
    ExpectInside(back, 0, "restored on the primary monitor");
    const QWidget* face = dlg->FaceArea();
    // The face's proportions to within the rounding of one pixel on each side.
    EXPECT_NEAR(static_cast<double>(face->width()) / face->height(), static_cast<double>(baseW) / baseH,
                static_cast<double>(baseW) / baseH / face->height() * 2)
        << "face " << face->width() << "x" << face->height();
    // Shrunk once, it then stays.
    for (int restart = 2; restart <= 5; ++restart) {
        Close();
        StartFramed();
        ASSERT_EQ(Frame(dlg.get()), back) << "restart " << restart;
    }
}

// The main window comes back exactly as the program stored it at exit, frame size and place,
// and stores the same again, over restart after restart: after Fit, after a drag to a size of the
// face's own proportions, after a drag that the face snaps to its proportions, and after Normal.
TEST_F(WindowManagerTest, RestartsBringTheMainWindowBackExactly) {
    const auto drag = [this](QSize client) { Drag(dlg.get(), client, [this] { return dlg->IsSizing(); }); };
    const struct {
        const char* what;
        std::function<void()> shape;
    } cases[] = {
        {"Fit", [this] { dlg->OnCommand(cmd::kFit); }},
        {"a drag to the face's proportions", [&] { drag(QSize(400, 796)); }},
        {"a drag that snaps", [&] { drag(QSize(470, 720)); }},
        {"Normal", [this] { dlg->OnCommand(cmd::kNormal); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartFramed();
        c.shape();
        Settle(dlg.get());
        Close();
        ExpectRestartsKeep(
            EmulatorSettings::kMainRect, [this] { return dlg.get(); }, [] {});
    }
}

// A key log and a pop-up display that the user resized come back exactly as stored, frame size
// and place, over restart after restart.
TEST_F(WindowManagerTest, RestartsBringResizedToolWindowsBackExactly) {
    const std::vector<ToolCase> tools = Tools();
    const struct {
        size_t tool;
        int setting;   // where its rectangle is stored
        QSize client;  // what the user drags the window to
    } cases[] = {
        {0, EmulatorSettings::kKeylogRect, QSize(437, 301)},
        {1, EmulatorSettings::kPopupRect, QSize(347, 190)},  // the display snaps to its proportions
        {1, EmulatorSettings::kPopupRect, QSize(520, 230)},
    };
    for (const auto& c : cases) {
        const ToolCase& t = tools[c.tool];
        SCOPED_TRACE(t.name);
        StartFramed();
        QWidget* w = OpenFramed(t);
        ASSERT_NE(w, nullptr);
        const auto* popup = dynamic_cast<DisplayDialog*>(w);
        Drag(w, c.client, [popup] { return popup != nullptr && popup->IsSizing(); });
        Settle(w);
        t.close(dlg.get());
        Close();
        ExpectRestartsKeep(
            c.setting, [&] { return OpenFramed(t); }, [&] { t.close(dlg.get()); });
    }
}
