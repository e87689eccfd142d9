// A transport with no network behind it, for the state machine's tests and
// fuzz target: the test plays the system, deciding what each call answers
// and which notifications arrive when.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comm/connection.h"
#include "comm/sockettransport.h"

namespace zvtest {

class FakeTransport : public zv::SocketTransport {
 public:
  struct Window {
    zv::Connection* connection;
    intptr_t socket = zv::kNoSocket;
    uint32_t events = 0;
    bool timer = false;
    uint32_t milliseconds = 0;
    bool destroyed = false;
  };

  // What the system answers.
  bool loadable = true;
  bool openFails = false;
  int connectResult = zv::kWouldBlock;
  bool bindSucceeds = true;
  bool listenSucceeds = true;
  bool acceptFails = false;
  uint32_t acceptPeer = 0xC0A80107;  // 192.168.1.7
  uint32_t host = zv::kLoopbackAddress;
  std::map<std::string, uint32_t> names{{"server.test", 0x0A000001}};
  int32_t sendTakes = INT32_MAX;  // at most this much per send; 0 would block
  int sendError = 0;              // every send fails with this when not 0
  bool receiveFails = false;
  int32_t receiveTakes = INT32_MAX;  // a recv short of what was announced

  // What the system holds and what it was given.
  std::string incoming;
  std::string sent;
  std::vector<intptr_t> closed;
  std::vector<std::unique_ptr<Window>> windows;
  bool loaded = false;
  int loads = 0;
  uint32_t lastAddress = 0;
  uint16_t lastPort = 0;

  bool load() override {
    if (!loadable) return false;
    if (!loaded) ++loads;
    loaded = true;
    return true;
  }
  void unload() override { loaded = false; }
  intptr_t open() override { return openFails ? zv::kNoSocket : nextSocket_++; }
  void close(intptr_t s) override { closed.push_back(s); }
  bool resolve(const char* name, uint32_t& address) override {
    unsigned a, b, c, d;
    char tail;
    if (std::sscanf(name, "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4 && a < 256 && b < 256 && c < 256 &&
        d < 256) {
      address = a << 24 | b << 16 | c << 8 | d;
      return true;
    }
    auto it = names.find(name);
    if (it == names.end()) return false;
    address = it->second;
    return true;
  }
  int connect(intptr_t, uint32_t address, uint16_t port) override {
    lastAddress = address;
    lastPort = port;
    return connectResult;
  }
  bool bind(intptr_t, uint32_t, uint16_t port) override {
    lastPort = port;
    return bindSucceeds;
  }
  bool listen(intptr_t) override { return listenSucceeds; }
  intptr_t accept(intptr_t, uint32_t& peer) override {
    if (acceptFails) return zv::kNoSocket;
    peer = acceptPeer;
    return nextSocket_++;
  }
  int32_t send(intptr_t, const uint8_t* p, int32_t n, int& error) override {
    if (sendError) {
      error = sendError;
      return -1;
    }
    if (sendTakes == 0) {
      error = zv::kWouldBlock;
      return -1;
    }
    const int32_t k = n < sendTakes ? n : sendTakes;
    sent.append(reinterpret_cast<const char*>(p), size_t(k));
    return k;
  }
  int32_t receive(intptr_t, uint8_t* p, int32_t n) override {
    if (receiveFails) return -1;
    int32_t k = n < int32_t(incoming.size()) ? n : int32_t(incoming.size());
    if (k > receiveTakes) k = receiveTakes;
    incoming.copy(reinterpret_cast<char*>(p), size_t(k));
    incoming.erase(0, size_t(k));
    return k;
  }
  int32_t readable(intptr_t) override { return int32_t(incoming.size()); }
  void* createWindow(zv::Connection* c) override {
    windows.push_back(std::make_unique<Window>(Window{c}));
    return windows.back().get();
  }
  void destroyWindow(void* w) override { static_cast<Window*>(w)->destroyed = true; }
  void select(void* w, intptr_t s, uint32_t events) override {
    static_cast<Window*>(w)->socket = s;
    static_cast<Window*>(w)->events = events;
  }
  void startTimer(void* w, uint32_t ms) override {
    static_cast<Window*>(w)->timer = true;
    static_cast<Window*>(w)->milliseconds = ms;
  }
  void stopTimer(void* w) override { static_cast<Window*>(w)->timer = false; }
  uint32_t hostAddress() override { return host; }
  void dispatchOne() override { ++dispatched; }
  int dispatched = 0;

  // The newest window still open, or null.
  Window* window() {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (!(*it)->destroyed) return it->get();
    }
    return nullptr;
  }

  // A notification for the socket the newest window watches, as the system
  // would post it; nothing when no window is open.
  void post(uint32_t event, int error = 0) {
    if (Window* w = window()) w->connection->notify(w->socket, event, error);
  }
  void fireTimer() {
    if (Window* w = window(); w && w->timer) w->connection->timerFired();
  }

 private:
  intptr_t nextSocket_ = 100;
};

}  // namespace zvtest
