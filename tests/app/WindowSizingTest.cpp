// The main window's sizing rules as pure functions.
#include <gtest/gtest.h>

#include "app/WindowSizing.h"

namespace {

TEST(WindowSizing, NormalIsHalfTheFaceAtTheSameCorner) {
    EXPECT_EQ(sizing::NormalRect({30, 40, 999, 999}, QSize(401, 801), 10, 60), (WinRect{30, 40, 240, 500}));
}

TEST(WindowSizing, FitFillsTheLimitingDimension) {
    const QSize face(400, 800);
    // Wide work area: the height limits, the width is taken from it.
    EXPECT_EQ(sizing::FitRequest({0, 0, 1920, 1040}, face, 10, 60), QSize(0, 980));
    // Tall work area: the width less one pixel.
    EXPECT_EQ(sizing::FitRequest({0, 0, 500, 3000}, face, 10, 60), QSize(489, 0));
    EXPECT_EQ(sizing::FitRequest({0, 0, 500, 3000}, QSize(0, 0), 10, 60), QSize(0, 0));
}

TEST(WindowSizing, MaxTrackSizeKeepsTheAspect) {
    // base 400 x 800, frame 10 x 60: a 1000 x 1000 limit allows (1000-60)/800 = 1.175 -> width 480.
    EXPECT_EQ(sizing::MaxTrackSize(QSize(1000, 1000), QSize(400, 800), 10, 60), QSize(480, 1000));
    // a 300 x 3000 limit: (300-10)/400 = 0.725 -> height 580 + 60.
    EXPECT_EQ(sizing::MaxTrackSize(QSize(300, 3000), QSize(400, 800), 10, 60), QSize(300, 640));
}

TEST(WindowSizing, DraggedEdgeFromTheSidesThatMoved) {
    const WinRect b{100, 100, 300, 500};
    const struct {
        WinRect after;
        int edge;
    } cases[] = {
        {{100, 100, 300, 500}, 0}, {{150, 150, 350, 550}, 0},  // no change, a move
        {{90, 100, 300, 500}, 1},  {{100, 100, 320, 500}, 2}, {{100, 80, 300, 500}, 3},
        {{90, 80, 300, 500}, 4},   {{100, 80, 320, 500}, 5},  {{100, 100, 300, 520}, 6},
        {{90, 100, 300, 520}, 7},  {{100, 100, 320, 520}, 8}, {{90, 90, 310, 510}, 8},  // about the centre
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizing::DraggedEdge(b, c.after), c.edge)
            << c.after.left << "," << c.after.top << "," << c.after.right << "," << c.after.bottom;
}

TEST(WindowSizing, StoredRectanglesAreMadeUsable) {
    const WinRect work{0, 0, 1920, 1040};
    const QSize minSize(100, 150);
    const struct {
        WinRect stored;
        WinRect out;
    } cases[] = {
        {{100, 100, 400, 700}, {100, 100, 400, 700}},
        {{0, 0, 0, 0}, {}},                                // nothing stored
        {{500, 500, 400, 400}, {}},                        // inverted
        {{0, 0, 50, 50}, {}},                              // too small to use
        {{10, 10, 100000, 100000}, {10, 10, 1050, 1050}},  // larger than the screen: shrunk alike
        {{10, 10, 3850, 1050}, {10, 10, 1930, 530}},       // wider only: the height follows
        {{-2147483647, -2147483647, 2147483647, 2147483647}, {-1040, -1040, 0, 0}},
        {{900000, 900000, 900300, 900600}, {1920, 1040, 2220, 1640}},  // far off: back to the edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizing::SanitizeStoredRect(c.stored, work, minSize), c.out)
            << c.stored.left << "," << c.stored.right;
}

// A window fitted to a taller monitor, restored on a smaller one: the frame extent keeps its size
// and the content shrinks with its aspect ratio, not cut to the height alone.
TEST(WindowSizing, StoredRectanglesShrinkWithTheContentsShape) {
    const WinRect work{0, 30, 1280, 1024};
    const QSize extent(2, 80);  // borders, title bar, menu bar and toolbar
    const WinRect stored{1281, 30, 1281 + 557, 30 + 1050};
    const WinRect out = sizing::SanitizeStoredRect(stored, work, QSize(1, 1), extent);
    EXPECT_EQ(out.top, 30);
    EXPECT_EQ(out.Height(), work.Height());
    // Content 555 x 970 shrunk to the 914 pixels of height left: 522 wide.
    EXPECT_EQ(out.Width() - extent.width(), 555 * 914 / 970);
    // A rectangle that fits stays as it is, whatever the extent.
    const WinRect fits{100, 100, 400, 700};
    EXPECT_EQ(sizing::SanitizeStoredRect(fits, work, QSize(1, 1), extent), fits);
}

}  // namespace
