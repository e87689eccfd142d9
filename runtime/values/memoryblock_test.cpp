// MemoryBlock: byte order and widths of the accessors, the bounds of sized
// blocks (64-bit sums, negative offsets, nothing written when refused),
// unchecked blocks on bare pointers, and the P and C strings.
#include "values/memoryblock.h"

#include <climits>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "values/valueobjecttest.h"

using zv::MemoryBlockObject;
using zvtest::Raised;

namespace {

// The fixture supplies takeRaised, whose results are compared with Raised values below.
class MemoryBlocks : public zvtest::ValueObjects {};

// A single OutOfBoundsException.
const Raised kOutOfBounds = {"OutOfBoundsException"};

// The whole block as a string; it is only meaningful for sized blocks, because unchecked ones
// report size 0.
std::string bytes(const MemoryBlockObject* b) {
  return std::string(reinterpret_cast<const char*>(b->data), size_t(b->size));
}

std::string take(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

void release(MemoryBlockObject* b) { zv::unlockObject(&b->header); }

TEST_F(MemoryBlocks, NewBlocksAreZeroFilledOwnedAndSized) {
  // Zero and negative sizes produce no block at all.
  EXPECT_EQ(newMemoryBlock(0), nullptr);
  EXPECT_EQ(newMemoryBlock(-5), nullptr);
  // The first allocation happens before the measurement so one-time setup does not count against
  // it.
  release(newMemoryBlock(1));  // the class table is made on first use
  const int32_t before = zv::smallBytesInUse();
  MemoryBlockObject* b = newMemoryBlock(4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(memoryBlockGetSize(b), 4);
  EXPECT_EQ(memoryBlockGetPtr(b), b->data);
  EXPECT_EQ(memoryGetLong(b, 0), 0);
  EXPECT_EQ(b->ownsData, 1);
  release(b);
  EXPECT_EQ(zv::smallBytesInUse(), before) << "the object and its bytes were given back";
  // A large block must be zero-filled as well.
  MemoryBlockObject* large = newMemoryBlock(100000);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(bytes(large), std::string(100000, '\0'));
  release(large);
}

TEST_F(MemoryBlocks, ValuesAreLittleEndianAtAnyOffset) {
  MemoryBlockObject* b = newMemoryBlock(12);
  // Offset 1 is unaligned; the value's bytes go in low first, at positions 1 to 4.
  memorySetLong(0x01020304, b, 1);
  EXPECT_EQ(bytes(b).substr(0, 6), std::string("\0\x04\x03\x02\x01\0", 6));
  EXPECT_EQ(memoryGetLong(b, 1), 0x01020304);
  // Bytes 2 and 3 hold 03 and 02, which read back as 0x0203.
  EXPECT_EQ(memoryGetShort(b, 2), 0x0203);
  // 0x1FFFE keeps FFFE, which reads as -2 signed and 65534 unsigned.
  memorySetShort(0x1FFFE, b, 5);  // the low 16 bits
  EXPECT_EQ(memoryGetShort(b, 5), -2);
  EXPECT_EQ(memoryGetUShort(b, 5), 65534);
  memorySetByte(0x1FF, b, 7);
  EXPECT_EQ(memoryGetByte(b, 7), 255);
  // 0.1 is stored as a single, so it reads back as the float-rounded 0.1f.
  memorySetSingle(0.1, b, 8);
  EXPECT_EQ(memoryGetSingle(b, 8), double(0.1f));
  memorySetSingle(-1.5, b, 8);
  EXPECT_EQ(memoryGetSingle(b, 8), -1.5);
  // -1.5 as a single has sign 1, biased exponent 127 and fraction bit 0.5, which is 0xBFC00000.
  EXPECT_EQ(memoryGetLong(b, 8), int32_t(0xBFC00000));
  EXPECT_TRUE(takeRaised().empty());
  release(b);
}

// Every accessor against an 8-byte block: the last offset that fits, one
// past it, negative offsets and offsets whose 32-bit sum with the width
// would wrap.  A refused write leaves every byte as it was.
TEST_F(MemoryBlocks, EveryAccessOutsideASizedBlockRaisesAndWritesNothing) {
  MemoryBlockObject* b = newMemoryBlock(8);
  // Distinct bytes A0 to A7 make any stray write visible.
  for (int i = 0; i < 8; ++i) b->data[i] = uint8_t(0xA0 + i);
  const std::string before = bytes(b);
  const struct Accessor {
    const char* name;
    int32_t width;
    void (*access)(MemoryBlockObject*, int32_t);
  } accessors[] = {
      {"Long", 4, [](MemoryBlockObject* m, int32_t o) { memoryGetLong(m, o); }},
      {"SetLong", 4, [](MemoryBlockObject* m, int32_t o) { memorySetLong(0, m, o); }},
      {"Short", 2, [](MemoryBlockObject* m, int32_t o) { memoryGetShort(m, o); }},
      {"UShort", 2, [](MemoryBlockObject* m, int32_t o) { memoryGetUShort(m, o); }},
      {"SetShort", 2, [](MemoryBlockObject* m, int32_t o) { memorySetShort(0, m, o); }},
      {"Byte", 1, [](MemoryBlockObject* m, int32_t o) { memoryGetByte(m, o); }},
      {"SetByte", 1, [](MemoryBlockObject* m, int32_t o) { memorySetByte(0, m, o); }},
      {"Single", 4, [](MemoryBlockObject* m, int32_t o) { memoryGetSingle(m, o); }},
      {"SetSingle", 4, [](MemoryBlockObject* m, int32_t o) { memorySetSingle(0, m, o); }},
      {"Ptr", 4, [](MemoryBlockObject* m, int32_t o) {
         if (MemoryBlockObject* p = memoryGetPtr(m, o)) zv::unlockObject(&p->header);
       }},
      {"SetPtr", 4, [](MemoryBlockObject* m, int32_t o) { memorySetPtr(nullptr, m, o); }},
  };
  for (const Accessor& a : accessors) {
    // For width 4 these offsets are 5, the first that does not fit, 8, -1, -4, INT32_MAX,
    // INT32_MAX - 1, INT32_MAX - 3 (whose 32-bit sum with 4 would wrap to INT32_MIN), and
    // INT32_MIN.
    for (int32_t offset : {8 - a.width + 1, 8, -1, -a.width, INT32_MAX, INT32_MAX - 1, INT32_MAX - 3, INT32_MIN}) {
      a.access(b, offset);
      EXPECT_EQ(takeRaised(), kOutOfBounds) << a.name << " at " << offset;
    }
    EXPECT_EQ(bytes(b), before) << a.name;
  }
  // The last offset that fits is accepted (and the setters do write there).
  for (const Accessor& a : accessors) {
    // Each accessor at 8 - width reaches exactly the last byte; the setters write zeros, which
    // together cover bytes 4 to 7 and leave bytes 0 to 3 alone.
    a.access(b, 8 - a.width);
    EXPECT_TRUE(takeRaised().empty()) << a.name;
  }
  EXPECT_EQ(bytes(b).substr(0, 4), before.substr(0, 4));
  EXPECT_EQ(bytes(b).substr(4), std::string(4, '\0'));
  release(b);
}

TEST_F(MemoryBlocks, RefusedReadsGiveZeroOrNil) {
  MemoryBlockObject* b = newMemoryBlock(4);
  // Filling the block with FF shows that a refused read returns 0 rather than the bytes nearby.
  memorySetLong(-1, b, 0);
  EXPECT_EQ(memoryGetLong(b, 1), 0);
  EXPECT_EQ(memoryGetByte(b, 4), 0);
  EXPECT_EQ(memoryGetPtr(b, 2), nullptr);
  EXPECT_EQ(memoryGetCString(b, 4), nullptr);
  // All four reads above are refused, including the C string read at the block's end.
  EXPECT_EQ(takeRaised(), Raised(4, "OutOfBoundsException"));
  release(b);
}

TEST_F(MemoryBlocks, NilBlocksRaiseNilObjectException) {
  // With a nil block, each of the four calls raises NilObjectException and returns 0 or nil.
  EXPECT_EQ(memoryGetLong(nullptr, 0), 0);
  memorySetByte(1, nullptr, 0);
  EXPECT_EQ(memoryBlockGetSize(nullptr), 0);
  EXPECT_EQ(memoryGetCString(nullptr, 0), nullptr);
  EXPECT_EQ(takeRaised(), Raised(4, "NilObjectException"));
}

TEST_F(MemoryBlocks, BlocksOnBarePointersAreUncheckedAndDoNotOwnTheBytes) {
  EXPECT_EQ(PtrToMemoryBlock(nullptr), nullptr);
  uint8_t memory[16] = {};
  MemoryBlockObject* b = PtrToMemoryBlock(memory);
  EXPECT_EQ(memoryBlockGetSize(b), 0);
  EXPECT_EQ(memoryBlockGetPtr(b), memory);
  // Offset 12 of the 16-byte array; the value's low byte, 1, goes first.
  memorySetLong(0x7F000001, b, 12);
  EXPECT_EQ(memory[12], 1);
  MemoryBlockObject* inner = PtrToMemoryBlock(memory + 8);
  // inner starts 8 bytes in, so its offset 4 is the same byte 12.
  EXPECT_EQ(memoryGetLong(inner, 4), 0x7F000001) << "no size, no check";
  // A negative offset is allowed on an unchecked block: it reads memory[4], which is 0, and
  // nothing is raised.
  EXPECT_EQ(memoryGetByte(inner, -4), 0);
  release(inner);
  EXPECT_TRUE(takeRaised().empty());
  release(b);  // the stack bytes are not freed: the sanitizer would say so
}

TEST_F(MemoryBlocks, PointersStoreTheOtherBlocksBytesAndReadBackAsUncheckedBlocks) {
  MemoryBlockObject* table = newMemoryBlock(8);
  MemoryBlockObject* target = newMemoryBlock(4);
  memorySetLong(42, target, 0);
  // The table holds target's data pointer in bytes 2 to 5.
  memorySetPtr(target, table, 2);
  MemoryBlockObject* seen = memoryGetPtr(table, 2);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->data, target->data);
  // The pointer read back becomes an unchecked block that does not own the bytes, so releasing it
  // leaves target intact.
  EXPECT_EQ(seen->size, 0);
  EXPECT_EQ(seen->ownsData, 0);
  EXPECT_EQ(memoryGetLong(seen, 0), 42);
  release(seen);
  // A nil pointer is stored as zero, and zero reads back as nil.
  memorySetPtr(nullptr, table, 2);
  EXPECT_EQ(memoryGetLong(table, 2), 0);
  EXPECT_EQ(memoryGetPtr(table, 2), nullptr);
  release(target);
  release(table);
}

TEST_F(MemoryBlocks, PStringsCarryALengthByteAndAreCutAt255) {
  MemoryBlockObject* b = newMemoryBlock(300);
  const std::string long300(300, 'x');
  zv::STRING s = zv::stringMake(long300.data(), 300);
  memorySetPString(s, b, 0);
  // 300 characters are cut to 255: the length byte at 0 and the text at 1 to 255, with byte 256
  // untouched.
  EXPECT_EQ(memoryGetByte(b, 0), 255);
  EXPECT_EQ(memoryGetByte(b, 255), 'x');
  EXPECT_EQ(memoryGetByte(b, 256), 0) << "exactly 255 bytes follow";
  EXPECT_EQ(take(memoryGetPString(b, 0)), std::string(255, 'x'));
  // A length byte that points past the end, and a text without room.
  memorySetByte(10, b, 290);
  EXPECT_EQ(memoryGetPString(b, 290), nullptr);
  // 256 bytes from 295 do not fit, so the write is refused and byte 295 stays 0; together with the
  // read above that makes two refusals.
  memorySetPString(s, b, 295);
  EXPECT_EQ(takeRaised(), Raised(2, "OutOfBoundsException"));
  EXPECT_EQ(memoryGetByte(b, 295), 0);
  // A nil text writes a zero length byte, and an empty P string reads back as nil.
  memorySetPString(nullptr, b, 10);
  EXPECT_EQ(memoryGetByte(b, 10), 0);
  EXPECT_EQ(memoryGetPString(b, 10), nullptr);
  zv::stringUnlock(s);
  release(b);
}

TEST_F(MemoryBlocks, CStringsEndAtTheirNulAndNeverPastTheBlock) {
  MemoryBlockObject* b = newMemoryBlock(4);
  zv::STRING abc = zv::stringFromText("abc");
  // "abc" and its NUL fill the four bytes exactly.
  memorySetCString(abc, b, 0);
  EXPECT_EQ(bytes(b), std::string("abc\0", 4));
  EXPECT_EQ(take(memoryGetCString(b, 0)), "abc");
  // Offset 3 is the NUL itself, which gives the empty text.
  EXPECT_EQ(take(memoryGetCString(b, 3)), "");
  memorySetCString(abc, b, 1);  // no room for the NUL
  EXPECT_EQ(takeRaised(), kOutOfBounds);
  EXPECT_EQ(bytes(b), std::string("abc\0", 4));
  // This overwrites the block's only NUL, so the reads at 0 and 3 find none, and -1 is refused as
  // well; that makes three refusals.
  memorySetByte('d', b, 3);  // no NUL inside the block any more
  EXPECT_EQ(memoryGetCString(b, 0), nullptr);
  EXPECT_EQ(memoryGetCString(b, 3), nullptr);
  EXPECT_EQ(memoryGetCString(b, -1), nullptr);
  EXPECT_EQ(takeRaised(), Raised(3, "OutOfBoundsException"));
  // A nil text writes only its NUL, at 3, which ends "abc" at offset 0 again.
  memorySetCString(nullptr, b, 3);  // the empty text: just its NUL
  EXPECT_EQ(take(memoryGetCString(b, 0)), "abc");
  zv::stringUnlock(abc);
  release(b);

  char text[] = "unbounded";
  MemoryBlockObject* p = PtrToMemoryBlock(text);
  // An unchecked block has no end to stop at, so the scan stops at the array's own NUL: offset 2
  // gives "bounded".
  EXPECT_EQ(take(memoryGetCString(p, 2)), "bounded");
  release(p);
}

}  // namespace
