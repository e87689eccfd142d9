#!/usr/bin/env python3
"""The loopback peer of the conversation image: listens on a free port,
runs the image with that port, sends one message in two pieces, checks the
answer, closes, and compares what the image said with what it must say.

Usage: peer.py WINE_RUN IMAGE.exe WORKDIR
"""
import os
import socket
import subprocess
import sys
import threading

EXPECTED = [
    "Connected",
    "DataAvailable",
    "DataAvailable",
    "message: alpha,beta,gamma",
    "fields: 3",
    "second: beta",
    "Error 102",
    "peer closed",
    "done",
]


def main():
    run, image, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(60)
    port = listener.getsockname()[1]
    proc = subprocess.Popen([run, image, str(port)], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    faults = []
    answer = b""

    def serve():
        nonlocal answer
        try:
            conn, _ = listener.accept()
        except OSError as e:
            faults.append(f"no connection: {e}")
            return
        conn.settimeout(60)
        with conn:
            conn.sendall(b"alpha,be")
            # The image asks for more after the first piece, so the message
            # really arrives in two.
            if conn.recv(1) != b"+":
                faults.append("no request for more")
                return
            reply = b""
            conn.sendall(b"ta,gamma\r\n")
            while not reply.endswith(b"\r\n"):
                chunk = conn.recv(100)
                if not chunk:
                    break
                reply += chunk
            answer = reply

    server = threading.Thread(target=serve)
    server.start()
    try:
        _, err = proc.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
        faults.append("the image did not end")
    server.join()
    lines = err.decode("latin-1").replace("\r\n", "\n").splitlines()
    if answer != b"beta\r\n":
        faults.append(f"answer {answer!r}")
    if lines != EXPECTED:
        faults.append("said:\n  " + "\n  ".join(lines) + "\nexpected:\n  " + "\n  ".join(EXPECTED))
    if proc.returncode != 0:
        faults.append(f"exit code {proc.returncode}")
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    print("conversation as expected")


if __name__ == "__main__":
    main()
