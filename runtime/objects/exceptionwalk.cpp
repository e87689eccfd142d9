/*
 * Walks the image's frame-pointer chain for a raised exception. For each frame whose return
 * address holds a call-site record, walkFrames releases that call's temporaries through
 * runCallSite, then finds and runs the calling routine's table, releasing locals until a catch
 * clause matches. Every read goes through byte, word or the big-endian helpers, and each is
 * guarded first by inCode or the supplied readable check. A match stores the exception in the
 * catching frame and ends the walk with that frame and its handler address.
 */
#include "objects/exceptionwalk.h"

#include <cstring>

#include "base/assertion.h"

namespace zv {

namespace {

// Copied with memcpy because table and stack addresses need not be 4-byte aligned.
uint32_t word(uint32_t address) {
  uint32_t v;
  std::memcpy(&v, reinterpret_cast<const void*>(uintptr_t(address)), 4);
  return v;
}
uint8_t byte(uint32_t address) { return *reinterpret_cast<const uint8_t*>(uintptr_t(address)); }
// Reported by runCallSite for a unit whose operation it does not know.
constexpr AssertionSite kUnknownSiteOperation = internalCheck("win32exception", 111);

void clearWord(uint32_t address) { std::memset(reinterpret_cast<void*>(uintptr_t(address)), 0, 4); }

// Unreadable slots are skipped. After the release the slot is zeroed, so it no longer holds the
// released reference.
void releaseStringAt(uint32_t slot, const WalkMemory& m) {
  if (!m.readable(slot, 4)) return;
  stringUnlock(reinterpret_cast<STRING>(uintptr_t(word(slot))));
  clearWord(slot);
}

void releaseObjectAt(uint32_t slot, const WalkMemory& m) {
  if (!m.readable(slot, 4)) return;
  unlockObject(reinterpret_cast<Object*>(uintptr_t(word(slot))));
  clearWord(slot);
}

// Written as a subtraction so that address + size cannot wrap past 2^32. An address exactly at
// codeEnd passes only for size 0.
bool inCode(uint32_t address, uint32_t size, const WalkMemory& m) {
  return address >= m.codeStart && address <= m.codeEnd && m.codeEnd - address >= size;
}

// Carries out a call-site record at ret (whose first three bytes were
// checked); returns the address after the record.  Sets noCatch for
// kSiteNocatch.
uint32_t runCallSite(uint32_t ret, uint32_t frame, bool& noCatch, const WalkMemory& m) {
  // The length byte counts the bytes after the first two. For EB 03 90 EB 00, end is ret + 5, and
  // the units start at ret + 3, two bytes each.
  const uint32_t end = ret + 2 + byte(ret + 1);
  for (uint32_t unit = ret + 3; unit + 2 <= end && inCode(unit, 2, m); unit += 2) {
    const uint8_t op = byte(unit + 1);
    if (op == kSiteEnd) break;
    if (op == kSiteString || op == kSiteObject) {
      // A string or object operation takes the next unit as its argument. Its second byte is an
      // offset above the saved frame pointer and return address, so offset 4 names frame + 12.
      unit += 2;
      if (unit + 2 > end || !inCode(unit, 2, m)) break;
      const uint32_t slot = frame + 8 + byte(unit + 1);
      if (op == kSiteString) releaseStringAt(slot, m);
      else releaseObjectAt(slot, m);
    } else if (op == kSiteNocatch) {
      // This only stops the catch clauses from matching; the table's releases still run.
      noCatch = true;
    } else {
      // After reporting, the loop goes on with the next unit.
      failedAssertion(kUnknownSiteOperation);
    }
  }
  // End is returned even if the loop stopped early, so the table search always starts past the
  // whole record.
  return end;
}

// Table fields are big-endian whatever the host order. Both results are signed, so frame offsets
// such as -8 come out negative.
int16_t big16(uint32_t a) { return int16_t(byte(a) << 8 | byte(a + 1)); }
int32_t big32(uint32_t a) {
  return int32_t(uint32_t(byte(a)) << 24 | uint32_t(byte(a + 1)) << 16 | uint32_t(byte(a + 2)) << 8 | byte(a + 3));
}

// The table after the first C9 C3 2F at or after from, or 0.
uint32_t findTable(uint32_t from, const WalkMemory& m) {
  // Scans one byte at a time up to the end of the code and returns 0 when no marker appears.
  for (uint32_t p = from; inCode(p, 3, m); ++p)
    if (byte(p) == kLeave && byte(p + 1) == kReturn && byte(p + 2) == kTableMark) return p + 3;
  return 0;
}

}  // namespace

WalkResult walkFrames(uint32_t frame, Object* x, const WalkMemory& m) {
  WalkResult result;
  for (uint32_t current = frame;;) {
    if (!m.readable(current, 12)) return result;
    const uint32_t caller = word(current);
    const uint32_t ret = word(current + 4);
    // A return address that cannot be read ends the walk as unhandled.
    if (!m.readable(ret, 4)) return result;
    // The caller's frame is checked before its table is applied to it: a
    // corrupt frame pointer must not direct releases or the catch.
    if (caller == 0 || caller < current || caller - current > 4096) return result;
    // A return address without the EB n 90 opening carries no record, so its frame is stepped over
    // and the walk moves to the caller.
    if (inCode(ret, 3, m) && byte(ret) == kJumpShort && byte(ret + 2) == kNop) {
      bool noCatch = false;
      const uint32_t after = runCallSite(ret, current, noCatch, m);
      // Runs until the table's end byte, the end of the code, or a matching catch.
      for (uint32_t at = findTable(after, m); at && inCode(at, 1, m);) {
        const uint8_t op = byte(at);
        if (op == kTableEnd) break;
        if (op == kCatch) {
          if (!inCode(at + 1, 6, m)) break;
          const int16_t number = big16(at + 1);
          const uint32_t displacementField = at + 3;
          // The displacement counts from its own field. With 0x40, the handler is at + 3 + 0x40.
          const uint32_t handler = displacementField + uint32_t(big32(displacementField));
          ClassRecord* c = m.imageClass(number);
          // An unknown class number yields null and never matches. The exception is written to the
          // slot just below the caller's frame pointer, where the catching routine finds it.
          if (!noCatch && c && objectIsa(x, c) && m.readable(caller - 4, 4)) {
            std::memcpy(reinterpret_cast<void*>(uintptr_t(caller - 4)), &x, 4);
            result.handled = true;
            result.handler = handler;
            result.frame = caller;
            return result;
          }
          // Seven bytes: the operation byte, two for the class number and four for the
          // displacement.
          at += 7;
        } else if (op == kStringLocal || op == kObjectLocal) {
          if (!inCode(at + 1, 2, m)) break;
          // The offset is signed and relative to the caller's frame, so -8 names caller - 8.
          const uint32_t slot = caller + uint32_t(int32_t(big16(at + 1)));
          if (op == kStringLocal) releaseStringAt(slot, m);
          else releaseObjectAt(slot, m);
          at += 3;
        } else {
          // Unknown table bytes are skipped one at a time.
          at += 1;
        }
      }
      // No clause caught here, so the caller's exception slot is cleared before the walk moves on.
      if (m.readable(caller - 4, 4)) clearWord(caller - 4);
    }
    current = caller;
  }
}

std::string unhandledText(const char* message, const char* name) {
  std::string text = message ? message : "";
  const std::string replacement = name ? name : "";
  // The search resumes after the inserted text, so a name that itself contains "%1" is not
  // replaced again: "%1%1" with "%1" stays "%1%1".
  for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + replacement.size()))
    text.replace(at, 2, replacement);
  return text;
}

}  // namespace zv
