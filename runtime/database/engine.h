// Typed tables over the page trees: the schema in "sys$tables" and
// "sys$fields", BLOBs in "sys$blob", and the operations that the SQL layer
// and the database classes call.  Each operation sets the error code
// (errors.h) and message (0 and empty on success).
//
// Promises: a failed operation changes nothing that the open transaction
// would not have had without it; row values are checked before anything is
// written; rollback brings the table definitions back with the data.
// Asks of the layers below: the pager (transactions) and cursors (tree.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/errors.h"
#include "database/pager.h"
#include "database/record.h"
#include "database/tree.h"

namespace zv::db {

struct ColumnDef {
  std::string name;
  int type = kInteger;
  bool notNull = false;
};

struct Column {
  int index = 0;
  std::string name;
  int type = 0;
  bool notNull = false;
};

struct TableDef {
  uint32_t id = 0;
  std::string name;
  std::vector<Column> columns;  // by index
  std::vector<int> key;         // column indexes in key order
  const Column* find(std::string_view name) const;
};

struct Value {
  bool null = true;
  int type = 0;
  std::string bytes;  // stored form; a BLOB column's value bytes
};

// A value as text: numbers in decimal, dates "Y-M-D", times "H:M:S",
// booleans "true"/"false", text and BLOBs as their bytes.
std::string valueText(const Value& value);

using Assignments = std::vector<std::pair<std::string, std::string>>;

class Database {
 public:
  explicit Database(FileSystem& fs = systemFiles());
  ~Database();

  bool create(const std::string& path);
  bool open(const std::string& path, bool readOnly = false);
  bool close();
  bool commit();
  bool rollback();
  bool isOpen() const { return pager_.isOpen(); }

  int errorCode() const { return code_; }
  const std::string& errorMessage() const { return message_; }

  bool createTable(const std::string& name, const std::vector<ColumnDef>& columns, const std::vector<int>& key);
  bool addColumn(const std::string& table, const ColumnDef& column);
  bool insertRow(const std::string& table, const Assignments& values);

  bool writeBlob(std::string_view bytes, uint32_t& id);
  bool readBlob(uint32_t id, std::string& bytes);
  bool deleteBlob(uint32_t id);

  const std::vector<TableDef>& tables() const { return tables_; }
  const TableDef* findTable(std::string_view name) const;
  Pager& pager() { return pager_; }

  // For the cursors of this layer.
  bool setError(int code, const std::string& message);
  void clearError() { code_ = 0, message_.clear(); }
  bool storageError(int code = kStorageFailure);
  bool convert(const Column& column, const std::string& text, Value& value);
  bool buildRecord(const TableDef& table, const std::vector<Value>& values, std::string& record);
  bool loadSchema();

 private:
  Pager pager_;
  std::vector<TableDef> tables_;
  int code_ = 0;
  std::string message_;
};

// Rows of one user table, in key order.
class RowCursor {
 public:
  // prefix: encoded key bytes that every row's key must begin with.
  RowCursor(Database& db, const std::string& table, std::string prefix = {});
  ~RowCursor();
  bool valid() const { return def_ != nullptr; }
  const TableDef& table() const { return *def_; }
  // The first call positions at the first row.
  bool next();
  uint32_t rowId() const;
  // Stands on the row whose key (recordKey) is key; false when there is none.
  bool seek(std::string_view key);
  // The current row's record entry, for readers of single fields.
  const uint8_t* entry() const { return cursor_->entry(); }
  size_t entryLength() const { return cursor_->entryLength(); }
  // Values by column position in table().columns; BLOB columns read whole.
  bool value(size_t column, Value& value);
  bool deleteRow();
  // Replaces the given columns.  Checked before the old row is touched: on
  // error the row stays and the error is set.
  bool update(const Assignments& values);
  // What update would check, writing nothing: the current row's key and the
  // key it would have afterwards (the key against other rows is not checked).
  bool checkUpdate(const Assignments& values, std::string& oldKey, std::string& newKey);
  // Performs the deferred inserts of moved rows.
  bool close();

 private:
  bool prepare(const Assignments& given, std::vector<Value>& values, std::vector<bool>& replaced,
               std::string& oldKey, std::string& newKey);

  Database& db_;
  const TableDef* def_ = nullptr;
  std::unique_ptr<Cursor> cursor_;
  bool started_ = false;
  std::unique_ptr<File> deferred_;
  uint64_t deferredEnd_ = 0;
  std::vector<std::string> deferredKeys_;
};

// The schema cursors: "TableName" over "sys$tables"; "ColumnName",
// "FieldType", "IsPrimary", "NotNull" of one table over "sys$fields".
struct SchemaRows {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};
bool tableSchema(Database& db, SchemaRows& out);
bool fieldSchema(Database& db, const std::string& table, SchemaRows& out);
// The positions in def.columns in the field schema's order: the key order
// of the table's rows of "sys$fields", the column names through the
// collation table.  "*" in a select list follows it too.
std::vector<size_t> schemaOrder(const TableDef& def);

}  // namespace zv::db
