/*
 * Turns the image's class list into class records. Each entry is read as a descriptor: image
 * classes get new records from makeImageClass, and other entries are looked up by name in the
 * registry and then through the plug-in hook. Once every entry is bound, super classes are linked
 * by number. The chains are then checked for loops and for instance sizes smaller than the super
 * class, the dispatch generation is advanced, and tables are built. classTable and imageOwned keep
 * the result by class number for imageClass and the extern "C" entry points. Damage goes through
 * imageDamaged, which the bool overload catches as ImageDamaged.
 */
#include "objects/classlist.h"

#include <cstdio>
#include <vector>

#include "base/assertion.h"
#include "base/platform.h"
#include "objects/builtins.h"
#include "objects/classdescriptor.h"
#include "objects/hooks.h"
#include "objects/object.h"

namespace zv {

namespace {

ClassListHooks hooks;
// Indexed by class number. Entries for named classes point to registry records that are shared,
// not made here.
std::vector<ClassRecord*> classTable;
std::vector<bool> imageOwned;  // image classes (not named ones), by class number

// A class list entry naming a built-in class that the runtime lacks is
// reported with neither module nor line, and with its own code.
constexpr AssertionSite kUnknownBuiltinClass{2, 2, "", 0};
constexpr AssertionSite kDispatchTablesIncomplete = internalCheck("objects", 5745);
constexpr AssertionSite kNewObjectOfUnknownClass = internalCheck("RuntimeMain", 1118);

// Image addresses are 32-bit words, widened to pointers.
STRING literalAt(uint32_t address) { return reinterpret_cast<STRING>(uintptr_t(address)); }
void* routineAt(uint32_t address) { return reinterpret_cast<void*>(uintptr_t(address)); }

// Constructor and destructor are set only when the descriptor has them; otherwise they stay null
// from the zero fill.
ClassRecord* makeImageClass(const ClassDescriptor& d, int32_t number) {
  ClassRecord* c = newClassRecord();
  c->instanceSize = int32_t(d.instanceSize);
  c->name = literalAt(d.name);
  if (d.hasConstructor) {
    c->constructor = reinterpret_cast<ObjectRoutine>(routineAt(d.constructor));
    c->destructor = reinterpret_cast<ObjectRoutine>(routineAt(d.destructor));
  }
  c->isInterface = d.isInterface;
  for (const int32_t n : d.interfaces) {
    // An interface must be an earlier entry already bound and marked as an interface. Class 5
    // listing class 7 fails because 7 is not bound yet.
    if (n < 0 || n >= number || !classTable[size_t(n)] || !classTable[size_t(n)]->isInterface)
      imageDamaged("class %d lists class %d as an interface, which is not an earlier interface", number, n);
    addInterface(c, classTable[size_t(n)]);
  }
  for (const auto& m : d.methods) addMethod(c, literalAt(m.name), routineAt(m.routine), nullptr);
  for (const auto& h : d.handlers) addEventHandler(c, literalAt(h.event), h.number, routineAt(h.routine));
  for (const auto& m : d.menuHandlers) addMenuHandler(c, literalAt(m.item), routineAt(m.routine));
  c->virtualCount = d.virtualCount;
  c->virtualTable = reinterpret_cast<void**>(routineAt(d.virtualTable));
  return c;
}

// Only writes to the debug output; binding goes on. snprintf cuts a name that would overflow the
// 400-byte line.
void reportSmallClass(const ClassRecord* c) {
  char line[400];
  sys::debugOutput("!!! RuntimeInit -- Bad class object size\n");
  std::snprintf(line, sizeof line, "\tClass Name: %s\n", stringCView(c->name));
  sys::debugOutput(line);
  std::snprintf(line, sizeof line, "\tClass Size: %d\n", c->instanceSize);
  sys::debugOutput(line);
  std::snprintf(line, sizeof line, "\tSuper Name: %s\n", stringCView(c->super->name));
  sys::debugOutput(line);
  std::snprintf(line, sizeof line, "\tSuper Size: %d\n", c->super->instanceSize);
  sys::debugOutput(line);
}

}  // namespace

ClassListHooks& classListHooks() { return hooks; }

ClassRecord* findNamedClass(STRING name) {
  ClassRecord* c = findClass(name);
  if (!c && hooks.findPluginClass) c = hooks.findPluginClass(name);
  return c;
}

ClassRecord* bindImageClasses(ImageReader& list) {
  const int32_t n = list.count(4);
  // Resetting both tables makes a second bind replace the first one's numbering.
  classTable.assign(size_t(n), nullptr);
  imageOwned.assign(size_t(n), false);
  // -1 means the descriptor names no super class.
  std::vector<int32_t> supers(size_t(n), -1);
  for (int32_t i = 0; i < n; ++i) {
    ClassDescriptor d;
    std::string error;
    // list.word() moves the reader on by one descriptor address per entry.
    switch (readClassDescriptor(loadedImage(), list.word(), d, error)) {
      // imageDamaged throws ImageDamaged, so these cases do not fall into the next one.
      case ClassRead::kDamaged: imageDamaged("%s", error.c_str());
      case ClassRead::kUnknownKind: imageDamaged("class %d has an unknown descriptor kind %u", i, d.kind);
      case ClassRead::kRead: break;
    }
    if (d.kind == kImageClass) {
      supers[size_t(i)] = d.super;
      classTable[size_t(i)] = makeImageClass(d, i);
      imageOwned[size_t(i)] = true;
    } else {
      ClassRecord* c = findNamedClass(literalAt(d.name));
      if (!c) failedAssertion(kUnknownBuiltinClass);
      classTable[size_t(i)] = c;
    }
  }
  // Supers are linked only after every entry is bound, because a class may name a later number as
  // its super. Named classes keep the supers they already have.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t s = supers[size_t(i)];
    if (!imageOwned[size_t(i)] || s == -1) continue;
    if (s < 0 || s >= n || s == i) imageDamaged("class %d names super class %d, which does not exist", i, s);
    classTable[size_t(i)]->super = classTable[size_t(s)];
  }
  // Super classes changed, so cached look-ups must be redone.
  handlersChanged();
  for (int32_t i = 0; i < n; ++i) {
    int32_t depth = 0;
    for (ClassRecord* c = classTable[size_t(i)]; c; c = c->super)
      if (++depth > n + kBuiltinClassCount + 1) imageDamaged("the super classes of class %d form a loop", i);
  }
  for (int32_t i = 0; i < n; ++i) {
    ClassRecord* c = classTable[size_t(i)];
    if (imageOwned[size_t(i)] && c->super && c->instanceSize < c->super->instanceSize) reportSmallClass(c);
  }
  // Advancing first makes every image class's stamp stale, so all of their tables are rebuilt.
  advanceDispatchGeneration();
  bool complete = true;
  for (int32_t i = 0; i < n; ++i)
    if (imageOwned[size_t(i)]) complete &= buildDispatchTables(classTable[size_t(i)]);
  // Reported once, after every image class has had its tables built.
  if (!complete) failedAssertion(kDispatchTablesIncomplete);

  ClassRecord* app = builtinClass("Application");
  ClassRecord* appClass = app;
  for (int32_t i = 0; i < n; ++i)
    if (imageOwned[size_t(i)] && inheritsFrom(classTable[size_t(i)], app)) appClass = classTable[size_t(i)];
  return appClass;
}

bool bindImageClasses(uint32_t classList, std::string& error) {
  // Catches only ImageDamaged; other exceptions pass through.
  try {
    ImageReader list{classList, "the class list"};
    bindImageClasses(list);
    return true;
  } catch (const ImageDamaged& d) {
    error = d.reason;
    return false;
  }
}

ClassRecord* imageClass(int32_t number) {
  // Negative or out-of-range numbers give null.
  return number >= 0 && size_t(number) < classTable.size() ? classTable[size_t(number)] : nullptr;
}
int32_t imageClassCount() { return int32_t(classTable.size()); }

}  // namespace zv

using namespace zv;

extern "C" Object* RuntimeNewObject(int32_t classNumber) {
  ClassRecord* c = imageClass(classNumber);
  // An unknown number triggers the assertion and gives null instead of an object.
  if (!c) {
    failedAssertion(kNewObjectOfUnknownClass);
    return nullptr;
  }
  return createObject(c);
}

extern "C" int RuntimeObjectIsa(Object* o, int32_t classNumber) { return objectIsa(o, imageClass(classNumber)); }

extern "C" void RuntimeCheckCast(Object* o, int32_t classNumber) {
  // A null object passes the cast; only a non-null object of another class raises.
  if (o && !objectIsa(o, imageClass(classNumber))) raiseNew("IllegalCastException");
}

extern "C" void RuntimeNilObject() { raiseNew("NilObjectException"); }
