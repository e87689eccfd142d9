/*
 * Checks the foreign-data readers against hand-built blocks, including truncated, misplaced and
 * unterminated ones, and checks that a written file-drop block reads back as the same paths.
 */
#include "clipboard/foreigndata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// Only the low two bytes of the offset are set, enough for the offsets used here.
std::vector<uint8_t> header(uint32_t listOffset, bool wide) {
  std::vector<uint8_t> b(20, 0);
  b[0] = uint8_t(listOffset);
  b[1] = uint8_t(listOffset >> 8);
  b[16] = wide ? 1 : 0;
  return b;
}

std::vector<uint8_t> ansiList(const std::string& joined) {
  std::vector<uint8_t> b = header(20, false);
  b.insert(b.end(), joined.begin(), joined.end());
  return b;
}

std::vector<uint8_t> wideList(const std::u16string& joined) {
  std::vector<uint8_t> b = header(20, true);
  for (char16_t u : joined) b.push_back(uint8_t(u)), b.push_back(uint8_t(u >> 8));
  return b;
}

// Tests stand in for the system's conversion: ASCII only, '?' otherwise.
std::string asciiOf(std::u16string_view w) {
  std::string out;
  for (char16_t u : w) out.push_back(u < 0x80 ? char(u) : '?');
  return out;
}

struct FileListCase {
  const char* name;
  std::vector<uint8_t> block;
  bool read;
  std::vector<std::string> paths;
};

TEST(ForeignData, FileListsAreReadInsideTheirBlock) {
  using std::string_literals::operator""s;
  // Offset 200 lies past a 20-byte block, and offset 4 falls inside the header.
  std::vector<uint8_t> pastEnd = header(200, false);
  std::vector<uint8_t> intoHeader = header(4, false);
  const FileListCase cases[] = {
      {"ansi", ansiList("C:\\a.txt\0D:\\b.jpg\0\0"s), true, {"C:\\a.txt", "D:\\b.jpg"}},
      {"wide", wideList(u"C:\\x.txt\0C:\\\u00e9.txt\0\0"s), true, {"C:\\x.txt", "C:\\?.txt"}},
      {"empty list", ansiList("\0"s), true, {}},
      {"last path unterminated", ansiList("C:\\a\0C:\\b"s), true, {"C:\\a"}},
      {"no final empty path", ansiList("C:\\a\0"s), true, {"C:\\a"}},
      {"wide, odd last byte", [] { auto b = wideList(u"C:\\a\0"s); b.push_back('Z'); return b; }(), true, {"C:\\a"}},
      {"wide, unterminated", wideList(u"C:\\abc"s), true, {}},
      {"list past the end", pastEnd, false, {}},
      {"list inside the header", intoHeader, false, {}},
      {"short header", std::vector<uint8_t>(19, 0), false, {}},
  };
  for (const FileListCase& c : cases) {
    std::vector<std::string> paths;
    EXPECT_EQ(foreignFileList(c.block.data(), c.block.size(), asciiOf, paths), c.read) << c.name;
    EXPECT_EQ(paths, c.paths) << c.name;
  }
}

TEST(ForeignData, FileListBlocksReadBack) {
  const std::vector<std::string> paths = {"C:\\one.txt", "Z:\\tmp\\two"};
  const std::vector<uint8_t> block = fileListBlock(paths);
  std::vector<std::string> back;
  ASSERT_TRUE(foreignFileList(block.data(), block.size(), asciiOf, back));
  EXPECT_EQ(back, paths);
}

TEST(ForeignData, TextEndsAtTheFirstZeroOrAtTheBlocksEnd) {
  const uint8_t withZero[] = {'a', 'b', 0, 'c'};
  const uint8_t withoutZero[] = {'x', 'y', 'z'};
  EXPECT_EQ(foreignText(withZero, sizeof withZero), "ab");
  EXPECT_EQ(foreignText(withoutZero, sizeof withoutZero), "xyz");
  EXPECT_EQ(foreignText(withoutZero, 0), "");
  EXPECT_EQ(foreignText(nullptr, 5), "");
}

TEST(ForeignData, DibsMustFitTheirBlock) {
  const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  std::vector<uint8_t> file = writeBmpFile(pixels, 2, 2);
  // The DIB is the BMP file minus its 14-byte file header.
  std::vector<uint8_t> dib(file.begin() + 14, file.end());
  DecodedImage image;
  ASSERT_TRUE(foreignDib(dib.data(), dib.size(), image));
  EXPECT_EQ(image.pixels, std::vector<uint32_t>(pixels, pixels + 4));
  // One byte short of the bits fails, as does 39 bytes, shorter than a 40-byte BITMAPINFOHEADER,
  // and 3 bytes, below the four that foreignDib requires.
  EXPECT_FALSE(foreignDib(dib.data(), dib.size() - 1, image));
  EXPECT_FALSE(foreignDib(dib.data(), 39, image));
  EXPECT_FALSE(foreignDib(dib.data(), 3, image));
}

}  // namespace
}  // namespace zv
