// The files of the deterministic scenarios, read back by the independent
// reader of the format (tests/dbread.py), which knows nothing of this code.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "database/engine.h"

#if ZV_HOST

using namespace zv::db;

namespace {

// Runs the independent reader on a file and returns its stdout and stderr merged. On a nonzero
// status the text gets an "exit N" line in front, so the expected dump can never match and the
// test shows both the code and the output.
std::string readWithPython(const std::string& file) {
  // The script is located beside this source file through __FILE__, a path fixed at compile time.
  const auto script = std::filesystem::path(__FILE__).parent_path() / "tests" / "dbread.py";
  std::string out;
  FILE* p = popen(("python3 '" + script.string() + "' '" + file + "' 2>&1").c_str(), "r");
  // A failed popen gives a text that no expected dump equals, so the comparison fails instead of
  // the test crashing.
  if (!p) return "cannot run python3";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose gives the wait status of the shell that ran python3, so any failure of the script makes
  // it nonzero.
  const int rc = pclose(p);
  return rc == 0 ? out : "exit " + std::to_string(rc) + "\n" + out;
}

// Each test gets a directory under the system temp directory, named with the process id. It is
// created before the test and removed with its contents afterwards.
struct Reader : ::testing::Test {
  std::string dir = (std::filesystem::temp_directory_path() / ("zvdb-reader-" + std::to_string(getpid()))).string();
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// A database created and closed at once: the catalog on page 0 and the three system tables, each
// on its own empty leaf.
TEST_F(Reader, NewDatabase) {
  const std::string path = dir + "/new.db";
  Database db;
  ASSERT_TRUE(db.create(path));
  ASSERT_TRUE(db.close());
  // The exact file size pins the on-disk layout as well as the dump does.
  EXPECT_EQ(std::filesystem::file_size(path), 32832u);
  EXPECT_EQ(readWithPython(path),
            "header txn=1 open=0 nextid=4 root=0 pages=4\n"
            "page 0 catalog origin=0 stamp=1 next=-1 used=82 entries=3\n"
            "page 1 leaf origin=1 stamp=1 next=0 used=0 entries=0\n"
            "page 2 leaf origin=2 stamp=1 next=1 used=0 entries=0\n"
            "page 3 leaf origin=3 stamp=1 next=2 used=0 entries=0\n"
            "table sys$blob A id=3 root=3 live=0 dead=0\n"
            "table sys$fields A id=2 root=2 live=0 dead=0\n"
            "table sys$tables A id=1 root=1 live=0 dead=0\n");
}

// Per the expected dump, table t is stored under its id 4, and its root moves to interior page 5
// over leaves 4, 6 and 7. These hold 8 + 8 + 4 = 20 entries, matching live=20. Used bytes are 8000
// for 8 entries and 4000 for 4, i.e. 1000 bytes per record.
TEST_F(Reader, TwentyRecordsSplitIntoThreeLeaves) {
  const std::string path = dir + "/twenty.db";
  Database db;
  ASSERT_TRUE(db.create(path));
  ASSERT_TRUE(db.createTable("t", {{"v", kChar}}, {}));
  // One char column holding 984 'x' per row.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(db.insertRow("t", {{"v", std::string(984, 'x')}}));
  ASSERT_TRUE(db.close());
  EXPECT_EQ(readWithPython(path),
            "header txn=2 open=0 nextid=27 root=0 pages=8\n"
            "page 0 catalog origin=0 stamp=2 next=4 used=101 entries=4\n"
            "page 1 leaf origin=1 stamp=2 next=0 used=23 entries=1\n"
            "page 2 leaf origin=2 stamp=2 next=1 used=37 entries=1\n"
            "page 3 leaf origin=3 stamp=1 next=2 used=0 entries=0\n"
            "page 4 leaf origin=4 stamp=2 next=-1 used=8000 entries=8\n"
            "page 5 interior origin=5 stamp=2 next=2 used=44 entries=3\n"
            "page 6 leaf origin=4 stamp=2 next=5 used=8000 entries=8\n"
            "page 7 leaf origin=4 stamp=2 next=6 used=4000 entries=4\n"
            "table 4 A id=4 root=5 live=20 dead=0\n"
            "table sys$blob A id=3 root=3 live=0 dead=0\n"
            "table sys$fields A id=2 root=2 live=1 dead=0\n"
            "  row 0=4 1=0 2=v 3=0 4=5\n"
            "table sys$tables A id=1 root=1 live=1 dead=0\n"
            "  row 0=4 1=t\n");
}

}  // namespace

#endif
