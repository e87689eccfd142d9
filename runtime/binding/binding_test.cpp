/*
 * Exercises the binding runtime against three classes the fixture builds: a source that implements
 * every provider and notifier, a bare source that only notifies, and a destination derived from
 * Control that takes text. The tests cover interface method order, repeated installation,
 * case-insensitive look-up through the class chain and its cache, and receiver lists, including
 * their order, reference counts and changes made during broadcasts. They also cover each of the
 * four binders. SetUp routes assertions into reports. TearDown requires the live object count to
 * return to where SetUp found it, so every test must release everything it creates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/memory.h"
#include "binding/binders.h"
#include "binding/bindingclasses.h"
#include "binding/bindingservices.h"
#include "binding/interfaces.h"
#include "binding/receivers.h"
#include "objects/builtins.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"
#include "objects/testclasses.h"

namespace {

using namespace zv;

// Turns a pointer to a test struct back into its Object. This works because Source and Destination
// both begin with an Object header.
Object* O(void* p) { return static_cast<Object*>(p); }

// The user interface layer owns Control; these tests stand in for it with a
// record of the same name and size.
const BuiltinClass kControl[] = {{.name = "Control", .instanceSize = 92}};

// Filled by capture while SetUp's hook is installed and emptied at each SetUp, so a test sees only
// the reports raised during it.
std::vector<std::string> reports;
// Formats each report as "code file:line", for example "131 interfaceUtil.cpp:70" as the slot test
// expects. The first argument is not recorded.
void capture(int, int code, const char* file, int line) {
  reports.push_back(std::to_string(code) + " " + file + ":" + std::to_string(line));
}

// A source that implements every provider and notifier the binders use, and
// a destination control that takes text.  What they are told is kept in
// their fields.
struct Source {
  // Kept first so the Object* handed to routines and the Source* they cast it to share one
  // address.
  Object header;
  // One list serves both data and action receivers, because the dataNotifier and actionSource
  // entries both point at sourceAdd and sourceRemove.
  ReceiverList receivers;
  // Answered by getBoolean. Tests flip it and broadcast to see whether binders follow.
  uint8_t value;
  // Answered by dataAvailable. When it is zero, a string binder disables its destination and
  // copies no text.
  uint8_t available;
  // An owned reference, unlocked by sourceDestructor. It is null when newSource got no text.
  STRING text;
  // Raised by every add call and never lowered by removal, so zero proves that no add was
  // attempted.
  int32_t adds;
};

struct Destination {
  Object header;
  // Written only through the setControlEnabled hook. newDestination starts it at 2, so 0 and 1
  // show a binder's choice.
  uint8_t enabled;
  STRING text;
  Object* list;  // what BindList was given
  // Counts PerformAction calls.
  int32_t actions;
};

// The comma expression both lists the receiver and counts the call.
void sourceAdd(Object* self, Object* r) { addReceiver(reinterpret_cast<Source*>(self)->receivers, r), ++reinterpret_cast<Source*>(self)->adds; }
void sourceRemove(Object* self, Object* r) { removeReceiver(reinterpret_cast<Source*>(self)->receivers, r); }
bool sourceGetBoolean(Object* self) { return reinterpret_cast<Source*>(self)->value; }
bool sourceAvailable(Object* self) { return reinterpret_cast<Source*>(self)->available; }
// Locks before returning so the caller holds its own reference to unlock, and the source's
// reference stays intact.
STRING sourceGetString(Object* self) {
  STRING s = reinterpret_cast<Source*>(self)->text;
  stringLock(s);
  return s;
}
// Clears the list so the listed receivers lose the references it held, then releases the text.
void sourceDestructor(Object* self, ClassRecord*) {
  auto* s = reinterpret_cast<Source*>(self);
  clearReceivers(s->receivers);
  stringUnlock(s->text);
}

// Stores the text where destinationDestructor will release it.
void destinationSetString(Object* self, STRING text) { stringAssign(reinterpret_cast<Destination*>(self)->text, text); }
void destinationBindList(Object* self, Object* data) { reinterpret_cast<Destination*>(self)->list = data; }
void destinationPerform(Object* self) { ++reinterpret_cast<Destination*>(self)->actions; }
void destinationDestructor(Object* self, ClassRecord*) { stringUnlock(reinterpret_cast<Destination*>(self)->text); }

// Installed by SetUp as setControlEnabled. It writes through the Destination layout, and binders
// call it only for controls, as EnablingBinderLeavesWhatIsNoControlAlone checks.
void recordEnabled(Object* o, bool enabled) { reinterpret_cast<Destination*>(o)->enabled = enabled; }

// The auto parameter makes this a template, so any function pointer becomes a void* routine for
// implementInterface and addMethod.
void* r(auto f) { return reinterpret_cast<void*>(f); }

using test::makeClass;

struct Binding : ::testing::Test {
  // Class tables must be installed before installBindings, which finds each interface by
  // builtinClass name. The classes made afterwards receive routines in each interface's method
  // order.
  static void SetUpTestSuite() {
    installClassTables({objectClasses(), bindingClasses(), kControl});
    installBindings();
    fullSource = makeClass("FullSource", findClass("Object"), sizeof(Source));
    fullSource->destructor = sourceDestructor;
    implementInterface(fullSource, Interface::dataNotifier, {r(sourceAdd), r(sourceRemove)});
    // setBoolean gets no routine, so the class gains only getBoolean, and a look-up of setBoolean
    // answers null.
    implementInterface(fullSource, Interface::BooleanProvider, {r(sourceGetBoolean), nullptr});
    implementInterface(fullSource, Interface::StringProvider, {r(sourceGetString)});
    implementInterface(fullSource, Interface::DataAvailableProvider, {r(sourceAvailable)});
    // Reusing the data add and remove routines makes actions and data changes reach the same
    // receiver list.
    implementInterface(fullSource, Interface::actionSource, {r(sourceAdd), r(sourceRemove)});
    // Notifies, but provides nothing.
    bareSource = makeClass("BareSource", findClass("Object"), sizeof(Source));
    bareSource->destructor = sourceDestructor;
    implementInterface(bareSource, Interface::dataNotifier, {r(sourceAdd), r(sourceRemove)});
    // Deriving from Control makes this a control to the binders, so they apply the enabling hook
    // to it.
    destination = makeClass("Destination", builtinClass("Control"), sizeof(Destination));
    destination->destructor = destinationDestructor;
    implementInterface(destination, Interface::StringInterface, {r(destinationSetString)});
    implementInterface(destination, Interface::ListInterface, {r(destinationBindList)});
    implementInterface(destination, Interface::actionNotificationReceiver, {r(destinationPerform)});
  }
  void SetUp() override {
    reports.clear();
    // Kept so TearDown can put the previous hook back.
    old = setAssertionHook(capture);
    setBindingHooks({.setControlEnabled = recordEnabled});
    // Baseline for the leak check in TearDown.
    live = liveObjectCount();
  }
  void TearDown() override {
    setAssertionHook(old);
    setBindingHooks({});
    EXPECT_EQ(liveObjectCount(), live) << "an object leaked or was freed twice";
  }

  // available defaults to true, so binders that ask dataAvailable see data unless a test says
  // otherwise. The text from stringFromText belongs to the source.
  static Source* newSource(ClassRecord* c, bool value = false, const char* text = nullptr, bool available = true) {
    auto* s = reinterpret_cast<Source*>(createObject(c));
    s->value = value;
    s->available = available;
    s->text = text ? stringFromText(text) : nullptr;
    return s;
  }
  static Destination* newDestination() {
    auto* d = reinterpret_cast<Destination*>(createObject(destination));
    d->enabled = 2;  // neither: shows whether a binder set it
    return d;
  }
  static Object* newBinder(const char* name) { return createObject(builtinClass(name)); }
  static void bind(Object* binder, void* source, void* dest) {
    // The routine is found through bindingInterface, the same path any caller outside the binders
    // would take.
    void* routine = lookUpInterfaceMethod(binder, Interface::bindingInterface, "bind");
    // A failed ASSERT returns only from bind, so the test carries on without having bound.
    ASSERT_NE(routine, nullptr);
    callImage(routine, binder, static_cast<Object*>(source), static_cast<Object*>(dest));
  }
  // As a control's closing does: emptying its lists lets go of the binders,
  // which hold the source in turn.
  static void close(Source* s) {
    // Clearing first drops the references held by the binders' listing. The unlock then releases
    // the creator's own reference to the source.
    clearReceivers(s->receivers);
    unlockObject(O(s));
  }
  // A destination never given text reads as the empty string.
  static std::string text(const Destination* d) { return d->text ? stringCView(d->text) : ""; }

  static inline ClassRecord* fullSource;
  static inline ClassRecord* bareSource;
  static inline ClassRecord* destination;
  AssertionHook old;
  int32_t live;
};


TEST_F(Binding, InterfacesKeepTheirSlotOrder) {
  const std::vector<std::pair<Interface, std::vector<std::string>>> cases = {
      {Interface::StringProvider, {"getString"}},
      {Interface::StringInterface, {"setString"}},
      {Interface::ListInterface, {"BindList"}},
      {Interface::BooleanProvider, {"getBoolean", "setBoolean"}},
      {Interface::actionSource, {"addActionNotificationReceiver", "removeActionNotificationReceiver"}},
      {Interface::actionNotificationReceiver, {"PerformAction"}},
      {Interface::DataAvailableProvider, {"dataAvailable"}},
      {Interface::dataNotifier, {"addDataNotificationReceiver", "removeDataNotificationReceiver"}},
      {Interface::dataNotificationReceiver, {"dataChanged"}},
      {Interface::listSelectionNotifier,
       {"addListSelectionNotificationReceiver", "removeListSelectionNotificationReceiver"}},
      {Interface::listSelectionNotificationReceiver, {"selectionChanging", "selectionChanged"}},
      {Interface::bindingInterface, {"bind"}},
      {Interface::bindingPartInterface, {"getBoundPart"}},
      {Interface::listDataProvider, {"GetCount", "GetRow"}},
      {Interface::listDataNotifier, {"addListDataNotificationReceiver", "removeListDataNotificationReceiver"}},
      {Interface::listDataNotificationReceiver, {"listDataInsertedRow", "listDataRemovedRow", "listDataReload"}},
      {Interface::tupleInterface, {"FieldCount", "getIndString"}},
  };
  // Keeps the table below in step with kInterfaceCount, which has seventeen rows.
  ASSERT_EQ(int32_t(cases.size()), kInterfaceCount);
  for (const auto& [i, names] : cases) {
    ClassRecord* c = interfaceClass(i);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isInterface) << stringCView(c->name);
    std::vector<std::string> got;
    // Methods are listed in slot order, so this also checks slot numbering.
    for (MethodRecord* m = c->methods; m; m = m->next) got.push_back(stringCView(m->name));
    EXPECT_EQ(got, names) << stringCView(c->name);
  }
  for (const char* binder : {"enablingBinder", "actionBinder", "stringBinder", "listBinder"})
    EXPECT_FALSE(builtinClass(binder)->isInterface) << binder;
}

TEST_F(Binding, InstallingTwiceAddsNothing) {
  // Every interface already has methods, and enterInterface finds the existing entries, so counts
  // must not change.
  installBindings();
  int n = 0;
  for (MethodRecord* m = interfaceClass(Interface::listDataNotificationReceiver)->methods; m; m = m->next) ++n;
  EXPECT_EQ(n, 3);
  n = 0;
  for (InterfaceEntry* e = builtinClass("enablingBinder")->interfaces; e; e = e->next) ++n;
  EXPECT_EQ(n, 2);
}

TEST_F(Binding, LookUpIgnoresCaseAndFollowsTheClassChain) {
  Object* binder = newBinder("enablingBinder");
  void* dataChanged = lookUpInterfaceMethod(binder, Interface::dataNotificationReceiver, "DataChanged");
  EXPECT_NE(dataChanged, nullptr);
  EXPECT_EQ(lookUpInterfaceMethod(binder, Interface::dataNotificationReceiver, "DATACHANGED"), dataChanged);
  // A prefix does not match. Names are compared whole, and only case is ignored.
  EXPECT_EQ(lookUpInterfaceMethod(binder, Interface::dataNotificationReceiver, "dataChange"), nullptr);
  // The binder has no StringProvider entry anywhere on its chain.
  EXPECT_EQ(lookUpInterfaceMethod(binder, Interface::StringProvider, "getString"), nullptr);
  EXPECT_TRUE(implements(binder, Interface::bindingInterface));
  EXPECT_FALSE(implements(binder, Interface::ListInterface));
  EXPECT_EQ(lookUpInterfaceMethod(nullptr, Interface::bindingInterface, "bind"), nullptr);
  unlockObject(binder);

  // A subclass inherits its ancestor's entry; its own method of the same
  // name does not replace the ancestor's routine.
  ClassRecord* sub = makeClass("SubSource", fullSource, sizeof(Source));
  addMethod(sub, stringFromText("getBoolean"), r(sourceAvailable), nullptr);
  Object* o = createObject(sub);
  EXPECT_TRUE(implements(o, Interface::BooleanProvider));
  // The look-up stops at fullSource's entry on the chain and reads fullSource's table, which is
  // built from fullSource's own methods. So sub's getBoolean is never consulted.
  EXPECT_EQ(lookUpInterfaceMethod(o, Interface::BooleanProvider, "GETBOOLEAN"), r(sourceGetBoolean));
  EXPECT_EQ(lookUpInterfaceMethod(o, Interface::BooleanProvider, "setBoolean"), nullptr);  // given no routine
  unlockObject(o);
}

TEST_F(Binding, CachedAnswersFollowNewImplementations) {
  ClassRecord* c = makeClass("LateSource", findClass("Object"), sizeof(Source));
  Object* o = createObject(c);
  // This first answer, null, is what the cache now holds for this class, interface and slot.
  EXPECT_EQ(lookUpInterfaceMethod(o, Interface::DataAvailableProvider, "dataAvailable"), nullptr);
  implementInterface(c, Interface::DataAvailableProvider, {r(sourceAvailable)});
  // implementInterface advances the dispatch generation, so the cached null is not served again.
  EXPECT_EQ(lookUpInterfaceMethod(o, Interface::DataAvailableProvider, "dataAvailable"), r(sourceAvailable));
  unlockObject(o);
}

TEST_F(Binding, ASlotPastTheRoutineTableIsReportedAndAnswersNothing) {
  // An interface that gains a method after a class's tables were built.
  ClassRecord* iface = makeClass("GrowingInterface", findClass("Object"), 24);
  // Marked as an interface by hand, as installBindings does for the built-in ones.
  iface->isInterface = 1;
  addMethod(iface, stringFromText("first"), nullptr, nullptr);
  ClassRecord* c = makeClass("Implementer", findClass("Object"), 24);
  addMethod(c, stringFromText("first"), r(destinationPerform), nullptr);
  addMethod(c, stringFromText("second"), r(destinationPerform), nullptr);
  addInterface(c, iface);
  Object* o = createObject(c);
  // This first look-up builds c's table while the interface still lists one method.
  EXPECT_EQ(lookUpInterfaceMethod(o, iface, "first"), r(destinationPerform));
  addMethod(iface, stringFromText("second"), nullptr, nullptr);
  // slotOf now answers 2, past the one slot in the table already built. The check reports, and the
  // look-up answers null instead of reading beyond the table.
  EXPECT_EQ(lookUpInterfaceMethod(o, iface, "second"), nullptr);
  EXPECT_EQ(reports, std::vector<std::string>{"131 interfaceUtil.cpp:70"});
  unlockObject(o);
}

TEST_F(Binding, TheBuiltInClassesThatExistGetTheirInterfaces) {
  // Only the binders and the stand-in Control are installed here; an
  // installation that brings a listed class gives it its entries.
  static const BuiltinClass edit[] = {{.name = "EditField", .instanceSize = 140, .super = "Control"}};
  // Registers a class that kImplementations lists. The second installBindings gives it a
  // StringInterface entry and skips interfaces that already have methods.
  installClassTables({edit});
  installBindings();
  Object* o = createObject(builtinClass("EditField"));
  EXPECT_TRUE(implements(o, Interface::StringInterface));
  EXPECT_FALSE(implements(o, Interface::StringProvider));
  // Its routine comes with the control; until then the look-up is empty.
  EXPECT_EQ(lookUpInterfaceMethod(o, Interface::StringInterface, "setString"), nullptr);
  // A null routine inside a table long enough for the slot raises no report. Only a slot past the
  // table does.
  EXPECT_TRUE(reports.empty());
  unlockObject(o);
}

TEST_F(Binding, GetInterfaceRoutineNamesTheInterface) {
  Object* binder = newBinder("stringBinder");
  void* bindRoutine = lookUpInterfaceMethod(binder, Interface::bindingInterface, "bind");
  EXPECT_NE(bindRoutine, nullptr);
  // Both names are matched without regard to case.
  EXPECT_EQ(GetInterfaceRoutine(binder, "BindingInterface", "BIND"), bindRoutine);
  EXPECT_EQ(GetInterfaceRoutine(binder, "stringBinder", "bind"), nullptr);  // a class, not an interface
  EXPECT_EQ(GetInterfaceRoutine(binder, "NoSuchInterface", "bind"), nullptr);
  EXPECT_EQ(GetInterfaceRoutine(nullptr, "bindingInterface", "bind"), nullptr);
  unlockObject(binder);
}

TEST_F(Binding, ReceiversAreNewestFirstAndHeldByReference) {
  Object* a = createObject(destination);
  Object* b = createObject(destination);
  ReceiverList list = nullptr;
  addReceiver(list, a);
  addReceiver(list, b);
  // a is now listed twice, so its count is its creator's reference plus one per node: 3.
  addReceiver(list, a);
  // A null receiver is not listed.
  addReceiver(list, nullptr);
  EXPECT_EQ(receiverCount(list), 3);
  EXPECT_EQ(a->refCount, 3);
  EXPECT_EQ(b->refCount, 2);
  // Removing once takes the newest node only.
  removeReceiver(list, a);
  ASSERT_EQ(receiverCount(list), 2);
  EXPECT_EQ(list->receiver, b);
  EXPECT_EQ(list->next->receiver, a);
  EXPECT_EQ(a->refCount, 2);
  Object* absent = createObject(destination);
  // Removing an object that is not listed changes nothing and takes no reference.
  removeReceiver(list, absent);
  EXPECT_EQ(receiverCount(list), 2);
  EXPECT_EQ(absent->refCount, 1);
  // Listed receivers outlive their creator's reference.
  unlockObject(a);
  unlockObject(b);
  // Only a's remaining node keeps it alive now.
  EXPECT_EQ(a->refCount, 1);
  clearReceivers(list);
  // Clearing also resets the list head to null.
  EXPECT_EQ(list, nullptr);
  unlockObject(absent);
}

TEST_F(Binding, BroadcastsCallTheirMethodNewestFirstAndSkipOthers) {
  static std::vector<Object*> told;
  told.clear();
  ClassRecord* c = makeClass("Listener", findClass("Object"), 24);
  // The lambda captures nothing, so unary plus turns it into a plain function pointer the routine
  // tables can hold.
  const auto note = [](Object* self) { told.push_back(self); };
  implementInterface(c, Interface::dataNotificationReceiver, {r(+note)});
  implementInterface(c, Interface::actionNotificationReceiver, {r(+note)});
  // Null routines leave the first two methods unimplemented. The third, listDataReload, is the one
  // broadcastListReload calls.
  implementInterface(c, Interface::listDataNotificationReceiver, {nullptr, nullptr, r(+note)});
  Object* first = createObject(c);
  Object* second = createObject(c);
  Object* deaf = createObject(findClass("Object"));
  ReceiverList list = nullptr;
  addReceiver(list, first);
  // deaf implements none of the receiver interfaces, so every broadcast passes over it without a
  // call.
  addReceiver(list, deaf);
  addReceiver(list, second);
  for (auto broadcast : {broadcastDataChanged, broadcastAction, broadcastListReload}) {
    told.clear();
    broadcast(list);
    // Newest first: second was added after first.
    EXPECT_EQ(told, (std::vector<Object*>{second, first}));
  }
  clearReceivers(list);
  for (Object* o : {first, second, deaf}) {
    // Clearing left each object with only its creator's reference.
    EXPECT_EQ(o->refCount, 1);
    unlockObject(o);
  }
}

TEST_F(Binding, ClearingDetachesTheListBeforeReleasing) {
  // A receiver whose destructor reaches back into the list being cleared.
  static ReceiverList list;
  // Static because a captureless lambda used as a destructor cannot reach locals.
  static int seen;
  list = nullptr;
  seen = -1;
  ClassRecord* c = makeClass("Curious", findClass("Object"), 24);
  c->destructor = [](Object*, ClassRecord*) { seen = receiverCount(list); };
  addReceiver(list, createObject(c));
  addReceiver(list, createObject(c));
  // Dropping the creators' references leaves the list's as the last, so clearReceivers destroys
  // both receivers and runs the destructor mid-clear.
  unlockObject(list->receiver);
  unlockObject(list->next->receiver);
  clearReceivers(list);
  // The destructor saw an empty list, so the head was detached before any receiver was released.
  EXPECT_EQ(seen, 0);
}

TEST_F(Binding, EnablingBinderFollowsABooleanProvider) {
  struct Case {
    ClassRecord** sourceClass;
    bool value;
    uint8_t enabled;
  };
  // The bare source has no BooleanProvider, so its destination ends up disabled even though value
  // is true.
  for (const Case& k : {Case{&fullSource, true, 1}, Case{&fullSource, false, 0}, Case{&bareSource, true, 0}}) {
    Source* s = newSource(*k.sourceClass, k.value);
    Destination* d = newDestination();
    Object* binder = newBinder("enablingBinder");
    bind(binder, s, d);
    EXPECT_EQ(d->enabled, k.enabled) << stringCView((*k.sourceClass)->name) << " " << k.value;
    // The binder listed itself as a data receiver on the source.
    EXPECT_EQ(receiverCount(s->receivers), 1);
    s->value = !k.value;
    // A source with a BooleanProvider must carry the flipped value to the destination on this
    // broadcast.
    broadcastDataChanged(s->receivers);
    if (*k.sourceClass == fullSource) {
      EXPECT_EQ(d->enabled, !k.enabled);
    }
    unlockObject(binder);  // the source's list keeps it
    unlockObject(O(d));
    close(s);
  }
}

TEST_F(Binding, EnablingBinderLeavesWhatIsNoControlAlone) {
  Source* s = newSource(fullSource, true);
  Source* notAControl = newSource(fullSource);
  Object* binder = newBinder("enablingBinder");
  // notAControl does not derive from Control, so the binder must not call the enabling hook on it.
  bind(binder, s, notAControl);
  EXPECT_EQ(notAControl->value, 0);  // nothing wrote into its fields
  unlockObject(binder);
  unlockObject(O(notAControl));
  close(s);
}

TEST_F(Binding, StringBinderSetsTextAndAvailability) {
  struct Case {
    ClassRecord** sourceClass;
    bool available;
    std::string text;
    uint8_t enabled;
  };
  // A missing DataAvailableProvider counts as available, so the bare source leaves the destination
  // enabled. A source answering false disables it and passes no text.
  for (const Case& k : {Case{&fullSource, true, "abc", 1}, Case{&fullSource, false, "abc", 0},
                        Case{&bareSource, false, "", 1}}) {
    Source* s = newSource(*k.sourceClass, false, "abc", k.available);
    Destination* d = newDestination();
    Object* binder = newBinder("stringBinder");
    bind(binder, s, d);
    EXPECT_EQ(text(d), k.text);
    EXPECT_EQ(d->enabled, k.enabled);
    if (*k.sourceClass == fullSource) {
      EXPECT_EQ(s->text->refCount, 2);  // the binder gave back its copy
    }
    unlockObject(binder);
    unlockObject(O(d));
    close(s);
  }
}

TEST_F(Binding, StringBinderUpdatesOnDataChanged) {
  Source* s = newSource(fullSource, false, "one");
  Destination* d = newDestination();
  Object* binder = newBinder("stringBinder");
  bind(binder, s, d);
  stringAssign(s->text, stringFromText("two"));
  stringUnlock(s->text);
  // The binder answers the broadcast by asking getString again and handing the new text to the
  // destination.
  broadcastDataChanged(s->receivers);
  EXPECT_EQ(text(d), "two");
  unlockObject(binder);
  unlockObject(O(d));
  close(s);
}

TEST_F(Binding, RebindingLeavesTheOldSource) {
  for (const char* name : {"enablingBinder", "stringBinder"}) {
    Source* oldSource = newSource(fullSource, true, "old");
    Source* newer = newSource(fullSource, false, "new", false);
    Destination* d = newDestination();
    Object* binder = newBinder(name);
    bind(binder, oldSource, d);
    // Binding to a newer source must take the binder off the old source's list and release the old
    // source.
    bind(binder, newer, d);
    EXPECT_EQ(receiverCount(oldSource->receivers), 0) << name;
    EXPECT_EQ(receiverCount(newer->receivers), 1) << name;
    // newer answers false and unavailable, so both kinds of binder disable d.
    EXPECT_EQ(d->enabled, 0) << name;
    // Reset so that any write caused by the old source's broadcast would show.
    d->enabled = 2;
    broadcastDataChanged(oldSource->receivers);
    EXPECT_EQ(d->enabled, 2) << name;
    EXPECT_EQ(O(oldSource)->refCount, 1) << name;  // the binder let go of it
    // Bound again to the same pair: still listed once.
    bind(binder, newer, d);
    EXPECT_EQ(receiverCount(newer->receivers), 1) << name;
    unlockObject(binder);
    unlockObject(O(oldSource));
    unlockObject(O(d));
    close(newer);
  }
}

TEST_F(Binding, ActionBinderAddsTheDestinationAndKeepsNothing) {
  Source* s = newSource(fullSource);
  Destination* d = newDestination();
  Object* binder = newBinder("actionBinder");
  bind(binder, s, d);
  ASSERT_EQ(receiverCount(s->receivers), 1);
  EXPECT_EQ(s->receivers->receiver, O(d));
  // The action binder lists the destination itself and keeps nothing, so neither the binder nor
  // the source gains a reference.
  EXPECT_EQ(binder->refCount, 1);
  EXPECT_EQ(O(s)->refCount, 1);
  broadcastAction(s->receivers);
  // The broadcast reaches d's PerformAction directly.
  EXPECT_EQ(d->actions, 1);
  // A source that is no action source gets nothing.
  Source* bare = newSource(bareSource);
  bind(binder, bare, d);
  // sourceAdd also serves dataNotifier, so zero adds shows that no add of either kind reached a
  // source lacking actionSource.
  EXPECT_EQ(bare->adds, 0);
  unlockObject(binder);
  unlockObject(O(bare));
  unlockObject(O(d));
  unlockObject(O(s));
}

TEST_F(Binding, ListBinderCallsBindList) {
  Source* s = newSource(fullSource);
  Destination* d = newDestination();
  Object* binder = newBinder("listBinder");
  bind(binder, s, d);
  // BindList receives the source object itself.
  EXPECT_EQ(d->list, O(s));
  // Afterwards the list binder holds neither object.
  EXPECT_EQ(binder->refCount, 1);
  EXPECT_EQ(O(s)->refCount, 1);
  // The other way round the source is no ListInterface: nothing happens.
  d->list = nullptr;
  bind(binder, d, s);
  EXPECT_EQ(d->list, nullptr);
  unlockObject(binder);
  unlockObject(O(d));
  unlockObject(O(s));
}

// Receivers that, when told of a change, remove themselves, rebind, add a
// new receiver or release another, all while the broadcast that told them
// walks the very list they change.
struct Chaos {
  // A fixed seed makes every run take the same path.
  std::mt19937 random{1234};
  std::vector<Source*> sources;
  std::vector<Object*> binders;
  Destination* dest = nullptr;
};
// Global because chaoticChange is called as a plain routine that receives only its own object.
Chaos* chaos;

// Each call picks a source, then performs one of five acts. Every act changes lists that a
// broadcast may be walking at that moment.
void chaoticChange(Object* self) {
  // Shared by nested calls, so it measures how deeply broadcasts are nested at the moment.
  static int depth = 0;
  Chaos& c = *chaos;
  Source* s = c.sources[c.random() % c.sources.size()];
  switch (c.random() % 5) {
    case 0:
      // Removes one node for self from each source's list.
      for (Source* t : c.sources) removeReceiver(t->receivers, self);
      break;
    case 1:
      // Removes self from a random source, which need not be the one where self is listed, then
      // lists it on s.
      sourceRemove(O(c.sources[c.random() % c.sources.size()]), self);
      addReceiver(s->receivers, self);
      break;
    case 2:
      // May list a string binder as well as a chaotic receiver.
      addReceiver(s->receivers, c.binders[c.random() % c.binders.size()]);
      break;
    case 3:
      // Can empty the very list whose broadcast called this receiver.
      clearReceivers(s->receivers);
      break;
    default:
      // Broadcasts inside broadcasts, but not without end.
      if (depth < 3) {
        ++depth;
        broadcastDataChanged(s->receivers);
        --depth;
      }
      break;
  }
}

TEST_F(Binding, ReceiversChangingDuringBroadcastsLeaveCountsWhereTheyStarted) {
  Chaos c;
  chaos = &c;
  ClassRecord* chaotic = makeClass("Chaotic", findClass("Object"), 24);
  implementInterface(chaotic, Interface::dataNotificationReceiver, {r(chaoticChange)});
  // i % 2 alternates the boolean value across the four sources.
  for (int i = 0; i < 4; ++i) c.sources.push_back(newSource(fullSource, i % 2, "x"));
  c.dest = newDestination();
  // i % 3 is zero for i = 0, 3, 6 and 9, so four binders are string binders and eight are chaotic
  // receivers.
  for (int i = 0; i < 12; ++i) c.binders.push_back(createObject(i % 3 ? chaotic : builtinClass("stringBinder")));
  // Only the string binders are bound, each to a random source and the shared destination.
  for (Object* b : c.binders)
    if (b->cls != chaotic) bind(b, c.sources[c.random() % 4], c.dest);

  // The first look-up of a class builds its tables: do that before counting
  // bytes.
  for (Object* b : c.binders) lookUpInterfaceMethod(b, Interface::dataNotificationReceiver, "dataChanged");
  // Emptying the lists leaves only the references held by the test and the string binders. The
  // counts below record that state as the baseline.
  for (Source* s : c.sources) clearReceivers(s->receivers);
  std::vector<int32_t> counts;
  for (Source* s : c.sources) counts.push_back(O(s)->refCount);
  for (Object* b : c.binders) counts.push_back(b->refCount);
  counts.push_back(O(c.dest)->refCount);
  // Measured after the tables exist, so only leaked list nodes could change it.
  const int32_t bytes = smallBytesInUse();

  int32_t longest = 0;
  for (int round = 0; round < 2000; ++round) {
    Source* s = c.sources[c.random() % c.sources.size()];
    Object* b = c.binders[c.random() % c.binders.size()];
    // Cases 2 and 3 both broadcast, so about half the rounds walk a list.
    switch (c.random() % 4) {
      case 0:
        addReceiver(s->receivers, b);
        break;
      case 1:
        removeReceiver(s->receivers, b);
        break;
      default:
        longest = std::max(longest, receiverCount(s->receivers));
        broadcastDataChanged(s->receivers);
        break;
    }
  }
  EXPECT_GT(longest, 3);  // the broadcasts had lists to walk
  // Clearing again releases every list reference the rounds left behind, so each count should be
  // back at its baseline.
  for (Source* s : c.sources) clearReceivers(s->receivers);
  std::vector<int32_t> after;
  for (Source* s : c.sources) after.push_back(O(s)->refCount);
  for (Object* b : c.binders) after.push_back(b->refCount);
  after.push_back(O(c.dest)->refCount);
  EXPECT_EQ(after, counts);
  // Equal bytes mean every node added during the rounds was freed.
  EXPECT_EQ(smallBytesInUse(), bytes);

  for (Object* b : c.binders) unlockObject(b);
  unlockObject(O(c.dest));
  for (Source* s : c.sources) unlockObject(O(s));
  chaos = nullptr;
}

TEST_F(Binding, ABinderReleasesItsPairWhenDestroyed) {
  Source* s = newSource(bareSource);
  Destination* d = newDestination();
  Object* binder = newBinder("enablingBinder");
  bind(binder, s, d);
  // The binder holds a reference to its destination in addition to the creator's.
  EXPECT_EQ(O(d)->refCount, 2);
  // The list's reference to the binder goes first, so the next unlock is the binder's last and
  // destroys it.
  clearReceivers(s->receivers);
  unlockObject(binder);
  // Destroying the binder released both the source and the destination.
  EXPECT_EQ(O(s)->refCount, 1);
  EXPECT_EQ(O(d)->refCount, 1);
  unlockObject(O(d));
  unlockObject(O(s));
}

}  // namespace
