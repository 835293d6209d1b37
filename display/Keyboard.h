// The calculator face in the main window: draws the face picture, finds the key under a point
// or with a code pair in the model's key table, and keeps the one key held down, which every
// paint shows inverted with a frame around it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include "display/DisplayManager.h"
#include "core/KeyCodePair.h"

class QPainter;

class Keyboard : public DisplayManager {
  public:
    // face is the model the face and keys come from; null means the model library.
    explicit Keyboard(const FaceModel* face = nullptr);

    // The first key of the table, in table order, whose hit area (the drawn area plus one
    // pixel right and below) holds the point, or whose codes equal the pair.
    bool FindKey(const QPoint& point, KeyInfo* out) const;
    bool FindKey(const KeyCodePair& pair, KeyInfo* out) const;

    // Press by point when given, else by pair. True when a key was found (also when it is the
    // key already held, so a held PC key repeats).
    bool PressKey(const QPoint* point, const KeyCodePair* pair);
    // False without a window; otherwise the held key (if any) is released.
    bool ReleaseKey();
    bool IsOnPressedKey(const QPoint* point) const;

    // Paints the face (or only its keys part) into dc at the current scale, and the held key
    // on it. Called from the owner's paintEvent.
    void DrawFace(QPainter* dc, bool keysOnly);
    // Asks the window to repaint the key's area, which then shows it pressed or released.
    void DrawKey(const KeyInfo& key, bool pressed);
    // The 2-pixel frame around the drawn area (L, T)-(R, B), inclusive, in the frame colour.
    void DrawKeyFrame(QPainter* dc, int L, int T, int R, int B) const;

    bool HasKey() const { return !pressedKey.IsNone(); }
    static bool HasKey(const KeyCodePair& pair) { return !pair.IsNone(); }
    bool GetPressedKey(KeyCodePair* out) const;
    void ResetPressedKey() { pressedKey = kNoKey; }

    // The key's drawn area on screen (QRect: right() and bottom() are the last pixels).
    QRect KeyScreenRect(const KeyInfo& key) const;

    KeyCodePair pressedKey = kNoKey;
    int faceWidth = 0;
    int faceHeight = 0;

  private:
    struct ScreenRect {
        int sx, sy, sw, sh;
    };
    ScreenRect ScreenRectOf(const KeyInfo& key) const;
    void PaintPressedKey(QPainter* dc) const;
    void DrawFacePart(QPainter* dc, QImage& cache, int srcY, int srcH, int dstY, int dstH);

    QImage face_;         // the face picture, loaded on the first paint
    QImage keysPart_;     // the keys part at the current size
    QImage displayPart_;  // the display part at the current size
};

// Draws nx copies of the line (x1, y1)-(x2, y2) shifted right and ny copies shifted down, each
// extended by one pixel so that a vertical or horizontal line covers both end points, in the
// painter's pen colour.
void DrawThickLine(QPainter* dc, int x1, int y1, int x2, int y2, int nx, int ny);
