// Single instance: the lock, the raise request to the running copy, stale and unusable locks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cerrno>

#include "app/ErrorBox.h"
#include "app/InstanceMutex.h"

namespace {

// Every test gets its own state folder, so it never meets a lock of another test or program.
class InstanceTest : public ::testing::Test {
  protected:
    QTemporaryDir state;
    // Member initialisers run before SetUp, so these two hold the values from before the override.
    QByteArray oldState = qgetenv("XDG_STATE_HOME");
    QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QStringList errors;
    void SetUp() override {
        QFile::setPermissions(state.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        // The hook captures this fixture, so TearDown has to clear it before the fixture goes
        // away.
        SetErrorBoxHook([this](const QString& t) { errors << t; });
    }
    void TearDown() override {
        SetErrorBoxHook({});
        qputenv("XDG_STATE_HOME", oldState);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }
    // Runs this thread's event loop in slices of up to 20 ms until done() holds or 5 s have
    // passed. The server lives in the same thread as the test, so its socket events need this loop
    // to be served. done() is called repeatedly, and once more after the loop: it must bear
    // repetition, and a condition met in the last slice still counts.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

// Both copies live in this one process, so the lock has to shut out a second InstanceMutex object
// as well as a second process. The test never calls SendRaise itself: the failed Acquire is what
// sends the request.
TEST_F(InstanceTest, SecondCopyFailsAndRaisesTheFirst) {
    int raised = 0;
    InstanceServer server([&] { ++raised; });
    InstanceMutex first("VORNE kv-QD Emulator");
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(server.Listen());

    InstanceMutex second("VORNE kv-QD Emulator");
    EXPECT_FALSE(second.Acquire());
    // The callback need not have run when Acquire returns, hence the wait. Two raises handled in
    // one slice would jump past 1 and fail after 5 s.
    EXPECT_TRUE(WaitFor([&] { return raised == 1; }));
    EXPECT_TRUE(errors.isEmpty()) << "a second copy shows nothing";

    first.Release();
    EXPECT_TRUE(second.Acquire()) << "the lock is free once the first copy releases it";
}

TEST_F(InstanceTest, BothNamesAreIndependentLocks) {
    InstanceMutex global("Global\\VORNE kv-QD Emulator Gb");
    InstanceMutex local("VORNE kv-QD Emulator");
    EXPECT_TRUE(global.Acquire());
    EXPECT_TRUE(local.Acquire());
    EXPECT_NE(InstanceMutex::LockPath("Global\\VORNE kv-QD Emulator Gb"),
              InstanceMutex::LockPath("VORNE kv-QD Emulator"));
    // Even the name with the Global prefix lands under XDG_STATE_HOME, which is what keeps the
    // tests apart.
    EXPECT_TRUE(InstanceMutex::LockPath("Global\\VORNE kv-QD Emulator Gb")
                    .startsWith(state.path() + "/VORNE/ZORAQ/TAVROLIN/"));
}

// A copy started without XDG_RUNTIME_DIR (from su, ssh or cron) or with another one must still
// find the running copy: the lock and the raise request do not depend on that variable.
TEST_F(InstanceTest, SecondCopyFindsTheFirstWhateverItsRuntimeFolder) {
    QTemporaryDir otherRuntime;
    struct Case {
        const char* what;
        QByteArray runtimeOfSecond;  // empty: unset
    } cases[] = {
        {"no XDG_RUNTIME_DIR", {}},
        {"another XDG_RUNTIME_DIR", otherRuntime.path().toLocal8Bit()},
    };
    // The locks and the server are locals of the loop body. Their destruction at the end of a
    // round frees the name, which the first Acquire of the next round depends on.
    for (const auto& c : cases) {
        int raised = 0;
        qputenv("XDG_RUNTIME_DIR", state.path().toLocal8Bit());
        InstanceMutex first("VORNE kv-QD Emulator");
        ASSERT_TRUE(first.Acquire()) << c.what;
        InstanceServer server([&] { ++raised; });
        ASSERT_TRUE(server.Listen()) << c.what;

        if (c.runtimeOfSecond.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", c.runtimeOfSecond);
        InstanceMutex second("VORNE kv-QD Emulator");
        EXPECT_FALSE(second.Acquire()) << c.what;
        EXPECT_TRUE(WaitFor([&] { return raised == 1; })) << c.what;
        EXPECT_TRUE(errors.isEmpty()) << c.what;
    }
}

TEST_F(InstanceTest, StateFolderIsMadePrivateWhenMissing) {
    const QString nested = state.path() + "/new/state";
    qputenv("XDG_STATE_HOME", nested.toLocal8Bit());
    InstanceMutex m("VORNE kv-QD Emulator");
    EXPECT_TRUE(m.Acquire());
    const QString folder = nested + "/VORNE/ZORAQ/TAVROLIN";
    // Spaces in the lock name become underscores while the hyphens stay.
    EXPECT_TRUE(QFile::exists(folder + "/VORNE_kv-QD_Emulator.lock"));
    for (const QString& f : {folder, nested})
        EXPECT_EQ(QFile::permissions(f) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                           QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions{})
            << f.toStdString();
}

TEST_F(InstanceTest, NoRunningCopyToRaise) {
    InstanceMutex other("someone else's lock");
    ASSERT_TRUE(other.Acquire());
    EXPECT_FALSE(InstanceServer::SendRaise()) << "nothing listens";
}

TEST_F(InstanceTest, LockOfACrashedCopyIsRecovered) {
    // A lock file naming a process that no longer exists.
    QFile f(InstanceMutex::LockPath("VORNE kv-QD Emulator"));
    // QFile creates the file but not its folder, so this relies on LockPath having made the
    // folder.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The host line carries this machine's own name, because a process number can be checked only
    // on the machine it belongs to.
    f.write("999999\ntavrolin-emulator\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    // A socket file left behind as well.
    QFile sock(InstanceServer::SocketPath());
    // An ordinary empty file now occupies the socket's path, and Listen has to get past it.
    ASSERT_TRUE(sock.open(QIODevice::WriteOnly));
    sock.close();
    InstanceMutex m("VORNE kv-QD Emulator");
    EXPECT_TRUE(m.Acquire());
    InstanceServer server([] {});
    EXPECT_TRUE(server.Listen());
}

TEST_F(InstanceTest, LockThatCannotBeCreatedShowsTheErrorBox) {
    // A folder that does not exist: the lock is neither held by another copy nor creatable.
    InstanceMutex m("VORNE kv-QD Emulator", state.path() + "/missing/folder");
    // The result is false as for a lock held by another copy, but that case stays silent while
    // this one tells the user.
    EXPECT_FALSE(m.Acquire());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith("\n 0x00000008")) << errors[0].toStdString();
}

TEST_F(InstanceTest, ServerIgnoresOtherRequests) {
    int raised = 0;
    InstanceServer server([&] { ++raised; });
    ASSERT_TRUE(server.Listen());
    QLocalSocket s;
    s.connectToServer(InstanceServer::SocketPath());
    ASSERT_TRUE(s.waitForConnected(1000));
    s.write("HELLO!\n");
    s.waitForBytesWritten(1000);
    // The client never disconnects, so this state means the server has dealt with the request and
    // hung up. Checking raised any earlier would pass without proving anything.
    EXPECT_TRUE(WaitFor([&] { return s.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(raised, 0);
}

TEST(ErrorBox, CodesChooseTheText) {
    EXPECT_TRUE(ErrorCodeText(6, 0).isEmpty());
    EXPECT_EQ(ErrorCodeText(7, EACCES), GetSystemErrorText(EACCES));
    EXPECT_EQ(ErrorCodeText(8, 0), "An internal error occurred.\n 0x00000008");
    // The code is padded to eight lower-case hex digits: newline, blank and "0x0000001f" make the
    // 12 characters compared.
    EXPECT_EQ(ErrorCodeText(0x1F, 0).right(12), "\n 0x0000001f");
    QStringList shown;
    SetErrorBoxHook([&](const QString& t) { shown << t; });
    ShowErrorCode(6, 0);
    ShowErrorCode(8, 0);
    SetErrorBoxHook({});
    // Two calls but one box: code 6 has an empty text, and an empty text shows nothing.
    EXPECT_EQ(shown.size(), 1);
}

}  // namespace
