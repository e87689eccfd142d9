/*
 * Resolves a statement's names against the loaded schema. bindTables fills the FROM list in order,
 * and bindColumn and bindCondition then index into that list, so they need it first. A column
 * resolves to its FROM position, its place in the table and its type. Each WHERE predicate binds
 * its column and either a second column or a literal into a Filter.
 */
#include "database/sqlbind.h"

namespace zv::db {

bool bindTables(Database& db, const std::vector<SqlTable>& tables, std::vector<FromTable>& out, SqlError& e) {
  for (auto& t : tables) {
    const TableDef* def = db.findTable(t.name);
    // The first missing table stops the walk; tables already pushed stay in out.
    if (!def) return e.set(kUnknownTable, "Invalid table " + t.name);
    out.push_back({def, t.alias});
  }
  return true;
}

bool bindColumn(const std::vector<FromTable>& from, const ColumnName& name, BoundColumn& out, SqlError& e) {
  int found = 0;
  for (size_t t = 0; t < from.size(); ++t) {
    const TableDef& def = *from[t].def;
    // A qualifier matches either the table's own name or its alias, so t1.id also works when t1
    // carries an alias.
    if (name.qualified() && name.table != def.name && name.table != from[t].alias) continue;
    const Column* c = def.find(name.column);
    if (!c) continue;
    // A second match fails at once. Only tables passing the qualifier count, so id found in both
    // t1 and t2 is ambiguous while t1.id is not.
    if (found++) return e.set(kAmbiguousColumn, "Ambiguous column reference: " + name.written());
    out.table = int(t);
    // position is the column's place in the definition's column vector, found by pointer
    // difference; index is the column's own stored index.
    out.position = int(c - def.columns.data());
    out.index = c->index;
    out.type = c->type;
  }
  if (!found) return e.set(kUnknownColumn, "Unknown column: " + name.written());
  return true;
}

bool bindCondition(Database& db, const std::vector<FromTable>& from, const SqlCondition& where,
                   const SqlServices& services, Filter& out, SqlError& e) {
  out.db = &db;
  // The caller's text comparison is used when given, else the default one.
  out.compare = services.compareText ? services.compareText : CompareText(compareTextDefault);
  out.links = where.links;
  for (auto& p : where.predicates) {
    BoundPredicate b;
    b.op = p.op;
    if (!bindColumn(from, p.column, b.column, e)) return false;
    b.valueIsColumn = p.valueIsColumn;
    if (p.valueIsColumn) {
      if (!bindColumn(from, p.valueColumn, b.other, e)) return false;
    } else {
      // The literal is converted for the type of the left-hand column.
      b.literal = makeLiteral(db, b.column.type, p.literal);
    }
    out.predicates.push_back(std::move(b));
  }
  return true;
}

}  // namespace zv::db
