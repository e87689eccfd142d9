/*
 * Reaches real COM ports through the Win32 file and communications calls. Each SerialDevices call
 * maps onto one or two of CreateFileA, SetCommTimeouts, GetCommState and SetCommState, ReadFile,
 * WriteFile or CloseHandle, and handles travel as int32_t, cast back to HANDLE on use.
 */
#include <windows.h>

#include "comm/serial.h"

namespace zv {

namespace {

// Reverses the narrowing that open applies to the HANDLE it returns.
HANDLE handleOf(int32_t h) { return reinterpret_cast<HANDLE>(intptr_t(h)); }

class CommPorts : public SerialDevices {
 public:
  int32_t open(const char* name) override {
    // Share mode 0 opens the port unshared, so a second open of the same device fails.
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    // A read returns at once with whatever is waiting.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    SetCommTimeouts(h, &timeouts);
    return int32_t(intptr_t(h));
  }
  bool exists(const char* name) override {
    // Access 0 only queries the device, so a port already open elsewhere can still be found.
    HANDLE h = CreateFileA(name, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }
  void configure(int32_t h, const SerialFraming& f) override {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Starting from the current DCB keeps flow control and every other setting; if it cannot be
    // read, the device is left untouched.
    if (!GetCommState(handleOf(h), &dcb)) return;
    dcb.BaudRate = f.rate;
    dcb.ByteSize = f.dataBits;
    dcb.Parity = f.parity;
    dcb.StopBits = f.stopBits;
    SetCommState(handleOf(h), &dcb);
  }
  int32_t read(int32_t h, uint8_t* buffer, int32_t max) override {
    DWORD got = 0;
    if (!ReadFile(handleOf(h), buffer, DWORD(max), &got, nullptr)) return 0;
    return int32_t(got);
  }
  bool write(int32_t h, const uint8_t* bytes, int32_t n) override {
    DWORD written = 0;
    return WriteFile(handleOf(h), bytes, DWORD(n), &written, nullptr) && written == DWORD(n);
  }
  void close(int32_t h) override { CloseHandle(handleOf(h)); }
};

CommPorts commPorts;

// The framing enums go straight into the DCB, so their values must equal the Win32 constants.
static_assert(ONESTOPBIT == kOneStopBit && ONE5STOPBITS == kOneAndAHalfStopBits && TWOSTOPBITS == kTwoStopBits);
static_assert(NOPARITY == kNoParity && ODDPARITY == kOddParity && EVENPARITY == kEvenParity);

}  // namespace

SerialDevices& platformSerialDevices() { return commPorts; }

}  // namespace zv
