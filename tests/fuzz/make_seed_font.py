#!/usr/bin/env python3
"""Writes a tiny TrueType font (a box, a triangle, a composite of the triangle and a space)
as a small fuzzing seed and test fixture: python3 tests/fuzz/make_seed_font.py OUT.ttf"""
import struct
import sys


def simple_glyph(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    data = struct.pack(">hhhhh", 1, min(xs), min(ys), max(xs), max(ys))
    data += struct.pack(">HH", len(points) - 1, 0)  # one contour, no instructions
    data += bytes([1] * len(points))  # on-curve, long coordinates
    prev = 0
    for x in xs:
        data += struct.pack(">h", x - prev)
        prev = x
    prev = 0
    for y in ys:
        data += struct.pack(">h", y - prev)
        prev = y
    return data


def composite_glyph(part, dx):
    return struct.pack(">hhhhh", -1, 0, 0, 600, 700) + struct.pack(">HHhh", 3, part, dx, 0)


def pad(data, n=4):
    return data + b"\0" * (-len(data) % n)


def font():
    glyphs = [
        simple_glyph([(50, 0), (50, 700), (450, 700), (450, 0)]),  # .notdef
        simple_glyph([(0, 0), (250, 700), (500, 0)]),  # A
        composite_glyph(1, 50),  # B: A moved right
        b"",  # space
    ]
    glyf, loca = b"", []
    for g in glyphs:
        loca.append(len(glyf) // 2)
        glyf += pad(g, 2)
    loca.append(len(glyf) // 2)
    count = len(glyphs)
    segments = [(32, 32, 3 - 32), (65, 66, 1 - 65), (0xFFFF, 0xFFFF, 1)]
    seg = len(segments)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * seg, 0, 2 * seg, 4, 1, 2 * seg - 4)
    sub += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s[0]) for s in segments)
    sub += b"".join(struct.pack(">h", s[2]) for s in segments)
    sub += b"\0\0" * seg
    tables = {
        b"cmap": struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub,
        b"glyf": glyf,
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                             0, 0, 600, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 600, 0, 0, 600, 1, 0, 0,
                             0, 0, 0, 0, 0, count),
        b"hmtx": b"".join(struct.pack(">Hh", 600, 0) for _ in range(count)),
        b"loca": b"".join(struct.pack(">H", o) for o in loca),
        b"maxp": struct.pack(">IH", 0x5000, count),
    }
    out = struct.pack(">IHHHH", 0x10000, len(tables), 64, 2, len(tables) * 16 - 64)
    offset = 12 + 16 * len(tables)
    body = b""
    for tag in sorted(tables):
        data = tables[tag]
        checksum = sum(struct.unpack(">%dI" % (len(pad(data)) // 4), pad(data))) & 0xFFFFFFFF
        out += tag + struct.pack(">III", checksum, offset + len(body), len(data))
        body += pad(data)
    return out + body


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(font())
