/*
 * Tests the count encoding both ways, the string and fixed-size readers, the writers, and the
 * memory stream's reading, positioning, length changes, copying of a given block and scrambling.
 */
#include "text/datastream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/memory.h"
#include "text/memorystream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// All the bytes the stream holds, whatever its position.
Bytes contents(zv::MemoryStream& s) { return Bytes(s.data(), s.data() + s.length()); }

// Each case is written and compared byte for byte, then read back, which must take exactly those
// bytes.
TEST(Count, EncodingsBothWays) {
  struct Case {
    int32_t value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00}},
      {-1, {0x41}},
      {1, {0x01}},
      {63, {0x3F}},
      {-63, {0x7F}},
      {64, {0x80, 0x01}},
      {-64, {0xC0, 0x01}},
      {8191, {0xBF, 0x7F}},
      {8192, {0x80, 0x80, 0x01}},
      {INT32_MAX, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {-INT32_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x10}},
  };
  for (const Case& c : cases) {
    zv::MemoryStream out;
    ASSERT_TRUE(zv::writeCount(out, c.value));
    EXPECT_EQ(contents(out), c.bytes) << c.value;

    zv::MemoryStream in(c.bytes.data(), int32_t(c.bytes.size()));
    int32_t value = 12345;
    ASSERT_TRUE(zv::readCount(in, &value)) << c.value;
    EXPECT_EQ(value, c.value);
    EXPECT_TRUE(in.atEnd());
  }
}

// The reader is looser than the writer: non-minimal and minus-zero forms are accepted while the
// magnitude fits.
TEST(Count, ReaderAcceptsWhatNoWriterMakesButStillFits) {
  struct Case {
    Bytes bytes;
    int32_t value;
  } cases[] = {
      {{0x40}, 0},                               // minus zero
      {{0x80, 0x00}, 0},                         // not the fewest bytes
      {{0xC0, 0x80, 0x80, 0x80, 0x10}, INT32_MIN},  // the sign bit is ignored there
  };
  for (const Case& c : cases) {
    zv::MemoryStream in(c.bytes.data(), int32_t(c.bytes.size()));
    int32_t value = 7;
    ASSERT_TRUE(zv::readCount(in, &value));
    EXPECT_EQ(value, c.value);
  }
}

// Each of these must fail, whether from running short, a sixth byte, or a magnitude above 2^31.
TEST(Count, MalformedCountsFail) {
  const Bytes cases[] = {
      {},                                    // nothing
      {0x80},                                // promises a byte it lacks
      {0xBF, 0xFF, 0xFF},                    // truncated
      {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six bytes
      {0x80, 0x80, 0x80, 0x80, 0x11},        // magnitude above 2^31
      {0xBF, 0xFF, 0xFF, 0xFF, 0x7F},        // 34 bits
  };
  for (const Bytes& b : cases) {
    zv::MemoryStream in(b.data(), int32_t(b.size()));
    int32_t value;
    EXPECT_FALSE(zv::readCount(in, &value)) << b.size();
  }
}

TEST(DataStream, ReadStringTakesItsCountAndNoMore) {
  // Memory in use is compared at the end, so a failed read that left an allocation behind shows
  // up.
  const int32_t inUse = zv::smallBytesInUse();
  struct Case {
    Bytes bytes;
    bool ok;
    std::string text;
  } cases[] = {
      {{0x03, 'a', 'b', 'c', 'd'}, true, "abc"},
      {{0x00, 'x'}, true, ""},
      {{0x41, 'x'}, true, ""},  // negative count: empty
      {{0x04, 'a', 'b', 'c'}, false, ""},
      {{0xBF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}, false, ""},  // a huge count over one byte
      {{0x80}, false, ""},
  };
  for (const Case& c : cases) {
    zv::MemoryStream in(c.bytes.data(), int32_t(c.bytes.size()));
    zv::STRING s = nullptr;
    EXPECT_EQ(zv::readString(in, &s), c.ok) << c.text;
    // The string stays null on failure, and a null string reads as the empty text here.
    EXPECT_EQ(std::string(zv::stringCView(s), size_t(zv::stringLength(s))), c.text);
    zv::stringUnlock(s);
  }
  EXPECT_EQ(zv::smallBytesInUse(), inUse);
}

TEST(DataStream, FixedSizeReadsNeedEveryByte) {
  const Bytes b = {1, 2, 3, 4, 5};
  zv::MemoryStream in(b.data(), int32_t(b.size()));
  uint8_t one;
  uint16_t two;
  uint32_t four;
  ASSERT_TRUE(zv::readBytes(in, &one, 1));
  ASSERT_TRUE(zv::readBytes(in, &two, 2));
  EXPECT_EQ(one, 1);
  EXPECT_EQ(std::memcmp(&two, &b[1], 2), 0);
  // Only two bytes remain, so a four-byte read fails instead of returning part of them.
  EXPECT_FALSE(zv::readBytes(in, &four, 4)) << "two bytes left";
}

TEST(DataStream, WritersUseHostOrderAndEndLinesWithCR) {
  zv::MemoryStream out;
  ASSERT_TRUE(zv::writeShort(out, 0x0102));
  ASSERT_TRUE(zv::writeLong(out, 0x03040506));
  zv::STRING line = zv::stringMake("ok", 2);
  ASSERT_TRUE(zv::writeLine(out, line));
  // A null text still ends its line with a carriage return.
  ASSERT_TRUE(zv::writeLine(out, nullptr));
  zv::stringUnlock(line);
  Bytes expected(6);
  const int16_t s = 0x0102;
  const int32_t l = 0x03040506;
  std::memcpy(&expected[0], &s, 2);
  std::memcpy(&expected[2], &l, 4);
  for (uint8_t c : Bytes{'o', 'k', 13, 13}) expected.push_back(c);
  EXPECT_EQ(contents(out), expected);
}

// A read copies what is left and succeeds; at the end it fails and reports 0 bytes read.
TEST(MemoryStream, ReadsCopyWhatIsLeftThenFail) {
  const Bytes b = {10, 20, 30};
  zv::MemoryStream in(b.data(), 3);
  uint8_t buf[8] = {};
  int32_t got = -1;
  ASSERT_TRUE(in.read(buf, 2, &got));
  EXPECT_EQ(got, 2);
  ASSERT_TRUE(in.read(buf, 8, &got));
  EXPECT_EQ(got, 1);
  EXPECT_EQ(buf[0], 30);
  EXPECT_TRUE(in.atEnd());
  EXPECT_FALSE(in.read(buf, 1, &got));
  EXPECT_EQ(got, 0);
  in.setPosition(0);
  // A negative count fails and leaves the position where it was.
  EXPECT_FALSE(in.read(buf, -1, &got));
  EXPECT_EQ(in.position(), 0);
}

TEST(MemoryStream, PositionAndLengthStayInRange) {
  zv::MemoryStream s;
  const char text[] = "abcdefgh";
  ASSERT_TRUE(s.write(text, 8));
  struct Case {
    int32_t set, position;
  } cases[] = {{3, 3}, {-1, 0}, {8, 8}, {9, 8}, {INT32_MAX, 8}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    s.setPosition(c.set);
    EXPECT_EQ(s.position(), c.position) << c.set;
  }
  s.setPosition(6);
  // Shrinking below the position pulls the position back to the new length.
  ASSERT_TRUE(s.setLength(4));
  EXPECT_EQ(s.position(), 4);
  EXPECT_EQ(s.length(), 4);
  ASSERT_TRUE(s.setLength(6));
  // Growing the length fills the new bytes with zeros.
  EXPECT_EQ(contents(s), (Bytes{'a', 'b', 'c', 'd', 0, 0}));
  EXPECT_FALSE(s.setLength(-1));
  EXPECT_FALSE(s.write(text, -1));
  s.setPosition(2);
  ASSERT_TRUE(s.write("XY", 2));
  EXPECT_EQ(contents(s), (Bytes{'a', 'b', 'X', 'Y', 0, 0}));
  // The write starts at position 4 (after "XY") and runs 10 bytes, so the length becomes 14.
  ASSERT_TRUE(s.write("0123456789", 10));
  EXPECT_EQ(s.length(), 14);
}

// Writing to, or changing the length of, a stream over a given block changes a copy and leaves
// that block as it was.
TEST(MemoryStream, AGivenBlockIsNeverWritten) {
  const Bytes block = {1, 2, 3, 4};
  Bytes copy = block;
  zv::MemoryStream s(copy.data(), 4);
  s.setPosition(1);
  ASSERT_TRUE(s.write("\x09", 1));
  EXPECT_EQ(copy, block);
  EXPECT_EQ(contents(s), (Bytes{1, 9, 3, 4}));
  zv::MemoryStream t(copy.data(), 4);
  ASSERT_TRUE(t.setLength(2));
  EXPECT_EQ(copy, block);
  EXPECT_EQ(contents(t), (Bytes{1, 2}));
}

// Writing and then reading back with the same starting state must give the plain bytes back for
// each of these states.
TEST(MemoryStream, ScramblingRoundTrip) {
  Bytes plain(600);
  for (size_t i = 0; i < plain.size(); i++) plain[i] = uint8_t(i * 7 + (i >> 3));
  for (uint32_t state : {0u, 0x5Au, 0x12345678u, 0xFFFFFFFFu}) {
    zv::MemoryStream s;
    s.setScrambling(true, state);
    ASSERT_TRUE(s.write(plain.data(), int32_t(plain.size())));
    if (uint8_t(state) != 0) {
      EXPECT_NE(contents(s), plain);
    }
    s.setPosition(0);
    s.setScrambling(true, state);
    Bytes back(plain.size());
    int32_t got = 0;
    ASSERT_TRUE(s.read(back.data(), int32_t(back.size()), &got));
    EXPECT_EQ(back, plain) << state;
  }
}

TEST(MemoryStream, ScramblingRunsTheStateThroughPlainBytes) {
  // state 0x0F: 'A' (0x41) is stored as 0x4E; the state becomes 0x4E, so the
  // next 'A' is stored as 0x0F.
  const Bytes stored = {0x4E, 0x0F};
  zv::MemoryStream out;
  out.setScrambling(true, 0x0F);
  ASSERT_TRUE(out.write("AA", 2));
  EXPECT_EQ(contents(out), stored);
  zv::MemoryStream in(stored.data(), 2);
  in.setScrambling(true, 0x0F);
  char back[2];
  ASSERT_TRUE(zv::readBytes(in, back, 2));
  EXPECT_EQ(std::string(back, 2), "AA");
}

}  // namespace
