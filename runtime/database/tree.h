// Cursors over the page trees: the catalog, rooted from the header, and each
// physical table, rooted from its catalog entry.
//
// Promises: seek(key) stands on the first live entry whose key is not less
// than key (exact tells whether it is equal), looking into later leaves when
// a leaf ends, so an entry equal to a separator is always found; next()
// steps over deleted entries and keeps to the key-prefix filter; insert()
// splits pages exactly as the file format prescribes, so the same operations
// give the same bytes.  Damaged trees (a page of the wrong kind, an empty
// interior node, a path deeper than kMaxDepth) make the step fail with the
// pager's error set, never read outside a page.
// Asks of the pager: pinned pages, markDirty, newPage, the catalog root.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/pager.h"

namespace zv::db {

std::string catalogKey(std::string_view name);

class Cursor {
 public:
  // Over the catalog.
  explicit Cursor(Pager& pager);
  // Over a table; valid() tells whether the catalog holds it.
  Cursor(Pager& pager, std::string_view physicalName, std::vector<int> keyColumns,
         std::string prefix = {});
  Cursor(const Cursor& other);
  Cursor& operator=(const Cursor&) = delete;
  ~Cursor();

  bool valid() const { return valid_; }
  // Positions at the first entry (of the prefix filter's range).
  bool first();
  bool seek(std::string_view key, bool& exact);
  bool next();
  // On an entry after first/seek/next returned true.
  const uint8_t* entry() const;
  uint16_t entryLength() const;
  bool entryKey(std::string& key) const;
  // Inserts before the first entry, live or deleted, whose key is not less
  // than the entry's; the cursor then stands on the new entry.
  bool insert(std::string_view entry);
  // The same, refused (duplicate set) when a live entry has the same key.
  bool insertUnique(std::string_view entry, bool unique, bool& duplicate);
  // Marks the current entry deleted.  An entry that the open transaction
  // inserted gets transaction 0, so rollback does not bring it back.
  bool deleteCurrent();
  // Overwrites bytes of the current entry in place (same length).
  bool patchCurrent(size_t offset, const void* data, size_t size);
  Pager& pager() { return pager_; }
  uint32_t root() const { return root_; }

 private:
  struct Level {
    Page* page;
    uint32_t off;  // in the record area
  };
  bool loadRoot();
  bool keyAt(const Page* p, uint32_t off, std::string& key) const;
  bool push(uint32_t page);
  void clear();
  bool descend(std::string_view key);
  bool skipToLive();
  bool inFilter(bool& past) const;
  bool insertAt(size_t up, std::string_view entry, bool& split);
  bool setRoot(uint32_t page);
  bool relocate(uint32_t page, uint32_t off, const std::string& key);
  bool damaged(const std::string& why);

  Pager& pager_;
  bool catalog_;
  bool valid_ = false;
  std::string name_;
  std::vector<int> keyColumns_;
  std::string prefix_;
  uint32_t root_ = 0;
  uint32_t leafKind_;
  std::vector<Level> path_;  // root first, leaf last
  mutable std::string scratch_;
};

// Creates a physical table (an empty table leaf and its catalog entry).
bool createPhysicalTable(Pager& pager, std::string_view name);

}  // namespace zv::db
