#!/usr/bin/env python3
"""An independent reader of the database file format.

Reads a database file with nothing but the format's description: the 64-byte
header, 8192-byte pages, entries, the catalog and table trees, record fields
and BLOB chunks.  Prints a summary that tests compare with what they expect,
and exits non-zero when the file breaks a rule of the format.

    dbread.py FILE
"""
import struct
import sys

PAGE = 8192
HEADER = 64
AREA = 8174
KINDS = {0xBEEF0002: "catalog", 0xBEEF0003: "leaf", 0x0001BEEF: "interior"}
FIXED = {2: 2, 3: 4, 6: 4, 7: 8, 8: 6, 9: 6, 12: 1, 15: 4, 16: 4}

COLLATION = bytes(int(h, 16) for h in " ".join([
    "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F",
    "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F",
    "20 22 23 28 29 2A 2B 2C 2F 30 31 32 33 34 35 36",
    "37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45 46",
    "47 48 58 5A 5E 60 6A 6E 70 72 7D 7F 81 83 85 89",
    "99 9B 9D 9F A2 A4 AE B0 B2 B4 B8 BA BB BC BD BE",
    "BF 4F 59 5C 5F 65 6B 6F 71 77 7E 80 82 84 87 90",
    "9A 9C 9E A0 A3 A9 AF B1 B3 B5 B9 C0 C1 C2 C3 C4",
    "4C 4E 5B 61 86 8D A8 50 51 52 53 54 55 5D 66 67",
    "68 69 79 7A 7B 7C 88 91 92 93 94 95 AA AB AC AD",
    "C5 C6 C7 C8 C9 CA CB A1 CC CD CE CF D0 D1 56 8F",
    "D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF 57 96",
    "E0 E1 E2 E3 E4 E5 E6 24 25 E7 21 4A 4D 8E 97 98",
    "E8 E9 26 27 2D 2E EA EB B6 B7 EC ED EE EF 6C 6D",
    "F0 F1 F2 F3 F4 4B 63 49 64 62 73 75 76 74 8A 8C",
    "F5 8B A5 A7 A6 78 F6 F7 F8 F9 FA FB FC FD FE FF",
]).split())
assert sorted(COLLATION) == list(range(256))


class Bad(Exception):
    pass


def u32(b, at):
    return struct.unpack_from(">I", b, at)[0]


def u16(b, at):
    return struct.unpack_from(">H", b, at)[0]


class File:
    def __init__(self, data):
        if len(data) < HEADER:
            raise Bad("shorter than the header")
        self.data = data
        magic, version, txn, flag, nextid, root = struct.unpack_from(">6I", data, 0)
        if magic != 0xFEEDDBDB or version != 1:
            raise Bad("bad magic or version")
        if any(data[24:64]):
            raise Bad("header bytes 24..63 not zero")
        self.header = dict(txn=txn, open=flag, nextid=nextid, root=root)
        self.pages = (len(data) - HEADER) // PAGE

    def page(self, n):
        if n >= self.pages:
            raise Bad("page %d past the end" % n)
        return self.data[HEADER + n * PAGE:HEADER + (n + 1) * PAGE]

    def entries(self, n):
        p = self.page(n)
        kind = KINDS.get(u32(p, 0))
        if kind is None:
            raise Bad("page %d: unknown kind" % n)
        used = u16(p, 16)
        if used > AREA:
            raise Bad("page %d: used past the area" % n)
        out, at = [], 18
        while at < 18 + used:
            length = u16(p, at)
            if length < 6 or at + length > 18 + used:
                raise Bad("page %d: entry length" % n)
            status = chr(p[at + 2])
            if status not in "AD":
                raise Bad("page %d: status" % n)
            out.append((status, p[at + 3] << 16 | p[at + 4] << 8 | p[at + 5], p[at:at + length]))
            at += length
        return kind, out

    def tree(self, root, leaf_kind, depth=0, seen=None):
        """Leaf entries of a tree, in order, and its page numbers."""
        seen = set() if seen is None else seen
        if depth > 32 or root in seen:
            raise Bad("tree too deep or looping at page %d" % root)
        seen.add(root)
        kind, entries = self.entries(root)
        if kind == "interior":
            result = []
            for _, _, e in entries:
                result += self.tree(u32(e, 8), leaf_kind, depth + 1, seen)
            return result
        if kind != leaf_kind:
            raise Bad("page %d: wrong kind in tree" % root)
        return [(root, s, t, e) for s, t, e in entries]


def fields(entry):
    out, at = {}, 10
    while at < len(entry):
        col, typ = entry[at], entry[at + 1]
        at += 2
        if typ in (5, 14):
            n = u32(entry, at)
            at += 4
            if typ == 14:
                n = len(entry) - at
            value = entry[at:at + n]
        elif typ in FIXED:
            n = FIXED[typ]
            value = entry[at:at + n]
        else:
            raise Bad("unknown field type %d" % typ)
        if at + n > len(entry):
            raise Bad("field past the entry")
        at += n
        out[col] = (typ, value)
    return out


def text(typ, value):
    if typ in (2, 3):
        return str(struct.unpack(">h" if typ == 2 else ">i", value)[0])
    if typ in (8, 9):
        return ("%d-%d-%d" if typ == 8 else "%d:%d:%d") % struct.unpack(">3h", value)
    if typ == 12:
        return "true" if value[0] else "false"
    if typ == 6:
        return repr(struct.unpack(">f", value)[0])
    if typ == 7:
        return repr(struct.unpack(">d", value)[0])
    return value.decode("latin-1")


def main(path):
    f = File(open(path, "rb").read())
    h = f.header
    print("header txn=%d open=%d nextid=%d root=%d pages=%d" % (h["txn"], h["open"], h["nextid"], h["root"], f.pages))
    for n in range(f.pages):
        p = f.page(n)
        kind, entries = f.entries(n)
        print("page %d %s origin=%d stamp=%d next=%d used=%d entries=%d" % (
            n, kind, u32(p, 4), u32(p, 8), u32(p, 12) if u32(p, 12) != 0xFFFFFFFF else -1, u16(p, 16), len(entries)))
    catalog = f.tree(h["root"], "catalog")
    keys = [b"\x01\x01" + bytes(COLLATION[c] for c in e[18:]) + b"\x00" for _, _, _, e in catalog]
    if keys != sorted(keys):
        raise Bad("catalog out of order")
    for _, status, txn, e in catalog:
        oid, root, namelen = struct.unpack_from(">3I", e, 6)
        name = e[18:18 + namelen].decode("latin-1")
        rows = f.tree(root, "leaf")
        live = [r for r in rows if r[1] == "A"]
        print("table %s %s id=%d root=%d live=%d dead=%d" % (name, status, oid, root, len(live), len(rows) - len(live)))
        if name.startswith("sys$") and name != "sys$blob":
            for _, _, _, r in live:
                fs = fields(r)
                print("  row " + " ".join("%d=%s" % (c, text(*fs[c])) for c in sorted(fs)))
        for _, _, _, r in live:
            fields(r)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1]))
    except Bad as e:
        print("bad file: %s" % e)
        sys.exit(1)
