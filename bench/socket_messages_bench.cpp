// Messages of the carried application's shape ("field,...,field" CR LF)
// through the socket's path: a read notification, DataAvailable, ReadAll,
// CountFields and NthField.  The cost must grow linearly with the number of
// messages: 100,000 may cost at most 11 times 10,000.  The system side is a
// fake transport, so the figure is the runtime's own.
#include <algorithm>
#include <cstdio>
#include <string>

#include "benchclock.h"
#include "comm/commclasses.h"
#include "comm/faketransport.h"
#include "comm/socket.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "text/textfunctions.h"

using namespace zv;

namespace {

STRING comma;
long fieldBytes;

extern "C" uint32_t onData(Object* o) {
  STRING all = SocketReadAll(reinterpret_cast<SocketObject*>(o));
  const int32_t n = StringCountFields(all, comma);
  for (int32_t i = 1; i <= n; ++i) {
    STRING f = StringNthField(all, comma, i);
    fieldBytes += stringLength(f);
    stringUnlock(f);
  }
  stringUnlock(all);
  return 0;
}

double run(int messages) {
  zvtest::FakeTransport net;
  SocketTransport* old = setSocketTransport(&net);
  ClassRecord* c = newClassRecord();
  c->name = stringFromText("BenchSocket");
  c->super = findClass("Socket");
  c->instanceSize = 36;
  addEventHandler(c, stringFromText("DataAvailable"), 0, reinterpret_cast<void*>(onData));
  auto* s = reinterpret_cast<SocketObject*>(createObject(c));
  STRING address = stringFromText("10.0.0.1");
  socketDirectConnect(s, address, 3230);
  stringUnlock(address);
  net.post(kNetConnect);
  const std::string message = "2026/12/13 04:10:00,client-17,LOGIN,3230,ok,\x93\xfa\x96\x7b,12345,end\r\n";
  const double t0 = now();
  for (int i = 0; i < messages; ++i) {
    net.incoming = message;
    net.post(kNetRead);
  }
  const double t = now() - t0;
  unlockObject(&s->header);
  setSocketTransport(old);
  return t;
}

}  // namespace

int main() {
  installClassTables({objectClasses(), commClasses()});
  comma = stringFromText(",");
  double small = 1e9, large = 1e9;
  for (int turn = 0; turn < 3; ++turn) {
    small = std::min(small, run(10000));
    large = std::min(large, run(100000));
  }
  std::printf("socket messages: 100,000 cost %.2f times 10,000 (want <= 11; %.0f messages/s)\n", large / small,
              100000 / large);
  stringUnlock(comma);
  return fieldBytes > 0 ? 0 : 1;
}
