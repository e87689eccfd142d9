// Win32 files for the runtime.  Every read and write names its 64-bit
// position (OVERLAPPED offsets), so databases may grow past 2 GiB.
#include "database/file.h"

#include <windows.h>


namespace zv::db {
namespace {

class WinFile : public File {
 public:
  explicit WinFile(HANDLE h) : h_(h) {}
  ~WinFile() override { CloseHandle(h_); }

  bool readAt(uint64_t offset, void* data, size_t size) override {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
      OVERLAPPED ov = {};
      ov.Offset = DWORD(offset);
      ov.OffsetHigh = DWORD(offset >> 32);
      DWORD n = 0;
      if (!ReadFile(h_, p, DWORD(size), &n, &ov) || n == 0) return false;
      p += n, offset += n, size -= n;
    }
    return true;
  }
  bool writeAt(uint64_t offset, const void* data, size_t size) override {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
      OVERLAPPED ov = {};
      ov.Offset = DWORD(offset);
      ov.OffsetHigh = DWORD(offset >> 32);
      DWORD n = 0;
      if (!WriteFile(h_, p, DWORD(size), &n, &ov) || n == 0) return false;
      p += n, offset += n, size -= n;
    }
    return true;
  }
  bool setLength(uint64_t length) override {
    LARGE_INTEGER li;
    li.QuadPart = LONGLONG(length);
    return SetFilePointerEx(h_, li, nullptr, FILE_BEGIN) && SetEndOfFile(h_);
  }
  bool length(uint64_t& length) override {
    LARGE_INTEGER li;
    if (!GetFileSizeEx(h_, &li)) return false;
    length = uint64_t(li.QuadPart);
    return true;
  }
  bool flush() override { return FlushFileBuffers(h_) != 0; }

 private:
  HANDLE h_;
};

class WinFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
    DWORD access = mode == OpenMode::ReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = mode == OpenMode::Create ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE h = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WinFile>(h);
  }
  bool exists(const std::string& path) override {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool remove(const std::string& path) override { return DeleteFileA(path.c_str()) != 0; }
  std::unique_ptr<File> temporary() override {
    char dir[MAX_PATH], name[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, dir) || !GetTempFileNameA(dir, "zvt", 0, name)) return nullptr;
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      DeleteFileA(name);
      return nullptr;
    }
    return std::make_unique<WinFile>(h);
  }
};

}  // namespace

FileSystem& systemFiles() {
  static WinFileSystem fs;
  return fs;
}

}  // namespace zv::db
