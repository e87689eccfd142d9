// The collation table that orders text in keys.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::db {

extern const uint8_t kCollation[256];

// Each byte's weight, then the 0x00 terminator.
inline void appendCollated(std::string& key, std::string_view text) {
  for (unsigned char c : text) key.push_back(char(kCollation[c]));
  key.push_back('\0');
}

}  // namespace zv::db
