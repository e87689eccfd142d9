/*
 * Implements the file object on POSIX descriptors for builds without the Windows services.
 * openFile maps each FileMode to open flags and openTemporaryFile makes a unique file with
 * mkstemp; both wrap the descriptor in a HostFile that owns it. Reads, writes and seeks go
 * straight to the descriptor. close, also run by the destructor, sets the descriptor to -1 so
 * later calls fail or answer 0, and unlinks the file when it is temporary or was created here with
 * delete-on-close set.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <utility>

#include "files/fileobject.h"

namespace zv {
namespace {

class HostFile final : public FileObject {
 public:
  HostFile(int fd, std::string path, bool created, bool temporary)
      : fd_(fd), path_(std::move(path)), created_(created), temporary_(temporary) {}
  ~HostFile() override { close(); }

  bool read(void* buffer, int32_t count, int32_t* countRead) override {
    *countRead = 0;
    if (fd_ < 0 || count < 0) return false;
    // A read may return fewer bytes than asked; 0 bytes at the end of the file still counts as
    // success.
    const ssize_t got = ::read(fd_, buffer, size_t(count));
    if (got < 0) return false;
    *countRead = int32_t(got);
    return true;
  }
  bool write(const void* buffer, int32_t count) override {
    if (fd_ < 0 || count < 0) return false;
    // A short write counts as a failure, since the byte count must match exactly.
    return ::write(fd_, buffer, size_t(count)) == ssize_t(count);
  }
  void close() override {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if ((created_ && deleteOnClose_) || temporary_) ::unlink(path_.c_str());
  }
  // Both sides are system calls on the same descriptor; a closed file answers 0 and 0, so it reads
  // as at its end.
  bool atEnd() override { return position() >= length(); }
  void setPosition(int32_t offset) override {
    if (fd_ >= 0 && offset >= 0) ::lseek(fd_, offset, SEEK_SET);
  }
  int32_t length() override {
    struct stat st;
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? int32_t(st.st_size) : 0;
  }
  bool setLength(int32_t n) override { return fd_ >= 0 && n >= 0 && ::ftruncate(fd_, n) == 0; }
  int32_t position() override { return fd_ >= 0 ? int32_t(::lseek(fd_, 0, SEEK_CUR)) : 0; }
  void setDeleteOnClose(bool on) override { deleteOnClose_ = on; }
  const std::string& path() const override { return path_; }

 private:
  int fd_;
  std::string path_;
  bool created_;
  bool temporary_;
  bool deleteOnClose_ = false;
};

}  // namespace

FileObject* openFile(const std::string& path, FileMode mode) {
  // create adds O_TRUNC, so an existing file is emptied, as FileMode::create promises.
  const int flags = mode == FileMode::read ? O_RDONLY : mode == FileMode::readWrite ? O_RDWR : O_RDWR | O_CREAT | O_TRUNC;
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return nullptr;
  return new HostFile(fd, path, mode == FileMode::create, false);
}

FileObject* openTemporaryFile() {
  const char* dir = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkstemp rewrites the XXXXXX in place, so name
  // then holds the real path that close unlinks.
  std::string name = std::string(dir && *dir ? dir : "/tmp") + "/zvtXXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return nullptr;
  return new HostFile(fd, name, true, true);
}

}  // namespace zv
