// Names of a statement looked up in the schema: FROM tables, columns plain
// or qualified, and WHERE conditions turned into filters.
//
// Promises: names match byte for byte (letter case matters); a table that
// does not exist is kUnknownTable, a column found in several tables
// kAmbiguousColumn, in none kUnknownColumn.
// Asks of the engine: the loaded table definitions.
#pragma once
#include <string>
#include <vector>

#include "database/sql.h"
#include "database/sqlfilter.h"
#include "database/sqlparse.h"

namespace zv::db {

struct FromTable {
  const TableDef* def = nullptr;
  std::string alias;
};

bool bindTables(Database& db, const std::vector<SqlTable>& tables, std::vector<FromTable>& out, SqlError& e);
bool bindColumn(const std::vector<FromTable>& from, const ColumnName& name, BoundColumn& out, SqlError& e);
bool bindCondition(Database& db, const std::vector<FromTable>& from, const SqlCondition& where,
                   const SqlServices& services, Filter& out, SqlError& e);

}  // namespace zv::db
