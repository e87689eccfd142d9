// The embedded plug-in list: the chain of libraries that an image carries in
// its data block, and Win32InstallPlugins, which only records where it is.
//
// A record, little-endian: next record's address (0 ends the chain), length
// L of the bytes from offset 8 to the record's end, a zero word, the file
// name's length n, the name, then the library's L - n - 5 bytes.  Addresses
// are absolute (the data block has been relocated).
//
// The reader knows bytes only: it is given the block that the list must lie
// in and checks every record against it, so that the runtime, the tests and
// the fuzzer share it.  A record whose name could leave the folder it is
// written to (a separator, a drive, "." or "..") is refused as damaged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct EmbeddedPlugin {
  std::string name;
  const uint8_t* library;
  uint32_t length;
};

constexpr uint32_t kPluginRecordHeader = 13;  // next, length, zero, name length

// Reads the chain that starts at `list` inside [block, block + size).  A null
// list is an empty one.  False, with the reason (worded to follow "its
// plug-in list "), when a record lies outside the block, its length does not
// cover its name or its library runs past the block, its name is not a plain
// file name, or the chain loops.
bool readPluginList(uint32_t list, const uint8_t* block, uint32_t size, std::vector<EmbeddedPlugin>& out,
                    std::string& error);

// The address that Win32InstallPlugins recorded (0 when it was not called).
uint32_t recordedPluginList();

}  // namespace zv

extern "C" void Win32InstallPlugins(uint32_t pluginList);
