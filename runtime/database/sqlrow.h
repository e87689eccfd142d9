// Rows as a SELECT holds them once read from the tables: a run of cells,
// each a type code and the value's stored bytes (type 0 for NULL), in one
// contiguous block that can be copied, written to a file and read back as is.
//
// Promises: a RowView reads only inside the block that the writer made;
// cells compare by type (NULL first, numbers by value, text by the
// collation table, dates and times field by field).
// Asks of the engine: the collation table and the stored forms (record.h).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "database/engine.h"

namespace zv::db {

// Layout: u32 size, u32 cell count, u32 offset of each cell, then the cells
// (one type byte, then the bytes).  Native byte order: rows never leave the
// process except through its own temporary files.
class RowWriter {
 public:
  void begin(size_t cells);
  void null() { add(0, {}); }
  void add(int type, std::string_view bytes);
  // Bytes of values added since begin.
  size_t valueBytes() const { return valueBytes_; }
  const std::string& finish();

 private:
  std::string row_;
  size_t cells_ = 0;
  size_t next_ = 0;
  size_t valueBytes_ = 0;
};

class RowView {
 public:
  RowView() = default;
  explicit RowView(const uint8_t* row) : row_(row) {}
  uint32_t size() const { return word(0); }
  uint32_t cells() const { return word(1); }
  int type(size_t i) const { return row_[word(2 + i)]; }
  bool null(size_t i) const { return type(i) == 0; }
  std::string_view bytes(size_t i) const {
    const uint32_t start = word(2 + i) + 1;
    const uint32_t end = i + 1 < cells() ? word(3 + i) : size();
    return {reinterpret_cast<const char*>(row_ + start), end - start};
  }
  Value value(size_t i) const;

 private:
  uint32_t word(size_t i) const {
    uint32_t v;
    std::memcpy(&v, row_ + 4 * i, 4);
    return v;
  }
  const uint8_t* row_ = nullptr;
};

int compareCells(const RowView& a, const RowView& b, size_t cell);

}  // namespace zv::db
