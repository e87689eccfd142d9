// Whole-file reads and writes for the host tools, and the byte orders of the
// image's formats.
//
// Every failure comes back as false with a message that names the file; no
// tool reads or writes a file any other way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv::sdk {

using Bytes = std::vector<uint8_t>;

bool readFile(const std::string& path, Bytes& bytes, std::string& error);
bool writeFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& error);
inline bool writeFile(const std::string& path, const Bytes& bytes, std::string& error) {
  return writeFile(path, bytes.data(), bytes.size(), error);
}
bool isDirectory(const std::string& path);
// Makes the folder and any missing parents.
bool makeDirectory(const std::string& path, std::string& error);
bool fileExists(const std::string& path);
std::string joinPath(const std::string& dir, const std::string& name);

inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline void putLe16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void putLe32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void putBe16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
inline void putBe32(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace zv::sdk
