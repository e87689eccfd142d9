// The rows of a FROM list: each row of the first table with each row of the
// next, and so on, filtered by the WHERE condition.
//
// Promises: combined rows come in the cross product's order (the first table
// outermost, each table in key order) and are exactly those the condition
// accepts.  The first table is read as it is walked; the others are read
// once into memory, filtered by the predicates that concern them alone, and
// joined through a hash of their column when an equality with an earlier
// table must hold for the whole condition to hold.  The background task runs
// after each row read.
// Asks of the engine: row cursors (engine.h); of the filter: predicates it
// can test one at a time (sqlfilter.h).
#pragma once
#include <functional>
#include <vector>

#include "database/sql.h"
#include "database/sqlbind.h"
#include "database/sqlfilter.h"

namespace zv::db {

// Receives each accepted combined row (one part per FROM table); false stops
// the scan, which then fails.
using RowSink = std::function<bool(const RowPart*)>;

bool scanRows(Database& db, const std::vector<FromTable>& from, const Filter& filter,
              const SqlServices& services, const RowSink& sink);

}  // namespace zv::db
