// Helpers shared by the database tests and fuzzers.
#pragma once
#include <string>
#include <vector>

#include "database/engine.h"
#include "database/memfiles.h"

namespace zv::db {

// Every value of every row of a table, as "col=value" texts in key order.
inline std::vector<std::string> dumpRows(Database& db, const std::string& table) {
  std::vector<std::string> out;
  RowCursor c(db, table);
  while (c.valid() && c.next()) {
    std::string row;
    for (size_t i = 0; i < c.table().columns.size(); ++i) {
      Value v;
      c.value(i, v);
      if (!row.empty()) row += "|";
      row += v.null ? "NULL" : valueText(v);
    }
    out.push_back(row);
  }
  return out;
}

}  // namespace zv::db
