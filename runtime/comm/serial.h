// Serial: a COM port for the image, opened lazily, framed from small index
// properties, written synchronously and read by polling.
//
// The event loop polls every open Serial once a pass and raises
// DataAvailable when bytes came; while a port is open it waits no longer
// than kSerialPollInterval for a message, so a device is heard even when
// nothing else happens.  The received bytes stay in the object's receive
// buffer (the Lookahead property) until the image takes them.
//
// The device itself is behind SerialDevices: serial_win.cpp reaches COM
// ports through the system's file and communications calls, and the
// native tests put a fake in its place.
#pragma once
#include <cstdint>
#include <string>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct SerialObject {
  Object header;
  int32_t driverHandle;  // the Win32DriverHandle property: -1 when closed
  int16_t baud, bits, stop, parity, port;
  uint8_t xon, cts, dtr;  // stored only
  uint8_t open;
  int16_t reserved1;
  STRING received;      // the receive buffer: bytes not yet taken
  Object* serialPort;   // a SerialPort naming the device, or null
  uint8_t dataArrived;
  uint8_t reserved2[3];
  SerialObject* nextSerial;  // every Serial, newest first
  int32_t polledPass;        // the event loop's pass that last polled it
};
static_assert(sizeof(void*) != 4 || sizeof(SerialObject) == 64, "images compile field offsets against this layout");

struct SerialPortObject {
  Object header;
  STRING name, inputDriverName, outputDriverName;
  int32_t ratedSpeed, maximumSpeed;
};
static_assert(sizeof(void*) != 4 || sizeof(SerialPortObject) == 44,
              "images compile field offsets against this layout");

constexpr int32_t kSerialPollInterval = 10;  // milliseconds
constexpr int32_t kSerialReadPiece = 1024;
constexpr int32_t kSerialPortSpeed = 115200;
constexpr int kLastEnumeratedPort = 9;

// The device settings that the index properties give.
enum SerialStopBits : uint8_t { kOneStopBit = 0, kOneAndAHalfStopBits = 1, kTwoStopBits = 2 };
enum SerialParity : uint8_t { kNoParity = 0, kOddParity = 1, kEvenParity = 2 };
struct SerialFraming {
  uint32_t rate;
  uint8_t dataBits;
  SerialParity parity;
  SerialStopBits stopBits;
};
SerialFraming serialFraming(int16_t baud, int16_t bits, int16_t stop, int16_t parity);

class SerialDevices {
 public:
  virtual ~SerialDevices() = default;
  // Opens a device by name for reading and writing, unshared, so that a read
  // returns at once with what is waiting; -1 if it cannot be opened.
  virtual int32_t open(const char* name) = 0;
  // Whether the device can be opened for querying.
  virtual bool exists(const char* name) = 0;
  // Applies the framing, keeping every other setting of the device.
  virtual void configure(int32_t handle, const SerialFraming& framing) = 0;
  // Bytes read into buffer, at most max; 0 for none or an error.
  virtual int32_t read(int32_t handle, uint8_t* buffer, int32_t max) = 0;
  virtual bool write(int32_t handle, const uint8_t* bytes, int32_t n) = 0;
  virtual void close(int32_t handle) = 0;
};

SerialDevices& platformSerialDevices();
SerialDevices* setSerialDevices(SerialDevices* devices);  // null restores the platform's

// The system's name of a device: "\\.\" before a plain name, so that COM10
// and above open too.
std::string serialDevicePath(const char* name);

// The event loop's part: polls every open Serial; how long the loop may
// wait for a message (kSerialPollInterval while a port is open, else -1).
void pollSerialPorts();
int32_t serialPollWait();

void constructSerial(Object* o, ClassRecord*);
void destroySerial(Object* o, ClassRecord*);
void destroySerialPort(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
bool serialOpen(zv::SerialObject* s);
void serialClose(zv::SerialObject* s);
void serialReset(zv::SerialObject* s);
bool serialWrite(zv::SerialObject* s, zv::STRING data);
zv::STRING serialRead(zv::SerialObject* s, int32_t count);
zv::STRING serialReadAll(zv::SerialObject* s);
void serialFlush(zv::SerialObject* s);
void serialTick(zv::SerialObject* s);
void serialXmitWait();
void serialLeaveDTROnClose(zv::SerialObject* s);
int32_t getSerialPortCount();
zv::SerialPortObject* getSerialPort(int32_t index);
}
