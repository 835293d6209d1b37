/*
 * Turns a wanted content size into two scales and a whole-pixel size, which the origin, extent and
 * window-rectangle methods then build on. Sizing starts from the base size, taken from the model's
 * strip height in compact mode and from the face otherwise. The scales, width and height belong
 * together and are set as a group. Model figures come through a holder made for each call, and a
 * null impl gives zeros or no drawing.
 */
#include "display/DisplayManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/ModelData.h"

namespace {

constexpr int kCompactBaseWidth = 194;
constexpr int kCompactBaseHeightWithoutStrip = 65;

double MinimumScale(bool compact) { return compact ? 1.0 : 0.5; }

// base x scale in whole pixels, truncated. A product that is a whole number in exact arithmetic
// (a length divided by its base and multiplied back) may come out a hair below it in floating
// point; it counts as that whole number. Every other product of a base and a scale taken from
// whole pixels lies at least 1/base away from a whole number.
int ScaledLength(int base, double scale) {
    const double v = base * scale;
    const double nearest = std::round(v);
    // 2.9999999999 is within the tolerance and counts as 3, while 2.99 becomes 2.
    return TruncToInt(std::abs(v - nearest) <= 1e-9 * std::max(1.0, std::abs(v)) ? nearest : v);
}

// The smallest scale for both sides at which a base of baseW x baseH draws exactly w x h, or 0
// when there is none: below it a side falls short, above it both only grow.
double ExactScale(int baseW, int baseH, int w, int h) {
    if (baseW <= 0 || baseH <= 0 || w <= 0 || h <= 0) return 0;
    // With a 100 x 50 base, 151 x 75 gives 1.51, as 75.5 truncates to 75. For 150 x 76 the larger
    // ratio, 1.52, draws 152 wide, so the answer is 0.
    const double scale = std::max(w / static_cast<double>(baseW), h / static_cast<double>(baseH));
    return ScaledLength(baseW, scale) == w && ScaledLength(baseH, scale) == h ? scale : 0;
}

}  // namespace

// Rounds toward zero, so -1.7 gives -1. NaN and out-of-range values are caught first because
// casting them to int is undefined behaviour.
int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

DisplayManager::DisplayManager(bool compactMode, const FaceModel* faceModel)
    : compact(compactMode), face(faceModel != nullptr ? faceModel : &LibraryFaceModel()) {
    // Zero sizes give zero scales, which SetSize raises to the minimum, so a new object starts at
    // its smallest size. SetSize reads compact and face, so both must be set before this call.
    SetSize(0, 0, false);
    window = nullptr;
}

int DisplayManager::DisplayStripHeight() {
    ModelDataHolder holder(this);
    return holder.impl != nullptr ? holder.impl->GetStripHeight(0, false) : 0;
}

void DisplayManager::GetBaseSize(int* w, int* h) {
    int bw = 0, bh = 0;
    if (compact) {
        bw = kCompactBaseWidth;
        // Integer division drops the remainder: a strip height of 40 gives 13 + 65 = 78.
        bh = DisplayStripHeight() / 3 + kCompactBaseHeightWithoutStrip;
    } else {
        face->GetFaceBitmapSize(&bw, &bh);
    }
    if (w != nullptr) *w = bw;
    if (h != nullptr) *h = bh;
}

bool DisplayManager::SetSize(int w, int h, bool force) {
    width = w;
    height = h;
    int baseW = 0, baseH = 0;
    GetBaseSize(&baseW, &baseH);
    // A model without a face size would divide by zero; such a side keeps scale 0 and is
    // raised to the minimum below.
    xScale = baseW > 0 ? w / static_cast<double>(baseW) : 0.0;
    yScale = baseH > 0 ? h / static_cast<double>(baseH) : 0.0;
    // Without force, small differences between the axes are kept: 1.52 and 1.58 both truncate to
    // 15 tenths and stay apart, while 1.58 and 1.61 both become 1.58.
    const bool sameTenth = TruncToInt(10 * xScale) == TruncToInt(10 * yScale);
    if ((force || !sameTenth) && xScale != yScale) {
        // A zero scale stands for a side the caller left open and follows the other side; taking
        // the smaller scale would collapse both to the minimum. AdjustSizingRect relies on this.
        if (xScale == 0)
            xScale = yScale;
        else if (yScale == 0)
            yScale = xScale;
        else
            xScale = yScale = std::min(xScale, yScale);
    }
    const double minimum = MinimumScale(compact);
    bool result = true;
    // A scale exactly at the minimum also makes the result false.
    if (xScale <= minimum) {
        xScale = minimum;
        result = false;
    }
    if (yScale <= minimum) {
        yScale = minimum;
        result = false;
    }
    // The requested size gives way to what the scales really produce, so callers must read width
    // and height back.
    width = ScaledLength(baseW, xScale);
    height = ScaledLength(baseH, yScale);
    return result;
}

bool DisplayManager::RestoreSize(int w, int h, bool force) {
    int baseW = 0, baseH = 0;
    GetBaseSize(&baseW, &baseH);
    const double scale = ExactScale(baseW, baseH, w, h);
    // ExactScale's 0 for "no match" lies below both minimums, so it ends up here too.
    if (scale < MinimumScale(compact)) return SetSize(w, h, force);
    xScale = yScale = scale;
    width = w;
    height = h;
    return scale > MinimumScale(compact);
}

bool DisplayManager::RestoreExtent(int w, int h) {
    const int k = compact ? 2 : 0;
    UpdateStripHeight();
    // This must stay the same formula as in GetExtent, or a size taken from there would not be
    // recognised. In compact mode the extent is 196 wide against a base of 194, so an extent of
    // 392 gives scale 2 and a width of 388.
    const double scale = ExactScale(192 + 2 * k, stripHeight / 3 + k + 63, w, h);
    if (scale < MinimumScale(compact)) return false;
    int baseW = 0, baseH = 0;
    GetBaseSize(&baseW, &baseH);
    xScale = yScale = scale;
    width = ScaledLength(baseW, scale);
    height = ScaledLength(baseH, scale);
    return true;
}

void DisplayManager::AdjustSizingRect(int edge, WinRect* rect, int frameCy, int frameCx) {
    if (rect == nullptr || edge < 1 || edge > 8) return;
    const int w = rect->Width() - frameCx;
    const int h = rect->Height() - frameCy;
    constexpr uint8_t kTop = 0x01, kBottom = 0x02, kLeft = 0x10, kRight = 0x20;
    struct Rule {
        bool useW, useH;
        uint8_t edges;
    };
    static constexpr Rule kRules[9] = {
        {false, false, 0},                // unused
        {true, false, kLeft | kBottom},   // 1 left
        {true, false, kRight | kBottom},  // 2 right
        {false, true, kTop | kRight},     // 3 top
        {true, true, kTop | kLeft},       // 4 top-left
        {true, true, kTop | kRight},      // 5 top-right
        {false, true, kBottom | kRight},  // 6 bottom
        {true, true, kBottom | kLeft},    // 7 bottom-left
        {true, true, kRight | kBottom},   // 8 bottom-right
    };
    const Rule& rule = kRules[edge];
    // Dragging the left or right edge passes height 0, and the top or bottom edge width 0, so the
    // dragged side alone sets the scale. A corner passes both, and the smaller scale wins.
    SetSize(rule.useW ? w : 0, rule.useH ? h : 0, true);
    AdjustRectToSize(rect, rule.edges, frameCx, frameCy);
}

// Tries the size with SetSize, compares the scales, then puts all four changed fields back. A
// field newly changed by SetSize must be saved here as well.
bool DisplayManager::KeepsScale(int w, int h) {
    const int oldW = width, oldH = height;
    const double oldX = xScale, oldY = yScale;
    SetSize(w, h, true);
    const bool keeps = xScale == oldX && yScale == oldY;
    width = oldW;
    height = oldH;
    xScale = oldX;
    yScale = oldY;
    return keeps;
}

void DisplayManager::GetExtent(int* w, int* h) {
    const int k = compact ? 2 : 0;
    UpdateStripHeight();
    if (w != nullptr) *w = ScaledLength(192 + 2 * k, xScale);
    if (h != nullptr) *h = ScaledLength(stripHeight / 3 + k + 63, yScale);
}

int DisplayManager::GetDotMatrixOrigin(bool xAxis, bool forCapture) {
    ModelDataHolder holder(this);
    ModelDataManage* model = holder.impl;
    // Capture positions depend on the capture zoom alone; the window's scales and topOffset play
    // no part.
    if (forCapture) {
        const int s = GetCaptureStripHeight();
        return model != nullptr ? model->GetDotMatrixOrigin(captureZoom, xAxis, s, 2) : 0;
    }
    if (compact) {
        // The strip height is refreshed so that the origin is right before the first draw too.
        UpdateStripHeight();
        const int v =
            model != nullptr ? model->GetDotMatrixOrigin(TruncToInt(yScale), xAxis, stripHeight, 0) : 0;
        // The y value is scaled before truncation: 30 at scale 1.5 with a top offset of 20 gives
        // 30 * 1.5 / 3 + 20 = 35. The x value is returned as the model gives it.
        return xAxis ? v : TruncToInt(v * yScale / 3 + topOffset);
    }
    const int v = model != nullptr ? model->GetDotMatrixOrigin(0, xAxis, faceYOffset, 1) : 0;
    return xAxis ? TruncToInt(v * xScale) : TruncToInt(v * yScale + topOffset);
}

int DisplayManager::GetLcdOrigin(bool xAxis) {
    if (compact) return xAxis ? TruncToInt(xScale) : topOffset;
    int lx = 0, ly = 0;
    face->GetFaceLcdOrigin(&lx, &ly);
    return xAxis ? TruncToInt(lx * xScale) : TruncToInt(ly * yScale + topOffset);
}

double DisplayManager::GetScale(double* xs, double* ys) const {
    if (xs != nullptr) *xs = xScale;
    if (ys != nullptr) *ys = yScale;
    return xScale;
}

void DisplayManager::GetSize(int* w, int* h) const {
    if (w != nullptr) *w = width;
    if (h != nullptr) *h = height;
}

void DisplayManager::GetLcdPixelSize(int* w, int* h) const {
    // The same truncation as the drawing, so this is exactly the drawn size.
    const double m = compact ? 1.0 : 2.0;
    // Outside compact mode a dot is two pixels wide at scale 1, so the minimum scale of 0.5 still
    // gives 192 pixels.
    if (w != nullptr) *w = TruncToInt(192 * xScale * m);
    if (h != nullptr) *h = TruncToInt(63 * yScale * m);
}

void DisplayManager::UpdateStripHeight() { stripHeight = DisplayStripHeight(); }

void DisplayManager::AdjustRectToSize(WinRect* rect, uint8_t edges, int dx, int dy) const {
    if (rect == nullptr) return;
    // Each flag moves its own edge and leaves the opposite one in place as the anchor, so a call
    // should not name both edges of one axis.
    if (edges & 0x20) rect->right = rect->left + width + dx;
    if (edges & 0x02) rect->bottom = rect->top + height + dy;
    if (edges & 0x01) rect->top = rect->bottom - height - dy;
    if (edges & 0x10) rect->left = rect->right - width - dx;
}

void DisplayManager::CorrectCaptureZoom() {
    if (captureZoom < 1 || captureZoom > 3) captureZoom = 1;
}

void DisplayManager::GetCaptureSize(int* w, int* h) {
    CorrectCaptureZoom();
    ModelDataHolder holder(this);
    if (holder.impl == nullptr) {
        if (w != nullptr) *w = 0;
        if (h != nullptr) *h = 0;
        return;
    }
    const int s = holder.impl->GetStripHeight(captureZoom, true);
    holder.impl->GetCaptureSize(captureZoom, s, w, h);
}

int DisplayManager::GetCaptureStripHeight() {
    CorrectCaptureZoom();
    ModelDataHolder holder(this);
    return holder.impl != nullptr ? holder.impl->GetStripHeight(captureZoom, true) : 0;
}

void DisplayManager::DrawIndicatorStrip(const uint8_t* lcd, bool forCapture) {
    ModelDataHolder holder(this);
    if (holder.impl == nullptr) return;
    int zoom = 0;
    // Falls back to zoom 1 as CorrectCaptureZoom does, but leaves captureZoom unchanged.
    if (forCapture) zoom = (captureZoom >= 1 && captureZoom <= 3) ? captureZoom : 1;
    holder.impl->DrawIndicatorStrip(lcd, forCapture, zoom, compact);
}

// The two helpers take x and bitmapId in opposite order; both are ints, so the compiler would not
// notice a swap.
void DisplayManager::DrawStripSegment(int x, int bitmapId, int w, bool forCapture) {
    if (forCapture)
        BlitStripSegment(x, bitmapId, w);
    else
        StretchStripSegment(bitmapId, x, w);
}
