/*
 * Checks a database's structure and appends one line per fault to the report. Checker holds the
 * database, its pager, the report, a visit counter per page and the fault count; walk traverses
 * one tree depth first, checks each page's bounds, depth, revisits, kind and key order, and hands
 * every leaf entry to a visitor. checkDatabase walks the catalog first to learn each tree's name,
 * root and id, then walks those trees, matches schema tables to trees, flags unreached pages and
 * non-zero unused header bytes, and reads BLOB columns only if nothing failed so far. The orphan
 * scan must come after every walk, because it reads the shared counters.
 */
#include "database/check.h"

#include <map>
#include <vector>

#include "base/bytes.h"
#include "database/collation.h"
#include "database/pagecheck.h"

namespace zv::db {

namespace {

struct Checker {
  Database& db;
  Pager& pager;
  std::string& report;
  // One counter per page number, sized to the page count and shared by every walk, so a page
  // linked from two trees is caught in the second walk.
  std::vector<uint8_t> seen;
  int faults = 0;

  void fault(const std::string& what) {
    ++faults;
    report += what + "\n";
  }

  // Interior entries take their key from the bytes after offset 12, catalog leaves take a fixed
  // two-byte prefix plus the collated name after offset 18, and other leaves build one from
  // keyColumns. With no key columns it returns false. Example: a catalog entry of length 22 holds
  // a 4-byte name, which gives 2 + 4 weights + terminator = a 7-byte key.
  bool keyOf(uint32_t kind, const uint8_t* e, const std::vector<int>* keyColumns, std::string& key) {
    const uint16_t len = be16(e);
    if (kind == kInterior) return key.assign(reinterpret_cast<const char*>(e + 12), len - 12), true;
    if (kind == kCatalogLeaf) {
      key = "\1\1";
      appendCollated(key, std::string_view(reinterpret_cast<const char*>(e + 18), len - 18));
      return true;
    }
    return keyColumns && recordKey(e, len, *keyColumns, key);
  }

  // Walks one tree; leaves' entries are handed to visit.
  template <class Visit>
  void walk(const std::string& tree, uint32_t root, uint32_t leafKind, const std::vector<int>* keyColumns, Visit visit) {
    // The previous key is kept across pages, so order is checked along the whole tree in visiting
    // order and not only within one page.
    std::string last;
    bool haveLast = false;
    struct Item {
      uint32_t page;
      int depth;
    };
    std::vector<Item> stack{{root, 1}};
    while (!stack.empty()) {
      Item it = stack.back();
      stack.pop_back();
      // The bounds check must come before seen is indexed, since seen only has pageCount slots.
      if (it.page >= pager.pageCount()) {
        fault(tree + ": page " + std::to_string(it.page) + " past the end");
        continue;
      }
      if (it.depth > kMaxDepth) {
        fault(tree + ": deeper than " + std::to_string(kMaxDepth) + " levels");
        continue;
      }
      // The post-increment makes the first visit read zero and mark the page. Any later visit
      // reports the fault and skips the page without reading it again.
      if (seen[it.page]++) {
        fault(tree + ": page " + std::to_string(it.page) + " reached more than once");
        continue;
      }
      Page* p = pager.get(it.page);
      if (!p) {
        fault(tree + ": " + pager.error());
        continue;
      }
      const uint32_t kind = be32(p->data);
      // Interior pages may appear at any level; a leaf must match the kind passed for this tree.
      if (kind != kInterior && kind != leafKind) {
        fault(tree + ": page " + std::to_string(it.page) + " is of the wrong kind");
        pager.release(p);
        continue;
      }
      const uint8_t* a = p->data + kAreaStart;
      const uint32_t used = be16(p->data + kPgUsed);
      std::vector<uint32_t> children;
      // Each entry starts with its own 16-bit length, which is used to step to the next entry
      // until the page's used byte count is reached.
      for (uint32_t off = 0; off < used; off += be16(a + off)) {
        const uint8_t* e = a + off;
        if (kind == kInterior) {
          children.push_back(be32(e + 8));
          continue;
        }
        std::string key;
        if (!keyOf(kind, e, keyColumns, key)) {
          // With no key columns, a keyless leaf is accepted without a fault and is left out of the
          // order check.
          if (keyColumns) fault(tree + ": page " + std::to_string(it.page) + ": record without a key");
        } else {
          // Only a strictly smaller key is a fault, so equal neighbours pass.
          if (haveLast && key < last)
            fault(tree + ": page " + std::to_string(it.page) + ": keys out of order");
          last = key, haveLast = true;
        }
        visit(e);
      }
      if (kind == kInterior && children.empty()) fault(tree + ": empty interior page " + std::to_string(it.page));
      // Children are pushed in reverse, so the first child is popped first and the leaves are
      // visited left to right, in ascending key order.
      for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back({*c, it.depth + 1});
      pager.release(p);
    }
  }
};

}  // namespace

bool checkDatabase(Database& db, std::string& report) {
  Pager& pager = db.pager();
  // Every page starts unvisited.
  Checker c{db, pager, report, std::vector<uint8_t>(pager.pageCount(), 0)};
  const uint32_t nextId = pager.peekObjectId();
  struct Table {
    std::string name;
    uint32_t root;
    uint32_t id;
  };
  std::vector<Table> tables;
  // The catalog is walked without key columns; keyOf gives its leaves their key from the catalog
  // branch.
  c.walk("catalog", pager.catalogRoot(), kCatalogLeaf, nullptr, [&](const uint8_t* e) {
    const uint16_t len = be16(e);
    // The name runs from offset 18 to the entry's end, the root is at offset 10 and the id at
    // offset 6.
    tables.push_back({std::string(reinterpret_cast<const char*>(e + 18), len - 18), be32(e + 10), be32(e + 6)});
  });
  // The system trees have fixed key columns. User tables are catalogued under their id in decimal,
  // so their schema keys are filed under that string.
  std::map<std::string, std::vector<int>> keys = {{"sys$tables", {1}}, {"sys$fields", {0, 2}}, {"sys$blob", {}}};
  for (auto& t : db.tables()) keys[std::to_string(t.id)] = t.key;
  for (auto& t : tables) {
    if (t.id >= nextId) c.fault("catalog: object id of " + t.name + " not below the next object id");
    auto k = keys.find(t.name);
    // A tree name missing from the map is walked with no key columns, so its keys go unchecked.
    c.walk("table " + t.name, t.root, kTableLeaf, k == keys.end() ? nullptr : &k->second, [&](const uint8_t* e) {
      if (recordRowId(e) >= nextId) c.fault("table " + t.name + ": row id not below the next object id");
    });
  }
  for (auto& t : db.tables()) {
    bool found = false;
    for (auto& pt : tables) found |= pt.name == std::to_string(t.id);
    if (!found) c.fault("schema: table " + t.name + " has no tree");
  }
  for (uint32_t p = 0; p < pager.pageCount(); ++p)
    if (!c.seen[p]) c.fault("page " + std::to_string(p) + " belongs to no tree");
  for (size_t at = kHeaderUnused; at < kHeaderSize; ++at)
    if (pager.header()[at] != 0) {
      c.fault("header: byte " + std::to_string(at) + " of the unused part is not zero");
      break;
    }
  // BLOB chains are followed as a reader follows them, once the trees are
  // known to be sound enough to walk.
  if (c.faults == 0) {
    // Row cursors would walk damaged trees, so BLOB chains are read only when every earlier check
    // passed.
    for (const TableDef& t : db.tables()) {
      RowCursor rows(db, t.name);
      while (rows.valid() && rows.next()) {
        for (size_t i = 0; i < t.columns.size(); ++i) {
          if (t.columns[i].type != kLongChar && t.columns[i].type != kLongBinary) continue;
          Value v;
          if (!rows.value(i, v))
            c.fault("table " + t.name + ": row " + std::to_string(rows.rowId()) + ": the value of " + t.columns[i].name +
                    " cannot be read");
        }
      }
    }
    // Failed reads leave an error on the database, which would otherwise outlive the check.
    db.clearError();
  }
  return c.faults == 0;
}

}  // namespace zv::db
