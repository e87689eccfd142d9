// Cursors over user tables and over the schema.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/bytes.h"
#include "database/collation.h"
#include "database/engine.h"

namespace zv::db {

std::string valueText(const Value& v) {
  if (v.null) return {};
  const auto* b = reinterpret_cast<const uint8_t*>(v.bytes.data());
  char buf[64];
  switch (v.type) {
    case kSmallInt:
      return v.bytes.size() == 2 ? std::to_string(loadInteger(kSmallInt, v.bytes)) : std::string();
    case kInteger:
      return v.bytes.size() == 4 ? std::to_string(loadInteger(kInteger, v.bytes)) : std::string();
    case kFloat:
      if (v.bytes.size() != 4) return {};
      std::snprintf(buf, sizeof buf, "%.9g", loadNumber(kFloat, v.bytes));
      return buf;
    case kDouble:
      if (v.bytes.size() != 8) return {};
      std::snprintf(buf, sizeof buf, "%.17g", loadNumber(kDouble, v.bytes));
      return buf;
    case kDate: case kTime:
      if (v.bytes.size() != 6) return {};
      std::snprintf(buf, sizeof buf, v.type == kDate ? "%d-%d-%d" : "%d:%d:%d", int16_t(be16(b)),
                    int16_t(be16(b + 2)), int16_t(be16(b + 4)));
      return buf;
    case kBoolean:
      return v.bytes.size() == 1 && b[0] ? "true" : "false";
  }
  return v.bytes;
}

// The storage tree of a user table is named by the table's id in decimal, not by its name. A null
// def_ marks the cursor unusable, and next and seek then return false.
RowCursor::RowCursor(Database& db, const std::string& table, std::string prefix) : db_(db) {
  db.clearError();
  def_ = db.findTable(table);
  if (!def_) {
    db.setError(kInvalidRequest, "Unknown table " + table);
    return;
  }
  // prefix is handed to Cursor unchanged.
  cursor_ = std::make_unique<Cursor>(db.pager(), std::to_string(def_->id), def_->key, std::move(prefix));
  if (!cursor_->valid()) {
    def_ = nullptr;
    db.setError(kInvalidRequest, "Unknown table " + table);
  }
}

RowCursor::~RowCursor() { close(); }

// The first call goes to the first entry and later calls step forward.
bool RowCursor::next() {
  if (!def_) return false;
  // The pager's failure count is taken before moving, so a failure during this step is noticed
  // afterwards.
  const uint32_t failures = db_.pager().failures();
  const bool more = started_ ? cursor_->next() : cursor_->first();
  started_ = true;
  // A damaged page ends the walk like the last row does; only the pager
  // tells them apart.
  if (!more && (db_.pager().broken() || db_.pager().failures() != failures)) db_.storageError();
  return more;
}

uint32_t RowCursor::rowId() const { return recordRowId(cursor_->entry()); }

// A column absent from the record reads as NULL with true. A long char or long binary field of
// exactly 4 bytes is taken as a blob id, and the blob's content replaces those bytes. A failed
// read returns the result of setError.
bool RowCursor::value(size_t column, Value& v) {
  v = Value{};
  if (column >= def_->columns.size()) return false;
  Field f;
  if (!findField(cursor_->entry(), cursor_->entryLength(), def_->columns[column].index, f)) return true;
  v.null = false;
  v.type = f.type;
  v.bytes = std::string(f.value);
  if ((f.type == kLongChar || f.type == kLongBinary) && f.value.size() == 4) {
    const uint32_t id = be32(reinterpret_cast<const uint8_t*>(f.value.data()));
    if (!db_.readBlob(id, v.bytes)) return db_.setError(kBlobFailure, "Error reading BLOB");
  }
  return true;
}

namespace {

// Collects the blob ids of a record while its entry can still be read; it is gone after
// deleteCurrent.
std::vector<uint32_t> blobIds(const TableDef& t, const uint8_t* e, size_t len) {
  std::vector<uint32_t> ids;
  FieldReader r(e, len);
  Field f;
  while (r.next(f))
    if ((f.type == kLongChar || f.type == kLongBinary) && f.value.size() == 4)
      ids.push_back(be32(reinterpret_cast<const uint8_t*>(f.value.data())));
  return ids;
}

}  // namespace

// Blobs are freed only after the row is removed, so a failed delete leaves the row and its blobs
// as they were.
bool RowCursor::deleteRow() {
  db_.clearError();
  const auto ids = blobIds(*def_, cursor_->entry(), cursor_->entryLength());
  if (!cursor_->deleteCurrent()) return db_.storageError();
  for (uint32_t id : ids) db_.deleteBlob(id);
  return true;
}

// True only for an exact match. started_ is set so that a following next steps on from the sought
// position instead of restarting at the first row.
bool RowCursor::seek(std::string_view key) {
  if (!def_) return false;
  started_ = true;
  bool exact = false;
  if (!cursor_->seek(key, exact)) {
    if (db_.pager().broken()) db_.storageError();
    return false;
  }
  return exact;
}

// Builds the row's values from the current entry and applies each assignment through convert,
// without writing anything. It also yields the key the row has now and the key it would have. A
// failed conversion returns false, and the error is left as convert set it.
bool RowCursor::prepare(const Assignments& given, std::vector<Value>& values, std::vector<bool>& replaced,
                        std::string& oldKey, std::string& newKey) {
  const TableDef& t = *def_;
  values.assign(t.columns.size(), Value{});
  replaced.assign(t.columns.size(), false);
  const uint8_t* e = cursor_->entry();
  const size_t len = cursor_->entryLength();
  for (size_t i = 0; i < t.columns.size(); ++i) {
    Field f;
    if (findField(e, len, t.columns[i].index, f)) values[i] = Value{false, f.type, std::string(f.value)};
  }
  for (auto& [name, text] : given) {
    const Column* c = t.find(name);
    if (!c) return db_.setError(kInvalidRequest, "Unknown column");
    const size_t i = size_t(c - t.columns.data());
    if (!db_.convert(*c, text, values[i])) return false;
    replaced[i] = true;
  }
  std::string record;
  cursor_->entryKey(oldKey);
  // Checked before anything is written: the size first (BLOB columns hold
  // 4-byte ids), then the key against other live rows and moved rows.
  std::vector<Value> sized = values;
  // A replaced blob column will hold a 4-byte id in the record, not its text. A 10,000-character
  // long char value therefore counts as 4 bytes in the size check.
  for (size_t i = 0; i < sized.size(); ++i)
    if (replaced[i] && (sized[i].type == kLongChar || sized[i].type == kLongBinary)) sized[i].bytes.assign(4, '\0');
  if (!db_.buildRecord(t, sized, record)) return db_.setError(kDataTooLong, "Insert failed: data too long");
  recordKey(reinterpret_cast<const uint8_t*>(record.data()), record.size(), t.key, newKey);
  return true;
}

// Validation only: the same checks and keys as update, with no change to the table.
bool RowCursor::checkUpdate(const Assignments& given, std::string& oldKey, std::string& newKey) {
  db_.clearError();
  std::vector<Value> values;
  std::vector<bool> replaced;
  return prepare(given, values, replaced, oldKey, newKey);
}

// The order is: key check, new blobs written, old row deleted, old blobs freed, new row inserted
// or deferred. Every refusal before deleteCurrent leaves the row untouched.
bool RowCursor::update(const Assignments& given) {
  db_.clearError();
  const TableDef& t = *def_;
  std::vector<Value> values;
  std::vector<bool> replaced;
  std::string oldKey, newKey, record;
  if (!prepare(given, values, replaced, oldKey, newKey)) return false;
  const uint8_t* e = cursor_->entry();
  const size_t len = cursor_->entryLength();
  const bool moved = newKey != oldKey;
  // A key clash counts against rows in the tree and against rows already moved by this cursor but
  // not yet inserted.
  if (moved && !t.key.empty()) {
    // A copy of the cursor, so the search does not move the cursor standing on the row being
    // updated.
    Cursor probe(*cursor_);
    bool exact = false;
    probe.seek(newKey, exact);
    if (exact || std::find(deferredKeys_.begin(), deferredKeys_.end(), newKey) != deferredKeys_.end())
      return db_.setError(kPrimaryKeyViolation, "Insert failed: primary key violation");
  }
  std::vector<uint32_t> oldBlobs;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!replaced[i] || (values[i].type != kLongChar && values[i].type != kLongBinary)) continue;
    Field f;
    if (findField(e, len, t.columns[i].index, f) && f.value.size() == 4)
      oldBlobs.push_back(be32(reinterpret_cast<const uint8_t*>(f.value.data())));
    uint32_t id;
    if (!db_.writeBlob(values[i].bytes, id)) return db_.setError(kBlobFailure, "Error writing BLOB");
    values[i].bytes = storeInt32(int32_t(id));
  }
  // The result is not checked: prepare already built a record of the same size, with 4-byte ids in
  // the blob columns.
  db_.buildRecord(t, values, record);
  // The old row goes first, so a row whose key is unchanged does not meet itself on insert.
  if (!cursor_->deleteCurrent()) return db_.storageError();
  for (uint32_t id : oldBlobs) db_.deleteBlob(id);
  if (!moved) {
    // Inserted right here; the cursor stands on it, so a scan goes on after it.
    if (!cursor_->insert(record)) return db_.storageError();
    return true;
  }
  // A moved row waits until the cursor closes, so this scan does not meet it.
  if (!deferred_) deferred_ = db_.pager().files().temporary();
  uint8_t n[2];
  // Each deferred record is framed by a 2-byte big-endian length, which close reads back.
  putBe16(n, uint16_t(record.size()));
  if (!deferred_ || !deferred_->writeAt(deferredEnd_, n, 2) ||
      !deferred_->writeAt(deferredEnd_ + 2, record.data(), record.size()))
    return db_.setError(kStorageFailure, "Unable to write a temporary file");
  deferredEnd_ += 2 + record.size();
  deferredKeys_.push_back(newKey);
  return true;
}

// Inserts the deferred rows in the order they were written, then drops the file, the keys and the
// tree cursor. The destructor calls close, so moved rows land even without an explicit close. A
// failed insert does not stop the replay, but the result becomes false.
bool RowCursor::close() {
  bool ok = true;
  if (deferred_ && cursor_) {
    std::string record;
    for (uint64_t at = 0; at < deferredEnd_;) {
      uint8_t n[2];
      if (!deferred_->readAt(at, n, 2)) return db_.setError(kStorageFailure, "Unable to read a temporary file");
      record.resize(be16(n));
      if (!deferred_->readAt(at + 2, record.data(), record.size()))
        return db_.setError(kStorageFailure, "Unable to read a temporary file");
      if (!cursor_->insert(record)) ok = db_.storageError();
      at += 2 + record.size();
    }
  }
  deferred_.reset();
  deferredEnd_ = 0;
  deferredKeys_.clear();
  cursor_.reset();
  def_ = nullptr;
  return ok;
}

// Reads sys$tables with column 1 as its key and takes column 1 of each entry as the table name.
// The dump in reader_test shows row "0=4 1=t", i.e. the id in column 0 and the name in column 1.
bool tableSchema(Database& db, SchemaRows& out) {
  out.columns = {"TableName"};
  out.rows.clear();
  Cursor c(db.pager(), "sys$tables", {1});
  if (!c.valid()) return db.setError(kStorageFailure, "The database file is damaged: no sys$tables");
  for (bool more = c.first(); more; more = c.next()) {
    Field f;
    if (findField(c.entry(), c.entryLength(), 1, f)) out.rows.push_back({std::string(f.value)});
  }
  // True unless the pager broke during the walk; then the result of storageError is returned.
  return !db.pager().broken() || db.storageError();
}

// Columns ordered by their collated names. Pairs compare by key first, so equal names keep their
// column order.
std::vector<size_t> schemaOrder(const TableDef& def) {
  std::vector<std::pair<std::string, size_t>> keyed;
  for (size_t c = 0; c < def.columns.size(); ++c) {
    std::string key;
    appendCollated(key, def.columns[c].name);
    keyed.emplace_back(std::move(key), c);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<size_t> order;
  for (const auto& k : keyed) order.push_back(k.second);
  return order;
}

bool fieldSchema(Database& db, const std::string& table, SchemaRows& out) {
  out.columns = {"ColumnName", "FieldType", "IsPrimary", "NotNull"};
  out.rows.clear();
  const TableDef* t = db.findTable(table);
  if (!t) return db.setError(kInvalidRequest, "Unknown table " + table);
  for (size_t position : schemaOrder(*t)) {
    const Column& c = t->columns[position];
    auto at = std::find(t->key.begin(), t->key.end(), c.index);
    // FieldType is reported as its numeric code. IsPrimary is 1 when the column's index appears in
    // the table's key.
    out.rows.push_back({c.name, std::to_string(c.type), at != t->key.end() ? "1" : "0", c.notNull ? "1" : "0"});
  }
  return true;
}

}  // namespace zv::db
