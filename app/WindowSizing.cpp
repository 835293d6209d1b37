#include "WindowSizing.h"

#include <algorithm>

namespace sizing {

WinRect NormalRect(const WinRect& window, QSize faceBitmap, int cx, int cy) {
    return {window.left, window.top, window.left + faceBitmap.width() / 2 + cx,
            window.top + faceBitmap.height() / 2 + cy};
}

QSize FitRequest(const WinRect& work, QSize faceBitmap, int cx, int cy) {
    if (faceBitmap.width() <= 0 || faceBitmap.height() <= 0) return QSize(0, 0);
    const double sx = static_cast<double>(work.Width() - cx) / faceBitmap.width();
    const double sy = static_cast<double>(work.Height() - cy) / faceBitmap.height();
    if (sy < sx) return QSize(0, work.Height() - cy);
    return QSize(work.Width() - cx - 1, 0);
}

QSize MaxTrackSize(QSize maxTrack, QSize base, int cx, int cy) {
    if (base.width() <= 0 || base.height() <= 0) return maxTrack;
    const double bx = static_cast<double>(maxTrack.width() - cx) / base.width();
    const double by = static_cast<double>(maxTrack.height() - cy) / base.height();
    QSize out = maxTrack;
    if (by > bx)
        out.setHeight(static_cast<int>(bx * base.height() + cy));
    else
        out.setWidth(static_cast<int>(by * base.width() + cx));
    return out;
}

int DraggedEdge(const WinRect& before, const WinRect& after) {
    const bool widthChanged = before.Width() != after.Width();
    const bool heightChanged = before.Height() != after.Height();
    if (!widthChanged && !heightChanged) return 0;
    // 0 none, 1 near (left/top), 2 far (right/bottom).
    const auto side = [](bool changed, bool nearMoved) { return !changed ? 0 : (nearMoved ? 1 : 2); };
    int h = side(widthChanged, before.left != after.left);
    int v = side(heightChanged, before.top != after.top);
    // Both sides of an axis moved: the window manager resized about a point; take the far edge.
    if (h == 1 && before.right != after.right) h = 2;
    if (v == 1 && before.bottom != after.bottom) v = 2;
    static constexpr int kEdge[3][3] = {
        // v: none, top, bottom
        {0, 3, 6},  // h none
        {1, 4, 7},  // h left
        {2, 5, 8},  // h right
    };
    return kEdge[h][v];
}

WinRect SanitizeStoredRect(const WinRect& stored, const WinRect& work, QSize minSize, QSize frameExtent) {
    // Stored values are arbitrary 32-bit numbers: differences are taken in 64 bits.
    const long long storedW = static_cast<long long>(stored.right) - stored.left;
    const long long storedH = static_cast<long long>(stored.bottom) - stored.top;
    if (storedW < minSize.width() || storedH < minSize.height()) return WinRect{};
    if (RectIsEmpty(work)) return WinRect{};
    // The content shrinks by one factor for both sides, so a face keeps its shape; a side never
    // shrinks to nothing, which the face would take as "follow the other side".
    const long long cx = std::clamp(frameExtent.width(), 0, work.Width());
    const long long cy = std::clamp(frameExtent.height(), 0, work.Height());
    const long long contentW = std::max(storedW - cx, 1LL);
    const long long contentH = std::max(storedH - cy, 1LL);
    const long long roomW = work.Width() - cx;
    const long long roomH = work.Height() - cy;
    long long w = storedW, h = storedH;
    if (contentW > roomW || contentH > roomH) {
        if (contentW * roomH >= contentH * roomW) {
            w = cx + roomW;
            h = cy + std::max(contentH * roomW / contentW, 1LL);
        } else {
            w = cx + std::max(contentW * roomH / contentH, 1LL);
            h = cy + roomH;
        }
    }
    // Coordinates far outside every screen come back to the work area's edge; the clamp that
    // follows shifts the rectangle fully inside.
    const int wi = static_cast<int>(w);
    const int hi = static_cast<int>(h);
    WinRect r;
    r.left = std::clamp(stored.left, work.left - wi, work.right);
    r.top = std::clamp(stored.top, work.top - hi, work.bottom);
    r.right = r.left + wi;
    r.bottom = r.top + hi;
    return r;
}

}  // namespace sizing
