/*
 * In-memory File and FileSystem for tests. Each path maps to a shared Image, so every File opened
 * on that path sees the same bytes. writeAt and setLength change bytes, flush copies bytes into
 * durable, and crash() puts durable back into bytes for each file. Mutating calls first go through
 * step(), which counts them and applies the fault plan.
 */
#include "database/memfiles.h"

#include <cstring>

namespace zv::db {
namespace {

class MemFile : public File {
 public:
  // fs_ is a raw pointer, so the file system must outlive every MemFile made from it.
  MemFile(MemFileSystem* fs, std::shared_ptr<MemFileSystem::Image> image, bool writable)
      : fs_(fs), image_(std::move(image)), writable_(writable) {}

  bool readAt(uint64_t offset, void* data, size_t size) override {
    auto& b = image_->bytes;
    // Any read reaching past the end fails with nothing copied. It compares against size minus
    // offset so that offset plus size cannot overflow.
    if (offset > b.size() || size > b.size() - offset) return false;
    std::memcpy(data, b.data() + offset, size);
    return true;
  }
  bool writeAt(uint64_t offset, const void* data, size_t size) override {
    if (!writable_ || !fs_->step()) return false;
    auto& b = image_->bytes;
    // Writing past the end grows the image; resize zero-fills any gap before offset.
    if (offset + size > b.size()) b.resize(size_t(offset + size));
    std::memcpy(b.data() + offset, data, size);
    return true;
  }
  bool setLength(uint64_t length) override {
    if (!writable_ || !fs_->step()) return false;
    image_->bytes.resize(size_t(length));
    return true;
  }
  bool length(uint64_t& length) override {
    length = image_->bytes.size();
    return true;
  }
  bool flush() override {
    if (!writable_ || !fs_->step()) return false;
    image_->durable = image_->bytes;
    return true;
  }

 private:
  MemFileSystem* fs_;
  std::shared_ptr<MemFileSystem::Image> image_;
  bool writable_;
};

}  // namespace

// countdown_ -1 means no plan. After failAfter(2), the next call succeeds (countdown 1) and the
// one after fails and sets failed_. Every later call then fails until failAfter or noFaults.
// operations_ counts failing calls too.
bool MemFileSystem::step() {
  ++operations_;
  if (failed_) return false;
  if (countdown_ > 0 && --countdown_ == 0) {
    failed_ = true;
    return false;
  }
  return true;
}

std::unique_ptr<File> MemFileSystem::open(const std::string& path, OpenMode mode) {
  auto it = files_.find(path);
  // Create puts a fresh empty image under the path. Files still open on the old image keep it, but
  // the path no longer reaches it. Other modes need an existing path, and only ReadWrite gives a
  // writable file.
  if (mode == OpenMode::Create) {
    if (!step()) return nullptr;
    auto image = std::make_shared<Image>();
    files_[path] = image;
    return std::make_unique<MemFile>(this, image, true);
  }
  if (it == files_.end()) return nullptr;
  return std::make_unique<MemFile>(this, it->second, mode == OpenMode::ReadWrite);
}

bool MemFileSystem::exists(const std::string& path) { return files_.count(path) != 0; }

bool MemFileSystem::remove(const std::string& path) {
  if (!step()) return false;
  return files_.erase(path) != 0;
}

// Temporary images are not kept in files_, so crash() leaves them untouched.
std::unique_ptr<File> MemFileSystem::temporary() {
  return std::make_unique<MemFile>(this, std::make_shared<Image>(), true);
}

void MemFileSystem::crash() {
  for (auto& [path, image] : files_) image->bytes = image->durable;
  noFaults();
}

// Sets both copies, so the given bytes survive a later crash().
void MemFileSystem::put(const std::string& path, std::vector<uint8_t> bytes) {
  auto image = std::make_shared<Image>();
  image->bytes = bytes;
  image->durable = std::move(bytes);
  files_[path] = image;
}

}  // namespace zv::db
