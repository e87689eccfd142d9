// What a Database asks of its engine: a table of 28 words per engine and
// one of 16 words per kind of cursor.  Plug-in engines fill the same
// tables, so their layout and the routines' arguments are fixed; an absent
// operation is a null word, and the classes fall back on SQL text for it.
// Engine and cursor handles are the engine's own; the classes never look
// inside them.
#pragma once
#include <cstdint>

#include "objects/object.h"

namespace zv {

constexpr uint32_t kEngineVersion = 4;

// One pending change of a cursor row: 0-based column and its new text.
struct CursorChange {
  int32_t column;
  const char* text;
  int32_t length;
};

// One column of a record to insert: name, value text and the type code
// that the record's setter gave it.
struct RecordColumnText {
  const char* name;
  const char* text;
  int32_t length;
  int32_t type;
};

struct EngineDefinition {
  uint32_t version = {};                                        // 0
  const char* name = {};                                        // 1: plug-in engines, for described databases
  void (*close)(void* db) = {};                                 // 2
  Object* (*tableSchema)(void* db) = {};                        // 3: a DatabaseCursor or nil
  Object* (*fieldSchema)(void* db, const char* table) = {};     // 4
  Object* (*select)(void* db, const char* sql, int32_t length) = {};   // 5
  void (*execute)(void* db, const char* sql, int32_t length) = {};     // 6
  int32_t (*createTable)(void* db, const char* name, const char* columns, const char* keys, int32_t keyCount) = {};  // 7
  int32_t (*insertRow)(void* db, const char* table, int32_t count, const RecordColumnText* columns) = {};           // 8
  Object* (*openTable)(void* db, const char* table, const char* columns, const char* condition) = {};               // 9
  int32_t (*updateRows)(void* db, const char* table, const char* assignments, const char* condition) = {};          // 10
  int32_t (*addColumn)(void* db, const char* table, const char* column, int32_t type) = {};                          // 11
  uint32_t unused12 = {};                                       // 12
  int32_t (*errorCode)(void* db) = {};                          // 13
  const char* (*errorMessage)(void* db) = {};                   // 14
  int32_t (*commit)(void* db) = {};                             // 15
  int32_t (*rollback)(void* db) = {};                           // 16
  const char* (*property)(void* db, const char* name) = {};     // 17
  // A described database's connection data -> the engine's handle, or
  // null when it does not open.
  void* (*open)(const char* connection, int32_t length) = {};  // 18
  uint32_t unused[9] = {};                                      // 19 to 27
};
static_assert(sizeof(void*) != 4 || sizeof(EngineDefinition) == 28 * 4, "the engine definition's 28 words");

struct CursorDefinition {
  uint32_t version = {};                                        // 0
  uint32_t unused1 = {};                                        // 1
  void (*close)(void* cursor) = {};                             // 2
  int32_t (*columnCount)(void* cursor) = {};                    // 3
  const char* (*columnName)(void* cursor, int32_t column) = {}; // 4: null when the engine has no names
  uint32_t unused5 = {};                                        // 5
  // The current row's value: 0 for NULL, else 1 with the stored bytes and
  // the column's type code; valid until release or the next call.
  int32_t (*value)(void* cursor, int32_t column, const void** bytes, int32_t* type, int32_t* length) = {};  // 6
  void (*release)(void* cursor) = {};                           // 7
  int32_t (*next)(void* cursor) = {};                           // 8: whether a row came
  int32_t (*deleteRow)(void* cursor) = {};                      // 9
  uint32_t unused10 = {};                                       // 10
  // "table!column" and a WHERE text that selects the current row, for the
  // SQL fallback of Update; both valid until the next call.
  int32_t (*describe)(void* cursor, int32_t column, const char** tableColumn, const char** where) = {};  // 11
  int32_t (*update)(void* cursor, int32_t count, const CursorChange* changes) = {};                      // 12
  void (*edit)(void* cursor) = {};                              // 13
  uint32_t unused[2] = {};                                      // 14, 15
};
static_assert(sizeof(void*) != 4 || sizeof(CursorDefinition) == 16 * 4, "the cursor definition's 16 words");

}  // namespace zv
