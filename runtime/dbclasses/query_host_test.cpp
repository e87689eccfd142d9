// DatabaseQuery and ScrollableCursor over the built-in engine: the query's
// parameter, its rows as the bound controls read them, and the reload that
// tells them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dbclasses/databaseclasses.h"
#include "dbclasses/dbobjects.h"
#include "dbclasses/query.h"
#include "objects/builtins.h"
#include "objects/folderpath.h"
#include "objects/objectclasses.h"
#include "values/valueclasses.h"

using namespace zv;

namespace {

// Returned by the FolderItem path hook; SetUp points it into a new temporary folder, so each test
// starts with a new database file.
std::string folderPath;
// A minimal FolderItem class, so that newZOVADatabase can be handed an item.
const BuiltinClass kFolderItem[] = {{.name = "FolderItem", .instanceSize = 32}};

// For results that are new references: reads the text, then releases the string.
std::string text(STRING s) {
  std::string t = stringText(s);
  stringUnlock(s);
  return t;
}

// Holds a string for one call; used as a temporary argument, it is released at the end of the full
// expression.
struct Str {
  explicit Str(std::string_view t) : s(makeString(t)) {}
  ~Str() { stringUnlock(s); }
  operator STRING() const { return s; }
  STRING s;
};

// A receiver list of its own, standing in for data binding's: it counts
// the reloads and holds its receivers as binding's lists do.
std::vector<Object*>* listed;
// Summed by broadcastReload as the number of receivers listed on each broadcast, so one receiver
// and two runs give 2.
int reloads;
// add points the query's list at the shared vector and locks the receiver, clear unlocks them all
// and resets the list, and remove does nothing; TearDown expects the vector empty once the query
// is destroyed.
const QueryReceiverHooks kCountingHooks = {
    .add = [](void*& list, Object* o) { list = listed; listed->push_back(o), lockObject(o); },
    .remove = [](void*&, Object*) {},
    .clear =
        [](void*& list) {
          if (!list) return;
          for (Object* o : *listed) unlockObject(o);
          listed->clear();
          list = nullptr;
        },
    .broadcastReload = [](void* const& list) { reloads += list ? int(listed->size()) : 0; },
};

class Query : public ::testing::Test {
 protected:
  // Classes and the constructor method are installed before any object is made; the live count is
  // taken before the database exists, so TearDown's comparison covers every object the test
  // creates.
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), kFolderItem, databaseClasses()});
    installQueryMethods();
    setFolderItemPathHook([](Object*) { return folderPath; });
    listed = new std::vector<Object*>;
    reloads = 0;
    setQueryReceiverHooks(kCountingHooks);
    // mkdtemp rewrites the XXXXXX in this buffer, which is why it is a writable array.
    char pattern[] = "/tmp/zvqueryXXXXXX";
    folder_ = mkdtemp(pattern);
    liveBefore_ = liveObjectCount();

    folderPath = folder_ + "/q.db";
    Object* item = createObject(builtinClass("FolderItem"));
    db_ = reinterpret_cast<DatabaseObject*>(newZOVADatabase(item));
    unlockObject(item);
    ASSERT_NE(db_, nullptr);
    // Three rows: ('x', 1), ('y', 2) and ('x', 3); each statement must leave the error code at 0.
    for (const char* sql : {"create table t (a varchar(10), n integer)", "insert into t (a, n) values ('x', 1)",
                            "insert into t (a, n) values ('y', 2)", "insert into t (a, n) values ('x', 3)"}) {
      databaseSQLExecute(db_, Str(sql));
      ASSERT_EQ(databaseErrorCodeGetter(db_, 0), 0) << sql;
    }
    query_ = reinterpret_cast<QueryObject*>(createObject(builtinClass("DatabaseQuery")));
    // The image sets the two properties in place.
    query_->database = db_;
    // With parameter "x" this selects n = 1 and 3, in that order.
    query_->sqlQuery = makeString("select n from t where a = '%1' order by n");
  }
  void TearDown() override {
    // Destroying the query clears its receivers through the hook and releases what it holds.
    unlockObject(&query_->header);
    EXPECT_TRUE(listed->empty()) << "a destroyed query lets its receivers go";
    delete listed;
    // Empty hooks switch receiver handling off again for whatever runs next.
    setQueryReceiverHooks({});
    setFolderItemPathHook(nullptr);
    EXPECT_EQ(liveObjectCount(), liveBefore_) << "objects left alive";
    std::filesystem::remove_all(folder_);
  }

  // Every row's texts, through the methods a bound list calls.
  std::vector<std::string> rows() {
    // Concatenates each record's field texts, so a row with a = "x" and n = 1 reads "x1"; a null
    // row within the count yields the single marker "<no row>", and every record is released after
    // it is read.
    std::vector<std::string> seen;
    const int32_t n = queryGetCount(query_);
    for (int32_t i = 1; i <= n; ++i) {
      auto* r = reinterpret_cast<RecordObject*>(queryGetRow(query_, i));
      if (!r) return {"<no row>"};
      std::string line;
      for (int32_t f = 1; f <= recordFieldCount(r); ++f) line += text(recordGetIndString(r, f));
      seen.push_back(line);
      unlockObject(&r->header);
    }
    return seen;
  }

  std::string folder_;
  int32_t liveBefore_ = 0;
  DatabaseObject* db_ = nullptr;
  QueryObject* query_ = nullptr;
};

TEST_F(Query, ParameterSelectsAndEachSetRunsAgain) {
  databaseQuerySetParameter(query_, Str("x"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"1", "3"}));
  databaseQuerySetParameter(query_, Str("y"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"2"}));
  querySetString(query_, Str("none"));
  EXPECT_TRUE(rows().empty());
  // Row 0 and row 1 past an empty result both give null.
  EXPECT_EQ(queryGetRow(query_, 0), nullptr);
  EXPECT_EQ(queryGetRow(query_, 1), nullptr);
}

TEST_F(Query, EveryMarkIsReplacedAndRunQueryUsesTheLastParameter) {
  // Both marks are replaced: "'%1y'" becomes 'xy', which no row has, so only the two 'x' rows come
  // back.
  stringAssign(query_->sqlQuery, Str("select a, n from t where a = '%1' or a = '%1y' order by n"));
  databaseQuerySetParameter(query_, Str("x"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"x1", "x3"}));
  databaseSQLExecute(db_, Str("insert into t (a, n) values ('x', 4)"));
  // Reruns with the stored "x" and sees the row just inserted.
  queryPerformAction(query_);
  EXPECT_EQ(rows(), (std::vector<std::string>{"x1", "x3", "x4"}));
}

TEST_F(Query, ALoneQuoteInTheParameterIsAnSqlErrorOnTheDatabase) {
  struct Case {
    const char* parameter;
    int32_t code;
    std::vector<std::string> rows;
  };
  // 200 is the code these cases expect for a refused parameter; "x''" is the literal x', which no
  // row holds yet, and "x'''" fails because its third quote is unpaired.
  const Case cases[] = {
      {"x", 0, {"1", "3"}},
      {"x'", 200, {}},
      {"'", 200, {}},
      {"x' or a = 'y", 200, {}},  // would select every row
      {"x''", 0, {}},             // the literal x'
      {"''''", 0, {}},
      {"x'''", 200, {}},
  };
  for (const Case& c : cases) {
    databaseQuerySetParameter(query_, Str(c.parameter));
    EXPECT_EQ(databaseErrorCodeGetter(db_, 0), c.code) << c.parameter;
    EXPECT_EQ(databaseErrorGetter(db_, 0), c.code != 0) << c.parameter;
    EXPECT_EQ(rows(), c.rows) << c.parameter;
  }
  // The message left by the last refused case is not empty.
  EXPECT_NE(text(databaseErrorStringGetter(db_, 0)), "");
  // Inserts a row whose a is x', so the doubled parameter now finds it.
  databaseSQLExecute(db_, Str("insert into t (a, n) values ('x''', 9)"));
  databaseQuerySetParameter(query_, Str("x''"));
  EXPECT_EQ(rows(), std::vector<std::string>{"9"}) << "a doubled quote finds the quote";
}

TEST_F(Query, QuotesMatterOnlyWhereTheyAreSubstituted) {
  // The SQL has no mark, so the parameter's lone quote is never checked or inserted.
  stringAssign(query_->sqlQuery, Str("select n from t where a = 'y'"));
  databaseQuerySetParameter(query_, Str("it's"));
  EXPECT_EQ(databaseErrorCodeGetter(db_, 0), 0);
  EXPECT_EQ(rows(), std::vector<std::string>{"2"});
}

TEST_F(Query, NothingRunsWithoutDatabaseOrText) {
  Object* database = &query_->database->header;
  // The database pointer is set aside and restored so each run sees only one of the two missing
  // inputs.
  query_->database = nullptr;
  databaseQueryRunQuery(query_);
  EXPECT_EQ(query_->result, nullptr);
  query_->database = reinterpret_cast<DatabaseObject*>(database);
  stringAssign(query_->sqlQuery, nullptr);
  databaseQueryRunQuery(query_);
  EXPECT_EQ(query_->result, nullptr);
  EXPECT_EQ(queryGetCount(query_), 0);
}

TEST_F(Query, ReceiversHearEveryRun) {
  Object* receiver = createObject(builtinClass("Object"));
  queryAddListDataReceiver(query_, receiver);
  // The list keeps its own reference, taken by the hook's add, after the test releases its own.
  unlockObject(receiver);
  databaseQuerySetParameter(query_, Str("x"));
  databaseQuerySetParameter(query_, Str("x'"));
  // One receiver told on two runs; the refused second run broadcasts too.
  EXPECT_EQ(reloads, 2) << "a failed run reloads too: the rows are gone";
}

TEST_F(Query, ScrollableCursorReadsTheRestOfACursor) {
  auto* c = reinterpret_cast<CursorObject*>(databaseSQLSelect(db_, Str("select a, n from t order by n")));
  ASSERT_NE(c, nullptr);
  // The cursor is moved past the first row, so the ScrollableCursor reads only rows 2 and 3.
  cursorMoveNext(c);
  auto* s = reinterpret_cast<ScrollableObject*>(createObject(builtinClass("ScrollableCursor")));
  // The class's first method is the constructor that installQueryMethods added.
  auto constructor = reinterpret_cast<void (*)(ScrollableObject*, CursorObject*)>(
      builtinClass("ScrollableCursor")->methods->routine);
  constructor(s, c);
  // Filling reads the cursor through to its end.
  EXPECT_TRUE(cursorEOFGetter(c, 0));
  ASSERT_EQ(scrollableGetCount(s), 2);
  auto* last = reinterpret_cast<RecordObject*>(scrollableGetRow(s, 2));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(recordFieldCount(last), 2);
  // The record found its column by name, which scrollableGetRow copied from the cursor.
  EXPECT_EQ(text(getDatabaseRecordColumn(last, Str("a"))), "x") << "rows keep their column names";
  EXPECT_EQ(text(recordGetIndString(last, 2)), "3");
  // Indices outside 1..2 give null.
  EXPECT_EQ(recordGetIndString(last, 3), nullptr);
  EXPECT_EQ(recordGetIndString(last, 0), nullptr);
  unlockObject(&last->header);
  unlockObject(&s->header);
  unlockObject(&c->header);
}

}  // namespace
