// Drives two Sockets through random sequences of image calls, system
// notifications and system answers on a fake transport, with handlers that
// read, write, reconnect, close or release their Socket.  Checks that no
// freed state is touched (the sanitizers), that a connecting or connected
// state always has its socket, and that every object, connection and the
// library are gone at the end.
#include <cstdlib>
#include <string>

#include "base/assertion.h"
#include "base/fuzzscript.h"
#include "comm/commclasses.h"
#include "comm/faketransport.h"
#include "comm/socket.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

using namespace zv;

namespace {

// Aborts so the fuzzer records the input as a crash.
void check(bool ok) {
  if (!ok) std::abort();
}

// Shared with the handlers, which draw their choices from the same input.
FuzzScript* script;
// A null slot is a released Socket; action 19 can create a new one there.
SocketObject* sockets[2];
std::string taken;  // what handlers read

// An assertion hook that ignores everything it is given.
void ignoreAssertion(int, int, const char*, int) {}

STRING literal(const char* t) { return stringFromText(t); }

void take(STRING s) {
  taken.append(stringCView(s), size_t(stringLength(s)));
  stringUnlock(s);
}

// Returns -1 for an object held in neither slot.
int slotOf(Object* o) {
  for (int i = 0; i < 2; ++i) {
    if (&sockets[i]->header == o) return i;
  }
  return -1;
}

// Runs for every Socket event. It checks that the state is one of the four ConnectionState values,
// then picks an action from the input; values 5 to 7 do nothing.
void inHandler(Object* o) {
  auto* s = reinterpret_cast<SocketObject*>(o);
  const int32_t state = socketPPPStatus(s);
  check(state == 0 || state == 1 || state == 4 || state == 5);
  switch (script->byte() % 8) {
    case 0:
      take(SocketReadAll(s));
      break;
    case 1: {
      STRING a = literal("10.0.0.1");
      socketDirectConnect(s, a, 80);
      stringUnlock(a);
      break;
    }
    case 2:
      socketClose(s);
      break;
    case 3: {
      const int i = slotOf(o);
      if (i >= 0) {
        // The slot is cleared before the release, so the main loop never reaches the freed Socket.
        sockets[i] = nullptr;
        unlockObject(o);
      }
      break;
    }
    case 4: {
      STRING d = literal("reply");
      SocketWrite(s, d);
      stringUnlock(d);
      break;
    }
    default:
      break;
  }
}

extern "C" uint32_t fuzzHandler(Object* o) {
  inHandler(o);
  return 0;
}

ClassRecord* handlingClass() {
  // Built once per process: a Socket subclass whose four events all call fuzzHandler.
  static ClassRecord* k = [] {
    ClassRecord* c = newClassRecord();
    c->name = stringFromText("FuzzSocket");
    c->super = findClass("Socket");
    c->instanceSize = 36;
    for (const char* e : {"Connected", "DataAvailable", "Error", "SendComplete"})
      addEventHandler(c, stringFromText(e), 0, reinterpret_cast<void*>(fuzzHandler));
    return c;
  }();
  return k;
}

}  // namespace

// Each input gets fresh class tables, a fake transport and two Sockets; the object count taken
// first lets the end confirm that everything created here was released.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installClassTables({objectClasses(), commClasses()});
  setAssertionHook(ignoreAssertion);
  zvtest::FakeTransport fake;
  setSocketTransport(&fake);
  FuzzScript s{data, size};
  script = &s;
  taken.clear();
  const int32_t liveBefore = liveObjectCount();
  for (auto& k : sockets) k = reinterpret_cast<SocketObject*>(createObject(handlingClass()));
  for (int steps = 0; steps < 400 && s.n; ++steps) {
    // Each step takes two bytes. The op's low bit picks the Socket, the rest picks one of 20
    // actions, and arg parametrises it; a run has at most 400 steps.
    const uint8_t op = s.byte();
    SocketObject* k = sockets[op & 1];
    const uint8_t arg = s.byte();
    switch ((op >> 1) % 20) {
      case 0:
        if (k) {
          // An odd arg gives an address that resolves, an even one a name that does not.
          STRING a = literal(arg & 1 ? "10.0.0.1" : "nowhere.test");
          socketDirectConnect(k, a, arg);
          stringUnlock(a);
        }
        break;
      case 1:
        if (k) SocketListen(k);
        break;
      case 2:
        if (k) {
          std::string d(arg % 40, char('a' + arg % 26));
          STRING t = stringMake(d.data(), int32_t(d.size()));
          SocketWrite(k, t);
          stringUnlock(t);
        }
        break;
      case 3:
        // Through int8_t, arg values 128 to 255 become negative counts, reaching the below-one
        // path.
        if (k) stringUnlock(socketRead(k, int32_t(int8_t(arg))));
        break;
      case 4:
        if (k) stringUnlock(SocketReadAll(k));
        break;
      case 5:
        if (k) stringUnlock(socketLookahead(k));
        break;
      case 6:
        if (k) socketPoll(k);
        break;
      case 7:
        if (k) socketClose(k);
        break;
      case 8:
        if (k) socketGetEvents(k);
        break;
      case 9:
        // Adds 1 to 50 copies of the arg byte to what the system holds.
        fake.incoming.append(size_t(arg % 50 + 1), char(arg));
        break;
      case 10:
        fake.post(kNetRead);
        break;
      case 11:
        fake.post(kNetWrite);
        break;
      case 12:
        fake.post(kNetAccept);
        break;
      case 13:
        // An even arg makes the connect finish with error 10061.
        fake.post(kNetConnect, arg & 1 ? 0 : 10061);
        break;
      case 14:
        fake.post(kNetClose);
        break;
      case 15:
        fake.fireTimer();
        break;
      case 16:
        fake.sendTakes = arg % 8;
        break;
      case 17:
        fake.receiveFails = arg % 4 == 0;
        // One arg in five makes receives take a single byte, so drainAndClose loops.
        fake.receiveTakes = arg % 5 ? INT32_MAX : 1;
        break;
      case 18:
        fake.sendError = arg % 6 == 0 ? 10054 : 0;
        fake.acceptFails = arg % 3 == 0;
        break;
      case 19:
        if (!k) {
          // Toggles the slot: an empty one gets a new Socket, and a held one is released.
          sockets[op & 1] = reinterpret_cast<SocketObject*>(createObject(handlingClass()));
        } else {
          sockets[op & 1] = nullptr;
          unlockObject(&k->header);
        }
        break;
    }
    for (SocketObject* o : sockets) {
      if (!o) continue;
      check(o->connection != nullptr);
      const int32_t state = o->connection->state();
      // After each step, a connecting or connected Connection must still own a socket.
      check(state == kStateIdle || state == kStatePeerClosed || o->connection->socket() != kNoSocket);
    }
  }
  for (auto& k : sockets) {
    if (k) unlockObject(&k->header);
    k = nullptr;
  }
  // With both Sockets released, no Connection, no extra object and no loaded transport may remain.
  check(Connection::liveCount() == 0);
  check(liveObjectCount() == liveBefore);
  check(!fake.loaded);
  setSocketTransport(nullptr);
  return 0;
}
