// Loopback throughput of a Socket, 100 MB each way, against a plain
// non-blocking Winsock program that takes the same asynchronous
// notifications through a window of its own, in the same run.  The peer is
// a blocking thread; the figure is the plain program's time over ours
// (want >= 0.9).
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "benchclock.h"
#include "comm/commclasses.h"
#include "comm/socket.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

using namespace zv;

namespace {

// 100 << 20 is 104,857,600 bytes, exactly 100 pieces of kPiece (1,048,576 bytes). The counters
// that add whole pieces therefore land on kTotal exactly.
constexpr int64_t kTotal = 100 << 20;
constexpr int kPiece = 1 << 20;

// The peer: accepts one client, then sends kTotal bytes (or receives them).
struct Peer {
  SOCKET listener;
  uint16_t port;
  // The address is zero-initialised, so the port is 0 and the system picks a free loopback port.
  // getsockname then reads that port back for the client to connect to.
  Peer() {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener, 1);
    int n = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
  }
  ~Peer() { closesocket(listener); }
  // Accepts the one client allowed by the backlog of 1. When sending, the last send is clamped to
  // min(kPiece, kTotal - done). The loop stops at kTotal, or as soon as send or recv returns 0 or
  // an error.
  void serve(bool sending) {
    SOCKET c = accept(listener, nullptr, nullptr);
    std::vector<char> buffer(kPiece, 'x');
    for (int64_t done = 0; done < kTotal;) {
      const int r = sending ? send(c, buffer.data(), int(std::min<int64_t>(kPiece, kTotal - done)), 0)
                            : recv(c, buffer.data(), kPiece, 0);
      if (r <= 0) break;
      done += r;
    }
    closesocket(c);
  }
};

// done is taken by reference, so a handler that sets the flag during DispatchMessageA ends the
// loop before the next wait. The loop also ends if GetMessageA returns 0 or -1.
void pumpUntil(const bool& done) {
  MSG msg;
  while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Ours: a Socket whose handlers read everything or keep writing pieces.
int64_t moved;
// These globals are shared by the handlers and by ours(), which resets them before each run.
bool finished;
bool receiving;
STRING piece;

extern "C" uint32_t onData(Object* o) {
  STRING s = SocketReadAll(reinterpret_cast<SocketObject*>(o));
  moved += stringLength(s);
  stringUnlock(s);
  if (moved >= kTotal) finished = true;
  return 0;
}
// Each SendComplete counts one whole piece. After the 100th completion, moved equals kTotal and no
// further write is issued. In receive mode the handler does nothing.
extern "C" uint32_t onSent(Object* o) {
  if (receiving) return 0;
  moved += kPiece;
  if (moved >= kTotal) {
    finished = true;
  } else {
    SocketWrite(reinterpret_cast<SocketObject*>(o), piece);
  }
  return 0;
}
extern "C" uint32_t onConnected(Object* o) {
  // In send mode, the first piece goes out on Connected, and each SendComplete sends the next.
  if (!receiving) SocketWrite(reinterpret_cast<SocketObject*>(o), piece);
  return 0;
}
// An error ends the wait. ours() then returns -1 unless kTotal was already reached.
extern "C" uint32_t onError(Object*) {
  finished = true;
  return 0;
}

ClassRecord* socketClass() {
  // The static initializer builds the class once, on the first call, and all six runs of ours()
  // reuse it.
  static ClassRecord* c = [] {
    ClassRecord* k = newClassRecord();
    k->name = stringFromText("BenchSocket");
    k->super = findClass("Socket");
    k->instanceSize = 36;
    addEventHandler(k, stringFromText("Connected"), 0, reinterpret_cast<void*>(onConnected));
    addEventHandler(k, stringFromText("DataAvailable"), 0, reinterpret_cast<void*>(onData));
    addEventHandler(k, stringFromText("SendComplete"), 0, reinterpret_cast<void*>(onSent));
    addEventHandler(k, stringFromText("Error"), 0, reinterpret_cast<void*>(onError));
    return k;
  }();
  return c;
}

double ours(bool receive) {
  Peer peer;
  std::thread t([&] { peer.serve(receive); });
  moved = 0;
  finished = false;
  receiving = receive;
  auto* s = reinterpret_cast<SocketObject*>(createObject(socketClass()));
  STRING address = stringFromText("127.0.0.1");
  // The clock starts before the connect, so connection setup is part of the measured time.
  const double t0 = now();
  socketDirectConnect(s, address, peer.port);
  // A piece that the network takes at once earns its SendComplete at the
  // next notification or poll: the loop polls whenever nothing is queued.
  MSG msg;
  // When receiving, messages are pumped until finished, and the poll loop below is then skipped.
  // It runs only if pumping stopped early.
  if (receive) pumpUntil(finished);
  while (!finished) {
    socketPoll(s);
    // When no message is queued, the loop waits up to 1 ms for input before polling again, which
    // keeps it from spinning.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  const double elapsed = now() - t0;
  stringUnlock(address);
  unlockObject(&s->header);
  t.join();
  return moved >= kTotal ? elapsed : -1;
}

// The plain program: the same notifications, handled directly.
struct Plain {
  SOCKET s;
  bool receive;
  int64_t moved = 0;
  bool finished = false;
  std::vector<char> buffer = std::vector<char>(kPiece, 'y');
  int64_t offset = 0;  // of the current piece already sent

  // Sends until the socket would block; SOCKET_ERROR returns to wait for the next FD_WRITE. offset
  // keeps the position inside a partly sent piece, and moved counts only whole pieces.
  void send() {
    while (moved < kTotal) {
      const int r = ::send(s, buffer.data() + offset, int(kPiece - offset), 0);
      if (r == SOCKET_ERROR) return;
      offset += r;
      if (offset == kPiece) {
        moved += kPiece;
        offset = 0;
      }
    }
    finished = true;
  }
};

LRESULT CALLBACK plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // The Plain pointer lives in the window's extra bytes at offset 0. Messages that arrive before
  // SetWindowLongPtrA stores it see null and go to DefWindowProcA.
  auto* p = reinterpret_cast<Plain*>(GetWindowLongPtrA(w, 0));
  if (m != WM_USER || !p) return DefWindowProcA(w, m, wp, lp);
  switch (WSAGETSELECTEVENT(lp)) {
    case FD_READ: {
      u_long n = 0;
      // FIONREAD gives the number of bytes waiting. The buffer grows to that size so that one recv
      // takes all of them.
      ioctlsocket(p->s, FIONREAD, &n);
      if (n > u_long(p->buffer.size())) p->buffer.resize(n);
      const int r = recv(p->s, p->buffer.data(), int(n), 0);
      if (r > 0) p->moved += r;
      if (p->moved >= kTotal) p->finished = true;
      break;
    }
    case FD_WRITE:
    case FD_CONNECT:
      if (!p->receive) p->send();
      break;
    // The peer closing ends the run; whether moved reached kTotal decides between the elapsed time
    // and -1.
    case FD_CLOSE:
      p->finished = true;
      break;
  }
  return 0;
}

double plain(bool receive) {
  Peer peer;
  std::thread t([&] { peer.serve(receive); });
  WNDCLASSA wc{};
  wc.lpfnWndProc = plainProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "PlainSocketBench";
  RegisterClassA(&wc);
  Plain p;
  p.receive = receive;
  // A 1 by 1 window without WS_VISIBLE, which exists only to receive the WM_USER socket
  // notifications.
  HWND w = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrA(w, 0, LONG_PTR(&p));
  const double t0 = now();
  p.s = socket(AF_INET, SOCK_STREAM, 0);
  // WSAAsyncSelect makes the socket non-blocking. connect therefore returns at once, and its
  // completion arrives as FD_CONNECT, which starts sending.
  WSAAsyncSelect(p.s, w, WM_USER, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(peer.port);
  connect(p.s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  pumpUntil(p.finished);
  const double elapsed = now() - t0;
  closesocket(p.s);
  DestroyWindow(w);
  t.join();
  return p.moved >= kTotal ? elapsed : -1;
}

}  // namespace

int main() {
  WSADATA data;
  WSAStartup(0x0101, &data);
  installClassTables({objectClasses(), commClasses()});
  std::string bytes(kPiece, 'z');
  piece = stringMake(bytes.data(), kPiece);
  // Receiving is measured first, then sending. Each direction runs three turns that alternate ours
  // and plain and keeps the best time of each. The printed figure is plain over ours, so above 1
  // means ours is faster, and 100 / a gives MB/s.
  for (bool receive : {true, false}) {
    double a = 1e9, b = 1e9;
    for (int turn = 0; turn < 3; ++turn) {
      const double o = ours(receive), p = plain(receive);
      if (o < 0 || p < 0) {
        std::printf("socket throughput: a transfer did not complete\n");
        return 1;
      }
      a = std::min(a, o);
      b = std::min(b, p);
    }
    std::printf("socket throughput, 100 MB %s: %.2f of plain Winsock's (want >= 0.9; %.0f MB/s)\n",
                receive ? "in" : "out", b / a, 100 / a);
  }
  stringUnlock(piece);
  return 0;
}
