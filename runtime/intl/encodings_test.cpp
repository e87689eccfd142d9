/*
 * Checks the encoding table and the converter rule through encodings.h alone: base and format to
 * code page for table rows, the Unicode formats and unknown bases, then which pairs of encodings
 * yield a converter and that a pair made holds exactly the two mapped code pages.
 */
#include "intl/encodings.h"

#include <gtest/gtest.h>

namespace zv::intl {
namespace {

TEST(Encodings, BaseToCodePage) {
  // Cases cover a format ignored outside Unicode (0x500 format 7 gives 1252) and a Unicode base
  // with an unmapped format.
  const struct {
    uint32_t base, format;
    int32_t codePage;
  } cases[] = {
      {0x000, 0, 10000}, {0x001, 0, 10001}, {0x023, 0, 10081}, {0x025, 0, 10079}, {0x100, 0, 1200},
      {0x101, 1, 65000}, {0x103, 2, 65001}, {0x100, 3, kNoCodePage},          {0x206, 0, 708},
      {0x41D, 0, 874},   {0x420, 0, 932},   {0x500, 0, 1252},  {0x508, 0, 1258},  {0x510, 0, 1361},
      {0x600, 0, 1252},  {0x631, 0, 936},   {0x820, 0, 900001}, {0x920, 0, 900000}, {0xA01, 0, 932},
      {0xC01, 0, 37},    {0xC02, 0, 37},    {0x500, 7, 1252},  {0x002, 0, kNoCodePage},
      {0x999, 0, kNoCodePage},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codePageOfEncoding(c.base, c.format), c.codePage) << std::hex << c.base << " format " << c.format;
}

TEST(Encodings, ConverterCreation) {
  // The Japanese family needs no system support; UTF-8 and the internal
  // pages are usable at once; a base without a code page pairs only with
  // itself.
  const struct {
    const char* what;
    uint32_t sourceBase, sourceFormat, targetBase, targetFormat;
    bool made;
  } cases[] = {
      {"EUC-JP to ISO-2022-JP", 0x920, 0, 0x820, 0, true},
      {"Shift_JIS to EUC-JP", 0xA01, 0, 0x920, 0, true},
      {"UTF-16 to EUC-JP", 0x100, 0, 0x920, 0, true},
      {"UTF-8 to Windows Latin 1", 0x103, 2, 0x500, 0, true},
      {"unknown to itself", 0x999, 0, 0x999, 0, true},
      {"unknown to UTF-8", 0x999, 0, 0x103, 2, false},
      {"Unicode without a format to UTF-8", 0x100, 9, 0x103, 2, false},
  };
  for (const auto& c : cases) {
    const auto pair = converterCodePages(c.sourceBase, c.sourceFormat, c.targetBase, c.targetFormat);
    EXPECT_EQ(pair.has_value(), c.made) << c.what;
    if (pair) {
      EXPECT_EQ(pair->source, codePageOfEncoding(c.sourceBase, c.sourceFormat)) << c.what;
      EXPECT_EQ(pair->target, codePageOfEncoding(c.targetBase, c.targetFormat)) << c.what;
    }
  }
  EXPECT_FALSE(isUsableCodePage(kNoCodePage));
  // 1252 and 12345 are outside the runtime's own set, so these two expectations depend on what the
  // system reports as valid.
  EXPECT_TRUE(isUsableCodePage(1252));
  EXPECT_FALSE(isUsableCodePage(12345));
}

}  // namespace
}  // namespace zv::intl
