#include "objects/exceptionwalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "objects/objectclasses.h"

namespace {

using namespace zv;

// A fake image: code bytes and a stack of frames, at their real addresses.
struct Fake {
  std::vector<uint8_t> code = std::vector<uint8_t>(4096, 0x90);
  std::vector<uint32_t> stack = std::vector<uint32_t>(4096, 0);
  size_t cursor = 16;

  uint32_t codeAt(size_t i) const { return uint32_t(reinterpret_cast<uintptr_t>(&code[i])); }
  uint32_t stackAt(size_t i) const { return uint32_t(reinterpret_cast<uintptr_t>(&stack[i])); }

  // A routine's code region: the call-site record at the return address, a
  // few instructions, then leave, ret, "/" and its table.  Returns the
  // return address.
  uint32_t routine(std::vector<uint8_t> units, std::vector<uint8_t> table) {
    const size_t start = cursor;
    code[cursor++] = kJumpShort;
    code[cursor++] = uint8_t(1 + units.size());
    code[cursor++] = kNop;
    for (uint8_t u : units) code[cursor++] = u;
    cursor += 5;  // the routine's code after the call
    for (uint8_t b : {kLeave, kReturn, kTableMark}) code[cursor++] = b;
    for (uint8_t b : table) code[cursor++] = b;
    cursor += 8;
    return codeAt(start);
  }
  // A frame at stack index i: saved frame pointer and return address.
  void frame(size_t i, uint32_t caller, uint32_t ret) {
    stack[i] = caller;
    stack[i + 1] = ret;
  }
};

Fake* fake;
bool fakeReadable(uint32_t a, uint32_t n) {
  const uint32_t cs = fake->codeAt(0), ss = fake->stackAt(0);
  return (a >= cs && a + n <= cs + 4096) || (a >= ss && a + n <= ss + 4096 * 4);
}
ClassRecord* classOf(int32_t n) {
  switch (n) {
    case 0: return findClass("RuntimeException");
    case 1: return findClass("OutOfBoundsException");
    case 2: return findClass("NilObjectException");
    default: return nullptr;
  }
}

// Call-site units, as the sdk's zv_site_* macros write them.
std::vector<uint8_t> unit(uint8_t value) { return {kJumpShort, value}; }
std::vector<uint8_t> siteString(uint8_t offset) { return {kJumpShort, kSiteString, kJumpShort, offset}; }
std::vector<uint8_t> siteObject(uint8_t offset) { return {kJumpShort, kSiteObject, kJumpShort, offset}; }
const std::vector<uint8_t> siteNocatch = unit(kSiteNocatch), siteEnd = unit(kSiteEnd);

// Table entries, as zv_catch, zv_string_local, ... write them.
std::vector<uint8_t> catchClause(int16_t cls, int32_t displacement) {
  return {kCatch, uint8_t(cls >> 8), uint8_t(cls), uint8_t(displacement >> 24), uint8_t(displacement >> 16),
          uint8_t(displacement >> 8), uint8_t(displacement)};
}
std::vector<uint8_t> local(uint8_t op, int16_t offset) { return {op, uint8_t(offset >> 8), uint8_t(offset)}; }
std::vector<uint8_t> stringLocal(int16_t offset) { return local(kStringLocal, offset); }
std::vector<uint8_t> objectLocal(int16_t offset) { return local(kObjectLocal, offset); }
const std::vector<uint8_t> tableEnd = {kTableEnd};
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<std::string> reports;
void capture(int, int, const char* file, int line) { reports.push_back(std::string(file) + ":" + std::to_string(line)); }

struct Walk : ::testing::Test {
  void SetUp() override {
    installClassTables({objectClasses()});
    fake = &f;
    reports.clear();
    old = setAssertionHook(capture);
  }
  void TearDown() override { setAssertionHook(old); }
  WalkResult walk(uint32_t frame, Object* x) {
    return walkFrames(frame, x, WalkMemory{fakeReadable, f.codeAt(0), f.codeAt(0) + 4096, classOf});
  }
  // A string and an object with a second reference, so a release shows.
  STRING heldString() {
    STRING s = stringFromText("temporary");
    stringLock(s);
    strings.push_back(s);
    return s;
  }
  Object* heldObject() {
    Object* o = createObject(findClass("Object"));
    lockObject(o);
    objects.push_back(o);
    return o;
  }
  uint32_t word(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }
  Fake f;
  AssertionHook old;
  std::vector<STRING> strings;
  std::vector<Object*> objects;
};

TEST_F(Walk, ACatchTwoCallsUpReleasesEveryFrameBetweenExactlyOnce) {
  // Frames: raise (100) <- A (200) <- B (300) <- C (400), which catches.
  Object* x = createObject(findClass("NilObjectException"));
  STRING argString = heldString(), aLocal = heldString(), bLocal = heldString(), cAfter = heldString();
  Object* argObject = heldObject();
  Object* bObject = heldObject();
  // A called raise with a string argument at +0 and an object at +4.
  const uint32_t inA = f.routine(cat({siteString(0), siteObject(4), siteEnd}), cat({stringLocal(-8), tableEnd}));
  const uint32_t inB = f.routine(siteEnd, cat({stringLocal(-8), objectLocal(-12), tableEnd}));
  // C: a clause for OutOfBounds (no match), then RuntimeException, then a
  // local that belongs after the clause and must stay.
  const uint32_t inC =
      f.routine(siteEnd, cat({catchClause(1, 100), catchClause(0, 0x40), stringLocal(-8), tableEnd}));
  f.frame(100, f.stackAt(200), inA);
  f.stack[102] = word(argString);
  f.stack[103] = word(argObject);
  f.frame(200, f.stackAt(300), inB);
  f.stack[198] = word(aLocal);
  f.stack[199] = word(x);  // A's exception slot, cleared when the walk leaves A
  f.frame(300, f.stackAt(400), inC);
  f.stack[298] = word(bLocal);
  f.stack[297] = word(bObject);
  f.frame(400, 0, 0);
  f.stack[398] = word(cAfter);

  const WalkResult r = walk(f.stackAt(100), x);
  ASSERT_TRUE(r.handled);
  EXPECT_EQ(r.frame, f.stackAt(400));
  const uint32_t clause = inC + 3 + 2 + 5 + 3 + 7;  // the second clause
  EXPECT_EQ(r.handler, clause + 3 + 0x40);
  EXPECT_EQ(f.stack[399], word(x));  // C's exception slot
  EXPECT_EQ(f.stack[199], 0u);
  for (size_t slot : {102, 103, 198, 297, 298}) EXPECT_EQ(f.stack[slot], 0u) << slot;
  for (STRING s : {argString, aLocal, bLocal}) EXPECT_EQ(s->refCount, 1);
  for (Object* o : {argObject, bObject}) EXPECT_EQ(o->refCount, 1);
  EXPECT_EQ(cAfter->refCount, 2);
  EXPECT_EQ(f.stack[398], word(cAfter));
  EXPECT_TRUE(reports.empty());
}

TEST_F(Walk, NocatchPassesTheCatchButStillReleases) {
  Object* x = createObject(findClass("OutOfBoundsException"));
  STRING before = heldString(), outer = heldString();
  const uint32_t inA = f.routine(cat({siteNocatch, siteEnd}), cat({stringLocal(-8), catchClause(0, 0), tableEnd}));
  const uint32_t inB = f.routine(siteEnd, cat({stringLocal(-8), catchClause(1, 0x20), tableEnd}));
  f.frame(100, f.stackAt(200), inA);
  f.frame(200, f.stackAt(300), inB);
  f.stack[198] = word(before);
  f.frame(300, 0, 0);
  f.stack[298] = word(outer);
  const WalkResult r = walk(f.stackAt(100), x);
  ASSERT_TRUE(r.handled);
  EXPECT_EQ(r.frame, f.stackAt(300));
  EXPECT_EQ(before->refCount, 1);
  EXPECT_EQ(outer->refCount, 1);  // listed before B's clause
}

TEST_F(Walk, FramesThatCannotBeFollowedLeaveTheExceptionUnhandled) {
  Object* x = createObject(findClass("NilObjectException"));
  const uint32_t catches = f.routine(siteEnd, cat({catchClause(0, 0), tableEnd}));
  struct Case {
    const char* what;
    uint32_t caller;
    uint32_t ret;
  } cases[] = {
      {"caller below the frame", f.stackAt(50), catches},
      {"caller more than 4,096 bytes up", f.stackAt(100 + 1025), catches},
      {"caller outside readable memory", 0x10, catches},
      {"return address unreadable", f.stackAt(200), 0x20},
  };
  for (const Case& c : cases) {
    f.frame(100, c.caller, c.ret);
    f.frame(200, 0, 0);
    EXPECT_FALSE(walk(f.stackAt(100), x).handled) << c.what;
  }
  EXPECT_FALSE(walk(0, x).handled);
  EXPECT_FALSE(walk(f.stackAt(4095), x).handled);  // a frame whose 12 bytes run past the stack
}

TEST_F(Walk, RuntimeFramesWithoutRecordsAreSteppedOver) {
  Object* x = createObject(findClass("NilObjectException"));
  const uint32_t inImage = f.routine(siteEnd, cat({catchClause(2, 8), tableEnd}));
  f.code[3000] = 0xE8;  // a return address in code without a record
  f.frame(100, f.stackAt(150), f.codeAt(3000));
  f.frame(150, f.stackAt(200), f.codeAt(3001));
  f.frame(200, f.stackAt(300), inImage);
  f.frame(300, 0, 0);
  const WalkResult r = walk(f.stackAt(100), x);
  EXPECT_TRUE(r.handled);
  EXPECT_EQ(r.frame, f.stackAt(300));
}

TEST_F(Walk, UnknownOperationsAndUnknownClassesAreSurvived) {
  Object* x = createObject(findClass("NilObjectException"));
  STRING s = heldString();
  // Unknown call-site op 9 (reported, the walk goes on); table: an unknown
  // byte 0x33 skipped, a clause of class 77 (none) that matches nothing.
  const uint32_t inA = f.routine(cat({unit(9), siteString(0), siteEnd}), cat({{0x33}, catchClause(77, 0), tableEnd}));
  f.frame(100, f.stackAt(200), inA);
  f.stack[102] = word(s);
  f.frame(200, 0, 0);
  EXPECT_FALSE(walk(f.stackAt(100), x).handled);
  EXPECT_EQ(reports, std::vector<std::string>{"win32exception:111"});
  EXPECT_EQ(s->refCount, 1);
}

TEST_F(Walk, AMissingTableEndsAtTheEndOfTheCode) {
  Object* x = createObject(findClass("NilObjectException"));
  // A record near the very end of the code and no C9 C3 2F after it.
  const size_t at = 4096 - 6;
  f.code[at] = kJumpShort, f.code[at + 1] = 3, f.code[at + 2] = kNop;
  f.code[at + 3] = kJumpShort, f.code[at + 4] = kSiteEnd;
  f.frame(100, f.stackAt(200), f.codeAt(at));
  f.frame(200, 0, 0);
  EXPECT_FALSE(walk(f.stackAt(100), x).handled);
}

TEST(UnhandledText, ReplacesEveryPercentOne) {
  const struct {
    const char* message;
    const char* name;
    const char* text;
  } cases[] = {{"%1 was not handled", "NilObjectException", "NilObjectException was not handled"},
               {"%1 and %1", "X", "X and X"},
               {"class %1.", "", "class ."},
               {"no placeholder", "X", "no placeholder"},
               {nullptr, "X", ""},
               {"%1%1", "%1", "%1%1"}};
  for (auto& c : cases) EXPECT_EQ(unhandledText(c.message, c.name), c.text) << c.message;
}

}  // namespace
