// One TCP connection of a Socket: the state machine between the image's
// calls (connect, listen, write, read) and the platform's notifications
// (connect done, bytes ready, room to send, peer closed, time-out), and the
// delivery of the Socket's events.
//
// Handlers of the delivered events run inside these operations and may
// write, read, connect again, close the Socket (destroying this object) or
// release the Socket altogether.  Delivery therefore never trusts `this`
// after a handler returns: it looks its identifier up in the list of live
// connections first, and an error raised before a handler reconnected is
// not followed by a reset of the new connection.
//
// Asks of the transport (sockettransport.h) non-blocking sockets and
// notifications on the GUI thread.
#pragma once
#include <cstdint>

#include "comm/bytebuffer.h"
#include "comm/sockettransport.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

// LastErrorCode values.
enum SocketError : int32_t {
  kSocketNoLibrary = 100,  // no networking library, no socket
  kSocketNoConnection = 101,  // name, connect, bind, listen, time-out, accept
  kSocketLost = 102,  // the peer closed, or send failed
  kSocketReceiveFailed = 104,
};

// PPPStatus values.
enum ConnectionState : int32_t {
  kStateIdle = 0,
  kStatePeerClosed = 1,
  kStateConnecting = 4,
  kStateConnected = 5,
};

// Event bits, taken by socketGetEvents.
enum SocketEventBit : uint32_t {
  kEventConnected = 1,
  kEventData = 4,
  kEventSent = 8,
};

constexpr uint32_t kConnectTimeout = 30000;

class Connection {
 public:
  Connection(Object* owner, SocketTransport& transport);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The image's operations.
  void connect(STRING address, int32_t port);
  void listen(int32_t port);
  void write(STRING data);
  STRING read(int32_t count);
  STRING readAll();
  STRING lookahead();
  void poll();
  int32_t state() const { return state_; }
  uint32_t takeEvents();
  STRING remoteAddress() const;
  int32_t lastError() const { return lastError_; }

  // The transport's notifications.
  void notify(intptr_t socket, uint32_t event, int error);
  void timerFired();

  intptr_t socket() const { return socket_; }
  int32_t buffered() const { return received_.size(); }
  int32_t unsent() const { return unsent_.size(); }

  // How long a connection attempt may take; tests shorten it.
  static void setConnectTimeout(uint32_t milliseconds);

  static int32_t liveCount();
  uint32_t id() const { return id_; }
  Connection* nextLive() const { return next_; }

 private:
  struct Pending {
    bool data = false;
    bool connected = false;
    bool sent = false;
    bool error = false;
  };

  bool begin();
  void established();
  void receiveStep();
  void sendStep(STRING data);
  void drainAndClose(intptr_t socket);
  // false when the connection was destroyed by a handler.
  bool deliver();
  void fail(int32_t code);
  void reset();

  uint32_t id_;
  int32_t lastError_ = 0;
  Connection* next_ = nullptr;
  Object* owner_;
  SocketTransport& transport_;
  intptr_t socket_ = kNoSocket;
  ByteBuffer received_;
  ByteBuffer unsent_;
  Pending pending_;
  bool connected_ = false;
  void* window_ = nullptr;
  bool timing_ = false;
  uint32_t events_ = 0;
  STRING remote_ = nullptr;
  int32_t state_ = kStateIdle;
  uint32_t epoch_ = 0;  // advanced by every connect, listen and reset
};

// The live connection with this identifier, or null.
bool connectionAlive(uint32_t id);

// Dotted decimal, most significant byte first.
STRING dottedAddress(uint32_t address);

// A plug-in that uses sockets keeps the networking library loaded.
void markSocketUsage();

}  // namespace zv
