/*
 * Supplies the measurements of the display and draws its indicator strip segment by segment
 * through the owning DisplayManager. A ModelDataHolder connects the two: it sets the owner and
 * exposes the data through impl, which stays null for a null owner or a nonzero model id. The zoom
 * picks both the bitmap pair and the edge table, and these must be of the same width for the
 * segments to line up.
 */
#include "display/ModelData.h"

#include <cstring>

#include "display/DisplayManager.h"
#include "display/LcdBitmaps.h"
#include "display/StripEdges.h"

namespace {

struct StripPair {
    int lit;
    int unlit;
};

StripPair CaptureStrips(int zoom) {
    switch (zoom) {
        case 1:
            return {kBmpCaptureStrip1Lit, kBmpCaptureStrip1Unlit};
        case 3:
            return {kBmpCaptureStrip3Lit, kBmpCaptureStrip3Unlit};
        default:
            return {kBmpCaptureStrip2Lit, kBmpCaptureStrip2Unlit};
    }
}

}  // namespace

int Qv418Data::GetStripHeight(int zoom, bool forCapture) {
    if (zoom < 1 || zoom > 3) zoom = 2;
    const int id = forCapture ? CaptureStrips(zoom).lit : kBmpStripLit;
    return LoadBitmapResource(id).height();
}

int Qv418Data::GetStripEdge(int scaleIndex, int segment) {
    if (segment < 0 || segment >= kLcdSegmentCount) return 0;
    const auto i = static_cast<size_t>(segment);
    if (scaleIndex == 3) return kStripEdgesX2[i];
    if (scaleIndex == 4) return kStripEdgesX3[i];
    return kStripEdgesX1[i];
}

void Qv418Data::DrawIndicatorStrip(const uint8_t* lcd, bool forCapture, int zoom, bool) {
    if (owner == nullptr || lcd == nullptr) return;
    int scaleIndex = 4;
    StripPair strips{kBmpStripLit, kBmpStripUnlit};
    if (forCapture) {
        // Capture zooms 1, 2 and 3 become indices 2, 3 and 4, which GetStripEdge answers from the
        // x1, x2 and x3 tables.
        scaleIndex = zoom + 1;
        strips = CaptureStrips(zoom);
    }
    int left = 0;
    for (int i = 0; i < kLcdSegmentCount; ++i) {
        const int right = GetStripEdge(scaleIndex, i);
        owner->DrawStripSegment(left, IsSegmentLit(lcd, i) ? strips.lit : strips.unlit, right - left,
                                forCapture);
        // Each segment starts where the last one ended: at capture zoom 1 the first is columns 0
        // to 5, the second starts at 6 and is 10 wide.
        left = right;
    }
}

int Qv418Data::CopyLcdBuffer(const uint8_t* src, uint8_t* dst, int length, bool blank) {
    if (src == nullptr || dst == nullptr || length <= 0) return 1;
    std::memcpy(dst, src, static_cast<size_t>(length));
    // Indicator bits end at position 183, in byte 22, so clearing from byte 32 blanks the dots and
    // keeps the indicators.
    if (blank && length > kLcdFirstDotRowByte)
        std::memset(dst + kLcdFirstDotRowByte, 0, static_cast<size_t>(length - kLcdFirstDotRowByte));
    return 1;
}

int Qv418Data::GetDotMatrixOrigin(int base, bool xAxis, int offset, int layout) {
    if (layout == 2) return xAxis ? base : base + offset;
    if (layout == 0) return xAxis ? base : offset + 3;
    int ox = 0, oy = 0;
    if (owner != nullptr) owner->Face().GetFaceDotMatrixOrigin(&ox, &oy);
    return xAxis ? ox : oy + offset;
}

int Qv418Data::GetCaptureSize(int zoom, int stripHeight, int* width, int* height) {
    // The 192 x 63 dot canvas plus 2 dots each way. Zoom 2 with a strip of 17 gives 388 x 147 and
    // returns 21, the height beyond the 126 rows of dots.
    if (width != nullptr) *width = 194 * zoom;
    if (height != nullptr) *height = 65 * zoom + stripHeight;
    return 2 * zoom + stripHeight;
}

ModelDataHolder::ModelDataHolder(DisplayManager* owner)
    : modelId(owner != nullptr ? owner->modelId : -1), impl(nullptr) {
    if (modelId == 0) {
        qv418.owner = owner;
        // Points into this same object, so a copied holder would point at the other's data; hence
        // the deleted copy.
        impl = &qv418;
    }
}
