// The face: hit test, press and release, the pressed key's pixels and frame, the face parts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <ostream>
#include <set>
#include <string>

#include "FakeFace.h"
#include "display/Keyboard.h"

namespace {

KeyInfo Key(int code1, int code2, int x, int y, int w, int h) { return KeyInfo{code1, code2, x, y, w, h}; }

// The face drawn by kb onto a black image of size, whole or its keys part only.
QImage DrawnFace(Keyboard& kb, QSize size, bool keysOnly) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    kb.DrawFace(&p, keysOnly);
    p.end();
    return image;
}

struct FaceFixture : ::testing::Test {
    FakeFace face;
    QWidget window;
    void SetUp() override {
        face.keys = {Key(1, 1, 101, 301, 21, 11),  // its scaled rectangle truncates both ways
                     Key(2, 1, 100, 400, 40, 30),  // a key of 40 x 30
                     Key(4, 1, 200, 500, 40, 40),  // overlaps the next one
                     Key(8, 1, 220, 520, 40, 40)};
    }
};

struct HitCase {
    int x, y;
    int code1;  // 0: no key
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ") -> " << (c.code1 ? "key " + std::to_string(c.code1) : "no key");
}

// A coordinate as part of a test name, which allows no minus sign.
std::string NameOf(int v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); }

class HitTest : public FaceFixture, public ::testing::WithParamInterface<HitCase> {};

// Scale 0.5 and a 20-pixel toolbar: the first key is drawn at (50, 170)-(59, 174) and hit at
// X 50 to 60, Y 170 to 175.
TEST_P(HitTest, PointFindsTheFirstKeyWhoseHitAreaHoldsIt) {
    const HitCase& c = GetParam();
    Keyboard kb(&face);
    kb.topOffset = 20;
    ASSERT_EQ(kb.xScale, 0.5);
    KeyInfo found{};
    const bool hit = kb.FindKey(QPoint(c.x, c.y), &found);
    EXPECT_EQ(hit, c.code1 != 0);
    if (hit) {
        EXPECT_EQ(found.code1, c.code1);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, HitTest,
                         ::testing::Values(HitCase{50, 170, 1}, HitCase{60, 175, 1}, HitCase{55, 172, 1},
                                           HitCase{61, 175, 0}, HitCase{60, 176, 0}, HitCase{49, 172, 0},
                                           HitCase{55, 169, 0},
                                           HitCase{105, 275, 4},  // only in the earlier key
                                           HitCase{115, 280, 4},  // in both overlapping keys
                                           HitCase{130, 290, 8},  // only in the later key
                                           HitCase{-5, -5, 0}),
                         [](const auto& info) {
                             const HitCase& c = info.param;
                             return "At" + NameOf(c.x) + "_" + NameOf(c.y) +
                                    (c.code1 ? "_Key" + std::to_string(c.code1) : "_NoKey");
                         });

TEST_F(FaceFixture, ScreenRectangleOfTheExampleKey) {
    Keyboard kb(&face);
    kb.topOffset = 20;
    EXPECT_EQ(kb.KeyScreenRect(face.keys[0]), QRect(QPoint(50, 170), QPoint(59, 174)));
}

TEST_F(FaceFixture, PairLookupAndPressRelease) {
    Keyboard kb(&face);
    kb.window = &window;
    const KeyCodePair second{2, 1}, unknown{64, 64};
    KeyInfo found{};
    ASSERT_TRUE(kb.FindKey(second, &found));
    EXPECT_EQ(found.x, 100);
    EXPECT_FALSE(kb.FindKey(unknown, &found));

    EXPECT_FALSE(kb.HasKey());
    EXPECT_TRUE(kb.ReleaseKey());  // nothing held: true
    EXPECT_TRUE(kb.PressKey(nullptr, &second));
    EXPECT_EQ(kb.pressedKey, second);
    EXPECT_TRUE(kb.PressKey(nullptr, &second));  // the held key again: still true
    EXPECT_FALSE(kb.PressKey(nullptr, &unknown));
    EXPECT_EQ(kb.pressedKey, second);  // an unknown pair leaves the held key
    EXPECT_FALSE(kb.PressKey(nullptr, nullptr));

    const QPoint onFirst(55, 155);  // scale 0.5, no toolbar
    EXPECT_FALSE(kb.IsOnPressedKey(&onFirst));
    EXPECT_TRUE(kb.PressKey(&onFirst, nullptr));  // switches keys
    EXPECT_EQ(kb.pressedKey, (KeyCodePair{1, 1}));
    EXPECT_TRUE(kb.IsOnPressedKey(&onFirst));
    KeyCodePair held;
    EXPECT_TRUE(kb.GetPressedKey(&held));
    EXPECT_EQ(held, (KeyCodePair{1, 1}));

    EXPECT_TRUE(kb.ReleaseKey());
    EXPECT_FALSE(kb.HasKey());
    EXPECT_FALSE(kb.GetPressedKey(&held));
}

// A widget that remembers the area of every paint it gets.
class PaintRecorder : public QWidget {
  public:
    QRegion painted;
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* e) override {
        painted += e->region();
        ++paints;
    }
};

TEST_F(FaceFixture, PressAndReleaseAskForTheKeysRepaint) {
    PaintRecorder recorder;
    recorder.resize(200, 400);
    recorder.show();
    QCoreApplication::processEvents();
    Keyboard kb(&face);
    kb.window = &recorder;
    auto settle = [&] {
        recorder.painted = QRegion();
        recorder.paints = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    settle();
    const KeyCodePair first{1, 1}, second{2, 1};
    const QRect firstArea = kb.KeyScreenRect(face.keys[0]).adjusted(-2, -2, 2, 2);
    const QRect secondArea = kb.KeyScreenRect(face.keys[1]).adjusted(-2, -2, 2, 2);

    ASSERT_TRUE(kb.PressKey(nullptr, &first));
    settle();
    EXPECT_TRUE(recorder.painted.contains(firstArea));

    ASSERT_TRUE(kb.PressKey(nullptr, &first));  // held again: nothing to repaint
    settle();
    EXPECT_EQ(recorder.paints, 0);

    ASSERT_TRUE(kb.PressKey(nullptr, &second));  // the old key released, the new one pressed
    settle();
    EXPECT_TRUE(recorder.painted.contains(firstArea));
    EXPECT_TRUE(recorder.painted.contains(secondArea));

    ASSERT_TRUE(kb.ReleaseKey());
    settle();
    EXPECT_TRUE(recorder.painted.contains(secondArea));
}

TEST_F(FaceFixture, ReleaseWithoutWindowKeepsTheKey) {
    Keyboard kb(&face);
    const KeyCodePair first{1, 1};
    EXPECT_TRUE(kb.PressKey(nullptr, &first));  // no window: the state still changes
    EXPECT_FALSE(kb.ReleaseKey());
    EXPECT_EQ(kb.pressedKey, first);
    kb.ResetPressedKey();
    EXPECT_FALSE(kb.HasKey());
}

TEST_F(FaceFixture, EmptyTableFindsNothing) {
    face.keys.clear();
    Keyboard kb(&face);
    const QPoint p(55, 155);
    const KeyCodePair pair{1, 1};
    EXPECT_FALSE(kb.PressKey(&p, nullptr));
    EXPECT_FALSE(kb.PressKey(nullptr, &pair));
}

// The frame's pixels, listed stroke by stroke as the pixels each one covers, for the drawn area
// (L, T)-(R, B); written independently of the strokes' end points in the code.
std::set<std::pair<int, int>> FramePixels(int L, int T, int R, int B) {
    std::set<std::pair<int, int>> pixels;
    auto cover = [&](int x0, int x1, int y0, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) pixels.insert({x, y});
    };
    cover(L - 2, L - 1, T + 2, B - 2);
    cover(R + 1, R + 2, T + 2, B - 2);
    cover(L + 2, R - 2, T - 2, T - 1);
    cover(L + 2, R - 2, B + 1, B + 2);
    cover(L - 1, L, T, T + 2);
    cover(L, L + 2, T - 1, T);
    cover(R - 2, R, T - 1, T);
    cover(R, R + 1, T, T + 2);
    cover(L - 1, L, B - 2, B);
    cover(L, L + 2, B, B + 1);
    cover(R - 2, R, B, B + 1);
    cover(R, R + 1, B - 2, B);
    return pixels;
}

struct PressedCase {
    const char* name;
    double scale;
    int topOffset;
};

void PrintTo(const PressedCase& c, std::ostream* os) {
    *os << c.name << ": scale " << c.scale << ", toolbar " << c.topOffset;
}

class PressedKeyPixels : public FaceFixture, public ::testing::WithParamInterface<PressedCase> {};

TEST_P(PressedKeyPixels, InvertedInsideFramedAroundFaceElsewhere) {
    const PressedCase& c = GetParam();
    Keyboard kb(&face);
    kb.SetSize(static_cast<int>(400 * c.scale), static_cast<int>(800 * c.scale), false);
    kb.topOffset = c.topOffset;
    const KeyCodePair pair{2, 1};
    ASSERT_TRUE(kb.PressKey(nullptr, &pair));

    const QSize size(kb.width + 10, kb.height + c.topOffset + 10);
    QImage image = DrawnFace(kb, size, false);

    const QRect key = kb.KeyScreenRect(face.keys[1]);
    const auto frame = FramePixels(key.left(), key.top(), key.right(), key.bottom());
    const QRgb frameColour = qRgb(0x00, 0x80, 0xFF);
    const QRgb faceColour = face.faceColour.rgb();
    const QRgb inverted = qRgb(255 - 200, 255 - 100, 255 - 50);
    for (int y = key.top() - 4; y <= key.bottom() + 4; ++y) {
        for (int x = key.left() - 4; x <= key.right() + 4; ++x) {
            QRgb expected = faceColour;
            if (frame.count({x, y}))
                expected = frameColour;
            else if (key.contains(x, y))
                expected = inverted;
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
    }

    // Released, the same area is plain face again.
    kb.window = &window;
    ASSERT_TRUE(kb.ReleaseKey());
    image = DrawnFace(kb, size, true);
    for (int y = key.top() - 4; y <= key.bottom() + 4; ++y)
        for (int x = key.left() - 4; x <= key.right() + 4; ++x) ASSERT_EQ(image.pixel(x, y), faceColour);
}

INSTANTIATE_TEST_SUITE_P(Scales, PressedKeyPixels,
                         ::testing::Values(PressedCase{"Scale1", 1.0, 0},
                                           PressedCase{"Scale1Toolbar", 1.0, 24},
                                           PressedCase{"Scale1_5", 1.5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys too small for the frame's corners make strokes meet or run backwards; the frame still
// stays within two pixels of the key.
TEST_F(FaceFixture, TinyKeyFrameStaysNearTheKey) {
    face.keys = {Key(1, 1, 100, 400, 4, 2)};
    Keyboard kb(&face);
    kb.SetSize(400, 800, false);
    const KeyCodePair pair{1, 1};
    ASSERT_TRUE(kb.PressKey(nullptr, &pair));
    const QImage image = DrawnFace(kb, QSize(400, 800), false);
    const QRect near = kb.KeyScreenRect(face.keys[0]).adjusted(-2, -2, 2, 2);
    int framePixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0x00, 0x80, 0xFF)) {
                ++framePixels;
                ASSERT_TRUE(near.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(framePixels, 0);
}

TEST_F(FaceFixture, DrawFacePartsAndKeysOnly) {
    Keyboard kb(&face);
    kb.SetSize(400, 800, false);
    kb.topOffset = 10;
    const QImage full = DrawnFace(kb, QSize(400, 820), false);
    const QImage keysOnly = DrawnFace(kb, QSize(400, 820), true);
    EXPECT_EQ(kb.faceWidth, 400);
    EXPECT_EQ(kb.faceHeight, 800);
    EXPECT_EQ(full.pixel(5, 5), qRgb(0, 0, 0));              // above the face: the toolbar
    EXPECT_EQ(full.pixel(5, 10), face.displayColour.rgb());  // display part
    EXPECT_EQ(full.pixel(5, 309), face.displayColour.rgb());
    EXPECT_EQ(full.pixel(5, 310), face.faceColour.rgb());  // keys part from row keysTop
    EXPECT_EQ(full.pixel(399, 809), face.faceColour.rgb());
    EXPECT_EQ(keysOnly.pixel(5, 309), qRgb(0, 0, 0));  // display part left alone
    EXPECT_EQ(keysOnly.pixel(5, 310), face.faceColour.rgb());
}

TEST_F(FaceFixture, WithoutDisplayPartKeysOnlyMakesNoDifference) {
    face.keysTop = 0;
    Keyboard kb(&face);
    const QImage a = DrawnFace(kb, QSize(200, 400), false);
    const QImage b = DrawnFace(kb, QSize(200, 400), true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.pixel(0, 0), face.faceColour.rgb());
}

TEST(DrawThickLine, CoversTheClosedSegmentAndItsCopies) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    DrawThickLine(&p, 2, 3, 2, 6, 2, 1);      // vertical, two columns
    DrawThickLine(&p, 10, 10, 13, 10, 1, 2);  // horizontal, two rows
    DrawThickLine(&p, 17, 17, 17, 17, 1, 1);  // a single point
    p.end();
    std::set<std::pair<int, int>> black;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0)) black.insert({x, y});
    std::set<std::pair<int, int>> expected;
    for (int y = 3; y <= 6; ++y) expected.insert({2, y}), expected.insert({3, y});
    for (int x = 10; x <= 13; ++x) expected.insert({x, 10}), expected.insert({x, 11});
    expected.insert({17, 17});
    EXPECT_EQ(black, expected);
}

// Every key of the model's table is found by a click at its centre, at several scales.
TEST(ModelKeyTable, EveryKeyReachableAtItsCentre) {
    const FaceModel& model = LibraryFaceModel();
    ASSERT_GT(model.GetKeyCount(), 0);
    int faceW = 0, faceH = 0;
    model.GetFaceBitmapSize(&faceW, &faceH);
    for (double scale : {0.5, 1.0, 1.37, 2.0}) {
        Keyboard kb;
        kb.SetSize(static_cast<int>(faceW * scale), static_cast<int>(faceH * scale), false);
        kb.topOffset = 26;
        for (int i = 0; i < model.GetKeyCount(); ++i) {
            KeyInfo key{};
            ASSERT_TRUE(model.GetKeyInfo(i, &key));
            const QRect r = kb.KeyScreenRect(key);
            KeyInfo found{};
            ASSERT_TRUE(kb.FindKey(r.center(), &found)) << "key " << i << " scale " << scale;
            EXPECT_EQ(found.code1, key.code1) << "key " << i << " scale " << scale;
            EXPECT_EQ(found.code2, key.code2) << "key " << i << " scale " << scale;
        }
    }
}
// The display drawn at the model's origins fits the face's display part: the strip above the
// dot matrix, both inside the face and above the first key row.
TEST(ModelKeyTable, DisplayFitsTheFacesDisplayPart) {
    const FaceModel& model = LibraryFaceModel();
    int faceW = 0, faceH = 0, lcdX = 0, lcdY = 0, dotsX = 0, dotsY = 0;
    model.GetFaceBitmapSize(&faceW, &faceH);
    model.GetFaceLcdOrigin(&lcdX, &lcdY);
    model.GetFaceDotMatrixOrigin(&dotsX, &dotsY);
    const QRect strip(lcdX, lcdY, 384, 16);    // 576 x 24 at 2/3
    const QRect dots(dotsX, dotsY, 384, 126);  // 2 x 2 pixels a dot
    const QRect faceRect(0, 0, faceW, faceH);
    EXPECT_TRUE(faceRect.contains(strip));
    EXPECT_TRUE(faceRect.contains(dots));
    EXPECT_LE(strip.bottom(), dots.top() - 1);
    EXPECT_LE(dots.bottom(), model.GetFaceKeysTop() - 1);
    const QImage face = model.LoadFaceBitmap();
    EXPECT_EQ(face.size(), QSize(faceW, faceH));
}

}  // namespace
