// The SQL dialect of the built-in engine: one statement as text, run against
// an open Database.
//
// Promises: every statement either does all it says or nothing (the first
// error stops it before anything is written, and leaves an SQL code or one
// of the engine's storage codes (errors.h), with its message, in
// db.errorCode() and db.errorMessage()); a statement of any length or nesting is parsed without
// unbounded recursion; a SELECT sorts in runs of at most 64,000 bytes kept in
// temporary files of the database's FileSystem.
// Asks of the engine: tables, row cursors, temporary files (engine.h,
// file.h); of its caller: the case-insensitive text comparison and the
// background task, when the defaults do not suit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/engine.h"

namespace zv::db {

struct SqlServices {
  // Case-insensitive order of two texts for "<", ">", "<=", ">=", "<>" on
  // char columns: negative, 0 or positive.  Empty: the locale comparison.
  std::function<int(std::string_view, std::string_view)> compareText;
  // Runs after each row that a SELECT reads.  Empty: nothing.
  std::function<void()> background;
};

// The rows of a SELECT.  It stands on the first row when made; eof() is true
// once it has moved past the last one, bof() only for a result without rows.
class ResultCursor {
 public:
  virtual ~ResultCursor() = default;
  virtual size_t fieldCount() const = 0;
  virtual const std::string& fieldName(size_t field) const = 0;
  // The field's type code (engine FieldType); COUNT(*) is kInteger, the
  // other aggregates kDouble.
  virtual int fieldType(size_t field) const = 0;
  virtual bool eof() const = 0;
  virtual bool bof() const = 0;
  // False (and eof) when there is no further row or reading failed (then
  // the database's error is set).
  virtual bool moveNext() = 0;
  // The current row's value of a field; a null Value off the rows.
  virtual Value value(size_t field) = 0;
  // valueText of the value; "" for NULL.
  std::string text(size_t field) { return valueText(value(field)); }
  // Acts on the table row behind the current row.  False with the error set
  // when there is none (aggregated rows, off the rows) or the engine refuses.
  virtual bool deleteRow() = 0;
  // (field index, new value text) pairs; every field must come from a table
  // column of one row.
  virtual bool update(const std::vector<std::pair<size_t, std::string>>& changes) = 0;
};

// COMMIT, ROLLBACK, CREATE TABLE, ALTER TABLE, INSERT, UPDATE, DELETE.
bool execute(Database& db, std::string_view statement, const SqlServices& services = {});
// SELECT; null on error.
std::unique_ptr<ResultCursor> select(Database& db, std::string_view statement,
                                     const SqlServices& services = {});

}  // namespace zv::db
