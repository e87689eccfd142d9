/*
 * Implements the database layer over the pager. It creates and opens files, loads the schema from
 * the sys$tables and sys$fields trees, creates tables and columns by inserting records into those
 * trees, converts text to stored values and inserts rows. Each public operation clears the error
 * first and reports failure through setError, which returns false so callers can return it
 * directly. tables_ is a cache of the system trees: open, rollback and addColumn rebuild it with
 * loadSchema, while createTable appends to it directly. User tables live in trees named by their
 * object id in decimal.
 */
#include "database/engine.h"

#include <algorithm>
#include <set>

#include "base/bytes.h"
#include "text/numberparse.h"

namespace zv::db {

namespace {

// sys$tables is keyed on column 1 (the name); sys$fields is keyed on columns 0 and 2 (the table id
// and the column name).
const std::vector<int> kTablesKey = {1};
const std::vector<int> kFieldsKey = {0, 2};

// Gives the key encoding of one integer; loadSchema opens each table's sys$fields cursor with it.
std::string int32Key(int32_t v) {
  std::string key;
  std::string stored = storeInt32(v);
  Field f{0, kInteger, stored};
  appendKeyPart(key, &f);
  return key;
}

// Returns the fallback when the field is absent or is not an integer type; small integers are
// widened.
int32_t fieldInt(const uint8_t* e, size_t len, int column, int32_t otherwise) {
  Field f;
  if (!findField(e, len, column, f)) return otherwise;
  if (f.type == kInteger || f.type == kSmallInt) return int32_t(loadInteger(f.type, f.value));
  return otherwise;
}

// Only char and raw fields yield text; anything else, or a missing field, gives an empty string.
std::string fieldText(const uint8_t* e, size_t len, int column) {
  Field f;
  if (!findField(e, len, column, f) || (f.type != kChar && f.type != kRaw)) return {};
  return std::string(f.value);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Empty parts are kept: "1--2" gives "1", "" and "2", and an empty input gives one empty part.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// The text is parsed as a number, converted to int32 and then narrowed to 16 bits by a plain cast.
int16_t toInt16(std::string_view text) { return int16_t(doubleToInt32(parseVal(text))); }

}  // namespace

const Column* TableDef::find(std::string_view n) const {
  for (auto& c : columns)
    if (c.name == n) return &c;
  return nullptr;
}

Database::Database(FileSystem& fs) : pager_(fs) {}
Database::~Database() { close(); }

// Always returns false, so a failure can be reported and returned in one statement.
bool Database::setError(int code, const std::string& message) {
  code_ = code;
  message_ = message;
  return false;
}

// The pager's own message is preferred; a generic one is used only when the pager has none.
bool Database::storageError(int code) {
  return setError(code, pager_.error().empty() ? "The database file could not be used" : pager_.error());
}

bool Database::create(const std::string& path) {
  clearError();
  tables_.clear();
  if (!pager_.create(path)) return storageError();
  // The three system trees must exist before the first commit, since loadSchema refuses a file
  // without sys$tables or sys$fields.
  for (const char* name : {"sys$tables", "sys$fields", "sys$blob"})
    if (!createPhysicalTable(pager_, name)) return storageError();
  if (!pager_.commit()) return storageError();
  return true;
}

bool Database::open(const std::string& path, bool readOnly) {
  clearError();
  tables_.clear();
  if (!pager_.open(path, readOnly)) return storageError();
  // If the schema fails to load, the pager is closed so the database is not left half open;
  // loadSchema has already set the error.
  if (!loadSchema()) {
    pager_.close();
    return false;
  }
  return true;
}

bool Database::close() {
  clearError();
  tables_.clear();
  if (!pager_.close()) return storageError();
  return true;
}

bool Database::commit() {
  clearError();
  return pager_.commit() || storageError();
}

bool Database::rollback() {
  clearError();
  if (!pager_.rollback()) return storageError();
  // A rollback can undo tables created or altered in the transaction, so the cached schema is
  // rebuilt from the trees.
  return loadSchema();
}

bool Database::loadSchema() {
  tables_.clear();
  Cursor tables(pager_, "sys$tables", kTablesKey);
  if (!tables.valid()) return setError(kStorageFailure, "The database file is damaged: no sys$tables");
  for (bool more = tables.first(); more; more = tables.next()) {
    TableDef def;
    // A missing id or name reads as 0 or as an empty string.
    def.id = uint32_t(fieldInt(tables.entry(), tables.entryLength(), 0, 0));
    def.name = fieldText(tables.entry(), tables.entryLength(), 1);
    std::vector<std::pair<int, int>> keyPositions;
    Cursor fields(pager_, "sys$fields", kFieldsKey, int32Key(int32_t(def.id)));
    if (!fields.valid()) return setError(kStorageFailure, "The database file is damaged: no sys$fields");
    for (bool f = fields.first(); f; f = fields.next()) {
      const uint8_t* e = fields.entry();
      const size_t n = fields.entryLength();
      Column c;
      c.index = fieldInt(e, n, 1, -1);
      c.name = fieldText(e, n, 2);
      c.notNull = fieldInt(e, n, 3, 0) != 0;
      c.type = fieldInt(e, n, 4, 0);
      const int position = fieldInt(e, n, 5, 0);
      // Column numbers take one byte in a record, so entries with an index outside 0..255 are
      // skipped.
      if (c.index < 0 || c.index > 255) continue;
      // Field 5 is the column's 1-based place in the primary key; 0 or absent means it is not a
      // key column. Example: a at index 0 with place 2 and b at index 1 with place 1 sort to
      // (1,1),(2,0), which gives key {1, 0}.
      if (position > 0) keyPositions.push_back({position, c.index});
      def.columns.push_back(std::move(c));
    }
    // Only a pager marked broken aborts the load; other pager errors leave the table in place.
    if (!pager_.error().empty() && pager_.broken()) return storageError();
    // Columns are sorted by index, so their order matches the column numbers in records whatever
    // order the sys$fields tree returned them in.
    std::sort(def.columns.begin(), def.columns.end(), [](auto& a, auto& b) { return a.index < b.index; });
    std::sort(keyPositions.begin(), keyPositions.end());
    for (auto& [pos, index] : keyPositions) def.key.push_back(index);
    tables_.push_back(std::move(def));
  }
  return true;
}

const TableDef* Database::findTable(std::string_view name) const {
  for (auto& t : tables_)
    if (t.name == name) return &t;
  return nullptr;
}

bool Database::createTable(const std::string& name, const std::vector<ColumnDef>& columns,
                           const std::vector<int>& key) {
  clearError();
  if (findTable(name)) return setError(kTableExists, "Unable to create " + name + " because it already exists");
  // Refused before anything is made: a column number is one byte in every
  // record, and a name used twice could not be told apart.
  if (columns.size() > 256)
    return setError(kStorageFailure, "Unable to create " + name + " because it has more than 256 columns");
  std::set<std::string> seen;
  for (auto& c : columns)
    if (!seen.insert(c.name).second)
      return setError(kStorageFailure, "Unable to create " + name + " because column " + c.name + " is defined twice");
  std::set<int> keySeen;
  for (int k : key)
    if (k < 0 || size_t(k) >= columns.size() || !keySeen.insert(k).second)
      return setError(kStorageFailure,
                      "Unable to create " + name + " because its primary key names a column it does not have");
  if (name.size() > 4000) return setError(kStorageFailure, "Unable to create " + name + " due to an internal error");
  // The tree is named by the object id as it stands; record builders then take ids with
  // nextObjectId, which the check requires to be below the next object id.
  const uint32_t id = pager_.peekObjectId();
  if (!createPhysicalTable(pager_, std::to_string(id)))
    return setError(kStorageFailure, "Unable to create " + name + " due to an internal error");
  for (auto& c : columns)
    if (!isColumnType(c.type))
      return setError(kUnsupportedType, "Unable to create " + name + " because an unsupported column type was used");
  {
    RecordBuilder r(pager_.transaction(), pager_.nextObjectId());
    r.add(0, kInteger, storeInt32(int32_t(id)));
    r.add(1, kChar, name);
    Cursor t(pager_, "sys$tables", kTablesKey);
    if (!t.valid() || !t.insert(r.finish()))
      return setError(kStorageFailure, "Unable to create " + name + " due to an internal error");
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    RecordBuilder r(pager_.transaction(), pager_.nextObjectId());
    r.add(0, kInteger, storeInt32(int32_t(id)));
    r.add(1, kInteger, storeInt32(int32_t(i)));
    r.add(2, kChar, columns[i].name);
    r.add(3, kSmallInt, storeInt16(columns[i].notNull ? 1 : 0));
    r.add(4, kSmallInt, storeInt16(int16_t(columns[i].type)));
    auto at = std::find(key.begin(), key.end(), int(i));
    // The 1-based key place is written only for key columns, and loadSchema reads an absent field
    // as 0.
    if (at != key.end()) r.add(5, kSmallInt, storeInt16(int16_t(at - key.begin() + 1)));
    Cursor f(pager_, "sys$fields", kFieldsKey);
    // A sys$fields record must be smaller than a page's area.
    if (r.size() >= kAreaSize || !f.valid() || !f.insert(r.finish()))
      return setError(kStorageFailure, "Unable to create " + name + " due to an internal error");
  }
  TableDef def;
  def.id = id;
  def.name = name;
  for (size_t i = 0; i < columns.size(); ++i)
    def.columns.push_back({int(i), columns[i].name, columns[i].type, columns[i].notNull});
  def.key = key;
  // The new table is appended to the cache instead of reloaded, so it is visible before commit.
  tables_.push_back(std::move(def));
  return true;
}

bool Database::addColumn(const std::string& table, const ColumnDef& column) {
  clearError();
  const TableDef* def = findTable(table);
  if (!def)
    return setError(kInvalidRequest,
                    "Unable to add column " + column.name + " because table '" + table + "' doesn't exist");
  if (!isColumnType(column.type))
    return setError(kUnsupportedType, "Unable to add " + column.name + " because an unsupported  type was used");
  if (def->find(column.name))
    return setError(kStorageFailure, "Unable to add " + column.name + " because it already exists");
  std::set<int> used;
  for (auto& c : def->columns) used.insert(c.index);
  // The lowest free index is chosen: with indexes {0, 1, 3} in use, the new column gets 2.
  int index = 0;
  while (used.count(index)) ++index;
  if (index > 255)
    return setError(kStorageFailure, "Unable to add " + column.name + " because the table has 256 columns");
  RecordBuilder r(pager_.transaction(), pager_.nextObjectId());
  r.add(0, kInteger, storeInt32(int32_t(def->id)));
  r.add(1, kInteger, storeInt32(index));
  r.add(2, kChar, column.name);
  r.add(3, kSmallInt, storeInt16(column.notNull ? 1 : 0));
  r.add(4, kSmallInt, storeInt16(int16_t(column.type)));
  Cursor f(pager_, "sys$fields", kFieldsKey);
  if (r.size() >= kAreaSize || !f.valid() || !f.insert(r.finish()))
    return setError(kStorageFailure, "Unable to add " + column.name + " due to an internal error");
  // The new column has no key field, so it never joins the key. Reloading picks it up in index
  // order.
  return loadSchema();
}

// Numeric types go through parseVal. Dates use the text before the first blank, split on '-' into
// exactly three parts. Times use the text after the last blank, so "12:30" gives 12, 30, 0. A
// boolean is 1 only for the exact text "true".
bool Database::convert(const Column& c, const std::string& text, Value& v) {
  v.null = false;
  v.type = c.type;
  switch (c.type) {
    case kSmallInt:
      v.bytes = storeInt16(toInt16(text));
      return true;
    case kInteger:
      v.bytes = storeInt32(doubleToInt32(parseVal(text)));
      return true;
    case kFloat:
      v.bytes = storeFloat(float(parseVal(text)));
      return true;
    case kDouble:
      v.bytes = storeDouble(parseVal(text));
      return true;
    case kDate: {
      std::string_view t = trim(text);
      auto parts = split(t.substr(0, t.find(' ')), '-');
      if (parts.size() != 3) return setError(kInvalidRequest, "Invalid date format");
      v.bytes = storeTriple(toInt16(parts[0]), toInt16(parts[1]), toInt16(parts[2]));
      return true;
    }
    case kTime: {
      // A date and time ("Y-M-D H:M:S", as the classes write a Date) gives
      // its time of day.
      std::string_view t = trim(text);
      if (const size_t blank = t.rfind(' '); blank != std::string_view::npos) t = t.substr(blank + 1);
      auto parts = split(t, ':');
      if (parts.size() != 2 && parts.size() != 3) return setError(kInvalidRequest, "Invalid time format");
      v.bytes = storeTriple(toInt16(parts[0]), toInt16(parts[1]), parts.size() == 3 ? toInt16(parts[2]) : 0);
      return true;
    }
    case kBoolean:
      v.bytes = std::string(1, text == "true" ? '\1' : '\0');
      return true;
    default:  // char; BLOB columns carry their bytes until written
      v.bytes = text;
      return true;
  }
}

// Null values are left out and each value is stored under its column's index. The record is filled
// even when it is too big, so the caller can still take its key; false means it reached 8175
// bytes.
bool Database::buildRecord(const TableDef& t, const std::vector<Value>& values, std::string& record) {
  RecordBuilder r(pager_.transaction(), pager_.nextObjectId());
  for (size_t i = 0; i < t.columns.size(); ++i)
    if (!values[i].null) r.add(t.columns[i].index, values[i].type, values[i].bytes);
  record = r.take();
  return record.size() < 8175;
}

bool Database::insertRow(const std::string& table, const Assignments& given) {
  clearError();
  const TableDef* t = findTable(table);
  if (!t) return setError(kInvalidRequest, "Unknown table " + table);
  // The not-null check only asks that the column be named; the given text may be empty.
  for (auto& c : t->columns) {
    if (!c.notNull) continue;
    bool present = false;
    for (auto& [name, text] : given) present |= name == c.name;
    if (!present) return setError(kInvalidRequest, "NotNull column violation");
  }
  std::vector<Value> values(t->columns.size());
  for (auto& [name, text] : given) {
    const Column* c = t->find(name);
    if (!c) return setError(kInvalidRequest, "Unknown column");
    // The value slot is the column's position in columns, which is sorted by index.
    if (!convert(*c, text, values[size_t(c - t->columns.data())])) return false;
  }
  // BLOBs are written last, and taken back if the row is refused.
  std::vector<uint32_t> blobs;
  // Deletes every BLOB this call wrote, so a refused row leaves no chains behind.
  auto dropBlobs = [&] {
    for (uint32_t id : blobs) deleteBlob(id);
  };
  for (auto& v : values) {
    if (v.null || (v.type != kLongChar && v.type != kLongBinary)) continue;
    uint32_t id;
    if (!writeBlob(v.bytes, id)) {
      dropBlobs();
      return setError(kBlobFailure, "Error writing BLOB");
    }
    blobs.push_back(id);
    // From here the value holds the 4-byte BLOB id instead of the bytes.
    v.bytes = storeInt32(int32_t(id));
  }
  std::string record;
  const bool fits = buildRecord(*t, values, record);
  Cursor c(pager_, std::to_string(t->id), t->key);
  if (!c.valid()) {
    dropBlobs();
    return setError(kInvalidRequest, "Unknown table " + table);
  }
  // For an oversized row, a duplicate key is reported before its length, so the error code matches
  // what a row that fits would get.
  if (!fits) {
    // A duplicate key is the first refusal, as for rows that fit.
    std::string key;
    bool exact = false;
    recordKey(reinterpret_cast<const uint8_t*>(record.data()), record.size(), t->key, key);
    if (!t->key.empty() && c.seek(key, exact) && exact) {
      dropBlobs();
      return setError(kPrimaryKeyViolation, "Insert failed: primary key violation");
    }
    dropBlobs();
    return setError(kDataTooLong, "Insert failed: data too long");
  }
  bool duplicate = false;
  // Uniqueness is enforced only when the table has a key; duplicate tells a key clash apart from a
  // storage failure.
  if (!c.insertUnique(record, !t->key.empty(), duplicate)) {
    dropBlobs();
    if (duplicate) return setError(kPrimaryKeyViolation, "Insert failed: primary key violation");
    return storageError();
  }
  return true;
}

}  // namespace zv::db
