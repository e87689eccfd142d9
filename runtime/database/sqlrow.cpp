/*
 * Builds and reads the flat row blocks a SELECT gathers, and orders one cell of two rows.
 * RowWriter writes a header of size, cell count and per-cell offsets, then each cell as a type
 * byte plus its bytes; RowView reads that layout in place.
 */
#include "database/sqlrow.h"

#include "base/bytes.h"
#include "database/collation.h"

namespace zv::db {

namespace {

bool integral(int type) { return type == kSmallInt || type == kInteger; }
bool real(int type) { return type == kFloat || type == kDouble; }
bool textual(int type) { return type == kChar || type == kTimestamp || type == kRaw || type == kLongChar; }

const uint8_t* raw(std::string_view b) { return reinterpret_cast<const uint8_t*>(b.data()); }

template <typename T>
int order(T a, T b) { return a < b ? -1 : a > b ? 1 : 0; }

// On a shared prefix the shorter string sorts first: "ab" against "abc" gives order(2, 3) = -1.
int collate(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = kCollation[uint8_t(a[i])], y = kCollation[uint8_t(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return order(a.size(), b.size());
}

}  // namespace

void RowWriter::begin(size_t cells) {
  cells_ = cells;
  next_ = 0;
  valueBytes_ = 0;
  // The header is 8 bytes plus 4 per offset, so 16 bytes for 2 cells; finish fills in the size
  // word.
  row_.assign(8 + 4 * cells, '\0');
  const uint32_t n = uint32_t(cells);
  std::memcpy(&row_[4], &n, 4);
}

void RowWriter::add(int type, std::string_view bytes) {
  const uint32_t at = uint32_t(row_.size());
  // Offsets point at the type byte: with 2 cells, a 4-byte integer added first lands at 16 and a
  // following NULL at 21.
  std::memcpy(&row_[8 + 4 * next_++], &at, 4);
  row_.push_back(char(type));
  row_.append(bytes);
  valueBytes_ += bytes.size();
}

const std::string& RowWriter::finish() {
  while (next_ < cells_) null();
  const uint32_t size = uint32_t(row_.size());
  std::memcpy(&row_[0], &size, 4);
  return row_;
}

Value RowView::value(size_t i) const {
  if (null(i)) return Value{};
  return Value{false, type(i), std::string(bytes(i))};
}

int compareCells(const RowView& a, const RowView& b, size_t cell) {
  const int ta = a.type(cell), tb = b.type(cell);
  // Type 0 is NULL: two NULLs tie, and a NULL sorts before any value.
  if (ta == 0 || tb == 0) return order(ta != 0, tb != 0);
  const std::string_view x = a.bytes(cell), y = b.bytes(cell);
  if (integral(ta) && integral(tb)) return order(loadInteger(ta, x), loadInteger(tb, y));
  if ((integral(ta) || real(ta)) && (integral(tb) || real(tb))) {
    const double u = loadNumber(ta, x), v = loadNumber(tb, y);
    // NaN sorts after every number, and equal to itself.
    if (u != u || v != v) return order(u != u, v != v);
    return order(u, v);
  }
  // Mixed non-numeric types order by type code, except textual types, which collate with one
  // another.
  if (ta != tb && !(textual(ta) && textual(tb))) return order(ta, tb);
  if (textual(ta)) return collate(x, y);
  if (ta == kDate || ta == kTime) {
    for (size_t k = 0; k + 2 <= x.size() && k + 2 <= y.size(); k += 2) {
      const int c = order(int16_t(be16(raw(x) + k)), int16_t(be16(raw(y) + k)));
      if (c) return c;
    }
    return order(x.size(), y.size());
  }
  const int c = std::memcmp(x.data(), y.data(), x.size() < y.size() ? x.size() : y.size());
  return c ? (c < 0 ? -1 : 1) : order(x.size(), y.size());
}

}  // namespace zv::db
