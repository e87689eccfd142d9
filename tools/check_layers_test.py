#!/usr/bin/env python3
"""The layer checker on small trees: each case writes a few files and
expects the faults that the checker reports (none for a sound tree)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


BASE = {"runtime/base/memory.h": "", "runtime/objects/object.h": '#include "base/memory.h"\n',
        "runtime/ui/pane.h": "", "runtime/comm/socket.h": "", "runtime/files/folderitem.h": ""}


class LayerChecker(unittest.TestCase):
    def faults(self, extra):
        return check_layers.check(tree({**BASE, **extra}))

    def test_cases(self):
        cases = [
            ("downward and same-layer includes", {"runtime/ui/window.cpp": '#include "ui/pane.h"\n#include "objects/object.h"\n'}, []),
            ("an upward include", {"runtime/objects/class.cpp": '#include "ui/pane.h"\n'}, ["reaches up from objects to ui"]),
            ("a bare path", {"runtime/ui/window.cpp": '#include "object.h"\n'}, ["does not name its folder"]),
            ("a folder outside the order", {"runtime/extra/x.cpp": '#include "base/memory.h"\n'}, ["has no place in the layer order"]),
            ("peers that include each other", {"runtime/comm/a.cpp": '#include "files/folderitem.h"\n',
                                               "runtime/files/b.cpp": '#include "comm/socket.h"\n'}, ["include each other"]),
            ("a test folder's own header", {"runtime/objects/tests/say.h": "", "runtime/objects/tests/a.c": '#include "say.h"\n'}, []),
            ("the sdk above every layer", {"sdk/lib/dump.cpp": '#include "startup/image.h"\n'}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                found = self.faults(files)
                self.assertEqual(len(found), len(expected), found)
                for fault, words in zip(found, expected):
                    self.assertIn(words, fault)


if __name__ == "__main__":
    unittest.main()
