/*
 * Reads and writes window descriptors: a little-endian 32-bit length word followed by a stream of
 * counts and counted texts. readWindowDescriptor takes the length word through descriptorLength
 * and checks that it fits in the bytes given. It then hands just those bytes to readWindowStream,
 * which fills a WindowDescriptor in the order window pairs, controls, bindings. The read succeeds
 * only if the stream ends exactly at its length. windowStream writes the same fields in the same
 * order, and windowDescriptorBytes puts the length word in front of them.
 */
#include "ui/windowdescriptor.h"

#include "text/datastream.h"
#include "text/memorystream.h"

namespace zv {

namespace {

// A count that says how many entries follow: never negative, and never more
// than the bytes left could hold (every entry takes at least one byte), so
// a damaged count fails here rather than after a long loop.
bool readEntryCount(MemoryStream& s, int32_t& n) {
  // The bytes not yet read bound the count: with three bytes left, a count of 4 is refused at
  // once.
  return readCount(s, &n) && n >= 0 && n <= s.length() - s.position();
}

// Appends n name-value texts to out; a failed read returns false and leaves the pairs already read
// in out.
bool readPairs(MemoryStream& s, int32_t n, std::vector<PropertyPair>& out) {
  for (int32_t i = 0; i < n; ++i) {
    PropertyPair p;
    if (!readString(s, &p.first) || !readString(s, &p.second)) return false;
    out.push_back(std::move(p));
  }
  return true;
}

// The byte count goes first, then the bytes: the counted form that readString takes back, as the
// round-trip tests check.
void writeText(MemoryStream& s, const std::string& text) {
  writeCount(s, int32_t(text.size()));
  s.write(text.data(), int32_t(text.size()));
}

// No count is written here; callers write it first, and for the window the class index sits
// between the count and the pairs.
void writePairs(MemoryStream& s, const std::vector<PropertyPair>& pairs) {
  for (const PropertyPair& p : pairs) {
    writeText(s, p.first);
    writeText(s, p.second);
  }
}

}  // namespace

bool readWindowStream(const uint8_t* stream, uint32_t length, WindowDescriptor& out) {
  out = {};
  // MemoryStream takes an int32_t length, so a larger length would turn negative; it is refused
  // instead.
  if (length > uint32_t(INT32_MAX)) return false;
  MemoryStream s(stream, int32_t(length));
  int32_t properties, controls, bindings;
  // The property count comes before the class index, but the pairs come after it; windowStream
  // keeps the same order.
  if (!readEntryCount(s, properties) || !readCount(s, &out.classIndex)) return false;
  if (!readPairs(s, properties, out.properties)) return false;
  if (!readEntryCount(s, controls)) return false;
  for (int32_t i = 0; i < controls; ++i) {
    ControlEntry c;
    int32_t pairs;
    // Each control is its class index, its pair count, then its pairs; the || stops at the first
    // failed read.
    if (!readCount(s, &c.classIndex) || !readEntryCount(s, pairs) || !readPairs(s, pairs, c.properties)) return false;
    out.controls.push_back(std::move(c));
  }
  if (!readEntryCount(s, bindings)) return false;
  for (int32_t i = 0; i < bindings; ++i) {
    BindingEntry b;
    // Seven fields per binding, in a fixed order that windowStream repeats.
    if (!readCount(s, &b.source) || !readString(s, &b.sourceText) || !readCount(s, &b.target) ||
        !readString(s, &b.targetText) || !readCount(s, &b.binderClass) || !readString(s, &b.sourcePart) ||
        !readString(s, &b.targetPart))
      return false;
    out.bindings.push_back(std::move(b));
  }
  // The length covers the stream exactly: bytes left over mean the counts
  // and the length disagree, and neither can be trusted.
  return s.atEnd();
}

bool descriptorLength(const uint8_t* bytes, uint32_t size, uint32_t& length) {
  if (!bytes || size < 4) return false;
  // Little-endian: the bytes 0x10 0x00 0x00 0x00 give 16.
  length = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  return true;
}

bool readWindowDescriptor(const uint8_t* bytes, uint32_t size, WindowDescriptor& out) {
  uint32_t length;
  out = {};
  // size - 4 cannot wrap because descriptorLength already refused sizes under 4; bytes after the
  // stream are not read.
  if (!descriptorLength(bytes, size, length) || length > size - 4) return false;
  return readWindowStream(bytes + 4, length, out);
}

std::vector<uint8_t> windowStream(const WindowDescriptor& d) {
  MemoryStream s;
  writeCount(s, int32_t(d.properties.size()));
  writeCount(s, d.classIndex);
  writePairs(s, d.properties);
  writeCount(s, int32_t(d.controls.size()));
  for (const ControlEntry& c : d.controls) {
    writeCount(s, c.classIndex);
    writeCount(s, int32_t(c.properties.size()));
    writePairs(s, c.properties);
  }
  writeCount(s, int32_t(d.bindings.size()));
  for (const BindingEntry& b : d.bindings) {
    writeCount(s, b.source);
    writeText(s, b.sourceText);
    writeCount(s, b.target);
    writeText(s, b.targetText);
    writeCount(s, b.binderClass);
    writeText(s, b.sourcePart);
    writeText(s, b.targetPart);
  }
  return {s.data(), s.data() + s.length()};
}

std::vector<uint8_t> windowDescriptorBytes(const WindowDescriptor& d) {
  const std::vector<uint8_t> stream = windowStream(d);
  const uint32_t n = uint32_t(stream.size());
  // The length word goes in the same little-endian order that descriptorLength reads.
  std::vector<uint8_t> out = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

}  // namespace zv
