/* The test database engine: a table "fruit" (id integer, name char) of
 * three rows kept in memory, registered as the engine "FruitDB" with one
 * kind of cursor.  It has no update, insert or commit operations, so the
 * runtime must fall back on SQL text, which `execute` reports on standard
 * error.  The global method OpenFruit() As Database wraps its database;
 * a database described by engine name opens through `open` with the
 * connection data "fruit". */
#include <zv/plugin.h>

#include "say.h"

static ZvDatabaseFromDBDatabase databaseFrom;
static ZvCursorFromDBCursor cursorFrom;

/* ROWS sizes both column arrays; NAME_MAX bounds each stored name, including its terminator. */
enum { ROWS = 3, NAME_MAX = 64 };
static int ids[ROWS] = {1, 2, 3};
static char names[ROWS][NAME_MAX] = {"apple", "pear", "plum"};

/* The database's only state is the last error: fruitSelect and execute set it, and errorCode and
   errorMessage read it. */
struct Fruit {
  int error;
};
static struct Fruit fruit;

/* The byte buffers live in the cursor so that the pointers handed out by value and describe stay
   valid after those calls return. */
struct Cursor {
  int row; /* -1 before the first */
  unsigned char id[4];
  char where[32];
  char tableColumn[32];
};

/* The text arrives with a length and no terminator, so it is copied after the prefix into a local
   buffer and cut to fit 255 characters plus the terminator. With a 17-character prefix, at most
   238 text bytes are kept. */
static void sayWith(const char* before, const char* text, int length) {
  char line[256];
  int n = lstrlenA(before);
  lstrcpynA(line, before, sizeof line);
  if (length > (int)sizeof line - n - 1) length = (int)sizeof line - n - 1;
  CopyMemory(line + n, text, length);
  line[n + length] = 0;
  say(line);
}

/* Frees the block that fruitSelect took from the process heap. */
static void cursorClose(void* c) { HeapFree(GetProcessHeap(), 0, c); }
static int columnCount(void* c) { return 2; }
/* Any column other than 0 or 1 has no name and gets null. */
static const char* columnName(void* c, int column) { return column == 0 ? "id" : column == 1 ? "name" : 0; }

static int value(void* cursor, int column, const void** bytes, int* type, int* length) {
  struct Cursor* c = cursor;
  /* No value exists before the first next (row -1) or after the last row. */
  if (c->row < 0 || c->row >= ROWS) return 0;
  if (column == 0) {
    int id = ids[c->row];
    /* The id is stored most significant byte first: id 2 becomes 0, 0, 0, 2. */
    c->id[0] = (unsigned char)(id >> 24), c->id[1] = (unsigned char)(id >> 16);
    c->id[2] = (unsigned char)(id >> 8), c->id[3] = (unsigned char)id;
    *bytes = c->id, *type = 3, *length = 4;
    return 1;
  }
  if (column == 1) {
    *bytes = names[c->row], *type = 5, *length = lstrlenA(names[c->row]);
    return 1;
  }
  return 0;
}

static int next(void* cursor) {
  struct Cursor* c = cursor;
  /* The row stops at ROWS. The first call moves from -1 to 0 and returns 1; the call after row 2
     moves to 3 and returns 0, and every later call also returns 0. */
  if (c->row < ROWS) ++c->row;
  return c->row < ROWS;
}

static int describe(void* cursor, int column, const char** tableColumn, const char** where) {
  struct Cursor* c = cursor;
  if (c->row < 0 || c->row >= ROWS || column < 0 || column > 1) return 0;
  /* For row 1 and column 1 this writes "fruit!name" and "id = 2". */
  wsprintfA(c->tableColumn, "fruit!%s", columnName(c, column));
  wsprintfA(c->where, "id = %d", ids[c->row]);
  *tableColumn = c->tableColumn;
  *where = c->where;
  return 1;
}

static ZvDBCursorDefinition cursorKind = {
    0, 0, cursorClose, columnCount, columnName, 0, value, 0, next, 0, 0, describe, 0, 0, {0, 0}};

/* A query whose text starts with "bad" sets a nonzero error and returns no cursor. Any other text
   is ignored, and every such query yields the same three rows. */
static void* fruitSelect(void* db, const char* sql, int length) {
  struct Cursor* c;
  if (length >= 3 && sql[0] == 'b' && sql[1] == 'a' && sql[2] == 'd') {
    ((struct Fruit*)db)->error = 7;
    return 0;
  }
  ((struct Fruit*)db)->error = 0;
  c = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *c);
  c->row = -1;
  return cursorFrom(c, &cursorKind);
}

static void execute(void* db, const char* sql, int length) {
  ((struct Fruit*)db)->error = 0;
  sayWith("FruitDB executes ", sql, length);
}

static int errorCode(void* db) { return ((struct Fruit*)db)->error; }
static const char* errorMessage(void* db) { return ((struct Fruit*)db)->error ? "FruitDB knows no bad query" : ""; }
/* Nothing is freed here because the database is static. */
static void closeFruit(void* db) { say("FruitDB closed"); }

static void* fruitOpen(const char* connection, int length) {
  /* The match is on exactly five characters compared with flags 0 under the invariant locale.
     Every successful open returns the one static database, so all opens share a single error
     state. */
  return length == 5 && CompareStringA(LOCALE_INVARIANT, 0, connection, 5, "fruit", 5) == CSTR_EQUAL ? &fruit : 0;
}

static ZvDBEngineDefinition engine = {
    0, "FruitDB", closeFruit, 0, 0, fruitSelect, execute, 0, 0, 0, 0, 0, 0, errorCode, errorMessage, 0, 0, 0, fruitOpen, {0}};

static void* openFruit(void) { return databaseFrom(&fruit, &engine); }

static ZvMethodDefinition globals[] = {{openFruit, 0, "OpenFruit() As Database"}};

__declspec(dllexport) void ZOVAPluginMain(ZvResolver resolve) {
  /* Both converters must be resolved before OpenFruit or a select runs, since openFruit and
     fruitSelect call through them. */
  databaseFrom = (ZvDatabaseFromDBDatabase)resolve("ZOVAdbDatabaseFromDBDatabase");
  cursorFrom = (ZvCursorFromDBCursor)resolve("ZOVAdbCursorFromDBCursor");
  ((ZvRegisterPluginVersion)resolve("RegisterPluginVersion"))(ZV_PLUGIN_VERSION);
  ((ZvPluginRegisterDBEngine)resolve("PluginRegisterDBEngine"))(&engine);
  ((ZvPluginRegisterDBCursor)resolve("PluginRegisterDBCursor"))(&cursorKind);
  ((ZvPluginRegisterMethod)resolve("PluginRegisterMethod"))(&globals[0]);
  /* The versions are read only after the definitions have been passed, by pointer, to the register
     calls. */
  say(engine.version == ZV_DB_VERSION && cursorKind.version == ZV_DB_VERSION ? "FruitDB: the runtime reads version 4"
                                                                             : "FruitDB: a runtime of another version");
}
