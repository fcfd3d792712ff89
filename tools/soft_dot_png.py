#!/usr/bin/env python3
"""Writes the star-burst particle's fallback picture, a 16 x 16 white soft dot whose
alpha falls from full at the centre to none at the rim, as a PNG and as C++ byte lines.

Usage: tools/soft_dot_png.py [out.png]   (the byte lines go to stdout)
"""
import struct
import sys
import zlib

SIDE = 16


def alpha(x, y):
    c = (SIDE - 1) / 2.0
    d = (((x - c) ** 2 + (y - c) ** 2) ** 0.5) / (SIDE / 2.0)
    a = max(0.0, 1.0 - d)
    return int(round(255 * a * a))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png():
    rows = b""
    for y in range(SIDE):
        rows += b"\x00" + b"".join(bytes((255, 255, 255, alpha(x, y))) for x in range(SIDE))
    header = struct.pack(">IIBBBBB", SIDE, SIDE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def main():
    data = png()
    if len(sys.argv) > 1:
        with open(sys.argv[1], "wb") as f:
            f.write(data)
    for i in range(0, len(data), 16):
        print("    " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",")


if __name__ == "__main__":
    main()
