#!/usr/bin/env python3
"""Writes the client's chime: a short two-note wave file (8-bit mono,
11,025 Hz), and the assembly that puts it into the image as a sound item
(its kind, its length, then the file).

Usage: chime.py OUT.wav OUT.s
"""
import math
import struct
import sys

RATE = 11025


def samples():
    data = bytearray()
    for frequency, seconds in ((880.0, 0.12), (1320.0, 0.18)):
        n = int(RATE * seconds)
        for i in range(n):
            fade = 1.0 - i / n
            data.append(128 + int(90 * fade * math.sin(2 * math.pi * frequency * i / RATE)))
    return bytes(data)


def main():
    wav, asm = sys.argv[1:3]
    data = samples()
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(data))
    with open(wav, "wb") as f:
        f.write(header + data)
    with open(asm, "w") as f:
        f.write(".data\n.balign 4\n.globl _ChimeSound\n_ChimeSound:\n"
                "  .long 6, .Lend - .Lstart\n.Lstart:\n"
                f'  .incbin "{wav}"\n.Lend:\n')


if __name__ == "__main__":
    main()
