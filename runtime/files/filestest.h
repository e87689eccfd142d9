// What the file tests share: the classes of the layers below and of files,
// installed as start-up would; a fresh folder of their own that is removed
// afterwards; and the bytes of a file, read or written behind the runtime's
// back.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/fileclasses.h"
#include "files/folderitem.h"
#include "objects/object.h"
#include "objects/objectclasses.h"
#include "text/string.h"
#include "values/valueclasses.h"

namespace zvtest {

class FileObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::installClassTables({zv::objectClasses(), zv::valueClasses(), zv::fileClasses()});
    liveBefore_ = zv::liveObjectCount();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() / (std::string("zvfiles_") + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    EXPECT_EQ(zv::liveObjectCount(), liveBefore_) << "objects left alive";
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The path of name inside the test's folder, in the system's own form.
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // A new item on the test's file name; given back by release.
  zv::FolderItem* item(const std::string& name) { return zv::newFolderItem(path(name)); }
  static void release(void* object) { zv::unlockObject(static_cast<zv::Object*>(object)); }

  static std::string take(zv::STRING s) {
    std::string bytes(zv::stringCView(s), size_t(zv::stringLength(s)));
    zv::stringUnlock(s);
    return bytes;
  }

  std::string contents(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;

 private:
  int32_t liveBefore_ = 0;
};

}  // namespace zvtest
