// Records of table leaves: the row id and the typed fields after the entry
// header, each field's stored form and its key encoding.
//
// Promise: a reader never looks outside the entry it was given; a field whose
// type is unknown or whose value runs past the entry makes the record bad
// (checkRecord false), never a crash.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::db {

enum FieldType : uint8_t {
  kSmallInt = 2,
  kInteger = 3,
  kChar = 5,
  kFloat = 6,
  kDouble = 7,
  kDate = 8,
  kTime = 9,
  kTimestamp = 10,
  kBoolean = 12,
  kRaw = 14,
  kLongChar = 15,
  kLongBinary = 16,
};

// Types a table column may have.
bool isColumnType(int type);

// One field: column, type, and its value bytes (after a length word for the
// length-prefixed types, so value is the text itself).
struct Field {
  uint8_t column = 0;
  uint8_t type = 0;
  std::string_view value;
};

// Walks the fields of a record entry (entry points at the entry header).
class FieldReader {
 public:
  FieldReader(const uint8_t* entry, size_t length);
  bool next(Field& field);  // false at the end or on a bad field
  bool bad() const { return bad_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  bool bad_ = false;
};

uint32_t recordRowId(const uint8_t* entry);
bool checkRecord(const uint8_t* entry, size_t length);
bool findField(const uint8_t* entry, size_t length, int column, Field& field);

// Appends one column's part of a key: 0x00 for NULL (field null), else 0x01
// and the key encoding.  False for a type without a key encoding.
bool appendKeyPart(std::string& key, const Field* field);
// The record's key over keyColumns, or its 4 row-id bytes when there are none.
bool recordKey(const uint8_t* entry, size_t length, const std::vector<int>& keyColumns, std::string& key);

// Building a record: entry header, row id, then fields in column order.
class RecordBuilder {
 public:
  RecordBuilder(uint32_t transaction, uint32_t rowId);
  void add(int column, int type, std::string_view value);  // value in stored form
  // The finished entry; its length word saturates above 65535 (callers refuse
  // records that long anyway).
  const std::string& finish();
  std::string take() { return finish(), std::move(bytes_); }
  size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// Stored forms.
std::string storeInt16(int16_t v);
std::string storeInt32(int32_t v);
std::string storeFloat(float v);
std::string storeDouble(double v);
std::string storeTriple(int16_t a, int16_t b, int16_t c);  // date, time

// Reading them back; a value of another type or length reads as 0.
int64_t loadInteger(int type, std::string_view stored);  // smallint, integer
double loadNumber(int type, std::string_view stored);    // the four numeric types

}  // namespace zv::db
