#!/usr/bin/env python3
"""Checks of tools/gen_keys.py: a broken key list stops the build with a message instead of
producing a wrong table, and the firmware's include file keeps its format.

    gen_keys_test.py path/to/gen_keys.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

GEN = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "gen_keys.py")

HEADER = """@face 400 300
@lcd 0 0
@dots 0 20
@keystop 150
@reset R
@break B
"""
GOOD_KEYS = [
    "A |0x01|0x01|a| | |a|a|10|160|20|20",
    "B |0x02|0x01|b| | |b|{Escape}|40|160|20|20",
    "R |0x04|0x01|r| | |r| |70|160|20|20",
]


def run(lines, *args, header=HEADER):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "keys.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(header + "\n".join(lines) + "\n")
        out = os.path.join(d, "out")
        p = subprocess.run([sys.executable, GEN, path, *args, out], capture_output=True, text=True)
        text = open(out, encoding="utf-8").read() if os.path.exists(out) else ""
        return p.returncode, p.stderr, text


class Generator(unittest.TestCase):
    def test_good_list_builds_both_outputs(self):
        code, err, asm = run(GOOD_KEYS, "--asm")
        self.assertEqual(code, 0, err)
        self.assertIn("KEY_B equ 1\nKC1_B equ 0x02\nKC2_B equ 0x01\n", asm)
        code, err, cpp = run(GOOD_KEYS, "--cpp")
        self.assertEqual(code, 0, err)
        self.assertIn("kResetKeyIndex = 2;", cpp)
        self.assertIn("{0x1b, 1},", cpp)   # Escape -> B
        self.assertIn("{0x0041, 0},", cpp)  # 'A' types like 'a'

    def test_broken_lists_are_refused(self):
        cases = {
            "reserved pair": ["X |0x80|0x80|x| | |x|x|100|200|20|20"],
            "pair repeated": ["X |0x01|0x01|x| | |x|x|100|200|20|20"],
            "not one-hot": ["X |0x03|0x02|x| | |x|x|100|200|20|20"],
            "character twice": ["X |0x08|0x01|x| | |x|a|100|200|20|20"],
            "unknown PC key": ["X |0x08|0x01|x| | |x|{Hyper}|100|200|20|20"],
            "virtual key twice": ["X |0x08|0x01|x| | |x|{Escape}|100|200|20|20"],
            "rectangles touch": ["X |0x08|0x01|x| | |x|x|31|160|20|20"],
            "above the keys part": ["X |0x08|0x01|x| | |x|x|100|140|20|20"],
            "outside the face": ["X |0x08|0x01|x| | |x|x|390|200|20|20"],
            "no rectangle": ["X |0x08|0x01|x| | |x|x"],
        }
        for what, extra in cases.items():
            with self.subTest(what):
                code, err, _ = run(GOOD_KEYS + extra, "--cpp")
                self.assertNotEqual(code, 0, what)
                self.assertIn("error", err)

    def test_broken_face_is_refused(self):
        cases = {
            "strip off the face": HEADER.replace("@lcd 0 0", "@lcd 0 -1"),
            "dots below keys top": HEADER.replace("@dots 0 20", "@dots 0 30"),
            "unknown reset key": HEADER.replace("@reset R", "@reset Q"),
            "missing break key": HEADER.replace("@break B\n", ""),
        }
        for what, header in cases.items():
            with self.subTest(what):
                code, err, _ = run(GOOD_KEYS, "--cpp", header=header)
                self.assertNotEqual(code, 0, what)


if __name__ == "__main__":
    unittest.main()
