/*
 * Tests the SQL layer by running statements through execute() and select() against a database kept
 * in an in-memory file system. The fixture creates an empty database for each test, renders cursor
 * rows as "a|b" strings, and turns failures into "code message" strings so tests can compare exact
 * errors. The tests cover parse and name errors, table creation, typed predicates, ordering
 * (including sorts that spill to temporary files), grouping, joins, cursor updates and deletes,
 * all-or-nothing updates, LIKE matching, transactions, and storage faults. Many tests commit after
 * setup and roll back after each case, so every case starts from the same committed rows.
 */
#include "database/sql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/sqlfilter.h"
#include "database/testing.h"

using namespace zv::db;

namespace {

// What failure() gives for an error: its code and message.
std::string coded(int code, const std::string& message) { return std::to_string(code) + " " + message; }

// Fixture shared by every test. db is declared after fs because it is built from fs, and members
// are constructed in declaration order.
struct Sql : ::testing::Test {
  MemFileSystem fs;
  Database db{fs};
  SqlServices services;
  // A failed create aborts the test before any statement runs. compareText must be set because
  // text comparisons and ORDER BY on text both go through it.
  void SetUp() override {
    ASSERT_TRUE(db.create("t.db")) << db.errorMessage();
    services.compareText = compareTextDefault;
  }
  // Runs a statement that must succeed. The ASSERT ends only this helper, so the calling test goes
  // on after a failure is recorded.
  void run(const std::string& statement) {
    ASSERT_TRUE(execute(db, statement, services)) << statement << ": " << db.errorMessage();
  }
  // Rows as "a|b" texts, NULL as "NULL"; "error N: message" on failure.
  std::vector<std::string> query(const std::string& statement) {
    // select() gives a null cursor when the statement cannot be prepared; errors met while reading
    // rows are reported through db instead.
    auto c = select(db, statement, services);
    // A failed prepare yields a single row holding the error, so callers can compare it like any
    // result.
    if (!c) return {"error " + std::to_string(db.errorCode()) + ": " + db.errorMessage()};
    std::vector<std::string> rows;
    for (; !c->eof(); c->moveNext()) {
      std::string row;
      for (size_t i = 0; i < c->fieldCount(); ++i) {
        const Value v = c->value(i);
        // NULL is written as the word NULL, so a stored text "NULL" would look the same; no test
        // stores one.
        row += (i ? "|" : "") + (v.null ? std::string("NULL") : valueText(v));
      }
      rows.push_back(row);
    }
    // An error raised while stepping through rows comes after the rows already read, which is why
    // the damaged-table test checks rows.back().
    if (db.errorCode()) rows.push_back("error " + std::to_string(db.errorCode()) + ": " + db.errorMessage());
    return rows;
  }
  // The code of a row that query() gave for an error, or 0.
  static int errorIn(const std::string& row) {
    // rfind at position 0 is a prefix test; atoi starts after "error " and stops at the colon, so
    // "error 12: x" gives 12.
    return row.rfind("error ", 0) == 0 ? std::atoi(row.c_str() + 6) : 0;
  }
  std::string failure(const std::string& statement, bool isSelect) {
    // For a select, the cursor is released straight away; only whether it was created matters. The
    // failure text has the same form as coded(), so expectations compare directly.
    if (isSelect ? select(db, statement, services) != nullptr : execute(db, statement, services)) return "ok";
    return std::to_string(db.errorCode()) + " " + db.errorMessage();
  }
  // people: id key, name, score, n; five rows.
  void people() {
    run("create table people (id integer not null, name varchar(20), score double, n smallint, primary key (id))");
    run("insert into people (id, name, score, n) values (1, 'abc', 1.5, 10)");
    run("insert into people (id, name, score, n) values (2, 'b', 2.5, 20)");
    run("insert into people (id, name, score) values (3, 'ABC', 3.5)");
    run("insert into people (id, name, n) values (4, 'it''s', 10)");
    run("insert into people (id, n) values (5, 30)");
  }
  using Rows = std::vector<std::string>;
};

// Each statement must fail with exactly this code and message. The people table is set up first,
// so name errors are checked against real columns.
TEST_F(Sql, SyntaxAndNameErrorsCarryTheirCodeAndMessage) {
  people();
  const struct {
    bool isSelect;
    const char* statement;
    std::string want;
  } cases[] = {
      {true, "selec * from people", coded(kSyntaxError, "Expected 'SELECT'")},
      {true, "select count(x) from people", coded(kInvalidName, "Only COUNT(*) supported")},
      {true, "select total(id) from people", coded(kInvalidName, "Unsupported SELECT function")},
      {true, "select sum(id from people", coded(kSyntaxError, "Expected ')'")},
      {true, "select id name from people", coded(kSyntaxError, "Expecting ','")},
      {true, "select 9x from people", coded(kInvalidName, "Invalid column/table name")},
      {true, "select people.9 from people", coded(kInvalidName, "Invalid column name")},
      {true, "select id from 9", coded(kInvalidName, "Invalid table name")},
      {true, "select id from people order id", coded(kSyntaxError, "Expecting 'BY'")},
      {true, "select id from people order by 'x'", coded(kInvalidName, "Invalid ORDER BY column")},
      {true, "select id from people order by 2", coded(kInvalidName, "Invalid column index")},
      {true, "select id from people order by 0", coded(kInvalidName, "Invalid column index")},
      {true, "select id from people group id", coded(kSyntaxError, "Expecting 'BY'")},
      {true, "select id from people group by 'x'", coded(kInvalidName, "Invalid GROUP BY column")},
      {true, "select id from people group by id, name", coded(kInvalidName, "Only single GROUP BY columns currently supported")},
      {true, "select id from people order by id group by id", coded(kInvalidName, "ORDER BY can't be used in conjunction with GROUP BY")},
      {true, "select id from people group by id order by id", coded(kInvalidName, "ORDER BY can't be used in conjunction with GROUP BY")},
      {true, "select id from people where 'a' = 1", coded(kInvalidName, "Invalid column/table identifier")},
      {true, "select id from people where id equals 1", coded(kInvalidName, "Invalid operator")},
      {true, "select id from people where id is 1", coded(kInvalidName, "Invalid operator")},
      {true, "select id from people where id not = 1", coded(kInvalidName, "Invalid operator")},
      {true, "select id from nobody", coded(kUnknownTable, "Invalid table nobody")},
      {true, "select id from people a, people b", coded(kAmbiguousColumn, "Ambiguous column reference: id")},
      {true, "select id from people where nope = 1", coded(kUnknownColumn, "Unknown column: nope")},
      {true, "select ID from people", coded(kUnknownColumn, "Unknown column: ID")},
      {true, "select x.id from people", coded(kUnknownColumn, "Unknown column: x.id")},
      {true, "select id from people where id = nope", coded(kUnknownColumn, "Unknown column: nope")},
      {false, "frobnicate the table", coded(kSyntaxError, "Unknown statement 'frobnicate'")},
      {false, "", coded(kSyntaxError, "Unknown statement ''")},
      {false, "create view v", coded(kSyntaxError, "Expecting 'TABLE'")},
      {false, "create table t a integer)", coded(kSyntaxError, "Expecting '('")},
      {false, "create table t (a blob)", coded(kSyntaxError, "Expecting field type")},
      {false, "create table t (a long text)", coded(kSyntaxError, "Expecting field type")},
      {false, "create table t (a integer not nul)", coded(kSyntaxError, "Expecting 'NULL'")},
      {false, "create table t (a integer b integer)", coded(kSyntaxError, "Expecting ',' or ')'")},
      {false, "create table t (a char(x))", coded(kInvalidName, "Invalid field constraint")},
      {false, "create table t (a char(10)", coded(kSyntaxError, "Expecting ',' or ')'")},
      {false, "create table t (a char(10 b)", coded(kSyntaxError, "Expecting ')'")},
      {false, "create table t (a integer, primary (a))", coded(kSyntaxError, "Expecting 'KEY'")},
      {false, "create table t (a integer, primary key a)", coded(kSyntaxError, "Expecting '('")},
      {false, "create table t (a integer, primary key (a b))", coded(kInvalidName, "Expecting ',' or ')'")},
      {false, "create table t (a integer, primary key (9))", coded(kInvalidName, "Invalid column name")},
      {false, "create table t (a integer, primary key (A))", coded(kInvalidName, "Invalid column")},
      {false, "create table t (primary key (a), a integer)", coded(kInvalidName, "Invalid column")},
      {false, "create table t (primary key ())", coded(kInvalidName, "Invalid column name")},
      {false, "create table t (9 integer)", coded(kInvalidName, "Invalid column name")},
      {false, "create table 9 (a integer)", coded(kInvalidName, "Invalid table name")},
      {false, "alter table people add x", coded(kSyntaxError, "Expecting field type")},
      {false, "alter table people drop x", coded(kSyntaxError, "Expecting 'ADD'")},
      {false, "insert people (id) values (9)", coded(kSyntaxError, "Expecting 'INTO'")},
      {false, "insert into people id values (9)", coded(kSyntaxError, "Expecting '('")},
      {false, "insert into people (id values (9)", coded(kSyntaxError, "Expecting ')'")},
      {false, "insert into people (id) (9)", coded(kSyntaxError, "Expecting 'VALUES'")},
      {false, "insert into people (id) values 9", coded(kSyntaxError, "Expecting '('")},
      {false, "insert into people (id) values (9", coded(kSyntaxError, "Expecting ')'")},
      {false, "insert into people (9) values (9)", coded(kInvalidName, "Invalid column name")},
      {false, "insert into 9 (id) values (9)", coded(kInvalidName, "Invalid table name")},
      {false, "insert into people (id, name) values (9)", coded(kMismatchedColumns, "Mismatched INSERT columns")},
      {false, "update people name = 'x'", coded(kSyntaxError, "Expecting 'SET'")},
      {false, "update people set name 'x'", coded(kSyntaxError, "Expecting '='")},
      {false, "update people set 9 = 'x'", coded(kInvalidName, "Invalid column name")},
      {false, "update people set Name = 'x'", coded(kMismatchedColumns, "Mismatched update fields")},
      {false, "update people set name = 'x' where nope = 1", coded(kUnknownColumn, "Unknown column: nope")},
      {false, "update nobody set name = 'x'", coded(kUnknownTable, "Invalid table nobody")},
      {false, "delete people", coded(kSyntaxError, "Expecting 'FROM'")},
      {false, "delete from people where id like", "ok"},
      {false, "delete from nobody", coded(kUnknownTable, "Invalid table nobody")},
  };
  // Statements run in table order on one database, so a failed statement that left a change behind
  // would also show in the count below.
  for (auto& c : cases) EXPECT_EQ(failure(c.statement, c.isSelect), c.want) << c.statement;
  EXPECT_EQ(dumpRows(db, "people").size(), 5u) << "no failed statement changed the table";
}

// A primary key naming a column that is not defined is refused even when the table has no columns.
TEST_F(Sql, CreateTableNeedsAColumnAndKeepsTypesAndKey) {
  EXPECT_EQ(failure("create table t (primary key (a))", false), coded(kInvalidName, "Invalid column"));
  // Uses every accepted type name; the key lists e before a, unlike the column order.
  run("create table t (a char(5) not null, b character, c varchar, d smallint, e integer, f float, g double,"
      " h date, i time, k boolean, l long varchar, m long varbinary, primary key (e, a))");
  const TableDef* t = db.findTable("t");
  ASSERT_NE(t, nullptr);
  std::vector<int> types;
  for (auto& c : t->columns) types.push_back(c.type);
  // Column types are read back in definition order.
  EXPECT_EQ(types, (std::vector<int>{5, 5, 5, 2, 3, 6, 7, 8, 9, 12, 15, 16}));
  EXPECT_TRUE(t->columns[0].notNull);
  EXPECT_FALSE(t->columns[1].notNull);
  // The key holds column indexes in the order of the PRIMARY KEY clause: e is column 4, a is
  // column 0.
  EXPECT_EQ(t->key, (std::vector<int>{4, 0}));
  // Brackets allow a table name that contains a space.
  run("create table [My Table] (x integer)");
  run("insert into [My Table] (x) values (7)");
  EXPECT_EQ(query("select * from [My Table]"), Rows{"7"});
  run("alter table [My Table] add y varchar(3) not null");
  // Existing rows show NULL for a column added later, even though that column was declared NOT
  // NULL.
  EXPECT_EQ(query("select * from [My Table]"), Rows{"7|NULL"});
  // Creating t a second time must fail with kTableExists.
  EXPECT_FALSE(execute(db, "create table t (x integer)", services));
  EXPECT_EQ(db.errorCode(), kTableExists);
  // The storage has no timestamp column: the engine refuses the type.
  EXPECT_FALSE(execute(db, "create table s (x timestamp)", services));
  EXPECT_EQ(db.errorCode(), kUnsupportedType);
}

TEST_F(Sql, InsertStoresLiteralTexts) {
  people();
  // The doubled quote in 'it''s' is stored as one quote.
  EXPECT_EQ(query("select name from people where id = 4"), Rows{"it's"});
  // Star follows the field schema, not definition order, so n comes before name and score here.
  EXPECT_EQ(query("select * from people where id = 5"), Rows{"5|30|NULL|NULL"});
  // Inserting an existing key must fail with kPrimaryKeyViolation, and the message is given in
  // full.
  EXPECT_EQ(failure("insert into people (id) values (1)", false),
            coded(kPrimaryKeyViolation, "Insert failed: primary key violation"));
  // An unknown column in an INSERT list gives kInvalidRequest, not kUnknownColumn as in a SELECT.
  EXPECT_EQ(failure("insert into people (id, nope) values (9, 1)", false), coded(kInvalidRequest, "Unknown column"));
}

// Each condition is checked by the ids it selects. Literals are converted to the column's type
// before they are compared.
TEST_F(Sql, PredicatesFollowTheColumnType) {
  people();
  // Table d covers date, time, boolean, float and long varchar columns; row 2 leaves ok and note
  // NULL.
  run("create table d (k integer, day date, at time, ok boolean, f float, note long varchar)");
  run("insert into d (k, day, at, ok, f, note) values (1, '2001-2-3', '10:20:30', 'true', 2.5, 'x')");
  run("insert into d (k, day, at, f) values (2, '1999-12-31', '9:00', -1)");
  const struct {
    const char* where;
    const char* want;
  } cases[] = {
      {"name = 'abc'", "1"},
      {"name = 'ABC'", "3"},
      {"name <> 'ABC'", "2,4"},
      {"name like 'a_c'", "1"},
      {"name like 'a%'", "1"},
      {"name like 'A%'", "3"},
      {"name like '%'", "1,2,3,4"},
      {"name not like 'a%'", "2,3,4"},
      {"name >= 'a'", "1,2,3,4"},
      {"name >= 'c'", "4"},
      {"name < 'B'", "1,3"},
      {"name is null", "5"},
      {"name is not null", "1,2,3,4"},
      {"n = 10", "1,4"},
      {"n = 10.9", "1,4"},
      {"n > '15'", "2,5"},
      {"n <> 10", "2,5"},
      {"n like '1%'", ""},
      {"score > 2", "2,3"},
      {"score <= 2.5", "1,2"},
      {"score = 'x'", ""},
      {"id = n", ""},
      {"id < n", "1,2,4,5"},
      {"id = 1 and n = 10 or id = 2", "1"},
      {"id = 2 or id = 1 and n = 10", "1,2"},
      {"id = 2 and name = 'b' or n = 99", "2"},
      {"id = 1 or id = 2 and id = 3", "1"},
      {"id = 3 or id = 2 and n = 20", "2,3"},
      {"id > 1 and id < 5 and name is not null", "2,3,4"},
      {"people.id = 3", "3"},
  };
  for (auto& c : cases) {
    std::string got;
    // Ids are joined with commas, so an empty result compares equal to "".
    for (auto& r : query(std::string("select id from people where ") + c.where)) got += (got.empty() ? "" : ",") + r;
    EXPECT_EQ(got, c.want) << c.where;
  }
  const struct {
    const char* where;
    const char* want;
  } dates[] = {
      {"day = '2001-02-03'", "1"},  {"day < '2000-1-1'", "2"}, {"at >= '10:00'", "1"},
      {"day = 'soon'", ""},         {"ok = 'true'", ""},      {"ok is not null", "1"},
      {"note like '%'", ""},        {"note is null", "2"},    {"f < 0", "2"},
  };
  for (auto& c : dates) {
    std::string got;
    for (auto& r : query(std::string("select k from d where ") + c.where)) got += (got.empty() ? "" : ",") + r;
    EXPECT_EQ(got, c.want) << c.where;
  }
}

TEST_F(Sql, UpdateAndDeleteFilterAsSelectDoes) {
  people();
  // Committing here lets the rollback at the end of each case bring back all five rows.
  run("commit");
  const struct {
    const char* where;
    Rows chosen;
  } cases[] = {
      {"name like 'a%'", {"1"}},
      {"name is null", {"5"}},
      {"name not like 'a%'", {"2", "3", "4"}},
      {"n = 10 and name <> 'ABC' or id = 5", {"4"}},
      {"name >= 'b'", {"2", "4"}},
  };
  for (auto& [where, chosen] : cases) {
    EXPECT_EQ(query(std::string("select id from people where ") + where), chosen) << where;
    run(std::string("update people set score = 99 where ") + where);
    EXPECT_EQ(query("select id from people where score = 99"), chosen) << where;
    // Every score is reset before the delete.
    run("update people set score = 0");
    run(std::string("delete from people where ") + where);
    Rows left = query("select id from people");
    // Each chosen id must be gone, and the remaining rows plus the chosen ones must add up to
    // five.
    for (auto& id : chosen) EXPECT_EQ(std::count(left.begin(), left.end(), id), 0) << where;
    EXPECT_EQ(left.size() + chosen.size(), 5u) << where;
    run("rollback");
  }
}

TEST_F(Sql, OrderByNameNumberAndDirectionWithTheTieBreak) {
  people();
  // NULL sorts lowest, and 'ABC' comes before 'abc' under compareText.
  EXPECT_EQ(query("select id from people order by name"), (Rows{"5", "3", "1", "2", "4"}));
  EXPECT_EQ(query("select id, name from people order by 2 desc"), (Rows{"4|it's", "2|b", "1|abc", "3|ABC", "5|NULL"}));
  // Worked through: n descending gives 5 (30) and then 2 (20). The two rows with n = 10 are
  // ordered by score ascending, with row 4's NULL score before row 1's 1.5. Row 3's NULL n comes
  // last.
  EXPECT_EQ(query("select id from people order by n desc, score asc"), (Rows{"5", "2", "4", "1", "3"}));
  EXPECT_EQ(query("select name from people order by n, id desc"), (Rows{"ABC", "it's", "abc", "b", "NULL"}));
  // Equal keys fall back on the columns in order, so the result is the same
  // whatever order the rows came in.
  run("create table dup (k integer, v varchar)");
  for (const char* v : {"b", "a", "c", "a"}) run(std::string("insert into dup (k, v) values (1, '") + v + "')");
  // All four rows share k = 1, so the tie is broken by v.
  EXPECT_EQ(query("select v from dup order by k"), (Rows{"a", "a", "b", "c"}));
  // The sort column need not be shown; field names follow the select list.
  auto c = select(db, "select people.name, score from people order by id desc", services);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->fieldCount(), 2u);
  EXPECT_EQ(c->fieldName(0), "people.name");
  EXPECT_EQ(c->fieldName(1), "score");
  EXPECT_EQ(c->fieldType(1), kDouble);
  // The first row is id 5, whose name is NULL: text() gives an empty string while value() reports
  // null.
  EXPECT_EQ(c->text(0), "");
  EXPECT_TRUE(c->value(0).null);
  c->moveNext();
  EXPECT_EQ(c->text(0), "it's");
}

TEST_F(Sql, ExternalSortSpillsRunsAndMergesThemInOrder) {
  run("create table big (id integer, word varchar, primary key (id))");
  // 3,000 rows of about 60 bytes: several runs of 64,000 bytes.
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    // The numeric prefix varies with i, so sorted word order differs from id order and from
    // insertion order.
    std::string w = std::to_string((i * 7919) % 3001) + std::string(50, char('a' + i % 26));
    words.push_back(w);
    run("insert into big (id, word) values (" + std::to_string(i) + ", '" + w + "')");
  }
  // Counts file-system operations around the query to show the sort used temporary files.
  long before = fs.operations();
  Rows got = query("select word from big order by word desc");
  EXPECT_GT(fs.operations() - before, 2) << "the runs went through temporary files";
  ASSERT_EQ(got.size(), 3000u);
  // Digits collate below letters and each word's digits differ, so plain
  // byte order is the collation order here.
  std::sort(words.begin(), words.end(), std::greater<>());
  EXPECT_EQ(got, words);
  // A temporary file that cannot be written fails the query with an error.
  fs.failAfter(1);
  EXPECT_EQ(errorIn(query("select word from big order by word").front()), kStorageFailure);
  fs.noFaults();
}

TEST_F(Sql, GroupByAndAggregates) {
  people();
  // Rows 6 and 7 give the name 'b' three rows, and row 7 adds a NULL score to that group.
  run("insert into people (id, name, score, n) values (6, 'b', 7, 20)");
  run("insert into people (id, name, n) values (7, 'b', 20)");
  // Worked through: 7 rows; scores 1.5+2.5+3.5+7 = 14.5 over the 4 non-NULL scores gives an avg of
  // 3.625, so NULLs are skipped by sum and avg.
  EXPECT_EQ(query("select count(*), sum(score), avg(score), min(score), max(n) from people"),
            Rows{"7|14.5|3.625|1.5|30"});
  // Groups come in key order with the NULL group first. An all-NULL group has a sum of 0 but an
  // avg of NULL, and group b averages 9.5 over its two scores to give 4.75.
  EXPECT_EQ(query("select name, count(*), avg(score), sum(score), min(id) from people group by name"),
            (Rows{"NULL|1|NULL|0|5", "ABC|1|3.5|3.5|3", "abc|1|1.5|1.5|1", "b|3|4.75|9.5|2", "it's|1|NULL|0|4"}));
  // The n groups are NULL (row 3), 10 (rows 1 and 4), 20 (rows 2, 6 and 7) and 30 (row 5).
  EXPECT_EQ(query("select count(*) from people group by n"), (Rows{"1", "2", "3", "1"}));
  // Without GROUP BY, an empty input still gives one row: a count of 0 and NULL for the other
  // aggregates, and NULL for a plain column.
  EXPECT_EQ(query("select count(*), avg(name), max(score) from people where id > 100"), Rows{"0|NULL|NULL"});
  EXPECT_EQ(query("select id, count(*) from people where id > 100"), Rows{"NULL|0"});
  // With GROUP BY, an empty input gives no rows at all.
  EXPECT_EQ(query("select count(*) from people where id > 100 group by n"), Rows{});
  auto c = select(db, "select count(*), max(id) from people", services);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->fieldName(0), "count(*)");
  EXPECT_EQ(c->fieldName(1), "max(id)");
  EXPECT_EQ(c->fieldType(0), kInteger);
  // max(id) is reported as double even though id is an integer column.
  EXPECT_EQ(c->fieldType(1), kDouble);
  // A row of an aggregate cursor cannot be deleted; the attempt fails with kInvalidName.
  EXPECT_FALSE(c->deleteRow());
  EXPECT_EQ(db.errorCode(), kInvalidName);
}

TEST_F(Sql, StarListsColumnsInTheFieldSchemasOrder) {
  run("create table s (zeta integer, Alpha varchar(5), mid smallint, beta double, [a b] integer)");
  run("insert into s (zeta, Alpha, mid, beta, [a b]) values (1, 'x', 2, 3.5, 4)");
  SchemaRows schema;
  ASSERT_TRUE(fieldSchema(db, "s", schema));
  auto c = select(db, "select * from s", services);
  ASSERT_NE(c, nullptr);
  std::vector<std::string> names, schemaNames;
  for (size_t i = 0; i < c->fieldCount(); ++i) names.push_back(c->fieldName(i));
  // The first field of each schema row is the column name.
  for (const auto& row : schema.rows) schemaNames.push_back(row[0]);
  EXPECT_EQ(names, schemaNames);
  EXPECT_NE(names, (std::vector<std::string>{"zeta", "Alpha", "mid", "beta", "a b"})) << "not definition order";
  // The cursor is released before the commit and close.
  c.reset();
  run("commit");
  db.close();
  ASSERT_TRUE(db.open("t.db")) << db.errorMessage();
  auto again = select(db, "select * from s", services);
  ASSERT_NE(again, nullptr);
  // The star order is the same after the database is reopened.
  for (size_t i = 0; i < again->fieldCount(); ++i) EXPECT_EQ(again->fieldName(i), names[i]) << "after reopening";
}

TEST_F(Sql, JoinsMatchTheFilteredCrossProduct) {
  run("create table a (id integer, tag varchar, primary key (id))");
  run("create table b (ref integer, tag varchar, n smallint)");
  // Table a holds ids 0..29 with four tags; table b holds refs 0..12 with three tags and n from 0
  // to 4.
  for (int i = 0; i < 30; ++i)
    run("insert into a (id, tag) values (" + std::to_string(i) + ", 't" + std::to_string(i % 4) + "')");
  for (int i = 0; i < 40; ++i)
    run("insert into b (ref, tag, n) values (" + std::to_string(i % 13) + ", 't" + std::to_string(i % 3) + "', " +
        std::to_string(i % 5) + ")");
  // This row leaves ref and n NULL, so it must match no equality.
  run("insert into b (tag) values ('t1')");
  // The same join written so that no equality can drive a hash: the
  // cross product filtered row by row.
  const struct {
    const char* hashed;
    const char* plain;
  } cases[] = {
      {"a.id = b.ref", "a.id <= b.ref and a.id >= b.ref"},
      {"b.ref = a.id and b.n > 2", "b.n > 2 and a.id >= b.ref and a.id <= b.ref"},
      {"a.tag = b.tag and a.id < 5", "a.id < 5 and a.tag like b.tag"},
      {"x.id = y.ref or y.n = 4", "y.n = 4 or x.id >= y.ref and x.id <= y.ref"},
  };
  for (auto& c : cases) {
    // The case that uses aliases x and y is spotted by its "x." prefix and gets an aliased FROM
    // and select list.
    const bool aliased = std::string(c.hashed).find("x.") != std::string::npos;
    const std::string from = aliased ? " from a x, b y where " : " from a, b where ";
    const std::string items = aliased ? "select x.id, y.ref, y.n, y.tag" : "select a.id, b.ref, b.n, b.tag";
    Rows hashed = query(items + from + c.hashed);
    Rows plain = query(items + from + c.plain);
    EXPECT_EQ(hashed, plain) << c.hashed;
    // Each case must select rows, so the equality is not trivially passing on an empty set.
    EXPECT_FALSE(hashed.empty()) << c.hashed;
  }
  // Without a condition the join is the full cross product: 30 × 41 = 1230.
  EXPECT_EQ(query("select count(*) from a, b").front(), "1230");
  // Worked through: rows of b with n = 4 are i = 4, 9, …, 39, whose refs i % 13 are 4, 9, 1, 6,
  // 11, 3, 8, 0. The largest a.id that matches one of them is 11.
  EXPECT_EQ(query("select a.id, b.n from a, b where a.id = b.ref and b.n = 4 order by 1 desc, 2").front(), "11|4");
  auto c = select(db, "select * from a, b where a.id = b.ref", services);
  ASSERT_NE(c, nullptr);
  // Star over the join gives a's 2 columns and b's 3, each in schema order, with unqualified
  // names.
  EXPECT_EQ(c->fieldCount(), 5u);
  EXPECT_EQ(c->fieldName(2), "n");
  EXPECT_EQ(c->fieldName(3), "ref");
  EXPECT_FALSE(c->deleteRow());
  // Field 2 is b.n, so changing only b's columns succeeds, while a change that also includes a's
  // field 0 fails with kMismatchedColumns.
  ASSERT_TRUE(c->update({{2, "7"}})) << db.errorMessage();
  EXPECT_FALSE(c->update({{0, "1"}, {2, "7"}}));
  EXPECT_EQ(db.errorCode(), kMismatchedColumns);
  c.reset();
  // Only the cursor's first row was changed; no row of b had n = 7 before.
  EXPECT_EQ(query("select count(*) from b where n = 7"), Rows{"1"});
}

TEST_F(Sql, CursorsChangeTheRowsBehindThem) {
  people();
  // The same checks run on a cursor in key order and on a sorted cursor.
  for (const char* statement : {"select id, name from people where id >= 2", "select id, name from people where id >= 2 order by name"}) {
    run("commit");
    auto c = select(db, statement, services);
    ASSERT_NE(c, nullptr) << db.errorMessage();
    EXPECT_FALSE(c->bof());
    // In key order the first row is id 2; sorted by name it is id 5, whose name is NULL.
    ASSERT_EQ(c->text(0), std::string(statement).find("order") != std::string::npos ? "5" : "2");
    ASSERT_TRUE(c->deleteRow()) << db.errorMessage();
    // A deleted row stays deleted: it can be neither changed nor deleted again.
    EXPECT_FALSE(c->update({{1, "back"}}));
    EXPECT_FALSE(c->deleteRow());
    c->moveNext();
    const std::string updated = c->text(0);
    // The row after the deleted one can still be updated.
    ASSERT_TRUE(c->update({{1, "changed"}})) << db.errorMessage();
    while (!c->eof()) c->moveNext();
    // moveNext reports false once the cursor is at eof, and deleteRow fails there.
    EXPECT_FALSE(c->moveNext());
    EXPECT_FALSE(c->deleteRow());
    c.reset();
    // Both changes hold once the cursor is released: one row is gone and one row is renamed.
    EXPECT_EQ(query("select count(*) from people").front(), "4") << statement;
    EXPECT_EQ(query("select id from people where name = 'changed'"), Rows{updated}) << statement;
    run("rollback");
  }
  auto none = select(db, "select * from people where id > 99", services);
  ASSERT_NE(none, nullptr);
  // A cursor with no rows is at bof and at eof together.
  EXPECT_TRUE(none->bof());
  EXPECT_TRUE(none->eof());
}

TEST_F(Sql, UpdatesThatFailChangeNothing) {
  people();
  run("commit");
  // Snapshot of the committed rows; every failed update must leave them exactly as they were.
  const Rows before = dumpRows(db, "people");
  const struct {
    const char* statement;
    int code;
  } cases[] = {
      // The third row would take the key of a row that stays.
      {"update people set id = 4 where id = 3", kPrimaryKeyViolation},
      // Two rows would end with the same key.
      {"update people set id = 9 where id > 3", kPrimaryKeyViolation},
  };
  for (auto& c : cases) {
    EXPECT_FALSE(execute(db, c.statement, services)) << c.statement;
    EXPECT_EQ(db.errorCode(), c.code) << c.statement;
    EXPECT_EQ(dumpRows(db, "people"), before) << c.statement;
  }
  // One row of the two grows too long.
  run("alter table people add note varchar");
  run("update people set note = '" + std::string(3000, 'x') + "' where id = 2");
  const Rows wide = dumpRows(db, "people");
  // The failure is kDataTooLong, and row 1, which would have fit, keeps its old values too.
  EXPECT_FALSE(execute(db, "update people set score = 1, name = '" + std::string(7000, 'y') + "' where id < 3", services));
  EXPECT_EQ(db.errorCode(), kDataTooLong);
  EXPECT_EQ(dumpRows(db, "people"), wide);
  // A key that moves to a free place, and rows that keep theirs, are
  // each changed once.
  run("update people set id = 50 where id = 1");
  run("update people set n = 1");
  // Each of the five rows appears once with n = 1, including the row whose key moved to 50.
  EXPECT_EQ(query("select id, n from people"), (Rows{"2|1", "3|1", "4|1", "5|1", "50|1"}));
}

TEST_F(Sql, UpdateWithoutAKeyMeetsEachRowOnce) {
  run("create table loose (v integer)");
  for (int i = 0; i < 200; ++i) run("insert into loose (v) values (" + std::to_string(i) + ")");
  // Table loose has no key. Exactly the 150 rows below 150 now hold 1000, and the table still has
  // 200 rows.
  run("update loose set v = 1000 where v < 150");
  EXPECT_EQ(query("select count(*), min(v), max(v) from loose where v = 1000"), Rows{"150|1000|1000"});
  EXPECT_EQ(query("select count(*) from loose"), Rows{"200"});
}

TEST_F(Sql, LongConditionsAndPatternsStayCheap) {
  people();
  std::string where = "id = 0";
  for (int i = 1; i < 10000; ++i) where += (i % 2 ? " or id = " : " or id = ") + std::to_string(i % 7);
  // The 10,000-term OR covers ids 0 to 6, so all five rows match.
  EXPECT_EQ(query("select id from people where " + where).size(), 5u);
  // Only the success of the delete is checked, not how many rows it removed.
  EXPECT_TRUE(execute(db, "delete from people where " + where + " and id = 99", services));
  std::string pattern;
  for (int i = 0; i < 200; ++i) pattern += "%a";
  pattern += "%b";
  const std::string value(5000, 'a');
  // The pattern has 201 wildcards, and the 5000-character value has no b. An answer is expected in
  // both cases without trying every way to split the a's.
  EXPECT_FALSE(likeMatch(value, pattern));
  EXPECT_TRUE(likeMatch(value + "b", pattern));
  const struct {
    const char* value;
    const char* pattern;
    bool want;
  } cases[] = {
      {"", "", true},       {"", "%", true},        {"", "_", false},     {"abc", "abc", true},  {"abc", "ab", false},
      {"abc", "a%", true},  {"abc", "%c", true},    {"abc", "%b%", true}, {"abc", "a_c", true}, {"abc", "a__c", false},
      {"abc", "%%%", true}, {"aXbXc", "a%b%c", true}, {"ab", "a%b%c", false}, {"a%", "a%", true}, {"abc", "ABC", false},
  };
  for (auto& c : cases) EXPECT_EQ(likeMatch(c.value, c.pattern), c.want) << c.value << " like " << c.pattern;
}

TEST_F(Sql, TransactionsAndTheBackgroundTask) {
  people();
  run("commit");
  run("insert into people (id) values (9)");
  // The insert after the commit is undone by the rollback, leaving five rows.
  run("rollback");
  EXPECT_EQ(query("select count(*) from people"), Rows{"5"});
  int calls = 0;
  services.background = [&] { ++calls; };
  query("select id from people order by name");
  // An ordered query over the five rows calls services.background five times.
  EXPECT_EQ(calls, 5);
}

TEST_F(Sql, EveryPrefixOfAStatementRunsOrFailsWithACode) {
  people();
  run("commit");
  const char* statements[] = {
      "select people.id, count(*), sum(score), avg(n), min(name), max(id) from people p, people where p.id = people.n "
      "and name like '%b_' or score is not null group by people.id",
      "select * , p.* from [people] p where p.name not like 'x%' and n is null order by 2 desc, p.id asc, name",
      "create table z (a char(10) not null, b long varbinary, c long varchar, primary key (a, c))",
      "alter table people add extra double not null",
      "insert into people (id, name, score) values (-12.5, 'it''s', 3)",
      "update people set name = 'q', score = '2' where id >= 2 and name <> 'B' or n < 15",
      "delete from people where name like '%' and id = n or score > 1",
  };
  for (const char* full : statements) {
    const std::string text = full;
    // Every prefix, from the empty string to the full text, is tried; select prefixes go through
    // query() so errors met while reading rows count too.
    for (size_t n = 0; n <= text.size(); ++n) {
      const std::string part = text.substr(0, n);
      const bool isSelect = text.rfind("select", 0) == 0;
      const bool ok = isSelect ? query(part).empty() || query(part).front().rfind("error", 0) != 0
                               : execute(db, part, services);
      if (!ok) {
        // Any prefix that fails must report a code of at least kSyntaxError.
        EXPECT_GE(db.errorCode(), kSyntaxError) << part;
      }
      // The rollback undoes any prefix that succeeded, so the next prefix starts from the
      // committed rows.
      run("rollback");
    }
  }
}

TEST_F(Sql, ACursorRowCanBeChangedAgainUnlessItMovedOutOfReach) {
  people();
  run("create table loose (v integer, w varchar)");
  run("insert into loose (v, w) values (1, 'a')");
  run("insert into loose (v, w) values (2, 'b')");
  run("commit");
  const struct {
    const char* statement;
    size_t field;
    // In each case the row is changed twice through the same cursor; again says whether the second
    // change is expected to succeed.
    bool again;  // a second change of the same row reaches it
  } cases[] = {
      {"select id, name from people where id = 2", 1, true},
      {"select id, name from people where id = 2 order by name", 1, true},
      {"select id, name from people where id = 2", 0, false},
      {"select id, name from people where id = 2 order by name", 0, true},
      {"select v, w from loose where v = 1", 1, false},
      {"select v, w from loose where v = 1 order by w", 1, false},
  };
  for (auto& c : cases) {
    const bool isPeople = std::string(c.statement).find("people") != std::string::npos;
    auto cursor = select(db, c.statement, services);
    ASSERT_NE(cursor, nullptr) << db.errorMessage();
    // Field 0 is a number column, so it gets numeric text; field 1 gets text.
    ASSERT_TRUE(cursor->update({{c.field, c.field ? "first" : "40"}})) << c.statement << db.errorMessage();
    EXPECT_EQ(cursor->update({{c.field, c.field ? "second" : "41"}}), c.again) << c.statement;
    if (!c.again) {
      EXPECT_EQ(db.errorCode(), kInvalidRequest);
    }
    cursor.reset();
    const std::string table = isPeople ? "people" : "loose";
    const std::string column = isPeople ? (c.field ? "name" : "id") : "w";
    // The value that must remain is the second one if the second change succeeded, otherwise the
    // first.
    const std::string want = c.again ? (c.field ? "second" : "41") : (c.field ? "first" : "40");
    EXPECT_EQ(query("select count(*) from " + table + " where " + column + " = '" + want + "'"), Rows{"1"})
        << c.statement;
    // Neither change added or removed a row.
    EXPECT_EQ(query("select count(*) from " + table), Rows{isPeople ? "5" : "2"}) << c.statement;
    run("rollback");
  }
}

TEST_F(Sql, ADamagedTableFailsTheStatementInsteadOfEndingEarly) {
  run("create table big (id integer, word varchar, primary key (id))");
  for (int i = 0; i < 2000; ++i)
    run("insert into big (id, word) values (" + std::to_string(i) + ", '" + std::string(40, 'w') + "')");
  // The database is closed so its bytes can be changed directly before it is reopened.
  ASSERT_TRUE(db.close());
  // The last page is a leaf of the table: give it a kind no page has.
  auto& bytes = fs.bytes("t.db");
  const size_t last = bytes.size() - 8192;
  // Overwrites the first four bytes of the last 8192 bytes of the file.
  for (size_t i = 0; i < 4; ++i) bytes[last + i] = 0x5A;
  ASSERT_TRUE(db.open("t.db")) << db.errorMessage();
  for (const char* statement : {"select id from big where word = 'x'", "select id from big order by word",
                                "select count(*) from big", "select a.id from big a, big b where a.id = b.id"}) {
    auto rows = query(statement);
    ASSERT_FALSE(rows.empty()) << statement;
    // Each statement may return rows read before the damage, but its last row must be the storage
    // error rather than an early, quiet end.
    EXPECT_EQ(errorIn(rows.back()), kStorageFailure) << statement;
  }
  EXPECT_FALSE(execute(db, "delete from big where id > 5", services));
  EXPECT_EQ(db.errorCode(), kStorageFailure);
  EXPECT_FALSE(execute(db, "update big set word = 'x'", services));
  EXPECT_EQ(db.errorCode(), kStorageFailure);
  // Neither statement changed the rows in front of the damage.
  RowCursor rows(db, "big");
  for (int id = 0; id < 50; ++id) {
    ASSERT_TRUE(rows.next()) << id;
    Value v;
    ASSERT_TRUE(rows.value(0, v));
    EXPECT_EQ(valueText(v), std::to_string(id));
    ASSERT_TRUE(rows.value(1, v));
    EXPECT_EQ(valueText(v), std::string(40, 'w'));
  }
}

}  // namespace
