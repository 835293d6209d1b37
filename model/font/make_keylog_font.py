"""Builds the key-log font: one glyph per key, a keycap frame around the key's label, at the
key's key-log character. Run by fontforge's Python:

    fontforge -lang=py -script make_keylog_font.py keys.txt OUTPUT.ttf LABEL.ttf...

The key list, key numbers and key-log characters come from tools/gen_keys.py, the same code
that generates the model library's table, so the font and the library cannot disagree. The
label outlines are taken from the label fonts, the first that has a character: the build gives
DejaVu Sans Bold, then DejaVu Sans (Debian package fonts-dejavu-core).
"""
import os
import sys

import fontforge
import psMat

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import gen_keys  # noqa: E402

FAMILY = "Tavrolin Keys"  # must equal the name that ModelLibrary.cpp reports

EM, ASCENT, DESCENT = 1000, 800, 200
CAP_BOTTOM, CAP_TOP = -110, 740    # keycap frame, vertically
STROKE, RADIUS, SIDE = 44, 140, 40  # frame line, corner radius, space beside the frame
LIP = 100                           # the thicker bottom edge that makes the frame read as a key
LABEL_HEIGHT = 330                  # cap height of a label at full size
PAD = 70                            # space between frame and label
MIN_ADVANCE, MAX_ADVANCE = 760, 1400


def rounded_rect(pen, x0, y0, x1, y1, r, clockwise):
    k = 0.5523 * r  # cubic approximation of a quarter circle
    pts = [
        ("m", (x0 + r, y0)), ("l", (x1 - r, y0)),
        ("c", (x1 - r + k, y0), (x1, y0 + r - k), (x1, y0 + r)), ("l", (x1, y1 - r)),
        ("c", (x1, y1 - r + k), (x1 - r + k, y1), (x1 - r, y1)), ("l", (x0 + r, y1)),
        ("c", (x0 + r - k, y1), (x0, y1 - r + k), (x0, y1 - r)), ("l", (x0, y0 + r)),
        ("c", (x0, y0 + r - k), (x0 + r - k, y0), (x0 + r, y0)),
    ]
    if clockwise:
        # Walk the same outline backwards: reverse the on-curve points and swap each curve's
        # two control points.
        segs, rev = pts[1:], [("m", pts[-1][-1])]
        starts = [p[-1] for p in pts[:-1]]
        for seg, start in zip(reversed(segs), reversed(starts)):
            if seg[0] == "l":
                rev.append(("l", start))
            else:
                rev.append(("c", seg[2], seg[1], start))
        pts = rev
    for p in pts:
        if p[0] == "m":
            pen.moveTo(p[1])
        elif p[0] == "l":
            pen.lineTo(p[1])
        else:
            pen.curveTo(p[1], p[2], p[3])
    pen.closePath()


class LabelSource:
    """Outlines of label characters from the label fonts, first font that has the character."""

    def __init__(self, paths):
        missing = [p for p in paths if not os.path.exists(p)]
        if missing:
            sys.exit("make_keylog_font: label font not found: " + ", ".join(missing))
        self.fonts = [fontforge.open(p) for p in paths]

    def glyph(self, ch):
        for f in self.fonts:
            slot = f.findEncodingSlot(ord(ch))
            if slot >= 0 and f[slot].isWorthOutputting():
                g = f[slot]
                if g.references:
                    g.unlinkRef()
                return f, g
        sys.exit(f"make_keylog_font: no label font has U+{ord(ch):04X}")


def add_label(glyph, text, src, left, right):
    """Adds text's outlines centred between left and right, scaled down to fit."""
    parts, width = [], 0.0
    for ch in text:
        f, g = src.glyph(ch)
        unit = LABEL_HEIGHT / f.capHeight if f.capHeight > 0 else LABEL_HEIGHT / (0.73 * f.em)
        parts.append((g, unit, width))
        width += g.width * unit
    room = right - left
    fit = min(1.0, room / width) if width > 0 else 1.0
    x0 = left + (room - width * fit) / 2
    cap = LABEL_HEIGHT * fit
    y0 = (CAP_BOTTOM + LIP + CAP_TOP - STROKE) / 2 - cap / 2
    for g, unit, offset in parts:
        layer = g.foreground.dup()
        layer.is_quadratic = False
        layer.transform(psMat.compose(psMat.scale(unit * fit),
                                      psMat.translate(x0 + offset * fit, y0)))
        glyph.foreground += layer


def make_key_glyph(font, src, key, code):
    label = key["label"] or key["logtext"] or key["name"]
    g = font.createChar(code, f"key{key['name']}")
    natural = sum(src.glyph(ch)[1].width * LABEL_HEIGHT / src.glyph(ch)[0].capHeight
                  for ch in label)
    advance = int(min(MAX_ADVANCE, max(MIN_ADVANCE, natural + 2 * (SIDE + STROKE + PAD))))
    pen = g.glyphPen()
    rounded_rect(pen, SIDE, CAP_BOTTOM, advance - SIDE, CAP_TOP, RADIUS, clockwise=True)
    rounded_rect(pen, SIDE + STROKE, CAP_BOTTOM + LIP, advance - SIDE - STROKE,
                 CAP_TOP - STROKE, RADIUS - STROKE, clockwise=False)
    pen = None
    add_label(g, label, src, SIDE + STROKE + PAD, advance - SIDE - STROKE - PAD)
    g.width = advance
    g.removeOverlap()
    g.correctDirection()


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: make_keylog_font.py keys.txt OUTPUT.ttf LABEL.ttf...")
    keys, _ = gen_keys.parse(sys.argv[1])
    src = LabelSource(sys.argv[3:])

    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent, font.descent = ASCENT, DESCENT
    font.familyname = FAMILY
    font.fontname = FAMILY.replace(" ", "")
    font.fullname = FAMILY
    font.weight = "Regular"
    font.copyright = "Key-log font of the Tavrolin Emulator. Label outlines from DejaVu Sans."
    font.version = "1.0"

    space = font.createChar(0x20, "space")
    space.width = 400
    for k in keys:
        make_key_glyph(font, src, k, gen_keys.LOG_CHAR_BASE + gen_keys.key_number(k))
    font.generate(sys.argv[2])


if __name__ == "__main__":
    main()
