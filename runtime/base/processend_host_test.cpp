/*
 * Checks that endProcess and outOfMemory run the registered handlers newest first, then exit with
 * code 0, and that running the handlers twice runs each one only once.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "base/platform.h"

namespace zv::sys {
namespace {

void first() { std::fputs("first\n", stderr); }
void second() { std::fputs("second\n", stderr); }

// Each way the process ends runs the handlers, the newest first.
TEST(ProcessEndDeathTest, EveryEndRunsTheHandlersNewestFirst) {
  // In the threadsafe style each EXPECT_EXIT child starts as a fresh process, so the second child
  // has only "first" registered.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        atProcessEnd(first);
        atProcessEnd(second);
        endProcess();
      },
      ::testing::ExitedWithCode(0), "second\nfirst\n");
  EXPECT_EXIT(
      {
        atProcessEnd(first);
        outOfMemory();
      },
      ::testing::ExitedWithCode(0), "run out of memory.*\nfirst\n");
}

TEST(ProcessEnd, HandlersRunOnce) {
  static int runs;
  atProcessEnd([] { ++runs; });
  runProcessEndHandlers();
  // The list is emptied as it runs, so the second call finds nothing to run.
  runProcessEndHandlers();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace zv::sys
