// The four binders: objects that connect a source to a destination.
//
// enablingBinder and stringBinder register with their source as data
// receivers and update the destination at bind and at every change;
// actionBinder and listBinder wire source and destination to each other at
// bind and keep nothing.  Every call into source and destination goes
// through the interface look-up, so either side may be a built-in control,
// a bound part or an image class.
//
// A binder's source and destination fields each hold a reference (released
// by its destructor).  A bound source holds the binder in its receiver list,
// so the two keep each other alive until the source clears its lists.
#pragma once
#include "objects/object.h"

namespace zv {

struct BinderObject {
  Object header;
  Object* source;
  Object* destination;
};
static_assert(sizeof(void*) != 4 || sizeof(BinderObject) == 32, "the instance size of enablingBinder");

// Setting a control's Enabled property belongs to the user interface layer,
// which installs it; until then the binders change nothing on screen.
struct BindingHooks {
  void (*setControlEnabled)(Object* control, bool enabled) = nullptr;
};
void setBindingHooks(const BindingHooks& hooks);

// Gives the binder classes their methods and interfaces (called by
// installBindings).
void installBinders();

// Releases the fields; the destructor of enablingBinder, stringBinder and
// listBinder.
void binderDestructor(Object* o, ClassRecord* c);

}  // namespace zv
