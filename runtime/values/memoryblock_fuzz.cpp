// Drives a sized MemoryBlock and an unchecked one with a byte script of
// accessor calls at random offsets, checking each call against a plain
// model: in-bounds accesses read and write exactly the model's bytes, and an
// access is refused (OutOfBoundsException, nothing written) exactly when its
// bytes would leave the block, whatever the offset's sign or size.
#include "values/memoryblock.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/fuzzscript.h"
#include "objects/object.h"

using zv::MemoryBlockObject;

namespace {

// Number of times the assertion hook has fired; step compares it before and after a call to learn
// whether the accessor refused the access.
int refusals;
// Matches the hook's signature and ignores every argument, since only the number of refusals
// matters to the checks.
void count(int, int, const char*, int) { refusals++; }

// Aborting turns any mismatch with the model into a crash, which the fuzzer records together with
// its input.
void check(bool ok) {
  if (!ok) std::abort();
}

// Draws every operation, value and offset from the fuzz input through FuzzScript's byte().
struct Script : zv::FuzzScript {
  // Mostly near the block, sometimes anywhere in the 32-bit range.
  int32_t offset(int32_t size) {
    const uint8_t kind = byte();
    // 200 of the 256 kind values give a signed byte from -128 to 127, added to size when kind is
    // odd, so offsets cluster around both ends of the block: size 10, kind 3 and byte 0xFE give -2
    // + 10 = 8.
    if (kind < 200) return int32_t(int8_t(byte())) + (kind & 1 ? size : 0);
    uint32_t v = 0;
    // The other kinds build a full 32-bit value from four bytes, first byte highest, so INT32_MIN,
    // INT32_MAX and values just below INT32_MAX all occur.
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return int32_t(v);
  }
};

// A plain byte array mirroring the block; it is changed only when an access fits.
struct Model {
  std::vector<uint8_t> bytes;
  bool fits(int32_t offset, int64_t width) const {
    // The sum is taken in 64 bits so it cannot wrap: offset 2147483647 with width 4 gives
    // 2147483651, which exceeds any size, so the access is refused.
    return offset >= 0 && int64_t(offset) + width <= int64_t(bytes.size());
  }
};

// Copies the string's bytes before unlocking it, so the caller must not use s afterwards.
std::string take(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

// One call on a sized block; the model says whether it must be refused.
void step(Script& in, MemoryBlockObject* b, Model& m) {
  // Picks one of the 13 cases below; every remaining script byte is some operation.
  const uint8_t op = in.byte() % 13;
  const int32_t size = int32_t(m.bytes.size());
  const int32_t at = in.offset(size);
  const int before = refusals;
  // A snapshot of the model, kept so a refused write can be checked for having changed nothing.
  const std::vector<uint8_t> old = m.bytes;
  // width is the span of bytes the call touches, and the final checks expect a refusal exactly
  // when that span does not fit; writes marks the setters.
  int64_t width = 0;
  bool writes = false;
  auto expectRead = [&](int64_t w, uint32_t got, bool isSigned) {
    width = w;
    // A refused read must return 0.
    if (!m.fits(at, w)) return check(got == 0);
    uint32_t want = 0;
    // Copies the model's bytes into the low end of want, which must equal the accessor's
    // little-endian value.
    std::memcpy(&want, &m.bytes[size_t(at)], size_t(w));
    // A signed short is sign-extended to match the cast of its int result: bytes FE FF give
    // 0xFFFE, then -2, then 0xFFFFFFFE.
    if (isSigned && w == 2) want = uint32_t(int32_t(int16_t(want)));
    check(got == want);
  };
  switch (op) {
    case 0: expectRead(4, uint32_t(memoryGetLong(b, at)), false); break;
    case 1: expectRead(2, uint32_t(memoryGetShort(b, at)), true); break;
    case 2: expectRead(2, uint32_t(memoryGetUShort(b, at)), false); break;
    case 3: expectRead(1, uint32_t(memoryGetByte(b, at)), false); break;
    case 4: {
      const uint8_t v = in.byte();
      width = 4;
      writes = true;
      // Multiplying by 0x01010101 repeats v in all four bytes, so one memset of v reproduces the
      // stored value: v = 0xAB stores 0xABABABAB.
      memorySetLong(int32_t(0x01010101u * v), b, at);
      if (m.fits(at, 4)) std::memset(&m.bytes[size_t(at)], v, 4);
      break;
    }
    case 5: {
      const uint8_t v = in.byte();
      width = 2;
      writes = true;
      // Only the low 16 bits are stored, and both of those bytes are v, so the memset of two bytes
      // matches.
      memorySetShort(v * 0x10101, b, at);
      if (m.fits(at, 2)) std::memset(&m.bytes[size_t(at)], v, 2);
      break;
    }
    case 6: {
      const uint8_t v = in.byte();
      width = 1;
      writes = true;
      memorySetByte(v, b, at);
      if (m.fits(at, 1)) m.bytes[size_t(at)] = v;
      break;
    }
    case 7: {
      width = 4;
      const double x = memoryGetSingle(b, at);
      float want = 0;
      if (m.fits(at, 4)) std::memcpy(&want, &m.bytes[size_t(at)], 4);
      // NaN never equals itself, so a NaN in the model is matched only by a NaN read back.
      check(x == double(want) || (want != want && x != x));
      break;
    }
    case 12: {
      // Multiples of 0.25 from -32 to 31.75 survive the store as single precision without
      // rounding.
      const float v = float(int8_t(in.byte())) / 4;  // exact in single precision
      width = 4;
      writes = true;
      memorySetSingle(v, b, at);
      if (m.fits(at, 4)) std::memcpy(&m.bytes[size_t(at)], &v, 4);
      break;
    }
    case 8: {
      // A P string is a length byte followed by that many bytes; when either does not fit, the
      // expected text is empty.
      const std::string want = m.fits(at, 1) && m.fits(at, 1 + int64_t(m.bytes[size_t(at)]))
                                   ? std::string(reinterpret_cast<const char*>(&m.bytes[size_t(at) + 1]),
                                                 m.bytes[size_t(at)])
                                   : "";
      // The width is 1 when even the length byte is outside the block, otherwise 1 plus the stored
      // length, so the refusal check covers texts that run past the end.
      width = m.fits(at, 1) ? 1 + int64_t(m.bytes[size_t(at)]) : 1;
      check(take(memoryGetPString(b, at)) == want);
      break;
    }
    case 9: {
      // The even lengths from 0 to 510 include texts longer than the 255 that a length byte can
      // hold.
      std::string text(size_t(in.byte()) * 2, 'p');
      // OR-ing each byte with 1 keeps every character nonzero.
      for (char& c : text) c = char(in.byte() | 1);
      zv::STRING s = zv::stringMake(text.data(), int32_t(text.size()));
      // The model cuts the text at 255 bytes, just as the stored length byte does.
      const size_t n = text.size() < 255 ? text.size() : 255;
      width = 1 + int64_t(n);
      writes = true;
      memorySetPString(s, b, at);
      zv::stringUnlock(s);
      if (m.fits(at, width)) {
        m.bytes[size_t(at)] = uint8_t(n);
        std::memcpy(&m.bytes[size_t(at) + 1], text.data(), n);
      }
      break;
    }
    case 10: {
      std::string want;
      bool found = false;
      // Scans from at for a NUL; a negative at skips the scan and leaves found false, so the
      // expected text is empty.
      for (int64_t i = at; at >= 0 && i < size; ++i) {
        if (!m.bytes[size_t(i)]) {
          found = true;
          break;
        }
        want += char(m.bytes[size_t(i)]);
      }
      const std::string got = take(memoryGetCString(b, at));
      check(got == (found ? want : ""));
      // A C string read is refused exactly when no NUL lies between at and the end of the block.
      check((refusals > before) == !found);
      // Returns early because a read has no width here and changes no bytes, so the general checks
      // below do not apply.
      return;
    }
    case 11: {
      // The lengths are 0 to 15 with nonzero bytes, so the only NUL is the terminator and the
      // width is the length plus 1.
      std::string text(in.byte() % 16, 'c');
      for (char& c : text) c = char(in.byte() | 1);
      zv::STRING s = zv::stringMake(text.data(), int32_t(text.size()));
      width = int64_t(text.size()) + 1;
      writes = true;
      memorySetCString(s, b, at);
      zv::stringUnlock(s);
      if (m.fits(at, width)) std::memcpy(&m.bytes[size_t(at)], text.c_str(), text.size() + 1);
      break;
    }
  }
  // The central rule: a refusal happens exactly when the touched bytes leave the block.
  check((refusals > before) == !m.fits(at, width));
  if (!m.fits(at, width) && writes) check(m.bytes == old);
  // After every call the whole block must equal the model, which catches partial or stray writes.
  check(std::memcmp(b->data, m.bytes.data(), m.bytes.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initializer installs the counting hook once per process, however many inputs run.
  static const bool hooked = (zv::setAssertionHook(count), true);
  (void)hooked;
  Script in{{data, size}};
  // Two bytes give a size from 1 to 600.
  const int32_t n = 1 + (in.byte() << 8 | in.byte()) % 600;
  MemoryBlockObject* b = newMemoryBlock(n);
  check(b && b->size == n);
  // The model starts all zero, matching a newly allocated block.
  Model m{std::vector<uint8_t>(size_t(n), 0)};
  while (in.n) step(in, b, m);

  // The same bytes seen through an unchecked block: any offset inside them
  // reads what the sized block holds.
  MemoryBlockObject* u = PtrToMemoryBlock(b->data);
  // A block made from a bare pointer reports size 0, so none of its accesses are checked.
  check(u && u->size == 0);
  // The offsets step by 3, so these reads overlap and are unaligned.
  for (int32_t i = 0; i + 4 <= n; i += 3) check(memoryGetLong(u, i) == memoryGetLong(b, i));
  const int before = refusals;
  // Writing the last byte through the unchecked block must not be refused and must land in the
  // sized block's bytes.
  memorySetByte(0, u, n - 1);
  check(refusals == before && b->data[n - 1] == 0);
  zv::unlockObject(&u->header);
  zv::unlockObject(&b->header);
  return 0;
}
