// The external sort of a SELECT: rows gathered in runs of at most 64,000
// bytes of values, each full run sorted and written to a temporary file,
// then the runs merged.
//
// Promises: rows come out ordered by the keys (each optionally descending),
// then by their first tieCells cells in order; rows equal in all of those
// come out latest first.  Unsorted, rows come out as they went in.  Memory
// holds one run and one buffer per run while merging.
// Asks of the engine: temporary files of its FileSystem (file.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/file.h"
#include "database/sqlrow.h"

namespace zv::db {

inline constexpr size_t kRunBytes = 64000;

struct SortKey {
  size_t cell = 0;
  bool descending = false;
};

class Sorter {
 public:
  // sorting false: the order of arrival is kept (runs still spill to a file).
  Sorter(FileSystem& fs, std::vector<SortKey> keys, size_t tieCells, bool sorting = true);
  ~Sorter();
  // row: a finished RowWriter row; valueBytes counts towards the run's limit.
  bool add(const std::string& row, size_t valueBytes);
  // Ends the input.
  bool finish();
  // The next row in order, valid until the following call; false at the end
  // or when the temporary file fails (failed() then tells).
  bool next(RowView& row);
  bool failed() const { return failed_; }
  size_t runsWritten() const { return runs_.size(); }

 private:
  struct Run {
    uint64_t start = 0, end = 0;
  };
  struct Reader;
  int compare(const RowView& a, const RowView& b) const;
  // A number whose order agrees with the first key's wherever the two
  // differ; equal numbers leave the decision to compare().
  uint64_t prefix(const RowView& row) const;
  int comparePrefixed(uint64_t pa, const RowView& a, uint64_t pb, const RowView& b) const;
  void sortRun();
  bool spill();
  bool fill(Reader& r, void* into, size_t size);
  bool readRow(Reader& r);
  bool before(size_t a, size_t b) const;
  void adjust(size_t winner);

  FileSystem& fs_;
  std::vector<SortKey> keys_;
  size_t tieCells_;
  bool sorting_;
  bool failed_ = false;
  // The run being gathered.
  std::string arena_;
  struct Entry {
    uint64_t prefix;
    uint32_t offset;
  };
  std::vector<Entry> offsets_;
  size_t runValues_ = 0;
  // Spilled runs.
  std::unique_ptr<File> file_;
  uint64_t fileEnd_ = 0;
  std::vector<Run> runs_;
  // Output.
  bool inMemory_ = false;
  size_t memoryNext_ = 0;
  std::vector<std::unique_ptr<Reader>> readers_;
  std::vector<size_t> tree_;  // reader indexes; tree_[0] has the next row
  size_t current_ = SIZE_MAX;
  bool done_ = false;
};

}  // namespace zv::db
