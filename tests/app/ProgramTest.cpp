// The program as a user starts it: one copy runs, a second one ends at once, and a polite end
// (SIGTERM, as at logout) stores the options and the calculator's memory.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "InstanceMutex.h"
#include "LocalHttpServer.h"
#include "Profile.h"

namespace {

class ProgramTest : public ::testing::Test {
  protected:
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program's update check at start goes here. This process takes no events while the
    // program runs, so the request stays unanswered: the program must end all the same.
    LocalHttpServer updateServer;

    void SetUp() override {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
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
    std::unique_ptr<QProcess> Launch() {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(TAVROLIN_EMULATOR_PATH));
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start();
        return p;
    }
    QString Runtime() const { return env.value("XDG_RUNTIME_DIR"); }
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
    // The running copy listens for the raise request once its window exists.
    ASSERT_TRUE(WaitFor([&] { return QDir(Runtime()).entryList({"*.sock"}, QDir::System).size() == 1; }));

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
    const QStringList saved = QDir(env.value("TMPDIR")).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(saved.size(), 1) << "the calculator's memory is saved in the temporary folder";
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

}  // namespace
