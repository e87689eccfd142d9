/*
 * Storage layer over one database file. Pages are cached in a hash map and kept in a recency list,
 * and callers pin them by get/newPage and unpin them by release. markDirty joins a page to the
 * open transaction and threads it onto a changed-page list stored in the page bytes. writeOut
 * journals each original page once, then overwrites it in the file. commit writes everything and
 * clears the header's open flag. open plays back a leftover journal through recover. rollback
 * flips this transaction's entries and commits that. fail records an error; fatal also sets
 * broken_, after which changes are refused and close does not commit.
 */
#include "database/pager.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "database/pagecheck.h"

namespace zv::db {

Pager::Pager(FileSystem& fs) : fs_(fs) {}

Pager::~Pager() { close(); }

bool Pager::fail(const std::string& why) {
  ++failures_;
  error_ = why;
  return false;
}

// Used where the file or journal may be half-written. broken_ stops close from committing, so the
// journal stays on disk for the next open.
bool Pager::fatal(const std::string& why) {
  broken_ = true;
  return fail(why);
}

// The new catalog root becomes page 0, because pageCount_ is 0 when newPage runs. It lives only in
// the cache, dirty, until commit or close writes it.
bool Pager::create(const std::string& path) {
  close();
  file_ = fs_.open(path, OpenMode::Create);
  if (!file_) return fail("Unable to create the database file");
  path_ = path;
  readOnly_ = broken_ = false;
  nextId_ = 1, catalogRoot_ = 0, transaction_ = 1, pageCount_ = 0, filePages_ = 0;
  uint8_t h[kHeaderSize] = {};
  putBe32(h + kHdrMagic, kMagic);
  putBe32(h + kHdrVersion, kVersion);
  if (!file_->setLength(kHeaderSize) || !file_->writeAt(0, h, kHeaderSize) || !file_->flush()) {
    file_.reset();
    return fail("Unable to write the database file");
  }
  std::memcpy(diskHeader_, h, kHeaderSize);
  Page* root = newPage(kCatalogLeaf);
  if (!root) return false;
  release(root);
  return true;
}

bool Pager::open(const std::string& path, bool readOnly) {
  close();
  readOnly_ = readOnly;
  // If a read-write open fails, a read-only open is tried and readOnly_ is forced on.
  if (!readOnly) file_ = fs_.open(path, OpenMode::ReadWrite);
  if (!file_) {
    file_ = fs_.open(path, OpenMode::ReadOnly);
    readOnly_ = true;
  }
  if (!file_) return fail("Unable to open the database file");
  path_ = path;
  broken_ = false;
  peak_ = 0;
  // A leftover journal is played back before the header is read, since the header may belong to an
  // unfinished transaction. A read-only handle cannot play it back.
  if (fs_.exists(journalPath(path))) {
    if (readOnly_) {
      file_.reset();
      return fail("The database needs recovery and cannot be opened read-only");
    }
    if (!recover()) {
      file_.reset();
      return false;
    }
  }
  uint64_t length = 0;
  uint8_t h[kHeaderSize];
  if (!file_->length(length) || !file_->readAt(0, h, kHeaderSize) || be32(h + kHdrMagic) != kMagic ||
      be32(h + kHdrVersion) != kVersion) {
    file_.reset();
    return fail("Not a database file");
  }
  std::memcpy(diskHeader_, h, kHeaderSize);
  // A short file already failed the 64-byte header read, so the subtraction cannot wrap. A
  // trailing partial page is ignored: length 64+3*8192+100 gives 3 pages. The 0xFFFFFFFF number
  // stays free as kEndOfList.
  if ((length - kHeaderSize) / kPageSize > 0xFFFFFFFEu) {
    file_.reset();
    return fail("The database file is too large");
  }
  pageCount_ = filePages_ = uint32_t((length - kHeaderSize) / kPageSize);
  transaction_ = be32(h + kHdrTransaction);
  // Moves past the stored number, so entries stamped from now on differ from any stamp already in
  // the file.
  advanceTransaction();
  nextId_ = be32(h + kHdrNextId);
  catalogRoot_ = be32(h + kHdrCatalogRoot);
  if (catalogRoot_ >= pageCount_) {
    file_.reset();
    return fail("The database file is damaged: catalog root past the end");
  }
  // The flag without a journal: no page was overwritten under it.
  if (be32(h + kHdrOpen) != 0 && !readOnly_) {
    putBe32(h + kHdrOpen, 0);
    if (!file_->writeAt(kHdrOpen, h + kHdrOpen, 4) || !file_->flush()) {
      file_.reset();
      return fail("Unable to write the database file");
    }
    std::memcpy(diskHeader_, h, kHeaderSize);
  }
  return true;
}

// The journal file is closed at the end of the block, before remove. The header counts as
// committed when it carries the journal's transaction with the open flag 0: commit finished, and
// only removing the journal was left. Playing back then would undo a finished commit, so it is
// skipped. A journal with no valid header means the database was never touched, so it is just
// removed.
bool Pager::recover() {
  const std::string jpath = journalPath(path_);
  JournalContent jc;
  bool complete;
  {
    auto jf = fs_.open(jpath, OpenMode::ReadOnly);
    if (!jf) return fail("Unable to read the database journal");
    complete = readJournal(*jf, jc);
  }
  uint8_t h[kHeaderSize];
  const bool committed = complete && file_->readAt(0, h, kHeaderSize) &&
                         be32(h + kHdrTransaction) == jc.transaction && be32(h + kHdrOpen) == 0;
  if (complete && !committed) {
    for (auto& [page, bytes] : jc.pages)
      if (!file_->writeAt(pageOffset(page), bytes.data(), kPageSize))
        return fail("Unable to write the database file");
    // Pages are restored first. Then setLength drops pages added after the journal began, the
    // start header goes back, and all is flushed.
    if (!file_->setLength(jc.length) || !file_->writeAt(0, jc.header, kHeaderSize) || !file_->flush())
      return fail("Unable to write the database file");
  }
  if (!fs_.remove(jpath)) return fail("Unable to remove the database journal");
  return true;
}

// Commits unless broken, then frees the cache without writing. When broken, the journal file stays
// on disk.
bool Pager::close() {
  if (!file_) return true;
  bool ok = true;
  if (!broken_) ok = commit();
  discardCache();
  roots_.clear();
  journal_.close();
  file_.reset();
  inTransaction_ = false;
  changedHead_ = kEndOfList;
  return ok;
}

void Pager::advanceTransaction() {
  // Entries keep 24 bits; a number whose low 24 bits are 0 would be taken
  // for the 0 that rollback writes, so it is never used.
  if ((++transaction_ & kTxnMask) == 0) ++transaction_;
}

// Clears the per-transaction state. The new number means pages changed next get a new stamp and
// join a fresh changed list.
void Pager::endTransaction() {
  advanceTransaction();
  inTransaction_ = false;
  changedHead_ = kEndOfList;
  journaled_.clear();
  headerMarked_ = false;
}

// The recency list: newest_ at the front.
void Pager::unlink(Page* p) {
  (p->newer ? p->newer->older : newest_) = p->older;
  (p->older ? p->older->newer : oldest_) = p->newer;
  p->newer = p->older = nullptr;
}

// A fresh page has null links and is not oldest_, so it is only linked in. A page already in the
// list is unlinked first.
void Pager::touch(Page* p) {
  if (newest_ == p) return;
  if (p->newer || p->older || oldest_ == p) unlink(p);
  p->older = newest_;
  if (newest_) newest_->newer = p;
  newest_ = p;
  if (!oldest_) oldest_ = p;
}

void Pager::drop(Page* p) {
  unlink(p);
  cache_.erase(p->number);
  delete p;
}

void Pager::discardCache() {
  for (auto& [n, p] : cache_) delete p;
  cache_.clear();
  newest_ = oldest_ = nullptr;
}

// Up to two rounds. Each round drops unpinned, unchanged pages from the oldest end, and gives up
// after passing 64 pages it cannot drop. If the cache is still full during a transaction,
// writeOut(false) writes the unpinned changed pages so that the next round can drop them.
// Otherwise the caller adds its page anyway, so pinned or changed pages can hold the cache above
// budget. False only when writing fails.
bool Pager::makeRoom() {
  for (int round = 0; round < 2 && cache_.size() >= budget_; ++round) {
    int looked = 0;
    for (Page* p = oldest_; p && cache_.size() >= budget_;) {
      Page* newer = p->newer;
      if (p->pins == 0 && !p->changed) {
        drop(p);
      } else if (++looked > 64) {
        break;
      }
      p = newer;
    }
    if (cache_.size() < budget_ || !inTransaction_) break;
    if (!writeOut(false)) return false;
  }
  return true;
}

// In table leaves, compacts away entries deleted by earlier transactions. Entries deleted in this
// transaction stay, because rollback may revive them. The page is marked purged, not changed, so
// only a full writeOut stores the compaction. indexed is cleared because the entries moved.
void Pager::purge(Page* p) {
  if (be32(p->data + kPgKind) != kTableLeaf) return;
  const uint32_t used = be16(p->data + kPgUsed);
  uint8_t* area = p->data + kAreaStart;
  uint32_t in = 0, out = 0;
  while (in < used) {
    const uint32_t len = be16(area + in);
    const bool dead = area[in + 2] == kDeleted && be24(area + in + 3) != transaction24();
    if (!dead) {
      if (out != in) std::memmove(area + out, area + in, len);
      out += len;
    }
    in += len;
  }
  if (out != used) {
    std::memset(area + out, 0, used - out);
    putBe16(p->data + kPgUsed, uint16_t(out));
    p->purged = true;
    p->indexed = false;
  }
}

// Pages numbered at or above filePages_ exist only in the cache as unwritten new pages, so a miss
// there means damage. checkPage gets pageCount_, so children that point at new, unwritten pages
// still pass.
Page* Pager::get(uint32_t n) {
  if (!file_) return fail("The database is not open"), nullptr;
  auto it = cache_.find(n);
  if (it != cache_.end()) {
    Page* p = it->second;
    ++p->pins;
    touch(p);
    return p;
  }
  if (n >= filePages_) return fail("The database file is damaged: page " + std::to_string(n) + " past the end"), nullptr;
  if (!makeRoom()) return nullptr;
  auto* p = new Page;
  p->number = n;
  std::string why;
  if (!file_->readAt(pageOffset(n), p->data, kPageSize)) {
    delete p;
    return fail("Unable to read page " + std::to_string(n)), nullptr;
  }
  if (!checkPage(p->data, pageCount_, why)) {
    delete p;
    return fail("The database file is damaged: page " + std::to_string(n) + ": " + why), nullptr;
  }
  purge(p);
  p->pins = 1;
  cache_[n] = p;
  touch(p);
  peak_ = std::max(peak_, cache_.size());
  return p;
}

void Pager::release(Page* p) {
  if (p && p->pins > 0) --p->pins;
}

// The first change of a transaction records the file length, page count and header as they are
// now. The journal header and recover restore these. Pages beyond startPages_ were not in the
// file, so they need no original.
bool Pager::markDirty(Page* p) {
  if (readOnly_) return fail("The database is open read-only");
  if (broken_) return fail(error_.empty() ? "The database file could not be written" : error_);
  if (p->changed) return true;
  if (!inTransaction_) {
    if (!file_->length(startLength_)) return fail("Unable to read the database file");
    inTransaction_ = true;
    startPages_ = filePages_;
    std::memcpy(startHeader_, diskHeader_, kHeaderSize);
    journaled_.assign(startPages_, false);
    headerMarked_ = false;
  }
  p->changed = true;
  // A stamp equal to transaction_ means the page is already on the changed list, even after it was
  // spilled and reloaded with changed cleared. Changing pages 5 then 9 gives the list 9, 5,
  // kEndOfList, which rollback walks.
  if (be32(p->data + kPgStamp) != transaction_) {
    putBe32(p->data + kPgStamp, transaction_);
    putBe32(p->data + kPgNextChanged, changedHead_);
    changedHead_ = p->number;
  }
  return true;
}

Page* Pager::newPage(uint32_t kind, uint32_t origin) {
  if (readOnly_) return fail("The database is open read-only"), nullptr;
  if (broken_) return fail(error_), nullptr;
  // The cap keeps every page number below kEndOfList.
  if (pageCount_ >= 0xFFFFFFF0u) return fail("The database file is full"), nullptr;
  if (!makeRoom()) return nullptr;
  auto* p = new Page;
  std::memset(p->data, 0, kPageSize);
  p->number = pageCount_++;
  putBe32(p->data + kPgKind, kind);
  putBe32(p->data + kPgOrigin, origin == kEndOfList ? p->number : origin);
  p->pins = 1;
  cache_[p->number] = p;
  touch(p);
  peak_ = std::max(peak_, cache_.size());
  if (!markDirty(p)) {
    release(p);
    return nullptr;
  }
  return p;
}

// Bytes past the known words are copied from diskHeader_, so they carry over. diskHeader_ changes
// only after a successful write.
bool Pager::writeHeader(uint32_t openFlag) {
  uint8_t h[kHeaderSize];
  std::memcpy(h, diskHeader_, kHeaderSize);
  putBe32(h + kHdrMagic, kMagic);
  putBe32(h + kHdrVersion, kVersion);
  putBe32(h + kHdrTransaction, transaction_);
  putBe32(h + kHdrOpen, openFlag);
  putBe32(h + kHdrNextId, nextId_);
  putBe32(h + kHdrCatalogRoot, catalogRoot_);
  if (!file_->writeAt(0, h, kHeaderSize)) return false;
  std::memcpy(diskHeader_, h, kHeaderSize);
  return true;
}

// Writes the changed pages (all of them, or those not pinned when the cache
// spills) after journaling their originals.
bool Pager::writeOut(bool all) {
  // With all set, every changed or purged page is taken, pinned or not. When spilling, only
  // unpinned changed pages are taken. Steps go in this order: journal each original once, flush
  // the journal, set the header's open flag to 1, write the pages. So no page is overwritten
  // before its original is durable in the journal.
  std::vector<Page*> pages;
  for (auto& [n, p] : cache_)
    if ((p->changed || (all && p->purged)) && (all || p->pins == 0)) pages.push_back(p);
  if (pages.empty() && !all) return true;
  // Writing in page-number order also keeps the journal records in page order.
  std::sort(pages.begin(), pages.end(), [](Page* a, Page* b) { return a->number < b->number; });
  bool journalChanged = false;
  if (!journal_.isOpen()) {
    if (!journal_.begin(fs_, journalPath(path_), transaction_, startLength_, startHeader_))
      return fatal("Unable to write the database journal");
    journalChanged = true;
  }
  uint8_t original[kPageSize];
  for (Page* p : pages) {
    if (p->number >= startPages_ || journaled_[p->number]) continue;
    if (!file_->readAt(pageOffset(p->number), original, kPageSize))
      return fatal("Unable to read page " + std::to_string(p->number));
    if (!journal_.append(p->number, original)) return fatal("Unable to write the database journal");
    journaled_[p->number] = true;
    journalChanged = true;
  }
  if (journalChanged && !journal_.flush()) return fatal("Unable to write the database journal");
  if (!headerMarked_) {
    if (!writeHeader(1)) return fatal("Unable to write the database file");
    headerMarked_ = true;
  }
  for (Page* p : pages) {
    if (!file_->writeAt(pageOffset(p->number), p->data, kPageSize))
      return fatal("Unable to write page " + std::to_string(p->number));
    p->changed = p->purged = false;
    filePages_ = std::max(filePages_, p->number + 1);
  }
  return true;
}

bool Pager::commit() {
  if (broken_) return fail(error_.empty() ? "The database file could not be written" : error_);
  if (!inTransaction_) return true;
  if (!writeOut(true)) return false;
  // Also trims bytes beyond the last page: a start length of 64+3*8192+100 with 3 pages is cut to
  // 64+3*8192.
  if (filePages_ != pageCount_ || startLength_ > pageOffset(pageCount_)) {
    if (!file_->setLength(pageOffset(pageCount_))) return fatal("Unable to write the database file");
    filePages_ = pageCount_;
  }
  // Pages are flushed before the header gets flag 0. A crash in between leaves flag 1 and the
  // journal, so recover plays back. After the second flush the commit stands. If a crash hits
  // before the journal is removed, recover sees the matching transaction with flag 0 and only
  // removes the journal.
  if (!file_->flush()) return fatal("Unable to flush the database file");
  if (!writeHeader(0) || !file_->flush()) return fatal("Unable to write the database file");
  journal_.close();
  if (!fs_.remove(journalPath(path_))) return fatal("Unable to remove the database journal");
  endTransaction();
  return true;
}

// Undoes the transaction logically, then commits the result. On each page of the changed list,
// entries stamped with this transaction's 24 bits flip status and get stamp 0. An inserted entry
// becomes deleted; a deleted one comes back. Stamp 0 never equals transaction24(), so the next
// load purges these. Cached roots are forgotten because a table creation may be undone.
bool Pager::rollback() {
  if (broken_) return fail(error_.empty() ? "The database file could not be written" : error_);
  if (!inTransaction_) return true;
  roots_.clear();
  uint32_t n = changedHead_;
  for (uint32_t steps = 0; n != kEndOfList; ++steps) {
    // More steps than pages can only mean a cycle in the list.
    if (steps > pageCount_) return fatal("The database file is damaged: loop in the changed-page list");
    Page* p = get(n);
    if (!p) return fatal(error_);
    // The stamp already equals transaction_, so markDirty leaves the next-changed word alone and
    // the walk can read it.
    if (!markDirty(p)) {
      release(p);
      return fatal(error_);
    }
    const uint32_t kind = be32(p->data + kPgKind);
    if (kind == kTableLeaf || kind == kCatalogLeaf) {
      uint8_t* e = p->data + kAreaStart;
      uint8_t* end = e + be16(p->data + kPgUsed);
      for (; e < end; e += be16(e)) {
        if (be24(e + 3) != transaction24()) continue;
        e[2] = e[2] == kLive ? kDeleted : kLive;
        putBe24(e + 3, 0);
      }
    }
    n = be32(p->data + kPgNextChanged);
    release(p);
  }
  return commit();
}

}  // namespace zv::db
