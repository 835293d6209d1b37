// The update check as the user meets it: the check at start, the Help menu's option, the notice
// with its link and check box, an answer that waits for another dialog, and closing while a
// check is out. The update server is a local one (LocalHttpServer) named by the profile.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include "EmulatorWindow.h"
#include "app/AppIds.h"
#include "app/AppMessages.h"
#include "app/AutoOSupdateDlg.h"
#include "app/CTavrolinEmulatorDlg.h"
#include "app/CUrlLinkedStaticText.h"
#include "app/Profile.h"
#include "tests/update/LocalHttpServer.h"

namespace {

// Answers every update notice that opens, from inside the notice's own loop.
struct NoticeWatcher {
    int shown = 0;
    // Default: Esc.
    std::function<void(AutoOSupdateDlg*)> act = [](AutoOSupdateDlg* d) {
        QTest::keyClick(d, Qt::Key_Escape);
    };
    QTimer timer;
    QPointer<AutoOSupdateDlg> seen;
    NoticeWatcher() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<AutoOSupdateDlg*>(QApplication::activeModalWidget());
            if (!d || d == seen || !d->isVisible()) return;
            seen = d;
            ++shown;
            act(d);
        });
        timer.start();
    }
};

class UpdateNoticeTest : public EmulatorWindow {
  protected:
    NoticeWatcher notices;

    // Waits until the server has had count requests and the last one has been answered and handled.
    bool CheckEnded(qsizetype count) {
        if (!QTest::qWaitFor(
                [&] { return updateServer.heads.size() >= count && !dlg->UpdateManager()->IsBusy(); }, 10000))
            return false;
        // The end of the request posts its answer to the window before the request stops being busy.
        return PostedEventsHandled();
    }
    QAction* Option() const { return dlg->MenuAction(cmd::kAutoUpdateNotify); }
    // The check mark as the Help menu shows it when it opens.
    bool OptionChecked() const {
        auto* help = qobject_cast<QMenu*>(Option()->parent());
        emit help->aboutToShow();
        return Option()->isChecked();
    }
    static int StoredOption() { return profile::GetInt("OSUPDATE", -99); }
};

TEST_F(UpdateNoticeTest, StartUpCheckRequestAndNotice) {
    updateServer.Answer(200, "1");
    QStringList texts;
    QString caption, linkText, linkUrl;
    bool boxTicked = true;
    notices.act = [&](AutoOSupdateDlg* d) {
        caption = d->windowTitle();
        for (QLabel* l : d->findChildren<QLabel*>()) texts << l->text();
        texts << d->disableCheck->text();
        boxTicked = d->disableCheck->isChecked();
        linkText = d->link->Text();
        linkUrl = d->link->Url();
        QTest::keyClick(d, Qt::Key_Escape);
    };
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.shown == 1; }, 10000));
    EXPECT_EQ(caption, "Auto Notification of Update");
    EXPECT_EQ(texts, (QStringList{"A new update is available.", "To access the update page.",
                                  "click here:", "Disable Auto Notification of Update."}));
    EXPECT_FALSE(boxTicked);
    EXPECT_EQ(linkText, apptext::kSiteAddress);
    EXPECT_EQ(linkUrl, apptext::kSiteAddress);

    ASSERT_EQ(updateServer.heads.size(), 1);
    const QList<QByteArray> lines = updateServer.heads[0].split('\n');
    EXPECT_EQ(lines[0].trimmed(),
              "GET /API/check/os_check?version=01.00.0000.0000&app=Tavrolin_Emulator"
              "&appsub=kv-40_170TR_Q_Q_GT&lang=" +
                  GetSystemLanguage().toLatin1() + "&os=01&license=&key= HTTP/1.1");
    EXPECT_TRUE(lines.contains("User-Agent: Tavrolin_Emulator/1.0.0.0; Linux " +
                               QSysInfo::kernelVersion().section('.', 0, 1).toLatin1() + '\r'))
        << updateServer.heads[0].toStdString();

    // Esc saves nothing and the notice does not come again for this check.
    EXPECT_EQ(dlg->Settings().osUpdate, 1);
    EXPECT_EQ(StoredOption(), -99);
    EXPECT_FALSE(dlg->UpdatePending());
    dlg->SendAppMessage(WM_EMU_UPDATE_CHECKED, 0, 0);
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_EQ(notices.shown, 1);
}

TEST_F(UpdateNoticeTest, WithoutUpdateHostTheMakersServerIsAskedThroughTheSystemProxy) {
    // The test's server plays the proxy that the environment names.
    QSettings(profile::FilePath(), QSettings::IniFormat).remove(profile::SectionName() + "/UPDATE_HOST");
    const QByteArray proxy = qgetenv("http_proxy");
    qputenv("http_proxy", updateServer.Address().toLatin1());
    Start();
    const bool asked = CheckEnded(1);
    qputenv("http_proxy", proxy);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(updateServer.heads[0].startsWith("GET " + QByteArray(apptext::kUpdateServer) +
                                                 "/API/check/os_check?"))
        << updateServer.heads[0].toStdString();
}

TEST_F(UpdateNoticeTest, OnlyAnUpdateAnswerShowsTheNotice) {
    const struct {
        const char* what;
        int status;
        QByteArray body;
    } cases[] = {
        {"0", 200, "0"},          {"1 and a line feed", 200, "1\n"},       {"empty", 200, ""},
        {"404 with 1", 404, "1"}, {"1 MB", 200, QByteArray(1 << 20, '1')},
    };
    for (const auto& c : cases) {
        updateServer.Answer(c.status, c.body);
        updateServer.heads.clear();
        Start();
        ASSERT_TRUE(CheckEnded(1)) << c.what;
        EXPECT_EQ(notices.shown, 0) << c.what;
        EXPECT_TRUE(dlg->UpdatePending()) << c.what << ": a later answer of the check could still show it";
        Close();
    }
}

TEST_F(UpdateNoticeTest, NoListenerShowsNothing) {
    const QString nobody = AddressWithoutListener();
    ASSERT_FALSE(nobody.isEmpty());
    profile::WriteString("UPDATE_HOST", nobody);
    Start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dlg->UpdateManager()->result == -1 && !dlg->UpdateManager()->IsBusy(); }, 10000));
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_EQ(notices.shown, 0);
}

TEST_F(UpdateNoticeTest, OkWithTheBoxTickedSwitchesTheOptionOff) {
    updateServer.Answer(200, "1");
    notices.act = [](AutoOSupdateDlg* d) {
        QTest::mouseClick(d->disableCheck, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Return);
    };
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.shown == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return StoredOption() == 0; }, 5000)) << "saved at once";
    EXPECT_FALSE(OptionChecked());
    Close();

    // No check at the next start. A check starts during the start (Init): it would still be out
    // now, or have ended with a second request at the server.
    Start();
    EXPECT_FALSE(dlg->UpdateManager()->IsBusy());
    EXPECT_EQ(updateServer.heads.size(), 1);
    EXPECT_FALSE(dlg->UpdatePending());
}

TEST_F(UpdateNoticeTest, OkWithTheBoxClearKeepsTheOptionOn) {
    updateServer.Answer(200, "1");
    notices.act = [](AutoOSupdateDlg* d) { QTest::keyClick(d, Qt::Key_Return); };
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return StoredOption() == 1; }, 10000));
    EXPECT_EQ(notices.shown, 1);
    EXPECT_TRUE(OptionChecked());
}

TEST_F(UpdateNoticeTest, MenuOptionPersistsAndChecksAtOnce) {
    Start();  // the server answers 0
    ASSERT_TRUE(CheckEnded(1));
    EXPECT_TRUE(Option()->isEnabled());
    EXPECT_TRUE(OptionChecked());

    Option()->trigger();
    EXPECT_EQ(StoredOption(), 0);
    EXPECT_FALSE(OptionChecked());
    // A check starts at the trigger itself: none is out, none reached the server.
    ASSERT_TRUE(PostedEventsHandled());
    EXPECT_FALSE(dlg->UpdateManager()->IsBusy()) << "switching off checks nothing";
    EXPECT_EQ(updateServer.heads.size(), 1) << "switching off checks nothing";

    updateServer.Answer(200, "1");
    Option()->trigger();
    EXPECT_EQ(StoredOption(), 1);
    EXPECT_TRUE(OptionChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.shown == 1; }, 10000)) << "switching on checks at once";
    EXPECT_EQ(updateServer.heads.size(), 2);
}

TEST_F(UpdateNoticeTest, AnswerDuringAnotherDialogWaitsUntilItCloses) {
    Start();  // the server answers 0
    ASSERT_TRUE(CheckEnded(1));
    updateServer.Answer(200, "1");

    QDialog other(dlg.get());
    dlg->SetModalDialog(&other, true);
    other.show();
    Option()->trigger();  // off
    Option()->trigger();  // on: a check at once
    ASSERT_TRUE(CheckEnded(2));
    EXPECT_TRUE(dlg->UpdateManager()->IsUpdateAvailable());
    EXPECT_EQ(notices.shown, 0) << "not while another dialog is open";
    EXPECT_TRUE(dlg->UpdatePending());

    other.close();
    dlg->SetModalDialog(nullptr, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.shown == 1; }, 10000));
    EXPECT_FALSE(dlg->UpdatePending());
}

TEST_F(UpdateNoticeTest, ClosingWhileACheckIsOutEndsAndALaterCheckWorks) {
    updateServer.Silent();
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updateServer.heads.size() == 1; }, 10000));
    EXPECT_TRUE(dlg->UpdateManager()->IsBusy());
    Close();  // must neither hang nor crash
    updateServer.CloseSilent();
    ASSERT_TRUE(PostedEventsHandled());

    updateServer.Answer(200, "1");
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.shown == 1; }, 10000));
}

TEST_F(UpdateNoticeTest, ClosingTheWindowWhileTheNoticeIsOpen) {
    updateServer.Answer(200, "1");
    notices.act = [this](AutoOSupdateDlg*) { dlg->close(); };
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.shown == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_EQ(StoredOption(), 1) << "the close saves the options; the notice saved nothing";
}

}  // namespace
