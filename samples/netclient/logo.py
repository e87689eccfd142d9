#!/usr/bin/env python3
"""Draws the client's picture, a 96 x 64 PNG file (two speech bubbles on
a soft gradient), and the assembly that puts it into the image as a
picture item (its kind, a word, then the file).

Usage: logo.py OUT.png OUT.s
"""
import struct
import sys
import zlib

W, H = 96, 64


def inside_round_rect(x, y, left, top, w, h, r):
    if not (left <= x < left + w and top <= y < top + h):
        return False
    cx = min(max(x, left + r), left + w - 1 - r)
    cy = min(max(y, top + r), top + h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def pixel(x, y):
    t = y / (H - 1)
    colour = (int(236 - 30 * t), int(244 - 20 * t), 255)
    blue, green, white = (45, 108, 192), (60, 160, 80), (255, 255, 255)
    if inside_round_rect(x, y, 4, 6, 54, 30, 10) or (12 <= x <= 20 and 35 <= y <= 43 and x - 12 <= 43 - y):
        colour = blue
        for dot in (16, 28, 40):
            if (x - dot) ** 2 + (y - 21) ** 2 <= 9:
                colour = white
    if inside_round_rect(x, y, 38, 30, 54, 26, 10) or (76 <= x <= 84 and 55 <= y <= 62 and 84 - x <= 62 - y):
        colour = green
        if 46 <= x <= 84 and y in (38, 39, 46, 47) and not (y > 40 and x > 72):
            colour = white
    return colour


def png():
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    out, asm = sys.argv[1:3]
    with open(out, "wb") as f:
        f.write(png())
    with open(asm, "w") as f:
        f.write(".data\n.balign 4\n.globl _LogoPicture\n_LogoPicture:\n"
                f'  .long 1, 0\n  .incbin "{out}"\n')


if __name__ == "__main__":
    main()
