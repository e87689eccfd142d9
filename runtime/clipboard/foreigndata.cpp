/*
 * Reads three kinds of foreign blocks, text, packed DIBs and file-drop lists, using only the
 * pointer and size given, and writes ANSI file-drop blocks that foreignFileList reads back.
 */
#include "clipboard/foreigndata.h"

#include <cstring>

namespace zv {
namespace {

// The header is five little-endian 32-bit fields; the list offset is at 0 and the wide flag at 16.
constexpr size_t kFileListHeaderSize = 20;
constexpr size_t kWideFlagOffset = 16;

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

std::string_view foreignText(const uint8_t* block, size_t size) {
  if (!block) return {};
  const void* zero = std::memchr(block, 0, size);
  // With no zero byte the whole block is the text.
  const size_t n = zero ? size_t(static_cast<const uint8_t*>(zero) - block) : size;
  return {reinterpret_cast<const char*>(block), n};
}

bool foreignDib(const uint8_t* block, size_t size, DecodedImage& out) {
  // readDib checks every field against the size it is given.
  return block && size >= 4 && readDib(block, size, out);
}

bool foreignFileList(const uint8_t* block, size_t size, WideToAnsi fromWide, std::vector<std::string>& paths) {
  if (!block || size < kFileListHeaderSize) return false;
  const size_t start = le32(block);
  const bool wide = le32(block + kWideFlagOffset) != 0;
  // A list offset pointing into the header or past the end rejects the block; an offset equal to
  // size is accepted and yields no paths.
  if (start < kFileListHeaderSize || start > size) return false;
  if (wide) {
    std::u16string path;
    // A trailing odd byte cannot form a unit and is ignored.
    for (size_t at = start; at + 2 <= size; at += 2) {
      const char16_t unit = char16_t(block[at] | block[at + 1] << 8);
      if (unit != 0) {
        path.push_back(unit);
        continue;
      }
      // An empty path ends the list; a path still unfinished when the block ends is dropped.
      if (path.empty()) break;
      // Without a converter each wide path still counts, as an empty string.
      paths.push_back(fromWide ? fromWide(path) : std::string());
      path.clear();
    }
  } else {
    for (size_t at = start; at < size;) {
      const void* zero = std::memchr(block + at, 0, size - at);
      // A path with no zero before the block's end is not taken.
      if (!zero) break;
      const size_t end = size_t(static_cast<const uint8_t*>(zero) - block);
      if (end == at) break;
      paths.emplace_back(reinterpret_cast<const char*>(block + at), end - at);
      at = end + 1;
    }
  }
  return true;
}

std::vector<uint8_t> fileListBlock(const std::vector<std::string>& paths) {
  std::vector<uint8_t> out;
  put32(out, kFileListHeaderSize);
  // List offset 20, then zero drop point, zero non-client flag and zero wide flag.
  for (int i = 0; i < 4; ++i) put32(out, 0);  // drop point, non-client flag, ANSI
  for (const std::string& p : paths) {
    out.insert(out.end(), p.begin(), p.end());
    out.push_back(0);
  }
  // The final zero is the empty path that ends the list.
  out.push_back(0);
  return out;
}

}  // namespace zv
