// The program as a user starts it: one copy runs, a second one ends at once, and a polite end
// (SIGTERM, as at logout) stores the options and the calculator's memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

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

}  // namespace
