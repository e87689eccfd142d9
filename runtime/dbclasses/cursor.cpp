// DatabaseCursor and DatabaseCursorField: the rows of a result, read
// through the cursor definition, and the changes of Edit held until Update.
#include <charconv>
#include <cmath>
#include <map>

#include "database/record.h"
#include "dbclasses/dbobjects.h"
#include "objects/builtins.h"
#include "objects/picturebytes.h"
#include "text/numberparse.h"
#include "text/numbertext.h"
#include "values/calendar.h"
#include "values/date.h"
#include "values/datelocale.h"

namespace zv {
namespace {

// The prefix for columns the engine leaves unnamed: column index 2 becomes "field3".
constexpr char kUnnamedField[] = "field";

// The current row's value of one column, copied out of the engine.
struct FieldValue {
  bool present = false;  // false: NULL, or no row
  int32_t type = 0;
  std::string bytes;
};

// A cursor is on a row only while it has an engine handle and is neither past the end nor empty.
// bof is set only at creation, and only when there are no rows.
bool onRow(const CursorObject* c) { return c && c->handle && !c->eof && !c->bof; }

// The bytes are copied before release is called, because the engine's pointer is valid only until
// then; the built-in engine lends c->current. A zero result, a null pointer or a negative length
// leaves present false.
FieldValue readValue(CursorObject* c, int32_t column) {
  FieldValue v;
  if (!onRow(c) || !c->definition->value) return v;
  const void* bytes = nullptr;
  int32_t length = 0;
  if (c->definition->value(c->handle, column, &bytes, &v.type, &length) && bytes && length >= 0) {
    v.present = true;
    v.bytes.assign(static_cast<const char*>(bytes), size_t(length));
  }
  if (c->definition->release) c->definition->release(c->handle);
  return v;
}

// Edited text waiting for Update takes precedence over the engine's value in every getter that
// checks it.
const std::string* pendingText(const CursorObject* c, int32_t column) {
  if (!c->pending) return nullptr;
  for (const auto& [index, text] : c->pending->changes)
    if (index == column) return &text;
  return nullptr;
}

// Changes are kept only while on a row after Edit; otherwise they are dropped without notice.
// Setting a column again replaces its text, and the list keeps the order in which columns were
// first set.
void setPending(CursorObject* c, int32_t column, std::string text) {
  if (!onRow(c) || !c->editing) return;
  if (!c->pending) c->pending = new PendingChanges;
  for (auto& [index, old] : c->pending->changes)
    if (index == column) {
      old = std::move(text);
      return;
    }
  c->pending->changes.emplace_back(column, std::move(text));
}

void dropPending(CursorObject* c) {
  delete c->pending;
  c->pending = nullptr;
}

int32_t columnCount(const CursorObject* c) {
  return c && c->handle && c->definition->columnCount ? c->definition->columnCount(c->handle) : 0;
}

// A missing slot or a null name falls back to the numbered kUnnamedField form.
std::string columnName(const CursorObject* c, int32_t column) {
  const char* name = c->definition->columnName ? c->definition->columnName(c->handle, column) : nullptr;
  return name ? std::string(name) : kUnnamedField + std::to_string(column + 1);
}

// Floating columns read as text show 7 significant digits.
std::string significantText(double x) {
  if (x == 0) return "0";
  if (std::isnan(x) || std::isinf(x)) return strText(x);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 7);
  return std::string(buffer, result.ptr);
}

// Dates and times are stored as three big-endian 16-bit numbers.
bool readTriple(std::string_view bytes, int32_t& a, int32_t& b, int32_t& c) {
  if (bytes.size() != 6) return false;
  auto at = [&](size_t i) { return int32_t(int16_t(uint16_t(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1])))); };
  a = at(0), b = at(2), c = at(4);
  return true;
}

// A date of the wrong size gives all-zero fields.
CalendarFields dateFields(std::string_view bytes) {
  CalendarFields f{};
  readTriple(bytes, f.year, f.month, f.day);
  return f;
}

// Starts from fixed base fields and overwrites only hour, minute and second. A time of the wrong
// size keeps just the base.
CalendarFields timeFields(std::string_view bytes) {
  CalendarFields f{1601, 1, 0, 1, 0, 0, 0, 0};
  readTriple(bytes, f.hour, f.minute, f.second);
  return f;
}

// A timestamp is 12 bytes: a date triple followed by a time triple. A timestamp of any other size,
// and any type not listed, returns the raw bytes as text. A boolean is "true" when its first byte
// is nonzero.
std::string valueString(const FieldValue& v) {
  if (!v.present) return {};
  switch (v.type) {
    case db::kSmallInt:
    case db::kInteger:
      return std::to_string(db::loadInteger(v.type, v.bytes));
    case db::kFloat:
    case db::kDouble:
      return significantText(db::loadNumber(v.type, v.bytes));
    case db::kBoolean:
      return !v.bytes.empty() && v.bytes[0] ? "true" : "false";
    case db::kDate:
      return localeDateText(dateFields(v.bytes), DateStyle::Short);
    case db::kTime:
      return localeTimeText(timeFields(v.bytes), true);
    case db::kTimestamp:
      if (v.bytes.size() == 12) {
        const std::string_view b(v.bytes);
        return localeDateText(dateFields(b.substr(0, 6)), DateStyle::Short) + " " +
               localeTimeText(timeFields(b.substr(6)), true);
      }
      break;
  }
  return v.bytes;
}

// NULL gives 0. Text and other types are parsed with parseVal.
double valueNumber(const FieldValue& v) {
  if (!v.present) return 0;
  switch (v.type) {
    case db::kSmallInt:
    case db::kInteger:
      return double(db::loadInteger(v.type, v.bytes));
    case db::kFloat:
    case db::kDouble:
      return db::loadNumber(v.type, v.bytes);
    case db::kBoolean:
      return !v.bytes.empty() && v.bytes[0] ? 1 : 0;
  }
  return parseVal(v.bytes);
}

// The time of day of a time column stands on the earliest day a Date can
// hold.
std::optional<uint64_t> valueTime(const FieldValue& v) {
  // A date of the wrong size gives no time. A time of the wrong size uses the base fields. A
  // timestamp of the wrong size falls through to text parsing, along with every type not listed.
  if (!v.present) return std::nullopt;
  CalendarFields f{};
  switch (v.type) {
    case db::kDate:
      if (!readTriple(v.bytes, f.year, f.month, f.day)) return std::nullopt;
      return timeOfFields(f);
    case db::kTime:
      return timeOfFields(timeFields(v.bytes));
    case db::kTimestamp: {
      if (v.bytes.size() != 12) break;
      const std::string_view b(v.bytes);
      f = dateFields(b.substr(0, 6));
      readTriple(b.substr(6), f.hour, f.minute, f.second);
      return timeOfFields(f);
    }
  }
  // The text form is parsed as a Date, and its time is read before the parsed object is unlocked.
  STRING text = makeString(valueString(v));
  DateObject* parsed = nullptr;
  std::optional<uint64_t> time;
  if (parseDate(text, &parsed) && parsed) time = parsed->time;
  if (parsed) unlockObject(&parsed->header);
  stringUnlock(text);
  return time;
}

// The field locks its cursor, so the cursor outlives every field made from it; destroyField
// releases that lock. column is 0-based.
FieldObject* makeField(CursorObject* c, int32_t column) {
  ClassRecord* cls = builtinClass("DatabaseCursorField");
  if (!cls) return nullptr;
  auto* f = reinterpret_cast<FieldObject*>(createObject(cls));
  f->cursor = c;
  f->column = column;
  lockObject(&c->header);
  return f;
}

// Doubles each single quote for SQL: O'Brien becomes 'O''Brien'.
std::string quoted(std::string_view value) {
  std::string out = "'";
  for (char ch : value) {
    out += ch;
    if (ch == '\'') out += '\'';
  }
  return out + "'";
}

// Without an update slot: one UPDATE per table and row that the engine
// names for the changed columns.
void updateBySql(CursorObject* c) {
  if (!c->owner || !c->definition->describe) return;
  std::map<std::pair<std::string, std::string>, std::string> groups;
  std::vector<std::pair<std::string, std::string>> order;
  for (const auto& [column, text] : c->pending->changes) {
    const char* tableColumn = nullptr;
    const char* where = nullptr;
    if (!c->definition->describe(c->handle, column, &tableColumn, &where) || !tableColumn || !where) continue;
    const std::string_view described(tableColumn);
    const size_t bang = described.find('!');
    if (bang == std::string_view::npos) continue;
    const std::pair<std::string, std::string> key(std::string(described.substr(0, bang)), where);
    std::string& items = groups[key];
    if (items.empty())
      order.push_back(key);
    else
      items += ", ";
    items += "[" + std::string(described.substr(bang + 1)) + "] = " + quoted(text);
  }
  for (const auto& key : order) {
    STRING sql = makeString("UPDATE [" + key.first + "] SET " + groups[key] + " WHERE " + key.second);
    databaseSQLExecute(c->owner, sql);
    stringUnlock(sql);
  }
}

}  // namespace

// Text waiting for Update is returned in place of the stored value.
std::string columnTextOf(CursorObject* c, int32_t column) {
  if (!onRow(c)) return {};
  if (const std::string* text = pendingText(c, column)) return *text;
  return valueString(readValue(c, column));
}

int32_t columnCountOf(const CursorObject* c) { return columnCount(c); }
std::string columnNameOf(const CursorObject* c, int32_t column) { return columnName(c, column); }

// The shortest text that reads back as the same double; this is how numeric setters store their
// values.
std::string doubleText(double x) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

// Fields are joined as year-month-day hour:minute:second without zero padding. A Date not yet set
// gives empty text.
std::string dateObjectText(Object* date) {
  auto* d = reinterpret_cast<DateObject*>(date);
  if (!d || !dateReady(d)) return {};
  const CalendarFields f = fieldsOfTime(d->time);
  return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) + " " +
         std::to_string(f.hour) + ":" + std::to_string(f.minute) + ":" + std::to_string(f.second);
}

void destroyField(Object* o, ClassRecord*) {
  auto* f = reinterpret_cast<FieldObject*>(o);
  if (f->cursor) unlockObject(&f->cursor->header);
  f->cursor = nullptr;
}

}  // namespace zv

using namespace zv;

// Unsaved edits are discarded and editing ends. eof is set when there is no handle, no next slot
// or no further row. rowsMoved counts every call, including those at the end.
extern "C" void cursorMoveNext(CursorObject* c) {
  if (!c) return;
  dropPending(c);
  c->editing = 0;
  c->eof = !(c->handle && c->definition->next && c->definition->next(c->handle));
  ++c->rowsMoved;
}

// Does nothing off a row; what deleteRow reports is discarded.
extern "C" void cursorDeleteRecord(CursorObject* c) {
  if (onRow(c) && c->definition->deleteRow) c->definition->deleteRow(c->handle);
}

// Needs only a handle. Values still take edits only while on a row, because setPending checks for
// that.
extern "C" void cursorEdit(CursorObject* c) {
  if (!c || !c->handle) return;
  c->editing = 1;
  if (c->definition->edit) c->definition->edit(c->handle);
}

// The update slot receives pointers into the pending strings, which live throughout the call.
// Without that slot, the changes are sent as SQL through the owner. Pending text is not dropped
// here, so it keeps shadowing reads until MoveNext or close, while editing ends.
extern "C" void cursorUpdate(CursorObject* c) {
  if (!c || !c->editing) return;
  if (c->handle && c->pending && !c->pending->changes.empty()) {
    if (c->definition->update) {
      std::vector<CursorChange> list;
      for (const auto& [column, text] : c->pending->changes)
        list.push_back({column, text.data(), int32_t(text.size())});
      c->definition->update(c->handle, int32_t(list.size()), list.data());
    } else {
      updateBySql(c);
    }
  }
  c->editing = 0;
}

extern "C" void cursorClose(CursorObject* c) {
  if (c) closeCursor(c);
}

// Names are compared byte for byte and the first match wins. Without a match the result is null.
extern "C" Object* cursorGetFieldByName(CursorObject* c, STRING name) {
  const std::string wanted = stringText(name);
  const int32_t n = columnCount(c);
  for (int32_t i = 0; i < n; ++i)
    if (columnName(c, i) == wanted) return reinterpret_cast<Object*>(makeField(c, i));
  return nullptr;
}

// index is 1-based here and 0-based in the field.
extern "C" Object* cursorGetFieldByIndex(CursorObject* c, int32_t index) {
  if (index < 1 || index > columnCount(c)) return nullptr;
  return reinterpret_cast<Object*>(makeField(c, index - 1));
}

extern "C" int32_t cursorBOFGetter(CursorObject* c, int32_t) { return c && c->bof; }
// A null cursor counts as at the end.
extern "C" int32_t cursorEOFGetter(CursorObject* c, int32_t) { return !c || c->eof; }
extern "C" int32_t cursorFieldCount(CursorObject* c, int32_t) { return columnCount(c); }

extern "C" STRING cursorFieldNameGetter(FieldObject* f, int32_t) {
  if (!f || !f->cursor || !f->cursor->handle) return nullptr;
  return makeString(columnName(f->cursor, f->column));
}

extern "C" STRING cursorFieldStringValueGetter(FieldObject* f, int32_t) {
  if (!f || !onRow(f->cursor)) return nullptr;
  if (const std::string* text = pendingText(f->cursor, f->column)) return makeString(*text);
  return makeString(valueString(readValue(f->cursor, f->column)));
}

// Has no effect unless the cursor is editing on a row.
extern "C" void cursorFieldStringValueSetter(FieldObject* f, int32_t, STRING value) {
  if (f) setPending(f->cursor, f->column, stringText(value));
}

extern "C" STRING databaseCursorFieldGetString(FieldObject* f, int32_t parameter) {
  return cursorFieldStringValueGetter(f, parameter);
}

extern "C" void databaseCursorFieldSetString(FieldObject* f, int32_t parameter, STRING value) {
  cursorFieldStringValueSetter(f, parameter, value);
}

extern "C" double cursorFieldDoubleValueGetter(FieldObject* f, int32_t) {
  if (!f || !onRow(f->cursor)) return 0;
  // Edited text is parsed as a number with parseVal.
  if (const std::string* text = pendingText(f->cursor, f->column)) return parseVal(*text);
  return valueNumber(readValue(f->cursor, f->column));
}

extern "C" void cursorFieldDoubleValueSetter(FieldObject* f, int32_t, double value) {
  if (f) setPending(f->cursor, f->column, doubleText(value));
}

// Read as a double first, then narrowed by doubleToInt32.
extern "C" int32_t cursorFieldIntegerValueGetter(FieldObject* f, int32_t parameter) {
  return doubleToInt32(cursorFieldDoubleValueGetter(f, parameter));
}

extern "C" void cursorFieldIntegerValueSetter(FieldObject* f, int32_t, int32_t value) {
  if (f) setPending(f->cursor, f->column, std::to_string(value));
}

// Returns the stored bytes unchanged and ignores edits; NULL gives an empty string.
extern "C" STRING cursorFieldNativeValueGetter(FieldObject* f, int32_t) {
  if (!f || !onRow(f->cursor)) return nullptr;
  return makeString(readValue(f->cursor, f->column).bytes);
}

extern "C" Object* cursorFieldDateValueGetter(FieldObject* f, int32_t) {
  if (!f || !onRow(f->cursor)) return nullptr;
  FieldValue v;
  // Edited text is treated as kChar, so valueTime parses it as a date string.
  if (const std::string* text = pendingText(f->cursor, f->column))
    v = FieldValue{true, db::kChar, *text};
  else
    v = readValue(f->cursor, f->column);
  const std::optional<uint64_t> time = valueTime(v);
  ClassRecord* cls = builtinClass("Date");
  if (!time || !cls) return nullptr;
  auto* d = reinterpret_cast<DateObject*>(createObject(cls));
  d->time = *time;
  d->set = 1;
  return &d->header;
}

extern "C" void cursorFieldDateValueSetter(FieldObject* f, int32_t, Object* date) {
  if (f && date) setPending(f->cursor, f->column, dateObjectText(date));
}

// Pictures are stored as the bytes of an image file; a column holding any
// format the picture reader knows reads back as a Picture.
extern "C" Object* cursorFieldJPEGGetter(FieldObject* f, int32_t) {
  if (!f || !onRow(f->cursor)) return nullptr;
  if (const std::string* text = pendingText(f->cursor, f->column)) return pictureOfBytes(*text);
  const FieldValue v = readValue(f->cursor, f->column);
  return v.present ? pictureOfBytes(v.bytes) : nullptr;
}

// Stores the picture's file bytes as the pending text.
extern "C" void cursorFieldJPEGSetter(FieldObject* f, int32_t, Object* picture) {
  if (f && picture) setPending(f->cursor, f->column, pictureBytesOf(picture));
}

// Reads and writes the same bytes as the JPEG accessors.
extern "C" Object* cursorFieldMactPictGetter(FieldObject* f, int32_t parameter) {
  return cursorFieldJPEGGetter(f, parameter);
}

extern "C" void cursorFieldMactPictSetter(FieldObject* f, int32_t parameter, Object* picture) {
  cursorFieldJPEGSetter(f, parameter, picture);
}
