#!/usr/bin/env python3
"""Runs the Japanese-names case of files_test in a folder of its own and
checks, with Linux's own calls, what it left there."""
import os
import shutil
import subprocess
import sys

runner, program, folder = sys.argv[1:4]
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
env = dict(os.environ, ZV_FILES_JAPANESE="Z:" + os.path.abspath(folder).replace("/", "\\"))
run = subprocess.run([runner, program, "--gtest_filter=*JapaneseNames*"], env=env,
                     capture_output=True, text=True, errors="replace")
print(run.stdout[-3000:], run.stderr[-2000:])
if run.returncode != 0 or "[  PASSED  ] 1 test" not in run.stdout:
    sys.exit("the Japanese-names case did not pass under code page 932")

expected = {
    "表": "dir",
    os.path.join("表", "ソソ.txt"): "ソ表\r\n",
    "ソソ.txt": "ソ表\r\n",
}
failures = []
for name, want in expected.items():
    p = os.path.join(folder, name)
    if want == "dir":
        if not os.path.isdir(p):
            failures.append(f"no folder {name}")
    elif not os.path.isfile(p):
        failures.append(f"no file {name}")
    elif open(p, "rb").read() != want.encode("cp932"):
        failures.append(f"{name} holds {open(p, 'rb').read()!r}")
left = sorted(os.listdir(folder)) + sorted(os.listdir(os.path.join(folder, "表"))) if not failures else []
if left and left != sorted(["表", "ソソ.txt"]) + ["ソソ.txt"]:
    failures.append(f"unexpected entries {left}")
if failures:
    sys.exit("\n".join(failures))
print("Japanese names checked from Linux: 1 passed, 0 failed")
