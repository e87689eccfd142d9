// What the socket tests share: the classes installed as start-up would, an
// image class below Socket whose handlers log each event with what the
// Socket shows at that moment, optional actions that run inside a handler,
// and a check that every object a test made was freed.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "comm/commclasses.h"
#include "comm/socket.h"
#include "objects/builtins.h"
#include "objects/object.h"
#include "objects/objectclasses.h"

namespace zvtest {

struct SocketEvents {
  std::vector<std::string> log;
  // Run inside the handler of the named event, after it was logged.
  std::map<std::string, std::function<void(zv::SocketObject*)>> actions;
};

inline SocketEvents& socketEvents() {
  static SocketEvents e;
  return e;
}

inline std::string socketText(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

inline void logSocketEvent(zv::Object* o, const char* name) {
  auto* s = reinterpret_cast<zv::SocketObject*>(o);
  std::string line = name;
  if (std::string(name) == "Error") {
    line += " " + std::to_string(socketLastErrorCode(s)) + " state " + std::to_string(socketPPPStatus(s)) +
            " buffered " + std::to_string(s->connection->buffered());
  }
  socketEvents().log.push_back(line);
  auto it = socketEvents().actions.find(name);
  if (it != socketEvents().actions.end()) it->second(s);
}

extern "C" inline uint32_t zvtestOnConnected(zv::Object* o) {
  logSocketEvent(o, "Connected");
  return 0;
}
extern "C" inline uint32_t zvtestOnDataAvailable(zv::Object* o) {
  logSocketEvent(o, "DataAvailable");
  return 0;
}
extern "C" inline uint32_t zvtestOnError(zv::Object* o) {
  logSocketEvent(o, "Error");
  return 0;
}
extern "C" inline uint32_t zvtestOnSendComplete(zv::Object* o) {
  logSocketEvent(o, "SendComplete");
  return 0;
}

class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::installClassTables({zv::objectClasses(), zv::commClasses()});
    socketEvents() = {};
    previousHook_ = zv::setAssertionHook(collect);
    liveBefore_ = zv::liveObjectCount();
  }
  void TearDown() override {
    zv::setAssertionHook(previousHook_);
    socketEvents() = {};
    EXPECT_EQ(zv::liveObjectCount(), liveBefore_) << "objects left alive";
    EXPECT_EQ(zv::Connection::liveCount(), 0) << "connections left alive";
  }

  // A Socket of an image class that handles all four events.
  static zv::SocketObject* newSocket() {
    static zv::ClassRecord* k = [] {
      zv::ClassRecord* c = zv::newClassRecord();
      c->name = zv::stringFromText("LoggingSocket");
      c->super = zv::findClass("Socket");
      c->instanceSize = 36;
      zv::addEventHandler(c, zv::stringFromText("Connected"), 0, reinterpret_cast<void*>(zvtestOnConnected));
      zv::addEventHandler(c, zv::stringFromText("DataAvailable"), 0, reinterpret_cast<void*>(zvtestOnDataAvailable));
      zv::addEventHandler(c, zv::stringFromText("Error"), 0, reinterpret_cast<void*>(zvtestOnError));
      zv::addEventHandler(c, zv::stringFromText("SendComplete"), 0, reinterpret_cast<void*>(zvtestOnSendComplete));
      return c;
    }();
    return reinterpret_cast<zv::SocketObject*>(zv::createObject(k));
  }

  static std::vector<std::string> takeLog() {
    std::vector<std::string> l;
    l.swap(socketEvents().log);
    return l;
  }

  std::vector<std::string> raised;

 private:
  static void collect(int, int, const char* file, int line) {
    current()->raised.push_back(line == 0 ? std::string(file) : std::string(file) + ":" + std::to_string(line));
  }
  static SocketTest*& current() {
    static SocketTest* t;
    return t;
  }

 public:
  SocketTest() { current() = this; }

 private:
  zv::AssertionHook previousHook_ = nullptr;
  int32_t liveBefore_ = 0;
};

using Log = std::vector<std::string>;

}  // namespace zvtest
