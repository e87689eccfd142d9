#include "intl/widechar.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "intl/textconvert.h"

namespace zv::intl {
namespace {

// The reason UTF-16 is decoded by the runtime itself: the system's
// multi-byte call refuses code page 1200.
TEST(SystemWideChar, RefusesUtf16AsMultiByte) {
  std::u16string wide;
  EXPECT_FALSE(sys::multiByteToWideChar(1200, std::string("a\0", 2), wide));
  std::string out;
  EXPECT_EQ(convertText(1200, 65001, std::string("a\0", 2), out), ConvertOutcome::Converted);
  EXPECT_EQ(out, "a");
}

TEST(SystemWideChar, ValidCodePages) {
  for (int32_t cp : {37, 437, 850, 932, 936, 949, 950, 1250, 1252, 1258, 1361, 10000, 65000, 65001})
    EXPECT_TRUE(sys::isValidCodePage(cp)) << cp;
  for (int32_t cp : {0, -1, 12345, 900000, 900001}) EXPECT_FALSE(sys::isValidCodePage(cp)) << cp;
}

// Conversions name their code pages; the system's own (ANSI) code page
// plays no part.  The suite also runs under a Japanese locale, where it is
// 932: the same results must come out.
TEST(SystemWideChar, IndependentOfTheSystemCodePage) {
  const char* lang = std::getenv("LANG");
  if (lang && std::strncmp(lang, "ja_JP", 5) == 0) {
    EXPECT_EQ(GetACP(), 932u);
  }
  std::string out;
  EXPECT_EQ(convertText(932, 1252, "abc", out), ConvertOutcome::Converted);
  EXPECT_EQ(out, "abc");
  EXPECT_EQ(convertText(1252, 65001, "\xe9", out), ConvertOutcome::Converted);
  EXPECT_EQ(out, "\xc3\xa9");
  EXPECT_EQ(convertText(65001, 932, "\xe6\x97\xa5", out), ConvertOutcome::Converted);
  EXPECT_EQ(out, "\x93\xfa");
}

}  // namespace
}  // namespace zv::intl
