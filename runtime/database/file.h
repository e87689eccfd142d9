// The database engine's view of the file system: byte-addressed files with
// 64-bit offsets, and the few directory operations the journal needs.
//
// The engine asks nothing else of the system.  The native build implements
// this with POSIX calls (file_host.cpp), Windows with the Win32 file API
// (file_win.cpp); tests and fuzzers use the in-memory files of memfiles.h,
// which can also fail or stop on purpose.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zv::db {

class File {
 public:
  virtual ~File() = default;
  // All of size bytes, or false (a short read is a failure).
  virtual bool readAt(uint64_t offset, void* data, size_t size) = 0;
  virtual bool writeAt(uint64_t offset, const void* data, size_t size) = 0;
  virtual bool setLength(uint64_t length) = 0;
  virtual bool length(uint64_t& length) = 0;
  // True once everything written so far is on the disk.
  virtual bool flush() = 0;
};

enum class OpenMode { ReadWrite, ReadOnly, Create };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Create makes a new empty file, replacing one that exists.  Null on failure.
  virtual std::unique_ptr<File> open(const std::string& path, OpenMode mode) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool remove(const std::string& path) = 0;
  // A scratch file named with the prefix "zvt" in the system's temporary
  // folder, gone when closed.
  virtual std::unique_ptr<File> temporary() = 0;
};

// The operating system's files.
FileSystem& systemFiles();

}  // namespace zv::db
