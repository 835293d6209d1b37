// The display capture checked pixel by pixel against its layout, for every zoom with and without
// the frame and with the display blanked, and the clipboard hand-over (image only).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>
#include <ostream>
#include <string>

#include "CaptureLayout.h"
#include "FakeFace.h"
#include "display/CopyDcToClipboard.h"
#include "display/DisplayManager.h"

namespace {

using Lcd = std::array<uint8_t, 2048>;

// The shared pattern, and bytes that are never shown: past the 24th byte of a row, other bits
// of indicator bytes, an indicator byte of no segment.
Lcd Pattern() {
    Lcd lcd = capture_layout::TestPattern();
    lcd[32 + 25] = 0xFF;
    lcd[4] = 0xFF;
    lcd[1] |= 0xFE;
    return lcd;
}

struct Case {
    int zoom;      // as stored
    int madeAt;    // the zoom the image must have
    bool frame;
    bool blank;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "zoom " << c.zoom << (c.frame ? ", framed" : "") << (c.blank ? ", blanked" : "");
}

class CaptureImageTest : public ::testing::TestWithParam<Case> {};

TEST_P(CaptureImageTest, LayoutPixelByPixel) {
    const Case& c = GetParam();
    FakeFace face;
    // The capture does not depend on the window's mode, scale or toolbar.
    DisplayManager dm(true, &face);
    dm.SetSize(500, 300, false);
    dm.SetTopOffset(33);
    const Lcd lcd = Pattern();
    const Lcd before = lcd;
    const QImage image = dm.RenderCapture(lcd.data(), c.zoom, c.frame, c.blank);
    EXPECT_TRUE(capture_layout::Matches(image, lcd.data(), c.madeAt, c.frame, c.blank));
    EXPECT_EQ(lcd, before) << "the caller's image is never changed";
    EXPECT_EQ(dm.captureMemDc, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    ZoomsFramesBlank, CaptureImageTest,
    ::testing::Values(Case{1, 1, false, false}, Case{1, 1, true, false}, Case{2, 2, false, false},
                      Case{2, 2, true, false}, Case{3, 3, false, false}, Case{3, 3, true, false},
                      Case{2, 2, true, true}, Case{1, 1, false, true},
                      // A zoom outside 1 to 3 captures at 1.
                      Case{0, 1, false, false}, Case{4, 1, true, false}, Case{-3, 1, false, false},
                      Case{7, 1, true, true}),
    [](const ::testing::TestParamInfo<Case>& i) {
        const Case& c = i.param;
        return (c.zoom < 0 ? "ZoomMinus" + std::to_string(-c.zoom) : "Zoom" + std::to_string(c.zoom)) +
               (c.frame ? "Framed" : "") + (c.blank ? "Blank" : "");
    });

TEST(CaptureImage, FramedZoomTwoEdgeRows) {
    // Row 145 is the last white row below the matrix, row 146 the frame.
    DisplayManager dm(true, nullptr);
    const Lcd lcd = Pattern();
    const QImage image = dm.RenderCapture(lcd.data(), 2, true, false);
    ASSERT_EQ(image.size(), QSize(388, 147));
    for (int x = 1; x < 387; ++x) EXPECT_EQ(image.pixel(x, 145) & 0xFFFFFF, 0xFFFFFFu) << x;
    for (int x = 0; x < 388; ++x) EXPECT_EQ(image.pixel(x, 146) & 0xFFFFFF, 0u) << x;
}

TEST(CaptureClipboard, OnlyTheImageReplacesWhatWasThere) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QWidget window;
    DisplayManager dm(true, nullptr);
    const Lcd lcd = Pattern();
    dm.CaptureToClipboard(&window, lcd.data(), 3, false, false);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_FALSE(data->hasText()) << "the text placed before is gone";
    const QImage image = QGuiApplication::clipboard()->image();
    EXPECT_TRUE(capture_layout::Matches(image, lcd.data(), 3, false, false));
}

TEST(CaptureClipboard, NoWindowOrNoImageLeavesTheClipboard) {
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QWidget window;
    DisplayManager dm(true, nullptr);
    const Lcd lcd = Pattern();
    dm.CaptureToClipboard(nullptr, lcd.data(), 1, true, false);
    dm.CaptureToClipboard(&window, nullptr, 1, true, false);
    CopyDcToClipboard(QImage(), 10, 10);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

}  // namespace
