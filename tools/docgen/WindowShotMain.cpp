// u8windowshot OUT.png: starts the emulator's main window on Qt's offscreen platform, lets the
// firmware work out a calculation typed on the face, and saves a picture of the window for the
// user's guide. Runs at build time with folders of its own: it never reads or writes the
// configuration, runtime folder or saved calculator memory of the person building.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app/CTavrolinEmulatorDlg.h"
#include "model/KeyLogFont.h"
#include "model/ModelLibrary.h"
#include "tools/session/ScratchSession.h"

namespace {

// sin 30 = on the face: the picture shows an input line and its result.
constexpr KeyCodePair kKeys[] = {{0x20, 0x04}, {0x10, 0x20}, {0x80, 0x20}, {0x08, 0x40}};

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(20);
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: u8windowshot OUT.png\n");
        return 2;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "u8windowshot: no temporary folder\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareScratchSession(scratch.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrolin-emulator"));
    // As the program does before its window is made: without the key-log font the KeyLog button
    // would be shown disabled, which is not what a user sees.
    if (!RegisterKeyLogFont()) {
        std::fprintf(stderr, "u8windowshot: the key-log font cannot be loaded\n");
        return 1;
    }

    int saved = 1;
    {
        CTavrolinEmulatorDlg dlg((scratch.path() + QStringLiteral("/calculator.tmp")).toStdString());
        dlg.Init();
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg)) {
            std::fprintf(stderr, "u8windowshot: the window was not shown\n");
            return 1;
        }
        // The boot screen first, then each key on the face as a user clicks it.
        WaitFor([&] { return dlg.Core().GetLcdImage() != LcdImage{}; }, 10000);
        for (const KeyCodePair& key : kKeys) {
            KeyInfo info{};
            if (!dlg.Face().FindKey(key, &info)) continue;
            QTest::mouseClick(dlg.FaceArea(), Qt::LeftButton, {}, dlg.Face().KeyScreenRect(info).center());
            QTest::qWait(150);
        }
        // Done when the display has stayed the same for a while.
        LcdImage last = dlg.Core().GetLcdImage();
        int still = 0;
        WaitFor(
            [&] {
                const LcdImage now = dlg.Core().GetLcdImage();
                still = now == last ? still + 1 : 0;
                last = now;
                return still >= 15;
            },
            10000);
        QTest::qWait(100);
        const QPixmap shot = dlg.grab();
        saved = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
        if (saved) std::fprintf(stderr, "u8windowshot: cannot write %s\n", argv[1]);
        dlg.close();
    }
    return saved;
}
