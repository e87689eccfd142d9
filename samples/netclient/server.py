#!/usr/bin/env python3
"""The network client's peer: a small chat server on 127.0.0.1:3230.

Lines end in CR LF, fields are separated by a tab, texts are Shift_JIS
(code page 932).  The server greets every connection ("WELCOME"), answers a
line that a client says ("ANS") and passes it on to every other client
("MSG"), answers "PING" with "PONG", and obeys commands ("CMD"):

    flood N   sends N chat messages, cut into TCP segments of random sizes
              (a segment may end inside a double-byte character or between
              CR and LF), then "INFO<tab>END N"
    close     ends the connection in the ordinary way
    reset     ends it with a reset
    cut       sends half a message and ends the connection
    done      records that the client got everything it asked for

Usage: server.py [--host HOST] [--port PORT] [--seed N] [--verbose]

The end-to-end test and the benchmark use the Server class directly.
"""
import argparse
import random
import socket
import struct
import threading
import time

ENCODING = "cp932"
SERVER_NAME = "サーバー"
GREETING = "ようこそ、チャットサーバーへ。日本語で話しましょう。"

# Words of the messages the server makes up.  Some characters end in the
# byte 0x5C in code page 932 (表, ソ, 能, 予): a client that treats that
# byte as anything but part of the character garbles them.
SPEAKERS = ["山田", "佐藤", "鈴木", "たなか", "ソフト係", "Mika"]
PHRASES = [
    "おはようございます",
    "今日の予定は表にまとめました",
    "ソフトの更新が終わりました",
    "了解です！",
    "性能は十分です",
    "ｶﾀｶﾅもあります",
    "第3230番ポートで待っています",
    "ABC 123 と日本語の混在",
    "「かぎかっこ」と（丸かっこ）",
    "～波ダッシュと－全角マイナス",
]


def encode(text):
    return text.encode(ENCODING)


def line(*fields):
    return b"\t".join(f if isinstance(f, bytes) else encode(f) for f in fields) + b"\r\n"


def made_up_messages(count, rng):
    """count (from, text) pairs in bytes, numbered so that order shows."""
    out = []
    for i in range(1, count + 1):
        words = rng.sample(PHRASES, rng.randint(1, 3))
        text = f"{i:05d} " + "、".join(words)
        out.append((encode(rng.choice(SPEAKERS)), encode(text)))
    return out


def random_segments(data, rng, largest=64):
    at = 0
    while at < len(data):
        n = rng.randint(1, largest)
        yield data[at:at + n]
        at += n


class Connection:
    def __init__(self, server, sock, number):
        self.server = server
        self.sock = sock
        self.number = number
        self.nick = encode(f"客{number}")
        self.lock = threading.Lock()
        self.ended = None  # how the connection ended: "client", "close", "reset", "cut"

    def send(self, data):
        with self.lock:
            self.sock.sendall(data)

    def run(self):
        self.send(line("WELCOME", SERVER_NAME, GREETING))
        buffered = b""
        try:
            while True:
                chunk = self.sock.recv(65536)
                if not chunk:
                    self.ended = self.ended or "client"
                    break
                buffered += chunk
                while b"\r\n" in buffered:
                    one, buffered = buffered.split(b"\r\n", 1)
                    if not self.handle(one):
                        return
        except OSError:
            self.ended = self.ended or "client"
        finally:
            self.server.forget(self)
            try:
                self.sock.close()
            except OSError:
                pass

    def handle(self, one):
        """False when the connection has been ended here."""
        fields = one.split(b"\t")
        kind, rest = fields[0], fields[1:]
        self.server.heard(self, one)
        if kind == b"HELLO" and rest:
            self.nick = rest[0]
            self.server.broadcast(line("INFO", self.nick + encode(" さんが来ました")), but=self)
        elif kind == b"SAY" and rest:
            text = b"\t".join(rest)
            self.send(line("ANS", SERVER_NAME, encode("「") + text + encode("」を受け取りました")))
            self.server.broadcast(line("MSG", self.nick, text), but=self)
        elif kind == b"PING":
            self.send(line("PONG"))
        elif kind == b"CMD" and rest:
            return self.command(rest[0].decode(ENCODING, "replace").split())
        return True

    def command(self, words):
        if not words:
            return True
        name = words[0]
        if name == "flood":
            count = int(words[1]) if len(words) > 1 and words[1].isdigit() else 100
            self.flood(count)
        elif name == "close":
            self.ended = "close"
            self.send(line("INFO", "サーバーが接続を閉じます"))
            self.sock.shutdown(socket.SHUT_RDWR)
            return False
        elif name == "reset":
            self.ended = "reset"
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            return False
        elif name == "cut":
            self.ended = "cut"
            whole = line("MSG", SERVER_NAME, self.server.cut_text)
            self.send(whole[:len(whole) // 2])
            self.sock.shutdown(socket.SHUT_RDWR)
            return False
        elif name == "done":
            self.server.done(self)
        return True

    def flood(self, count):
        messages = made_up_messages(count, self.server.rng)
        self.server.flooded(self, messages)
        data = b"".join(line("MSG", who, text) for who, text in messages)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        for segment in random_segments(data, self.server.rng):
            self.send(segment)
        self.send(line("INFO", f"END {count}"))


class Server:
    """The chat server on a thread; port 0 takes a free port."""

    def __init__(self, host="127.0.0.1", port=3230, seed=None, verbose=False):
        self.rng = random.Random(seed)
        self.verbose = verbose
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, port))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        self.clients = []
        self.connections = []  # every connection, in order
        self.lines = []  # (connection number, line) for every line heard
        self.floods = []  # (connection number, [(from, text)]) in order
        self.finished = threading.Event()  # a client said "done"
        self.done_at = None
        self.flood_at = None
        self.cut_text = encode("このメッセージは途中で切れます")
        self.thread = threading.Thread(target=self.serve, daemon=True)

    def start(self):
        self.thread.start()
        return self

    def serve(self):
        number = 0
        while True:
            try:
                sock, _ = self.listener.accept()
            except OSError:
                return
            number += 1
            c = Connection(self, sock, number)
            with self.lock:
                self.clients.append(c)
                self.connections.append(c)
            if self.verbose:
                print(f"connection {number}", flush=True)
            threading.Thread(target=c.run, daemon=True).start()

    def stop(self):
        try:
            self.listener.close()
        except OSError:
            pass
        with self.lock:
            clients = list(self.clients)
        for c in clients:
            try:
                c.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def forget(self, c):
        with self.lock:
            if c in self.clients:
                self.clients.remove(c)
        if self.verbose:
            print(f"connection {c.number} ended ({c.ended})", flush=True)

    def heard(self, c, one):
        with self.lock:
            self.lines.append((c.number, one))
            if one.startswith(b"CMD\tflood"):
                self.flood_at = time.monotonic()
        if self.verbose:
            print(f"{c.number}: {one.decode(ENCODING, 'replace')}", flush=True)

    def flooded(self, c, messages):
        with self.lock:
            self.floods.append((c.number, messages))

    def done(self, c):
        self.done_at = time.monotonic()
        self.finished.set()

    def broadcast(self, data, but=None):
        with self.lock:
            others = [c for c in self.clients if c is not but]
        for c in others:
            try:
                c.send(data)
            except OSError:
                pass


def main():
    parser = argparse.ArgumentParser(description="The network client's chat server.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=3230)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    server = Server(args.host, args.port, args.seed, args.verbose)
    print(f"listening on {args.host}:{server.port}", flush=True)
    try:
        server.serve()
    except KeyboardInterrupt:
        server.stop()


if __name__ == "__main__":
    main()
