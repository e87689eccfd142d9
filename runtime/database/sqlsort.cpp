/*
 * Sorts rows with an external merge sort, or passes them through in arrival order when sorting is
 * off. add() gathers rows in arena_ and records each row's offset and key prefix in offsets_; when
 * a run's value bytes would pass kRunBytes, spill() sorts the run and appends it to one temporary
 * file. finish() either sorts the single in-memory run or opens a Reader per spilled run and
 * builds a loser tree over them. next() then walks the arena, reads the runs one after another, or
 * pops the tree's winner and refills that reader. The calls must come in the order add, then
 * finish, then next.
 */
#include "database/sqlsort.h"

#include <algorithm>

#include "database/collation.h"

namespace zv::db {

namespace {
constexpr size_t kReadBuffer = 16384;
}

// A cursor over one spilled run. at and end bound the run's unread file bytes, buffer and used
// hold bytes read but not yet consumed, and row and prefix hold the run's current row. run is the
// run's index, which breaks ties when merging.
struct Sorter::Reader {
  uint64_t at = 0, end = 0;
  uint64_t prefix = 0;
  std::string buffer;
  size_t used = 0;
  std::string row;
  size_t run = 0;
  bool exhausted = false;
};

Sorter::Sorter(FileSystem& fs, std::vector<SortKey> keys, size_t tieCells, bool sorting)
    : fs_(fs), keys_(std::move(keys)), tieCells_(tieCells), sorting_(sorting) {}

Sorter::~Sorter() = default;

int Sorter::compare(const RowView& a, const RowView& b) const {
  for (const SortKey& k : keys_) {
    const int c = compareCells(a, b, k.cell);
    if (c) return k.descending ? -c : c;
  }
  for (size_t i = 0; i < tieCells_; ++i) {
    const int c = compareCells(a, b, i);
    if (c) return c;
  }
  return 0;
}

uint64_t Sorter::prefix(const RowView& row) const {
  if (keys_.empty()) return 0;
  const size_t cell = keys_[0].cell;
  // Only the first key's cell is encoded; types or sizes not handled here leave 0, so every such
  // row ties and falls through to compare().
  const int type = row.type(cell);
  const std::string_view b = row.bytes(cell);
  const auto* p = reinterpret_cast<const uint8_t*>(b.data());
  uint64_t v = 0;
  if (type == kChar || type == kTimestamp || type == kRaw || type == kLongChar) {
    // The first eight collation weights; a shorter text pads with the
    // lowest weight, so a text never gets more than one it begins.
    for (size_t i = 0; i < 8; ++i) v = v << 8 | (i < b.size() ? kCollation[p[i]] : 0);
  } else if (type == kInteger && b.size() == 4) {
    // The 4 big-endian bytes are sign-extended, and adding 2^63 flips the sign bit. -1 becomes
    // 0x7FFF…FF and 0 becomes 0x8000…00, so unsigned order matches signed order.
    v = uint64_t(int64_t(int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]))) +
        (uint64_t(1) << 63);
  } else if (type == kSmallInt && b.size() == 2) {
    v = uint64_t(int64_t(int16_t(uint16_t(p[0] << 8 | p[1])))) + (uint64_t(1) << 63);
  }
  return v;
}

int Sorter::comparePrefixed(uint64_t pa, const RowView& a, uint64_t pb, const RowView& b) const {
  // With an ascending key, pa < pb makes the test false==false fail, which yields -1. Descending
  // flips the result.
  if (pa != pb) return (pa < pb) == keys_[0].descending ? 1 : -1;
  return compare(a, b);
}

void Sorter::sortRun() {
  if (!sorting_) return;
  const auto* base = reinterpret_cast<const uint8_t*>(arena_.data());
  // Offsets grow with arrival, so a larger offset is a later row.
  std::sort(offsets_.begin(), offsets_.end(), [&](const Entry& x, const Entry& y) {
    const int c = comparePrefixed(x.prefix, RowView(base + x.offset), y.prefix, RowView(base + y.offset));
    // std::sort is not stable, so this offset test is what puts the later of two equal rows first.
    return c < 0 || (c == 0 && x.offset > y.offset);
  });
}

// Rows are copied out in sorted order into one buffer and appended at fileEnd_. Runs therefore lie
// back to back in the file, in the order they were gathered.
bool Sorter::spill() {
  sortRun();
  if (!file_) file_ = fs_.temporary();
  if (!file_) return failed_ = true, false;
  std::string out;
  out.reserve(arena_.size());
  for (const Entry& e : offsets_)
    out.append(arena_, e.offset, RowView(reinterpret_cast<const uint8_t*>(&arena_[e.offset])).size());
  if (!file_->writeAt(fileEnd_, out.data(), out.size())) return failed_ = true, false;
  runs_.push_back({fileEnd_, fileEnd_ + out.size()});
  fileEnd_ += out.size();
  arena_.clear();
  offsets_.clear();
  runValues_ = 0;
  return true;
}

bool Sorter::add(const std::string& row, size_t valueBytes) {
  if (failed_) return false;
  // A full run is spilled before the new row goes in, never after. The empty-run check lets a row
  // bigger than kRunBytes start a run alone; the next add() spills it.
  if (!offsets_.empty() && runValues_ + valueBytes > kRunBytes && !spill()) return false;
  offsets_.push_back({sorting_ ? prefix(RowView(reinterpret_cast<const uint8_t*>(row.data()))) : 0,
                      uint32_t(arena_.size())});
  arena_ += row;
  runValues_ += valueBytes;
  return true;
}

bool Sorter::finish() {
  if (failed_) return false;
  // Nothing was spilled, so the rows are served straight from the arena and no file is touched.
  if (runs_.empty()) {
    sortRun();
    inMemory_ = true;
    return true;
  }
  if (!offsets_.empty() && !spill()) return false;
  for (size_t i = 0; i < runs_.size(); ++i) {
    auto r = std::make_unique<Reader>();
    r->at = runs_[i].start;
    r->end = runs_[i].end;
    r->run = i;
    readers_.push_back(std::move(r));
  }
  // Unsorted output reads the runs one after another in next(), so no reader is primed here.
  if (!sorting_) return true;
  for (auto& r : readers_) {
    // Each reader is primed with its first row; an empty run becomes exhausted and loses every
    // comparison in before().
    r->exhausted = !readRow(*r);
    if (failed_) return false;
  }
  // A loser tree: each inner node keeps the reader that lost there, so a
  // new row climbs one path, log2(runs) comparisons.  The index k stands
  // for a reader that beats all, so that filling the tree needs no special
  // case.
  tree_.assign(readers_.size(), readers_.size());
  // Readers enter from the last to the first. Each climbs to the root and pushes out the sentinel
  // values that fill the tree.
  for (size_t i = readers_.size(); i-- > 0;) adjust(i);
  return true;
}

bool Sorter::fill(Reader& r, void* into, size_t size) {
  auto* out = static_cast<char*>(into);
  while (size) {
    if (r.used == r.buffer.size()) {
      const uint64_t left = r.end - r.at;
      // A row that claims more bytes than its run has left ends the sort as a failure.
      if (left == 0) return failed_ = true, false;
      r.buffer.resize(size_t(std::min<uint64_t>(left, kReadBuffer)));
      if (!file_->readAt(r.at, r.buffer.data(), r.buffer.size())) return failed_ = true, false;
      r.at += r.buffer.size();
      r.used = 0;
    }
    const size_t n = std::min(size, r.buffer.size() - r.used);
    std::memcpy(out, r.buffer.data() + r.used, n);
    r.used += n;
    out += n;
    size -= n;
  }
  return true;
}

bool Sorter::readRow(Reader& r) {
  // The normal end of a run: nothing is left in the file range or the buffer. This returns false
  // without setting failed_.
  if (r.at == r.end && r.used == r.buffer.size()) return false;
  uint32_t size;
  if (!fill(r, &size, 4)) return false;
  // The size includes its own 4 bytes, and the whole row, length included, is kept in r.row for
  // RowView.
  if (size < 8) return failed_ = true, false;
  r.row.resize(size);
  std::memcpy(r.row.data(), &size, 4);
  if (!fill(r, r.row.data() + 4, size - 4)) return false;
  if (sorting_) r.prefix = prefix(RowView(reinterpret_cast<const uint8_t*>(r.row.data())));
  return true;
}

bool Sorter::before(size_t a, size_t b) const {
  // The sentinel beats every reader, and an exhausted reader loses to every live one.
  if (a == readers_.size() || b == readers_.size()) return a == readers_.size();
  if (readers_[a]->exhausted || readers_[b]->exhausted) return !readers_[a]->exhausted;
  const Reader& x = *readers_[a];
  const Reader& y = *readers_[b];
  const int c = comparePrefixed(x.prefix, RowView(reinterpret_cast<const uint8_t*>(x.row.data())), y.prefix,
                                RowView(reinterpret_cast<const uint8_t*>(y.row.data())));
  // On a tie the later run wins, because runs are written in arrival order. Together with
  // sortRun's rule, equal rows come out latest first.
  return c < 0 || (c == 0 && x.run > y.run);
}

void Sorter::adjust(size_t winner) {
  // Reader i sits at leaf i+k, and each parent is at index/2. With k=3, reader 0 climbs through
  // node 1, and readers 1 and 2 climb through node 2, then node 1. At each node the stronger of
  // the stored loser and the climber stays above.
  for (size_t t = (winner + readers_.size()) / 2; t > 0; t /= 2)
    if (before(tree_[t], winner)) std::swap(winner, tree_[t]);
  tree_[0] = winner;
}

bool Sorter::next(RowView& row) {
  if (failed_) return false;
  if (inMemory_) {
    if (memoryNext_ == offsets_.size()) return false;
    // When not sorting, sortRun left offsets_ in arrival order, so this branch also serves
    // unsorted single-run input.
    row = RowView(reinterpret_cast<const uint8_t*>(arena_.data()) + offsets_[memoryNext_++].offset);
    return true;
  }
  if (!sorting_) {
    // Runs are drained in file order, and each readRow overwrites that reader's row. Once current_
    // passes the last reader, later calls return false.
    if (current_ == SIZE_MAX) current_ = 0;
    for (; current_ < readers_.size(); ++current_) {
      if (readRow(*readers_[current_])) {
        row = RowView(reinterpret_cast<const uint8_t*>(readers_[current_]->row.data()));
        return true;
      }
      if (failed_) return false;
    }
    return false;
  }
  if (done_) return false;
  // The row handed out last time is replaced by its run's next one.
  if (current_ != SIZE_MAX) {
    // The previous winner's row buffer is reused here, which is why a returned row lasts only
    // until the next call.
    readers_[current_]->exhausted = !readRow(*readers_[current_]);
    if (failed_) return false;
    adjust(current_);
  }
  current_ = tree_.empty() ? SIZE_MAX : tree_[0];
  // Either the sentinel or an exhausted reader on top means every run is drained; done_ keeps
  // later calls false.
  if (current_ >= readers_.size() || readers_[current_]->exhausted) return done_ = true, false;
  row = RowView(reinterpret_cast<const uint8_t*>(readers_[current_]->row.data()));
  return true;
}

}  // namespace zv::db
