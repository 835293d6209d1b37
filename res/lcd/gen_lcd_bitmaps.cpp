// Draws the display's bitmaps into a folder, one PNG per resource id: the LCD canvases and the
// indicator strips (lit strips with the 20 symbols, unlit strips plain) at their three widths.
// Run at build time: gen_lcd_bitmaps <output folder>.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>

#include "SmallStrip.h"
#include "StripSymbols.h"
#include "display/StripEdges.h"

namespace {

const QColor kLcdGreen(214, 227, 214);
const QColor kDisplayInk(49, 49, 49);

bool Save(const QImage& image, const QDir& dir, int id) {
    const QString path = dir.filePath(QStringLiteral("%1.png").arg(id));
    if (image.save(path)) return true;
    std::fprintf(stderr, "gen_lcd_bitmaps: cannot write %s\n", qPrintable(path));
    return false;
}

QImage Solid(int w, int h, const QColor& colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The lit strip: every segment's symbol drawn into that segment's columns of this strip.
QImage LitStrip(int w, int h, const std::array<int, kLcdSegmentCount>& edges, const QColor& ink,
                const QColor& paper) {
    QImage image = Solid(w, h, paper);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    int left = 0, left3 = 0;
    for (int i = 0; i < kLcdSegmentCount; ++i) {
        const int right = edges[static_cast<size_t>(i)];
        const int right3 = kStripEdgesX3[static_cast<size_t>(i)];
        p.save();
        p.setClipRect(QRect(left, 0, right - left, h));
        p.translate(left, 0);
        p.scale(static_cast<double>(right - left) / (right3 - left3), h / 24.0);
        DrawStripSymbol(p, i, right3 - left3, ink, paper);
        p.restore();
        left = right;
        left3 = right3;
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_lcd_bitmaps <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) return 1;

    QImage mono(192, 63, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);

    bool ok = true;
    ok &= Save(Solid(192, 63, kLcdGreen), dir, 135);
    ok &= Save(mono, dir, 138);
    ok &= Save(LitStrip(576, 24, kStripEdgesX3, kDisplayInk, kLcdGreen), dir, 136);
    ok &= Save(Solid(575, 24, kLcdGreen), dir, 146);
    ok &= Save(SmallLitStrip(), dir, 140);
    ok &= Save(Solid(192, 8, Qt::white), dir, 145);
    ok &= Save(LitStrip(384, 17, kStripEdgesX2, Qt::black, Qt::white), dir, 139);
    ok &= Save(Solid(384, 17, Qt::white), dir, 141);
    ok &= Save(LitStrip(576, 24, kStripEdgesX3, Qt::black, Qt::white), dir, 144);
    ok &= Save(Solid(576, 24, Qt::white), dir, 142);
    return ok ? 0 : 1;
}
