#!/usr/bin/env python3
"""Turns the ASCII-art font source into the firmware's glyph table and a C++ header.

    gen_font.py font6x8.txt --asm font.inc --header FirmwareFont.h

font.inc (for the assembler) holds FontGlyphs: 8 bytes per character code from FONT_FIRST to
FONT_LAST, one byte per dot row of the cell, the leftmost dot in bit 7; codes without a glyph
get the glyph of '?'. FirmwareFont.h (for the headless runner) holds every glyph with its code
and UTF-8 text, and the text grid the firmware draws on.
"""
import argparse
import sys

GLYPH_W, GLYPH_H = 5, 7
CELL_W, CELL_H = 6, 8
COLUMNS, ROWS = 32, 7
# Dot row (0..62) of the top of each text row: six rows from the top, the result row at the
# bottom edge.
ROW_Y = [0, 8, 16, 24, 32, 40, 55]


def fail(path, lineno, msg):
    sys.exit(f"{path}:{lineno}: error: {msg}")


def parse(path):
    glyphs = {}
    with open(path, encoding="utf-8") as f:
        lines = list(enumerate(f, 1))
    i = 0
    while i < len(lines):
        lineno, line = lines[i]
        i += 1
        text = line.rstrip("\n")
        if not text.strip() or text.lstrip().startswith("#"):
            continue
        words = text.split()
        if words[0] != "glyphs":
            fail(path, lineno, "expected a 'glyphs' line")
        specs = []
        for w in words[1:]:
            code_s, _, glyph_text = w.partition("=")
            code = int(code_s, 0)
            if not 0x01 <= code <= 0xFF:
                fail(path, lineno, f"code {code_s} out of range")
            if not glyph_text:
                if not 0x20 <= code < 0x80:
                    fail(path, lineno, f"code {code_s} needs its text (0xNN=TEXT)")
                glyph_text = chr(code)
            if code in glyphs:
                fail(path, lineno, f"code {code_s} defined twice")
            specs.append((code, glyph_text))
        rows = []
        for _ in range(GLYPH_H):
            if i >= len(lines):
                fail(path, lineno, "block ends early")
            rlineno, rline = lines[i]
            i += 1
            arts = rline.split()
            if len(arts) != len(specs):
                fail(path, rlineno, f"expected {len(specs)} glyph columns, found {len(arts)}")
            for a in arts:
                if len(a) != GLYPH_W or set(a) - {"#", "."}:
                    fail(path, rlineno, f"bad glyph row '{a}'")
            rows.append(arts)
        for n, (code, glyph_text) in enumerate(specs):
            bits = []
            for r in range(GLYPH_H):
                byte = 0
                for c, ch in enumerate(rows[r][n]):
                    if ch == "#":
                        byte |= 0x80 >> c
                bits.append(byte)
            bits.append(0)  # row 7: the cursor's row
            glyphs[code] = (glyph_text, bits)
    if 0x3F not in glyphs or 0x20 not in glyphs:
        sys.exit(f"{path}: error: the font needs ' ' and '?'")
    seen = {}
    for code, (_, bits) in glyphs.items():
        key = tuple(bits)
        if key in seen:
            sys.exit(f"{path}: error: codes {seen[key]:#04x} and {code:#04x} look the same")
        seen[key] = code
    return glyphs


def write_asm(glyphs, path):
    first, last = min(glyphs), max(glyphs)
    with open(path, "w", encoding="utf-8") as f:
        f.write("; Generated from firmware/font/font6x8.txt by gen_font.py; do not edit.\n")
        f.write(f"FONT_FIRST equ {first:#04x}\n")
        f.write(f"FONT_LAST equ {last:#04x}\n")
        f.write(f"FONT_CELL_W equ {CELL_W}\n")
        f.write(f"FONT_CELL_H equ {CELL_H}\n")
        f.write(f"FONT_ROWS equ {ROWS}\n")
        f.write(f"FONT_COLUMNS equ {COLUMNS}\n")
        f.write("; Dot row of the top of each text row.\n")
        f.write("TextRowY:\n    db " + ", ".join(map(str, ROW_Y)) + "\n")
        f.write("FontGlyphs:\n")
        for code in range(first, last + 1):
            glyph_text, bits = glyphs.get(code, glyphs[0x3F])
            label = glyph_text if code in glyphs else "(none)"
            data = ", ".join(f"{b:#04x}" for b in bits)
            f.write(f"    db {data} ; {code:#04x} {label}\n")


def c_string(s):
    out = []
    for b in s.encode("utf-8"):
        if 0x20 <= b < 0x7F and chr(b) not in '\\"?':
            out.append(chr(b))
        else:
            out.append(f"\\x{b:02x}\"\"")
    return '"' + "".join(out) + '"'


def write_header(glyphs, path):
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Generated from firmware/font/font6x8.txt by firmware/font/gen_font.py; do not edit.\n")
        f.write("//\n")
        f.write("// The firmware's text font and the grid it draws text on. The dot matrix (192 x 63,\n")
        f.write(f"// dot row y is LCD buffer row y + 1) holds {ROWS} text rows of {COLUMNS} cells; a cell is\n")
        f.write(f"// {CELL_W} dots wide and {CELL_H} dots high: cell (row r, column c) starts at dot x = {CELL_W} * c\n")
        f.write("// and dot y = kRowY[r]. A glyph's rows 0..6 are in rows[0..6], the leftmost dot in\n")
        f.write("// bit 7 and the cell's sixth column in bit 2; row 7 of a cell is never part of a glyph:\n")
        f.write("// the firmware draws its cursor there (an underline), so a decoder compares rows 0..6\n")
        f.write("// only. A blank cell is the glyph of code 0x20.\n")
        f.write("#pragma once\n\n#include <cstdint>\n\nnamespace fwfont {\n\n")
        f.write(f"inline constexpr int kCellWidth = {CELL_W};\n")
        f.write(f"inline constexpr int kCellHeight = {CELL_H};\n")
        f.write(f"inline constexpr int kGlyphRows = {GLYPH_H};\n")
        f.write(f"inline constexpr int kColumns = {COLUMNS};\n")
        f.write(f"inline constexpr int kRows = {ROWS};\n")
        f.write("inline constexpr int kRowY[kRows] = {" + ", ".join(map(str, ROW_Y)) + "};\n")
        f.write(f"inline constexpr int kCursorRow = {CELL_H - 1};\n\n")
        f.write("struct Glyph {\n    uint8_t code;      // the firmware's character code\n")
        f.write("    const char* text;  // what it stands for, UTF-8\n")
        f.write("    uint8_t rows[8];   // dot rows, leftmost dot in bit 7\n};\n\n")
        f.write("inline constexpr Glyph kGlyphs[] = {\n")
        for code in sorted(glyphs):
            glyph_text, bits = glyphs[code]
            data = ", ".join(f"0x{b:02X}" for b in bits)
            f.write(f"    {{0x{code:02X}, {c_string(glyph_text)}, {{{data}}}}},\n")
        f.write("};\n")
        f.write("inline constexpr int kGlyphCount = static_cast<int>(sizeof(kGlyphs) / sizeof(kGlyphs[0]));\n")
        f.write("\n}  // namespace fwfont\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("font")
    ap.add_argument("--asm")
    ap.add_argument("--header")
    args = ap.parse_args()
    glyphs = parse(args.font)
    if args.asm:
        write_asm(glyphs, args.asm)
    if args.header:
        write_header(glyphs, args.header)


if __name__ == "__main__":
    main()
