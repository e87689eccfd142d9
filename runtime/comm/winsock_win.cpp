// Winsock 1.1 under the connection's state machine: the library is loaded
// by name when the first connection is made, and each connection's
// notifications arrive as messages to a hidden "ZVSocketClass" window whose
// word 0 holds the connection.
#include <winsock2.h>
#include <windows.h>

#include "comm/connection.h"
#include "comm/sockettransport.h"

namespace zv {

namespace {

// Message number that WSAAsyncSelect posts to a connection's window; notificationProc matches it
// to pass the socket event on to the Connection.
constexpr UINT kNotification = WM_USER;
// Timer id for the connection's timeout; notificationProc treats only WM_TIMER with this id as a
// timeout, and other timer messages go to DefWindowProcA.
constexpr UINT_PTR kTimeoutTimer = 1;
const char kWindowClass[] = "ZVSocketClass";

// Entry-point table filled by load, which writes it as a flat array of FARPROC in field order, so
// the fields must stay in the same order as kEntryNames.
struct Winsock {
  int(WINAPI* WSAStartup)(WORD, WSADATA*);
  int(WINAPI* WSACleanup)();
  SOCKET(WINAPI* socket)(int, int, int);
  int(WINAPI* closesocket)(SOCKET);
  unsigned long(WINAPI* inet_addr)(const char*);
  int(WINAPI* connect)(SOCKET, const sockaddr*, int);
  int(WINAPI* bind)(SOCKET, const sockaddr*, int);
  int(WINAPI* send)(SOCKET, const char*, int, int);
  int(WINAPI* recv)(SOCKET, char*, int, int);
  int(WINAPI* ioctlsocket)(SOCKET, long, u_long*);
  hostent*(WINAPI* gethostbyname)(const char*);
  int(WINAPI* WSAAsyncSelect)(SOCKET, HWND, u_int, long);
  int(WINAPI* WSAGetLastError)();
  SOCKET(WINAPI* accept)(SOCKET, sockaddr*, int*);
  int(WINAPI* listen)(SOCKET, int);
  int(WINAPI* getsockname)(SOCKET, sockaddr*, int*);
  int(WINAPI* gethostname)(char*, int);
};

// The entry points in the order of Winsock above.
const char* const kEntryNames[] = {"WSAStartup", "WSACleanup",  "socket",         "closesocket",     "inet_addr",
                                   "connect",    "bind",        "send",           "recv",            "ioctlsocket",
                                   "gethostbyname", "WSAAsyncSelect", "WSAGetLastError", "accept", "listen",
                                   "getsockname", "gethostname"};
// With one function pointer per name, a field added without its name, or a name without its field,
// stops the build instead of shifting every later entry.
static_assert(sizeof(Winsock) == sizeof(kEntryNames), "one entry point per name");

// Addresses in a Winsock record are in network byte order, whatever the
// host's: read and written byte by byte.
uint32_t fromNetwork(const void* p) {
  // Most significant byte first, whatever the host's byte order: the bytes 127, 0, 0, 1 give
  // 0x7F000001.
  const auto* b = static_cast<const uint8_t*>(p);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// The reverse of fromNetwork for both fields: port 8080 (0x1F90) is stored as the bytes 0x1F,
// 0x90, and the address is stored high byte first in the same way.
sockaddr_in socketAddress(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  auto* p = reinterpret_cast<uint8_t*>(&a.sin_port);
  p[0] = uint8_t(port >> 8);
  p[1] = uint8_t(port);
  auto* q = reinterpret_cast<uint8_t*>(&a.sin_addr);
  q[0] = uint8_t(address >> 24);
  q[1] = uint8_t(address >> 16);
  q[2] = uint8_t(address >> 8);
  q[3] = uint8_t(address);
  return a;
}

// Set through setPollMessageFilter; dispatchOne offers each removed message to it first, and a
// true result means the message is consumed and never dispatched.
bool (*pollFilter)(void* msg);

// The Connection comes from window word 0, which destroyWindow clears first, so messages that
// arrive late fall through to DefWindowProcA; a timeout that fires after the connection has lost
// its socket is dropped.
LRESULT CALLBACK notificationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* c = reinterpret_cast<Connection*>(GetWindowLongPtrA(window, 0));
  if (c && message == WM_TIMER && wParam == kTimeoutTimer) {
    if (c->socket() == kNoSocket) return 0;
    c->timerFired();
    return 0;
  }
  if (c && message == kNotification) {
    // For WSAAsyncSelect, wParam is the socket the event belongs to, and lParam packs the event
    // bit and the error code, which the two macros split apart.
    c->notify(intptr_t(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class WinsockTransport : public SocketTransport {
 public:
  // Returns at once once library_ is set; if any entry point is missing, the library is freed and
  // library_ stays null, so the next call starts again from LoadLibraryA.
  bool load() override {
    if (library_) return true;
    HMODULE library = LoadLibraryA("wsock32.dll");
    if (!library) return false;
    auto* entries = reinterpret_cast<FARPROC*>(&ws_);
    for (size_t i = 0; i < sizeof kEntryNames / sizeof *kEntryNames; ++i) {
      entries[i] = GetProcAddress(library, kEntryNames[i]);
      if (!entries[i]) {
        FreeLibrary(library);
        return false;
      }
    }
    // A class left registered by an earlier load is as good as a new one.
    WNDCLASSA wc{};
    wc.lpfnWndProc = notificationProc;
    wc.cbWndExtra = 4;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    WSADATA data;
    ws_.WSAStartup(0x0101, &data);
    // library_ is set only after the table, the window class and startup are all done, so a true
    // result from the early return means every entry point is present.
    library_ = library;
    return true;
  }

  // After this, library_ is null again, so the next load reloads the DLL and looks up every entry
  // point again.
  void unload() override {
    if (!library_) return;
    FreeLibrary(library_);
    library_ = nullptr;
  }

  intptr_t open() override {
    const SOCKET s = ws_.socket(AF_INET, SOCK_STREAM, 0);
    // INVALID_SOCKET becomes kNoSocket, so callers compare against the transport's one sentinel
    // value.
    return s == INVALID_SOCKET ? kNoSocket : intptr_t(s);
  }

  void close(intptr_t s) override { ws_.closesocket(SOCKET(s)); }

  // A dotted-quad string is converted directly; anything else, including an inet_addr result equal
  // to INADDR_NONE, goes to a host-name lookup that takes its first address, and the result is
  // false when there is none.
  bool resolve(const char* name, uint32_t& address) override {
    const unsigned long a = ws_.inet_addr(name);
    if (a != INADDR_NONE) {
      address = fromNetwork(&a);
      return true;
    }
    const hostent* host = ws_.gethostbyname(name);
    if (!host || !host->h_addr_list || !host->h_addr_list[0]) return false;
    address = fromNetwork(host->h_addr_list[0]);
    return true;
  }

  // Returns 0 on success, otherwise the Winsock error code, so the caller can tell an error from a
  // connect that is still pending.
  int connect(intptr_t s, uint32_t address, uint16_t port) override {
    const sockaddr_in a = socketAddress(address, port);
    if (ws_.connect(SOCKET(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
    return ws_.WSAGetLastError();
  }

  bool bind(intptr_t s, uint32_t address, uint16_t port) override {
    const sockaddr_in a = socketAddress(address, port);
    return ws_.bind(SOCKET(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  }

  // The backlog is one: at most one pending connection waits to be accepted.
  bool listen(intptr_t s) override { return ws_.listen(SOCKET(s), 1) == 0; }

  // On success, peer gets the remote address in host order; on failure, peer is left unchanged.
  intptr_t accept(intptr_t s, uint32_t& peer) override {
    sockaddr_in a{};
    int n = sizeof a;
    const SOCKET r = ws_.accept(SOCKET(s), reinterpret_cast<sockaddr*>(&a), &n);
    if (r == INVALID_SOCKET) return kNoSocket;
    peer = fromNetwork(&a.sin_addr);
    return intptr_t(r);
  }

  // May write fewer than n bytes; -1 means failure, with the Winsock code stored in error.
  int32_t send(intptr_t s, const uint8_t* p, int32_t n, int& error) override {
    const int r = ws_.send(SOCKET(s), reinterpret_cast<const char*>(p), n, 0);
    if (r != SOCKET_ERROR) return r;
    error = ws_.WSAGetLastError();
    return -1;
  }

  // As with recv, 0 means the peer closed gracefully and -1 means an error; no error code is kept.
  int32_t receive(intptr_t s, uint8_t* p, int32_t n) override {
    const int r = ws_.recv(SOCKET(s), reinterpret_cast<char*>(p), n, 0);
    return r == SOCKET_ERROR ? -1 : r;
  }

  // Returns the byte count FIONREAD reports; a failed ioctl also gives 0, which looks the same as
  // nothing waiting.
  int32_t readable(intptr_t s) override {
    u_long n = 0;
    return ws_.ioctlsocket(SOCKET(s), FIONREAD, &n) == 0 ? int32_t(n) : 0;
  }

  // A 1×1 window without WS_VISIBLE that serves only as a message target; the connection is stored
  // in word 0 right after creation so notificationProc can find it.
  void* createWindow(Connection* c) override {
    HWND w = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (w) SetWindowLongPtrA(w, 0, LONG_PTR(c));
    return w;
  }

  // Word 0 is cleared before DestroyWindow, so messages handled during destruction no longer reach
  // the connection.
  void destroyWindow(void* window) override {
    SetWindowLongPtrA(HWND(window), 0, 0);
    DestroyWindow(HWND(window));
  }

  // WSAAsyncSelect replaces any earlier event mask for the socket, so each call must pass the full
  // set of events wanted.
  void select(void* window, intptr_t s, uint32_t events) override {
    ws_.WSAAsyncSelect(SOCKET(s), HWND(window), kNotification, long(events));
  }

  // SetTimer with an id already in use replaces that timer, so calling this again restarts the
  // interval.
  void startTimer(void* window, uint32_t milliseconds) override { SetTimer(HWND(window), kTimeoutTimer, milliseconds, nullptr); }
  void stopTimer(void* window) override { KillTimer(HWND(window), kTimeoutTimer); }

  // Looks up the host's own name and takes its first address; if either step fails, the result is
  // kLoopbackAddress.
  uint32_t hostAddress() override {
    char name[256] = {};
    if (ws_.gethostname(name, 255) == 0) {
      const hostent* host = ws_.gethostbyname(name);
      if (host && host->h_addr_list && host->h_addr_list[0]) return fromNetwork(host->h_addr_list[0]);
    }
    return kLoopbackAddress;
  }

  // A quit message taken here is put back for the event loop to see.
  void dispatchOne() override {
    // Takes at most one message and never waits, so a polling caller can keep checking its own
    // state between messages.
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (msg.message == WM_QUIT) {
      // Reposting keeps the quit request pending for the event loop that is waiting for it.
      PostQuitMessage(int(msg.wParam));
      return;
    }
    if (pollFilter && pollFilter(&msg)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }

 private:
  HMODULE library_ = nullptr;
  Winsock ws_{};
};

}  // namespace

// A function-local static, so there is one transport per process, built on the first call.
SocketTransport& platformSocketTransport() {
  static WinsockTransport transport;
  return transport;
}

// A null filter turns filtering off, and dispatchOne then dispatches every message it takes.
void setPollMessageFilter(bool (*filter)(void* msg)) { pollFilter = filter; }

}  // namespace zv
