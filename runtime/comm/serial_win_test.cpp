// A real COM port under Wine: a pseudo-terminal pair whose one end the
// prefix sees as the port named by ZV_SERIAL_PORT.  tests/serialpty.py sets
// it up, checks the framing with stty on the Linux side and moves the bytes
// of the other end; without it these tests are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "comm/commclasses.h"
#include "comm/serial.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

namespace {

using namespace zv;

struct SerialDevice : ::testing::Test {
  void SetUp() override {
    const char* port = std::getenv("ZV_SERIAL_PORT");
    if (!port) GTEST_SKIP() << "no pseudo-terminal pair: run through tests/serialpty.py";
    installClassTables({objectClasses(), commClasses()});
    s = reinterpret_cast<SerialObject*>(createObject(builtinClass("Serial")));
    s->port = int16_t(std::atoi(port + 3) - 1);
  }
  void TearDown() override {
    if (s) unlockObject(&s->header);
  }
  void send(const std::string& text) {
    STRING t = stringMake(text.data(), int32_t(text.size()));
    EXPECT_TRUE(serialWrite(s, t));
    stringUnlock(t);
  }
  // The next line from the other end, polled as the event loop would.
  std::string line() {
    for (;;) {
      serialTick(s);
      const char* have = stringCView(s->received);
      if (const char* end = std::strchr(have, '\n')) {
        STRING l = serialRead(s, int32_t(end - have + 1));
        std::string text(stringCView(l), size_t(stringLength(l)));
        stringUnlock(l);
        return text;
      }
      Sleep(1);
    }
  }
  SerialObject* s = nullptr;
};

TEST_F(SerialDevice, FramingAsTheDeviceSees) {
  // The script checks each case with stty when asked with its name.
  const struct {
    int16_t baud, bits, stop, parity;
    const char* name;
  } cases[] = {
      {8, 3, 0, 0, "9600-8N1"},
      {20, 9, 0, 0, "57600-8N1"},
      {10, 2, 1, 2, "19200-7E1.5"},
      {12, 3, 2, 1, "38400-8O2"},
  };
  for (auto c : cases) {
    s->baud = c.baud, s->bits = c.bits, s->stop = c.stop, s->parity = c.parity;
    if (s->open) serialReset(s);
    else ASSERT_TRUE(serialOpen(s));
    send(std::string("framing ") + c.name + "\n");
    EXPECT_EQ(line(), "ok\n") << c.name;
  }
}

TEST_F(SerialDevice, MegabyteEachWay) {
  constexpr int32_t kBytes = 1 << 20, kPiece = 4096;
  ASSERT_TRUE(serialOpen(s));
  send("megabyte\n");
  std::string piece(kPiece, '\0');
  int32_t sent = 0;
  std::string got;
  got.reserve(kBytes);
  while (sent < kBytes || int32_t(got.size()) < kBytes) {
    if (sent < kBytes) {
      for (int32_t i = 0; i < kPiece; ++i) piece[size_t(i)] = char((sent + i) * 7 % 251);
      send(piece);
      sent += kPiece;
    } else {
      Sleep(1);
    }
    STRING in = serialRead(s, kBytes - int32_t(got.size()));
    got.append(stringCView(in), size_t(stringLength(in)));
    stringUnlock(in);
  }
  ASSERT_EQ(got.size(), size_t(kBytes));
  for (int32_t i = 0; i < kBytes; ++i)
    if (uint8_t(got[size_t(i)]) != uint8_t(i * 13 % 251)) FAIL() << "byte " << i << " lost or reordered";
  EXPECT_EQ(line(), "received\n") << "the other end's count of the bytes sent";
}

}  // namespace
