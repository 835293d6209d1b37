#!/usr/bin/env python3
"""Generates the firmware's key include file from model/keys.txt.

    gen_keys.py keys.txt --asm keys.inc

For every key NAME it defines KEY_NAME (the firmware's key number, row * 8 + column),
KC1_NAME and KC2_NAME (the two key codes).
"""
import argparse
import sys

RESERVED = {(0x80, 0x80), (0x40, 0x80), (0x20, 0x80), (0x10, 0x80)}


def parse(path):
    keys = []
    seen_names, seen_pairs = set(), set()
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = [x.strip() for x in line.rstrip("\n").split("|")]
            if len(fields) < 8:
                sys.exit(f"{path}:{lineno}: error: expected 8 fields, found {len(fields)}")
            name, c1, c2 = fields[0], int(fields[1], 0), int(fields[2], 0)
            if c1 not in [1 << i for i in range(8)] or c2 not in [1 << i for i in range(8)]:
                sys.exit(f"{path}:{lineno}: error: key codes must be one-hot bytes")
            if (c1, c2) in RESERVED:
                sys.exit(f"{path}:{lineno}: error: {name} takes the reserved pair ({c1:#x},{c2:#x})")
            if name in seen_names or (c1, c2) in seen_pairs:
                sys.exit(f"{path}:{lineno}: error: {name} repeats a name or a code pair")
            seen_names.add(name)
            seen_pairs.add((c1, c2))
            keys.append({"name": name, "code1": c1, "code2": c2, "fields": fields})
    return keys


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("keys")
    ap.add_argument("--asm")
    args = ap.parse_args()
    keys = parse(args.keys)
    if args.asm:
        write_asm(keys, args.asm)


if __name__ == "__main__":
    main()
