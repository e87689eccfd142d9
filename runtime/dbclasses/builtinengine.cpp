// The built-in engine behind the engine and cursor definitions: the tables
// and SQL of the database layer.  Its cursors are SELECT results or the
// schema rows; SQL text itself is run by the classes (select and execute
// stay null here), which know this engine by its definition.
#include <memory>

#include "database/sql.h"
#include "dbclasses/dbobjects.h"

namespace zv {
namespace {

// The handle the engine definition passes back to every engine slot; database(h) casts it back.
// Once wrapDatabase succeeds, the Database object owns it, and engineClose deletes it.
struct BuiltinDatabase {
  db::Database db;
};

// A cursor handle takes one of two forms: when result is set it reads a SELECT result, and
// otherwise it walks schema.rows, using row and started. current keeps the last value read so the
// bytes handed out stay alive.
struct BuiltinCursor {
  std::unique_ptr<db::ResultCursor> result;  // or, for the schema, rows:
  db::SchemaRows schema;
  size_t row = 0;
  bool started = false;
  db::Value current;
  std::string describeTable, describeWhere;
};

// These casts hold only for handles made by this file's wrappers; a handle from another engine
// would be misread.
db::Database& database(void* h) { return static_cast<BuiltinDatabase*>(h)->db; }
BuiltinCursor* cursor(void* h) { return static_cast<BuiltinCursor*>(h); }

void cursorClose(void* h) { delete cursor(h); }

int32_t cursorColumnCount(void* h) {
  BuiltinCursor* c = cursor(h);
  return int32_t(c->result ? c->result->fieldCount() : c->schema.columns.size());
}

// The returned pointer points into the cursor's own strings, so it stays valid only while the
// cursor lives. A column outside 0..count-1 gives null.
const char* cursorColumnName(void* h, int32_t column) {
  BuiltinCursor* c = cursor(h);
  if (column < 0 || column >= cursorColumnCount(h)) return nullptr;
  return c->result ? c->result->fieldName(size_t(column)).c_str() : c->schema.columns[size_t(column)].c_str();
}

// Returns 0 for a NULL value, a bad column or a schema row past the end. On 1, *bytes points into
// c->current, so it is valid only until the next cursorValue or cursorRelease. Schema values are
// always reported as kChar text.
int32_t cursorValue(void* h, int32_t column, const void** bytes, int32_t* type, int32_t* length) {
  BuiltinCursor* c = cursor(h);
  if (column < 0 || column >= cursorColumnCount(h)) return 0;
  if (c->result) {
    c->current = c->result->value(size_t(column));
  } else {
    if (c->row >= c->schema.rows.size()) return 0;
    c->current = db::Value{false, db::kChar, c->schema.rows[c->row][size_t(column)]};
  }
  if (c->current.null) return 0;
  *bytes = c->current.bytes.data();
  *type = c->current.type;
  *length = int32_t(c->current.bytes.size());
  return 1;
}

// Resets current, dropping the bytes that the last cursorValue lent out.
void cursorRelease(void* h) { cursor(h)->current = db::Value{}; }

// The result stands on its first row when made: the first call only
// reports it.
int32_t cursorNext(void* h) {
  BuiltinCursor* c = cursor(h);
  // ZOVAdbCursorFromDBCursor calls next once when it wraps the cursor, so that first call reports
  // the starting row without moving. For two schema rows, the calls give row 0 → 1, row 1 → 1, row
  // 2 → 0.
  const bool first = !c->started;
  c->started = true;
  if (c->result) return first ? !c->result->eof() : c->result->moveNext();
  if (!first) ++c->row;
  return c->row < c->schema.rows.size();
}

// Schema cursors have no result, so deleting from one always reports 0.
int32_t cursorDelete(void* h) { return cursor(h)->result && cursor(h)->result->deleteRow(); }

// The engine's text comes as a pointer plus a length and need not end in a terminator. Each change
// is therefore copied into an owned string before the result applies the list.
int32_t cursorUpdate(void* h, int32_t count, const CursorChange* changes) {
  BuiltinCursor* c = cursor(h);
  if (!c->result) return 0;
  std::vector<std::pair<size_t, std::string>> list;
  for (int32_t i = 0; i < count; ++i)
    list.emplace_back(size_t(changes[i].column), std::string(changes[i].text, size_t(changes[i].length)));
  return c->result->update(list);
}

// Slots not named here, such as edit and describe, stay null. The classes test each slot before
// calling it.
const CursorDefinition kBuiltinCursor = {
    .version = kEngineVersion,
    .close = cursorClose,
    .columnCount = cursorColumnCount,
    .columnName = cursorColumnName,
    .value = cursorValue,
    .release = cursorRelease,
    .next = cursorNext,
    .deleteRow = cursorDelete,
    .update = cursorUpdate,
};

// If no cursor class is registered, ZOVAdbCursorFromDBCursor calls cursorClose, which deletes c,
// so nothing leaks on the null return.
Object* wrapSchema(db::SchemaRows rows) {
  auto* c = new BuiltinCursor;
  c->schema = std::move(rows);
  return ZOVAdbCursorFromDBCursor(c, &kBuiltinCursor);
}

void engineClose(void* h) { delete static_cast<BuiltinDatabase*>(h); }

// Null when the database layer fails; the caller then reads the reason through errorCode and
// errorMessage.
Object* engineTableSchema(void* h) {
  db::SchemaRows rows;
  return db::tableSchema(database(h), rows) ? wrapSchema(std::move(rows)) : nullptr;
}

Object* engineFieldSchema(void* h, const char* table) {
  db::SchemaRows rows;
  return db::fieldSchema(database(h), table, rows) ? wrapSchema(std::move(rows)) : nullptr;
}

int32_t engineInsertRow(void* h, const char* table, int32_t count, const RecordColumnText* columns) {
  db::Assignments values;
  for (int32_t i = 0; i < count; ++i)
    values.emplace_back(columns[i].name, std::string(columns[i].text, size_t(columns[i].length)));
  return database(h).insertRow(table, values);
}

int32_t engineErrorCode(void* h) { return database(h).errorCode(); }
const char* engineErrorMessage(void* h) { return database(h).errorMessage().c_str(); }
int32_t engineCommit(void* h) { return database(h).commit(); }
int32_t engineRollback(void* h) { return database(h).rollback(); }

// open, execute, select and property stay null. For this engine, database.cpp reaches SQL through
// builtinExecute and builtinSelect instead, after checking isBuiltin.
const EngineDefinition kBuiltinEngine = {
    .version = kEngineVersion,
    .close = engineClose,
    .tableSchema = engineTableSchema,
    .fieldSchema = engineFieldSchema,
    .insertRow = engineInsertRow,
    .errorCode = engineErrorCode,
    .errorMessage = engineErrorMessage,
    .commit = engineCommit,
    .rollback = engineRollback,
};

// Ownership passes to the Database object only when one was made. Otherwise the unique_ptr still
// deletes the BuiltinDatabase on return.
DatabaseObject* wrapDatabase(std::unique_ptr<BuiltinDatabase> b) {
  auto* db = reinterpret_cast<DatabaseObject*>(ZOVAdbDatabaseFromDBDatabase(b.get(), &kBuiltinEngine));
  if (db) b.release();
  return db;
}

}  // namespace

const EngineDefinition* builtinEngine() { return &kBuiltinEngine; }

// An empty path is refused before touching the disk. When create fails, the database is freed and
// null is returned.
DatabaseObject* createBuiltinDatabase(const std::string& path) {
  auto b = std::make_unique<BuiltinDatabase>();
  if (path.empty() || !b->db.create(path)) return nullptr;
  return wrapDatabase(std::move(b));
}

DatabaseObject* openBuiltinDatabase(const std::string& path) {
  auto b = std::make_unique<BuiltinDatabase>();
  if (path.empty() || !b->db.open(path)) return nullptr;
  return wrapDatabase(std::move(b));
}

// SQL text of the classes, run by the database layer.
bool builtinExecute(void* h, std::string_view sql) { return db::execute(database(h), sql); }

// A failed SELECT gives null. A successful one is wrapped the same way schema rows are, through
// kBuiltinCursor.
Object* builtinSelect(void* h, std::string_view sql) {
  std::unique_ptr<db::ResultCursor> result = db::select(database(h), sql);
  if (!result) return nullptr;
  auto* c = new BuiltinCursor;
  c->result = std::move(result);
  return ZOVAdbCursorFromDBCursor(c, &kBuiltinCursor);
}

}  // namespace zv
