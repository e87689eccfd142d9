/*
 * Takes paths apart and puts them together as strings, without asking the file system. Scans for
 * separators, colons and case-folded bytes go through eachCharacter, which steps over double-byte
 * characters of the current code page. A 0x5C that ends such a character is therefore never taken
 * for a separator. splitPath breaks a path into drive, directory and name, and parentPath and
 * joinPath are built from those parts. childPath and withoutTrailingSeparators rely on the same
 * separator test.
 */
#include "files/path.h"

#include <cstdint>

#include "text/codepage.h"

namespace zv {
namespace {

constexpr char kSeparator = '\\';

// Calls f(offset) for the first byte of every character.
template <class F>
void eachCharacter(std::string_view p, F f) {
  for (size_t i = 0; i < p.size();) {
    f(i);
    // A lead byte as the very last byte has no second byte and is taken alone.
    i += codePageIsLeadByte(uint8_t(p[i])) && i + 1 < p.size() ? 2 : 1;
  }
}

int firstColon(std::string_view p) {
  int at = -1;
  eachCharacter(p, [&](size_t i) {
    if (at < 0 && p[i] == ':') at = int(i);
  });
  return at;
}

char fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

int lastSeparator(std::string_view path) {
  int at = -1;
  eachCharacter(path, [&](size_t i) {
    if (path[i] == kSeparator) at = int(i);
  });
  return at;
}

bool endsWithSeparator(std::string_view path) {
  // The test goes through lastSeparator, so a 0x5C that ends a double-byte character does not
  // count as a trailing separator.
  return !path.empty() && lastSeparator(path) == int(path.size()) - 1;
}

std::string withoutTrailingSeparators(std::string_view path) {
  while (endsWithSeparator(path)) path.remove_suffix(1);
  return std::string(path);
}

PathParts splitPath(std::string_view path) {
  PathParts parts;
  const int colon = firstColon(path);
  // Without a colon the path is either a bare name or a root-relative "\dir\name".
  if (colon < 0) {
    if (path.empty() || path[0] != kSeparator) {
      parts.directory = parts.name = std::string(path);
      return parts;
    }
    const int sep = lastSeparator(path);
    parts.directory = std::string(path.substr(0, size_t(sep) + 1));
    parts.name = std::string(path.substr(size_t(sep) + 1));
    return parts;
  }
  std::string_view rest = path.substr(size_t(colon) + 1);
  // Covers "C:", "C:\" and names right after the colon with no "\".
  if (rest.empty() || rest[0] != kSeparator || rest.size() < 2) {
    // Only a drive, or a drive-relative name, which has no folder of its own.
    if (rest.size() <= 1 || rest[0] == kSeparator) {
      parts.drive = parts.name = std::string(path.substr(0, size_t(colon) + 1));
      return parts;
    }
    parts.drive = std::string(path.substr(0, size_t(colon) + 1));
    parts.name = std::string(rest);
    return parts;
  }
  // Drops the "\" after the colon and one trailing "\", so "C:\a\b\" splits into directory "a\"
  // and name "b".
  rest.remove_prefix(1);
  if (endsWithSeparator(rest)) rest.remove_suffix(1);
  const int sep = lastSeparator(rest);
  // A name directly under the root gets a drive with no "\": "C:\b.txt" gives drive "C:" and name
  // "b.txt".
  if (sep < 0) {
    parts.drive = std::string(path.substr(0, size_t(colon) + 1));
    parts.name = std::string(rest);
    return parts;
  }
  // Here the drive keeps its "\": "C:\x\y\z" gives "C:\", "x\y\" and "z".
  parts.drive = std::string(path.substr(0, size_t(colon) + 2));
  parts.directory = std::string(rest.substr(0, size_t(sep) + 1));
  parts.name = std::string(rest.substr(size_t(sep) + 1));
  return parts;
}

std::string parentPath(std::string_view path) {
  PathParts parts = splitPath(path);
  // A root file or a bare drive has an empty directory and so gets the drive as parent; a bare
  // name keeps itself as directory and comes back unchanged.
  if (parts.directory.empty()) return parts.drive;
  return parts.drive + withoutTrailingSeparators(parts.directory);
}

std::string childPath(std::string_view path, std::string_view name) {
  std::string child(path);
  if (!endsWithSeparator(child)) child += kSeparator;
  return child.append(name);
}

std::string joinPath(std::string_view base, std::string_view name) {
  // A name with a drive ignores base entirely.
  if (firstColon(name) >= 0) return withoutTrailingSeparators(name);
  const PathParts parts = splitPath(base);
  if (!name.empty() && name[0] == kSeparator)
    return withoutTrailingSeparators(withoutTrailingSeparators(parts.drive) + std::string(name));
  std::string folder = parts.drive;
  // A bare name has no folder: its directory is the name itself.
  if (!parts.drive.empty() || parts.directory != parts.name) folder += parts.directory;
  // A bare base has no folder, so the name stands alone.
  if (folder.empty()) return withoutTrailingSeparators(name);
  return withoutTrailingSeparators(childPath(folder, name));
}

bool samePath(std::string_view a, std::string_view b) {
  // Equal byte lengths are required, because both bytes of every double-byte character are
  // compared exactly.
  if (a.size() != b.size()) return false;
  bool same = true;
  eachCharacter(a, [&](size_t i) {
    const bool doubleByte = codePageIsLeadByte(uint8_t(a[i])) && i + 1 < a.size();
    if (doubleByte)
      same = same && a[i] == b[i] && a[i + 1] == b[i + 1];
    else
      same = same && fold(a[i]) == fold(b[i]);
  });
  return same;
}

}  // namespace zv
