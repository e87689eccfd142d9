// The SQL layer against SQLite on the same queries over the same rows, same
// build, same run, neither side with an index on the columns queried.  Each
// figure is our time over SQLite's (best of three turns each): below 1.0 we
// are faster.  Both sides read every result row's values.
//
// SQLite orders text bytewise; ours orders it by the engine's collation
// table, its own rule, at about the same cost per comparison.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchclock.h"
#include "database/engine.h"
#include "database/sql.h"

using namespace zv::db;
namespace fsys = std::filesystem;

namespace {

void must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "sql_bench: %s failed\n", what);
    std::exit(1);
  }
}

void exec(sqlite3* db, const std::string& sql) {
  must(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sql.c_str());
}

struct Paths {
  fsys::path dir = fsys::temp_directory_path() / ("zvsql-bench-" + std::to_string(getpid()));
  Paths() { fsys::create_directories(dir); }
  ~Paths() { fsys::remove_all(dir); }
  std::string operator()(const char* file) const { return (dir / file).string(); }
};

// Texts in no particular order, mixed case, with repeats.
std::string name(long i) {
  static const char* const stems[] = {"Apple", "apple", "Berry", "cherry", "Date", "elder", "Fig", "grape"};
  return std::string(stems[i * 7 % 8]) + std::to_string(i * 7919 % 1000003);
}
std::string city(long i) { return "city of " + std::to_string(i % 977); }

// Rows of (id integer key, name char, city char, amount integer).
void fill(Database& ours, sqlite3* theirs, const char* table, long rows, long keys) {
  must(ours.createTable(table, {{"id", kInteger, true}, {"name", kChar}, {"city", kChar}, {"amount", kInteger}}, {0}),
       "create table");
  exec(theirs, std::string("CREATE TABLE ") + table + " (id INTEGER PRIMARY KEY, name TEXT, city TEXT, amount INTEGER)");
  exec(theirs, "BEGIN");
  sqlite3_stmt* st;
  sqlite3_prepare_v2(theirs, (std::string("INSERT INTO ") + table + " VALUES (?, ?, ?, ?)").c_str(), -1, &st, nullptr);
  for (long i = 0; i < rows; i++) {
    const std::string n = name(i), c = city(i);
    const long amount = i * 31 % keys;
    must(ours.insertRow(table, {{"id", std::to_string(i)}, {"name", n}, {"city", c}, {"amount", std::to_string(amount)}}),
         "insert");
    sqlite3_bind_int(st, 1, int(i));
    sqlite3_bind_text(st, 2, n.c_str(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, c.c_str(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 4, int(amount));
    must(sqlite3_step(st) == SQLITE_DONE, "sqlite insert");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  exec(theirs, "COMMIT");
  must(ours.commit(), "commit");
}

// Reads every row's fields; returns the number of rows and adds up the
// lengths of the texts, so that both sides can be checked against each other.
long ourQuery(Database& db, const std::string& sql, long& bytes) {
  auto cursor = select(db, sql);
  must(cursor != nullptr, sql.c_str());
  long rows = 0;
  const size_t fields = cursor->fieldCount();
  for (bool more = !cursor->bof() && !cursor->eof(); more; more = cursor->moveNext(), rows++)
    for (size_t f = 0; f < fields; f++) bytes += long(cursor->value(f).bytes.size() * (cursor->fieldType(f) == kChar));
  must(db.errorCode() == 0, "reading the result");
  return rows;
}

long theirQuery(sqlite3* db, const std::string& sql, long& bytes) {
  sqlite3_stmt* st;
  must(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK, sql.c_str());
  long rows = 0;
  const int fields = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    rows++;
    for (int f = 0; f < fields; f++) {
      if (sqlite3_column_type(st, f) == SQLITE_TEXT) {
        sqlite3_column_text(st, f);
        bytes += sqlite3_column_bytes(st, f);
      } else {
        sqlite3_column_int64(st, f);
      }
    }
  }
  sqlite3_finalize(st);
  return rows;
}

void compare(const char* what, Database& ours, sqlite3* theirs, const std::string& sql) {
  long rowsA = 0, rowsB = 0, bytesA = 0, bytesB = 0;
  const double t0 = now();
  const double ratio = bestRatio([] {}, [&] { bytesA = 0, rowsA = ourQuery(ours, sql, bytesA); },
                                 [&] { bytesB = 0, rowsB = theirQuery(theirs, sql, bytesB); }, 3);
  must(rowsA == rowsB && bytesA == bytesB, "the same result on both sides");
  std::printf("sql %-58s ratio %.2f  (%ld rows; three turns took %.1f s)\n", what, ratio, rowsA, now() - t0);
  std::fflush(stdout);
}

}  // namespace

int main() {
  Paths paths;
  const long kRows = 1000000, kJoinRows = 10000;
  Database ours;
  sqlite3* theirs = nullptr;
  must(ours.create(paths("sql.zv")), "create");
  must(sqlite3_open(paths("sql.sq").c_str(), &theirs) == SQLITE_OK, "sqlite open");
  const double t0 = now();
  fill(ours, theirs, "big", kRows, kRows);
  fill(ours, theirs, "a", kJoinRows, kJoinRows);
  fill(ours, theirs, "b", kJoinRows, kJoinRows);
  std::printf("sql filling 1,000,000 + 2 x 10,000 rows on both sides took %.1f s\n", now() - t0);

  compare("SELECT ... WHERE on a non-key column, 1,000,000 rows", ours, theirs,
          "select id, name from big where city = 'city of 5'");
  compare("ORDER BY a text column, 1,000,000 rows", ours, theirs, "select id, name from big order by name");
  compare("join 10,000 x 10,000 rows, equality with the key", ours, theirs,
          "select a.id, b.name from a, b where a.amount = b.id");
  compare("join 10,000 x 10,000 rows, equality of non-key columns", ours, theirs,
          "select a.id, b.name from a, b where a.amount = b.amount");
  sqlite3_close(theirs);
  return 0;
}
