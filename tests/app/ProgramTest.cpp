// The program as a user starts it: one copy runs, a second one ends at once, and a polite end
// (SIGTERM, as at logout) stores the options and the calculator's memory. Under a window manager:
// its close ends the program whatever modal dialog is up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <cstring>

#include "app/InstanceMutex.h"
#include "app/Profile.h"
#include "tests/update/LocalHttpServer.h"

namespace {

// The saved memory's file name for the application name "tavrolin-emulator".
constexpr char kMemoryFile[] = "6b762d34302f313730545220512f51204754746176726f6c696e2d656d756c61746f72.tmp";

class ProgramTest : public ::testing::Test {
  protected:
    // A short path: the running copy's socket lives below it, and socket paths are short.
    QTemporaryDir home{QStringLiteral("/tmp/u8p-XXXXXX")};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program's update check at start goes here. This process takes no events while the
    // program runs, so the request stays unanswered: the program must end all the same.
    LocalHttpServer updateServer;

    void SetUp() override {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const QString dir = home.path() + '/' + QLatin1String(var);
            QDir().mkpath(dir);
            QFile::setPermissions(dir,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QLatin1String(var), dir);
        }
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QSettings ini(Ini(), QSettings::IniFormat);
        ini.setValue(profile::SectionName() + "/UPDATE_HOST", updateServer.Address());
        ini.sync();
    }
    QString Ini() const {
        return env.value("XDG_CONFIG_HOME") + "/VORNE/ZORAQ/TAVROLIN/tavrolin-emulator.ini";
    }
    std::unique_ptr<QProcess> Launch(const QString& program = QStringLiteral(TAVROLIN_EMULATOR_PATH)) {
        return Launch(program, env);
    }
    static std::unique_ptr<QProcess> Launch(const QString& program, const QProcessEnvironment& environment) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment);
        p->setProgram(program);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start();
        return p;
    }
    QString StateFolder() const { return env.value("XDG_STATE_HOME") + "/VORNE/ZORAQ/TAVROLIN"; }
    // The running copy listens for the raise request once its window exists.
    bool WaitUntilRunning() const {
        return WaitFor([&] { return QDir(StateFolder()).entryList({"*.sock"}, QDir::System).size() == 1; });
    }
    static void Terminate(QProcess& p) {
        p.terminate();
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
    static bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QThread::msleep(20);
        return done();
    }
};

TEST_F(ProgramTest, SecondCopyEndsAndTermSaves) {
    auto first = Launch();
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(WaitUntilRunning());

    auto second = Launch();
    ASSERT_TRUE(second->waitForFinished(10000)) << "a second copy must end at once";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->terminate();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit) << "SIGTERM ends the program like its close box";
    EXPECT_EQ(first->exitCode(), 0);

    QFile f(Ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Ini().toStdString();
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("M_DISPPOS_X2=")) << text.toStdString();
    EXPECT_TRUE(text.contains("OSUPDATE=1"));
    // The memory survives a reboot and is the user's alone: the state folder, not /tmp.
    const QString memoryFolder = StateFolder() + "/tavrolin-emulator";
    EXPECT_TRUE(QFile::exists(memoryFolder + '/' + kMemoryFile));
    EXPECT_EQ(QFile::permissions(memoryFolder) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
              QFileDevice::Permissions{})
        << "mode 0700";
    EXPECT_TRUE(QDir(env.value("TMPDIR")).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
    // The first copy asked the update server of its profile at start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updateServer.heads.isEmpty(); }, 10000));
    EXPECT_TRUE(updateServer.heads[0].startsWith(
        "GET "
        "/API/check/os_check?version=01.00.0000.0000&app=Tavrolin_Emulator&appsub=kv-40_170TR_Q_Q_GT&lang="))
        << updateServer.heads[0].toStdString();

    // With the first copy gone, a new one starts and holds the lock again.
    auto third = Launch();
    ASSERT_TRUE(third->waitForStarted());
    EXPECT_FALSE(third->waitForFinished(1500)) << "the next start must run";
    third->terminate();
    EXPECT_TRUE(third->waitForFinished(10000));
}

// A copy started without XDG_RUNTIME_DIR (from su, ssh or cron) must still find the first one.
TEST_F(ProgramTest, SecondCopyWithoutRuntimeFolderEndsToo) {
    auto first = Launch();
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(WaitUntilRunning());
    QProcessEnvironment bare = env;
    bare.remove("XDG_RUNTIME_DIR");
    auto second = Launch(QStringLiteral(TAVROLIN_EMULATOR_PATH), bare);
    ASSERT_TRUE(second->waitForFinished(10000)) << "a second copy must end at once";
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    Terminate(*first);
}

// The application name is the file's base name without its extension: a link named "Emu.x"
// keeps its settings and memory as "Emu".
TEST_F(ProgramTest, LinkWithAnExtensionUsesItsBaseNameForSettingsAndMemory) {
    const QString link = home.path() + "/Emu.x";
    ASSERT_TRUE(QFile::link(QStringLiteral(TAVROLIN_EMULATOR_PATH), link));
    auto p = Launch(link);
    ASSERT_TRUE(p->waitForStarted());
    ASSERT_TRUE(WaitUntilRunning());
    Terminate(*p);
    EXPECT_TRUE(QFile::exists(env.value("XDG_CONFIG_HOME") + "/VORNE/ZORAQ/TAVROLIN/Emu.ini"));
    EXPECT_TRUE(QFile::exists(StateFolder() + "/Emu/6b762d34302f313730545220512f51204754456d75.tmp"));
}

// What lies in the memory file's place must not stop the program: a FIFO must neither hang the
// start nor keep SIGTERM from ending it; a memory file left in the temporary folder by an
// earlier version moves to the state folder; a damaged one is kept beside the fresh one.
TEST_F(ProgramTest, WhatLiesInTheMemoryFilesPlace) {
    const QString folder = StateFolder() + "/tavrolin-emulator";
    const QString memory = folder + '/' + kMemoryFile;
    const QString legacy = env.value("TMPDIR") + '/' + kMemoryFile;
    auto runOnce = [&] {
        auto p = Launch();
        ASSERT_TRUE(p->waitForStarted());
        ASSERT_TRUE(WaitUntilRunning());
        Terminate(*p);
    };

    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& place : {memory, legacy})
        ASSERT_EQ(::mkfifo(place.toLocal8Bit().constData(), 0600), 0);
    runOnce();
    ASSERT_TRUE(QFile::remove(legacy));
    const QFileInfo info(memory);
    ASSERT_TRUE(info.isFile() && !info.isSymLink()) << "the save replaces the FIFO with the file";
    QFile f(memory);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    f.close();

    ASSERT_TRUE(QFile::rename(memory, legacy));
    runOnce();
    EXPECT_FALSE(QFile::exists(legacy)) << "read once, from the earlier place";
    EXPECT_TRUE(QFile::exists(memory));

    QByteArray damaged = saved;
    damaged[200] = static_cast<char>(damaged[200] ^ 0x40);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(damaged);
    f.close();
    runOnce();
    QFile kept(memory + ".rejected");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.readAll(), damaged) << "fresh memory saved at exit";
}

// The desktop's side of the X server: the windows the window manager manages, found by title,
// input as the user gives it (xdotool, XTest), and the close that a task bar asks for.
class Desktop {
  public:
    Desktop() : connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection) == 0)
            root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~Desktop() { xcb_disconnect(connection); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    bool Ok() const { return root != 0; }

    // The managed window whose title matches, 0 when there is none.
    xcb_window_t Find(const QRegularExpression& title) {
        const auto clients = Property(root, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
        const size_t n = clients.size() / sizeof(xcb_window_t);
        for (size_t i = 0; i < n; ++i) {
            xcb_window_t w = 0;
            std::memcpy(&w, clients.data() + i * sizeof w, sizeof w);
            const QByteArray name = Property(w, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"));
            if (title.match(QString::fromUtf8(name)).hasMatch()) return w;
        }
        return 0;
    }
    // Whether the window is still on the screen: neither unmapped nor destroyed.
    bool Mapped(xcb_window_t w) {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, w), nullptr);
        const bool mapped = reply != nullptr && reply->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(reply);
        return mapped;
    }
    // The window that has the keyboard, as the window manager says.
    xcb_window_t Active() {
        const QByteArray value = Property(root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        xcb_window_t w = 0;
        if (value.size() >= static_cast<qsizetype>(sizeof w)) std::memcpy(&w, value.data(), sizeof w);
        return w;
    }
    // What a task bar sends for its close item; the window manager asks the window to close.
    void Close(xcb_window_t w) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = Atom("_NET_CLOSE_WINDOW");
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = 2;  // from a pager or task bar
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
    }
    // Keys pressed and released through the X server's test extension, as a keyboard does.
    static bool Keys(const QStringList& keys) {
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")};
        return QProcess::execute(QStringLiteral("xdotool"), args + keys) == 0;
    }
    static bool Type(const QString& text) {
        return QProcess::execute(
                   QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("1"), text}) == 0;
    }

  private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : 0;
        std::free(reply);
        return atom;
    }
    QByteArray Property(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, w, property, type, 0, 4096), nullptr);
        QByteArray value;
        if (reply != nullptr)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    xcb_connection_t* connection;
    xcb_window_t root = 0;
};

// The window manager's close of the main window (the close box, Alt+F4 and a task bar's close
// all reach the program as the same request) while a modal dialog is up: within a second the
// window is gone and the window rectangle, the options and the calculator's memory are written,
// as at any close, and then the program ends. The second ends before the process exit, whose
// time (the sanitizers' leak check, a loaded machine) says nothing about the close.
TEST_F(ProgramTest, UnderAWindowManagerItsCloseEndsTheProgramWhateverModalDialogIsUp) {
    if (qEnvironmentVariable("TAVROLIN_TEST_WM").isEmpty()) GTEST_SKIP() << "needs tests/app/xvfb.sh --wm";
    Desktop desktop;
    ASSERT_TRUE(desktop.Ok());
    env.insert("QT_QPA_PLATFORM", "xcb");
    const QRegularExpression mainTitle(QStringLiteral("^kv-40.* Emulator$"));
    const QString memory = StateFolder() + "/tavrolin-emulator/" + kMemoryFile;
    // Waits with this process's events running: the update server lives on this thread.
    const auto waitForWindow = [&](const QRegularExpression& title) {
        xcb_window_t w = 0;
        (void)QTest::qWaitFor([&] { return (w = desktop.Find(title)) != 0; }, 10000);
        return w;
    };
    const struct {
        const char* what;
        const char* dialogTitle;
        std::function<void(xcb_window_t main)> open;
    } cases[] = {
        {"Help > About", "^About kv-40",
         [](xcb_window_t) {
             ASSERT_TRUE(Desktop::Keys({"alt+h", "a"}));
         }},
        // The local update server answers that an update exists: the notice comes at start.
        {"the update notice", "^Auto Notification of Update$", [](xcb_window_t) {}},
        {"the key-log-full question", "^Error$",
         [&](xcb_window_t main) {
             ASSERT_TRUE(Desktop::Keys({"alt+t", "k"}));
             ASSERT_NE(waitForWindow(QRegularExpression(QStringLiteral("^KeyLog$"))), 0u);
             // The calculator keeps the keyboard when the log opens.
             ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.Active() == main; }, 10000));
             // One key more than the log holds.
             ASSERT_TRUE(Desktop::Type(QString(1501, QLatin1Char('7'))));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool notice = std::string(c.what) == "the update notice";
        updateServer.Answer(200, notice ? "1" : "0");
        QFile::remove(memory);
        QFile::remove(Ini());
        QSettings(Ini(), QSettings::IniFormat)
            .setValue(profile::SectionName() + "/UPDATE_HOST", updateServer.Address());

        auto p = Launch();
        ASSERT_TRUE(p->waitForStarted());
        const xcb_window_t main = waitForWindow(mainTitle);
        ASSERT_NE(main, 0u);
        c.open(main);
        ASSERT_NE(waitForWindow(QRegularExpression(QLatin1String(c.dialogTitle))), 0u);
        // What the program wrote so far goes: what the close writes is seen below.
        {
            QSettings ini(Ini(), QSettings::IniFormat);
            ini.remove(profile::SectionName() + "/M_DISPPOS_X1");
            ini.remove(profile::SectionName() + "/M_DISPPOS_X2");
            ini.remove(profile::SectionName() + "/CAPTZOOM");
        }
        ASSERT_FALSE(QFile::exists(memory));

        const auto written = [&] {
            const QSettings ini(Ini(), QSettings::IniFormat);
            for (const char* key : {"M_DISPPOS_X1", "M_DISPPOS_X2", "CAPTZOOM"})
                if (!ini.contains(profile::SectionName() + '/' + QLatin1String(key))) return false;
            return QFile::exists(memory);
        };
        QElapsedTimer closing;
        closing.start();
        desktop.Close(main);
        const bool closed = QTest::qWaitFor([&] { return !desktop.Mapped(main) && written(); }, 10000);
        const qint64 took = closing.elapsed();
        const bool ended = QTest::qWaitFor([&] { return p->state() == QProcess::NotRunning; }, 10000);
        if (!ended) {
            ADD_FAILURE() << "the program keeps running";
            p->kill();
            p->waitForFinished();
            continue;
        }
        if (closed) {
            EXPECT_LT(took, 1000) << "ms until the window was gone and everything written";
        } else {
            ADD_FAILURE() << "the window stays or the close wrote nothing";
        }
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        QSettings ini(Ini(), QSettings::IniFormat);
        for (const char* key : {"M_DISPPOS_X1", "M_DISPPOS_X2", "CAPTZOOM"})
            EXPECT_TRUE(ini.contains(profile::SectionName() + '/' + QLatin1String(key))) << key;
        EXPECT_TRUE(QFile::exists(memory));
    }
}

}  // namespace
