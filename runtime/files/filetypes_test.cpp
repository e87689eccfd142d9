/*
 * Checks the pure file type helpers against one fixed table that holds a repeated name, an entry
 * whose Mac type means any type, and one with neither extensions nor such a Mac type.
 */
#include "files/filetypes.h"

#include <gtest/gtest.h>

namespace {

using zv::FileTypeEntry;

const std::vector<FileTypeEntry> kTypes = {
    {"Text", "ZVED", "TEXT", ".txt;.text"},
    {"Log", "", "", ".log"},
    {"Any", "", "????", ""},
    {"Picture", "", "PICT", ".bmp"},
    {"Picture", "", "PICT", ".png"},
    {"Styled", "", "STYL", ""},
};

TEST(FileTypes, TypeScoresAnExtensionAboveEveryOtherEntry) {
  // ".LOG" still matches ".log", since extensions compare ignoring case.
  EXPECT_EQ(zv::fileTypeOf(kTypes, "C:\\a\\notes.LOG"), "Log");
  EXPECT_EQ(zv::fileTypeOf(kTypes, "C:\\a\\notes.text"), "Text");
  // Only the second "Picture" entry has ".png", but either entry gives the same name.
  EXPECT_EQ(zv::fileTypeOf(kTypes, "C:\\a\\x.png"), "Picture");
  // No extension matches: every entry scores 1 and the first wins.
  EXPECT_EQ(zv::fileTypeOf(kTypes, "C:\\a\\x.doc"), "Text");
  // An empty list has no best entry, so the answer is empty.
  EXPECT_EQ(zv::fileTypeOf({}, "C:\\a\\x.txt"), "");
}

// The s suffix keeps the embedded NULs in each expected std::string; a plain literal would stop at
// the first one.
TEST(FileTypes, FilterPairsEachNameWithThePatternsOfItsEntries) {
  using namespace std::string_literals;
  struct Case {
    const char* names;
    std::string filter;
    const char* defaultExtension;
  } cases[] = {
      {"Text", "Text\0*.txt;*.text\0\0"s, "txt"},
      {"text;Log", "text\0*.txt;*.text\0Log\0*.log\0\0"s, "log"},
      {"Picture", "Picture\0*.bmp;*.png\0\0"s, "bmp"},
      {"Any", "Any\0*.*\0\0"s, ""},
      {"Styled", "Styled\0\0\0"s, ""},
      {"Unknown", "Unknown\0\0\0"s, ""},
      {"", "\0"s, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    // "Styled" has no extension and a specific Mac type, so its pattern stays empty.
    zv::DialogFilter f = zv::dialogFilter(kTypes, c.names);
    EXPECT_EQ(f.filter, c.filter);
    EXPECT_EQ(f.defaultExtension, c.defaultExtension);
  }
}

TEST(FileTypes, VolumesCountFromCThenAAndB) {
  // Bits 0, 2 and 3 are A:, C: and D:, and A: comes after the letters from C: on.
  EXPECT_EQ(zv::volumeLetters((1u << 0) | (1u << 2) | (1u << 3)), "CDA");
  EXPECT_EQ(zv::volumeLetters(0), "");
  // This mask sets bits 0 to 25, every letter from A: to Z:.
  EXPECT_EQ(zv::volumeLetters(0x03FFFFFF), "CDEFGHIJKLMNOPQRSTUVWXYZAB");
}

}  // namespace
