/*
 * Keeps the application's file type list and answers questions about it: which entry a path
 * belongs to, the NUL-separated filter for the dialogs, and the order of drive letters. Names and
 * extensions compare with ASCII-only case folding, and ";" lists are split by items, which drops
 * empty pieces.
 */
#include "files/filetypes.h"

#include <utility>

namespace zv {
namespace {

// A function-local static, made on first use; setFileTypes replaces the whole list.
std::vector<FileTypeEntry>& installed() {
  static std::vector<FileTypeEntry> types;
  return types;
}

// Only ASCII letters fold; other bytes compare as they are.
char fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::vector<std::string_view> items(std::string_view list) {
  std::vector<std::string_view> out;
  // The bound includes list.size() so that the last piece is taken. For "a;;b" the pieces are "a"
  // and "b"; an empty list gives none.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) out.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// An empty Mac type, or "????", stands for any type.
bool noMacType(std::string_view t) { return t.empty() || t == "????"; }

}  // namespace

void setFileTypes(std::vector<FileTypeEntry> types) { installed() = std::move(types); }
const std::vector<FileTypeEntry>& fileTypes() { return installed(); }

std::string fileTypeOf(const std::vector<FileTypeEntry>& types, std::string_view path) {
  const FileTypeEntry* best = nullptr;
  int bestScore = 0;
  for (const FileTypeEntry& t : types) {
    int score = 1;
    for (std::string_view e : items(t.extensions))
      if (e.size() <= path.size() && equalIgnoringCase(path.substr(path.size() - e.size()), e)) score = 2;
    if (score > bestScore) {
      best = &t;
      bestScore = score;
    }
  }
  return best ? best->name : std::string();
}

DialogFilter dialogFilter(const std::vector<FileTypeEntry>& types, std::string_view names) {
  DialogFilter out;
  for (std::string_view name : items(names)) {
    std::string pattern;
    for (const FileTypeEntry& t : types) {
      if (!equalIgnoringCase(t.name, name)) continue;
      const std::vector<std::string_view> extensions = items(t.extensions);
      // An entry without extensions adds "*.*" only when its Mac type means any type and the name
      // has no pattern yet; otherwise it adds nothing.
      if (extensions.empty()) {
        if (noMacType(t.macType) && pattern.empty()) pattern = "*.*";
        continue;
      }
      for (std::string_view e : extensions) {
        if (pattern.empty()) {
          // Pieces from items are never empty, so e[0] exists. The extension that starts a name's
          // pattern becomes the default, so a later name overwrites it: "text;Log" gives "log".
          if (e[0] == '.') out.defaultExtension = std::string(e.substr(1));
        } else {
          pattern += ';';
        }
        pattern.append("*").append(e);
      }
    }
    // The name is written as the caller gave it, not as the entry spells it; an unknown name still
    // gets its pair, with an empty pattern.
    out.filter.append(name).append(1, '\0').append(pattern).append(1, '\0');
  }
  // With no names the filter is this lone NUL, which the dialogs take as no filter.
  out.filter.append(1, '\0');
  return out;
}

std::string volumeLetters(uint32_t mask) {
  std::string letters;
  // Bits 2 to 25 come first, then i % 26 wraps to bits 0 and 1. Bits 0, 2 and 3 give "CDA".
  for (int i = 2; i < 28; ++i)
    if (mask & (1u << (i % 26))) letters += char('A' + i % 26);
  return letters;
}

}  // namespace zv
