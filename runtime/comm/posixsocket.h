// The host build's transport: POSIX sockets, with the notifications that
// Winsock would post gathered by poll() and handed out by pump() on the
// calling thread, so that the connection's state machine runs natively
// against real loopback peers.
#pragma once
#include <cstdint>
#include <vector>

#include "comm/sockettransport.h"

namespace zv {

class PosixTransport : public SocketTransport {
 public:
  bool load() override;
  void unload() override;
  intptr_t open() override;
  void close(intptr_t s) override;
  bool resolve(const char* name, uint32_t& address) override;
  int connect(intptr_t s, uint32_t address, uint16_t port) override;
  bool bind(intptr_t s, uint32_t address, uint16_t port) override;
  bool listen(intptr_t s) override;
  intptr_t accept(intptr_t s, uint32_t& peer) override;
  int32_t send(intptr_t s, const uint8_t* p, int32_t n, int& error) override;
  int32_t receive(intptr_t s, uint8_t* p, int32_t n) override;
  int32_t readable(intptr_t s) override;
  void* createWindow(Connection* c) override;
  void destroyWindow(void* window) override;
  void select(void* window, intptr_t s, uint32_t events) override;
  void startTimer(void* window, uint32_t milliseconds) override;
  void stopTimer(void* window) override;
  uint32_t hostAddress() override;
  void dispatchOne() override { pump(0); }

  // Waits up to timeout milliseconds for readiness or a due timer and hands
  // out every notification that is ready.
  void pump(int timeout);

  bool loaded() const { return loaded_; }
  int32_t watchCount() const { return int32_t(watches_.size()); }

 private:
  struct Watch {
    Connection* connection;
    uint32_t serial;
    intptr_t socket = kNoSocket;
    uint32_t events = 0;
    bool connecting = false;
    bool writeBlocked = false;
    bool closeReported = false;
    uint32_t interval = 0;
    int64_t due = -1;
  };
  Watch* find(uint32_t serial);
  Watch* bySocket(intptr_t s);
  // false once the watch is gone or watches another socket.
  bool still(uint32_t serial, intptr_t s);
  void handle(uint32_t serial, short revents, int64_t now);

  std::vector<Watch*> watches_;
  uint32_t lastSerial_ = 0;
  bool loaded_ = false;
};

}  // namespace zv
