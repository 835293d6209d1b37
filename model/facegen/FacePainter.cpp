// The face artwork. Every key is drawn at the rectangle that the key table gives it, so the
// picture and the hit test come from the same numbers.
#include "FacePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/KeyTable.h"
#include "model/ModelLibrary.h"

namespace {

// The LCD glass must be exactly the display's background colour: the renderer paints the
// indicator strip and the dot matrix onto it at the library's origins.
const QColor kLcdGlass(214, 227, 214);
// Used for the label of the SHIFT key itself and for the legends above the other keys, so that the
// two match.
const QColor kShiftColour(240, 182, 64);
const QColor kAlphaColour(242, 102, 128);

// Red is in the lowest byte, the reverse of the usual RRGGBB order: 0x00302A26 gives red 0x26 =
// 38, green 0x2A = 42 and blue 0x30 = 48.
QColor FromColorRef(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

enum class KeyKind { Control, Pad, Function, Number, Accent };

struct KeyStyle {
    QColor bodyTop, bodyBottom, faceTop, faceBottom, text;
    double radius;
};

// The kind follows from the key's name alone. A name in none of the lists becomes a Function key,
// so a key renamed in keys.txt must be renamed here too if it is to keep its look.
KeyKind KindOf(const KeyDef& k) {
    static const char* const control[] = {"SHIFT", "ALPHA", "MODE", "RESET"};
    static const char* const pad[] = {"UP", "DOWN", "LEFT", "RIGHT"};
    static const char* const accent[] = {"DEL", "AC"};
    static const char* const number[] = {"K0", "K1",  "K2",  "K3",  "K4", "K5",  "K6",  "K7",  "K8",
                                         "K9", "DOT", "EXP", "ANS", "EQ", "ADD", "SUB", "MUL", "DIV"};
    // The list is taken by reference so that std::end still knows its length. The names are C
    // strings, so they need strcmp; == would compare addresses.
    auto in = [&k](auto& list) {
        return std::any_of(std::begin(list), std::end(list),
                           [&k](const char* n) { return std::strcmp(n, k.name) == 0; });
    };
    if (in(control)) return KeyKind::Control;
    if (in(pad)) return KeyKind::Pad;
    if (in(accent)) return KeyKind::Accent;
    if (in(number)) return KeyKind::Number;
    return KeyKind::Function;
}

KeyStyle StyleOf(KeyKind kind) {
    switch (kind) {
        case KeyKind::Control:
            return {QColor(0x50, 0x56, 0x60), QColor(0x33, 0x37, 0x3E), QColor(0x6C, 0x73, 0x7E),
                    QColor(0x4A, 0x50, 0x59), QColor(0xF2, 0xF4, 0xF7), 15};
        case KeyKind::Number:
            return {QColor(0xC4, 0xC8, 0xCE), QColor(0x9A, 0x9F, 0xA8), QColor(0xF7, 0xF8, 0xF9),
                    QColor(0xDA, 0xDD, 0xE2), QColor(0x1D, 0x20, 0x26), 9};
        case KeyKind::Accent:
            return {QColor(0xD8, 0x62, 0x28), QColor(0xA0, 0x40, 0x16), QColor(0xF8, 0x9E, 0x62),
                    QColor(0xE2, 0x6E, 0x2E), QColor(0xFF, 0xFF, 0xFF), 9};
        // Both kinds take the dark style below the switch. Paint keeps pad keys away from
        // PaintKey, so only Function keys are drawn with it.
        case KeyKind::Pad:
        case KeyKind::Function:
            break;
    }
    return {QColor(0x3A, 0x3F, 0x47), QColor(0x1E, 0x21, 0x26), QColor(0x4E, 0x54, 0x5E),
            QColor(0x2E, 0x32, 0x39), QColor(0xF2, 0xF4, 0xF7), 8};
}

// The size is in pixels, not points, because the legends must fit key rectangles that are given in
// pixels too. Fractions are rounded: 12.8 becomes 13.
QFont MakeFont(const QString& family, double pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(qRound(pixels));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Legend text with the calculator's typography: the modifier letters and superscript digits
// of the labels (x⁻¹, 10ˣ, sin⁻¹ ...) are set as real superscripts, and □ is drawn as an
// outlined entry box; a box right after "log" is set low, as the base.
class RichText {
  public:
    // Cuts the label into runs that are measured and drawn one after another: "10ˣ" becomes a
    // plain "10" and a raised "x". The font must have a pixel size, as those from MakeFont do,
    // since the superscript and box sizes are computed from it.
    RichText(const QString& source, const QFont& font) : font_(font), small_(font) {
        // A 13 pixel legend font gets 8 pixel superscripts (13 * 0.64 = 8.32). The lower limit
        // takes effect from 8 pixels down, where the product would round to 5 or less.
        small_.setPixelSize(std::max(6, qRound(font.pixelSize() * 0.64)));
        // The cube-root sign is tiny in most fonts; set it as a raised 3 before a radical.
        QString text = source;
        // This has to come before the loop, which then turns the inserted superscript three into a
        // raised run like any other.
        text.replace(QChar(0x221B), QStringLiteral("\u00B3\u221A"));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const QChar up = Superscript(c);
            Run::Kind kind = Run::Plain;
            if (!up.isNull()) {
                kind = Run::Super;
            } else if (c == QChar(0x25A1)) {
                // Only the text directly before the box counts. In "log" followed by two boxes the
                // first is set low, but the second has a box before it and is set at normal
                // height.
                kind = text.left(i).endsWith(QStringLiteral("log")) ? Run::LowBox : Run::Box;
            }
            // Only neighbouring plain characters share a run. Each box gets a run of its own,
            // which RunWidth relies on when it counts one box per run.
            if (kind != Run::Plain || runs_.empty() || runs_.back().kind != Run::Plain)
                runs_.push_back({kind, {}});
            runs_.back().text += kind == Run::Super ? up : c;
        }
    }

    // Adds up the same run widths by which Draw moves along, so text centred or right-aligned by
    // this value ends where the caller expects.
    double Width() const {
        double w = 0;
        for (const Run& r : runs_) w += RunWidth(r);
        return w;
    }

    // Draws with the baseline at y, starting at x.
    void Draw(QPainter& p, double x, double y, const QColor& colour) const {
        // The metrics are those of the full-size font even for superscripts, because their height
        // is measured against the text they stand beside.
        const QFontMetricsF fm(font_);
        for (const Run& r : runs_) {
            p.setPen(colour);
            switch (r.kind) {
                case Run::Plain:
                    p.setFont(font_);
                    p.drawText(QPointF(x, y), r.text);
                    break;
                case Run::Super:
                    p.setFont(small_);
                    // The half pixel on the left is one half of the extra pixel that RunWidth
                    // allows for a superscript; the other half stays free on its right.
                    p.drawText(QPointF(x + 0.5, y - fm.ascent() * 0.42), r.text);
                    break;
                case Run::Box:
                case Run::LowBox: {
                    const double s = BoxSize();
                    // A low box starts 0.45 of its side above the baseline and hangs below it with
                    // the rest. At 16 pixels the side is 8.96, so about 4 pixels lie above and 4.9
                    // below.
                    const double top = r.kind == Run::Box ? y - fm.ascent() * 0.72 : y - s * 0.45;
                    // The outline grows with the font so that the box matches the weight of the
                    // letters: about 1.3 pixels at size 16, and never under 1.
                    p.setPen(QPen(colour, std::max(1.0, font_.pixelSize() / 12.0)));
                    p.setBrush(Qt::NoBrush);
                    // The offset of 1.5 is half of the 3 pixels that RunWidth adds to the box,
                    // which leaves an equal gap on both sides.
                    p.drawRect(QRectF(x + 1.5, top, s, s));
                    break;
                }
            }
            x += RunWidth(r);
        }
    }

  private:
    struct Run {
        enum Kind { Plain, Super, Box, LowBox } kind;
        QString text;
    };

    // Gives the ordinary character to be drawn small and raised, or a null QChar, which tells the
    // constructor that the character is no superscript. A new superscript in keys.txt needs a case
    // here, or it is drawn as plain text.
    static QChar Superscript(QChar c) {
        switch (c.unicode()) {
            case 0x207B:
                return QChar(0x2212);
            case 0x00B9:
                return QLatin1Char('1');
            case 0x00B2:
                return QLatin1Char('2');
            case 0x00B3:
                return QLatin1Char('3');
            case 0x02B8:
                return QLatin1Char('y');
            case 0x02E3:
                return QLatin1Char('x');
            default:
                return QChar();
        }
    }

    double BoxSize() const { return font_.pixelSize() * 0.56; }

    double RunWidth(const Run& r) const {
        switch (r.kind) {
            case Run::Plain:
                return QFontMetricsF(font_).horizontalAdvance(r.text);
            case Run::Super:
                return QFontMetricsF(small_).horizontalAdvance(r.text) + 1.0;
            case Run::Box:
            case Run::LowBox:
                break;
        }
        return BoxSize() + 3.0;
    }

    QFont font_, small_;
    std::vector<Run> runs_;
};

// Paints the whole face in layers through a QPainter that it only borrows, so that painter must
// stay active until Paint returns. The methods share its pen, brush and font and leave them
// changed; each sets what it needs before it draws.
class Painter {
  public:
    Painter(QPainter& p, const QString& family) : p_(p), family_(family) { GetFaceBitmapSize(&w_, &h_); }

    // The order runs from back to front, since later shapes cover earlier ones: the number well
    // must come before the keys that stand in it. The four pad keys are drawn together by
    // PaintPad, so the loop adds only their legends.
    void Paint() {
        PaintBody();
        PaintTopPlate();
        PaintDisplay();
        PaintNumberWell();
        PaintPad();
        for (int i = 0; i < KeyDefCount(); ++i) {
            const KeyDef& k = *KeyDefAt(i);
            if (KindOf(k) != KeyKind::Pad) PaintKey(k);
            PaintLegends(k);
        }
    }

  private:
    QRectF KeyRect(const KeyDef& k) const { return QRectF(k.x, k.y, k.width, k.height); }

    // The end points are in image coordinates, not relative to the shape, so they must be taken
    // from the rectangle that is to be filled.
    static QLinearGradient Gradient(QPointF from, QPointF to, const QGradientStops& stops) {
        QLinearGradient g(from, to);
        g.setStops(stops);
        return g;
    }

    void PaintRounded(const QRectF& r, double radius, const QBrush& fill, const QPen& outline) {
        p_.setPen(outline);
        p_.setBrush(fill);
        p_.drawRoundedRect(r, radius, radius);
    }

    // A rounded shape shaded from its top edge to its bottom edge through the stops, outlined.
    void PaintShaded(const QRectF& r, double radius, const QGradientStops& stops, const QPen& outline) {
        // Only the y values matter for a vertical gradient, so x can be 0 wherever the shape lies.
        PaintRounded(r, radius, Gradient(QPointF(0, r.top()), QPointF(0, r.bottom()), stops), outline);
    }

    // A thin light line 1.5 px inside the outline of a rounded shape, where light catches its edge.
    void PaintInnerHighlight(const QRectF& r, double radius, int alpha) {
        // The radius shrinks with the rectangle so that the line stays roughly parallel to the
        // outline around the corners.
        PaintRounded(r.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, Qt::NoBrush,
                     QPen(QColor(255, 255, 255, alpha), 1));
    }

    void PaintBody() {
        // Covers every pixel, which a new QImage needs because its memory starts uninitialised.
        // What stays visible in the corners outside the rounded body has the colour of the strips
        // beside the face.
        p_.fillRect(QRect(0, 0, w_, h_), FromColorRef(GetWindowEdgeColor()));
        const QRectF body(1, 1, w_ - 2, h_ - 2);
        // The radii 34, 32 and 31 go with insets of 0, 2 and 3 pixels, which keeps the corners of
        // the three layers concentric.
        PaintRounded(body, 34,
                     Gradient(QPointF(0, 0), QPointF(0, h_),
                              {{0.0, QColor(0x4A, 0x50, 0x5A)},
                               {0.30, QColor(0x36, 0x3B, 0x43)},
                               {1.0, QColor(0x2A, 0x2E, 0x35)}}),
                     QPen(QColor(0x12, 0x14, 0x17), 2));
        // A soft sheen across the width, as on a moulded case.
        PaintRounded(body.adjusted(2, 2, -2, -2), 32,
                     Gradient(QPointF(0, 0), QPointF(w_, 0),
                              {{0.0, QColor(255, 255, 255, 0)},
                               {0.35, QColor(255, 255, 255, 14)},
                               {0.6, QColor(255, 255, 255, 6)},
                               {1.0, QColor(255, 255, 255, 0)}}),
                     Qt::NoPen);
        PaintRounded(body.adjusted(3, 3, -3, -3), 31, Qt::NoBrush, QPen(QColor(255, 255, 255, 38), 1));
    }

    void PaintTopPlate() {
        const FaceLayout& f = GetFaceLayout();
        // Starting at 16 with a height of keysTop - 22, the plate ends 6 pixels above the first
        // row of the keys part.
        const QRectF plate(16, 16, w_ - 32, f.keysTop - 22);
        PaintShaded(plate, 22,
                    {{0.0, QColor(0x6B, 0x74, 0x82)},
                     {0.5, QColor(0x55, 0x5D, 0x6A)},
                     {1.0, QColor(0x45, 0x4C, 0x57)}},
                    QPen(QColor(0x1A, 0x1D, 0x21), 1.5));
        PaintInnerHighlight(plate, 22, 70);

        // Brand and model.
        QFont brand = MakeFont(family_, 24, true);
        brand.setLetterSpacing(QFont::AbsoluteSpacing, 5);
        p_.setFont(brand);
        // The name is drawn twice: first dark and translucent, one pixel to the right and down,
        // then light on top. In the other order the shadow would cover the letters.
        p_.setPen(QColor(0x1E, 0x22, 0x28, 160));
        p_.drawText(QPointF(42, 55), QStringLiteral("VORNE"));
        p_.setPen(QColor(0xF1, 0xF3, 0xF6));
        p_.drawText(QPointF(41, 54), QStringLiteral("VORNE"));
        p_.setFont(MakeFont(family_, 11, true));
        p_.setPen(QColor(0xD0, 0xD6, 0xDE));
        p_.drawText(QPointF(43, 71), QStringLiteral("kv-40/170TR  Q/Q GT"));

        // Solar cell.
        const QRectF cell(w_ - 44 - 150, 30, 150, 40);
        PaintShaded(cell, 4, {{0.0, QColor(0x4A, 0x3C, 0x34)}, {1.0, QColor(0x28, 0x20, 0x1C)}},
                    QPen(QColor(0x14, 0x12, 0x10), 1.5));
        p_.setPen(QPen(QColor(0x16, 0x12, 0x10), 2));
        // Three lines divide the 150 pixel cell into four equal panes, at 37.5, 75 and 112.5
        // pixels from its left edge.
        for (int i = 1; i < 4; ++i) {
            const double x = cell.left() + cell.width() * i / 4;
            p_.drawLine(QPointF(x, cell.top() + 2), QPointF(x, cell.bottom() - 2));
        }
        PaintRounded(cell.adjusted(1, 1, -1, -1), 3,
                     Gradient(cell.topLeft(), cell.bottomRight(),
                              {{0.0, QColor(255, 255, 255, 46)},
                               {0.45, QColor(255, 255, 255, 8)},
                               {1.0, QColor(255, 255, 255, 0)}}),
                     Qt::NoPen);
    }

    void PaintDisplay() {
        int lx = 0, ly = 0, dx = 0, dy = 0;
        GetFaceLcdOrigin(&lx, &ly);
        GetFaceDotMatrixOrigin(&dx, &dy);
        // The strip and the dot matrix are both 384 pixels wide but may start at different x
        // positions, so the glass runs from the smaller origin to the larger right edge.
        const int right = std::max(lx, dx) + 384;
        const int bottom = dy + 126;
        // Leaves a margin of 12 pixels at the sides and 14 above and below. The height assumes
        // that the strip lies above the matrix, since it runs from the strip's top to the matrix's
        // last row.
        const QRectF glass(std::min(lx, dx) - 12, ly - 14, right - std::min(lx, dx) + 24, bottom - ly + 28);
        const QRectF bezel = glass.adjusted(-24, -26, 24, 28);

        PaintShaded(bezel, 16, {{0.0, QColor(0x22, 0x25, 0x2A)}, {1.0, QColor(0x12, 0x14, 0x17)}},
                    QPen(QColor(0x0A, 0x0B, 0x0D), 1.5));
        PaintInnerHighlight(bezel, 16, 28);

        p_.setPen(QPen(QColor(0x05, 0x06, 0x07), 2));
        p_.setBrush(kLcdGlass);
        p_.drawRoundedRect(glass, 5, 5);
        // Inner shadow along the top and left of the glass, in the margins only, so the
        // display areas keep the plain background colour.
        QLinearGradient top(0, glass.top(), 0, glass.top() + 7);
        top.setColorAt(0.0, QColor(0, 0, 0, 70));
        top.setColorAt(1.0, QColor(0, 0, 0, 0));
        p_.setPen(Qt::NoPen);
        // This shadow ends 8 pixels below the top of the glass, well inside the 14 pixel margin.
        // If the margins are made smaller, the shadows must shrink with them.
        p_.fillRect(QRectF(glass.left() + 1, glass.top() + 1, glass.width() - 2, 7), top);
        QLinearGradient left(glass.left(), 0, glass.left() + 6, 0);
        left.setColorAt(0.0, QColor(0, 0, 0, 50));
        left.setColorAt(1.0, QColor(0, 0, 0, 0));
        // Starts where the top shadow ends, at 1 + 7 = 8 pixels, so the two translucent bands do
        // not overlap and darken the corner. It ends 7 pixels in, inside the 12 pixel side margin.
        p_.fillRect(QRectF(glass.left() + 1, glass.top() + 8, 6, glass.height() - 9), left);
    }

    // A recessed well behind the number block sets it apart from the function keys.
    void PaintNumberWell() {
        // These two keys serve as the top left and bottom right corners of the number block. If
        // the layout in keys.txt moves another key to a corner, the names here must follow.
        const KeyDef* first = FindKeyDef("K7");
        const KeyDef* last = FindKeyDef("EQ");
        if (!first || !last) return;
        // The margins are 12 pixels at the sides, 26 above and 40 - 26 = 14 below. The larger one
        // at the top makes room for the legends printed above the first row.
        const QRectF well(first->x - 12, first->y - 26, last->x + last->width - first->x + 24,
                          last->y + last->height - first->y + 40);
        PaintShaded(well, 18, {{0.0, QColor(0x1E, 0x21, 0x26)}, {1.0, QColor(0x25, 0x29, 0x2F)}},
                    QPen(QColor(0x14, 0x16, 0x19), 1.5));
        p_.setPen(QPen(QColor(255, 255, 255, 22), 1));
        p_.setBrush(Qt::NoBrush);
        // The line stops 18 pixels short of each side, which is the corner radius, so it runs only
        // under the straight part of the edge.
        p_.drawLine(QPointF(well.left() + 18, well.bottom() + 1),
                    QPointF(well.right() - 18, well.bottom() + 1));
    }

    void PaintPad() {
        // Starts as a null rectangle, which united() ignores, so the first key found sets the area
        // and a missing key simply adds nothing.
        QRectF area;
        for (const char* name : {"UP", "DOWN", "LEFT", "RIGHT"})
            if (const KeyDef* k = FindKeyDef(name)) area = area.united(KeyRect(*k));
        if (area.isEmpty()) return;
        const QPointF c = area.center();
        // The half axes reach 4 pixels beyond the outermost key edges.
        const double rx = area.width() / 2 + 4, ry = area.height() / 2 + 4;

        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(0, 0, 0, 90));
        p_.drawEllipse(c + QPointF(0, 3), rx + 1, ry + 1);
        QLinearGradient rim(0, c.y() - ry, 0, c.y() + ry);
        rim.setColorAt(0.0, QColor(0x62, 0x69, 0x74));
        rim.setColorAt(1.0, QColor(0x26, 0x2A, 0x30));
        p_.setPen(QPen(QColor(0x10, 0x12, 0x15), 1.5));
        p_.setBrush(rim);
        p_.drawEllipse(c, rx, ry);
        // The centre of the light is moved up by half the vertical radius, so the pad looks lit
        // from above like the keys.
        QRadialGradient face(c - QPointF(0, ry * 0.5), rx * 1.3);
        face.setColorAt(0.0, QColor(0x72, 0x7A, 0x86));
        face.setColorAt(1.0, QColor(0x3C, 0x42, 0x4A));
        p_.setPen(Qt::NoPen);
        p_.setBrush(face);
        // Smaller than the rim ellipse by 4 and 5 pixels, which leaves a ring of the rim visible
        // around it.
        p_.drawEllipse(c, rx - 4, ry - 5);
        // The hub in the middle, slightly sunk.
        QLinearGradient hub(0, c.y() - 16, 0, c.y() + 16);
        hub.setColorAt(0.0, QColor(0x2A, 0x2E, 0x34));
        hub.setColorAt(1.0, QColor(0x4E, 0x55, 0x5F));
        p_.setPen(QPen(QColor(0x1C, 0x1F, 0x23), 1));
        p_.setBrush(hub);
        p_.drawEllipse(c, 26, 17);

        for (const char* name : {"UP", "DOWN", "LEFT", "RIGHT"}) {
            const KeyDef* k = FindKeyDef(name);
            if (!k) continue;
            const QPointF m = KeyRect(*k).center();
            const QPointF towards = m - c;
            QPointF tip, a, b;
            const double s = 8;
            // The arrow's direction comes from where the key lies relative to the pad's centre,
            // not from its name. For a key to the right, d is 1: the tip is 8 pixels right of the
            // key's centre, and the base corners are 4.8 left of it and 8 above and below.
            if (std::abs(towards.x()) > std::abs(towards.y())) {
                const double d = towards.x() > 0 ? 1 : -1;
                tip = m + QPointF(d * s, 0);
                a = m + QPointF(-d * s * 0.6, -s);
                b = m + QPointF(-d * s * 0.6, s);
            } else {
                // y grows downwards, so d is -1 for the upper key and its tip lands 7.2 pixels
                // above the key's centre.
                const double d = towards.y() > 0 ? 1 : -1;
                tip = m + QPointF(0, d * s * 0.9);
                a = m + QPointF(-s * 1.1, -d * s * 0.6);
                b = m + QPointF(s * 1.1, -d * s * 0.6);
            }
            QPainterPath arrow;
            arrow.moveTo(tip);
            arrow.lineTo(a);
            arrow.lineTo(b);
            arrow.closeSubpath();
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(0, 0, 0, 110));
            p_.drawPath(arrow.translated(0, 1));
            p_.setBrush(QColor(0xEE, 0xF0, 0xF3));
            p_.drawPath(arrow);
        }
    }

    void PaintKey(const KeyDef& k) {
        const KeyKind kind = KindOf(k);
        const KeyStyle s = StyleOf(kind);
        const QRectF r = KeyRect(k);
        // A corner cannot be rounder than half the height: a control key 24 pixels high gets a
        // radius of 12 instead of 15 and has fully round ends.
        const double rad = std::min(s.radius, r.height() / 2);

        p_.setPen(Qt::NoPen);
        // Two translucent shadows, a wide one reaching 4 pixels below the key and a tight one
        // reaching 2, add up to a shade that is darkest close to the key.
        p_.setBrush(QColor(0, 0, 0, 60));
        p_.drawRoundedRect(r.adjusted(-1, 1, 1, 4), rad + 1, rad + 1);
        p_.setBrush(QColor(0, 0, 0, 70));
        p_.drawRoundedRect(r.adjusted(0, 1, 0, 2), rad, rad);

        QLinearGradient body(0, r.top(), 0, r.bottom());
        body.setColorAt(0.0, s.bodyTop);
        body.setColorAt(1.0, s.bodyBottom);
        p_.setPen(QPen(QColor(0, 0, 0, 150), 1));
        p_.setBrush(body);
        // A one pixel pen is centred on its path, so the half pixel inset keeps the outline inside
        // the key's rectangle.
        p_.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), rad, rad);

        // The cap is inset by 5 pixels at the bottom but only 2 at the top. The strip of body left
        // showing below reads as the key's front edge and makes it look raised.
        const QRectF top = r.adjusted(2.5, 2, -2.5, -5);
        const double trad = std::max(2.0, rad - 2);
        QLinearGradient face(0, top.top(), 0, top.bottom());
        face.setColorAt(0.0, s.faceTop);
        face.setColorAt(1.0, s.faceBottom);
        p_.setPen(Qt::NoPen);
        p_.setBrush(face);
        p_.drawRoundedRect(top, trad, trad);
        // The number keys have a nearly white cap, on which the weaker line used for the darker
        // keys would hardly show.
        p_.setPen(QPen(QColor(255, 255, 255, kind == KeyKind::Number ? 160 : 60), 1));
        p_.setBrush(Qt::NoBrush);
        p_.drawLine(QPointF(top.left() + trad, top.top() + 0.5),
                    QPointF(top.right() - trad, top.top() + 0.5));

        PaintLabel(k, kind, s, top);
    }

    void PaintLabel(const KeyDef& k, KeyKind kind, const KeyStyle& s, const QRectF& top) {
        const QString label = QString::fromUtf8(k.label);
        QColor colour = s.text;
        if (std::strcmp(k.name, "SHIFT") == 0) colour = kShiftColour;
        if (std::strcmp(k.name, "ALPHA") == 0) colour = kAlphaColour;

        // A fraction template needs its boxes one above the other, which RichText cannot do since
        // it sets all runs along one baseline.
        if (label == QStringLiteral("\u25A1/\u25A1")) {
            PaintFractionIcon(top, colour);
            return;
        }
        double size = 16;
        bool bold = false;
        switch (kind) {
            case KeyKind::Control:
                size = 11;
                bold = true;
                break;
            case KeyKind::Number:
            case KeyKind::Accent:
                // A single character, such as a digit, is set at 25 pixels and anything longer at
                // 17. The length is in UTF-16 units.
                size = label.size() <= 1 ? 25 : 17;
                bold = true;
                break;
            case KeyKind::Pad:
            case KeyKind::Function:
                // A lone symbol is set larger than letters. The length is tested first because
                // label[0] must not be read when the label is empty.
                size = label.size() == 1 && !label[0].isLetterOrNumber() ? 19 : 16;
                break;
        }
        const QFont font = MakeFont(family_, size, bold);
        RichText text(label, font);
        const double maxWidth = top.width() - 6;
        if (text.Width() > maxWidth) {
            // Scales the size by the ratio of the space to the width: size 16 with a text of 50
            // pixels in a space of 40 gives 12.8, rounded to 13.
            const QFont smaller = MakeFont(family_, size * maxWidth / text.Width(), bold);
            // The text is built anew because it keeps its own fonts and measures with them;
            // passing the smaller font to DrawCentred alone would not shrink it.
            text = RichText(label, smaller);
            DrawCentred(text, smaller, top, colour);
        } else {
            DrawCentred(text, font, top, colour);
        }
    }

    // The font must be the one the text was built with, as it is used here only to find the
    // baseline.
    void DrawCentred(const RichText& text, const QFont& font, const QRectF& box, const QColor& c) {
        const QFontMetricsF fm(font);
        const double x = box.center().x() - text.Width() / 2;
        // Puts the baseline half a capital's height below the centre, so that capitals and digits
        // look centred; descenders are not counted.
        const double y = box.center().y() + (fm.capHeight()) / 2;
        text.Draw(p_, x, y, c);
    }

    void PaintFractionIcon(const QRectF& box, const QColor& c) {
        const QPointF m = box.center();
        const double s = 8.5;
        p_.setPen(QPen(c, 1.4));
        p_.setBrush(Qt::NoBrush);
        // The upper box spans 11.5 to 3 pixels above the centre and the lower one 3 to 11.5 below
        // it, so both keep the same distance from the bar between them.
        p_.drawRect(QRectF(m.x() - s / 2, m.y() - s - 3, s, s));
        p_.drawRect(QRectF(m.x() - s / 2, m.y() + 3, s, s));
        p_.setPen(QPen(c, 1.8));
        p_.drawLine(QPointF(m.x() - s, m.y()), QPointF(m.x() + s, m.y()));
    }

    void PaintLegends(const KeyDef& k) {
        const QString shift = QString::fromUtf8(k.shiftLegend);
        const QString alpha = QString::fromUtf8(k.alphaLegend);
        if (shift.isEmpty() && alpha.isEmpty()) return;
        const QRectF r = KeyRect(k);
        // Legends stand outside the key's rectangle, on a baseline 6 pixels above it, so the
        // layout in keys.txt has to leave that space free between rows.
        const double baseline = r.top() - 6;
        const QFont font = MakeFont(family_, 13, true);
        const RichText s(shift, font), a(alpha, font);
        // With two legends, SHIFT's starts at the key's left edge and ALPHA's ends at its right
        // edge; a single legend is centred over the key.
        if (!shift.isEmpty() && !alpha.isEmpty()) {
            s.Draw(p_, r.left() + 1, baseline, kShiftColour);
            a.Draw(p_, r.right() - a.Width() - 1, baseline, kAlphaColour);
        } else if (!shift.isEmpty()) {
            s.Draw(p_, r.center().x() - s.Width() / 2, baseline, kShiftColour);
        } else {
            a.Draw(p_, r.center().x() - a.Width() / 2, baseline, kAlphaColour);
        }
    }

    QPainter& p_;
    QString family_;
    int w_ = 0, h_ = 0;
};

}  // namespace

// Text is drawn with the application's fonts, so a QGuiApplication must exist before the call.
QImage PaintFace(const QString& family) {
    int w = 0, h = 0;
    GetFaceBitmapSize(&w, &h);
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    // The hints must be set before Paint, because they affect only what is drawn after them.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Painter(p, family).Paint();
    // Ends painting before the return, which could otherwise copy or move the image while a
    // painter is still active on it.
    p.end();
    return image;
}
