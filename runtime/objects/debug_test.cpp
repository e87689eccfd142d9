/*
 * Tests the image's debugging entry points against the live-object list: the cached Runtime
 * instance and its reference counts, index queries that skip it, the dump file, and the line
 * trace. Objects are made directly and unlocked at the end so the instance can be forgotten.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/memory.h"
#include "objects/object.h"
#include "objects/objectclasses.h"

extern "C" {
zv::Object* RuntimeDebugInstance();
int32_t RuntimeDebugObjectCount(zv::Object* runtime);
int32_t RuntimeDebugObjectID(zv::Object* runtime, int32_t index);
zv::STRING RuntimeDebugObjectClass(zv::Object* runtime, int32_t index);
int32_t RuntimeDebugObjectRefs(zv::Object* runtime, int32_t index);
int32_t RuntimeDebugMemoryUsed();
void debugDumpObjects(zv::STRING path);
void lineTrace(zv::STRING text);
}

namespace {

using namespace zv;

std::string readFile(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(DebugServices, TheRuntimeInstanceSeesEveryOtherLiveObject) {
  installClassTables({objectClasses()});
  Object* runtime = RuntimeDebugInstance();
  EXPECT_EQ(RuntimeDebugInstance(), runtime);
  // One reference from creation and one from the second request.
  EXPECT_EQ(runtime->refCount, 2);
  const int32_t before = RuntimeDebugObjectCount(runtime);
  // A record with no name whose super is CriticalSection, so it reports the nearest named class.
  ClassRecord* anonymous = newClassRecord();
  anonymous->super = findClass("CriticalSection");
  Object* button = createObject(anonymous);
  Object* timer = createObject(findClass("Timer"));
  EXPECT_EQ(RuntimeDebugObjectCount(runtime), before + 2);
  // Newest first, the runtime instance skipped.
  EXPECT_EQ(RuntimeDebugObjectID(runtime, 0), int32_t(uint32_t(reinterpret_cast<uintptr_t>(timer)) ^ 0x38D3B4u));
  // Index 1 is the unnamed object, since the timer is newest at index 0.
  STRING name = RuntimeDebugObjectClass(runtime, 1);
  EXPECT_STREQ(stringCView(name), "CriticalSection");  // the nearest class with a name
  stringUnlock(name);
  lockObject(timer);
  // lockObject raised the timer from 1 to 2.
  EXPECT_EQ(RuntimeDebugObjectRefs(runtime, 0), 2);
  EXPECT_EQ(RuntimeDebugObjectID(runtime, 100000), 0);
  EXPECT_EQ(RuntimeDebugObjectRefs(runtime, -1), 0);
  EXPECT_EQ(RuntimeDebugMemoryUsed(), smallBytesInUse());
  unlockObject(timer);
  unlockObject(timer);
  unlockObject(button);
  unlockObject(runtime);
  // The second unlock drops the runtime to zero; its destructor clears the cache, so the next
  // request makes a new instance.
  unlockObject(runtime);
  Object* fresh = RuntimeDebugInstance();  // the old one was forgotten when destroyed
  EXPECT_EQ(fresh->refCount, 1);
  unlockObject(fresh);
}

TEST(DebugServices, DumpFileListsEveryLiveObject) {
  installClassTables({objectClasses()});
  ClassRecord* anonymous = newClassRecord();
  Object* a = createObject(anonymous);
  Object* b = createObject(findClass("Semaphore"));
  STRING path = stringFromText("objects-dump.txt");
  debugDumpObjects(path);
  std::string expected = std::to_string(smallBytesInUse()) + " used in heap1\r\n" +
                         std::to_string(liveObjectCount()) + " objects\r\n";
  for (Object* o = liveObjects(); o; o = o->next) {
    STRING n = nearestClassName(o->cls);
    expected += (n ? stringCView(n) : "<Unnamed object class>") + std::string("\r\n");
  }
  const std::string got = readFile("objects-dump.txt");
  EXPECT_EQ(got, expected);
  // Created a then b, so the newest, Semaphore, is listed first, right after the two header lines.
  EXPECT_EQ(got.find("objects\r\nSemaphore\r\n<Unnamed object class>\r\n"), got.find("objects\r\n"));
  stringUnlock(path);
  unlockObject(a);
  unlockObject(b);
}

TEST(DebugServices, LineTraceEndsEveryTextWithACarriageReturn) {
  STRING first = stringFromText("first line");
  lineTrace(first);
  // A null text adds only the carriage return, giving the doubled "\r\r".
  lineTrace(nullptr);
  lineTrace(first);
  EXPECT_EQ(readFile("trace.log"), "first line\r\rfirst line\r");
  stringUnlock(first);
}

}  // namespace
