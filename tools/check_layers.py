#!/usr/bin/env python3
"""Checks every #include of the runtime against the layer order.

    base <- text <- objects <- values <- subsystems <- ui <- controls <- startup

A file may include headers of its own layer and of the layers below it, by a
path that names the header's folder ("objects/object.h"); a lower layer that
must reach upward does so through a hook structure that it owns.  Subsystems
share one layer, but two of them may not include each other.  Benchmarks and
the sdk sit above every layer and only need folder-qualified paths.

Usage: check_layers.py ROOT   (prints each fault; exit status 1 if any)
"""
import os
import re
import sys

LAYERS = [
    ["base"],
    ["text"],
    ["objects"],
    ["values"],
    ["intl", "database", "graphics", "comm", "files", "media", "binding", "system",
     "clipboard", "plugins", "dbclasses"],
    ["ui"],
    ["controls"],
    ["startup"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
SOURCE = (".cpp", ".h", ".c", ".S")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def runtime_headers(runtime):
    names = {}
    for d, _, files in os.walk(runtime):
        for f in files:
            if f.endswith(".h"):
                names.setdefault(f, []).append(os.path.relpath(os.path.join(d, f), runtime))
    return names


def check(root):
    runtime = os.path.join(root, "runtime")
    headers = runtime_headers(runtime)
    faults = []
    uses = {}  # (folder, folder) -> first file that includes across
    for top in ("runtime", "bench", "sdk", "samples", "plugins"):
        for d, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if not f.endswith(SOURCE):
                    continue
                path = os.path.join(d, f)
                rel = os.path.relpath(path, root)
                parts = rel.split(os.sep)
                folder = parts[1] if top == "runtime" and len(parts) > 2 else None
                with open(path, encoding="utf-8", errors="replace") as source:
                    text = source.read()
                for line_no, inc in ((text.count("\n", 0, m.start()) + 1, m.group(1))
                                     for m in INCLUDE.finditer(text)):
                    if os.path.exists(os.path.join(runtime, inc)):
                        target = inc.split("/")[0]
                    elif os.path.basename(inc) in headers and not os.path.exists(os.path.join(d, inc)):
                        faults.append(f'{rel}:{line_no}: "{inc}" does not name its folder '
                                      f'(write "{headers[os.path.basename(inc)][0]}")')
                        continue
                    else:
                        continue  # a header of the file's own tool or test folder
                    if folder is None or target == folder:
                        continue
                    if folder not in RANK:
                        faults.append(f"{rel}: folder runtime/{folder} has no place in the layer order")
                        continue
                    if target not in RANK:
                        faults.append(f'{rel}:{line_no}: "{inc}": runtime/{target} has no place in the layer order')
                    elif RANK[target] > RANK[folder]:
                        faults.append(f'{rel}:{line_no}: "{inc}" reaches up from {folder} to {target}')
                    else:
                        uses.setdefault((folder, target), f"{rel}:{line_no}")
    for (a, b), where in sorted(uses.items()):
        if RANK[a] == RANK[b] and (b, a) in uses and a < b:
            faults.append(f"{where}: {a} and {b} include each other (also {uses[(b, a)]})")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layer order")
        return 1
    print("every include follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
