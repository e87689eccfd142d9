#!/usr/bin/env python3
"""The network client, whole: N messages from the chat server through the
client's DataAvailable, ReadAll, NthField, the log area and the log file,
timed from the server hearing "/flood N" to the client's "/done" after the
last one.  10,000 messages may cost at most 11 times 1,000.  Then the
client stays connected with nothing to do, and its processor time over ten
seconds must stay under 1% of a core.

The bench build copies this script beside the other benchmarks as
netclient_bench, with the source tree's place filled in.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = "@ZV_ROOT@"
sys.path.insert(0, os.path.join(ROOT, "samples", "netclient"))
import server as chat  # noqa: E402

RUN = os.path.join(ROOT, "tools", "wine-run")
CLIENT = os.path.join(ROOT, "build", "win", "samples", "netclient", "netclient.exe")
IDLE_SECONDS = 10


def processes_of(port):
    """Linux processes whose command line names the client and the port."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read()
        except OSError:
            continue
        if b"netclient.exe" in cmd and f":{port}".encode() in cmd and b"wine-run" not in cmd:
            found.append(int(pid))
    return found


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / os.sysconf("SC_CLK_TCK")


def run(count, idle=False):
    """Seconds for count messages; with idle, also the idle share of a core."""
    server = chat.Server(port=0, seed=count).start()
    work = tempfile.mkdtemp(prefix="netclient_bench")
    client = os.path.join(work, "netclient.exe")  # its files go beside it
    shutil.copy(CLIENT, client)
    proc = subprocess.Popen([RUN, client, f"127.0.0.1:{server.port}", "--script=bench", f"--flood={count}",
                             "--log=bench.log"], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    share = None
    try:
        if not server.finished.wait(600):
            raise SystemExit(f"netclient bench: {count} messages did not all arrive")
        seconds = server.done_at - server.flood_at
        if idle:
            pids = processes_of(server.port)
            cpu0, wall0 = cpu_seconds(pids), time.monotonic()
            time.sleep(IDLE_SECONDS)
            share = 100 * (cpu_seconds(pids) - cpu0) / (time.monotonic() - wall0) if pids else None
        for c in list(server.clients):
            c.command(["close"])
        proc.wait(120)
    finally:
        server.stop()
        if proc.poll() is None:
            proc.kill()
        shutil.rmtree(work, ignore_errors=True)
    return seconds, share


def main():
    if not os.path.exists(CLIENT):
        print("netclient bench: build the client first (./x build)")
        return
    # The best of a few runs each: one run of 1,000 messages lasts about a
    # second under Wine, and a single one is at the mercy of the machine.
    small, share = run(1000, idle=True)
    small = min([small] + [run(1000)[0] for _ in range(2)])
    large = min(run(10000)[0] for _ in range(2))
    print(f"netclient, 10,000 messages against 1,000 through DataAvailable, ReadAll, NthField, the log area "
          f"and the log file: {large / small:.2f} (goal <= 11)")
    if share is None:
        print("netclient, idle and connected: the client's process was not found")
    else:
        print(f"netclient, idle and connected: {share:.2f}% of a core (goal < 1%)")


if __name__ == "__main__":
    main()
