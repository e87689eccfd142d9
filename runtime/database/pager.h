// The storage object: one database file of a 64-byte header and 8192-byte
// pages, a bounded page cache, and atomic transactions.
//
// Promises:
// - A page handed out is pinned until released, has passed checkPage, and
//   (for table leaves) has had its deleted entries of earlier transactions
//   purged in memory.  A page that cannot be read or is damaged is refused.
// - Changes reach the file only at commit (or when the cache must spill),
//   and only after the original bytes are safe in the rollback journal, so
//   a crash at any moment leaves a file that opens as of the last commit.
//   Reading alone never writes.
// - Every failed write or flush makes the operation fail; after a failure
//   during commit the storage is broken: every later change fails, and close
//   leaves the journal for the next open to play back.
// - A file opened read-only refuses changes.
// Asks of the layer below: a FileSystem (file.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/file.h"
#include "database/format.h"
#include "database/journal.h"

namespace zv::db {

struct Page {
  uint8_t data[kPageSize];
  uint32_t number = 0;
  int pins = 0;
  bool changed = false;  // to be written at commit
  bool purged = false;   // differs from the file only by the load-time purge
  // Offsets of the entries in the record area, built by the tree layer on
  // demand; whoever moves entries clears indexed.
  std::vector<uint16_t> offsets;
  bool indexed = false;
  Page* newer = nullptr;  // recency list
  Page* older = nullptr;
};

class Pager {
 public:
  explicit Pager(FileSystem& fs = systemFiles());
  ~Pager();
  Pager(const Pager&) = delete;
  Pager& operator=(const Pager&) = delete;

  bool create(const std::string& path);
  bool open(const std::string& path, bool readOnly = false);
  // Commits, writes what is left and closes; false if any of it failed.
  bool close();
  bool isOpen() const { return file_ != nullptr; }
  bool readOnly() const { return readOnly_; }
  bool broken() const { return broken_; }

  bool commit();
  bool rollback();
  bool inTransaction() const { return inTransaction_; }

  Page* get(uint32_t number);
  void release(Page* page);
  // Joins the page to the transaction; false when changes are refused.
  bool markDirty(Page* page);
  // A pinned, dirty page with the kind and origin (its own number if
  // origin is kEndOfList).
  Page* newPage(uint32_t kind, uint32_t origin = kEndOfList);

  uint32_t nextObjectId() { return nextId_++; }
  uint32_t peekObjectId() const { return nextId_; }
  uint32_t catalogRoot() const { return catalogRoot_; }
  void setCatalogRoot(uint32_t page) { catalogRoot_ = page; }
  uint32_t transaction() const { return transaction_; }
  uint32_t transaction24() const { return transaction_ & kTxnMask; }
  uint32_t pageCount() const { return pageCount_; }

  // Pages the cache keeps when it can; pinned pages never count against it.
  void setCacheBudget(size_t pages) { budget_ = pages < 8 ? 8 : pages; }
  size_t cachedPages() const { return cache_.size(); }
  size_t peakCachedPages() const { return peak_; }

  // Roots of physical tables by name, so cursors need not search the
  // catalog each time; forgotten on rollback, which may undo a creation.
  bool knownRoot(const std::string& name, uint32_t& root) const {
    auto it = roots_.find(name);
    return it != roots_.end() ? (root = it->second, true) : false;
  }
  void rememberRoot(const std::string& name, uint32_t root) { roots_[name] = root; }

  // The header as read or last written, for the checker.
  const uint8_t* header() const { return diskHeader_; }
  const std::string& error() const { return error_; }
  // Counts every failure, so a caller can tell a step that failed from one
  // that reached the end.
  uint32_t failures() const { return failures_; }
  bool setError(const std::string& why) { return fail(why); }
  FileSystem& files() { return fs_; }

 private:
  bool fail(const std::string& why);
  bool fatal(const std::string& why);
  bool recover();
  bool writeHeader(uint32_t openFlag);
  bool writeOut(bool all);
  void advanceTransaction();
  void endTransaction();
  void touch(Page* p);
  void unlink(Page* p);
  void drop(Page* p);
  bool makeRoom();
  void purge(Page* p);
  void discardCache();

  FileSystem& fs_;
  std::unique_ptr<File> file_;
  std::string path_;
  bool readOnly_ = false;
  bool broken_ = false;
  std::string error_;
  uint32_t failures_ = 0;

  uint32_t nextId_ = 1;
  uint32_t catalogRoot_ = 0;
  uint32_t transaction_ = 1;
  uint32_t pageCount_ = 0;
  uint32_t filePages_ = 0;  // pages the file holds now
  bool inTransaction_ = false;
  uint32_t changedHead_ = kEndOfList;

  // The open transaction's journal and what it covers.
  JournalWriter journal_;
  uint64_t startLength_ = 0;
  uint32_t startPages_ = 0;
  uint8_t startHeader_[kHeaderSize] = {};
  uint8_t diskHeader_[kHeaderSize] = {};  // the header as last written
  std::vector<bool> journaled_;
  bool headerMarked_ = false;

  std::unordered_map<uint32_t, Page*> cache_;
  std::unordered_map<std::string, uint32_t> roots_;
  Page* newest_ = nullptr;
  Page* oldest_ = nullptr;
  size_t budget_ = 2048;
  size_t peak_ = 0;
};

}  // namespace zv::db
