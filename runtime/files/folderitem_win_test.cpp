/*
 * Checks the Windows folder-item runtime against a real scratch folder. The areas covered are bare
 * drives, folder listing, lookup by name, copy and move, attributes, renaming, volumes, temporary
 * items and names in code page 932. Each test lays out files with the fixture's helpers (write,
 * path, item, contents) and makes folder items for them. It then calls the runtime's getters,
 * setters and actions and compares what they report with what is on disk. Items and strings a test
 * obtains are handed back with release or stringUnlock before it ends.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "files/filestest.h"
#include "files/streams.h"

namespace {

using FolderItemsOnDisk = zvtest::FileObjects;

// Makes a runtime string from the bytes of s, counted by size rather than ended by a zero byte;
// each caller gives it back with stringUnlock.
zv::STRING text(const std::string& s) { return zv::stringMake(s.data(), int32_t(s.size())); }

// Consumes f: returns its path, or "nil" for null, and unlocks it, so a getter's result can be
// passed straight in without a separate release.
std::string pathOf(zv::FolderItem* f) {
  if (!f) return "nil";
  std::string p = zv::folderItemPath(f);
  // The path is copied into p before the unlock, so it outlives the item.
  zv::unlockObject(&f->header);
  return p;
}

TEST_F(FolderItemsOnDisk, ADriveIsAFolderWithoutAskingTheDisk) {
  // No medium in D: need not be there: a bare drive is a folder all the same.
  zv::FolderItem* d = zv::newFolderItem("D:");
  EXPECT_TRUE(fileDirectoryGetter(d, 0));
  release(d);
}

TEST_F(FolderItemsOnDisk, ItemsCountFromOneAndSkipDotEntries) {
  write("a.txt", "a");
  write("b.txt", "b");
  std::filesystem::create_directory(folder_ / "sub");
  zv::FolderItem* f = zv::newFolderItem(folder_.string());
  // Two files and one folder make three; the dot entries the system lists are not counted.
  ASSERT_EQ(fileCountGetter(f, 0), 3);
  // Entries are numbered from 1 to the count, so index 0 and count + 1 (here 4) both give null.
  EXPECT_EQ(FolderItemItem(f, 0), nullptr);
  EXPECT_EQ(FolderItemItem(f, 4), nullptr);
  std::vector<std::string> names;
  for (int i = 1; i <= 3; ++i) {
    zv::FolderItem* e = FolderItemItem(f, i);
    ASSERT_NE(e, nullptr);
    names.push_back(take(fileNameGetter(e, 0)));
    release(e);
  }
  // Listing order is whatever the system returns, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
  release(f);
}

TEST_F(FolderItemsOnDisk, GetFolderItemNeedsAnExistingParentOnly) {
  // The parent of missing does not exist; the parent of fresh is the scratch folder, though
  // new.txt itself is not there yet.
  zv::STRING missing = text(path("nowhere\\x.txt"));
  zv::STRING fresh = text(path("new.txt"));
  EXPECT_EQ(RuntimeGetFolderItem(missing), nullptr);
  zv::FolderItem* f = RuntimeGetFolderItem(fresh);
  ASSERT_NE(f, nullptr);
  // An item is still given for a file not yet made; it only reports that it does not exist.
  EXPECT_FALSE(fileExistsGetter(f, 0));
  EXPECT_EQ(zv::folderItemPath(f), path("new.txt"));
  release(f);
  // A relative name is taken in the program's folder.
  zv::STRING relative = text("zv-no-such-folder\\x.txt");
  // The relative name is resolved beside the program, where the folder it names is expected to be
  // absent, so no item results.
  EXPECT_EQ(RuntimeGetFolderItem(relative), nullptr);
  for (zv::STRING s : {missing, fresh, relative}) zv::stringUnlock(s);
}

TEST_F(FolderItemsOnDisk, CopyIntoAFolderKeepsTheNameAndReplacesATarget) {
  write("src.txt", "new");
  std::filesystem::create_directory(folder_ / "dest");
  write("dest\\src.txt", "old contents");
  zv::FolderItem* src = item("src.txt");
  zv::FolderItem* dest = item("dest");
  // Copying onto a folder places the file inside it under its own name and overwrites the
  // dest\src.txt already there.
  FolderItemCopyFileTo(src, dest);
  EXPECT_EQ(contents("dest\\src.txt"), "new");
  zv::FolderItem* other = item("other.txt");
  // Moving onto a file item takes that item's path as the new name, and the source is gone
  // afterwards.
  FolderItemMoveFileTo(src, other);
  EXPECT_EQ(contents("other.txt"), "new");
  EXPECT_FALSE(fileExistsGetter(src, 0));
  for (zv::FolderItem* f : {src, dest, other}) release(f);
}

TEST_F(FolderItemsOnDisk, AttributesOfMissingFilesChangeNothing) {
  zv::FolderItem* missing = item("missing.txt");
  // Attribute setters on an absent file must neither create it nor fail; the checks below still
  // see it missing, not visible and of size 0.
  fileVisibleSetter(missing, 0, 0);
  fileLockedSetter(missing, 0, 1);
  EXPECT_FALSE(fileExistsGetter(missing, 0));
  EXPECT_FALSE(fileVisibleGetter(missing, 0));
  EXPECT_EQ(fileSizeGetter(missing, 0), 0);
  release(missing);

  write("f.txt", "12345");
  zv::FolderItem* f = item("f.txt");
  // Five bytes were written, so the size is 5.
  EXPECT_EQ(fileSizeGetter(f, 0), 5);
  EXPECT_TRUE(fileVisibleGetter(f, 0));
  // The locked flag is set and then cleared, and read back after each change.
  fileLockedSetter(f, 0, 1);
  EXPECT_TRUE(fileLockedGetter(f, 0));
  fileLockedSetter(f, 0, 0);
  EXPECT_FALSE(fileLockedGetter(f, 0));
  release(f);
}

TEST_F(FolderItemsOnDisk, AFailedRenameKeepsTheOldPath) {
  write("one.txt", "1");
  write("two.txt", "2");
  zv::FolderItem* f = item("one.txt");
  zv::STRING taken = text("two.txt"), fresh = text("three.txt");
  // two.txt already exists, so this rename fails and the item keeps its old path.
  fileNameSetter(f, 0, taken);
  EXPECT_EQ(zv::folderItemPath(f), path("one.txt"));
  EXPECT_TRUE(fileExistsGetter(f, 0));
  // A free name succeeds, and the item follows the file to its new path.
  fileNameSetter(f, 0, fresh);
  EXPECT_EQ(zv::folderItemPath(f), path("three.txt"));
  EXPECT_EQ(contents("three.txt"), "1");
  zv::stringUnlock(taken);
  zv::stringUnlock(fresh);
  release(f);
}

TEST_F(FolderItemsOnDisk, VolumesFollowTheDriveMask) {
  // Volumes are indexed from 0 to count - 1, unlike folder entries, so both n and -1 are out of
  // range.
  const int32_t n = getVolumeCount();
  ASSERT_GT(n, 0);
  EXPECT_EQ(getVolume(n), nullptr);
  EXPECT_EQ(getVolume(-1), nullptr);
  zv::FolderItem* first = getVolume(0);
  ASSERT_NE(first, nullptr);
  // A volume's path is a bare drive such as "C:": two bytes with no trailing separator.
  const std::string drive = zv::folderItemPath(first);
  EXPECT_EQ(drive.size(), 2u);
  EXPECT_EQ(drive[1], ':');
  release(first);
}

TEST_F(FolderItemsOnDisk, TemporaryItemsAreNewFilesInTheTemporaryFolder) {
  // The temporary item is a new file that already exists on disk, named with the "zvt" prefix
  // inside the folder that getTemporaryItemsFolder returns.
  zv::FolderItem* t = getTemporaryFolderItem();
  zv::FolderItem* folder = getTemporaryItemsFolder();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(fileExistsGetter(t, 0));
  EXPECT_EQ(take(fileNameGetter(t, 0)).substr(0, 3), "zvt");
  zv::FolderItem* parent = folderParentGetter(t, 0);
  // stringCompareText gives 0 when the parent's path and the folder's path match.
  EXPECT_EQ(zv::stringCompareText(parent->path, zv::folderItemPath(folder).c_str()), 0);
  // Deleting removes the file but not the item, which then reports the file missing.
  FolderItemDelete(t);
  EXPECT_FALSE(fileExistsGetter(t, 0));
  for (zv::FolderItem* f : {t, folder, parent}) release(f);
}

// 表 (95 5C) and ソ (83 5C) under code page 932: names whose last byte is
// that of "\".  With ZV_FILES_JAPANESE naming a folder, the test works there
// and leaves what it made, so that the names can be checked from outside.
TEST_F(FolderItemsOnDisk, JapaneseNamesUnderCodePage932) {
  // The names are passed as code page 932 bytes, so they mean the intended characters only on such
  // a system.
  if (GetACP() != 932) GTEST_SKIP() << "the system code page is not 932";
  const char* outside = std::getenv("ZV_FILES_JAPANESE");
  // Without the variable, the fixture's scratch folder is used and cleaned as usual.
  const std::string base = outside ? outside : folder_.string();
  const std::string hyo = "\x95\x5C", so = "\x83\x5C";
  zv::FolderItem* root = zv::newFolderItem(base);
  zv::STRING hyoName = text(hyo), soName = text(so + ".txt"), soso = text(so + so + ".txt"),
             scratch = text(hyo + hyo + ".txt"), line = text(so + hyo);

  zv::FolderItem* folder = FolderChild(root, hyoName);
  FolderItemCreateAsFolder(folder);
  ASSERT_TRUE(fileDirectoryGetter(folder, 0));
  // The trailing 0x5C of 表 must stay in the path as part of the name, not be stripped as a
  // separator.
  EXPECT_EQ(zv::folderItemPath(folder), base + "\\" + hyo);

  zv::FolderItem* file = FolderChild(folder, soName);
  zv::TextOutputStreamObject* out = FolderItemCreateTextFile(file);
  ASSERT_NE(out, nullptr);
  TextOutputStreamWriteLine(out, line);
  release(out);
  // The parent is found even though the folder name itself ends in the separator byte.
  EXPECT_EQ(pathOf(folderParentGetter(file, 0)), base + "\\" + hyo);

  // The listing sees exactly the one file, under the name it was written with.
  ASSERT_EQ(fileCountGetter(folder, 0), 1);
  zv::FolderItem* listed = FolderItemItem(folder, 1);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(take(fileNameGetter(listed, 0)), so + ".txt");
  release(listed);

  // Renames within the folder to ソソ.txt, a name with two 0x5C second bytes.
  fileNameSetter(file, 0, soso);
  EXPECT_EQ(zv::folderItemPath(file), base + "\\" + hyo + "\\" + so + so + ".txt");
  EXPECT_TRUE(fileExistsGetter(file, 0));
  FolderItemCopyFileTo(file, root);
  zv::FolderItem* copy = FolderChild(root, soso);
  EXPECT_TRUE(fileExistsGetter(copy, 0));
  // Six bytes are the four bytes of ソ表 plus a two-byte line end.
  EXPECT_EQ(fileSizeGetter(copy, 0), 6);

  // A scratch file is made and deleted to check that both actions handle such names.
  zv::FolderItem* gone = FolderChild(folder, scratch);
  release(FolderItemCreateBinaryFile(gone));
  EXPECT_TRUE(fileExistsGetter(gone, 0));
  FolderItemDelete(gone);
  EXPECT_FALSE(fileExistsGetter(gone, 0));

  // The wide names the system made of these bytes are the characters meant.
  EXPECT_NE(GetFileAttributesW((std::filesystem::path(base) / L"\u8868" / L"\u30bd\u30bd.txt").c_str()),
            INVALID_FILE_ATTRIBUTES);

  for (zv::FolderItem* f : {root, folder, file, copy, gone}) release(f);
  for (zv::STRING s : {hyoName, soName, soso, scratch, line}) zv::stringUnlock(s);
}

}  // namespace
