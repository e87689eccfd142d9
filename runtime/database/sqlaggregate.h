// Reduction of rows to one row per group: COUNT(*), SUM, AVG, MIN, MAX and
// plain columns taken from the group's first row.
//
// Promises: a group is a run of consecutive rows whose group cell is byte
// for byte equal (all rows, when there is no group cell); COUNT(*) counts
// the group's rows; SUM, AVG, MIN and MAX read only smallint, integer, float
// and double values, and AVG divides by the rows that gave one; a group
// without any such value has NULL for AVG, MIN and MAX and 0 for SUM.
// Without a group cell there is always one row, even for no rows at all.
// Asks of the sort: rows ordered so that groups are consecutive (sqlsort.h).
#pragma once
#include <string>
#include <vector>

#include "database/sqlparse.h"
#include "database/sqlrow.h"

namespace zv::db {

struct AggregateItem {
  int kind = kItemColumn;
  size_t cell = 0;  // the plain column's or the argument's cell
};

class Aggregator {
 public:
  Aggregator(std::vector<AggregateItem> items, int groupCell);
  void add(const RowView& row);
  // The result rows, one cell per item.
  std::vector<std::string> finish();

 private:
  struct State {
    int64_t rows = 0;
    int64_t counted = 0;
    double sum = 0, mean = 0, low = 0, high = 0;
    Value first;
  };
  void emit();

  std::vector<AggregateItem> items_;
  int groupCell_;
  bool open_ = false;
  int groupType_ = 0;
  std::string groupBytes_;
  std::vector<State> states_;
  std::vector<std::string> out_;
};

}  // namespace zv::db
