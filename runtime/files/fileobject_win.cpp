/*
 * Implements the file object on Windows file handles. openFile maps each FileMode to an access
 * right and a creation disposition, and openTemporaryFile reopens a name reserved by
 * GetTempFileNameA; both wrap the handle in a WinFile that owns it. Position and length use the
 * 32-bit forms of the file pointer calls. close, also run by the destructor, resets the handle to
 * INVALID_HANDLE_VALUE so every later call fails or answers 0, then deletes the file when it is
 * temporary or was created here with delete-on-close set.
 */
#include <windows.h>

#include <string>
#include <utility>

#include "files/fileobject.h"

namespace zv {
namespace {

class WinFile final : public FileObject {
 public:
  WinFile(HANDLE h, std::string path, bool created, bool temporary)
      : handle_(h), path_(std::move(path)), created_(created), temporary_(temporary) {}
  ~WinFile() override { close(); }

  bool read(void* buffer, int32_t count, int32_t* countRead) override {
    *countRead = 0;
    if (handle_ == INVALID_HANDLE_VALUE || count < 0) return false;
    DWORD got = 0;
    // A short read at the end of the file still succeeds, with got below count.
    if (!ReadFile(handle_, buffer, DWORD(count), &got, nullptr)) return false;
    *countRead = int32_t(got);
    return true;
  }
  bool write(const void* buffer, int32_t count) override {
    if (handle_ == INVALID_HANDLE_VALUE || count < 0) return false;
    DWORD put = 0;
    // The call may succeed yet write fewer bytes; that too counts as a failure.
    return WriteFile(handle_, buffer, DWORD(count), &put, nullptr) && put == DWORD(count);
  }
  void close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    // The handle is closed first, because a temporary file is held open without delete sharing and
    // could not be deleted while open.
    if ((created_ && deleteOnClose_) || temporary_) DeleteFileA(path_.c_str());
  }
  bool atEnd() override { return position() >= length(); }
  void setPosition(int32_t offset) override {
    if (handle_ != INVALID_HANDLE_VALUE) SetFilePointer(handle_, offset, nullptr, FILE_BEGIN);
  }
  int32_t length() override {
    if (handle_ == INVALID_HANDLE_VALUE) return 0;
    // Only the low 32 bits of the size are read, as the language sees lengths.
    return int32_t(GetFileSize(handle_, nullptr));
  }
  // The end of file is set where n is, then the position put back: a write
  // of no bytes would leave the length as it was.
  bool setLength(int32_t n) override {
    if (handle_ == INVALID_HANDLE_VALUE || n < 0) return false;
    const int32_t was = position();
    const bool done = SetFilePointer(handle_, n, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
                      SetEndOfFile(handle_);
    // The old position is put back whether or not the new end could be set.
    setPosition(was);
    return done;
  }
  int32_t position() override {
    if (handle_ == INVALID_HANDLE_VALUE) return 0;
    // A move of 0 from the current place reads the pointer without changing it.
    return int32_t(SetFilePointer(handle_, 0, nullptr, FILE_CURRENT));
  }
  void setDeleteOnClose(bool on) override { deleteOnClose_ = on; }
  const std::string& path() const override { return path_; }

 private:
  HANDLE handle_;
  std::string path_;
  bool created_;
  bool temporary_;
  bool deleteOnClose_ = false;
};

}  // namespace

FileObject* openFile(const std::string& path, FileMode mode) {
  const DWORD access = mode == FileMode::read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // create uses CREATE_ALWAYS, which empties an existing file; the other modes fail on a missing
  // file, so openFile answers null.
  const DWORD disposition = mode == FileMode::create ? CREATE_ALWAYS : OPEN_EXISTING;
  // Read and write sharing let other opens of the same path coexist with this one.
  HANDLE h = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return new WinFile(h, path, mode == FileMode::create, false);
}

FileObject* openTemporaryFile() {
  char folder[MAX_PATH + 1], name[MAX_PATH + 1];
  const DWORD n = GetTempPathA(sizeof folder, folder);
  // GetTempPathA answers the size it needs when the buffer is too small, so a value above MAX_PATH
  // counts as a failure.
  if (n == 0 || n > MAX_PATH || !GetTempFileNameA(folder, "zvt", 0, name)) return nullptr;
  // GetTempFileNameA has already created the empty file, so CREATE_ALWAYS reopens it, here with no
  // sharing.
  HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // The file reserved by GetTempFileNameA is removed when it cannot be reopened.
    DeleteFileA(name);
    return nullptr;
  }
  return new WinFile(h, name, true, true);
}

}  // namespace zv
