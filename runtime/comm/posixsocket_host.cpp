/*
 * Implements the transport over POSIX non-blocking sockets and poll(). Each window is a heap Watch
 * holding its connection, a serial number, the watched socket and events, whether a connect or a
 * blocked send waits for writability, whether a close was already reported, and a repeating timer
 * deadline. connect and send set the flags that decide whether pump asks for POLLOUT, and select
 * resets them. pump polls every watched socket, fires due timers and passes each socket's
 * readiness to handle, which turns it into connect, accept, read, write and close notifications.
 * Handlers may destroy or reselect watches, so after each notification the watch is found again by
 * serial.
 */
#include "comm/posixsocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "comm/connection.h"

namespace zv {

namespace {

// The errors a Winsock program would see for the same faults.
constexpr int kConnectionRefused = 10061;
constexpr int kConnectionReset = 10054;

// Milliseconds on the monotonic clock, so timer deadlines ignore changes to the wall clock; 5 s
// and 250000000 ns give 5250.
int64_t nowMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

sockaddr_in socketAddress(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  return a;
}

}  // namespace

// One process-wide transport, built on first use; the tests cast it back to PosixTransport to
// reach pump.
SocketTransport& platformSocketTransport() {
  static PosixTransport transport;
  return transport;
}

// Nothing needs starting here; the flag only records load and unload for loaded().
bool PosixTransport::load() {
  loaded_ = true;
  return true;
}

void PosixTransport::unload() { loaded_ = false; }

intptr_t PosixTransport::open() {
  // Non-blocking from the start, so connect, send and accept return at once and readiness arrives
  // only through pump; close-on-exec keeps the socket out of child processes.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  return s < 0 ? kNoSocket : s;
}

void PosixTransport::close(intptr_t s) { ::close(int(s)); }

// Dotted addresses are taken directly, and the INADDR_NONE check turns away 255.255.255.255. Other
// names go through getaddrinfo limited to IPv4 streams, and the first result is returned in host
// order. An empty name fails without a lookup.
bool PosixTransport::resolve(const char* name, uint32_t& address) {
  in_addr a;
  if (inet_aton(name, &a) && a.s_addr != INADDR_NONE) {
    address = ntohl(a.s_addr);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (!*name || getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return false;
  address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

int PosixTransport::connect(intptr_t s, uint32_t address, uint16_t port) {
  // Marked before the call so the next pump polls for POLLOUT and handle reports the outcome as a
  // connect notification; a socket that has no watch yet gets no mark.
  if (Watch* w = bySocket(s)) w->connecting = true;
  const sockaddr_in a = socketAddress(address, port);
  if (::connect(int(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
  // EINPROGRESS is the normal answer on a non-blocking socket and maps to kWouldBlock; other
  // failures return errno, or -1 when errno is zero, so a failure never reads as 0.
  return errno == EINPROGRESS ? kWouldBlock : (errno ? errno : -1);
}

bool PosixTransport::bind(intptr_t s, uint32_t address, uint16_t port) {
  // A test's listener may reuse the port of one that just closed.
  const int on = 1;
  setsockopt(int(s), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in a = socketAddress(address, port);
  return ::bind(int(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

// The backlog is one pending connection.
bool PosixTransport::listen(intptr_t s) { return ::listen(int(s), 1) == 0; }

intptr_t PosixTransport::accept(intptr_t s, uint32_t& peer) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  // The accepted socket is non-blocking and close-on-exec like those from open, and the peer
  // address comes back in host order; any failure, including no client waiting, gives kNoSocket.
  const int r = ::accept4(int(s), reinterpret_cast<sockaddr*>(&a), &n, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (r < 0) return kNoSocket;
  peer = ntohl(a.sin_addr.s_addr);
  return r;
}

int32_t PosixTransport::send(intptr_t s, const uint8_t* p, int32_t n, int& error) {
  // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE signal.
  const ssize_t r = ::send(int(s), p, size_t(n), MSG_NOSIGNAL);
  if (r >= 0) return int32_t(r);
  // A full send buffer reports kWouldBlock and marks the watch writeBlocked, so pump asks for
  // POLLOUT and handle posts a write notification once there is room.
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    error = kWouldBlock;
    if (Watch* w = bySocket(s)) w->writeBlocked = true;
  } else {
    error = errno ? errno : -1;
  }
  return -1;
}

int32_t PosixTransport::receive(intptr_t s, uint8_t* p, int32_t n) {
  const ssize_t r = ::recv(int(s), p, size_t(n), 0);
  // Nothing to read yet comes back as 0 bytes, the same as an orderly close; other failures return
  // -1.
  if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  return int32_t(r);
}

int32_t PosixTransport::readable(intptr_t s) {
  int n = 0;
  // Bytes waiting in the receive queue; a failing ioctl counts as none.
  return ioctl(int(s), FIONREAD, &n) == 0 ? n : 0;
}

void* PosixTransport::createWindow(Connection* c) {
  // Serials start at 1 and grow with each window, so a serial kept across a handler tells a
  // destroyed watch from a new one that reuses its address.
  auto* w = new Watch{c, ++lastSerial_};
  watches_.push_back(w);
  return w;
}

void PosixTransport::destroyWindow(void* window) {
  // An unknown or already destroyed window is ignored, so a second destroy does nothing.
  auto it = std::find(watches_.begin(), watches_.end(), static_cast<Watch*>(window));
  if (it == watches_.end()) return;
  delete *it;
  watches_.erase(it);
}

// Winsock posts a write notification as soon as a newly selected connected
// socket can take bytes; the first poll for writing does the same here.
void PosixTransport::select(void* window, intptr_t s, uint32_t events) {
  auto* w = static_cast<Watch*>(window);
  w->socket = s;
  w->events = events;
  w->connecting = false;
  w->closeReported = false;
  // Reselecting also clears a pending connect and a reported close, so each new socket starts
  // fresh; a listening socket keeps writeBlocked false and never gets POLLOUT.
  w->writeBlocked = !(events & kNetAccept);
}

void PosixTransport::startTimer(void* window, uint32_t milliseconds) {
  auto* w = static_cast<Watch*>(window);
  w->interval = milliseconds;
  // The timer repeats: each time it fires, pump moves due on by interval, so a 300 ms timer fired
  // at 1000 is next due at 1300.
  w->due = nowMilliseconds() + milliseconds;
}

// A due of -1 means no timer.
void PosixTransport::stopTimer(void* window) { static_cast<Watch*>(window)->due = -1; }

uint32_t PosixTransport::hostAddress() {
  char name[256] = {};
  uint32_t a = 0;
  // Falls back to loopback when the host name is unavailable or does not resolve.
  if (gethostname(name, sizeof name - 1) == 0 && resolve(name, a)) return a;
  return kLoopbackAddress;
}

PosixTransport::Watch* PosixTransport::find(uint32_t serial) {
  for (Watch* w : watches_) {
    if (w->serial == serial) return w;
  }
  return nullptr;
}

PosixTransport::Watch* PosixTransport::bySocket(intptr_t s) {
  for (Watch* w : watches_) {
    if (w->socket == s) return w;
  }
  return nullptr;
}

bool PosixTransport::still(uint32_t serial, intptr_t s) {
  Watch* w = find(serial);
  return w && w->socket == s;
}

void PosixTransport::pump(int timeout) {
  std::vector<pollfd> fds;
  std::vector<uint32_t> serials;
  const int64_t start = nowMilliseconds();
  for (Watch* w : watches_) {
    // Each pending timer shortens the wait to its remaining time, and an overdue one clamps it to
    // 0; a timeout of 20 with a timer due in 7 ms waits 7.
    if (w->due >= 0) timeout = int(std::max<int64_t>(0, std::min<int64_t>(timeout, w->due - start)));
    if (w->socket == kNoSocket) continue;
    short want = 0;
    // Once a close has been reported POLLIN is no longer asked for, so a closed stream that stays
    // readable does not report the close again.
    if (!w->closeReported) want |= POLLIN;
    // POLLOUT is asked for only while a connect or a blocked send waits; otherwise a writable
    // socket would wake poll every time.
    if ((w->connecting || w->writeBlocked) && !(w->events & kNetAccept)) want |= POLLOUT;
    fds.push_back({int(w->socket), want, 0});
    // fds and serials stay parallel, so result i maps back to its watch by serial rather than by a
    // pointer that a handler may free.
    serials.push_back(w->serial);
  }
  ::poll(fds.data(), fds.size(), timeout);
  const int64_t now = nowMilliseconds();
  // Timers first, then sockets; every watch is looked up again after each
  // notification, since a handler may have closed or replaced it.
  std::vector<uint32_t> timed;
  for (Watch* w : watches_) {
    if (w->due >= 0 && w->due <= now) timed.push_back(w->serial);
  }
  for (uint32_t serial : timed) {
    Watch* w = find(serial);
    // Skips a timer that an earlier handler in this pass stopped, or whose watch it destroyed.
    if (!w || w->due < 0) continue;
    // Rescheduled before the call, so a handler that stops or restarts the timer has the last
    // word.
    w->due = now + w->interval;
    w->connection->timerFired();
  }
  for (size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents) handle(serials[i], fds[i].revents, now);
  }
}

// While connecting, only writability, an error or a hangup settles the connect, and success is
// followed at once by a write notification. A listener reports accept only on POLLIN. Otherwise
// waiting data posts a read. Readiness with no data is probed with MSG_PEEK: 0 bytes means an
// orderly close and a hard error means a reset, each reported once. A waiting write is reported
// last if POLLOUT came.
void PosixTransport::handle(uint32_t serial, short revents, int64_t) {
  Watch* w = find(serial);
  if (!w || w->socket == kNoSocket) return;
  const intptr_t s = w->socket;
  Connection* c = w->connection;
  if (w->connecting) {
    if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
    w->connecting = false;
    int error = 0;
    socklen_t n = sizeof error;
    // SO_ERROR gives the outcome of the connect; every non-zero error is reported as
    // kConnectionRefused.
    getsockopt(int(s), SOL_SOCKET, SO_ERROR, &error, &n);
    c->notify(s, kNetConnect, error ? kConnectionRefused : 0);
    // The connect handler may have closed or reselected the watch, so the pointer is fetched again
    // before the write notification.
    if (error || !still(serial, s)) return;
    w = find(serial);
    w->writeBlocked = false;
    c->notify(s, kNetWrite, 0);
    return;
  }
  if (w->events & kNetAccept) {
    if (revents & POLLIN) c->notify(s, kNetAccept, 0);
    return;
  }
  if (revents & (POLLIN | POLLHUP | POLLERR) && !w->closeReported) {
    // Waiting data comes before close detection, so every byte is read before the close is
    // reported.
    if (readable(s) > 0) {
      c->notify(s, kNetRead, 0);
    } else {
      uint8_t byte;
      // A peek leaves any byte in place; EAGAIN means the wake had nothing behind it, and nothing
      // is reported.
      const ssize_t r = ::recv(int(s), &byte, 1, MSG_PEEK);
      if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        w->closeReported = true;
        c->notify(s, kNetClose, r == 0 ? 0 : kConnectionReset);
        return;
      }
    }
    if (!still(serial, s)) return;
    w = find(serial);
  }
  // Reported only if a send still waits on the watch as it stands after the read handler.
  if (revents & POLLOUT && w->writeBlocked) {
    w->writeBlocked = false;
    c->notify(s, kNetWrite, 0);
  }
}

}  // namespace zv
