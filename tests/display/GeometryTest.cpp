// Scales, sizing rules, extents and origins of DisplayManager in both modes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FakeFace.h"
#include "display/DisplayManager.h"

namespace {

// Pins down the arithmetic of DisplayManager: how a requested size becomes two scales, and how
// sizes, extents and origins follow from them. The compact display measures 194 x 73 at scale 1
// and the face as large as its bitmap; scaled lengths lose their fraction. Most tests are tables
// of inputs and worked-out results, while the restore test sweeps many sizes and feeds what one
// object reports into a fresh one. Several tests write the scale, toolbar offset or capture zoom
// straight into the object, so the getters are checked apart from SetSize.
struct SetSizeCase {
    const char* name;
    bool compact;
    int w, h;
    bool force;
    double xScale, yScale;
    int width, height;
    bool result;
};

void PrintTo(const SetSizeCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.compact ? "compact " : "face ") << c.w << " x " << c.h
        << (c.force ? ", forced" : "");
}

class SetSizeTest : public ::testing::TestWithParam<SetSizeCase> {};

// The smaller scale wins when the two differ in their first decimal or force is set. 300 x 100
// gives 1.546 and 1.369, so both become 1.369 and the width 194 x 1.369 = 265. 296 x 110 gives
// 1.525 and 1.506, which share the tenth and stay apart unless forced; then the width shrinks to
// 292. A zero side takes the scale of the other.
TEST_P(SetSizeTest, ScalesContentAndResult) {
    const SetSizeCase& c = GetParam();
    FakeFace face;  // 400 x 800
    DisplayManager dm(c.compact, &face);
    const bool result = dm.SetSize(c.w, c.h, c.force);
    // The table expects false wherever a scale ends at the mode's minimum, even if nothing had to
    // be raised: 200 x 440 on the 400 x 800 face keeps 0.5 and 0.55 and still gives false.
    EXPECT_EQ(result, c.result);
    EXPECT_NEAR(dm.xScale, c.xScale, 1e-9);
    EXPECT_NEAR(dm.yScale, c.yScale, 1e-9);
    EXPECT_EQ(dm.width, c.width);
    EXPECT_EQ(dm.height, c.height);
    // Whatever was asked, the whole parts of the two scales agree.
    EXPECT_EQ(static_cast<int>(dm.xScale), static_cast<int>(dm.yScale));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetSizeTest,
    ::testing::Values(
        SetSizeCase{"CompactDouble", true, 388, 146, false, 2.0, 2.0, 388, 146, true},
        SetSizeCase{"CompactDifferentTenths", true, 300, 100, false, 100 / 73.0, 100 / 73.0, 265, 100, true},
        SetSizeCase{"CompactSameTenthKept", true, 296, 110, false, 296 / 194.0, 110 / 73.0, 296, 110, true},
        SetSizeCase{"CompactSameTenthForced", true, 296, 110, true, 110 / 73.0, 110 / 73.0, 292, 110, true},
        SetSizeCase{"FaceRaisedToMinimum", false, 150, 300, false, 0.5, 0.5, 200, 400, false},
        SetSizeCase{"FaceWholeScale", false, 400, 800, false, 1.0, 1.0, 400, 800, true},
        SetSizeCase{"ZeroWidthTakesHeightScale", true, 0, 146, false, 2.0, 2.0, 388, 146, true},
        SetSizeCase{"ZeroHeightTakesWidthScale", true, 388, 0, true, 2.0, 2.0, 388, 146, true},
        SetSizeCase{"OtherScaleBelowATenth", true, 0, 5, false, 1.0, 1.0, 194, 73, false},
        SetSizeCase{"NegativeWidth", true, -10, 100, false, 1.0, 1.0, 194, 73, false},
        SetSizeCase{"NegativeHeightForced", false, 800, -1, true, 0.5, 0.5, 200, 400, false},
        SetSizeCase{"BothZero", true, 0, 0, false, 1.0, 1.0, 194, 73, false},
        SetSizeCase{"FaceOnlyOneAtMinimum", false, 200, 440, false, 0.5, 0.55, 200, 440, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayManagerConstruction, StartsAtTheMinimumScaleOfItsMode) {
    FakeFace face;
    DisplayManager faceMode(false, &face);
    // Exact comparison works because 0.5 has an exact floating-point form; half of the 400 x 800
    // face gives the 200 x 400 below.
    EXPECT_EQ(faceMode.xScale, 0.5);
    EXPECT_EQ(faceMode.yScale, 0.5);
    EXPECT_EQ(faceMode.width, 200);
    EXPECT_EQ(faceMode.height, 400);
    EXPECT_EQ(faceMode.window, nullptr);
    EXPECT_EQ(faceMode.captureZoom, 1);
    EXPECT_EQ(faceMode.topOffset, 0);

    DisplayManager compactMode(true, &face);
    EXPECT_EQ(compactMode.xScale, 1.0);
    EXPECT_EQ(compactMode.width, 194);
    EXPECT_EQ(compactMode.height, 73);
}

// A face of 0 x 0 leaves nothing to divide by, so the request must be refused with the scale still
// at 0.5; the width is then 0 x 0.5 = 0.
TEST(DisplayManagerConstruction, FaceWithoutSizeStaysAtTheMinimum) {
    FakeFace face;
    face.faceW = face.faceH = 0;
    DisplayManager dm(false, &face);
    EXPECT_FALSE(dm.SetSize(300, 300, false));
    EXPECT_EQ(dm.xScale, 0.5);
    EXPECT_EQ(dm.width, 0);
}

struct SizingCase {
    const char* name;
    // Numbered as Windows numbers the edges in WM_SIZING: 1 left, 2 right, 3 top, 4 top left, 5
    // top right, 6 bottom, 7 bottom left, 8 bottom right.
    int edge;
    WinRect before;
    WinRect after;
};

void PrintTo(const SizingCase& c, std::ostream* os) {
    *os << c.name << ": edge " << c.edge << ", " << c.before.left << "," << c.before.top << " - "
        << c.before.right << "," << c.before.bottom;
}

class AdjustSizingRectTest : public ::testing::TestWithParam<SizingCase> {};

// The frame is taken off before scaling and added back after. For the right edge, 400 - 16 = 384
// gives scale 384 / 194 = 1.979, so the height is 144 + 59 = 203. In a corner the smaller scale
// decides, and dragging a top corner moves the top while the bottom stays: 300 - 203 = 97. Too
// small a rectangle grows to the minimum, 194 + 16 by 73 + 59.
TEST_P(AdjustSizingRectTest, MovesOnlyTheRuleEdges) {
    const SizingCase& c = GetParam();
    FakeFace face;
    DisplayManager dm(true, &face);
    WinRect rect = c.before;
    // The frame's height comes before its width here, the reverse of the order in
    // AdjustRectToSize.
    dm.AdjustSizingRect(c.edge, &rect, 59, 16);
    EXPECT_EQ(rect.left, c.after.left);
    EXPECT_EQ(rect.top, c.after.top);
    EXPECT_EQ(rect.right, c.after.right);
    EXPECT_EQ(rect.bottom, c.after.bottom);
}

// Compact mode, frame 16 wide and 59 tall.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustSizingRectTest,
    ::testing::Values(SizingCase{"Right", 2, {0, 0, 400, 100}, {0, 0, 400, 203}},
                      SizingCase{"Left", 1, {100, 0, 500, 100}, {100, 0, 500, 203}},
                      SizingCase{"Top", 3, {0, 0, 100, 205}, {0, 0, 404, 205}},
                      SizingCase{"TopLeftTakesSmallerScale", 4, {0, 0, 400, 300}, {0, 97, 400, 300}},
                      SizingCase{"Bottom", 6, {0, 0, 100, 205}, {0, 0, 404, 205}},
                      SizingCase{"BottomLeft", 7, {0, 0, 400, 300}, {0, 0, 400, 203}},
                      SizingCase{"BottomRightTooSmall", 8, {0, 0, 50, 50}, {0, 0, 210, 132}},
                      SizingCase{"TopRight", 5, {10, 10, 410, 410}, {10, 207, 410, 410}},
                      SizingCase{"EdgeZeroUnchanged", 0, {1, 2, 300, 400}, {1, 2, 300, 400}},
                      SizingCase{"EdgeNineUnchanged", 9, {1, 2, 300, 400}, {1, 2, 300, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sizing changes more than the rectangle: the object itself takes the new scale and content size,
// so a drag needs no separate SetSize to bring them in line.
TEST(DisplayManagerSizing, AdjustSizingRightGivesTheScaleOfTheWidth) {
    FakeFace face;
    DisplayManager dm(true, &face);
    WinRect rect{0, 0, 400, 100};
    dm.AdjustSizingRect(2, &rect, 59, 16);
    EXPECT_DOUBLE_EQ(dm.xScale, 384 / 194.0);
    EXPECT_DOUBLE_EQ(dm.yScale, 384 / 194.0);
    EXPECT_EQ(dm.width, 384);
    EXPECT_EQ(dm.height, 144);
}

TEST(DisplayManagerSizing, KeepsScaleAnswersWithoutChangingAnything) {
    FakeFace face;
    DisplayManager dm(true, &face);
    dm.SetSize(388, 146, false);
    EXPECT_TRUE(dm.KeepsScale(388, 146));
    EXPECT_TRUE(dm.KeepsScale(400, 146));  // the smaller scale is still 2
    // 100 / 73 = 1.369 is the smaller scale here and differs from 2, so the answer is no, and the
    // values checked below must still be those of 388 x 146.
    EXPECT_FALSE(dm.KeepsScale(300, 100));
    EXPECT_EQ(dm.xScale, 2.0);
    EXPECT_EQ(dm.yScale, 2.0);
    EXPECT_EQ(dm.width, 388);
    EXPECT_EQ(dm.height, 146);
}

TEST(DisplayManagerSizing, AdjustRectToSizeAppliesFlagsInOrder) {
    FakeFace face;
    DisplayManager dm(true, &face);  // 194 x 73
    WinRect rect{10, 20, 30, 40};
    // Right becomes 10 + 194 + 6 = 210, then left becomes 210 - 200 = 10. In the opposite order
    // left would be 30 - 200 = -170 and the whole rectangle would shift.
    dm.AdjustRectToSize(&rect, 0x20 | 0x10, 6, 0);  // right first, then left from the new right
    EXPECT_EQ(rect.right, 10 + 194 + 6);
    EXPECT_EQ(rect.left, 10);
    rect = WinRect{10, 20, 30, 40};
    dm.AdjustRectToSize(&rect, 0x02 | 0x01, 0, 5);
    EXPECT_EQ(rect.bottom, 20 + 73 + 5);
    EXPECT_EQ(rect.top, 20);
}

TEST(DisplayManagerExtent, CompactIsTwoColumnsWiderThanTheContent) {
    FakeFace face;
    DisplayManager dm(true, &face);
    int w = 0, h = 0;
    dm.GetExtent(&w, &h);
    EXPECT_EQ(w, 196);
    EXPECT_EQ(h, 73);
    // This field is 0 after construction and holds 24 once GetExtent has run; it is not the 8 rows
    // the strip adds to the content height.
    EXPECT_EQ(dm.stripHeight, 24);
    dm.SetSize(300, 100, false);
    dm.GetExtent(&w, &h);
    // The extent is scaled from its own base of 196 and not from the content width: 196 x 1.369
    // gives 268, while the content is 265 wide.
    EXPECT_EQ(w, static_cast<int>(196 * (100 / 73.0)));
    EXPECT_EQ(h, 100);
}

// A window keeps its size over restarts only if the size the display had comes back exactly.
// For every size that one side gives (Fit asks by the height, a drag by either side): that side
// comes out whole (a length divided by its base and multiplied back is the same length), and
// the size, or the compact display's extent that its window snaps to, is restored as it was.
TEST(DisplayManagerRestore, EverySizeTheDisplayHadComesBackExactly) {
    FakeFace face;
    face.faceW = 576;  // the real face's bitmap: some heights lose a pixel in floating point
    face.faceH = 1044;
    for (const bool compact : {false, true}) {
        int failures = 0;
        for (const bool byHeight : {false, true}) {
            // The failure count is shared by both directions, so five failures end the sweep for
            // this mode instead of flooding the output.
            for (int n = 100; n <= 2200 && failures < 5; ++n) {
                SCOPED_TRACE(testing::Message()
                             << (compact ? "compact" : "face") << (byHeight ? ", height " : ", width ") << n);
                DisplayManager had(compact, &face);
                // The zero side leaves the scale to the other one, and force keeps a single scale
                // for both.
                had.SetSize(byHeight ? 0 : n, byHeight ? n : 0, true);
                // Below the minimum the side asked for cannot come back: a compact width of 100
                // turns into 194. A scale exactly at the minimum is skipped too.
                if (had.xScale <= (compact ? 1.0 : 0.5)) continue;  // raised to the minimum
                const int asked = byHeight ? had.height : had.width;
                if (asked != n) {
                    ADD_FAILURE() << "the side asked for came out " << asked;
                    ++failures;
                }
                DisplayManager back(compact, &face);
                // Plain SetSize would not do. A compact height of 100 gives 265 x 100, but 265 /
                // 194 = 1.3659 is now the smaller scale and yields a height of 99. RestoreSize has
                // to find a scale that gives both numbers again.
                EXPECT_TRUE(back.RestoreSize(had.width, had.height, true));
                if (back.width != had.width || back.height != had.height) {
                    ADD_FAILURE() << "restored " << back.width << "x" << back.height << ", was " << had.width
                                  << "x" << had.height;
                    ++failures;
                }
                EXPECT_EQ(back.xScale, back.yScale);
                // Only the compact display's window snaps to the extent, so the face mode is done
                // here.
                if (!compact) continue;
                int extentW = 0, extentH = 0;
                had.GetExtent(&extentW, &extentH);
                DisplayManager snapped(compact, &face);
                // A third object, so neither the scale of the first nor that of the restored one
                // can help; only the two extent numbers carry over.
                const bool restored = snapped.RestoreExtent(extentW, extentH);
                int w = 0, h = 0;
                snapped.GetExtent(&w, &h);
                if (!restored || w != extentW || h != extentH) {
                    ADD_FAILURE() << "extent " << extentW << "x" << extentH << " restored as " << w << "x"
                                  << h;
                    ++failures;
                }
            }
        }
    }
}

// A size that no one scale draws is taken as SetSize takes it; an extent that none gives
// changes nothing.
TEST(DisplayManagerRestore, OtherSizesAreTakenAsSetSizeTakesThem) {
    FakeFace face;  // 400 x 800
    // 500 / 400 = 1.25 and 700 / 800 = 0.875 have no scale in common. The result is compared with
    // a second object given to SetSize, so this test follows any change in those rules.
    for (const bool force : {false, true}) {
        DisplayManager restored(false, &face), set(false, &face);
        EXPECT_EQ(restored.RestoreSize(500, 700, force), set.SetSize(500, 700, force));
        EXPECT_EQ(restored.width, set.width);
        EXPECT_EQ(restored.height, set.height);
        EXPECT_EQ(restored.xScale, set.xScale);
        EXPECT_EQ(restored.yScale, set.yScale);
    }
    DisplayManager compact(true, &face);
    compact.SetSize(388, 146, true);
    // A height of 146 means scale 2, whose extent is 392 wide and not 300. The refusal must leave
    // the earlier scale and width in place.
    EXPECT_FALSE(compact.RestoreExtent(300, 146));
    EXPECT_EQ(compact.xScale, 2.0);
    EXPECT_EQ(compact.width, 388);
}

TEST(DisplayManagerExtent, FaceModeHasNoMargin) {
    FakeFace face;
    DisplayManager dm(false, &face);
    dm.SetSize(800, 1600, false);  // scale 2
    int w = 0, h = 0;
    dm.GetExtent(&w, &h);
    // Without the margin the base is 192 wide and 63 + 8 = 71 tall, here doubled.
    EXPECT_EQ(w, 384);
    EXPECT_EQ(h, 142);
}

TEST(DisplayManagerExtent, LcdPixelSizeIsTheDrawnSize) {
    FakeFace face;
    DisplayManager faceMode(false, &face);
    faceMode.SetSize(400, 800, false);
    int w = 0, h = 0;
    faceMode.GetLcdPixelSize(&w, &h);
    // At face scale 1 a dot already takes 2 x 2 pixels, so 192 x 63 dots come to 384 x 126; at
    // compact scale 1 a dot takes one pixel.
    EXPECT_EQ(w, 384);
    EXPECT_EQ(h, 126);
    DisplayManager compactMode(true, &face);
    compactMode.GetLcdPixelSize(&w, &h);
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, 63);
}

struct OriginCase {
    const char* name;
    bool compact;
    double scale;
    int topOffset;
    int stripX, stripY, dotsX, dotsY;
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name << ": scale " << c.scale << ", toolbar " << c.topOffset;
}

class OriginTest : public ::testing::TestWithParam<OriginCase> {};

// The origin is scaled and cut to a whole number first, then the toolbar offset is added unscaled,
// and to y alone. Compact at 1.5 with a toolbar of 7: 9 x 1.5 = 13.5 becomes 13, plus 7 is 20. On
// the face at 0.75 with a toolbar of 3, the matrix is at 60 x 0.75 + 3 = 48.
TEST_P(OriginTest, StripAndDotMatrix) {
    const OriginCase& c = GetParam();
    FakeFace face;  // lcd origin (20, 40), dot matrix (20, 60)
    DisplayManager dm(c.compact, &face);
    dm.xScale = dm.yScale = c.scale;
    dm.topOffset = c.topOffset;
    // True asks for x and false for y; the second flag of GetDotMatrixOrigin selects the capture
    // instead of the window.
    EXPECT_EQ(dm.GetLcdOrigin(true), c.stripX);
    EXPECT_EQ(dm.GetLcdOrigin(false), c.stripY);
    EXPECT_EQ(dm.GetDotMatrixOrigin(true, false), c.dotsX);
    EXPECT_EQ(dm.GetDotMatrixOrigin(false, false), c.dotsY);
}

INSTANTIATE_TEST_SUITE_P(Cases, OriginTest,
                         ::testing::Values(OriginCase{"CompactScale1", true, 1.0, 0, 1, 0, 1, 9},
                                           OriginCase{"CompactScale2Toolbar", true, 2.0, 20, 2, 20, 2, 38},
                                           OriginCase{"CompactFraction", true, 1.5, 7, 1, 7, 1, 20},
                                           OriginCase{"FaceScale1", false, 1.0, 0, 20, 40, 20, 60},
                                           OriginCase{"FaceHalfToolbar", false, 0.5, 25, 10, 45, 10, 55},
                                           OriginCase{"FaceFraction", false, 0.75, 3, 15, 33, 15, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayManagerOrigins, CompactDotMatrixIsRightBeforeTheFirstDraw) {
    FakeFace face;
    DisplayManager dm(true, &face);
    // With the field still 0, the origin must nevertheless count the strip's 8 rows and the
    // one-pixel margin, giving 9. Taking it from the field would put the matrix over the strip
    // until something had been drawn.
    ASSERT_EQ(dm.stripHeight, 0);
    EXPECT_EQ(dm.GetDotMatrixOrigin(false, false), 9);
}

struct CaptureCase {
    int zoom;
    int width, height, strip, dotsX, dotsY;
};

void PrintTo(const CaptureCase& c, std::ostream* os) { *os << "zoom " << c.zoom; }

class CaptureGeometryTest : public ::testing::TestWithParam<CaptureCase> {};

// Size is 194 by 65 times the zoom plus the strip, and the matrix starts at the zoom plus the
// strip. Zoom 2 gives 2 x 65 + 17 = 147 and 2 + 17 = 19. The strip heights 8, 17 and 24 are not
// exact multiples, so they cannot be had by multiplying. Zooms 0 and 4 count as 1.
TEST_P(CaptureGeometryTest, SizeStripAndOrigin) {
    const CaptureCase& c = GetParam();
    FakeFace face;
    DisplayManager dm(false, &face);
    dm.xScale = dm.yScale = 1.7;  // the capture ignores the window's scale
    dm.captureZoom = c.zoom;
    int w = 0, h = 0;
    dm.GetCaptureSize(&w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(dm.GetCaptureStripHeight(), c.strip);
    EXPECT_EQ(dm.GetDotMatrixOrigin(true, true), c.dotsX);
    EXPECT_EQ(dm.GetDotMatrixOrigin(false, true), c.dotsY);
}

INSTANTIATE_TEST_SUITE_P(Zooms, CaptureGeometryTest,
                         ::testing::Values(CaptureCase{1, 194, 73, 8, 1, 9},
                                           CaptureCase{2, 388, 147, 17, 2, 19},
                                           CaptureCase{3, 582, 219, 24, 3, 27},
                                           CaptureCase{0, 194, 73, 8, 1, 9},
                                           CaptureCase{4, 194, 73, 8, 1, 9}),
                         [](const auto& info) { return "Zoom" + std::to_string(info.param.zoom); });

TEST(DisplayManagerWithoutModel, ValuesFromTheModelAreZero) {
    FakeFace face;
    DisplayManager dm(true, &face);
    dm.modelId = 1;
    dm.topOffset = 12;
    int w = 0, h = 0;
    dm.GetBaseSize(&w, &h);
    EXPECT_EQ(w, 194);
    // The base height leaves out the strip: 65 + 8 makes the 73 seen elsewhere.
    EXPECT_EQ(h, 65);
    EXPECT_EQ(dm.GetDotMatrixOrigin(true, false), 0);
    // The toolbar offset still applies in the window, while the capture below stays at 0 because
    // it has no toolbar.
    EXPECT_EQ(dm.GetDotMatrixOrigin(false, false), 12);
    EXPECT_EQ(dm.GetDotMatrixOrigin(true, true), 0);
    EXPECT_EQ(dm.GetDotMatrixOrigin(false, true), 0);
}

}  // namespace
