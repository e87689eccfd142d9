// What a connection asks of the platform's networking library.
//
// The connection's state machine (connection.h) is plain C++; a transport
// gives it non-blocking TCP sockets, a count of the bytes each socket holds,
// and readiness notifications that arrive later, on the GUI thread, through
// Connection::notify and Connection::timerFired.  The Windows transport is
// Winsock 1.1 with a hidden notification window per connection; the host
// transport uses POSIX sockets and delivers its notifications from pump().
//
// Socket handles are integers, -1 for none.  Addresses are IPv4 in host
// byte order; ports are 0..65535.
#pragma once
#include <cstdint>

namespace zv {

class Connection;

// Network events, as the notification's event half carries them.
enum NetEvent : uint32_t {
  kNetRead = 1,
  kNetWrite = 2,
  kNetAccept = 8,
  kNetConnect = 16,
  kNetClose = 32,
};
constexpr uint32_t kClientEvents = kNetRead | kNetWrite | kNetConnect | kNetClose;
constexpr uint32_t kListenEvents = kClientEvents | kNetAccept;

// The platform error that only means "not yet": never reported as a failure.
constexpr int kWouldBlock = 10035;
constexpr intptr_t kNoSocket = -1;
constexpr uint32_t kLoopbackAddress = 0x7F000001;

class SocketTransport {
 public:
  virtual ~SocketTransport() = default;

  // Loads the library; true when it is (or already was) loaded.  unload is
  // called when the last connection object is gone.
  virtual bool load() = 0;
  virtual void unload() = 0;

  virtual intptr_t open() = 0;
  virtual void close(intptr_t s) = 0;
  // A dotted address or a host name (which may block); false if neither.
  virtual bool resolve(const char* name, uint32_t& address) = 0;
  // 0 when connected at once, kWouldBlock while in progress, else the error.
  virtual int connect(intptr_t s, uint32_t address, uint16_t port) = 0;
  virtual bool bind(intptr_t s, uint32_t address, uint16_t port) = 0;
  virtual bool listen(intptr_t s) = 0;  // a backlog of one
  virtual intptr_t accept(intptr_t s, uint32_t& peer) = 0;
  // Bytes taken, or -1 with the platform error in error.
  virtual int32_t send(intptr_t s, const uint8_t* p, int32_t n, int& error) = 0;
  // Bytes read, or -1.
  virtual int32_t receive(intptr_t s, uint8_t* p, int32_t n) = 0;
  virtual int32_t readable(intptr_t s) = 0;

  // The connection's notification target.  select replaces the events
  // watched on it and names the socket they come from.
  virtual void* createWindow(Connection* c) = 0;
  virtual void destroyWindow(void* window) = 0;
  virtual void select(void* window, intptr_t s, uint32_t events) = 0;
  virtual void startTimer(void* window, uint32_t milliseconds) = 0;
  virtual void stopTimer(void* window) = 0;

  // The host's own address; loopback when its name does not resolve.
  virtual uint32_t hostAddress() = 0;

  // Takes at most one waiting notification (or window message) and handles it.
  virtual void dispatchOne() = 0;
};

// The platform's transport; tests may put another in its place.
SocketTransport& socketTransport();
SocketTransport* setSocketTransport(SocketTransport* t);  // null: the platform's
SocketTransport& platformSocketTransport();  // winsock_win.cpp, posixsocket_host.cpp

// What the event loop does to a message before dispatching it (shortcuts,
// the MDI system keys); socketPoll's message goes through the same.  True
// when the filter consumed the message.  Windows only.
void setPollMessageFilter(bool (*filter)(void* msg));

}  // namespace zv
