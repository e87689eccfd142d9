/*
 * Tests the FolderItem services that work from the path alone, on the FileObjects fixture, which
 * checks afterwards that no object is left alive. So each test gives back every item and string it
 * gets, through pathOf, release or take.
 */
#include "files/folderitem.h"

#include <gtest/gtest.h>

#include "files/filestest.h"
#include "files/filetypes.h"
#include "objects/builtins.h"

namespace {

using FolderItems = zvtest::FileObjects;

// The item's path, or "nil"; the item is given back.
std::string pathOf(zv::FolderItem* f) {
  // A nil answer is shown as "nil" so cases can expect it as a string.
  if (!f) return "nil";
  std::string p = zv::folderItemPath(f);
  zv::unlockObject(&f->header);
  return p;
}

TEST_F(FolderItems, ParentStopsAtTheDrive) {
  const struct {
    const char* path;
    const char* parent;
  } cases[] = {
      {"C:\\a\\b.txt", "C:\\a"},
      {"C:\\b.txt", "C:"},
      {"C:", "nil"},
      {"c:\\", "nil"},
  };
  // Each case makes its own item and releases it, so the fixture's live-object check sees none
  // left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    zv::FolderItem* f = zv::newFolderItem(c.path);
    EXPECT_EQ(pathOf(folderParentGetter(f, 0)), c.parent);
    release(f);
  }
}

TEST_F(FolderItems, ChildNameAndPathAreComputedFromThePath) {
  zv::FolderItem* f = zv::newFolderItem("C:\\a\\");
  zv::STRING x = zv::stringFromText("x.txt");
  EXPECT_EQ(pathOf(FolderChild(f, x)), "C:\\a\\x.txt");
  // The trailing separator of "C:\a\" is dropped, which also makes the name "a".
  EXPECT_EQ(take(fileAbsolutePathGetter(f, 0)), "C:\\a");
  EXPECT_EQ(take(fileNameGetter(f, 0)), "a");
  zv::stringUnlock(x);
  release(f);
  // A nil item answers nil before the name is looked at.
  EXPECT_EQ(FolderChild(nullptr, nullptr), nullptr);
  EXPECT_EQ(fileNameGetter(nullptr, 0), nullptr);
}

TEST_F(FolderItems, TypeComesFromTheInstalledList) {
  zv::setFileTypes({{"Text", "", "TEXT", ".txt"}, {"Log", "", "", ".log"}});
  zv::FolderItem* f = zv::newFolderItem("C:\\a\\today.LOG");
  EXPECT_EQ(take(fileTypeGetter(f, 0)), "Log");
  release(f);
  // The list is shared by every test, so it is emptied again here.
  zv::setFileTypes({});
}

TEST_F(FolderItems, AnItemWithoutAPathIsTheProgramsFolder) {
  // Made without newFolderItem, so the item has no path yet.
  auto* f = reinterpret_cast<zv::FolderItem*>(zv::createObject(zv::builtinClass("FolderItem")));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->hasPath, 0);
  const std::string program = zv::programFilePath();
  ASSERT_FALSE(program.empty());
  const std::string folder = zv::folderItemPath(f);
  EXPECT_EQ(f->hasPath, 1);
  EXPECT_FALSE(folder.empty());
  // The folder found must be a leading part of the program's path.
  EXPECT_EQ(program.compare(0, folder.size(), folder), 0) << program << " not in " << folder;
  release(f);
}

}  // namespace
