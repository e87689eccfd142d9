// Walking a result through the database classes (cursorMoveNext and three
// field getters per row, as an image does) against SQLite's step and column
// calls on the same rows, same build, same run.  The figure is our time over
// SQLite's, best of three turns each.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchclock.h"
#include "database/engine.h"
#include "dbclasses/databaseclasses.h"
#include "dbclasses/dbobjects.h"
#include "files/fileclasses.h"
#include "files/folderitem.h"
#include "objects/folderpath.h"
#include "objects/objectclasses.h"
#include "values/valueclasses.h"

using namespace zv;
namespace fsys = std::filesystem;

namespace {

// Any failure ends the run with exit status 1 and names the step that failed.
void must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "dbclasses_bench: %s failed\n", what);
    std::exit(1);
  }
}

void exec(sqlite3* db, const std::string& sql) {
  must(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sql.c_str());
}

// In 64 bits: i * 7919 passes 2^31 long before the last row, and a signed
// overflow there let the optimiser run the filling loop past its end.
std::string name(long i) { return "name " + std::to_string(int64_t(i) * 7919 % 1000003); }

// Both stores get identical rows in the same loop; SQLite's go in inside one transaction, and ours
// is closed at the end so the classes open it afresh.
void fill(const std::string& ours, sqlite3* theirs, long rows) {
  db::Database db;
  must(db.create(ours), "create");
  must(db.createTable("big", {{"id", db::kInteger, true}, {"name", db::kChar}, {"amount", db::kInteger}}, {0}),
       "create table");
  exec(theirs, "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount INTEGER)");
  exec(theirs, "BEGIN");
  sqlite3_stmt* st;
  sqlite3_prepare_v2(theirs, "INSERT INTO big VALUES (?, ?, ?)", -1, &st, nullptr);
  for (long i = 0; i < rows; i++) {
    const std::string n = name(i);
    must(db.insertRow("big", {{"id", std::to_string(i)}, {"name", n}, {"amount", std::to_string(i % 1000)}}),
         "insert");
    sqlite3_bind_int(st, 1, int(i));
    sqlite3_bind_text(st, 2, n.c_str(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 3, int(i % 1000));
    must(sqlite3_step(st) == SQLITE_DONE, "sqlite insert");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  exec(theirs, "COMMIT");
  must(db.close(), "close");
}

// Returns the sum of the numbers and text lengths, to check both sides.
long long ourWalk(DatabaseObject* db, STRING sql) {
  // The select gives a cursor; its three fields are fetched once, by 1-based index, and reused on
  // every row.
  auto* c = reinterpret_cast<CursorObject*>(databaseSQLSelect(db, sql));
  must(c != nullptr, "select");
  auto* id = reinterpret_cast<FieldObject*>(cursorGetFieldByIndex(c, 1));
  auto* text = reinterpret_cast<FieldObject*>(cursorGetFieldByIndex(c, 2));
  auto* amount = reinterpret_cast<FieldObject*>(cursorGetFieldByIndex(c, 3));
  long long sum = 0;
  // EOF is tested before each row is read, and MoveNext runs after it, so an empty result adds
  // nothing.
  for (; !cursorEOFGetter(c, 0); cursorMoveNext(c)) {
    // id plus amount, the same two numbers SQLite reads from its columns 0 and 2.
    sum += cursorFieldIntegerValueGetter(id, 0) + cursorFieldIntegerValueGetter(amount, 0);
    STRING s = cursorFieldStringValueGetter(text, 0);
    sum += stringLength(s);
    // Each string from the getter is unlocked once its length has been counted.
    stringUnlock(s);
  }
  // The fields are released before the cursor they came from.
  for (FieldObject* f : {id, text, amount}) unlockObject(&f->header);
  unlockObject(&c->header);
  return sum;
}

long long theirWalk(sqlite3* db, const char* sql) {
  sqlite3_stmt* st;
  must(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sql);
  long long sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 2);
    // Asking for the text first makes the following byte count that of the text form.
    sqlite3_column_text(st, 1);
    sum += sqlite3_column_bytes(st, 1);
  }
  sqlite3_finalize(st);
  return sum;
}

}  // namespace

int main() {
  const fsys::path dir = fsys::temp_directory_path() / ("zvdbclasses-bench-" + std::to_string(getpid()));
  fsys::create_directories(dir);
  // Class tables go in before any object is created through them.
  installClassTables({objectClasses(), valueClasses(), fileClasses(), databaseClasses()});
  setFolderItemPathHook([](Object* item) { return folderItemPath(reinterpret_cast<FolderItem*>(item)); });

  const long kRows = 1000000;
  sqlite3* theirs = nullptr;
  must(sqlite3_open((dir / "walk.sq").c_str(), &theirs) == SQLITE_OK, "sqlite open");
  // Filled before opening through the classes; fill has already closed its own handle on the file.
  fill((dir / "walk.zv").string(), theirs, kRows);
  FolderItem* item = newFolderItem((dir / "walk.zv").string());
  auto* ours = reinterpret_cast<DatabaseObject*>(openZOVADatabase(&item->header));
  must(ours != nullptr, "open through the classes");

  const char* sql = "select id, name, amount from big";
  STRING text = stringFromText(sql);
  long long a = 0, b = 0;
  // t0 covers all three turns, and the printout reports that total next to the ratio.
  const double t0 = now();
  // The fill step is empty because both walks only read, so nothing needs restoring between turns.
  const double ratio = bestRatio([] {}, [&] { a = ourWalk(ours, text); }, [&] { b = theirWalk(theirs, sql); }, 3);
  // Equal sums show both sides read the same ids, amounts and text lengths.
  must(a == b, "the same rows on both sides");
  std::printf("dbclasses walking 1,000,000 rows, MoveNext and three field getters  ratio %.2f  (three turns took %.1f s)\n",
              ratio, now() - t0);
  // The string, the database and the folder item are released before the directory is removed.
  stringUnlock(text);
  unlockObject(&ours->header);
  unlockObject(&item->header);
  sqlite3_close(theirs);
  fsys::remove_all(dir);
  return 0;
}
