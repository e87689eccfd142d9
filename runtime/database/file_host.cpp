// POSIX files for the native build.  Offsets are 64-bit even in the 32-bit
// build, so databases may grow past 2 GiB.
#define _FILE_OFFSET_BITS 64
#include "database/file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zv::db {
namespace {

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }

  bool readAt(uint64_t offset, void* data, size_t size) override {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
      ssize_t n = ::pread(fd_, p, size, off_t(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n, offset += uint64_t(n), size -= size_t(n);
    }
    return true;
  }
  bool writeAt(uint64_t offset, const void* data, size_t size) override {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
      ssize_t n = ::pwrite(fd_, p, size, off_t(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n, offset += uint64_t(n), size -= size_t(n);
    }
    return true;
  }
  bool setLength(uint64_t length) override { return ::ftruncate(fd_, off_t(length)) == 0; }
  bool length(uint64_t& length) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    length = uint64_t(st.st_size);
    return true;
  }
  bool flush() override { return ::fdatasync(fd_) == 0; }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
    int flags = mode == OpenMode::ReadOnly ? O_RDONLY
                : mode == OpenMode::Create ? O_RDWR | O_CREAT | O_TRUNC
                                           : O_RDWR;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
  }
  bool exists(const std::string& path) override { return ::access(path.c_str(), F_OK) == 0; }
  bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
  std::unique_ptr<File> temporary() override {
    const char* dir = ::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/zvtXXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd < 0) return nullptr;
    ::unlink(name.c_str());
    return std::make_unique<PosixFile>(fd);
  }
};

}  // namespace

FileSystem& systemFiles() {
  static PosixFileSystem fs;
  return fs;
}

}  // namespace zv::db
