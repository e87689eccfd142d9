/* Image code that keeps a small address book in a database file beside the
 * program: it creates the file and a table, inserts rows with Japanese
 * names through DatabaseRecord, walks them with a cursor, renames one row
 * through Edit and Update, commits and closes.  The test then reads the
 * file back with zvdb dump.  With "kill" on the command line the process
 * ends itself in the middle of a later transaction instead of closing: the
 * file must open at the last commit. */
#include "../../objects/tests/say.h"

const char* __stdcall GetCommandLineA_(void) ZV_IMPORT("!Xkernel32.dll!GetCommandLineA");
void* __stdcall GetCurrentProcess_(void) ZV_IMPORT("!Xkernel32.dll!GetCurrentProcess");
int __stdcall TerminateProcess_(void* process, unsigned code) ZV_IMPORT("!Xkernel32.dll!TerminateProcess");

ZvObject* RuntimeGetFolderItem(ZvString* name);
ZvObject* newZOVADatabase(ZvObject* folderItem);
void databaseSQLExecute(ZvObject* db, ZvString* sql);
ZvObject* databaseSQLSelect(ZvObject* db, ZvString* sql);
void databaseInsertRecord(ZvObject* db, ZvString* table, ZvObject* record);
void databaseCommit(ZvObject* db);
void databaseClose(ZvObject* db);
int databaseErrorCodeGetter(ZvObject* db, int parameter);
ZvString* databaseErrorStringGetter(ZvObject* db, int parameter);
void setDatabaseRecordColumn(ZvObject* record, ZvString* name, ZvString* value);
void setDatabaseRecordIntegerColumn(ZvObject* record, ZvString* name, int value);
int cursorEOFGetter(ZvObject* cursor, int parameter);
int cursorBOFGetter(ZvObject* cursor, int parameter);
void cursorMoveNext(ZvObject* cursor);
void cursorEdit(ZvObject* cursor);
void cursorUpdate(ZvObject* cursor);
void cursorClose(ZvObject* cursor);
ZvObject* cursorGetFieldByName(ZvObject* cursor, ZvString* name);
ZvObject* cursorGetFieldByIndex(ZvObject* cursor, int index);
ZvString* cursorFieldStringValueGetter(ZvObject* field, int parameter);
void cursorFieldStringValueSetter(ZvObject* field, int parameter, ZvString* value);
int cursorFieldIntegerValueGetter(ZvObject* field, int parameter);
int RuntimeStringCompare(ZvString* a, ZvString* b);

ZV_LITERAL(fileName, "people.db");
ZV_LITERAL(create, "create table people (id integer not null, name varchar(40), primary key (id))");
ZV_LITERAL(table, "people");
ZV_LITERAL(cId, "id");
ZV_LITERAL(cName, "name");
ZV_LITERAL(yamada, "\x8e\x52\x93\x63\x91\xbe\x98\x59");      /* Yamada Taro in code page 932 */
ZV_LITERAL(suzuki, "\x97\xe9\x96\xd8\x89\xd4\x8e\x71");      /* Suzuki Hanako */
ZV_LITERAL(quoted, "O'Brien");
ZV_LITERAL(selectAll, "select * from people order by id");
ZV_LITERAL(selectTwo, "select name from people where id = 2");
ZV_LITERAL(renamed, "\x97\xe9\x96\xd8\x88\xea\x98\x59");     /* Suzuki Ichiro */
ZV_LITERAL(nRecord, "DatabaseRecord");
ZV_LITERAL(lost, "never committed");

static zv_word const recordClass[] = {ZV_CLASS_REF(ZV_STR(nRecord))};
zv_word const ZvClassList[] = {ZV_W(1), ZV_W(recordClass), ZV_W(0)};

static void insert(ZvObject* db, int id, ZvString* name) {
  ZvObject* r = RuntimeNewObject(0);
  setDatabaseRecordIntegerColumn(r, ZV_STR(cId), id);
  setDatabaseRecordColumn(r, ZV_STR(cName), name);
  databaseInsertRecord(db, ZV_STR(table), r);
  RuntimeUnlockObject(r);
}

static void report(ZvObject* db) {
  int code = databaseErrorCodeGetter(db, 0);
  if (!code) return;
  ZvString* message = databaseErrorStringGetter(db, 0);
  sayNumber("error ", code);
  sayString("message ", message);
  RuntimeUnlockString(message);
}

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  ZvObject* file = RuntimeGetFolderItem(ZV_STR(fileName));
  ZvObject* db = newZOVADatabase(file);
  RuntimeUnlockObject(file);
  if (!db) {
    say("no database");
    return;
  }
  databaseSQLExecute(db, ZV_STR(create));
  report(db);
  insert(db, 1, ZV_STR(yamada));
  insert(db, 2, ZV_STR(suzuki));
  insert(db, 3, ZV_STR(quoted));
  report(db);

  ZvObject* rows = databaseSQLSelect(db, ZV_STR(selectAll));
  ZvObject* id = cursorGetFieldByIndex(rows, 1);
  ZvObject* name = cursorGetFieldByName(rows, ZV_STR(cName));
  ZvString* const names[] = {ZV_STR(yamada), ZV_STR(suzuki), ZV_STR(quoted)};
  for (int n = 0; !cursorEOFGetter(rows, 0); cursorMoveNext(rows), ++n) {
    ZvString* s = cursorFieldStringValueGetter(name, 0);
    sayNumber("row ", cursorFieldIntegerValueGetter(id, 0));
    say(n < 3 && s && s->length == names[n]->length && RuntimeStringCompare(s, names[n]) == 0 ? "name as inserted"
                                                                                         : "name differs");
    RuntimeUnlockString(s);
  }
  say(cursorBOFGetter(rows, 0) ? "BOF" : "rows seen");
  RuntimeUnlockObject(name);
  RuntimeUnlockObject(id);
  RuntimeUnlockObject(rows);

  ZvObject* two = databaseSQLSelect(db, ZV_STR(selectTwo));
  ZvObject* field = cursorGetFieldByIndex(two, 1);
  cursorEdit(two);
  cursorFieldStringValueSetter(field, 0, ZV_STR(renamed));
  cursorUpdate(two);
  RuntimeUnlockObject(field);
  cursorClose(two);
  RuntimeUnlockObject(two);
  report(db);

  databaseCommit(db);
  const char* line = GetCommandLineA_();
  unsigned n = lengthOf(line);
  while (n && line[n - 1] == ' ') --n;
  if (n >= 4 && line[n - 4] == 'k' && line[n - 3] == 'i' && line[n - 2] == 'l' && line[n - 1] == 'l') {
    /* Enough rows that the cache writes pages out under the journal. */
    for (int id = 4; id < 20000; ++id) insert(db, id, ZV_STR(lost));
    report(db);
    say("killed");
    TerminateProcess_(GetCurrentProcess_(), 3);
  }
  databaseClose(db);
  RuntimeUnlockObject(db);
  say("closed");
}
