/*
 * Tests Thread, Semaphore and CriticalSection against the native platform. Workers are made from a
 * Worker class whose Run handler calls the shared body, so each test sets body before threadRun.
 * The native wakeMainThread does nothing, so tests poll releaseFinishedThreads through
 * releaseEnded to get back each running thread's reference. SetUp records the live object count,
 * and TearDown checks that every object made since has been released.
 */
#include "objects/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/platform.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "text/string.h"

namespace {

using namespace zv;

// Shared by every test. It is read on the worker thread through run and cleared in TearDown.
std::function<void(ThreadObject*)> body;

void run(Object* o) { body(reinterpret_cast<ThreadObject*>(o)); }

ClassRecord* workerClass() {
  // Built once per process and reused by every test. Its instance size of 32 matches ThreadObject,
  // and its Run handler is run.
  static ClassRecord* c = [] {
    ClassRecord* r = newClassRecord();
    r->name = stringFromText("Worker");
    r->super = builtinClass("Thread");
    r->instanceSize = 32;
    addEventHandler(r, stringFromText("Run"), 0, reinterpret_cast<void*>(run));
    return r;
  }();
  return c;
}

struct Threads : ::testing::Test {
  void SetUp() override {
    installClassTables({objectClasses()});
    live = liveObjectCount();
  }
  void TearDown() override {
    body = nullptr;
    EXPECT_EQ(liveObjectCount(), live) << "objects left alive";
  }
  template <class T>
  T* make(const char* cls) {
    // A null class name selects Worker, and any other name selects a builtin class.
    return reinterpret_cast<T*>(createObject(cls ? builtinClass(cls) : workerClass()));
  }
  // Waits until n Threads have ended and the main thread has let them go.
  static void releaseEnded(int n) {
    // Each call returns how many Threads it released, and the loop sums them until n is reached.
    // It never ends if fewer than n Threads finish.
    for (int released = 0; released < n;) {
      released += releaseFinishedThreads();
      std::this_thread::yield();
    }
  }
  int32_t live = 0;
};

TEST_F(Threads, RunStartsTheHandlerOnAThreadOfItsOwnAndReleasesItAfter) {
  auto* t = make<ThreadObject>(nullptr);
  EXPECT_EQ(threadID(t), 0u);
  std::atomic<uint32_t> ranOn{0};
  body = [&](ThreadObject*) { ranOn = sys::currentThreadId(); };
  threadRun(t);
  EXPECT_NE(threadID(t), 0u);
  releaseEnded(1);
  EXPECT_NE(ranOn.load(), 0u);
  EXPECT_NE(ranOn.load(), sys::currentThreadId());
  // 1 is the test's own creation reference, which is left once the running reference is dropped.
  EXPECT_EQ(t->header.refCount, 1) << "the running thread's reference is given back";
  EXPECT_EQ(t->started, 0);
  unlockObject(&t->header);
}

TEST_F(Threads, SecondRunWhileRunningStartsNothingButALaterOneDoes) {
  auto* t = make<ThreadObject>(nullptr);
  auto* gate = make<SemaphoreObject>("Semaphore");
  std::atomic<int> runs{0};
  body = [&](ThreadObject*) {
    ++runs;
    // The worker blocks here while the test holds gate, which keeps Run executing so the second
    // threadRun finds started still set.
    semaphore_signal(gate);  // held by the test until it has tried again
    semaphore_release(gate);
  };
  semaphore_signal(gate);
  threadRun(t);
  threadRun(t);
  // The count of 2 is the test's reference plus a single running reference, so the second
  // threadRun took none.
  EXPECT_EQ(t->header.refCount, 2) << "one reference for the one running thread";
  semaphore_release(gate);
  releaseEnded(1);
  EXPECT_EQ(runs.load(), 1);
  // Run has ended and started is back to 0, so this third call starts a second run.
  threadRun(t);
  releaseEnded(1);
  EXPECT_EQ(runs.load(), 2);
  unlockObject(&gate->header);
  unlockObject(&t->header);
}

TEST_F(Threads, ThreadWithoutRunHandlerEndsAndIsReleased) {
  auto* t = make<ThreadObject>("Thread");
  threadRun(t);
  releaseEnded(1);
  EXPECT_EQ(t->header.refCount, 1);
  unlockObject(&t->header);
}

TEST_F(Threads, ThreadOutlivesTheImagesLastReference) {
  auto* t = make<ThreadObject>(nullptr);
  std::atomic<bool> ran{false};
  body = [&](ThreadObject*) { ran = true; };
  threadRun(t);
  // The running reference keeps the object alive here. The unlock inside releaseEnded is then the
  // last one, which TearDown's live count confirms.
  unlockObject(&t->header);  // the image lets go at once; the thread holds on
  releaseEnded(1);
  EXPECT_TRUE(ran.load());
}

TEST_F(Threads, SemaphoreKeepsTheThreadOutUntilReleased) {
  auto* t = make<ThreadObject>(nullptr);
  auto* s = make<SemaphoreObject>("Semaphore");
  std::vector<char> order;
  std::atomic<bool> waiting{false};
  body = [&](ThreadObject*) {
    waiting = true;
    semaphore_signal(s);
    order.push_back('t');
    semaphore_release(s);
  };
  semaphore_signal(s);
  threadRun(t);
  while (!waiting) std::this_thread::yield();
  // 2000 'm' entries go in while the worker is shut out. Size 2001 with 't' last shows the
  // worker's push came only after the release.
  for (int i = 0; i < 2000; ++i) {
    order.push_back('m');
    std::this_thread::yield();
  }
  semaphore_release(s);
  releaseEnded(1);
  ASSERT_EQ(order.size(), 2001u);
  EXPECT_EQ(order.back(), 't');
  unlockObject(&s->header);
  unlockObject(&t->header);
}

TEST_F(Threads, CriticalSectionExcludesAndMayBeReentered) {
  auto* c = make<CriticalSectionObject>("CriticalSection");
  std::vector<ThreadObject*> workers{make<ThreadObject>(nullptr), make<ThreadObject>(nullptr)};
  int32_t counter = 0;  // plain on purpose: only the section guards it
  constexpr int kRounds = 20000;
  body = [&](ThreadObject*) {
    for (int i = 0; i < kRounds; ++i) {
      criticalsection_enter(c);
      // Entering twice on one thread checks re-entry. 2 * 20000 = 40000 is reached only if no
      // increment is lost between the two workers.
      criticalsection_enter(c);
      counter = counter + 1;
      criticalsection_leave(c);
      criticalsection_leave(c);
    }
  };
  for (ThreadObject* w : workers) threadRun(w);
  releaseEnded(2);
  EXPECT_EQ(counter, 2 * kRounds);
  for (ThreadObject* w : workers) unlockObject(&w->header);
  unlockObject(&c->header);
}

}  // namespace
