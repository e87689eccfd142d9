// The result cursors of a SELECT.
//
// TableCursor walks one table as the caller moves, testing the condition on
// each row, and changes rows through its own row cursor.  StoredCursor reads
// rows that were gathered first (sorted, joined or aggregated); it changes a
// table row by finding it again by its key, which each stored row carries
// in a hidden cell per table.
// Promises: both stand on their first row when made; reading a field never
// fails silently (a BLOB that cannot be read sets the error); changes reach
// only the table row behind the current row.
// Asks of the engine: row cursors with seek, update and deleteRow.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/sql.h"
#include "database/sqlbind.h"
#include "database/sqlfilter.h"
#include "database/sqlsort.h"

namespace zv::db {

struct ResultField {
  std::string name;
  int type = 0;
  int table = -1;     // FROM table of a plain column; -1 for aggregates
  int position = -1;  // in that table's columns
};

// What both cursors keep alike: the fields and where the walk stands.
class FieldedCursor : public ResultCursor {
 public:
  size_t fieldCount() const override { return fields_.size(); }
  const std::string& fieldName(size_t i) const override { return fields_[i].name; }
  int fieldType(size_t i) const override { return fields_[i].type; }
  bool eof() const override { return eof_; }
  bool bof() const override { return bof_; }

 protected:
  explicit FieldedCursor(std::vector<ResultField> fields) : fields_(std::move(fields)) {}
  std::vector<ResultField> fields_;
  bool eof_ = false, bof_ = false;
};

class TableCursor : public FieldedCursor {
 public:
  TableCursor(Database& db, const TableDef& table, Filter filter, std::vector<ResultField> fields,
              SqlServices services);
  bool moveNext() override;
  Value value(size_t field) override;
  bool deleteRow() override;
  bool update(const std::vector<std::pair<size_t, std::string>>& changes) override;

 private:
  Database& db_;
  RowCursor rows_;
  Filter filter_;
  SqlServices services_;
  // The current row was deleted, or moved by an update to where the walk
  // does not go; until the next move it cannot be changed.
  bool deleted_ = false;
};

class StoredCursor : public FieldedCursor {
 public:
  // keyCells: per FROM table, the cell holding its row's key; empty when the
  // rows cannot be changed (aggregated rows).
  StoredCursor(Database& db, std::vector<FromTable> from, std::vector<ResultField> fields,
               std::vector<size_t> keyCells, std::unique_ptr<Sorter> rows);
  StoredCursor(Database& db, std::vector<ResultField> fields, std::vector<std::string> rows);
  bool moveNext() override;
  Value value(size_t field) override;
  bool deleteRow() override;
  bool update(const std::vector<std::pair<size_t, std::string>>& changes) override;

 private:
  void start();
  bool find(RowCursor& rows, size_t table);

  Database& db_;
  std::vector<FromTable> from_;
  std::vector<size_t> keyCells_;
  std::unique_ptr<Sorter> sorted_;
  std::vector<std::string> held_;
  size_t next_ = 0;
  RowView row_;
  // Per table, the current row's key after an update moved it ("" when it
  // did not), and whether it moved where its key cannot be known (a new row
  // id in a table without a primary key).
  std::vector<std::string> movedKeys_;
  std::vector<bool> gone_;
};

}  // namespace zv::db
