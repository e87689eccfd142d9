// The classes of the object layer: the root class, the language's
// exceptions, the application, the debugging instance, threads, timers and
// their locks, and the object cursor.
#pragma once

#include "objects/builtins.h"

// X-macro listing Application's events as (class, event, parameter text, return type, number);
// each place that expands it supplies its own X.
#define ZV_APPLICATION_EVENTS(X)                                                                      \
  X(Application, Open, "", nullptr, 200)                                                             \
  X(Application, Close, "", nullptr, 202)                                                            \
  X(Application, EnableMenuItems, "", nullptr, 0)                                                    \
  X(Application, NewDocument, "", nullptr, 0)                                                        \
  X(Application, OpenDocument, "item As FolderItem", nullptr, 0)                                     \
  X(Application, HandleAppleEvent, "event As AppleEvent, eventClass As String, eventID As String", \
    "Boolean", 0)                                                                                    \
  X(Application, Activate, "", nullptr, 205)                                                         \
  X(Application, Deactivate, "", nullptr, 206)

#define ZV_THREAD_EVENTS(X) X(Thread, Run, "", nullptr, 0)

#define ZV_TIMER_EVENTS(X) X(Timer, Action, "", nullptr, 1001)

// ObjectCursor's events all return a value, named in the fourth column; nullptr in the other lists
// means no return value.
#define ZV_OBJECTCURSOR_EVENTS(X)                              \
  X(ObjectCursor, NextObject, "", "Object", 0)                 \
  X(ObjectCursor, Remove, "", "Boolean", 0)                    \
  X(ObjectCursor, PropertyCount, "", "Integer", 0)             \
  X(ObjectCursor, PropertyName, "", "String", 0)               \
  X(ObjectCursor, GetPropertyValue, "", "String", 0)

// All events of this layer in one list, so the declarations here and the definitions in
// objectclasses.cpp expand from the same entries.
#define ZV_OBJECT_EVENTS(X) \
  ZV_APPLICATION_EVENTS(X)  \
  ZV_THREAD_EVENTS(X)       \
  ZV_TIMER_EVENTS(X)        \
  ZV_OBJECTCURSOR_EVENTS(X)

namespace zv {

namespace events {
// Declares one object in events for each entry, such as events::Application_Open, which look-ups
// pass to findEventHandler.
ZV_OBJECT_EVENTS(ZV_DECLARE_EVENT)
}  // namespace events

// The built-in classes of this layer, in the form installClassTables takes.
ClassTable objectClasses();

}  // namespace zv
