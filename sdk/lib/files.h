// Whole-file reads and writes for the host tools.
//
// Every failure comes back as false with a message that names the file; no
// tool reads or writes a file any other way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"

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

}  // namespace zv::sdk
