// The application's file types, as its settings list them, and what folder
// items make of them: the Type of a path and the filters of the open and
// save dialogs.  Start-up installs the list; nothing here asks the system.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct FileTypeEntry {
  std::string name, creator, macType;
  std::string extensions;  // ".txt;.text"
};

void setFileTypes(std::vector<FileTypeEntry> types);
const std::vector<FileTypeEntry>& fileTypes();

// The name of the first entry that scores highest: 2 when one of its
// extensions ends the path (ignoring case), 1 otherwise; empty for no list.
std::string fileTypeOf(const std::vector<FileTypeEntry>& types, std::string_view path);

// The dialogs' filter for a ";"-separated list of type names: for each name
// the name, a NUL, its pattern, a NUL; one more NUL at the end.  The default
// extension (without its dot) comes from the first extension of the last
// name that has one.
struct DialogFilter {
  std::string filter;
  std::string defaultExtension;
};
DialogFilter dialogFilter(const std::vector<FileTypeEntry>& types, std::string_view names);

// The drive letters of a logical-drive mask (bit 0 is A:) in the order that
// volumes are counted: C: to Z:, then A: and B:.
std::string volumeLetters(uint32_t mask);

}  // namespace zv
