/*
 * Reads and applies the image format. splitPacked cuts a file into its four length-prefixed
 * blocks. link reads the link records with LinkReader, claiming each four-byte site in one SiteMap
 * before writing, and then writes displacements or data addresses. relocate adds the code or data
 * base to runs of words in the data block. Each step returns false with a reason in the caller's
 * error string.
 */
#include "startup/image.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/bytes.h"

namespace zv::image {

const char* const kBlockNames[kBlockCount] = {"code block", "link records", "data block", "relocation stream"};
const char* const kDevelopmentFiles[kBlockCount] = {"code1.dat", "code2.dat", "data1.dat", "data2.dat"};
const char* const kResourceFile = "data3.dat";

static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static std::string format(const char* fmt, ...) {
  // vsnprintf cuts a longer message to 511 characters.
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  return text;
}

bool splitPacked(const uint8_t* bytes, size_t size, BlockView (&blocks)[kBlockCount], std::string& error) {
  size_t at = 0;
  for (int b = 0; b < kBlockCount; ++b) {
    // Comparing with what remains keeps at + 4 from wrapping. For example, with a 10-byte file
    // whose first block is 4 bytes, at reaches 8 and the next length is refused.
    if (size - at < 4) {
      error = format("the image ends before the length of its %s", kBlockNames[b]);
      return false;
    }
    uint32_t length = le32(bytes + at);
    at += 4;
    if (length > size - at) {
      error = format("its %s (%u bytes) runs past the end of the file", kBlockNames[b], length);
      return false;
    }
    blocks[b].bytes = bytes + at;
    blocks[b].length = length;
    at += length;
  }
  return true;
}

// Kind 1 is the kind byte, a u32 chain head, a u8 name length and the name's bytes. Kind 2 is the
// kind byte and a u32 code offset. Any other kind is one byte.
bool LinkReader::next(LinkRecord& record, std::string& error) {
  if (position_ >= length_) return false;
  const uint8_t* p = bytes_ + position_;
  const uint32_t left = length_ - position_;
  record.position = position_;
  record.kind = p[0];
  record.offset = 0;
  record.name.clear();
  if (record.kind == kNamedImport) {
    // left - 6 is only reached once left is at least 6, so it cannot wrap.
    if (left < 6 || left - 6 < p[5]) {
      error = format("the link record at byte %u runs past the end of the link records", position_);
      return false;
    }
    record.offset = le32(p + 1);
    const uint8_t n = p[5];
    // The name stops at its first zero byte, but the position still skips all n bytes. With n = 5
    // and bytes "ab\0cd", the name is "ab" and the position moves 11.
    const void* zero = std::memchr(p + 6, 0, n);
    record.name.assign(reinterpret_cast<const char*>(p + 6),
                       zero ? static_cast<const uint8_t*>(zero) - (p + 6) : n);
    position_ += 6 + n;
  } else if (record.kind == kDataFixup) {
    if (left < 5) {
      error = format("the link record at byte %u runs past the end of the link records", position_);
      return false;
    }
    record.offset = le32(p + 1);
    position_ += 5;
  } else {
    position_ += 1;
  }
  return true;
}

bool writeNamedImport(std::vector<uint8_t>& links, uint32_t chainHead, std::string_view name) {
  // The length has to fit the record's single length byte.
  if (name.size() > 255) return false;
  links.push_back(kNamedImport);
  appendLe32(links, chainHead);
  links.push_back(uint8_t(name.size()));
  links.insert(links.end(), name.begin(), name.end());
  return true;
}

void writeDataFixup(std::vector<uint8_t>& links, uint32_t codeOffset) {
  links.push_back(kDataFixup);
  appendLe32(links, codeOffset);
}

bool SiteMap::claim(uint32_t offset) {
  // Testing the remaining length first keeps offset + 4 from wrapping. All four bits are tested
  // before any is set, so a refused claim marks nothing.
  if (offset > length_ || length_ - offset < 4) return false;
  for (uint32_t i = offset; i < offset + 4; ++i)
    if (used_[i >> 5] & (1u << (i & 31))) return false;
  for (uint32_t i = offset; i < offset + 4; ++i) used_[i >> 5] |= 1u << (i & 31);
  return true;
}

bool checkChain(const uint8_t* code, uint32_t codeLength, uint32_t head, const std::string& name,
                SiteMap& sites, std::string& error) {
  // Each site's four bytes hold the offset of the next site, and 0 ends the chain. A site met
  // twice is already claimed, which is how a loop is caught.
  for (uint32_t site = head; site != 0; site = le32(code + site)) {
    if (site > codeLength || codeLength - site < 4) {
      error = format("a call of %s at code offset 0x%X lies outside the code block", name.c_str(), site);
      return false;
    }
    if (!sites.claim(site)) {
      error = format("the calls of %s loop or overlap at code offset 0x%X", name.c_str(), site);
      return false;
    }
  }
  return true;
}

void patchChain(uint8_t* code, uint32_t codeBase, uint32_t head, uint32_t routine) {
  for (uint32_t site = head; site != 0;) {
    // Read before the site is overwritten with its displacement.
    uint32_t next = le32(code + site);
    // The displacement counts from the end of the 4-byte field. With codeBase 0x400000, site 0x10
    // and routine 0x401000, it is 0x401000 - 0x400014 = 0xFEC.
    putLe32(code + site, routine - (codeBase + site + 4));
    site = next;
  }
}

bool link(uint8_t* code, uint32_t codeLength, uint32_t codeBase, const uint8_t* links,
          uint32_t linksLength, uint32_t dataBase, LinkTarget& target, std::string& error) {
  // Cleared so that the final error.empty() tells the end of the records from a reader failure.
  error.clear();
  SiteMap sites(codeLength);
  LinkReader reader(links, linksLength);
  LinkRecord r;
  while (reader.next(r, error)) {
    if (r.kind == kDataFixup) {
      if (!sites.claim(r.offset)) {
        error = format("the data fix-up at code offset 0x%X lies outside the code block or overlaps another",
                       r.offset);
        return false;
      }
      putLe32(code + r.offset, le32(code + r.offset) + dataBase);
      continue;
    }
    if (r.kind != kNamedImport) continue;
    // Every chain is claimed before its name is looked at, so deferred chains are checked here
    // too, although they are not written.
    if (!checkChain(code, codeLength, r.offset, r.name, sites, error)) return false;
    uint32_t routine;
    // "!Xlib!fn" asks for library "lib" and routine "fn". Without a second '!', the whole rest is
    // the library name and the routine name is empty.
    if (r.name.size() >= 2 && r.name[0] == '!' && r.name[1] == 'X') {
      const size_t bang = r.name.find('!', 2);
      const std::string library = r.name.substr(2, bang == std::string::npos ? std::string::npos : bang - 2);
      const std::string name = bang == std::string::npos ? std::string() : r.name.substr(bang + 1);
      routine = target.libraryRoutine(library, name, error);
      if (!routine) return false;
    } else if (!r.name.empty() && r.name[0] == '!') {
      // The chain is left unwritten for the deferred pass.
      target.defer(r.name.substr(1), r.offset);
      continue;
    } else {
      routine = target.service(r.name);
      if (!routine) routine = target.missingService(r.name);
    }
    patchChain(code, codeBase, r.offset, routine);
  }
  return error.empty();
}

bool relocate(uint8_t* data, uint32_t dataLength, const uint8_t* stream, uint32_t streamLength,
              uint32_t codeBase, uint32_t dataBase, std::string& error) {
  // Kept 64-bit so that cursor + 4 * words cannot wrap.
  uint64_t cursor = 0;
  // A trailing odd byte is ignored.
  const uint32_t count = streamLength / 2;
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t n = uint16_t(stream[2 * i] | stream[2 * i + 1] << 8);
    if ((n & 0xF000) == 0x8000) {
      // A skip opcode moves the cursor by its low 12 bits plus one bytes. A skip past the end is
      // only caught by the next write.
      cursor += (n & 0x0FFF) + 1;
      continue;
    }
    uint32_t base;
    switch (n & 0xFE00) {
      case 0x4000:
      case 0x4600: base = codeBase; break;
      case 0x4200: base = dataBase; break;
      // Any other opcode is passed over without moving the cursor.
      default: continue;
    }
    // From 1 to 512 words. For example, 0x4203 adds the data base to 4 words and moves the cursor
    // 16 bytes.
    const uint32_t words = (n & 0x01FF) + 1;
    if (cursor + 4ull * words > dataLength) {
      error = format("relocation opcode %u (0x%04X) runs past the end of the data block", i, n);
      return false;
    }
    for (uint32_t w = 0; w < words; ++w, cursor += 4) {
      uint8_t* p = data + cursor;
      putLe32(p, le32(p) + base);
    }
  }
  return true;
}

}  // namespace zv::image
