/*
 * Keeps the class registry and builds the member lists of class records. Registered records are
 * chained newest first through registryLink, and each non-empty name and alternative name is also
 * mapped by its folded form to the record. Nodes come from allocateRecord and are zero-filled, so
 * lists start empty and counts start at zero. Event declarations split their parameter text into
 * name and type pairs when they are made. Interface dispatch tables are stamped with a generation
 * counter, so advanceDispatchGeneration must run before buildDispatchTables for tables already
 * built to be redone.
 */
#include "objects/classes.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "base/memory.h"
#include "text/namefold.h"

namespace zv {

namespace {

ClassRecord* registryHead;
// Starts at 1, so the zero stamp of a freshly filled record does not match and its first build
// runs.
int32_t dispatchGeneration = 1;

std::unordered_map<std::string, ClassRecord*>& registry() {
  // Made on first call and never destroyed, so the map can be used whatever the order of static
  // initialization and is still there at exit.
  static auto* map = new std::unordered_map<std::string, ClassRecord*>;
  return *map;
}

template <class T>
T* newNode() {
  T* node = static_cast<T*>(allocateRecord(sizeof(T)));
  // Zero-filling leaves every link and list pointer null and every count zero, which the callers
  // rely on.
  std::memset(node, 0, sizeof(T));
  return node;
}

// "X As Integer, Y As Integer" -> (X, Integer), (Y, Integer).
void parseParameters(EventDeclaration* e) {
  const char* text = stringCView(e->parameters);
  int count = 0;
  // The count is the commas plus one for non-empty text: "X As Integer, Y As Integer" has one
  // comma and gives 2.
  for (const char* p = text; *p; ++p) count += *p == ',';
  if (*text) ++count;
  if (count == 0) return;
  e->parameterList = static_cast<EventParameter*>(allocateRecord(int32_t(sizeof(EventParameter)) * count));
  int n = 0;
  // n < count keeps the writes inside the slots that were allocated.
  for (const char* p = text; *p && n < count;) {
    while (*p == ' ') ++p;
    const char* end = std::strchr(p, ',');
    if (!end) end = p + std::strlen(p);
    std::string item(p, end);
    std::string name = item, type;
    // An item without " As " keeps the whole text as its name and gets an empty type. Only the
    // type has trailing spaces trimmed.
    const size_t as = item.find(" As ");
    if (as != std::string::npos) {
      name = item.substr(0, as);
      type = item.substr(as + 4);
    }
    while (!type.empty() && type.back() == ' ') type.pop_back();
    e->parameterList[n].name = stringMake(name.data(), int32_t(name.size()));
    e->parameterList[n].type = stringMake(type.data(), int32_t(type.size()));
    ++n;
    // Steps past the comma, or stays on the terminator so the loop ends.
    p = *end ? end + 1 : end;
  }
  e->parameterCount = n;
}

}  // namespace

ClassRecord* newClassRecord() {
  ClassRecord* c = newNode<ClassRecord>();
  c->kind = kClassKind;
  c->instanceSize = 24;
  // Kept at -1 as the header's field comment requires.
  c->spare = -1;
  return c;
}

void registerClass(ClassRecord* c) {
  c->registryLink = registryHead;
  registryHead = c;
  for (STRING name : {c->name, c->alternativeName})
    if (stringLength(name) > 0) registry().emplace(foldedName(name), c);
}

ClassRecord* findClass(const char* name) {
  // Folds the name the same way registerClass did, so a lookup hits the stored key.
  auto it = registry().find(foldedName(name));
  return it == registry().end() ? nullptr : it->second;
}

ClassRecord* findClass(STRING name) {
  auto it = registry().find(foldedName(name));
  return it == registry().end() ? nullptr : it->second;
}

ClassRecord* allClasses() { return registryHead; }

EventDeclaration* newEventDeclaration(STRING name, STRING parameters, STRING returnType) {
  EventDeclaration* e = newNode<EventDeclaration>();
  e->name = name;
  e->parameters = parameters;
  e->returnType = returnType;
  parseParameters(e);
  return e;
}

void declareEvents(ClassRecord* c, const EventDescriptor* events, int count) {
  // Kept in table order.
  EventDeclaration** tail = &c->events;
  while (*tail) tail = &(*tail)->next;
  for (int i = 0; i < count; ++i) {
    const EventDescriptor& d = events[i];
    EventDeclaration* e = newEventDeclaration(stringFromText(d.name), stringFromText(d.parameters),
                                              d.returnType ? stringFromText(d.returnType) : nullptr);
    *tail = e;
    tail = &e->next;
    // A null slot is skipped. A set slot gets the node so its owner can reach this declaration
    // directly.
    if (d.slot) *d.slot = e;
  }
  // Called once, after the whole table rather than per event.
  handlersChanged();
}

void declareEvent(ClassRecord* c, EventDeclaration* e) {
  // Pushes on the front, so it is found ahead of events declared from tables.
  e->next = c->events;
  c->events = e;
  handlersChanged();
}

void addEventHandler(ClassRecord* c, STRING eventName, int32_t eventNumber, void* routine) {
  auto* h = newNode<EventHandlerRecord>();
  h->eventName = eventName;
  h->eventNumber = eventNumber;
  h->routine = routine;
  h->next = c->handlers;
  // Newest first: the last handler added is the first one in the list.
  c->handlers = h;
  handlersChanged();
}

void addMenuHandler(ClassRecord* c, STRING itemName, void* routine) {
  auto* h = newNode<MenuHandlerRecord>();
  h->itemName = itemName;
  h->routine = routine;
  h->next = c->menuHandlers;
  c->menuHandlers = h;
}

void addMethod(ClassRecord* c, STRING name, void* routine, void* assignRoutine) {
  auto* m = newNode<MethodRecord>();
  m->name = name;
  m->routine = routine;
  m->assignRoutine = assignRoutine;
  // Appending walks the whole list on each call.
  MethodRecord** tail = &c->methods;
  while (*tail) tail = &(*tail)->next;
  *tail = m;
}

void addInterface(ClassRecord* c, ClassRecord* interfaceClass) {
  auto* i = newNode<InterfaceEntry>();
  i->interfaceClass = interfaceClass;
  i->next = c->interfaces;
  c->interfaces = i;
}

bool inheritsFrom(const ClassRecord* c, const ClassRecord* t) {
  // The depth cap ends the walk on a super chain that loops. A null c returns false.
  for (int depth = 0; c && depth < 10000; c = c->super, ++depth)
    if (c == t) return true;
  return false;
}

bool implementsInterface(const ClassRecord* c, const ClassRecord* t) {
  for (int depth = 0; c && depth < 10000; c = c->super, ++depth)
    for (const InterfaceEntry* i = c->interfaces; i; i = i->next)
      if (i->interfaceClass == t) return true;
  return false;
}

STRING nearestClassName(const ClassRecord* c) {
  for (int depth = 0; c && depth < 10000; c = c->super, ++depth)
    if (stringLength(c->name) > 0) return c->name;
  return nullptr;
}

void advanceDispatchGeneration() { ++dispatchGeneration; }

// For each interface of c, slot n of the table holds the routine of the interface's nth method. It
// is found by name in c's methods first, then in each super class's. For example, an interface
// with methods A and B, where c defines B and its super defines A, gives {null, super's A, c's B}.
// A method found nowhere leaves a null slot and makes the result false.
bool buildDispatchTables(ClassRecord* c) {
  if (c->isInterface || c->interfaceStamp == dispatchGeneration) return true;
  bool complete = true;
  for (InterfaceEntry* i = c->interfaces; i; i = i->next) {
    int32_t count = 0;
    for (MethodRecord* m = i->interfaceClass->methods; m; m = m->next) ++count;
    // Frees the table of an earlier generation before building the new one.
    if (i->dispatch) releaseRecord(i->dispatch);
    i->dispatch = static_cast<void**>(allocateRecord(int32_t(sizeof(void*)) * (count + 1)));
    i->dispatchCount = count;
    i->dispatch[0] = nullptr;
    int32_t n = 1;
    for (MethodRecord* m = i->interfaceClass->methods; m; m = m->next, ++n) {
      void* routine = nullptr;
      // `!routine` stops at the nearest class that defines the method. The break leaves only that
      // class's method loop.
      for (const ClassRecord* k = c; k && !routine; k = k->super)
        for (MethodRecord* own = k->methods; own; own = own->next)
          if (sameName(own->name, m->name)) {
            routine = own->routine;
            break;
          }
      i->dispatch[n] = routine;
      complete &= routine != nullptr;
    }
  }
  // The stamp is set even when a slot stayed null, so a later call in the same generation returns
  // true without rebuilding.
  c->interfaceStamp = dispatchGeneration;
  return complete;
}

}  // namespace zv
