/*
 * Tests drive the extern "C" entry points as a plug-in would. Each test resets the class tables
 * and the registries, and enter() begins a plug-in and gives it a version and an exports table.
 * The tests check which registrations are kept and which are dropped, the sizes and data offsets
 * that completion gives, the accessors built for properties and how they read and write an
 * instance, and the methods, events, handlers and interfaces that a class receives.
 */
#include "plugins/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "objects/builtins.h"
#include "objects/object.h"
#include "objects/objectclasses.h"
#include "plugins/accessors.h"

// Definitions are written as plug-ins write them: only the words a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace zv;

// Three distinct routines, so a test can tell which one a record received.
int routineA() { return 1; }
int routineB() { return 2; }
int routineC() { return 3; }
void* const A = reinterpret_cast<void*>(&routineA);
void* const B = reinterpret_cast<void*>(&routineB);
void* const C = reinterpret_cast<void*>(&routineC);

// Exports: three words an entry, ending with an entry without a routine.
void* const kExports[] = {nullptr, A, nullptr, nullptr, B, nullptr, nullptr, nullptr, nullptr};

struct Plugins : ::testing::Test {
  void SetUp() override {
    installClassTables({objectClasses()});
    // Registrations from an earlier test must not leak into this one.
    resetPluginRegistries();
  }
  // Leaves no current plug-in, so a later test starts with registrations ignored until it calls
  // enter().
  void TearDown() override { endPlugin(); }
  // A plug-in of that version, current until the test ends or enter() again.
  void enter(int32_t version, const void* exports = kExports) {
    beginPlugin();
    RegisterPluginVersion(version);
    RegisterPluginExports(exports);
  }
};

// A null STRING reads as "", so a test can compare missing text directly.
std::string text(STRING s) { return s ? stringCView(s) : ""; }

// Versions 3 and 4 keep the routine as given. In version 1, index 0 finds A and 1 finds B; 2
// reaches the table's end, and -1 and 0x40000 find nothing.
TEST_F(Plugins, GlobalMethodsFollowTheVersion) {
  struct Case {
    int32_t version;
    void* routine;  // version 1: an exports index
    void* expected;
  } cases[] = {
      {3, C, C},
      {4, C, C},
      {2, C, nullptr},                                       // version 2 registers no methods
      {1, reinterpret_cast<void*>(1), B},                    // the second entry's routine
      {1, reinterpret_cast<void*>(0), A},
      {1, reinterpret_cast<void*>(2), nullptr},              // the end of the table
      {1, reinterpret_cast<void*>(intptr_t(-1)), nullptr},
      {1, reinterpret_cast<void*>(0x40000), nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own declaration and its own plug-in, so a lookup finds only that case's
    // method.
    const std::string decl = "M" + std::to_string(n++) + "(a As Integer) As String";
    MethodDefinition def{c.routine, B, decl.c_str()};
    enter(c.version);
    PluginRegisterMethod(&def);
    MethodRecord* m = findGlobalMethod(decl.c_str());
    if (!c.expected) {
      EXPECT_EQ(m, nullptr) << decl << " version " << c.version;
      continue;
    }
    ASSERT_NE(m, nullptr) << decl;
    EXPECT_EQ(m->routine, c.expected);
    EXPECT_EQ(m->assignRoutine, B);
  }
}

TEST_F(Plugins, AVersion1PluginWithoutExportsRegistersNoMethod) {
  // In version 1 the null routine is index 0, and without an exports table that index finds
  // nothing.
  MethodDefinition def{nullptr, nullptr, "Lonely"};
  enter(1, nullptr);
  PluginRegisterMethod(&def);
  EXPECT_EQ(findGlobalMethod("Lonely"), nullptr);
}

TEST_F(Plugins, GlobalMethodsAreFoundByTheirWholeDeclarationFirstOneWins) {
  MethodDefinition first{A, nullptr, "Twice(n As Integer) As Integer"};
  // This differs from the first declaration only in case, so it matches it and is found second.
  MethodDefinition second{B, nullptr, "twice(N as integer) as integer"};
  // Widget names no known type, so the declaration does not parse and is not registered.
  MethodDefinition unknownType{C, nullptr, "Bad(x As Widget)"};
  enter(3);
  PluginRegisterMethod(&first);
  PluginRegisterMethod(&second);
  PluginRegisterMethod(&unknownType);
  MethodRecord* m = findGlobalMethod("TWICE(N AS INTEGER) AS INTEGER");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->routine, A);
  EXPECT_EQ(text(m->name), "Twice");
  EXPECT_EQ(text(m->declaration), "Twice(n As Integer) As Integer");
  const Declaration* d = pluginDeclaration(m);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->parameters.size(), 1u);
  EXPECT_TRUE(isPrimitiveType(d->parameters[0].type, kTypeInteger));
  EXPECT_TRUE(isPrimitiveType(d->returnType, kTypeInteger));
  // Lookups compare the whole declaration, so the bare name finds nothing.
  EXPECT_EQ(findGlobalMethod("Twice"), nullptr);
  EXPECT_EQ(findGlobalMethod("Bad(x As Widget)"), nullptr);
}

TEST_F(Plugins, RegistrationsWithoutACurrentPluginAreIgnored) {
  MethodDefinition def{A, nullptr, "Stray"};
  // With no current plug-in even the version is ignored, so the current plug-in stays null.
  ClassDefinition cls{0, "Stray", nullptr, 4};
  PluginRegisterMethod(&def);
  PluginRegisterClass(&cls);
  RegisterPluginVersion(3);
  EXPECT_EQ(findGlobalMethod("Stray"), nullptr);
  EXPECT_EQ(findPluginClass("Stray"), nullptr);
  EXPECT_EQ(currentPlugin(), nullptr);
}

TEST_F(Plugins, ClassesNeedVersion3AndANewName) {
  // Dropped in turn: the class from a version 2 plug-in, a built-in name, a repeat that differs
  // only in case, and a negative data size.
  ClassDefinition old{0, "OldStyle", nullptr, 4};
  ClassDefinition application{0, "Application", nullptr, 4};
  ClassDefinition counter{0, "Counter", nullptr, 8};
  ClassDefinition again{0, "COUNTER", nullptr, 100};
  ClassDefinition negative{0, "Negative", nullptr, -4};
  enter(2);
  PluginRegisterClass(&old);
  enter(3);
  PluginRegisterClass(&application);
  PluginRegisterClass(&counter);
  PluginRegisterClass(&again);
  PluginRegisterClass(&negative);
  EXPECT_EQ(findPluginClass("OldStyle"), nullptr);
  EXPECT_EQ(findPluginClass("Application"), nullptr);
  EXPECT_EQ(findPluginClass("Negative"), nullptr);
  ClassRecord* c = findPluginClass("counter");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(findClass("Counter"), nullptr) << "plug-in classes stay out of the class-name registry";
  EXPECT_EQ(findKnownClass("Counter"), c);
  EXPECT_TRUE(c->builtIn);
  EXPECT_TRUE(c->secondFlag);
  completePluginClasses();
  // 24 + 8 from the first Counter, not 24 + 100 from the repeat.
  EXPECT_EQ(c->instanceSize, 32) << "the first registration stands";
  // Registering a built-in name leaves the built-in class unchanged.
  EXPECT_EQ(builtinClass("Application")->instanceSize, 28);
}

TEST_F(Plugins, CompletionPlacesTheDataAfterTheSuperClass) {
  // An empty super name counts as none. Thread is built in with size 32, so Knob gets 32 + 12.
  // "base" finds Base without regard to case. Derived, though completed first, pulls Base in ahead
  // of it. An unknown super leaves Orphan at 24 + 4.
  ClassDefinition plain{0, "Plain", "", 8};
  ClassDefinition control{0, "Knob", "Thread", 12};
  ClassDefinition base{0, "Base", nullptr, 8};
  ClassDefinition derived{0, "Derived", "base", 4};  // registered later, so completed first
  ClassDefinition orphan{0, "Orphan", "NoSuchClass", 4};
  enter(3);
  for (ClassDefinition* d : {&plain, &control, &base, &derived, &orphan}) PluginRegisterClass(d);
  completePluginClasses();
  struct Expect {
    ClassDefinition* d;
    int32_t size, offset;
    ClassRecord* super;
  } expect[] = {
      {&plain, 32, 24, nullptr},
      {&control, 32 + 12, 32, builtinClass("Thread")},
      {&base, 32, 24, nullptr},
      {&derived, 36, 32, findPluginClass("Base")},
      {&orphan, 28, 24, nullptr},
  };
  for (const Expect& e : expect) {
    ClassRecord* c = findPluginClass(e.d->name);
    EXPECT_EQ(c->instanceSize, e.size) << e.d->name;
    EXPECT_EQ(e.d->dataOffset, e.offset) << e.d->name;
    EXPECT_EQ(c->super, e.super) << e.d->name;
  }
}

TEST_F(Plugins, PropertiesKeepKnownTypesAndGetAutomaticAccessors) {
  // Odd's type is unknown, so six of the seven properties remain. Own keeps its own getter, its
  // null setter and its raw parameter 20. The automatic ones move by the data offset 24: Count to
  // 24 and Owner to 40.
  PropertyDefinition props[] = {
      {0, "Count", "Integer", 0, kAutomaticAccessor, kAutomaticAccessor, 0, {}},
      {0, "Tint", "Color", 0, kAutomaticAccessor, kAutomaticAccessor, 4, {}},
      {0, "On", "Boolean", 0, kAutomaticAccessor, kAutomaticAccessor, 8, {}},
      {0, "Label", "String", 0, kAutomaticAccessor, kAutomaticAccessor, 12, {}},
      {0, "Owner", "Timer", 0, kAutomaticAccessor, kAutomaticAccessor, 16, {}},
      {0, "Own", "Integer", 0, A, nullptr, 20, {}},
      {0, "Odd", "Widget", 0, kAutomaticAccessor, kAutomaticAccessor, 24, {}},
  };
  ClassDefinition d{0, "Gadget", nullptr, 28, 0, nullptr, nullptr, props, 7};
  enter(3);
  PluginRegisterClass(&d);
  completePluginClasses();
  std::vector<std::string> names;
  for (PropertyRecord* p = findPluginClass("Gadget")->properties; p; p = p->next) names.push_back(text(p->name));
  EXPECT_EQ(names, (std::vector<std::string>{"Count", "Tint", "On", "Label", "Owner", "Own"}));
  PropertyRecord* p = findPluginClass("Gadget")->properties;
  PropertyRecord *count = p, *tint = p->next, *on = tint->next, *label = on->next, *owner = label->next, *own = owner->next;
  // Integer and Color share one accessor pair, while Boolean has its own; strings and objects use
  // their own accessors.
  EXPECT_EQ(count->getter, tint->getter) << "every 32-bit type shares one pair";
  EXPECT_NE(count->getter, on->getter);
  EXPECT_EQ(label->getter, reinterpret_cast<void*>(&stringGetter));
  EXPECT_EQ(label->setter, reinterpret_cast<void*>(&stringSetter));
  EXPECT_EQ(owner->getter, reinterpret_cast<void*>(&objGetter));
  EXPECT_EQ(owner->setter, reinterpret_cast<void*>(&objSetter));
  EXPECT_EQ(owner->type, builtinClass("Timer"));
  EXPECT_EQ(own->getter, A);
  EXPECT_EQ(own->setter, nullptr);
  EXPECT_EQ(own->parameter, 20) << "a plug-in's own routines get its parameter as it is";
  EXPECT_EQ(count->parameter, 24) << "automatic accessors address the whole instance";
  EXPECT_EQ(owner->parameter, 24 + 16);
}

TEST_F(Plugins, AutomaticAccessorsUseTheClassesDataOffset) {
  PropertyDefinition props[] = {
      {0, "N", "Integer", 0, kAutomaticAccessor, kAutomaticAccessor, 0, {}},
      {0, "On", "Boolean", 0, kAutomaticAccessor, kAutomaticAccessor, 4, {}},
      {0, "Label", "String", 0, kAutomaticAccessor, kAutomaticAccessor, 8, {}},
      {0, "Other", "Object", 0, kAutomaticAccessor, kAutomaticAccessor, 12, {}},
  };
  // Holder ends at 24 + 4 = 28, so Sub's fields lie at 28 (N), 32 (On), 36 (Label) and 40 (Other).
  ClassDefinition base{0, "Holder", nullptr, 4};
  ClassDefinition d{0, "Sub", "Holder", 16, 0, nullptr, nullptr, props, 4};
  enter(3);
  PluginRegisterClass(&base);
  PluginRegisterClass(&d);
  completePluginClasses();
  ClassRecord* c = findPluginClass("Sub");
  ASSERT_EQ(d.dataOffset, 28);
  Object* o = createObject(c);
  auto* bytes = reinterpret_cast<uint8_t*>(o);
  *reinterpret_cast<int32_t*>(bytes + 24) = 7;  // Holder's data
  PropertyRecord *n = c->properties, *on = n->next, *label = on->next, *other = label->next;
  using IntSet = void (*)(Object*, int32_t, int32_t);
  using IntGet = int32_t (*)(Object*, int32_t);
  using StringSet = void (*)(Object*, int32_t, STRING);
  using StringGet = STRING (*)(Object*, int32_t);
  using ObjectSet = void (*)(Object*, int32_t, Object*);
  using ObjectGet = Object* (*)(Object*, int32_t);
  reinterpret_cast<IntSet>(n->setter)(o, n->parameter, 41);
  // Setting 5 stores one byte of 1, which the getter returns.
  reinterpret_cast<IntSet>(on->setter)(o, on->parameter, 5);
  EXPECT_EQ(reinterpret_cast<IntGet>(n->getter)(o, n->parameter), 41);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(bytes + 28), 41) << "after the super class's data";
  EXPECT_EQ(*reinterpret_cast<int32_t*>(bytes + 24), 7);
  EXPECT_EQ(bytes[32], 1) << "a Boolean is one byte, true as 1";
  EXPECT_EQ(reinterpret_cast<IntGet>(on->getter)(o, on->parameter), 1);

  STRING s = stringFromText("kept");
  // The test drops its own reference after the set; the object's reference is kept until a null is
  // set.
  reinterpret_cast<StringSet>(label->setter)(o, label->parameter, s);
  stringUnlock(s);
  STRING got = reinterpret_cast<StringGet>(label->getter)(o, label->parameter);
  EXPECT_EQ(text(got), "kept");
  stringUnlock(got);
  reinterpret_cast<StringSet>(label->setter)(o, label->parameter, nullptr);

  Object* thing = createObject(builtinClass("Object"));
  reinterpret_cast<ObjectSet>(other->setter)(o, other->parameter, thing);
  // Setting raises the count from 1 to 2, and the getter adds one more, which the test drops.
  // Setting null then leaves only the test's own reference.
  EXPECT_EQ(thing->refCount, 2);
  Object* back = reinterpret_cast<ObjectGet>(other->getter)(o, other->parameter);
  EXPECT_EQ(back, thing);
  EXPECT_EQ(thing->refCount, 3);
  unlockObject(back);
  reinterpret_cast<ObjectSet>(other->setter)(o, other->parameter, nullptr);
  EXPECT_EQ(thing->refCount, 1);
  // On a null object the getter returns null and the setter touches no reference count.
  EXPECT_EQ(objGetter(nullptr, 0), nullptr);
  objSetter(nullptr, 0, thing);
  EXPECT_EQ(thing->refCount, 1);
  unlockObject(thing);
  unlockObject(o);
}

TEST_F(Plugins, ClassMembersEventsHandlersAndInterfaces) {
  ClassRecord* iface = newClassRecord();
  iface->name = stringFromText("Countable");
  iface->isInterface = 1;
  registerClass(iface);
  // Broken names an unknown type, so only Add and Reset are kept, in order.
  MethodDefinition methods[] = {
      {A, B, "Add(n As Integer) As Integer"},
      {C, nullptr, "Broken(x As Widget)"},
      {B, nullptr, "Reset"},
  };
  EventDefinition events[] = {{"Changed(n As Integer) As Boolean", nullptr}, {"Ping", nullptr}};
  // Index 1 finds B. Index 7 lies past the table's end, so Close gets no handler.
  HandlerDefinition handlers[] = {{"Open", 1}, {"Close", 7}};
  ClassDefinition d{0, "Tally", nullptr, 4, 0, nullptr, nullptr, nullptr, 0, methods, 3, events, 2, handlers, 2,
                    "Countable, Window ,NoSuch"};
  // No exports yet; they arrive after the class, and completion reads them through the class's
  // owner.
  enter(3, nullptr);
  PluginRegisterClass(&d);
  RegisterPluginExports(kExports);  // exports may come after the class
  completePluginClasses();
  ClassRecord* c = findPluginClass("Tally");
  ASSERT_NE(c->methods, nullptr);
  EXPECT_EQ(text(c->methods->name), "Add");
  EXPECT_EQ(text(c->methods->declaration), "Add(n As Integer) As Integer");
  EXPECT_EQ(c->methods->routine, A);
  EXPECT_EQ(c->methods->assignRoutine, B);
  ASSERT_NE(c->methods->next, nullptr);
  EXPECT_EQ(text(c->methods->next->name), "Reset");
  EXPECT_EQ(c->methods->next->next, nullptr);

  ASSERT_NE(events[0].node, nullptr);
  EXPECT_EQ(text(events[0].node->name), "Changed");
  EXPECT_EQ(text(events[0].node->parameters), "n As Integer");
  EXPECT_EQ(text(events[0].node->returnType), "Boolean");
  EXPECT_EQ(events[0].node->parameterCount, 1);
  EXPECT_EQ(text(events[1].node->name), "Ping");
  EXPECT_EQ(events[1].node->returnType, nullptr);

  ASSERT_NE(c->handlers, nullptr);
  EXPECT_EQ(text(c->handlers->eventName), "Open");
  EXPECT_EQ(c->handlers->routine, B);
  EXPECT_EQ(c->handlers->next, nullptr) << "index 7 lies past the exports table";

  ASSERT_NE(c->interfaces, nullptr);
  EXPECT_EQ(c->interfaces->interfaceClass, iface);
  EXPECT_EQ(c->interfaces->next, nullptr) << "Window is no interface";
}

TEST_F(Plugins, ExtensionsAddToExistingClassesOnly) {
  ClassRecord* target = newClassRecord();
  target->name = stringFromText("Extended");
  registerClass(target);
  MethodDefinition methods[] = {{A, nullptr, "Extra() As Integer"}};
  PropertyDefinition props[] = {{0, "Size", "Integer", 0, C, nullptr, 0, {}}};
  // The version 2 attempt changes nothing. "extended" finds the class without regard to case.
  // Nowhere matches no class and is not created.
  ClassDefinition ext{0, "extended", nullptr, 0, 0, nullptr, nullptr, props, 1, methods, 1};
  ClassDefinition missing{0, "Nowhere", nullptr, 0, 0, nullptr, nullptr, props, 1, methods, 1};
  enter(2);
  PluginRegisterClassExtension(&ext);
  EXPECT_EQ(target->methods, nullptr);
  enter(3);
  PluginRegisterClassExtension(&ext);
  PluginRegisterClassExtension(&missing);
  ASSERT_NE(target->methods, nullptr);
  EXPECT_EQ(target->methods->routine, A);
  ASSERT_NE(target->properties, nullptr);
  EXPECT_EQ(target->properties->getter, C);
  EXPECT_EQ(findKnownClass("Nowhere"), nullptr);
}

TEST_F(Plugins, EachPluginStartsAtVersion1WithItsOwnRecord) {
  PluginRecord* first = beginPlugin();
  EXPECT_EQ(first->version, 1);
  EXPECT_EQ(first->bookkeeping[0], -1);
  EXPECT_EQ(first->bookkeeping[2], 0);
  RegisterPluginVersion(4);
  RegisterPluginExports(kExports);
  // A new plug-in gets its own record at version 1 with no exports, while the first keeps the
  // version and table it was given.
  PluginRecord* second = beginPlugin();
  EXPECT_EQ(second->next, first);
  EXPECT_EQ(second->version, 1);
  EXPECT_EQ(second->exports, nullptr);
  EXPECT_EQ(first->version, 4);
  EXPECT_EQ(currentPlugin(), second);
  endPlugin();
  EXPECT_EQ(currentPlugin(), nullptr);
}

}  // namespace
