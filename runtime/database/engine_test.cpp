/*
 * Drives Database and RowCursor through an in-memory file system, and once through the system's
 * own files, checking the bytes written, error codes and messages, key order, rollback, BLOB
 * storage and damaged files. Most cases use the Db fixture, which creates "t.db" anew before each
 * case and offers helpers to reopen it, make the "people" table, insert rows and dump them as
 * text. Byte checks read big-endian words from fs.bytes, which only show what a close or commit
 * has written, so most of them close the database first. RowCursors that delete or update are
 * scoped in a block, so each cursor is gone before its rows are dumped, committed or rolled back.
 */
#include "database/engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/bytes.h"
#include "database/check.h"
#include "database/testing.h"

using namespace zv::db;

namespace {

// Each case starts from a newly created "t.db"; fs is declared before db because db is constructed
// holding a reference to it.
struct Db : ::testing::Test {
  MemFileSystem fs;
  Database db{fs};
  void SetUp() override { ASSERT_TRUE(db.create("t.db")) << db.errorMessage(); }
  // Reads the file bytes as they stand, so a change shows here only after it has been written out
  // by close or commit.
  uint32_t word(size_t at) { return zv::be32(fs.bytes("t.db").data() + at); }
  // Close keeps the open transaction: cases that reopen without calling commit still find their
  // rows afterwards.
  void reopen(bool readOnly = false) {
    ASSERT_TRUE(db.close()) << db.errorMessage();
    ASSERT_TRUE(db.open("t.db", readOnly)) << db.errorMessage();
  }
  // Column 0, "id", is NotNull and the whole key; "name" and "note" stay NULL unless given.
  void people() {
    ASSERT_TRUE(db.createTable("people", {{"id", kInteger, true}, {"name", kChar}, {"note", kLongChar}}, {0}))
        << db.errorMessage();
  }
  // Returns the insert's result so that cases can expect a refusal; "note" is left NULL.
  bool add(int id, const std::string& name) {
    return db.insertRow("people", {{"id", std::to_string(id)}, {"name", name}});
  }
  // Columns are joined with '|' in column-index order, with NULL for null values, as the
  // expectations show.
  std::vector<std::string> rows(const std::string& t = "people") { return dumpRows(db, t); }
};

TEST_F(Db, NewFileHoldsHeaderCatalogAndThreeSystemTables) {
  ASSERT_TRUE(db.close());
  auto& b = fs.bytes("t.db");
  // A 64-byte header followed by four 8192-byte pages: 64 + 4 × 8192 = 32832.
  ASSERT_EQ(b.size(), 32832u);
  EXPECT_EQ(word(0), 0xFEEDDBDBu);
  EXPECT_EQ(word(4), 1u);
  EXPECT_EQ(word(8), 1u);   // the creating transaction
  EXPECT_EQ(word(12), 0u);
  EXPECT_EQ(word(16), 4u);  // ids 1..3 went to the system tables
  EXPECT_EQ(word(20), 0u);
  // The whole header from byte 24 to byte 63 must be zero; a later case stains byte 40 of this
  // span.
  for (size_t i = 24; i < 64; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(word(64), kCatalogLeaf);
  // Pages 1 to 3 each carry their own number as origin, carry transaction 1, and link to the page
  // before them.
  for (uint32_t p = 1; p <= 3; ++p) {
    EXPECT_EQ(word(pageOffset(p)), kTableLeaf);
    EXPECT_EQ(word(pageOffset(p) + 4), p);  // origin
    EXPECT_EQ(word(pageOffset(p) + 8), 1u);
    EXPECT_EQ(word(pageOffset(p) + 12), p - 1);  // changed-page list
  }
  // Page 0 ends the changed-page list that runs 3 → 2 → 1 → 0.
  EXPECT_EQ(word(64 + 12), kEndOfList);
  EXPECT_FALSE(fs.exists("t.db-journal"));
}

// With a 16-byte record overhead (see the 8174-byte limit below), each 984-byte value makes a
// 1000-byte record; 20 of them overflow page 4 and need a split.
TEST_F(Db, TwentyThousandByteRecordsMakeThreeLeavesAndARoot) {
  ASSERT_TRUE(db.createTable("blobs", {{"v", kChar}}, {}));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(db.insertRow("blobs", {{"v", std::string(984, char('a' + i))}}));
  ASSERT_TRUE(db.close());
  auto& b = fs.bytes("t.db");
  // pages 0-3 system, 4 the table's first leaf, then the root and two leaves
  ASSERT_EQ(b.size(), pageOffset(8));
  EXPECT_EQ(word(pageOffset(5)), kInterior);
  EXPECT_EQ(word(pageOffset(5) + 4), 5u);
  std::vector<uint32_t> counts;
  for (uint32_t p : {4u, 6u, 7u}) {
    EXPECT_EQ(word(pageOffset(p)), kTableLeaf);
    EXPECT_EQ(word(pageOffset(p) + 4), 4u);  // origin copied from the split page
    // Integer division of the used-byte count by 1000 gives the number of records on the leaf.
    counts.push_back(zv::be16(b.data() + pageOffset(p) + 16) / 1000);
  }
  // 8 + 8 + 4 = 20 records spread over pages 4, 6 and 7.
  EXPECT_EQ(counts, (std::vector<uint32_t>{8, 8, 4}));
  // With an empty key the rows read back in insertion order, which the loop below checks letter by
  // letter.
  ASSERT_TRUE(db.open("t.db"));
  auto all = rows("blobs");
  ASSERT_EQ(all.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(all[i][0], char('a' + i));
}

// A single kChar value adds 16 bytes to its record, so 8158 bytes reach the limit exactly and 8159
// are refused; the refused row leaves the count at one.
TEST_F(Db, RecordLengthLimitIs8174Bytes) {
  ASSERT_TRUE(db.createTable("t", {{"v", kChar}}, {}));
  EXPECT_TRUE(db.insertRow("t", {{"v", std::string(8174 - 16, 'x')}}));
  EXPECT_FALSE(db.insertRow("t", {{"v", std::string(8175 - 16, 'x')}}));
  EXPECT_EQ(db.errorCode(), kDataTooLong);
  EXPECT_EQ(db.errorMessage(), "Insert failed: data too long");
  EXPECT_EQ(rows("t").size(), 1u);
}

// The cases run in order against one database, so the duplicate-key case uses id 7 and the final
// success uses 8; that success must reset the code to 0 and the message to empty.
TEST_F(Db, ErrorCodesAndTexts) {
  people();
  struct Case {
    std::function<bool()> op;
    int code;
    std::string text;
  } cases[] = {
      {[&] { return db.createTable("people", {{"a", kInteger}}, {}); }, kTableExists,
       "Unable to create people because it already exists"},
      {[&] { return db.createTable("stamps", {{"a", kTimestamp}}, {}); }, kUnsupportedType,
       "Unable to create stamps because an unsupported column type was used"},
      {[&] { return db.addColumn("nobody", {"x", kInteger}); }, kInvalidRequest,
       "Unable to add column x because table 'nobody' doesn't exist"},
      {[&] { return db.addColumn("people", {"x", kTimestamp}); }, kUnsupportedType,
       "Unable to add x because an unsupported  type was used"},
      {[&] { return db.insertRow("nobody", {}); }, kInvalidRequest, "Unknown table nobody"},
      {[&] { return db.insertRow("people", {{"name", "x"}}); }, kInvalidRequest, "NotNull column violation"},
      {[&] { return db.insertRow("people", {{"id", "1"}, {"age", "3"}}); }, kInvalidRequest, "Unknown column"},
      {[&] { return add(7, "a") && add(7, "b"); }, kPrimaryKeyViolation, "Insert failed: primary key violation"},
  };
  for (auto& c : cases) {
    EXPECT_FALSE(c.op()) << c.text;
    EXPECT_EQ(db.errorCode(), c.code) << c.text;
    EXPECT_EQ(db.errorMessage(), c.text);
  }
  EXPECT_TRUE(add(8, "c"));
  EXPECT_EQ(db.errorCode(), 0);
  EXPECT_EQ(db.errorMessage(), "");
}

// Dates may carry a leading space and a time part; values read back without leading zeros, and
// "10:30" gains ":0" seconds.
TEST_F(Db, DateTimeAndBooleanTexts) {
  ASSERT_TRUE(db.createTable("t", {{"d", kDate}, {"t", kTime}, {"b", kBoolean}}, {}));
  ASSERT_TRUE(db.insertRow("t", {{"d", " 2001-02-03 10:00"}, {"t", "10:30"}, {"b", "True"}}));
  ASSERT_TRUE(db.insertRow("t", {{"d", "1999-12-31"}, {"t", "1:2:3"}, {"b", "true"}}));
  // A date and time, as a Date is written, gives a time column its time of day.
  ASSERT_TRUE(db.insertRow("t", {{"d", "2024-5-6 7:8:9"}, {"t", "2024-5-6 17:8:9"}}));
  // The expectation records that "True" reads back false while "true" reads back true; a missing
  // value reads back as NULL.
  EXPECT_EQ(rows("t"), (std::vector<std::string>{"2001-2-3|10:30:0|false", "1999-12-31|1:2:3|true",
                                                 "2024-5-6|17:8:9|NULL"}));
  // A slash-separated date, a lone hour and four time fields are each refused with
  // kInvalidRequest.
  EXPECT_FALSE(db.insertRow("t", {{"d", "2001/02/03"}}));
  EXPECT_EQ(db.errorMessage(), "Invalid date format");
  EXPECT_FALSE(db.insertRow("t", {{"t", "10"}}));
  EXPECT_EQ(db.errorMessage(), "Invalid time format");
  EXPECT_FALSE(db.insertRow("t", {{"t", "1:2:3:4"}}));
  EXPECT_EQ(db.errorCode(), kInvalidRequest);
}

// Each type gets its own table, k0 to k4, keyed on column k; the values are inserted unsorted and
// must come back sorted, with the NULL-key row first.
TEST_F(Db, KeysOrderNumbersByValueTextByCollationNullFirst) {
  struct Case {
    int type;
    std::vector<std::string> in, sorted;
  } cases[] = {
      {kSmallInt, {"5", "-1", "0", "-300"}, {"-300", "-1", "0", "5"}},
      {kInteger, {"5", "-1", "0", "-70000"}, {"-70000", "-1", "0", "5"}},
      {kFloat, {"1.5", "-1", "0", "-2.5"}, {"-2.5", "-1", "0", "1.5"}},
      {kDouble, {"1e10", "-1", "0", "-1e-3"}, {"-1", "-0.001", "0", "10000000000"}},
      {kChar, {"Banana", "apple", "Apple", "b"}, {"Apple", "apple", "Banana", "b"}},
  };
  int n = 0;
  for (auto& c : cases) {
    const std::string name = "k" + std::to_string(n++);
    ASSERT_TRUE(db.createTable(name, {{"k", c.type}, {"o", kInteger}}, {0}));
    for (auto& v : c.in) ASSERT_TRUE(db.insertRow(name, {{"k", v}})) << db.errorMessage();
    ASSERT_TRUE(db.insertRow(name, {{"o", "1"}}));  // NULL key sorts first
    auto got = rows(name);
    ASSERT_EQ(got.size(), c.sorted.size() + 1);
    EXPECT_EQ(got[0], "NULL|1");
    for (size_t i = 0; i < c.sorted.size(); ++i) EXPECT_EQ(got[i + 1], c.sorted[i] + "|NULL") << name;
  }
}

// 400-byte pads spread the 300 rows over several leaves, so some duplicates fall at leaf
// boundaries; the even keys 0 to 598 each must be refused.
TEST_F(Db, DuplicateKeysAreRefusedAcrossLeafBoundaries) {
  ASSERT_TRUE(db.createTable("t", {{"k", kInteger}, {"pad", kChar}}, {0}));
  const std::string pad(400, 'p');
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(db.insertRow("t", {{"k", std::to_string(i * 2)}, {"pad", pad}}));
  for (int i = 0; i < 300; ++i) {
    EXPECT_FALSE(db.insertRow("t", {{"k", std::to_string(i * 2)}, {"pad", "x"}})) << i;
    EXPECT_EQ(db.errorCode(), kPrimaryKeyViolation);
  }
  ASSERT_TRUE(db.commit());
  reopen();
  // Every seventh key is tried again after commit and reopen, when the pages come from the file
  // rather than the cache.
  for (int i = 0; i < 300; i += 7) EXPECT_FALSE(db.insertRow("t", {{"k", std::to_string(i * 2)}})) << i;
  EXPECT_EQ(rows("t").size(), 300u);
}

TEST_F(Db, DeleteCommitReopenPurges) {
  people();
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(add(i, "n" + std::to_string(i)));
  ASSERT_TRUE(db.commit());
  {
    RowCursor c(db, "people");
    while (c.next()) {
      Value v;
      c.value(0, v);
      if (valueText(v) == "2" || valueText(v) == "4") {
        ASSERT_TRUE(c.deleteRow());
      }
    }
  }
  ASSERT_TRUE(db.commit());
  EXPECT_EQ(rows().size(), 3u);
  ASSERT_TRUE(db.close());
  // Marked, not removed, until the page is next loaded.
  const uint32_t leaf = 4;
  // The used-byte count still covers all five 24-byte entries, 5 × 24 = 120, so the deleted rows
  // remain on the page.
  EXPECT_EQ(zv::be16(fs.bytes("t.db").data() + pageOffset(leaf) + 16), 5 * 24);
  ASSERT_TRUE(db.open("t.db"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"1|n1|NULL", "3|n3|NULL", "5|n5|NULL"}));
  // A read-only session leaves the file as it was.
  auto before = fs.bytes("t.db");
  ASSERT_TRUE(db.close());
  // Opening and reading without changes must leave the file bytes unchanged.
  EXPECT_EQ(fs.bytes("t.db"), before);
  ASSERT_TRUE(db.open("t.db"));
  ASSERT_TRUE(add(6, "n6"));
  ASSERT_TRUE(db.close());
  // After one insert the leaf holds rows 1, 3, 5 and 6 only: 4 × 24 = 96 bytes, so the marked rows
  // were purged when the page was loaded and written.
  EXPECT_EQ(zv::be16(fs.bytes("t.db").data() + pageOffset(leaf) + 16), 4 * 24);
}

// Row 2 was committed, so rollback restores it; rows 3 and 4 exist only in the open transaction,
// so both vanish, including 4, which was deleted in that transaction.
TEST_F(Db, RollbackUndoesInsertsAndDeletesButNotOwnDeletes) {
  people();
  ASSERT_TRUE(add(1, "keep"));
  ASSERT_TRUE(add(2, "gone"));
  ASSERT_TRUE(db.commit());
  ASSERT_TRUE(add(3, "new"));
  ASSERT_TRUE(add(4, "new-then-deleted"));
  {
    RowCursor c(db, "people");
    while (c.next()) {
      Value v;
      c.value(0, v);
      if (valueText(v) == "2" || valueText(v) == "4") {
        ASSERT_TRUE(c.deleteRow());
      }
    }
  }
  EXPECT_EQ(rows().size(), 2u);
  ASSERT_TRUE(db.rollback());
  EXPECT_EQ(rows(), (std::vector<std::string>{"1|keep|NULL", "2|gone|NULL"}));
  reopen();
  EXPECT_EQ(rows(), (std::vector<std::string>{"1|keep|NULL", "2|gone|NULL"}));
}

// Each pass opens a new cursor, so "b" overwrites "a" and "c" overwrites "b" within one
// transaction.
TEST_F(Db, UpdatingTwiceThenRollingBackLeavesOneCopy) {
  people();
  ASSERT_TRUE(add(1, "a"));
  ASSERT_TRUE(db.commit());
  for (const char* name : {"b", "c"}) {
    RowCursor c(db, "people");
    ASSERT_TRUE(c.next());
    ASSERT_TRUE(c.update({{"name", name}})) << db.errorMessage();
    // A row updated in place is not met again by the same cursor.
    EXPECT_FALSE(c.next());
  }
  EXPECT_EQ(rows(), (std::vector<std::string>{"1|c|NULL"}));
  ASSERT_TRUE(db.rollback());
  EXPECT_EQ(rows(), (std::vector<std::string>{"1|a|NULL"}));
}

// Both refused updates leave row 1 intact with the error set; the third changes the key, so the
// row moves out of the cursor's path.
TEST_F(Db, UpdateThatFailsKeepsTheRow) {
  people();
  ASSERT_TRUE(add(1, "one"));
  ASSERT_TRUE(add(2, "two"));
  {
    RowCursor c(db, "people");
    ASSERT_TRUE(c.next());
    EXPECT_FALSE(c.update({{"id", "2"}}));
    EXPECT_EQ(db.errorCode(), kPrimaryKeyViolation);
    EXPECT_FALSE(c.update({{"name", std::string(9000, 'x')}}));
    EXPECT_EQ(db.errorCode(), kDataTooLong);
    // The new key 9 sorts after 2; the moved row is inserted when the cursor ends, so the cursor
    // meets only row 2 next.
    ASSERT_TRUE(c.update({{"id", "9"}}));  // moved: met again only after close
    ASSERT_TRUE(c.next());
    Value v;
    c.value(0, v);
    EXPECT_EQ(valueText(v), "2");
    EXPECT_FALSE(c.next());
  }
  EXPECT_EQ(rows(), (std::vector<std::string>{"2|two|NULL", "9|one|NULL"}));
}

TEST_F(Db, BlobsReadBackExactly) {
  people();
  // The lengths straddle the 4000-byte chunk size; the bytes depend on n so that each BLOB differs
  // from the others.
  for (size_t n : {size_t(0), size_t(4000), size_t(4001), size_t(2000001)}) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = char(i * 7 + n);
    uint32_t id;
    ASSERT_TRUE(db.writeBlob(bytes, id));
    std::string back;
    ASSERT_TRUE(db.readBlob(id, back)) << n;
    EXPECT_EQ(back, bytes) << n;
  }
  // 2,000,001 bytes: 501 data chunks, one full index and one listing it.
  const uint32_t before = db.pager().peekObjectId();
  uint32_t id;
  ASSERT_TRUE(db.writeBlob(std::string(2000001, 'z'), id));
  // 2000001 bytes need ceil(2000001 / 4000) = 501 data chunks, plus two index chunks: 503 ids in
  // all.
  EXPECT_EQ(db.pager().peekObjectId() - before, 503u);
  // The id returned is the last one drawn, before + 502, the index that lists the other index.
  EXPECT_EQ(id, before + 502);
  ASSERT_TRUE(db.insertRow("people", {{"id", "1"}, {"note", std::string(4001, 'n')}}));
  reopen();
  EXPECT_EQ(rows(), (std::vector<std::string>{"1|NULL|" + std::string(4001, 'n')}));
  ASSERT_TRUE(db.deleteBlob(id));
  std::string back;
  // After deleteBlob the same id no longer reads.
  EXPECT_FALSE(db.readBlob(id, back));
}

TEST_F(Db, RefusedInsertLeavesNoBlobBehind) {
  people();
  ASSERT_TRUE(add(1, "x"));
  // The id that the next BLOB would take; after the refused insert nothing must be readable under
  // it.
  const uint32_t next = db.pager().peekObjectId();
  EXPECT_FALSE(db.insertRow("people", {{"id", "1"}, {"note", "text"}}));
  std::string back;
  EXPECT_FALSE(db.readBlob(next, back));
}

// The field schema lists columns by name through the collation (age, id, name, note), not by
// index; type codes read back as decimal text.
TEST_F(Db, SchemaCursorsAndAddColumn) {
  people();
  ASSERT_TRUE(db.createTable("Apple", {{"x", kDouble}}, {}));
  ASSERT_TRUE(add(1, "a"));
  ASSERT_TRUE(db.addColumn("people", {"age", kSmallInt, false}));
  ASSERT_TRUE(db.insertRow("people", {{"id", "2"}, {"age", "40"}}));
  reopen();
  SchemaRows s;
  ASSERT_TRUE(tableSchema(db, s));
  EXPECT_EQ(s.rows, (std::vector<std::vector<std::string>>{{"Apple"}, {"people"}}));
  ASSERT_TRUE(fieldSchema(db, "people", s));
  EXPECT_EQ(s.columns, (std::vector<std::string>{"ColumnName", "FieldType", "IsPrimary", "NotNull"}));
  EXPECT_EQ(s.rows, (std::vector<std::vector<std::string>>{
                        {"age", "2", "0", "0"}, {"id", "3", "1", "1"}, {"name", "5", "0", "0"}, {"note", "15", "0", "0"}}));
  // The row inserted before addColumn reads NULL for "age", which dumps last because it has the
  // highest column index.
  EXPECT_EQ(rows(), (std::vector<std::string>{"1|a|NULL|NULL", "2|NULL|NULL|40"}));
}

// 257 columns and a repeated name are each refused before any page is allocated, so the page count
// stays the same; 256 columns with column 255 as key are accepted.
TEST_F(Db, BadTableDefinitionsAreRefusedBeforeAnythingIsMade) {
  const uint32_t pages = db.pager().pageCount();
  std::vector<ColumnDef> many(257, ColumnDef{});
  for (size_t i = 0; i < many.size(); ++i) many[i].name = "c" + std::to_string(i);
  EXPECT_FALSE(db.createTable("wide", many, {}));
  EXPECT_FALSE(db.createTable("twice", {{"a", kInteger}, {"a", kChar}}, {}));
  // Only the last refusal's code is checked: the repeated column name gives kStorageFailure.
  EXPECT_EQ(db.errorCode(), kStorageFailure);
  EXPECT_EQ(db.pager().pageCount(), pages);
  many.pop_back();
  EXPECT_TRUE(db.createTable("wide", many, {255}));
  EXPECT_TRUE(db.insertRow("wide", {{"c255", "9"}, {"c0", "1"}}));
  EXPECT_EQ(rows("wide").size(), 1u);
}

// Rollback must undo both the new table and the added column in the loaded schema, and the name
// "temp" must then be free for a differently shaped table.
TEST_F(Db, RolledBackCreateAndAlterLeaveNoTrace) {
  people();
  ASSERT_TRUE(db.commit());
  ASSERT_TRUE(db.createTable("temp", {{"a", kInteger}}, {}));
  ASSERT_TRUE(db.addColumn("people", {"extra", kInteger}));
  ASSERT_TRUE(db.rollback());
  EXPECT_EQ(db.findTable("temp"), nullptr);
  EXPECT_EQ(db.findTable("people")->columns.size(), 3u);
  ASSERT_TRUE(db.createTable("temp", {{"b", kChar}}, {}));
  reopen();
  ASSERT_NE(db.findTable("temp"), nullptr);
  EXPECT_EQ(db.findTable("temp")->columns[0].name, "b");
}

TEST_F(Db, TransactionNumbersWrapPast24Bits) {
  people();
  ASSERT_TRUE(add(1, "old"));
  ASSERT_TRUE(db.close());
  // Word 8 holds the transaction number; each start sits just below a 24-bit boundary, so the four
  // commit and rollback rounds cross it.
  for (uint32_t start : {0xFFFFFDu, 0x1FFFFFEu}) {
    zv::putBe32(fs.bytes("t.db").data() + 8, start);
    ASSERT_TRUE(db.open("t.db"));
    for (int round = 0; round < 4; ++round) {
      ASSERT_TRUE(add(100 + round, "kept"));
      ASSERT_TRUE(db.commit());
      ASSERT_TRUE(add(200 + round, "rolled back"));
      {
        RowCursor c(db, "people");
        ASSERT_TRUE(c.next());
        // The first row in key order is id 1, "old".
        ASSERT_TRUE(c.deleteRow());  // the row "old", restored by rollback
      }
      ASSERT_TRUE(db.rollback());
      // Rollback must never leave the 24-bit transaction number at zero.
      EXPECT_NE(db.pager().transaction24(), 0u);
    }
    ASSERT_TRUE(db.close());
    ASSERT_TRUE(db.open("t.db"));
    auto r = rows();
    // Row "old" plus one kept row from each of the four rounds: 5 rows.
    EXPECT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], "1|old|NULL");
    for (auto& row : r) EXPECT_EQ(row.find("rolled"), std::string::npos);
    ASSERT_TRUE(db.close());
    // clear the kept rows for the next start
    ASSERT_TRUE(db.open("t.db"));
    {
      RowCursor c(db, "people");
      while (c.next()) {
        Value v;
        c.value(0, v);
        if (valueText(v) != "1") {
          ASSERT_TRUE(c.deleteRow());
        }
      }
    }
    ASSERT_TRUE(db.close());
  }
}

// A failed commit leaves the database refusing further changes until it is closed and opened
// again; the uncommitted row 2 is then gone.
TEST_F(Db, ReadOnlyRefusesChangesAndFailedWritesFail) {
  people();
  ASSERT_TRUE(add(1, "a"));
  reopen(true);
  EXPECT_TRUE(db.pager().readOnly());
  EXPECT_FALSE(add(2, "b"));
  EXPECT_EQ(db.errorCode(), kStorageFailure);
  EXPECT_EQ(db.errorMessage(), "The database is open read-only");
  EXPECT_EQ(rows().size(), 1u);
  reopen();
  ASSERT_TRUE(add(2, "b"));
  fs.failAfter(1);
  EXPECT_FALSE(db.commit());
  EXPECT_NE(db.errorCode(), 0);
  EXPECT_FALSE(add(3, "c"));  // broken until reopened
  fs.noFaults();
  // The result is not checked, since the database is left broken by the failed commit.
  db.close();
  ASSERT_TRUE(db.open("t.db"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"1|a|NULL"}));
}

TEST_F(Db, TransactionFlagWithoutJournalIsCleared) {
  people();
  ASSERT_TRUE(add(1, "a"));
  ASSERT_TRUE(db.close());
  // Sets word 12 of the header to 1 with no journal file beside the database; open must clear it
  // to 0 and keep the rows.
  zv::putBe32(fs.bytes("t.db").data() + 12, 1);
  ASSERT_TRUE(db.open("t.db")) << db.errorMessage();
  EXPECT_EQ(word(12), 0u);
  EXPECT_EQ(rows().size(), 1u);
}

TEST_F(Db, NotADatabaseIsRefused) {
  ASSERT_TRUE(db.close());
  auto good = fs.bytes("t.db");
  // Flipping the low bit of either of the first two header words must make open refuse the file.
  for (size_t at : {size_t(0), size_t(4)}) {
    auto bad = good;
    bad[at + 3] ^= 1;
    fs.put("bad.db", bad);
    EXPECT_FALSE(db.open("bad.db"));
    EXPECT_NE(db.errorCode(), 0);
  }
  // 40 bytes are shorter than the 64-byte header.
  fs.put("short.db", std::vector<uint8_t>(good.begin(), good.begin() + 40));
  EXPECT_FALSE(db.open("short.db"));
  EXPECT_FALSE(db.open("missing.db"));
}

TEST_F(Db, DamagedPagesFailTheOperation) {
  people();
  // 200 rows with 100-byte names are enough to split page 4 and give the table an interior root.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(add(i, std::string(100, 'x')));
  ASSERT_TRUE(db.close());
  const auto good = fs.bytes("t.db");
  uint32_t root = 0;
  // The search starts at page 4, after the catalog and system tables, and stops at the first
  // interior page.
  for (uint32_t p = 4; p < (good.size() - 64) / kPageSize && !root; ++p)
    if (zv::be32(good.data() + pageOffset(p)) == kInterior) root = p;
  ASSERT_NE(root, 0u);
  struct Case {
    const char* what;
    uint32_t page;
    size_t at;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"unknown kind", 4, 0, {0, 0, 0, 9}},
      {"used past the area", 4, 16, {0xFF, 0xFF}},
      {"zero entry length", 4, 18, {0, 0}},
      {"entry past used", 4, 18, {0x1F, 0xFF}},
      {"unknown field type", 4, 18 + 11, {99}},
      {"child past the end", root, 18 + 8, {0, 0, 0x7F, 0xFF}},
      {"child loops to root", root, 18 + 8, {0, 0, 0, uint8_t(root)}},
      {"child of the wrong tree", root, 18 + 8, {0, 0, 0, 0}},
  };
  for (auto& c : cases) {
    auto bad = good;
    std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + long(pageOffset(c.page) + c.at));
    fs.put("bad.db", bad);
    // Damage may be caught on open; otherwise the scan must fall short of 200 rows, or the inserts
    // must fail.
    if (!db.open("bad.db")) continue;
    EXPECT_LT(rows().size(), 200u) << c.what;
    EXPECT_FALSE(db.insertRow("people", {{"id", "-5"}}) && db.insertRow("people", {{"id", "0"}})) << c.what;
    db.close();
  }
}

// A 16-page budget may be exceeded by at most kMaxDepth pages, the pages a single path down the
// tree can hold at once.
TEST_F(Db, CacheStaysWithinItsBudget) {
  ASSERT_TRUE(db.createTable("t", {{"k", kInteger}, {"v", kChar}}, {0}));
  ASSERT_TRUE(db.commit());
  db.pager().setCacheBudget(16);
  const std::string pad(500, 'v');
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(db.insertRow("t", {{"k", std::to_string(i)}, {"v", pad}}));
  EXPECT_LE(db.pager().peakCachedPages(), 16u + kMaxDepth);
  // Rolling back 3000 inserts made under a small cache must leave the table empty and still
  // writable.
  ASSERT_TRUE(db.rollback());
  EXPECT_EQ(rows("t").size(), 0u);
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(db.insertRow("t", {{"k", std::to_string(i)}, {"v", pad}})) << i << db.errorMessage();
  ASSERT_TRUE(db.commit());
  reopen();
  db.pager().setCacheBudget(16);
  int n = 0;
  RowCursor c(db, "t");
  while (c.next()) {
    Value v;
    c.value(0, v);
    ASSERT_EQ(valueText(v), std::to_string(n++));
  }
  EXPECT_EQ(n, 3000);
  EXPECT_LE(db.pager().cachedPages(), 16u + kMaxDepth);
}

}  // namespace

namespace {

TEST_F(Db, InsertsNextToDeletedEntriesKeepThePageInOrder) {
  people();
  for (int id : {3, 57, 62}) ASSERT_TRUE(add(id, "x"));
  ASSERT_TRUE(db.commit());
  ASSERT_TRUE(add(37, "rolled back"));
  // Inserting 11 and 40 on either side of the marked entry must keep the page sorted, and both
  // keys must then be found as duplicates.
  ASSERT_TRUE(db.rollback());  // 37 stays in the cached page, marked deleted
  ASSERT_TRUE(add(11, "y"));
  ASSERT_TRUE(add(40, "z"));
  std::string report;
  EXPECT_TRUE(checkDatabase(db, report)) << report;
  EXPECT_FALSE(add(11, "again"));
  EXPECT_FALSE(add(40, "again"));
  ASSERT_TRUE(db.commit());
  reopen();
  EXPECT_EQ(rows(), (std::vector<std::string>{"3|x|NULL", "11|y|NULL", "40|z|NULL", "57|x|NULL", "62|x|NULL"}));
}

}  // namespace

namespace {

// Integer text follows the language's conversion: leading spaces and trailing junk are ignored,
// "abc" gives 0, &H, &B and &O read hex, binary and octal, &X gives 0, fractions truncate toward
// zero, and out-of-range values wrap to 32 bits.
TEST(NumberTexts, IntegerColumnsFollowTheLanguagesConversion) {
  MemFileSystem fs;
  Database db(fs);
  ASSERT_TRUE(db.create("n.db"));
  ASSERT_TRUE(db.createTable("n", {{"i", kInteger}, {"s", kSmallInt}, {"d", kDouble}}, {}));
  struct Case {
    const char* text;
    const char* asInteger;
    const char* asDouble;
  } cases[] = {
      {"42", "42", "42"},       {"-7", "-7", "-7"},     {"  12abc", "12", "12"}, {"abc", "0", "0"},
      {"&H1F", "31", "31"},     {"&hFFFFFFFF", "-1", "-1"}, {"&B101", "5", "5"}, {"&O17", "15", "15"},
      {"&X1", "0", "0"},        {"2.9", "2", "2.8999999999999999"}, {"-2.9", "-2", "-2.8999999999999999"},
      {"1e3", "1000", "1000"},  {"99999999999", "-2147483648", "99999999999"}, {"+5", "5", "5"},
  };
  // Only "i" and "d" are given, so "s" reads back NULL; the table has no key, so rows come back in
  // insertion order.
  for (auto& c : cases) ASSERT_TRUE(db.insertRow("n", {{"i", c.text}, {"d", c.text}}));
  auto rows = dumpRows(db, "n");
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i], std::string(cases[i].asInteger) + "|NULL|" + cases[i].asDouble) << cases[i].text;
}

}  // namespace

namespace {

// The system's own files: the POSIX backend natively, Win32 under Wine.
TEST(SystemFiles, CommitReopenAndMovedRowsThroughATemporaryFile) {
  // Every row's key is changed, so every row moves, and the explicit close must perform all 50
  // deferred inserts without error.
  const std::string path = (std::filesystem::temp_directory_path() / "zvdb-system-files.db").string();
  {
    Database db;
    ASSERT_TRUE(db.create(path)) << db.errorMessage();
    ASSERT_TRUE(db.createTable("t", {{"k", kInteger}, {"v", kChar}}, {0}));
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(db.insertRow("t", {{"k", std::to_string(i)}, {"v", "v"}}));
    ASSERT_TRUE(db.commit());
    RowCursor c(db, "t");
    while (c.next()) ASSERT_TRUE(c.update({{"k", std::to_string(1000 + int(c.rowId()))}}));
    ASSERT_TRUE(c.close());
    ASSERT_TRUE(db.close());
  }
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  // The file is the 64-byte header plus whole 8192-byte pages.
  EXPECT_EQ(std::filesystem::file_size(path) % 8192, 64u);
  Database db;
  ASSERT_TRUE(db.open(path));
  // Fifty rows, not more: each moved row exists once.
  EXPECT_EQ(dumpRows(db, "t").size(), 50u);
  ASSERT_TRUE(db.close());
  std::filesystem::remove(path);
}

}  // namespace

namespace {

TEST_F(Db, BlobIndexThatListsItselfFails) {
  uint32_t id;
  ASSERT_TRUE(db.writeBlob(std::string(4001, 'b'), id));
  Cursor c(db.pager(), "sys$blob", {});
  bool exact = false;
  std::string key(4, '\0');
  zv::putBe32(reinterpret_cast<uint8_t*>(key.data()), id);
  ASSERT_TRUE(c.seek(key, exact) && exact);
  uint8_t self[4];
  zv::putBe32(self, id);
  // Bytes 28 to 31 of the index chunk now hold its own id; reading and deleting must both fail.
  ASSERT_TRUE(c.patchCurrent(20 + 8, self, 4));  // the second pair now names the index
  std::string back;
  EXPECT_FALSE(db.readBlob(id, back));
  EXPECT_FALSE(db.deleteBlob(id));
}

}  // namespace

namespace {

TEST_F(Db, CheckFindsALoopingBlobChainAndAStainedHeader) {
  people();
  ASSERT_TRUE(db.insertRow("people", {{"id", "1"}, {"note", std::string(4001, 'n')}}));
  reopen();
  std::string report;
  ASSERT_TRUE(checkDatabase(db, report)) << report;
  ASSERT_TRUE(db.close());

  // The note is two data chunks and an index chunk listing them as (id,
  // 4000), (id + 1, 1); the index, drawn last, has id + 2.  Point its first
  // pair at itself.
  auto& b = fs.bytes("t.db");
  // The big-endian length 4000 that the first pair holds.
  const uint8_t pairs[] = {0, 0, 0x0f, 0xa0};
  size_t at = 0;
  // The pattern is a pair with length 4000 followed by a pair whose id is one higher and whose
  // length is 1; the last match wins.
  for (size_t i = 4; i + 12 <= b.size(); ++i)
    if (std::memcmp(&b[i], pairs, 4) == 0 && zv::be32(&b[i + 4]) == zv::be32(&b[i - 4]) + 1 && zv::be32(&b[i + 8]) == 1)
      at = i - 4;
  ASSERT_NE(at, 0u) << "index chunk not found";
  // Adding 2 makes the first pair name the index chunk itself.
  zv::putBe32(&b[at], zv::be32(&b[at]) + 2);
  ASSERT_TRUE(db.open("t.db")) << db.errorMessage();
  report.clear();
  EXPECT_FALSE(checkDatabase(db, report));
  EXPECT_NE(report.find("the value of note cannot be read"), std::string::npos) << report;
  ASSERT_TRUE(db.close());

  // Restores the pair so that the header stain is the only fault left for the check to report.
  zv::putBe32(&b[at], zv::be32(&b[at]) - 2);
  b[40] = 1;
  ASSERT_TRUE(db.open("t.db")) << db.errorMessage();
  report.clear();
  EXPECT_FALSE(checkDatabase(db, report));
  EXPECT_EQ(report, "header: byte 40 of the unused part is not zero\n");
}

}  // namespace
