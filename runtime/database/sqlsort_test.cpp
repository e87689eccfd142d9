/*
 * Exercises Sorter through a memory file system. sortRows writes (key, seq, payload) rows with
 * RowWriter, sorts them on the key, and returns (key, seq) pairs, so tests can check key order,
 * tie order and the number of runs spilled. The tests cover run sizing, an oversized row, an
 * unspilled sort and unsorted pass-through.
 */
#include "database/sqlsort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/memfiles.h"
#include "database/record.h"

using namespace zv::db;

namespace {

struct Fed {
  int key, seq;
  size_t payload;
};

// Rows of (key, seq, payload); only the key is compared.
std::vector<std::pair<int, int>> sortRows(MemFileSystem& fs, const std::vector<Fed>& rows, bool descending,
                                          size_t& runs) {
  // The tie cell is cell 0 again, so rows with equal keys still compare equal and are ordered by
  // arrival alone.
  Sorter sorter(fs, {{0, descending}}, 1);
  RowWriter w;
  for (auto& r : rows) {
    w.begin(3);
    w.add(kInteger, storeInt32(r.key));
    w.add(kInteger, storeInt32(r.seq));
    w.add(kChar, std::string(r.payload, 'p'));
    EXPECT_TRUE(sorter.add(w.finish(), w.valueBytes()));
  }
  EXPECT_TRUE(sorter.finish());
  runs = sorter.runsWritten();
  std::vector<std::pair<int, int>> out;
  RowView v;
  while (sorter.next(v)) {
    Value k = v.value(0), s = v.value(1);
    out.push_back({std::stoi(valueText(k)), std::stoi(valueText(s))});
  }
  EXPECT_FALSE(sorter.failed());
  return out;
}

TEST(SqlSort, RunsHoldAtMost64000BytesAndEqualKeysComeLatestFirst) {
  MemFileSystem fs;
  std::vector<Fed> rows;
  // (i*37)%7 - 3 spreads keys over -3..3, so negative integers go through prefix()'s sign
  // handling.
  for (int i = 0; i < 5000; ++i) rows.push_back({(i * 37) % 7 - 3, i, 100});
  for (bool descending : {false, true}) {
    size_t runs = 0;
    auto out = sortRows(fs, rows, descending, runs);
    // 108 bytes of values a row: 592 rows fill a run.
    EXPECT_EQ(runs, (5000 + 591) / 592);
    ASSERT_EQ(out.size(), 5000u);
    for (size_t i = 1; i < out.size(); ++i) {
      const bool keyOrder = descending ? out[i - 1].first >= out[i].first : out[i - 1].first <= out[i].first;
      ASSERT_TRUE(keyOrder) << i;
      if (out[i - 1].first == out[i].first) {
        // Seq grows with arrival, so among equal keys seq must fall.
        ASSERT_GT(out[i - 1].second, out[i].second) << i;
      }
    }
  }
}

TEST(SqlSort, ARowLargerThanARunGetsARunOfItsOwn) {
  MemFileSystem fs;
  size_t runs = 0;
  // The middle row has 70008 value bytes. It forces a spill of the first row, then is spilled
  // alone before the third, and finish() spills the third: 3 runs.
  auto out = sortRows(fs, {{2, 0, 10}, {1, 1, 70000}, {0, 2, 10}}, false, runs);
  EXPECT_EQ(runs, 3u);
  EXPECT_EQ(out, (std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 0}}));
  // All in one run: nothing is written.
  const long before = fs.operations();
  out = sortRows(fs, {{2, 0, 10}, {2, 1, 10}, {1, 2, 10}}, false, runs);
  EXPECT_EQ(runs, 0u);
  // An unchanged operation count shows that no temporary file was created or written.
  EXPECT_EQ(fs.operations(), before);
  EXPECT_EQ(out, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 0}}));
}

TEST(SqlSort, UnsortedKeepsArrivalAcrossRuns) {
  MemFileSystem fs;
  Sorter sorter(fs, {}, 0, false);
  RowWriter w;
  for (int i = 0; i < 3000; ++i) {
    w.begin(1);
    // The numbers count down, so any sorting on the text would reverse the order. About 44 bytes a
    // row over 3000 rows is more than one run.
    w.add(kChar, std::to_string(2999 - i) + std::string(40, 'x'));
    ASSERT_TRUE(sorter.add(w.finish(), w.valueBytes()));
  }
  ASSERT_TRUE(sorter.finish());
  EXPECT_GT(sorter.runsWritten(), 1u);
  RowView v;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(sorter.next(v));
    ASSERT_EQ(std::string(v.bytes(0)), std::to_string(2999 - i) + std::string(40, 'x'));
  }
  // Asking again after the end must still give false.
  EXPECT_FALSE(sorter.next(v));
  EXPECT_FALSE(sorter.next(v));
}

}  // namespace
