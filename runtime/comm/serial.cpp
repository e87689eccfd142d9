/*
 * Implements serial ports over a swappable device layer: the platform's devices, or a test's set
 * through setSerialDevices. Every constructed Serial joins an intrusive list. Reads pull all
 * waiting device bytes into the received string and set dataArrived, and a DataAvailable event is
 * raised once per batch, from the periodic pollSerialPorts walk or when the object is ticked, read
 * or flushed. Writing opens the device on demand by name, and each open applies framing taken from
 * the object's index fields. Enumeration probes the device paths COM1 up to kLastEnumeratedPort
 * and builds SerialPort objects for the ones that exist.
 */
#include "comm/serial.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "comm/commclasses.h"
#include "objects/builtins.h"
#include "objects/cleanup.h"
#include "objects/hooks.h"

namespace zv {

namespace {
// Head of the list of live Serial objects, newest first, linked through nextSerial.
SerialObject* serials;
// Set by tests to replace the platform devices; null selects the platform's.
SerialDevices* testDevices;

SerialDevices& devices() { return testDevices ? *testDevices : platformSerialDevices(); }

const uint32_t kRates[] = {300, 600, 1200, 1800, 2400, 3600, 4800, 7200, 9600, 14400, 19200, 28800, 38400, 57600};
constexpr uint32_t kOtherRate = 57600;
const uint8_t kDataBits[] = {5, 6, 7, 8};
constexpr uint8_t kOtherDataBits = 8;

// Raises NilObjectException for a null object and returns true so the caller can return at once.
bool nil(const void* o) {
  if (o) return false;
  raiseNew("NilObjectException");
  return true;
}

// A chosen SerialPort's name wins; otherwise port counts from zero, so port 0 names COM1.
std::string deviceName(const SerialObject* s) {
  if (s->serialPort) {
    STRING name = reinterpret_cast<const SerialPortObject*>(s->serialPort)->name;
    return std::string(stringCView(name), size_t(stringLength(name)));
  }
  return "COM" + std::to_string(int32_t(s->port) + 1);
}

// Takes the first n bytes of the receive buffer off its front.
STRING take(SerialObject* s, int32_t n) {
  STRING taken = stringLeft(s->received, n);
  STRING rest = stringFrom(s->received, n);
  stringUnlock(s->received);
  s->received = rest;
  return taken;
}

// Everything the device has waiting, appended to the buffer in one piece:
// one copy of the buffer a poll, however many reads the bytes took.
void receive(SerialObject* s) {
  // Reads repeat in kSerialReadPiece chunks until the device returns 0 or less.
  std::vector<uint8_t> came;
  uint8_t piece[kSerialReadPiece];
  for (;;) {
    const int32_t n = devices().read(s->driverHandle, piece, kSerialReadPiece);
    if (n <= 0) break;
    came.insert(came.end(), piece, piece + n);
  }
  if (came.empty()) return;
  STRING more = stringMake(came.data(), int32_t(came.size()));
  stringAppend(s->received, more);
  stringUnlock(more);
  s->dataArrived = 1;
}

void unlockSerial(void* s) { unlockObject(static_cast<Object*>(s)); }

void raiseDataAvailable(SerialObject* s) {
  // dataArrived is cleared before the handler runs, so bytes that arrive during it raise a new
  // event later.
  if (!s->dataArrived) return;
  s->dataArrived = 0;
  void* handler = findEventHandler(&s->header, events::Serial_DataAvailable);
  if (!handler) return;
  // The handler may drop the last reference to its Serial.
  lockObject(&s->header);
  CleanupScope scope(unlockSerial, s);
  callHandler(handler, &s->header);
  unlockObject(&s->header);
}

SerialPortObject* newSerialPort(const std::string& name) {
  auto* p = reinterpret_cast<SerialPortObject*>(createObject(builtinClass("SerialPort")));
  p->name = stringFromText(name.c_str());
  p->inputDriverName = stringFromText(name.c_str());
  p->outputDriverName = stringFromText(name.c_str());
  // Every reported port gives the same fixed speed as both its rated and its maximum speed.
  p->ratedSpeed = kSerialPortSpeed;
  p->maximumSpeed = kSerialPortSpeed;
  return p;
}

// n is the COM number counting from 1; existence is tested on the full device path.
bool portExists(int n) { return devices().exists(serialDevicePath(("COM" + std::to_string(n)).c_str()).c_str()); }
}  // namespace

SerialFraming serialFraming(int16_t baud, int16_t bits, int16_t stop, int16_t parity) {
  SerialFraming f{};
  // Out-of-range indexes fall back: baud 8 gives 9600, while baud 20 or -1 gives 57600. bits 0 to
  // 3 give 5 to 8 data bits, anything else 8. stop 1 and 2 select one-and-a-half and two stop
  // bits, parity 1 and 2 odd and even; other values give one stop bit and no parity.
  f.rate = baud >= 0 && baud < int16_t(std::size(kRates)) ? kRates[baud] : kOtherRate;
  f.dataBits = bits >= 0 && bits < int16_t(std::size(kDataBits)) ? kDataBits[bits] : kOtherDataBits;
  f.stopBits = stop == 1 ? kOneAndAHalfStopBits : stop == 2 ? kTwoStopBits : kOneStopBit;
  f.parity = parity == 1 ? kOddParity : parity == 2 ? kEvenParity : kNoParity;
  return f;
}

SerialDevices* setSerialDevices(SerialDevices* d) {
  SerialDevices* old = testDevices;
  testDevices = d;
  return old;
}

std::string serialDevicePath(const char* name) {
  if (name[0] == '\\' && name[1] == '\\') return name;
  return std::string("\\\\.\\") + name;
}

int32_t serialPollWait() {
  // The poll interval while any Serial is open; -1 means no polling is needed.
  for (SerialObject* s = serials; s; s = s->nextSerial)
    if (s->open) return kSerialPollInterval;
  return -1;
}

void pollSerialPorts() {
  // A DataAvailable handler may close or release any Serial, its own
  // included, so after a raise the walk starts over instead of following a
  // link that may have gone; the pass number keeps a port that never stops
  // talking from being polled twice in one pass.
  static int32_t pass;
  // Each call starts a new pass number, so polledPass values left by earlier calls no longer
  // match.
  ++pass;
  for (bool raised = true; raised;) {
    raised = false;
    for (SerialObject* s = serials; s; s = s->nextSerial) {
      if (!s->open || s->polledPass == pass) continue;
      s->polledPass = pass;
      receive(s);
      if (s->dataArrived) {
        raiseDataAvailable(s);
        raised = true;
        break;
      }
    }
  }
}

void constructSerial(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<SerialObject*>(o);
  // A handle of -1 marks a closed device, and the new Serial goes to the head of the list.
  s->driverHandle = -1;
  s->nextSerial = serials;
  serials = s;
}

void destroySerial(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<SerialObject*>(o);
  // Unlinks the object before closing it and releasing its chosen SerialPort.
  for (SerialObject** p = &serials; *p; p = &(*p)->nextSerial) {
    if (*p == s) {
      *p = s->nextSerial;
      break;
    }
  }
  serialClose(s);
  unlockObject(s->serialPort);
  s->serialPort = nullptr;
}

void destroySerialPort(Object* o, ClassRecord*) {
  auto* p = reinterpret_cast<SerialPortObject*>(o);
  for (STRING* field : {&p->name, &p->inputDriverName, &p->outputDriverName}) {
    stringUnlock(*field);
    *field = nullptr;
  }
}

}  // namespace zv

using namespace zv;

extern "C" bool serialOpen(SerialObject* s) {
  if (nil(s)) return false;
  // A port that is already open returns true without touching the device or its framing.
  if (s->open) return true;
  const int32_t handle = devices().open(serialDevicePath(deviceName(s).c_str()).c_str());
  if (handle == -1) return false;
  s->driverHandle = handle;
  s->open = 1;
  serialReset(s);
  return true;
}

extern "C" void serialClose(SerialObject* s) {
  if (nil(s)) return;
  // Buffered input and a pending event are dropped even when the port is already closed.
  stringAssign(s->received, nullptr);
  s->dataArrived = 0;
  if (!s->open) return;
  devices().close(s->driverHandle);
  s->driverHandle = -1;
  s->open = 0;
}

extern "C" void serialReset(SerialObject* s) {
  if (nil(s) || !s->open) return;
  devices().configure(s->driverHandle, serialFraming(s->baud, s->bits, s->stop, s->parity));
}

extern "C" bool serialWrite(SerialObject* s, STRING data) {
  // Opens the port if needed and returns false when it cannot be opened.
  if (!serialOpen(s)) return false;
  const int32_t n = stringLength(data);
  return devices().write(s->driverHandle, reinterpret_cast<const uint8_t*>(stringCView(data)), n);
}

extern "C" void serialTick(SerialObject* s) {
  if (nil(s) || !s->open) return;
  receive(s);
  raiseDataAvailable(s);
}

extern "C" STRING serialRead(SerialObject* s, int32_t count) {
  // Pulls in waiting bytes and may raise DataAvailable before taking count bytes off the front of
  // the buffer.
  serialTick(s);
  if (!s || count <= 0) return nullptr;
  return take(s, count);
}

extern "C" STRING serialReadAll(SerialObject* s) {
  serialTick(s);
  if (!s) return nullptr;
  // Hands the whole buffer string to the caller and clears the pending event.
  s->dataArrived = 0;
  STRING all = s->received;
  s->received = nullptr;
  return all;
}

extern "C" void serialFlush(SerialObject* s) {
  serialTick(s);
  if (s) stringAssign(s->received, nullptr);
}

extern "C" void serialXmitWait() {}

extern "C" void serialLeaveDTROnClose(SerialObject*) {}

extern "C" int32_t getSerialPortCount() {
  int32_t count = 0;
  // Counts the ports that exist from COM1 up to kLastEnumeratedPort.
  for (int n = 1; n <= kLastEnumeratedPort; ++n)
    if (portExists(n)) ++count;
  return count;
}

extern "C" SerialPortObject* getSerialPort(int32_t index) {
  if (index < 0 || index > kLastEnumeratedPort) return nullptr;
  // Returns the first existing port numbered index+1 or above: index 0 with only COM3 present
  // gives COM3, and index kLastEnumeratedPort finds none.
  for (int n = index + 1; n <= kLastEnumeratedPort; ++n)
    if (portExists(n)) return newSerialPort("COM" + std::to_string(n));
  return nullptr;
}
