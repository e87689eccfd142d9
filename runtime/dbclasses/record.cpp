// DatabaseRecord, a row to insert: column names with value texts, and
// InsertRecord, which hands it to the engine or writes it as SQL.
#include "database/record.h"
#include "dbclasses/dbobjects.h"
#include "objects/builtins.h"
#include "objects/picturebytes.h"
#include "text/numberparse.h"
#include "values/date.h"

namespace zv {
namespace {

// Exact-name linear search returning the first match; null for a null record or one with no
// columns.
RecordColumn* findColumn(RecordObject* r, const std::string& name) {
  if (!r || !r->columns) return nullptr;
  for (RecordColumn& c : *r->columns)
    if (c.name == name) return &c;
  return nullptr;
}

// An existing column of that name gets its text and type overwritten in place and keeps its
// position, so setting a name twice leaves one column; otherwise a new column is appended,
// allocating the vector on first use.
void setColumn(RecordObject* r, STRING name, std::string text, int32_t type) {
  if (!r) return;
  const std::string key = stringText(name);
  if (RecordColumn* c = findColumn(r, key)) {
    c->text = std::move(text);
    c->type = type;
    return;
  }
  if (!r->columns) r->columns = new std::vector<RecordColumn>;
  r->columns->push_back({key, std::move(text), type});
}

const std::string* columnText(RecordObject* r, STRING name) {
  const RecordColumn* c = findColumn(r, stringText(name));
  return c ? &c->text : nullptr;
}

// Wraps the value in single quotes and doubles each quote inside: O'Brien becomes 'O''Brien'.
std::string quoted(std::string_view value) {
  std::string out = "'";
  for (char ch : value) {
    out += ch;
    if (ch == '\'') out += '\'';
  }
  return out + "'";
}

}  // namespace

// Frees the column vector and nulls it, so a second call deletes nothing.
void destroyRecord(Object* o, ClassRecord*) {
  auto* r = reinterpret_cast<RecordObject*>(o);
  delete r->columns;
  r->columns = nullptr;
}

}  // namespace zv

using namespace zv;

extern "C" STRING getDatabaseRecordColumn(RecordObject* r, STRING name) {
  // Null when no column has that name, otherwise a new string of its text.
  const std::string* text = columnText(r, name);
  return text ? makeString(*text) : nullptr;
}

extern "C" void setDatabaseRecordColumn(RecordObject* r, STRING name, STRING value) {
  setColumn(r, name, stringText(value), db::kChar);
}

extern "C" int32_t getDatabaseRecordIntegerColumn(RecordObject* r, STRING name) {
  const std::string* text = columnText(r, name);
  // The text is parsed as a number and converted to a 32-bit integer; a missing column reads as 0.
  return text ? doubleToInt32(parseVal(*text)) : 0;
}

extern "C" void setDatabaseRecordIntegerColumn(RecordObject* r, STRING name, int32_t value) {
  setColumn(r, name, std::to_string(value), db::kInteger);
}

extern "C" double getDatabaseRecordDoubleColumn(RecordObject* r, STRING name) {
  const std::string* text = columnText(r, name);
  return text ? parseVal(*text) : 0;
}

extern "C" void setDatabaseRecordDoubleColumn(RecordObject* r, STRING name, double value) {
  setColumn(r, name, doubleText(value), db::kDouble);
}

// Only a successful parse returns a date, and any object parseDate left after a failure is
// released; a missing column gives null.
extern "C" Object* getDatabaseRecordDateColumn(RecordObject* r, STRING name) {
  const std::string* text = columnText(r, name);
  if (!text) return nullptr;
  STRING s = makeString(*text);
  DateObject* parsed = nullptr;
  const bool ok = parseDate(s, &parsed) && parsed;
  stringUnlock(s);
  if (!ok && parsed) {
    unlockObject(&parsed->header);
    parsed = nullptr;
  }
  return parsed ? &parsed->header : nullptr;
}

extern "C" void setDatabaseRecordDateColumn(RecordObject* r, STRING name, Object* date) {
  // A null date leaves the column as it was.
  if (date) setColumn(r, name, dateObjectText(date), db::kDate);
}

// A picture column holds the picture's bytes as text, as a cursor's picture
// fields do.
extern "C" Object* getDatabaseRecordJPEGColumn(RecordObject* r, STRING name) {
  const std::string* text = columnText(r, name);
  return text ? pictureOfBytes(*text) : nullptr;
}

extern "C" void setDatabaseRecordJPEGColumn(RecordObject* r, STRING name, Object* picture) {
  // Typed as character, so the SQL path of databaseInsertRecord quotes the bytes.
  if (picture) setColumn(r, name, pictureBytesOf(picture), db::kChar);
}

extern "C" Object* getDatabaseRecordMacPictColumn(RecordObject* r, STRING name) {
  return getDatabaseRecordJPEGColumn(r, name);
}

extern "C" void setDatabaseRecordMacPictColumn(RecordObject* r, STRING name, Object* picture) {
  setDatabaseRecordJPEGColumn(r, name, picture);
}

// Does nothing for a null record or a database that is not ready. An engine with its own insertRow
// gets the columns directly as name, text, length and type; otherwise an INSERT statement is
// written where integer and double texts go bare and all others quoted, e.g. id 3 and name O'Brien
// give insert into people(id,name) values (3,'O''Brien').
extern "C" void databaseInsertRecord(DatabaseObject* db, STRING table, RecordObject* record) {
  if (!record || !databaseReady(db)) return;
  static const std::vector<RecordColumn> kNone;
  // A record with no columns inserts an empty column list.
  const std::vector<RecordColumn>& columns = record->columns ? *record->columns : kNone;
  const std::string tableName = stringText(table);
  if (db->engine->insertRow) {
    std::vector<RecordColumnText> list;
    for (const RecordColumn& c : columns)
      list.push_back({c.name.c_str(), c.text.data(), int32_t(c.text.size()), c.type});
    db->engine->insertRow(db->handle, tableName.c_str(), int32_t(list.size()), list.data());
    return;
  }
  std::string names, values;
  for (const RecordColumn& c : columns) {
    if (!names.empty()) names += ",", values += ",";
    names += c.name;
    values += c.type == db::kInteger || c.type == db::kDouble ? c.text : quoted(c.text);
  }
  STRING sql = makeString("insert into " + tableName + "(" + names + ") values (" + values + ")");
  databaseSQLExecute(db, sql);
  stringUnlock(sql);
}
