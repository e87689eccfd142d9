/*
 * Reduces a stream of rows to result rows, one per run of rows whose group cell has the same type
 * and bytes, or one in all when groupCell is negative. Each call to add folds a row into one State
 * per item; a change of group first calls emit, which writes one cell per item, appends the row to
 * out_ and resets every State. The finish call closes the last open group and hands the collected
 * rows over, so it comes after the last add.
 */
#include "database/sqlaggregate.h"

namespace zv::db {

namespace {

// Only the four numeric types yield a value; any other type returns false with out untouched, and
// the caller then skips the cell for SUM, AVG, MIN and MAX.
bool numberOf(const RowView& row, size_t cell, double& out) {
  const int type = row.type(cell);
  if (type != kSmallInt && type != kInteger && type != kFloat && type != kDouble) return false;
  out = loadNumber(type, row.bytes(cell));
  return true;
}

}  // namespace

Aggregator::Aggregator(std::vector<AggregateItem> items, int groupCell)
    : items_(std::move(items)), groupCell_(groupCell), states_(items_.size()) {}

void Aggregator::add(const RowView& row) {
  if (groupCell_ >= 0) {
    const int type = row.type(size_t(groupCell_));
    const std::string_view bytes = row.bytes(size_t(groupCell_));
    // The previous group's key must be compared before it is overwritten below; emit also clears
    // open_, so the row that starts the new group counts as its first. For group cells a, a, b,
    // the group is emitted when b arrives.
    if (open_ && (type != groupType_ || bytes != groupBytes_)) emit();
    groupType_ = type;
    groupBytes_.assign(bytes);
  }
  // Read before open_ is set, so plain columns keep the value from the first row of each group.
  const bool first = !open_;
  open_ = true;
  for (size_t i = 0; i < items_.size(); ++i) {
    State& s = states_[i];
    const AggregateItem& item = items_[i];
    // Every row counts here, numeric or not, and this is what COUNT(*) reports.
    ++s.rows;
    if (item.kind == kItemColumn) {
      if (first) s.first = row.value(item.cell);
      continue;
    }
    double x;
    if (item.kind == kItemCount || !numberOf(row, item.cell, x)) continue;
    ++s.counted;
    s.sum += x;
    // The mean is kept as a running mean rather than as sum over count: for values 2 and 4 it goes
    // (0*0+2)/1 = 2, then (1*2+4)/2 = 3.
    s.mean = (double(s.counted - 1) * s.mean + x) / double(s.counted);
    // The first counted value seeds low and high, since their zero defaults would otherwise win
    // over all-positive or all-negative values.
    if (s.counted == 1 || x < s.low) s.low = x;
    if (s.counted == 1 || x > s.high) s.high = x;
  }
}

void Aggregator::emit() {
  RowWriter w;
  w.begin(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    State& s = states_[i];
    switch (items_[i].kind) {
      case kItemColumn:
        if (s.first.null) w.null();
        else w.add(s.first.type, s.first.bytes);
        break;
      // The row count is written as a 32-bit integer.
      case kItemCount: w.add(kInteger, storeInt32(int32_t(s.rows))); break;
      case kItemSum: w.add(kDouble, storeDouble(s.sum)); break;
      case kItemAverage:
      case kItemMin:
      case kItemMax: {
        const int kind = items_[i].kind;
        // With no numeric value in the group, AVG, MIN and MAX are NULL, while SUM above keeps its
        // starting 0.
        if (!s.counted) w.null();
        else w.add(kDouble, storeDouble(kind == kItemAverage ? s.mean : kind == kItemMin ? s.low : s.high));
        break;
      }
    }
    // Resetting here lets the next group start from zeroed counters and an empty first value.
    s = State{};
  }
  out_.push_back(w.finish());
  open_ = false;
}

std::vector<std::string> Aggregator::finish() {
  // Without a group cell, a row is emitted even when add was never called, giving COUNT 0 and SUM
  // 0. With a group cell and no rows, no row is emitted.
  if (open_ || groupCell_ < 0) emit();
  return std::move(out_);
}

}  // namespace zv::db
