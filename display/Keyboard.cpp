/*
 * Turns points and code pairs into keys of the model's table and paints the face with the held key
 * on it. Pressing and releasing do not paint: they change pressedKey and ask the window to update
 * the key's area, and the next DrawFace inverts the key that pressedKey names over the fresh face.
 * Hit testing and painting both take their rectangles from ScreenRectOf, so the scales and
 * topOffset must be set before either.
 */
#include "display/Keyboard.h"

#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

// A COLORREF keeps red in the low byte, so 0x0000FF is pure red.
QColor FromColorRef(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The pixels a one-pixel pen covers moving from (x0, y0) to (x1, y1): the start point is drawn,
// the end point is not.
void PlotLine(QPainter* dc, const QColor& colour, int x0, int y0, int x1, int y1) {
    if (y0 == y1) {
        if (x1 > x0) dc->fillRect(QRect(x0, y0, x1 - x0, 1), colour);
        // Going left from x 5 to 2 fills 3, 4 and 5: the start is in, the end is out.
        if (x1 < x0) dc->fillRect(QRect(x1 + 1, y0, x0 - x1, 1), colour);
        return;
    }
    if (x0 == x1) {
        if (y1 > y0) dc->fillRect(QRect(x0, y0, 1, y1 - y0), colour);
        if (y1 < y0) dc->fillRect(QRect(x0, y1 + 1, 1, y0 - y1), colour);
        return;
    }
    // Sloped lines take Bresenham steps: err weighs the two axes against each other, with dy held
    // negative, and the loop stops before the end point is plotted.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        dc->fillRect(QRect(x, y, 1, 1), colour);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

}  // namespace

void DrawThickLine(QPainter* dc, int x1, int y1, int x2, int y2, int nx, int ny) {
    if (dc == nullptr) return;
    const QColor colour = dc->pen().color();
    // PlotLine leaves out the end point, so a straight line is made one longer along its own axis:
    // from (4, 10) to (4, 12), the end row becomes 13 and rows 10 to 12 are filled. When both ends
    // coincide, both flags are set and a one-step diagonal plots that single pixel.
    const int vert = x1 == x2 ? 1 : 0;
    const int horz = y1 == y2 ? 1 : 0;
    for (int i = 0; i < nx; ++i) PlotLine(dc, colour, x1 + i, y1, x2 + horz + i, y2 + vert);
    for (int i = 0; i < ny; ++i) PlotLine(dc, colour, x1, y1 + i, x2 + horz, y2 + vert + i);
}

Keyboard::Keyboard(const FaceModel* face) : DisplayManager(false, face) {}

// Position and size are truncated separately, and topOffset is added unscaled: at xScale 1.5 an x
// of 33 and a width of 21 become 49 and 31.
Keyboard::ScreenRect Keyboard::ScreenRectOf(const KeyInfo& key) const {
    return ScreenRect{TruncToInt(key.x * xScale), TruncToInt(key.y * yScale) + topOffset,
                      TruncToInt(key.width * xScale), TruncToInt(key.height * yScale)};
}

QRect Keyboard::KeyScreenRect(const KeyInfo& key) const {
    const ScreenRect r = ScreenRectOf(key);
    return QRect(r.sx, r.sy, r.sw, r.sh);
}

bool Keyboard::FindKey(const QPoint& point, KeyInfo* out) const {
    const int n = Face().GetKeyCount();
    for (int i = 0; i < n; ++i) {
        KeyInfo key{};
        if (!Face().GetKeyInfo(i, &key)) continue;
        const ScreenRect r = ScreenRectOf(key);
        // In 64 bits: a rectangle at the edge of the int range must not wrap around.
        const long long x = point.x(), y = point.y();
        // Both ends are inclusive, so a key drawn over columns 49 to 79 also answers for column
        // 80.
        if (r.sx <= x && x <= static_cast<long long>(r.sx) + r.sw && r.sy <= y &&
            y <= static_cast<long long>(r.sy) + r.sh) {
            if (out != nullptr) *out = key;
            return true;
        }
    }
    return false;
}

bool Keyboard::FindKey(const KeyCodePair& pair, KeyInfo* out) const {
    const int n = Face().GetKeyCount();
    for (int i = 0; i < n; ++i) {
        KeyInfo key{};
        if (!Face().GetKeyInfo(i, &key)) continue;
        if (key.code1 == pair.code1 && key.code2 == pair.code2) {
            if (out != nullptr) *out = key;
            return true;
        }
    }
    return false;
}

bool Keyboard::PressKey(const QPoint* point, const KeyCodePair* pair) {
    KeyInfo found{};
    if (point != nullptr) {
        // A given point decides alone: if it misses, the pair is not tried, and a key already held
        // stays held.
        if (!FindKey(*point, &found)) return false;
    } else if (pair != nullptr) {
        if (!FindKey(*pair, &found)) return false;
    } else {
        return false;
    }
    const KeyCodePair foundPair{found.code1, found.code2};
    const bool alreadyHeld = HasKey() && pressedKey == foundPair;
    // ReleaseKey finds the old key's area through pressedKey, so it has to run before the new pair
    // is stored.
    if (HasKey() && !alreadyHeld) ReleaseKey();
    pressedKey = foundPair;
    if (!alreadyHeld) DrawKey(found, true);
    return true;
}

bool Keyboard::ReleaseKey() {
    if (window == nullptr) return false;
    if (!HasKey()) return true;
    KeyInfo held{};
    if (FindKey(pressedKey, &held)) DrawKey(held, false);
    // Cleared even when the table does not have the pair. The update requested above is only
    // queued, so the paint that follows already sees no held key.
    pressedKey = kNoKey;
    return true;
}

bool Keyboard::IsOnPressedKey(const QPoint* point) const {
    if (point == nullptr || !HasKey()) return false;
    KeyInfo under{};
    // Codes are compared, not table positions, so another entry with the same pair counts as the
    // pressed key.
    return FindKey(*point, &under) && KeyCodePair{under.code1, under.code2} == pressedKey;
}

bool Keyboard::GetPressedKey(KeyCodePair* out) const {
    if (!HasKey()) return false;
    if (out != nullptr) *out = pressedKey;
    return true;
}

void Keyboard::DrawFace(QPainter* dc, bool keysOnly) {
    if (dc == nullptr) return;
    // The face never changes while the program runs: it is loaded once, and each part is
    // scaled again only when the size changes.
    if (face_.isNull()) face_ = Face().LoadFaceBitmap();
    faceWidth = face_.width();
    faceHeight = face_.height();
    if (!face_.isNull()) {
        const int k = Face().GetFaceKeysTop();
        // The scaled split row serves both parts, so they meet without a gap, and the keys part
        // takes whatever height is left: with k 101, yScale 1.5 and height 750, the display part
        // gets 151 rows and the keys part 599.
        const int s = TruncToInt(k * yScale);
        DrawFacePart(dc, keysPart_, k, faceHeight - k, topOffset + s, height - s);
        if (!keysOnly) DrawFacePart(dc, displayPart_, 0, k, topOffset, s);
    }
    PaintPressedKey(dc);
}

void Keyboard::DrawFacePart(QPainter* dc, QImage& cache, int srcY, int srcH, int dstY, int dstH) {
    if (srcH <= 0 || dstH <= 0 || width <= 0) return;
    // Only the size is compared, not the source rows, so each cache must stay with one part of the
    // face.
    if (cache.size() != QSize(width, dstH)) {
        const QImage part = face_.copy(0, srcY, faceWidth, srcH);
        cache = part.size() == QSize(width, dstH)
                    ? part
                    : part.scaled(width, dstH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    dc->drawImage(QPoint(0, dstY), cache);
}

void Keyboard::PaintPressedKey(QPainter* dc) const {
    KeyInfo held{};
    if (!HasKey() || !FindKey(pressedKey, &held)) return;
    const ScreenRect r = ScreenRectOf(held);
    if (r.sw <= 0 || r.sh <= 0) return;
    const QPainter::CompositionMode oldMode = dc->compositionMode();
    // This mode inverts the pixels already in dc and ignores the fill colour, so the face has to
    // be painted before the held key.
    dc->setCompositionMode(QPainter::RasterOp_NotDestination);
    dc->fillRect(QRect(r.sx, r.sy, r.sw, r.sh), Qt::black);
    // Restored before the frame is drawn, which would otherwise invert pixels instead of showing
    // the frame colour.
    dc->setCompositionMode(oldMode);
    DrawKeyFrame(dc, r.sx, r.sy, r.sx + r.sw - 1, r.sy + r.sh - 1);
}

void Keyboard::DrawKey(const KeyInfo& key, bool) {
    if (window == nullptr) return;
    // Pressed or released, the paint draws it from pressedKey; the frame reaches 2 pixels out.
    window->update(KeyScreenRect(key).adjusted(-2, -2, 2, 2));
}

void Keyboard::DrawKeyFrame(QPainter* dc, int L, int T, int R, int B) const {
    if (dc == nullptr) return;
    dc->save();
    // DrawThickLine takes its colour from this pen; the save and restore around it keep the
    // caller's pen unchanged.
    dc->setPen(QPen(FromColorRef(Face().GetKeyFrameColor()), 1));
    struct Stroke {
        int x1, y1, x2, y2, nx, ny;
    };
    // The first four strokes are the sides, two pixels thick just outside the area and stopping
    // two pixels short of its corners. The other eight, two at each end of the top and bottom,
    // step across the corners and overlap the area's edge pixels, so the outermost corner pixels
    // stay unpainted and the frame looks rounded.
    const Stroke strokes[] = {
        {L - 2, T + 2, L - 2, B - 2, 2, 1},
        {R + 1, T + 2, R + 1, B - 2, 2, 1},
        {L + 2, T - 2, R - 2, T - 2, 1, 2},
        {L + 2, B + 1, R - 2, B + 1, 1, 2},
        {L - 1, T, L - 1, T + 2, 2, 1},
        {L, T - 1, L + 2, T - 1, 1, 2},
        {R - 2, T - 1, R, T - 1, 1, 2},
        {R, T, R, T + 2, 2, 1},
        {L - 1, B - 2, L - 1, B, 2, 1},
        {L, B, L + 2, B, 1, 2},
        {R - 2, B, R, B, 1, 2},
        {R, B - 2, R, B, 2, 1},
    };
    for (const Stroke& s : strokes) DrawThickLine(dc, s.x1, s.y1, s.x2, s.y2, s.nx, s.ny);
    dc->restore();
}
