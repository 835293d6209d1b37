// The display's bitmaps: sizes, depths and colours by id, and the lit strips' symbols placed
// inside their own segments.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "display/LcdBitmaps.h"
#include "display/StripEdges.h"

namespace {

// Loads bitmaps through LoadBitmapResource and judges them by their pixels. One table-driven test
// scans a whole image for stray or missing ink against a known background, and another walks the
// strip bitmaps segment by segment along the shared edge tables. The two meet at the bottom-left
// pixel: the first pins it to the expected paper colour, and the second takes it as the reference
// for what counts as ink.
struct BitmapCase {
    int id;
    int width, height;
    bool lit;      // carries the symbols
    QRgb paper;    // background colour
    QRgb darkest;  // expected darkest ink when lit
};

const QRgb kGreen = qRgb(214, 227, 214);
const QRgb kWhite = qRgb(255, 255, 255);

void PrintTo(const BitmapCase& c, std::ostream* os) { *os << "bitmap " << c.id; }

class BitmapTest : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapTest, SizeAndColours) {
    const BitmapCase& c = GetParam();
    const QImage image = LoadBitmapResource(c.id);
    ASSERT_FALSE(image.isNull()) << c.id;
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_EQ(image.pixel(0, c.height - 1), c.paper);
    // Above the largest possible sum, 3 x 255 = 765, so even a pure white first pixel replaces
    // this start value.
    int darkest = 256 * 3;
    QRgb darkestPixel = c.paper;
    bool onlyPaper = true;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            onlyPaper &= p == c.paper;
            const int sum = qRed(p) + qGreen(p) + qBlue(p);
            // Strictly less, so among equally dark pixels the first in row order is kept, and its
            // exact colour is compared below.
            if (sum < darkest) darkest = sum, darkestPixel = p;
        }
    // Works both ways: a blank bitmap fails on a single stray pixel, and a lit one fails if it
    // holds nothing but paper.
    EXPECT_EQ(onlyPaper, !c.lit) << c.id;
    // Blank rows of the table give 0 for darkest, which no pixel of theirs should have, so only
    // lit ones are compared.
    if (c.lit) {
        EXPECT_EQ(darkestPixel, c.darkest) << c.id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, BitmapTest,
    ::testing::Values(
        BitmapCase{135, 192, 63, false, kGreen, 0}, BitmapCase{138, 192, 63, false, kWhite, 0},
        BitmapCase{136, 576, 24, true, kGreen, qRgb(49, 49, 49)}, BitmapCase{146, 575, 24, false, kGreen, 0},
        BitmapCase{140, 192, 8, true, kWhite, qRgb(0, 0, 0)}, BitmapCase{145, 192, 8, false, kWhite, 0},
        BitmapCase{139, 384, 17, true, kWhite, qRgb(0, 0, 0)}, BitmapCase{141, 384, 17, false, kWhite, 0},
        BitmapCase{144, 576, 24, true, kWhite, qRgb(0, 0, 0)}, BitmapCase{142, 576, 24, false, kWhite, 0}),
    [](const auto& info) {
        const BitmapCase& c = info.param;
        return "Id" + std::to_string(c.id) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height) +
               (c.lit ? "_Lit" : "_Blank") + (c.paper == kGreen ? "OnGreen" : "OnWhite");
    });

TEST(Bitmaps, MonoCanvasIsOneBitWhite) {
    const QImage mono = LoadBitmapResource(kBmpLcdMono);
    EXPECT_EQ(mono.format(), QImage::Format_Mono);
    // 192 dots at 8 per byte fill 24 bytes, already a multiple of the 4 bytes QImage aligns rows
    // to, so the loop below meets no padding.
    EXPECT_EQ(mono.bytesPerLine(), 24);
    for (int y = 0; y < 63; ++y)
        for (int j = 0; j < 24; ++j) ASSERT_EQ(mono.constScanLine(y)[j], 0xFF);
}

// 137 lies between two ids that do load, 136 and 138, so a neighbour must not be returned in its
// place.
TEST(Bitmaps, UnknownIdIsNull) { EXPECT_TRUE(LoadBitmapResource(137).isNull()); }

struct StripCase {
    int id;
    // Exclusive right edges in ascending order; a pointer, because EdgesScale recognises the table
    // by its address.
    const std::array<int, 20>* edges;
    bool clearEdges;  // the first and last column of every segment stay paper
};

// The scale the edges are for: 1, 2 or 3.
int EdgesScale(const std::array<int, 20>* edges) {
    return edges == &kStripEdgesX1 ? 1 : edges == &kStripEdgesX2 ? 2 : 3;
}

void PrintTo(const StripCase& c, std::ostream* os) {
    *os << "bitmap " << c.id << ", segments at scale " << EdgesScale(c.edges);
}

class StripSymbolsTest : public ::testing::TestWithParam<StripCase> {};

// Every segment has ink, and a symbol never spills into the neighbouring segment's columns.
TEST_P(StripSymbolsTest, EachSymbolInsideItsSegment) {
    const StripCase& c = GetParam();
    const QImage strip = LoadBitmapResource(c.id);
    const QRgb paper = strip.pixel(0, strip.height() - 1);
    int left = 0;
    for (int i = 0; i < 20; ++i) {
        // Segment i covers the columns from left up to but not including right, and left is the
        // previous edge, so no column between segments goes unchecked.
        const int right = (*c.edges)[static_cast<size_t>(i)];
        int ink = 0;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = left; x < right; ++x) ink += strip.pixel(x, y) != paper;
        EXPECT_GT(ink, 0) << "segment " << i;
        // The boundary columns stay paper, so adjacent symbols never touch.
        for (int y = 0; c.clearEdges && y < strip.height(); ++y) {
            EXPECT_EQ(strip.pixel(left, y), paper) << "segment " << i << " row " << y;
            EXPECT_EQ(strip.pixel(right - 1, y), paper) << "segment " << i << " row " << y;
        }
        left = right;
    }
}

INSTANTIATE_TEST_SUITE_P(Strips, StripSymbolsTest,
                         ::testing::Values(StripCase{136, &kStripEdgesX3, true},
                                           StripCase{144, &kStripEdgesX3, true},
                                           StripCase{139, &kStripEdgesX2, true},
                                           StripCase{140, &kStripEdgesX1, false}),
                         [](const auto& info) {
                             const StripCase& c = info.param;
                             return "Id" + std::to_string(c.id) + "_EdgesX" +
                                    std::to_string(EdgesScale(c.edges)) +
                                    (c.clearEdges ? "_BoundariesPaper" : "");
                         });

}  // namespace
