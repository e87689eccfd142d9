#include "database/sql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/sqlfilter.h"
#include "database/testing.h"

using namespace zv::db;

namespace {

struct Sql : ::testing::Test {
  MemFileSystem fs;
  Database db{fs};
  SqlServices services;
  void SetUp() override {
    ASSERT_TRUE(db.create("t.db")) << db.errorMessage();
    services.compareText = compareTextDefault;
  }
  void run(const std::string& statement) {
    ASSERT_TRUE(execute(db, statement, services)) << statement << ": " << db.errorMessage();
  }
  // Rows as "a|b" texts, NULL as "NULL"; "error N: message" on failure.
  std::vector<std::string> query(const std::string& statement) {
    auto c = select(db, statement, services);
    if (!c) return {"error " + std::to_string(db.errorCode()) + ": " + db.errorMessage()};
    std::vector<std::string> rows;
    for (; !c->eof(); c->moveNext()) {
      std::string row;
      for (size_t i = 0; i < c->fieldCount(); ++i) {
        const Value v = c->value(i);
        row += (i ? "|" : "") + (v.null ? std::string("NULL") : valueText(v));
      }
      rows.push_back(row);
    }
    return rows;
  }
  std::string failure(const std::string& statement, bool isSelect) {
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

TEST_F(Sql, SyntaxAndNameErrorsCarryTheirCodeAndMessage) {
  people();
  const struct {
    bool isSelect;
    const char* statement;
    const char* want;
  } cases[] = {
      {true, "selec * from people", "200 Expected 'SELECT'"},
      {true, "select count(x) from people", "201 Only COUNT(*) supported"},
      {true, "select total(id) from people", "201 Unsupported SELECT function"},
      {true, "select sum(id from people", "200 Expected ')'"},
      {true, "select id name from people", "200 Expecting ','"},
      {true, "select 9x from people", "201 Invalid column/table name"},
      {true, "select people.9 from people", "201 Invalid column name"},
      {true, "select id from 9", "201 Invalid table name"},
      {true, "select id from people order id", "200 Expecting 'BY'"},
      {true, "select id from people order by 'x'", "201 Invalid ORDER BY column"},
      {true, "select id from people order by 2", "201 Invalid column index"},
      {true, "select id from people order by 0", "201 Invalid column index"},
      {true, "select id from people group id", "200 Expecting 'BY'"},
      {true, "select id from people group by 'x'", "201 Invalid GROUP BY column"},
      {true, "select id from people group by id, name", "201 Only single GROUP BY columns currently supported"},
      {true, "select id from people order by id group by id", "201 ORDER BY can't be used in conjunction with GROUP BY"},
      {true, "select id from people group by id order by id", "201 ORDER BY can't be used in conjunction with GROUP BY"},
      {true, "select id from people where 'a' = 1", "201 Invalid column/table identifier"},
      {true, "select id from people where id equals 1", "201 Invalid operator"},
      {true, "select id from people where id is 1", "201 Invalid operator"},
      {true, "select id from people where id not = 1", "201 Invalid operator"},
      {true, "select id from nobody", "202 Invalid table nobody"},
      {true, "select id from people a, people b", "205 Ambiguous column reference: id"},
      {true, "select id from people where nope = 1", "206 Unknown column: nope"},
      {true, "select ID from people", "206 Unknown column: ID"},
      {true, "select x.id from people", "206 Unknown column: x.id"},
      {true, "select id from people where id = nope", "206 Unknown column: nope"},
      {false, "frobnicate the table", "200 Unknown statement 'frobnicate'"},
      {false, "", "200 Unknown statement ''"},
      {false, "create view v", "200 Expecting 'TABLE'"},
      {false, "create table t a integer)", "200 Expecting '('"},
      {false, "create table t (a blob)", "200 Expecting field type"},
      {false, "create table t (a long text)", "200 Expecting field type"},
      {false, "create table t (a integer not nul)", "200 Expecting 'NULL'"},
      {false, "create table t (a integer b integer)", "200 Expecting ',' or ')'"},
      {false, "create table t (a char(x))", "201 Invalid field constraint"},
      {false, "create table t (a char(10)", "200 Expecting ',' or ')'"},
      {false, "create table t (a char(10 b)", "200 Expecting ')'"},
      {false, "create table t (a integer, primary (a))", "200 Expecting 'KEY'"},
      {false, "create table t (a integer, primary key a)", "200 Expecting '('"},
      {false, "create table t (a integer, primary key (a b))", "201 Expecting ',' or ')'"},
      {false, "create table t (a integer, primary key (9))", "201 Invalid column name"},
      {false, "create table t (a integer, primary key (A))", "201 Invalid column"},
      {false, "create table t (primary key (a), a integer)", "201 Invalid column"},
      {false, "create table t (primary key ())", "201 Invalid column name"},
      {false, "create table t (9 integer)", "201 Invalid column name"},
      {false, "create table 9 (a integer)", "201 Invalid table name"},
      {false, "alter table people add x", "200 Expecting field type"},
      {false, "alter table people drop x", "200 Expecting 'ADD'"},
      {false, "insert people (id) values (9)", "200 Expecting 'INTO'"},
      {false, "insert into people id values (9)", "200 Expecting '('"},
      {false, "insert into people (id values (9)", "200 Expecting ')'"},
      {false, "insert into people (id) (9)", "200 Expecting 'VALUES'"},
      {false, "insert into people (id) values 9", "200 Expecting '('"},
      {false, "insert into people (id) values (9", "200 Expecting ')'"},
      {false, "insert into people (9) values (9)", "201 Invalid column name"},
      {false, "insert into 9 (id) values (9)", "201 Invalid table name"},
      {false, "insert into people (id, name) values (9)", "208 Mismatched INSERT columns"},
      {false, "update people name = 'x'", "200 Expecting 'SET'"},
      {false, "update people set name 'x'", "200 Expecting '='"},
      {false, "update people set 9 = 'x'", "201 Invalid column name"},
      {false, "update people set Name = 'x'", "208 Mismatched update fields"},
      {false, "update people set name = 'x' where nope = 1", "206 Unknown column: nope"},
      {false, "update nobody set name = 'x'", "202 Invalid table nobody"},
      {false, "delete people", "200 Expecting 'FROM'"},
      {false, "delete from people where id like", "ok"},
      {false, "delete from nobody", "202 Invalid table nobody"},
  };
  for (auto& c : cases) EXPECT_EQ(failure(c.statement, c.isSelect), c.want) << c.statement;
  EXPECT_EQ(dumpRows(db, "people").size(), 5u) << "no failed statement changed the table";
}

TEST_F(Sql, CreateTableNeedsAColumnAndKeepsTypesAndKey) {
  EXPECT_EQ(failure("create table t (primary key (a))", false), "201 Invalid column");
  run("create table t (a char(5) not null, b character, c varchar, d smallint, e integer, f float, g double,"
      " h date, i time, k boolean, l long varchar, m long varbinary, primary key (e, a))");
  const TableDef* t = db.findTable("t");
  ASSERT_NE(t, nullptr);
  std::vector<int> types;
  for (auto& c : t->columns) types.push_back(c.type);
  EXPECT_EQ(types, (std::vector<int>{5, 5, 5, 2, 3, 6, 7, 8, 9, 12, 15, 16}));
  EXPECT_TRUE(t->columns[0].notNull);
  EXPECT_FALSE(t->columns[1].notNull);
  EXPECT_EQ(t->key, (std::vector<int>{4, 0}));
  run("create table [My Table] (x integer)");
  run("insert into [My Table] (x) values (7)");
  EXPECT_EQ(query("select * from [My Table]"), Rows{"7"});
  run("alter table [My Table] add y varchar(3) not null");
  EXPECT_EQ(query("select * from [My Table]"), Rows{"7|NULL"});
  EXPECT_EQ(failure("create table t (x integer)", false).substr(0, 5), "2000 ");
  // The storage has no timestamp column: the engine refuses the type.
  EXPECT_EQ(failure("create table s (x timestamp)", false).substr(0, 5), "2002 ");
}

TEST_F(Sql, InsertStoresLiteralTexts) {
  people();
  EXPECT_EQ(query("select name from people where id = 4"), Rows{"it's"});
  EXPECT_EQ(query("select * from people where id = 5"), Rows{"5|NULL|NULL|30"});
  EXPECT_EQ(failure("insert into people (id) values (1)", false), "2005 Insert failed: primary key violation");
  EXPECT_EQ(failure("insert into people (id, nope) values (9, 1)", false), "2003 Unknown column");
}

TEST_F(Sql, PredicatesFollowTheColumnType) {
  people();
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
  run("commit");
  const char* wheres[] = {"name like 'a%'", "name is null", "name not like 'a%'", "n = 10 and name <> 'ABC' or id = 5",
                          "name >= 'b'"};
  for (const char* where : wheres) {
    Rows chosen = query(std::string("select id from people where ") + where);
    run(std::string("update people set score = 99 where ") + where);
    EXPECT_EQ(query("select id from people where score = 99"), chosen) << where;
    run("update people set score = 0");
    run(std::string("delete from people where ") + where);
    Rows left = query("select id from people");
    for (auto& id : chosen) EXPECT_EQ(std::count(left.begin(), left.end(), id), 0) << where;
    EXPECT_EQ(left.size() + chosen.size(), 5u) << where;
    run("rollback");
  }
}

}  // namespace
