// Files held in memory, for tests, fuzzers and the crash-consistency checks.
//
// Each file keeps what a crash would leave (its flushed bytes) apart from
// what was written since.  A fault plan counts the writes, length changes,
// flushes and removals; at the chosen count it either fails that operation
// and every later one (a failing disk) or stops the machine there (a crash:
// every later operation fails, and crash() then throws away whatever was not
// flushed).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/file.h"

namespace zv::db {

class MemFileSystem : public FileSystem {
 public:
  struct Image {
    std::vector<uint8_t> bytes;    // as written
    std::vector<uint8_t> durable;  // as last flushed
  };

  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override;
  bool exists(const std::string& path) override;
  bool remove(const std::string& path) override;
  std::unique_ptr<File> temporary() override;

  // The k-th operation from now (1 = the next) and all after it fail.
  void failAfter(long k) { countdown_ = k, failed_ = false; }
  void noFaults() { countdown_ = -1, failed_ = false; }
  bool faulted() const { return failed_; }
  long operations() const { return operations_; }
  // Power cut: every file goes back to its flushed bytes; faults cleared.
  void crash();

  std::vector<uint8_t>& bytes(const std::string& path) { return files_[path]->bytes; }
  void put(const std::string& path, std::vector<uint8_t> bytes);

  // Counts one operation; false once the plan says it fails.
  bool step();

 private:
  std::map<std::string, std::shared_ptr<Image>> files_;
  long countdown_ = -1;
  long operations_ = 0;
  bool failed_ = false;
};

}  // namespace zv::db
