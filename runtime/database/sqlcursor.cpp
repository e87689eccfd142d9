/*
 * Serves the rows of a SELECT through two cursors. TableCursor filters rows as it walks a live
 * table and changes them through that same row cursor. StoredCursor walks rows gathered earlier,
 * either from a Sorter or from held strings. To change a table row it seeks that row again by the
 * key stored in the row's hidden key cell. movedKeys_ and gone_ remember, for the current row
 * only, where an update sent its key; both are cleared on each move. Both constructors move to the
 * first row straight away.
 */
#include "database/sqlcursor.h"

namespace zv::db {

namespace {

// Sets the no-row error and returns whatever setError returns.
bool noRow(Database& db) { return db.setError(kInvalidRequest, "No current row"); }

}  // namespace

TableCursor::TableCursor(Database& db, const TableDef& table, Filter filter, std::vector<ResultField> fields,
                         SqlServices services)
    : FieldedCursor(std::move(fields)), db_(db), rows_(db, table.name), filter_(std::move(filter)),
      services_(std::move(services)) {
  moveNext();
  // Because the first move has already happened, bof_ is true only when there is no row at all.
  bof_ = eof_;
}

bool TableCursor::moveNext() {
  if (eof_) return false;
  deleted_ = false;
  while (rows_.next()) {
    // The callback runs for every stored row read, before the filter decides.
    if (services_.background) services_.background();
    const RowPart part{rows_.entry(), rows_.entryLength()};
    // The filter is tested against the row's raw entry bytes; an empty filter passes every row.
    if (filter_.empty() || filter_.matches(&part)) return true;
  }
  eof_ = true;
  return false;
}

Value TableCursor::value(size_t field) {
  Value v;
  // Past the end, or for an unknown field, this returns a default Value.
  if (eof_ || field >= fields_.size()) return v;
  rows_.value(size_t(fields_[field].position), v);
  return v;
}

bool TableCursor::deleteRow() {
  if (eof_ || deleted_) return noRow(db_);
  // Once set, deleted_ refuses any further change to this row until moveNext clears it.
  deleted_ = rows_.deleteRow();
  return deleted_;
}

bool TableCursor::update(const std::vector<std::pair<size_t, std::string>>& changes) {
  if (eof_ || deleted_) return noRow(db_);
  Assignments values;
  for (auto& [field, text] : changes) {
    if (field >= fields_.size()) return db_.setError(kMismatchedColumns, "Mismatched update fields");
    // Each result field is mapped to its table column name through its position.
    values.push_back({rows_.table().columns[size_t(fields_[field].position)].name, text});
  }
  std::string oldKey, newKey;
  // checkUpdate reports the key before and after the change. A changed key means the row now sits
  // elsewhere, so it is treated like a deleted row.
  if (!rows_.checkUpdate(values, oldKey, newKey) || !rows_.update(values)) return false;
  deleted_ = newKey != oldKey;
  return true;
}

StoredCursor::StoredCursor(Database& db, std::vector<FromTable> from, std::vector<ResultField> fields,
                           std::vector<size_t> keyCells, std::unique_ptr<Sorter> rows)
    : FieldedCursor(std::move(fields)), db_(db), from_(std::move(from)), keyCells_(std::move(keyCells)),
      sorted_(std::move(rows)) {
  start();
}

StoredCursor::StoredCursor(Database& db, std::vector<ResultField> fields, std::vector<std::string> rows)
    : FieldedCursor(std::move(fields)), db_(db), held_(std::move(rows)) {
  start();
}

void StoredCursor::start() {
  // There is one slot per FROM table; with the held-rows constructor from_ is empty, so both
  // vectors are empty.
  movedKeys_.assign(from_.size(), std::string());
  gone_.assign(from_.size(), false);
  moveNext();
  bof_ = eof_;
}

bool StoredCursor::moveNext() {
  if (eof_) return false;
  // The marks apply only to the row being left, so they are cleared on each move.
  for (auto& k : movedKeys_) k.clear();
  gone_.assign(gone_.size(), false);
  if (sorted_) {
    if (sorted_->next(row_)) return true;
    // A read failure sets a storage error, but the walk still ends as if at the end of the rows.
    if (sorted_->failed()) db_.setError(kStorageFailure, "Unable to read a temporary file");
  } else if (next_ < held_.size()) {
    // The view points into held_, which the cursor owns for its lifetime.
    row_ = RowView(reinterpret_cast<const uint8_t*>(held_[next_++].data()));
    return true;
  }
  eof_ = true;
  row_ = RowView();
  return false;
}

Value StoredCursor::value(size_t field) {
  if (eof_ || field >= fields_.size()) return Value{};
  return row_.value(field);
}

bool StoredCursor::deleteRow() {
  if (eof_) return noRow(db_);
  // keyCells_ is empty for aggregate rows and for the held-rows constructor, so neither can be
  // changed.
  if (keyCells_.empty()) return db_.setError(kInvalidName, "Rows of an aggregate can't be changed");
  if (from_.size() != 1) return db_.setError(kInvalidName, "Rows of a join can't be deleted");
  RowCursor rows(db_, from_[0].def->name);
  if (!find(rows, 0)) return false;
  return rows.deleteRow() && rows.close();
}

bool StoredCursor::update(const std::vector<std::pair<size_t, std::string>>& changes) {
  if (eof_) return noRow(db_);
  if (keyCells_.empty()) return db_.setError(kInvalidName, "Rows of an aggregate can't be changed");
  int table = -1;
  for (auto& [field, text] : changes) {
    // Every changed field must be a plain column, table >= 0, and all of them must come from one
    // FROM table.
    if (field >= fields_.size() || fields_[field].table < 0 || (table >= 0 && fields_[field].table != table))
      return db_.setError(kMismatchedColumns, "Mismatched update fields");
    table = fields_[field].table;
  }
  // An empty change list does nothing and succeeds.
  if (table < 0) return true;
  const TableDef& def = *from_[size_t(table)].def;
  Assignments values;
  for (auto& [field, text] : changes) values.push_back({def.columns[size_t(fields_[field].position)].name, text});
  RowCursor rows(db_, def.name);
  std::string oldKey, newKey;
  if (!find(rows, size_t(table)) || !rows.checkUpdate(values, oldKey, newKey) || !rows.update(values) ||
      !rows.close())
    return false;
  // In a table without a primary key the new key is a fresh row id that the stored row does not
  // hold, so the row is marked gone. Otherwise the new key, for example 3 moved to 1003, is kept
  // so that a later change to this row seeks it there.
  if (newKey != oldKey && def.key.empty()) gone_[size_t(table)] = true;
  else if (newKey != oldKey) movedKeys_[size_t(table)] = newKey;
  return true;
}

bool StoredCursor::find(RowCursor& rows, size_t table) {
  if (gone_[table]) return noRow(db_);
  const std::string& moved = movedKeys_[table];
  // The seek uses the moved key after an update, and otherwise the key cell of the stored row.
  if (rows.seek(moved.empty() ? row_.bytes(keyCells_[table]) : std::string_view(moved))) return true;
  // An error already set by the seek is kept; otherwise the row was removed after the rows were
  // gathered.
  return db_.errorCode() ? false : db_.setError(kInvalidRequest, "The row is gone");
}

}  // namespace zv::db
