// The rollback journal: a file beside the database ("-journal" appended to
// its path) that holds, for the open transaction, the database's length and
// header and the original bytes of every page before the file overwrites it.
//
// Promise: once flush() has returned, play() can put the database back as it
// was when the transaction began.  Records are checksummed with a salt drawn
// per journal, so a record torn by a crash (always after the last flush, and
// so before the database was touched) ends play-back instead of being applied.
// Asks of the layer below: a File that writes, reads and flushes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/file.h"
#include "database/format.h"

namespace zv::db {

std::string journalPath(const std::string& databasePath);

class JournalWriter {
 public:
  // Creates the journal; false if it cannot be created or written.
  bool begin(FileSystem& fs, const std::string& path, uint32_t transaction, uint64_t length,
             const uint8_t* header);
  bool append(uint32_t page, const uint8_t* data);
  bool flush();
  bool isOpen() const { return file_ != nullptr; }
  void close() { file_.reset(); }

 private:
  std::unique_ptr<File> file_;
  uint64_t end_ = 0;
  uint32_t salt_ = 0;
};

struct JournalContent {
  uint32_t transaction = 0;
  uint64_t length = 0;
  uint8_t header[kHeaderSize] = {};
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> pages;
};

// False when the file holds no complete journal header (the database was
// never touched under it).
bool readJournal(File& file, JournalContent& out);

}  // namespace zv::db
