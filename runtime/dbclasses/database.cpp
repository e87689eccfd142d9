// Database: one open database and its engine, reached only through the
// engine definition.  Where the engine has no operation the class runs SQL
// text instead; the built-in engine has no SQL slots because the classes
// parse its SQL themselves.
#include <algorithm>

#include "dbclasses/dbobjects.h"
#include "objects/builtins.h"
#include "objects/folderpath.h"
#include "text/namefold.h"

namespace zv {

// Both helpers work on lengths, so embedded zero bytes survive the conversion.
STRING makeString(std::string_view bytes) { return stringMake(bytes.data(), int32_t(bytes.size())); }
std::string stringText(STRING s) { return std::string(stringCView(s), size_t(stringLength(s))); }

namespace {

constexpr char kBuiltinEngineName[] = "zovadb";
// A described connection starts with kConnectionMark. The relative path begins after the first
// kConnectionSeparator.
constexpr char kConnectionMark = 'Z';
constexpr char kConnectionSeparator = '\x01';

// The live cursors, so that closing a database can make its cursors inert.
std::vector<CursorObject*>& liveCursors() {
  // Allocated once and never freed, so the list is still there whenever destroyCursor unregisters
  // a cursor.
  static auto* list = new std::vector<CursorObject*>;
  return *list;
}

// The built-in engine is recognized by the address of its definition.
bool isBuiltin(const DatabaseObject* db) { return db->engine == builtinEngine(); }

// The folder of the running program: a FolderItem made without a path
// stands for it.
std::string programFolder() {
  ClassRecord* folderClass = builtinClass("FolderItem");
  if (!folderClass) return {};
  Object* item = createObject(folderClass);
  std::string path = folderItemPathOf(item);
  unlockObject(item);
  return path;
}

// "Z" first-field 0x01 relative:path, the path relative to the program's
// folder with ":" between folders.
std::string connectionPath(const std::string& connection) {
  if (connection.empty() || connection[0] != kConnectionMark) return {};
  const size_t separator = connection.find(kConnectionSeparator);
  if (separator == std::string::npos) return {};
  std::string relative = connection.substr(separator + 1);
  std::replace(relative.begin(), relative.end(), ':', '\\');
  const std::string folder = programFolder();
  if (folder.empty() || relative.empty()) return {};
  return folder + (relative[0] == '\\' ? "" : "\\") + relative;
}

// Null until setPluginEngineLookup is called; then only the built-in engine can open.
EngineLookup pluginEngine = nullptr;

// Any engine name but the built-in one names a plug-in engine, which opens
// the connection data as it sees fit.
bool openByPlugin(DatabaseObject* db) {
  const EngineDefinition* engine = pluginEngine ? pluginEngine(stringText(db->engineName)) : nullptr;
  if (!engine || !engine->open) return false;
  const std::string connection = stringText(db->connection);
  db->handle = engine->open(connection.c_str(), int32_t(connection.size()));
  if (!db->handle) return false;
  db->engine = engine;
  return true;
}

bool openDescribed(DatabaseObject* db) {
  // The handle is taken from the temporary object and its field is set to null. That makes
  // closeDatabase skip it when the object is unlocked, so the handle stays open for db.
  if (!sameName(db->engineName, std::string_view(kBuiltinEngineName))) return openByPlugin(db);
  // The opened database lends its engine handle to the described one.
  DatabaseObject* opened = openBuiltinDatabase(connectionPath(stringText(db->connection)));
  if (!opened) return false;
  db->handle = opened->handle;
  db->engine = opened->engine;
  opened->handle = nullptr;
  unlockObject(&opened->header);
  return true;
}

// Own errors are set by ZOVADatabaseSetError. The getters report them before the engine's errors.
void clearOwnError(DatabaseObject* db) {
  db->errorCode = 0;
  stringAssign(db->errorMessage, nullptr);
}

void setOwnError(DatabaseObject* db, int32_t code, std::string_view message) {
  db->errorCode = code;
  STRING text = makeString(message);
  stringAssign(db->errorMessage, text);
  stringUnlock(text);
}

int32_t engineErrorCode(DatabaseObject* db) {
  return db->handle && db->engine->errorCode ? db->engine->errorCode(db->handle) : 0;
}

// A cursor the engine returned now belongs to db.
Object* adopt(DatabaseObject* db, Object* cursorObject) {
  auto* c = reinterpret_cast<CursorObject*>(cursorObject);
  if (c && !c->owner) {
    c->owner = db;
    lockObject(&db->header);
  }
  return cursorObject;
}

// Owned cursors are closed before the engine handle. Setting closed stops databaseReady from
// opening the database again. A database without a handle is left as it is.
void closeDatabase(DatabaseObject* db) {
  if (!db->handle) return;
  // Copied: closing a cursor may destroy nothing, but the list must not
  // change under the walk.
  std::vector<CursorObject*> cursors = liveCursors();
  for (CursorObject* c : cursors)
    if (c->owner == db) closeCursor(c);
  if (db->engine->close) db->engine->close(db->handle);
  db->handle = nullptr;
  db->closed = 1;
}

}  // namespace

void setPluginEngineLookup(EngineLookup lookup) { pluginEngine = lookup; }

// A described database opens on first use. Once closed, it stays closed.
bool databaseReady(DatabaseObject* db) {
  if (!db) return false;
  if (db->handle) return true;
  return !db->closed && openDescribed(db);
}

// Can be called more than once: after the first call, handle and owner are null. The owner is
// unlocked last, because that may destroy the database.
void closeCursor(CursorObject* c) {
  delete c->pending;
  c->pending = nullptr;
  c->editing = 0;
  c->eof = 1;
  if (c->handle && c->definition->close) c->definition->close(c->handle);
  c->handle = nullptr;
  if (DatabaseObject* owner = c->owner) {
    c->owner = nullptr;
    unlockObject(&owner->header);
  }
}

void destroyDatabase(Object* o, ClassRecord*) {
  auto* db = reinterpret_cast<DatabaseObject*>(o);
  closeDatabase(db);
  stringUnlock(db->engineName);
  stringUnlock(db->connection);
  stringUnlock(db->errorMessage);
  db->engineName = db->connection = db->errorMessage = nullptr;
}

void destroyCursor(Object* o, ClassRecord*) {
  auto* c = reinterpret_cast<CursorObject*>(o);
  closeCursor(c);
  auto& list = liveCursors();
  // Removing the cursor from the list keeps closeDatabase from reaching a destroyed cursor.
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// The database gets no handle here; databaseReady opens it from engineName and connection on first
// use.
DatabaseObject* newDescribedDatabase(STRING engineName, STRING connection) {
  ClassRecord* cls = builtinClass("Database");
  if (!cls) return nullptr;
  auto* db = reinterpret_cast<DatabaseObject*>(createObject(cls));
  stringAssign(db->engineName, engineName);
  stringAssign(db->connection, connection);
  return db;
}

}  // namespace zv

using namespace zv;

// On failure the handle is not taken, so the caller still has to free it, as wrapDatabase does.
extern "C" Object* ZOVAdbDatabaseFromDBDatabase(void* handle, const EngineDefinition* engine) {
  ClassRecord* cls = builtinClass("Database");
  if (!handle || !engine || !cls) return nullptr;
  auto* db = reinterpret_cast<DatabaseObject*>(createObject(cls));
  db->handle = handle;
  db->engine = engine;
  return &db->header;
}

// When the class is missing, the handle is closed. This means the caller never frees a handle it
// has passed in.
extern "C" Object* ZOVAdbCursorFromDBCursor(void* handle, const CursorDefinition* definition) {
  ClassRecord* cls = builtinClass("DatabaseCursor");
  if (!handle || !definition) return nullptr;
  if (!cls) {
    if (definition->close) definition->close(handle);
    return nullptr;
  }
  auto* c = reinterpret_cast<CursorObject*>(createObject(cls));
  c->handle = handle;
  c->definition = definition;
  liveCursors().push_back(c);
  // BOF is true exactly for a cursor without rows.
  const bool row = definition->next && definition->next(handle);
  c->eof = c->bof = !row;
  return &c->header;
}

extern "C" Object* newZOVADatabase(Object* folderItem) {
  return folderItem ? reinterpret_cast<Object*>(createBuiltinDatabase(folderItemPathOf(folderItem))) : nullptr;
}

extern "C" Object* openZOVADatabase(Object* folderItem) {
  return folderItem ? reinterpret_cast<Object*>(openBuiltinDatabase(folderItemPathOf(folderItem))) : nullptr;
}

extern "C" void ZOVADatabaseSetError(DatabaseObject* db, int32_t code, STRING message) {
  if (db) setOwnError(db, code, std::string_view(stringCView(message), size_t(stringLength(message))));
}

// Clears the database's own error first. Failures of the SQL itself are reported through the
// engine's error slots. An engine with neither an execute slot nor the built-in definition ignores
// the text.
extern "C" void databaseSQLExecute(DatabaseObject* db, STRING sql) {
  if (!db) return;
  clearOwnError(db);
  if (!databaseReady(db)) return;
  const std::string_view text(stringCView(sql), size_t(stringLength(sql)));
  if (db->engine->execute)
    db->engine->execute(db->handle, text.data(), int32_t(text.size()));
  else if (isBuiltin(db))
    builtinExecute(db->handle, text);
}

extern "C" Object* databaseSQLSelect(DatabaseObject* db, STRING sql) {
  if (!db) return nullptr;
  clearOwnError(db);
  if (!databaseReady(db)) return nullptr;
  const std::string_view text(stringCView(sql), size_t(stringLength(sql)));
  // Each cursor returned is adopted, so closing this database also closes the cursor.
  if (db->engine->select) return adopt(db, db->engine->select(db->handle, text.data(), int32_t(text.size())));
  if (isBuiltin(db)) return adopt(db, builtinSelect(db->handle, text));
  return nullptr;
}

extern "C" Object* databaseTableSchema(DatabaseObject* db) {
  if (!databaseReady(db) || !db->engine->tableSchema) return nullptr;
  return adopt(db, db->engine->tableSchema(db->handle));
}

extern "C" Object* databaseFieldSchema(DatabaseObject* db, STRING table) {
  if (!databaseReady(db) || !db->engine->fieldSchema) return nullptr;
  return adopt(db, db->engine->fieldSchema(db->handle, stringText(table).c_str()));
}

namespace {

// The engine's slot is used when it has one. Otherwise the command is sent as SQL text, and with
// neither nothing happens.
void runCommand(DatabaseObject* db, int32_t (*slot)(void*), const char* text) {
  if (!databaseReady(db)) return;
  if (slot)
    slot(db->handle);
  else if (db->engine->execute)
    db->engine->execute(db->handle, text, int32_t(std::char_traits<char>::length(text)));
}

}  // namespace

extern "C" void databaseCommit(DatabaseObject* db) {
  if (db) runCommand(db, db->engine ? db->engine->commit : nullptr, "commit");
}

extern "C" void databaseRollback(DatabaseObject* db) {
  if (db) runCommand(db, db->engine ? db->engine->rollback : nullptr, "rollback");
}

extern "C" STRING getDatabaseProperty(DatabaseObject* db, STRING name) {
  if (!databaseReady(db) || !db->engine->property) return nullptr;
  const char* value = db->engine->property(db->handle, stringText(name).c_str());
  return value ? stringFromText(value) : nullptr;
}

extern "C" void databaseClose(DatabaseObject* db) {
  if (db) closeDatabase(db);
}

extern "C" int32_t databaseErrorGetter(DatabaseObject* db, int32_t) {
  // True when either the database's own error or the engine's error is nonzero.
  return db && (db->errorCode != 0 || engineErrorCode(db) != 0);
}

extern "C" int32_t databaseErrorCodeGetter(DatabaseObject* db, int32_t) {
  if (!db) return 0;
  return db->errorCode != 0 ? db->errorCode : engineErrorCode(db);
}

extern "C" STRING databaseErrorStringGetter(DatabaseObject* db, int32_t) {
  if (!db) return nullptr;
  // The own message is handed out with an extra lock because the caller receives the stored string
  // itself. An engine message is copied into a new string.
  if (db->errorCode != 0) {
    stringLock(db->errorMessage);
    return db->errorMessage;
  }
  if (!db->handle || !db->engine->errorMessage) return nullptr;
  const char* message = db->engine->errorMessage(db->handle);
  return message ? stringFromText(message) : nullptr;
}
