#include "database/sqlsort.h"

#include <algorithm>

namespace zv::db {

namespace {
constexpr size_t kReadBuffer = 16384;
}

struct Sorter::Reader {
  uint64_t at = 0, end = 0;
  std::string buffer;
  size_t used = 0;
  std::string row;
  size_t run = 0;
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

void Sorter::sortRun() {
  if (!sorting_) return;
  const auto* base = reinterpret_cast<const uint8_t*>(arena_.data());
  // Offsets grow with arrival, so a larger offset is a later row.
  std::sort(offsets_.begin(), offsets_.end(), [&](uint32_t x, uint32_t y) {
    const int c = compare(RowView(base + x), RowView(base + y));
    return c < 0 || (c == 0 && x > y);
  });
}

bool Sorter::spill() {
  sortRun();
  if (!file_) file_ = fs_.temporary();
  if (!file_) return failed_ = true, false;
  std::string out;
  out.reserve(arena_.size());
  for (uint32_t at : offsets_) out.append(arena_, at, RowView(reinterpret_cast<const uint8_t*>(&arena_[at])).size());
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
  if (!offsets_.empty() && runValues_ + valueBytes > kRunBytes && !spill()) return false;
  offsets_.push_back(uint32_t(arena_.size()));
  arena_ += row;
  runValues_ += valueBytes;
  ++rows_;
  return true;
}

bool Sorter::finish() {
  if (failed_) return false;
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
  if (!sorting_) return true;
  for (size_t i = 0; i < readers_.size(); ++i) {
    if (!readRow(*readers_[i])) {
      if (failed_) return false;
      continue;
    }
    heap_.push_back(i);
  }
  for (size_t i = heap_.size() / 2; i-- > 0;) siftDown(i);
  return true;
}

bool Sorter::fill(Reader& r, void* into, size_t size) {
  auto* out = static_cast<char*>(into);
  while (size) {
    if (r.used == r.buffer.size()) {
      const uint64_t left = r.end - r.at;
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
  if (r.at == r.end && r.used == r.buffer.size()) return false;
  uint32_t size;
  if (!fill(r, &size, 4)) return false;
  if (size < 8) return failed_ = true, false;
  r.row.resize(size);
  std::memcpy(r.row.data(), &size, 4);
  return fill(r, r.row.data() + 4, size - 4);
}

bool Sorter::before(size_t a, size_t b) const {
  const Reader& x = *readers_[a];
  const Reader& y = *readers_[b];
  const int c = compare(RowView(reinterpret_cast<const uint8_t*>(x.row.data())),
                        RowView(reinterpret_cast<const uint8_t*>(y.row.data())));
  return c < 0 || (c == 0 && x.run > y.run);
}

void Sorter::siftDown(size_t at) {
  for (;;) {
    size_t best = at;
    const size_t l = 2 * at + 1, r = l + 1;
    if (l < heap_.size() && before(heap_[l], heap_[best])) best = l;
    if (r < heap_.size() && before(heap_[r], heap_[best])) best = r;
    if (best == at) return;
    std::swap(heap_[at], heap_[best]);
    at = best;
  }
}

bool Sorter::next(RowView& row) {
  if (failed_) return false;
  if (inMemory_) {
    if (memoryNext_ == offsets_.size()) return false;
    row = RowView(reinterpret_cast<const uint8_t*>(arena_.data()) + offsets_[memoryNext_++]);
    return true;
  }
  if (!sorting_) {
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
    if (readRow(*readers_[current_])) {
      siftDown(0);
    } else {
      if (failed_) return false;
      heap_[0] = heap_.back();
      heap_.pop_back();
      if (!heap_.empty()) siftDown(0);
    }
  }
  if (heap_.empty()) return done_ = true, false;
  current_ = heap_[0];
  row = RowView(reinterpret_cast<const uint8_t*>(readers_[current_]->row.data()));
  return true;
}

}  // namespace zv::db
