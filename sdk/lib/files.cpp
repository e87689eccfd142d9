/*
 * Reads and writes whole files through stdio, and tests, creates and joins paths with POSIX calls.
 * Every failure returns false with a message that begins with the path.
 */
#include "files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zv::sdk {

bool readFile(const std::string& path, Bytes& bytes, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  // A return of 0 from fread ends the loop both at end of file and on error; ferror tells the two
  // apart.
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) error = path + ": read error";
  return !failed;
}

bool writeFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = size == 0 || std::fwrite(bytes, 1, size, f) == size;
  // fclose is checked too, since buffered bytes may fail to go out only at that point.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = path + ": write error";
  return ok;
}

bool isDirectory(const std::string& path) {
  struct stat s;
  return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool fileExists(const std::string& path) {
  struct stat s;
  return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

bool makeDirectory(const std::string& path, std::string& error) {
  if (isDirectory(path)) return true;
  const size_t slash = path.find_last_of('/');
  // Parents are made first, by recursion: for out/a/b, first out, then out/a, then out/a/b. The
  // test slash > 0 keeps /a from recursing on an empty path.
  if (slash != std::string::npos && slash > 0 && !makeDirectory(path.substr(0, slash), error)) return false;
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  error = path + ": " + std::strerror(errno);
  return false;
}

std::string joinPath(const std::string& dir, const std::string& name) {
  // An empty or . folder gives the name alone.
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace zv::sdk
