/*
 * Tests the Serial services with FakePorts installed through setSerialDevices, so opening,
 * configuring, reading and writing touch only in-memory state that each test can inspect. Most
 * tests build a Serial of an image class whose DataAvailable handler counts raises and may run an
 * onData action, then drive polling either through pollSerialPorts or through the read calls.
 * SetUp and TearDown install the class tables, swap the device set in and back out, and compare
 * the live object count with its starting value, so every test must release each object it
 * creates.
 */
#include "comm/serial.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "comm/commclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

namespace {

using namespace zv;

// Ports that exist by name, bytes that the test makes arrive, and what the
// runtime wrote and configured.
struct FakePorts : SerialDevices {
  // Device paths already carry the prefix, because the runtime opens ports by serialDevicePath; by
  // default only COM1 is present.
  std::set<std::string> present{"\\\\.\\COM1"};
  // Maps each handle given out to its path, so close can log which device it shut.
  std::map<int32_t, std::string> names;
  std::deque<uint8_t> incoming;
  std::string written;
  std::vector<std::string> log;
  SerialFraming framing{};
  // Handles start at 100, so a test can tell a real handle apart from -1; each successful open
  // takes the next number.
  int32_t nextHandle = 100;
  // Counts every read call, including those that return nothing, so a test can tell how many
  // pieces a poll took.
  int32_t reads = 0;

  int32_t open(const char* name) override {
    log.push_back(std::string("open ") + name);
    // A failed open is still logged, so tests see the attempt; -1 is what the interface defines as
    // failure.
    if (!present.count(name)) return -1;
    names[nextHandle] = name;
    return nextHandle++;
  }
  bool exists(const char* name) override { return present.count(name) != 0; }
  void configure(int32_t, const SerialFraming& f) override {
    framing = f;
    log.push_back("configure");
  }
  // Hands out up to max queued bytes from the front, keeping arrival order; an empty queue gives
  // 0, which the interface treats as no data.
  int32_t read(int32_t, uint8_t* buffer, int32_t max) override {
    ++reads;
    int32_t n = 0;
    while (n < max && !incoming.empty()) {
      buffer[n++] = incoming.front();
      incoming.pop_front();
    }
    return n;
  }
  bool write(int32_t, const uint8_t* bytes, int32_t n) override {
    written.append(reinterpret_cast<const char*>(bytes), size_t(n));
    return true;
  }
  void close(int32_t h) override { log.push_back("close " + names[h]); }
  void arrive(const std::string& bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }
};

// Counts DataAvailable raises across one test; onData runs inside the handler after the count, so
// a test can act in the middle of a poll.
int dataAvailable;
std::function<void(SerialObject*)> onData;
void dataHandler(Object* o) {
  ++dataAvailable;
  if (onData) onData(reinterpret_cast<SerialObject*>(o));
}

// Copies by length rather than up to a terminator and unlocks the STRING, so a test can pass a
// fresh result straight in without leaking it.
std::string text(STRING s) {
  std::string t(stringCView(s), size_t(stringLength(s)));
  stringUnlock(s);
  return t;
}

struct Serial : ::testing::Test {
  void SetUp() override {
    installClassTables({objectClasses(), commClasses()});
    old = setSerialDevices(&ports);
    dataAvailable = 0;
    onData = nullptr;
    live = liveObjectCount();
  }
  void TearDown() override {
    setSerialDevices(old);
    onData = nullptr;
    EXPECT_EQ(liveObjectCount(), live) << "objects left alive";
  }
  SerialObject* newSerial(bool handled = true) {
    static ClassRecord* c = [] {
      ClassRecord* r = newClassRecord();
      r->name = stringFromText("Modem");
      r->super = builtinClass("Serial");
      // 64 matches the SerialObject layout that the header's static_assert fixes for 32-bit
      // builds.
      r->instanceSize = 64;
      addEventHandler(r, stringFromText("DataAvailable"), 0, reinterpret_cast<void*>(dataHandler));
      return r;
    }();
    return reinterpret_cast<SerialObject*>(createObject(handled ? c : builtinClass("Serial")));
  }
  // Drops the test's reference; destroySerial closes the device when that is the last one, which
  // the named-port test checks through the close log.
  static void release(SerialObject* s) { unlockObject(&s->header); }

  FakePorts ports;
  SerialDevices* old = nullptr;
  int32_t live = 0;
};

TEST(SerialFraming, IndexesGiveTheDeviceSettings) {
  const struct {
    int16_t baud, bits, stop, parity;
    uint32_t rate;
    int dataBits;
    SerialStopBits stopBits;
    SerialParity par;
  } cases[] = {
      {8, 3, 0, 0, 9600, 8, kOneStopBit, kNoParity},
      {0, 0, 2, 1, 300, 5, kTwoStopBits, kOddParity},
      {13, 2, 1, 2, 57600, 7, kOneAndAHalfStopBits, kEvenParity},
      {20, 9, 3, 3, 57600, 8, kOneStopBit, kNoParity},  // out of the tables
      {-1, -1, -1, -1, 57600, 8, kOneStopBit, kNoParity},
      {10, 1, 0, 0, 19200, 6, kOneStopBit, kNoParity},
  };
  // The expected rows show, for example, baud index 8 giving 9600 and 0 giving 300, bits 0 to 3
  // giving 5 to 8 data bits, and any index outside the tables, high or negative, giving 57600-8N1.
  for (auto c : cases) {
    const SerialFraming f = serialFraming(c.baud, c.bits, c.stop, c.parity);
    EXPECT_EQ(f.rate, c.rate) << c.baud;
    EXPECT_EQ(f.dataBits, c.dataBits) << c.bits;
    EXPECT_EQ(f.stopBits, c.stopBits) << c.stop;
    EXPECT_EQ(f.parity, c.par) << c.parity;
  }
}

TEST(SerialDevicePath, PlainNamesGetTheDevicePrefix) {
  EXPECT_EQ(serialDevicePath("COM1"), "\\\\.\\COM1");
  EXPECT_EQ(serialDevicePath("COM12"), "\\\\.\\COM12");
  // A name that already has the prefix is passed through unchanged.
  EXPECT_EQ(serialDevicePath("\\\\.\\COM3"), "\\\\.\\COM3");
}

TEST_F(Serial, NewSerialIsClosed) {
  SerialObject* s = newSerial();
  EXPECT_EQ(s->driverHandle, -1);
  EXPECT_EQ(s->open, 0);
  EXPECT_EQ(serialPollWait(), -1);
  release(s);
}

// A second serialOpen on an open port returns true without opening again. A property change while
// open is not applied until serialReset reconfigures the device.
TEST_F(Serial, OpenAppliesTheSettingsAndBoundsTheLoopsWait) {
  SerialObject* s = newSerial();
  s->baud = 8;
  s->bits = 3;
  EXPECT_TRUE(serialOpen(s));
  EXPECT_TRUE(serialOpen(s)) << "already open";
  EXPECT_EQ(ports.log, (std::vector<std::string>{"open \\\\.\\COM1", "configure"}));
  EXPECT_EQ(s->driverHandle, 100);
  EXPECT_EQ(ports.framing.rate, 9600u);
  EXPECT_EQ(serialPollWait(), kSerialPollInterval);
  s->baud = 13;
  EXPECT_EQ(ports.framing.rate, 9600u) << "a change waits for Reset";
  serialReset(s);
  EXPECT_EQ(ports.framing.rate, 57600u);
  serialClose(s);
  EXPECT_EQ(s->driverHandle, -1);
  EXPECT_EQ(serialPollWait(), -1);
  release(s);
}

// Port index 9 opens COM10, since the index is zero-based. Once serialPort names a SerialPort, its
// name is opened instead of the port index, which is still 9.
TEST_F(Serial, PortsAboveNineAndNamedPortsOpenByDevicePath) {
  ports.present = {"\\\\.\\COM10", "\\\\.\\COM4"};
  SerialObject* s = newSerial();
  s->port = 9;
  EXPECT_TRUE(serialOpen(s));
  serialClose(s);
  SerialPortObject* p = getSerialPort(3);
  ASSERT_NE(p, nullptr);
  s->serialPort = &p->header;  // the field holds the reference
  EXPECT_TRUE(serialOpen(s));
  EXPECT_EQ(ports.log.back(), "configure");
  EXPECT_EQ(ports.log[ports.log.size() - 2], "open \\\\.\\COM4");
  release(s);
  EXPECT_EQ(ports.log.back(), "close \\\\.\\COM4") << "destruction closes";
}

// serialWrite on a closed Serial opens it first, so it fails for the absent COM2 even with null
// data, then succeeds once port 0 names COM1.
TEST_F(Serial, OpenFailureIsFalseAndWriteOpensFirst) {
  SerialObject* s = newSerial();
  s->port = 1;  // COM2: absent
  EXPECT_FALSE(serialOpen(s));
  EXPECT_FALSE(serialWrite(s, nullptr));
  EXPECT_EQ(s->driverHandle, -1);
  s->port = 0;
  STRING hello = stringFromText("hello");
  EXPECT_TRUE(serialWrite(s, hello));
  stringUnlock(hello);
  EXPECT_EQ(s->open, 1);
  EXPECT_EQ(ports.written, "hello");
  release(s);
}

// The read and flush calls poll the device first; the three raises come from the arrivals before
// the first two reads and before the flush, while the reads that found nothing new raised none.
// serialFlush also drops the bytes that poll just brought.
TEST_F(Serial, ReadTakesFromTheFrontOfTheBuffer) {
  SerialObject* s = newSerial();
  serialOpen(s);
  ports.arrive("abcd");
  EXPECT_EQ(text(serialRead(s, 10)), "abcd");
  EXPECT_EQ(s->received, nullptr);
  ports.arrive("0123456789");
  EXPECT_EQ(text(serialRead(s, 3)), "012");
  EXPECT_EQ(std::string(stringCView(s->received)), "3456789") << "Lookahead keeps the rest";
  EXPECT_EQ(text(serialRead(s, 0)), "");
  EXPECT_EQ(text(serialReadAll(s)), "3456789");
  ports.arrive("xyz");
  serialFlush(s);
  EXPECT_EQ(s->received, nullptr);
  EXPECT_EQ(dataAvailable, 3) << "each poll that brought bytes raised once";
  release(s);
}

// 5000 bytes are read as four full pieces of 1024 and one of 904; the sixth read returns 0, which
// ends the loop. The plain Serial has no handler, so no event is counted.
TEST_F(Serial, LargeArrivalIsReadInPiecesAndKeepsItsOrder) {
  SerialObject* s = newSerial(false);
  serialOpen(s);
  std::string sent;
  for (int i = 0; i < 5000; ++i) sent += char('a' + i % 26);
  ports.arrive(sent);
  pollSerialPorts();
  EXPECT_EQ(ports.reads, 6) << "five pieces of at most 1024 bytes and an empty read";
  EXPECT_EQ(text(serialReadAll(s)), sent);
  release(s);
}

// Polls that find nothing raise nothing; raising clears dataArrived. The closed Serial in the list
// is skipped, so the open one also takes "y".
TEST_F(Serial, DataAvailableOnlyWhenBytesCame) {
  SerialObject* s = newSerial();
  serialOpen(s);
  pollSerialPorts();
  pollSerialPorts();
  EXPECT_EQ(dataAvailable, 0);
  ports.arrive("x");
  pollSerialPorts();
  pollSerialPorts();
  EXPECT_EQ(dataAvailable, 1);
  EXPECT_EQ(s->dataArrived, 0);
  SerialObject* closed = newSerial();
  ports.arrive("y");
  pollSerialPorts();  // only the open one reads
  EXPECT_EQ(dataAvailable, 2);
  EXPECT_EQ(text(serialReadAll(s)), "xy");
  release(closed);
  release(s);
}

// One handler closes and releases the other Serial in the middle of a poll, so that poll must not
// go on to the freed object. Both objects are released by handlers, which is why the test does not
// release them at the end.
TEST_F(Serial, HandlerMayCloseOrReleaseSerials) {
  SerialObject* a = newSerial();
  SerialObject* b = newSerial();
  serialOpen(a);
  serialOpen(b);
  onData = [&](SerialObject* self) {
    SerialObject* other = self == a ? b : a;
    serialClose(other);
    release(other);
  };
  ports.arrive("z");
  pollSerialPorts();
  EXPECT_EQ(dataAvailable, 1);
  onData = [](SerialObject* self) { release(self); };
  ports.arrive("w");
  pollSerialPorts();  // the poll's own reference keeps it alive through the call
  EXPECT_EQ(dataAvailable, 2);
  EXPECT_EQ(serialPollWait(), -1);
}

TEST_F(Serial, PortsAreEnumeratedFromTheIndexUpward) {
  ports.present = {"\\\\.\\COM1", "\\\\.\\COM3", "\\\\.\\COM12"};
  // COM12 lies beyond kLastEnumeratedPort and is not counted; index 2 gives COM3, the first
  // present port at or above it.
  EXPECT_EQ(getSerialPortCount(), 2);
  const struct {
    int32_t index;
    const char* name;
  } cases[] = {{0, "COM1"}, {1, "COM3"}, {2, "COM3"}, {3, nullptr}, {-1, nullptr}, {10, nullptr}};
  for (auto c : cases) {
    SerialPortObject* p = getSerialPort(c.index);
    if (!c.name) {
      EXPECT_EQ(p, nullptr) << c.index;
      continue;
    }
    ASSERT_NE(p, nullptr) << c.index;
    EXPECT_STREQ(stringCView(p->name), c.name);
    EXPECT_STREQ(stringCView(p->inputDriverName), c.name);
    EXPECT_STREQ(stringCView(p->outputDriverName), c.name);
    EXPECT_EQ(p->ratedSpeed, 115200);
    EXPECT_EQ(p->maximumSpeed, 115200);
    // The caller owns each returned SerialPort; without this unlock TearDown's live object check
    // would fail.
    unlockObject(&p->header);
  }
}

}  // namespace
