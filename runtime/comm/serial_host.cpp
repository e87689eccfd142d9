#include "comm/serial.h"

namespace zv {

namespace {
// The native build reaches no devices: every port is absent.
class NoPorts : public SerialDevices {
 public:
  int32_t open(const char*) override { return -1; }
  bool exists(const char*) override { return false; }
  void configure(int32_t, const SerialFraming&) override {}
  int32_t read(int32_t, uint8_t*, int32_t) override { return 0; }
  bool write(int32_t, const uint8_t*, int32_t) override { return false; }
  void close(int32_t) override {}
};
NoPorts noPorts;
}  // namespace

SerialDevices& platformSerialDevices() { return noPorts; }

}  // namespace zv
