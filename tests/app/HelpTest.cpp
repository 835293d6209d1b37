// The Help menu as a user meets it: the documents found through the installation record and
// handed to the desktop (a URL handler of the test stands in for the viewer and the browser), the
// online manual, the About box with the firmware identification it stores, and the documents the
// build makes (the user's guide as a PDF that names every menu item, the licence as RTF).
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "EmulatorWindow.h"
#include "UrlRecorder.h"
#include "app/AppIds.h"
#include "app/CAboutDlg.h"
#include "app/CTavrolinEmulatorDlg.h"
#include "app/CUrlLinkedStaticText.h"
#include "app/EmulatorSettings.h"
#include "app/HelpDocuments.h"
#include "app/InstallInfo.h"
#include "app/Profile.h"
#include "app/Tavrolin_ToolBar.h"
#include "model/KeyLogFont.h"

namespace {

// A record of the test's own, in a scratch folder, read instead of the program's.
class TestRecord {
  public:
    TestRecord() { InstallInfo::SetRecordPathForTest(Path()); }
    ~TestRecord() { InstallInfo::SetRecordPathForTest(QString()); }
    TestRecord(const TestRecord&) = delete;
    TestRecord& operator=(const TestRecord&) = delete;

    QString Path() const { return dir.filePath(QStringLiteral("TavrolinEmulator1.ini")); }
    QString Folder() const { return dir.path(); }
    // Writes the record with the given values (a null text leaves the value out).
    void Write(const QString& help, const QString& version = QStringLiteral("1")) const {
        QFile::remove(Path());
        QSettings record(Path(), QSettings::IniFormat);
        record.beginGroup(InstallInfo::RecordGroup());
        if (!version.isNull()) record.setValue(QStringLiteral("VERSION"), version);
        record.setValue(QStringLiteral("Dir"), QStringLiteral("/opt/tavrolin/bin"));
        if (!help.isNull()) record.setValue(QStringLiteral("HELP"), help);
        record.setValue(QStringLiteral("MANUAL"), QStringLiteral("EmulatorUsersGuide.pdf"));
        record.endGroup();
        record.sync();
    }
    // Puts both documents into folder.
    static void MakeDocuments(const QString& folder) {
        QDir().mkpath(folder);
        for (const char* name : {helpdoc::kUsersGuideFile, helpdoc::kLicenseFile}) {
            QFile f(folder + '/' + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("document");
        }
    }

  private:
    QTemporaryDir dir;
};

QString WithoutMnemonic(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// ------------------------------------------------------------------ the installation record

TEST(InstallRecord, ValuesAreReadUnderTheModelsVersionGroup) {
    TestRecord record;
    struct Case {
        const char* version;
        uint32_t expected;
    } cases[] = {{"1", 1}, {"4294967295", 0xFFFFFFFFu}, {"4294967296", 0}, {"not a number", 0}};
    for (const Case& c : cases) {
        record.Write(QStringLiteral("/usr/share/doc/tavrolin-emulator"), QString::fromLatin1(c.version));
        const InstallInfo info;
        EXPECT_TRUE(info.found);
        EXPECT_EQ(info.version, c.expected) << c.version;
        EXPECT_EQ(info.helpDir, QStringLiteral("/usr/share/doc/tavrolin-emulator"))
            << "other values still read";
        EXPECT_EQ(info.dir, QStringLiteral("/opt/tavrolin/bin"));
        EXPECT_EQ(info.manual, QStringLiteral("EmulatorUsersGuide.pdf"));
    }
}

TEST(InstallRecord, MissingRecordAndMissingHelpValue) {
    TestRecord record;  // not written yet
    {
        const InstallInfo info;
        EXPECT_FALSE(info.found);
        QString out = QStringLiteral("unchanged");
        EXPECT_FALSE(info.GetHelpDir(out));
        EXPECT_EQ(out, QStringLiteral("unchanged"));
    }
    record.Write(QString());
    const InstallInfo info;
    EXPECT_TRUE(info.found) << "the record is there, only its HELP value is not";
    EXPECT_TRUE(info.helpDir.isEmpty());
}

TEST(InstallRecord, TheBuildTreesRecordNamesTheBuiltDocuments) {
    const InstallInfo info;  // the program's own record: this test runs from the build tree's bin
    ASSERT_TRUE(info.found) << qPrintable(InstallInfo::RecordPath());
    QString help;
    ASSERT_TRUE(info.GetHelpDir(help));
    for (const char* name : {helpdoc::kUsersGuideFile, helpdoc::kLicenseFile})
        EXPECT_TRUE(QFileInfo(JoinHelpPath(help, QLatin1String(name))).isFile()) << name;
}

TEST(ProductInfo, VersionText) { EXPECT_EQ(ProductInfo().GetVersion(), QStringLiteral("01.00.0000.0000")); }

// ------------------------------------------------------------------ the Help menu's commands

class HelpMenuTest : public EmulatorWindow {
  protected:
    UrlRecorder recorder;

    void SetUp() override { Start(); }
    // Chooses a menu item as the user does: the menu opens (its texts and checks are set), then
    // the item is triggered.
    void Choose(int id) {
        QAction* a = dlg->MenuAction(id);
        ASSERT_NE(a, nullptr) << id;
        for (QMenu* m : dlg->findChildren<QMenu*>())
            if (m->actions().contains(a)) emit m->aboutToShow();
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // Runs check inside the modal run of the About box, then closes the box with its OK button.
    void InAboutBox(const std::function<void(CAboutDlg*)>& check) {
        bool ran = false;
        auto* poll = new QTimer(dlg.get());
        QObject::connect(poll, &QTimer::timeout, dlg.get(), [&, poll] {
            auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            ran = true;
            // As on the screen: the box is shown and drawn before the user can act on it.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            box->repaint();
            check(box);
            QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        });
        poll->start(10);
        Choose(cmd::kAppAbout);
        EXPECT_TRUE(ran) << "the About box was not shown";
    }
};

TEST_F(HelpMenuTest, DocumentsOpenFromTheRecordsHelpFolderOncePerCommand) {
    TestRecord record;
    const QString docs = record.Folder() + QStringLiteral("/docs");
    TestRecord::MakeDocuments(docs);
    struct Case {
        QString help;
        int command;
        const char* file;
    } cases[] = {
        {docs, cmd::kEmulatorManual, helpdoc::kUsersGuideFile},
        {docs + '/', cmd::kEmulatorManual, helpdoc::kUsersGuideFile},
        {docs, cmd::kLicense, helpdoc::kLicenseFile},
        {docs + '/', cmd::kLicense, helpdoc::kLicenseFile},
    };
    for (const Case& c : cases) {
        record.Write(c.help);
        recorder.opened.clear();
        Choose(c.command);
        ASSERT_EQ(recorder.opened.size(), 1) << qPrintable(c.help) << " " << c.file;
        EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(docs + '/' + QLatin1String(c.file)))
            << "one '/' between folder and file, whatever the record's folder ends with";
    }
}

TEST_F(HelpMenuTest, NoRecordNoHelpFolderOrNoDocumentOpensNothing) {
    TestRecord record;
    const QString docs = record.Folder() + QStringLiteral("/docs");
    for (int command : {cmd::kEmulatorManual, cmd::kLicense}) {
        recorder.opened.clear();
        QFile::remove(record.Path());
        Choose(command);
        EXPECT_TRUE(recorder.opened.isEmpty()) << "no record";
        record.Write(QString());
        Choose(command);
        EXPECT_TRUE(recorder.opened.isEmpty()) << "no HELP value";
        record.Write(docs);  // the folder named, the documents not there
        Choose(command);
        EXPECT_TRUE(recorder.opened.isEmpty()) << "no document";
    }
    QString path = QStringLiteral("left over");
    EXPECT_EQ(OpenHelpDocument(path, QLatin1String(helpdoc::kUsersGuideFile)), 0);
    EXPECT_EQ(path, JoinHelpPath(docs, QLatin1String(helpdoc::kUsersGuideFile)));
    QFile::remove(record.Path());
    EXPECT_EQ(OpenHelpDocument(path, QLatin1String(helpdoc::kUsersGuideFile)), 0);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(OpenManual(3));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w != dlg.get() && w->isWindow() && qobject_cast<QDialog*>(w))
            << "nothing is shown";
}

TEST_F(HelpMenuTest, TheModelsManualItemOpensTheOnlineManual) {
    Choose(cmd::kManual);
    EXPECT_EQ(dlg->MenuAction(cmd::kManual)->text(), AppModelName() + QStringLiteral(" &Manual"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl(QLatin1String(apptext::kManualAddress)));
    EXPECT_TRUE(recorder.opened[0].path().endsWith(QStringLiteral("/manual/calc/")));
}

// The identification at 0x3FFEE of the built firmware image: 6 characters, 2 characters and the
// two check bytes at 0x3FFF6 as four hexadecimal digits, the byte at 0x3FFF6 first.
QString IdentificationInImage() {
    QFile image(QStringLiteral(U8_FIRMWARE_BIN));
    if (!image.open(QIODevice::ReadOnly)) return QStringLiteral("no image");
    const QByteArray bytes = image.readAll();
    if (bytes.size() < 0x3FFF8) return QStringLiteral("short image");
    auto text = [&](int at, int n) {
        QByteArray part = bytes.mid(at, n);
        const qsizetype zero = part.indexOf('\0');
        return QString::fromLatin1(zero < 0 ? part : part.left(zero));
    };
    return text(0x3FFEE, 6) + ' ' + text(0x3FFF4, 2) + ' ' +
           QStringLiteral("%1%2")
               .arg(static_cast<uint8_t>(bytes[0x3FFF6]), 2, 16, QLatin1Char('0'))
               .arg(static_cast<uint8_t>(bytes[0x3FFF7]), 2, 16, QLatin1Char('0'));
}

TEST_F(HelpMenuTest, AboutBoxTextsAndModalRegistration) {
    InAboutBox([&](CAboutDlg* box) {
        EXPECT_EQ(box->windowTitle(),
                  QStringLiteral("About ") + AppModelName() + QStringLiteral(" Emulator"));
        EXPECT_EQ(box->windowTitle(), MakeAboutCaption());
        EXPECT_EQ(box->VersionLine()->text(), QStringLiteral("Version 01.00.0000.0000 "));
        EXPECT_EQ(box->SiteText()->text(), QStringLiteral("Visit our Education website at:"));
        EXPECT_TRUE(box->SiteText()->alignment() & Qt::AlignRight);
        EXPECT_EQ(box->Link()->Text(), QLatin1String(apptext::kSiteAddress));
        EXPECT_EQ(box->Link()->Url(), QLatin1String(apptext::kSiteAddress));
        ASSERT_NE(box->Icon()->pixmap().isNull(), true);
        EXPECT_EQ(box->OkButton()->text(), QStringLiteral("OK"));
        EXPECT_TRUE(box->OkButton()->isDefault());
        EXPECT_EQ(dlg->ModalDialog(), box) << "registered while it runs";
    });
    EXPECT_EQ(dlg->ModalDialog(), nullptr) << "cleared after the run";
}

TEST_F(HelpMenuTest, EveryOpeningStoresTheFirmwaresIdentification) {
    const QString expected = IdentificationInImage();
    ASSERT_EQ(expected.split(' ').size(), 3) << qPrintable(expected);
    for (int opening = 0; opening < 2; ++opening) {
        profile::WriteString("R_VER", QStringLiteral("stale"));
        InAboutBox([](CAboutDlg*) {});
        EXPECT_EQ(EmulatorSettings(true).romVersion.toStdString(), expected.toStdString())
            << "opening " << opening;
    }
}

TEST_F(HelpMenuTest, TheLinkOpensTheSiteOnlyFromInsideItsText) {
    InAboutBox([&](CAboutDlg* box) {
        CUrlLinkedStaticText* link = box->Link();
        const int textWidth = QFontMetrics(box->font()).horizontalAdvance(link->Text());
        ASSERT_LT(textWidth + 2, link->width()) << "the control is wider than its text";
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 1, 2));
        EXPECT_TRUE(recorder.opened.isEmpty()) << "a click right of the text opens nothing";
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_EQ(recorder.opened.size(), 1);
        EXPECT_EQ(recorder.opened[0], QUrl(QLatin1String(apptext::kSiteAddress)));
    });
}

// ------------------------------------------------------------------ the built documents

// Runs a poppler tool; true when it ended well. What it prints goes to *output when asked for.
bool RunPoppler(const QString& tool, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.start(tool, arguments);
    const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    return ok;
}

int PdfPageCount(const QString& pdf) {
    QString info;
    if (!RunPoppler(QStringLiteral("pdfinfo"), {pdf}, &info)) return 0;
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

// As a reader sees it: ligatures such as "fi" read as their letters.
QString AsRead(const QString& text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

// The text of the PDF, or of its page `page` alone, with its lines kept when layout is asked for.
QString PdfText(const QString& pdf, int page = 0, bool layout = false) {
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    if (layout) arguments << QStringLiteral("-layout");
    QString text;
    if (!RunPoppler(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"), &text)) return {};
    return text;
}

TEST_F(HelpMenuTest, TheUsersGuideIsAPdfOfSeveralPagesNamingEveryMenuItem) {
    const QString pdf = QStringLiteral(U8_USERS_GUIDE_PDF);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(pdf);
    EXPECT_TRUE(file.read(5) == "%PDF-");
    const QString text = AsRead(PdfText(pdf));
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the guide";
    EXPECT_GT(PdfPageCount(pdf), 1);

    QStringList items;
    for (QAction* menu : dlg->findChild<QMenuBar*>()->actions()) {
        items << WithoutMnemonic(menu->text());
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
            emit m->aboutToShow();  // the texts that are set when the menu opens
            for (QAction* a : m->actions()) {
                if (a->isSeparator()) continue;
                items << WithoutMnemonic(a->text());
                if (a->menu()) walk(a->menu());
            }
        };
        walk(menu->menu());
    }
    EXPECT_GE(items.size(), 19);
    // The tool windows by their titles, and the key log's own commands.
    items << QStringLiteral("Pop-up Display") << QStringLiteral("QR Code Display") << QStringLiteral("KeyLog")
          << QStringLiteral("Copy") << QStringLiteral("Select All") << QStringLiteral("Clear All")
          << MakeAboutCaption();
    for (const QString& item : items) EXPECT_TRUE(text.contains(item.simplified())) << qPrintable(item);
}

TEST_F(HelpMenuTest, TheGuidesPictureIsTheWholeWindowAsTheUserSeesItPixelForPixel) {
    ASSERT_TRUE(RegisterKeyLogFont()) << "the program loads the font before its window is made";
    Start();
    const QImage picture =
        QImage(QStringLiteral(U8_MAIN_WINDOW_PICTURE)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull()) << U8_MAIN_WINDOW_PICTURE;
    EXPECT_EQ(picture.size(), dlg->size()) << "the picture shows the window at its real size";

    // The toolbar as it is on the screen: with the key-log font loaded, KeyLog is enabled.
    const auto* toolbar = dlg->findChild<Tavrolin_ToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_TRUE(toolbar->IsKeylogButtonEnabled());
    const QRect bar(toolbar->mapTo(dlg.get(), QPoint()), toolbar->size());
    const QImage window = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(picture.copy(bar) == window.copy(bar)) << "the picture's toolbar differs from the window's";

    // The guide holds the picture unchanged: not scaled down, not compressed with losses.
    QTemporaryDir extracted;
    ASSERT_TRUE(
        RunPoppler(QStringLiteral("pdfimages"), {QStringLiteral("-png"), QStringLiteral(U8_USERS_GUIDE_PDF),
                                                 extracted.path() + QStringLiteral("/image")}));
    bool found = false;
    QStringList seen;
    for (const QFileInfo& file : QDir(extracted.path()).entryInfoList(QDir::Files, QDir::Name)) {
        const QImage image = QImage(file.filePath()).convertToFormat(QImage::Format_RGB32);
        seen << QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        found = found || image == picture;
    }
    EXPECT_TRUE(found) << "no picture in the guide equals the window's picture; the guide has "
                       << qPrintable(seen.join(QStringLiteral(", ")));
}

// A page that ends far above its bottom margin, with more to come, is a hole in the printed guide.
TEST(BuiltDocuments, EveryPageOfTheGuideButTheLastIsFull) {
    QTemporaryDir pages;
    ASSERT_TRUE(RunPoppler(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("36"),
                            QStringLiteral(U8_USERS_GUIDE_PDF), pages.path() + QStringLiteral("/page")}));
    const QFileInfoList files = QDir(pages.path()).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 1);
    for (int i = 0; i + 1 < files.size(); ++i) {
        const QImage page = QImage(files[i].filePath()).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(page.isNull());
        int lowest = -1;  // the lowest row that holds ink
        for (int y = page.height() - 1; y >= 0 && lowest < 0; --y) {
            const uchar* row = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x)
                if (row[x] < 160) {
                    lowest = y;
                    break;
                }
        }
        EXPECT_GT(lowest, page.height() * 3 / 4)
            << "page " << i + 1 << " ends at row " << lowest << " of " << page.height();
    }
}

// The headings of the guide's source, as they read.
QStringList GuideHeadings() {
    QFile source(QStringLiteral(U8_USERS_GUIDE_SOURCE));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList headings;
    const QRegularExpression heading(QStringLiteral("^#{1,6}\\s+(.+)$"));
    for (const QString& line : QString::fromUtf8(source.readAll()).split('\n')) {
        const QRegularExpressionMatch match = heading.match(line);
        if (match.hasMatch()) headings << AsRead(match.captured(1));
    }
    return headings;
}

// A page break falls between whole lines, and each line is in the PDF once: a line drawn on both
// sides of a break (cut off by the page's edge on one) is read, copied and found twice. A heading
// never ends a page, neither whole nor the first part of one that the break cuts.
TEST(BuiltDocuments, TheGuidesPagesBreakBetweenLinesAndKeepHeadingsWithTheirText) {
    const QStringList headings = GuideHeadings();
    ASSERT_GE(headings.size(), 10) << U8_USERS_GUIDE_SOURCE;
    const int count = PdfPageCount(QStringLiteral(U8_USERS_GUIDE_PDF));
    ASSERT_GT(count, 1);
    QList<QStringList> pages;
    for (int page = 1; page <= count; ++page) {
        QStringList lines;
        for (const QString& line : PdfText(QStringLiteral(U8_USERS_GUIDE_PDF), page, true).split('\n'))
            if (!AsRead(line).isEmpty()) lines << AsRead(line);
        ASSERT_FALSE(lines.isEmpty()) << "page " << page << " has no text";
        pages << lines;
    }
    constexpr int kArea = 3;  // the lines at a page's top and at its bottom
    for (int n = 0; n + 1 < pages.size(); ++n) {
        const QStringList bottom = pages[n].mid(pages[n].size() - kArea);
        for (const QString& line : pages[n + 1].mid(0, kArea))
            EXPECT_FALSE(bottom.contains(line)) << "\"" << qPrintable(line) << "\" is at the bottom of page "
                                                << n + 1 << " and the top of page " << n + 2;
        const QString last = pages[n].last();
        for (const QString& heading : headings)
            EXPECT_FALSE(heading == last || heading.startsWith(last + ' '))
                << "page " << n + 1 << " ends with the heading \"" << qPrintable(heading) << '"';
    }
}

TEST(BuiltDocuments, TheLicenceIsAnRtfOfTheMitLicence) {
    QFile file(QStringLiteral(U8_LICENSE_RTF));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    EXPECT_TRUE(rtf.contains("MIT License"));
    EXPECT_TRUE(rtf.contains("Copyright (c) 2026 the Tavrolin Emulator developers"));
    EXPECT_TRUE(rtf.contains("THE SOFTWARE IS PROVIDED \"AS IS\""));
}

}  // namespace
