// The embedded face image and key-log font, as the display and the key log will read them.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>
#include <cstdlib>
#include <string_view>

#include "model/FaceBitmap.h"
#include "model/KeyLogFont.h"
#include "model/KeyTable.h"
#include "model/ModelLibrary.h"

namespace {

TEST(FaceBitmap, HasTheLibrarySizeAndIsANewImageEachTime) {
    QImage a, b;
    ASSERT_TRUE(LoadFaceBitmap(&a));
    ASSERT_TRUE(LoadFaceBitmap(&b));
    int w = 0, h = 0;
    GetFaceBitmapSize(&w, &h);
    EXPECT_EQ(a.size(), QSize(w, h));
    a.fill(Qt::red);
    EXPECT_NE(b.pixel(w / 2, h / 2), QColor(Qt::red).rgb()) << "callers share one image";
    EXPECT_FALSE(LoadFaceBitmap(nullptr));
}

// The renderer paints strip and dots onto the glass with unlit parts in the background colour
// RGB(214,227,214); artwork inside those areas would show through between the dots.
TEST(FaceBitmap, DisplayAreasArePlainLcdBackground) {
    QImage face;
    ASSERT_TRUE(LoadFaceBitmap(&face));
    int lx = 0, ly = 0, dx = 0, dy = 0;
    GetFaceLcdOrigin(&lx, &ly);
    GetFaceDotMatrixOrigin(&dx, &dy);
    const QRgb lcd = qRgb(214, 227, 214);
    const QRect areas[] = {QRect(lx, ly, 384, 16), QRect(dx, dy, 384, 126)};
    for (const QRect& r : areas)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ASSERT_EQ(face.pixel(x, y), lcd) << x << "," << y;
}

// Each key is drawn where the table puts it, so that what the user clicks is what the hit test
// finds: a key's dark outline runs along the left column of its rectangle, a clear step from
// what lies outside and from the lighter keytop inside; the arrow keys, drawn on a round pad, have their
// arrow at the rectangle's centre.
TEST(FaceBitmap, KeysAreDrawnAtTheirRectangles) {
    QImage face;
    ASSERT_TRUE(LoadFaceBitmap(&face));
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef& k = *KeyDefAt(i);
        const int midY = k.y + k.height / 2;
        const std::string_view name = k.name;
        if (name == "UP" || name == "DOWN" || name == "LEFT" || name == "RIGHT") {
            EXPECT_GT(face.pixelColor(k.x + k.width / 2, midY).lightness(), 200) << k.name;
            continue;
        }
        const int edge = face.pixelColor(k.x, midY).lightness();
        const int outside = face.pixelColor(k.x - 3, midY).lightness();
        const int inside = face.pixelColor(k.x + 5, midY).lightness();
        EXPECT_LT(edge + 12, inside) << k.name << ": " << outside << " " << edge << " " << inside;
        EXPECT_GT(std::abs(edge - outside) + (inside - edge), 30)
            << k.name << ": no outline at the left edge";
    }
}

TEST(KeyLogFont, RegistersAndHasAGlyphForEveryKey) {
    ASSERT_TRUE(RegisterKeyLogFont());
    EXPECT_TRUE(RegisterKeyLogFont()) << "a second call must not fail";
    char name[32];
    GetKeyLogFontNameA(name, sizeof name);
    EXPECT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(name)));

    QFile file(QStringLiteral(":/model/TavrolinKeys.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRawFont raw(file.readAll(), 24);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), QString::fromLatin1(name));
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef& k = *KeyDefAt(i);
        EXPECT_TRUE(raw.supportsCharacter(QChar(k.logChar))) << k.name;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Test discovery runs the binary without the test environment; it never needs a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
