// Mutated database files: opened, every table scanned, BLOBs read, the
// invariant check run, and a change tried and rolled back.  Any crash, hang or
// sanitizer report is a finding; refusals are expected.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/check.h"
#include "database/engine.h"
#include "database/memfiles.h"

using namespace zv::db;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemFileSystem fs;
  fs.put("f.db", std::vector<uint8_t>(data, data + size));
  Database db(fs);
  if (!db.open("f.db")) return 0;
  db.pager().setCacheBudget(8);
  std::string report;
  checkDatabase(db, report);
  for (auto& t : std::vector<TableDef>(db.tables())) {
    RowCursor rows(db, t.name);
    for (int n = 0; n < 10000 && rows.next(); ++n)
      for (size_t i = 0; i < t.columns.size(); ++i) {
        Value v;
        rows.value(i, v);
        valueText(v);
      }
    Assignments values;
    for (auto& c : t.columns) values.push_back({c.name, "12"});
    db.insertRow(t.name, values);
  }
  db.createTable("fuzz", {{"a", kInteger}, {"b", kLongChar}}, {0});
  db.insertRow("fuzz", {{"a", "1"}, {"b", std::string(5000, 'b')}});
  db.rollback();
  db.close();
  return 0;
}
