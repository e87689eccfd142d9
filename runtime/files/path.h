// The path algebra of folder items: absolute paths in drive-letter form
// ("C:\dir\name"), taken apart and put together without asking the file
// system.
//
// Paths are bytes in the system's ANSI code page and are scanned character
// by character: the second byte of a double-byte character may be 0x5C, the
// byte of "\", and is never taken for a separator.  Paths are kept without
// a trailing "\" except a bare drive, which is "C:".
#pragma once
#include <string>
#include <string_view>

namespace zv {

// drive "C:\" with a directory, "C:" without one; directory ends with "\"
// when not empty.  A bare name ("x.txt") is both directory and name.
struct PathParts {
  std::string drive, directory, name;
};
PathParts splitPath(std::string_view path);

// The offset of the last separator that is a character of its own, or -1.
int lastSeparator(std::string_view path);
bool endsWithSeparator(std::string_view path);
std::string withoutTrailingSeparators(std::string_view path);

// Drive and directory without its "\"; a drive or a bare name is its own
// parent, which callers take as "no parent".
std::string parentPath(std::string_view path);
// path + "\" + name, with no doubled "\".
std::string childPath(std::string_view path, std::string_view name);
// name put in place of base's name: taken as it is when it has a drive,
// after base's drive when it begins with "\", in base's folder otherwise.
std::string joinPath(std::string_view base, std::string_view name);

// Case-insensitive equality of two paths (ASCII letters fold; double-byte
// characters compare as they are).
bool samePath(std::string_view a, std::string_view b);

}  // namespace zv
