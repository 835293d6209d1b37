#!/usr/bin/env python3
"""Draws the application's own artwork: the program icon (PNG) and the toolbar button strips
(XPM, 17 x 15 pixels per button, cyan = transparent). Standard library only; the outputs are
checked in, so the build does not run this. Run it again after changing a picture."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- icon


def write_png(path, width, height, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rounded(x, y, x0, y0, x1, y1, r):
    """True when (x, y) lies in the rectangle [x0, x1) x [y0, y1) with corners of radius r."""
    if not (x0 <= x < x1 and y0 <= y < y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def icon_colour(u, v):
    """Colour of the icon at (u, v) in a 1 x 1 square, or None for transparent."""
    body = (38, 44, 56)
    if not rounded(u, v, 0.14, 0.04, 0.86, 0.96, 0.07):
        return None
    colour = body
    if rounded(u, v, 0.22, 0.11, 0.78, 0.33, 0.025):  # display
        colour = (176, 196, 150)
        # a few dark dots: a short line of text on the display
        if 0.27 <= u < 0.62 and 0.19 <= v < 0.25 and int((u - 0.27) * 60) % 3 != 2:
            colour = (40, 52, 40)
    for row in range(4):
        for col in range(4):
            kx = 0.22 + col * 0.145
            ky = 0.42 + row * 0.125
            if rounded(u, v, kx, ky, kx + 0.11, ky + 0.085, 0.02):
                if row == 0 and col == 3:
                    colour = (232, 120, 40)  # the clear key
                elif col == 3:
                    colour = (120, 132, 150)
                else:
                    colour = (214, 218, 226)
    return colour


def make_icon(size, path):
    ss = 4  # supersampling per axis for smooth edges
    rgba = []
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    c = icon_colour((x + (sx + 0.5) / ss) / size, (y + (sy + 0.5) / ss) / size)
                    if c:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                rgba += [acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (ss * ss)]
            else:
                rgba += [0, 0, 0, 0]
    write_png(path, size, size, rgba)


# ---------------------------------------------------------------- toolbar strips

W, H = 17, 15
PALETTE = {".": "#00FFFF", "k": "#000000", "g": "#808080", "w": "#FFFFFF", "b": "#0000C0",
           "l": "#A0C890", "o": "#E07020", "r": "#C00000", "y": "#F0E060"}


class Img:
    def __init__(self):
        self.px = [["."] * W for _ in range(H)]

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def sheet(self, x0, y0, x1, y1, c="w"):
        """A filled rectangle with a black border: a page, a window, a camera body."""
        self.fill(x0, y0, x1, y1, c)
        self.frame(x0, y0, x1, y1, "k")

    def rows(self, x0, x1, ys, c):
        """Horizontal lines from x0 to x1 at each y of ys: lines of text."""
        for y in ys:
            self.line(x0, y, x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)


def calc(img, x0, y0, x1, y1):
    """A small calculator outline: body, display and a key grid."""
    img.fill(x0, y0, x1, y1, "g")
    img.frame(x0, y0, x1, y1, "k")
    img.fill(x0 + 2, y0 + 2, x1 - 2, y0 + 2 + max(1, (y1 - y0) // 4), "l")
    for y in range(y0 + 4 + (y1 - y0) // 4, y1 - 1, 2):
        for x in range(x0 + 2, x1 - 1, 2):
            img.put(x, y, "w")


def img_normal():
    i = Img()
    calc(i, 5, 3, 11, 13)
    return i


def img_fit():
    i = Img()
    calc(i, 4, 1, 12, 13)
    for x, d in ((1, 1), (15, -1)):
        i.line(x, 7, x + 2 * d, 5, "b")
        i.line(x, 7, x + 2 * d, 9, "b")
    return i


def img_popup():
    i = Img()
    i.sheet(1, 3, 15, 11)
    i.fill(3, 5, 13, 9, "l")
    i.line(4, 7, 9, 7, "k")
    return i


def img_capture():
    i = Img()
    i.sheet(1, 5, 15, 13, "g")
    i.fill(5, 3, 10, 4, "k")
    i.frame(6, 7, 10, 11, "w")
    i.fill(7, 8, 9, 10, "b")
    i.put(13, 7, "y")
    return i


def img_keylog():
    i = Img()
    i.sheet(3, 1, 13, 13)
    i.rows(5, 11, (4, 6, 8, 10), "b")
    return i


def img_frame():
    i = Img()
    i.frame(1, 2, 15, 12, "k")
    i.frame(3, 4, 13, 10, "o")
    return i


def img_zoom_out():
    i = Img()
    i.frame(2, 2, 10, 10, "k")
    i.line(4, 6, 8, 6, "k")
    i.line(10, 10, 14, 14, "k")
    return i


def img_zoom_in():
    i = img_zoom_out()
    i.line(6, 4, 6, 8, "k")
    return i


def img_copy():
    i = Img()
    i.sheet(2, 1, 10, 10)
    i.sheet(6, 4, 14, 13)
    i.rows(8, 12, (7, 9, 11), "b")
    return i


def img_select_all():
    i = Img()
    i.fill(2, 2, 14, 12, "b")
    i.rows(4, 12, (4, 6, 8, 10), "w")
    return i


def img_clear():
    i = Img()
    i.sheet(3, 1, 13, 13)
    i.line(4, 2, 12, 12, "r")
    i.line(12, 2, 4, 12, "r")
    return i


def glyph_a(i, x, y, c):
    """A 5 x 7 capital A."""
    rows = [" kkk ", "k   k", "k   k", "kkkkk", "k   k", "k   k", "k   k"]
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch != " ":
                i.put(x + dx, y + dy, c)


def img_font_smaller():
    i = Img()
    glyph_a(i, 1, 5, "k")
    i.line(11, 7, 15, 7, "b")
    return i


def img_font_larger():
    i = img_font_smaller()
    i.line(13, 5, 13, 9, "b")
    return i


def img_one():
    i = Img()
    i.frame(1, 1, 15, 13, "k")
    i.line(8, 3, 8, 11, "k")
    i.line(6, 5, 8, 3, "k")
    i.line(6, 11, 10, 11, "k")
    return i


def write_xpm(path, images):
    width = W * len(images)
    lines = ['/* XPM */', 'static const char* const strip[] = {',
             f'"{width} {H} {len(PALETTE)} 1",']
    for key, colour in PALETTE.items():
        lines.append(f'"{key} c {colour}",')
    for y in range(H):
        row = "".join("".join(img.px[y]) for img in images)
        lines.append(f'"{row}"' + ("," if y < H - 1 else ""))
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    write_xpm(os.path.join(HERE, "toolbar130.xpm"),
              [img_normal(), img_fit(), img_popup(), img_capture(), img_keylog(), img_frame(),
               img_zoom_in(), img_zoom_out()])
    write_xpm(os.path.join(HERE, "toolbar133.xpm"), [img_capture(), img_keylog()])
    write_xpm(os.path.join(HERE, "toolbar149.xpm"),
              [img_copy(), img_select_all(), img_clear(), img_font_larger(), img_font_smaller()])
    write_xpm(os.path.join(HERE, "toolbar153.xpm"), [img_one(), img_fit(), img_copy()])
    make_icon(128, os.path.join(HERE, "tavrolin-emulator.png"))


if __name__ == "__main__":
    main()
