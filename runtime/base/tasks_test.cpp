/*
 * Tests the periodic-task list and the exit list: tasks run newest first, a task is due once its
 * period in 16 ms ticks has passed, a task may destroy itself or the next task during a walk, the
 * wait until the next task is due, and the exit list's unlinking on delete. Every task and every
 * exit item appends its name to the shared ran log.
 */
#include "base/tasks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/platform.h"

namespace {

std::vector<std::string> ran;

struct Task : zv::PeriodicTask {
  Task(const char* name, uint32_t period) : PeriodicTask(period), name(name) {}
  void run() override {
    ran.push_back(name);
    if (onRun) onRun();
  }
  std::string name;
  std::function<void()> onRun;
};

struct PeriodicTasks : ::testing::Test {
  void SetUp() override { ran.clear(); }
};

TEST_F(PeriodicTasks, RunWhenTheirPeriodHasPassedNewestFirst) {
  // b is constructed last, so it heads the list and runs first.
  Task a("a", 10), b("b", 2);
  const uint32_t now = zv::sys::milliseconds();
  zv::runDueTasks(now);  // never ran: both due
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
  ran.clear();
  zv::runDueTasks(now);
  EXPECT_TRUE(ran.empty());
  // With now = 1000 the tick is 62. Adding 48 ms gives tick 65, which is past b's tick 64 but
  // before a's tick 72; the extra 16 ms covers the clock read when the last run was recorded.
  zv::runDueTasks(now + 2 * 16 + 16);  // b's two ticks have passed, a's ten have not
  EXPECT_EQ(ran, std::vector<std::string>{"b"});
  ran.clear();
  // now + 192 ms reaches tick 74, past a's tick 72, so both tasks run.
  zv::runDueTasks(now + 11 * 16 + 16);
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
}

TEST_F(PeriodicTasks, BackgroundTaskRunsOncePerMillisecond) {
  // A task with period 0 is due at every call, so only backgroundTask's same-millisecond guard
  // keeps it from running twice.
  Task a("a", 0);
  const uint32_t now = zv::sys::milliseconds();
  zv::backgroundTask(now);
  zv::backgroundTask(now);
  EXPECT_EQ(ran.size(), 1u);
  zv::backgroundTask(now + 1);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(PeriodicTasks, ATaskMayDestroyItselfOrTheNextOneWhileRunning) {
  auto first = std::make_unique<Task>("first", 0);
  auto second = std::make_unique<Task>("second", 0);
  auto third = std::make_unique<Task>("third", 0);
  // List order: third, second, first.  third destroys second, second never runs.
  third->onRun = [&] { second.reset(); };
  zv::runDueTasks(zv::sys::milliseconds());
  EXPECT_EQ(ran, (std::vector<std::string>{"third", "first"}));
  ran.clear();
  // A task that deletes itself clears running, so runDueTasks does not record a last run on freed
  // memory.
  first->onRun = [&] { first.reset(); };
  zv::runDueTasks(zv::sys::milliseconds() + 16);
  EXPECT_EQ(ran, (std::vector<std::string>{"third", "first"}));
  EXPECT_EQ(first, nullptr);
  third.reset();
  EXPECT_FALSE(zv::periodicTasksExist());
}

TEST_F(PeriodicTasks, TimeUntilTheNextTaskIsDue) {
  EXPECT_EQ(zv::millisecondsUntilDue(zv::sys::milliseconds()), -1);
  Task a("a", 10);
  const uint32_t now = zv::sys::milliseconds();
  EXPECT_EQ(zv::millisecondsUntilDue(now), 0);  // never ran
  zv::runDueTasks(now);
  const uint32_t start = zv::sys::milliseconds();
  const int32_t wait = zv::millisecondsUntilDue(start);
  // The wait subtracts the milliseconds already spent in the current tick, so it falls between 9 ×
  // 16 and 10 × 16.
  EXPECT_GT(wait, 9 * 16);
  EXPECT_LE(wait, 10 * 16);
  EXPECT_EQ(zv::millisecondsUntilDue(start + 11 * 16), 0);
}

struct Exiting : zv::ExitListItem {
  explicit Exiting(std::string n) : name(std::move(n)) {}
  void destroyAtExit() override {
    ran.push_back(name);
    // destroyAtExit owns the item, so the item deletes itself after logging.
    delete this;
  }
  std::string name;
};

TEST(ExitList, DestroysFromTheHeadUntilEmpty) {
  ran.clear();
  new Exiting("one");
  auto* two = new Exiting("two");
  new Exiting("three");
  // Deleting an item unlinks it, so destroyExitList never reaches two.
  delete two;  // leaves the list
  zv::destroyExitList();
  EXPECT_EQ(ran, (std::vector<std::string>{"three", "one"}));
  ran.clear();
  zv::destroyExitList();
  EXPECT_TRUE(ran.empty());
}

}  // namespace
