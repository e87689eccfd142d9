/*
 * Checks splitCommandLine against empty and all-space lines, quoted paths with spaces, extra
 * spaces, an unterminated quote and an empty quoted item.
 */
#include "startup/documents.h"

#include <gtest/gtest.h>

namespace {

using zv::splitCommandLine;

TEST(CommandLine, SplitsIntoDocumentPaths) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {}},
      {"   ", {}},
      {"a.txt", {"a.txt"}},
      {"C:\\a.txt \"C:\\My Files\\b.txt\"", {"C:\\a.txt", "C:\\My Files\\b.txt"}},
      {"  one   two ", {"one", "two"}},
      {"\"unterminated quote", {"unterminated quote"}},
      {"\"\" x", {"", "x"}},
  };
  // The failing case's line is printed with the mismatch.
  for (const auto& [line, items] : cases) EXPECT_EQ(splitCommandLine(line), items) << line;
}

}  // namespace
