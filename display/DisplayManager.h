// Geometry and renderer of one window that shows the calculator display: face mode (the
// display inside the calculator face of the main window) or compact mode (the display alone,
// in the tool windows). Holds the scales and origins, the sizing rules, and draws an LCD image
// into a QPainter given by the owner's paintEvent.
#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <tuple>

#include "display/FaceModel.h"
#include "display/WinRect.h"

class QImage;
class QPainter;
class QWidget;

class DisplayManager {
  public:
    // face is the model to measure the face by; null means the model library.
    explicit DisplayManager(bool compact, const FaceModel* face = nullptr);

    // --- geometry -------------------------------------------------------------------------
    void GetBaseSize(int* w, int* h);
    // Derives the scales from a requested content size; false when a scale was raised to the
    // mode's minimum.
    bool SetSize(int w, int h, bool force);
    // A content size that this display had before comes back as it was: when one scale for both
    // sides draws exactly w x h, that scale is taken (the smallest such); any other size is
    // taken as SetSize takes it.
    bool RestoreSize(int w, int h, bool force);
    // The same for a window sized to the extent (GetExtent): true when one scale for both sides
    // gives exactly that extent, which it then takes; otherwise nothing changes.
    bool RestoreExtent(int w, int h);
    // Turns a dragged window rectangle (edge code 1 to 8: left, right, top, top-left,
    // top-right, bottom, bottom-left, bottom-right) into one whose content keeps the aspect.
    void AdjustSizingRect(int edge, WinRect* rect, int frameCy, int frameCx);
    bool KeepsScale(int w, int h);
    void GetExtent(int* w, int* h);
    int GetDotMatrixOrigin(bool xAxis, bool forCapture);
    int GetLcdOrigin(bool xAxis);

    int GetTopOffset() const { return topOffset; }
    void SetTopOffset(int offset) { topOffset = offset; }
    QWidget* GetWindow() const { return window; }
    void SetWindow(QWidget* w) { window = w; }
    double GetScale(double* xs, double* ys) const;
    void GetSize(int* w, int* h) const;
    void GetLcdPixelSize(int* w, int* h) const;
    void UpdateStripHeight();
    // Edge flags: 0x20 right, 0x02 bottom, 0x01 top, 0x10 left, applied in that order.
    void AdjustRectToSize(WinRect* rect, uint8_t edges, int dx, int dy) const;

    // --- drawing --------------------------------------------------------------------------
    // Draws the indicator strip and the dot matrix of lcd (2048 bytes). blank draws every dot
    // unlit; the strip always follows lcd. A null painter or image draws nothing.
    void DrawLcd(QPainter* dc, const uint8_t* lcd, bool blank);
    void DrawIndicatorStrip(const uint8_t* lcd, bool forCapture);
    void DrawStripSegment(int x, int bitmapId, int w, bool forCapture);
    // Draws source columns xSrc .. xSrc + wSrc - 1 of a display strip at its place in targetDc.
    void StretchStripSegment(int bitmapId, int xSrc, int wSrc);
    // Copies lcd into the one snapshot buffer shared by every draw, zeroing the dot rows when
    // blank is set; the caller's image is never changed.
    static uint8_t* TakeLcdSnapshot(const uint8_t* lcd, bool blank);

    // --- capture to the clipboard -----------------------------------------------------------
    // Puts the display of lcd on the clipboard as a black-and-white image, offered as an image
    // only: zoom 1 to 3 (any other value captures at 1), a one-pixel black ring with outerFrame,
    // every dot white with blank (the strip still follows lcd). dc is the window the capture is
    // made for; a null window or image captures nothing and leaves the clipboard as it is.
    void CaptureToClipboard(const QWidget* dc, const uint8_t* lcd, int zoom, bool outerFrame, bool blank);
    // The image that CaptureToClipboard places: 194z x (65z + strip height), 32 bits a pixel.
    QImage RenderCapture(const uint8_t* lcd, int zoom, bool outerFrame, bool blank);

    // --- capture geometry -----------------------------------------------------------------
    void GetCaptureSize(int* w, int* h);
    int GetCaptureStripHeight();
    void BlitStripSegment(int x, int bitmapId, int width);
    void DrawCaptureDots(const uint8_t* snapshot);

    // Screen colour depth the LCD is composed for. Qt paints in 32 bits; the composition for
    // 24, 16, 8 and fewer bits a pixel stays reachable for tests.
    int GetScreenDepth() const { return screenDepth; }
    void SetScreenDepth(int bitsPerPixel) { screenDepth = bitsPerPixel; }

    const FaceModel& Face() const { return *face; }

    // State of the geometry and of the draw in progress.
    QPainter* targetDc = nullptr;  // painter of the draw in progress, only while the strip draws
    int faceYOffset = 0;
    bool compact = false;
    QWidget* window = nullptr;
    int width = 0;
    int height = 0;
    int captureZoom = 1;
    int stripHeight = 0;
    QPainter* captureSrcDc = nullptr;
    QPainter* captureMemDc = nullptr;
    int modelId = 0;
    int topOffset = 0;
    double xScale = 1.0;
    double yScale = 1.0;

  private:
    // A display-strip segment stretched to a size: bitmap id, source columns, target size.
    struct StripKey {
        int bitmapId, xSrc, wSrc, w, h;
        friend bool operator<(const StripKey& a, const StripKey& b) {
            return std::tie(a.bitmapId, a.xSrc, a.wSrc, a.w, a.h) < std::tie(b.bitmapId, b.xSrc, b.wSrc, b.w, b.h);
        }
    };
    // Two strips of 20 segments at two sizes; more means the window is being resized.
    static constexpr size_t kStripCacheLimit = 80;

    int DisplayStripHeight();
    void CorrectCaptureZoom();

    const FaceModel* face;
    int screenDepth = 32;
    std::map<StripKey, QImage> stripCache;
};

// Truncation of a double toward zero, clamped to the int range (NaN gives 0).
int TruncToInt(double v);
