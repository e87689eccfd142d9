// Items of the resource block, read through the file system.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "startup/loader.h"

namespace {

// Appends v as four bytes, most significant first, so 3 becomes 00 00 00 03.
void putBig32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char(v >> (8 * i)));
}

TEST(ResourceBlock, ItemsAreFoundByNumberFromOne) {
  char tmp[MAX_PATH], old[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  GetCurrentDirectoryA(MAX_PATH, old);
  // The block is written under a relative name, so the test moves into a directory unique to this
  // process and goes back to the old one at the end.
  const std::string dir = std::string(tmp) + "zvres" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  SetCurrentDirectoryA(dir.c_str());

  // Three items: "first", an empty one, "third!".
  std::string block;
  // A count, then one word per item. The items' bytes start at 16 (4 + 3 × 4), and each expected
  // position is 16 plus the item's word. Items 2 and 3 therefore both sit at 21, which leaves item
  // 2 empty.
  putBig32(block, 3);
  putBig32(block, 0);
  putBig32(block, 5);
  putBig32(block, 5);
  block += "first";
  block += "third!";
  HANDLE f = CreateFileA("data3.dat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put;
  WriteFile(f, block.data(), DWORD(block.size()), &put, nullptr);
  CloseHandle(f);

  struct Case {
    int item;
    bool found;
    uint32_t position;
    const char* bytes;
  } cases[] = {{1, true, 16, "first"}, {2, true, 21, ""}, {3, true, 21, "third!"},
               {0, false, 0, ""},      {-1, false, 0, ""}, {4, false, 0, ""}};
  for (const Case& c : cases) {
    void* file = nullptr;
    uint32_t position = 0;
    // Items 0, -1 and 4 fall outside 1 to 3 and must not be found; ASSERT stops the loop at the
    // first mismatch.
    ASSERT_EQ(zv::openResourceItem(c.item, &file, &position), c.found) << c.item;
    if (!c.found) continue;
    EXPECT_EQ(position, c.position) << c.item;
    char got[16] = {};
    OVERLAPPED o{};
    // The read starts at the returned position through OVERLAPPED, not at the handle's current
    // file pointer; for the empty item it asks for zero bytes.
    o.Offset = position;
    DWORD n = 0;
    ReadFile(file, got, DWORD(std::strlen(c.bytes)), &n, &o);
    EXPECT_EQ(std::string(got, n), c.bytes) << c.item;
  }
  SetCurrentDirectoryA(old);
}

}  // namespace
