// The statements that return no rows.  Each is parsed and checked whole
// before anything is written; UPDATE also checks every row it will change
// (sizes, conversions, keys) first, so that it cannot stop half-way.
#include <algorithm>
#include <set>

#include "database/sql.h"
#include "database/sqlbind.h"
#include "database/sqlparse.h"

namespace zv::db {

namespace {

bool fail(Database& db, const SqlError& e) { return db.setError(e.code, e.message); }

bool bindTable(Database& db, const std::string& name, std::vector<FromTable>& from, SqlError& e) {
  return bindTables(db, {SqlTable{name, {}}}, from, e);
}

bool runUpdate(Database& db, Tokenizer& in, const SqlServices& services) {
  SqlError e;
  UpdateStatement s;
  std::vector<FromTable> from;
  Filter filter;
  if (!parseUpdate(in, s, e) || !bindTable(db, s.table, from, e)) return fail(db, e);
  for (auto& [column, text] : s.values)
    if (!from[0].def->find(column)) return db.setError(kMismatchedColumns, "Mismatched update fields");
  if (!bindCondition(db, from, s.where, services, filter, e)) return fail(db, e);
  const TableDef& def = *from[0].def;
  bool keyChanges = false;
  for (auto& [column, text] : s.values)
    for (int k : def.key) keyChanges |= def.find(column)->index == k;

  // First pass: every row that will change, checked as update would.
  std::set<std::string> oldKeys, newKeys;
  std::vector<std::string> moved;
  {
    RowCursor rows(db, def.name);
    std::string oldKey, newKey;
    while (rows.next()) {
      const RowPart part{rows.entry(), rows.entryLength()};
      if (!filter.empty() && !filter.matches(&part)) continue;
      if (!rows.checkUpdate(s.values, oldKey, newKey)) return false;
      if (!keyChanges) continue;
      oldKeys.insert(oldKey);
      if (!newKeys.insert(newKey).second)
        return db.setError(kPrimaryKeyViolation, "Insert failed: primary key violation");
      if (newKey != oldKey) moved.push_back(newKey);
    }
    if (db.errorCode()) return false;
  }
  // A moved row may take the key of a row that moves away, but no other.
  for (const std::string& key : moved) {
    if (oldKeys.count(key)) continue;
    RowCursor probe(db, def.name);
    if (probe.seek(key)) return db.setError(kPrimaryKeyViolation, "Insert failed: primary key violation");
    if (db.errorCode()) return false;
  }

  // Second pass: the same rows, changed.  An unmoved row is written back in
  // place and the walk goes on after it; a moved one waits until the walk
  // ends, so no row is met twice.
  RowCursor rows(db, def.name);
  while (rows.next()) {
    const RowPart part{rows.entry(), rows.entryLength()};
    if (!filter.empty() && !filter.matches(&part)) continue;
    if (!rows.update(s.values)) return false;
  }
  if (db.errorCode()) return false;
  return rows.close();
}

bool runDelete(Database& db, Tokenizer& in, const SqlServices& services) {
  SqlError e;
  DeleteStatement s;
  std::vector<FromTable> from;
  Filter filter;
  if (!parseDelete(in, s, e) || !bindTable(db, s.table, from, e) ||
      !bindCondition(db, from, s.where, services, filter, e))
    return fail(db, e);
  // The table is walked once without changing anything, so that a damaged
  // page met half-way fails the statement before any row is gone.
  {
    RowCursor probe(db, s.table);
    while (probe.next()) {
    }
    if (db.errorCode()) return false;
  }
  RowCursor rows(db, s.table);
  while (rows.next()) {
    const RowPart part{rows.entry(), rows.entryLength()};
    if (!filter.empty() && !filter.matches(&part)) continue;
    if (!rows.deleteRow()) return false;
  }
  if (db.errorCode()) return false;
  return rows.close();
}

}  // namespace

bool execute(Database& db, std::string_view text, const SqlServices& services) {
  db.clearError();
  Tokenizer in(text);
  const Token first = in.next();
  SqlError e;
  if (first.is("commit")) return db.commit();
  if (first.is("rollback")) return db.rollback();
  if (first.is("create")) {
    CreateStatement s;
    if (!parseCreate(in, s, e)) return fail(db, e);
    return db.createTable(s.table, s.columns, s.key);
  }
  if (first.is("alter")) {
    AlterStatement s;
    if (!parseAlter(in, s, e)) return fail(db, e);
    return db.addColumn(s.table, s.column);
  }
  if (first.is("insert")) {
    InsertStatement s;
    if (!parseInsert(in, s, e)) return fail(db, e);
    return db.insertRow(s.table, s.values);
  }
  if (first.is("update")) return runUpdate(db, in, services);
  if (first.is("delete")) return runDelete(db, in, services);
  // An unknown statement used to fail without a code, which the caller
  // could not tell from success.
  return db.setError(kSyntaxError, "Unknown statement '" + first.text + "'");
}

}  // namespace zv::db
