/*
 * Builds and serves the built-in interfaces of data binding. installBindings turns kInterfaces
 * into method records on the interface classes, installs the binders, and enters interface entries
 * on the built-in classes listed in kImplementations. implementInterface adds a class's routines
 * in interface method order. lookUpInterfaceMethod turns a name into a slot counted from 1, then
 * reads the dispatch table of the first entry for that interface on the class chain. On
 * handlerCacheThread, answers pass through a 256-entry cache keyed by class, interface, slot and
 * handlerGeneration. Both installBindings and implementInterface advance the dispatch generation
 * and call handlersChanged after changing records.
 */
#include "binding/interfaces.h"

#include "base/assertion.h"
#include "base/platform.h"
#include "binding/binders.h"
#include "objects/builtins.h"
#include "objects/hooks.h"
#include "text/namefold.h"

namespace zv {
namespace {

// Reported when an entry's table is shorter than the interface's method
// list (a table built before the interface grew); the look-up then answers
// null rather than reading past the table.
constexpr AssertionSite kSlotBeyondRoutines = {kInternalCheck, 131, "interfaceUtil.cpp", 70};

// One method of a built-in interface. installBindings stores its declaration on the method record
// it adds.
struct MethodRow {
  const char* name;
  const char* declaration;  // parameters and result, as the image would declare them
};

struct InterfaceRow {
  const char* name;
  std::initializer_list<MethodRow> methods;
};

// Indexed by the Interface value, which interfaceClass uses to find the class by name, so the rows
// must follow the enumeration order.
const InterfaceRow kInterfaces[kInterfaceCount] = {
    {"StringProvider", {{"getString", "() As String"}}},
    {"StringInterface", {{"setString", "(Str As String)"}}},
    {"ListInterface", {{"BindList", "(data As listDataProvider)"}}},
    {"BooleanProvider", {{"getBoolean", "() As Boolean"}, {"setBoolean", "(value As Boolean)"}}},
    {"actionSource",
     {{"addActionNotificationReceiver", "(receiver As actionNotificationReceiver)"},
      {"removeActionNotificationReceiver", "(receiver As actionNotificationReceiver)"}}},
    {"actionNotificationReceiver", {{"PerformAction", "()"}}},
    {"DataAvailableProvider", {{"dataAvailable", "() As Boolean"}}},
    {"dataNotifier",
     {{"addDataNotificationReceiver", "(receiver As dataNotificationReceiver)"},
      {"removeDataNotificationReceiver", "(receiver As dataNotificationReceiver)"}}},
    {"dataNotificationReceiver", {{"dataChanged", "()"}}},
    {"listSelectionNotifier",
     {{"addListSelectionNotificationReceiver", "(receiver As listSelectionNotificationReceiver)"},
      {"removeListSelectionNotificationReceiver", "(receiver As listSelectionNotificationReceiver)"}}},
    {"listSelectionNotificationReceiver", {{"selectionChanging", "()"}, {"selectionChanged", "()"}}},
    {"bindingInterface", {{"bind", "(source As Object, dest As Object)"}}},
    {"bindingPartInterface", {{"getBoundPart", "(Str As String) As Object"}}},
    {"listDataProvider", {{"GetCount", "() As Integer"}, {"GetRow", "(v As Integer) As tupleInterface"}}},
    {"listDataNotifier",
     {{"addListDataNotificationReceiver", "(receiver As listDataNotificationReceiver)"},
      {"removeListDataNotificationReceiver", "(receiver As listDataNotificationReceiver)"}}},
    {"listDataNotificationReceiver",
     {{"listDataInsertedRow", "(v As Integer)"}, {"listDataRemovedRow", "(v As Integer)"}, {"listDataReload", "()"}}},
    {"tupleInterface", {{"FieldCount", "() As Integer"}, {"getIndString", "(v As Integer) As String"}}},
};

using enum Interface;

// Which built-in classes implement which interfaces, besides the binders.
// The classes arrive with their own subsystems; their routines arrive
// through implementInterface.
struct Implementation {
  const char* className;
  std::initializer_list<Interface> interfaces;
};

// A row whose class is not installed is skipped. A later installBindings, run after the class
// arrives, enters it.
const Implementation kImplementations[] = {
    {"PushButton", {actionSource}},
    {"CheckBox", {BooleanProvider, dataNotifier, bindingPartInterface}},
    {"Sys$CheckBoxAction", {actionSource}},
    {"RadioButton", {bindingPartInterface}},
    {"Sys$RadioButtonAction", {actionSource}},
    {"listSelectionProvider", {BooleanProvider, dataNotifier, listSelectionNotificationReceiver}},
    {"Listbox", {listSelectionNotifier, listDataNotificationReceiver, bindingPartInterface, ListInterface}},
    {"Sys$ListboxAction", {actionSource}},
    {"listColumnValueProvider",
     {listSelectionNotificationReceiver, StringProvider, StringInterface, dataNotifier, DataAvailableProvider}},
    {"EditField", {StringInterface}},
    {"sys$popupRowTag", {StringProvider, dataNotifier, DataAvailableProvider, dataNotificationReceiver}},
    {"PopupMenu", {StringProvider, dataNotifier, DataAvailableProvider, ListInterface, bindingPartInterface}},
    {"MoviePlayerAction", {actionNotificationReceiver}},
    {"MoviePlayer", {bindingPartInterface}},
    {"DatabaseQuery", {listDataProvider, listDataNotifier, actionNotificationReceiver, StringInterface}},
};

// Checks only c's own entries, not its ancestors', so a subclass can still receive an entry of its
// own.
bool hasOwnEntry(const ClassRecord* c, const ClassRecord* iface) {
  for (const InterfaceEntry* e = c->interfaces; e; e = e->next)
    if (e->interfaceClass == iface) return true;
  return false;
}

// Uses sameName, so a method whose name differs only in case counts as present.
bool hasOwnMethod(const ClassRecord* c, STRING name) {
  for (const MethodRecord* m = c->methods; m; m = m->next)
    if (sameName(m->name, name)) return true;
  return false;
}

void enterInterface(ClassRecord* c, ClassRecord* iface) {
  // Accepts a null class or interface and never adds a second entry, so repeated installations do
  // not lengthen the lists.
  if (c && iface && !hasOwnEntry(c, iface)) addInterface(c, iface);
}

// Slots count from 1, as the dispatch tables do; 0 is no such method.
int32_t slotOf(const ClassRecord* iface, std::string_view name) {
  // For BooleanProvider, "SETBOOLEAN" passes getBoolean at 1 and matches at 2. "bind" matches
  // nothing and yields 0.
  int32_t slot = 1;
  for (const MethodRecord* m = iface->methods; m; m = m->next, ++slot)
    if (sameName(m->name, name)) return slot;
  return 0;
}

// Walks up the super chain from start and stops at the first class with an entry for iface. That
// class's table is built from its own methods, so a subclass method of the same name does not
// replace the routine.
void* routineForSlot(const ClassRecord* start, const ClassRecord* iface, int32_t slot) {
  for (const ClassRecord* k = start; k; k = k->super)
    for (const InterfaceEntry* e = k->interfaces; e; e = e->next) {
      if (e->interfaceClass != iface) continue;
      // The tables are built from the class's methods; an incomplete one
      // (a routine nobody supplied) is normal here and reads as null.
      buildDispatchTables(const_cast<ClassRecord*>(k));
      // A slot equal to dispatchCount is accepted and read. A larger slot, or no table at all, is
      // reported on each look-up and answers null.
      if (!e->dispatch || slot > e->dispatchCount) {
        failedAssertion(kSlotBeyondRoutines);
        return nullptr;
      }
      return e->dispatch[slot];
    }
  // No class on the chain has an entry for iface.
  return nullptr;
}

// One remembered answer. It is valid only while the class, interface, slot and generation all
// match.
struct CachedMethod {
  const ClassRecord* cls;
  const ClassRecord* iface;
  int32_t slot;
  void* routine;
  uint32_t generation;
};
// Zero-filled at start, so an unused entry holds a null class and cannot match an object that has
// a class.
CachedMethod methodCache[256];

CachedMethod& methodSlot(const ClassRecord* c, const ClassRecord* iface, int32_t slot) {
  // Mixes both addresses and the slot, then keeps the low eight bits. With c at 0x1000, iface at
  // 0x2000 and slot 1, 0x100 ^ 0x400 ^ 1 is 0x501, which selects entry 1. Keys that collide
  // overwrite each other.
  const uintptr_t h = (reinterpret_cast<uintptr_t>(c) >> 4) ^ (reinterpret_cast<uintptr_t>(iface) >> 3) ^ uintptr_t(slot);
  return methodCache[h & 255];
}

}  // namespace

void installBindings() {
  for (int32_t i = 0; i < kInterfaceCount; ++i) {
    ClassRecord* iface = builtinClass(kInterfaces[i].name);
    // Skips interfaces whose class is not installed and those that already have methods, so a
    // second call adds none.
    if (!iface || iface->methods) continue;
    iface->isInterface = 1;
    for (const MethodRow& m : kInterfaces[i].methods) {
      addMethod(iface, stringFromText(m.name), nullptr, nullptr);
      // The new record is found at the tail, the position the slot-order test shows addMethod
      // gives it, and its declaration is attached there.
      MethodRecord* added = iface->methods;
      while (added->next) added = added->next;
      added->declaration = stringFromText(m.declaration);
    }
  }
  installBinders();
  for (const Implementation& row : kImplementations)
    if (ClassRecord* c = builtinClass(row.className))
      for (Interface i : row.interfaces) enterInterface(c, interfaceClass(i));
  // Classes that gained entries need their tables rebuilt, so the generation moves on only after
  // all entries are in.
  advanceDispatchGeneration();
  handlersChanged();
}

ClassRecord* interfaceClass(Interface i) {
  const auto n = int32_t(i);
  // Values out of range answer null, and so does an interface whose class is not installed.
  return n >= 0 && n < kInterfaceCount ? builtinClass(kInterfaces[n].name) : nullptr;
}

// A null object or interface answers false.
bool implements(const Object* o, const ClassRecord* iface) { return o && iface && implementsInterface(o->cls, iface); }
bool implements(const Object* o, Interface i) { return implements(o, interfaceClass(i)); }

void* lookUpInterfaceMethod(const Object* o, const ClassRecord* iface, std::string_view name) {
  if (!o || !iface) return nullptr;
  // The slot is found first, so an unknown name answers null without touching the cache.
  const int32_t slot = slotOf(iface, name);
  if (slot == 0) return nullptr;
  // Only handlerCacheThread uses the cache. Other threads walk the chain on every call and never
  // write the shared table.
  if (sys::currentThreadId() != handlerCacheThread) return routineForSlot(o->cls, iface, slot);
  CachedMethod& cached = methodSlot(o->cls, iface, slot);
  // Any mismatch, including an older generation, recomputes the answer and overwrites the entry.
  if (cached.cls != o->cls || cached.iface != iface || cached.slot != slot || cached.generation != handlerGeneration)
    cached = {o->cls, iface, slot, routineForSlot(o->cls, iface, slot), handlerGeneration};
  return cached.routine;
}

void* lookUpInterfaceMethod(const Object* o, Interface i, std::string_view name) {
  return lookUpInterfaceMethod(o, interfaceClass(i), name);
}

// Routines arrive in the interface's method order. For BooleanProvider, {a, nullptr} gives
// getBoolean routine a and leaves setBoolean alone.
void implementInterface(ClassRecord* c, Interface i, std::initializer_list<void*> routines) {
  ClassRecord* iface = interfaceClass(i);
  if (!c || !iface) return;
  const MethodRecord* m = iface->methods;
  for (void* routine : routines) {
    // Routines beyond the interface's method count are ignored.
    if (!m) break;
    // A null routine, or a method the class already has under that name, leaves the class's
    // methods unchanged. The interface entry is still added below.
    if (routine && !hasOwnMethod(c, m->name)) addMethod(c, m->name, routine, nullptr);
    m = m->next;
  }
  enterInterface(c, iface);
  // Tables built before these routines existed must be built again.
  advanceDispatchGeneration();
  handlersChanged();
}

}  // namespace zv
