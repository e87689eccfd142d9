// Raising and catching through real frames: the routines of raise_win_test.S
// follow the image's conventions and stand for the image's code.
#include <gtest/gtest.h>

#include "base/callimage.h"
#include "objects/classlist.h"
#include "objects/cleanup.h"
#include "objects/exceptions.h"
#include "objects/hooks.h"
#include "objects/imagedata.h"
#include "objects/objectclasses.h"
#include "objects/testimage.h"

extern "C" {
// Bounds of the assembly routines; they become the code block, so routine addresses and exception
// tables are looked up there.
extern char zvt_code_start[], zvt_code_end[];
// Globals that the assembly routines read and hold references to; each test sets them before
// calling in.
zv::STRING zvt_temp, zvt_string, zvt_string2, zvt_string3;
zv::Object* zvt_object;
zv::Object* zvt_catcher();
int zvt_outer7();
zv::Object* zvt_overflow_catcher();
zv::Object* zvt_handler_catcher();
void zvt_handler_raises(zv::Object*);

// Called from the assembly as the raising operation, so the raise starts inside a stack of
// code-block frames.
void zvt_raise_nil(zv::STRING) { RuntimeNilObject(); }
}

namespace {

using namespace zv;

bool flagSetAroundHandler;

// A runtime frame between two image frames: the handler it calls raises, and the exception passes
// through here. Only the CleanupScope resets the flag in that case, because the line after
// callHandler is not reached.
extern "C" void zvt_runtime_calls_handler() {
  flagSetAroundHandler = true;
  CleanupScope scope([](void*) { flagSetAroundHandler = false; }, nullptr);
  Object* target = createObject(findClass("Timer"));
  callHandler(reinterpret_cast<void*>(zvt_handler_raises), target);
  unlockObject(target);
  flagSetAroundHandler = false;
}

STRING held(const char* text) {
  STRING s = stringFromText(text);
  stringLock(s);  // the test's own reference: a release by the walk shows
  return s;
}

struct Raise : ::testing::Test {
  static void SetUpTestSuite() {
    installClassTables({objectClasses()});
    // Lays out three kind-1 descriptors that name built-in exception classes, then a list with
    // their count of 3, their addresses and a trailing 0.
    test::Data& d = test::blocks().emplace_back();
    const uint32_t classes[] = {d.putAll({1, d.literal("RuntimeException")}),
                                d.putAll({1, d.literal("NilObjectException")}),
                                d.putAll({1, d.literal("stackOverflowException")})};
    const uint32_t list = d.putAll({3, classes[0], classes[1], classes[2], 0});
    // Sets the assembly as the code block and the test words as the data block before binding,
    // since the list and its descriptors are checked against those blocks.
    setImageBlocks(zvt_code_start, uint32_t(zvt_code_end - zvt_code_start), d.words.data(),
                   uint32_t(d.words.size() * 4));
    std::string error;
    ASSERT_TRUE(bindImageClasses(list, error)) << error;
    // Installed once for the suite, after the classes are bound.
    installExceptionHandling();
  }
};

TEST_F(Raise, ACatchTwoCallsUpReleasesTheFramesBetweenExactlyOnce) {
  zvt_temp = held("temporary argument");
  zvt_string = held("middle's string");
  zvt_string2 = held("catcher's own string");
  zvt_object = createObject(findClass("Object"));
  lockObject(zvt_object);
  const int32_t live = liveObjectCount();
  auto* x = reinterpret_cast<Object*>(callImage(reinterpret_cast<const void*>(zvt_catcher)));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->cls, findClass("NilObjectException"));
  EXPECT_EQ(x->refCount, 1);  // the catching routine's slot holds the only reference
  EXPECT_EQ(zvt_temp->refCount, 1);
  EXPECT_EQ(zvt_string->refCount, 1);
  EXPECT_EQ(zvt_object->refCount, 1);
  EXPECT_EQ(zvt_string2->refCount, 2);  // listed after the catch clause
  unlockObject(x);
  EXPECT_EQ(liveObjectCount(), live);
  // Drops the references taken by held; zvt_string2 still has one more, which the next line
  // releases.
  for (STRING s : {zvt_temp, zvt_string, zvt_string2}) stringUnlock(s);
  stringUnlock(zvt_string2);
  unlockObject(zvt_object);
}

TEST_F(Raise, OperationSevenPassesTheCallersClauseButItsLocalsAreReleased) {
  zvt_temp = held("t");
  zvt_string = held("s");
  zvt_string3 = held("passer's string");
  zvt_object = nullptr;
  const int result = int(callImage(reinterpret_cast<const void*>(zvt_outer7)));
  // 99 is what the passer's own handler returns; any other value is the caught exception object.
  ASSERT_NE(result, 99);  // not the passer's handler
  auto* x = reinterpret_cast<Object*>(result);
  EXPECT_EQ(x->cls, findClass("NilObjectException"));
  EXPECT_EQ(zvt_string3->refCount, 1);
  unlockObject(x);
  for (STRING s : {zvt_temp, zvt_string, zvt_string3}) stringUnlock(s);
}

// The assembly recurses until the stack check raises stackOverflowException, which the outer
// routine catches.
TEST_F(Raise, EndlessRecursionMeetsTheStackCheck) {
  auto* x = reinterpret_cast<Object*>(callImage(reinterpret_cast<const void*>(zvt_overflow_catcher)));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->cls, findClass("stackOverflowException"));
  unlockObject(x);
}

TEST_F(Raise, AnExceptionInAHandlerCrossesTheRuntimesFramesAndUndoesTheirState) {
  flagSetAroundHandler = false;
  auto* x = reinterpret_cast<Object*>(callImage(reinterpret_cast<const void*>(zvt_handler_catcher)));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->cls, findClass("NilObjectException"));
  EXPECT_FALSE(flagSetAroundHandler);  // the runtime frame's cleanup ran
  unlockObject(x);
}

}  // namespace
