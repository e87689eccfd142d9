// DatabaseQuery and ScrollableCursor.  A query's SQL text is taken as the
// image wrote it, with "%1" replaced by the parameter as it stands.  The
// parameter usually lands inside a quoted literal, where a lone quote would
// end the literal early and let the rest of the parameter run as SQL (or,
// the tokenizer being lenient, swallow the rest of the statement): such a
// parameter is refused as a syntax error on the Database, where the image
// reads its errors, and the query is left with no rows.  Doubled quotes,
// the literal's own escape, pass.
#include "dbclasses/query.h"

#include "database/errors.h"
#include "database/record.h"
#include "objects/builtins.h"

namespace zv {
namespace {

// The mark that substituted replaces; its presence in the SQL text is also what makes
// databaseQueryRunQuery check the parameter's quotes.
constexpr std::string_view kParameterMark = "%1";

// Default-constructed, so every hook is null until setQueryReceiverHooks installs binding's
// routines; each call site below skips a null hook, so until then a query keeps no receivers and
// broadcasts nothing.
QueryReceiverHooks receiverHooks;

// Null when the ScrollableCursor class is not registered; scrollableFromCursor then returns null
// without filling.
ScrollableObject* newScrollable() {
  ClassRecord* cls = builtinClass("ScrollableCursor");
  return cls ? reinterpret_cast<ScrollableObject*>(createObject(cls)) : nullptr;
}

// Allocates the two vectors on first use and clears them, so filling the same object again
// replaces its rows instead of appending; a null cursor leaves both empty.
void fill(ScrollableObject* s, CursorObject* c) {
  if (!s->rows) s->rows = new std::vector<std::vector<std::string>>;
  if (!s->names) s->names = new std::vector<std::string>;
  s->rows->clear();
  s->names->clear();
  if (!c) return;
  // Names are read once; every row then holds exactly n texts, in the same column order as the
  // names.
  const int32_t n = columnCountOf(c);
  for (int32_t i = 0; i < n; ++i) s->names->push_back(columnNameOf(c, i));
  // Reads from the cursor's current row until EOF, so the cursor is left at EOF and rows it had
  // already passed are not included.
  while (!cursorEOFGetter(c, 0)) {
    std::vector<std::string> row;
    row.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) row.push_back(columnTextOf(c, i));
    s->rows->push_back(std::move(row));
    cursorMoveNext(c);
  }
}

// Replaces every mark, left to right, with the parameter unchanged; the search resumes in the
// query after the mark, never in the output, so a "%1" inside the parameter is not expanded again.
// Example: "a = '%1' or a = '%1y'" with "x" gives "a = 'x' or a = 'xy'".
std::string substituted(std::string_view query, std::string_view parameter) {
  std::string out;
  for (size_t at = 0;;) {
    const size_t mark = query.find(kParameterMark, at);
    if (mark == std::string_view::npos) {
      out.append(query.substr(at));
      return out;
    }
    out.append(query.substr(at, mark - at)).append(parameter);
    at = mark + kParameterMark.size();
  }
}

// Every quote of the parameter is one of a doubled pair.
bool quotesDoubled(std::string_view parameter) {
  // Walks the quotes in pairs: "x''" passes, "''''" passes as two pairs, while "'", "x'" and
  // "x'''" fail because their last quote has no partner; an empty parameter passes.
  for (size_t i = 0; i < parameter.size(); ++i)
    if (parameter[i] == '\'') {
      if (i + 1 == parameter.size() || parameter[i + 1] != '\'') return false;
      // Steps over the partner so that it cannot start a pair of its own.
      ++i;
    }
  return true;
}

constexpr char kLoneQuote[] = "Expected each ' of the query parameter doubled";

}  // namespace

// The hooks are copied, so passing an empty struct switches receiver handling off again.
void setQueryReceiverHooks(const QueryReceiverHooks& hooks) { receiverHooks = hooks; }

// Frees the vectors fill allocated and nulls them, so a second call deletes nothing.
void destroyScrollable(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<ScrollableObject*>(o);
  delete s->rows;
  delete s->names;
  s->rows = nullptr;
  s->names = nullptr;
}

// Clears the receivers first, and only when binding's hook is installed, then releases the
// references the query holds on its result, database, SQL text and parameter, and nulls each
// field.
void destroyQuery(Object* o, ClassRecord*) {
  auto* q = reinterpret_cast<QueryObject*>(o);
  if (receiverHooks.clear) receiverHooks.clear(q->listReceivers);
  unlockObject(reinterpret_cast<Object*>(q->result));
  unlockObject(reinterpret_cast<Object*>(q->database));
  stringUnlock(q->sqlQuery);
  stringUnlock(q->parameter);
  q->result = nullptr;
  q->database = nullptr;
  q->sqlQuery = q->parameter = nullptr;
}

// Null only when the class is missing; a null cursor gives an empty ScrollableCursor.
ScrollableObject* scrollableFromCursor(CursorObject* c) {
  ScrollableObject* s = newScrollable();
  if (s) fill(s, c);
  return s;
}

// Entered as the class's constructor method by installQueryMethods; refills s in place from the
// cursor's current row on.
void scrollableConstruct(ScrollableObject* s, CursorObject* c) {
  if (s) fill(s, c);
}

// Zero for a null object or one that was never filled.
int32_t scrollableGetCount(ScrollableObject* s) { return s && s->rows ? int32_t(s->rows->size()) : 0; }

Object* scrollableGetRow(ScrollableObject* s, int32_t row) {
  // Rows are 1-based, so 0 and anything past the count return null.
  if (row < 1 || row > scrollableGetCount(s)) return nullptr;
  ClassRecord* cls = builtinClass("DatabaseRecord");
  if (!cls) return nullptr;
  auto* r = reinterpret_cast<RecordObject*>(createObject(cls));
  // Each call builds a new record that copies the row's texts; the caller holds the returned
  // reference and unlocks it.
  r->columns = new std::vector<RecordColumn>;
  const std::vector<std::string>& texts = (*s->rows)[size_t(row - 1)];
  for (size_t i = 0; i < texts.size(); ++i)
    r->columns->push_back({i < s->names->size() ? (*s->names)[i] : std::string(), texts[i], db::kChar});
  return &r->header;
}

int32_t recordFieldCount(RecordObject* r) { return r && r->columns ? int32_t(r->columns->size()) : 0; }

STRING recordGetIndString(RecordObject* r, int32_t index) {
  // Fields are 1-based; 0 or past the count returns null, otherwise a new string of that column's
  // text.
  if (index < 1 || index > recordFieldCount(r)) return nullptr;
  return makeString((*r->columns)[size_t(index - 1)].text);
}

// Before the first run the result is null, so the count is 0 and every row is null.
int32_t queryGetCount(QueryObject* q) { return q ? scrollableGetCount(q->result) : 0; }
Object* queryGetRow(QueryObject* q, int32_t row) { return q ? scrollableGetRow(q->result, row) : nullptr; }

void queryAddListDataReceiver(QueryObject* q, Object* receiver) {
  if (q && receiverHooks.add) receiverHooks.add(q->listReceivers, receiver);
}

void queryRemoveListDataReceiver(QueryObject* q, Object* receiver) {
  if (q && receiverHooks.remove) receiverHooks.remove(q->listReceivers, receiver);
}

// The action reruns the query with the parameter already stored, picking up rows changed since the
// last run.
void queryPerformAction(QueryObject* q) { databaseQueryRunQuery(q); }
void querySetString(QueryObject* q, STRING text) { databaseQuerySetParameter(q, text); }

// Returns early when the class already has a method of that name, so calling it repeatedly adds
// the constructor only once.
void installQueryMethods() {
  ClassRecord* cls = builtinClass("ScrollableCursor");
  if (!cls) return;
  for (const MethodRecord* m = cls->methods; m; m = m->next)
    if (stringText(m->name) == "ScrollableCursor") return;
  addMethod(cls, stringFromText("ScrollableCursor"), reinterpret_cast<void*>(&scrollableConstruct), nullptr);
}

}  // namespace zv

using namespace zv;

extern "C" void databaseQueryRunQuery(QueryObject* q) {
  // With no database or empty SQL text nothing runs: the previous result stays and receivers are
  // not told.
  if (!q || !q->database || stringLength(q->sqlQuery) == 0) return;
  const std::string query = stringText(q->sqlQuery);
  const std::string parameter = stringText(q->parameter);
  CursorObject* cursor = nullptr;
  // The quotes are checked only when the text contains the mark; without it the parameter is never
  // inserted, so "it's" runs the query unchanged.
  if (query.find(kParameterMark) != std::string::npos && !quotesDoubled(parameter)) {
    STRING message = stringFromText(kLoneQuote);
    // The refusal is reported on the Database, where the image reads its errors; cursor stays
    // null, so the new result is empty.
    ZOVADatabaseSetError(q->database, db::kSyntaxError, message);
    stringUnlock(message);
  } else {
    STRING text = makeString(substituted(query, parameter));
    cursor = reinterpret_cast<CursorObject*>(databaseSQLSelect(q->database, text));
    stringUnlock(text);
  }
  // Rows are copied out before the cursor is released.
  ScrollableObject* rows = scrollableFromCursor(cursor);
  unlockObject(reinterpret_cast<Object*>(cursor));
  // The previous result is released only after the new one is built, so on refusal or a failed
  // select the old rows are dropped and replaced by empty ones.
  unlockObject(reinterpret_cast<Object*>(q->result));
  q->result = rows;
  // Broadcast after every run that got this far, refused ones included, since the rows have
  // changed.
  if (receiverHooks.broadcastReload) receiverHooks.broadcastReload(q->listReceivers);
}

extern "C" void databaseQuerySetParameter(QueryObject* q, STRING text) {
  if (!q) return;
  // Each set stores the parameter and runs the query once at once.
  stringAssign(q->parameter, text);
  databaseQueryRunQuery(q);
}
