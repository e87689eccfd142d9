#include "objects/classlist.h"

#include <cstdio>
#include <vector>

#include "base/assertion.h"
#include "base/platform.h"
#include "objects/builtins.h"
#include "objects/hooks.h"
#include "objects/object.h"

namespace zv {

namespace {

ClassListHooks hooks;
std::vector<ClassRecord*> classTable;
std::vector<bool> imageOwned;  // kind-0 entries, by class number

// A class list entry naming a built-in class that the runtime lacks is
// reported with neither module nor line, and with its own code.
constexpr AssertionSite kUnknownBuiltinClass{2, 2, "", 0};
constexpr AssertionSite kDispatchTablesIncomplete = internalCheck("objects", 5745);
constexpr AssertionSite kNewObjectOfUnknownClass = internalCheck("RuntimeMain", 1118);

ClassRecord* readImageClass(ImageReader& r, int32_t number) {
  ClassRecord* c = newClassRecord();
  c->instanceSize = int32_t(r.word());
  c->name = r.literal();
  r.word();  // super: linked in the second pass
  if (r.word() == 1) {
    c->constructor = reinterpret_cast<ObjectRoutine>(uintptr_t(r.routine()));
    c->destructor = reinterpret_cast<ObjectRoutine>(uintptr_t(r.routine()));
  }
  c->isInterface = uint8_t(r.word());
  for (int32_t k = r.count(4); k > 0; --k) {
    const int32_t n = int32_t(r.word());
    if (n < 0 || n >= number || !classTable[size_t(n)] || !classTable[size_t(n)]->isInterface)
      imageDamaged("class %d lists class %d as an interface, which is not an earlier interface", number, n);
    addInterface(c, classTable[size_t(n)]);
  }
  for (int32_t k = r.count(c->isInterface ? 4 : 8); k > 0; --k) {
    STRING name = r.literal();
    void* routine = c->isInterface ? nullptr : reinterpret_cast<void*>(uintptr_t(r.routine()));
    addMethod(c, name, routine, nullptr);
  }
  for (int32_t k = r.count(12); k > 0; --k) {
    STRING event = r.literal();
    void* routine = reinterpret_cast<void*>(uintptr_t(r.routine()));
    addEventHandler(c, event, int32_t(r.word()), routine);
  }
  for (int32_t k = r.count(8); k > 0; --k) {
    STRING item = r.literal();
    addMenuHandler(c, item, reinterpret_cast<void*>(uintptr_t(r.routine())));
  }
  c->virtualCount = r.count(4);
  c->virtualTable = reinterpret_cast<void**>(uintptr_t(r.at));
  for (int32_t k = 0; k < c->virtualCount; ++k) r.routine();
  return c;
}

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
  classTable.assign(size_t(n), nullptr);
  imageOwned.assign(size_t(n), false);
  std::vector<int32_t> supers(size_t(n), -1);
  for (int32_t i = 0; i < n; ++i) {
    ImageReader d{list.word(), "a class descriptor"};
    const uint32_t kind = d.word();
    if (kind == 0) {
      ImageReader peek = d;
      peek.word();
      peek.word();
      supers[size_t(i)] = int32_t(peek.word());
      classTable[size_t(i)] = readImageClass(d, i);
      imageOwned[size_t(i)] = true;
    } else if (kind == 1) {
      ClassRecord* c = findNamedClass(d.literal());
      if (!c) failedAssertion(kUnknownBuiltinClass);
      classTable[size_t(i)] = c;
    } else {
      imageDamaged("class %d has an unknown descriptor kind %u", i, kind);
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t s = supers[size_t(i)];
    if (!imageOwned[size_t(i)] || s == -1) continue;
    if (s < 0 || s >= n || s == i) imageDamaged("class %d names super class %d, which does not exist", i, s);
    classTable[size_t(i)]->super = classTable[size_t(s)];
  }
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
  advanceDispatchGeneration();
  bool complete = true;
  for (int32_t i = 0; i < n; ++i)
    if (imageOwned[size_t(i)]) complete &= buildDispatchTables(classTable[size_t(i)]);
  if (!complete) failedAssertion(kDispatchTablesIncomplete);

  ClassRecord* app = builtinClass("Application");
  ClassRecord* appClass = app;
  for (int32_t i = 0; i < n; ++i)
    if (imageOwned[size_t(i)] && inheritsFrom(classTable[size_t(i)], app)) appClass = classTable[size_t(i)];
  return appClass;
}

bool bindImageClasses(uint32_t classList, std::string& error) {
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
  return number >= 0 && size_t(number) < classTable.size() ? classTable[size_t(number)] : nullptr;
}
int32_t imageClassCount() { return int32_t(classTable.size()); }

}  // namespace zv

using namespace zv;

extern "C" Object* RuntimeNewObject(int32_t classNumber) {
  ClassRecord* c = imageClass(classNumber);
  if (!c) {
    failedAssertion(kNewObjectOfUnknownClass);
    return nullptr;
  }
  return createObject(c);
}

extern "C" int RuntimeObjectIsa(Object* o, int32_t classNumber) { return objectIsa(o, imageClass(classNumber)); }

extern "C" void RuntimeCheckCast(Object* o, int32_t classNumber) {
  if (o && !objectIsa(o, imageClass(classNumber))) raiseNew("IllegalCastException");
}

extern "C" void RuntimeNilObject() { raiseNew("NilObjectException"); }
