// The database classes over the built-in engine, on files in a temporary
// folder, and over small fake engines where the fallbacks to SQL text show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "database/record.h"
#include "dbclasses/databaseclasses.h"
#include "dbclasses/dbobjects.h"
#include "objects/builtins.h"
#include "objects/folderpath.h"
#include "objects/objectclasses.h"
#include "values/date.h"
#include "values/datelocale.h"
#include "values/valueclasses.h"

using namespace zv;

namespace {

// The files layer is not linked into these tests: a stand-in FolderItem
// whose path the hook reads from here.
std::string folderPath;
// Only a name and a size, so builtinClass("FolderItem") resolves once SetUp installs this table;
// its path comes from the hook set in SetUp.
const BuiltinClass kFolderItem[] = {{.name = "FolderItem", .instanceSize = 32}};

// Copies the bytes out and then unlocks, so a getter's result can be passed straight in and is
// released in the same step.
std::string text(STRING s) {
  std::string t = stringText(s);
  stringUnlock(s);
  return t;
}

// A temporary Str lives to the end of the full expression, so the STRING stays locked for the
// whole call it is passed to and is unlocked right after.
struct Str {
  explicit Str(std::string_view t) : s(makeString(t)) {}
  ~Str() { stringUnlock(s); }
  operator STRING() const { return s; }
  STRING s;
};

class DatabaseClasses : public ::testing::Test {
 protected:
  // The class tables go in before anything is created, and the live count is taken last, so
  // TearDown compares against a baseline that excludes setup.
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), kFolderItem, databaseClasses()});
    setFolderItemPathHook([](Object*) { return folderPath; });
    setDateLocaleForTests(TestDateLocale{});
    // mkdtemp fills in the XXXXXX in place, and folder_ copies the result before the local buffer
    // goes away.
    char pattern[] = "/tmp/zvdbclassesXXXXXX";
    folder_ = mkdtemp(pattern);
    liveBefore_ = liveObjectCount();
  }
  void TearDown() override {
    // Held objects are unlocked before the count check; otherwise every kept object would be
    // reported as left alive.
    for (Object* o : held_) unlockObject(o);
    EXPECT_EQ(liveObjectCount(), liveBefore_) << "objects left alive";
    // Cleared so the lambda reading folderPath does not outlive this fixture.
    setFolderItemPathHook(nullptr);
    std::filesystem::remove_all(folder_);
  }

  // Objects the test reads and lets go of at its end.
  template <typename T>
  T* keep(Object* o) {
    // Nulls are not stored, so TearDown never unlocks null. The pointer still comes back
    // unchanged, so tests can ASSERT on it.
    if (o) held_.push_back(o);
    // The cast relies on each object struct in dbobjects.h starting with its Object header.
    return reinterpret_cast<T*>(o);
  }

  // folderPath must be set before createObject, because newZOVADatabase reads the item's path
  // through the hook.
  DatabaseObject* newDatabase(const std::string& name = "test.db") {
    folderPath = folder_ + "/" + name;
    Object* item = createObject(builtinClass("FolderItem"));
    auto* db = keep<DatabaseObject>(newZOVADatabase(item));
    // The item is only needed while the database is created; the database itself is released in
    // TearDown.
    unlockObject(item);
    return db;
  }

  void execute(DatabaseObject* db, std::string_view sql) {
    databaseSQLExecute(db, Str(sql));
    // Printing the statement and the engine's message shows which SQL failed when the code is not
    // 0.
    EXPECT_EQ(databaseErrorCodeGetter(db, 0), 0) << sql << ": " << text(databaseErrorStringGetter(db, 0));
  }

  CursorObject* select(DatabaseObject* db, std::string_view sql) {
    return keep<CursorObject>(databaseSQLSelect(db, Str(sql)));
  }

  FieldObject* field(CursorObject* c, std::string_view name) {
    return keep<FieldObject>(cursorGetFieldByName(c, Str(name)));
  }

  std::string value(CursorObject* c, std::string_view name) {
    FieldObject* f = field(c, name);
    // A missing column yields a distinct marker in a failed comparison instead of a null
    // dereference.
    return f ? text(cursorFieldStringValueGetter(f, 0)) : "<no field>";
  }

  std::string folder_;
  int32_t liveBefore_ = 0;
  std::vector<Object*> held_;
};

TEST_F(DatabaseClasses, InsertSelectWalkAndReopen) {
  DatabaseObject* db = newDatabase();
  ASSERT_NE(db, nullptr);
  execute(db, "create table people (id integer not null, name varchar(20), primary key (id))");
  // The apostrophe exercises quoting. The second name is non-ASCII bytes, which must come back
  // byte for byte.
  const char* names[] = {"O'Brien", "\x93\xfa\x96\x7b\x8c\xea"};
  for (int i = 0; i < 2; ++i) {
    auto* r = keep<RecordObject>(createObject(builtinClass("DatabaseRecord")));
    setDatabaseRecordIntegerColumn(r, Str("id"), i + 1);
    setDatabaseRecordColumn(r, Str("name"), Str(names[i]));
    databaseInsertRecord(db, Str("people"), r);
    EXPECT_EQ(databaseErrorGetter(db, 0), 0);
  }
  databaseCommit(db);
  databaseClose(db);

  // Reopening goes through a fresh FolderItem with the same path, so the rows must have been
  // written to the file by Commit and Close.
  folderPath = folder_ + "/test.db";
  Object* item = createObject(builtinClass("FolderItem"));
  auto* again = keep<DatabaseObject>(openZOVADatabase(item));
  unlockObject(item);
  ASSERT_NE(again, nullptr);
  CursorObject* c = select(again, "select * from people order by id");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(cursorBOFGetter(c, 0));
  std::vector<std::string> seen;
  for (; !cursorEOFGetter(c, 0); cursorMoveNext(c)) seen.push_back(value(c, "id") + " " + value(c, "name"));
  EXPECT_EQ(seen, (std::vector<std::string>{"1 O'Brien", std::string("2 ") + names[1]}));
  EXPECT_FALSE(cursorBOFGetter(c, 0)) << "BOF never changes";
}

// Each failure gives nil: a missing file, a null item for open or new, and a path that names a
// folder.
TEST_F(DatabaseClasses, OpeningAMissingOrNoFileGivesNil) {
  folderPath = folder_ + "/missing.db";
  Object* item = createObject(builtinClass("FolderItem"));
  EXPECT_EQ(openZOVADatabase(item), nullptr);
  EXPECT_EQ(openZOVADatabase(nullptr), nullptr);
  EXPECT_EQ(newZOVADatabase(nullptr), nullptr);
  folderPath = folder_;  // a folder, not a file
  EXPECT_EQ(newZOVADatabase(item), nullptr);
  unlockObject(item);
}

TEST_F(DatabaseClasses, EmptyResultIsBOFAndEOFForGood) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table t (a varchar(5))");
  CursorObject* c = select(db, "select * from t");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(cursorBOFGetter(c, 0));
  EXPECT_TRUE(cursorEOFGetter(c, 0));
  // MoveNext on an empty result changes neither flag.
  cursorMoveNext(c);
  EXPECT_TRUE(cursorBOFGetter(c, 0));
  EXPECT_TRUE(cursorEOFGetter(c, 0));
  // Field objects exist even with no row; their values are nil for text and 0 for integers.
  auto* a = keep<FieldObject>(cursorGetFieldByIndex(c, 1));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cursorFieldStringValueGetter(a, 0), nullptr) << "no row, no value";
  EXPECT_EQ(cursorFieldIntegerValueGetter(a, 0), 0);
}

// Indexes are 1-based, so with two columns both 0 and 3 are out of range.
TEST_F(DatabaseClasses, FieldsByExactNameAndByOneBasedIndex) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table t (name varchar(5), n integer)");
  execute(db, "insert into t (name, n) values ('x', 3)");
  CursorObject* c = select(db, "select name, n from t");
  EXPECT_EQ(cursorFieldCount(c, 0), 2);
  EXPECT_NE(field(c, "name"), nullptr);
  EXPECT_EQ(field(c, "Name"), nullptr) << "names compare byte for byte";
  EXPECT_EQ(cursorGetFieldByIndex(c, 0), nullptr);
  EXPECT_EQ(cursorGetFieldByIndex(c, 3), nullptr);
  auto* second = keep<FieldObject>(cursorGetFieldByIndex(c, 2));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(text(cursorFieldNameGetter(second, 0)), "n");
  EXPECT_EQ(cursorFieldIntegerValueGetter(second, 0), 3);
  EXPECT_EQ(cursorFieldDoubleValueGetter(second, 0), 3.0);
}

TEST_F(DatabaseClasses, EditHoldsChangesUntilUpdateWritesThem) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table t (k integer, v varchar(10), primary key (k))");
  execute(db, "insert into t (k, v) values (1, 'old')");
  CursorObject* c = select(db, "select * from t");
  FieldObject* v = field(c, "v");
  // Before Edit the setter is dropped, so the getter still reads the stored "old".
  cursorFieldStringValueSetter(v, 0, Str("ignored"));
  EXPECT_EQ(text(cursorFieldStringValueGetter(v, 0)), "old") << "a setter without Edit changes nothing";
  cursorEdit(c);
  // After Edit a second set replaces the first, and the getter reads the pending text before
  // Update writes it.
  cursorFieldStringValueSetter(v, 0, Str("first"));
  cursorFieldStringValueSetter(v, 0, Str("it's new"));
  EXPECT_EQ(text(cursorFieldStringValueGetter(v, 0)), "it's new");
  cursorUpdate(c);
  cursorClose(c);
  // A fresh select checks that the value reached the table, not just the cursor's pending changes.
  EXPECT_EQ(value(select(db, "select v from t"), "v"), "it's new");
}

TEST_F(DatabaseClasses, DeleteRecordRemovesTheCurrentRow) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table t (k integer, primary key (k))");
  for (int k = 1; k <= 3; ++k) execute(db, "insert into t (k) values (" + std::to_string(k) + ")");
  // The cursor's current row is k = 2, so DeleteRecord removes just that row and "13" remains.
  CursorObject* c = select(db, "select k from t where k = 2");
  cursorDeleteRecord(c);
  cursorClose(c);
  CursorObject* rest = select(db, "select k from t order by k");
  std::string seen;
  for (; !cursorEOFGetter(rest, 0); cursorMoveNext(rest)) seen += value(rest, "k");
  EXPECT_EQ(seen, "13");
}

TEST_F(DatabaseClasses, StringValueConvertsByColumnType) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table t (k integer, b boolean, f float, g double, d date, tm time, s smallint, "
              "x varchar(5), primary key (k))");
  execute(db, "insert into t (k, b, f, g, d, tm, s) values (1, 'true', 3.14159265, 0.125, '2024-3-9', "
              "'13:05:07', -2)");
  CursorObject* c = select(db, "select * from t");
  // The expected texts follow the column type. A float shows six decimals (3.14159265 gives
  // "3.141593"), a double keeps "0.125", and date and time use TestDateLocale's month/day/year and
  // 12-hour forms. An unset column gives "".
  struct Case {
    const char* column;
    std::string expected;
  } cases[] = {
      {"b", "true"},        {"f", "3.141593"}, {"g", "0.125"}, {"d", "3/9/2024"},
      {"tm", "1:05:07 PM"}, {"s", "-2"},       {"x", ""},      {"k", "1"},
  };
  for (const Case& k : cases) EXPECT_EQ(value(c, k.column), k.expected) << k.column;
  // A date column's Date has hour 0, and a time column's Date carries hour 13 and second 7.
  auto* d = keep<DateObject>(cursorFieldDateValueGetter(field(c, "d"), 0));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(dateFieldGetter(d, kDateYear), 2024);
  EXPECT_EQ(dateFieldGetter(d, kDateDay), 9);
  EXPECT_EQ(dateFieldGetter(d, kDateHour), 0);
  auto* t = keep<DateObject>(cursorFieldDateValueGetter(field(c, "tm"), 0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(dateFieldGetter(t, kDateHour), 13);
  EXPECT_EQ(dateFieldGetter(t, kDateSecond), 7);
}

TEST_F(DatabaseClasses, DoublesAndDatesKeepTheirValueThroughUpdate) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table t (k integer, g double, tm time, d date, primary key (k))");
  execute(db, "insert into t (k) values (1)");
  CursorObject* c = select(db, "select * from t");
  auto* when = keep<DateObject>(createObject(builtinClass("Date")));
  when->time = *timeOfFields(CalendarFields{2023, 11, 0, 28, 17, 45, 30, 0});
  when->set = 1;
  const double exact = 0.1 + 0.2;
  cursorEdit(c);
  cursorFieldDoubleValueSetter(field(c, "g"), 0, exact);
  // The same Date goes into a time column and a date column; the read-back shows each keeps only
  // its own part.
  cursorFieldDateValueSetter(field(c, "tm"), 0, &when->header);
  cursorFieldDateValueSetter(field(c, "d"), 0, &when->header);
  cursorUpdate(c);
  cursorClose(c);
  EXPECT_EQ(databaseErrorCodeGetter(db, 0), 0) << text(databaseErrorStringGetter(db, 0));
  CursorObject* r = select(db, "select * from t");
  EXPECT_EQ(cursorFieldDoubleValueGetter(field(r, "g"), 0), exact) << "no digits lost";
  EXPECT_EQ(value(r, "tm"), "5:45:30 PM") << "a time column keeps the time of day";
  EXPECT_EQ(value(r, "d"), "11/28/2023");
}

TEST_F(DatabaseClasses, ErrorsOfTheClassComeBeforeTheEngines) {
  DatabaseObject* db = newDatabase();
  EXPECT_FALSE(databaseErrorGetter(db, 0));
  databaseSQLExecute(db, Str("select nonsense"));
  const int32_t engineCode = databaseErrorCodeGetter(db, 0);
  // Engine codes are expected to be at least 200, apart from class codes such as the 7 set below.
  EXPECT_GE(engineCode, 200);
  EXPECT_TRUE(databaseErrorGetter(db, 0));
  const std::string engineMessage = text(databaseErrorStringGetter(db, 0));
  EXPECT_FALSE(engineMessage.empty());

  // A nonzero class error hides the engine's error in both the code and the message.
  ZOVADatabaseSetError(db, 7, Str("own"));
  EXPECT_EQ(databaseErrorCodeGetter(db, 0), 7);
  EXPECT_EQ(text(databaseErrorStringGetter(db, 0)), "own");
  // Setting code 0 drops the class error, so the engine's earlier code and message show again; the
  // message passed here is not kept.
  ZOVADatabaseSetError(db, 0, Str("ignored while 0"));
  EXPECT_EQ(databaseErrorCodeGetter(db, 0), engineCode);
  EXPECT_EQ(text(databaseErrorStringGetter(db, 0)), engineMessage);

  // A successful SQLExecute clears the class error as well as the engine's.
  ZOVADatabaseSetError(db, 7, Str("own"));
  databaseSQLExecute(db, Str("create table t (a integer)"));
  EXPECT_FALSE(databaseErrorGetter(db, 0)) << "SQLExecute clears the class's own error";
}

TEST_F(DatabaseClasses, ClosingTheDatabaseLeavesItsCursorsInert) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table t (a varchar(5))");
  execute(db, "insert into t (a) values ('x')");
  CursorObject* c = select(db, "select a from t");
  FieldObject* a = field(c, "a");
  ASSERT_EQ(text(cursorFieldStringValueGetter(a, 0)), "x");
  databaseClose(db);
  // The cursor object outlives Close, at EOF with nil field values, as dbobjects.h describes.
  EXPECT_TRUE(cursorEOFGetter(c, 0));
  EXPECT_EQ(cursorFieldStringValueGetter(a, 0), nullptr);
  // Each cursor method on the closed cursor must be a no-op that leaves it at EOF.
  cursorMoveNext(c);
  cursorEdit(c);
  cursorUpdate(c);
  cursorDeleteRecord(c);
  EXPECT_TRUE(cursorEOFGetter(c, 0));
  // A closed database gives nil from SQLSelect.
  EXPECT_EQ(databaseSQLSelect(db, Str("select a from t")), nullptr);
}

TEST_F(DatabaseClasses, RollbackForgetsAndCommitKeeps) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table t (a integer)");
  // The commit here leaves only the insert of 1 for the rollback to undo.
  databaseCommit(db);
  execute(db, "insert into t (a) values (1)");
  databaseRollback(db);
  execute(db, "insert into t (a) values (2)");
  databaseCommit(db);
  CursorObject* c = select(db, "select a from t");
  std::string seen;
  for (; !cursorEOFGetter(c, 0); cursorMoveNext(c)) seen += value(c, "a");
  EXPECT_EQ(seen, "2");
}

// The table schema cursor has a TableName column. The field schema cursor has one row per column,
// with ColumnName, IsPrimary and NotNull, so people gives two rows.
TEST_F(DatabaseClasses, SchemaCursorsListTablesAndFields) {
  DatabaseObject* db = newDatabase();
  execute(db, "create table people (id integer not null, name varchar(20), primary key (id))");
  CursorObject* tables = keep<CursorObject>(databaseTableSchema(db));
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(value(tables, "TableName"), "people");
  CursorObject* fields = keep<CursorObject>(databaseFieldSchema(db, Str("people")));
  ASSERT_NE(fields, nullptr);
  std::vector<std::string> rows;
  for (; !cursorEOFGetter(fields, 0); cursorMoveNext(fields))
    rows.push_back(value(fields, "ColumnName") + "/" + value(fields, "IsPrimary") + "/" + value(fields, "NotNull"));
  EXPECT_EQ(rows.size(), 2u);
  // An unknown property name gives nil.
  EXPECT_EQ(getDatabaseProperty(db, Str("anything")), nullptr);
}

TEST_F(DatabaseClasses, ADescribedDatabaseOpensOnFirstUse) {
  // The connection's folders become "\\"-separated, a plain name here.
  databaseClose(newDatabase("\\sub.db"));
  // The trailing "/" makes the folder path that of the program's folder, which the connection's
  // file name is joined to.
  folderPath = folder_ + "/";  // the program's folder
  Str engine("zovadb");
  Str connection(std::string("Zignored\x01") + ":sub.db");
  // newDescribedDatabase opens nothing itself; the engine is opened by the first execute.
  DatabaseObject* db = keep<DatabaseObject>(&newDescribedDatabase(engine, connection)->header);
  execute(db, "create table t (a integer)");
  EXPECT_NE(select(db, "select a from t"), nullptr);

  // "other" names no engine, and no plug-in lookup is set, so the first use fails and SQLSelect
  // gives nil.
  DatabaseObject* other = keep<DatabaseObject>(&newDescribedDatabase(Str("other"), connection)->header);
  EXPECT_EQ(databaseSQLSelect(other, Str("select a from t")), nullptr);
}

TEST_F(DatabaseClasses, RecordColumnsReplaceAndReadBack) {
  auto* r = keep<RecordObject>(createObject(builtinClass("DatabaseRecord")));
  setDatabaseRecordColumn(r, Str("a"), Str("one"));
  // A second set of the same name replaces the column, so three distinct names give size 3.
  setDatabaseRecordColumn(r, Str("a"), Str("two"));
  setDatabaseRecordDoubleColumn(r, Str("d"), 1.0 / 3);
  setDatabaseRecordIntegerColumn(r, Str("i"), -5);
  EXPECT_EQ(r->columns->size(), 3u);
  EXPECT_EQ(text(getDatabaseRecordColumn(r, Str("a"))), "two");
  EXPECT_EQ(getDatabaseRecordDoubleColumn(r, Str("d")), 1.0 / 3);
  EXPECT_EQ(getDatabaseRecordIntegerColumn(r, Str("i")), -5);
  EXPECT_EQ(getDatabaseRecordColumn(r, Str("missing")), nullptr);
}

// A plug-in style engine with neither insert nor update slots: the classes
// write SQL text, which the engine's execute slot records.
struct FakeEngine {
  // Each SQL text passed to the execute slot, in call order.
  std::vector<std::string> statements;
};

// Three columns, no names and no update slot. next always reports a row, and describe spreads the
// columns over two tables and two WHERE texts.
const CursorDefinition kFakeCursor = {
    .version = kEngineVersion,
    .close = [](void*) {},
    .columnCount = [](void*) -> int32_t { return 3; },
    .value = [](void*, int32_t, const void** bytes, int32_t* type, int32_t* length) -> int32_t {
      *bytes = "v", *type = db::kChar, *length = 1;
      return 1;
    },
    .next = [](void*) -> int32_t { return 1; },
    .describe = [](void*, int32_t column, const char** tableColumn, const char** where) -> int32_t {
      // Indexed by the 0-based column: columns 0 and 1 are in t with "id = 4", and column 2 is in
      // u with "id = 9".
      static const char* const columns[] = {"t!c", "t!d", "u!e"};
      *tableColumn = columns[column];
      *where = column == 2 ? "id = 9" : "id = 4";
      return 1;
    },
};

// No insertRow, commit or rollback slots, and its cursor has no update slot, so those operations
// reach execute as SQL text.
const EngineDefinition kFakeEngine = {
    .version = kEngineVersion,
    .close = [](void*) {},
    .select = [](void*, const char*, int32_t) -> Object* {
      static int handle;
      return ZOVAdbCursorFromDBCursor(&handle, &kFakeCursor);
    },
    .execute = [](void* h, const char* sql, int32_t n) { static_cast<FakeEngine*>(h)->statements.emplace_back(sql, n); },
};

TEST_F(DatabaseClasses, EnginesWithoutUpdateOrInsertGetSqlText) {
  FakeEngine engine;
  auto* db = keep<DatabaseObject>(ZOVAdbDatabaseFromDBDatabase(&engine, &kFakeEngine));
  EXPECT_EQ(ZOVAdbDatabaseFromDBDatabase(nullptr, &kFakeEngine), nullptr);
  EXPECT_EQ(ZOVAdbCursorFromDBCursor(nullptr, &kFakeCursor), nullptr);
  CursorObject* c = select(db, "select anything");
  ASSERT_NE(c, nullptr);
  // With no columnName slot, columns are named field1, field2 and field3, and all read "v".
  EXPECT_EQ(value(c, "field2"), "v") << "engines without names give field1, field2 ...";
  cursorEdit(c);
  // Setting field1 to "v", its current value, still counts as a change and appears in the UPDATE.
  cursorFieldStringValueSetter(field(c, "field1"), 0, Str("v"));
  cursorFieldStringValueSetter(field(c, "field3"), 0, Str("x"));
  cursorFieldStringValueSetter(field(c, "field2"), 0, Str("w'"));
  // The changes are grouped by table and WHERE. c and d (columns 0 and 1, id = 4) make the first
  // statement in column order, although field3 was set before field2. e (id = 9) makes a second.
  // The quote in w' is doubled to 'w'''.
  cursorUpdate(c);

  auto* r = keep<RecordObject>(createObject(builtinClass("DatabaseRecord")));
  setDatabaseRecordColumn(r, Str("name"), Str("O'Hara"));
  setDatabaseRecordIntegerColumn(r, Str("n"), 12);
  setDatabaseRecordDoubleColumn(r, Str("x"), 0.5);
  // With no insertRow slot, the record becomes one INSERT: the text column is quoted with its
  // quote doubled ('O''Hara'), while 12 and 0.5 go bare.
  databaseInsertRecord(db, Str("t"), r);
  // No commit slot, so the word "commit" goes through execute.
  databaseCommit(db);

  EXPECT_EQ(engine.statements, (std::vector<std::string>{
                                   "UPDATE [t] SET [c] = 'v', [d] = 'w''' WHERE id = 4",
                                   "UPDATE [u] SET [e] = 'x' WHERE id = 9",
                                   "insert into t(name,n,x) values ('O''Hara',12,0.5)",
                                   "commit",
                               }));
}


// A plug-in engine that opens the connection data "fruit" only.
FakeEngine fruitEngine;
// The open slot compares the first length bytes with "fruit" and hands back the shared fruitEngine
// as the handle, so its statements can be checked.
const EngineDefinition kFruitEngine = {
    .version = kEngineVersion,
    .name = "FruitDB",
    .select = [](void*, const char*, int32_t) -> Object* {
      static int handle;
      return ZOVAdbCursorFromDBCursor(&handle, &kFakeCursor);
    },
    .execute = [](void* h, const char* sql, int32_t n) { static_cast<FakeEngine*>(h)->statements.emplace_back(sql, n); },
    .open = [](const char* connection, int32_t length) -> void* {
      return std::string_view(connection, size_t(length)) == "fruit" ? &fruitEngine : nullptr;
    },
};

TEST_F(DatabaseClasses, ADescribedDatabaseOfAnotherEngineOpensThroughItsPlugIn) {
  // Only "FruitDB" resolves. The lookup is reset at the end, so later tests have only the built-in
  // engine.
  setPluginEngineLookup([](std::string_view name) -> const EngineDefinition* {
    return name == "FruitDB" ? &kFruitEngine : nullptr;
  });
  // fruitEngine is shared by the whole program, so texts from any earlier run are dropped first.
  fruitEngine.statements.clear();
  auto* fruit = keep<DatabaseObject>(&newDescribedDatabase(Str("FruitDB"), Str("fruit"))->header);
  // Same engine, but its open slot refuses "apple", so first use fails.
  auto* wrong = keep<DatabaseObject>(&newDescribedDatabase(Str("FruitDB"), Str("apple"))->header);
  auto* unknown = keep<DatabaseObject>(&newDescribedDatabase(Str("NoSuchDB"), Str("fruit"))->header);
  EXPECT_NE(select(fruit, "select anything"), nullptr);
  databaseCommit(fruit);
  // select goes through the select slot, not execute, so only the commit's SQL text is recorded.
  EXPECT_EQ(fruitEngine.statements, std::vector<std::string>{"commit"});
  EXPECT_EQ(databaseSQLSelect(wrong, Str("select anything")), nullptr) << "the engine refuses the data";
  EXPECT_EQ(databaseSQLSelect(unknown, Str("select anything")), nullptr);
  setPluginEngineLookup(nullptr);
}

}  // namespace
