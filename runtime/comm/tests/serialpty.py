#!/usr/bin/env python3
"""Runs the serial device tests against a pseudo-terminal pair.

socat links two pseudo-terminals; the Wine prefix sees the first as a COM
port (a link in its dosdevices), and this script is the device on the
second: it answers the test program's requests, checks the framing of the
port's terminal with stty, and sends and checks a megabyte each way.

usage: serialpty.py WINE-RUN TEST-PROGRAM
"""
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

PORT = "COM7"
MEGABYTE = 1 << 20

# What stty must show for each framing the program sets.  A pseudo-terminal
# keeps 8 data bits and no parity bit whatever is asked (the kernel forces
# both), so 7 bits and a parity bit cannot be seen; what it does keep of
# parity is input checking and the odd or even choice.
FRAMINGS = {
    "9600-8N1": ("9600", "cs8", "-inpck", "-cstopb"),
    "57600-8N1": ("57600", "cs8", "-inpck", "-cstopb"),
    "19200-7E1.5": ("19200", "inpck", "-parodd", "cstopb"),
    "38400-8O2": ("38400", "cs8", "inpck", "parodd", "cstopb"),
}

failures = []


def stty(path):
    out = subprocess.run(["stty", "-F", path, "-a"], capture_output=True, text=True).stdout
    words = set(re.split(r"[\s;]+", out))
    speed = re.search(r"speed (\d+) baud", out)
    if speed:
        words.add(speed.group(1))
    return words


def main():
    wine_run, program = sys.argv[1], sys.argv[2]
    prefix = os.environ.get("WINEPREFIX") or os.path.join(os.path.dirname(os.path.abspath(wine_run)), "..", "build", "wineprefix")
    work = tempfile.mkdtemp(prefix="zvserial")
    port_end, device_end = os.path.join(work, "port"), os.path.join(work, "device")
    socat = subprocess.Popen(["socat", "pty,raw,echo=0,link=" + port_end, "pty,raw,echo=0,link=" + device_end],
                             stderr=subprocess.DEVNULL)
    try:
        for _ in range(500):
            if os.path.exists(port_end) and os.path.exists(device_end):
                break
            time.sleep(0.01)
        dos = os.path.join(prefix, "dosdevices", PORT.lower())
        if os.path.lexists(dos):
            os.unlink(dos)
        os.symlink(os.path.realpath(port_end), dos)
        device = os.open(device_end, os.O_RDWR | os.O_NOCTTY)
        env = dict(os.environ, ZV_SERIAL_PORT=PORT, WINEPREFIX=prefix)
        run = subprocess.Popen([wine_run, program, "--gtest_filter=SerialDevice.*"], env=env)
        # The device end stays open after the program ends: the server is
        # left to the program's end rather than to an end of input.
        threading.Thread(target=serve, args=(device, port_end), daemon=True).start()
        code = run.wait(timeout=600)
        os.unlink(dos)
        # The Wine server has taken the port's terminal as its controlling
        # terminal; if socat closed it while the server runs, the server
        # would print a dump of its objects on the standard error of
        # whichever test started it.  Let the server end first.
        subprocess.run(["wineserver", "-w"], env=env, stderr=subprocess.DEVNULL, timeout=120)
    finally:
        socat.terminate()
        socat.wait()
    for f in failures:
        print("serialpty:", f)
    if code != 0:
        print("serialpty: the test program ended with", code)
    return 1 if failures or code != 0 else 0


def read_line(fd, pending):
    while b"\n" not in pending:
        chunk = os.read(fd, 4096)
        if not chunk:
            raise EOFError
        pending += chunk
    line, _, rest = pending.partition(b"\n")
    return line.decode(), rest


def serve(fd, port_path):
    pending = b""
    while True:
        try:
            line, pending = read_line(fd, pending)
        except (EOFError, OSError):
            return
        if line.startswith("framing "):
            name = line.split()[1]
            seen = stty(port_path)
            missing = [w for w in FRAMINGS[name] if w not in seen]
            if missing:
                failures.append(f"{name}: stty lacks {missing}: {sorted(seen)}")
            os.write(fd, b"ok\n")
        elif line == "megabyte":
            megabyte(fd, pending)
            pending = b""


def megabyte(fd, pending):
    def send():
        data = bytes(i * 13 % 251 for i in range(MEGABYTE))
        view = memoryview(data)
        while view:
            view = view[os.write(fd, view[:65536]):]

    writer = threading.Thread(target=send)
    writer.start()
    got = bytearray(pending)
    while len(got) < MEGABYTE:
        got += os.read(fd, 65536)
    writer.join()
    expected = bytes(i * 7 % 251 for i in range(MEGABYTE))
    if bytes(got[:MEGABYTE]) != expected:
        first = next(i for i in range(MEGABYTE) if got[i] != expected[i])
        failures.append(f"megabyte from the program differs at byte {first}")
    os.write(fd, b"received\n")


if __name__ == "__main__":
    sys.exit(main())
