/*
 * Checks the path functions on tables of plain paths and on Shift_JIS names whose second byte is
 * that of "\". Each test first sets the code page the functions see through zvtest::usePage. The
 * double-byte test is skipped when usePage(true) reports that no double-byte page is available. It
 * switches back to the single-byte page at its end.
 */
#include "files/path.h"

#include <gtest/gtest.h>

#include "text/texttestpage.h"

namespace {

using zv::childPath;
using zv::joinPath;
using zv::parentPath;

// 表 and ソ in Shift_JIS: both end in the byte of "\".
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

// One row: the input, the expected drive, directory and name from splitPath, and the expected
// parentPath.
struct SplitCase {
  const char* path;
  const char* drive;
  const char* directory;
  const char* name;
  const char* parent;
};

TEST(Path, SplitsAndFindsParents) {
  zvtest::usePage(false);
  // "C:" and "C:\" split alike, and a bare name serves as its own directory, name and parent.
  const SplitCase cases[] = {
      {"C:\\a\\b.txt", "C:\\", "a\\", "b.txt", "C:\\a"},
      {"C:\\b.txt", "C:", "", "b.txt", "C:"},
      {"C:", "C:", "", "C:", "C:"},
      {"C:\\", "C:", "", "C:", "C:"},
      {"C:\\a\\b\\", "C:\\", "a\\", "b", "C:\\a"},
      {"C:\\x\\y\\z", "C:\\", "x\\y\\", "z", "C:\\x\\y"},
      {"b.txt", "", "b.txt", "b.txt", "b.txt"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    zv::PathParts p = zv::splitPath(c.path);
    EXPECT_EQ(p.drive, c.drive);
    EXPECT_EQ(p.directory, c.directory);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(parentPath(c.path), c.parent);
  }
}

TEST(Path, ChildNeverDoublesTheSeparator) {
  zvtest::usePage(false);
  EXPECT_EQ(childPath("C:\\a", "x"), "C:\\a\\x");
  EXPECT_EQ(childPath("C:\\a\\", "x"), "C:\\a\\x");
  EXPECT_EQ(childPath("C:", "x"), "C:\\x");
}

TEST(Path, JoinPutsTheNameInTheBasesFolder) {
  zvtest::usePage(false);
  EXPECT_EQ(joinPath("C:\\app\\zvrt.exe", "data.txt"), "C:\\app\\data.txt");
  EXPECT_EQ(joinPath("C:\\app\\zvrt.exe", "sub\\data.txt"), "C:\\app\\sub\\data.txt");
  EXPECT_EQ(joinPath("C:\\app\\zvrt.exe", "\\root.txt"), "C:\\root.txt");
  EXPECT_EQ(joinPath("C:\\app\\zvrt.exe", "D:\\other\\x"), "D:\\other\\x");
  // With the base at the root, the new name goes beside it.
  EXPECT_EQ(joinPath("C:\\old.txt", "new.txt"), "C:\\new.txt");
  // The trailing separator of the name is dropped from the result.
  EXPECT_EQ(joinPath("C:\\app\\zvrt.exe", "folder\\"), "C:\\app\\folder");
}

TEST(Path, SamePathIgnoresCase) {
  zvtest::usePage(false);
  EXPECT_TRUE(zv::samePath("c:\\Data", "C:\\DATA"));
  EXPECT_FALSE(zv::samePath("C:\\data1", "C:\\data2"));
}

// Under code page 932 a trailing 0x5C that ends a double-byte character is
// part of the name, not a separator.
TEST(Path, DoubleByteCharactersEndingInTheSeparatorByteStayWhole) {
  if (!zvtest::usePage(true)) GTEST_SKIP() << "the system page is not double-byte";
  const std::string folder = "C:\\" + kHyo;
  // The path ends in the byte 0x5C, but only as the second byte of 表.
  EXPECT_FALSE(zv::endsWithSeparator(folder));
  EXPECT_EQ(zv::withoutTrailingSeparators(folder), folder);
  // A real separator after 表 is still removed, leaving the character whole.
  EXPECT_EQ(zv::withoutTrailingSeparators(folder + "\\"), folder);
  EXPECT_EQ(childPath(folder, kSo + ".txt"), folder + "\\" + kSo + ".txt");

  const std::string file = folder + "\\" + kSo;
  zv::PathParts p = zv::splitPath(file);
  EXPECT_EQ(p.directory, kHyo + "\\");
  EXPECT_EQ(p.name, kSo);
  EXPECT_EQ(parentPath(file), folder);
  // The folder sits at the root, so its parent is the bare drive.
  EXPECT_EQ(parentPath(folder), "C:");
  EXPECT_EQ(joinPath(file, "x"), folder + "\\x");
  // A name whose second byte is 0x5C followed by a lower-case letter's byte
  // must not fold into another name.
  EXPECT_FALSE(zv::samePath("C:\\\x83\x61", "C:\\\x83\x41"));
  // Restores the single-byte page so later tests see the same page as the other cases here.
  zvtest::usePage(false);
}

}  // namespace
