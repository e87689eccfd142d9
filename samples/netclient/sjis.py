#!/usr/bin/env python3
"""Turns a UTF-8 form into code page 932, the way the application carries
its texts.  A double-byte character whose second byte is a backslash would
read as an escape in the form's quoted texts: such a character is refused,
naming its line, rather than compiled into a broken text.

Usage: sjis.py IN.form OUT.form
"""
import sys


def main():
    source, target = sys.argv[1:3]
    out = []
    with open(source, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            for ch in line:
                b = ch.encode("cp932")
                if len(b) == 2 and b[1] == 0x5C:
                    sys.exit(f"{source}:{number}: {ch!r} ends in a backslash byte in code page 932")
            out.append(line.encode("cp932"))
    with open(target, "wb") as f:
        f.write(b"".join(out))


if __name__ == "__main__":
    main()
