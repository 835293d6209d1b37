/*
 * Draws one indicator symbol as vector shapes in a box w wide and 24 high, with its origin at the
 * top left. DrawStripSymbol picks the shape by segment number and builds it from filled text
 * outlines, triangles, stroked paths and rounded boxes. Text is turned into a path before it is
 * painted, so it scales with the painter's transform like the other shapes. Cases that move or
 * turn the painter save and restore it, so the caller's transform survives the call.
 */
#include "StripSymbols.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kHeight = 24.0;

// Text as a filled outline, scaled so that its ink is capHeight tall and centred on (cx, cy).
void DrawText(QPainter& p, const QString& text, const QFont& font, double cx, double cy, double capHeight,
              const QColor& colour, double maxWidth = 1e9) {
    // The ink's own bounding box is measured, not the font's metrics, so a letter is centred by
    // what is visible. The text must have ink, since its height is a divisor below.
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    double scale = capHeight / r.height();
    // The width limit shrinks both directions alike, so letters keep their shape. Ink 70 high and
    // 210 wide with capHeight 14 gets scale 0.2 and is 42 wide; a maxWidth of 21 lowers the scale
    // to 0.1 and the height to 7.
    if (r.width() * scale > maxWidth) scale = maxWidth / r.width();
    // The calls apply to the points in reverse order: the ink's centre moves to the origin, is
    // scaled there, and then goes to (cx, cy).
    QTransform t;
    t.translate(cx, cy);
    t.scale(scale, scale);
    t.translate(-r.center().x(), -r.center().y());
    p.fillPath(t.map(path), colour);
}

QFont Sans(bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size only sets the outline that is measured; DrawText scales it to the height asked for.
    f.setPixelSize(100);
    f.setBold(bold);
    return f;
}

QFont Serif(bool italic) {
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(100);
    f.setItalic(italic);
    return f;
}

// A letter light on a dark rounded box.
void BoxedLetter(QPainter& p, const QString& letter, double w, const QColor& ink, const QColor& paper) {
    const QRectF box(2.5, 2.5, w - 5.0, kHeight - 5.0);
    QPainterPath path;
    path.addRoundedRect(box, 2.5, 2.5);
    p.fillPath(path, ink);
    // Painted after the box, in the paper colour, so the letter looks cut out. The limit leaves at
    // least 2 units of box on either side of it.
    DrawText(p, letter, Sans(), box.center().x(), box.center().y(), 12.5, paper, box.width() - 4);
}

void Triangle(QPainter& p, const QPointF& a, const QPointF& b, const QPointF& c, const QColor& ink) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    p.fillPath(path, ink);
}

void Stroke(QPainter& p, const QPainterPath& path, const QColor& ink, double width) {
    // The line lies half its width to each side of the path, and flat caps end it exactly at the
    // end points.
    QPen pen(ink, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    p.strokePath(path, pen);
}

}  // namespace

// The background is left to the caller: paper is used only for light details on top of ink. A
// segment number outside 0 to 19 draws nothing.
void DrawStripSymbol(QPainter& p, int segment, double w, const QColor& ink, const QColor& paper) {
    const double cx = w / 2, cy = kHeight / 2;
    switch (segment) {
        case 0:
            BoxedLetter(p, QStringLiteral("S"), w, ink, paper);
            break;
        case 1:
            BoxedLetter(p, QStringLiteral("A"), w, ink, paper);
            break;
        case 2:
            DrawText(p, QStringLiteral("M"), Sans(), cx, cy, 14, ink, w - 3);
            break;
        case 3: {  // an arrow pointing into a boxed x
            // Measured from the right edge, so a wider segment lengthens the shaft and leaves the
            // box its size. With w = 40 the box starts at 20.5 and the shaft runs from 3 to 14.5.
            const QRectF box(w - 19.5, 4.5, 16, 15);
            QPainterPath frame;
            frame.addRect(box);
            Stroke(p, frame, ink, 2.2);
            DrawText(p, QStringLiteral("x"), Serif(true), box.center().x(), box.center().y(), 10.5, ink);
            QPainterPath shaft;
            shaft.moveTo(3, cy);
            shaft.lineTo(box.left() - 6, cy);
            Stroke(p, shaft, ink, 2.6);
            // The head starts 1.5 units before the shaft ends, so no gap shows between them, and
            // its tip stops just short of the frame's line.
            Triangle(p, {box.left() - 7.5, cy - 5}, {box.left() - 1.5, cy}, {box.left() - 7.5, cy + 5}, ink);
            break;
        }
        case 4: {  // root sign with a small box under it, and a pencil
            // This symbol uses fixed coordinates and ignores w; the pencil reaches to about x =
            // 48.
            QPainterPath root;
            root.moveTo(2, 13);
            root.lineTo(5, 11.5);
            root.lineTo(9, 20);
            root.lineTo(14, 3.5);
            root.lineTo(29, 3.5);
            Stroke(p, root, ink, 2.2);
            QPainterPath box;
            box.addRect(QRectF(16.5, 8, 10, 10));
            Stroke(p, box, ink, 2.0);
            // The pencil, slanting up to the right, its tip at the lower left.
            p.save();
            p.translate(40, 13);
            // With y growing downwards, a negative angle turns the pencil's x axis up to the
            // right. The tip at (-12, 0) lands near (31.5, 21.5).
            p.rotate(-45);
            QPainterPath body;
            body.addRect(QRectF(-6, -3, 14, 6));
            p.fillPath(body, ink);
            Triangle(p, {-6, -3}, {-12, 0}, {-6, 3}, ink);
            // A paper slot inside the body leaves an ink rim; it must come after the body's fill
            // to be seen.
            p.fillRect(QRectF(-4.8, -1.1, 11.6, 2.2), paper);
            p.restore();
            break;
        }
        case 5:
            BoxedLetter(p, QStringLiteral("D"), w, ink, paper);
            break;
        case 6:
            BoxedLetter(p, QStringLiteral("R"), w, ink, paper);
            break;
        case 7:
            BoxedLetter(p, QStringLiteral("G"), w, ink, paper);
            break;
        case 8:
            DrawText(p, QStringLiteral("FIX"), Sans(), cx, cy, 13, ink, w - 4);
            break;
        case 9:
            DrawText(p, QStringLiteral("SCI"), Sans(), cx, cy, 13, ink, w - 4);
            break;
        case 10: {
            QFont f = Serif(false);
            // Serif leaves the weight alone, so bold is set here.
            f.setBold(true);
            DrawText(p, QStringLiteral("E"), f, cx, cy, 14, ink, w - 4);
            break;
        }
        case 11: {
            QFont f = Serif(true);
            f.setBold(true);
            DrawText(p, QStringLiteral("i"), f, cx, cy, 15, ink, w - 4);
            break;
        }
        case 12: {  // angle sign
            QPainterPath angle;
            // One path through the corner, so the two arms share a round join there.
            angle.moveTo(w - 4, 4);
            angle.lineTo(5, 19.5);
            angle.lineTo(w - 2.5, 19.5);
            Stroke(p, angle, ink, 2.4);
            break;
        }
        case 13: {  // hollow down arrow
            QPainterPath arrow;
            // The outline runs clockwise from the top left of the shaft, 7 units wide, to a head
            // 15 units wide with its tip at the bottom.
            arrow.moveTo(cx - 3.5, 3);
            arrow.lineTo(cx + 3.5, 3);
            arrow.lineTo(cx + 3.5, 11);
            arrow.lineTo(cx + 7.5, 11);
            arrow.lineTo(cx, 20.5);
            arrow.lineTo(cx - 7.5, 11);
            arrow.lineTo(cx - 3.5, 11);
            arrow.closeSubpath();
            Stroke(p, arrow, ink, 2.0);
            break;
        }
        case 14:
            // Here and in the next three cases the third or middle point off the base is the tip:
            // left, down, up and right in turn.
            Triangle(p, {cx + 5, cy - 8}, {cx - 6, cy}, {cx + 5, cy + 8}, ink);
            break;
        case 15:
            Triangle(p, {cx - 7, cy - 5}, {cx + 7, cy - 5}, {cx, cy + 6}, ink);
            break;
        case 16:
            Triangle(p, {cx - 7, cy + 5}, {cx + 7, cy + 5}, {cx, cy - 6}, ink);
            break;
        case 17:
            Triangle(p, {cx - 5, cy - 8}, {cx + 6, cy}, {cx - 5, cy + 8}, ink);
            break;
        case 18: {  // two pause bars in a dark box
            const QRectF box(4.5, 2.5, w - 9, kHeight - 5);
            QPainterPath path;
            path.addRoundedRect(box, 2.5, 2.5);
            p.fillPath(path, ink);
            // The bars are 4 wide with a gap of 4 and lie evenly about the centre, 4 units from
            // the box's top and bottom.
            p.fillRect(QRectF(cx - 6, 6.5, 4, 11), paper);
            p.fillRect(QRectF(cx + 2, 6.5, 4, 11), paper);
            break;
        }
        case 19: {  // sun: a disc and eight rays
            QPainterPath disc;
            disc.addEllipse(QPointF(cx, cy), 4.5, 4.5);
            p.fillPath(disc, ink);
            p.save();
            p.translate(cx, cy);
            // The same upright ray is drawn each time while the painter turns 45 degrees about the
            // disc's centre. Rays start at radius 7 and the disc ends at 4.5, which keeps a gap of
            // 2.5.
            for (int i = 0; i < 8; ++i) {
                QPainterPath ray;
                ray.moveTo(0, -7);
                ray.lineTo(0, -10.5);
                Stroke(p, ray, ink, 2.0);
                p.rotate(45);
            }
            p.restore();
            break;
        }
        default:
            break;
    }
}
