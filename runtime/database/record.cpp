/*
 * Encodes and decodes table-leaf record entries: a 10-byte head (16-bit length word, a live byte,
 * a 24-bit transaction and a 32-bit row id at offset 6), then fields of column byte, type byte, a
 * 4-byte big-endian length for the length-prefixed types, and the value. RecordBuilder writes this
 * layout and FieldReader walks it back with bounds checks; checkRecord, findField and recordKey
 * are all built on FieldReader. appendKeyPart turns one field into bytes whose plain byte order
 * follows the value order for the numeric types. The store and load functions convert numbers to
 * and from big-endian stored forms.
 */
#include "database/record.h"

#include <cstring>

#include "base/bytes.h"
#include "database/collation.h"
#include "database/format.h"

namespace zv::db {

// kTimestamp and kRaw have stored forms (see fixedSize) but are rejected as column types.
bool isColumnType(int type) {
  switch (type) {
    case kSmallInt: case kInteger: case kChar: case kFloat: case kDouble:
    case kDate: case kTime: case kBoolean: case kLongChar: case kLongBinary:
      return true;
  }
  return false;
}

namespace {

// Fixed value size of a type, 0 for length-prefixed ones, -1 for unknown.
int fixedSize(int type) {
  switch (type) {
    case kSmallInt: return 2;
    // A long char or long binary field holds a 4-byte id; RowCursor reads it as a blob id and
    // fetches the content separately.
    case kInteger: case kFloat: case kLongChar: case kLongBinary: return 4;
    case kDouble: return 8;
    case kDate: case kTime: return 6;
    case kTimestamp: return 12;
    case kBoolean: return 1;
    case kChar: case kRaw: return 0;
  }
  return -1;
}

}  // namespace

// Reading starts past the 10-byte head. A shorter entry is marked bad with nothing to read, so
// next returns false at once.
FieldReader::FieldReader(const uint8_t* entry, size_t length)
    : p_(entry + 10), end_(entry + length) {
  if (length < 10) p_ = end_, bad_ = true;
}

// Once a field is bad, bad_ stays set and every later call returns false. Ending with p_ exactly
// at end_ is the only clean finish. Example: an integer field (type 3) takes column, type and 4
// value bytes, so p_ advances by 6.
bool FieldReader::next(Field& f) {
  if (bad_ || p_ >= end_) return false;
  // Fewer than 2 bytes left cannot hold the column and type bytes.
  if (end_ - p_ < 2) return bad_ = true, false;
  f.column = p_[0];
  f.type = p_[1];
  const uint8_t* v = p_ + 2;
  int fixed = fixedSize(f.type);
  size_t size;
  // An unknown type has no known size, so the rest of the entry cannot be walked.
  if (fixed < 0) return bad_ = true, false;
  if (fixed == 0) {
    if (end_ - v < 4) return bad_ = true, false;
    size = be32(v);
    v += 4;
    // A raw chunk runs to the end of its entry: an index chunk's length word
    // leaves out its kind word.
    if (f.type == kRaw) size = size_t(end_ - v);
  } else {
    size = size_t(fixed);
  }
  // A value claiming more bytes than remain in the entry makes the record bad instead of reading
  // past it.
  if (size_t(end_ - v) < size) return bad_ = true, false;
  f.value = std::string_view(reinterpret_cast<const char*>(v), size);
  p_ = v + size;
  return true;
}

// Reads 4 bytes at kEntryHeader without checking the length; callers must pass a whole entry.
uint32_t recordRowId(const uint8_t* entry) { return be32(entry + kEntryHeader); }

// Walks every field and discards them. The record is good only if the walk reached the end without
// a bad field; a record with no fields is good.
bool checkRecord(const uint8_t* entry, size_t length) {
  FieldReader r(entry, length);
  Field f;
  while (r.next(f)) {
  }
  return !r.bad();
}

// Returns the first field with that column. On false, field may still hold the last field that was
// read.
bool findField(const uint8_t* entry, size_t length, int column, Field& field) {
  FieldReader r(entry, length);
  while (r.next(field))
    if (field.column == column) return true;
  return false;
}

// The 0x00 of NULL sorts before the 0x01 of any value. For integers, flipping the sign bit of
// big-endian two's complement orders them: -1 (FF FF FF FF) becomes 7F FF FF FF, and 1 becomes 80
// 00 00 01. For negative floats every byte is inverted, so larger magnitudes sort first; positive
// floats only get the sign bit flipped. Example: -2.0f (C0000000) becomes 3F FF FF FF, which sorts
// below 1.0f (3F800000) becoming BF 80 00 00. kTimestamp has no case and returns false.
bool appendKeyPart(std::string& key, const Field* f) {
  if (!f) {
    key.push_back('\0');
    return true;
  }
  key.push_back('\1');
  const auto* v = reinterpret_cast<const uint8_t*>(f->value.data());
  const size_t n = f->value.size();
  switch (f->type) {
    case kSmallInt: case kInteger: case kLongChar: case kLongBinary:
      key.push_back(char(v[0] ^ 0x80));
      key.append(f->value.substr(1));
      return true;
    case kChar: case kRaw:
      appendCollated(key, f->value);
      return true;
    case kFloat: case kDouble:
      if (v[0] & 0x80) {
        for (size_t i = 0; i < n; ++i) key.push_back(char(~v[i]));
      } else {
        key.push_back(char(v[0] ^ 0x80));
        key.append(f->value.substr(1));
      }
      return true;
    case kDate: case kTime: case kBoolean:
      key.append(f->value);
      return true;
  }
  return false;
}

// Without key columns the key is the 4 big-endian row-id bytes, so the key order is row-id order.
// A key column missing from the record adds a NULL part instead of failing.
bool recordKey(const uint8_t* entry, size_t length, const std::vector<int>& keyColumns, std::string& key) {
  key.clear();
  if (keyColumns.empty()) {
    if (length < 10) return false;
    key.assign(reinterpret_cast<const char*>(entry + kEntryHeader), 4);
    return true;
  }
  for (int c : keyColumns) {
    Field f;
    bool found = findField(entry, length, c, f);
    if (!appendKeyPart(key, found ? &f : nullptr)) return false;
  }
  return true;
}

// The length word stays zero until finish writes it.
RecordBuilder::RecordBuilder(uint32_t transaction, uint32_t rowId) : bytes_(10, '\0') {
  auto* p = reinterpret_cast<uint8_t*>(bytes_.data());
  p[2] = kLive;
  // Only the low 24 bits of the transaction fit in bytes 3 to 5.
  putBe24(p + 3, transaction & kTxnMask);
  putBe32(p + 6, rowId);
}

// A length word is written only for kChar and kRaw. A fixed-size value is appended as given, so
// the caller must supply exactly its stored size.
void RecordBuilder::add(int column, int type, std::string_view value) {
  bytes_.push_back(char(column));
  bytes_.push_back(char(type));
  if (fixedSize(type) == 0) {
    uint8_t n[4];
    putBe32(n, uint32_t(value.size()));
    bytes_.append(reinterpret_cast<char*>(n), 4);
  }
  bytes_.append(value);
}

const std::string& RecordBuilder::finish() {
  // The length covers the head and all fields added so far.
  putBe16(reinterpret_cast<uint8_t*>(bytes_.data()), uint16_t(bytes_.size() > 0xFFFF ? 0xFFFF : bytes_.size()));
  return bytes_;
}

std::string storeInt16(int16_t v) {
  std::string s(2, '\0');
  putBe16(reinterpret_cast<uint8_t*>(s.data()), uint16_t(v));
  return s;
}
std::string storeInt32(int32_t v) {
  std::string s(4, '\0');
  putBe32(reinterpret_cast<uint8_t*>(s.data()), uint32_t(v));
  return s;
}
// The float's bit pattern stored big-endian, like an integer.
std::string storeFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return storeInt32(int32_t(bits));
}
std::string storeDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  // The high word goes first, so the 8 bytes are the double's bits in big-endian order, which
  // loadNumber reassembles.
  return storeInt32(int32_t(bits >> 32)) + storeInt32(int32_t(bits));
}
std::string storeTriple(int16_t a, int16_t b, int16_t c) { return storeInt16(a) + storeInt16(b) + storeInt16(c); }

// The cast to int16_t or int32_t sign-extends the big-endian bits.
int64_t loadInteger(int type, std::string_view stored) {
  const auto* b = reinterpret_cast<const uint8_t*>(stored.data());
  if (type == kSmallInt && stored.size() == 2) return int16_t(be16(b));
  if (type == kInteger && stored.size() == 4) return int32_t(be32(b));
  return 0;
}

// Integers are widened through loadInteger. A float or double is rebuilt from its big-endian bit
// pattern.
double loadNumber(int type, std::string_view stored) {
  const auto* b = reinterpret_cast<const uint8_t*>(stored.data());
  if (type == kSmallInt || type == kInteger) return double(loadInteger(type, stored));
  if (type == kFloat && stored.size() == 4) {
    const uint32_t bits = be32(b);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  if (type == kDouble && stored.size() == 8) {
    const uint64_t bits = uint64_t(be32(b)) << 32 | be32(b + 4);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  return 0;
}

}  // namespace zv::db
