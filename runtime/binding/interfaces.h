// The built-in interfaces of data binding, and how the runtime finds an
// interface method on an object.
//
// The seventeen interface records come from bindingClasses(); installBindings
// gives them their method lists.  A method's slot is its position in its
// interface's list, counted from 1, and never changes: image classes that
// implement an interface get dispatch tables in that order.
//
// A class implements an interface through an entry on its record
// (objects/classes.h), and the entry's routines are the class's methods of
// the same names, so built-in classes, plug-in classes and image classes all
// implement interfaces the same way and a subclass inherits the entries of
// its ancestors.  A missing interface or routine is not an error: callers
// skip the call and apply their defaults.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "objects/object.h"

namespace zv {

// In registration order.
enum class Interface : int32_t {
  StringProvider,
  StringInterface,
  ListInterface,
  BooleanProvider,
  actionSource,
  actionNotificationReceiver,
  DataAvailableProvider,
  dataNotifier,
  dataNotificationReceiver,
  listSelectionNotifier,
  listSelectionNotificationReceiver,
  bindingInterface,
  bindingPartInterface,
  listDataProvider,
  listDataNotifier,
  listDataNotificationReceiver,
  tupleInterface,
};
constexpr int32_t kInterfaceCount = 17;

// Gives the interfaces their methods, the binders theirs, and enters the
// interfaces of the built-in classes that are installed (the table of who
// implements what lives with the interfaces, so that a control's issue only
// supplies routines).  Needs the class tables installed; a second call adds
// only what a newer installation brought.
void installBindings();

// The interface's record; null before the binding classes are installed.
ClassRecord* interfaceClass(Interface i);

// Some class of o's chain has an entry for the interface.  False for null.
bool implements(const Object* o, const ClassRecord* iface);
bool implements(const Object* o, Interface i);

// The routine that o's class chain has for the method of iface named name
// (case ignored), or null.  The first class of the chain with an entry for
// iface decides.  Answers are cached per (class, interface, slot) on the
// main thread and emptied whenever the handler cache is.
void* lookUpInterfaceMethod(const Object* o, const ClassRecord* iface, std::string_view name);
void* lookUpInterfaceMethod(const Object* o, Interface i, std::string_view name);

// Makes built-in class c implement interface i: each non-null routine,
// given in the interface's slot order, becomes a method of c under the
// slot's name, and c gets an entry for i unless it has one.  Controls call
// this from their own installation.
void implementInterface(ClassRecord* c, Interface i, std::initializer_list<void*> routines);

}  // namespace zv
