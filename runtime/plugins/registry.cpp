/*
 * Keeps what plug-ins register: a list of plug-in records with one of them current, the global
 * methods in registration order, the plug-in classes queued newest first, and a map from each
 * method record to its parsed declaration. The extern "C" entry points check the current plug-in
 * and its version before building records from the plug-in's definitions. Classes are only queued
 * at registration. completePluginClasses later resolves each class's super class, sets its size
 * and data offset, and adds its members, handlers and interfaces. findKnownClass searches the
 * class registry first, then the plug-in classes, then the plug-in controls.
 */
#include "plugins/registry.h"

#include <cstring>
#include <unordered_map>

#include "base/memory.h"
#include "plugins/accessors.h"
#include "plugins/controls.h"
#include "text/namefold.h"

namespace zv {

namespace {

// Version 1 names method routines by their exports index, version 2 registers no methods, and
// classes need version 3 or above. An instance's own data starts 24 bytes in when the class has no
// super class.
constexpr int32_t kFirstClassVersion = 3;
constexpr int32_t kIndexedMethodVersion = 1;
constexpr int32_t kIgnoredMethodVersion = 2;
constexpr int32_t kObjectSize = 24;
// A plug-in's instance data beyond this is taken for a damaged definition.
constexpr int32_t kMostDataSize = 1 << 24;

// A queued class: its record, the plug-in's definition, and the plug-in that registered it, whose
// exports are read when the class is completed; completed stops complete from running twice.
struct PluginClass {
  PluginClass* next;
  ClassRecord* record;
  ClassDefinition* definition;
  PluginRecord* owner;  // its exports table may come after the class
  bool completed;
};

// Newest first, as beginPlugin puts each new record at the front.
PluginRecord* pluginList;
// Null outside beginPlugin and endPlugin; every registration made while it is null is ignored.
PluginRecord* current;
PluginClass* classes;  // newest first
MethodRecord* globalMethods;  // in registration order
// Created on the first kept declaration and keyed by the record's address.
std::unordered_map<const MethodRecord*, Declaration>* declarations;

template <class T>
T* newRecord() {
  // Zero-fills the record after allocating it, so its pointers start null and its member lists
  // start empty.
  T* r = static_cast<T*>(allocateRecord(int32_t(sizeof(T))));
  std::memset(static_cast<void*>(r), 0, sizeof(T));
  return r;
}

// Names match when compareNameBytes returns 0; the tests show that this ignores case.
bool sameName(const char* a, int32_t na, const char* b, int32_t nb) {
  return compareNameBytes(a, na, b, nb) == 0;
}

bool sameText(STRING s, const char* text) {
  return sameName(stringCView(s), stringLength(s), text, int32_t(std::strlen(text)));
}

// The routine of an exports-table entry; the table ends at the first entry
// without one, so an index past it finds nothing.
void* exportedRoutine(const void* exports, int32_t index) {
  // Each entry is three words with the routine second, so index i reads entries[i * 3 + 1]. With
  // the tests' table, index 1 finds the second routine and index 2 reaches the terminating entry
  // and finds nothing. A negative index, or one past the end, also gives null.
  if (!exports || index < 0) return nullptr;
  const auto* entries = static_cast<void* const*>(exports);
  for (int32_t i = 0;; ++i) {
    void* routine = entries[i * 3 + 1];
    if (!routine) return nullptr;
    if (i == index) return routine;
  }
}

// A null text fails, and the parser's diagnostic is dropped.
bool parse(const char* text, Declaration& d) {
  std::string diagnostic;
  return text && parseDeclaration(text, findKnownClass, d, diagnostic);
}

void keepDeclaration(const MethodRecord* m, Declaration&& d) {
  if (!declarations) declarations = new std::unordered_map<const MethodRecord*, Declaration>;
  (*declarations)[m] = std::move(d);
}

MethodRecord* newMethod(const MethodDefinition& def, void* routine) {
  Declaration d;
  // A declaration that does not parse registers nothing. The method's name comes from the parse,
  // and the whole text is kept for findGlobalMethod to compare.
  if (!parse(def.declaration, d)) return nullptr;
  auto* m = newRecord<MethodRecord>();
  m->name = stringMake(d.name.data(), int32_t(d.name.size()));
  m->routine = routine;
  m->assignRoutine = def.assignRoutine;
  m->declaration = stringFromText(def.declaration);
  keepDeclaration(m, std::move(d));
  return m;
}

void addMethods(ClassRecord* c, MethodDefinition* defs, int32_t count) {
  // Starts at the current end of the list, so an extension's methods follow the ones the class
  // already has.
  MethodRecord** tail = &c->methods;
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; defs && i < count; ++i)
    if (MethodRecord* m = newMethod(defs[i], defs[i].routine)) {
      *tail = m;
      tail = &m->next;
    }
}

// Automatic accessors address the field within the whole instance.  A
// control's redrawing properties get the setters that also invalidate it.
void addProperties(ClassRecord* c, PropertyDefinition* defs, int32_t count, int32_t dataOffset, bool control) {
  PropertyRecord** tail = &c->properties;
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; defs && i < count; ++i) {
    const PropertyDefinition& d = defs[i];
    // A property with no name, no type text or an unknown type is skipped.
    const void* type = d.name && d.type ? typeNamed(d.type, findKnownClass) : nullptr;
    if (!type) continue;
    auto* p = newRecord<PropertyRecord>();
    p->name = stringFromText(d.name);
    p->type = const_cast<void*>(type);
    // If either accessor is automatic, the parameter is moved by dataOffset, so the field is
    // addressed within the whole instance: data offset 24 and parameter 16 give 40. The plug-in's
    // own routines keep the parameter as given.
    const bool automatic = d.getter == kAutomaticAccessor || d.setter == kAutomaticAccessor;
    p->getter = d.getter == kAutomaticAccessor ? automaticGetter(type) : d.getter;
    // An explicit setter stays as it is. An automatic setter is the invalidating one only for a
    // control property flagged to redraw.
    p->setter = d.setter != kAutomaticAccessor       ? d.setter
                : control && (d.flags & kPropertyRedraws) ? invalidatingSetter(type)
                                                          : automaticSetter(type);
    p->parameter = automatic ? dataOffset + d.parameter : d.parameter;
    *tail = p;
    tail = &p->next;
  }
}

// "Changed(n As Integer) As Boolean" -> name, parameter text, return type.
EventDeclaration* newEvent(const char* text) {
  // For "Changed(n As Integer) As Boolean" the name is "Changed", the parameters are "n As
  // Integer", and the text after ')' is trimmed to "As Boolean", which gives the return type
  // "Boolean". "Ping" has neither parentheses nor a space, so all of it is the name and there is
  // no return type. A '(' with no ')' yields null.
  std::string s = text;
  std::string name = s, parameters, returnType;
  const size_t open = s.find('(');
  size_t rest = s.size();
  if (open != std::string::npos) {
    const size_t close = s.find(')', open);
    if (close == std::string::npos) return nullptr;
    name = s.substr(0, open);
    parameters = s.substr(open + 1, close - open - 1);
    rest = close + 1;
  } else {
    const size_t space = s.find(' ');
    name = s.substr(0, space);
    rest = space == std::string::npos ? s.size() : space;
  }
  std::string tail = s.substr(rest);
  while (!tail.empty() && tail.front() == ' ') tail.erase(0, 1);
  // The tail must be longer than 3, so "As " alone sets no return type.
  if (tail.size() > 3 && sameName(tail.data(), 3, "As ", 3)) returnType = tail.substr(3);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return nullptr;
  return newEventDeclaration(stringMake(name.data(), int32_t(name.size())),
                             stringMake(parameters.data(), int32_t(parameters.size())),
                             returnType.empty() ? nullptr : stringMake(returnType.data(), int32_t(returnType.size())));
}

}  // namespace

void addPluginEvents(ClassRecord* c, EventDefinition* defs, int32_t count) {
  // An event with null text, or text that newEvent refuses, is skipped. A declared one is written
  // back into the plug-in's definition.
  for (int32_t i = 0; defs && i < count; ++i)
    if (EventDeclaration* e = defs[i].declaration ? newEvent(defs[i].declaration) : nullptr) {
      declareEvent(c, e);
      defs[i].node = e;
    }
}

void addPluginMembers(ClassRecord* c, PropertyDefinition* properties, int32_t propertyCount, MethodDefinition* methods,
                      int32_t methodCount, int32_t dataOffset, bool control) {
  addProperties(c, properties, propertyCount, dataOffset, control);
  addMethods(c, methods, methodCount);
}

namespace {

// Classes and extensions are never controls, so redrawing setters are not used here.
void addMembers(ClassRecord* c, ClassDefinition* d, int32_t dataOffset) {
  addPluginMembers(c, d->properties, d->propertyCount, d->methods, d->methodCount, dataOffset, false);
  addPluginEvents(c, d->events, d->eventCount);
}

void addInterfaces(ClassRecord* c, const char* list) {
  const std::string names = list ? list : "";
  size_t start = 0;
  // Splits on commas and trims spaces, so "Countable, Window ,NoSuch" gives three names. Names
  // that are unknown, or that are not interfaces, are skipped. The loop also runs on the empty
  // piece after a trailing comma, and it ends once start passes the text's end.
  while (start <= names.size()) {
    size_t end = names.find(',', start);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    ClassRecord* i = name.empty() ? nullptr : findKnownClass(name.c_str());
    if (i && i->isInterface) addInterface(c, i);
    start = end + 1;
  }
}

void complete(PluginClass* p, int depth) {
  if (p->completed) return;
  // Marked before the super class is resolved, so a cycle of super-class names stops instead of
  // recursing without end.
  p->completed = true;
  ClassDefinition* d = p->definition;
  ClassRecord* c = p->record;
  ClassRecord* super = nullptr;
  if (d->superName && *d->superName) {
    // The class registry is searched first. Only then are the queued plug-in classes searched by
    // name, excluding the class itself.
    super = findClass(d->superName);
    if (!super) {
      for (PluginClass* q = classes; q && !super; q = q->next)
        if (sameText(q->record->name, d->superName) && q != p) {
          // Its size must be final before a subclass is built on it.
          if (depth < 1000) complete(q, depth + 1);
          super = q->record;
        }
    }
  }
  // Base with 8 bytes of data gets size 24 + 8 = 32, so a Derived class on it gets offset 32 and,
  // with 4 bytes, size 36. An unknown super name leaves super null and the offset at 24.
  const int32_t offset = super ? super->instanceSize : kObjectSize;
  c->super = super;
  c->instanceSize = offset + d->dataSize;
  d->dataOffset = offset;
  addMembers(c, d, offset);
  for (int32_t i = 0; d->handlers && i < d->handlerCount; ++i) {
    const HandlerDefinition& h = d->handlers[i];
    // Handler routines are looked up now, in the owner's exports, so a table registered after the
    // class still counts. A handler with no event name, or an index with no routine, is dropped.
    void* routine = exportedRoutine(p->owner->exports, h.exportIndex);
    if (h.eventName && routine) addEventHandler(c, stringFromText(h.eventName), 0, routine);
  }
  addInterfaces(c, d->interfaces);
  handlersChanged();
}

bool mayRegisterClasses() { return current && current->version >= kFirstClassVersion; }

}  // namespace

PluginRecord* beginPlugin() {
  PluginRecord* p = newRecord<PluginRecord>();
  p->version = 1;
  // The last two bookkeeping words stay 0 from the zero-fill.
  p->bookkeeping[0] = p->bookkeeping[1] = -1;
  p->next = pluginList;
  pluginList = p;
  current = p;
  return p;
}

void endPlugin() { current = nullptr; }
PluginRecord* currentPlugin() { return current; }

// Searches the plug-in classes newest first, then the plug-in controls.
ClassRecord* findPluginClass(STRING name) {
  for (PluginClass* p = classes; p; p = p->next)
    if (sameName(stringCView(p->record->name), stringLength(p->record->name), stringCView(name), stringLength(name)))
      return p->record;
  return findPluginControl(stringCView(name), stringLength(name));
}

ClassRecord* findPluginClass(const char* name) {
  for (PluginClass* p = classes; p; p = p->next)
    if (sameText(p->record->name, name)) return p->record;
  return findPluginControl(name, int32_t(std::strlen(name)));
}

ClassRecord* findKnownClass(const char* name) {
  ClassRecord* c = findClass(name);
  return c ? c : findPluginClass(name);
}

// Walks in registration order, so the first of two declarations that match without regard to case
// wins.
MethodRecord* findGlobalMethod(const char* declaration) {
  for (MethodRecord* m = globalMethods; m; m = m->next)
    if (sameText(m->declaration, declaration)) return m;
  return nullptr;
}

const Declaration* pluginDeclaration(const MethodRecord* m) {
  if (!declarations) return nullptr;
  auto it = declarations->find(m);
  return it == declarations->end() ? nullptr : &it->second;
}

void completePluginClasses() {
  // Newest first; complete reaches any plug-in super class through recursion.
  for (PluginClass* p = classes; p; p = p->next) complete(p, 0);
}

void resetPluginRegistries() {
  // Empties the lists and the plug-in controls, so a test starts with nothing registered.
  pluginList = current = nullptr;
  classes = nullptr;
  globalMethods = nullptr;
  resetPluginControls();
}

}  // namespace zv

using namespace zv;

extern "C" void RegisterPluginVersion(int32_t version) {
  // A version given with no current plug-in changes nothing.
  if (current) current->version = version;
}

extern "C" void RegisterPluginExports(const void* table) {
  if (current) current->exports = table;
}

extern "C" void PluginRegisterMethod(MethodDefinition* definition) {
  if (!current || !definition || current->version == kIgnoredMethodVersion) return;
  void* routine = definition->routine;
  // In version 1 the routine field holds an index, so 1 resolves to the second export's routine.
  // An index that finds no routine registers nothing.
  if (current->version == kIndexedMethodVersion) {
    routine = exportedRoutine(current->exports, int32_t(reinterpret_cast<intptr_t>(definition->routine)));
    if (!routine) return;
  }
  MethodRecord* m = newMethod(*definition, routine);
  if (!m) return;
  MethodRecord** tail = &globalMethods;
  while (*tail) tail = &(*tail)->next;
  *tail = m;
}

extern "C" void PluginRegisterClass(ClassDefinition* d) {
  // Refused unless the version allows classes, the name is non-empty and the name is not already
  // known to the registry or the plug-ins; the comparison ignores case, so "COUNTER" after
  // "Counter" is refused. The data size must lie in 0 to 1 << 24.
  if (!mayRegisterClasses() || !d || !d->name || !*d->name || findKnownClass(d->name)) return;
  if (d->dataSize < 0 || d->dataSize > kMostDataSize) return;
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(d->name);
  c->builtIn = 1;
  c->secondFlag = 1;
  c->constructor = d->constructor;
  c->destructor = d->destructor;
  auto* p = newRecord<PluginClass>();
  p->record = c;
  p->definition = d;
  // Kept so that completion uses this plug-in's exports even after another plug-in becomes
  // current.
  p->owner = current;
  p->next = classes;
  classes = p;
}

extern "C" void PluginRegisterClassExtension(ClassDefinition* d) {
  if (!mayRegisterClasses() || !d || !d->name) return;
  // Extensions add to an existing class at once, with offset 24, and are never queued; an unknown
  // name adds nothing.
  if (ClassRecord* c = findKnownClass(d->name)) addMembers(c, d, kObjectSize);
}
