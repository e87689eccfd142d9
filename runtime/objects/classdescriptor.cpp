/*
 * Reads a class descriptor from image memory word by word through Words, which stops at its first
 * fault and keeps that message for the error text. A named-class descriptor is a kind word and a
 * name literal. An image-class descriptor adds the size, the super, an optional constructor pair
 * and an interface flag. Counted lists of interfaces, methods, handlers, menu handlers and virtual
 * routines follow. Every literal, routine and count is checked against ImageMemory as it is read,
 * and literalText later reads the text of a literal that passed.
 */
#include "objects/classdescriptor.h"

#include <cstdio>

#include "base/bytes.h"
#include "text/string.h"

namespace zv {

namespace {

// The fields of a string record that an image's literal must have in the
// data block: the buffer's address and the length.
constexpr uint32_t kRecordBuffer = 4, kRecordLength = 12, kRecordSize = sizeof(StringRecord);

// Reads one descriptor's words in order; the first fault ends the reading
// and is the one reported.
struct Words {
  const ImageMemory& memory;
  // The address of the next word; it advances by 4 on each successful read.
  uint32_t at;
  const char* fault = nullptr;

  bool failed() const { return fault != nullptr; }
  uint32_t next() {
    const uint8_t* p = fault ? nullptr : memory.bytes(at, 4);
    // After a fault every read returns 0 without touching memory, so callers can keep reading and
    // check failed() once at the end.
    if (!p) return fail("runs past the end of the data block"), 0;
    at += 4;
    return le32(p);
  }
  // A count of entries of entryBytes each, which must fit in the data block.
  int32_t count(uint32_t entryBytes) {
    const uint32_t n = next();
    const uint64_t bytes = uint64_t(n) * entryBytes;
    // n must fit in int32, and n * entryBytes bytes must lie in the block from the current word. A
    // product above 32 bits is capped at 0xFFFFFFFF. For example, 0x10000 entries of 4 bytes ask
    // for 262144 bytes.
    if (!fault && (n > 0x7FFFFFFF || !memory.bytes(at, bytes > 0xFFFFFFFF ? 0xFFFFFFFF : uint32_t(bytes)))) {
      // Kept for the %d of the message; 0x80000000 prints as -2147483648.
      countSeen = int32_t(n);
      return fail("has a count (%d) larger than the data block"), 0;
    }
    return fault ? 0 : int32_t(n);
  }
  uint32_t routine() {
    const uint32_t r = next();
    // The word is still returned when refused; the recorded fault ends the reading.
    if (!fault && !memory.isRoutine(r)) fail("names a routine outside the code block");
    return r;
  }
  uint32_t literal() {
    const uint32_t a = next();
    // Address 0 means no text and passes unchecked.
    if (fault || a == 0) return a;
    const uint8_t* record = memory.bytes(a, kRecordSize);
    if (!record) return fail("names a text outside the data block"), a;
    const int32_t length = int32_t(le32(record + kRecordLength));
    // The buffer must hold length + 2 bytes: a leading byte, the text from buffer + 1 (where
    // literalText reads it), and one byte more.
    if (length < 0 || !memory.bytes(le32(record + kRecordBuffer), uint32_t(length) + 2))
      fail("names a damaged text");
    return a;
  }
  void fail(const char* why) {
    if (!fault) fault = why;
  }
  int32_t countSeen = 0;
};

}  // namespace

ClassRead readClassDescriptor(const ImageMemory& memory, uint32_t address, ClassDescriptor& out, std::string& error) {
  out = ClassDescriptor{};
  Words w{memory, address};
  out.kind = w.next();
  if (!w.failed()) {
    if (out.kind == kNamedClass) {
      out.name = w.literal();
    } else if (out.kind == kImageClass) {
      out.instanceSize = w.next();
      out.name = w.literal();
      out.super = int32_t(w.next());
      // Only exactly 1 means a constructor and destructor follow; any other value reads no
      // routines.
      out.hasConstructor = w.next() == 1;
      if (out.hasConstructor) {
        out.constructor = w.routine();
        out.destructor = w.routine();
      }
      // Only the low byte of the flag word counts.
      out.isInterface = uint8_t(w.next()) != 0;
      for (int32_t k = w.count(4); k > 0; --k) out.interfaces.push_back(int32_t(w.next()));
      // An interface method is a name word only, 4 bytes; a class method adds a routine word, 8
      // bytes.
      for (int32_t k = w.count(out.isInterface ? 4 : 8); k > 0; --k) {
        const uint32_t name = w.literal();
        out.methods.push_back({name, out.isInterface ? 0 : w.routine()});
      }
      for (int32_t k = w.count(12); k > 0; --k) {
        const uint32_t event = w.literal();
        const uint32_t routine = w.routine();
        out.handlers.push_back({event, routine, int32_t(w.next())});
      }
      for (int32_t k = w.count(8); k > 0; --k) {
        const uint32_t item = w.literal();
        out.menuHandlers.push_back({item, w.routine()});
      }
      out.virtualCount = w.count(4);
      // The routines start here; they are checked in the loop below but not stored.
      out.virtualTable = w.at;
      for (int32_t k = 0; k < out.virtualCount; ++k) w.routine();
    } else {
      return ClassRead::kUnknownKind;
    }
  }
  if (w.failed()) {
    char text[160];
    // The fault text is the format; countSeen fills the %d that only the count fault has.
    std::snprintf(text, sizeof text, w.fault, w.countSeen);
    error = std::string("a class descriptor ") + text;
    return ClassRead::kDamaged;
  }
  return ClassRead::kRead;
}

std::string literalText(const ImageMemory& memory, uint32_t address) {
  const uint8_t* record = address ? memory.bytes(address, kRecordSize) : nullptr;
  if (!record) return {};
  const uint32_t length = le32(record + kRecordLength);
  // The text starts one byte past the buffer address; a record or text that does not resolve gives
  // an empty string.
  const uint8_t* text = memory.bytes(le32(record + kRecordBuffer) + 1, length);
  return text ? std::string(reinterpret_cast<const char*>(text), length) : std::string();
}

}  // namespace zv
