/* A database engine from a plug-in (plugins/zvdbengine.c): the image opens
 * its database through the plug-in's own method, walks a cursor, renames a
 * row through Edit and Update (the engine has no update of its own, so the
 * runtime writes the UPDATE text), commits (the engine has no commit
 * either) and reads the engine's error through the Database. */
#include "../../objects/tests/say.h"

ZvObject* OpenFruit(void) ZV_IMPORT("!MOpenFruit() As Database");

ZvObject* databaseSQLSelect(ZvObject* db, ZvString* sql);
void databaseCommit(ZvObject* db);
void databaseClose(ZvObject* db);
int databaseErrorCodeGetter(ZvObject* db, int parameter);
ZvString* databaseErrorStringGetter(ZvObject* db, int parameter);
int cursorEOFGetter(ZvObject* cursor, int parameter);
void cursorMoveNext(ZvObject* cursor);
void cursorEdit(ZvObject* cursor);
void cursorUpdate(ZvObject* cursor);
ZvObject* cursorGetFieldByName(ZvObject* cursor, ZvString* name);
ZvString* cursorFieldStringValueGetter(ZvObject* field, int parameter);
void cursorFieldStringValueSetter(ZvObject* field, int parameter, ZvString* value);
int cursorFieldIntegerValueGetter(ZvObject* field, int parameter);

ZV_LITERAL(all, "select * from fruit");
ZV_LITERAL(bad, "bad query");
ZV_LITERAL(cId, "id");
ZV_LITERAL(cName, "name");
ZV_LITERAL(renamed, "O'Hare pear");

zv_word const ZvClassList[] = {ZV_W(0), ZV_W(0)};

void ZvMain(void) {
  Win32InstallPlugins(ZvPlugins);
  RuntimeInit(ZvClassList);
  ZvObject* db = OpenFruit();
  if (!db) {
    say("no database");
    return;
  }
  ZvObject* rows = databaseSQLSelect(db, ZV_STR(all));
  ZvObject* id = cursorGetFieldByName(rows, ZV_STR(cId));
  ZvObject* name = cursorGetFieldByName(rows, ZV_STR(cName));
  for (; !cursorEOFGetter(rows, 0); cursorMoveNext(rows)) {
    ZvString* s = cursorFieldStringValueGetter(name, 0);
    sayNumber("row ", cursorFieldIntegerValueGetter(id, 0));
    sayString("name ", s);
    RuntimeUnlockString(s);
  }
  RuntimeUnlockObject(name);
  RuntimeUnlockObject(id);
  RuntimeUnlockObject(rows);

  rows = databaseSQLSelect(db, ZV_STR(all));
  cursorMoveNext(rows);
  name = cursorGetFieldByName(rows, ZV_STR(cName));
  cursorEdit(rows);
  cursorFieldStringValueSetter(name, 0, ZV_STR(renamed));
  cursorUpdate(rows);
  RuntimeUnlockObject(name);
  RuntimeUnlockObject(rows);
  databaseCommit(db);

  if (databaseSQLSelect(db, ZV_STR(bad)) == 0) {
    ZvString* message = databaseErrorStringGetter(db, 0);
    sayNumber("error ", databaseErrorCodeGetter(db, 0));
    sayString("message ", message);
    RuntimeUnlockString(message);
  }
  databaseClose(db);
  RuntimeUnlockObject(db);
  say("done");
}
