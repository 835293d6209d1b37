// Build-time tool: renders the calculator face to a PNG, which the build then embeds as a
// resource. Run with QT_QPA_PLATFORM=offscreen.
//
//     u8facegen OUTPUT.png [FONT.ttf ...]
//
// The fonts given are loaded first, so the artwork does not depend on the fonts installed.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "FacePainter.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: u8facegen OUTPUT.png [FONT.ttf ...]\n");
        return 2;
    }
    QString family = QStringLiteral("DejaVu Sans");
    for (qsizetype i = 2; i < args.size(); ++i) {
        const int id = QFontDatabase::addApplicationFont(args[i]);
        if (id < 0) {
            std::fprintf(stderr, "u8facegen: cannot load font %s\n", qPrintable(args[i]));
            return 1;
        }
        if (i == 2) family = QFontDatabase::applicationFontFamilies(id).value(0, family);
    }
    const QImage face = PaintFace(family);
    if (!face.save(args[1], "PNG")) {
        std::fprintf(stderr, "u8facegen: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
