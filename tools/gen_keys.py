#!/usr/bin/env python3
"""Generates the key tables of the firmware and of the model library from model/keys.txt.

    gen_keys.py keys.txt --asm keys.inc
    gen_keys.py keys.txt --cpp KeyTableData.inc

--asm: for every key NAME it defines KEY_NAME (the firmware's key number, row * 8 + column),
KC1_NAME and KC2_NAME (the two key codes).

--cpp: the C++ tables behind model/KeyTable.h and model/ModelLibrary.h: the face layout, one
KeyDef per key, the wide key-log texts, the reset and break keys and the two PC-key maps (typed
characters and Windows virtual keys). Every check that the list must pass is made here, so a
broken keys.txt stops the build with a line number instead of producing a wrong table.
"""
import argparse
import sys

RESERVED = {(0x80, 0x80), (0x40, 0x80), (0x20, 0x80), (0x10, 0x80)}

# Key-log characters: U+00C0 + key number. They are single bytes in Windows-1252 as well as
# Latin-1, so a key log converted to a one-byte code page keeps one byte per key.
LOG_CHAR_BASE = 0xC0

# Qt key names used in keys.txt -> Windows virtual-key numbers. Only keys that type no
# character belong here: a printable key is always mapped through the character it types.
VIRTUAL_KEYS = {
    "Backspace": 0x08, "Tab": 0x09, "Return": 0x0D, "Enter": 0x0D, "Escape": 0x1B,
    "PageUp": 0x21, "PageDown": 0x22, "End": 0x23, "Home": 0x24,
    "Left": 0x25, "Up": 0x26, "Right": 0x27, "Down": 0x28, "Insert": 0x2D, "Delete": 0x2E,
}
VIRTUAL_KEYS.update({f"F{i}": 0x6F + i for i in range(1, 25)})

FACE_DIRECTIVES = {"face": 2, "lcd": 2, "dots": 2, "keystop": 1, "reset": 1, "break": 1}
STRIP_SIZE = (384, 16)
DOTS_SIZE = (384, 126)


def fail(where, message):
    sys.exit(f"{where}: error: {message}")


def parse_key(fields, where):
    name, c1, c2 = fields[0], int(fields[1], 0), int(fields[2], 0)
    if c1 not in [1 << i for i in range(8)] or c2 not in [1 << i for i in range(8)]:
        fail(where, "key codes must be one-hot bytes")
    if (c1, c2) in RESERVED:
        fail(where, f"{name} takes the reserved pair ({c1:#x},{c2:#x})")
    key = {"name": name, "code1": c1, "code2": c2, "fields": fields, "where": where}
    key["label"], key["shift"], key["alpha"], key["logtext"], key["pckeys"] = fields[3:8]
    rect = fields[8:12] if len(fields) >= 12 else []
    key["rect"] = tuple(int(v, 0) for v in rect) if all(rect) and rect else None
    return key


def parse(path):
    """Reads keys.txt: a list of key dicts and a dict of the '@' face directives."""
    keys, face = [], {}
    seen_names, seen_pairs = set(), set()
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            where = f"{path}:{lineno}"
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.lstrip().startswith("@"):
                words = line.split()
                word = words[0][1:]
                if word not in FACE_DIRECTIVES or len(words) - 1 != FACE_DIRECTIVES[word]:
                    fail(where, f"unknown or malformed directive {words[0]}")
                face[word] = words[1:]
                continue
            fields = [x.strip() for x in line.rstrip("\n").split("|")]
            if len(fields) < 8:
                fail(where, f"expected 8 fields, found {len(fields)}")
            key = parse_key(fields, where)
            if key["name"] in seen_names or (key["code1"], key["code2"]) in seen_pairs:
                fail(where, f"{key['name']} repeats a name or a code pair")
            seen_names.add(key["name"])
            seen_pairs.add((key["code1"], key["code2"]))
            keys.append(key)
    return keys, face


def key_number(k):
    return (k["code2"].bit_length() - 1) * 8 + (k["code1"].bit_length() - 1)


def write_asm(keys, path):
    with open(path, "w", encoding="ascii") as f:
        f.write("; Generated from model/keys.txt; do not edit.\n")
        for k in keys:
            n = k["name"]
            f.write(f"KEY_{n} equ {key_number(k)}\n")
            f.write(f"KC1_{n} equ {k['code1']:#04x}\n")
            f.write(f"KC2_{n} equ {k['code2']:#04x}\n")


def c_string(text, wide=False):
    """A C++ string literal of text; non-ASCII characters as universal character names."""
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        else:
            out.append(f"\\u{ord(ch):04x}" if ord(ch) <= 0xFFFF else f"\\U{ord(ch):08x}")
    return ("L" if wide else "") + '"' + "".join(out) + '"'


def check_face(keys, face, path):
    for word in FACE_DIRECTIVES:
        if word not in face:
            fail(path, f"missing @{word}")
    fw, fh = (int(v) for v in face["face"])
    top = int(face["keystop"][0])
    for word, (w, h) in (("lcd", STRIP_SIZE), ("dots", DOTS_SIZE)):
        x, y = (int(v) for v in face[word])
        if x < 0 or y < 0 or x + w > fw or y + h > top:
            fail(path, f"@{word} puts its {w} x {h} area outside the display part of the face")
    names = {k["name"] for k in keys}
    for word in ("reset", "break"):
        if face[word][0] not in names:
            fail(path, f"@{word} names the unknown key {face[word][0]}")
    for k in keys:
        if k["rect"] is None:
            fail(k["where"], f"{k['name']} has no rectangle")
        x, y, w, h = k["rect"]
        if w <= 0 or h <= 0 or x < 0 or x + w > fw or y < top or y + h > fh:
            fail(k["where"], f"{k['name']}'s rectangle is not inside the keys part of the face")
    for i, a in enumerate(keys):
        ax, ay, aw, ah = a["rect"]
        for b in keys[i + 1:]:
            bx, by, bw, bh = b["rect"]
            # The hit area reaches one pixel past each rectangle, so a gap of at least one
            # pixel keeps two keys from sharing a hit point.
            if ax <= bx + bw and bx <= ax + aw and ay <= by + bh and by <= ay + ah:
                fail(b["where"], f"{b['name']}'s rectangle touches {a['name']}'s")


def pc_maps(keys):
    """The typed-character and virtual-key maps: lists of (value, key index), sorted."""
    chars, vks = {}, {}
    for i, k in enumerate(keys):
        for token in k["pckeys"].split():
            if token.startswith("{") and token.endswith("}") and len(token) > 2:
                name = token[1:-1]
                if name not in VIRTUAL_KEYS:
                    fail(k["where"], f"unknown PC key {token}")
                vk = VIRTUAL_KEYS[name]
                if vks.get(vk, i) != i:
                    fail(k["where"], f"{token} is already given to {keys[vks[vk]]['name']}")
                vks[vk] = i
            elif len(token) == 1 and token.isprintable():
                if token in chars:
                    fail(k["where"], f"'{token}' is already given to {keys[chars[token]]['name']}")
                chars[token] = i
            else:
                fail(k["where"], f"a PC key is one printable character or a {{Name}}: {token}")
    # Caps Lock should not change what a letter key does: an upper-case letter that no key
    # claims types like its lower-case one.
    for ch, i in list(chars.items()):
        if ch.isalpha() and ch.islower() and ch.upper() not in chars:
            chars[ch.upper()] = i
    return sorted((ord(c), i) for c, i in chars.items()), sorted(vks.items())


def write_cpp(keys, face, path, source):
    check_face(keys, face, source)
    chars, vks = pc_maps(keys)
    index = {k["name"]: i for i, k in enumerate(keys)}
    numbers = [key_number(k) for k in keys]
    if max(numbers) + LOG_CHAR_BASE > 0xFF:
        fail(source, "a key number does not fit the key-log character range")
    fw, fh = face["face"]
    lx, ly = face["lcd"]
    dx, dy = face["dots"]
    lines = [
        "// Generated by tools/gen_keys.py from model/keys.txt; do not edit.",
        "// Included once, by model/KeyTableData.cpp.",
        f"constexpr FaceLayout kFaceLayout{{{fw}, {fh}, {lx}, {ly}, {dx}, {dy}, {face['keystop'][0]}}};",
        f"constexpr int kResetKeyIndex = {index[face['reset'][0]]};",
        f"constexpr int kBreakKeyIndex = {index[face['break'][0]]};",
        "constexpr KeyDef kKeyDefs[] = {",
    ]
    for k, n in zip(keys, numbers):
        x, y, w, h = k["rect"]
        lines.append(
            f"    {{{c_string(k['name'])}, {k['code1']:#04x}, {k['code2']:#04x}, {x}, {y}, {w}, {h}, "
            f"{c_string(k['label'])}, {c_string(k['shift'])}, {c_string(k['alpha'])}, "
            f"{c_string(k['logtext'])}, {LOG_CHAR_BASE + n:#06x}, {c_string(k['pckeys'])}, {n}}},")
    lines.append("};")
    lines.append("constexpr const wchar_t* kKeyLogTexts[] = {")
    lines += [f"    {c_string(k['logtext'], wide=True)}," for k in keys]
    lines.append("};")
    lines.append("constexpr PcKeyEntry kCharacterKeys[] = {")
    lines += [f"    {{{c:#06x}, {i}}},  // {keys[i]['name']}" for c, i in chars]
    lines.append("};")
    lines.append("constexpr PcKeyEntry kVirtualKeys[] = {")
    lines += [f"    {{{v:#04x}, {i}}},  // {keys[i]['name']}" for v, i in vks]
    lines.append("};")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("keys")
    ap.add_argument("--asm")
    ap.add_argument("--cpp")
    args = ap.parse_args()
    keys, face = parse(args.keys)
    if args.asm:
        write_asm(keys, args.asm)
    if args.cpp:
        write_cpp(keys, face, args.cpp, args.keys)


if __name__ == "__main__":
    main()
