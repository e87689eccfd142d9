// The invariant check behind "zvdb check": walks the catalog and every tree
// it names, and reports each fault it finds, one line each.
//
// Checked: every page is sound (checkPage), belongs to exactly one tree and
// is reached once; trees are no deeper than kMaxDepth and their leaves are of
// their tree's kind; keys never decrease along a tree; object ids in the
// catalog, row ids and BLOB ids are below the header's next object id; the
// schema names only tables that exist; the header's unused bytes are zero;
// every BLOB value reads back (its chunks exist and the chain does not loop).
#pragma once
#include <string>

#include "database/engine.h"

namespace zv::db {

// True when nothing is wrong; report gets one line per fault.
bool checkDatabase(Database& db, std::string& report);

}  // namespace zv::db
