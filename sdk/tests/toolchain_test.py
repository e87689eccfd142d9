#!/usr/bin/env python3
"""The toolchain end to end, on the synthetic image (synthetic.py):
link it in both forms, dump every form and check the counts, pack it onto a
runtime stand-in, extract it byte for byte, re-pack the packed program and
extract again.

usage: toolchain_test.py AS INCLUDE SERVICES ZVLINK ZVPACK ZVDUMP STUB WORK"""
import filecmp, os, shutil, subprocess, sys

AS, INCLUDE, SERVICES, ZVLINK, ZVPACK, ZVDUMP, STUB, WORK = sys.argv[1:9]
here = os.path.dirname(os.path.abspath(__file__))
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
os.chdir(WORK)
failures = []

def run(*args):
    p = subprocess.run(args, capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit('%s failed (%d): %s' % (' '.join(args), p.returncode, p.stderr))
    return p.stdout

def expect_dump(path, expected):
    out = run(ZVDUMP, path).splitlines()
    for line in expected:
        if not any(o.startswith(line) for o in out):
            failures.append('%s: no line starting with %r' % (path, line))

def same_dirs(a, b, files):
    for f in files:
        if not filecmp.cmp(os.path.join(a, f), os.path.join(b, f), shallow=False):
            failures.append('%s/%s differs from %s/%s' % (a, f, b, f))

run(sys.executable, os.path.join(here, 'synthetic.py'), SERVICES, 'big.s', 'big.expected')
run(AS, '-I', INCLUDE, '-o', 'big.o', 'big.s')
run(ZVLINK, '-o', 'big.zvi', '--dev', 'big.dev', '--resource', os.path.join(here, 'arrow.cursor'),
    '--cursor', os.path.join(here, 'arrow.cursor'), 'big.o')
expected = open('big.expected').read().splitlines()
blocks = ['code1.dat', 'code2.dat', 'data1.dat', 'data2.dat', 'data3.dat']

# The same counts from each form.
for form in ('big.zvi', 'big.dev'):
    expect_dump(form, expected + ['resource block: %d bytes, 2 items' % os.path.getsize('big.dev/data3.dat')])

# Pack, extract: the blocks come back byte for byte.
run(ZVPACK, STUB, 'big.zvi', '-o', 'big.exe')
expect_dump('big.exe', expected)
run(ZVPACK, '--extract', 'big.exe', 'extracted')
same_dirs('big.dev', 'extracted', blocks)

# Re-pack the packed program onto the runtime in one command.
run(ZVPACK, STUB, 'big.exe', '-o', 'again.exe')
run(ZVPACK, '--extract', 'again.exe', 'again')
same_dirs('big.dev', 'again', blocks)
if open('big.exe', 'rb').read() != open('again.exe', 'rb').read():
    failures.append('re-packing onto the same runtime changed the executable')

# The cursor item: 16 image rows, 16 mask rows, hot spot (big-endian);
# row 14 ends in an inverted pixel: image bit set, mask bit clear.
res = open('big.dev/data3.dat', 'rb').read()
count = int.from_bytes(res[0:4], 'big')
second = 4 + 4 * count + int.from_bytes(res[8:12], 'big')
cursor = res[second:second + 68]
rows = [int.from_bytes(cursor[2 * i:2 * i + 2], 'big') for i in range(34)]
if (count, len(cursor), rows[0], rows[16], rows[2], rows[18], rows[14], rows[30], rows[32:]) != \
        (2, 68, 0x8000, 0x8000, 0xA000, 0xE000, 0x0501, 0x0700, [0, 0]):
    failures.append('cursor item: count %d, rows %s' % (count, rows))

if failures:
    sys.exit('\n'.join(failures))
