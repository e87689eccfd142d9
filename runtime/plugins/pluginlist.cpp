/*
 * Walks a chain of little-endian plug-in records inside a byte block that the caller supplies, and
 * checks each record's address, length and name before adding a view of it to the output. The
 * views point into the block, so they last only as long as it does. Win32InstallPlugins only
 * stores the chain's address, which recordedPluginList returns.
 */
#include "plugins/pluginlist.h"

#include <cstring>

namespace zv {

namespace {

// Zero until Win32InstallPlugins stores an address, since it has static storage.
uint32_t recordedList;

uint32_t readU32(const uint8_t* p) {
  // Builds the word least significant byte first, whatever the host's byte order or the pointer's
  // alignment; bytes 10 20 00 00 give 0x2010.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool plainFileName(const std::string& name) {
  // Refuses an empty name, "." and "..", and any name holding a separator, a drive colon or a NUL.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '\\' || c == '/' || c == ':' || c == 0) return false;
  return true;
}

}  // namespace

bool readPluginList(uint32_t list, const uint8_t* block, uint32_t size, std::vector<EmbeddedPlugin>& out,
                    std::string& error) {
  out.clear();
  const uint32_t base = uint32_t(reinterpret_cast<uintptr_t>(block));
  // Every record takes at least its header, so a longer chain must revisit one.
  const uint32_t most = size / kPluginRecordHeader;
  for (uint32_t at = list; at; ) {
    if (out.size() >= most) {
      error = "loops back on itself";
      return false;
    }
    // The offset wraps when at lies below base, so the condition tests at < base first. Requiring
    // 13 bytes left keeps the whole header inside the block.
    const uint32_t offset = at - base;
    if (at < base || offset > size || size - offset < kPluginRecordHeader) {
      error = "has record " + std::to_string(out.size() + 1) + " outside the data block";
      return false;
    }
    const uint8_t* record = block + offset;
    const uint32_t length = readU32(record + 4);
    const uint8_t nameLength = record[12];
    // The length counts the zero word (4 bytes), the name-length byte (1) and the name. A 9-byte
    // name with length 13 is refused, and this check also stops L - n - 5 from wrapping below.
    if (length < uint32_t(nameLength) + 5) {
      error = "has record " + std::to_string(out.size() + 1) + " whose length does not cover its name";
      return false;
    }
    // The record ends at offset + 8 + length. The header check already left at least 13 bytes, so
    // size - offset - 8 cannot wrap.
    if (length > size - offset - 8) {
      error = "has record " + std::to_string(out.size() + 1) + " whose library runs past the data block";
      return false;
    }
    EmbeddedPlugin p;
    p.name.assign(reinterpret_cast<const char*>(record + kPluginRecordHeader), nameLength);
    if (!plainFileName(p.name)) {
      error = "has record " + std::to_string(out.size() + 1) + " whose name is not a plain file name";
      return false;
    }
    p.library = record + kPluginRecordHeader + nameLength;
    // For "a.dll" with a 4-byte library, L is 14, so 14 - 5 - 5 leaves 4.
    p.length = length - nameLength - 5;
    out.push_back(std::move(p));
    // The next address comes from the record's first word; zero ends the loop.
    at = readU32(record);
  }
  return true;
}

uint32_t recordedPluginList() { return recordedList; }

}  // namespace zv

extern "C" void Win32InstallPlugins(uint32_t pluginList) { zv::recordedList = pluginList; }
