// The database engine against SQLite on the same work, same build, same run.
// Each figure is our time divided by SQLite's: below 1.0 we are faster.
// SQLite runs with its defaults (rollback journal, full synchronous commits).
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "database/engine.h"

using namespace zv::db;
namespace fsys = std::filesystem;

namespace {

// Times one call of work on the steady clock; unlike bestRatio, there is no repeat and no best-of.
double seconds(const std::function<void()>& work) {
  auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Any failed step ends the whole run with exit status 1, so no ratio is ever printed from
// half-done work.
void must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "database_bench: %s failed\n", what);
    std::exit(1);
  }
}

// The SQL text itself serves as the failure message.
void exec(sqlite3* db, const char* sql) { must(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }

// Multiplying by 7919 modulo 100003 scatters the names: i = 13 gives 102947 % 100003 = 2944, so
// "name2944".
std::string name(int i) { return "name" + std::to_string(i * 7919 % 100003); }
// Only 977 distinct cities repeat; i = 1000 gives "city of 23".
std::string city(int i) { return "city of " + std::to_string(i % 977); }

// One directory per process id under the temporary folder; the destructor removes it with every
// file in it when main returns.
struct Paths {
  fsys::path dir = fsys::temp_directory_path() / ("zvdb-bench-" + std::to_string(getpid()));
  Paths() { fsys::create_directories(dir); }
  ~Paths() { fsys::remove_all(dir); }
  std::string operator()(const char* file) const { return (dir / file).string(); }
};

// The ratio is our seconds over SQLite's, so below 1.0 means ours took less time.
void report(const char* what, double ours, double theirs) {
  std::printf("database %-44s %7.3f s vs SQLite %7.3f s  ratio %.2f\n", what, ours, theirs, ours / theirs);
}

// Rows (integer key, two text columns) inserted in one transaction; returns
// the open database.
void fillOurs(Database& db, const std::string& path, int rows) {
  // All rows go in before the single commit, so the whole fill is one transaction.
  must(db.create(path), "create");
  must(db.createTable("t", {{"id", kInteger, true}, {"name", kChar}, {"city", kChar}}, {0}), "create table");
  for (int i = 0; i < rows; ++i)
    must(db.insertRow("t", {{"id", std::to_string(i)}, {"name", name(i)}, {"city", city(i)}}), "insert");
  must(db.commit(), "commit");
}

// The handle is returned through db and left open; the caller runs its later tests on it and
// closes it.
void fillSqlite(sqlite3*& db, const std::string& path, int rows) {
  must(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "sqlite open");
  exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR, city VARCHAR)");
  exec(db, "BEGIN");
  sqlite3_stmt* st;
  // Prepared once and reset after each step, so every row reuses the statement with new bindings.
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?)", -1, &st, nullptr);
  for (int i = 0; i < rows; ++i) {
    // The same text-to-value work as ours: the key arrives as text.
    const std::string id = std::to_string(i), n = name(i), c = city(i);
    // The key is parsed back from text with atoi, matching the parsing ours does on its text
    // input.
    sqlite3_bind_int(st, 1, std::atoi(id.c_str()));
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because n and c are destroyed
    // at the end of each iteration.
    sqlite3_bind_text(st, 2, n.c_str(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, c.c_str(), int(c.size()), SQLITE_TRANSIENT);
    must(sqlite3_step(st) == SQLITE_DONE, "sqlite insert");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  exec(db, "COMMIT");
}

// Builds a key as a byte 1 followed by the value big-endian with the sign bit flipped, so byte
// order matches numeric order: -1 gives 7F FF FF FF and 0 gives 80 00 00 00.
std::string intKey(int32_t v) {
  std::string key = "\1";
  key += char((uint32_t(v) >> 24) ^ 0x80);
  key += char(uint32_t(v) >> 16);
  key += char(uint32_t(v) >> 8);
  key += char(v);
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  Paths paths;
  const int kRows = 100000, kLookups = 100000, kScanRows = 1000000, kSmall = 1000;

  // 1. 100,000 rows in one transaction, then committed.
  {
    Database ours;
    sqlite3* theirs = nullptr;
    // Each side runs once, ours first; the two are not alternated.
    double a = seconds([&] { fillOurs(ours, paths("insert.zv"), kRows); });
    double b = seconds([&] { fillSqlite(theirs, paths("insert.sq"), kRows); });
    report("insert 100,000 rows, one transaction", a, b);

    // 2. 100,000 point look-ups by primary key.
    long sumA = 0, sumB = 0;
    a = seconds([&] {
      for (int i = 0; i < kLookups; ++i) {
        // Since 7 and 100000 share no factor, i * 7 % kRows visits every key exactly once over the
        // 100000 look-ups; for example i = 14286 gives 100002 % 100000 = 2.
        RowCursor c(ours, "t", intKey(i * 7 % kRows));
        must(c.next(), "look-up");
        Value v;
        // Column 1 is name here, as column 0 is in the SQLite query, so the two sums add up the
        // same lengths and the check can compare them.
        c.value(1, v);
        sumA += long(v.bytes.size());
      }
    });
    sqlite3_stmt* st;
    sqlite3_prepare_v2(theirs, "SELECT name, city FROM t WHERE id = ?", -1, &st, nullptr);
    b = seconds([&] {
      for (int i = 0; i < kLookups; ++i) {
        sqlite3_bind_int(st, 1, i * 7 % kRows);
        must(sqlite3_step(st) == SQLITE_ROW, "sqlite look-up");
        sumB += sqlite3_column_bytes(st, 0);
        sqlite3_reset(st);
      }
    });
    sqlite3_finalize(st);
    must(sumA == sumB, "same look-up results");
    report("100,000 point look-ups by primary key", a, b);

    // 4. 1,000 small transactions, each flushed to the disk.
    a = seconds([&] {
      for (int i = 0; i < kSmall; ++i) {
        must(ours.insertRow("t", {{"id", std::to_string(kRows + i)}, {"name", name(i)}, {"city", city(i)}}), "insert");
        must(ours.commit(), "commit");
      }
    });
    sqlite3_prepare_v2(theirs, "INSERT INTO t VALUES (?, ?, ?)", -1, &st, nullptr);
    // No BEGIN is issued here, so each SQLite step commits as its own transaction, matching the
    // one commit per row on our side.
    b = seconds([&] {
      for (int i = 0; i < kSmall; ++i) {
        const std::string n = name(i), c = city(i);
        sqlite3_bind_int(st, 1, kRows + i);
        sqlite3_bind_text(st, 2, n.c_str(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, c.c_str(), int(c.size()), SQLITE_TRANSIENT);
        must(sqlite3_step(st) == SQLITE_DONE, "sqlite insert");
        sqlite3_reset(st);
      }
    });
    sqlite3_finalize(st);
    report("1,000 small transactions (rate: inverse)", a, b);
    sqlite3_close(theirs);
  }

  // 3. A full scan of 1,000,000 rows.
  {
    Database ours;
    sqlite3* theirs = nullptr;
    fillOurs(ours, paths("scan.zv"), kScanRows);
    fillSqlite(theirs, paths("scan.sq"), kScanRows);
    // Closed and reopened so the scan starts from the file and not from pages still held after the
    // fill.
    must(ours.close() && ours.open(paths("scan.zv")), "reopen");
    long sumA = 0, sumB = 0;
    double a = seconds([&] {
      RowCursor c(ours, "t");
      while (c.next()) {
        Value v;
        // Column 1 is name on both sides, since the SQLite query selects id, name, city.
        c.value(1, v);
        sumA += long(v.bytes.size());
      }
    });
    sqlite3_stmt* st;
    sqlite3_prepare_v2(theirs, "SELECT id, name, city FROM t", -1, &st, nullptr);
    double b = seconds([&] {
      while (sqlite3_step(st) == SQLITE_ROW) sumB += sqlite3_column_bytes(st, 1);
    });
    sqlite3_finalize(st);
    sqlite3_close(theirs);
    must(sumA == sumB, "same scan results");
    report("full scan of 1,000,000 rows", a, b);
  }

  // 5. Memory: a large database scanned end to end within the cache budget.
  {
    // The file size in MiB comes from the first argument; it defaults to 1024.
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 1024;
    // 2048 pages make 16 MiB, which means 8192 bytes a page, as the printed figure also computes.
    const size_t budget = 2048;  // pages: 16 MiB
    Database ours;
    must(ours.create(paths("big.zv")), "create");
    must(ours.createTable("big", {{"id", kInteger}, {"pad", kChar}}, {0}), "create table");
    ours.pager().setCacheBudget(budget);
    const std::string pad(1900, 'p');
    // Each row counts as about 2000 bytes: 1024 MiB gives 1073741824 / 2000 = 536870 rows.
    const long rows = megabytes * 1024 * 1024 / 2000;
    for (long i = 0; i < rows; ++i) {
      must(ours.insertRow("big", {{"id", std::to_string(i)}, {"pad", pad}}), "insert");
      // A commit every 20000 rows, at i = 19999, 39999 and so on, keeps each transaction bounded.
      if (i % 20000 == 19999) must(ours.commit(), "commit");
    }
    must(ours.close() && ours.open(paths("big.zv")), "reopen");
    // Set again after the reopen, so the scan whose peak is reported runs under the same budget.
    ours.pager().setCacheBudget(budget);
    long seen = 0;
    double a = seconds([&] {
      RowCursor c(ours, "big");
      while (c.next()) ++seen;
    });
    // The scan must see exactly the rows inserted, or the timing means nothing.
    must(seen == rows, "every big row");
    std::printf("database scan of a %ld MiB file (%u pages) in %.1f s: at most %zu pages cached, budget %zu pages (%zu MiB)\n",
                megabytes, ours.pager().pageCount(), a, ours.pager().peakCachedPages(), budget, budget * 8192 / 1048576);
  }
  return 0;
}
