/*
 * Tests the object layer and event-handler look-up on top of the built-in object classes. Each
 * test installs the class tables, clears the trace, and routes failed assertions into reports as
 * "file:line" strings. The tracing constructors and destructors record their class names in trace.
 * Classes are built with test::makeClass on top of built-in classes. The tests check the order of
 * construction and destruction, queued destruction, misuse of counts, storage size, type tests,
 * and which handler findEventHandler and RuntimeFindHookCode return.
 */
#include "objects/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"
#include "objects/testclasses.h"

namespace {

using namespace zv;

std::vector<std::string> trace;
std::vector<std::string> reports;
// Records each failed assertion as file:line so that a test can compare reports with an expected
// list.
void capture(int, int, const char* file, int line) { reports.push_back(std::string(file) + ":" + std::to_string(line)); }

struct Objects : ::testing::Test {
  void SetUp() override {
    installClassTables({objectClasses()});
    trace.clear();
    reports.clear();
    // Keeps the previous hook so TearDown can put it back for later suites.
    old = setAssertionHook(capture);
  }
  void TearDown() override { setAssertionHook(old); }
  AssertionHook old;
};

using test::makeClass;

void tracingConstructor(Object*, ClassRecord* c) { trace.push_back(std::string("new ") + stringCView(c->name)); }
void tracingDestructor(Object*, ClassRecord* c) { trace.push_back(std::string("delete ") + stringCView(c->name)); }

TEST_F(Objects, ConstructorsRunFromTheRootAndDestructorsFromTheLeaf) {
  ClassRecord* a = makeClass("A", findClass("Object"), 28);
  ClassRecord* b = makeClass("B", a, 32);
  ClassRecord* c = makeClass("C", b, 40);
  for (ClassRecord* k : {a, b, c}) k->constructor = tracingConstructor, k->destructor = tracingDestructor;
  // With B's constructor cleared, the trace has no "new B", yet B's destructor still runs.
  b->constructor = nullptr;  // a missing routine is skipped
  const int32_t live = liveObjectCount();
  Object* o = createObject(c);
  EXPECT_EQ(o->refCount, 1);
  EXPECT_EQ(o->cls, c);
  EXPECT_EQ(o->reserved[0], 0);
  EXPECT_EQ(liveObjects(), o);
  EXPECT_EQ(liveObjectCount(), live + 1);
  unlockObject(o);
  // Constructors run from root A to leaf C; destructors run from leaf C back to A.
  EXPECT_EQ(trace, (std::vector<std::string>{"new A", "new C", "delete C", "delete B", "delete A"}));
  EXPECT_EQ(liveObjectCount(), live);
}

// Laid over an object's storage: the 24-byte header, then the fields these tests' destructors use.
// Classes built with sizeof(Holder) make createObject reserve room for those fields.
struct Holder {
  Object header;
  Object* held;
  const char* name;
};

void releaseHeld(Object* o, ClassRecord*) {
  auto* h = reinterpret_cast<Holder*>(o);
  trace.push_back(std::string("begin ") + h->name);
  unlockObject(h->held);
  trace.push_back(std::string("end ") + h->name);
}

TEST_F(Objects, ADestructorsReleasesDestroyAfterItNotInsideIt) {
  ClassRecord* k = makeClass("Holder", findClass("Object"), sizeof(Holder));
  k->destructor = releaseHeld;
  auto* inner = reinterpret_cast<Holder*>(createObject(k));
  inner->name = "inner";
  auto* outer = reinterpret_cast<Holder*>(createObject(k));
  outer->name = "outer";
  outer->held = &inner->header;
  unlockObject(&outer->header);
  // The inner object's destructor begins only after the outer one ends, because the unlock inside
  // releaseHeld only queues it.
  EXPECT_EQ(trace, (std::vector<std::string>{"begin outer", "end outer", "begin inner", "end inner"}));
}

TEST_F(Objects, AChainOfAHundredThousandIsDestroyedWithoutRecursion) {
  ClassRecord* k = makeClass("Link", findClass("Object"), sizeof(Holder));
  k->destructor = [](Object* o, ClassRecord*) { unlockObject(reinterpret_cast<Holder*>(o)->held); };
  const int32_t live = liveObjectCount();
  Object* head = nullptr;
  // 100000 objects, each holding the one made before it; destroying them recursively would nest
  // 100000 destructor calls.
  for (int i = 0; i < 100000; ++i) {
    auto* h = reinterpret_cast<Holder*>(createObject(k));
    h->held = head;
    head = &h->header;
  }
  unlockObject(head);
  EXPECT_EQ(liveObjectCount(), live);
}

TEST_F(Objects, UnlockingADeadCountIsReportedAndChangesNothing) {
  Object* o = createObject(findClass("Object"));
  // 0 and -3 fail the lower bound; 0xD0000001 fails the upper bound.
  for (int32_t bad : {0, -3, int32_t(0xD0000001u)}) {
    o->refCount = bad;
    unlockObject(o);
    EXPECT_EQ(o->refCount, bad);
  }
  // Exactly one report for each bad unlock, all from the same site.
  EXPECT_EQ(reports, (std::vector<std::string>(3, "objects:406")));
  o->refCount = 1;
  unlockObject(o);
  unlockObject(nullptr);
  lockObject(nullptr);
}

TEST_F(Objects, StorageIsAtLeastTheLargestSizeOfTheChain) {
  ClassRecord* tooSmall = makeClass("Small", findClass("Timer"), 40);
  // Timer's 52 is larger than Small's 40, so the chain's largest size wins; Odd's 29 rounds up to
  // 32.
  EXPECT_EQ(objectStorageSize(tooSmall), 52);
  EXPECT_EQ(objectStorageSize(makeClass("Odd", findClass("Object"), 29)), 32);
  Object* o = createObject(tooSmall);
  // Byte 51 is the last of the 52 bytes allocated.
  reinterpret_cast<char*>(o)[51] = 1;  // the timer's fields are really there
  unlockObject(o);
}

TEST_F(Objects, TypeTestsFollowTheChainAndItsInterfaces) {
  ClassRecord* iface = makeClass("Drawable", nullptr, 24);
  iface->isInterface = 1;
  ClassRecord* base = makeClass("Base", findClass("Application"), 130);
  addInterface(base, iface);
  ClassRecord* derived = makeClass("Derived", base, 140);
  Object* o = createObject(derived);
  EXPECT_TRUE(objectIsa(o, derived));
  EXPECT_TRUE(objectIsa(o, findClass("Application")));
  EXPECT_TRUE(objectIsa(o, iface));  // only the super class implements it
  EXPECT_FALSE(objectIsa(o, findClass("Timer")));
  EXPECT_FALSE(objectIsa(nullptr, derived));
  unlockObject(o);
}

TEST_F(Objects, TheHandlerNearestTheDeclaringClassWins) {
  // Application declares Open.  W1 handles it; W2 below handles it too but
  // W1's handler is nearer the declaration.  W3 redeclares an event named
  // Open: W4's handler below W3 answers to the new event, not Application's.
  static char r1, r2, r3;
  ClassRecord* w1 = makeClass("W1", findClass("Application"), 120);
  addEventHandler(w1, stringFromText("Open"), 0, &r1);
  ClassRecord* w2 = makeClass("W2", w1, 120);
  addEventHandler(w2, stringFromText("OPEN"), 0, &r2);
  ClassRecord* w3 = makeClass("W3", w2, 120);
  EventDeclaration* own = newEventDeclaration(stringFromText("Open"), nullptr, nullptr);
  declareEvent(w3, own);
  ClassRecord* w4 = makeClass("W4", w3, 120);
  addEventHandler(w4, stringFromText("Open"), 7, &r3);
  Object* o2 = createObject(w2);
  Object* o4 = createObject(w4);
  // W2's handler, registered as "OPEN", counts for the same event but loses to W1's handler, which
  // is nearer Application.
  EXPECT_EQ(findEventHandler(o2, events::Application_Open), &r1);
  EXPECT_EQ(findEventHandler(o4, events::Application_Open), &r1);
  // own is W3's redeclared Open; only W4's handler, below W3, answers it.
  EXPECT_EQ(findEventHandler(o4, own), &r3);
  // With nothing above the redeclaration, Application's Open has no handler at all.
  ClassRecord* v1 = makeClass("V1", findClass("Application"), 120);
  declareEvent(v1, newEventDeclaration(stringFromText("open"), nullptr, nullptr));
  ClassRecord* v2 = makeClass("V2", v1, 120);
  addEventHandler(v2, stringFromText("Open"), 0, &r3);
  Object* v = createObject(v2);
  EXPECT_EQ(findEventHandler(v, events::Application_Open), nullptr);
  EXPECT_EQ(findEventHandler(v, v1->events), &r3);
  unlockObject(v);
  EXPECT_EQ(findEventHandler(o2, events::Application_Close), nullptr);
  EXPECT_EQ(findEventHandler(o2, events::Thread_Run), nullptr);  // not in its chain
  EXPECT_EQ(findEventHandler(nullptr, events::Application_Open), nullptr);
  EXPECT_EQ(findEventHandler(o2, nullptr), nullptr);
  // Exactly one report is expected from all the look-ups above.
  EXPECT_EQ(reports, std::vector<std::string>{"objects:5512"});
  // By number: 0 finds the first handler of a built-in event, nearest first.
  EXPECT_EQ(RuntimeFindHookCode(o4, 0), &r2);
  EXPECT_EQ(RuntimeFindHookCode(o4, 7), &r3);
  // No handler was added with number 8.
  EXPECT_EQ(RuntimeFindHookCode(o4, 8), nullptr);
  EXPECT_EQ(RuntimeFindHookCode(nullptr, 0), nullptr);
  unlockObject(o2);
  unlockObject(o4);
}

TEST_F(Objects, RepeatedLookUpsSeeHandlersAddedLater) {
  static char first, nearer, redeclared;
  ClassRecord* top = makeClass("Top", findClass("Timer"), 52);
  ClassRecord* mid = makeClass("Mid", top, 52);
  ClassRecord* leaf = makeClass("Leaf", mid, 52);
  Object* o = createObject(leaf);
  // The leaf class has no handler yet, so this first look-up finds nothing.
  EXPECT_EQ(findEventHandler(o, events::Timer_Action), nullptr);
  addEventHandler(leaf, stringFromText("Action"), 0, &first);
  EXPECT_EQ(findEventHandler(o, events::Timer_Action), &first);
  EXPECT_EQ(findEventHandler(o, events::Timer_Action), &first);
  addEventHandler(top, stringFromText("Action"), 0, &nearer);  // nearer the declaring class
  // The same look-up repeated after top gained a handler now finds top's handler, which is nearer
  // Timer.
  EXPECT_EQ(findEventHandler(o, events::Timer_Action), &nearer);
  declareEvent(mid, newEventDeclaration(stringFromText("Action"), nullptr, nullptr));
  addEventHandler(leaf, stringFromText("Other"), 0, &redeclared);
  // Redeclaring Action in mid hides only handlers below mid, so top's handler still answers
  // Timer_Action.
  EXPECT_EQ(findEventHandler(o, events::Timer_Action), &nearer);  // top's handler is above the redeclaration
  unlockObject(o);
}

}  // namespace
