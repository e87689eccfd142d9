/*
 * Implements a B-tree cursor over pager pages, for the catalog and for tables. A Cursor keeps
 * path_, the pinned pages from the root down to a leaf with an entry offset at each level.
 * descend() builds that path for a key, skipToLive() and next() move it forward over live entries
 * within the prefix filter, and insertAt() writes into the leaf, splitting pages and inserting
 * entries into the parents as needed. Entries lie back to back in a page's area, each starting
 * with its 16-bit big-endian length. Interior entries hold a child page number and a key, and
 * deletion only marks an entry.
 */
#include "database/tree.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "database/collation.h"
#include "database/record.h"

namespace zv::db {

namespace {

uint8_t* area(Page* p) { return p->data + kAreaStart; }
const uint8_t* area(const Page* p) { return p->data + kAreaStart; }
uint32_t used(const Page* p) { return be16(p->data + kPgUsed); }
uint32_t kindOf(const Page* p) { return be32(p->data + kPgKind); }

// The list of entry starts is built once per page and cached. insertAt() either updates it or
// clears indexed whenever it moves bytes.
const std::vector<uint16_t>& offsetsOf(Page* p) {
  if (!p->indexed) {
    p->offsets.clear();
    for (uint32_t off = 0; off < used(p); off += be16(area(p) + off)) p->offsets.push_back(uint16_t(off));
    p->indexed = true;
  }
  return p->offsets;
}

uint32_t countEntries(const Page* p) {
  uint32_t n = 0;
  for (uint32_t off = 0; off < used(p); off += be16(area(p) + off)) {
    // An interior entry carries the entry count of its child, stored there by insertAt(); each
    // leaf entry counts 1, deleted ones included.
    n += kindOf(p) == kInterior ? be16(area(p) + off + 6) : 1;
  }
  return n;
}

}  // namespace

std::string catalogKey(std::string_view name) {
  // Catalog keys are a fixed two-byte prefix followed by the collated name, so keyAt() can rebuild
  // them from a catalog entry's name bytes.
  std::string key = "\1\1";
  appendCollated(key, name);
  return key;
}

Cursor::Cursor(Pager& pager) : pager_(pager), catalog_(true), leafKind_(kCatalogLeaf) {
  valid_ = pager.isOpen();
  root_ = pager.catalogRoot();
}

Cursor::Cursor(Pager& pager, std::string_view physicalName, std::vector<int> keyColumns, std::string prefix)
    : pager_(pager),
      catalog_(false),
      name_(physicalName),
      keyColumns_(std::move(keyColumns)),
      prefix_(std::move(prefix)),
      leafKind_(kTableLeaf) {
  path_.reserve(8);
  valid_ = loadRoot();
}

Cursor::Cursor(const Cursor& o)
    : pager_(o.pager_),
      catalog_(o.catalog_),
      valid_(o.valid_),
      name_(o.name_),
      keyColumns_(o.keyColumns_),
      prefix_(o.prefix_),
      root_(o.root_),
      leafKind_(o.leafKind_),
      path_(o.path_) {
  // The destructor releases every page on the path, so the copy must add a pin for each page it
  // shares.
  for (auto& l : path_) ++l.page->pins;
}

Cursor::~Cursor() { clear(); }

void Cursor::clear() {
  for (auto& l : path_) pager_.release(l.page);
  path_.clear();
}

bool Cursor::damaged(const std::string& why) {
  clear();
  // An empty reason skips the message, as when pager_.get() itself returned no page.
  if (!why.empty()) pager_.setError("The database file is damaged: " + why);
  return false;
}

bool Cursor::loadRoot() {
  if (pager_.knownRoot(name_, root_)) return true;
  Cursor cat(pager_);
  bool exact = false;
  if (!cat.seek(catalogKey(name_), exact) || !exact) return false;
  const uint8_t* e = cat.entry();
  // Different names may collate to the same key, so the stored length and bytes are checked
  // exactly.
  if (be32(e + 14) != name_.size() || std::memcmp(e + 18, name_.data(), name_.size()) != 0) return false;
  root_ = be32(e + 10);
  pager_.rememberRoot(name_, root_);
  return true;
}

bool Cursor::keyAt(const Page* p, uint32_t off, std::string& key) const {
  const uint8_t* e = area(p) + off;
  const uint16_t len = be16(e);
  switch (kindOf(p)) {
    case kInterior:
      key.assign(reinterpret_cast<const char*>(e + kInteriorHeader), len - kInteriorHeader);
      return true;
    case kCatalogLeaf:
      key = catalogKey(std::string_view(reinterpret_cast<const char*>(e + 18), len - 18));
      return true;
    default:
      return recordKey(e, len, keyColumns_, key);
  }
}

bool Cursor::push(uint32_t number) {
  if (path_.size() >= size_t(kMaxDepth)) return damaged("tree deeper than 32 levels");
  Page* p = pager_.get(number);
  if (!p) return damaged("");
  const uint32_t kind = kindOf(p);
  // An interior page with no entries has no child to descend into, so it is treated as damage.
  if ((kind != kInterior && kind != leafKind_) || (kind == kInterior && used(p) == 0)) {
    pager_.release(p);
    return damaged("page " + std::to_string(number) + " does not belong in this tree");
  }
  // A page already on the path means a child points back up. Without this check a damaged file
  // could loop until the depth limit.
  for (auto& l : path_)
    if (l.page == p) {
      pager_.release(p);
      return damaged("loop in a tree");
    }
  path_.push_back({p, 0});
  return true;
}

// Down from the root to the leaf where key belongs: in each node, the first
// entry not less than key is found by bisection over the entry offsets, and
// the search descends into the entry before it.
bool Cursor::descend(std::string_view key) {
  clear();
  if (!valid_) return false;
  if (catalog_) root_ = pager_.catalogRoot();
  if (!push(root_)) return false;
  std::string k;
  for (;;) {
    Level& l = path_.back();
    const std::vector<uint16_t>& offsets = offsetsOf(l.page);
    size_t lo = 0, hi = offsets.size();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (!keyAt(l.page, offsets[mid], k)) return damaged("record without a key encoding");
      // Bisection finds the first entry not less than key. For interior keys [a, m, t] and key
      // "p", lo ends at 2 (t), and the descent enters the entry for m.
      if (std::string_view(k) < key) lo = mid + 1;
      else hi = mid;
    }
    if (kindOf(l.page) != kInterior) {
      // Deleted entries count here: inserting after a deleted entry with a
      // greater key would leave the page out of order, and a split could
      // then make that key a separator above smaller live keys.
      l.off = lo < offsets.size() ? offsets[lo] : used(l.page);
      return true;
    }
    // When the key equals a separator, the descent goes into the child before it, and skipToLive()
    // then walks forward into later leaves. When lo is 0, the first child is taken.
    l.off = offsets[lo == 0 ? 0 : lo - 1];
    if (!push(be32(area(l.page) + l.off + 8))) return false;
  }
}

bool Cursor::inFilter(bool& past) const {
  past = false;
  if (prefix_.empty()) return true;
  std::string k;
  if (!keyAt(path_.back().page, path_.back().off, k)) return false;
  if (k.compare(0, prefix_.size(), prefix_) == 0) return true;
  // Keys sort after the prefix once they pass its range, so "past" tells the scan it can stop for
  // good.
  past = k > prefix_;
  return false;
}

// From the current position, forward to a live entry in the filter, climbing
// out of finished pages and down into the next child.
bool Cursor::skipToLive() {
  while (!path_.empty()) {
    Level& l = path_.back();
    if (l.off < used(l.page)) {
      if (kindOf(l.page) == kInterior) {
        if (!push(be32(area(l.page) + l.off + 8))) return false;
        continue;
      }
      if (area(l.page)[l.off + 2] == kLive) {
        bool past;
        if (inFilter(past)) return true;
        // A key past the filter ends the scan and releases the path.
        if (past) return clear(), false;
      }
      l.off += be16(area(l.page) + l.off);
      continue;
    }
    pager_.release(l.page);
    path_.pop_back();
    // The parent's offset moves past the entry for the finished child, so the loop continues with
    // its next sibling or climbs again.
    if (!path_.empty()) path_.back().off += be16(area(path_.back().page) + path_.back().off);
  }
  return false;
}

bool Cursor::first() {
  bool exact;
  // Seeking the prefix itself lands on the first key inside the filter; with no prefix it lands on
  // the first entry.
  return seek(prefix_, exact);
}

bool Cursor::seek(std::string_view key, bool& exact) {
  exact = false;
  if (!descend(key)) return false;
  if (!skipToLive()) return false;
  std::string k;
  if (!entryKey(k)) return false;
  exact = k == key;
  return true;
}

bool Cursor::next() {
  if (path_.empty()) return false;
  Level& l = path_.back();
  l.off += be16(area(l.page) + l.off);
  return skipToLive();
}

const uint8_t* Cursor::entry() const { return area(path_.back().page) + path_.back().off; }
uint16_t Cursor::entryLength() const { return be16(entry()); }
bool Cursor::entryKey(std::string& key) const { return keyAt(path_.back().page, path_.back().off, key); }

bool Cursor::deleteCurrent() {
  if (path_.empty()) return false;
  Page* p = path_.back().page;
  if (!pager_.markDirty(p)) return false;
  uint8_t* e = area(p) + path_.back().off;
  // A row that this same transaction inserted gets transaction 0 when deleted. Any other row
  // records the deleting transaction.
  const bool ownInsert = e[2] == kLive && be24(e + 3) == pager_.transaction24();
  e[2] = kDeleted;
  putBe24(e + 3, ownInsert ? 0 : pager_.transaction24());
  return true;
}

bool Cursor::patchCurrent(size_t offset, const void* data, size_t size) {
  // The write must stay inside the current entry, and the page is marked dirty before it changes.
  if (path_.empty() || offset + size > entryLength()) return false;
  if (!pager_.markDirty(path_.back().page)) return false;
  std::memcpy(area(path_.back().page) + path_.back().off + offset, data, size);
  return true;
}

bool Cursor::setRoot(uint32_t page) {
  root_ = page;
  if (catalog_) {
    pager_.setCatalogRoot(page);
    return true;
  }
  pager_.rememberRoot(name_, page);
  Cursor cat(pager_);
  bool exact = false;
  if (!cat.seek(catalogKey(name_), exact) || !exact) return false;
  uint8_t w[4];
  putBe32(w, page);
  // The root page number sits at bytes 10..13 of the table's catalog entry, the field loadRoot()
  // reads.
  return cat.patchCurrent(10, w, 4);
}

bool Cursor::insert(std::string_view e) {
  bool duplicate;
  return insertUnique(e, false, duplicate);
}

bool Cursor::insertUnique(std::string_view e, bool unique, bool& duplicate) {
  duplicate = false;
  // An entry must fit in an empty page and be at least the fixed header: 18 bytes for a catalog
  // entry, 10 otherwise.
  if (e.size() > kAreaSize || e.size() < (catalog_ ? 18u : 10u)) return false;
  std::string key;
  const auto* b = reinterpret_cast<const uint8_t*>(e.data());
  if (catalog_) key = catalogKey(e.substr(18));
  else if (!recordKey(b, e.size(), keyColumns_, key)) return damaged("record without a key encoding");
  if (!descend(key)) return false;
  if (unique) {
    // The first live entry from here on: mostly in this leaf; a copy of the
    // cursor looks into later leaves when this one ends first.
    const Level& l = path_.back();
    uint32_t off = l.off;
    while (off < used(l.page) && area(l.page)[off + 2] != kLive) off += be16(area(l.page) + off);
    std::string found;
    if (off < used(l.page)) {
      if (keyAt(l.page, off, found) && found == key) return duplicate = true, false;
    } else {
      // A probe copy walks into later leaves so this cursor's path stays at the insert position.
      // broken() tells a failed walk from reaching the end.
      Cursor probe(*this);
      if (probe.skipToLive() && probe.entryKey(found) && found == key) return duplicate = true, false;
      if (pager_.broken()) return false;
    }
  }
  bool split = false;
  if (!insertAt(0, e, split)) return false;
  if (!split) return true;
  const Level l = path_.back();
  // A split may have moved the new entry to another page or under a new parent, so the path is
  // rebuilt around it.
  return relocate(l.page->number, l.off, key);
}

// Inserts entry at the position of the level `up` steps above the leaf.
bool Cursor::insertAt(size_t up, std::string_view e, bool& split) {
  size_t level = path_.size() - 1 - up;
  Page* pg = path_[level].page;
  // P is the insert offset, U the bytes used, L the entry length and T the bytes after P that must
  // move.
  const uint32_t P = path_[level].off, U = used(pg), L = uint32_t(e.size()), T = U - P;
  if (!pager_.markDirty(pg)) return false;
  uint8_t* a = area(pg);
  if (U + L <= kAreaSize) {
    std::memmove(a + P + L, a + P, T);
    std::memcpy(a + P, e.data(), L);
    putBe16(pg->data + kPgUsed, uint16_t(U + L));
    if (pg->indexed) {
      auto& o = pg->offsets;
      auto at = std::lower_bound(o.begin(), o.end(), uint16_t(P));
      // With offsets [0,20,50], P=20 and L=10, the list becomes [0,20,30,60].
      for (auto it = o.insert(at, uint16_t(P)) + 1; it != o.end(); ++it) *it = uint16_t(*it + L);
    }
    return true;
  }
  pg->indexed = false;
  split = true;
  // Splitting the root first adds a new root whose only entry has an empty key and points to the
  // old root. The old root then has a parent to receive the new entries.
  if (level == 0) {
    Page* root = pager_.newPage(kInterior);
    if (!root) return false;
    uint8_t* r = area(root);
    putBe16(r, kInteriorHeader);
    r[2] = kLive;
    putBe24(r + 3, pager_.transaction24());
    putBe16(r + 6, 0);
    putBe32(r + 8, pg->number);
    root->indexed = false;
    putBe16(root->data + kPgUsed, kInteriorHeader);
    path_.insert(path_.begin(), Level{root, 0});
    ++level;
    if (!setRoot(root->number)) return false;
  }
  const uint32_t kind = kindOf(pg), origin = be32(pg->data + kPgOrigin);
  struct Parent {
    Page* page;
    std::string key;
  };
  std::vector<Parent> parents;
  std::string tailKey;
  if (T > 0 && !keyAt(pg, P, tailKey)) return false;
  auto fill = [&](Page* n, const uint8_t* src, uint32_t size, uint32_t at) {
    n->indexed = false;
    std::memcpy(area(n) + at, src, size);
    putBe16(n->data + kPgUsed, uint16_t(at + size));
  };
  std::string tail(reinterpret_cast<const char*>(a + P), T);
  // Case one: the tail after P moves to a new page, and the entry takes its place on the old page.
  // P < U here, because U+L overflowed while P+L did not, so the tail and tailKey are never empty.
  if (P + L <= kAreaSize) {
    Page* n = pager_.newPage(kind, origin);
    if (!n) return false;
    fill(n, a + P, T, 0);
    std::memcpy(a + P, e.data(), L);
    if (U > P + L) std::memset(a + P + L, 0, U - (P + L));
    putBe16(pg->data + kPgUsed, uint16_t(P + L));
    parents.push_back({n, tailKey});
  } else {
    Page* first = pager_.newPage(kind, origin);
    if (!first) return false;
    std::string newKey;
    fill(first, reinterpret_cast<const uint8_t*>(e.data()), L, 0);
    if (!keyAt(first, 0, newKey)) return pager_.release(first), false;
    parents.push_back({first, newKey});
    if (L + T > kAreaSize) {
      Page* second = pager_.newPage(kind, origin);
      if (!second) return pager_.release(first), false;
      fill(second, reinterpret_cast<const uint8_t*>(tail.data()), T, 0);
      parents.push_back({second, tailKey});
    } else {
      fill(first, reinterpret_cast<const uint8_t*>(tail.data()), T, L);
    }
    std::memset(a + P, 0, T);
    putBe16(pg->data + kPgUsed, uint16_t(P));
    pager_.release(pg);
    path_[level] = Level{first, 0};
    // The loop below releases each new page after its parent entry is written, so this extra pin
    // keeps first held by the path.
    ++first->pins;
  }
  // Parent entries go right after the entry that leads to the old page.
  Level& parent = path_[level - 1];
  // The new parent entries must follow the entry that leads to the old page, in key order.
  parent.off += be16(area(parent.page) + parent.off);
  bool ok = true;
  for (auto& pe : parents) {
    std::string ie(kInteriorHeader, '\0');
    auto* h = reinterpret_cast<uint8_t*>(ie.data());
    putBe16(h, uint16_t(kInteriorHeader + pe.key.size()));
    h[2] = kLive;
    putBe24(h + 3, pager_.transaction24());
    // The child's entry count is stored in the new parent entry.
    putBe16(h + 6, uint16_t(countEntries(pe.page)));
    putBe32(h + 8, pe.page->number);
    ie += pe.key;
    const size_t upNow = path_.size() - 1 - (level - 1);
    if (ok) ok = insertAt(upNow, ie, split);
    if (ok) {
      Level& pl = path_[path_.size() - 1 - upNow];
      pl.off += be16(area(pl.page) + pl.off);
    }
    pager_.release(pe.page);
    // A split above may have added a root at the front of path_, so level is derived again from
    // up.
    level = path_.size() - 1 - up;
  }
  return ok;
}

// After a split the upper path no longer matches; it is found again by
// descending for key and walking leaves forward to the page that holds the
// entry.
bool Cursor::relocate(uint32_t page, uint32_t off, const std::string& key) {
  if (!descend(key)) return false;
  // Each step moves to the next leaf, so more steps than the file has pages means the leaves form
  // a cycle.
  for (uint32_t steps = 0; path_.back().page->number != page; ++steps) {
    if (steps > pager_.pageCount()) return damaged("leaf chain longer than the file");
    Level& l = path_.back();
    l.off = used(l.page);
    // Climb to the next child and descend to its first leaf.
    while (!path_.empty() && path_.back().off >= used(path_.back().page)) {
      pager_.release(path_.back().page);
      path_.pop_back();
      if (!path_.empty()) path_.back().off += be16(area(path_.back().page) + path_.back().off);
    }
    if (path_.empty()) return false;
    while (kindOf(path_.back().page) == kInterior)
      if (!push(be32(area(path_.back().page) + path_.back().off + 8))) return false;
  }
  path_.back().off = off;
  return true;
}

bool createPhysicalTable(Pager& pager, std::string_view name) {
  Page* leaf = pager.newPage(kTableLeaf);
  if (!leaf) return false;
  const uint32_t root = leaf->number;
  pager.release(leaf);
  // Catalog entry layout: length, state byte, 24-bit transaction, object id at 6, root page at 10,
  // name length at 14, then the name from byte 18.
  std::string e(18, '\0');
  auto* h = reinterpret_cast<uint8_t*>(e.data());
  putBe16(h, uint16_t(18 + name.size()));
  h[2] = kLive;
  putBe24(h + 3, pager.transaction24());
  putBe32(h + 6, pager.nextObjectId());
  putBe32(h + 10, root);
  putBe32(h + 14, uint32_t(name.size()));
  e += name;
  Cursor cat(pager);
  if (!cat.valid()) return false;
  return cat.insert(e);
}

}  // namespace zv::db
