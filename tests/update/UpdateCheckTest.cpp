// The update check against a local server: what is sent, which answers count, one request at a
// time, failures and time-outs that end quietly, and a manager destroyed while a request is out.
#include <gtest/gtest.h>

#include <QSysInfo>
#include <QTest>

#include "app/AppMessages.h"
#include "core/ModelName.h"
#include "tests/update/EventWaits.h"
#include "tests/update/LocalHttpServer.h"
#include "update/CAppUpdateManager.h"

namespace {

struct UpdateCheck : ::testing::Test {
    LocalHttpServer server;
    std::vector<uint32_t> posted;
    std::unique_ptr<CAppUpdateManager> manager = MakeManager();

    std::unique_ptr<CAppUpdateManager> MakeManager() {
        auto m = std::make_unique<CAppUpdateManager>(
            [this](uint32_t message, uintptr_t, intptr_t) { posted.push_back(message); });
        m->SetServer(server.Address());
        return m;
    }
    // Runs one check to its end; false when it did not end.
    bool CheckAndWait() {
        const size_t before = posted.size();
        if (manager->CheckUpdate() != 1) return false;
        return QTest::qWaitFor([&] { return posted.size() > before; }, 10000);
    }
    void SetUp() override { ASSERT_TRUE(server.Listening()); }
};

TEST_F(UpdateCheck, OnlyStatus200WithTheBody1MeansAnUpdate) {
    const struct {
        const char* what;
        int status;
        QByteArray body;
        int result;
    } cases[] = {
        {"1", 200, "1", 1},
        {"0", 200, "0", 0},
        {"1 and a line feed: one UTF-16 unit that is no digit", 200, "1\n", 0},
        {"empty", 200, "", -1},
        {"404 with 1", 404, "1", -1},
        {"500 with 1", 500, "1", -1},
        {"202 with 1", 202, "1", -1},
        {"1 followed by zeros up to 2048 bytes", 200, QByteArray("1") + QByteArray(2047, '\0'), 1},
        {"2049 bytes", 200, QByteArray("1") + QByteArray(2048, '\0'), -1},
        {"1 MB", 200, QByteArray(1 << 20, '1'), -1},
        {"UTF-16LE 12", 200, QByteArray("1\0002\0", 4), 12},
        {"UTF-16LE blank and 1", 200,
         QByteArray(" \0"
                    "1\0",
                    4),
         1},
    };
    for (const auto& c : cases) {
        server.Answer(c.status, c.body);
        const size_t before = posted.size();
        ASSERT_TRUE(CheckAndWait()) << c.what;
        // The reply's last signals are handled; the next check drops the request and them.
        ASSERT_TRUE(PostedEventsHandled()) << c.what;
        EXPECT_EQ(posted.size(), before + 1) << c.what << ": one message per check";
        EXPECT_EQ(posted.back(), WM_EMU_UPDATE_CHECKED);
        EXPECT_EQ(manager->result, c.result) << c.what;
        EXPECT_EQ(manager->IsUpdateAvailable(), c.result == 1) << c.what;
        EXPECT_FALSE(manager->IsBusy()) << c.what;
    }
    EXPECT_EQ(server.heads.size(), static_cast<qsizetype>(std::size(cases)));
}

TEST_F(UpdateCheck, RequestLineAndUserAgent) {
    manager->version = QStringLiteral("01.00.0000.0000");
    manager->SetAppName(QStringLiteral("Tavrolin Emulator"));
    manager->lang = QStringLiteral("en");
    manager->os = QStringLiteral("01");
    manager->SetAppSubName(QString::fromLatin1(MODEL_NAME));
    manager->userAgent = manager->app + QStringLiteral("/1.0.0.0; ") + OsVersion::Current().GetDisplayName();
    ASSERT_TRUE(CheckAndWait());
    ASSERT_EQ(server.heads.size(), 1);
    const QList<QByteArray> lines = server.heads[0].split('\n');
    EXPECT_EQ(
        lines[0].trimmed(),
        "GET /API/check/os_check?version=01.00.0000.0000&app=Tavrolin_Emulator&appsub=kv-40_170TR_Q_Q_GT"
        "&lang=en&os=01&license=&key= HTTP/1.1");
    EXPECT_TRUE(lines.contains("User-Agent: Tavrolin_Emulator/1.0.0.0; Linux " +
                               QSysInfo::kernelVersion().section('.', 0, 1).toLatin1() + '\r'))
        << server.heads[0].toStdString();
}

TEST_F(UpdateCheck, ValuesArePercentEncoded) {
    manager->SetAppName(QStringLiteral("a b/c"));
    manager->license = QStringLiteral("x&key=1#y é");
    manager->lang = QStringLiteral("?%");
    ASSERT_TRUE(CheckAndWait());
    ASSERT_EQ(server.heads.size(), 1);
    const QByteArray line = server.heads[0].left(server.heads[0].indexOf('\r'));
    EXPECT_EQ(line,
              "GET /API/check/os_check?version=0.0.0.0&app=a_b_c&appsub=&lang=%3F%25&os="
              "&license=x%26key%3D1%23y%20%C3%A9&key= HTTP/1.1");
}

TEST_F(UpdateCheck, OneRequestAtATimeAndALaterCheckWorks) {
    server.Silent();
    ASSERT_EQ(manager->CheckUpdate(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heads.size() == 1; }, 10000));
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_EQ(manager->CheckUpdate(), 0) << "busy: nothing is started";
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_TRUE(manager->IsBusy()) << "the first request is still the one out";
    EXPECT_EQ(server.heads.size(), 1);
    EXPECT_TRUE(posted.empty());

    // Dropped without an answer, the request is sent once more (as HTTP allows) and refused.
    server.Answer(503, "1");
    server.CloseSilent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.empty(); }, 10000));
    EXPECT_EQ(manager->result, -1);
    EXPECT_FALSE(manager->IsBusy());

    server.Answer(200, "1");
    ASSERT_TRUE(CheckAndWait());
    EXPECT_TRUE(manager->IsUpdateAvailable());
}

TEST_F(UpdateCheck, NoListenerEndsQuietly) {
    const QString nobody = AddressWithoutListener();
    ASSERT_FALSE(nobody.isEmpty());
    ASSERT_TRUE(manager->SetServer(nobody));
    ASSERT_TRUE(CheckAndWait());
    EXPECT_EQ(manager->result, -1);
    ASSERT_TRUE(CheckAndWait()) << "a later check starts afresh";
    EXPECT_EQ(manager->result, -1);
}

TEST_F(UpdateCheck, ASilentServerTimesOut) {
    manager->timeouts.send = manager->timeouts.receive = 300;
    server.Silent();
    ASSERT_TRUE(CheckAndWait()) << "the time-out ends the request";
    EXPECT_EQ(manager->result, -1);
    EXPECT_FALSE(manager->IsBusy());
}

TEST_F(UpdateCheck, ASlowAnswerWithinTheTimeOutsCounts) {
    // The limit for resolving and connecting ends once the request is out.
    manager->timeouts.resolve = manager->timeouts.connect = 500;
    server.Answer(200, "1");
    server.Delay(2000);
    ASSERT_TRUE(CheckAndWait());
    EXPECT_EQ(manager->result, 1);
}

TEST_F(UpdateCheck, DestroyedWhileARequestIsOut) {
    server.Silent();
    ASSERT_EQ(manager->CheckUpdate(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heads.size() == 1; }, 10000));
    manager.reset();
    server.CloseSilent();
    // A whole check of a new manager runs after the drop: the old request's end had its chance.
    server.Answer(200, "0");
    manager = MakeManager();
    ASSERT_TRUE(CheckAndWait());
    EXPECT_EQ(posted.size(), 1u) << "nothing reaches the window after the manager is gone";
}

TEST_F(UpdateCheck, ServerAddresses) {
    const struct {
        const char* server;
        const char* checkUrl;  // empty: refused
    } cases[] = {
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123/API/check/os_check"},
        {"http://updates.example.org/", "http://updates.example.org/API/check/os_check"},
        {" https://updates.example.org ", "https://updates.example.org/API/check/os_check"},
        {"http://[::1]:8080", "http://[::1]:8080/API/check/os_check"},
        {"", ""},
        {"127.0.0.1:8123", ""},
        {"ftp://updates.example.org", ""},
        {"file:///etc/passwd", ""},
        {"http://updates.example.org/other/path", ""},
        {"http://updates.example.org/?a=1", ""},
        {"http://user:secret@updates.example.org", ""},
        {"http://", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager->SetServer(QString::fromUtf8(c.server)), *c.checkUrl != '\0') << c.server;
        EXPECT_EQ(manager->checkUrl, QString::fromUtf8(c.checkUrl)) << c.server;
    }
    // Refused: a check sends nothing, tells nothing and leaves the next one free.
    EXPECT_EQ(manager->CheckUpdate(), 1);
    EXPECT_FALSE(manager->IsBusy());
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(server.heads.empty());
}

TEST(UpdateAnswer, ReadAsUtf16UpToTheFirstZeroUnit) {
    const struct {
        QByteArray body;
        int result;
    } cases[] = {
        {"1", 1},
        {QByteArray("\0\0001", 3), -1},
        {QByteArray("-\0"
                    "7\0",
                    4),
         -7},
        {QByteArray("9\0"
                    "9\0"
                    "9\0"
                    "9\0"
                    "9\0"
                    "9\0"
                    "9\0"
                    "9\0"
                    "9\0"
                    "9\0"
                    "9\0",
                    22),
         INT_MAX},
        {"ab", 0},
        {QByteArray(4096, '\0'), -1},
        // Only the first 2048 bytes count: a digit beyond them is never read.
        {QByteArray(" \0", 2).repeated(1024) + QByteArray("7\0", 2), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPHttpRequest::ParseResult(c.body), c.result) << c.body.toHex().left(40).toStdString();
}

TEST(UpdateNames, SpacesAndSlashesBecomeUnderscores) {
    CAppUpdateManager m(nullptr);
    m.SetAppName(QStringLiteral("Tavrolin Emulator"));
    m.SetAppSubName(QStringLiteral("kv-40/170TR Q/Q GT"));
    EXPECT_EQ(m.app, "Tavrolin_Emulator");
    EXPECT_EQ(m.appSub, "kv-40_170TR_Q_Q_GT");
    m.SetAppName(QStringLiteral("Plain"));
    EXPECT_EQ(m.app, "Plain");
}

}  // namespace
