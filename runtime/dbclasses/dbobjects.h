// The fields of Database, DatabaseCursor, DatabaseCursorField and
// DatabaseRecord, and what the services of those classes share.
//
// A cursor keeps its database locked, for the SQL fallbacks of Update.  A
// database that is closed while cursors live closes their engine cursors
// first: such cursors stay valid objects, at EOF, with nil fields.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbclasses/enginedef.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct DatabaseObject {
  Object header;
  void* handle;  // null until opened, and after Close
  const EngineDefinition* engine;
  STRING engineName;  // of a database described by the image, opened on first use
  STRING connection;
  int32_t errorCode;  // the class's own, before the engine's
  STRING errorMessage;
  int32_t closed;
};
static_assert(sizeof(void*) != 4 || sizeof(DatabaseObject) == 52, "the Database instance size");

struct PendingChanges {
  std::vector<std::pair<int32_t, std::string>> changes;
};

struct CursorObject {
  Object header;
  void* handle;  // null once closed
  DatabaseObject* owner;
  const CursorDefinition* definition;
  uint8_t eof, bof, editing, reserved;
  PendingChanges* pending;
  int32_t rowsMoved;
};
static_assert(sizeof(void*) != 4 || sizeof(CursorObject) == 48, "the DatabaseCursor instance size");

struct FieldObject {
  Object header;
  CursorObject* cursor;
  int32_t column;
};
static_assert(sizeof(void*) != 4 || sizeof(FieldObject) == 32, "the DatabaseCursorField instance size");

struct RecordColumn {
  std::string name, text;
  int32_t type;
};
struct RecordObject {
  Object header;
  std::vector<RecordColumn>* columns;
};
static_assert(sizeof(void*) != 4 || sizeof(RecordObject) == 28, "the DatabaseRecord instance size");

void destroyDatabase(Object* o, ClassRecord*);
void destroyCursor(Object* o, ClassRecord*);
void destroyField(Object* o, ClassRecord*);
void destroyRecord(Object* o, ClassRecord*);

// Makes sure the engine database exists (opening a described one); false
// when it cannot.
bool databaseReady(DatabaseObject* db);
// Closes the engine cursor and drops what the cursor holds; the object stays.
void closeCursor(CursorObject* c);
// The current row's column as StringValue reads it (pending changes
// first); empty off a row.
std::string columnTextOf(CursorObject* c, int32_t column);
int32_t columnCountOf(const CursorObject* c);
std::string columnNameOf(const CursorObject* c, int32_t column);

// A database described by its engine name and connection data, opened on
// first use ("zovadb": the built-in engine, its file named in the data).
DatabaseObject* newDescribedDatabase(STRING engineName, STRING connection);

// The plug-in engine registered under a name, for databases described by
// engine name; start-up fills it from the plug-in registry, and until then
// only the built-in engine opens.
using EngineLookup = const EngineDefinition* (*)(std::string_view name);
void setPluginEngineLookup(EngineLookup lookup);

// The built-in engine's definition and its databases.
const EngineDefinition* builtinEngine();
// A database over a new or existing file; nil when the step fails.
DatabaseObject* createBuiltinDatabase(const std::string& path);
DatabaseObject* openBuiltinDatabase(const std::string& path);
// The SQL text of the built-in engine, which leaves parsing to the classes.
bool builtinExecute(void* handle, std::string_view sql);
Object* builtinSelect(void* handle, std::string_view sql);

// A double as the shortest text that reads back as the same double.
std::string doubleText(double x);
// A Date's text for a date, time or timestamp column: "Y-M-D H:M:S".
std::string dateObjectText(Object* date);

STRING makeString(std::string_view bytes);
std::string stringText(STRING s);

}  // namespace zv

extern "C" {
zv::Object* newZOVADatabase(zv::Object* folderItem);
zv::Object* openZOVADatabase(zv::Object* folderItem);
zv::Object* ZOVAdbDatabaseFromDBDatabase(void* handle, const zv::EngineDefinition* engine);
zv::Object* ZOVAdbCursorFromDBCursor(void* handle, const zv::CursorDefinition* definition);
void ZOVADatabaseSetError(zv::DatabaseObject* db, int32_t code, zv::STRING message);

void databaseSQLExecute(zv::DatabaseObject* db, zv::STRING sql);
zv::Object* databaseSQLSelect(zv::DatabaseObject* db, zv::STRING sql);
void databaseInsertRecord(zv::DatabaseObject* db, zv::STRING table, zv::RecordObject* record);
zv::Object* databaseTableSchema(zv::DatabaseObject* db);
zv::Object* databaseFieldSchema(zv::DatabaseObject* db, zv::STRING table);
void databaseCommit(zv::DatabaseObject* db);
void databaseRollback(zv::DatabaseObject* db);
zv::STRING getDatabaseProperty(zv::DatabaseObject* db, zv::STRING name);
void databaseClose(zv::DatabaseObject* db);
int32_t databaseErrorGetter(zv::DatabaseObject* db, int32_t);
int32_t databaseErrorCodeGetter(zv::DatabaseObject* db, int32_t);
zv::STRING databaseErrorStringGetter(zv::DatabaseObject* db, int32_t);

void cursorMoveNext(zv::CursorObject* c);
void cursorDeleteRecord(zv::CursorObject* c);
void cursorEdit(zv::CursorObject* c);
void cursorUpdate(zv::CursorObject* c);
void cursorClose(zv::CursorObject* c);
zv::Object* cursorGetFieldByName(zv::CursorObject* c, zv::STRING name);
zv::Object* cursorGetFieldByIndex(zv::CursorObject* c, int32_t index);
int32_t cursorBOFGetter(zv::CursorObject* c, int32_t);
int32_t cursorEOFGetter(zv::CursorObject* c, int32_t);
int32_t cursorFieldCount(zv::CursorObject* c, int32_t);

zv::STRING cursorFieldNameGetter(zv::FieldObject* f, int32_t);
zv::STRING cursorFieldStringValueGetter(zv::FieldObject* f, int32_t);
void cursorFieldStringValueSetter(zv::FieldObject* f, int32_t, zv::STRING value);
zv::STRING databaseCursorFieldGetString(zv::FieldObject* f, int32_t);
void databaseCursorFieldSetString(zv::FieldObject* f, int32_t, zv::STRING value);
double cursorFieldDoubleValueGetter(zv::FieldObject* f, int32_t);
void cursorFieldDoubleValueSetter(zv::FieldObject* f, int32_t, double value);
int32_t cursorFieldIntegerValueGetter(zv::FieldObject* f, int32_t);
void cursorFieldIntegerValueSetter(zv::FieldObject* f, int32_t, int32_t value);
zv::STRING cursorFieldNativeValueGetter(zv::FieldObject* f, int32_t);
zv::Object* cursorFieldDateValueGetter(zv::FieldObject* f, int32_t);
void cursorFieldDateValueSetter(zv::FieldObject* f, int32_t, zv::Object* date);
zv::Object* cursorFieldJPEGGetter(zv::FieldObject* f, int32_t);
void cursorFieldJPEGSetter(zv::FieldObject* f, int32_t, zv::Object* picture);
zv::Object* cursorFieldMactPictGetter(zv::FieldObject* f, int32_t);
void cursorFieldMactPictSetter(zv::FieldObject* f, int32_t, zv::Object* picture);

zv::STRING getDatabaseRecordColumn(zv::RecordObject* r, zv::STRING name);
void setDatabaseRecordColumn(zv::RecordObject* r, zv::STRING name, zv::STRING value);
int32_t getDatabaseRecordIntegerColumn(zv::RecordObject* r, zv::STRING name);
void setDatabaseRecordIntegerColumn(zv::RecordObject* r, zv::STRING name, int32_t value);
double getDatabaseRecordDoubleColumn(zv::RecordObject* r, zv::STRING name);
void setDatabaseRecordDoubleColumn(zv::RecordObject* r, zv::STRING name, double value);
zv::Object* getDatabaseRecordDateColumn(zv::RecordObject* r, zv::STRING name);
void setDatabaseRecordDateColumn(zv::RecordObject* r, zv::STRING name, zv::Object* date);
zv::Object* getDatabaseRecordJPEGColumn(zv::RecordObject* r, zv::STRING name);
void setDatabaseRecordJPEGColumn(zv::RecordObject* r, zv::STRING name, zv::Object* picture);
zv::Object* getDatabaseRecordMacPictColumn(zv::RecordObject* r, zv::STRING name);
void setDatabaseRecordMacPictColumn(zv::RecordObject* r, zv::STRING name, zv::Object* picture);
}
