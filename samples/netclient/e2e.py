#!/usr/bin/env python3
"""The client's end-to-end test: the packed application under Wine against
the chat server of server.py, on a free loopback port.

The client's own script (--script=e2e) drives its window: Connect from the
menu, a line sent with the send button, one with Return and a set phrase
chosen from the plug-in's button, "/flood N"
(the server answers with N messages in TCP segments of random sizes),
Disconnect, Connect again, "/cut" (the server ends the connection inside
a message), Save Log, the server set-up dialog with OK, Connect again and
a move to the second server named on the command line by a key press in
the server chooser (a PopupMenu), a line for that server, then Ctrl+Q.
Checked here:

  - every message, in order and byte for byte, in the log area's text as
    the client read it back from its window (logarea.txt) and in its log
    file, and the half message of the cut in neither;
  - the client's lines reached the server in Shift_JIS as typed;
  - two connections: the first ended by the client, the second by the
    server; the loss is reported with the size of the dropped fragment;
  - the move: the first server's third connection ended by the client, the
    second server greeted the client and heard its line;
  - the client ended by itself with exit code 0 and said nothing else.

Usage: e2e.py WINE_RUN CLIENT.exe WORKDIR [MESSAGES]
"""
import os
import random
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server as chat  # noqa: E402

ME = chat.encode("自分")
HELLO = chat.encode("こんにちは、サーバーさん。日本語のメッセージです。")
SECOND = chat.encode("表示・予定・ソフト：どれも読めますか？")
PHRASE = chat.encode("よろしくお願いします。")
MOVED = chat.encode("別のサーバーに移りました。")
STATUS = b"*** "


def lines_of(data):
    return [l for l in re.split(rb"\r\n|\r|\n", data) if l]


def message_lines(data):
    return [l for l in lines_of(data) if not l.startswith(STATUS)]


def first_difference(got, expected):
    for i, (g, e) in enumerate(zip(got, expected)):
        if g != e:
            return f"line {i + 1}: got {g.decode(chat.ENCODING, 'replace')!r}, " \
                   f"expected {e.decode(chat.ENCODING, 'replace')!r}"
    return f"{len(got)} lines, expected {len(expected)}"


def main():
    run, exe, work = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # The client's files are named relative to its own folder.
    client = os.path.join(work, "netclient.exe")
    shutil.copy(exe, client)
    seed = random.randrange(1 << 30)
    server = chat.Server(port=0, seed=seed).start()
    other = chat.Server(port=0, seed=seed).start()
    try:
        proc = subprocess.run(
            [run, client, f"127.0.0.1:{server.port}", f"127.0.0.1:{other.port}", "--script=e2e", f"--flood={count}",
             "--log=client.log"],
            cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
    finally:
        server.stop()
        other.stop()
    faults = []
    said = proc.stderr.decode("latin-1").replace("\r\n", "\n").strip().splitlines()
    if proc.returncode != 0:
        faults.append(f"exit code {proc.returncode}")
    if said != ["netclient: ended"]:
        faults.append("said: " + " | ".join(said))

    answer = lambda text: chat.line("ANS", chat.SERVER_NAME, chat.encode("「") + text + chat.encode("」を受け取りました"))
    expected = []
    for text in (HELLO, SECOND, PHRASE):
        expected.append(ME + b"> " + text)
        expected.append(answer(text)[len(b"ANS\t"):-2].replace(b"\t", b"> ", 1))
    floods = server.floods
    if len(floods) != 1 or len(floods[0][1]) != count:
        faults.append(f"floods sent: {[(n, len(m)) for n, m in floods]}")
    else:
        expected += [who + b"> " + text for who, text in floods[0][1]]

    # The log file goes on after the log area was saved: the line for the
    # second server and its answer.
    after_save = {"logarea.txt": [], "client.log": [ME + b"> " + MOVED,
                                                    answer(MOVED)[len(b"ANS\t"):-2].replace(b"\t", b"> ", 1)]}

    def check(name, data):
        got = message_lines(data)
        if got != expected + after_save[name]:
            faults.append(f"{name}: messages differ at {first_difference(got, expected + after_save[name])}")
        if server.cut_text[:4] in data:
            faults.append(f"{name}: the half message of the cut is shown")
        return got

    for name in ("logarea.txt", "client.log"):
        path = os.path.join(work, name)
        if not os.path.exists(path):
            faults.append(f"{name} was not written")
            continue
        with open(path, "rb") as f:
            data = f.read()
        check(name, data)
        statuses = [l for l in lines_of(data) if l.startswith(STATUS)]
        fragment = len(chat.line("MSG", chat.SERVER_NAME, server.cut_text)) // 2
        lost = STATUS + chat.encode(f"サーバーとの接続が切れました（未完のメッセージを破棄: {fragment} バイト）")
        for wanted in (chat.encode("接続しました"), chat.encode("切断しました"), None):
            line = lost if wanted is None else STATUS + wanted
            if line not in statuses:
                faults.append(f"{name}: no status line {line.decode(chat.ENCODING)!r}")
        connected = sum(1 for l in statuses if l == STATUS + chat.encode("接続しました"))
        if connected != {"logarea.txt": 2, "client.log": 4}[name]:
            faults.append(f"{name}: connected {connected} times")
    # The set-up dialog comes after the log area was saved: its OK shows in
    # the log file only.
    log = os.path.join(work, "client.log")
    with open(log if os.path.exists(log) else os.devnull, "rb") as f:
        logged = lines_of(f.read())
    if STATUS + chat.encode(f"サーバー設定: 127.0.0.1:{server.port}") not in logged:
        faults.append("client.log: the set-up dialog's OK left no status line")
    if STATUS + chat.encode(f"サーバーを選びました: 127.0.0.1:{other.port}") not in logged:
        faults.append("client.log: no move to the second server")

    heard = [l for n, l in server.lines]
    says = [l[len(b"SAY\t"):] for l in heard if l.startswith(b"SAY\t")]
    if says != [HELLO, SECOND, PHRASE]:
        faults.append(f"the server heard {says!r}")
    commands = [l for l in heard if l.startswith(b"CMD\t")]
    if commands != [b"CMD\tflood " + str(count).encode(), b"CMD\tcut"]:
        faults.append(f"the server's commands: {commands!r}")
    ends = [c.ended for c in server.connections]
    if ends != ["client", "cut", "client"]:
        faults.append(f"connections ended: {ends}")
    heard_there = [l for n, l in other.lines]
    if [c.ended for c in other.connections] != ["client"] or heard_there.count(b"SAY\t" + MOVED) != 1:
        faults.append(f"the second server: {[c.ended for c in other.connections]}, heard {heard_there!r}")
    if faults:
        print(f"seed {seed}")
        print("\n".join(faults))
        sys.exit(1)
    print(f"{count} messages in random segments (seed {seed}): log area and log file match")


if __name__ == "__main__":
    main()
