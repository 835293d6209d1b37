// DrawLcd checked on pixels: canvases, lit dots, blanking, ignored bytes, the strip's segments,
// and the choice between the bilinear resampling and the area-averaging stretch.
#include <gtest/gtest.h>

#include <QPainter>
#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "FakeFace.h"
#include "display/ComposeLcdPixels.h"
#include "display/DisplayManager.h"
#include "display/DrawLcdResampled.h"
#include "display/HalftoneStretch.h"
#include "display/LcdBitmaps.h"
#include "display/StripEdges.h"

namespace {

using Lcd = std::array<uint8_t, 2048>;

// Marks the pixels that drawing never touched. It has to differ from the colours drawn in the
// tests that look for it, otherwise a painted pixel would count as empty.
const QRgb kSentinel = qRgb(255, 0, 255);
const QRgb kBackground = qRgb(214, 227, 214);
// The background colour with its bytes inverted: 255 - 214 = 41 and 255 - 227 = 28. A lit dot is
// made by that inversion, so the two constants have to change together.
const QRgb kLitDot = qRgb(41, 28, 41);

void LightDot(Lcd& lcd, int row, int column) {
    // The dot rows start after 32 indicator bytes and take 32 bytes each, with the leftmost dot in
    // the highest bit. Row 10, column 20 gives byte 32 + 320 + 2 = 354 and mask 0x80 >> 4 = 0x08.
    // The OR keeps dots that are already lit.
    lcd[static_cast<size_t>(32 + row * 32 + column / 8)] |= static_cast<uint8_t>(0x80 >> (column % 8));
}

void LightAllSegments(Lcd& lcd) {
    // The table holds bit positions, so dividing by 8 gives the byte. The whole byte is then
    // overwritten with 0x01, as only bit 0 lights a segment.
    for (int i = 0; i < 20; ++i)
        lcd[static_cast<size_t>(kSegmentBitPositions[static_cast<size_t>(i)] / 8)] = 0x01;
}

// Draws lcd with dm into a sentinel-filled canvas.
QImage Render(DisplayManager& dm, const Lcd& lcd, bool blank = false, QSize size = QSize(1000, 450)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kSentinel);
    QPainter p(&image);
    dm.DrawLcd(&p, lcd.data(), blank);
    return image;
}

QImage Region(const QImage& image, QPoint origin, QSize size) { return image.copy(QRect(origin, size)); }

// Bounding box of the pixels that are not the sentinel, from row fromRow down.
QRect PaintedBox(const QImage& image, int fromRow) {
    // Starts as a null rectangle, which a union ignores, so an untouched image returns QRect().
    // Starting at fromRow lets a caller leave out the indicator strip above the matrix.
    QRect box;
    for (int y = fromRow; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kSentinel) box |= QRect(x, y, 1, 1);
    return box;
}

// A compact-mode manager with its own face. The order of the members matters: dm receives the
// address of face, so face must be constructed first and destroyed last.
struct Compact {
    FakeFace face;
    DisplayManager dm{true, &face};
};

TEST(DrawLcd, AllZeroImageGivesUnlitMatrixAndUnlitStrip) {
    Compact c;
    Lcd lcd{};
    const QImage out = Render(c.dm, lcd);
    // At scale 1 the compact matrix starts at (1, 9) with one pixel a dot, so its 192 x 63 dots
    // fill columns 1 to 192 and rows 9 to 71.
    for (int y = 9; y < 72; ++y)
        for (int x = 1; x < 193; ++x) ASSERT_EQ(out.pixel(x, y), kBackground) << x << "," << y;
    // The unlit strip is plain background wherever a segment was drawn.
    for (int y = 0; y < 8; ++y)
        for (int x = 1; x < 192; ++x)
            if (x != 140) {
                // Column 140 is skipped because no segment covers it and it still holds the
                // sentinel; the next test pins that gap down.
                ASSERT_EQ(out.pixel(x, y), kBackground) << x << "," << y;
            }
    // The height stays that of the full-size strip, although at this scale the strip is drawn only
    // 8 rows high.
    EXPECT_EQ(c.dm.stripHeight, 24);
}

TEST(DrawLcd, CompactSegmentsLeaveOnlyColumn140UndrawnAtScale1) {
    Compact c;
    Lcd lcd{};
    LightAllSegments(lcd);
    const QImage out = Render(c.dm, lcd);
    for (int x = 0; x < 196; ++x) {
        for (int y = 0; y < 8; ++y) {
            const bool drawn = out.pixel(x, y) != kSentinel;
            // Columns 1 to 191 are covered by segments except the gap at 140. Comparing in both
            // directions catches a segment that spills over as well as one that falls short.
            const bool expected = x >= 1 && x <= 191 && x != 140;
            ASSERT_EQ(drawn, expected) << "column " << x << " row " << y;
        }
    }
    // The strip ends at row 7 and the matrix begins at row 9, so one untouched row separates them.
    for (int x = 0; x < 196; ++x) EXPECT_EQ(out.pixel(x, 8), kSentinel) << "row 8 stays empty, column " << x;
}

// One dot to light, in a given mode and scale. The scale must make a dot a whole number of pixels,
// or its edges would blend and the exact colour comparison would fail.
struct DotCase {
    const char* name;
    bool compact;
    double scale;
    int row, column;
};

void PrintTo(const DotCase& c, std::ostream* os) {
    *os << c.name << ": scale " << c.scale << ", row " << c.row << ", column " << c.column;
}

class OneLitDotTest : public ::testing::TestWithParam<DotCase> {};

TEST_P(OneLitDotTest, OnlyThatDotsBlockIsLit) {
    const DotCase& c = GetParam();
    FakeFace face;
    DisplayManager dm(c.compact, &face);
    dm.xScale = dm.yScale = c.scale;
    Lcd lcd{};
    LightDot(lcd, c.row, c.column);
    const QImage out = Render(dm, lcd);
    // A dot is one pixel wide at scale 1 in compact mode and two pixels on the face. FaceDouble
    // therefore gives 4 pixels a dot, and its dot at column 190 starts 760 pixels right of the
    // origin.
    const int px = c.compact ? static_cast<int>(c.scale) : static_cast<int>(2 * c.scale);  // pixels a dot
    const QPoint origin(dm.GetDotMatrixOrigin(true, false), dm.GetDotMatrixOrigin(false, false));
    const QRect dot(origin.x() + c.column * px, origin.y() + c.row * px, px, px);
    const QRect matrix(origin, QSize(192 * px, 63 * px));
    // Walks the whole matrix and not just the dot, so a wrong bit order or row stride shows up as
    // a lit pixel elsewhere.
    for (int y = matrix.top(); y <= matrix.bottom(); ++y)
        for (int x = matrix.left(); x <= matrix.right(); ++x)
            ASSERT_EQ(out.pixel(x, y), dot.contains(x, y) ? kLitDot : kBackground) << x << "," << y;
}

// Covers the first and last dot of the matrix, and column 15, whose mask is 0x01, the lowest bit
// of its byte.
INSTANTIATE_TEST_SUITE_P(Cases, OneLitDotTest,
                         ::testing::Values(DotCase{"CompactTopLeft", true, 1.0, 0, 0},
                                           DotCase{"CompactBottomRight", true, 1.0, 62, 191},
                                           DotCase{"CompactDouble", true, 2.0, 30, 77},
                                           DotCase{"FaceScale1", false, 1.0, 5, 8},
                                           DotCase{"FaceLastBitOfAByte", false, 1.0, 61, 15},
                                           DotCase{"FaceDouble", false, 2.0, 1, 190}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawLcd, BlankHidesTheDotsButNotTheStripAndKeepsTheImage) {
    Compact c;
    Lcd lcd{};
    LightAllSegments(lcd);
    // A diagonal puts one dot in every row, so a row that escapes blanking would show.
    for (int r = 0; r < 63; ++r) LightDot(lcd, r, r);
    const Lcd before = lcd;
    const QImage blanked = Render(c.dm, lcd, true);
    EXPECT_EQ(lcd, before);

    Lcd stripOnly{};
    LightAllSegments(stripOnly);
    // Blanking must give exactly the picture of an image that has the same indicators and no dots
    // at all.
    EXPECT_EQ(blanked, Render(c.dm, stripOnly, false));
    Lcd nothing{};
    // Guards the comparison above: it would also hold if the strip were drawn unlit both times, so
    // the lit strip must differ from an unlit one.
    EXPECT_NE(Region(blanked, {0, 0}, {194, 8}), Region(Render(c.dm, nothing), {0, 0}, {194, 8}));
}

TEST(DrawLcd, BytesAndBitsThatAreNotShownDrawNothing) {
    Compact c;
    Lcd ignored{};
    for (int r = 0; r < 63; ++r)
        for (int j = 24; j < 32; ++j) ignored[static_cast<size_t>(32 + r * 32 + j)] = 0xFF;
    for (int b = 0; b < 32; ++b) ignored[static_cast<size_t>(b)] = 0xFE;  // bits 1 to 7 of every byte
    // These twelve indicator bytes belong to no segment, so even their bit 0 may be set. This must
    // follow the loop above, which would otherwise put 0xFE back into them. The other 20 bytes
    // serve the 20 segments.
    for (int b : {4, 14, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31}) ignored[static_cast<size_t>(b)] = 0xFF;
    Lcd zero{};
    EXPECT_EQ(Render(c.dm, ignored), Render(c.dm, zero));
}

TEST(DrawLcd, EachIndicatorByteLightsOnlyItsSegment) {
    Compact c;
    c.dm.xScale = c.dm.yScale = 3.0;  // the strip at full size: 576 x 24 from column 3
    Lcd zero{};
    const QImage unlit = Render(c.dm, zero);
    for (int i = 0; i < 20; ++i) {
        Lcd lcd{};
        lcd[static_cast<size_t>(kSegmentBitPositions[static_cast<size_t>(i)] / 8)] = 0x01;
        const QImage lit = Render(c.dm, lcd);
        // The table holds right edges only: a segment begins where the previous one ends, and the
        // first begins at 0.
        const int left = i == 0 ? 0 : kStripEdgesX3[static_cast<size_t>(i - 1)];
        const int right = kStripEdgesX3[static_cast<size_t>(i)];
        // Bounding box of all pixels that differ from the unlit strip. It must not be null, since
        // a segment that never lights would have no place to check.
        QRect changed;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 600; ++x)
                if (lit.pixel(x, y) != unlit.pixel(x, y)) changed |= QRect(x, y, 1, 1);
        ASSERT_FALSE(changed.isNull()) << "segment " << i;
        EXPECT_GE(changed.left(), 3 + left) << "segment " << i;
        // QRect::right() is the last column inside the box while the table's edge is the first one
        // outside, hence the strict comparison.
        EXPECT_LT(changed.right(), 3 + right) << "segment " << i;
    }
}

// A mode, scale and screen depth with the stretching method expected for them. Width and height
// are the matrix's size in pixels with fractions cut off: at 1.99, 192 x 63 becomes 382.08 x
// 125.37 and so 382 x 125.
struct PathCase {
    const char* name;
    bool compact;
    double scale;
    int depth;
    bool resampled;
    int width, height;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name << ": scale " << c.scale << ", depth " << c.depth;
}

class ScalePathTest : public ::testing::TestWithParam<PathCase> {};

// The matrix is drawn at the expected size, and its pixels are those of the expected path.
TEST_P(ScalePathTest, SizeAndPath) {
    const PathCase& c = GetParam();
    FakeFace face;
    DisplayManager dm(c.compact, &face);
    dm.xScale = dm.yScale = c.scale;
    dm.SetScreenDepth(c.depth);
    Lcd lcd{};
    // Scatters dots over every third row at shifting columns, such as row 30 at 210 % 192 = 18, so
    // that the canvas has edges on which the two stretching methods can differ.
    for (int r = 0; r < 63; r += 3) LightDot(lcd, r, (r * 7) % 192);
    const QImage out = Render(dm, lcd);
    const QPoint origin(dm.GetDotMatrixOrigin(true, false), dm.GetDotMatrixOrigin(false, false));
    // Searching from the matrix's first row keeps the indicator strip out of the measured box.
    const QRect box = PaintedBox(out, origin.y());
    EXPECT_EQ(box.topLeft(), origin);
    EXPECT_EQ(box.width(), c.width);
    EXPECT_EQ(box.height(), c.height);

    // The composed canvas as the expected path would stretch it.
    QImage canvas = LoadBitmapResource(kBmpLcdBackground);
    QImage mono = LoadBitmapResource(kBmpLcdMono);
    // Repeats the composing step on a fresh background; the offset of 32 skips the indicator
    // bytes.
    ComposeLcdPixels(32, canvas.bits(), lcd.data() + 32, mono.bits());
    // At 32 bits composing inverts all four bytes of a lit pixel, including the unused top one.
    // Setting that byte to 0xFF again keeps it from upsetting the stretch or the comparison.
    for (int y = 0; y < 63; ++y)
        for (int x = 0; x < 192; ++x) canvas.setPixel(x, y, canvas.pixel(x, y) | 0xFF000000u);
    // The face shows each dot at twice the compact size, so the resampling factor is the scale
    // times 2 there.
    const double m = c.compact ? 1.0 : 2.0;
    const QImage expected =
        c.resampled ? ResampleLcdCanvas(canvas, c.scale * m) : HalftoneStretch(canvas, c.width, c.height);
    // The expected image is made in full colour, so depths 16 and 1 are checked for position and
    // size only.
    if (c.depth == 32 || c.depth == 24) {
        EXPECT_EQ(Region(out, origin, expected.size()), expected);
    }
}

// Resampling is expected only at depth 32 with a total factor below 2: 1.99 compact, or 0.8 * 2 =
// 1.6 on the face. Exactly 2 is stretched, and so is any lower depth listed here, whatever its
// factor.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalePathTest,
    ::testing::Values(PathCase{"CompactBelow2Resampled", true, 1.99, 32, true, 382, 125},
                      PathCase{"Compact2Stretched", true, 2.0, 32, false, 384, 126},
                      PathCase{"FaceHalfResampledUnchanged", false, 0.5, 32, true, 192, 63},
                      PathCase{"Face1Stretched", false, 1.0, 32, false, 384, 126},
                      PathCase{"FaceFractionResampled", false, 0.8, 32, true, 307, 100},
                      PathCase{"Depth24AlwaysStretched", true, 1.5, 24, false, 288, 94},
                      PathCase{"Depth16AlwaysStretched", false, 0.75, 16, false, 288, 94},
                      PathCase{"MonoSameSize", true, 1.99, 1, false, 382, 125}),
    [](const auto& info) { return std::string(info.param.name); });

struct DepthCase {
    int depth;
    QRgb lit, unlit;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << "depth " << c.depth; }

class ScreenDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(ScreenDepthTest, LitDotColourOnThatScreen) {
    const DepthCase& c = GetParam();
    Compact compact;
    compact.dm.xScale = compact.dm.yScale = 2.0;
    compact.dm.SetScreenDepth(c.depth);
    Lcd lcd{};
    LightDot(lcd, 10, 20);
    const QImage out = Render(compact.dm, lcd);
    const QPoint origin(compact.dm.GetDotMatrixOrigin(true, false),
                        compact.dm.GetDotMatrixOrigin(false, false));
    // At scale 2 the dot at row 10, column 20 covers columns 40 and 41 and rows 20 and 21 of the
    // matrix. Two opposite corners are read, then the neighbour to the right and the matrix's
    // first pixel, both unlit.
    EXPECT_EQ(out.pixel(origin + QPoint(40, 20)), c.lit);
    EXPECT_EQ(out.pixel(origin + QPoint(41, 21)), c.lit);
    EXPECT_EQ(out.pixel(origin + QPoint(42, 20)), c.unlit);
    EXPECT_EQ(out.pixel(origin + QPoint(0, 0)), c.unlit);
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenDepthTest,
                         ::testing::Values(DepthCase{32, kLitDot, kBackground},
                                           DepthCase{24, kLitDot, kBackground},
                                           DepthCase{16, kLitDot, kBackground},
                                           DepthCase{8, qRgb(32, 32, 32), qRgb(223, 223, 223)},
                                           DepthCase{4, qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                           DepthCase{1, qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                           // Depths no screen has are taken as the nearest one.
                                           DepthCase{48, kLitDot, kBackground},
                                           DepthCase{0, qRgb(0, 0, 0), qRgb(255, 255, 255)}),
                         [](const auto& info) { return "Depth" + std::to_string(info.param.depth); });

TEST(DrawLcd, NullPainterOrImageDrawsNothing) {
    Compact c;
    c.dm.DrawLcd(nullptr, Lcd{}.data(), false);
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(kSentinel);
    QPainter p(&image);
    c.dm.DrawLcd(&p, nullptr, false);
    p.end();
    EXPECT_EQ(PaintedBox(image, 0), QRect());
    // The manager must not keep a pointer to a painter once the call is over.
    EXPECT_EQ(c.dm.targetDc, nullptr);
}

struct ComposeCase {
    int bitsPerPixel;
    bool colourUsed;
};

void PrintTo(const ComposeCase& c, std::ostream* os) {
    *os << c.bitsPerPixel << "-bit pixels, " << (c.colourUsed ? "colour" : "mono") << " canvas";
}

class ComposeTest : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeTest, InvertsTheLitPixelsBytesOrClearsTheirBits) {
    const ComposeCase& c = GetParam();
    // Bytes a pixel, which is 0 for depths 4 and 1. The max below then still allocates a colour
    // buffer, so the test can prove that it stays untouched.
    const int bpp = c.bitsPerPixel / 8;
    // 0x5A inverts to 0xA5, a value the buffer does not hold beforehand, so inverted bytes can be
    // counted exactly.
    std::vector<uint8_t> colour(static_cast<size_t>(192 * 63 * std::max(bpp, 1)), 0x5A);
    std::vector<uint8_t> mono(24 * 63, 0xFF);
    Lcd lcd{};
    LightDot(lcd, 0, 0);
    LightDot(lcd, 2, 9);
    // Byte 24 of row 5 lies past the 192 visible columns; the exact counts below fail if it is
    // composed.
    lcd[32 + 5 * 32 + 24] = 0xFF;  // not shown
    // The return value tells the caller which of the two canvases was written.
    EXPECT_EQ(ComposeLcdPixels(c.bitsPerPixel, colour.data(), lcd.data() + 32, mono.data()), c.colourUsed);
    auto litPixel = [&](int row, int column) { return static_cast<size_t>((row * 192 + column) * bpp); };
    if (c.colourUsed) {
        for (int b = 0; b < bpp; ++b) {
            EXPECT_EQ(colour[litPixel(0, 0) + static_cast<size_t>(b)], 0xA5);
            EXPECT_EQ(colour[litPixel(2, 9) + static_cast<size_t>(b)], 0xA5);
        }
        int inverted = 0;
        for (uint8_t v : colour) inverted += v == 0xA5;
        // Two lit dots and nothing else: at 32 bits that makes 8 inverted bytes.
        EXPECT_EQ(inverted, 2 * bpp);
        EXPECT_EQ(std::count(mono.begin(), mono.end(), 0xFF), 24 * 63);
    } else {
        EXPECT_EQ(mono[0], 0x7F);
        // Mono rows are packed to 24 bytes, unlike the 32 of the source. Row 2, column 9 is
        // therefore byte 49, and clearing its bit 0x40 leaves 0xBF.
        EXPECT_EQ(mono[2 * 24 + 1], 0xBF);
        EXPECT_EQ(std::count(mono.begin(), mono.end(), 0xFF), 24 * 63 - 2);
        EXPECT_EQ(std::count(colour.begin(), colour.end(), 0x5A), static_cast<long>(colour.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ComposeTest,
                         ::testing::Values(ComposeCase{32, true}, ComposeCase{24, true},
                                           ComposeCase{16, true}, ComposeCase{8, true}, ComposeCase{4, false},
                                           ComposeCase{1, false}),
                         [](const auto& info) {
                             return "Depth" + std::to_string(info.param.bitsPerPixel) +
                                    (info.param.colourUsed ? "ColourCanvas" : "MonoCanvas");
                         });

TEST(LcdSnapshot, CopiesAndBlanksOnlyTheDotRows) {
    Lcd lcd{};
    // Gives neighbouring bytes different values, so a shifted or partial copy cannot pass as a
    // full one.
    for (size_t i = 0; i < lcd.size(); ++i) lcd[i] = static_cast<uint8_t>(i * 7 + 1);
    const Lcd before = lcd;
    const uint8_t* snap = DisplayManager::TakeLcdSnapshot(lcd.data(), true);
    // The indicator bytes survive blanking; only the dot rows after them are cleared, and the
    // source stays as it was.
    EXPECT_TRUE(std::equal(snap, snap + 32, lcd.begin()));
    EXPECT_TRUE(std::all_of(snap + 32, snap + 2048, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(lcd, before);
    snap = DisplayManager::TakeLcdSnapshot(lcd.data(), false);
    EXPECT_TRUE(std::equal(snap, snap + 2048, lcd.begin()));
}

TEST(HalftoneStretch, WholeFactorsReplicateAndFractionsBlend) {
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(0, 0, 0));
    src.setPixel(1, 0, qRgb(200, 100, 50));
    const QImage doubled = HalftoneStretch(src, 4, 2);
    EXPECT_EQ(doubled.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(doubled.pixel(2, 0), qRgb(200, 100, 50));
    const QImage halved = HalftoneStretch(src, 1, 1);
    // One target pixel covers both source pixels equally, so each channel is the mean: (0 + 200) /
    // 2 = 100.
    EXPECT_EQ(halved.pixel(0, 0), qRgb(100, 50, 25));
    const QImage threeWide = HalftoneStretch(src, 3, 1);  // the middle pixel straddles both
    EXPECT_EQ(threeWide.pixel(1, 0), qRgb(100, 50, 25));
    // An empty target size gives a null image.
    EXPECT_TRUE(HalftoneStretch(src, 0, 5).isNull());
}

}  // namespace

namespace {

// The capture's building blocks: the strip copied unscaled from the capture strip of the zoom,
// and the dots as zoom x zoom black blocks, both placed by the capture origins.
struct CaptureCase {
    int zoom;
    int stripRows;  // rows zoom .. zoom + stripRows - 1
    int litId;
};

void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << "zoom " << c.zoom << ", strip bitmap " << c.litId;
}

class CaptureBlocksTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureBlocksTest, StripAndDotsAtTheirPlaces) {
    const CaptureCase& c = GetParam();
    FakeFace face;
    DisplayManager dm(false, &face);
    dm.captureZoom = c.zoom;
    int w = 0, h = 0;
    dm.GetCaptureSize(&w, &h);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    Lcd lcd{};
    LightAllSegments(lcd);
    LightDot(lcd, 0, 0);
    LightDot(lcd, 62, 191);
    {
        // The inner block ends the painter before the pixels are read. The manager only borrows
        // its address, which is why captureMemDc is cleared while p still exists.
        QPainter p(&image);
        dm.captureMemDc = &p;
        dm.DrawIndicatorStrip(lcd.data(), true);
        dm.DrawCaptureDots(DisplayManager::TakeLcdSnapshot(lcd.data(), false));
        dm.captureMemDc = nullptr;
    }
    const int z = c.zoom;
    // The strip: exactly the lit capture strip, from (z, z).
    const QImage strip = LoadBitmapResource(c.litId);
    ASSERT_EQ(strip.height(), c.stripRows);
    // Compares all but the strip's last column.
    const QImage placed = image.copy(z, z, strip.width() - 1, strip.height());
    EXPECT_EQ(placed, strip.copy(0, 0, strip.width() - 1, strip.height()));
    // The dots: black blocks at the two corners of the matrix, white around them.
    const int top = z + c.stripRows;
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (int dy = 0; dy < z; ++dy)
        for (int dx = 0; dx < z; ++dx) {
            EXPECT_EQ(image.pixel(z + dx, top + dy), black);
            EXPECT_EQ(image.pixel(z + 191 * z + dx, top + 62 * z + dy), black);
        }
    // The neighbours to the right of and below the first dot are unlit, which shows that its block
    // is no larger than zoom x zoom.
    EXPECT_EQ(image.pixel(z + z, top), white);
    EXPECT_EQ(image.pixel(z, top + z), white);
    EXPECT_EQ(top + 63 * z + z, h);  // z white rows below the matrix end the image
}

INSTANTIATE_TEST_SUITE_P(Zooms, CaptureBlocksTest,
                         ::testing::Values(CaptureCase{1, 8, kBmpCaptureStrip1Lit},
                                           CaptureCase{2, 17, kBmpCaptureStrip2Lit},
                                           CaptureCase{3, 24, kBmpCaptureStrip3Lit}),
                         [](const auto& info) { return "Zoom" + std::to_string(info.param.zoom); });

}  // namespace

namespace {

TEST(ResampleLcdCanvas, FactorOneLeavesTheCanvasAndOtherCanvasesAreRefused) {
    QImage canvas = LoadBitmapResource(kBmpLcdBackground);
    // One pixel in the lit colour makes the canvas uneven, so an unwanted blend at factor 1 would
    // be noticed.
    canvas.setPixel(5, 7, qRgb(41, 28, 41));
    EXPECT_EQ(ResampleLcdCanvas(canvas, 1.0), canvas);
    // Sizes are cut off, not rounded: 63 * 1.5 = 94.5 becomes 94. At 0.001 both sides would be 0,
    // and the result is null.
    EXPECT_EQ(ResampleLcdCanvas(canvas, 1.5).size(), QSize(288, 94));
    EXPECT_TRUE(ResampleLcdCanvas(canvas, 0.001).isNull());
    // Only the full 192 x 63 canvas in its 32-bit format is accepted; a narrower one or a 16-bit
    // one gives a null image even at factor 1.
    EXPECT_TRUE(ResampleLcdCanvas(canvas.copy(0, 0, 100, 63), 1.0).isNull());
    EXPECT_TRUE(ResampleLcdCanvas(canvas.convertToFormat(QImage::Format_RGB16), 1.0).isNull());
}

}  // namespace
