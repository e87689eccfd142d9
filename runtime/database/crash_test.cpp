// Crash consistency: a scenario of mixed transactions is run once to count
// its file operations, then again for every k, with the k-th operation
// failing (a failing disk) or the machine stopping there (a crash that loses
// everything not flushed).  Every file left behind must open, hold sound
// trees, and hold exactly the transactions whose commit returned.
#include <gtest/gtest.h>

#include "database/check.h"
#include "database/engine.h"
#include "database/testing.h"

using namespace zv::db;

namespace {

// Runs the scenario until the file system faults; returns the table contents
// after each commit that succeeded (the first is the empty table).
std::vector<std::vector<std::string>> scenario(MemFileSystem& fs, int& attempted, bool record) {
  std::vector<std::vector<std::string>> committed;
  Database db(fs);
  db.pager().setCacheBudget(8);  // small, so spills happen mid-transaction
  attempted = 0;
  if (!db.open("c.db")) return committed;
  committed.push_back(record ? dumpRows(db, "t") : std::vector<std::string>{});
  const std::string pad(700, 'p');
  for (int txn = 0; txn < 36; ++txn) {
    for (int i = 0; i < 12; ++i)
      db.insertRow("t", {{"k", std::to_string(txn * 100 + i)}, {"v", pad + std::to_string(txn)}});
    if (txn % 2 == 1) {
      RowCursor c(db, "t");
      int n = 0;
      while (c.next())
        if (n++ % 3 == 0) c.deleteRow();
    }
    if (txn % 4 == 2) {
      RowCursor c(db, "t");
      if (c.next()) c.update({{"v", "changed"}});
    }
    ++attempted;
    if (txn % 5 == 4) {
      if (!db.rollback()) break;
      continue;
    }
    if (!db.commit()) break;
    committed.push_back(record ? dumpRows(db, "t") : std::vector<std::string>{});
  }
  db.close();
  return committed;
}

void seed(MemFileSystem& fs) {
  Database db(fs);
  ASSERT_TRUE(db.create("c.db"));
  ASSERT_TRUE(db.createTable("t", {{"k", kInteger}, {"v", kChar}}, {0}));
  ASSERT_TRUE(db.close());
}

TEST(Crash, EveryFailureAndCrashPointLeavesACommittedState) {
  MemFileSystem clean;
  seed(clean);
  const auto start = clean.bytes("c.db");
  const long before = clean.operations();
  int attempted;
  auto all = scenario(clean, attempted, true);
  ASSERT_EQ(all.size(), 30u);  // empty, and 29 commits (seven rollbacks)
  const long total = clean.operations() - before;
  ASSERT_GT(total, 500);
  int points = 0;
  for (int mode = 0; mode < 2; ++mode) {
    for (long k = 1; k <= total; ++k) {
      MemFileSystem fs;
      fs.put("c.db", start);
      fs.failAfter(k);
      const size_t done = scenario(fs, attempted, false).size();
      if (mode == 1) fs.crash();
      fs.noFaults();
      Database db(fs);
      ASSERT_TRUE(db.open("c.db")) << "k=" << k << " mode=" << mode << ": " << db.errorMessage();
      std::string report;
      ASSERT_TRUE(checkDatabase(db, report)) << "k=" << k << " mode=" << mode << "\n" << report;
      auto rows = dumpRows(db, "t");
      // The transaction whose commit failed may have reached the disk whole.
      ASSERT_GE(done, 1u);
      const bool isLast = rows == all[done - 1];
      const bool isNext = done < all.size() && rows == all[done];
      EXPECT_TRUE(isLast || isNext) << "k=" << k << " mode=" << mode << " committed=" << done;
      ++points;
    }
  }
  EXPECT_GE(points, 1000);
}

}  // namespace
