// What the system's comparison adds to the host stand-in: the locale's
// collation (punctuation before letters, accented letters beside their base
// letter, case folded beyond ASCII).
#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>

#include "text/string.h"

namespace {

TEST(LocaleCompare, FollowsTheLocaleCollation) {
  if (GetACP() != 1252) GTEST_SKIP() << "cases are written for code page 1252";
  struct Case {
    std::string_view a, b;
    int32_t order;
  } cases[] = {
      {"a_", "aB", -1},         // bytes would say 0x5F > 0x42
      {"\xE9", "\xC9", 0},      // e acute, either case
      {"\xE9", "f", -1},        // bytes would say 0xE9 > 0x66
      {{"a\0b", 3}, {"a\0c", 3}, -1},  // the bytes after a NUL take part
  };
  for (const Case& c : cases) {
    zv::STRING a = zv::stringMake(c.a.data(), int32_t(c.a.size()));
    zv::STRING b = zv::stringMake(c.b.data(), int32_t(c.b.size()));
    EXPECT_EQ(RuntimeStringCompare(a, b), c.order) << c.a << " vs " << c.b;
    zv::stringUnlock(a);
    zv::stringUnlock(b);
  }
}

}  // namespace
