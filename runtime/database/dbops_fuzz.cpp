// Random operation scripts against a model of the table's expected contents:
// inserts, deletes, updates (in place and moved), commits, rollbacks,
// reopening and failing disks.  After every commit, rollback and reopen the
// table must hold exactly the model's rows and pass the invariant check.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "database/check.h"
#include "database/engine.h"
#include "database/memfiles.h"
#include "database/testing.h"

using namespace zv::db;

namespace {

using Model = std::map<int, std::string>;

// Names the broken expectation before stopping.
#define EXPECT(cond)                                                   \
  do {                                                                 \
    if (!(cond)) {                                                     \
      std::fprintf(stderr, "dbops: line %d: %s\n", __LINE__, #cond); \
      std::abort();                                                    \
    }                                                                  \
  } while (0)

std::vector<std::string> expected(const Model& m) {
  std::vector<std::string> rows;
  for (auto& [k, v] : m) rows.push_back(std::to_string(k) + "|" + v);
  return rows;
}

void verify(Database& db, const Model& m) {
  std::string report;
  if (!checkDatabase(db, report)) std::fputs(report.c_str(), stderr);
  EXPECT(report.empty());
  EXPECT(dumpRows(db, "t") == expected(m));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemFileSystem fs;
  auto db = std::make_unique<Database>(fs);
  EXPECT(db->create("o.db") && db->createTable("t", {{"k", kInteger}, {"v", kChar}}, {0}) && db->commit());
  db->pager().setCacheBudget(8);
  Model committed, current;
  for (size_t i = 0; i + 2 < size; i += 3) {
    const int op = data[i] % 8;
    const int key = data[i + 1] % 64;
    const std::string value(size_t(data[i + 2]) * 31 % 3000, char('a' + data[i + 2] % 26));
    switch (op) {
      case 0: case 1: {
        const bool ok = db->insertRow("t", {{"k", std::to_string(key)}, {"v", value}});
        EXPECT(ok == !current.count(key));
        if (ok) current[key] = value;
        break;
      }
      case 2: case 3: {  // delete, or update (moving the key when op is 3)
        RowCursor c(*db, "t");
        while (c.next()) {
          Value v;
          c.value(0, v);
          if (valueText(v) != std::to_string(key)) continue;
          if (op == 2) {
            EXPECT(c.deleteRow());
            current.erase(key);
          } else {
            const int to = (key + 1) % 64;  // never key itself
            const bool ok = c.update({{"k", std::to_string(to)}, {"v", value}});
            EXPECT(ok == !current.count(to));
            if (ok) {
              current.erase(key);
              current[to] = value;
            }
          }
          break;
        }
        break;
      }
      case 4:
        EXPECT(db->commit());
        committed = current;
        verify(*db, current);
        break;
      case 5:
        EXPECT(db->rollback());
        current = committed;
        verify(*db, current);
        break;
      case 6:
        EXPECT(db->close());
        committed = current;
        EXPECT(db->open("o.db"));
        db->pager().setCacheBudget(8);
        verify(*db, current);
        break;
      case 7:  // the disk fails a few operations on; what was committed survives
        fs.failAfter(1 + key % 8);
        db->insertRow("t", {{"k", "1000"}});
        if (db->commit()) {
          current[1000] = "";
          committed = current;
        }
        fs.noFaults();
        db = std::make_unique<Database>(fs);
        EXPECT(db->open("o.db"));
        db->pager().setCacheBudget(8);
        {
          // A commit that failed may still have reached the disk whole.
          Model with = committed;
          with[1000] = "";
          auto rows = dumpRows(*db, "t");
          if (rows == expected(with)) committed = with;
          else EXPECT(rows == expected(committed));
          std::string report;
          EXPECT(checkDatabase(*db, report));
          current = committed;
          if (current.count(1000)) {
            RowCursor c(*db, "t");
            while (c.next()) {
              Value v;
              c.value(0, v);
              if (valueText(v) == "1000") c.deleteRow();
            }
            current.erase(1000);
            EXPECT(db->commit());
            committed = current;
          }
        }
        break;
    }
  }
  return 0;
}
