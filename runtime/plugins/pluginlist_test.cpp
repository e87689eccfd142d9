/*
 * Tests readPluginList on blocks built in memory by ListBlock, which lays out records at real
 * addresses and links each new one to the one before. The tests cover chain order, the empty list,
 * each kind of damage with its exact message, a library ending at the block's end, a list lying
 * before the block, and Win32InstallPlugins only storing its argument.
 */
#include "plugins/pluginlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A data block holding a plug-in list, records laid out one after another
// at 4-byte boundaries; addresses are those of the block in memory.
struct ListBlock {
  // Bytes that add does not write stay 0xEE, not zero, so a read past what a record wrote never
  // looks like a chain end by accident.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(4096, 0xEE);
  uint32_t used = 16;  // the list does not start the block
  std::vector<uint32_t> records;

  // Truncates the pointer to 32 bits, as readPluginList does with its block, so both compute the
  // same offsets.
  uint32_t address(uint32_t offset) const { return uint32_t(reinterpret_cast<uintptr_t>(bytes.data())) + offset; }
  void put(uint32_t offset, uint32_t v) { std::memcpy(&bytes[offset], &v, 4); }

  // A record whose length word says `length` (by default the right one).
  uint32_t add(const std::string& name, const std::string& library, int64_t length = -1) {
    const uint32_t at = used;
    put(at, 0);
    // The default length covers the zero word, the name-length byte, the name and the library;
    // "a.dll" with "MZ" gives 12.
    put(at + 4, length < 0 ? uint32_t(5 + name.size() + library.size()) : uint32_t(length));
    put(at + 8, 0);
    bytes[at + 12] = uint8_t(name.size());
    std::memcpy(&bytes[at + 13], name.data(), name.size());
    std::memcpy(&bytes[at + 13 + name.size()], library.data(), library.size());
    // Rounds the next start up to 4 bytes: a record at 16 for "alpha.dll" and "MZ-alpha" ends at
    // 46, so the next record starts at 48.
    used = (at + 13 + uint32_t(name.size() + library.size()) + 3) & ~3u;
    // Points the previous record's next word at this one; the new record's own next stays 0, so it
    // ends the chain.
    if (!records.empty()) put(records.back(), address(at));
    records.push_back(at);
    return at;
  }
  // With no records the head is 0, which readPluginList takes as an empty list.
  uint32_t head() const { return records.empty() ? 0 : address(records.front()); }

  // A size of 0 means the whole 4096 bytes; tests pass a smaller size to move the block's end onto
  // a record.
  bool read(std::vector<zv::EmbeddedPlugin>& out, std::string& error, uint32_t size = 0) const {
    return zv::readPluginList(head(), bytes.data(), size ? size : uint32_t(bytes.size()), out, error);
  }
};

TEST(PluginList, RecordsInChainOrder) {
  ListBlock b;
  b.add("alpha.dll", "MZ-alpha");
  b.add("b.dll", "");
  b.add("gamma.dll", std::string(300, 'g'));
  std::vector<zv::EmbeddedPlugin> list;
  std::string error;
  ASSERT_TRUE(b.read(list, error)) << error;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "alpha.dll");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[0].library), list[0].length), "MZ-alpha");
  EXPECT_EQ(list[1].name, "b.dll");
  EXPECT_EQ(list[1].length, 0u);
  EXPECT_EQ(list[2].length, 300u);
  // gamma's library follows its 13-byte header and its 9-byte name.
  EXPECT_EQ(list[2].library, b.bytes.data() + b.records[2] + 13 + 9);
}

TEST(PluginList, NullListIsEmpty) {
  ListBlock b;
  // The list starts with one element, so the test shows that the reader clears the output.
  std::vector<zv::EmbeddedPlugin> list(1);
  std::string error;
  EXPECT_TRUE(zv::readPluginList(0, b.bytes.data(), uint32_t(b.bytes.size()), list, error));
  EXPECT_TRUE(list.empty());
}

// Lengths 13 and 4 are both below the name's n + 5 and are caught before the subtraction.
// 0xFFFFFFF0 passes that check and fails the block check. A next address of 4096 - 12 leaves 12
// bytes, one fewer than a header needs.
TEST(PluginList, DamagedRecordsAreRefused) {
  struct Case {
    const char* what;
    void (*damage)(ListBlock&);
    const char* reason;
  } cases[] = {
      {"length shorter than name", [](ListBlock& b) { b.add("alpha.dll", "MZ", 5 + 8); },
       "has record 1 whose length does not cover its name"},
      {"length of 4 (underflows)", [](ListBlock& b) { b.add("a.dll", "MZ", 4); },
       "has record 1 whose length does not cover its name"},
      {"library past the block", [](ListBlock& b) { b.add("a.dll", "MZ", 5000); },
       "has record 1 whose library runs past the data block"},
      {"huge length", [](ListBlock& b) { b.add("a.dll", "MZ", 0xFFFFFFF0u); },
       "has record 1 whose library runs past the data block"},
      {"next outside", [](ListBlock& b) { b.put(b.add("a.dll", "MZ"), 0x10); },
       "has record 2 outside the data block"},
      {"next at the very end", [](ListBlock& b) { b.put(b.add("a.dll", "MZ"), b.address(4096 - 12)); },
       "has record 2 outside the data block"},
      {"loop",
       [](ListBlock& b) {
         // A record that points to itself is read again and again until the count reaches 4096 /
         // 13 = 315, and then the chain is refused as a loop.
         const uint32_t at = b.add("a.dll", "MZ");
         b.put(at, b.address(at));
       },
       "loops back on itself"},
      {"path in name", [](ListBlock& b) { b.add("..\\evil.dll", "MZ"); },
       "has record 1 whose name is not a plain file name"},
      {"drive in name", [](ListBlock& b) { b.add("C:evil.dll", "MZ"); },
       "has record 1 whose name is not a plain file name"},
      {"slash in name", [](ListBlock& b) { b.add("sub/evil.dll", "MZ"); },
       "has record 1 whose name is not a plain file name"},
      {"dot dot", [](ListBlock& b) { b.add("..", "MZ"); }, "has record 1 whose name is not a plain file name"},
      {"empty name", [](ListBlock& b) { b.add("", "MZ"); }, "has record 1 whose name is not a plain file name"},
  };
  // Each case damages a fresh block, so no damage carries over to the next case.
  for (const Case& c : cases) {
    ListBlock b;
    c.damage(b);
    std::vector<zv::EmbeddedPlugin> list;
    std::string error;
    EXPECT_FALSE(b.read(list, error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
}

TEST(PluginList, LibraryEndingExactlyAtTheBlockEnd) {
  ListBlock b;
  const uint32_t at = b.add("a.dll", "MZMZ");
  std::vector<zv::EmbeddedPlugin> list;
  std::string error;
  // The record starts at 16, and 16 + 13 + 5 + 4 = 38 is exactly its end. With 37, the 14-byte
  // length exceeds the 13 bytes left after offset 8.
  EXPECT_TRUE(b.read(list, error, at + 13 + 5 + 4)) << error;
  EXPECT_FALSE(b.read(list, error, at + 13 + 5 + 3));
}

TEST(PluginList, ListBeforeTheBlockIsRefused) {
  ListBlock b;
  b.add("a.dll", "MZ");
  std::vector<zv::EmbeddedPlugin> list;
  std::string error;
  // The same list, seen through a block that starts after it.
  EXPECT_FALSE(zv::readPluginList(b.head(), b.bytes.data() + 32, 1024, list, error));
  // The head lies 16 bytes into the buffer, below a block that starts at 32, so the first record
  // is refused.
  EXPECT_EQ(error, "has record 1 outside the data block");
}

TEST(PluginList, Win32InstallPluginsOnlyRecords) {
  // Only the stored address changes, and storing 0 brings back the value read before any call.
  Win32InstallPlugins(0x1234);
  EXPECT_EQ(zv::recordedPluginList(), 0x1234u);
  Win32InstallPlugins(0);
  EXPECT_EQ(zv::recordedPluginList(), 0u);
}

}  // namespace
