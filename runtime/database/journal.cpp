/*
 * Writes and reads the rollback journal. begin creates the file and writes a header of magic,
 * transaction, starting database length, a per-journal salt, a check word and a copy of the
 * database header. append adds fixed-size records of page number, the page's original bytes and a
 * salted checksum. flush makes what was appended durable. readJournal checks the header, then
 * collects records in file order until the first one that cannot be read whole or whose checksum
 * does not match.
 */
#include "database/journal.h"

#include <chrono>
#include <cstring>

#include "base/bytes.h"

namespace zv::db {
namespace {

constexpr uint32_t kJournalMagic = 0x5A564A31;  // "ZVJ1"
// 24 bytes of words (magic, transaction, length high, length low, salt, check word), then the
// 64-byte database header copy.
constexpr uint32_t kJournalHeader = 24 + kHeaderSize;
constexpr uint32_t kRecordSize = 4 + kPageSize + 4;

// Per byte: XOR the byte in, then multiply. The salt changes the start value, so a record left
// over from a journal with another salt does not match.
uint32_t checksum(uint32_t salt, const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u ^ salt;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

std::string journalPath(const std::string& databasePath) { return databasePath + "-journal"; }

bool JournalWriter::begin(FileSystem& fs, const std::string& path, uint32_t transaction,
                          uint64_t length, const uint8_t* header) {
  file_ = fs.open(path, OpenMode::Create);
  if (!file_) return false;
  static uint32_t counter = 0;
  // The call counter is mixed with the clock, so two journals begun within one clock tick still
  // get different salts.
  salt_ = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ (++counter * 2654435761u);
  uint8_t h[kJournalHeader] = {};
  putBe32(h, kJournalMagic);
  putBe32(h + 4, transaction);
  putBe32(h + 8, uint32_t(length >> 32));
  putBe32(h + 12, uint32_t(length));
  putBe32(h + 16, salt_);
  std::memcpy(h + 24, header, kHeaderSize);
  // The check word covers the header copy (salted) and the first 20 bytes (unsalted), which
  // include the salt itself.
  putBe32(h + 20, checksum(salt_, h + 24, kHeaderSize) ^ checksum(0, h, 20));
  end_ = kJournalHeader;
  // On a failed write the file is dropped, so isOpen() reports false afterwards.
  if (!file_->writeAt(0, h, sizeof h)) {
    file_.reset();
    return false;
  }
  return true;
}

bool JournalWriter::append(uint32_t page, const uint8_t* data) {
  std::vector<uint8_t> r(kRecordSize);
  putBe32(r.data(), page);
  std::memcpy(r.data() + 4, data, kPageSize);
  putBe32(r.data() + 4 + kPageSize, checksum(salt_, r.data(), 4 + kPageSize));
  if (!file_->writeAt(end_, r.data(), r.size())) return false;
  end_ += kRecordSize;
  return true;
}

bool JournalWriter::flush() { return file_->flush(); }

bool readJournal(File& file, JournalContent& out) {
  uint8_t h[kJournalHeader];
  if (!file.readAt(0, h, sizeof h) || be32(h) != kJournalMagic) return false;
  const uint32_t salt = be32(h + 16);
  if (be32(h + 20) != (checksum(salt, h + 24, kHeaderSize) ^ checksum(0, h, 20))) return false;
  out.transaction = be32(h + 4);
  out.length = uint64_t(be32(h + 8)) << 32 | be32(h + 12);
  std::memcpy(out.header, h + 24, kHeaderSize);
  std::vector<uint8_t> r(kRecordSize);
  // The loop ends at end of file or at a short tail left by a crash. It also ends at the first
  // record that fails its checksum. A journal with a valid header but no records still returns
  // true.
  for (uint64_t at = kJournalHeader; file.readAt(at, r.data(), r.size()); at += kRecordSize) {
    if (be32(r.data() + 4 + kPageSize) != checksum(salt, r.data(), 4 + kPageSize)) break;
    out.pages.emplace_back(be32(r.data()), std::vector<uint8_t>(r.begin() + 4, r.begin() + 4 + kPageSize));
  }
  return true;
}

}  // namespace zv::db
