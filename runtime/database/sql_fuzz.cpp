// Statements from the fuzzer's bytes against a small fixed database: the
// bytes as text, or a statement that a small grammar builds from them (so
// that most inputs get past the tokenizer into the parser and executor).
//
// Findings besides crashes and sanitizer reports: a call that fails without
// an error code or succeeds with one; a failed statement that changed a
// table; a database that fails the invariant check afterwards.
#include "database/sql.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "database/check.h"
#include "database/engine.h"
#include "database/memfiles.h"
#include "database/testing.h"

using namespace zv::db;

namespace {

// Aborts instead of returning, so the fuzzer records the input as a crash. The line and the failed
// condition are printed first.
#define EXPECT(cond)                                                 \
  do {                                                               \
    if (!(cond)) {                                                   \
      std::fprintf(stderr, "sql_fuzz: line %d: %s\n", __LINE__, #cond); \
      std::abort();                                                  \
    }                                                                \
  } while (0)

// The second name is bracketed, as a name with a space must be written in a statement.
const char* const kTables[] = {"t", "[My Table]"};

// Table t is keyed on column 0 (id); My Table has no key. Each gets 12 rows, and the final commit
// makes this state the one that rollback returns to.
void fixture(Database& db) {
  EXPECT(db.create("f.db"));
  EXPECT(db.createTable("t",
                        {{"id", kInteger, true},
                         {"s", kChar},
                         {"n", kSmallInt},
                         {"f", kDouble},
                         {"g", kFloat},
                         {"d", kDate},
                         {"tm", kTime},
                         {"b", kBoolean},
                         {"l", kLongChar}},
                        {0}));
  EXPECT(db.createTable("My Table", {{"k", kInteger}, {"v", kChar}, {"id", kInteger}}, {}));
  const char* const words[] = {"abc", "ABC", "b", "", "it's", "a%b", "zeta"};
  // Example, i = 5: id 15 and s "a%b"; n -1 since 5 % 4 is 1; f 1.5; no g since 5 % 5 is 0; d
  // "2001-6-3"; tm "5:30"; b "true" since 5 % 3 is nonzero. Only i = 1 and i = 7 get l, with 40
  // and 280 characters.
  for (int i = 0; i < 12; i++) {
    Assignments row = {{"id", std::to_string(i * 3)}, {"s", words[i % 7]}};
    if (i % 4) row.push_back({"n", std::to_string(i - 6)});
    if (i % 3) row.push_back({"f", std::to_string(i * 0.5 - 1)});
    if (i % 5) row.push_back({"g", std::to_string(i)});
    row.push_back({"d", "200" + std::to_string(i % 4) + "-" + std::to_string(1 + i % 12) + "-3"});
    row.push_back({"tm", std::to_string(i) + ":30"});
    if (i % 2) row.push_back({"b", i % 3 ? "true" : "false"});
    if (i % 6 == 1) row.push_back({"l", std::string(size_t(i) * 40, 'L')});
    EXPECT(db.insertRow("t", row));
    EXPECT(db.insertRow("My Table", {{"k", std::to_string(i % 5)}, {"v", words[(i * 5) % 7]}, {"id", std::to_string(i)}}));
  }
  EXPECT(db.commit());
}

// The fuzzer's bytes as choices.
class Choices {
 public:
  // Each choice takes one input byte. Once the bytes run out, every choice is 0, so generation
  // always ends.
  Choices(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
  bool empty() const { return p_ == end_; }
  // n must be positive; the byte is taken modulo n.
  int below(int n) { return empty() ? 0 : *p_++ % n; }
  template <class T, size_t N>
  const T& pick(const T (&a)[N]) { return a[below(int(N))]; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

const char* const kColumns[] = {"id", "s", "n", "f", "g", "d", "tm", "b", "l", "k", "v", "t.id", "t.s", "x.n",
                                "[My Table].k", "y.v", "nosuch", "*", "t.*", "S", "1x", "é"};
const char* const kOperators[] = {"=", "<", ">", "<=", ">=", "<>", "like", "not like", "is null", "is not null",
                                  "LIKE", "Is NoT nUlL", "between", "not", "is"};
const char* const kValues[] = {"'abc'", "'ABC'", "'a%'", "'%b%_'", "'it''s'", "3", "-1", "0.5", "-", "1.2.3",
                               "'2001-2-3'", "'10:30'", "'true'", "s", "t.id", "x.n", "''", "'%%%%%%%%%%a'",
                               "99999999999", "'", "[x"};
const char* const kAggregates[] = {"count(*)", "sum(n)", "avg(f)", "min(g)", "max(id)", "count(s)", "sum(s)",
                                   "avg(d)", "min(b)", "max(l)", "median(n)", "count(", "sum(n"};
const char* const kTokens[] = {"select", "from", "where", "and", "or", "order", "by", "group", "asc", "desc",
                               "insert", "into", "values", "update", "set", "delete", "create", "table", "alter",
                               "add", "primary", "key", "not", "null", "commit", "rollback", "(", ")", ",", ".",
                               "=", "<>", "<=", "*", "t", "[My Table]", "integer", "char", "varchar", "long",
                               "smallint", "double", "float", "date", "time", "boolean", "timestamp", "count"};

// One to six comparisons joined by "and" or "OR", each built from a column, an operator and a
// value picked from lists that include malformed entries.
std::string condition(Choices& c) {
  std::string s;
  const int n = 1 + c.below(6);
  for (int i = 0; i < n; i++) {
    if (i) s += c.below(2) ? " and " : " OR ";
    s += std::string(c.pick(kColumns)) + " " + c.pick(kOperators);
    s += std::string(" ") + c.pick(kValues);
  }
  return s;
}

// Bytes picking 0 to 2 (3 in 8) build a select, 3 to 6 an update, a delete, an insert or a
// create/alter, and 7 turns all remaining bytes into tokens.
std::string grammar(Choices& c) {
  std::string s;
  switch (c.below(8)) {
    case 0: case 1: case 2: {
      s = "select ";
      const int n = 1 + c.below(4);
      for (int i = 0; i < n; i++) s += std::string(i ? ", " : "") + (c.below(3) ? c.pick(kColumns) : c.pick(kAggregates));
      s += " from ";
      // A nonzero first byte picks t alone; otherwise a second byte chooses between the two join
      // orders.
      s += c.below(3) ? "t" : c.below(2) ? "t x, [My Table] y" : "[My Table], t";
      if (c.below(3)) s += " where " + condition(c);
      // order by and group by never appear together. group by is tried only when the order-by
      // choice was not 0, and that costs a second byte.
      if (c.below(3) == 0) {
        s += std::string(" order by ") + c.pick(kColumns) + (c.below(2) ? " desc" : "");
        if (c.below(2)) s += std::string(", ") + std::to_string(c.below(5)) + " asc";
      } else if (c.below(3) == 0) {
        s += std::string(" group by ") + c.pick(kColumns);
      }
      break;
    }
    case 3:
      s = std::string("update ") + c.pick(kTables) + " set " + c.pick(kColumns) + " = " + c.pick(kValues);
      if (c.below(2)) s += std::string(", ") + c.pick(kColumns) + " = " + c.pick(kValues);
      if (c.below(4)) s += " where " + condition(c);
      break;
    case 4:
      s = std::string("delete from ") + c.pick(kTables);
      if (c.below(4)) s += " where " + condition(c);
      break;
    case 5:
      s = std::string("insert into ") + c.pick(kTables) + " (" + c.pick(kColumns) + ", " + c.pick(kColumns) +
          ") values (" + c.pick(kValues) + ", " + c.pick(kValues) + ")";
      break;
    case 6:
      s = c.below(2) ? "create table " : "alter table t add ";
      s += c.below(2) ? "u (a integer not null, b char(10), primary key (a))" : "w varchar(x)";
      break;
    default:
      while (!c.empty()) s += std::string(c.pick(kTokens)) + " ";
  }
  // Whatever is left goes on the end, as tokens.
  while (!c.empty()) s += std::string(" ") + c.pick(kTokens);
  return s;
}

// Every table's rows by table name (a rollback may list the tables in
// another order).
using Snapshot = std::map<std::string, std::vector<std::string>>;

// Rows are keyed by table name, so two snapshots compare equal regardless of the order in which
// tables() lists them.
Snapshot snapshot(Database& db) {
  Snapshot s;
  for (auto& t : db.tables()) s[t.name] = dumpRows(db, t.name);
  return s;
}

// The report is printed before the abort so the failing invariant is visible.
void checked(Database& db) {
  std::string report;
  if (!checkDatabase(db, report)) std::fputs(report.c_str(), stderr);
  EXPECT(report.empty());
}

// Every call reports failure with a code, success without.
void consistent(Database& db, bool ok) {
  // Success must go with code 0 and failure with a nonzero code; a failure also needs a message.
  EXPECT(ok == (db.errorCode() == 0));
  EXPECT(ok || !db.errorMessage().empty());
}

}  // namespace

// Bit 0 of the first byte chooses the grammar or the raw bytes as the statement. Bit 1 chooses
// execute over select. (mode >> 2) % 7 equal to 1 or 2 makes a select also delete or update rows
// through its cursor.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  // Each input starts from a fresh in-memory file system and a newly built fixture, so inputs do
  // not affect one another.
  MemFileSystem fs;
  Database db(fs);
  fixture(db);
  const uint8_t mode = data[0];
  std::string statement;
  if (mode & 1) {
    Choices c(data + 1, size - 1);
    statement = grammar(c);
  } else {
    statement.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  }
  const Snapshot before = snapshot(db);
  const bool asSelect = (mode & 2) == 0;
  if (asSelect) {
    auto cursor = select(db, statement);
    consistent(db, cursor != nullptr);
    if (cursor) {
      const size_t fields = cursor->fieldCount();
      for (size_t f = 0; f < fields; f++) (void)cursor->fieldName(f), (void)cursor->fieldType(f);
      int row = 0;
      // At most 100,000 rows are read, so a result that keeps growing under updates cannot run the
      // fuzzer forever.
      for (bool more = !cursor->bof() && !cursor->eof(); more && row < 100000; more = cursor->moveNext(), row++) {
        for (size_t f = 0; f < fields; f++) (void)cursor->text(f);
        // Through the cursor, now and then: what it refuses it refuses with a code.
        if (fields && (mode >> 2) % 7 == 1 && row % 3 == 0) consistent(db, cursor->deleteRow());
        if (fields && (mode >> 2) % 7 == 2 && row % 2 == 0)
          consistent(db, cursor->update({{size_t(row) % fields, std::to_string(row)}}));
      }
      // Once the cursor has passed the last row, reading a field and moving on must still behave.
      if (fields) (void)cursor->text(0);
      (void)cursor->moveNext();
    }
  } else {
    const bool ok = execute(db, statement);
    consistent(db, ok);
    // A failed statement must leave every table exactly as before.
    if (!ok) EXPECT(snapshot(db) == before);
  }
  checked(db);
  // The fixture was committed, so rollback must undo even a successful statement and restore the
  // snapshot taken before it.
  EXPECT(db.rollback());
  EXPECT(snapshot(db) == before);
  checked(db);
  return 0;
}
